/*
 * The helpers keep no state of their own; they read touches and build sprites, labels and popups
 * straight into a screen's node tree. A hit test takes two steps: firstTouchIn turns the touch
 * into a node's space, and boxHits compares that point with a child of the same node, because
 * bounding boxes are in the parent's space. addHelpPopup only opens a popup: taking it down and
 * resuming the layer's listeners are left to onClose or the caller.
 */
#include "screens/shell_util.h"

#include "app/globals.h"
#include "engine/audio.h"
#include "engine/director.h"

namespace shell {

unsigned playSound(const std::string& file) {
    return pn::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

pn::Vec2 firstTouchIn(const std::vector<pn::Touch*>& touches, const pn::Node* node) {
    if (touches.empty() || !touches.front()) return pn::kNoPoint;
    pn::Vec2 p;
    node->tryConvertToNodeSpace(touches.front()->getLocation(), p);
    return p;
}

bool boxHits(const pn::Node* node, pn::Vec2 point) {
    if (!node) return false;
    pn::Rect box = node->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
}

pn::Sprite* addSprite(pn::Node* parent, const std::string& file, pn::Vec2 pos, float scale, int z) {
    auto* s = pn::Sprite::create(file);
    s->setPosition(pos);
    s->setScale(scale);
    parent->addChild(s, z);
    return s;
}

pn::Label* addScoreLabel(pn::Node* parent, const std::string& text, pn::Vec2 pos) {
    auto* l = pn::Label::createWithTTF(text, "MyriadPro-Regular.otf", 80);
    l->setTextColor(pn::Color4B(255, 255, 51, 255));
    l->enableOutline(pn::Color4B(255, 255, 255, 255), 1);
    l->setPosition(pos);
    parent->addChild(l, 12);
    return l;
}

HelpPopup addHelpPopup(pn::Node* layer, const std::string& image, std::function<void()> onClose) {
    HelpPopup h;
    pn::Size win = pn::Director::getInstance()->getWinSize();
    h.dim = addSprite(layer, "Nail_Back_bg.png", pn::Vec2(win.width / 2, win.height / 2), 1, 100);
    // The popup sits at a fixed point, the middle of a 640 x 1136 layout, while the dim follows
    // the window size.
    h.popup = addSprite(layer, image, pn::Vec2(320, 568), Item_Scale, 101);
    // onClose must hold a callable, because the button calls it without a check.
    h.close = pn::MenuItemImage::create("CloseBtn.png", "CloseBtn.png",
                                        [onClose = std::move(onClose)](pn::MenuItem*) { onClose(); });
    h.close->setPosition(902, 830);
    h.menu = pn::Menu::create(h.close, nullptr);
    h.menu->setPosition(0, 0);
    h.popup->addChild(h.menu);
    pn::Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(layer);
    return h;
}

}  // namespace shell
