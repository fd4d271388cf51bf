/*
 * Changes nodes over time. The advance methods add up seconds and turn them into progress from 0
 * to 1, which update or updatePrecise applies to target_; a negative result means still running,
 * any other is the time left over. Sequence, Spawn, Repeat and ActionEase drive their children by
 * progress, while RepeatForever passes seconds on. A child is reset and started before its first
 * update and stopped after its last. Call-backs may stop the action that runs them, so loops test
 * target_ again as they go.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/progress_timer.h"

namespace pn {

namespace {
// Frame times are sums of 1/60: treat a hair's breadth short of the end as the end.
constexpr double kEps = 1e-7;

// Null entries are dropped, so the composites can use their children without testing them.
std::vector<ActionPtr> retainAll(const std::vector<Action*>& v) {
    std::vector<ActionPtr> out;
    for (auto* a : v)
        if (a) out.push_back(retain(a));
    return out;
}
}  // namespace

// ---------------- base ----------------

double ActionInstant::advance(double dt) {
    update(1);
    // An instant uses up no time, so the whole step is handed back.
    return dt;
}

void ActionInstant::update(float) {
    if (done_) return;
    // Set before execute(), so neither a later update nor one made from inside the call-back runs
    // it twice.
    done_ = true;
    if (target_) execute();
}

bool ActionInterval::isDone() const {
    return elapsed_ >= duration_ - kEps;
}

double ActionInterval::advance(double dt) {
    elapsed_ += dt;
    // A zero duration ends on the first step and so never reaches the division below.
    if (elapsed_ >= duration_ - kEps) {
        update(1);
        // With duration 1, 0.99 elapsed and a step of 0.02, this returns 0.01. Ending within kEps
        // of the end would give a tiny negative number, which reads as still running, hence the
        // max.
        return std::max(0.0, elapsed_ - duration_);
    }
    updatePrecise(elapsed_ / duration_);
    return -1;
}

// ---------------- instant ----------------

void CallFunc::execute() {
    if (fn_) fn_();
}

void CallFuncN::execute() {
    if (fn_) fn_(target_);
}

void FlipX::execute() {
    // A target that is not a Sprite is left alone.
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedX(flip_);
}

void RemoveSelf::execute() {
    target_->removeFromParentAndCleanup(true);
}

// ---------------- Sequence ----------------

Sequence::Sequence(std::vector<ActionPtr> actions) : ActionInterval(0), actions_(std::move(actions)) {
    // Start times are running sums: durations 1, 0 and 0.5 start at 0, 1 and 1, and the total is
    // 1.5.
    double t = 0;
    for (auto& a : actions_) {
        starts_.push_back(t);
        t += a->duration();
    }
    duration_ = t;
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    return make<Sequence>(retainAll(actions));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Earlier children were stopped as they finished and later ones have not started, so at most
    // one needs stopping.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    ActionInterval::stop();
}

void Sequence::reset() {
    ActionInterval::reset();
    current_ = 0;
    currentStarted_ = false;
    for (auto& a : actions_) a->reset();
}

// Finishes as many children as the time has passed, in order, then gives the next one its share.
// With durations 0.5, 0 and 1, t = 0.4 means 0.6 s: the first two finish in this call and the
// third gets 0.1.
void Sequence::updatePrecise(double t) {
    double now = duration_ > 0 ? std::clamp(t, 0.0, 1.0) * duration_ : (t >= 1 ? 0.0 : -1.0);
    if (t >= 1) now = duration_;
    while (current_ < actions_.size() && target_) {
        Action* a = actions_[current_].get();
        // A child starts when its turn comes, not with the sequence, so a MoveTo measures from
        // where the child before it left the node.
        if (!currentStarted_) {
            a->reset();
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = starts_[current_], d = a->duration();
        if (now >= start + d - kEps) {
            // currentStarted_ stays true during this call: if a call-back stops the sequence,
            // stop() still finds this child and stops it.
            a->update(1);
            if (!target_) return;  // a call-back stopped us
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        a->updatePrecise((now - start) / d);
        break;
    }
}

// ---------------- Spawn ----------------

Spawn::Spawn(std::vector<ActionPtr> actions) : ActionInterval(0), actions_(std::move(actions)) {
    // The longest child sets the length.
    for (auto& a : actions_) duration_ = std::max(duration_, a->duration());
    finished_.assign(actions_.size(), false);
}

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    return make<Spawn>(retainAll(actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->reset();
        actions_[i]->startWithTarget(target);
        finished_[i] = false;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::reset() {
    ActionInterval::reset();
    for (auto& a : actions_) a->reset();
}

// Each child runs on its own clock: with durations 1 and 2, t = 0.75 is 1.5 s, so the first is
// completed and stopped once, and the second gets 0.75.
void Spawn::updatePrecise(double t) {
    double now = t >= 1 ? duration_ : t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        double d = actions_[i]->duration();
        if (now >= d - kEps) {
            actions_[i]->update(1);
            finished_[i] = true;
            actions_[i]->stop();
        } else {
            actions_[i]->updatePrecise(now / d);
        }
    }
}

// ---------------- Repeat ----------------

Repeat::Repeat(ActionPtr inner, unsigned times)
    : ActionInterval(inner ? inner->duration() * times : 0), inner_(std::move(inner)), times_(times) {}

Repeat* Repeat::create(Action* inner, unsigned times) {
    return make<Repeat>(retain(inner), times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (inner_) {
        inner_->reset();
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    // Once done_ reaches times_, updatePrecise has already stopped the inner action.
    if (inner_ && done_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::reset() {
    ActionInterval::reset();
    done_ = 0;
    if (inner_) inner_->reset();
}

void Repeat::updatePrecise(double t) {
    if (!inner_ || times_ == 0) return;
    double d = inner_->duration();
    // A zero-length inner action has no cycle length to divide by, so all its cycles count as
    // passed at once.
    double cycles = t >= 1 ? double(times_) : (d > 0 ? t * duration_ / d : double(times_));
    // Finish every cycle that has passed, restarting the inner action for the next one.
    while (done_ < times_ && cycles >= done_ + 1 - kEps && target_) {
        inner_->update(1);
        inner_->stop();
        ++done_;
        if (done_ < times_ && target_) {
            inner_->reset();
            inner_->startWithTarget(target_);
        }
    }
    if (done_ < times_ && target_) inner_->updatePrecise(cycles - done_);
}

// ---------------- RepeatForever ----------------

RepeatForever* RepeatForever::create(Action* inner) {
    return make<RepeatForever>(retain(inner));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) {
        inner_->reset();
        inner_->startWithTarget(target);
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

// Reports -1 on every path, so it doesn't end by itself. Time left from one cycle goes into the
// next, which keeps the loop from drifting: 0.49 s into a 0.5 s action, a step of 0.02 puts the
// new cycle at 0.01.
double RepeatForever::advance(double dt) {
    if (!inner_ || !target_) return -1;
    double left = inner_->advance(dt);
    // Bounds the restarts in one call when dt is huge beside the inner duration; the time still
    // left is then dropped.
    int guard = 0;
    while (left >= 0 && target_ && guard++ < 1000) {
        inner_->stop();
        inner_->reset();
        inner_->startWithTarget(target_);
        // A zero-length inner action runs once per frame rather than forever in one frame.
        if (inner_->duration() <= kEps) break;
        // The next cycle starts within this frame even when no time is left: what it does at its
        // start happens now, as in a sequence or a repeat n.
        left = inner_->advance(left);
    }
    return -1;
}

// ---------------- movement ----------------

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    Vec2 cur = target_->getPosition();
    // Whatever else moved the node since the last update is added to the start, so moves running
    // together add up. With delta 100, the node is put at 50 at t = 0.5; if something shifts it to
    // 60, t = 0.6 gives 10 + 60 = 70.
    start_ += cur - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The goal becomes an offset from here, so MoveBy::update does the rest; a shift from outside
    // also shifts where the move ends.
    delta_ = end_ - target->getPosition();
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // f is the progress within the current hop, and 4f(1 - f) an arc from 0 up to 1 and back. With
    // 2 jumps, t = 0.25 gives f = 0.5, the top of the first hop.
    double f = std::fmod(double(t) * jumps_, 1.0);
    // Easing curves can pass t above 1; the node then follows delta_ without beginning another
    // hop.
    if (t >= 1) f = 0;
    float y = float(height_ * 4 * f * (1 - f)) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 cur = target_->getPosition();
    start_ += cur - previous_;
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The ends depend on the start scales, so the base class must read those first: a scale of 0.5
    // by 2 ends at 1.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Takes the shorter way round by bringing the difference into (-180, 180]. From 350 to 10 it
    // is -340, which becomes 20, so the node ends at 370; an exact half turn comes out as +180.
    float diff = std::fmod(end_ - start_, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff <= -180) diff += 360;
    diff_ = diff;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Computed from the starting angle alone: unlike MoveBy, it overwrites rotation set by others
    // meanwhile.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounded, not cut off: from 255 to 0, t = 0.5 gives 128.
    if (target_) target_->setOpacity(uint8_t(std::lround(from_ + (float(to_) - from_) * t)));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // The difference is taken in float so that it can be negative: 200 to 100 at 0.25 gives 175.
    auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (float(b) - a) * t)); };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

// ---------------- frame animation ----------------

Animation* Animation::create(const std::vector<SpriteFrame>& frames, float delay, unsigned loops) {
    auto* a = make<Animation>();
    a->frames_ = frames;
    a->delay_ = delay;
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    auto tex = TextureCache::instance().get(file);
    frames_.push_back({tex, Rect(0, 0, float(tex->width()), float(tex->height()))});
}

// The base class is initialised before the members, so the duration is read before a is moved
// from. Repeat and ActionEase rely on the same order.
Animate::Animate(std::shared_ptr<Animation> a)
    : ActionInterval(a ? a->totalDuration() : 0), anim_(std::move(a)) {}

Animate* Animate::create(Animation* a) {
    return make<Animate>(retain(a));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no index, so the first update sets a frame even when it is frame 0.
    shown_ = -1;
    if (auto* s = dynamic_cast<Sprite*>(target)) original_ = {s->getTexture(), s->getTextureRect()};
}

void Animate::stop() {
    // Restoring needs target_, so it comes before the base class stop.
    if (anim_ && anim_->getRestoreOriginalFrame() && original_.texture)
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setSpriteFrame(original_);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* s = dynamic_cast<Sprite*>(target_);
    if (!s || !anim_ || anim_->frames().empty()) return;
    size_t n = anim_->frames().size();
    size_t total = n * anim_->getLoops();
    // Loops are laid end to end: 4 frames in 2 loops make 8 steps, and t = 0.6 gives step 4, the
    // first frame again. At t = 1 the last frame stays, not a wrap to the first.
    size_t idx = t >= 1 ? total - 1 : std::min(total - 1, size_t(double(t) * total));
    if (int(idx) == shown_) return;
    shown_ = int(idx);
    s->setSpriteFrame(anim_->frames()[idx % n]);
}

// ---------------- progress ----------------

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The bar moves on from whatever it shows now.
    if (auto* p = dynamic_cast<ProgressTimer*>(target)) from_ = p->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

void ProgressFromTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

// ---------------- easing ----------------

namespace ease {
constexpr float kOvershoot = 1.70158f;
float backIn(float t) {
    // Goes below 0 before rising, to about -0.1 near t = 0.42, so the eased action first backs
    // away from its goal.
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}
float backOut(float t) {
    float u = t - 1;
    // backIn turned about the middle, 1 - backIn(1 - t): it passes 1 by about 0.1 before settling.
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}
float backInOut(float t) {
    const float o = kOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((o + 1) * t - o)) / 2;
    t -= 2;
    return (t * t * ((o + 1) * t + o)) / 2 + 1;
}
float rateIn(float t, float rate) {
    return std::pow(t, rate);
}
float rateOut(float t, float rate) {
    // The inverse of rateIn: with rate 2, 0.25 becomes 0.5 here, and rateIn takes 0.5 back to
    // 0.25. The rate must not be 0.
    return std::pow(t, 1.0f / rate);
}
float rateInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    // Both halves meet at 0.5 when t was 0.5, whatever the rate.
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}
float sineOut(float t) {
    return std::sin(t * kPi / 2);
}
float sineIn(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float sineInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1);
}
float exponentialOut(float t) {
    // The formula alone would stop at 1 - 1/1024, short of the end.
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}
float elasticOut(float t, float period) {
    // The ends are fixed because the decaying wave need not be exactly 0 at t = 1.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
float bounceOut(float t) {
    // Four parabolas that meet at 1, with low points 0, 0.75, 0.9375 and 0.984375. Each shift of t
    // centres its parabola; a changed constant would make the curve jump at the joins.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace ease

ActionEase::ActionEase(ActionPtr inner, std::function<float(float)> curve)
    : ActionInterval(inner ? inner->duration() : 0), inner_(std::move(inner)), curve_(std::move(curve)) {}

ActionEase* makeEase(Action* inner, std::function<float(float)> curve) {
    return make<ActionEase>(retain(inner), std::move(curve));
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) {
        inner_->reset();
        inner_->startWithTarget(target);
    }
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::reset() {
    ActionInterval::reset();
    if (inner_) inner_->reset();
}

void ActionEase::update(float t) {
    // Only progress is bent: with rateIn at rate 2, halfway in time is a quarter of the inner
    // action. The end is passed as exactly 1, so rounding in a curve can't leave an inner sequence
    // unfinished.
    if (inner_) inner_->update(t >= 1 ? 1.0f : curve_(t));
}

}  // namespace pn
