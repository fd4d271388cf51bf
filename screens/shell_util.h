// Small helpers the shell's screens share.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/node.h"

namespace shell {

// Plays a sound effect once, at pitch 1.0, pan 0 and gain 1.0.
unsigned playSound(const std::string& file);

// The first touch of the list, in `node`'s own space. kNoPoint when the list is empty or the
// node's space cannot be inverted (a popup at scale 0).
pn::Vec2 firstTouchIn(const std::vector<pn::Touch*>& touches, const pn::Node* node);

// Bounding-box hit test in the parent's space. A node at scale 0 has an empty box and is never hit.
bool boxHits(const pn::Node* node, pn::Vec2 point);

// A sprite from an image file, placed, scaled and added to `parent` at z-order `z`.
pn::Sprite* addSprite(pn::Node* parent, const std::string& file, pn::Vec2 pos, float scale, int z = 0);

// A mini-game's score text: yellow with a thin white outline, size 80, at z-order 12 of `parent`.
pn::Label* addScoreLabel(pn::Node* parent, const std::string& text, pn::Vec2 pos);

// A mini-game's help popup: a full-screen dim (z 100) and the popup image (z 101) at the centre,
// at scale Item_Scale, with a close button at (902, 830) of the popup. The layer's own listeners
// are paused while it is up; the close button's menu has a listener of its own.
struct HelpPopup {
    pn::Sprite* dim = nullptr;
    pn::Sprite* popup = nullptr;
    pn::MenuItemImage* close = nullptr;
    pn::Menu* menu = nullptr;
};
HelpPopup addHelpPopup(pn::Node* layer, const std::string& image, std::function<void()> onClose);

}  // namespace shell
