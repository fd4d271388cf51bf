// Touch and keyboard events.
//
// Listeners tied to a node (scene-graph priority) are visited from the node drawn on top down to
// the bottom; every one-by-one listener comes before any all-at-once listener. A one-by-one
// listener claims a touch by returning true from onTouchBegan; only claimed touches send it moved
// and ended; a swallowing listener's claimed touch reaches no later listener and is taken out of
// the all-at-once list. A touch that begins voids claims of its id whose end never arrived.
// Listeners are skipped while disabled, while their node is paused, and while their node is not in
// the running scene. Visibility does not matter.
#pragma once

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace pn {

class Node;

class Touch : public Object {
  public:
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }  // design points, origin bottom left
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const { return viewLocation_; }  // pixels, origin top left

    void setTouchInfo(int id, Vec2 location, Vec2 viewLocation, bool begin);

  private:
    int id_ = 0;
    Vec2 location_, previous_, start_, viewLocation_;
};

class Event {
  public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getCurrentTarget() const { return target_; }
    void setCurrentTarget(Node* n) { target_ = n; }

  private:
    Type type_;
    bool stopped_ = false;
    Node* target_ = nullptr;
};

enum class KeyCode : int {
    NONE = 0,
    BACK = 6,
    ESCAPE = 6,
};

class EventListener : public Object {
  public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard };
    explicit EventListener(Kind k) : kind_(k) {}
    Kind kind() const { return kind_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

  private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    std::weak_ptr<Node> nodeRef_;
    uint64_t order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
  public:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    static EventListenerTouchOneByOne* create() { return make<EventListenerTouchOneByOne>(); }
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::unordered_set<int> claimed_;
};

class EventListenerTouchAllAtOnce : public EventListener {
  public:
    EventListenerTouchAllAtOnce() : EventListener(Kind::TouchAllAtOnce) {}
    static EventListenerTouchAllAtOnce* create() { return make<EventListenerTouchAllAtOnce>(); }
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
  public:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
    static EventListenerKeyboard* create() { return make<EventListenerKeyboard>(); }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger's position in a phase: design point and view pixel.
struct TouchPoint {
    int id = 0;
    Vec2 location, viewLocation;
};

class EventDispatcher {
  public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    bool isPaused(const Node* node) const { return paused_.count(node) != 0; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    // Delivers one touch phase (design point, view pixel) to the running scene's listeners.
    void dispatchTouch(TouchPhase phase, int id, Vec2 location, Vec2 viewLocation);
    // Several fingers in one phase: each goes through the one-by-one listeners on its own, and
    // those no one-by-one listener swallowed reach each all-at-once listener in one list, in the
    // order given.
    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void dispatchKey(KeyCode code, bool pressed);
    size_t listenerCount() const { return listeners_.size(); }
    // Forgets a node that is going away (its listeners and pause mark).
    void nodeDestroyed(const Node* node);

  private:
    struct Ordered {
        EventListener* listener;
        long long drawIndex;
    };
    std::vector<std::shared_ptr<EventListener>> activeListeners(EventListener::Kind kind);
    // The one-by-one listeners' share of one finger; its touch when it is left for the all-at-once
    // listeners, else null.
    std::shared_ptr<Touch> dispatchOneByOne(TouchPhase phase, const TouchPoint& point);
    bool usable(const EventListener& l) const;

    std::vector<std::shared_ptr<EventListener>> listeners_;
    std::unordered_set<const Node*> paused_;
    std::vector<std::shared_ptr<Touch>> touches_;  // by id
    bool enabled_ = true;
    uint64_t nextOrder_ = 0;
};

}  // namespace pn
