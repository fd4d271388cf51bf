// The small helpers every scene and the settings panel build with: sounds, touch points, box hits,
// sprites, and the names nodes carry in the driver's dump. Apart from the scene shell
// (app/scene_shell.h), so that the panel, which the shell embeds, does not depend on the shell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"

// A node that may go away by itself (a burst that removes itself): get() is null once it has been
// freed, so the handle may be kept and read at any time.
template <class T>
class NodeHandle {
  public:
    NodeHandle() = default;
    NodeHandle(T* node) : ref_(pn::retain<pn::Node>(node)), node_(node) {}
    // The node while it lives, else null.
    T* get() const { return ref_.expired() ? nullptr : node_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    std::weak_ptr<pn::Node> ref_;
    T* node_ = nullptr;
};

namespace shell {

// Plays a sound effect once, at pitch 1.0, pan 0 and gain 1.0.
unsigned playSound(const std::string& file);

// The first touch of the list, in `node`'s own space. kNoPoint when the list is empty or the
// node's space cannot be inverted (a popup at scale 0).
pn::Vec2 firstTouchIn(const std::vector<pn::Touch*>& touches, const pn::Node* node);

// Bounding-box hit test in the parent's space. A node at scale 0 has an empty box and is never hit.
// With `minSize` the box counts as grown about its centre to at least that size (a touch margin).
bool boxHits(const pn::Node* node, pn::Vec2 point, pn::Size minSize = {});

// A sprite from an image file, placed, scaled and added to `parent` at z-order `z`.
pn::Sprite* addSprite(pn::Node* parent, const std::string& file, pn::Vec2 pos, float scale, int z = 0);

// Shows `node` in the dump as the member `name` of `owner` (the scene layer or the panel whose
// variable holds it), for as long as the node lives. Every node is named once, where it is built.
void nameNode(pn::Node* owner, const std::string& name, pn::Node* node);
// The same, handing the node back: `Steam = shell::named(this, "Steam", ParticleSystemQuad::create(...))`.
template <class T>
T* named(pn::Node* owner, const std::string& name, T* node) {
    nameNode(owner, name, node);
    return node;
}
// The dump's name of element `i` of an array member: "Red_Spots[3]".
std::string indexed(const std::string& name, size_t i);
// addSprite, and the sprite named `name` for the dump as a member of `owner`.
pn::Sprite* addNamed(pn::Node* owner, const std::string& name, pn::Node* parent, const std::string& file,
                     pn::Vec2 pos, float scale, int z = 0);

}  // namespace shell
