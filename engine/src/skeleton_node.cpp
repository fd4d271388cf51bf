/*
 * Puts a skeleton into the node tree: loads its data, advances its animation and draws it. Data is
 * loaded once for each pair of skeleton and atlas names and shared, while each node owns its own
 * Skeleton with the current pose. onEnter schedules update, which moves the pose on; draw then
 * turns the pose into triangle batches in world coordinates. When loading fails the node still
 * exists without a skeleton, so the methods that use one test for it first and fall back to doing
 * nothing or to an empty result.
 */
#include "engine/skeleton_node.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/inspect.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/trace.h"

namespace pn {

namespace {
std::shared_ptr<const skel::SkeletonData> loadShared(const std::string& json, const std::string& atlas) {
    // Allocated once and not deleted, so the shared data lives until the program ends and no
    // destructor runs at exit.
    static auto* cache =
        new std::map<std::pair<std::string, std::string>, std::shared_ptr<const skel::SkeletonData>>();
    auto key = std::make_pair(json, atlas);
    auto it = cache->find(key);
    if (it != cache->end()) return it->second;
    std::shared_ptr<const skel::SkeletonData> data = skel::SkeletonData::loadFiles(json, atlas);
    (*cache)[key] = data;  // a failure is remembered too: it is logged once
    // The pictures are decoded now, on the workers, not when the first skeleton is first drawn (a
    // baby that comes on screen later in its scene); the loaded data keeps them for every later
    // skeleton of every scene.
    if (data && data->atlas())
        for (int i = 0; i < int(data->atlas()->pages().size()); ++i) data->atlas()->pageTexture(i);
    return data;
}
}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& json, const std::string& atlas,
                                                         float scale) {
    auto* n = make<SkeletonAnimation>();
    n->scale_ = scale;
    if (auto data = loadShared(json, atlas)) {
        n->skeleton_ = std::make_unique<skel::Skeleton>(data);
        // The first update comes only after the node has entered a scene, so the starting pose is
        // worked out now.
        n->skeleton_->updateWorldTransform();
    }
    return n;
}

void SkeletonAnimation::preload(const std::string& json, const std::string& atlas) {
    loadShared(json, atlas);
}

void SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    // Each animation set starts from its first frame: a change a reviewer reads in the trace.
    if (skeleton_ && skeleton_->setAnimation(track, name, loop))
        Trace::instance().emit({{"ev", "skeleton"},
                                {"op", "animation"},
                                {"file", skeleton_->data().fileName()},
                                {"member", memberOf(this)},
                                {"track", track},
                                {"animation", name},
                                {"loop", loop}});
}

bool SkeletonAnimation::setAttachment(const std::string& slot, const char* attachment) {
    if (!skeleton_) return false;
    // A null attachment is passed on as an empty name, the form in which dumpExtra also meets a
    // slot that shows nothing.
    bool ok = skeleton_->setAttachment(slot, attachment ? attachment : "");
    return ok;
}

bool SkeletonAnimation::holdAttachment(const std::string& slot, const char* attachment) {
    return skeleton_ && skeleton_->holdAttachment(slot, attachment ? attachment : "");
}

void SkeletonAnimation::releaseAttachment(const std::string& slot) {
    if (skeleton_) skeleton_->releaseAttachment(slot);
}

skel::Slot* SkeletonAnimation::findSlot(const std::string& name) {
    return skeleton_ ? skeleton_->findSlot(name) : nullptr;
}

const std::string& SkeletonAnimation::animationName() const {
    static const std::string none;
    return skeleton_ ? skeleton_->animationName() : none;
}

bool SkeletonAnimation::animationLoops() const {
    return skeleton_ && skeleton_->animationLoops();
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    if (skeleton_) skeleton_->update(dt * timeScale_);
}

Rect SkeletonAnimation::getBoundingBox() const {
    Affine t = getNodeToParentTransform();
    // A transform that cannot be inverted, such as one with a zero scale, gives an empty box at
    // the node's position.
    if (!skeleton_ || !t.invertible()) return Rect(t.tx, t.ty, 0, 0);
    Rect b = skeleton_->bounds();
    // scale_ is kept apart from the node's own transform, so it is applied to the bounds first, as
    // draw applies it to the vertices.
    b = Rect(b.minX() * scale_, b.minY() * scale_, b.size.width * scale_, b.size.height * scale_);
    return t.applyRect(b);
}

void SkeletonAnimation::draw(Renderer& r, const Affine& world, uint8_t opacity) {
    if (!skeleton_ || opacity == 0) return;
    Color4F tint(color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f, opacity / 255.0f);
    skeleton_->buildBatches(batches_, tint);
    Affine w = scale_ == 1 ? world : world * Affine::scaling(scale_, scale_);
    for (auto& b : batches_) {
        if (b.triangles.empty()) continue;
        // The moved vertices go into a scratch buffer and the batch keeps its skeleton
        // coordinates. Both buffers are members, so their memory can serve the next frame again.
        scratch_.resize(b.triangles.size());
        for (size_t i = 0; i < b.triangles.size(); ++i) {
            scratch_[i] = b.triangles[i];
            scratch_[i].pos = w.apply(b.triangles[i].pos);
        }
        r.drawTriangles(b.texture.get(), scratch_.data(), int(scratch_.size()), b.blend);
    }
}

// The same keys are written with or without a skeleton. Without one, slots and alpha are empty
// objects; with one, a slot that shows nothing is written as null.
void SkeletonAnimation::dumpExtra(nlohmann::json& out) const {
    out["animation"] = animationName();
    out["loop"] = animationLoops();
    nlohmann::json slots = nlohmann::json::object(), alpha = nlohmann::json::object();
    if (skeleton_)
        for (auto& s : skeleton_->slots()) {
            auto a = s.attachmentName();
            slots[s.name()] = a.empty() ? nlohmann::json(nullptr) : nlohmann::json(std::string(a));
            alpha[s.name()] = s.alpha();
        }
    out["slots"] = std::move(slots);
    out["alpha"] = std::move(alpha);
}

}  // namespace pn
