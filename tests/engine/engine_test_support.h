// Shared fixture for engine tests: a fresh director with one running scene, frame stepping and
// touches given in design points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/trace.h"

namespace pn::test {

constexpr float kDt = 1.0f / 60;

// Runs n frames of dt seconds.
inline void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(dt);
}

// Number of the frame that is running now (1 for the first mainLoop after a reset).
inline int currentFrame() {
    return int(Director::getInstance()->frameCount()) + 1;
}

// Design point to view pixel (origin top left), through the current frame size.
inline Vec2 toView(float x, float y) {
    auto* d = Director::getInstance();
    Size f = d->getFrameSize(), w = d->getWinSize();
    return {x * f.width / w.width, (w.height - y) * f.height / w.height};
}

inline void queueTouch(TouchPhase phase, float x, float y, int id = 0) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.phase = phase;
    e.viewPixel = toView(x, y);
    e.id = id;
    Director::getInstance()->queueInput(e);
}

// A scene that records its life cycle into a shared log.
class LoggingScene : public Scene {
  public:
    static LoggingScene* create(std::vector<std::string>* log, std::string name) {
        auto* s = make<LoggingScene>();
        s->log_ = log;
        s->name_ = std::move(name);
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        if (log_) log_->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        if (log_) log_->push_back(name_ + ".finish");
    }
    void onExit() override {
        Scene::onExit();
        if (log_) log_->push_back(name_ + ".exit");
    }

  private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

class EngineTest : public ::testing::Test {
  public:
    void SetUp() override {
        auto* d = Director::getInstance();
        d->reset();
        d->setDesignResolutionSize(640, 1136);
        d->setFrameSize(Size(640, 1136));
        scene = Scene::create();
        d->runWithScene(scene);
        frames(1);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override {
        Director::getInstance()->reset();
        Director::getInstance()->setFrameSize(Size(640, 1136));
        setLogToStderr(true);
    }

    // A node of the given size added to `parent` (the scene by default).
    Node* addNode(Size size = Size(100, 100), Node* parent = nullptr, int z = 0) {
        Node* n = Node::create();
        n->setContentSize(size);
        (parent ? parent : scene)->addChild(n, z);
        return n;
    }

    Scene* scene = nullptr;
};

// Collects the lines the engine logs while it lives, with standard error quiet.
class LogCapture {
  public:
    LogCapture() {
        setLogToStderr(false);
        Trace::instance().setObserver([this](const nlohmann::json& e) {
            if (e.value("ev", "") == "log") lines.push_back(e.value("text", ""));
        });
    }
    ~LogCapture() {
        Trace::instance().setObserver(nullptr);
        setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
};

}  // namespace pn::test
