// Shared by the widget and particle tests: a renderer that records what is drawn, a fixture with a
// fresh director and running scene, frame stepping, touches through the real input queue, and a
// temporary asset directory with small PNG images.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/render.h"
#include "engine/texture.h"
#include "engine/trace.h"
#include "tests/test_images.h"

namespace pn::test {

class RecordingRenderer : public Renderer {
  public:
    struct Call {
        const Texture* texture;
        const Vertex* data;  // as passed (to check that the buffer is reused)
        std::vector<Vertex> vertices;
        BlendFunc blend;
        int clipDepth;
    };
    void beginFrame(Color4B) override { calls.clear(); }
    void endFrame() override {}
    void drawTriangles(const Texture* t, const Vertex* v, int count, BlendFunc b) override {
        calls.push_back({t, v, std::vector<Vertex>(v, v + count), b, clipDepth});
    }
    void pushClip(const Rect& r) override {
        clips.push_back(r);
        clipDepth++;
    }
    void popClip() override { clipDepth--; }
    Image readPixels() override { return {}; }
    bool beginOffscreen(int, int, Color4B) override { return false; }
    Image endOffscreen() override { return {}; }

    // Draws `root` on its own, like a frame would.
    void drawNode(Node* root) {
        calls.clear();
        clips.clear();
        root->visit(*this, Affine::identity());
    }

    std::vector<Call> calls;
    std::vector<Rect> clips;
    int clipDepth = 0;
};

inline std::string readBytes(const std::string& path) {
    std::string s;
    Files::readFile(path, s);
    return s;
}

class SceneTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        setLogToStderr(false);
        assets = std::filesystem::temp_directory_path() /
                 ("pn_widgets_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets);
        oldAssetDir = Files::instance().assetDir();
        Files::instance().setAssetDir(assets.string());
        TextureCache::instance().clear();
        Trace::instance().setObserver([this](const nlohmann::json& e) {
            if (e.value("ev", "") == "log") logs.push_back(e.value("text", ""));
        });
        auto* d = Director::getInstance();
        d->reset();
        d->setDesignResolutionSize(640, 1136);
        d->setFrameSize(Size(640, 1136));
        d->setRenderer(nullptr);
        scene = Scene::create();
        d->runWithScene(scene);
        frames(1);
        ASSERT_TRUE(scene->isRunning());
    }

    void TearDown() override {
        Director::getInstance()->reset();
        Trace::instance().setObserver(nullptr);
        TextureCache::instance().clear();
        std::filesystem::remove_all(assets);
        Files::instance().setAssetDir(oldAssetDir);
        setLogToStderr(true);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kDt);
    }
    void seconds(float s) { frames(int(std::lround(s * 60))); }

    // Queues one touch phase at a design point and runs the frame that delivers it.
    void touch(TouchPhase phase, float x, float y, int id = 0) {
        InputEvent e;
        e.kind = InputEvent::Kind::Touch;
        e.phase = phase;
        e.viewPixel = Director::getInstance()->convertToUI(Vec2(x, y));
        e.id = id;
        Director::getInstance()->queueInput(e);
        frames(1);
    }
    void tap(float x, float y) {
        touch(TouchPhase::Began, x, y);
        touch(TouchPhase::Ended, x, y);
    }
    // Down at the start, one move a frame along the line over `steps` frames, up at the end.
    void drag(Vec2 from, Vec2 to, int steps) {
        touch(TouchPhase::Began, from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            Vec2 p = from + (to - from) * (float(i) / steps);
            touch(TouchPhase::Moved, p.x, p.y);
        }
        touch(TouchPhase::Ended, to.x, to.y);
    }

    // Writes a w x h PNG into the asset directory.
    void writePng(const std::string& name, int w, int h, Color4B c = {255, 255, 255, 255}) {
        ASSERT_TRUE(solidImage(w, h, c).savePng((assets / name).string()));
    }
    void writeAsset(const std::string& name, const std::string& bytes) {
        std::ofstream(assets / name, std::ios::binary) << bytes;
    }
    int logsMentioning(const std::string& text) const {
        int n = 0;
        for (auto& l : logs) n += l.find(text) != std::string::npos;
        return n;
    }

    // A full-window node at `z` in the scene with a one-by-one listener that claims every touch and
    // an all-at-once listener; counts what reaches them.
    struct Probe {
        int began = 0, ended = 0, allBegan = 0;
        Node* node = nullptr;
    };
    Probe& addProbe(int z = -10) {
        probes.push_back(std::make_unique<Probe>());
        Probe* p = probes.back().get();
        p->node = Node::create();
        p->node->setContentSize(Director::getInstance()->getWinSize());
        scene->addChild(p->node, z);
        auto* d = Director::getInstance()->getEventDispatcher();
        auto* one = EventListenerTouchOneByOne::create();
        one->onTouchBegan = [p](Touch*, Event*) {
            p->began++;
            return true;
        };
        one->onTouchEnded = [p](Touch*, Event*) { p->ended++; };
        d->addEventListenerWithSceneGraphPriority(one, p->node);
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = [p](const std::vector<Touch*>&, Event*) { p->allBegan++; };
        d->addEventListenerWithSceneGraphPriority(all, p->node);
        return *p;
    }

    std::filesystem::path assets;
    std::string oldAssetDir;
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<std::string> logs;
    Scene* scene = nullptr;
};

}  // namespace pn::test
