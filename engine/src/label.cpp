/*
 * Shows a string as one textured quad. The text, font config and colours are rendered to an image
 * by rasterize(), which also sets the content size from it, and draw() emits the result. dirty_
 * marks a texture that is out of date: setTextColor only sets the flag, while the other setters
 * rasterize at once, and getTexture() and draw() catch up when they find it set.
 */
#include "engine/label.h"

#include <nlohmann/json.hpp>

#include "engine/director.h"

namespace pn {

Label::Label() {
    anchor_ = Vec2(0.5f, 0.5f);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size&,
                            TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The Size argument is ignored: the content size comes from the rendered image alone.
    auto* l = make<Label>();
    l->hAlign_ = hAlignment;
    l->vAlign_ = vAlignment;
    l->config_ = TTFConfig(fontFile, fontSize);
    l->text_ = text;
    l->rasterize();
    return l;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            int) {
    auto* l = make<Label>();
    l->hAlign_ = hAlignment;
    l->config_ = config;
    l->text_ = text;
    l->rasterize();
    return l;
}

TextStyle Label::textStyle() const {
    TextStyle s;
    s.font = config_.fontFilePath;
    s.size = config_.fontSize;
    s.color = textColor_;
    s.outlineColor = outlineColor_;
    s.outline = config_.outlineSize > 0 ? config_.outlineSize : 0;
    s.bold = config_.bold;
    return s;
}

void Label::rasterize() {
    TextRasterizer* t = textRasterizer();
    // Leaving dirty_ set makes each later draw retry, and lets setString get past its same-text
    // check.
    if (!t) {
        // Nothing to draw with (yet): no size; try again at the next draw.
        texture_.reset();
        setContentSize(Size());
        dirty_ = true;
        return;
    }
    dirty_ = false;
    // dirty_ is already clear here, so empty text or an empty image is not rendered again every
    // frame.
    Image img = text_.empty() ? Image() : t->render(text_, textStyle());
    if (img.empty()) {
        texture_.reset();
        setContentSize(Size());
        return;
    }
    // The size is taken before the image is moved into the texture.
    Size size(float(img.width), float(img.height));
    texture_ = std::make_shared<Texture>("<label>", std::move(img), false);
    setContentSize(size);
}

void Label::setString(const std::string& text) {
    if (text == text_ && !dirty_) return;
    text_ = text;
    rasterize();
}

void Label::setTTFConfig(const TTFConfig& c) {
    config_ = c;
    rasterize();
}

void Label::setTextColor(const Color4B& c) {
    if (c == textColor_) return;
    textColor_ = c;
    // The content size keeps its old value until the next getTexture() or draw().
    dirty_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    // A width of zero or less keeps the current outline, or gives 1 if there is none: with
    // outlineSize 3, width 0 stays 3.
    int w = width > 0 ? width : (config_.outlineSize > 0 ? config_.outlineSize : 1);
    if (color == outlineColor_ && w == config_.outlineSize && !dirty_) return;
    outlineColor_ = color;
    config_.outlineSize = w;
    rasterize();
}

void Label::disableOutline() {
    if (config_.outlineSize == 0) return;
    config_.outlineSize = 0;
    rasterize();
}

void Label::enableBold() {
    if (config_.bold && !dirty_) return;
    config_.bold = true;
    rasterize();
}

const TexturePtr& Label::getTexture() {
    if (dirty_) rasterize();
    return texture_;
}

void Label::draw(Renderer& r, const Affine& world, uint8_t opacity) {
    if (opacity == 0) return;
    if (dirty_) rasterize();
    if (!texture_ || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    Rect box = world.applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
    Size win = Director::getInstance()->getWinSize();
    // Skips labels wholly outside the window; a box that just touches an edge is still drawn.
    if (box.maxX() < 0 || box.maxY() < 0 || box.minX() > win.width || box.minY() > win.height) return;
    // textColor_ is baked into the image, while color_ and opacity go with the quad, so changing
    // those needs no new texture.
    emitQuad(r, texture_.get(), world, contentSize_.width, contentSize_.height, 0, 0, 1, 1,
             Color4B(color_, opacity), BlendFunc::alpha());
}

void Label::dumpExtra(nlohmann::json& out) const {
    Node::dumpExtra(out);
    out["text"] = text_;
    // The font the game asked for (a missing one falls back to the default), its size and style.
    out["font"] = config_.fontFilePath;
    out["font_size"] = config_.fontSize;
    out["outline"] = config_.outlineSize;
    out["bold"] = config_.bold;
}

}  // namespace pn
