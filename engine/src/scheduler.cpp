/*
 * Keeps two lists for nodes, per-frame updates and timed call-backs, and runs them from runUpdates
 * and runTimers. Entries do not keep their node alive; the raw address beside the reference serves
 * for matching. Removal marks an entry dead and the run functions erase it after their loop, so a
 * call-back can unschedule entries while a list is being walked.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/node.h"

namespace pn {

namespace {
constexpr double kEps = 1e-7;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target) return;
    // A new node can get the address of a freed one, so an expired entry does not count as already
    // scheduled.
    for (auto& u : updates_)
        if (!u.dead && u.raw == target && !u.target.expired()) return;
    updates_.push_back({retain(target), target, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_)
        if (u.raw == target) u.dead = true;
}

void Scheduler::schedule(std::function<void(float)> fn, Node* target, float interval, bool once,
                         const std::string& key) {
    if (!target || !fn) return;
    // Scheduling a key again replaces the earlier timer.
    unschedule(key, target);
    auto t = std::make_shared<Timer>();
    t->target = retain(target);
    t->raw = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval < 0 ? 0 : interval;
    t->once = once;
    t->addedFrame = frame_;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    for (auto& t : timers_)
        if (t->raw == target && t->key == key) t->dead = true;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& t : timers_)
        if (t->raw == target) t->dead = true;
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (auto& t : timers_)
        if (!t->dead && t->raw == target && t->key == key && !t->target.expired()) return true;
    return false;
}

void Scheduler::runUpdates(float dt) {
    size_t n = updates_.size();
    // Indexing survives update() adding entries, which may move the vector's storage. Since n is
    // fixed beforehand, those entries wait for the next call.
    for (size_t i = 0; i < n && i < updates_.size(); ++i) {
        if (updates_[i].dead) continue;
        auto node = updates_[i].target.lock();
        if (!node) {
            updates_[i].dead = true;
            continue;
        }
        if (node->isRunning()) node->update(dt);
    }
    std::erase_if(updates_, [](const Update& u) { return u.dead || u.target.expired(); });
}

void Scheduler::runTimers(float dt) {
    // The copy shares its Timer objects with timers_, so a timer unscheduled by an earlier
    // call-back is seen as dead here.
    auto snapshot = timers_;
    for (auto& t : snapshot) {
        if (t->dead) continue;
        // Scheduled during this frame's timed work: it counts from the next frame.
        if (t->addedFrame >= frame_) continue;
        auto node = t->target.lock();
        if (!node) {
            t->dead = true;
            continue;
        }
        if (!node->isRunning()) continue;
        t->elapsed += dt;
        // With interval 0.5 and elapsed 0.6 the call-back gets 0.6 and 0.1 carries over. A timer
        // fires at most once per pass.
        if (t->elapsed + kEps >= t->interval) {
            double e = t->elapsed;
            if (t->once) {
                t->dead = true;
            } else {
                t->elapsed = t->interval > 0 ? std::max(0.0, t->elapsed - t->interval) : 0;
            }
            auto fn = t->fn;  // the call-back may unschedule or reschedule this key
            fn(float(e));
        }
    }
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->dead; });
}

void Scheduler::clear() {
    timers_.clear();
    updates_.clear();
}

}  // namespace pn
