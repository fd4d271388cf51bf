// The SDL renderer drawing small scenes headless: chosen pixels of the frame, in both the deferred
// frames of headless runs and the immediate drawing of window builds.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "media_test_support.h"

namespace pn::test {
namespace {

// Opaque colours whose channels are all 0 or 255, so a wrong blend, tint or neighbouring quarter
// misses colorNear's default tolerance of 3 by a wide margin.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

// Fixture that runs every TEST_P once per DrawMode. The tests change the scene or call the
// renderer directly, then compare pixels of what readPixels returns, so the same expectations hold
// for all three ways of drawing.
class RenderTest : public ::testing::TestWithParam<DrawMode> {
  protected:
    void SetUp() override {
        setLogToStderr(false);
        auto* d = Director::getInstance();
        // The director is one shared instance, so it is reset before each test and given its
        // design size before Headless attaches a renderer and sets the frame size to match.
        d->reset();
        d->setDesignResolutionSize(640, 1136);
        media_ = std::make_unique<Headless>(GetParam(), 640, 1136);
        // The Headless constructor can only record a failure and return, which leaves the renderer
        // null. This assertion then ends SetUp, and gtest skips the test body instead of running
        // it on a null renderer.
        ASSERT_NE(media_->renderer(), nullptr);
        scene = Scene::create();
        d->runWithScene(scene);
        // One loop before the test body, so the scene is already the running one when a test adds
        // nodes or replaces it.
        step(1);
    }
    void TearDown() override {
        // The director is reset while the renderer still exists. Only then is Headless destroyed,
        // which detaches the renderer and the text rasterizer from their globals before deleting
        // them.
        Director::getInstance()->reset();
        media_.reset();
        setLogToStderr(true);
    }

    // Time moves by a fixed 1/60 s a loop and never by the clock, so an animation's state depends
    // only on the number of frames stepped.
    static void step(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Runs one more loop before reading, so changes made just before the call are in the picture.
    // Each call therefore also moves animations on by 1/60 s, which tests that count frames must
    // include.
    Image frame() {
        step(1);
        return media_->renderer()->readPixels();
    }
    // Adds the image to the shared cache under its name and puts a sprite of it under the given
    // parent, or the scene when there is none. Images with different pixels need different names,
    // which is why the blend test puts the alpha into its name. The raw pointer is for use while
    // the sprite is in the tree.
    Sprite* sprite(const std::string& name, Image img, Vec2 pos, Node* parent = nullptr, int z = 0) {
        Sprite* s = Sprite::createWithTexture(TextureCache::instance().add("media/" + name, std::move(img)));
        s->setPosition(pos);
        (parent ? parent : scene)->addChild(s, z);
        return s;
    }
    // The z of -100 keeps the layer beneath whatever a test adds to the scene at z 0, even when
    // that was added earlier.
    void background(Color4B c) { scene->addChild(LayerColor::create(c), -100); }

    // Must outlive the director's use of its renderer, hence the order in TearDown.
    std::unique_ptr<Headless> media_;
    Scene* scene = nullptr;
};

// Nothing has been added to the scene, so the corner pixel shows what the frame is cleared to:
// opaque black.
TEST_P(RenderTest, FrameHasTheWindowSize) {
    Image img = frame();
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.height, 1136);
    EXPECT_TRUE(colorNear(img.pixel(0, 0), kBlack));
}

TEST_P(RenderTest, AnchorDecidesWhereTheImageSits) {
    struct Case {
        Vec2 anchor;
        Rect covered;  // design points
    };
    // The lower left corner is the position minus the anchor times the size. For anchor (0.25,
    // 0.75) that is 200 - 0.25 * 100 = 175 and 300 - 0.75 * 60 = 255.
    const Case cases[] = {
        {{0, 0}, {200, 300, 100, 60}},
        {{0.5f, 0.5f}, {150, 270, 100, 60}},
        {{1, 1}, {100, 240, 100, 60}},
        {{0.25f, 0.75f}, {175, 255, 100, 60}},
    };
    background(kBlue);
    Sprite* s = sprite("red-100x60", solidImage(100, 60, kRed), Vec2(200, 300));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << ", " << c.anchor.y);
        s->setAnchorPoint(c.anchor);
        Image img = frame();
        const Rect& r = c.covered;
        // Probes stay 2 points away from the edges, so rounding at the border cannot decide the
        // result, while a shift of a few points still fails.
        for (Vec2 p :
             {Vec2(r.minX() + 2, r.minY() + 2), Vec2(r.maxX() - 2, r.maxY() - 2), Vec2(r.midX(), r.midY())})
            EXPECT_TRUE(colorNear(pixelAt(img, p.x, p.y), kRed)) << "inside at " << p.x << ", " << p.y;
        // Just beyond the middle of each side the blue background must show, which catches an
        // image drawn too large as well as one that is misplaced.
        for (Vec2 p : {Vec2(r.minX() - 2, r.midY()), Vec2(r.maxX() + 2, r.midY()),
                       Vec2(r.midX(), r.minY() - 2), Vec2(r.midX(), r.maxY() + 2)})
            EXPECT_TRUE(colorNear(pixelAt(img, p.x, p.y), kBlue)) << "outside at " << p.x << ", " << p.y;
    }
}

// Two neighbouring quarters are enough to tell every case apart: red alone gives the same place
// for a quarter turn and a mirroring, but green then lands on different sides.
TEST_P(RenderTest, RotationAndMirroringMoveTheQuarters) {
    struct Case {
        const char* name;
        float rotation;
        bool flipX, flipY;
        Vec2 red, green;  // where the top-left (red) and top-right (green) quarters land, from the centre
    };
    // Offsets have y up and turns are clockwise, so 90 degrees takes (x, y) to (y, -x). The flip
    // comes before the turn: in the last case red goes from (-25, 25) to (25, 25) by mirroring,
    // then to (25, -25). At 45 degrees a quarter's centre lies about 35 from the middle, straight
    // up for red.
    const Case cases[] = {
        {"upright", 0, false, false, {-25, 25}, {25, 25}},
        {"90 clockwise", 90, false, false, {25, 25}, {25, -25}},
        {"180", 180, false, false, {25, -25}, {-25, -25}},
        {"90 counter-clockwise", -90, false, false, {-25, -25}, {-25, 25}},
        {"45 clockwise", 45, false, false, {0, 35}, {35, 0}},
        {"mirrored", 0, true, false, {25, 25}, {-25, 25}},
        {"upside down", 0, false, true, {-25, -25}, {25, -25}},
        {"both flips", 0, true, true, {25, -25}, {-25, -25}},
        {"mirrored then turned 90", 90, true, false, {25, -25}, {25, 25}},
    };
    background(kBlack);
    const Vec2 centre(320, 568);
    Sprite* s = sprite("quarters", quadrantImage(100, 100, kRed, kGreen, kBlue, kYellow), centre);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        Image img = frame();
        EXPECT_TRUE(colorNear(pixelAt(img, centre.x + c.red.x, centre.y + c.red.y), kRed)) << "red quarter";
        EXPECT_TRUE(colorNear(pixelAt(img, centre.x + c.green.x, centre.y + c.green.y), kGreen))
            << "green quarter";
    }
}

// The image is white over opaque black, so the expected colour is the tint scaled by opacity /
// 255. Green at opacity 64 gives (0, 64, 0), and the frame's own alpha stays 255.
TEST_P(RenderTest, OpacityAndTintMultiplyTheImage) {
    struct Case {
        const char* name;
        Color3B tint;
        uint8_t opacity;
        Color4B expected;
    };
    const Case cases[] = {
        {"as drawn", Color3B::white(), 255, kWhite},
        {"half opacity", Color3B::white(), 128, {128, 128, 128, 255}},
        {"red tint", {255, 0, 0}, 255, kRed},
        {"green tint at a quarter", {0, 255, 0}, 64, {0, 64, 0, 255}},
        {"invisible", Color3B::white(), 0, kBlack},
    };
    background(kBlack);
    Sprite* s = sprite("white-80", solidImage(80, 80, kWhite), Vec2(320, 568));
    // Each case runs upright and turned, since a renderer may draw the two in different ways. The
    // probe is the sprite's centre, which rotation leaves in place.
    for (float rotation : {0.0f, 30.0f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", rotated " << rotation);
            s->setRotation(rotation);
            s->setColor(c.tint);
            s->setOpacity(c.opacity);
            EXPECT_TRUE(colorNear(pixelAt(frame(), 320, 568), c.expected));
        }
    }
}

TEST_P(RenderTest, ZOrderDecidesWhatIsOnTop) {
    struct Case {
        const char* name;
        int firstZ, secondZ;
        bool secondIsChildOfFirst;
        Color4B top;  // first is red, second green
    };
    const Case cases[] = {
        {"higher z on top although added first", 1, 0, false, kRed},
        {"same z: the later one on top", 0, 0, false, kGreen},
        {"lower z under", 0, -1, false, kRed},
        {"child with negative z under its parent", 0, -1, true, kRed},
        {"child with z 0 over its parent", 0, 0, true, kGreen},
    };
    background(kBlack);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh holder for each case, so that removing it takes both sprites away and the next
        // case starts from the bare background. The z values compared are those among the holder's
        // children.
        Node* holder = Node::create();
        scene->addChild(holder);
        Sprite* first = sprite("red-60", solidImage(60, 60, kRed), Vec2(320, 568), holder, c.firstZ);
        Sprite* second = Sprite::createWithTexture(
            TextureCache::instance().add("media/green-60", solidImage(60, 60, kGreen)));
        // As a child, the second sprite is placed in its parent's space, whose origin is the lower
        // left corner of the 60 x 60 image. Its z is then weighed against the parent's own
        // picture: below zero is drawn before it, zero after it.
        if (c.secondIsChildOfFirst) {
            second->setPosition(30, 30);  // centred on its parent
            first->addChild(second, c.secondZ);
        } else {
            second->setPosition(320, 568);
            holder->addChild(second, c.secondZ);
        }
        // Both sprites are centred on the probe, so the pixel shows whichever was drawn last.
        EXPECT_TRUE(colorNear(pixelAt(frame(), 320, 568), c.top));
        holder->removeFromParent();
    }
}

TEST_P(RenderTest, ProgressTimerShowsThatPartOfItsImage) {
    // The change rate picks the axis along which the bar grows, and the midpoint's value on that
    // axis picks the end it grows from: (1, 0) with midpoint x 0 starts at the left, (0, 1) with
    // midpoint y 0 at the bottom.
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        Image image;
        Vec2 filled, empty;  // design points
        Color4B fill;
    };
    // Box: 200 x 100 centred on (320, 568), so x 220..420 and y 518..618. At 30 % the left 60 points or
    // the bottom 30 points show, and they show the image's own left or bottom part, not a squeezed whole.
    const Case cases[] = {
        {"fills from the left",
         {0, 1},
         {1, 0},
         quadrantImage(200, 100, kRed, kGreen, kRed, kGreen),
         {225, 568},
         {300, 568},
         kRed},
        {"fills from the bottom",
         {1, 0},
         {0, 1},
         quadrantImage(200, 100, kYellow, kYellow, kBlue, kBlue),
         {320, 523},
         {320, 560},
         kBlue},
    };
    background(kBlack);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const and the cache is handed an image of its own, hence the copy. The
        // counter gives each bar its own texture name, since the two pictures differ.
        Sprite* inner = Sprite::createWithTexture(
            TextureCache::instance().add("media/bar-" + std::to_string(n++), Image(c.image)));
        ProgressTimer* p = ProgressTimer::create(inner);
        p->setType(ProgressTimer::Type::BAR);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setPercentage(30);
        p->setPosition(320, 568);
        scene->addChild(p);
        Image img = frame();
        EXPECT_TRUE(colorNear(pixelAt(img, c.filled.x, c.filled.y), c.fill)) << "inside the filled part";
        EXPECT_TRUE(colorNear(pixelAt(img, c.empty.x, c.empty.y), kBlack)) << "beyond the filled part";
        // The edge: just inside and just beyond 30 %.
        bool left = c.rate.x > 0;
        // The filled part ends at x = 220 + 60 = 280 or y = 518 + 30 = 548, and the probes sit 2
        // points to either side. The inner one also catches a squeezed image: the whole picture
        // pressed into 60 points would be green at 278, not red.
        Vec2 in = left ? Vec2(278, 568) : Vec2(320, 546), out = left ? Vec2(282, 568) : Vec2(320, 550);
        EXPECT_TRUE(colorNear(pixelAt(img, in.x, in.y), c.fill)) << "at the edge, inside";
        EXPECT_TRUE(colorNear(pixelAt(img, out.x, out.y), kBlack)) << "at the edge, beyond";
        p->removeFromParent();
    }
}

// Counts pixels of a box (design points) by a test.
template <class Pred>
int countPixels(const Image& img, const Rect& box, Pred pred) {
    // Turns the box, whose y grows upwards, into image rows, which grow downwards: its top edge
    // becomes the first row, 1136 - maxY. No scaling is done, so the frame must be 640 x 1136, one
    // pixel per point, and the box must lie inside it.
    int n = 0;
    for (int y = int(1136 - box.maxY()); y < int(1136 - box.minY()); ++y)
        for (int x = int(box.minX()); x < int(box.maxX()); ++x)
            if (pred(img.pixel(x, y))) ++n;
    return n;
}

TEST_P(RenderTest, LabelDrawsInItsColours) {
    background(kBlack);
    Label* l = Label::createWithTTF("HH", "MyriadPro-Regular.otf", 80);
    ASSERT_NE(l, nullptr);
    l->setTextColor(Color4B(255, 0, 0, 255));
    l->setPosition(320, 568);
    scene->addChild(l);
    Image img = frame();
    Rect box = l->getBoundingBox();
    // Without a box of real size the count of foreign pixels below would be zero for want of
    // pixels, and prove nothing.
    ASSERT_GT(box.size.width, 40);
    // Red and green accept only nearly full colour, so smoothed glyph edges do not count. Foreign
    // is the reverse: on black, the edges of red text are darker reds, so any clear amount of
    // green or blue means a wrong colour.
    auto red = [](Color4B c) { return c.r > 200 && c.g < 40 && c.b < 40; };
    auto green = [](Color4B c) { return c.g > 200 && c.r < 40 && c.b < 40; };
    auto foreign = [](Color4B c) { return c.g > 60 || c.b > 60; };
    EXPECT_GT(countPixels(img, box, red), 200);
    EXPECT_EQ(countPixels(img, box, foreign), 0);

    l->enableOutline(Color4B(0, 255, 0, 255), 4);
    img = frame();
    // The box is read again because the outline may change the label's size. The foreign test is
    // not repeated, as green is now expected.
    box = l->getBoundingBox();
    EXPECT_GT(countPixels(img, box, red), 100) << "the text inside the outline";
    EXPECT_GT(countPixels(img, box, green), 100) << "the outline";
}

TEST_P(RenderTest, FadeDarkensTheOldSceneThenShowsTheNewOne) {
    struct Step {
        int frames;  // since the replacement
        Color4B expected;
    };
    // A fade of 1 s: the old (white) scene darkens over 0.5 s, then the new (red) one brightens.
    const Step steps[] = {
        {15, {127, 127, 127, 255}},
        {30, kBlack},
        {45, {127, 0, 0, 255}},
        {61, kRed},
    };
    background(kWhite);
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(kRed));
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    int done = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "frame " << s.frames);
        // One frame fewer is stepped because frame() runs the last one itself. From 15 to 30 that
        // is 30 - 15 - 1 = 14 steps and then the one in frame().
        step(s.frames - done - 1);
        done = s.frames;
        EXPECT_TRUE(colorNear(pixelAt(frame(), 320, 568), s.expected));
    }
}

TEST_P(RenderTest, BlendFunctionsMixWithWhatIsBelow) {
    struct Case {
        const char* name;
        BlendFunc blend;
        uint8_t alpha;  // of the image
        Color4B expected;
    };
    // Image (200, 100, 50) over grey (100, 100, 100).
    const Case cases[] = {
        {"alpha", BlendFunc::alpha(), 255, {200, 100, 50, 255}},
        {"alpha, half transparent", BlendFunc::alpha(), 128, {150, 100, 75, 255}},
        {"additive", BlendFunc::additive(), 255, {255, 200, 150, 255}},
        {"additive, half transparent", BlendFunc::additive(), 128, {200, 150, 125, 255}},
        {"one, one is additive", {BlendFunc::kOne, BlendFunc::kOne}, 255, {255, 200, 150, 255}},
        {"premultiplied draws as alpha", BlendFunc::premultiplied(), 255, {200, 100, 50, 255}},
        {"multiply", BlendFunc::multiply(), 255, {78, 39, 20, 255}},
        {"multiply, half transparent", BlendFunc::multiply(), 128, {128, 89, 69, 255}},
        {"unknown draws as alpha", {BlendFunc::kZero, BlendFunc::kZero}, 128, {150, 100, 75, 255}},
    };
    background(Color4B(100, 100, 100, 255));
    for (float rotation : {0.0f, 30.0f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", rotated " << rotation);
            // The name carries the alpha because the two images differ in nothing else, and the
            // cache must not mix them up.
            Sprite* s = sprite("blend-" + std::to_string(c.alpha),
                               solidImage(60, 60, Color4B(200, 100, 50, c.alpha)), Vec2(320, 568));
            s->setBlendFunc(c.blend);
            s->setRotation(rotation);
            // The tolerance is 4 here, one more than the default, as several rounded products are
            // added together.
            EXPECT_TRUE(colorNear(pixelAt(frame(), 320, 568), c.expected, 4));
            // Left in place, the sprite would become part of what the next case blends with.
            s->removeFromParent();
        }
    }
}

// Two flat triangles covering a design rectangle.
void flatRect(Renderer& r, const Rect& rc, Color4B c) {
    // Corners run counter-clockwise from the lower left, in design points with y up.
    Vec2 p[4] = {
        {rc.minX(), rc.minY()}, {rc.maxX(), rc.minY()}, {rc.maxX(), rc.maxY()}, {rc.minX(), rc.maxY()}};
    // Both triangles use the diagonal from corner 0 to corner 2, so together they cover the
    // rectangle once. An overlap would show as a darker strip when the colour is half transparent.
    int order[6] = {0, 1, 2, 0, 2, 3};
    Vertex v[6];
    for (int i = 0; i < 6; ++i) v[i] = {p[order[i]], {0, 0}, c};
    // With no texture the vertex colour is the whole colour, so the texture coordinates are left
    // at zero.
    r.drawTriangles(nullptr, v, 6, BlendFunc::alpha());
}

TEST_P(RenderTest, NestedClipsIntersect) {
    Renderer& r = *media_->renderer();
    // The test draws straight through the renderer, without the director's scene, so it brackets
    // the frame itself. Every pushClip needs its popClip before endFrame.
    r.beginFrame(kBlack);
    r.pushClip(Rect(100, 100, 200, 200));
    // The clips cover 100..300 and 200..400 on both axes, so the white fill reaches only 200..300.
    // The probe at 350 lies inside the second rectangle but outside the first, and fails if the
    // inner clip replaces the outer one.
    r.pushClip(Rect(200, 200, 200, 200));
    flatRect(r, Rect(0, 0, 640, 1136), kWhite);
    r.popClip();
    // After one pop the outer clip must be back in full: this fill reaches 100..300, tinting the
    // white square and showing alone at 150.
    flatRect(r, Rect(0, 0, 640, 1136), Color4B(0, 0, 255, 128));
    r.popClip();
    r.pushClip(Rect(0, 0, 50, 50));
    // The two rectangles share nothing. An empty intersection has to stay a clip that hides
    // everything, and must not be taken for no clip at all.
    r.pushClip(Rect(100, 100, 50, 50));  // beside the first: nothing shows
    flatRect(r, Rect(0, 0, 640, 1136), kRed);
    r.popClip();
    r.popClip();
    flatRect(r, Rect(500, 1000, 40, 40), kGreen);
    r.endFrame();
    Image img = r.readPixels();
    struct Probe {
        Vec2 at;
        Color4B expected;
    };
    const Probe probes[] = {
        {{250, 250}, {127, 127, 255, 255}},  // white, then half blue over it
        {{150, 150}, {0, 0, 128, 255}},      // only inside the outer clip
        {{350, 350}, kBlack},                // outside both
        {{25, 25}, kBlack},                  // under the empty clip
        {{520, 1020}, kGreen},               // after the last pop: unclipped
    };
    for (const auto& p : probes)
        EXPECT_TRUE(colorNear(pixelAt(img, p.at.x, p.at.y), p.expected)) << p.at.x << ", " << p.at.y;
}

TEST_P(RenderTest, OffscreenImageKeepsAlphaAndLeavesTheFrame) {
    Renderer& r = *media_->renderer();
    r.beginFrame(kBlack);
    flatRect(r, Rect(0, 0, 640, 1136), kBlue);
    r.endFrame();

    // Starts from full transparency, so alpha in the result comes only from what is drawn.
    ASSERT_TRUE(r.beginOffscreen(64, 32, Color4B(0, 0, 0, 0)));
    flatRect(r, Rect(10, 10, 20, 10), kRed);  // one point per pixel, y up
    flatRect(r, Rect(40, 0, 24, 32), Color4B(0, 255, 0, 128));
    Image off = r.endOffscreen();
    ASSERT_EQ(off.width, 64);
    ASSERT_EQ(off.height, 32);
    // Image rows count from the top, hence 32 minus the height: y 15 is inside the red box, which
    // spans 10 to 20, and y 25 is above it.
    EXPECT_TRUE(colorNear(off.pixel(20, 32 - 15), kRed));
    EXPECT_EQ(off.pixel(20, 32 - 25).a, 0) << "above the red box";
    EXPECT_EQ(off.pixel(5, 5).a, 0);
    // Drawing over transparent pixels must keep the source's alpha. Weighting alpha by itself, as
    // is done with the colours, would leave 128 * 128 / 255 = 64.
    EXPECT_NEAR(off.pixel(50, 16).a, 128, 3);

    // The frame is read only after the offscreen drawing, so a renderer that puts off its drawing
    // must still hold the earlier frame.
    Image img = r.readPixels();
    EXPECT_EQ(img.width, 640);
    EXPECT_TRUE(colorNear(pixelAt(img, 20, 15), kBlue)) << "the frame is untouched";
    // An empty size is refused with false; nothing was begun, so there is no endOffscreen to
    // match.
    EXPECT_FALSE(r.beginOffscreen(0, 10, kBlack));
}

TEST_P(RenderTest, TexturesAreUploadedWhenSeenAndFreedWithTheirTexture) {
    background(kBlack);
    BackendRenderer* r = media_->backend();
    step(1);
    // A baseline, since the renderer may already hold textures of its own or of the background.
    // The checks below compare against it and not against zero.
    size_t before = r->uploadedTextures();

    // These textures are made outside the cache, which would otherwise hold a reference and keep
    // them from being freed at the end of the test.
    auto parkedTex = std::make_shared<Texture>("media/parked", solidImage(8, 8, kRed), false);
    Sprite* parked = Sprite::createWithTexture(parkedTex);
    parked->setPosition(kParkingPoint);
    scene->addChild(parked);
    // A popup before it grows: at scale 0 it covers nothing, so its picture is not needed yet.
    auto shutTex = std::make_shared<Texture>("media/shut", solidImage(8, 8, kRed), false);
    Sprite* shut = Sprite::createWithTexture(shutTex);
    shut->setPosition(200, 200);
    shut->setScale(0);
    scene->addChild(shut);
    auto tex = std::make_shared<Texture>("media/short-lived", solidImage(8, 8, kGreen), false);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(100, 100);
    scene->addChild(s);
    EXPECT_TRUE(colorNear(pixelAt(frame(), 100, 100), kGreen));
    frame();
    EXPECT_EQ(r->uploadedTextures(), before + 1) << "once, however often it is drawn";
    // The texture records the id of the renderer that uploaded it; 0 means it has not been
    // uploaded.
    EXPECT_EQ(tex->gpuOwner, r->id());
    EXPECT_EQ(parkedTex->gpuOwner, 0u) << "a parked sprite's texture is never uploaded";
    EXPECT_EQ(shutTex->gpuOwner, 0u) << "nor one at scale 0";

    s->removeFromParent();
    // The sprite and this pointer both refer to the texture, so both have to go before it can be
    // freed. The two steps after it give the renderer frames in which to drop its copy.
    tex.reset();
    step(2);
    EXPECT_EQ(r->uploadedTextures(), before);
}

TEST_P(RenderTest, ATextureMovesToAnotherRenderer) {
    background(kBlack);
    sprite("shared", solidImage(40, 40, kYellow), Vec2(320, 568));
    EXPECT_TRUE(colorNear(pixelAt(frame(), 320, 568), kYellow));
    {
        // The constructor makes the second renderer the director's current one, so the static
        // step() below draws into it although the fixture's renderer is still alive.
        Headless other(GetParam(), 640, 1136);
        step(1);
        EXPECT_TRUE(colorNear(pixelAt(other.renderer()->readPixels(), 320, 568), kYellow))
            << "uploaded again by the second renderer";
        // The owner is now the second renderer. The first must not trust an upload it made
        // earlier, but compare the owner with its own id.
        EXPECT_EQ(TextureCache::instance().get("media/shared")->gpuOwner, other.backend()->id());
    }
    // The inner Headless set the director's renderer and the text rasterizer to null when it
    // ended, as they were its own. Both are put back by hand before the fixture draws again.
    Director::getInstance()->setRenderer(media_->renderer());
    setTextRasterizer(media_->text());
    EXPECT_TRUE(colorNear(pixelAt(frame(), 320, 568), kYellow)) << "and again by the first";
}

TEST_P(RenderTest, MissingImageShowsThePlaceholder) {
    background(kBlack);
    // A missing file still yields a usable sprite, which is why the result is used without a null
    // check. It draws as magenta.
    Sprite* s = Sprite::create("media-no-such-image.png");
    s->setPosition(320, 568);
    scene->addChild(s);
    EXPECT_TRUE(colorNear(pixelAt(frame(), 320, 568), Color4B(255, 0, 255, 255)));
}

TEST_P(RenderTest, FarAwayBatchesDrawNothing) {
    Renderer& r = *media_->renderer();
    r.beginFrame(kBlack);
    flatRect(r, Rect(-5000, -5000, 100, 100), kRed);
    flatRect(r, Rect(kParkingPoint.x, kParkingPoint.y, 10, 10), kRed);
    // Every comparison with NaN is false, so a bounds test that only looks for corners beyond an
    // edge would let this triangle through to the conversion to integers.
    Vertex nan[3] = {{{NAN, 0}, {0, 0}, kRed}, {{10, 10}, {0, 0}, kRed}, {{0, 10}, {0, 0}, kRed}};
    r.drawTriangles(nullptr, nan, 3, BlendFunc::alpha());
    r.drawTriangles(nullptr, nan + 1, 2, BlendFunc::alpha());  // not a whole triangle
    r.endFrame();
    Image img = r.readPixels();
    int lit = 0;
    // Steps over whole RGBA pixels and looks only at the red byte, which is enough since every
    // shape here is red on black.
    for (size_t i = 0; i < img.rgba.size(); i += 4) lit += img.rgba[i] != 0;
    EXPECT_EQ(lit, 0);
}

// A particle far larger than the frame (an odd effect file): its quad's corners lie far off the
// frame; it covers the frame, and no corner's conversion to the renderer's integers overflows (the
// clang-sanitize build checks every float-to-int conversion).
TEST_P(RenderTest, AHugeParticleCoversTheFrame) {
    background(kBlack);
    ParticleConfig c;
    c.maxParticles = 60;  // one a frame
    c.life = 1;
    c.duration = -1;
    // Half the size is 1e5, so the corners lie about 141,000 points from the particle's centre,
    // and the 30 degree turn keeps the quad's edges off the axes.
    c.startSize = c.endSize = 2e5f;
    c.startColor = c.endColor = Color4F(1, 0, 0, 1);
    auto* ps = ParticleSystemQuad::createWithConfig(c, nullptr);
    ps->setRotation(30);
    ps->setPosition(320, 568);
    scene->addChild(ps);
    step(10);
    // Without a live particle the conversions meant to be exercised would never run, and in
    // Immediate mode nothing else would notice.
    ASSERT_GT(ps->getParticleCount(), 0);
    Image shown = frame();
    // SDL's own software renderer, which stands in for a graphics card here, drops a triangle past
    // its fixed-point range; a card's renderer and ours draw it.
    if (GetParam() != DrawMode::Immediate) {
        EXPECT_TRUE(colorNear(pixelAt(shown, 100, 100), kRed));
    }
}

// Runs the fixture in the three modes and names each run through drawModeName, which indexes its
// list by enum value, so the two must keep the same order. It also covers TEST_P bodies further
// down, because gtest expands them when the run starts.
INSTANTIATE_TEST_SUITE_P(Modes, RenderTest,
                         ::testing::Values(DrawMode::Deferred, DrawMode::Software, DrawMode::Immediate),
                         drawModeName);

// The window's pixels need not be the design size: each axis is scaled on its own.
TEST(RenderWindowSize, EachAxisIsScaledOnItsOwn) {
    setLogToStderr(false);
    auto* d = Director::getInstance();
    d->reset();
    d->setDesignResolutionSize(640, 1136);
    {
        // Here x is scaled by 320 / 640 = 0.5 and y by 284 / 1136 = 0.25. The red quarter of 320 x
        // 568 points becomes 160 x 142 pixels, in columns 0 to 159 and rows 142 to 283.
        Headless media(DrawMode::Deferred, 320, 284);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(kBlack));
        scene->addChild(LayerColor::create(kRed, 320, 568));  // the bottom-left quarter of the design
        d->runWithScene(scene);
        d->mainLoop(1.0f / 60);
        Image img = media.renderer()->readPixels();
        ASSERT_EQ(img.width, 320);
        ASSERT_EQ(img.height, 284);
        EXPECT_TRUE(colorNear(img.pixel(80, 213), kRed));
        // Just inside the red quarter's upper right corner; the next two probes lie just beyond
        // its right and top edges. One scale used for both axes would move at least one of these
        // edges.
        EXPECT_TRUE(colorNear(img.pixel(158, 143), kRed));
        EXPECT_TRUE(colorNear(img.pixel(162, 213), kBlack));
        EXPECT_TRUE(colorNear(img.pixel(80, 139), kBlack));
        // Reset inside the block, while the renderer the scene was drawn with still exists.
        d->reset();
    }
    setLogToStderr(true);
}

// A frame nobody reads costs no pixels in headless runs; reading it draws it once.
TEST(RenderDeferred, OnlyFramesThatAreReadAreDrawn) {
    setLogToStderr(false);
    auto* d = Director::getInstance();
    d->reset();
    {
        Headless media(DrawMode::Deferred, 640, 1136);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(kGreen));
        d->runWithScene(scene);
        for (int i = 0; i < 30; ++i) d->mainLoop(1.0f / 60);
        BackendRenderer* r = media.backend();
        // Thirty frames have gone by and none has been drawn. The two reads that follow have no
        // loop between them, so the second must reuse the pixels of the first.
        EXPECT_EQ(r->rasterisedFrames(), 0u);
        EXPECT_TRUE(colorNear(pixelAt(r->readPixels(), 10, 10), kGreen));
        EXPECT_TRUE(colorNear(pixelAt(r->readPixels(), 10, 10), kGreen));
        EXPECT_EQ(r->rasterisedFrames(), 1u);
        d->reset();
    }
    setLogToStderr(true);
}

// While a fade still shows the old scene, the new scene's textures are made ready, so the frame that
// first shows it does not make them all.
TEST_P(RenderTest, AFadePreparesTheIncomingScenesTextures) {
    background(kBlack);
    auto tex = std::make_shared<Texture>("media/incoming", solidImage(16, 16, kGreen), false);
    Scene* next = Scene::create();
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(100, 100);
    next->addChild(s);
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    step(5);
    // The sprite has not been shown yet, and in Deferred mode no frame has been read either, so
    // the upload has to happen as the loop runs and cannot wait for a read.
    EXPECT_EQ(tex->gpuOwner, media_->backend()->id()) << "ready before the fade's midpoint";
    // 65 frames in all, past the fade's 60, so the new scene shows at full brightness.
    step(60);
    EXPECT_TRUE(colorNear(pixelAt(frame(), 100, 100), kGreen));
}

// The software renderer draws an upright sprite whose size holds still from a copy scaled once with
// a box filter: a fine checkerboard shrunk to 0.5 shows its average, grey, not one of its colours.
// A sprite whose scale animates makes no copy, and a copy goes some frames after its sprite. A frame
// of a headless run is the same whether the frames before it were read or not.
TEST(SoftwareRenderer, StillScaledSpritesComeFromOneFilteredCopy) {
    setLogToStderr(false);
    auto* d = Director::getInstance();
    Image checker = solidImage(64, 64, kBlack);
    // Every other pixel turns white; only three bytes are filled, so alpha stays 255. At scale 0.5
    // each target pixel covers 2 x 2 source pixels, two black and two white, averaging 127.5.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x + y) % 2) std::fill_n(&checker.rgba[(size_t(y) * 64 + x) * 4], 3, uint8_t(255));
    auto tex = TextureCache::instance().add("media/checker", checker);
    std::vector<Image> frames;
    for (bool readEveryFrame : {true, false}) {
        SCOPED_TRACE(readEveryFrame ? "every frame read" : "only the last frame read");
        d->reset();
        Headless media(DrawMode::Deferred, 640, 1136);
        // The cast relies on Deferred mode's platform drawing with the software renderer.
        auto* r = static_cast<PixmanRenderer*>(media.renderer());
        Scene* scene = Scene::create();
        Sprite* still = Sprite::createWithTexture(tex);
        still->setPosition(200, 568);
        still->setScale(0.5f);
        scene->addChild(still);
        Sprite* growing = Sprite::createWithTexture(tex);
        growing->setPosition(440, 568);
        growing->setScale(0.3f);
        // The action lasts 120 frames, so the scale is still changing in each of the 30 frames
        // below.
        growing->runAction(ScaleTo::create(2, 0.9f));
        scene->addChild(growing);
        d->runWithScene(scene);
        for (int i = 0; i < 30; ++i) {
            d->mainLoop(1.0f / 60);
            if (readEveryFrame) r->readPixels();
        }
        // Both runs read this last frame, whatever they read before, so the two images can be
        // compared.
        Image img = r->readPixels();
        EXPECT_EQ(r->scaledCopies(), 1u) << "the growing sprite makes none";
        Color4B c = pixelAt(img, 200, 568);
        EXPECT_TRUE(colorNear(c, Color4B(128, 128, 128, 255), 12)) << "the average of black and white";
        frames.push_back(std::move(img));
        still->removeFromParent();
        // Together with the 30 before, this is 120 frames, the length of the growing sprite's
        // action. Many more frames would let that sprite hold still too, and it could then gain a
        // copy of its own.
        for (int i = 0; i < 90; ++i) d->mainLoop(1.0f / 60);
        r->readPixels();
        EXPECT_EQ(r->scaledCopies(), 0u) << "let go once it is no longer drawn at its size";
        d->reset();
    }
    ASSERT_EQ(frames.size(), 2u);
    // Exact equality: deciding when to make a copy must count frames that went by unread just like
    // those that were read.
    EXPECT_EQ(frames[0].rgba, frames[1].rgba);
    setLogToStderr(true);
}

}  // namespace
}  // namespace pn::test

namespace pn::test {
namespace {

// Draws its children inside a clip rectangle (as a scroll view does).
class ClipNode : public Node {
  public:
    // Handed to pushClip as it stands, without the parent's transform, so it is in design points
    // and does not move with the node.
    Rect clip;
    void visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity) override {
        // The base visit draws the node and its children between push and pop, so siblings drawn
        // afterwards are not clipped.
        r.pushClip(clip);
        Node::visit(r, parentWorld, parentOpacity);
        r.popClip();
    }
};

// A frame is drawn in bands of rows side by side: the same pixels as one pass over the whole target
// (an offscreen target, drawn at once on one thread), with sprites, turned sprites (large and small),
// tints, opacity, blend modes and a clip crossing every band's edge.
TEST(SoftwareRenderer, BandsOfAFrameDrawWhatOnePassDraws) {
    setLogToStderr(false);
    auto* d = Director::getInstance();
    d->reset();
    Headless media(DrawMode::Deferred, 640, 1136);
    auto* r = static_cast<PixmanRenderer*>(media.renderer());
    // The quarters differ in colour and alpha, so a wrong turn, blend or row offset changes bytes.
    Image art = quadrantImage(200, 160, Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 200),
                              Color4B(0, 0, 255, 128), Color4B(255, 255, 0, 60));
    auto tex = TextureCache::instance().add("media/bands", art);
    Scene* scene = Scene::create();
    auto* bg = LayerColor::create(Color4B(20, 40, 60, 255), 640, 1136);
    scene->addChild(bg);
    auto add = [&](Node* parent, Vec2 at, float scale, float turn, Color3B tint, uint8_t opacity,
                   BlendFunc blend) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(at);
        s->setScale(scale);
        s->setRotation(turn);
        s->setColor(tint);
        s->setOpacity(opacity);
        s->setBlendFunc(blend);
        parent->addChild(s);
    };
    // Centres run from y 40 to 40 + 23 * 46.5 = 1109.5, nearly the full height. At i = 23 the tint
    // parts are 235 and 94 and the opacity 163, so no value wraps in its byte.
    for (int i = 0; i < 24; ++i) {
        const float y = 40.0f + i * 46.5f;
        BlendFunc blend = i % 3 == 0   ? BlendFunc::additive()
                          : i % 3 == 1 ? BlendFunc::alpha()
                                       : BlendFunc{BlendFunc::kDstColor, BlendFunc::kOneMinusSrcAlpha};
        add(scene, Vec2(90.0f + (i % 5) * 110, y), 0.3f + (i % 4) * 0.4f, float(i * 17 % 360),
            Color3B(255, uint8_t(120 + i * 5), uint8_t(255 - i * 7)), uint8_t(255 - i * 4), blend);
    }
    auto* clip = make<ClipNode>();
    clip->clip = Rect(100, 150, 420, 800);
    scene->addChild(clip);
    // At scale 1.5 a sprite is 300 x 240 points, so several stick out of the clip and are cut by
    // its edge.
    for (int i = 0; i < 6; ++i)
        add(clip, Vec2(150.0f + i * 60, 200.0f + i * 140), 1.5f, float(i * 33), Color3B(255, 255, 255), 255,
            BlendFunc::alpha());
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60);
    Image banded = r->readPixels();
    // Opaque black matches what a frame is cleared to; another colour or alpha could show up as a
    // difference.
    ASSERT_TRUE(r->beginOffscreen(640, 1136, Color4B(0, 0, 0, 255)));
    // Draws the scene as it stands, without a loop, so no time passes between the two pictures.
    d->drawRunningScene(*r);
    Image whole = r->endOffscreen();
    ASSERT_EQ(banded.width, whole.width);
    ASSERT_EQ(banded.height, whole.height);
    size_t differ = 0;
    // Counts differing bytes with no tolerance: splitting the work must not change even the
    // rounding.
    for (size_t i = 0; i < banded.rgba.size(); ++i) differ += banded.rgba[i] != whole.rgba[i];
    EXPECT_EQ(differ, 0u);
    d->reset();
    setLogToStderr(true);
}

// A band whose commands are those of the frame before keeps its pixels; a change draws only the
// bands it reaches, and the frame is the same as one drawn whole.
TEST(SoftwareRenderer, BandsThatHoldStillAreKept) {
    setLogToStderr(false);
    auto* d = Director::getInstance();
    d->reset();
    Headless media(DrawMode::Deferred, 640, 1136);
    auto* r = static_cast<PixmanRenderer*>(media.renderer());
    auto red = TextureCache::instance().add("media/keep-red", solidImage(60, 60, Color4B(255, 0, 0, 255)));
    auto blue = TextureCache::instance().add("media/keep-blue", solidImage(60, 60, Color4B(0, 0, 255, 255)));
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 40, 60, 255), 640, 1136));
    Sprite* top = Sprite::createWithTexture(red);
    top->setPosition(320, 1000);
    scene->addChild(top);
    Sprite* low = Sprite::createWithTexture(red);
    low->setPosition(320, 100);
    scene->addChild(low);
    d->runWithScene(scene);
    auto frame = [&] {
        d->mainLoop(1.0f / 60);
        return r->readPixels();
    };
    // Draws the same scene offscreen in one pass and compares every byte. A target that cannot be
    // started counts as a mismatch.
    auto sameAsWhole = [&](const Image& banded) {
        if (!r->beginOffscreen(640, 1136, Color4B(0, 0, 0, 255))) return false;
        d->drawRunningScene(*r);
        return banded.rgba == r->endOffscreen().rgba;
    };
    frame();
    // The first frame draws everything. Taking its rows here clears the record, so later calls
    // report only what changed since.
    r->takeChangedRows();

    const uint64_t drawn = r->bandsDrawn();
    frame();
    EXPECT_EQ(r->bandsDrawn(), drawn) << "nothing moved: nothing drawn";
    EXPECT_EQ(r->takeChangedRows().h, 0);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a sprite moves", [&] { low->setPosition(300, 100); }},
        {"a sprite shows another picture", [&] { low->setTexture(blue); }},
        {"a sprite fades", [&] { low->setOpacity(128); }},
    };
    // The changes build on each other: the sprite that fades is already moved and blue. Rows are
    // taken before sameAsWhole draws offscreen, so they describe the frame alone.
    for (const Change& c : changes) {
        c.make();
        Image img = frame();
        SDL_Rect rows = r->takeChangedRows();
        // The low sprite's rows (pixel rows grow downwards) are drawn, the top one's are not.
        EXPECT_GT(rows.h, 0) << c.what;
        // The low sprite spans y 70 to 130, which is rows 1006 to 1066, and the changed rows must
        // cover all of these. The top sprite ends at row 1136 - 1000 + 30 = 166, so a range
        // starting beyond that leaves it alone.
        EXPECT_LE(rows.y, 1136 - 130) << c.what;
        EXPECT_GE(rows.y + rows.h, 1136 - 70) << c.what;
        EXPECT_GT(rows.y, 1136 - 1000 + 30) << c.what << ": the top sprite's band is kept";
        EXPECT_TRUE(sameAsWhole(img)) << c.what;
    }
    d->reset();
    setLogToStderr(true);
}

// Particles (many turned quads of one small texture) are drawn from copies turned ahead, one for
// each size and step of turn: the same picture, within a level or two and a pixel of place, as
// each particle turned on its own.
TEST(SoftwareRenderer, ParticlesComeFromCopiesTurnedAhead) {
    setLogToStderr(false);
    auto* d = Director::getInstance();
    Image star = quadrantImage(32, 32, Color4B(255, 255, 255, 255), Color4B(255, 200, 0, 255),
                               Color4B(0, 200, 255, 255), Color4B(255, 0, 120, 200));
    auto tex = TextureCache::instance().add("media/star", star);
    std::vector<Image> frames;
    std::vector<size_t> copies;
    for (bool ahead : {false, true}) {
        d->reset();
        // Seeded inside the loop, before the particles are made, so both runs draw the same random
        // numbers in the same order.
        seedRandom(7);  // the same particles both times
        PixmanRenderer::Options o;
        o.deferFrames = true;
        o.scaledCopies = ahead;
        // A local renderer in place of Headless, because the copies option has to differ between
        // runs. It must be detached from the director before the end of the block destroys it.
        PixmanRenderer r(640, 1136, o);
        d->setRenderer(&r);
        Scene* scene = Scene::create();
        // All particles keep size 30, so copies can differ only in their turn. At 60 particles per
        // 3 s of life, the 40 frames give about 13 of them.
        ParticleConfig c;
        c.duration = -1;
        c.maxParticles = 60;
        c.life = 3;
        c.angleVar = 180;
        c.speed = 90;
        c.startSize = 30;
        c.endSize = 30;
        c.startSpinVar = 180;
        c.endSpinVar = 360;
        scene->addChild(ParticleSystemQuad::createWithConfig(c, tex));
        scene->getChildren()[0]->setPosition(320, 568);
        d->runWithScene(scene);
        for (int i = 0; i < 40; ++i) d->mainLoop(1.0f / 60);
        frames.push_back(r.readPixels());
        copies.push_back(r.turnedAheadCopies());
        d->reset();
        d->setRenderer(nullptr);
    }
    EXPECT_EQ(copies[0], 0u);
    EXPECT_GT(copies[1], 0u);
    EXPECT_LE(copies[1], 60u) << "no more than the particles drawn";
    // Where the particles are, and how bright they are, agree.
    double sum[2] = {0, 0}, cx[2] = {0, 0}, cy[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
        for (int y = 0; y < 1136; ++y)
            for (int x = 0; x < 640; ++x) {
                // Brightness serves as weight: the sums divided by the total give the centre of
                // light, which is compared to within a pixel further down.
                double v = frames[k].pixel(x, y).r + frames[k].pixel(x, y).g + frames[k].pixel(x, y).b;
                sum[k] += v;
                cx[k] += v * x;
                cy[k] += v * y;
            }
    // Stops before the divisions when the first run drew nothing.
    ASSERT_GT(sum[0], 0);
    EXPECT_NEAR(sum[1] / sum[0], 1.0, 0.05);
    // And pixel by pixel (a turn the wrong way round shows the quarters elsewhere).
    double diff = 0, lit = 0;
    for (size_t i = 0; i < frames[0].rgba.size(); i += 4) {
        const uint8_t* a = &frames[0].rgba[i];
        const uint8_t* b = &frames[1].rgba[i];
        // Pixels black in both images are left out, as they would pull the mean towards zero and
        // hide real differences. Pixels lit in only one image still count.
        if (a[0] + a[1] + a[2] + b[0] + b[1] + b[2] == 0) continue;  // the black around them
        for (int ch = 0; ch < 3; ++ch)
            diff += std::abs(int(frames[0].rgba[i + ch]) - int(frames[1].rgba[i + ch]));
        lit += 3;
    }
    ASSERT_GT(lit, 0);
    // A mean over colour channels, loose enough for particles shifted by part of a pixel or turned
    // to the nearest step.
    EXPECT_LT(diff / lit, 24) << "mean difference where particles are";
    EXPECT_NEAR(cx[1] / sum[1], cx[0] / sum[0], 1.0);
    EXPECT_NEAR(cy[1] / sum[1], cy[0] / sum[0], 1.0);
    setLogToStderr(true);
}

}  // namespace
}  // namespace pn::test
