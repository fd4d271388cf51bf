// Timers, per-frame updates, the order of work within a frame, and stopped animation.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/scheduler.h"
#include "engine_test_support.h"

namespace pn::test {
namespace {

// A node that counts its updates and sums their time steps. The sum is a double, so that adding
// many float steps loses little. The optional hook runs after the counting, and it may unschedule
// the update it is called from.
class Ticker : public Node {
  public:
    static Ticker* create() { return make<Ticker>(); }
    void update(float dt) override {
        ++calls;
        total += dt;
        if (onUpdate) onUpdate();
    }
    int calls = 0;
    double total = 0;
    std::function<void()> onUpdate;
};

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, ScheduleOnceFiresOnTheFirstFrameThatReachesTheDelay) {
    struct Case {
        float delay;
        int frame;  // counting the first frame after scheduling as 1
    };
    // A frame lasts 1/60 s. Delays of 0 and of one frame both fire on frame 1, while 0.02 s is 1.2
    // frames and so waits for frame 2. 0.5 s is exactly 30 frames, so a rounding slip in the
    // summed time would show up as 31.
    const Case cases[] = {{0, 1}, {1.0f / 60, 1}, {0.02f, 2}, {0.5f, 30}, {1, 60}, {3, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        Node* n = addNode();
        std::vector<int> fired;
        // Between frames the counter already holds the number the next frame will have, so that
        // frame computes as 1.
        int first = currentFrame();
        n->scheduleOnce([&](float) { fired.push_back(currentFrame() - first + 1); }, c.delay, "once");
        EXPECT_TRUE(n->isScheduled("once"));
        // The 30 frames beyond the expected one would expose a second firing as an extra entry in
        // the list.
        frames(c.frame + 30);
        EXPECT_EQ(fired, std::vector<int>{c.frame});
        EXPECT_FALSE(n->isScheduled("once"));
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, TimerAndDelayActionSetUpBeforeTheSceneRunsFireTogether) {
    // As a scene's init does: schedule and run actions, then the scene is shown.
    Scene* next = Scene::create();
    Node* layer = Node::create();
    next->addChild(layer);
    int timerFrame = 0, actionFrame = 0, entered = 0;
    layer->scheduleOnce([&](float) { timerFrame = currentFrame(); }, 3, "t");
    layer->runAction(Sequence::create(DelayTime::create(3),
                                      CallFunc::create([&] { actionFrame = currentFrame(); }), nullptr));
    Director::getInstance()->replaceScene(next);
    // The swap waits for the next frame, and this is that frame's number. The 3 s must count from
    // here, not from when the timer was set up.
    entered = currentFrame();
    frames(200);
    ASSERT_TRUE(next->isRunning());
    EXPECT_EQ(timerFrame - entered + 1, 180) << "3 s = the 180th frame of the scene";
    EXPECT_EQ(actionFrame, timerFrame);
}

// 0.05 s is three frames. A set-up done before a frame's actions, between frames or on input,
// already gets that frame's time and fires two frames later. From an action onward, counting
// starts with the next frame, hence three. An update runs before the timers of its own frame, so a
// timer that began counting at once would fire a frame ahead of the action set up beside it.
TEST_F(SchedulerTest, TimerAndActionSetUpTogetherFireTogetherWhereverSetUp) {
    enum class From { BetweenFrames, Input, ActionCallBack, Update, TimerCallBack };
    struct Case {
        const char* name;
        From from;
        int fires;  // frames after the one that ran the set-up
    };
    const Case cases[] = {
        {"between frames", From::BetweenFrames, 2},
        {"input", From::Input, 2},
        {"an action's call-back", From::ActionCallBack, 3},
        {"an update", From::Update, 3},
        {"a timer", From::TimerCallBack, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = Ticker::create();
        t->setContentSize(Size(640, 1136));
        scene->addChild(t);
        int setupFrame = 0, timerFrame = 0, actionFrame = 0;
        // The call-backs write to locals of this loop pass, so they must have fired or been
        // removed with the node before the pass ends.
        auto setup = [&, t] {
            setupFrame = currentFrame();
            t->scheduleOnce([&](float) { timerFrame = currentFrame(); }, 0.05f, "k");
            t->runAction(Sequence::create(DelayTime::create(0.05f),
                                          CallFunc::create([&] { actionFrame = currentFrame(); }), nullptr));
        };
        switch (c.from) {
            case From::BetweenFrames:
                setup();
                break;
            case From::Input: {
                auto* l = EventListenerTouchOneByOne::create();
                l->onTouchBegan = [&](Touch*, Event*) {
                    setup();
                    // Returning false leaves the touch unclaimed, so no matching end of touch has
                    // to be queued.
                    return false;
                };
                Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, t);
                queueTouch(TouchPhase::Began, 10, 10);
                break;
            }
            case From::ActionCallBack:
                t->runAction(CallFunc::create(setup));
                break;
            case From::Update:
                t->onUpdate = [&, t] {
                    // Without this the set-up would run again each frame, replacing the timer
                    // under "k" and moving the set-up frame along.
                    t->unscheduleUpdate();
                    setup();
                };
                t->scheduleUpdate();
                break;
            case From::TimerCallBack:
                // The key differs from "k", so the timer set up inside does not replace the one
                // that is running.
                t->scheduleOnce([&](float) { setup(); }, 0, "setup");
                break;
        }
        frames(10);
        EXPECT_EQ(timerFrame - setupFrame, c.fires);
        EXPECT_EQ(actionFrame, timerFrame);
        t->removeFromParent();
    }
}

// Steps of 0.125 s are exact in binary. The interval of 0.3 s is passed at 0.375 s on frame 3, and
// the 0.075 s left over counts towards the next firing. The due times 0.6, 0.9 and 1.2 s therefore
// fall on frames 5, 8 and 10. Dropping the leftover would give 3, 6, 9.
TEST_F(SchedulerTest, RepeatingTimerCarriesLeftoverTime) {
    Node* n = addNode();
    std::vector<int> fired;
    int first = currentFrame();
    n->schedule([&](float) { fired.push_back(currentFrame() - first + 1); }, 0.3f, "tick");
    frames(10, 0.125f);
    EXPECT_EQ(fired, (std::vector<int>{3, 5, 8, 10}));
}

TEST_F(SchedulerTest, TimerThatReschedulesItselfRunsAgainAfterItsDelay) {
    Node* n = addNode();
    std::vector<int> fired;
    int first = currentFrame();
    // The function captures itself by reference, so it has to outlive its timers. It schedules
    // under the key that is just firing, and clearing that key after the call-back would lose the
    // new timer.
    std::function<void(float)> again = [&](float) {
        fired.push_back(currentFrame() - first + 1);
        // A fourth run would fall on frame 120, which is still within the frames played, so this
        // limit is what ends the chain.
        if (fired.size() < 3) n->scheduleOnce(again, 0.5f, "chain");
    };
    n->scheduleOnce(again, 0.5f, "chain");
    frames(120);
    EXPECT_EQ(fired, (std::vector<int>{30, 60, 90}));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesTheEarlierTimer) {
    Node* n = addNode();
    std::vector<std::string> fired;
    n->scheduleOnce([&](float) { fired.push_back("first"); }, 0.5f, "k");
    n->scheduleOnce([&](float) { fired.push_back("second"); }, 1.0f, "k");
    n->scheduleOnce([&](float) { fired.push_back("other"); }, 0.25f, "other");
    n->unschedule("other");
    // Long enough for all three original due frames, 15, 30 and 60, so a timer that was replaced
    // or unscheduled would have had its chance to fire.
    frames(90);
    EXPECT_EQ(fired, std::vector<std::string>{"second"});
}

TEST_F(SchedulerTest, TimerUnscheduledByAnotherInTheSameFrameDoesNotFire) {
    Node* n = addNode();
    int second = 0;
    // Both timers are due on frame 30 and "a" was set up first. A scheduler that gathered the due
    // timers and ran them without checking again would still call "b".
    n->scheduleOnce([&](float) { n->unschedule("b"); }, 0.5f, "a");
    n->scheduleOnce([&](float) { ++second; }, 0.5f, "b");
    frames(60);
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerTest, PerFrameUpdateRunsEveryFrameWithTheFrameTime) {
    auto* t = Ticker::create();
    scene->addChild(t);
    t->scheduleUpdate();
    t->scheduleUpdate();  // twice is still once a frame
    frames(60);
    EXPECT_EQ(t->calls, 60);
    EXPECT_NEAR(t->total, 1.0, 1e-5);
    t->unscheduleUpdate();
    frames(10);
    EXPECT_EQ(t->calls, 60);
}

TEST_F(SchedulerTest, UnscheduleAllCallbacksLeavesActionsRunning) {
    auto* t = Ticker::create();
    scene->addChild(t);
    t->scheduleUpdate();
    int timers = 0;
    bool actionCallBack = false;
    t->scheduleOnce([&](float) { ++timers; }, 1, "once");
    t->schedule([&](float) { ++timers; }, 0.25f, "repeat");
    // "Wait 2 s, then call X" run on the layer is an action, not a timer.
    t->runAction(
        Sequence::create(DelayTime::create(2), CallFunc::create([&] { actionCallBack = true; }), nullptr));
    t->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Six frames are 0.1 s, less than the 0.25 s interval, so no timer has fired yet and the count
    // must still be 0 at the end.
    frames(6);
    int updates = t->calls;
    t->unscheduleAllCallbacks();
    // This brings the total to 156 frames, or 2.6 s, past the end of both the 2 s wait and the
    // move.
    frames(150);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(t->calls, updates);
    EXPECT_FALSE(t->isScheduled("once"));
    EXPECT_TRUE(actionCallBack);
    EXPECT_NEAR(t->getPositionX(), 60, 1e-3);
}

TEST_F(SchedulerTest, TimersOfNodesOutsideTheRunningSceneDoNotAdvance) {
    // The node has no parent to keep it alive, so the test holds it.
    auto outside = retain(Node::create());
    int fired = 0;
    outside->scheduleOnce([&](float) { ++fired; }, 1, "k");
    frames(120);
    EXPECT_EQ(fired, 0);
    // The 2 s spent outside count for nothing, and the whole delay of 60 frames starts here.
    scene->addChild(outside.get());
    frames(59);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, RemovedNodeLosesItsTimersAndUpdate) {
    auto* t = Ticker::create();
    scene->addChild(t);
    // Keeps the node alive between its removal and its return.
    auto keep = retain(t);
    t->scheduleUpdate();
    int fired = 0;
    t->scheduleOnce([&](float) { ++fired; }, 0.5f, "k");
    // The timer is due on frame 30, so it is still pending when the node is removed.
    frames(10);
    t->removeFromParent();
    int updates = t->calls;
    scene->addChild(t);  // coming back does not revive what cleanup ended
    frames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(t->calls, updates);
}

TEST_F(SchedulerTest, WorkWithinAFrameRunsInOrder) {
    // Input, then actions, then per-frame updates, then due timers.
    std::vector<std::string> order;
    auto* t = Ticker::create();
    t->setContentSize(Size(640, 1136));
    scene->addChild(t);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        order.push_back("input");
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, t);
    t->runAction(CallFunc::create([&] { order.push_back("action"); }));
    t->onUpdate = [&] { order.push_back("update"); };
    t->scheduleUpdate();
    t->scheduleOnce([&](float) { order.push_back("timer"); }, 0, "k");
    // Queued last yet expected first, because the order comes from the frame and not from the
    // set-up.
    queueTouch(TouchPhase::Began, 100, 100);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "action", "update", "timer"}));
}

TEST_F(SchedulerTest, NoTimePassesWhileTheAnimationIsStopped) {
    Node* n = addNode();
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 1, "k");
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    frames(30);
    auto* d = Director::getInstance();
    uint64_t frame = d->frameCount();
    double time = d->time();
    d->stopAnimation();
    // Ten seconds' worth of calls, which would finish both the timer and the move if time still
    // passed.
    frames(600);
    EXPECT_EQ(d->frameCount(), frame);
    EXPECT_EQ(d->time(), time);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    d->startAnimation();
    // 30 frames before the stop and 29 after make 59, one short of the 1 s delay.
    frames(29);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
}

TEST_F(SchedulerTest, EndingTheProgramStopsTheLoopAfterTheCurrentFrame) {
    Node* n = addNode();
    auto* d = Director::getInstance();
    bool timerRan = false;
    // Both delays end on frame 6. Actions run before timers, so the timer's turn comes after the
    // program was told to end.
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([d] { d->end(); }), nullptr));
    n->scheduleOnce([&](float) { timerRan = true; }, 0.1f, "same frame");
    frames(6);
    EXPECT_TRUE(d->hasEnded());
    EXPECT_TRUE(timerRan) << "the rest of the frame still runs";
    uint64_t f = d->frameCount();
    frames(10);
    EXPECT_EQ(d->frameCount(), f);
}

}  // namespace
}  // namespace pn::test
