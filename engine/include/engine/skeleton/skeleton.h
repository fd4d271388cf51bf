// A posed, animated instance of SkeletonData: what a skeleton node draws.
//
// Animation rules (one track, no mixing):
// - setAnimation(0, name, loop) replaces the current animation at once: every bone returns to
//   its setup pose, the draw order to the setup order, and the new animation is applied at
//   time 0 before the call returns. Bones the animation does not key stay in the setup pose.
// - Slots keep whatever attachment and colour they have unless the animation keys them, so a
//   dress set by code after an animation change stays until that change is made again.
// - Bone and colour keys are applied every frame. An attachment key takes effect when the
//   playhead reaches it (at time 0 of each loop pass for a key at 0), so code may override a
//   keyed slot until the animation's next key on that slot.
// - A slot whose attachment code holds (holdAttachment) ignores the animations' attachment keys,
//   through every animation change, until code lets it go (releaseAttachment) or the slots return
//   to their setup pose; the animation's next key on that slot then applies again.
// - A looping animation wraps its time; a one-shot stops at its last key and holds that pose.
// - Unknown animation, slot or attachment names change nothing and are logged once.
//
// Colours are 0..1 floats; a slot with alpha 0 draws nothing and is left out of bounds().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/texture.h"

namespace pn::skel {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;  // local pose
    Affine world;  // bone space to skeleton space
};

struct Slot {
    const SlotData* data = nullptr;
    Color4F color;
    const Attachment* attachment = nullptr;
    bool held = false;  // code holds the attachment: attachment keys pass the slot by

    const std::string& name() const { return data->name; }
    // Name of the shown attachment, empty when none.
    std::string_view attachmentName() const { return attachment ? std::string_view(attachment->name) : ""; }
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
};

// Triangles sharing one texture and blend; vertices in skeleton space (y up), three per triangle.
struct DrawBatch {
    TexturePtr texture;  // null for attachments loaded without an atlas
    BlendFunc blend;
    std::vector<Vertex> triangles;
};

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }

    // --- animation (track 0 only) ---
    bool setAnimation(int track, std::string_view name, bool loop);
    // Advances the animation by dt seconds and poses the skeleton.
    void update(float dt);
    const std::string& animationName() const;  // empty when none was set
    bool animationLoops() const { return loop_; }
    float animationTime() const { return time_; }  // within the current pass
    bool animationComplete() const { return complete_; }

    // --- slots and skins ---
    // Shows the named attachment in the slot; an empty name hides it. Unknown names: no change.
    bool setAttachment(std::string_view slot, std::string_view attachment);
    bool clearAttachment(std::string_view slot) { return setAttachment(slot, {}); }
    // Shows the attachment and keeps it against the animations' keys (an empty name: hidden and
    // kept hidden). Unknown names: no change, nothing held.
    bool holdAttachment(std::string_view slot, std::string_view attachment);
    // The slot follows its animation's keys again from the next one; what it shows stays till then.
    void releaseAttachment(std::string_view slot);
    Slot* findSlot(std::string_view name);
    const Slot* findSlot(std::string_view name) const;
    Bone* findBone(std::string_view name);
    // Attachments are looked up in this skin first, then in the default skin.
    bool setSkin(std::string_view name);
    const Attachment* findAttachment(int slot, std::string_view name) const;

    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes world transforms from the local poses (update() does this).
    void updateWorldTransform();

    // --- output ---
    // Fills `out` with the current pose's triangles in draw order; consecutive slots with the
    // same texture and blend share a batch. Vertex colour = tint * slot colour * attachment
    // colour. Reuses the vectors in `out`, so a steady pose allocates nothing.
    void buildBatches(std::vector<DrawBatch>& out, Color4F tint = {}) const;
    // Box around every drawn attachment in skeleton space (empty at the origin when none).
    Rect bounds() const;

  private:
    void apply(float t);

    std::shared_ptr<const SkeletonData> data_;
    const Skin* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;

    const Animation* animation_ = nullptr;
    bool loop_ = false, complete_ = false;
    float time_ = 0;
    int pass_ = 0;                     // loop passes completed
    std::vector<int> attachmentKey_;   // per attachment timeline: key last applied
    std::vector<int> attachmentPass_;  // ... and in which pass
    int drawOrderKey_ = -1;
};

}  // namespace pn::skel
