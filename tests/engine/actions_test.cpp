// Timed actions: timing across frames, composites, easing, movement, counts and waiting.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/progress_timer.h"
#include "engine/texture.h"
#include "engine_test_support.h"

namespace pn::test {
namespace {

// Steps engine actions through simulated frames and checks the state they leave on a node. A
// typical test adds a node, starts an action with runAction, advances time with frames(count, dt)
// and reads back position, rotation or the count of running actions. The default step is a
// sixtieth of a second, so 30 frames make half a second; a longer dt puts the end of an action
// inside a frame or exactly on its edge. Table tests build a new action and node per row and
// remove the node afterwards, so one row cannot disturb the next. Positions are compared within
// kTol because progress is computed in floats.
constexpr float kTol = 1e-3f;

// The do/while wrapper makes the two checks one statement, so the macro also works as an unbraced
// branch. Both checks are non-fatal, so a wrong x does not hide a wrong y. The node argument is
// evaluated twice and must have no side effects.
#define EXPECT_POS(node, ex, ey)                                \
    do {                                                        \
        EXPECT_NEAR((node)->getPositionX(), (ex), kTol) << "x"; \
        EXPECT_NEAR((node)->getPositionY(), (ey), kTol) << "y"; \
    } while (0)

class ActionsTest : public EngineTest {};

// ---------------- timing ----------------

TEST_F(ActionsTest, SequenceOfTwoHalfSecondMovesEndsAtOneSecond) {
    Node* n = addNode();
    n->runAction(
        Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100)), nullptr));
    // 15 frames are 0.25 s, half of the first move, so x is 50 and y has not begun to change.
    frames(15);
    EXPECT_POS(n, 50, 0);
    frames(15);  // 30 frames: the first move ends exactly here
    EXPECT_POS(n, 100, 0);
    frames(15);
    EXPECT_POS(n, 100, 50);
    frames(14);
    // One frame short of the full second the sequence must still be counted; together with the
    // check after frame 60 this pins the end to a single frame.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1) << "still running after 59 frames";
    frames(1);
    EXPECT_POS(n, 100, 100);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0) << "done after 60 frames";
}

TEST_F(ActionsTest, SequenceCarriesLeftoverTimeIntoTheNextAction) {
    // Frames of 0.3 s: the second move gets the 0.1 s the first one did not use.
    Node* n = addNode();
    n->runAction(
        Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100)), nullptr));
    // Frame 1 is 0.3/0.5 of the first move, x = 60. Frame 2 reaches 0.6 s, so the second move has
    // run 0.1/0.5, y = 20. Frame 3 gives it 0.4/0.5, y = 80. Frame 4 reaches 1.2 s, and the 0.2 s
    // too many must not push y past 100.
    const Vec2 expected[] = {{60, 0}, {100, 20}, {100, 80}, {100, 100}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        frames(1, 0.3f);
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_POS(n, expected[i].x, expected[i].y);
    }
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestAction) {
    Node* n = addNode();
    n->runAction(Spawn::create(MoveBy::create(1.0f, Vec2(100, 0)), RotateBy::create(0.5f, 90), nullptr));
    // At 0.5 s the rotation has just ended while the move is half done, so the spawn has to keep
    // stepping one part and leave the other alone.
    frames(30);
    EXPECT_NEAR(n->getRotation(), 90, kTol);
    EXPECT_POS(n, 50, 0);
    frames(29);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    EXPECT_NEAR(n->getRotation(), 90, kTol) << "a finished part stays where it ended";
    frames(1);
    EXPECT_POS(n, 100, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatsRestartTheirInnerActionWithCarryOver) {
    // Frames of 0.2 s over 0.5 s cycles: without carry-over the third frame would show 10, not 12.
    struct Case {
        const char* name;
        // A factory rather than an action, so the action is created only when its row runs.
        std::function<Action*()> make;
        std::vector<float> x;  // after each frame
        int runningAtEnd;
    };
    // At frame 3, 0.6 s is one full cycle of 10 plus 0.1/0.5 of the next, giving 12. Three repeats
    // end at 1.5 s, inside frame 8, so that frame stops at 30 instead of 32 and frame 9 shows the
    // node staying there. The endless row goes on to 32, 36 and 40.
    const Case cases[] = {
        {"repeat 3",
         [] { return Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3); },
         {4, 8, 12, 16, 20, 24, 28, 30, 30},
         0},
        {"repeat forever",
         [] { return RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))); },
         {4, 8, 12, 16, 20, 24, 28, 32, 36, 40},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->runAction(c.make());
        for (size_t i = 0; i < c.x.size(); ++i) {
            frames(1, 0.2f);
            EXPECT_NEAR(n->getPositionX(), c.x[i], kTol) << "frame " << i + 1;
        }
        EXPECT_EQ(n->getNumberOfRunningActions(), c.runningAtEnd);
        // The endless repeat is still running here; taking its node out of the scene keeps it from
        // being stepped during later rows.
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, CallBacksFireAtTheRightFrame) {
    struct Case {
        const char* name;
        // Takes the recording callback and places it inside the action, so a row decides where in
        // the timeline it is called.
        std::function<Action*(std::function<void()>)> make;
        std::vector<int> fired;  // frames, counting the action's first frame as 1
        int run;                 // frames to run
        float dt;
    };
    const Case cases[] = {
        {"delay 1 s then call",
         [](auto rec) { return Sequence::create(DelayTime::create(1), CallFunc::create(rec), nullptr); },
         {60},
         120,
         kDt},
        {"delay 3 s then call",
         [](auto rec) { return Sequence::create(DelayTime::create(3), CallFunc::create(rec), nullptr); },
         {180},
         200,
         kDt},
        {"call, then every half second",
         [](auto rec) {
             // The first call has nothing before it and fires in frame 1. That frame already
             // spends its dt on the delay, so the next calls come in frames 30 and 60, not 31 and
             // 61.
             return Sequence::create(CallFunc::create(rec), DelayTime::create(0.5f), CallFunc::create(rec),
                                     DelayTime::create(0.5f), CallFunc::create(rec), nullptr);
         },
         {1, 30, 60},
         90,
         kDt},
        {"nested sequences",
         [](auto rec) {
             // The inner sequence ends at 0.25 s, frame 15, and the outer delay counts from there,
             // which puts the second call in frame 30.
             return Sequence::create(
                 Sequence::create(DelayTime::create(0.25f), CallFunc::create(rec), nullptr),
                 DelayTime::create(0.25f), CallFunc::create(rec), nullptr);
         },
         {15, 30},
         60,
         kDt},
        {"inside a spawn",
         [](auto rec) {
             // The inner sequence keeps its own clock beside the longer delay, so the call comes
             // at 0.5 s, not when the whole spawn ends.
             return Spawn::create(DelayTime::create(1),
                                  Sequence::create(DelayTime::create(0.5f), CallFunc::create(rec), nullptr),
                                  nullptr);
         },
         {30},
         90,
         kDt},
        {"repeat forever keeps the leftover time",
         [](auto rec) {
             // Cycles end at 0.3, 0.6, 0.9 and 1.2 s, while frames end at multiples of 0.125 s.
             // The first frames to reach those times are 3 (0.375), 5 (0.625), 8 (1.0) and 10
             // (1.25). Dropping the leftover would make each cycle three whole frames long, with
             // calls at 3, 6 and 9.
             return RepeatForever::create(
                 Sequence::create(DelayTime::create(0.3f), CallFunc::create(rec), nullptr));
         },
         {3, 5, 8, 10},
         10,
         0.125f},
        {"repeat n keeps the leftover time",
         [](auto rec) {
             // Same call times as the endless row, but limited to four cycles; running 20 frames
             // shows that no fifth call follows, which would be due at 1.5 s in frame 12.
             return Repeat::create(Sequence::create(DelayTime::create(0.3f), CallFunc::create(rec), nullptr),
                                   4);
         },
         {3, 5, 8, 10},
         20,
         0.125f},
        // A cycle that starts exactly at the end of a frame starts within that frame.
        {"sequence: next call at a frame boundary",
         [](auto rec) {
             // The first delay uses up frame 1 exactly, leaving no time over, yet the second call
             // still belongs to frame 1. The second delay ends with frame 2, so the third call is
             // there.
             return Sequence::create(CallFunc::create(rec), DelayTime::create(0.25f), CallFunc::create(rec),
                                     DelayTime::create(0.25f), CallFunc::create(rec), nullptr);
         },
         {1, 1, 2},
         4,
         0.25f},
        {"repeat n: next cycle at a frame boundary",
         [](auto rec) {
             // Cycles start at 0, 0.25 and 0.5 s, the last two exactly at the ends of frames 1 and
             // 2. The third delay then ends in frame 3 without another call.
             return Repeat::create(Sequence::create(CallFunc::create(rec), DelayTime::create(0.25f), nullptr),
                                   3);
         },
         {1, 1, 2},
         4,
         0.25f},
        {"repeat forever: next cycle at a frame boundary",
         [](auto rec) {
             // The start at 0.75 s, the end of frame 3, counts too, so three frames give four
             // calls.
             return RepeatForever::create(
                 Sequence::create(CallFunc::create(rec), DelayTime::create(0.25f), nullptr));
         },
         {1, 1, 2, 3},
         3,
         0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        std::vector<int> fired;
        // Read before the action is run. The counter still has this value while the first frame is
        // stepped, so the + 1 below makes that frame number 1.
        int first = currentFrame();
        n->runAction(c.make([&] { fired.push_back(currentFrame() - first + 1); }));
        frames(c.run, c.dt);
        // Compares the whole list, so a missing, extra or doubled call fails as well as one in the
        // wrong frame.
        EXPECT_EQ(fired, c.fired);
        // The callback refers to the local fired and first, so its action must be out of the scene
        // before this iteration ends; an endless repeat would otherwise keep using them in later
        // rows.
        n->removeFromParent();
    }
}

// With no duration there is no elapsed/duration ratio to work with, so each action must go
// straight to its end state within one frame and then drop out of the count.
TEST_F(ActionsTest, ZeroDurationsFinishOnTheFirstStep) {
    struct Case {
        const char* name;
        std::function<Action*(Node*, int*)> make;
        // Gets the node and the call count after one frame. The comparisons are exact, because a
        // finished action should land on its target value and not merely near it.
        std::function<bool(Node*, int)> done;
    };
    const Case cases[] = {
        {"move-to", [](Node*, int*) { return MoveTo::create(0, Vec2(5, 6)); },
         [](Node* n, int) { return n->getPosition() == Vec2(5, 6); }},
        {"move-by", [](Node*, int*) { return MoveBy::create(0, Vec2(5, 6)); },
         [](Node* n, int) { return n->getPosition() == Vec2(5, 6); }},
        {"scale-to", [](Node*, int*) { return ScaleTo::create(0, 3); },
         [](Node* n, int) { return n->getScaleY() == 3; }},
        {"rotate-by", [](Node*, int*) { return RotateBy::create(0, 45); },
         [](Node* n, int) { return n->getRotation() == 45; }},
        {"fade-out", [](Node*, int*) { return FadeOut::create(0); },
         [](Node* n, int) { return n->getOpacity() == 0; }},
        {"delay then call",
         [](Node*, int* c) {
             // The empty delay must hand over within the same step, so the call is already counted
             // after one frame.
             return Sequence::create(DelayTime::create(0), CallFunc::create([c] { ++*c; }), nullptr);
         },
         [](Node*, int c) { return c == 1; }},
        {"sequence of instants",
         [](Node*, int* c) {
             // Two calls and a hidden node together show that all three instant actions ran in one
             // step, including the one in the middle.
             return Sequence::create(CallFunc::create([c] { ++*c; }), Hide::create(),
                                     CallFunc::create([c] { ++*c; }), nullptr);
         },
         [](Node* n, int c) { return c == 2 && !n->isVisible(); }},
        {"spawn",
         [](Node*, int*) {
             // Checking both position and opacity shows that neither part is skipped when the
             // spawn's length is zero.
             return Spawn::create(MoveBy::create(0, Vec2(1, 0)), FadeOut::create(0), nullptr);
         },
         [](Node* n, int) { return n->getPositionX() == 1 && n->getOpacity() == 0; }},
        {"repeat 3", [](Node*, int*) { return Repeat::create(MoveBy::create(0, Vec2(1, 0)), 3); },
         [](Node* n, int) { return n->getPositionX() == 3; }},
        {"eased", [](Node*, int*) { return EaseBackOut::create(MoveTo::create(0, Vec2(7, 0))); },
         [](Node* n, int) { return n->getPositionX() == 7; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        // The callbacks write through a pointer to this local, so it starts at zero for each row
        // and stays alive until the node is removed.
        int count = 0;
        n->runAction(c.make(n, &count));
        frames(1);
        EXPECT_TRUE(c.done(n, count));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
        n->removeFromParent();
    }
}

// ---------------- easing ----------------

TEST(Easing, CurvesAtSamplePoints) {
    struct Case {
        const char* name;
        std::function<float(float)> f;
        float t, expected;
    };
    // The two back curves mirror each other: backOut(t) = 1 - backIn(1 - t), for example 1 -
    // 0.18259 = 0.81741 at t = 0.25. They leave the 0 to 1 range in between but meet 0 and 1 at
    // the ends. rateOut is t to the power 1/rate, so 0.125 at rate 3 gives 0.5; rateIn is t to the
    // power rate, so 0.5 at rate 2 gives 0.25.
    const Case cases[] = {
        {"back-in", ease::backIn, 0, 0},
        {"back-in", ease::backIn, 0.25f, -0.0641365625f},
        {"back-in", ease::backIn, 0.5f, -0.0876975f},
        {"back-in", ease::backIn, 0.75f, 0.1825903125f},
        {"back-in", ease::backIn, 1, 1},
        {"back-out", ease::backOut, 0, 0},
        {"back-out", ease::backOut, 0.25f, 0.8174096875f},
        {"back-out", ease::backOut, 0.5f, 1.0876975f},
        {"back-out", ease::backOut, 0.75f, 1.0641365625f},
        {"back-out", ease::backOut, 1, 1},
        {"ease-out rate 2", [](float t) { return ease::rateOut(t, 2); }, 0.25f, 0.5f},
        {"ease-out rate 3", [](float t) { return ease::rateOut(t, 3); }, 0.125f, 0.5f},
        {"ease-out rate 2.5", [](float t) { return ease::rateOut(t, 2.5f); }, 0.3f, 0.6178008506f},
        {"ease-out rate 1 is linear", [](float t) { return ease::rateOut(t, 1); }, 0.37f, 0.37f},
        {"ease-out rate 2 at 1", [](float t) { return ease::rateOut(t, 2); }, 1, 1},
        {"ease-in rate 2", [](float t) { return ease::rateIn(t, 2); }, 0.5f, 0.25f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.f(c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
}

TEST_F(ActionsTest, EasingReshapesTheWrappedActionAndEndsOnTarget) {
    struct Case {
        const char* name;
        std::function<Action*(Action*)> wrap;
        // Expected x after 0.5 s of a 1 s move by 100, that is 100 times the curve's value at 0.5.
        float atHalf;
    };
    // Back-out is past the target at half time and back-in is behind the start, so the wrapped
    // move must accept progress above 1 and below 0 without clamping it. Ease-out at rate 2 gives
    // the square root of 0.5, hence 70.71.
    const Case cases[] = {
        {"back-out", [](Action* a) { return EaseBackOut::create(a); }, 108.76975f},
        {"back-in", [](Action* a) { return EaseBackIn::create(a); }, -8.76975f},
        {"ease-out 2", [](Action* a) { return EaseOut::create(a, 2); }, 70.710678f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->runAction(c.wrap(MoveBy::create(1, Vec2(100, 0))));
        frames(2, 0.25f);
        EXPECT_NEAR(n->getPositionX(), c.atHalf, kTol);
        // Whatever the curve did on the way, progress at the end is 1, so the move finishes at
        // 100.
        frames(2, 0.25f);
        EXPECT_NEAR(n->getPositionX(), 100, kTol);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
        n->removeFromParent();
    }
}

// ---------------- movement ----------------

TEST_F(ActionsTest, JumpFollowsTheArcOfEachHop) {
    // height * 4 f (1 - f) with f = frac(t * jumps), on top of the straight line.
    Node* n = addNode();
    n->setPosition(10, 20);
    // Two hops of height 50 in one second, so each hop lasts 0.5 s, or four of the 0.125 s steps
    // below.
    n->runAction(JumpBy::create(1, Vec2(80, 40), 50, 2));
    struct Sample {
        float x, y;
    };
    // The sums read as start + straight line + hop height. At t = 0.125 the line adds (10, 5) and
    // the hop adds 50 * 4 * 0.25 * 0.75 = 37.5. At landings f is 0 and only the line remains.
    const Sample expected[] = {
        {10 + 10, 20 + 5 + 37.5f},                       // t = 0.125, f = 0.25
        {10 + 20, 20 + 10 + 50},                         // t = 0.25, top of the first hop
        {10 + 30, 20 + 15 + 37.5f}, {10 + 40, 20 + 20},  // t = 0.5, landed between the hops
        {10 + 50, 20 + 25 + 37.5f}, {10 + 60, 20 + 30 + 50},
        {10 + 70, 20 + 35 + 37.5f}, {10 + 80, 20 + 40},  // end: exactly the delta
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        frames(1, 0.125f);
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_POS(n, expected[i].x, expected[i].y);
    }
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);

    // Starts at (90, 60), where the first jump ended. The target is absolute, so the way to go is
    // (210, -40), and half of it plus the full height of 80 gives (195, 120).
    n->runAction(JumpTo::create(1, Vec2(300, 20), 80, 1));
    frames(2, 0.25f);
    EXPECT_POS(n, 90 + 105, 60 - 20 + 80);  // halfway along, at the top of the single hop
    frames(2, 0.25f);
    EXPECT_POS(n, 300, 20);
}

TEST_F(ActionsTest, RotateToTurnsTheShortWay) {
    struct Case {
        // diff is the signed turn expected, at most half a circle either way.
        float from, to, diff;
    };
    // The difference is reduced by whole turns: 0 to 190 becomes -170, and 720 to 30 becomes 30.
    // An exact half turn goes the positive way whatever the sign of the target, as in 0 to -180
    // and 90 to -90.
    const Case cases[] = {
        {350, 10, 20},  {10, 350, -20}, {0, 180, 180}, {0, -180, 180}, {90, -90, 180},
        {0, 190, -170}, {720, 30, 30},  {-30, 30, 60}, {45, 45, 0},    {-170, 170, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Node* n = addNode();
        n->setRotation(c.from);
        n->runAction(RotateTo::create(1, c.to));
        frames(1, 0.5f);
        EXPECT_NEAR(n->getRotation(), c.from + c.diff / 2, kTol);
        frames(1, 0.5f);
        // The final angle is start plus turn and is not wrapped back: 350 to 10 ends at 370.
        EXPECT_NEAR(n->getRotation(), c.from + c.diff, kTol);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, RotateByIsRelative) {
    Node* n = addNode();
    n->setRotation(30);
    // More than a full turn is kept as given, not shortened to 40 degrees: half way is 30 + 200
    // and the end is 30 + 400.
    n->runAction(RotateBy::create(1, 400));
    frames(1, 0.5f);
    EXPECT_NEAR(n->getRotation(), 230, kTol);
    frames(1, 0.5f);
    EXPECT_NEAR(n->getRotation(), 430, kTol);
}

// Actions on one node each contribute their own movement per step on top of the current position.
// If one wrote an absolute position instead, it would wipe out what the others had added in that
// frame.
TEST_F(ActionsTest, MovesStack) {
    struct Case {
        const char* name;
        Vec2 start;
        // Starts the actions itself instead of returning one, because a row needs several of them
        // running side by side.
        std::function<void(Node*)> run;
        Vec2 half, end;
    };
    const Case cases[] = {
        {"two move-bys add up",
         {10, 10},
         [](Node* n) {
             n->runAction(MoveBy::create(1, Vec2(100, 0)));
             n->runAction(MoveBy::create(1, Vec2(0, 50)));
         },
         {60, 35},
         {110, 60}},
        {"opposite move-bys cancel",
         {300, 40},
         [](Node* n) {
             // Each move is 500 away at half time, but in opposite directions, so the node stays
             // at its start at both samples.
             n->runAction(MoveBy::create(1, Vec2(-1000, 0)));
             n->runAction(MoveBy::create(1, Vec2(1000, 0)));
         },
         {300, 40},
         {300, 40}},
        {"move-to plus move-by",
         {0, 0},
         [](Node* n) {
             // The move-to has y = 0 as its target, yet it must not pull y back while the move-by
             // raises it to 50.
             n->runAction(MoveTo::create(1, Vec2(100, 0)));
             n->runAction(MoveBy::create(1, Vec2(0, 50)));
         },
         {50, 25},
         {100, 50}},
        {"sequence of moves beside a move-by",
         {0, 0},
         [](Node* n) {
             // At 0.5 s the sequence changes from one move to the next; the parallel move-by must
             // pass through that change undisturbed, at y = 50.
             n->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)),
                                           MoveBy::create(0.5f, Vec2(100, 0)), nullptr));
             n->runAction(MoveBy::create(1, Vec2(0, 100)));
         },
         {100, 50},
         {200, 100}},
        {"jump beside a move-by",
         {0, 0},
         [](Node* n) {
             // The jump has no distance of its own, so at half time y is the full hop height of 40
             // and x comes from the move-by alone. At the end the height is back to 0.
             n->runAction(JumpBy::create(1, Vec2(0, 0), 40, 1));
             n->runAction(MoveBy::create(1, Vec2(100, 0)));
         },
         {50, 40},
         {100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->setPosition(c.start);
        c.run(n);
        frames(2, 0.25f);
        EXPECT_POS(n, c.half.x, c.half.y);
        frames(2, 0.25f);
        EXPECT_POS(n, c.end.x, c.end.y);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, MoveToShiftsItsPathWhenCodeDisplacesTheNode) {
    Node* n = addNode();
    n->runAction(MoveTo::create(1, Vec2(100, 0)));
    frames(2, 0.25f);
    EXPECT_POS(n, 50, 0);
    n->setPosition(60, 20);  // displaced by (10, 20)
    // The path was at 75 by now; the displacement of (10, 20) is carried along, giving (85, 20).
    // The move therefore ends at (110, 20), not on its nominal target.
    frames(1, 0.25f);
    EXPECT_POS(n, 85, 20);
    frames(1, 0.25f);
    EXPECT_POS(n, 110, 20);
}

TEST_F(ActionsTest, MoveToStartsFromWhereTheNodeIsWhenItStarts) {
    Node* n = addNode();
    n->runAction(
        Sequence::create(MoveTo::create(0.5f, Vec2(100, 0)), MoveTo::create(0.5f, Vec2(100, 100)), nullptr));
    // The start point is read at the first step, not in runAction, so half of the first move leads
    // from 50 to 75. Starting from 0 would show 50 here.
    n->setPosition(50, 0);  // before the first step
    frames(1, 0.25f);
    EXPECT_POS(n, 75, 0);
    // Now at 0.75 s: the first move ended at (100, 0), and the second took that as its start and
    // is half way up.
    frames(2, 0.25f);
    EXPECT_POS(n, 100, 50);
}

// ---------------- scale, opacity, colour ----------------

TEST_F(ActionsTest, ScaleToAndScaleBy) {
    Node* n = addNode();
    n->setScale(2, 3);
    // The factors multiply the current scale, so the targets are 2 * 1.5 = 3 and 3 * 2 = 6. The
    // way there is linear, which gives 2.5 and 4.5 at half time.
    n->runAction(ScaleBy::create(1, 1.5f, 2));
    frames(1, 0.5f);
    EXPECT_NEAR(n->getScaleX(), 2.5f, kTol);
    EXPECT_NEAR(n->getScaleY(), 4.5f, kTol);
    frames(1, 0.5f);
    EXPECT_NEAR(n->getScaleX(), 3, kTol);
    EXPECT_NEAR(n->getScaleY(), 6, kTol);

    // Here the values after the duration are absolute targets for x and y, whatever scale the node
    // has reached.
    n->runAction(ScaleTo::create(1, 1, 0.5f));
    frames(2, 0.5f);
    EXPECT_NEAR(n->getScaleX(), 1, kTol);
    EXPECT_NEAR(n->getScaleY(), 0.5f, kTol);
}

TEST_F(ActionsTest, FadesAndTintsStartFromTheCurrentValue) {
    struct Case {
        const char* name;
        uint8_t startOpacity;
        std::function<Action*()> make;
        int half, end;
    };
    // The half values depend on the start: fading out from 200 passes 100, and fading in from 55
    // passes 155. A fade that assumed a fully opaque or clear start would miss them.
    const Case cases[] = {
        {"fade-to", 200, [] { return FadeTo::create(1, 100); }, 150, 100},
        {"fade-out", 200, [] { return FadeOut::create(1); }, 100, 0},
        {"fade-in", 55, [] { return FadeIn::create(1); }, 155, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->setOpacity(c.startOpacity);
        n->runAction(c.make());
        frames(1, 0.5f);
        EXPECT_EQ(n->getOpacity(), c.half);
        frames(1, 0.5f);
        EXPECT_EQ(n->getOpacity(), c.end);
        n->removeFromParent();
    }

    Node* n = addNode();
    n->setColor(Color3B(200, 0, 100));
    // Each channel runs on its own: red falls from 200 to 0, green rises from 0 to 100, and blue
    // already has its target and must not move.
    n->runAction(TintTo::create(1, 0, 100, 100));
    frames(1, 0.5f);
    EXPECT_EQ(n->getColor(), Color3B(100, 50, 100));
    frames(1, 0.5f);
    EXPECT_EQ(n->getColor(), Color3B(0, 100, 100));
}

TEST_F(ActionsTest, ProgressToStartsFromTheCurrentPercentage) {
    auto* bar = ProgressTimer::create(Sprite::create());
    scene->addChild(bar);
    bar->setPercentage(20);
    // Runs from the 20 set above to 70, so half way is 45; counting from 0 would give 35.
    bar->runAction(ProgressTo::create(1, 70));
    frames(1, 0.5f);
    EXPECT_NEAR(bar->getPercentage(), 45, kTol);
    frames(1, 0.5f);
    EXPECT_NEAR(bar->getPercentage(), 70, kTol);
}

TEST_F(ActionsTest, FrameAnimationShowsEachFrameAndKeepsTheLast) {
    std::vector<SpriteFrame> fr;
    // The images differ in width (10, 11, 12) as well as in name, so the content size can also
    // tell which frame is shown. The buffer needs 4 bytes for each pixel of the 4 rows.
    for (int i = 0; i < 3; ++i) {
        Image img;
        img.width = 10 + i;
        img.height = 4;
        img.rgba.assign(size_t(img.width) * 4 * 4, 255);
        fr.push_back({TextureCache::instance().add("anim_test_" + std::to_string(i) + ".png", img),
                      Rect(0, 0, float(img.width), 4)});
    }
    Sprite* s = Sprite::create();
    scene->addChild(s);
    // At 0.1 s per image each one is shown for 6 frames, and the animation ends after 18.
    s->runAction(Animate::create(Animation::create(fr, 0.1f)));
    // The counts are steps since the previous sample, so the checks fall at frames 3, 9, 15 and
    // 30. The first three are in the middle of an image, away from the changes, and the last is
    // well past the end.
    const std::pair<int, const char*> samples[] = {
        {3, "anim_test_0.png"}, {6, "anim_test_1.png"}, {6, "anim_test_2.png"}, {15, "anim_test_2.png"}};
    for (auto [n, name] : samples) {
        frames(n);
        EXPECT_EQ(s->imageName(), name);
    }
    EXPECT_EQ(s->getContentSize(), Size(12, 4));
    EXPECT_EQ(s->getNumberOfRunningActions(), 0);
}

// ---------------- counts and stopping ----------------

TEST_F(ActionsTest, RunningActionCounts) {
    Node* n = addNode();
    bool fired = false;
    n->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(1, 0)), MoveBy::create(0.5f, Vec2(1, 0)),
                                  CallFunc::create([&] { fired = true; }), nullptr));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1) << "a sequence counts once, from when it is run";
    // runAction returns the action it was given, which allows the tag to be set after it has been
    // started.
    Action* fade = n->runAction(FadeOut::create(0.25f));
    fade->setTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(7), 1);
    frames(15);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1) << "the finished fade drops out";
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    // Brings the total to 60 frames, the end of both moves, where the call must fire and the
    // sequence must drop out in the same frame.
    frames(45);
    EXPECT_TRUE(fired);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, StopAllActionsEndsEverythingWithoutCallBacks) {
    Node* n = addNode();
    int calls = 0;
    auto rec = [&] { ++calls; };
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(rec), nullptr));
    n->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create(rec), nullptr)));
    n->runAction(Spawn::create(MoveBy::create(1, Vec2(100, 0)),
                               Sequence::create(DelayTime::create(0.4f), CallFunc::create(rec), nullptr),
                               nullptr));
    // 3 frames are 0.05 s, before the earliest call at 0.1 s, so a single call later on would mean
    // that something outlived the stop.
    frames(3);
    float x = n->getPositionX();
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    // Two seconds are longer than each of the delays and the move, so a surviving action would
    // show up in calls or in x.
    frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(n->getPositionX(), x);
}

TEST_F(ActionsTest, StoppedOrFinishedActionCanRunAgainButNeverTwiceAtOnce) {
    Node* n = addNode();
    // Retained because the test runs the same action again after the node has let go of it.
    auto spin = retain(RepeatForever::create(RotateBy::create(1, 360)));
    n->runAction(spin.get());
    frames(15);
    n->stopAllActions();
    EXPECT_NEAR(n->getRotation(), 90, kTol);
    n->runAction(spin.get());
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    // The second run starts a new cycle from the current 90 degrees, and another quarter turn
    // makes 180.
    frames(15);
    EXPECT_NEAR(n->getRotation(), 180, kTol);

    auto move = retain(MoveBy::create(1, Vec2(100, 0)));
    n->runAction(move.get());
    // Leaves n at x = 50, half way; the last check of this test relies on that.
    frames(30);
    n->stopAction(move.get());
    Node* m = addNode();
    m->runAction(move.get());  // stopped half-way: runs again from the start
    frames(60);
    EXPECT_POS(m, 100, 0);
    m->runAction(move.get());  // finished
    frames(60);
    EXPECT_POS(m, 200, 0);

    setLogToStderr(false);
    m->runAction(move.get());
    m->runAction(move.get());  // not started yet, but already run
    // The action already belongs to m, so this run is turned down as well, although the node is a
    // different one.
    n->runAction(move.get());
    EXPECT_EQ(m->getNumberOfRunningActions(), 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);  // only the spin
    frames(60);
    // One accepted run adds 100 to the 200 from before; a doubled run would give 400. n stays at
    // the 50 where its move was stopped.
    EXPECT_POS(m, 300, 0);
    EXPECT_POS(n, 50, 0);
}

TEST_F(ActionsTest, LongSequencesAndRepeatsKeepEveryStepOnItsFrame) {
    struct Case {
        const char* name;
        std::function<Action*(std::function<void()>)> make;
        // every is the number of frames between calls and count the number of calls, so call i is
        // expected in frame i * every.
        int every, count;
        float dt;
    };
    const Case cases[] = {
        {"1000 steps of 0.1 s",
         [](auto rec) {
             // Delays and calls alternate, 2000 actions in one sequence. Each 0.1 s delay ends on
             // a frame edge, so rounding errors that build up over the steps would push a late
             // call into a neighbouring frame.
             std::vector<Action*> steps;
             for (int i = 0; i < 1000; ++i) {
                 steps.push_back(DelayTime::create(0.1f));
                 steps.push_back(CallFunc::create(rec));
             }
             return Sequence::create(steps);
         },
         6, 1000, kDt},
        {"repeat 200 times 0.75 s",
         [](auto rec) {
             return Repeat::create(Sequence::create(DelayTime::create(0.75f), CallFunc::create(rec), nullptr),
                                   200);
         },
         3, 200, 0.25f},
        {"repeat 60 times 1 s",
         [](auto rec) {
             return Repeat::create(Sequence::create(DelayTime::create(1), CallFunc::create(rec), nullptr),
                                   60);
         },
         60, 60, kDt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        std::vector<int> fired, expected;
        int first = currentFrame();
        n->runAction(c.make([&] { fired.push_back(currentFrame() - first + 1); }));
        for (int i = 1; i <= c.count; ++i) expected.push_back(i * c.every);
        // The 10 extra frames show that nothing fires after the last expected call.
        frames(c.every * c.count + 10, c.dt);
        EXPECT_EQ(fired, expected);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, CallBackThatStopsItsOwnNodeEndsTheSequence) {
    Node* n = addNode();
    int later = 0;
    // The stop comes from inside the step that is running this very sequence. The next call is
    // instant and would run in the same step unless the sequence notices that it was stopped.
    n->runAction(Sequence::create(CallFunc::create([n] { n->stopAllActions(); }),
                                  CallFunc::create([&] { ++later; }), nullptr));
    // A second action on the same node, stopped in the first frame, long before its 0.1 s are
    // over.
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++later; }), nullptr));
    frames(30);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RemoveSelfAndRemovalByCallBack) {
    Node* a = addNode();
    Node* b = addNode();
    bool after = false;
    a->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), RemoveSelf::create(),
                                  CallFunc::create([&] { after = true; }), nullptr));
    // CallFuncN passes the node that runs the action, so the callback can remove it in the middle
    // of the sequence; the move that follows has no node left in the scene to act on.
    b->runAction(Sequence::create(DelayTime::create(0.25f),
                                  CallFuncN::create([](Node* t) { t->removeFromParent(); }),
                                  MoveBy::create(1, Vec2(10, 0)), nullptr));
    frames(60);
    // Checks only the scene from here on: nothing retained a or b, so the pointers must not be
    // used after their removal.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(after) << "removal with cleanup stops the rest of the sequence";
}

TEST_F(ActionsTest, ActionOnANodeOutsideTheRunningSceneWaitsUntilItEnters) {
    auto parent = retain(Node::create());
    Node* n = Node::create();
    parent->addChild(n);
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    // Longer than the whole move, so it would have finished if time had counted outside the scene.
    // The action is still held as running while it waits.
    frames(90);
    EXPECT_POS(n, 0, 0);
    n->setPosition(5, 5);  // where it is when it enters is where the move starts
    // Adding the parent brings the child into the running scene too, and the move's second begins
    // now: 30 frames later x is 5 + 50.
    scene->addChild(parent.get());
    frames(30);
    EXPECT_POS(n, 55, 5);
    frames(29);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    frames(1);
    EXPECT_POS(n, 105, 5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, NodeTakenOutWithoutCleanupKeepsItsActionsForLater) {
    // The reference keeps the node alive while it has no parent.
    auto keep = retain(addNode());
    keep->runAction(MoveBy::create(1, Vec2(100, 0)));
    frames(30);
    // Passing false skips the cleanup that would stop the actions, so the half-finished move stays
    // with the node.
    keep->removeFromParentAndCleanup(false);
    frames(60);
    EXPECT_POS(keep, 50, 0);  // a node outside the running scene does not move
    scene->addChild(keep.get());
    frames(30);
    EXPECT_POS(keep, 100, 0);  // kept actions resume when it enters again
}

}  // namespace
}  // namespace pn::test
