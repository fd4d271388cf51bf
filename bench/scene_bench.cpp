// Building a scene the way the game does, on the platform of headless runs (a software renderer on
// an offscreen target): `Build` is the scene's createScene() alone, what the frame that asks for the
// scene pays; `BuildAndFirstFrame` adds the frame that shows it, which uploads its textures. Cold:
// no texture of the game is decoded yet (the files are in the system's cache); warm: the scene was
// built before and its textures are still held by the cache.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/fonts.h"
#include "app/globals.h"
#include "app/routes.h"
#include "app/scene_maker.h"
#include "app/scene_table.h"
#include "bridge/desktop_host.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/texture.h"

using namespace pn;

namespace {

class Game {
  public:
    static Game& instance() {
        static Game g;
        return g;
    }
    bool ok() const { return platform_ != nullptr; }

    // Drops every scene; a cold build also drops every texture.
    void clear(bool textures) {
        auto* d = Director::getInstance();
        d->reset();
        d->mainLoop(1.0f / 60);  // an empty frame: the recorded frame lets go of its textures
        if (textures) TextureCache::instance().clear();
    }

  private:
    Game() {
        setLogToStderr(false);
        const char* dir = std::getenv("PN_ASSET_DIR");
        Files::instance().setAssetDir(dir ? dir : "assets");
        Files::instance().setWritableDir(
            (std::filesystem::temp_directory_path() / "pn-scene-bench").string());
        HostCalls::instance().setProvider(std::make_shared<DesktopHost>());
        scene_maker::install(&sceneFromTable);
        PlatformOptions o;
        o.headless = true;
        o.fonts = gameFonts();
        std::string error;
        platform_ = createPlatform(o, error);
        if (!platform_) return;
        auto* d = Director::getInstance();
        d->setDesignResolutionSize(640, 1136);
        d->setFrameSize(platform_->frameSize());
        d->setRenderer(platform_->renderer());
        setTextRasterizer(platform_->text());
        SimpleAudioEngine::getInstance()->setBackend(platform_->makeAudio());
    }
    std::unique_ptr<Platform> platform_;
};

void BM_Scene(benchmark::State& state, const char* name, bool cold, bool firstFrame) {
    Game& g = Game::instance();
    if (!g.ok()) {
        state.SkipWithError("no headless platform");
        return;
    }
    auto* d = Director::getInstance();
    if (!cold) {
        g.clear(false);
        d->runWithScene(Routes::createSceneByName(name));
        d->mainLoop(1.0f / 60);
    }
    for (auto _ : state) {
        state.PauseTiming();
        g.clear(cold);
        state.ResumeTiming();
        Scene* s = Routes::createSceneByName(name);
        if (firstFrame) {
            d->runWithScene(s);
            d->mainLoop(1.0f / 60);
        }
        state.PauseTiming();
        if (!firstFrame) d->runWithScene(s);  // freed with the next clear
        state.ResumeTiming();
    }
    g.clear(true);
}

#define PN_SCENE(NAME)                                                                                 \
    BENCHMARK_CAPTURE(BM_Scene, NAME##_Cold_Build, #NAME, true, false)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Scene, NAME##_Cold_BuildAndFirstFrame, #NAME, true, true)                     \
        ->Unit(benchmark::kMillisecond);                                                               \
    BENCHMARK_CAPTURE(BM_Scene, NAME##_Warm_BuildAndFirstFrame, #NAME, false, true)                    \
        ->Unit(benchmark::kMillisecond);

PN_SCENE(MainScreen)
PN_SCENE(LevelScreen)
PN_SCENE(DaycareView)
PN_SCENE(EatingView)
PN_SCENE(BathView)
PN_SCENE(DoctorView)
PN_SCENE(SleepingView)
PN_SCENE(DressupView)
PN_SCENE(BabyPlay_View)
PN_SCENE(MemoryMatchView)
PN_SCENE(PikabooView)
PN_SCENE(BaloonPopView)

}  // namespace
