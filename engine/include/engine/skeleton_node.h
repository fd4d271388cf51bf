// A skeleton as a scene-graph node: positioned, scaled, ordered and moved like any other node.
// Its bounding box is the box around the attachments it draws in the current pose. The animation
// advances once per frame while the node is running.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/skeleton/skeleton.h"

namespace pn {

class SkeletonAnimation : public Node {
  public:
    // Loads (once per pair of files, then shared) the skeleton and its atlas from the asset
    // directory. A broken file gives a node that draws nothing.
    static SkeletonAnimation* createWithJsonFile(const std::string& json, const std::string& atlas,
                                                 float scale = 1);
    // Loads the pair now (their pictures decoded on the workers), for a scene that shows such a
    // skeleton only later, so its first frame waits for nothing.
    static void preload(const std::string& json, const std::string& atlas);

    // Replaces the animation on track 0 at once, from its first frame. Unknown names change nothing.
    void setAnimation(int track, const std::string& name, bool loop);
    // Shows the named attachment in a slot; null or "" hides it. Unknown names change nothing.
    bool setAttachment(const std::string& slot, const char* attachment);
    bool setAttachment(const std::string& slot, const std::string& attachment) {
        return setAttachment(slot, attachment.c_str());
    }
    // The same, held against the animations' keys until releaseAttachment (skel::Skeleton).
    bool holdAttachment(const std::string& slot, const char* attachment);
    void releaseAttachment(const std::string& slot);
    skel::Slot* findSlot(const std::string& name);
    skel::Skeleton* skeleton() { return skeleton_.get(); }
    const std::string& animationName() const;
    bool animationLoops() const;
    void setTimeScale(float s) { timeScale_ = s; }

    void onEnter() override;
    void update(float dt) override;
    Rect getBoundingBox() const override;
    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "Skeleton"; }
    void dumpExtra(nlohmann::json& out) const override;

  private:
    std::unique_ptr<skel::Skeleton> skeleton_;
    float scale_ = 1;
    float timeScale_ = 1;
    mutable std::vector<skel::DrawBatch> batches_;
    std::vector<Vertex> scratch_;
};

}  // namespace pn
