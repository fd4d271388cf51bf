// Timers and per-frame updates. Each frame runs the per-frame updates first, then the timers that
// are due. A timer accumulates time only while its node is running, from the frame after the one
// in which it was scheduled; schedule-once fires on the first frame at which the accumulated time
// reaches the delay.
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
    void schedule(std::function<void(float)> fn, Node* target, float interval, bool once, const std::string& key);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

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
