// Timed actions. An interval action of duration d is fed the frame time; it applies
// t = min(1, elapsed / d) and is done when elapsed reaches d (a duration of 0 finishes on its
// first step). An action starts on its first step, so "from where the node is" means where it is
// then; actions run on a node outside the running scene wait until it enters. An action run from
// input (or between frames) takes its first step in the same frame; one run from an action's
// call-back, an update or a timer takes it in the next frame.
// Composite actions keep one clock, so time left over by a finished child carries into the next;
// they pass progress down in double precision so that a long sequence or repeat still ends each
// child on the frame its time is reached.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/object.h"

namespace pn {

class Action : public Object {
  public:
    // Called on the first step, with the node the action runs on.
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    // Advances by dt seconds; returns the time left over once finished (>= 0), or -1.
    virtual double advance(double dt) = 0;
    // Applies progress t in [0, 1] (interval actions; instant ones act at any t).
    virtual void update(float t) { (void)t; }
    // The same at full precision: what the clock and composites call. Composites override it.
    virtual void updatePrecise(double t) { update(float(t)); }
    virtual double duration() const { return 0; }
    // Rewinds so that it can run again from the start.
    virtual void reset() {}
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    Node* getTarget() const { return target_; }

    // Bookkeeping used by the node that runs it. `attached`: run on a node and not yet finished or
    // stopped; such an action cannot be run again until then (a stopped or finished one can).
    bool started = false;
    bool stopped = false;
    bool attached = false;

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

using ActionPtr = std::shared_ptr<Action>;

class FiniteTimeAction : public Action {
  public:
    double duration() const override { return duration_; }

  protected:
    double duration_ = 0;
};

class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return done_; }
    double advance(double dt) override;
    void update(float t) override;
    void reset() override { done_ = false; }

  protected:
    virtual void execute() = 0;
    bool done_ = false;
};

class ActionInterval : public FiniteTimeAction {
  public:
    bool isDone() const override;
    double advance(double dt) override;
    void reset() override { elapsed_ = 0; }
    double elapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(double d) { duration_ = d < 0 ? 0 : d; }
    double elapsed_ = 0;
};

// ---- instant actions ----
class CallFunc : public ActionInstant {
  public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static CallFunc* create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }

  protected:
    void execute() override;
    std::function<void()> fn_;
};

class CallFuncN : public ActionInstant {
  public:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    static CallFuncN* create(std::function<void(Node*)> fn) { return make<CallFuncN>(std::move(fn)); }

  protected:
    void execute() override;
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
  public:
    static Show* create() { return make<Show>(); }

  protected:
    void execute() override { target_->setVisible(true); }
};

class Hide : public ActionInstant {
  public:
    static Hide* create() { return make<Hide>(); }

  protected:
    void execute() override { target_->setVisible(false); }
};

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create() { return make<ToggleVisibility>(); }

  protected:
    void execute() override { target_->setVisible(!target_->isVisible()); }
};

class FlipX : public ActionInstant {
  public:
    explicit FlipX(bool f) : flip_(f) {}
    static FlipX* create(bool f) { return make<FlipX>(f); }

  protected:
    void execute() override;
    bool flip_;
};

class Place : public ActionInstant {
  public:
    explicit Place(Vec2 p) : pos_(p) {}
    static Place* create(const Vec2& p) { return make<Place>(p); }

  protected:
    void execute() override { target_->setPosition(pos_); }
    Vec2 pos_;
};

class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create() { return make<RemoveSelf>(); }

  protected:
    void execute() override;
};

// ---- composites ----
class Sequence : public ActionInterval {
  public:
    explicit Sequence(std::vector<ActionPtr> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    // Accepts a trailing nullptr, as scene code often writes one.
    template <class... A>
    static Sequence* create(Action* first, A... rest) {
        std::vector<Action*> v{first, static_cast<Action*>(rest)...};
        return create(v);
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { updatePrecise(t); }
    void updatePrecise(double t) override;
    void reset() override;

  private:
    std::vector<ActionPtr> actions_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public ActionInterval {
  public:
    explicit Spawn(std::vector<ActionPtr> actions);
    static Spawn* create(const std::vector<Action*>& actions);
    template <class... A>
    static Spawn* create(Action* first, A... rest) {
        std::vector<Action*> v{first, static_cast<Action*>(rest)...};
        return create(v);
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { updatePrecise(t); }
    void updatePrecise(double t) override;
    void reset() override;

  private:
    std::vector<ActionPtr> actions_;
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
  public:
    Repeat(ActionPtr inner, unsigned times);
    static Repeat* create(Action* inner, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { updatePrecise(t); }
    void updatePrecise(double t) override;
    void reset() override;

  private:
    ActionPtr inner_;
    unsigned times_;
    unsigned done_ = 0;
};

class RepeatForever : public Action {
  public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    static RepeatForever* create(Action* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    double advance(double dt) override;

  private:
    ActionPtr inner_;
};

// Waits.
class DelayTime : public ActionInterval {
  public:
    explicit DelayTime(double d) : ActionInterval(d) {}
    static DelayTime* create(float d) { return make<DelayTime>(d); }
};

// ---- movement ----
// Moves stack: a move that finds its node displaced since its own last step shifts its path by
// that displacement, so concurrent moves add up.
class MoveBy : public ActionInterval {
  public:
    MoveBy(double d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    static MoveBy* create(float d, const Vec2& delta) { return make<MoveBy>(d, delta); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
  public:
    MoveTo(double d, Vec2 end) : MoveBy(d, Vec2()), end_(end) {}
    static MoveTo* create(float d, const Vec2& end) { return make<MoveTo>(d, end); }
    void startWithTarget(Node* target) override;

  private:
    Vec2 end_;
};

class JumpBy : public ActionInterval {
  public:
    JumpBy(double d, Vec2 delta, float height, int jumps)
        : ActionInterval(d), delta_(delta), height_(height), jumps_(jumps) {}
    static JumpBy* create(float d, const Vec2& delta, float height, int jumps) {
        return make<JumpBy>(d, delta, height, jumps);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_, start_, previous_;
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
  public:
    JumpTo(double d, Vec2 end, float height, int jumps) : JumpBy(d, Vec2(), height, jumps), end_(end) {}
    static JumpTo* create(float d, const Vec2& end, float height, int jumps) {
        return make<JumpTo>(d, end, height, jumps);
    }
    void startWithTarget(Node* target) override;

  private:
    Vec2 end_;
};

// ---- scale, rotation ----
class ScaleTo : public ActionInterval {
  public:
    ScaleTo(double d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    static ScaleTo* create(float d, float s) { return make<ScaleTo>(d, s, s); }
    static ScaleTo* create(float d, float sx, float sy) { return make<ScaleTo>(d, sx, sy); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class ScaleBy : public ScaleTo {
  public:
    ScaleBy(double d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    static ScaleBy* create(float d, float s) { return make<ScaleBy>(d, s, s); }
    static ScaleBy* create(float d, float sx, float sy) { return make<ScaleBy>(d, sx, sy); }
    void startWithTarget(Node* target) override;

  private:
    float byX_, byY_;
};

// Turns the short way: the difference is brought into (-180, 180].
class RotateTo : public ActionInterval {
  public:
    RotateTo(double d, float angle) : ActionInterval(d), end_(angle) {}
    static RotateTo* create(float d, float angle) { return make<RotateTo>(d, angle); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float start_ = 0, diff_ = 0, end_;
};

class RotateBy : public ActionInterval {
  public:
    RotateBy(double d, float delta) : ActionInterval(d), delta_(delta) {}
    static RotateBy* create(float d, float delta) { return make<RotateBy>(d, delta); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float start_ = 0, delta_;
};

// ---- opacity, colour ----
class FadeTo : public ActionInterval {
  public:
    FadeTo(double d, uint8_t to) : ActionInterval(d), to_(to) {}
    static FadeTo* create(float d, uint8_t to) { return make<FadeTo>(d, to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t from_ = 255, to_;
};

class FadeIn : public FadeTo {
  public:
    explicit FadeIn(double d) : FadeTo(d, 255) {}
    static FadeIn* create(float d) { return make<FadeIn>(d); }
};

class FadeOut : public FadeTo {
  public:
    explicit FadeOut(double d) : FadeTo(d, 0) {}
    static FadeOut* create(float d) { return make<FadeOut>(d); }
};

class TintTo : public ActionInterval {
  public:
    TintTo(double d, Color3B to) : ActionInterval(d), to_(to) {}
    static TintTo* create(float d, uint8_t r, uint8_t g, uint8_t b) {
        return make<TintTo>(d, Color3B(r, g, b));
    }
    static TintTo* create(float d, const Color3B& c) { return make<TintTo>(d, c); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B from_, to_;
};

// ---- frame animation ----
class Animation : public Object {
  public:
    static Animation* create() { return make<Animation>(); }
    static Animation* create(const std::vector<SpriteFrame>& frames, float delayPerUnit, unsigned loops = 1);
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrame(const SpriteFrame& f) { frames_.push_back(f); }
    void setDelayPerUnit(float d) { delay_ = d; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned n) { loops_ = n ? n : 1; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    const std::vector<SpriteFrame>& frames() const { return frames_; }
    double totalDuration() const { return double(delay_) * frames_.size() * loops_; }

  private:
    std::vector<SpriteFrame> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Shows each frame for its delay and keeps the last one (unless the animation restores).
class Animate : public ActionInterval {
  public:
    explicit Animate(std::shared_ptr<Animation> a);
    static Animate* create(Animation* a);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::shared_ptr<Animation> anim_;
    int shown_ = -1;
    SpriteFrame original_;
};

// Animates a progress timer's percentage from its current value.
class ProgressTo : public ActionInterval {
  public:
    ProgressTo(double d, float to) : ActionInterval(d), to_(to) {}
    static ProgressTo* create(float d, float percent) { return make<ProgressTo>(d, percent); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float from_ = 0, to_;
};

class ProgressFromTo : public ActionInterval {
  public:
    ProgressFromTo(double d, float from, float to) : ActionInterval(d), from_(from), to_(to) {}
    static ProgressFromTo* create(float d, float from, float to) { return make<ProgressFromTo>(d, from, to); }
    void update(float t) override;

  private:
    float from_, to_;
};

// ---- easing ----
namespace ease {
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float rateIn(float t, float rate);   // t^rate
float rateOut(float t, float rate);  // t^(1/rate)
float rateInOut(float t, float rate);
float sineOut(float t);
float sineIn(float t);
float sineInOut(float t);
float exponentialOut(float t);
float elasticOut(float t, float period = 0.3f);
float bounceOut(float t);
}  // namespace ease

// Wraps an interval action and reshapes its progress.
class ActionEase : public ActionInterval {
  public:
    ActionEase(ActionPtr inner, std::function<float(float)> curve);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void reset() override;

  private:
    ActionPtr inner_;
    std::function<float(float)> curve_;
};

ActionEase* makeEase(Action* inner, std::function<float(float)> curve);

struct EaseBackIn {
    static ActionEase* create(Action* a) { return makeEase(a, ease::backIn); }
};
struct EaseBackOut {
    static ActionEase* create(Action* a) { return makeEase(a, ease::backOut); }
};
struct EaseBackInOut {
    static ActionEase* create(Action* a) { return makeEase(a, ease::backInOut); }
};
struct EaseIn {
    static ActionEase* create(Action* a, float rate) {
        return makeEase(a, [rate](float t) { return ease::rateIn(t, rate); });
    }
};
struct EaseOut {
    static ActionEase* create(Action* a, float rate) {
        return makeEase(a, [rate](float t) { return ease::rateOut(t, rate); });
    }
};
struct EaseInOut {
    static ActionEase* create(Action* a, float rate) {
        return makeEase(a, [rate](float t) { return ease::rateInOut(t, rate); });
    }
};
struct EaseSineOut {
    static ActionEase* create(Action* a) { return makeEase(a, ease::sineOut); }
};
struct EaseSineInOut {
    static ActionEase* create(Action* a) { return makeEase(a, ease::sineInOut); }
};
struct EaseExponentialOut {
    static ActionEase* create(Action* a) { return makeEase(a, ease::exponentialOut); }
};
struct EaseElasticOut {
    static ActionEase* create(Action* a, float period = 0.3f) {
        return makeEase(a, [period](float t) { return ease::elasticOut(t, period); });
    }
};
struct EaseBounceOut {
    static ActionEase* create(Action* a) { return makeEase(a, ease::bounceOut); }
};

}  // namespace pn
