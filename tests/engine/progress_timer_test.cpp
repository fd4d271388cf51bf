// Bar progress timer: the visible part of its image.
#include <algorithm>
#include <vector>

#include "engine/progress_timer.h"
#include "engine/texture.h"
#include "engine_test_support.h"

namespace pn::test {
namespace {

// Tight enough for fractions from 0 to 1. The drawing test uses it for positions up to 110 too,
// where floats are about 0.000008 apart, so those must be nearly exact.
constexpr float kTol = 1e-5f;

// Compares the four edges and not origin and size, so an error in the width shows up as a wrong
// right edge.
void expectRect(const Rect& r, const Rect& e) {
    EXPECT_NEAR(r.minX(), e.minX(), kTol) << "x0";
    EXPECT_NEAR(r.minY(), e.minY(), kTol) << "y0";
    EXPECT_NEAR(r.maxX(), e.maxX(), kTol) << "x1";
    EXPECT_NEAR(r.maxY(), e.maxY(), kTol) << "y1";
}

TEST(ProgressTimer, VisibleFraction) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percent;
        Rect visible;  // fractions from the bottom left
    };
    // The midpoint is the spot that stays fixed, and the rate says which axes shrink. On a
    // shrinking axis the start is midpoint * (1 - fraction): from the right at 30 percent, 1 * 0.7
    // = 0.7 with width 0.3; from the middle at 50 percent, 0.5 * 0.5 = 0.25. An axis with rate 0
    // stays full whatever its midpoint. Percentages are held to 0 to 100, so 150 acts as 100 and
    // -20 as 0.
    const Case cases[] = {
        {"fills from the left", {0, 1}, {1, 0}, 30, {0, 0, 0.3f, 1}},
        {"fills from the bottom", {1, 0}, {0, 1}, 30, {0, 0, 1, 0.3f}},
        {"fills from the right", {1, 0}, {1, 0}, 30, {0.7f, 0, 0.3f, 1}},
        {"fills from the top", {0, 1}, {0, 1}, 30, {0, 0.7f, 1, 0.3f}},
        {"grows from the middle", {0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},
        {"both axes", {0, 0}, {1, 1}, 40, {0, 0, 0.4f, 0.4f}},
        {"empty", {0, 1}, {1, 0}, 0, {0, 0, 0, 1}},
        {"full", {0, 1}, {1, 0}, 100, {0, 0, 1, 1}},
        {"above 100 is full", {0, 1}, {1, 0}, 150, {0, 0, 1, 1}},
        {"below 0 is empty", {1, 0}, {0, 1}, -20, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made without a sprite: the fraction depends on the four settings below and on no image.
        ProgressTimer p;
        p.setType(ProgressTimer::Type::BAR);
        p.setMidpoint(c.midpoint);
        p.setBarChangeRate(c.rate);
        p.setPercentage(c.percent);
        expectRect(p.visibleFraction(), c.visible);
    }
}

// Keeps the triangles it is given.
class CaptureRenderer : public Renderer {
  public:
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const Texture*, const Vertex* v, int count, BlendFunc) override {
        // Copies the vertices, since the pointer is only good for the length of the call, and adds
        // up over several calls.
        vertices.insert(vertices.end(), v, v + count);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    Image readPixels() override { return {}; }
    bool beginOffscreen(int, int, Color4B) override { return false; }
    Image endOffscreen() override { return {}; }

    // Bounds of the positions and of the texture coordinates drawn.
    Rect posBounds() const { return bounds(false); }
    Rect uvBounds() const { return bounds(true); }
    std::vector<Vertex> vertices;

  private:
    Rect bounds(bool uv) const {
        // Starts inside out, so the first vertex sets all four edges. With no vertices the size
        // would come out negative, which is why the test asserts the count before asking for
        // bounds.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& v : vertices) {
            Vec2 p = uv ? v.uv : v.pos;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

class ProgressTimerDrawTest : public EngineTest {};

TEST_F(ProgressTimerDrawTest, DrawsOnlyTheVisiblePartOfItsImage) {
    Image img;
    img.width = 100;
    img.height = 50;
    img.rgba.assign(100 * 50 * 4, 255);
    TextureCache::instance().add("progress_test_bar.png", img);
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        Rect pos, uv;  // uv: v runs down the image
    };
    // The bar is 100 x 50 at (10, 20). From the left, 30 percent is 30 wide at full height. From
    // the bottom it is 15 high, and because v runs down the image, the bottom 30 percent is v 0.7
    // to 1.
    const Case cases[] = {
        {"from the left", {0, 1}, {1, 0}, {10, 20, 30, 50}, {0, 0, 0.3f, 1}},
        {"from the bottom", {1, 0}, {0, 1}, {10, 20, 100, 15}, {0, 0.7f, 1, 0.3f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bar = ProgressTimer::create(Sprite::create("progress_test_bar.png"));
        EXPECT_EQ(bar->getContentSize(), Size(100, 50));
        // Puts the bottom left corner at the position, so the expected rectangles start at exactly
        // (10, 20).
        bar->setAnchorPoint({0, 0});
        bar->setPosition(10, 20);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(30);
        scene->addChild(bar);
        // A new renderer for each case; a shared one would mix in the vertices of the bar before.
        CaptureRenderer r;
        bar->visit(r, Affine::identity());
        // Two triangles, one quad: the image is cut to the visible part and not drawn whole and
        // then covered.
        ASSERT_EQ(r.vertices.size(), 6u);
        expectRect(r.posBounds(), c.pos);
        expectRect(r.uvBounds(), c.uv);
        bar->removeFromParent();
    }
}

}  // namespace
}  // namespace pn::test
