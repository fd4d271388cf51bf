/*
 * Draws the part of a sprite's picture that a percentage leaves visible, as one quad.
 * visibleFraction turns the percentage, midpoint and rate into a rectangle of fractions, and draw
 * applies that rectangle to both the content size and the texture rectangle, so the picture is
 * cropped and not squeezed.
 */
#include "engine/progress_timer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace pn {

ProgressTimer::ProgressTimer() {
    anchor_ = Vec2(0.5f, 0.5f);
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = make<ProgressTimer>();
    p->sprite_ = retain(sprite);
    if (sprite) p->setContentSize(sprite->getContentSize());
    return p;
}

void ProgressTimer::setPercentage(float p) {
    percent_ = std::clamp(p, 0.0f, 100.0f);
}

Rect ProgressTimer::visibleFraction() const {
    float a = percent_ / 100.0f;
    auto axis = [a](float m, float c, float& lo, float& hi) {
        // k is the visible share of this axis: c = 0 gives 1, the full length, and c = 1 gives the
        // percentage itself. The span grows from m towards both ends. At 50 percent with c = 1, m
        // = 0 shows 0 to 0.5 and m = 0.5 shows 0.25 to 0.75.
        float k = (1 - c) + a * c;
        lo = std::clamp(m - k * m, 0.0f, 1.0f);
        hi = std::clamp(m + k * (1 - m), 0.0f, 1.0f);
    };
    float x0, x1, y0, y1;
    axis(midpoint_.x, rate_.x, x0, x1);
    axis(midpoint_.y, rate_.y, y0, y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressTimer::draw(Renderer& r, const Affine& world, uint8_t opacity) {
    if (!sprite_ || !sprite_->getTexture()) return;
    Rect f = visibleFraction();
    if (f.size.width <= 0 || f.size.height <= 0) return;
    const Texture* tex = sprite_->getTexture().get();
    const Rect& tr = sprite_->getTextureRect();
    float tw = float(tex->width()), th = float(tex->height());
    float w = contentSize_.width, h = contentSize_.height;
    // Fractions are from the bottom left; texture v runs down from the top of the rect.
    float u0 = (tr.minX() + f.minX() * tr.size.width) / tw, u1 = (tr.minX() + f.maxX() * tr.size.width) / tw;
    float v0 = (tr.minY() + (1 - f.maxY()) * tr.size.height) / th;
    float v1 = (tr.minY() + (1 - f.minY()) * tr.size.height) / th;
    // A flipped picture is read from the right, so u0 ends up above u1. Showing 0 to 0.25 of a
    // rect 100 wide at x = 0 reads from pixel 100 down to 75.
    if (sprite_->isFlippedX()) {
        u0 = (tr.minX() + (1 - f.minX()) * tr.size.width) / tw;
        u1 = (tr.minX() + (1 - f.maxX()) * tr.size.width) / tw;
    }
    Affine part = world * Affine::translation(f.minX() * w, f.minY() * h);
    Color3B c = sprite_->getColor();
    Color3B mine = color_;
    Color4B col(uint8_t(c.r * mine.r / 255), uint8_t(c.g * mine.g / 255), uint8_t(c.b * mine.b / 255),
                uint8_t(unsigned(opacity) * sprite_->getOpacity() / 255));
    emitQuad(r, tex, part, f.size.width * w, f.size.height * h, u0, v0, u1, v1, col, sprite_->getBlendFunc());
}

std::string ProgressTimer::imageName() const {
    return sprite_ ? sprite_->imageName() : "";
}

void ProgressTimer::dumpExtra(nlohmann::json& out) const {
    out["percent"] = percent_;
}

}  // namespace pn
