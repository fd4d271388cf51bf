// Frame cost of our renderers on a 640 x 1136 software target. The scene: 300 sprites (upright at
// their size, scaled to 0.6, or turning), optionally with three particle systems of 500 particles.
//
// BM_EngineVsBare: the SDL renderer (the window build's renderer with a graphics card, here on SDL's
// software surface) against bare SDL loops that draw exactly the quads one engine frame hands to the
// renderer: "geometry" sends every batch to SDL_RenderGeometry as it is, "copy" draws rectangles with
// SDL_RenderCopy (what a hand-written SDL program would do) and the rest as geometry.
// BM_SoftwareVsSdl: the software renderer (pixman; headless runs and windows without a card) against
// the SDL renderer on the same scene, frame after frame, with the ratio.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/sdl/pixman_renderer.h"
#include "engine/sdl/sdl_renderer.h"

using namespace pn;

namespace {

// The target has the size of the design resolution set below, so one design unit is one pixel and
// BareLoop's scaling leaves x unchanged.
constexpr int kW = 640, kH = 1136;

// Paints a filled circle with a soft edge one pixel wide: alpha is the radius minus the distance
// of the pixel's centre from the middle, held between 0 and 1. With size 64 the radius is 32; the
// pixel at (0, 32) lies 31.504 away and gets 0.496, so 126 of 255, while the corner at (0, 0) lies
// 44.5 away and gets 0. The colour is stored unmultiplied, outside the circle too.
Image disc(int size, Color4B c) {
    Image img;
    img.width = img.height = size;
    img.rgba.resize(size_t(size) * size * 4);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float a = std::clamp(r - d, 0.0f, 1.0f);
            uint8_t* p = &img.rgba[(size_t(y) * size + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = uint8_t(a * c.a);
        }
    return img;
}

// Keeps the batches of one frame.
class CaptureRenderer : public Renderer {
  public:
    // The vertices are copied, because the caller's array need not outlive drawTriangles; the
    // texture is only borrowed, so a batch may be used no longer than the scene's textures live.
    struct Batch {
        const Texture* texture;
        std::vector<Vertex> vertices;
        BlendFunc blend;
    };
    void beginFrame(Color4B) override { batches.clear(); }
    void endFrame() override {}
    void drawTriangles(const Texture* t, const Vertex* v, int count, BlendFunc b) override {
        batches.push_back({t, std::vector<Vertex>(v, v + count), b});
    }
    // Clips are dropped, so a replay of the batches draws unclipped.
    void pushClip(const Rect&) override {}
    void popClip() override {}
    Image readPixels() override { return {}; }
    bool beginOffscreen(int, int, Color4B) override { return false; }
    Image endOffscreen() override { return {}; }
    std::vector<Batch> batches;
};

// A surface in memory and the SDL renderer that draws into it. The renderer goes first on
// destruction, since it still refers to the surface.
struct SoftwareTarget {
    SoftwareTarget() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// The same quads, drawn by hand.
class BareLoop {
  public:
    // Does all conversion up front, so that the timed frames hold nothing but SDL calls. Engine
    // positions have y upwards and SDL's have y downwards: a vertex at y = 1136 lands on row 0,
    // one at y = 0 on row 1136.
    BareLoop(const std::vector<CaptureRenderer::Batch>& batches) {
        for (const auto& b : batches) {
            Call c;
            c.texture = texture(b.texture);
            c.mode = SdlRenderer::blendModeFor(b.blend);
            for (const Vertex& v : b.vertices)
                c.vertices.push_back(SDL_Vertex{
                    SDL_FPoint{v.pos.x * kW / 640.0f, (1136 - v.pos.y) * kH / 1136.0f},
                    SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a}, SDL_FPoint{v.uv.x, v.uv.y}});
            calls_.push_back(std::move(c));
        }
    }
    // The textures belong to the renderer in target_, so they must go here, before the members are
    // destroyed.
    ~BareLoop() {
        for (auto& [t, s] : textures_) SDL_DestroyTexture(s);
    }

    void frameGeometry() {
        SDL_Renderer* r = target_.renderer;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Call& c : calls_) {
            // The blend mode is kept on the texture, and two batches may share a texture with
            // different modes, so it is set again before each draw.
            SDL_SetTextureBlendMode(c.texture, c.mode);
            // Without an index array, each three vertices in a row make a triangle.
            SDL_RenderGeometry(r, c.texture, c.vertices.data(), int(c.vertices.size()), nullptr, 0);
        }
        // SDL may only queue draw calls; the flush makes the rasterising happen inside the
        // measured time.
        SDL_RenderFlush(r);
    }

    // Rectangles (unturned quads of one colour) as copies.
    void frameCopy() {
        SDL_Renderer* r = target_.renderer;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Call& c : calls_) {
            SDL_SetTextureBlendMode(c.texture, c.mode);
            int w = 0, h = 0;
            SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
            // Six vertices are one quad. After the flip in the constructor, an upright one has
            // q[0] at the bottom left, q[1] at the bottom right, q[2] at the top right and q[5] at
            // the top left.
            for (size_t i = 0; i + 6 <= c.vertices.size(); i += 6) {
                const SDL_Vertex* q = &c.vertices[i];
                // An upright quad has a level bottom edge and a plumb right edge. A turned one
                // fails this test, and SDL_RenderCopy cannot draw it from a plain rectangle, so it
                // goes out as two triangles.
                if (q[0].position.y != q[1].position.y || q[1].position.x != q[2].position.x) {
                    SDL_RenderGeometry(r, c.texture, q, 6, nullptr, 0);
                    continue;
                }
                // Position and size are rounded separately, so a sprite keeps its size wherever it
                // stands: edges at 100.6 and 164.6 give x = 101 and a width of 64.
                SDL_Rect dst{int(std::lround(q[5].position.x)), int(std::lround(q[5].position.y)),
                             int(std::lround(q[2].position.x - q[5].position.x)),
                             int(std::lround(q[0].position.y - q[5].position.y))};
                // Texture coordinates run from 0 to 1, so they are multiplied by the texture's
                // size to get source pixels.
                SDL_Rect src{int(q[5].tex_coord.x * w), int(q[5].tex_coord.y * h),
                             int((q[2].tex_coord.x - q[5].tex_coord.x) * w),
                             int((q[0].tex_coord.y - q[5].tex_coord.y) * h)};
                // A copy has one tint for the whole rectangle, taken from the first corner; this
                // relies on the four corners having the same colour.
                SDL_SetTextureColorMod(c.texture, q[0].color.r, q[0].color.g, q[0].color.b);
                SDL_SetTextureAlphaMod(c.texture, q[0].color.a);
                SDL_RenderCopy(r, c.texture, &src, &dst);
            }
            // The tint stays on the texture after the copy, so it is put back to neutral for
            // whatever draws with that texture next.
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
        }
        SDL_RenderFlush(r);
    }

  private:
    struct Call {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
    };
    // Gives the SDL twin of an engine texture, made at the first request and found by pointer
    // afterwards. A linear search is enough for the scene's eight discs and one dot.
    SDL_Texture* texture(const Texture* t) {
        for (auto& [k, s] : textures_)
            if (k == t) return s;
        const Image img = t->image();
        SDL_Texture* s = SDL_CreateTexture(target_.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        // RGBA32 names a byte order, ARGB8888 a packed 32-bit value, so the channels have to be
        // rearranged. Both take four bytes a pixel, which is why size and pitch are the same on
        // either side.
        std::vector<uint8_t> px(img.rgba.size());
        SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4,
                          SDL_PIXELFORMAT_ARGB8888, px.data(), img.width * 4);
        SDL_UpdateTexture(s, nullptr, px.data(), img.width * 4);
        textures_.emplace_back(t, s);
        return s;
    }

    // Declared first, so it is ready when the constructor makes textures and is destroyed after
    // the other members.
    SoftwareTarget target_;
    std::vector<std::pair<const Texture*, SDL_Texture*>> textures_;
    std::vector<Call> calls_;
};

// The scene, drawn by our renderer on its own software target.
enum class Drawn { Sdl, Software, SoftwareDeferred };
// BM_SoftwareVsSdl casts its second argument to this type, so the order here must match the values
// 0, 1 and 2 registered there.
enum class Shape { Upright, Scaled, Turning };

// Sets up the one shared Director with a renderer of its own and takes both down again, so two of
// these must not be alive at the same time.
class EngineScene {
  public:
    EngineScene(bool particles, Drawn drawn, Shape shape = Shape::Upright) {
        setLogToStderr(false);
        auto* d = Director::getInstance();
        d->reset();
        d->setDesignResolutionSize(640, 1136);
        d->setFrameSize(Size(kW, kH));
        if (drawn == Drawn::Sdl) {
            // This renderer draws into target_ and so must not outlive it; the pixman one below
            // gets only a size.
            renderer_ = std::make_unique<SdlRenderer>(target_.renderer, SdlRenderer::Options{});
        } else {
            PixmanRenderer::Options o;
            o.deferFrames = drawn == Drawn::SoftwareDeferred;
            renderer_ = std::make_unique<PixmanRenderer>(kW, kH, o);
        }
        d->setRenderer(renderer_.get());

        Scene* s = Scene::create();
        const Color4B colours[] = {{250, 120, 120, 255}, {120, 250, 120, 255}, {120, 120, 250, 255},
                                   {250, 250, 120, 255}, {250, 120, 250, 255}, {120, 250, 250, 255},
                                   {250, 180, 90, 255},  {200, 200, 200, 255}};
        std::vector<TexturePtr> textures;
        for (int i = 0; i < 8; ++i)
            textures.push_back(
                TextureCache::instance().add("bench/disc" + std::to_string(i), disc(64, colours[i])));
        uint32_t seed = 12345;
        // A linear congruential generator with a fixed seed, so a given shape yields the same
        // scene in each run. The product wraps at 32 bits, and the low eight bits are dropped
        // because they repeat after short periods. A first call next(640) gives 342300 % 640 =
        // 540.
        auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % uint32_t(n));
        };
        for (int i = 0; i < 300; ++i) {
            // The eight textures are taken in turn, so the texture changes from each sprite to the
            // next.
            Sprite* sp = Sprite::createWithTexture(textures[size_t(i % 8)]);
            sp->setPosition(float(next(640)), float(next(1136)));
            if (shape == Shape::Scaled) sp->setScale(0.6f);
            if (shape == Shape::Turning) {
                // This takes one more number from the generator, so turning sprites stand at other
                // places than those of the two other shapes.
                sp->setRotation(float(next(360)));
                // A quarter turn each second, repeated without end, keeps the angles changing in
                // the measured frames.
                sp->runAction(RepeatForever::create(RotateBy::create(1, 90)));
            }
            s->addChild(sp);
        }
        if (particles) {
            TexturePtr dot = TextureCache::instance().add("bench/dot", disc(16, Color4B(255, 255, 255, 255)));
            for (int k = 0; k < 3; ++k) {
                ParticleConfig c;
                c.duration = -1;
                c.maxParticles = 500;
                c.life = 2;
                c.lifeVar = 0;
                c.angle = 90;
                // A spread of 180 degrees to both sides of 90 sends particles in all directions.
                c.angleVar = 180;
                c.speed = 120;
                c.speedVar = 40;
                c.gravity = Vec2(0, -30);
                c.startSize = 16;
                c.startSizeVar = 4;
                c.endSize = 8;
                c.startColor = Color4F(1, 0.8f, 0.4f, 1);
                c.startColorVar = Color4F(0, 0.2f, 0.2f, 0);
                c.endColor = Color4F(1, 1, 1, 0.2f);
                // The spin gives quads that frameCopy has to send as geometry.
                if (k == 2) c.startSpinVar = 180;  // one system of turning particles
                auto* p = ParticleSystemQuad::createWithConfig(c, dot);
                p->setPosition(160.0f + 160 * k, 568);
                s->addChild(p);
            }
        }
        d->runWithScene(s);
        // 180 steps are three seconds, longer than the two seconds a particle lives, so the first
        // ones have already died and been replaced.
        for (int i = 0; i < 180; ++i) d->mainLoop(1.0f / 60);  // particles reach their steady count
    }
    // The scene is dropped while its renderer still exists, then the director lets go of the
    // pointer, and only then is the renderer freed.
    ~EngineScene() {
        auto* d = Director::getInstance();
        d->reset();
        d->setRenderer(nullptr);
        renderer_.reset();
        setLogToStderr(true);
    }

    void frame() { Director::getInstance()->mainLoop(1.0f / 60); }
    // Draws the current scene once into a CaptureRenderer without passing a time step. The
    // director holds a pointer to the local object meanwhile, so the real renderer must be put
    // back before returning.
    std::vector<CaptureRenderer::Batch> capture() {
        auto* d = Director::getInstance();
        CaptureRenderer cap;
        d->setRenderer(&cap);
        d->drawScene();
        d->setRenderer(renderer_.get());
        return cap.batches;
    }
    // Draws a whole frame just to count, so call it outside the timed loop. Six vertices are one
    // quad: 1800 count as 300.
    int quads() {
        int n = 0;
        for (const auto& b : capture()) n += int(b.vertices.size() / 6);
        return n;
    }

  private:
    SoftwareTarget target_;
    std::unique_ptr<Renderer> renderer_;
};

void BM_EngineFrame(benchmark::State& state) {
    EngineScene scene(state.range(0) != 0, Drawn::Sdl);
    for (auto _ : state) scene.frame();
    state.counters["quads"] = scene.quads();
}
BENCHMARK(BM_EngineFrame)->ArgName("particles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Headless runs: a frame nobody reads is recorded, not drawn.
void BM_EngineFrameDeferred(benchmark::State& state) {
    EngineScene scene(state.range(0) != 0, Drawn::SoftwareDeferred);
    for (auto _ : state) scene.frame();
}
BENCHMARK(BM_EngineFrameDeferred)->ArgName("particles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BareGeometryFrame(benchmark::State& state) {
    EngineScene scene(state.range(0) != 0, Drawn::Sdl);
    // The scene has to stay alive while its batches are read here.
    BareLoop bare(scene.capture());
    for (auto _ : state) bare.frameGeometry();
}
BENCHMARK(BM_BareGeometryFrame)->ArgName("particles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BareCopyFrame(benchmark::State& state) {
    EngineScene scene(state.range(0) != 0, Drawn::Sdl);
    BareLoop bare(scene.capture());
    for (auto _ : state) bare.frameCopy();
}
BENCHMARK(BM_BareCopyFrame)->ArgName("particles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// All three, frame after frame, with the ratios.
void BM_EngineVsBare(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    EngineScene scene(state.range(0) != 0, Drawn::Sdl);
    // One frame is captured, and the bare loops redraw it unchanged while the engine's scene moves
    // on.
    BareLoop bare(scene.capture());
    double engine = 0, geometry = 0, copy = 0;
    auto ms = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    // The three take turns within each iteration, so a change in the machine's speed falls on all
    // of them alike. The time the framework reports covers the three together; the counters split
    // it.
    for (auto _ : state) {
        auto t0 = clock::now();
        scene.frame();
        auto t1 = clock::now();
        bare.frameGeometry();
        auto t2 = clock::now();
        bare.frameCopy();
        auto t3 = clock::now();
        engine += ms(t0, t1);
        geometry += ms(t1, t2);
        copy += ms(t2, t3);
    }
    double n = double(state.iterations());
    state.counters["engine_ms"] = engine / n;
    state.counters["bare_geometry_ms"] = geometry / n;
    state.counters["bare_copy_ms"] = copy / n;
    // Above 1 the engine is slower: 6 ms against 5 ms gives 1.2.
    state.counters["ratio_vs_geometry"] = geometry > 0 ? engine / geometry : 0;
    state.counters["ratio_vs_copy"] = copy > 0 ? engine / copy : 0;
}
BENCHMARK(BM_EngineVsBare)->ArgName("particles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The software renderer against the SDL renderer, frame after frame on the same scene.
void BM_SoftwareVsSdl(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    bool particles = state.range(0) != 0;
    auto shape = Shape(state.range(1));
    double soft = 0, sdl = 0;
    auto ms = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    // One director: each scene is built afresh for its turn, from the same seed.
    for (auto _ : state) {
        // Building a scene includes 180 warm-up frames, which must stay out of the framework's
        // time.
        state.PauseTiming();
        auto a = std::make_unique<EngineScene>(particles, Drawn::Software, shape);
        state.ResumeTiming();
        auto t0 = clock::now();
        for (int i = 0; i < 20; ++i) a->frame();
        auto t1 = clock::now();
        state.PauseTiming();
        // The first scene must be gone before the second is built: its destructor resets the
        // shared director and clears the renderer, which would strip the new scene of its own.
        a.reset();
        auto b = std::make_unique<EngineScene>(particles, Drawn::Sdl, shape);
        state.ResumeTiming();
        auto t2 = clock::now();
        for (int i = 0; i < 20; ++i) b->frame();
        auto t3 = clock::now();
        // Each turn is 20 frames, so the sums hold milliseconds per frame.
        soft += ms(t0, t1) / 20;
        sdl += ms(t2, t3) / 20;
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
    double n = double(state.iterations());
    state.counters["software_ms"] = soft / n;
    state.counters["sdl_ms"] = sdl / n;
    // Below 1 the software renderer is the faster one.
    state.counters["ratio"] = sdl > 0 ? soft / sdl : 0;
}
// Two particle settings times three shapes make six runs. The iterations are few because each one
// warms up two scenes with 360 frames in order to time 40.
BENCHMARK(BM_SoftwareVsSdl)
    ->ArgNames({"particles", "shape"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Sixteen star bursts (the game's level-complete burst, "explosion23.plist") at their fullest, on
// the software target as a window draws it (every frame rasterised), the frame's whole cost.
void BM_StarBursts(benchmark::State& state) {
    setLogToStderr(false);
    const char* dir = std::getenv("PN_ASSET_DIR");
    Files::instance().setAssetDir(dir ? dir : "assets");
    auto* d = Director::getInstance();
    d->setDesignResolutionSize(640, 1136);
    d->setFrameSize(Size(640, 1136));
    PixmanRenderer::Options o;
    o.scaledCopies = state.range(0) != 0;
    PixmanRenderer r(640, 1136, o);
    double particles = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts the bursts anew, so the same stretch of their life is measured
        // each time.
        d->reset();
        d->setRenderer(&r);
        Scene* s = Scene::create();
        std::vector<ParticleSystemQuad*> bursts;
        for (int i = 0; i < 16; ++i) {
            auto* p = ParticleSystemQuad::create("explosion23.plist");
            // A grid of four by four: burst 5 is in column 1, row 1, at (240, 420).
            p->setPosition(80.0f + (i % 4) * 160, 140.0f + (i / 4) * 280);
            s->addChild(p);
            bursts.push_back(p);
        }
        d->runWithScene(s);
        for (int i = 0; i < 20; ++i) d->mainLoop(1.0f / 60);  // the bursts at their fullest
        // Counted once at the start of the timed stretch, summed over the 16 bursts; the counter
        // below is the mean over the iterations.
        for (auto* p : bursts) particles += p->getParticleCount();
        state.ResumeTiming();
        for (int i = 0; i < 10; ++i) d->mainLoop(1.0f / 60);
        frames += 10;
    }
    state.counters["particles"] = particles / double(state.iterations());
    // The rate flag divides the frames by the measured time, and the invert flag turns that into
    // time per frame.
    state.counters["frame_ms"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The renderer is a local variable, so the director must let go of the scene and of the
    // pointer before this function returns.
    d->reset();
    d->setRenderer(nullptr);
    setLogToStderr(true);
}
BENCHMARK(BM_StarBursts)->ArgName("turned_ahead")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
