// The ends of the activities: once the cheer has played the hint hand taps at the next button (in
// process, on the kit's small activity, and in the panel of the toy workshop, which has its next
// button elsewhere); the feeding ends with the baby clapping; the teddy's stitches are heard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound_lengths.h"
#include "screens/setting_panel.h"
#include "tests/dressup/dressup_script.h"
#include "tests/driver_harness.h"
#include "tests/feeding/feeding_script.h"
#include "tests/kit/kit_test_support.h"
#include "tests/toys/toys_script.h"

namespace {

using namespace kit_test;

// The hint's place for a fingertip at `target`: the hand's anchor is its fingertip, so the place
// is the target itself, however the hand is turned (pointing up, it reaches the target from below).
Vec2 handFor(Vec2 target) {
    return target;
}

TEST_F(KitTest, OnceTheCheerHasPlayedTheHandTapsTheNextButton) {
    float cheer = 0;
    ASSERT_TRUE(knownSoundLength("cheer_star.mp3", cheer));
    kit->Level_Complete();
    seconds(cheer - 0.2f);
    EXPECT_FALSE(kit->Shown_Hint().kind == Hint::Kind::Tap && kit->Hint_Hand->getRotation() == -90)
        << "not over the cheer";
    seconds(0.6f);
    ASSERT_NE(Fixture_Panel, nullptr);
    EXPECT_EQ(Fixture_Panel->Next_Button->getOpacity(), 255);
    EXPECT_TRUE(kit->Hint_Hand->isVisible());
    EXPECT_EQ(kit->Shown_Hint().kind, Hint::Kind::Tap);
    EXPECT_FLOAT_EQ(kit->Hint_Hand->getRotation(), -90);
    const Vec2 at = kit->Shown_Hint().points.front();
    const Vec2 want = handFor(Vec2(480, 1040));
    EXPECT_NEAR(at.x, want.x, 0.5f);
    EXPECT_NEAR(at.y, want.y, 0.5f);
    EXPECT_GT(kit->Hint_Hand->getNumberOfRunningActions(), 0) << "it pulses on";
}

// Both courses eaten, the face wiped: the baby claps (with its sound) as the cheer plays, and the
// hand then points at the next button.
TEST(FeedingEnd, TheBabyClapsThenTheHandPointsAtTheNextButton) {
    feeding_test::Script s;
    s.open().eggCourse().fruitCourse().dump("end").wait(2.5).dump("pointing");
    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const driver::json& end = r.dump("end");
    EXPECT_EQ(driver::member(end, "Next_Button")["opacity"], 255);
    EXPECT_EQ(driver::member(end, "Baby")["animation"], "idle_Clapping_without_breathing");
    EXPECT_EQ(driver::member(end, "Baby")["slots"]["Food_Cloth"], "Food_Cloth") << "the bib stays on";
    EXPECT_EQ(driver::plays(r, "Claping.mp3"), 1u);
    const driver::json hand = driver::member(r.dump("pointing"), "Hint_Hand");
    EXPECT_TRUE(hand["visible"]);
    EXPECT_NEAR(hand["rotation"].get<double>(), -90, 1e-3);
    EXPECT_NEAR(hand["pos"][0].get<double>(), 480, 8)
        << "the fingertip on the next button, pointing up at it";
    EXPECT_NEAR(hand["pos"][1].get<double>(), 1040, 8);
}

// Dressed from head to toe: the next button shows, and once the last item's praise has played the
// hand taps at it.
TEST(DressupEnd, TheHandPointsAtTheNextButtonOnceTheOutfitIsComplete) {
    using namespace dressup_test;
    dressup_test::Script s = opened();
    s.category(tileAtLeftEnd(1)).item(1, 8);
    s.category(tileAtLeftEnd(2)).item(2, 7);
    s.category(tileAtLeftEnd(3)).item(3, 9).dump("three");
    shelfToTheRight(s);
    s.category(tileAfterDrag(4)).item(4, 2);
    s.category(tileAfterDrag(5)).item(5, 5);
    s.category(tileAfterDrag(6)).item(6, 3).dump("dressed").wait(2.2).dump("pointing");
    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(driver::member(r.dump("three"), "Hint_Hand")["visible"] &&
                 !driver::isParked(driver::member(r.dump("three"), "Hint_Hand")))
        << "no hand while the child dresses the baby";
    EXPECT_EQ(driver::member(r.dump("dressed"), "Next_Button")["opacity"], 255);
    const driver::json hand = driver::member(r.dump("pointing"), "Hint_Hand");
    EXPECT_TRUE(hand["visible"]);
    EXPECT_FALSE(driver::isParked(hand));
    EXPECT_NEAR(hand["rotation"].get<double>(), -90, 1e-3);
    EXPECT_NEAR(hand["pos"][0].get<double>(), 480, 8);
    EXPECT_NEAR(hand["pos"][1].get<double>(), 1040, 8);
}

// The teddy's nine stitches each sound, one as each stitch shows, 0.8 s apart.
TEST(ToyWorkshopSewing, EachStitchIsHeard) {
    toys_test::Script s;
    toys_test::openWorkshop(s);
    toys_test::mendTeddy(s);
    s.dump("teddy");
    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<double> at;
    for (const auto& e : r.events("sound", "play"))
        if (driver::text(e, "file") == "needle_stitch.mp3") at.push_back(e["t"].get<double>());
    ASSERT_EQ(at.size(), 9u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.8, 0.05) << i;
    EXPECT_EQ(toys_test::stage(r.dump("teddy")), 4);
}

// The toy workshop's panel has its next button at (460, 1082): the hand finds it there.
TEST(ToyWorkshopEnd, TheHandFindsTheNextButtonWhereThisPanelHasIt) {
    using namespace toys_test;
    toys_test::Script s;
    openWorkshop(s);
    mendTeddy(s);
    mendRobot(s);
    mendBunny(s);
    mendCar(s);
    tapBubble(s, 1.6);
    s.drag(kThumb, kPumpDrop, 0.6).wait(0.5).tap(kPumpOnBall).wait(0.5).tap(kPumpOnBall).wait(6.0);
    s.dump("done").wait(2.5).dump("pointing");
    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(driver::member(r.dump("done"), "Next_Button")["opacity"], 255);
    const driver::json hand = driver::member(r.dump("pointing"), "Hint_Hand");
    EXPECT_TRUE(hand["visible"]);
    EXPECT_NEAR(hand["rotation"].get<double>(), -90, 1e-3);
    EXPECT_NEAR(hand["pos"][0].get<double>(), 460, 8);
    EXPECT_NEAR(hand["pos"][1].get<double>(), 1082, 8);
}

}  // namespace
