// Pictures from files: their size at once, their pixels decoded on the worker pool into the layout the
// renderer draws from, and textures released when the scene that used them has left.
#include <fstream>
#include <string>

#include "engine/director.h"
#include "engine/workers.h"
#include "media_test_support.h"

namespace pn::test {
namespace {

class TextureFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogToStderr(false);
        Files::instance().setAssetDir(dir.str());
        TextureCache::instance().clear();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        TextureCache::instance().clear();
        setLogToStderr(true);
    }
    // Writes a PNG of w x h pixels in one colour into the asset directory.
    void png(const std::string& name, int w, int h, Color4B c) {
        ASSERT_TRUE(solidImage(w, h, c).savePng(dir.file(name)));
    }

    FilesGuard guard;
    ScratchDir dir{"textures"};
};

// The decode on the workers makes the layout the renderer draws from: the software compositor
// shares the texture's premultiplied pixels (one copy, nothing converted on the main thread); SDL's
// renderer takes straight ones and lets them go after its upload, keeping the alpha mask the decode
// made. Either way a poke reads the alpha without a new decode.
TEST_F(TextureFiles, DecodedOnceIntoTheRenderersLayoutAndReadWithoutANewDecode) {
    // Opaque green on the left half, clear on the right, a half-transparent red row at the bottom.
    Image img = solidImage(30, 20, Color4B(0, 255, 0, 255));
    for (int y = 0; y < 20; ++y)
        for (int x = 15; x < 30; ++x) std::fill_n(&img.rgba[(size_t(y) * 30 + x) * 4], 4, uint8_t(0));
    for (int x = 0; x < 30; ++x) {
        uint8_t* p = &img.rgba[(size_t(19) * 30 + x) * 4];
        p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 128;
    }
    ASSERT_TRUE(img.savePng(dir.file("green.png")));
    struct Case {
        DrawMode mode;
        bool premultiplied, keepsPixels;
    };
    for (const Case& c : {Case{DrawMode::Deferred, true, true}, Case{DrawMode::Immediate, false, false}}) {
        SCOPED_TRACE(c.mode == DrawMode::Deferred ? "software compositor" : "SDL's renderer");
        TextureCache::instance().clear();
        Headless media(c.mode, 64, 64);
        const uint64_t before = TextureCache::mainThreadConversions();
        TexturePtr t = TextureCache::instance().get("green.png");
        EXPECT_EQ(t->width(), 30);
        EXPECT_EQ(t->height(), 20);
        EXPECT_FALSE(t->isPlaceholder());
        EXPECT_EQ(t->pixels()->premultiplied, c.premultiplied);
        EXPECT_TRUE(t->hasPixels());

        Scene* scene = Scene::create();
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(32, 32);
        scene->addChild(s);
        auto* d = Director::getInstance();
        d->runWithScene(scene);
        d->mainLoop(1.0f / 60);
        media.renderer()->readPixels();
        EXPECT_EQ(t->gpuOwner, media.backend()->id());
        EXPECT_EQ(t->hasPixels(), c.keepsPixels);
        EXPECT_EQ(t->alphaAt(5, 5), 255);
        EXPECT_EQ(t->alphaAt(20, 5), 0);
        EXPECT_EQ(t->alphaAt(5, 19), 128);
        EXPECT_EQ(t->alphaAt(30, 5), 0) << "outside";
        EXPECT_EQ(TextureCache::mainThreadConversions(), before) << "decoded and converted on the workers";
        EXPECT_EQ(t->image().pixel(14, 19), Color4B(255, 0, 0, 128)) << "a reader still gets straight colour";
        d->reset();
    }
}

// A large picture drawn smaller than its size keeps its pixels at the scale of its first draw
// (0.6 here): its size, its alpha for a poke and what is drawn stay those of the picture. A little
// bounce (0.7) draws from the same pixels; drawn much larger, it is decoded again at the larger
// scale, on a worker.
TEST_F(TextureFiles, APictureDrawnSmallIsKeptSmallAndDecodedLargerWhenDrawnLarger) {
    // Opaque green on the left half, half-transparent red on the right.
    Image img = solidImage(600, 400, Color4B(0, 255, 0, 255));
    for (int y = 0; y < 400; ++y)
        for (int x = 300; x < 600; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * 600 + x) * 4];
            p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 128;
        }
    ASSERT_TRUE(img.savePng(dir.file("half.png")));
    for (DrawMode mode : {DrawMode::Deferred, DrawMode::Immediate}) {
        SCOPED_TRACE(mode == DrawMode::Deferred ? "software compositor" : "SDL's renderer");
        TextureCache::instance().clear();
        Headless media(mode, 640, 1136);
        const uint64_t before = TextureCache::mainThreadConversions();
        Scene* scene = Scene::create();
        Sprite* s = Sprite::create("half.png");
        s->setPosition(320, 568);
        s->setScale(0.6f);
        scene->addChild(s);
        auto* d = Director::getInstance();
        d->runWithScene(scene);
        d->mainLoop(1.0f / 60);
        Image shot = media.renderer()->readPixels();
        const TexturePtr t = s->getTexture();
        EXPECT_FLOAT_EQ(t->storageScale(), 0.6f);
        EXPECT_EQ(t->storedWidth(), 360);
        EXPECT_EQ(t->storedHeight(), 240);
        EXPECT_EQ(t->width(), 600) << "the content size stays the picture's";
        EXPECT_EQ(s->getContentSize().width, 600);
        EXPECT_EQ(t->alphaAt(299, 200), 255);
        EXPECT_EQ(t->alphaAt(300, 200), 128);
        EXPECT_EQ(t->alphaAt(599, 399), 128);
        EXPECT_EQ(shot.pixel(240, 568), Color4B(0, 255, 0, 255));
        EXPECT_NEAR(shot.pixel(400, 568).r, 128, 2);

        s->setScale(0.7f);
        d->mainLoop(1.0f / 60);
        EXPECT_FLOAT_EQ(t->storageScale(), 0.6f) << "a bounce draws from the pixels kept";
        s->setScale(1.0f);
        d->mainLoop(1.0f / 60);
        shot = media.renderer()->readPixels();
        EXPECT_EQ(t->storageScale(), 1.0f) << "decoded again, larger";
        EXPECT_EQ(t->storedWidth(), 600);
        EXPECT_EQ(shot.pixel(175, 568), Color4B(0, 255, 0, 255));
        EXPECT_NEAR(shot.pixel(465, 568).r, 128, 2);
        EXPECT_EQ(TextureCache::mainThreadConversions(), before) << "both decodes on the workers";
        EXPECT_EQ(t->image().pixel(450, 100), Color4B(255, 0, 0, 128)) << "a reader gets straight colour";
        d->reset();
    }
}

// The storage scale: 1 for small pictures and for anything drawn at its size or more, else the
// scale drawn, but not under a half.
TEST(StorageScale, TheScaleDrawnWithinAHalfAndOne) {
    struct Case {
        int w, h;
        float drawn, want;
    };
    for (const Case& c : {Case{255, 256, 0.1f, 1}, Case{256, 256, 0.1f, 0.5f}, Case{1664, 1664, 0.55f, 0.55f},
                          Case{600, 400, 0.676f, 0.676f}, Case{600, 400, 1, 1}, Case{640, 1136, 1.127f, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " at " + std::to_string(c.drawn));
        EXPECT_EQ(TextureCache::storageScaleFor(c.w, c.h, c.drawn), c.want);
    }
}

TEST_F(TextureFiles, BrokenPicturesShowThePlaceholder) {
    png("good.png", 40, 24, Color4B(0, 0, 255, 255));
    std::string bytes;
    ASSERT_TRUE(Files::readFile(dir.file("good.png"), bytes));
    struct Case {
        const char* name;
        std::string bytes;
        int w, h;  // the placeholder's size
    };
    const Case cases[] = {
        {"cut after the header (its size stands)", bytes.substr(0, 40), 40, 24},
        {"not a picture", "hello", 64, 64},
        {"absurd size in the header",
         bytes.substr(0, 16) + std::string("\x7f\0\0\0\x7f\0\0\0", 8) + bytes.substr(24), 64, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = std::string("broken-") + std::to_string(&c - cases) + ".png";
        std::ofstream(dir.file(file), std::ios::binary) << c.bytes;
        TexturePtr t = TextureCache::instance().get(file);
        EXPECT_EQ(t->width(), c.w);
        EXPECT_EQ(t->height(), c.h);
        EXPECT_EQ(t->image().width, c.w);
        EXPECT_TRUE(t->isPlaceholder());
        EXPECT_EQ(t->image().pixel(c.w / 2, c.h / 2), Color4B(255, 0, 255, 255));
    }
}

// A scene built while another shows decodes first what its first frame draws (a fade prepares it);
// its hidden pictures wait until the old scene has gone, so a scene change holds one scene's
// pictures and the next one's first picture, not both scenes whole.
TEST_F(TextureFiles, HiddenPicturesOfAnIncomingSceneWaitUntilTheOldOneHasLeft) {
    png("old.png", 8, 8, Color4B(255, 0, 0, 255));
    png("shown.png", 8, 8, Color4B(0, 255, 0, 255));
    png("popup.png", 8, 8, Color4B(0, 0, 255, 255));
    Headless media(DrawMode::Deferred, 64, 64);
    auto* d = Director::getInstance();
    Scene* old = Scene::create();
    old->addChild(Sprite::create("old.png"));
    d->runWithScene(old);
    d->mainLoop(1.0f / 60);
    Scene* next = Scene::create();
    Sprite* shown = Sprite::create("shown.png");
    shown->setPosition(32, 32);
    next->addChild(shown);
    Sprite* popup = Sprite::create("popup.png");
    popup->setPosition(32, 32);
    popup->setScale(0);
    next->addChild(popup);
    d->replaceScene(TransitionFade::create(0.5f, next));
    for (int i = 0; i < 10; ++i) {
        d->mainLoop(1.0f / 60);
        media.renderer()->readPixels();
        EXPECT_FALSE(popup->getTexture()->pixelsReady()) << "frame " << i << ": its decode has not started";
    }
    EXPECT_EQ(shown->getTexture()->image().pixel(4, 4), Color4B(0, 255, 0, 255));
    for (int i = 0; i < 30; ++i) d->mainLoop(1.0f / 60);
    EXPECT_FALSE(d->isInTransition());
    EXPECT_EQ(popup->getTexture()->image().pixel(4, 4), Color4B(0, 0, 255, 255))
        << "decoded once it had gone";
    d->reset();
}

// A window does not wait for a new scene's pictures: the picture before stays on screen until they
// are decoded (a few frames at most), so no frame between two presents waits for a decoder.
TEST_F(TextureFiles, AWindowShowsANewSceneOnceItsPicturesAreDecoded) {
    if (workerCount() == 0) GTEST_SKIP() << "no worker threads: pictures are decoded at once";
    png("big.png", 2048, 2048, Color4B(0, 255, 0, 255));
    PixmanRenderer::Options o;
    o.waitForPictures = false;
    PixmanRenderer r(64, 64, o);
    auto* d = Director::getInstance();
    d->setFrameSize(Size(64, 64));
    d->setRenderer(&r);
    Scene* old = Scene::create();
    Sprite* red = Sprite::createWithTexture(
        std::make_shared<Texture>("red", solidImage(640, 1136, Color4B(255, 0, 0, 255)), false));
    red->setPosition(320, 568);
    old->addChild(red);
    d->runWithScene(old);
    d->mainLoop(1.0f / 60);
    ASSERT_EQ(r.rasterisedFrames(), 1u);
    Scene* next = Scene::create();
    Sprite* big = Sprite::create("big.png");
    big->setPosition(320, 568);
    next->addChild(big);
    d->replaceScene(next);
    d->mainLoop(1.0f / 60);
    EXPECT_EQ(r.rasterisedFrames(), 1u) << "not drawn while its picture is decoded";
    EXPECT_TRUE(colorNear(pixelAt(r.readPixels(), 32, 32), Color4B(255, 0, 0, 255)))
        << "the picture before stays";
    int frames = 1;
    while (r.rasterisedFrames() == 1 && frames <= Director::kHoldFrames) {
        d->mainLoop(1.0f / 60);
        ++frames;
    }
    EXPECT_LE(frames, Director::kHoldFrames + 1) << "never held for longer";
    EXPECT_TRUE(colorNear(pixelAt(r.readPixels(), 32, 32), Color4B(0, 255, 0, 255)));
    d->setRenderer(nullptr);
    d->setFrameSize(Size(640, 1136));
    d->reset();
}

// Textures only the old scene used go when it has left; those the new scene holds stay.
TEST_F(TextureFiles, ALeavingSceneTakesItsOwnTexturesWithIt) {
    png("shared.png", 8, 8, Color4B(255, 0, 0, 255));
    png("old-only.png", 8, 8, Color4B(0, 255, 0, 255));
    png("new-only.png", 8, 8, Color4B(0, 0, 255, 255));
    auto* d = Director::getInstance();
    auto& cache = TextureCache::instance();
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "through a fade" : "at once");
        d->reset();
        cache.clear();
        Scene* old = Scene::create();
        old->addChild(Sprite::create("shared.png"));
        old->addChild(Sprite::create("old-only.png"));
        d->runWithScene(old);
        d->mainLoop(1.0f / 60);
        Scene* next = Scene::create();
        next->addChild(Sprite::create("shared.png"));
        next->addChild(Sprite::create("new-only.png"));
        d->replaceScene(fade ? static_cast<Scene*>(TransitionFade::create(0.5f, next)) : next);
        for (int i = 0; i < 40; ++i) d->mainLoop(1.0f / 60);
        EXPECT_TRUE(cache.has("shared.png"));
        EXPECT_TRUE(cache.has("new-only.png"));
        EXPECT_FALSE(cache.has("old-only.png"));
    }
}

// A picture the running scene has switched away from (a door's earlier frame) goes within a few
// seconds; the one it shows stays, and the old one comes back when it is shown again.
TEST_F(TextureFiles, APictureSwitchedAwayFromGoesWhileTheSceneRuns) {
    png("door-1.png", 8, 8, Color4B(255, 0, 0, 255));
    png("door-2.png", 8, 8, Color4B(0, 255, 0, 255));
    auto* d = Director::getInstance();
    auto& cache = TextureCache::instance();
    d->reset();
    cache.clear();
    Scene* scene = Scene::create();
    Sprite* door = Sprite::create("door-1.png");
    scene->addChild(door);
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60);
    door->setTexture("door-2.png");
    for (int i = 0; i < 60; ++i) d->mainLoop(1.0f / 60);
    EXPECT_TRUE(cache.has("door-1.png")) << "not at once";
    for (int i = 0; i < 120; ++i) d->mainLoop(1.0f / 60);
    EXPECT_FALSE(cache.has("door-1.png"));
    EXPECT_TRUE(cache.has("door-2.png"));
    door->setTexture("door-1.png");
    d->mainLoop(1.0f / 60);
    EXPECT_EQ(door->getTexture()->image().pixel(4, 4), Color4B(255, 0, 0, 255));
}

}  // namespace
}  // namespace pn::test
