// Progress timer of bar type. With a = percent / 100, midpoint m and change rate c, per axis
// k = (1 - c) + a * c, and the visible part of the image runs from m - k*m to m + k*(1 - m)
// (fractions of the image). Midpoint (0, 1) with rate (1, 0) fills from the left; midpoint (1, 0)
// with rate (0, 1) fills from the bottom.
#pragma once

#include "engine/node.h"

namespace pn {

class ProgressTimer : public Node {
  public:
    enum class Type { BAR };
    ProgressTimer();
    static ProgressTimer* create(Sprite* sprite);
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setPercentage(float p);
    float getPercentage() const { return percent_; }
    void setMidpoint(const Vec2& m) { midpoint_ = m; }
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& r) { rate_ = r; }
    const Vec2& getBarChangeRate() const { return rate_; }
    void setReverseDirection(bool) {}
    Sprite* getSprite() const { return sprite_.get(); }
    // Visible part of the image as fractions (x0, y0 from the bottom left, x1, y1).
    Rect visibleFraction() const;

    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "ProgressTimer"; }
    std::string imageName() const override;
    void dumpExtra(nlohmann::json& out) const override;

  private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::BAR;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

}  // namespace pn
