// Skeleton data as the common 2D skeletal-animation editor exports it in JSON (versions 3.8 to
// 4.x): bones, slots, skins with region attachments, and animations. Loaded once and shared
// (read-only) by every Skeleton built from it.
//
// What is read:
// - bones (parent first): x, y, rotation (degrees, counter-clockwise), scaleX/Y, shearX/Y.
//   Inheritance modes other than normal are treated as normal.
// - slots: bone, color "RRGGBBAA", setup attachment, blend (normal, additive, multiply, screen).
// - skins, as the array of {name, attachments} (3.8, 4.x) or the older object of skin name to
//   slots. Region attachments are drawn; point, bounding-box, path and clipping attachments are
//   kept as names that draw nothing (so a slot can be set to them); meshes are not drawn.
// - animations: bone rotate / translate / scale / shear timelines (also the per-axis 4.x
//   forms), slot attachment and colour timelines (rgba / color, rgb, alpha), draw order.
//   Curves: linear, "stepped", bezier (3.8 `curve` + c2..c4 numbers, 3.7 four-number arrays,
//   4.x per-channel arrays in time and value units). Events count towards the duration only.
// Constraints (ik, transform, path) are ignored.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/skeleton/atlas.h"

namespace pn::skel {

enum class BlendMode : uint8_t { Normal, Additive, Multiply, Screen };
// GL blend factors of a slot blend mode; `premultiplied` for pages with premultiplied alpha.
BlendFunc blendFunc(BlendMode mode, bool premultiplied);

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

enum class AttachmentType : uint8_t { Region, Empty };

struct Attachment {
    std::string name;  // the name slots, keys and code use
    std::string path;  // atlas region name
    AttachmentType type = AttachmentType::Region;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;
    int page = -1;  // atlas page, or -1 when loaded without an atlas (geometry only)
    // Quad corners in bone space and their texture coordinates: bottom-left, top-left,
    // top-right, bottom-right of the upright picture.
    float offset[8] = {};
    float uvs[8] = {0, 1, 0, 0, 1, 0, 1, 1};
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color4F color;
    std::string attachmentName;  // setup attachment, empty for none
    BlendMode blend = BlendMode::Normal;
};

struct Skin {
    std::string name;
    // Attachments of each slot (index = slot index).
    std::vector<std::vector<std::unique_ptr<Attachment>>> slots;
    const Attachment* find(int slot, std::string_view name) const;
};

// One animated channel group of a bone or slot, keyed at `times`.
struct CurveTimeline {
    enum Kind : uint8_t {
        Rotate,
        Translate,
        TranslateX,
        TranslateY,
        Scale,
        ScaleX,
        ScaleY,
        Shear,
        ShearX,
        ShearY,  // bone
        Rgba,
        Rgb,
        Alpha,  // slot
    };
    enum Curve : uint8_t { Linear, Stepped, Bezier };
    Kind kind = Rotate;
    int target = 0;    // bone or slot index
    int channels = 1;  // values per key
    std::vector<float> times;
    std::vector<float> values;    // times.size() * channels
    std::vector<uint8_t> curves;  // per key, shaping the segment to the next key
    // Per key and channel: cx1, cy1, cx2, cy2 with x as a fraction of the segment's duration
    // and y in value units. Only meaningful where curves[key] == Bezier.
    std::vector<float> bezier;

    bool isBone() const { return kind <= ShearY; }
    // Value of `channel` at time t (t at or after the first key).
    float value(float t, int channel) const;
    // Index of the last key at or before t, -1 before the first.
    int keyAt(float t) const;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::string> names;  // per key
    std::vector<uint8_t> clears;     // per key: 1 = hide the slot's attachment
    int keyAt(float t) const;
};

struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders;  // per key: slot indices back to front; empty = setup
    int keyAt(float t) const;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<CurveTimeline> curves;
    std::vector<AttachmentTimeline> attachments;
    DrawOrderTimeline drawOrder;  // no keys when the animation does not reorder
};

class SkeletonData {
  public:
    // Parses skeleton JSON. Region attachments take their pictures from `atlas`; without one
    // they keep their geometry and draw untextured (tests). A malformed file logs one line
    // naming `fileForLogs` and the key path (or line) at fault and yields null; never throws.
    static std::shared_ptr<SkeletonData> loadJson(std::string_view text, const std::string& fileForLogs,
                                                  std::shared_ptr<const Atlas> atlas = nullptr);
    // Loads "<json>" and "<atlas>" from the asset directory; null (after a log line) on failure.
    static std::shared_ptr<SkeletonData> loadFiles(const std::string& jsonFile, const std::string& atlasFile);

    const std::string& fileName() const { return fileName_; }
    const std::string& version() const { return version_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<Animation>& animations() const { return animations_; }
    const Atlas* atlas() const { return atlas_.get(); }
    const Skin* defaultSkin() const { return skins_.empty() ? nullptr : &skins_[defaultSkin_]; }

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;

  private:
    friend class JsonLoader;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using Index = std::unordered_map<std::string, int, Hash, std::equal_to<>>;

    std::string fileName_, version_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<Skin> skins_;
    int defaultSkin_ = 0;
    std::vector<Animation> animations_;
    std::shared_ptr<const Atlas> atlas_;
    Index boneIndex_, slotIndex_, animationIndex_;
};

}  // namespace pn::skel
