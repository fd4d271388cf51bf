// The director: design resolution, the running scene, scene replacement with fade transitions and
// the frame loop. A frame (1/60 s): pending scene swap; queued input; actions; per-frame updates;
// due timers; transition progress; draw; release of unused objects (and, after a scene has left,
// of the textures nothing holds any more).
//
// Replacing without a transition swaps at the start of the next frame. A fade of d seconds starts
// there too: the new scene enters at once (its actions and timers start), the old one keeps running
// until the end; the picture fades the old scene to black over d/2, then the new one in. Input is
// off for the whole transition. A replacement asked for during a transition is held and the latest
// one wins when the transition ends.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/events.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/scheduler.h"

namespace pn {

class Renderer;

// A scene that replaces the running one through a fade to black.
class TransitionFade : public Scene {
  public:
    TransitionFade(float duration, std::shared_ptr<Scene> in) : duration_(duration), in_(std::move(in)) {}
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    float duration() const { return duration_; }
    Scene* inScene() const { return in_.get(); }
    const Color3B& color() const { return color_; }
    const char* typeName() const override { return "TransitionFade"; }

  private:
    float duration_;
    std::shared_ptr<Scene> in_;
    Color3B color_ = Color3B::black();
};

enum class ResolutionPolicy { EXACT_FIT };

struct InputEvent {
    enum class Kind { Touch, KeyPressed, KeyReleased } kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    Vec2 viewPixel;  // view pixels, origin top left
    int id = 0;
    int key = 0;
};

class Director {
  public:
    static Director* getInstance();
    // Drops every scene, timer and listener (tests and the end of the program).
    void reset();

    // --- window ---
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy = ResolutionPolicy::EXACT_FIT);
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    void setFrameSize(const Size& pixels) { frame_ = pixels; }
    Size getFrameSize() const { return frame_; }
    float getScaleX() const { return frame_.width / design_.width; }
    float getScaleY() const { return frame_.height / design_.height; }
    // View pixels (origin top left) to design points (origin bottom left), per axis.
    Vec2 convertToGL(const Vec2& pixel) const;
    Vec2 convertToUI(const Vec2& point) const;
    void setAnimationInterval(double s) { interval_ = s; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool isDisplayStats() const { return stats_; }

    // --- scenes ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The scene that receives input: during a transition, the incoming one.
    Scene* getRunningScene() const;
    bool isInTransition() const { return transition_ != nullptr; }
    // During a transition, the scene on its way out (still shown until half-way); null otherwise.
    Scene* getOutgoingScene() const { return transition_ ? outgoing_.get() : nullptr; }
    // Called for every replacement request (trace).
    std::function<void(Scene* scene, const char* transition, float duration)> onReplaceRequested;

    // --- loop ---
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    // Runs one frame of `dt` seconds (nothing happens while the animation is stopped).
    void mainLoop(float dt);
    uint64_t frameCount() const { return frames_; }
    double time() const { return time_; }
    // Milliseconds the last frame spent drawing (0 when it drew nothing).
    double lastDrawMs() const { return lastDrawMs_; }

    void queueInput(const InputEvent& e) { input_.push_back(e); }
    // Sees every input event before the scene does; returning true keeps it from the scene (the
    // desktop host's simulated advertisements take clicks this way).
    std::function<bool(const InputEvent&)> inputFilter;
    Scheduler* getScheduler() { return &scheduler_; }
    EventDispatcher* getEventDispatcher() { return &dispatcher_; }
    // Draws with `r` (null: nothing), and has pictures decoded into the layout it wants.
    void setRenderer(Renderer* r);
    Renderer* getRenderer() const { return renderer_; }
    // Draws the current picture (scenes and the transition's fade) into the renderer. With a
    // renderer that does not wait for pictures (a window), a scene about to be shown for the first
    // time whose pictures are still being decoded is not drawn (the last picture stays), for up to
    // kHoldFrames frames: returns false when nothing was drawn.
    bool drawScene();
    static constexpr int kHoldFrames = 12;
    // Draws only the running scene, for a screen capture.
    void drawRunningScene(Renderer& r);

    // A node drawn over every scene (the desktop host's simulated advertisements). Its actions and
    // timers run like a scene's; it takes no input through the dispatcher.
    void setNotificationNode(Node* n);
    Node* getNotificationNode() const { return notification_.get(); }

    // Nodes with actions register here; the director steps them once per frame.
    void registerActionTarget(Node* n);

  private:
    void applyPendingScene();
    void finishTransition();
    void stepActions(float dt);
    void setRunning(std::shared_ptr<Scene> s);

    Size design_{640, 1136};
    Size frame_{640, 1136};
    double interval_ = 1.0 / 60.0;
    bool stats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    uint64_t frames_ = 0;
    double time_ = 0;
    double lastDrawMs_ = 0;
    bool sceneLeft_ = false;
    std::weak_ptr<Scene> shownScene_;  // the scene the last drawn frame showed
    int held_ = 0;                     // frames not drawn, waiting for its successor's pictures

    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;
    std::shared_ptr<TransitionFade> transition_;
    std::shared_ptr<Scene> outgoing_;
    double transitionElapsed_ = 0;
    std::shared_ptr<Scene> afterTransition_;

    std::deque<InputEvent> input_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    Renderer* renderer_ = nullptr;
    std::vector<std::weak_ptr<Node>> actionTargets_;
    std::shared_ptr<Node> notification_;
};

// Registers an all-at-once touch listener on `owner` (scene-graph priority) that hands each
// phase to the owner's onTouchesBegan, onTouchesMoved and onTouchesEnded.
template <class T>
EventListenerTouchAllAtOnce* listenForTouches(T* owner) {
    auto* l = EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [owner](const std::vector<Touch*>& t, Event* e) { owner->onTouchesBegan(t, e); };
    l->onTouchesMoved = [owner](const std::vector<Touch*>& t, Event* e) { owner->onTouchesMoved(t, e); };
    l->onTouchesEnded = [owner](const std::vector<Touch*>& t, Event* e) { owner->onTouchesEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, owner);
    return l;
}

}  // namespace pn
