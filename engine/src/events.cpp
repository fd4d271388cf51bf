/*
 * Keeps the registered listeners and delivers touches and key events to those whose node runs in
 * the current scene, topmost node first. A batch of touches goes point by point through the
 * one-by-one listeners, which may claim and swallow a point; what is left goes as one list to the
 * all-at-once listeners. Dispatch walks a snapshot of shared pointers, so handlers may add or
 * remove listeners meanwhile, and registered_ is checked again before a listener is used. Claims
 * on a touch id are kept in the listener itself, from Began until Ended or Cancelled.
 */
#include "engine/events.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director.h"
#include "engine/node.h"

namespace pn {

// previous_ has to be taken before location_ is overwritten. A touch that begins at (10, 10) and
// moves to (15, 10) ends up with previous_ and start_ at (10, 10) and location_ at (15, 10); on
// begin all three are equal.
void Touch::setTouchInfo(int id, Vec2 location, Vec2 viewLocation, bool begin) {
    id_ = id;
    previous_ = begin ? location : location_;
    if (begin) start_ = location;
    location_ = location;
    viewLocation_ = viewLocation;
}

// A listener can be registered once at a time: a second call is ignored, even with another node,
// until it has been removed.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->registered_ = true;
    listener->node_ = node;
    // Does not keep the node alive; usable() asks this reference whether the node still exists
    // before it touches the raw node_ pointer.
    listener->nodeRef_ = retain(node);
    // Breaks ties in activeListeners() between listeners that share a node.
    listener->order_ = nextOrder_++;
    listeners_.push_back(retain(listener));
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i].get() == listener) {
            // Cleared before the erase, which may drop the last reference to the listener. A
            // dispatch in progress also sees the flag in its snapshot and skips the listener.
            listener->registered_ = false;
            listeners_.erase(listeners_.begin() + long(i));
            return;
        }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    std::erase_if(listeners_, [&](const std::shared_ptr<EventListener>& l) {
        bool hit = l->node_ == node || (recursive && node && l->node_ && node->isAncestorOf(l->node_));
        if (hit) l->registered_ = false;
        return hit;
    });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) l->registered_ = false;
    listeners_.clear();
    // Pauses are forgotten too, so listeners added later to a formerly paused node are active at
    // once.
    paused_.clear();
    touches_.clear();
}

// Visits the node itself first, then its descendants if recursive; a null node is a no-op.
static void forSubtree(Node* n, bool recursive, const std::function<void(Node*)>& fn) {
    if (!n) return;
    fn(n);
    if (recursive)
        for (auto& c : n->getChildren()) forSubtree(c.get(), true, fn);
}

// Pausing marks nodes, not listeners: a listener added later to a paused node is silent as well,
// while a child added later to a paused subtree is not covered.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    forSubtree(node, recursive, [this](Node* n) { paused_.insert(n); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forSubtree(node, recursive, [this](Node* n) { paused_.erase(n); });
}

void EventDispatcher::nodeDestroyed(const Node* node) {
    // The set is keyed by address, so a stale entry would pause a new node that happens to be
    // allocated at the same place.
    paused_.erase(node);
    std::erase_if(listeners_, [&](const std::shared_ptr<EventListener>& l) {
        if (l->node_ != node) return false;
        l->registered_ = false;
        return true;
    });
}

bool EventDispatcher::usable(const EventListener& l) const {
    // The expiry check must come before node_ is dereferenced below.
    if (!l.registered_ || !l.enabled_ || l.nodeRef_.expired()) return false;
    Node* n = l.node_;
    if (!n->isRunning() || paused_.count(n)) return false;
    Scene* running = Director::getInstance()->getRunningScene();
    return running && running->isAncestorOf(n);
}

// Draw index of every node of the running scene, in draw order (later = drawn on top).
static void drawIndices(Node* n, long long& counter, std::unordered_map<const Node*, long long>& out) {
    auto kids = n->childrenInDrawOrder();
    size_t i = 0;
    // Children with negative z are drawn behind their parent, so they are numbered first. For a
    // parent with leaf children at z -1, 0 and 2 the indices are 0 for the first child, 1 for the
    // parent, then 2 and 3. This relies on the children arriving sorted by z.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawIndices(kids[i], counter, out);
    out[n] = counter++;
    for (; i < kids.size(); ++i) drawIndices(kids[i], counter, out);
}

std::vector<std::shared_ptr<EventListener>> EventDispatcher::activeListeners(EventListener::Kind kind) {
    std::vector<std::shared_ptr<EventListener>> v;
    for (auto& l : listeners_)
        if (l->kind() == kind && usable(*l)) v.push_back(l);
    // With fewer than two listeners there is nothing to sort, which saves walking the whole scene.
    if (v.size() < 2) return v;
    std::unordered_map<const Node*, long long> idx;
    long long counter = 0;
    if (Scene* s = Director::getInstance()->getRunningScene()) drawIndices(s, counter, idx);
    std::stable_sort(v.begin(), v.end(), [&](const auto& a, const auto& b) {
        // A node without an index counts as -1 and sorts behind all drawn ones. The count() test
        // keeps operator[] from inserting a 0 for it.
        long long ia = idx.count(a->node_) ? idx[a->node_] : -1,
                  ib = idx.count(b->node_) ? idx[b->node_] : -1;
        // Top-most first; listeners of one node in the order they were added.
        return ia != ib ? ia > ib : a->order_ < b->order_;
    });
    return v;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location, Vec2 viewLocation) {
    dispatchTouches(phase, {TouchPoint{id, location, viewLocation}});
}

// Returns the touch if the all-at-once listeners should still see it, or null if it was swallowed,
// its event was stopped or the id is outside 0 to 15.
std::shared_ptr<Touch> EventDispatcher::dispatchOneByOne(TouchPhase phase, const TouchPoint& point) {
    int id = point.id;
    if (id < 0 || id > 15) return nullptr;
    // Touch objects are created on first use and kept per id, so a later phase finds the location
    // stored by the one before.
    if (touches_.size() <= size_t(id)) touches_.resize(id + 1);
    if (!touches_[id]) touches_[id] = std::make_shared<Touch>();
    // A copy of the shared pointer: a handler may call removeAllEventListeners(), which clears
    // touches_, while this touch is still in use.
    auto touch = touches_[id];
    touch->setTouchInfo(id, point.location, point.viewLocation, phase == TouchPhase::Began);
    // A new touch voids claims left over from an earlier one with this id whose end never came.
    if (phase == TouchPhase::Began)
        for (auto& l : listeners_)
            if (l->kind() == EventListener::Kind::TouchOneByOne)
                static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_.erase(id);

    Event event(Event::Type::Touch);
    bool swallowed = false;
    auto oneByOne = activeListeners(EventListener::Kind::TouchOneByOne);
    for (auto& base : oneByOne) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
        // An earlier handler in this loop may have removed the listener.
        if (!l->registered_) continue;
        event.setCurrentTarget(l->node_);
        if (phase == TouchPhase::Began) {
            bool claimed = l->onTouchBegan ? l->onTouchBegan(touch.get(), &event) : false;
            // The handler may have unregistered its own listener; then it gets no claim and
            // swallows nothing.
            if (claimed && l->registered_) {
                l->claimed_.insert(id);
                if (l->swallow_) swallowed = true;
            }
        } else {
            // Phases after Began reach only listeners that claimed this id.
            if (!l->claimed_.count(id)) continue;
            // The claim is dropped before the end handler runs, so it is already gone whatever the
            // handler does.
            if (phase != TouchPhase::Moved) l->claimed_.erase(id);
            if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(touch.get(), &event);
            if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(touch.get(), &event);
            if (phase == TouchPhase::Cancelled && l->onTouchCancelled)
                l->onTouchCancelled(touch.get(), &event);
            if (l->swallow_) swallowed = true;
        }
        // A swallowing listener hides the touch from all listeners below it. One that claims
        // without swallowing lets the loop go on, so several listeners can hold the same id.
        if (swallowed || event.isStopped()) break;
    }
    // Claims of listeners that did not get this phase (e.g. listener paused mid-touch) end with it.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        for (auto& l : listeners_)
            if (l->kind() == EventListener::Kind::TouchOneByOne)
                static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_.erase(id);
    if (swallowed || event.isStopped()) return nullptr;
    return touch;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    std::vector<std::shared_ptr<Touch>> left;
    for (const TouchPoint& p : points) {
        // Checked for every point, since a handler may disable the dispatcher in mid-batch.
        // Returning here also skips the all-at-once pass for points already collected.
        if (!enabled_) return;
        if (auto t = dispatchOneByOne(phase, p)) left.push_back(std::move(t));
    }
    if (left.empty()) return;

    // Handlers get raw pointers; left keeps the touches alive until the loop is done.
    std::vector<Touch*> list;
    for (auto& t : left) list.push_back(t.get());
    // One event is shared by all listeners here, so stopping it ends the delivery of the whole
    // batch.
    Event event(Event::Type::Touch);
    for (auto& base : activeListeners(EventListener::Kind::TouchAllAtOnce)) {
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(base.get());
        if (!l->registered_) continue;
        event.setCurrentTarget(l->node_);
        const EventListenerTouchAllAtOnce::Handler* h = nullptr;
        switch (phase) {
            case TouchPhase::Began:
                h = &l->onTouchesBegan;
                break;
            case TouchPhase::Moved:
                h = &l->onTouchesMoved;
                break;
            case TouchPhase::Ended:
                h = &l->onTouchesEnded;
                break;
            case TouchPhase::Cancelled:
                h = &l->onTouchesCancelled;
                break;
        }
        if (*h) (*h)(list, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (!enabled_) return;
    Event event(Event::Type::Keyboard);
    for (auto& base : activeListeners(EventListener::Kind::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(base.get());
        if (!l->registered_) continue;
        event.setCurrentTarget(l->node_);
        // Taken by reference from the listener, which the snapshot keeps alive during the call.
        auto& h = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (h) h(code, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace pn
