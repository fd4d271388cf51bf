// Timers and per-frame updates. Each frame runs the per-frame updates first, then the timers that
// are due. A timer accumulates time only while its node is running. Like an action, it counts the
// frame in which it was scheduled when that happened before the frame's timed work began (between
// frames or from input), and starts with the next frame when it was scheduled from an action's
// call-back, an update or another timer, so a timer and an action set up together end together.
// schedule-once fires on the first frame at which the accumulated time reaches the delay; a
// repeating timer carries the time past its interval into the next round.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pn {

class Node;

class Scheduler {
  public:
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // repeat: 0 = once, otherwise forever.
    void schedule(std::function<void(float)> fn, Node* target, float interval, bool once,
                  const std::string& key);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

    // Marks the start of a frame's timed work (after input): timers scheduled from now on start
    // counting with the next frame.
    void beginFrame() { ++frame_; }
    void runUpdates(float dt);
    void runTimers(float dt);
    void clear();
    size_t timerCount() const { return timers_.size(); }

  private:
    struct Timer {
        std::weak_ptr<Node> target;
        const Node* raw = nullptr;
        std::string key;
        std::function<void(float)> fn;
        double interval = 0, elapsed = 0;
        bool once = true;
        bool dead = false;
        uint64_t addedFrame = 0;
    };
    struct Update {
        std::weak_ptr<Node> target;
        const Node* raw = nullptr;
        bool dead = false;
    };
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<Update> updates_;
    uint64_t frame_ = 0;
};

}  // namespace pn
