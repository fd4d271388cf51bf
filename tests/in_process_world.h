// The game run in-process for a test: the built assets, a scratch writable directory, a fresh
// director at the design size, the shell's globals reset, a recording audio backend and the
// random generator seeded; frames stepped by hand and touches through the engine's input queue.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"

namespace in_process {

class World {
  public:
    // A fresh game; again while one runs, a fresh one in its place.
    void startWorld() {
        using namespace pn;
        setLogToStderr(false);
        if (!started_) oldAssets_ = Files::instance().assetDir();
        started_ = true;
        Files::instance().setAssetDir(PN_ASSET_DIR);
        dataDir_ = std::filesystem::temp_directory_path() / ("pn-world-test-" + std::to_string(::getpid()));
        Files::instance().setWritableDir(dataDir_.string());
        auto* d = Director::getInstance();
        d->reset();
        d->setDesignResolutionSize(640, 1136);
        d->setFrameSize(Size(640, 1136));
        resetGlobals();
        auto* audio = SimpleAudioEngine::getInstance();
        audio->resetState();
        auto backend = std::make_unique<RecordingAudio>();
        rec = backend.get();
        audio->setBackend(std::move(backend));
        seedRandom(1);
    }
    void stopWorld() {
        using namespace pn;
        if (!started_) return;
        started_ = false;
        Director::getInstance()->reset();
        SimpleAudioEngine::getInstance()->setBackend(nullptr);
        SimpleAudioEngine::getInstance()->resetState();
        rec = nullptr;
        Files::instance().setAssetDir(oldAssets_);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        resetGlobals();
        setLogToStderr(true);
    }

    // Runs `scene` (replacing the running one at once) for one frame.
    static void run(pn::Scene* scene) {
        auto* d = pn::Director::getInstance();
        if (d->getRunningScene())
            d->replaceScene(scene);
        else
            d->runWithScene(scene);
        frames(1);
    }
    // Runs `layer` in a scene of its own for one frame.
    template <class L>
    static L* show(L* layer) {
        if (!layer) return nullptr;
        auto* scene = pn::Scene::create();
        scene->addChild(layer);
        run(scene);
        return layer;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) pn::Director::getInstance()->mainLoop(1.0f / 60);
    }
    static void seconds(float s) { frames(int(s * 60 + 0.5f)); }

    static void touch(pn::TouchPhase phase, pn::Vec2 p) {
        pn::InputEvent e;
        e.kind = pn::InputEvent::Kind::Touch;
        e.phase = phase;
        e.viewPixel = pn::Vec2(p.x, 1136 - p.y);
        pn::Director::getInstance()->queueInput(e);
        frames(1);
    }
    static void down(pn::Vec2 p) { touch(pn::TouchPhase::Began, p); }
    static void move(pn::Vec2 p) { touch(pn::TouchPhase::Moved, p); }
    static void up(pn::Vec2 p) { touch(pn::TouchPhase::Ended, p); }
    static void tap(pn::Vec2 p) {
        down(p);
        up(p);
    }

    // Effects played since the last clear of rec->calls, by file name.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const auto& c : rec->calls)
            if (c.rfind("play ", 0) == 0) out.push_back(c.substr(5));
        return out;
    }
    int playedCount(const std::string& what) const {
        int n = 0;
        for (const auto& p : played()) n += p == what;
        return n;
    }

    pn::RecordingAudio* rec = nullptr;

  private:
    bool started_ = false;
    std::string oldAssets_;
    std::filesystem::path dataDir_;
};

// A test fixture with a fresh game for every test.
class WorldTest : public ::testing::Test, public World {
  protected:
    void SetUp() override { startWorld(); }
    void TearDown() override { stopWorld(); }
};

}  // namespace in_process
