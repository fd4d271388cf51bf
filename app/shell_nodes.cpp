/*
 * Small building blocks for scenes and panels: they play effects, turn touches into node points,
 * test hits, and create sprites and name them for the dump. They keep no state of their own; a new
 * sprite goes straight to its parent, and the dump refers to nodes weakly.
 */
#include "app/shell_nodes.h"

#include <algorithm>
#include <memory>

#include "engine/audio.h"
#include "engine/events.h"
#include "engine/inspect.h"

using namespace pn;

namespace shell {

unsigned playSound(const std::string& file) {
    return SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

Vec2 firstTouchIn(const std::vector<Touch*>& touches, const Node* node) {
    if (touches.empty() || !touches.front()) return kNoPoint;
    Vec2 p;
    node->tryConvertToNodeSpace(touches.front()->getLocation(), p);
    return p;
}

// The empty-box test must come before the growth, or a hidden node at scale 0 would become
// tappable at minSize. Each side grows separately: a 40 x 200 box with a minimum of 180 x 180 is
// tested as 180 x 200 about the same centre.
bool boxHits(const Node* node, Vec2 point, Size minSize) {
    if (!node) return false;
    Rect box = node->getBoundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    const float w = std::max(box.size.width, minSize.width), h = std::max(box.size.height, minSize.height);
    return Rect(box.midX() - w / 2, box.midY() - h / 2, w, h).containsPoint(point);
}

Sprite* addSprite(Node* parent, const std::string& file, Vec2 pos, float scale, int z) {
    auto* s = Sprite::create(file);
    s->setPosition(pos);
    s->setScale(scale);
    parent->addChild(s, z);
    return s;
}

void nameNode(Node* owner, const std::string& name, Node* node) {
    if (!owner || !node) return;
    // Held weakly: a node that has gone (a burst that removed itself) leaves the dump with it.
    std::weak_ptr<Node> ref = retain<Node>(node);
    owner->inspector().memberList(
        name,
        [ref] {
            auto n = ref.lock();
            return n ? std::vector<Node*>{n.get()} : std::vector<Node*>{};
        },
        false);
}

std::string indexed(const std::string& name, size_t i) {
    return name + "[" + std::to_string(i) + "]";
}

Sprite* addNamed(Node* owner, const std::string& name, Node* parent, const std::string& file, Vec2 pos,
                 float scale, int z) {
    return named(owner, name, addSprite(parent, file, pos, scale, z));
}

}  // namespace shell
