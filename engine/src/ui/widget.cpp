/*
 * Turns raw touches into widget events. The listener made in the constructor calls touchBegan,
 * touchMoved, touchEnded and touchCancelled, which track one finger in touchId_, keep the
 * highlight up to date, forward the touch to the nearest enclosing scroll view when propagate_ is
 * set, and report through emit. A scroll view that takes the touch over calls cancelTouch; from
 * then on touchCanceled_ mutes the widget's events while the touch is still followed to its end.
 */
#include <nlohmann/json.hpp>

#include "engine/director.h"
#include "engine/ui.h"

namespace pn::ui {

Widget::Widget() {
    anchor_ = Vec2(0.5f, 0.5f);
    listener_ = retain(EventListenerTouchOneByOne::create());
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { touchCancelled(t); };
}

void Widget::setEnabled(bool on) {
    enabled_ = on;
    // Enabling or disabling also resets the look; setBright changes the look alone.
    bright_ = on;
    onPressStateChanged();
}

void Widget::setBright(bool on) {
    bright_ = on;
    onPressStateChanged();
}

void Widget::setHighlighted(bool on) {
    // touchMoved calls this on every move until the touch is cancelled, so an unchanged state
    // returns before the look is worked out again.
    if (on == highlighted_) return;
    highlighted_ = on;
    onPressStateChanged();
}

void Widget::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    updateListener();
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    listener_->setSwallowTouches(on);
}

void Widget::updateListener() {
    auto* d = Director::getInstance()->getEventDispatcher();
    // Adding twice is harmless: the dispatcher ignores a listener that is already registered.
    if (running_ && touchEnabled_)
        d->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    else
        d->removeEventListener(listener_.get());
}

void Widget::onEnter() {
    Node::onEnter();
    updateListener();
}

void Widget::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    // The touch is dropped without a CANCELED event.
    touchId_ = -1;
    touchCanceled_ = false;
    setHighlighted(false);
    Node::onExit();
}

ScrollView* Widget::enclosingScrollView() const {
    for (Node* n = parent_; n; n = n->getParent())
        if (auto* sv = dynamic_cast<ScrollView*>(n)) return sv;
    return nullptr;
}

bool Widget::hitTest(const Vec2& world) const {
    Vec2 local;
    if (!tryConvertToNodeSpace(world, local)) return false;
    if (!Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local)) return false;
    // The part of a widget scrolled out of any enclosing view cannot be touched.
    for (Node* n = parent_; n; n = n->getParent())
        if (auto* sv = dynamic_cast<ScrollView*>(n))
            if (!sv->isInView(world)) return false;
    return true;
}

bool Widget::canTakeTouch(const Vec2& world) const {
    if (!enabled_ || !touchEnabled_ || !visible_) return false;
    for (Node* n = parent_; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        // A disabled parent widget blocks the widgets inside it, as a hidden ancestor does.
        if (auto* w = dynamic_cast<Widget*>(n); w && !w->isEnabled()) return false;
    }
    return hitTest(world);
}

void Widget::emit(TouchEventType type) {
    // A call-back may release the widget; this reference keeps it alive until the click call-back
    // has been checked and called.
    auto keep = retain(this);
    if (touchCallback_) {
        auto cb = touchCallback_;  // the call-back may replace itself
        cb(this, type);
    }
    if (type == TouchEventType::ENDED && clickCallback_) {
        auto cb = clickCallback_;
        cb(this);
    }
}

bool Widget::touchBegan(Touch* t) {
    auto keep = retain(this);
    // A new touch with the id being tracked means the old one's end never came (e.g. the
    // listener was paused meanwhile): that one is over.
    if (touchId_ >= 0 && t->getID() == touchId_) {
        touchId_ = -1;
        if (!touchCanceled_) {
            setHighlighted(false);
            emit(TouchEventType::CANCELED);
        }
        touchCanceled_ = false;
    }
    if (touchId_ >= 0 || !canTakeTouch(t->getLocation())) return false;
    touchId_ = t->getID();
    touchCanceled_ = false;
    setHighlighted(true);
    if (ScrollView* sv = propagate_ ? enclosingScrollView() : nullptr)
        sv->interceptTouch(TouchEventType::BEGAN, this, t);
    if (!touchCanceled_) emit(TouchEventType::BEGAN);
    return true;
}

void Widget::touchMoved(Touch* t) {
    if (t->getID() != touchId_) return;
    auto keep = retain(this);
    if (!touchCanceled_) setHighlighted(hitTest(t->getLocation()));
    // The scroll view goes first: when it starts to drag it calls cancelTouch, which has then sent
    // CANCELED, and no MOVED must follow.
    if (ScrollView* sv = propagate_ ? enclosingScrollView() : nullptr)
        sv->interceptTouch(TouchEventType::MOVED, this, t);
    if (!touchCanceled_) emit(TouchEventType::MOVED);
}

void Widget::touchEnded(Touch* t) {
    if (t->getID() != touchId_) return;
    auto keep = retain(this);
    if (ScrollView* sv = propagate_ ? enclosingScrollView() : nullptr)
        sv->interceptTouch(TouchEventType::ENDED, this, t);
    // Cleared before emit runs a call-back, which thus finds no touch in progress.
    touchId_ = -1;
    if (touchCanceled_) {
        touchCanceled_ = false;
        return;
    }
    bool over = hitTest(t->getLocation());
    setHighlighted(false);
    // Lifted outside the widget, the finger causes CANCELED and so no click.
    emit(over ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::touchCancelled(Touch* t) {
    if (t->getID() != touchId_) return;
    auto keep = retain(this);
    if (ScrollView* sv = propagate_ ? enclosingScrollView() : nullptr)
        sv->interceptTouch(TouchEventType::CANCELED, this, t);
    touchId_ = -1;
    if (touchCanceled_) {
        touchCanceled_ = false;
        return;
    }
    setHighlighted(false);
    emit(TouchEventType::CANCELED);
}

void Widget::cancelTouch() {
    if (touchId_ < 0 || touchCanceled_) return;
    // touchId_ stays set: the moves and the end must still reach the scroll view, and touchEnded
    // or touchCancelled clears both fields.
    touchCanceled_ = true;
    setHighlighted(false);
    emit(TouchEventType::CANCELED);
}

void Widget::dumpExtra(nlohmann::json& out) const {
    if (!enabled_) out["enabled"] = false;
}

}  // namespace pn::ui
