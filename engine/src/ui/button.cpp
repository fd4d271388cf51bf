/*
 * Draws a button as three sprites laid over each other, one per slot: 0 normal, 1 pressed, 2
 * disabled. Changes of picture or zoom end in onPressStateChanged, which sizes the button from the
 * normal picture, lets currentImage choose the sprite to show and hides the others. Widget calls
 * the same hook when the enabled, bright or highlighted state changes, so the look follows the
 * touches.
 */
#include <nlohmann/json.hpp>

#include "engine/texture.h"
#include "engine/ui.h"

namespace pn::ui {

Button::Button() {
    for (auto*& img : images_) {
        img = Sprite::create();
        img->setVisible(false);
        Node::addChild(img);
    }
    touchEnabled_ = true;
    // The images are the button's own look: its opacity and colour apply to them.
    cascadeOpacity_ = true;
}

void Button::setColor(const Color3B& c) {
    Widget::setColor(c);
    for (Sprite* img : images_) img->setColor(c);
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto* b = make<Button>();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    load(0, normal);
    load(1, pressed);
    load(2, disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    load(0, file);
}
void Button::loadTexturePressed(const std::string& file) {
    load(1, file);
}
void Button::loadTextureDisabled(const std::string& file) {
    load(2, file);
}

void Button::load(int slot, const std::string& file) {
    // The name is kept because currentImage judges by it, not by the sprite, whether a slot has a
    // picture.
    files_[slot] = file;
    if (file.empty())
        images_[slot]->setTexture(TexturePtr());
    else
        images_[slot]->setTexture(file);
    onPressStateChanged();
}

void Button::setPressedActionEnabled(bool on) {
    pressedAction_ = on;
    onPressStateChanged();
}

void Button::setZoomScale(float s) {
    zoomScale_ = s;
    onPressStateChanged();
}

Sprite* Button::currentImage() const {
    auto has = [this](int i) { return !files_[i].empty(); };
    int shown = 0;
    // A missing disabled or pressed picture falls back to the normal one; with that missing too,
    // the result is null and nothing is shown.
    if (!bright_ && has(2))
        shown = 2;
    else if (bright_ && highlighted_ && has(1))
        shown = 1;
    return has(shown) ? images_[shown] : nullptr;
}

void Button::onPressStateChanged() {
    Size size = files_[0].empty() ? Size() : images_[0]->getContentSize();
    if (!(size == contentSize_)) setContentSize(size);
    Sprite* shown = currentImage();
    // Only a bright, pressed button zooms: a zoomScale_ of 0.1 draws the shown sprite at 1.1.
    float zoom = pressedAction_ && highlighted_ && bright_ ? 1 + zoomScale_ : 1;
    for (Sprite* img : images_) {
        img->setVisible(img == shown);
        img->setPosition(Vec2(size.width / 2, size.height / 2));
        img->setScale(img == shown ? zoom : 1);
    }
}

std::string Button::imageName() const {
    Sprite* s = currentImage();
    return s ? s->imageName() : "";
}

void Button::dumpExtra(nlohmann::json& out) const {
    Widget::dumpExtra(out);
    if (!title_.empty()) out["text"] = title_;
}

}  // namespace pn::ui
