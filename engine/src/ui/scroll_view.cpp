/*
 * Shows a window onto a larger inner container and scrolls by moving that container. Children
 * added to the view go into the container, whose offset normally runs from minOffset up to 0 on
 * each axis. A touch comes either from the view's own listener or, through interceptTouch, from a
 * child widget; both go through press, drag and release. update then carries on with a timed
 * scroll or a fling, and settle brings the container back when it rests past an end. One touch is
 * tracked at a time, in trackId_.
 */
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render.h"
#include "engine/ui.h"

namespace pn::ui {

namespace {

// The inner container: a plain node with its own name in the dump.
class InnerContainer : public Node {
  public:
    const char* typeName() const override { return "Layout"; }
};

constexpr float kFlingTime = 0.2f;        // time constant of the fling's slowing
constexpr float kOverscrollTime = 0.04f;  // much faster slowing past an end
constexpr float kMinFlingSpeed = 50;      // points per second
constexpr float kStopSpeed = 20;
constexpr float kMaxFlingSpeed = 4000;
constexpr float kBounceBackTime = 0.3f;
constexpr double kVelocityWindow = 0.1;  // seconds of finger motion that give the release speed

// Starts fast and ends slowly: half way through the time, t = 0.5 already gives 1 - 0.125 = 0.875.
float easeOutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

ScrollView::ScrollView() {
    anchor_ = Vec2(0, 0);
    touchEnabled_ = true;
    swallow_ = false;
    // Widget's constructor has already passed its own swallow_ value to the listener, so changing
    // the field alone would not reach it.
    listener_->setSwallowTouches(false);
    auto* inner = make<InnerContainer>();
    inner->setAnchorPoint(Vec2(0, 0));
    // Called on Node because this class's addChild forwards to inner_, which is not set yet.
    Node::addChild(inner, 0);
    inner_ = inner;
}

void ScrollView::setContentSize(const Size& view) {
    Widget::setContentSize(view);
    // The container depends on the view's size, so it is worked out again from the size last asked
    // for; this also scrolls back to the top left.
    if (inner_) setInnerContainerSize(innerRequested_);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // Stored before it is raised to the view's size. Asked for 200 in a view 300 high, the
    // container becomes 300; if the view later shrinks to 100, it becomes 200.
    innerRequested_ = size;
    Size s(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height));
    inner_->setContentSize(s);
    stopAutoScroll();
    fling_ = false;
    // y grows upwards, so a container 1000 high in a view 300 high sits at -700 to line up the
    // tops.
    inner_->setPosition(Vec2(0, contentSize_.height - s.height));  // top left shown
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& p) {
    inner_->setPosition(p);
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::addChild(Node* child, int z) {
    inner_->addChild(child, z);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_->getChildByName(name);
}

// ---------------- bounds and jumps ----------------

Vec2 ScrollView::minOffset() const {
    // View 300 and container 1000 give -700; the minimum with 0 keeps the range valid for
    // std::clamp, whose lower bound must not exceed the upper.
    const Size& in = inner_->getContentSize();
    return {std::min(0.0f, contentSize_.width - in.width), std::min(0.0f, contentSize_.height - in.height)};
}

Vec2 ScrollView::clampOffset(Vec2 p) const {
    Vec2 lo = minOffset();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

bool ScrollView::outOfBounds() const {
    return !(clampOffset(inner_->getPosition()) == inner_->getPosition());
}

void ScrollView::stopAutoScroll() {
    autoScroll_ = false;
}

static float percentOffset(float lo, float percent) {
    return lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f;
}

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0);
}
void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100);
}
void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0);
}
void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100);
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    fling_ = false;
    // 0 % is the top: the lowest container position.
    Vec2 lo = minOffset();
    // With lo.y = -700, 0 % gives -700, 25 % gives -525 and 100 % gives 0, the bottom.
    inner_->setPositionY(lo.y - percentOffset(lo.y, percent));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    fling_ = false;
    inner_->setPositionX(percentOffset(minOffset().x, percent));
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    scrollToPercentVertical(0, time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
    scrollToPercentVertical(100, time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    scrollToPercentHorizontal(0, time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    scrollToPercentHorizontal(100, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    Vec2 lo = minOffset();
    startAutoScroll(Vec2(inner_->getPositionX(), lo.y - percentOffset(lo.y, percent)), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    startAutoScroll(Vec2(percentOffset(minOffset().x, percent), inner_->getPositionY()), time, attenuated);
}

void ScrollView::startAutoScroll(Vec2 target, float time, bool attenuated) {
    fling_ = false;
    // Written this way round so that a NaN time also jumps at once; a started scroll thus has a
    // positive time, by which update divides.
    if (!(time > 0)) {
        autoScroll_ = false;
        inner_->setPosition(target);
        return;
    }
    autoScroll_ = true;
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = time;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
}

// ---------------- touches ----------------

bool ScrollView::isInView(const Vec2& world) const {
    Vec2 local;
    return tryConvertToNodeSpace(world, local) &&
           Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool ScrollView::touchBegan(Touch* t) {
    // A touch already forwarded by a child widget (drawn above, so it came first) is not taken a
    // second time.
    auto sender = sender_.lock();
    if (trackId_ == t->getID() && sender && sender->trackedTouchId() == trackId_) return false;
    // Otherwise a touch still tracked with this id, or one whose widget has gone, ended unseen.
    if (trackId_ == t->getID() || (fromChild_ && !sender)) endTracking();
    if (trackId_ >= 0 || !canTakeTouch(t->getLocation())) return false;
    trackId_ = t->getID();
    sender_.reset();
    fromChild_ = false;
    press(t);
    // After press, which clears the flag. A touch on the view itself drags from its first move,
    // with no threshold.
    dragging_ = true;
    return true;
}

void ScrollView::touchMoved(Touch* t) {
    if (t->getID() == trackId_ && !fromChild_) drag(t);
}

void ScrollView::touchEnded(Touch* t) {
    if (t->getID() == trackId_ && !fromChild_) release(t);
}

void ScrollView::touchCancelled(Touch* t) {
    if (t->getID() == trackId_ && !fromChild_) {
        endTracking();
        settle();
    }
}

void ScrollView::interceptTouch(TouchEventType type, Widget* sender, Touch* t) {
    if (!sender) return;
    if (type == TouchEventType::BEGAN) {
        if (trackId_ == t->getID()) endTracking();  // an earlier touch whose end never came
        // No hit test here: Widget::touchBegan has already checked the point against each scroll
        // view around the sender.
        if (trackId_ >= 0 || !enabled_ || !touchEnabled_ || direction_ == Direction::NONE) return;
        trackId_ = t->getID();
        sender_ = retain(sender);
        fromChild_ = true;
        press(t);
        return;
    }
    if (t->getID() != trackId_ || !fromChild_ || sender_.lock().get() != sender) return;
    switch (type) {
        case TouchEventType::MOVED:
            if (!dragging_) {
                Vec2 d = t->getLocation() - startLoc_;
                bool far = (scrollsX() && std::fabs(d.x) > kScrollThreshold) ||
                           (scrollsY() && std::fabs(d.y) > kScrollThreshold);
                if (!far) return;
                dragging_ = true;
                // The widget reports CANCELED and so no click, but keeps its touch id and goes on
                // forwarding moves and the end to this view.
                sender->cancelTouch();
            }
            drag(t);
            break;
        case TouchEventType::ENDED:
            if (dragging_) {
                release(t);
            } else {
                // A tap that never became a drag; press may have halted a bounce half way, so
                // settle finishes it.
                endTracking();
                settle();
            }
            break;
        case TouchEventType::CANCELED:
            endTracking();
            settle();
            break;
        case TouchEventType::BEGAN:
            break;
    }
}

void ScrollView::press(Touch* t) {
    stopAutoScroll();
    fling_ = false;
    dragging_ = false;
    startLoc_ = t->getLocation();
    containerStart_ = inner_->getPosition();
    // Finger samples are kept in the view's own space, the container's units.
    Vec2 local;
    tryConvertToNodeSpace(startLoc_, local);
    sampleCount_ = 0;
    // clock_ advances only in update, so samples taken between two frames carry the same time.
    samples_[sampleCount_++] = {clock_, local};
}

void ScrollView::drag(Touch* t) {
    Vec2 loc = t->getLocation();
    // The finger's travel measured in the view's own space (the view may be scaled).
    Vec2 a, b;
    if (!tryConvertToNodeSpace(startLoc_, a) || !tryConvertToNodeSpace(loc, b)) return;
    // Measured from the press, not from the last move, so the halving past an end does not build
    // up and a finger that goes back brings the container back with it.
    Vec2 raw = containerStart_ + Vec2(scrollsX() ? b.x - a.x : 0, scrollsY() ? b.y - a.y : 0);
    Vec2 lo = minOffset();
    auto constrain = [this](float v, float min) {
        if (v >= min && v <= 0) return v;
        if (!bounce_) return std::clamp(v, min, 0.0f);
        // With min = -700, 40 becomes 20 and -760 becomes -730.
        return v > 0 ? v * 0.5f : min + (v - min) * 0.5f;  // rubber band past an end
    };
    inner_->setPosition(Vec2(constrain(raw.x, lo.x), constrain(raw.y, lo.y)));

    if (sampleCount_ == int(std::size(samples_))) {
        std::move(samples_ + 1, samples_ + sampleCount_, samples_);
        --sampleCount_;
    }
    samples_[sampleCount_++] = {clock_, b};
}

void ScrollView::release(Touch* t) {
    // Adds the lifting point as the last sample, which the speed below is measured to.
    drag(t);
    endTracking();
    // Release speed over the last stretch of motion.
    Vec2 v;
    if (sampleCount_ >= 2) {
        const Sample& last = samples_[sampleCount_ - 1];
        // Walks back to the oldest sample within the window. With times 0.00, 0.05, 0.12 and 0.15
        // it stops at 0.05, and the speed is taken over 0.10 s. A finger that rested longer than
        // the window before lifting leaves dt at 0, hence no fling.
        int i = sampleCount_ - 1;
        while (i > 0 && last.time - samples_[i - 1].time <= kVelocityWindow + 1e-9) --i;
        double dt = last.time - samples_[i].time;
        if (dt > 0) v = (last.loc - samples_[i].loc) / float(dt);
    }
    if (!scrollsX()) v.x = 0;
    if (!scrollsY()) v.y = 0;
    float speed = v.length();
    if (speed > kMaxFlingSpeed) v = v * (kMaxFlingSpeed / speed);
    if (inertia_ && speed > kMinFlingSpeed) {
        fling_ = true;
        flingVelocity_ = v;
    } else {
        settle();
    }
}

void ScrollView::endTracking() {
    trackId_ = -1;
    dragging_ = false;
    fromChild_ = false;
    sender_.reset();
}

void ScrollView::settle() {
    if (outOfBounds()) startAutoScroll(clampOffset(inner_->getPosition()), kBounceBackTime, true);
}

// ---------------- frame ----------------

void ScrollView::update(float dt) {
    if (!(dt > 0)) return;
    clock_ += dt;
    if (autoScroll_) {
        autoElapsed_ += dt;
        // Within a hair of the end counts as there (frame times do not add up exactly).
        float f = autoElapsed_ + 1e-4f >= autoTime_ ? 1.0f : autoElapsed_ / autoTime_;
        float e = autoAttenuated_ ? easeOutCubic(f) : f;
        inner_->setPosition(autoFrom_ + (autoTo_ - autoFrom_) * e);
        if (f >= 1) autoScroll_ = false;
        return;
    }
    if (!fling_) return;
    Vec2 p = inner_->getPosition() + flingVelocity_ * dt;
    Vec2 lo = minOffset();
    auto axis = [&](float& pos, float& vel, float min) {
        bool out = pos < min || pos > 0;
        if (out && !bounce_) {
            pos = std::clamp(pos, min, 0.0f);
            vel = 0;
            return;
        }
        // Exponential, so the slowing does not depend on how the time is cut into frames: inside
        // the range the speed falls to about 37 % in 0.2 s, past an end in 0.04 s.
        vel *= std::exp(-dt / (out ? kOverscrollTime : kFlingTime));
    };
    axis(p.x, flingVelocity_.x, lo.x);
    axis(p.y, flingVelocity_.y, lo.y);
    inner_->setPosition(p);
    if (flingVelocity_.length() < kStopSpeed) {
        fling_ = false;
        // A fling that ran past an end comes to rest out there; this starts the way back.
        settle();
    }
}

void ScrollView::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    // A touch under way will not report its end here once the listener is gone, and a trackId_
    // left set would refuse other fingers.
    endTracking();
    Widget::onExit();
}

void ScrollView::visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    if (!clipping_) {
        Widget::visit(r, parentWorld, parentOpacity);
        return;
    }
    Affine world = parentWorld * getNodeToParentTransform();
    r.pushClip(world.applyRect(Rect(0, 0, contentSize_.width, contentSize_.height)));
    Widget::visit(r, parentWorld, parentOpacity);
    r.popClip();
}

void ScrollView::dumpExtra(nlohmann::json& out) const {
    Widget::dumpExtra(out);
    // Indexed by the value of direction_, so the order must match the Direction enum.
    static const char* names[] = {"none", "vertical", "horizontal", "both"};
    out["direction"] = names[int(direction_)];
    Vec2 p = inner_->getPosition();
    out["offset"] = {p.x, p.y};
    const Size& s = inner_->getContentSize();
    out["inner"] = {s.width, s.height};
}

}  // namespace pn::ui
