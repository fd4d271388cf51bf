/*
 * Plays one animation at a time on a skeleton instance and turns the resulting pose into
 * triangles. update() advances the clock and calls apply(), which writes local bone values, slot
 * colours, attachments and draw order from the timelines; updateWorldTransform() then turns the
 * local bone values into matrices. buildBatches() and bounds() read those matrices, so code that
 * edits a bone by hand has to run updateWorldTransform() before drawing. Bones, slots and the
 * current skin and animation point into the shared SkeletonData, which data_ keeps alive.
 */
#include "engine/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace pn::skel {

namespace {

// Needs ascending times. Gives -1 when t comes before the first key, and the last of several keys
// that share a time: for {0, 0.5, 0.5, 1} and t = 0.5, upper_bound stops at index 3, so the result
// is 2.
int lastKeyAtOrBefore(const std::vector<float>& times, float t) {
    return int(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
}

float cubic(float p0, float p1, float p2, float p3, float s) {
    float u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
}

// Bezier from (0, v0) to (1, v1) with control points (x1, y1), (x2, y2): y where x = f.
float bezierAt(float x1, float y1, float x2, float y2, float v0, float v1, float f) {
    // Solves x(s) = f by Newton steps kept inside a shrinking bracket [lo, hi]. The bracket is
    // valid because x rises with s while x1 and x2 lie in [0, 1], which the loader ensures by
    // clamping them.
    float lo = 0, hi = 1, s = f;
    for (int i = 0; i < 12; ++i) {
        float err = cubic(0, x1, x2, 1, s) - f;
        if (std::fabs(err) < 1e-6f) break;
        if (err > 0)
            hi = s;
        else
            lo = s;
        float u = 1 - s;
        float slope = 3 * u * u * x1 + 6 * u * s * (x2 - x1) + 3 * s * s * (1 - x2);
        // A nearly flat slope would throw the Newton step far away; -1 falls outside the bracket,
        // so the next line bisects instead.
        float next = slope > 1e-6f ? s - err / slope : -1;
        s = (next > lo && next < hi) ? next : (lo + hi) * 0.5f;
    }
    return cubic(v0, y1, y2, v1, s);
}

}  // namespace

int CurveTimeline::keyAt(float t) const {
    return lastKeyAtOrBefore(times, t);
}
int AttachmentTimeline::keyAt(float t) const {
    return lastKeyAtOrBefore(times, t);
}
int DrawOrderTimeline::keyAt(float t) const {
    return lastKeyAtOrBefore(times, t);
}

// Expects at least one key. Values are stored key by key with the channels side by side, and from
// the last key onwards the last value is held. Before the first key f would be negative and a
// linear segment would extrapolate, so apply() handles that range itself.
float CurveTimeline::value(float t, int channel) const {
    const int n = int(times.size());
    int i = keyAt(t);
    if (i < 0) i = 0;
    if (i >= n - 1) return values[(n - 1) * channels + channel];
    float v0 = values[i * channels + channel], v1 = values[(i + 1) * channels + channel];
    float dt = times[i + 1] - times[i];
    float f = dt > 0 ? (t - times[i]) / dt : 1;
    switch (curves[i]) {
        case Stepped:
            return v0;
        case Bezier: {
            // Four floats per key and channel: with 2 channels, key 3, channel 1 starts at (3 * 2
            // + 1) * 4 = 28. The y numbers are already absolute values, not fractions of v0..v1.
            const float* b = &bezier[(i * channels + channel) * 4];
            return bezierAt(b[0], b[1], b[2], b[3], v0, v1, f);
        }
        default:
            return v0 + (v1 - v0) * f;
    }
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // The skin has to be set before setToSetupPose(), which looks attachments up through it.
    skin_ = data_->defaultSkin();
    bones_.resize(data_->bones().size());
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones()[i];
    slots_.resize(data_->slots().size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots()[i];
    setToSetupPose();
    updateWorldTransform();
}

const std::string& Skeleton::animationName() const {
    // The function returns a reference, so the empty name needs static storage.
    static const std::string none;
    return animation_ ? animation_->name : none;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_) {
        const BoneData& d = *b.data;
        b.x = d.x, b.y = d.y, b.rotation = d.rotation;
        b.scaleX = d.scaleX, b.scaleY = d.scaleY, b.shearX = d.shearX, b.shearY = d.shearY;
    }
}

// Also ends any hold made by holdAttachment() and puts the draw order back to slot index order.
void Skeleton::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        drawOrder_[i] = int(i);
        s.color = s.data->color;
        s.held = false;
        s.attachment =
            s.data->attachmentName.empty() ? nullptr : findAttachment(int(i), s.data->attachmentName);
    }
}

// One forward pass is enough because the loader refuses a bone whose parent is not listed before
// it, so a parent's matrix is ready when its child needs it.
void Skeleton::updateWorldTransform() {
    for (Bone& b : bones_) {
        // The two axes get their own angles, which is how shear enters: without shear they are 90
        // degrees apart, and rotation 0 gives the axes (scaleX, 0) and (0, scaleY).
        float rx = degToRad(b.rotation + b.shearX), ry = degToRad(b.rotation + 90 + b.shearY);
        Affine local{std::cos(rx) * b.scaleX,
                     std::sin(rx) * b.scaleX,
                     std::cos(ry) * b.scaleY,
                     std::sin(ry) * b.scaleY,
                     b.x,
                     b.y};
        b.world = b.data->parent >= 0 ? bones_[b.data->parent].world * local : local;
    }
}

// A refused call returns before any state changes, so the current animation goes on playing.
bool Skeleton::setAnimation(int track, std::string_view name, bool loop) {
    if (track != 0) {
        logOnce("skeleton " + data_->fileName() + ": only track 0 plays (asked for track " +
                std::to_string(track) + ")");
        return false;
    }
    const Animation* a = data_->findAnimation(name);
    if (!a) {
        logOnce("skeleton " + data_->fileName() + ": no animation \"" + std::string(name) + "\"");
        return false;
    }
    animation_ = a;
    loop_ = loop;
    complete_ = false;
    time_ = 0;
    pass_ = 0;
    // -1 matches no real key or pass, so apply(0) below fires whatever attachment key is due at
    // time 0.
    attachmentKey_.assign(a->attachments.size(), -1);
    attachmentPass_.assign(a->attachments.size(), -1);
    drawOrderKey_ = -1;
    // Bones and draw order start from the setup pose; slot colours and attachments keep what they
    // have until the new animation keys them.
    setBonesToSetupPose();
    for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = int(i);
    apply(0);
    updateWorldTransform();
    return true;
}

void Skeleton::update(float dt) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!animation_ || complete_ || !(dt > 0) || !std::isfinite(dt)) return;
    const float d = animation_->duration;
    time_ += dt;
    if (loop_) {
        if (d <= 0) {
            time_ = 0;
            return;  // everything it keys was applied when it was set
        }
        if (time_ >= d) {
            // Removes whole passes at once, so a long step costs no more than a short one: time
            // 2.5 with duration 1 gives 2 passes and leaves 0.5.
            float passes = std::floor(time_ / d);
            time_ -= passes * d;
            // Rounding in the subtraction can leave time_ just outside [0, d).
            if (time_ < 0 || time_ >= d) time_ = 0;
            // A new pass number lets apply() fire attachment keys again even if the same key is
            // current. The cap keeps the conversion to int in range after a huge step.
            pass_ += passes > 1e6f ? 1000000 : int(passes);
        }
    } else if (time_ >= d) {
        // Stops exactly on the end so the final pose is applied once; complete_ then makes later
        // updates return early.
        time_ = d;
        complete_ = true;
    }
    apply(time_);
    updateWorldTransform();
}

void Skeleton::apply(float t) {
    const Animation& a = *animation_;
    for (const CurveTimeline& tl : a.curves) {
        // Indexing times[0] relies on the loader never storing a curve timeline without keys.
        const bool before = t < tl.times[0];
        if (tl.isBone()) {
            Bone& b = bones_[tl.target];
            const BoneData& d = *b.data;
            switch (tl.kind) {
                case CurveTimeline::Rotate:
                    // Bone keys are relative to the setup pose: rotation, translation and shear
                    // are added, scale is multiplied. Before the first key the neutral 0 or 1
                    // gives back the setup value, which also undoes the previous pass of a loop.
                    b.rotation = d.rotation + (before ? 0 : tl.value(t, 0));
                    break;
                case CurveTimeline::Translate:
                    b.x = d.x + (before ? 0 : tl.value(t, 0));
                    b.y = d.y + (before ? 0 : tl.value(t, 1));
                    break;
                case CurveTimeline::TranslateX:
                    b.x = d.x + (before ? 0 : tl.value(t, 0));
                    break;
                case CurveTimeline::TranslateY:
                    b.y = d.y + (before ? 0 : tl.value(t, 0));
                    break;
                case CurveTimeline::Scale:
                    b.scaleX = d.scaleX * (before ? 1 : tl.value(t, 0));
                    b.scaleY = d.scaleY * (before ? 1 : tl.value(t, 1));
                    break;
                case CurveTimeline::ScaleX:
                    b.scaleX = d.scaleX * (before ? 1 : tl.value(t, 0));
                    break;
                case CurveTimeline::ScaleY:
                    b.scaleY = d.scaleY * (before ? 1 : tl.value(t, 0));
                    break;
                case CurveTimeline::Shear:
                    b.shearX = d.shearX + (before ? 0 : tl.value(t, 0));
                    b.shearY = d.shearY + (before ? 0 : tl.value(t, 1));
                    break;
                case CurveTimeline::ShearX:
                    b.shearX = d.shearX + (before ? 0 : tl.value(t, 0));
                    break;
                case CurveTimeline::ShearY:
                    b.shearY = d.shearY + (before ? 0 : tl.value(t, 0));
                    break;
                default:
                    break;
            }
        } else {
            Slot& s = slots_[tl.target];
            if (before) {
                if (tl.kind == CurveTimeline::Alpha)
                    s.color.a = s.data->color.a;
                else
                    s.color = s.data->color;
                continue;
            }
            switch (tl.kind) {
                case CurveTimeline::Rgba:
                    // Unlike bone values, keyed colours replace the setup colour outright.
                    s.color = {tl.value(t, 0), tl.value(t, 1), tl.value(t, 2), tl.value(t, 3)};
                    break;
                case CurveTimeline::Rgb:
                    s.color.r = tl.value(t, 0), s.color.g = tl.value(t, 1), s.color.b = tl.value(t, 2);
                    break;
                case CurveTimeline::Alpha:
                    s.color.a = tl.value(t, 0);
                    break;
                default:
                    break;
            }
        }
    }
    for (size_t i = 0; i < a.attachments.size(); ++i) {
        const AttachmentTimeline& tl = a.attachments[i];
        int key = tl.keyAt(t);
        // Attachment keys act like events: one fires when the current key or the pass changes, not
        // on every update. An attachment set from code between two keys therefore stays until the
        // next key.
        if (key < 0 || (key == attachmentKey_[i] && pass_ == attachmentPass_[i])) {
            if (key < 0) attachmentKey_[i] = -1;
            continue;
        }
        // Recorded before the held test, so a key that passes during a hold is used up and does
        // not fire on release.
        attachmentKey_[i] = key;
        attachmentPass_[i] = pass_;
        Slot& s = slots_[tl.slot];
        if (s.held) continue;
        // A name found in neither skin leaves the slot's current attachment in place.
        if (tl.clears[key])
            s.attachment = nullptr;
        else if (const Attachment* att = findAttachment(tl.slot, tl.names[key]))
            s.attachment = att;
    }
    if (!a.drawOrder.times.empty()) {
        int key = a.drawOrder.keyAt(t);
        if (key != drawOrderKey_) {
            drawOrderKey_ = key;
            const std::vector<int>* order = key >= 0 ? &a.drawOrder.orders[key] : nullptr;
            // An empty order, which the loader stores for a key without offsets, fails the size
            // test and so means setup order, as does key -1.
            if (order && order->size() == drawOrder_.size())
                std::copy(order->begin(), order->end(), drawOrder_.begin());
            else
                for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = int(i);
        }
    }
}

const Attachment* Skeleton::findAttachment(int slot, std::string_view name) const {
    if (skin_ && skin_ != data_->defaultSkin())
        if (const Attachment* a = skin_->find(slot, name)) return a;
    const Skin* def = data_->defaultSkin();
    return def ? def->find(slot, name) : nullptr;
}

// Slots keep the attachments they already show; the new skin takes effect at later lookups.
bool Skeleton::setSkin(std::string_view name) {
    const Skin* s = data_->findSkin(name);
    if (!s) {
        logOnce("skeleton " + data_->fileName() + ": no skin \"" + std::string(name) + "\"");
        return false;
    }
    skin_ = s;
    return true;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view name) {
    int index = data_->findSlot(slotName);
    if (index < 0) {
        logOnce("skeleton " + data_->fileName() + ": no slot \"" + std::string(slotName) + "\"");
        return false;
    }
    Slot& slot = slots_[index];
    if (name.empty()) {
        slot.attachment = nullptr;
        return true;
    }
    const Attachment* a = findAttachment(index, name);
    if (!a) {
        logOnce("skeleton " + data_->fileName() + ": slot \"" + std::string(slotName) +
                "\" has no attachment \"" + std::string(name) + "\"");
        return false;
    }
    slot.attachment = a;
    return true;
}

// The second findSlot() cannot give -1, since setAttachment() has already succeeded with this slot
// name. On failure the held flag is left as it was.
bool Skeleton::holdAttachment(std::string_view slotName, std::string_view name) {
    if (!setAttachment(slotName, name)) return false;
    slots_[data_->findSlot(slotName)].held = true;
    return true;
}

void Skeleton::releaseAttachment(std::string_view slotName) {
    if (Slot* s = findSlot(slotName)) s->held = false;
}

Slot* Skeleton::findSlot(std::string_view name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

const Slot* Skeleton::findSlot(std::string_view name) const {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

Bone* Skeleton::findBone(std::string_view name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

// Reuses the entries already in out. Neighbouring slots share a batch while texture and blend
// agree; equal slots further apart are not merged, as that would change what is drawn on top.
void Skeleton::buildBatches(std::vector<DrawBatch>& out, Color4F tint) const {
    static const TexturePtr untextured;
    const Atlas* atlas = data_->atlas();
    size_t used = 0;
    DrawBatch* batch = nullptr;
    for (int index : drawOrder_) {
        const Slot& slot = slots_[index];
        const Attachment* a = slot.attachment;
        if (!a || a->type != AttachmentType::Region) continue;
        Color4F c = tint * slot.color * a->color;
        if (!(c.a > 0)) continue;
        const TexturePtr& tex = (atlas && a->page >= 0) ? atlas->pageTexture(a->page) : untextured;
        const bool pma = atlas && a->page >= 0 && atlas->pages()[a->page].pma;
        const BlendFunc blend = blendFunc(slot.data->blend, pma);
        if (!batch || batch->texture != tex || !(batch->blend == blend)) {
            if (used == out.size()) out.emplace_back();
            batch = &out[used++];
            if (batch->texture != tex) batch->texture = tex;
            batch->blend = blend;
            // The entry may still hold triangles from an earlier call.
            batch->triangles.clear();
        }
        // For premultiplied pages blendFunc() does not multiply the source by alpha in the normal
        // and additive modes, so the tint has to carry its own alpha.
        if (pma) c = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        const Color4B color = c.toBytes();
        const Affine& m = bones_[slot.data->bone].world;
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].pos = m.apply({a->offset[i * 2], a->offset[i * 2 + 1]});
            v[i].uv = {a->uvs[i * 2], a->uvs[i * 2 + 1]};
            v[i].color = color;
        }
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal between opposite corners of the quad.
        auto& tri = batch->triangles;
        tri.push_back(v[0]);
        tri.push_back(v[1]);
        tri.push_back(v[2]);
        tri.push_back(v[0]);
        tri.push_back(v[2]);
        tri.push_back(v[3]);
    }
    out.resize(used);
}

// Covers the regions with visible alpha, before any tint, and gives an all-zero rectangle when
// there are none.
Rect Skeleton::bounds() const {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (int index : drawOrder_) {
        const Slot& slot = slots_[index];
        const Attachment* a = slot.attachment;
        if (!a || a->type != AttachmentType::Region || !(slot.color.a * a->color.a > 0)) continue;
        const Affine& m = bones_[slot.data->bone].world;
        for (int i = 0; i < 4; ++i) {
            Vec2 p = m.apply({a->offset[i * 2], a->offset[i * 2 + 1]});
            if (!any) {
                x0 = x1 = p.x, y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace pn::skel
