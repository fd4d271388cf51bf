// The render texture: nodes drawn into an image, saved as PNG in the writable directory.
#include <filesystem>

#include "engine/render_texture.h"
#include "media_test_support.h"
#include "tests/driver_harness.h"

namespace pn::test {
namespace {

// Checks a render texture from drawing to file: nodes are drawn between begin() and end(), the
// result is saved as PNG, and the file is loaded back and compared pixel by pixel. Sprites are
// placed with y up while loaded images count rows from the top, so checks on them flip y by the
// image height. The tests share a headless renderer and a scratch directory set as the writable
// one. They cover alpha, a capture of the running scene, a failed save and drawing with no
// renderer.
class RenderTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogToStderr(false);
        auto* d = Director::getInstance();
        d->reset();
        d->setDesignResolutionSize(640, 1136);
        media = std::make_unique<Headless>(DrawMode::Deferred, 640, 1136);
        Files::instance().setWritableDir(dir.str());
    }
    void TearDown() override {
        // The director lets go of its scene while the renderer still exists, so this comes before
        // media.reset().
        Director::getInstance()->reset();
        media.reset();
        Files::instance().setWritableDir("");
        setLogToStderr(true);
    }
    // A picture that does not compress: every pixel its own.
    static Image noiseImage(int w, int h) {
        Image img = solidImage(w, h, Color4B(0, 0, 0, 255));
        // A fixed seed gives the same picture, and so the same file size, on every run.
        uint32_t x = 12345;
        for (size_t i = 0; i < img.rgba.size(); ++i) {
            // Unsigned arithmetic wraps at 32 bits. Bits 16 to 23 are used because the lowest bits
            // of such a generator repeat after a few steps.
            x = x * 1103515245 + 12345;
            if (i % 4 != 3) img.rgba[i] = uint8_t(x >> 16);
        }
        return img;
    }
    static Sprite* sprite(const std::string& name, Image img, Vec2 pos) {
        Sprite* s =
            Sprite::createWithTexture(TextureCache::instance().add("media-rt/" + name, std::move(img)));
        // With the anchor at the corner, pos is the sprite's lower left corner: 32 x 32 at (16,
        // 16) covers 16 to 47 both ways.
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(pos);
        return s;
    }

    ScratchDir dir{"rt"};
    std::unique_ptr<Headless> media;
};

TEST_F(RenderTextureTest, SavedImageKeepsItsAlpha) {
    Node* root = Node::create();
    root->addChild(sprite("red", solidImage(32, 32, Color4B(255, 0, 0, 255)), Vec2(16, 16)));
    root->addChild(sprite("faint", solidImage(16, 16, Color4B(0, 255, 0, 128)), Vec2(0, 48)));
    RenderTexture* rt = RenderTexture::create(64, 64);
    rt->begin();
    rt->visit(root);
    rt->end();
    ASSERT_TRUE(rt->saveToFile("rt.png"));

    Image back = Image::load(dir.file("rt.png"));
    ASSERT_EQ(back.width, 64);
    ASSERT_EQ(back.height, 64);
    EXPECT_TRUE(colorNear(back.pixel(30, 64 - 30), Color4B(255, 0, 0, 255)));  // one point per pixel, y up
    EXPECT_EQ(back.pixel(60, 4).a, 0) << "nothing drawn there";
    EXPECT_EQ(back.pixel(8, 64 - 30).a, 0);
    // The faint sprite starts at y 48 and is 16 high, so it fills rows 0 to 15 of the image.
    EXPECT_NEAR(back.pixel(8, 8).a, 128, 3) << "half transparent";

    // Passing false drops the alpha: the empty pixel at (60, 4), 0 above, is read back as 255.
    ASSERT_TRUE(rt->saveToFile(dir.file("opaque.png"), false));
    EXPECT_EQ(Image::load(dir.file("opaque.png")).pixel(60, 4).a, 255);
}

TEST_F(RenderTextureTest, CapturesTheRunningScene) {
    auto* d = Director::getInstance();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Sprite* s = sprite("yellow", solidImage(100, 100, Color4B(255, 255, 0, 255)), Vec2(500, 1000));
    scene->addChild(s);
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60);
    RenderTexture* rt = RenderTexture::create(640, 1136);
    rt->begin();
    rt->drawRunningScene();
    rt->end();
    ASSERT_TRUE(rt->saveToFile("ScreenShot.png"));
    Image shot = Image::load(dir.file("ScreenShot.png"));
    ASSERT_EQ(shot.width, 640);
    EXPECT_TRUE(colorNear(shot.pixel(10, 10), Color4B(0, 0, 255, 255)));
    // Yellow spans y 1000 to 1099, which is rows 36 to 135 from the top; 1136 - 1050 = 86 lies
    // inside.
    EXPECT_TRUE(colorNear(shot.pixel(550, 1136 - 1050), Color4B(255, 255, 0, 255)));
    // The window's own frame is not disturbed.
    d->mainLoop(1.0f / 60);
    EXPECT_TRUE(colorNear(pixelAt(media->renderer()->readPixels(), 550, 1050), Color4B(255, 255, 0, 255)));
}

// A save on a full disk fails, says so, and the picture saved before stays whole.
TEST_F(RenderTextureTest, ASaveOnAFullDiskFailsAndKeepsTheOldPicture) {
    RenderTexture* rt = RenderTexture::create(300, 300);
    rt->begin();
    rt->visit(sprite("noise", noiseImage(300, 300), Vec2(0, 0)));
    rt->end();
    ASSERT_TRUE(rt->saveToFile("ScreenShot.png"));
    std::string before;
    ASSERT_TRUE(Files::readFile(dir.file("ScreenShot.png"), before));
    // The old file must be larger than the 20000 given to FullDisk, or the second save could fit
    // and succeed.
    ASSERT_GT(before.size(), 20000u);
    {
        driver::FullDisk full(20000);
        EXPECT_FALSE(rt->saveToFile("ScreenShot.png"));
    }
    std::string after;
    ASSERT_TRUE(Files::readFile(dir.file("ScreenShot.png"), after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()), {}), 1)
        << "no temporary file left";
}

TEST_F(RenderTextureTest, WithoutRenderingNothingIsWritten) {
    Director::getInstance()->setRenderer(nullptr);
    RenderTexture* rt = RenderTexture::create(64, 64);
    rt->begin();
    rt->visit(Node::create());
    rt->end();
    EXPECT_TRUE(rt->getImage().empty());
    EXPECT_FALSE(rt->saveToFile("none.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.png")));
}

}  // namespace
}  // namespace pn::test
