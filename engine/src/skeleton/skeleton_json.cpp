// Skeleton JSON loader. Errors inside are thrown as LoadError and turned into one log line.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/skeleton/skeleton_data.h"

namespace pn::skel {

using nlohmann::json;

namespace {

// Carries the JSON path of the bad value, such as "bones[2].parent", apart from the message;
// loadJson() catches it and logs both.
struct LoadError {
    std::string where, what;
};

// Being noreturn lets callers use a pointer or iterator right after the check that calls this.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw LoadError{where, what};
}

constexpr int kMaxDepth = 64;

// Deeper nesting than any skeleton needs is refused before parsing.
bool nestingTooDeep(std::string_view text) {
    // A plain bracket count that ignores brackets inside strings. It does not check that brackets
    // match; malformed text is left for the parser to report.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and the second backslash
            // of a pair does not start a new escape.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 64th open level is still accepted and the 65th is refused.
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Null means the key is absent or obj is not an object. A key whose value is JSON null still gives
// a pointer, so callers test is_null() where that matters. The pointer aims into the parsed tree
// and lives as long as it does.
const json* member(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::string join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

// Absent and null both give the default; a value of the wrong type is an error rather than a
// silent default.
float getFloat(const json& obj, const char* key, float def, const std::string& where) {
    const json* v = member(obj, key);
    if (!v || v->is_null()) return def;
    if (!v->is_number()) fail(join(where, key), "expected a number");
    float f = float(v->get<double>());
    // JSON numbers are read as double, and one like 1e300 has no finite float. Refusing it here
    // keeps infinities out of the poses.
    if (!std::isfinite(f)) fail(join(where, key), "number out of range");
    return f;
}

// Missing, null and "" all come back as an empty string, so callers cannot tell them apart.
std::string getString(const json& obj, const char* key, const std::string& where) {
    const json* v = member(obj, key);
    if (!v || v->is_null()) return {};
    if (!v->is_string()) fail(join(where, key), "expected a string");
    return v->get<std::string>();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA" or "RRGGBB".
Color4F parseColor(const std::string& s, const std::string& where) {
    if (s.size() != 8 && s.size() != 6) fail(where, "expected a colour \"RRGGBBAA\"");
    // Alpha starts at 1 and stays there for the six-digit form: "FF8000" gives 1, 128 / 255 =
    // 0.502, 0 and alpha 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int hi = hexDigit(s[i * 2]), lo = hexDigit(s[i * 2 + 1]);
        if (hi < 0 || lo < 0) fail(where, "expected a colour \"RRGGBBAA\"");
        c[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

Color4F getColor(const json& obj, const char* key, const std::string& where) {
    std::string s = getString(obj, key, where);
    if (s.empty()) return {};
    return parseColor(s, join(where, key));
}

// Returns its argument so the check can sit inside an initialiser; the reference is good for as
// long as the argument is.
const json& expectObject(const json& v, const std::string& where) {
    if (!v.is_object()) fail(where, "expected an object");
    return v;
}

const json& expectArray(const json& v, const std::string& where) {
    if (!v.is_array()) fail(where, "expected an array");
    return v;
}

// Builds path pieces for messages: at("bones", 2) gives "bones[2]".
std::string at(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// Quad corners of a region attachment in bone space. (regionW, regionH) is the trimmed picture's
// upright size, placed at (offX, offY) from the bottom-left of the original (origW, origH).
void computeOffsets(Attachment& a, float regionW, float regionH, float origW, float origH, float offX,
                    float offY) {
    // Scale from original picture pixels to attachment units. With width 100, origW 50, regionW
    // 20, offX 10 and scaleX 1, sx is 2, so x0 = -50 + 20 = -30 and x1 = -30 + 40 = 10. An
    // original size of 0 collapses the quad instead of dividing by zero.
    float sx = origW > 0 ? a.width / origW : 0, sy = origH > 0 ? a.height / origH : 0;
    float x0 = (-a.width / 2 + offX * sx) * a.scaleX, y0 = (-a.height / 2 + offY * sy) * a.scaleY;
    float x1 = x0 + regionW * sx * a.scaleX, y1 = y0 + regionH * sy * a.scaleY;
    float r = degToRad(a.rotation), cs = std::cos(r), sn = std::sin(r);
    // Corners run bottom-left, top-left, top-right, bottom-right. The texture coordinates are
    // paired with them by index when vertices are built, so both arrays must keep the same order.
    const float corners[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
    for (int i = 0; i < 4; ++i) {
        float cx = corners[i * 2], cy = corners[i * 2 + 1];
        // Scale is already in the corners, so the order is scale, rotate, then move by (x, y).
        a.offset[i * 2] = a.x + cx * cs - cy * sn;
        a.offset[i * 2 + 1] = a.y + cx * sn + cy * cs;
    }
}

struct TimelineKind {
    const char* name;
    CurveTimeline::Kind kind;
};

// Maps the timeline names under an animated bone to kinds. readAnimations() compares them exactly,
// so case matters.
constexpr TimelineKind kBoneTimelines[] = {
    {"rotate", CurveTimeline::Rotate},         {"translate", CurveTimeline::Translate},
    {"translatex", CurveTimeline::TranslateX}, {"translatey", CurveTimeline::TranslateY},
    {"scale", CurveTimeline::Scale},           {"scalex", CurveTimeline::ScaleX},
    {"scaley", CurveTimeline::ScaleY},         {"shear", CurveTimeline::Shear},
    {"shearx", CurveTimeline::ShearX},         {"sheary", CurveTimeline::ShearY},
};

// Must agree with the number of values readCurveTimeline() pushes per key for the kind, because
// values and bezier are indexed with this count.
int channelsOf(CurveTimeline::Kind k) {
    switch (k) {
        case CurveTimeline::Translate:
        case CurveTimeline::Scale:
        case CurveTimeline::Shear:
            return 2;
        case CurveTimeline::Rgba:
            return 4;
        case CurveTimeline::Rgb:
            return 3;
        default:
            return 1;
    }
}

}  // namespace

BlendFunc blendFunc(BlendMode mode, bool premultiplied) {
    // Premultiplied colours already contain alpha, so multiplying by source alpha again would
    // darken soft edges.
    const uint32_t src = premultiplied ? BlendFunc::kOne : BlendFunc::kSrcAlpha;
    switch (mode) {
        case BlendMode::Additive:
            return {src, BlendFunc::kOne};
        case BlendMode::Multiply:
            // Multiply and screen use the same factors whether or not the texture is
            // premultiplied.
            return {BlendFunc::kDstColor, BlendFunc::kOneMinusSrcAlpha};
        case BlendMode::Screen:
            return {BlendFunc::kOne, 769};  // GL_ONE_MINUS_SRC_COLOR
        case BlendMode::Normal:
            break;
    }
    return {src, BlendFunc::kOneMinusSrcAlpha};
}

// Fills one SkeletonData from a parsed document and is meant for a single run() call, since its
// counters and firstMissing_ are not reset. Errors leave by exception with the data half filled,
// and loadJson() then drops it.
class JsonLoader {
  public:
    JsonLoader(SkeletonData& d, std::shared_ptr<const Atlas> atlas) : d_(d), atlas_(std::move(atlas)) {}

    // The order of the read steps matters: slots look up bones, skins look up slots, setup
    // attachments need the skins, and animations look up both bones and slots.
    void run(const json& root) {
        expectObject(root, "top level");
        if (const json* sk = member(root, "skeleton")) {
            expectObject(*sk, "skeleton");
            d_.version_ = getString(*sk, "spine", "skeleton");
        }
        // atoi stops at the first character that is not part of the number, so "3.8.99" gives 3.
        // Text with no leading number gives 0, which the major_ < 4 tests treat like 3.x.
        major_ = d_.version_.empty() ? guessMajor(root) : std::atoi(d_.version_.c_str());
        readBones(root);
        readSlots(root);
        readSkins(root);
        resolveSetupAttachments();
        readAnimations(root);
        // Missing regions are counted while loading and reported in one line, so a wrong atlas
        // does not flood the log.
        if (missingRegions_ > 0)
            log("skeleton %s: %d attachment(s) have no region in the atlas (first: \"%s\"); they draw "
                "nothing",
                d_.fileName_.c_str(), missingRegions_, firstMissing_.c_str());
        if (meshes_ > 0) logOnce("skeleton " + d_.fileName_ + ": mesh attachments are not drawn");
        d_.atlas_ = atlas_;
    }

  private:
    // Files without a version: keys that only 4.x writes decide.
    static int guessMajor(const json& root) {
        // The first telling key decides. Split or renamed slot colour timelines, or "value" in a
        // rotate key, mean 4; "angle" in a rotate key means 3. With no animations at all the
        // answer is 4, and with animations that show none of these it is 3.
        const json* anims = member(root, "animations");
        if (!anims || !anims->is_object()) return 4;
        for (auto& [name, a] : anims->items()) {
            if (const json* slots = member(a, "slots"); slots && slots->is_object())
                for (auto& [sn, tl] : slots->items())
                    if (member(tl, "rgba") || member(tl, "rgb") || member(tl, "alpha")) return 4;
            if (const json* bones = member(a, "bones"); bones && bones->is_object())
                for (auto& [bn, tl] : bones->items()) {
                    // A rotate key holding neither name, which is allowed for a zero angle,
                    // settles nothing and the next key is tried.
                    const json* rot = member(tl, "rotate");
                    if (rot && rot->is_array())
                        for (auto& k : *rot) {
                            if (member(k, "value")) return 4;
                            if (member(k, "angle")) return 3;
                        }
                }
        }
        return 3;
    }

    // Bone order in the file becomes the bone index used by slots, timelines and Skeleton.
    void readBones(const json& root) {
        const json* bones = member(root, "bones");
        if (!bones || !bones->is_array() || bones->empty()) fail("bones", "expected a non-empty array");
        for (size_t i = 0; i < bones->size(); ++i) {
            std::string where = at("bones", i);
            const json& b = expectObject((*bones)[i], where);
            BoneData bd;
            bd.name = getString(b, "name", where);
            if (bd.name.empty()) fail(where + ".name", "missing");
            if (d_.boneIndex_.count(bd.name)) fail(where + ".name", "duplicate bone \"" + bd.name + "\"");
            std::string parent = getString(b, "parent", where);
            if (!parent.empty()) {
                // Searching among the bones read so far makes parent < index hold for every child,
                // rules out cycles, and lets updateWorldTransform() work in one pass.
                auto it = d_.boneIndex_.find(parent);
                if (it == d_.boneIndex_.end())
                    fail(where + ".parent", "unknown bone \"" + parent + "\" (parents come before children)");
                bd.parent = it->second;
            }
            bd.index = int(i);
            bd.length = getFloat(b, "length", 0, where);
            bd.x = getFloat(b, "x", 0, where);
            bd.y = getFloat(b, "y", 0, where);
            bd.rotation = getFloat(b, "rotation", 0, where);
            bd.scaleX = getFloat(b, "scaleX", 1, where);
            bd.scaleY = getFloat(b, "scaleY", 1, where);
            bd.shearX = getFloat(b, "shearX", 0, where);
            bd.shearY = getFloat(b, "shearY", 0, where);
            // Added after the parent lookup, so a bone naming itself as parent is refused. It also
            // has to come before the move, which takes bd.name away.
            d_.boneIndex_.emplace(bd.name, bd.index);
            d_.bones_.push_back(std::move(bd));
        }
    }

    // Slot order in the file is both the slot index and the setup draw order.
    void readSlots(const json& root) {
        const json* slots = member(root, "slots");
        if (!slots) return;
        expectArray(*slots, "slots");
        for (size_t i = 0; i < slots->size(); ++i) {
            std::string where = at("slots", i);
            const json& s = expectObject((*slots)[i], where);
            SlotData sd;
            sd.name = getString(s, "name", where);
            if (sd.name.empty()) fail(where + ".name", "missing");
            if (d_.slotIndex_.count(sd.name)) fail(where + ".name", "duplicate slot \"" + sd.name + "\"");
            std::string bone = getString(s, "bone", where);
            // A slot without a bone ends up here with an empty name, which is never in the index
            // because unnamed bones are refused.
            auto it = d_.boneIndex_.find(bone);
            if (it == d_.boneIndex_.end()) fail(where + ".bone", "unknown bone \"" + bone + "\"");
            sd.index = int(i);
            sd.bone = it->second;
            sd.color = getColor(s, "color", where);
            // Kept as text for now, since skins are not read yet; resolveSetupAttachments() checks
            // it later.
            sd.attachmentName = getString(s, "attachment", where);
            std::string blend = getString(s, "blend", where);
            if (blend.empty() || blend == "normal")
                sd.blend = BlendMode::Normal;
            else if (blend == "additive")
                sd.blend = BlendMode::Additive;
            else if (blend == "multiply")
                sd.blend = BlendMode::Multiply;
            else if (blend == "screen")
                sd.blend = BlendMode::Screen;
            else
                fail(where + ".blend", "unknown blend mode \"" + blend + "\"");
            d_.slotIndex_.emplace(sd.name, sd.index);
            d_.slots_.push_back(std::move(sd));
        }
    }

    void readSkins(const json& root) {
        // Accepts both layouts: an array of named skins, or an object whose keys are the skin
        // names.
        const json* skins = member(root, "skins");
        if (skins) {
            if (skins->is_array()) {
                for (size_t i = 0; i < skins->size(); ++i) {
                    std::string where = at("skins", i);
                    const json& s = expectObject((*skins)[i], where);
                    std::string name = getString(s, "name", where);
                    if (name.empty()) fail(where + ".name", "missing");
                    const json* atts = member(s, "attachments");
                    readSkin(name, atts, where + ".attachments");
                }
            } else if (skins->is_object()) {
                for (auto& [name, slots] : skins->items()) readSkin(name, &slots, "skins." + name);
            } else {
                fail("skins", "expected an array or an object");
            }
        }
        // The default skin always exists (possibly empty) and comes first.
        auto def = std::find_if(d_.skins_.begin(), d_.skins_.end(),
                                [](const Skin& s) { return s.name == "default"; });
        if (def == d_.skins_.end()) {
            Skin s;
            s.name = "default";
            s.slots.resize(d_.slots_.size());
            d_.skins_.insert(d_.skins_.begin(), std::move(s));
        } else if (def != d_.skins_.begin()) {
            // Rotating moves the default skin to the front and keeps the others in order: [a, b,
            // default] becomes [default, a, b]. Skin 0 is what resolveSetupAttachments() and
            // defaultSkin_ count on.
            std::rotate(d_.skins_.begin(), def, def + 1);
        }
        d_.defaultSkin_ = 0;
    }

    // A null or absent slots value gives a skin with no attachments, which is valid.
    void readSkin(const std::string& name, const json* slots, const std::string& where) {
        for (const Skin& s : d_.skins_)
            if (s.name == name) fail(where, "duplicate skin \"" + name + "\"");
        Skin skin;
        skin.name = name;
        // One list per slot, indexed by slot number, so the slots must have been read before this.
        skin.slots.resize(d_.slots_.size());
        if (slots && !slots->is_null()) {
            expectObject(*slots, where);
            for (auto& [slotName, atts] : slots->items()) {
                std::string sw = where + "." + slotName;
                auto it = d_.slotIndex_.find(slotName);
                if (it == d_.slotIndex_.end()) fail(sw, "unknown slot \"" + slotName + "\"");
                expectObject(atts, sw);
                for (auto& [attName, att] : atts.items()) {
                    auto a = readAttachment(attName, att, sw + "." + attName);
                    auto& list = skin.slots[it->second];
                    // A lambda cannot capture a structured binding before C++20, hence the named
                    // reference.
                    const std::string& key = attName;
                    // Keeps names unique within a slot, so the first match in Skin::find() is the
                    // only one.
                    auto same =
                        std::find_if(list.begin(), list.end(), [&](auto& p) { return p->name == key; });
                    if (same != list.end())
                        *same = std::move(a);
                    else
                        list.push_back(std::move(a));
                }
            }
        }
        d_.skins_.push_back(std::move(skin));
    }

    // Kinds that cannot be drawn become Empty rather than errors. They stay in the skin under
    // their name, so keys and calls that refer to them still resolve, and drawing skips them.
    std::unique_ptr<Attachment> readAttachment(const std::string& key, const json& att,
                                               const std::string& where) {
        expectObject(att, where);
        auto a = std::make_unique<Attachment>();
        a->name = key;
        std::string type = getString(att, "type", where);
        if (type.empty() || type == "region") {
            a->type = AttachmentType::Region;
        } else if (type == "mesh" || type == "linkedmesh" || type == "skinnedmesh" ||
                   type == "weightedmesh") {
            a->type = AttachmentType::Empty;
            ++meshes_;
        } else if (type == "boundingbox" || type == "path" || type == "point" || type == "clipping") {
            a->type = AttachmentType::Empty;
        } else {
            fail(where + ".type", "unknown attachment type \"" + type + "\"");
        }
        std::string path = getString(att, "path", where);
        // The region name comes from "path", then "name", then the attachment's key in the skin.
        if (path.empty()) path = getString(att, "name", where);
        a->path = path.empty() ? key : path;
        // Placement, size and colour are read for regions alone; the drawing code never looks at
        // them for other types.
        if (a->type != AttachmentType::Region) return a;

        a->x = getFloat(att, "x", 0, where);
        a->y = getFloat(att, "y", 0, where);
        a->rotation = getFloat(att, "rotation", 0, where);
        a->scaleX = getFloat(att, "scaleX", 1, where);
        a->scaleY = getFloat(att, "scaleY", 1, where);
        // Width and height default to 32 when the file leaves them out.
        a->width = getFloat(att, "width", 32, where);
        a->height = getFloat(att, "height", 32, where);
        a->color = getColor(att, "color", where);
        if (!atlas_) {
            // Without an atlas there is no trimming to account for, so the picture fills the whole
            // width and height.
            computeOffsets(*a, a->width, a->height, a->width, a->height, 0, 0);
            return a;
        }
        const AtlasRegion* r = atlas_->findRegion(a->path);
        if (!r) {
            // The name is remembered for the first miss and the rest are just counted.
            if (missingRegions_++ == 0) firstMissing_ = a->path;
            a->type = AttachmentType::Empty;
            return a;
        }
        a->page = r->page;
        std::copy(std::begin(r->uvs), std::end(r->uvs), a->uvs);
        // The region is trimmed, so its own size and its offset inside the original picture both
        // go in; otherwise the visible part would be stretched over the full attachment.
        computeOffsets(*a, float(r->width), float(r->height), float(r->origWidth), float(r->origHeight),
                       r->offsetX, r->offsetY);
        return a;
    }

    // Looks in skins_[0], so it must run after readSkins() has put the default skin there. A name
    // found only in some other skin is dropped too.
    void resolveSetupAttachments() {
        // A setup attachment the default skin lacks simply shows nothing; the name is dropped.
        for (SlotData& s : d_.slots_)
            if (!s.attachmentName.empty() && !d_.skins_[0].find(s.index, s.attachmentName))
                s.attachmentName.clear();
    }

    void readAnimations(const json& root) {
        const json* anims = member(root, "animations");
        if (!anims) return;
        expectObject(*anims, "animations");
        for (auto& [name, a] : anims->items()) {
            std::string where = "animations." + name;
            expectObject(a, where);
            Animation anim;
            anim.name = name;
            // Reset per animation; keyTime() raises it for every key read below, whatever the
            // timeline type.
            duration_ = 0;
            if (const json* bones = member(a, "bones")) {
                expectObject(*bones, where + ".bones");
                for (auto& [boneName, tls] : bones->items()) {
                    std::string bw = where + ".bones." + boneName;
                    auto it = d_.boneIndex_.find(boneName);
                    if (it == d_.boneIndex_.end()) fail(bw, "unknown bone \"" + boneName + "\"");
                    expectObject(tls, bw);
                    for (auto& [tlName, keys] : tls.items()) {
                        // A timeline name that matches no entry is skipped without an error, and
                        // its keys are neither checked nor counted in the duration.
                        for (const TimelineKind& tk : kBoneTimelines)
                            if (tlName == tk.name)
                                readCurveTimeline(anim, tk.kind, it->second, keys, bw + "." + tlName);
                    }
                }
            }
            if (const json* slots = member(a, "slots")) {
                expectObject(*slots, where + ".slots");
                for (auto& [slotName, tls] : slots->items()) {
                    std::string sw = where + ".slots." + slotName;
                    auto it = d_.slotIndex_.find(slotName);
                    if (it == d_.slotIndex_.end()) fail(sw, "unknown slot \"" + slotName + "\"");
                    expectObject(tls, sw);
                    for (auto& [tlName, keys] : tls.items()) {
                        std::string tw = sw + "." + tlName;
                        if (tlName == "attachment")
                            readAttachmentTimeline(anim, it->second, keys, tw);
                        else if (tlName == "color" || tlName == "rgba")
                            readCurveTimeline(anim, CurveTimeline::Rgba, it->second, keys, tw);
                        else if (tlName == "rgb")
                            readCurveTimeline(anim, CurveTimeline::Rgb, it->second, keys, tw);
                        else if (tlName == "alpha")
                            readCurveTimeline(anim, CurveTimeline::Alpha, it->second, keys, tw);
                    }
                }
            }
            // Both spellings of the key are accepted, the camel-case one first.
            const json* order = member(a, "drawOrder");
            if (!order) order = member(a, "draworder");
            if (order) readDrawOrder(anim, *order, where + ".drawOrder");
            if (const json* events = member(a, "events")) {
                // Events are not stored, but their times still lengthen the animation. Passing -1
                // as the previous time turns the order check off, since no accepted time is below
                // 0.
                expectArray(*events, where + ".events");
                for (size_t i = 0; i < events->size(); ++i)
                    duration_ = std::max(duration_, keyTime((*events)[i], at(where + ".events", i), -1));
            }
            anim.duration = duration_;
            // Taken before push_back, so the size is the index the new animation is about to get.
            d_.animationIndex_[anim.name] = int(d_.animations_.size());
            d_.animations_.push_back(std::move(anim));
        }
    }

    // Keys may share a time but not go back: after 0.5, another 0.5 passes and 0.4 fails. The key
    // search in the timelines needs this order.
    float keyTime(const json& key, const std::string& where, float previous) {
        expectObject(key, where);
        float t = getFloat(key, "time", 0, where);
        if (t < 0) fail(where + ".time", "negative time");
        if (t < previous) fail(where + ".time", "keys out of time order");
        duration_ = std::max(duration_, t);
        return t;
    }

    // Works in two passes. The first reads times, values and raw curve numbers; the second turns
    // those numbers into the form CurveTimeline::value() reads, which needs the value and time of
    // the next key.
    void readCurveTimeline(Animation& anim, CurveTimeline::Kind kind, int target, const json& keys,
                           const std::string& where) {
        expectArray(keys, where);
        // An empty list adds no timeline, which lets apply() and value() use the first key
        // unchecked.
        if (keys.empty()) return;
        CurveTimeline tl;
        tl.kind = kind;
        tl.target = target;
        tl.channels = channelsOf(kind);
        const int ch = tl.channels;
        const size_t n = keys.size();
        tl.times.reserve(n);
        tl.values.reserve(n * ch);
        // Linear is the starting state, so a missing, null or "linear" curve needs no further
        // work.
        tl.curves.assign(n, CurveTimeline::Linear);
        // Room for four numbers per key and channel even where no bezier is used, so an index
        // follows from key and channel alone.
        tl.bezier.assign(n * ch * 4, 0.0f);
        // Raw curve numbers per key, converted once the neighbouring values are known.
        std::vector<std::vector<float>> raw(n);
        std::vector<uint8_t> normalised(n, 1);
        for (size_t i = 0; i < n; ++i) {
            std::string kw = at(where, i);
            const json& k = keys[i];
            tl.times.push_back(keyTime(k, kw, tl.times.empty() ? 0 : tl.times.back()));
            switch (kind) {
                case CurveTimeline::Rotate:
                    // "value" wins when a key has both names; with neither, the angle is 0.
                    tl.values.push_back(member(k, "value") ? getFloat(k, "value", 0, kw)
                                                           : getFloat(k, "angle", 0, kw));
                    break;
                case CurveTimeline::Translate:
                case CurveTimeline::Shear:
                    tl.values.push_back(getFloat(k, "x", 0, kw));
                    tl.values.push_back(getFloat(k, "y", 0, kw));
                    break;
                case CurveTimeline::Scale:
                    // Missing scale parts default to 1, the neutral factor, where translation and
                    // shear above default to 0.
                    tl.values.push_back(getFloat(k, "x", 1, kw));
                    tl.values.push_back(getFloat(k, "y", 1, kw));
                    break;
                case CurveTimeline::ScaleX:
                case CurveTimeline::ScaleY:
                case CurveTimeline::Alpha:
                    tl.values.push_back(getFloat(k, "value", 1, kw));
                    break;
                case CurveTimeline::Rgba:
                case CurveTimeline::Rgb: {
                    Color4F c = getColor(k, "color", kw);
                    tl.values.push_back(c.r);
                    tl.values.push_back(c.g);
                    tl.values.push_back(c.b);
                    if (kind == CurveTimeline::Rgba) tl.values.push_back(c.a);
                    break;
                }
                default:
                    // Here the remaining one-channel kinds, such as TranslateX and ShearY, read
                    // "value" with the neutral 0.
                    tl.values.push_back(getFloat(k, "value", 0, kw));
                    break;
            }
            const json* curve = member(k, "curve");
            if (!curve || curve->is_null()) continue;
            if (curve->is_string()) {
                const std::string& s = curve->get_ref<const std::string&>();
                if (s == "stepped")
                    tl.curves[i] = CurveTimeline::Stepped;
                else if (s != "linear")
                    fail(kw + ".curve", "unknown curve \"" + s + "\"");
            } else if (curve->is_number()) {
                // 3.8: curve = cx1, then c2 = cy1, c3 = cx2, c4 = cy2 (fractions of the segment).
                tl.curves[i] = CurveTimeline::Bezier;
                // The numbers left out fall back to c2 = 0, c3 = 1 and c4 = 1.
                raw[i] = {getFloat(k, "curve", 0, kw), getFloat(k, "c2", 0, kw), getFloat(k, "c3", 1, kw),
                          getFloat(k, "c4", 1, kw)};
            } else if (curve->is_array()) {
                tl.curves[i] = CurveTimeline::Bezier;
                // Before version 4 the array holds fractions of the segment; from 4 on it holds
                // absolute times and values, four per channel. The flag picks the conversion in
                // the second pass.
                normalised[i] = major_ < 4;
                for (size_t j = 0; j < curve->size(); ++j) {
                    const json& v = (*curve)[j];
                    if (!v.is_number()) fail(at(kw + ".curve", j), "expected a number");
                    float f = float(v.get<double>());
                    if (!std::isfinite(f)) fail(at(kw + ".curve", j), "number out of range");
                    raw[i].push_back(f);
                }
                // Four numbers cover the first channel, so r[0] to r[3] below can be read
                // unchecked. Fewer than four per remaining channel is accepted and handled there.
                if (raw[i].size() < 4) fail(kw + ".curve", "a bezier needs four numbers per channel");
            } else {
                fail(kw + ".curve", "expected \"stepped\", a number or an array");
            }
        }
        // 3.x turns the short way between rotation keys; unwrapping the values keeps that.
        if (kind == CurveTimeline::Rotate && major_ < 4)
            for (size_t i = 1; i < n; ++i) {
                // Compares with the already unwrapped previous value. From 350 to 10, dv is -340
                // and round(-340 / 360) is -1, so dv becomes 20 and the key is stored as 370. A
                // plain blend would otherwise turn back through 340 degrees.
                float dv = tl.values[i] - tl.values[i - 1];
                dv -= 360.0f * std::round(dv / 360.0f);
                tl.values[i] = tl.values[i - 1] + dv;
            }
        // Stops one short because the last key starts no segment; value() returns its value
        // without looking at the curve.
        for (size_t i = 0; i + 1 < n; ++i) {
            if (tl.curves[i] != CurveTimeline::Bezier) continue;
            const float t0 = tl.times[i], dt = tl.times[i + 1] - t0;
            for (int c = 0; c < ch; ++c) {
                float v0 = tl.values[i * ch + c], v1 = tl.values[(i + 1) * ch + c];
                float* b = &tl.bezier[(i * ch + c) * 4];
                const std::vector<float>& r = raw[i];
                if (normalised[i]) {
                    // One set of four numbers serves all channels, with y scaled to that channel's
                    // range: v0 = 10, v1 = 30 and r[1] = 0.25 give 15.
                    b[0] = r[0], b[1] = v0 + r[1] * (v1 - v0), b[2] = r[2], b[3] = v0 + r[3] * (v1 - v0);
                } else if (r.size() >= size_t(c + 1) * 4) {
                    const float* q = &r[c * 4];
                    // Times become fractions of the segment: t0 = 1, dt = 2 and q[0] = 1.5 give
                    // 0.25. Values are absolute already and are copied. Two keys at one time have
                    // dt 0, where 0 and 1 replace the division.
                    b[0] = dt > 0 ? (q[0] - t0) / dt : 0, b[1] = q[1], b[2] = dt > 0 ? (q[2] - t0) / dt : 1;
                    b[3] = q[3];
                } else {  // a channel without numbers stays linear
                    // Control points at one third and two thirds of both axes make the bezier a
                    // straight line.
                    b[0] = 1 / 3.0f, b[1] = v0 + (v1 - v0) / 3, b[2] = 2 / 3.0f,
                    b[3] = v0 + (v1 - v0) * 2 / 3;
                }
                // Keeps x rising along the curve, without which the search in bezierAt() could
                // settle on the wrong point. The y numbers are left free so a curve can overshoot.
                b[0] = std::clamp(b[0], 0.0f, 1.0f);
                b[2] = std::clamp(b[2], 0.0f, 1.0f);
            }
        }
        anim.curves.push_back(std::move(tl));
    }

    // Names are stored as text and looked up during playback, so the same timeline follows
    // whichever skin is current. A name unknown to every skin is no load error.
    void readAttachmentTimeline(Animation& anim, int slot, const json& keys, const std::string& where) {
        expectArray(keys, where);
        if (keys.empty()) return;
        AttachmentTimeline tl;
        tl.slot = slot;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kw = at(where, i);
            tl.times.push_back(keyTime(keys[i], kw, tl.times.empty() ? 0 : tl.times.back()));
            std::string name = getString(keys[i], "name", kw);
            // A key with a missing, null or empty name hides the slot's attachment; the flag
            // spares apply() from looking at the name.
            tl.clears.push_back(name.empty());
            tl.names.push_back(std::move(name));
        }
        anim.attachments.push_back(std::move(tl));
    }

    // Turns each key's list of moves into a full order, where order[position] is a slot index. A
    // key without offsets stores an empty list, which apply() reads as setup order.
    void readDrawOrder(Animation& anim, const json& keys, const std::string& where) {
        expectArray(keys, where);
        const int count = int(d_.slots_.size());
        DrawOrderTimeline& tl = anim.drawOrder;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kw = at(where, i);
            tl.times.push_back(keyTime(keys[i], kw, tl.times.empty() ? 0 : tl.times.back()));
            std::vector<int> order;
            const json* offsets = member(keys[i], "offsets");
            if (offsets && !offsets->is_null()) {
                expectArray(*offsets, kw + ".offsets");
                // Each listed slot moves by its offset; the others keep their relative order.
                order.assign(count, -1);
                std::vector<int> unchanged;
                unchanged.reserve(count);
                // Walks the slots in setup order. With 4 slots and slot 0 moved by +2, order[2] =
                // 0 and unchanged is {1, 2, 3}; filling the gaps from the back gives {1, 2, 0, 3}.
                int original = 0;
                for (size_t j = 0; j < offsets->size(); ++j) {
                    std::string ow = at(kw + ".offsets", j);
                    const json& o = expectObject((*offsets)[j], ow);
                    std::string slotName = getString(o, "slot", ow);
                    auto it = d_.slotIndex_.find(slotName);
                    if (it == d_.slotIndex_.end()) fail(ow + ".slot", "unknown slot \"" + slotName + "\"");
                    int slot = it->second;
                    // Also refuses a slot listed twice, because original has already moved past
                    // it.
                    if (slot < original) fail(ow + ".slot", "offsets must list slots in setup order");
                    while (original != slot) unchanged.push_back(original++);
                    float off = getFloat(o, "offset", 0, ow);
                    // Checked as a float first, so the cast to int below gets a whole number of
                    // small size.
                    if (off != std::floor(off) || std::fabs(off) > float(count))
                        fail(ow + ".offset", "moves the slot out of the draw order");
                    int target = original + int(off);
                    // A place that is already taken means two slots were moved to the same
                    // position.
                    if (target < 0 || target >= count || order[target] != -1)
                        fail(ow + ".offset", "moves the slot out of the draw order");
                    order[target] = original++;
                }
                while (original < count) unchanged.push_back(original++);
                // Filling from the back lets pop_back() take the unmoved slots in reverse, which
                // keeps their relative order.
                for (int k = count - 1; k >= 0; --k)
                    if (order[k] == -1) {
                        if (unchanged.empty()) fail(kw, "inconsistent draw order");
                        order[k] = unchanged.back();
                        unchanged.pop_back();
                    }
            }
            tl.orders.push_back(std::move(order));
        }
    }

    SkeletonData& d_;
    std::shared_ptr<const Atlas> atlas_;
    int major_ = 4;
    // Latest key time seen so far in the animation being read.
    float duration_ = 0;
    int missingRegions_ = 0, meshes_ = 0;
    std::string firstMissing_;
};

// A linear search, and null for a slot index out of range. The skin owns the attachment, so the
// pointer is valid no longer than the skin data.
const Attachment* Skin::find(int slot, std::string_view name) const {
    if (slot < 0 || slot >= int(slots.size())) return nullptr;
    for (const auto& a : slots[slot])
        if (a->name == name) return a.get();
    return nullptr;
}

// Errors raised while parsing or reading are logged and give null, never a partly filled result.
// On success nothing points into the parsed JSON, which goes away when the try block ends.
std::shared_ptr<SkeletonData> SkeletonData::loadJson(std::string_view text, const std::string& fileForLogs,
                                                     std::shared_ptr<const Atlas> atlas) {
    const char* file = fileForLogs.c_str();
    if (nestingTooDeep(text)) {
        log("skeleton %s: nesting deeper than %d levels", file, kMaxDepth);
        return nullptr;
    }
    try {
        json root = json::parse(text.begin(), text.end());
        auto data = std::make_shared<SkeletonData>();
        data->fileName_ = fileForLogs;
        JsonLoader(*data, std::move(atlas)).run(root);
        return data;
    } catch (const LoadError& e) {
        log("skeleton %s: %s: %s", file, e.where.c_str(), e.what.c_str());
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..."
        std::string what = e.what();
        // Drops the library's bracketed prefix, so the log starts at the readable part; if the
        // marker is absent the whole text is logged.
        size_t p = what.find("] ");
        log("skeleton %s: %s", file, p == std::string::npos ? what.c_str() : what.c_str() + p + 2);
    } catch (const std::exception& e) {
        // Comes last because it would also catch json::parse_error. It takes the remaining
        // standard exceptions, such as a failed allocation.
        log("skeleton %s: %s", file, e.what());
    }
    return nullptr;
}

// The atlas is loaded first because attachment corners and texture coordinates are worked out
// while the JSON is read. If either file fails to load, the result is null.
std::shared_ptr<SkeletonData> SkeletonData::loadFiles(const std::string& jsonFile,
                                                      const std::string& atlasFile) {
    auto atlas = Atlas::loadFile(atlasFile);
    if (!atlas) return nullptr;
    std::string text;
    if (!Files::instance().readAsset(jsonFile, text)) return nullptr;
    return loadJson(text, jsonFile, std::move(atlas));
}

// Gives -1 for an unknown name; the index also fits Skeleton's own bone array, which is built in
// the same order.
int SkeletonData::findBone(std::string_view name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
}

int SkeletonData::findSlot(std::string_view name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
}

// The first match is the only one, since readSkin() refuses duplicate names. "default" is found as
// well, because that skin is added when the file has none.
const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const Skin& s : skins_)
        if (s.name == name) return &s;
    return nullptr;
}

// Points into animations_, and Skeleton keeps this pointer while playing, so the vector must not
// change after loading.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
    auto it = animationIndex_.find(name);
    return it == animationIndex_.end() ? nullptr : &animations_[it->second];
}

}  // namespace pn::skel
