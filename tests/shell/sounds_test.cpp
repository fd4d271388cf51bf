// Sounds across the shell: the background music carries on from scene to scene; the exit dialog
// holds the scene's loops and "no" brings back those that still belong to something running; and
// the praise of whole walkthroughs comes one line at a time.
#include <string>
#include <vector>

#include "tests/feeding/feeding_script.h"
#include "tests/shell/shell_support.h"
#include "tests/sleeping/sleeping_script.h"
#include "tests/toys/toys_script.h"

namespace {

using namespace shell_test;

// The ids of the looped plays of `file`.
std::vector<unsigned> loopIds(const driver::RunResult& r, const std::string& file) {
    std::vector<unsigned> ids;
    for (const auto& e : r.events("sound", "play"))
        if (driver::text(e, "file") == file && e.value("loop", false)) ids.push_back(e["id"].get<unsigned>());
    return ids;
}

// The ids an event of `op` ("hold_loops", "resume_loops") named, all of them in order.
std::vector<unsigned> idsOf(const driver::RunResult& r, const std::string& op) {
    std::vector<unsigned> ids;
    for (const auto& e : r.events("sound", op))
        for (const auto& id : e["ids"]) ids.push_back(id.get<unsigned>());
    return ids;
}

bool has(const std::vector<unsigned>& v, unsigned id) {
    return std::find(v.begin(), v.end(), id) != v.end();
}

TEST(ShellMusic, OneTrackCarriesOnThroughEveryScene) {
    auto r = driver::run("wait 3.5\n" + tap(kPlay) +
                         "wait 1.5\nscene DaycareView\nwait 1\nscene EatingView\nwait 1\n"
                         "scene MemoryMatchView\nwait 1\nscene BaloonPopView\nwait 1\nscene PikabooView\n"
                         "wait 1\nscene MainScreen\nwait 1\nscene BabyPlay_View\nwait 1\n");
    expectRan(r);
    const auto plays = r.events("music", "play");
    ASSERT_EQ(plays.size(), 1u) << "started once, on the main screen, and never again";
    EXPECT_EQ(plays[0]["file"], "MainBgSound.mp3");
    EXPECT_EQ(r.count("music", "pause"), 0u);
    EXPECT_EQ(r.count("music", "stop"), 0u);
}

// The blender whirls for 7 s. The dialog opened 1 s in and closed with "no": the whirl comes back
// under its own id and ends with the blending. Opened 1 s in and left open until the blending is
// over: nothing comes back.
TEST(ShellExitDialog, NoBringsBackTheLoopsOfWhatStillRuns) {
    const auto& pop = popupLayout();
    auto blending = [] {
        feeding_test::Script s;
        s.open().eggCourse().appleCuts().quarters().peel().bananaCut().slices().blenderOn();
        s.tap(feeding_test::kBlenderButton).wait(1);
        return s;
    };
    auto shortly = blending();
    shortly.tap({kPanelBack.x, kPanelBack.y}).wait(0.5).dump("asked");
    shortly.tap({pop["No_Item"].x, pop["No_Item"].y}).wait(0.2).dump("back").wait(7);
    auto r = driver::run(shortly.text());
    expectRan(r);
    const auto whirl = loopIds(r, "Blending_Start.mp3");
    ASSERT_EQ(whirl.size(), 1u);
    EXPECT_TRUE(has(idsOf(r, "hold_loops"), whirl[0])) << "quiet while the dialog asks";
    EXPECT_TRUE(has(idsOf(r, "resume_loops"), whirl[0])) << "and back after no";
    EXPECT_EQ(r.dump("back")["globals"]["IS_OPEN_EXIT"], 0);
    EXPECT_EQ(driver::plays(r, "Blending_End.mp3"), 1u) << "the blending ran on under the dialog";

    auto longer = blending();
    longer.tap({kPanelBack.x, kPanelBack.y}).wait(7).tap({pop["No_Item"].x, pop["No_Item"].y}).wait(0.5);
    auto late = driver::run(longer.text());
    expectRan(late);
    const auto lateWhirl = loopIds(late, "Blending_Start.mp3");
    ASSERT_EQ(lateWhirl.size(), 1u);
    EXPECT_TRUE(has(idsOf(late, "hold_loops"), lateWhirl[0]));
    EXPECT_FALSE(has(idsOf(late, "resume_loops"), lateWhirl[0])) << "the blending ended meanwhile";
}

// The crying at the daycare's start loops until the diaper is in the bin: the back key's dialog
// holds it, the back key again brings it back.
TEST(ShellExitDialog, TheBackKeyHoldsAndBringsBackTheCrying) {
    auto r = driver::run("scene DaycareView\nwait 1.5\nkey back\nwait 0.5\nkey back\nwait 0.5\n");
    expectRan(r);
    const auto crying = loopIds(r, "crying_baby.mp3");
    ASSERT_EQ(crying.size(), 1u);
    EXPECT_TRUE(has(idsOf(r, "hold_loops"), crying[0]));
    EXPECT_TRUE(has(idsOf(r, "resume_loops"), crying[0]));
}

// Praise piled up: 7 lines within 5.5 s in the sleeping room, and two in one frame at the robot's
// third wire.
TEST(ShellPraise, OneLineAtATimeThroughTheSleepingRoomAndTheRobot) {
    const auto mosquitoes = sleeping_test::mosquitoTargets();
    ASSERT_EQ(mosquitoes.size(), 3u);
    sleeping_test::Script sleep;
    sleeping_test::toTheLamp(sleep, mosquitoes);
    sleep.tap(sleeping_test::kLamp).wait(3);
    auto r = driver::run(sleep.text());
    expectRan(r);
    EXPECT_GE(driver::praiseLines(r).size(), 4u);
    driver::expectOnePraiseAtATime(r);

    toys_test::Script toys;
    toys_test::openWorkshop(toys);
    toys_test::mendTeddy(toys);
    toys_test::mendRobot(toys);
    auto robot = driver::run(toys.text());
    expectRan(robot);
    EXPECT_GE(driver::praiseLines(robot).size(), 3u);
    driver::expectOnePraiseAtATime(robot);
}

}  // namespace
