// The activity kit's mechanics on a small fixture scene: picking by availability mark and step,
// the overlay guards, drop completion with its busy step, the 21-event gauge, the release that
// sends a tool home, the gauge slide, praise, particles, the hint patterns and the squeeze.
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "engine/particles.h"
#include "engine/skeleton_node.h"
#include "screens/setting_panel.h"
#include "tests/kit/kit_test_support.h"

namespace kit_test {
namespace {

// Judged by position alone, so a node that is still visible counts as parked once it stands at
// kParkingPoint.
bool parked(const Node* n) {
    return n->getPosition() == kParkingPoint;
}

// ---------------------------------------------------------------- picking

struct PickCase {
    const char* name;
    // Handed to Go_To before the touch; -1 stands for the busy step, in which nothing can be
    // picked.
    int step;
    Vec2 at;
    // Runs after the step is set and before the touch, so it can spoil one condition of an
    // otherwise valid pick. It may be null.
    std::function<void(KitFixtureScene*)> prepare;
    int expectTool;  // 0: nothing picked
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

// KitTest already brings in the GoogleTest base, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class KitPick : public KitTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(KitPick, PicksOnlyAnAvailableIconOfTheCurrentStep) {
    const PickCase& c = GetParam();
    kit->Go_To(c.step);
    if (c.prepare) c.prepare(kit);
    // Read after the step and the preparation, so a refused touch is compared with the state right
    // before it.
    const bool hintShown = kit->Hint_Hand->isVisible();
    down(c.at);
    EXPECT_EQ(kit->Touch_Point, c.at) << "touch-began always records the point";
    EXPECT_EQ(kit->Selected_Tool, c.expectTool);
    // A refused touch must leave no trace but the recorded point: no sound, and the hint hand as
    // visible as before. The checks below the return hold only for a real pick.
    if (c.expectTool == 0) {
        EXPECT_EQ(playedCount("item_pick_up.mp3"), 0);
        EXPECT_EQ(kit->Hint_Hand->isVisible(), hintShown);
        return;
    }
    EXPECT_EQ(playedCount("item_pick_up.mp3"), 1);
    EXPECT_FALSE(kit->Hint_Hand->isVisible());
    EXPECT_TRUE(parked(kit->Hint_Hand));
    // The pattern has to be stopped as well as hidden, since a drag or rub pattern left running
    // would carry the parked hand off again.
    EXPECT_EQ(kit->Hint_Hand->getNumberOfRunningActions(), 0);
}

// Step 0's icon is available while it is visible, step 1's while its opacity is exactly 255; each
// mark is also tried where the other would decide differently. The lambda turns the case names
// into test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Marks, KitPick,
    ::testing::Values(
        PickCase{"VisibleIcon", 0, kDropIcon, nullptr, 1},
        PickCase{"HiddenIcon", 0, kDropIcon, [](KitFixtureScene* k) { k->Drop_Icon->setVisible(false); }, 0},
        PickCase{"Opacity255", 1, kOpacityIcon, nullptr, 2},
        PickCase{"Opacity254LooksTheSameButIsTaken", 1, kOpacityIcon,
                 [](KitFixtureScene* k) { k->Opacity_Icon->setOpacity(254); }, 0},
        PickCase{"Opacity253Used", 1, kOpacityIcon,
                 [](KitFixtureScene* k) { k->Opacity_Icon->setOpacity(253); }, 0},
        PickCase{"OpacityIconHiddenStillCounts", 1, kOpacityIcon,
                 [](KitFixtureScene* k) { k->Opacity_Icon->setVisible(false); }, 2},
        PickCase{"ToolOfAnotherStep", 1, kDropIcon, nullptr, 0},
        PickCase{"GaugeToolTooEarly", 0, kGaugeIcon, nullptr, 0},
        PickCase{"BusyStep", -1, kDropIcon, nullptr, 0},
        PickCase{"BesideEveryIcon", 0, Vec2(320, 600), nullptr, 0},
        PickCase{"EdgeOfTheBoxCounts", 0, kDropIcon + Vec2(50, 50), nullptr, 1},
        PickCase{"SettingsOpen", 0, kDropIcon, [](KitFixtureScene*) { IS_OPEN_SETTING = 1; }, 0},
        PickCase{"ExitDialogOpen", 0, kDropIcon, [](KitFixtureScene*) { IS_OPEN_EXIT = 1; }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, APickMarksTheIconAndPutsTheToolAtTheFinger) {
    down(kDropIcon + Vec2(10, -5));
    EXPECT_FALSE(kit->Drop_Icon->isVisible());
    // The tool goes to the finger and not to the icon's centre, which the (10, -5) offset tells
    // apart.
    EXPECT_EQ(kit->Drop_Tool->getPosition(), kDropIcon + Vec2(10, -5));

    // The first touch ends before the step changes, so the second pick starts with no tool held.
    up(kDropIcon);
    kit->Go_To(1);
    down(kOpacityIcon);
    // This icon is dragged itself and so cannot be hidden. Opacity 254 looks the same but no
    // longer equals the 255 that picking asks for, which marks it as taken.
    EXPECT_EQ(kit->Opacity_Icon->getOpacity(), 254);
    EXPECT_TRUE(kit->Opacity_Icon->isVisible());
}

TEST_F(KitTest, OverlayFlagsStopDragsAndReleases) {
    down(kDropIcon);
    ASSERT_EQ(kit->Selected_Tool, 1);
    IS_OPEN_SETTING = 1;
    move(kTarget);
    EXPECT_EQ(kit->Drop_Tool->getPosition(), kDropIcon);
    // The release is ignored under the overlay, so the tool stays selected instead of flying home.
    up(kTarget);
    EXPECT_EQ(kit->Selected_Tool, 1);
    // One flag is cleared before the other is set, so each is shown to block a release by itself.
    IS_OPEN_SETTING = 0;
    IS_OPEN_EXIT = 1;
    up(kTarget);
    EXPECT_EQ(kit->Selected_Tool, 1);
}

// ---------------------------------------------------------------- completion and release

TEST_F(KitTest, DropCompletionHoldsABusyStepUntilTheNextToolIsIn) {
    down(kDropIcon);
    // A move that does not reach the target must leave the step open.
    move(kDropIcon + Vec2(0, 200));
    EXPECT_EQ(kit->Tool_Step, 0);
    // The centres are 70 apart and each box reaches 40 from its centre, so 40 + 40 - 70 leaves the
    // overlap of 10. Touching boxes complete the drop; the finger need not be on the target's
    // centre.
    move(kTarget + Vec2(70, 0));  // the two 80-point boxes overlap by 10
    // Completion comes from the move itself, while the finger is still down. The busy step then
    // refuses picks until the next tool has arrived.
    EXPECT_EQ(kit->Tool_Step, -1);
    // The tool is let go at completion, so the later release finds nothing in hand to send home.
    EXPECT_EQ(kit->Selected_Tool, 0);
    EXPECT_TRUE(parked(kit->Hit_Tip));
    EXPECT_EQ(playedCount("laughs_babby.mp3"), 1);
    EXPECT_EQ(playedCount("particle.mp3"), 1);
    ASSERT_NE(kit->Last_Particle.get(), nullptr);
    EXPECT_EQ(kit->Last_Particle->getFile(), "All_tool_final_pa.plist");
    up(kTarget);

    // While the tools change places nothing can be picked, not even the incoming tool.
    seconds(1.2f);
    EXPECT_EQ(kit->Tool_Step, -1);
    // The incoming tool is touched wherever it is at this moment, so the refusal is due to the
    // busy step and not to a miss.
    down(kit->Opacity_Icon->getPosition());
    EXPECT_EQ(kit->Selected_Tool, 0);
    up(kit->Opacity_Icon->getPosition());

    // Together with the wait above this makes about 2.2 s, after which the change of tools is over
    // and step 1 is open.
    seconds(1.0f);
    EXPECT_EQ(kit->Tool_Step, 1);
    EXPECT_TRUE(parked(kit->Drop_Tool));
    EXPECT_TRUE(kit->Drop_Icon->isVisible());
    // The used icon is visible again but stands at x = 1000, beyond the 640-point design width, so
    // it is out of the picture.
    EXPECT_EQ(kit->Drop_Icon->getPosition(), Vec2(1000, 150));
    EXPECT_TRUE(kit->Hint_Hand->isVisible());
    EXPECT_EQ(kit->Hint_Hand->getNumberOfRunningActions(), 1) << "the drag hint of step 1";
}

TEST_F(KitTest, ReleaseSendsTheToolHomeAndRestoresStepAndHint) {
    down(kDropIcon);
    // This point is away from the target, so the release counts as a missed drop and not as a
    // completion.
    move(Vec2(320, 500));
    up(Vec2(320, 500));
    EXPECT_EQ(kit->Selected_Tool, 0);
    EXPECT_TRUE(parked(kit->Hit_Tip));
    EXPECT_FALSE(kit->Drop_Icon->isVisible()) << "the icon comes back only when the tool is home";
    EXPECT_FALSE(kit->Hint_Hand->isVisible());
    // 0.25 s is int(0.25 * 60 + 0.5) = 15 frames, long enough for the flight home to end and its
    // closing steps to run.
    seconds(0.25f);
    EXPECT_TRUE(parked(kit->Drop_Tool));
    EXPECT_TRUE(kit->Drop_Icon->isVisible());
    EXPECT_EQ(kit->Tool_Step, 0);
    EXPECT_TRUE(kit->Hint_Hand->isVisible());
    EXPECT_GT(kit->Hint_Hand->getNumberOfRunningActions(), 0);

    // A tool that is its own icon is not parked: it comes home with its opacity back.
    kit->Go_To(1);
    down(kOpacityIcon);
    move(Vec2(320, 600));
    up(Vec2(320, 600));
    seconds(0.25f);
    EXPECT_EQ(kit->Opacity_Icon->getPosition(), kHome);
    // Without the full 255 the icon would still count as taken and could not be picked again.
    EXPECT_EQ(kit->Opacity_Icon->getOpacity(), 255);
    EXPECT_EQ(kit->Tool_Step, 1);
}

// ---------------------------------------------------------------- gauge

TEST_F(KitTest, GaugeNeedsTwentyOneCountedMovesAndIgnoresMovesWhileItAnimates) {
    kit->Go_To(2);
    // The gauge's place before it slides in; both the way in and the way back are measured from
    // here.
    const float startX = kit->Progress_Back->getPositionX();
    down(kGaugeIcon);
    ASSERT_EQ(kit->Selected_Tool, 3);
    EXPECT_EQ(kit->Progress_Started, 1);
    EXPECT_EQ(kit->Progress_Back->getName(), "OPEN");
    EXPECT_EQ(playedCount("tools_comes.mp3"), 1);
    // The slide takes 0.5 s, so after 0.6 s the gauge stands still, 1000 points to the left.
    seconds(0.6f);
    EXPECT_NEAR(kit->Progress_Back->getPositionX(), startX - 1000, 1e-3);

    // Moves in the next frames land while the first step animates: not counted.
    move(kTarget);
    move(kTarget + Vec2(5, 0));
    move(kTarget + Vec2(10, 0));
    // The three moves are one frame apart. The first is counted and starts the animation; the
    // other two fall inside it and are dropped.
    EXPECT_EQ(kit->Counted, 1);
    EXPECT_EQ(playedCount("rub_loop.mp3 loop"), 1);
    EXPECT_EQ(playedCount("crying-10.mp3"), 1);

    // Waiting 0.15 s before each move lets the previous step's animation end, so each move counts.
    // The x position alternates by 10 to keep the tool moving, and the limit of 40 ends the loop
    // if the gauge never completes.
    for (int i = 0; i < 40 && kit->Tool_Step == 2; ++i) {
        seconds(0.15f);
        move(kTarget + Vec2(float(i % 2) * 10, 0));
    }
    // Each counted move adds 5 percent (8 of them give 40 in the interrupted rub), so 20 already
    // make 100 and the twenty-first ends the task.
    EXPECT_EQ(kit->Counted, 21);
    // A finished gauge task holds -2, where a finished drop holds -1; both are busy steps.
    EXPECT_EQ(kit->Tool_Step, -2);
    EXPECT_FLOAT_EQ(kit->Progress_Bar->getPercentage(), 100);
    EXPECT_EQ(kit->Progress_Started, 0);
    // The name is the gauge's open or closed state and changes when the slide begins, so it reads
    // CLOSE while the gauge is still on its way out.
    EXPECT_EQ(kit->Progress_Back->getName(), "CLOSE");
    EXPECT_EQ(playedCount("tool_fly_back.mp3"), 1);
    EXPECT_EQ(playedCount("rub_loop.mp3 loop"), 1) << "the loop starts once";
    EXPECT_EQ(playedCount("crying-10.mp3"), 1);
    EXPECT_EQ(kit->Loop_Sound_On, 0);
    // The recorder must hold no running loop either, since the flag alone would not show a rub
    // sound left playing.
    EXPECT_TRUE(rec->loops.empty());
    seconds(0.6f);
    EXPECT_NEAR(kit->Progress_Back->getPositionX(), startX, 1e-3);
}

TEST_F(KitTest, InterruptedRubKeepsThePercentageAndRestartsTheLoopOnce) {
    kit->Go_To(2);
    down(kGaugeIcon);
    // Here the move comes before the wait: the first one counts at once, and each wait clears the
    // animation for the next, so 8 moves give 8 counts.
    for (int i = 0; i < 8; ++i) {
        move(kTarget + Vec2(float(i % 2), 0));
        seconds(0.15f);
    }
    ASSERT_EQ(kit->Counted, 8);
    // Lifting the finger ends the loop sound but keeps the count and the percentage.
    up(kTarget);
    EXPECT_EQ(kit->Loop_Sound_On, 0);
    EXPECT_TRUE(rec->loops.empty());
    seconds(0.3f);
    EXPECT_EQ(kit->Tool_Step, 2);
    // 8 counted moves at 5 percent each.
    EXPECT_FLOAT_EQ(kit->Progress_Bar->getPercentage(), 40);
    EXPECT_EQ(kit->Progress_Back->getName(), "OPEN") << "the gauge stays in while the task is open";

    down(kGaugeIcon);
    EXPECT_EQ(playedCount("tools_comes.mp3"), 1) << "no second slide-in";
    EXPECT_FLOAT_EQ(kit->Progress_Bar->getPercentage(), 40);
    // Counting goes on from 8, so 13 more moves reach 21 and end the task.
    for (int i = 0; i < 40 && kit->Tool_Step == 2; ++i) {
        move(kTarget + Vec2(float(i % 2), 0));
        seconds(0.15f);
    }
    EXPECT_EQ(kit->Counted, 21);
    // Once for each of the two rubs: the first contact after a new pick starts the loop and the
    // crying again.
    EXPECT_EQ(playedCount("rub_loop.mp3 loop"), 2);
    EXPECT_EQ(playedCount("crying-10.mp3"), 2);
}

TEST_F(KitTest, ProgressEntryExitComesInPairs) {
    const Vec2 start = kit->Progress_Back->getPosition();
    // The gauge waits 1000 points to the right of its place on screen, which is the distance of
    // one slide.
    EXPECT_EQ(start, Vec2(Max_Gap_WIDTH + 599.04f + 1000, 562.02f));
    kit->Progress_Entry_Exit();
    // Called before the first slide has moved at all. The second call must still bring the gauge
    // back to its exact start, or repeated use would let it drift.
    kit->Progress_Entry_Exit();
    EXPECT_EQ(kit->Progress_Back->getName(), "CLOSE");
    seconds(0.6f);
    EXPECT_NEAR(kit->Progress_Back->getPositionX(), start.x, 1e-3);
    EXPECT_EQ(played(), (std::vector<std::string>{"tools_comes.mp3", "tool_fly_back.mp3"}));

    kit->Progress_Entry_Exit();
    // Half of the 0.5 s slide; at constant speed that is 500 of the 1000 points.
    seconds(0.25f);
    const float half = kit->Progress_Back->getPositionX();
    EXPECT_NEAR(half, start.x - 500, 1) << "linear ease-out at rate 1";
    seconds(0.3f);
    EXPECT_NEAR(kit->Progress_Back->getPositionX(), start.x - 1000, 1e-3);
    EXPECT_EQ(kit->Progress_Back->getName(), "OPEN");
}

TEST_F(KitTest, GaugeFillsUpwardsInsideItsFrame) {
    ASSERT_EQ(kit->Progress_Bar->getParent(), kit->Progress_Back);
    const Size back = kit->Progress_Back->getContentSize();
    EXPECT_EQ(kit->Progress_Bar->getPosition(), Vec2(back.width / 2, back.height / 2));
    kit->Progress_Bar->setPercentage(25);
    // The part of the picture shown, as fractions from 0 to 1. At 25 percent it is the lowest
    // quarter at full width, so a fill from the top or the middle would fail.
    const Rect part = kit->Progress_Bar->visibleFraction();
    EXPECT_FLOAT_EQ(part.minY(), 0);
    EXPECT_FLOAT_EQ(part.maxY(), 0.25f);
    EXPECT_FLOAT_EQ(part.size.width, 1);
}

// ---------------------------------------------------------------- sounds, particles, end

// Each line as likely over many successes, one after the other (each let end before the next),
// and never the same line twice in a row.
TEST_F(KitTest, PraiseDrawsEachOfTheNineLinesAlike) {
    // A fixed seed gives the same draws on each run, so the bounds below cannot fail by chance.
    seedRandom(7);
    std::map<std::string, int> seen;
    std::string last;
    const int draws = 1800;
    for (int i = 0; i < draws; ++i) {
        // Cleared for each draw, so the size check below means exactly one sound for one call.
        rec->calls.clear();
        kit->Appriciation_Sound();
        ASSERT_EQ(played().size(), 1u);
        EXPECT_NE(played().front(), last);
        last = played().front();
        ++seen[last];
        seconds(2.1f);
    }
    const char* expected[] = {"awesome1.mp3",    "excellent.mp3",    "fantastic.mp3",
                              "good_job_01.mp3", "nice.mp3",         "perfect-04.mp3",
                              "Superb.mp3",      "well_done_01.mp3", "woow_01.mp3"};
    // Checked before the loop, because seen[f] adds an entry for a missing name and would change
    // the size.
    EXPECT_EQ(seen.size(), 9u);
    for (const char* f : expected) {
        SCOPED_TRACE(f);
        // An even share is 1800 / 9 = 200, so each line must come up from 141 to 259 times.
        EXPECT_GT(seen[f], draws / 9 - 60);
        EXPECT_LT(seen[f], draws / 9 + 60);
    }
}

TEST_F(KitTest, ParticlesRemoveThemselvesAfterThreeSeconds) {
    kit->CallPartical(Vec2(100, 200), "All_tool_final_pa.plist");
    ParticleSystemQuad* first = kit->Last_Particle.get();
    seconds(1);
    kit->CallPartical(Vec2(300, 400), "explosion23.plist");
    ParticleSystemQuad* second = kit->Last_Particle.get();
    // Compared while both bursts are still alive; the first pointer must not be used once its 3 s
    // are over.
    ASSERT_NE(first, second);
    EXPECT_EQ(second->getParent(), kit);
    EXPECT_EQ(second->getLocalZOrder(), 50);
    EXPECT_FLOAT_EQ(second->getScale(), kit->Fit_Scale);
    EXPECT_EQ(second->getPosition(), Vec2(300, 400));
    auto count = [&] {
        int n = 0;
        for (auto& c : kit->getChildren()) n += dynamic_cast<ParticleSystemQuad*>(c.get()) != nullptr;
        return n;
    };
    EXPECT_EQ(count(), 2);
    // The first burst is now 3.1 s old and gone, the second only 2.1 s old; one more second ends
    // that too.
    seconds(2.1f);
    EXPECT_EQ(count(), 1) << "the first has played its 3 s";
    seconds(1);
    EXPECT_EQ(count(), 0);
}

TEST_F(KitTest, LevelCompleteShowsTheNextButtonAndCheers) {
    ASSERT_NE(Fixture_Panel, nullptr);
    EXPECT_EQ(kit->Panel, Fixture_Panel);
    // Both buttons exist from the start but cannot be seen, one through its scale and the other
    // through its opacity.
    EXPECT_FLOAT_EQ(Fixture_Panel->More_Button->getScale(), 0);
    EXPECT_EQ(Fixture_Panel->Next_Button->getOpacity(), 0);
    kit->Level_Complete();
    EXPECT_EQ(Fixture_Panel->Next_Button->getOpacity(), 255);
    EXPECT_EQ(played(), std::vector<std::string>{"cheer_star.mp3"});
    ParticleSystemQuad* burst = nullptr;
    // The burst is looked up by its particle file among the scene's children, so the test does not
    // depend on Last_Particle being set.
    for (auto& c : kit->getChildren())
        if (auto* p = dynamic_cast<ParticleSystemQuad*>(c.get()); p && p->getFile() == "explosion23.plist")
            burst = p;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), Vec2(320, 568));
    EXPECT_EQ(burst->getLocalZOrder(), 200);
    // Longer than the 3 s after which a burst from CallPartical removes itself.
    seconds(4);
    EXPECT_EQ(burst->getParent(), kit) << "the celebration stays";
}

TEST_F(KitTest, SetUpWritesTheLevelAndClearsTheNavigationFlags) {
    // The same level as the Bath row in the scene cases at the end.
    EXPECT_EQ(SEL_LVL, 3);
    EXPECT_EQ(IS_MAIN, 0);
    EXPECT_EQ(IS_LEVELSCREEN, 0);
    EXPECT_EQ(IS_MINIGAME, 0);
    EXPECT_EQ(kit->Tool_Step, 0);
    EXPECT_FLOAT_EQ(kit->Fit_Scale, 1);
    EXPECT_EQ(kit->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(kit->Hit_Tip->getLocalZOrder(), -200);
    EXPECT_FLOAT_EQ(kit->Hit_Tip->getScale(), 2);
    EXPECT_EQ(kit->Hint_Hand->getLocalZOrder(), 100);
    EXPECT_EQ(kit->Progress_Back->getLocalZOrder(), 5);
}

// ---------------------------------------------------------------- squeeze and callbacks

// The squeeze follows the banner for the scene's whole life: a cancellation of the scene's
// callbacks (clapping, every task's end) does not end it.
TEST_F(KitTest, SqueezeKeepsScaleOneWithoutABannerAndRunsOnThroughCancellations) {
    // A wrong scale is put in by hand; it being 1 a frame later shows that the squeeze writes it
    // anew while the scene runs.
    kit->setScaleY(0.5f);
    frames(1);
    EXPECT_EQ(kit->getScaleY(), 1.0f);

    // Puts a return to idle in the queue, so the check after clapping has something to find
    // cancelled.
    kit->Schedule_Idle(1);
    kit->Charcter_Clapping_Animation();
    EXPECT_EQ(playedCount("Claping.mp3"), 1);
    EXPECT_FALSE(kit->isScheduled("Charcter_Random_Animation"))
        << "clapping cancels the pending return to idle";
    kit->setScaleY(0.5f);
    frames(2);
    EXPECT_EQ(kit->getScaleY(), 1.0f) << "the squeeze runs on after the cancellation";
}

// The return to idle and the celebration as the other scenes' rows make them.
TEST_F(KitTest, IdleAndClappingFollowTheSceneRow) {
    struct Row {
        Activity activity;
        bool claps;
        bool idleRepeats;   // the return to idle schedules itself again
        bool clapReturns;   // clapping schedules the return to idle
        const char* idleA;  // the idle animations it may draw ("" for none)
        const char* idleB;
    };
    const Row rows[] = {
        {Activity::Bath, true, false, false, "idle_Normal_without_breathing", ""},
        {Activity::ToyWorkshop, true, false, true, "idle_Happy", ""},
        {Activity::Dressup, false, true, false, "idle_Happy", "idle_Happy_Left_up_Right"},
        {Activity::Doctor, false, false, false, "idle_Normal", ""},
        {Activity::Daycare, false, false, false, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.activity));
        // The fixture scene takes its row from this pointer while it is created. It is reset right
        // after, so a later scene does not get this row by accident.
        Fixture_Activity = &row.activity;
        auto* scene = Scene::create();
        auto* k = KitFixtureScene::create();
        Fixture_Activity = nullptr;
        scene->addChild(k);
        Director::getInstance()->replaceScene(scene);
        frames(1);
        // Kept for scenes without an idle of their own, where the call must leave the animation
        // alone.
        const std::string before = k->Baby->animationName();
        k->Charcter_Random_Animation();
        const std::string idle = k->Baby->animationName();
        if (*row.idleA == 0) {
            EXPECT_EQ(idle, before) << "no return to idle in this scene";
        } else {
            // The draw is random, so either name passes; rows with one idle leave the second
            // empty.
            EXPECT_TRUE(idle == row.idleA || idle == row.idleB) << idle;
        }
        EXPECT_EQ(k->isScheduled("Charcter_Random_Animation"), row.idleRepeats);

        rec->calls.clear();
        k->Charcter_Clapping_Animation();
        EXPECT_EQ(playedCount("Claping.mp3"), row.claps ? 1 : 0);
        if (row.claps) {
            EXPECT_EQ(k->Baby->animationName(), "idle_Clapping_without_breathing");
        }
        // Clapping cancels the pending return, so afterwards one is scheduled only if clapping
        // sets it itself (ToyWorkshop). Where the scene does not clap, nothing is cancelled and
        // the repeating idle from the call above is still pending (Dressup).
        EXPECT_EQ(k->isScheduled("Charcter_Random_Animation"),
                  row.clapReturns || (!row.claps && row.idleRepeats));
        if (row.clapReturns) {
            // Long enough for the return scheduled by clapping to fire and replace the clapping
            // animation.
            seconds(3.1f);
            EXPECT_EQ(k->Baby->animationName(), row.idleA);
        }
    }
}

// ---------------------------------------------------------------- hint hand

struct HintCase {
    const char* name;
    Hint hint;
    float after;  // seconds after the hint starts
    Vec2 at;      // where the hand is then
    float scale;  // its scale then
};

void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class KitHint : public KitTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(KitHint, PatternRepeatsForever) {
    const HintCase& c = GetParam();
    // A leftover angle that none of the cases uses, so a hint that forgets to set its own rotation
    // is caught.
    kit->Hint_Hand->setRotation(12);
    kit->Show_Hint(c.hint);
    EXPECT_TRUE(kit->Hint_Hand->isVisible());
    EXPECT_FLOAT_EQ(kit->Hint_Hand->getRotation(), c.hint.rotation);
    seconds(c.after);
    EXPECT_NEAR(kit->Hint_Hand->getPositionX(), c.at.x, 0.5);
    EXPECT_NEAR(kit->Hint_Hand->getPositionY(), c.at.y, 0.5);
    EXPECT_NEAR(kit->Hint_Hand->getScale(), c.scale, 1e-3);
    // The new pattern replaces the one that ran before; two at once would pull the hand in
    // different directions.
    EXPECT_EQ(kit->Hint_Hand->getNumberOfRunningActions(), 1);
}

// A tap round lasts 0.6 s, so 0.8 s looks like 0.2 s. A drag takes 1 s and jumps back, so 0.5 s
// and 1.5 s both give (200, 300). Each rub leg takes 0.5 s: 0.75 s is halfway down the second leg,
// 1.25 s halfway along the closing leg back to the start, and 1.75 s halfway along the first leg
// again.
INSTANTIATE_TEST_SUITE_P(
    Patterns, KitHint,
    ::testing::Values(
        HintCase{"TapShrinks", Hint::tap({100, 100}), 0.2f, {100, 100}, 0.5f},
        HintCase{"TapGrowsBack", Hint::tap({100, 100}), 0.6f, {100, 100}, 0.6f},
        HintCase{"TapSecondRound", Hint::tap({100, 100}), 0.8f, {100, 100}, 0.5f},
        HintCase{"DragHalfWay", Hint::drag({100, 100}, {300, 500}), 0.5f, {200, 300}, 0.6f},
        HintCase{"DragJumpsBack", Hint::drag({100, 100}, {300, 500}), 1.5f, {200, 300}, 0.6f},
        HintCase{"RubSecondLeg", Hint::rub({{0, 0}, {100, 0}, {100, 100}}), 0.75f, {100, 50}, 0.6f},
        HintCase{"RubClosesThePath", Hint::rub({{0, 0}, {100, 0}, {100, 100}}), 1.25f, {50, 50}, 0.6f},
        HintCase{"RubAround", Hint::rub({{0, 0}, {100, 0}, {100, 100}}), 1.75f, {50, 0}, 0.6f},
        HintCase{"UpsideDown", Hint::drag({100, 100}, {300, 100}, -90), 0.25f, {150, 100}, 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, AStepWithoutHintLeavesTheHandAsItIs) {
    const Vec2 at = kit->Hint_Hand->getPosition();
    // A step with no hint of its own. The hand keeps its place and the pattern it was running, so
    // HandMoveCall must neither stop nor hide it.
    kit->Go_To(7);
    kit->HandMoveCall();
    EXPECT_EQ(kit->Hint_Hand->getPosition(), at);
    EXPECT_TRUE(kit->Hint_Hand->isVisible());
    EXPECT_EQ(kit->Hint_Hand->getNumberOfRunningActions(), 1);
}

// ---------------------------------------------------------------- per-scene rows

// What each scene's row of the kit table makes the kit do, seen on the fixture scene built on
// that row; the expected values are the scenes' own (praise spelling, burst depth, gauge sounds).
struct RowCase {
    Activity activity;
    const char* name;
    int level;              // SEL_LVL once set up
    // The address of the global and not its value, since the panel does not exist yet when the
    // cases are built.
    SettingPanel** panel;   // the global that holds the scene's panel while it runs
    bool quietsMusic;       // playing music drops to volume 0.1
    bool pickSound;         // Tap_Sound plays "item_pick_up.mp3"
    bool pickHidesHint;     // Tap_Sound hides the hint hand
    const char* excellent;  // praise line 2 as the scene spells it
    bool completeSound;     // ToolComplete_Sound plays "particle.mp3"
    int particleZ;          // a burst's z-order
    bool particleScaled;    // a burst takes Fit_Scale
    float hitScale;         // Hit_Tip's scale
    // This one decides whether the gauge is silent; gaugeOut is read only when it is set.
    const char* gaugeIn;    // the gauge's sounds coming in and going out (null: silent)
    const char* gaugeOut;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

// Built on KitWorld because the test creates the scene itself, after the music is already playing.
class KitRow : public KitWorld, public ::testing::WithParamInterface<RowCase> {};

TEST_P(KitRow, TheSceneBehavesAsItsRowSays) {
    const RowCase& c = GetParam();
    auto* audio = SimpleAudioEngine::getInstance();
    audio->playBackgroundMusic("MainBgSound.mp3", true);
    // A volume other than 0.1, so it shows whether setting up the scene turned the music down or
    // left it alone.
    audio->setBackgroundMusicVolume(0.3f);
    Fixture_Activity = &c.activity;
    KitFixtureScene* k = show(KitFixtureScene::create());
    Fixture_Activity = nullptr;
    ASSERT_NE(k, nullptr);

    EXPECT_EQ(SEL_LVL, c.level);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.quietsMusic ? 0.1f : 0.3f);
    EXPECT_FLOAT_EQ(k->Hit_Tip->getScale(), c.hitScale);
    ASSERT_NE(*c.panel, nullptr);
    EXPECT_EQ(*c.panel, k->Panel);

    rec->calls.clear();
    // Without a visible hand at the start, the check that Tap_Sound hides it would prove nothing.
    ASSERT_TRUE(k->Hint_Hand->isVisible());
    k->Tap_Sound();
    EXPECT_EQ(playedCount("item_pick_up.mp3"), c.pickSound ? 1 : 0);
    EXPECT_EQ(k->Hint_Hand->isVisible(), !c.pickHidesHint);

    rec->calls.clear();
    k->ToolComplete_Sound();
    EXPECT_EQ(playedCount("particle.mp3"), c.completeSound ? 1 : 0);

    std::set<std::string> praise;
    // 200 draws over nine lines make it very unlikely that one is missing, so the set shows the
    // scene's whole list.
    for (int i = 0; i < 200; ++i) {
        rec->calls.clear();
        k->Appriciation_Sound();
        for (const auto& p : played()) praise.insert(p);
        seconds(2.1f);  // the line ends before the next
    }
    EXPECT_EQ(praise.size(), 9u);
    EXPECT_TRUE(praise.count(c.excellent)) << c.excellent;

    // At a scale of 1 a burst that takes Fit_Scale and one that ignores it would look the same.
    k->Fit_Scale = 0.5f;
    k->CallPartical(Vec2(100, 100), "All_tool_final_pa.plist");
    ASSERT_NE(k->Last_Particle.get(), nullptr);
    EXPECT_EQ(k->Last_Particle->getLocalZOrder(), c.particleZ);
    EXPECT_FLOAT_EQ(k->Last_Particle->getScale(), c.particleScaled ? 0.5f : 1.0f);

    rec->calls.clear();
    k->Progress_Entry_Exit();
    k->Progress_Entry_Exit();
    std::vector<std::string> gauge;
    // A silent gauge leaves the list empty, so the comparison then asks for no sound at all;
    // otherwise both sounds must come in this order.
    if (c.gaugeIn) gauge = {c.gaugeIn, c.gaugeOut};
    EXPECT_EQ(played(), gauge);

    // The panel's global is the scene's only while it runs.
    show(Layer::create());
    frames(1);
    // The fixture scene has been replaced by now, so only the global may be looked at and not k.
    EXPECT_EQ(*c.panel, nullptr);
}

// The level and the panel's global do not follow one numbering: Sleeping is level 6 with V5,
// Dressup 7 with V6 and ToyWorkshop 8 with V11. The spelling of the praise file matters too, as
// Bath and ToyWorkshop use a small e.
INSTANTIATE_TEST_SUITE_P(
    Scenes, KitRow,
    ::testing::Values(RowCase{Activity::Daycare, "Daycare", 1, &V1, true, true, false, "Excellent.mp3", true,
                              500, true, 2, "PanelIn.mp3", "PanelOut.mp3"},
                      RowCase{Activity::Feeding, "Feeding", 2, &V2, true, true, false, "Excellent.mp3", true,
                              50, true, 2, "tools_comes.mp3", "tool_fly_back.mp3"},
                      RowCase{Activity::Bath, "Bath", 3, &V3, true, true, false, "excellent.mp3", true, 50,
                              true, 2, "tools_comes.mp3", "tool_fly_back.mp3"},
                      RowCase{Activity::Doctor, "Doctor", 4, &V4, true, true, false, "Excellent.mp3", true,
                              50, true, 3, nullptr, nullptr},
                      RowCase{Activity::Sleeping, "Sleeping", 6, &V5, true, true, false, "Excellent.mp3",
                              true, 50, true, 3, nullptr, nullptr},
                      RowCase{Activity::Dressup, "Dressup", 7, &V6, true, false, false, "Excellent.mp3", true,
                              50, true, 2, nullptr, nullptr},
                      RowCase{Activity::ToyWorkshop, "ToyWorkshop", 8, &V11, false, true, true,
                              "excellent.mp3", false, 50, false, 2, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit_test
