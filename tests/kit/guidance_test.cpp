// The kit's guidance played through real touches: where a step waits and the child makes no
// progress for five seconds, the step's hint shows again; never under an overlay, with a tool in
// hand, with a finger resting on the glass or while a timed sequence runs. The bedtime room (whose
// hints the scene hides after a first toy or mosquito) and the toy workshop's stages.
// With PN_KIT_SHOTS=DIR the tests also write screenshots into DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/bath/bath_script.h"
#include "tests/sleeping/sleeping_script.h"
#include "tests/toys/toys_script.h"

namespace {

using namespace driver;

struct KitScript : driver::BasicScript<KitScript> {
    KitScript() : BasicScript("PN_KIT_SHOTS") {}
};

bool handShows(const json& dump) {
    const json hand = member(dump, "Hint_Hand");
    return hand["visible"].get<bool>() && hand["actions"].get<int>() > 0;
}

// The hand shows a drag from the tool `from` (its fingertip starts on that member's box) to the
// box of `to` (where the tool's working point goes, the finger plus `probe`), and the hand is on
// that path, turned by `rotation`.
void expectDragHint(const json& dump, const std::string& from, const std::string& to, double rotation,
                    P probe = {0, 0}) {
    const json hand = member(dump, "Hint_Hand");
    ASSERT_TRUE(handShows(dump));
    EXPECT_NEAR(hand["rotation"].get<double>(), rotation, 1e-3);
    const HintPath h = hintPath(dump);
    ASSERT_EQ(h.kind, "drag");
    auto inside = [&](P p, const std::string& name, double margin) {
        const json b = member(dump, name)["layer_box"];
        return p.x >= b[0].get<double>() - margin &&
               p.x <= b[0].get<double>() + b[2].get<double>() + margin &&
               p.y >= b[1].get<double>() - margin && p.y <= b[1].get<double>() + b[3].get<double>() + margin;
    };
    EXPECT_TRUE(inside(h.points[0], from, 0)) << "starts on " << from;
    EXPECT_TRUE(inside({h.points[1].x + probe.x, h.points[1].y + probe.y}, to, 40)) << "ends on " << to;
    const P a = h.points[0], b = h.points[1], p = pos(hand);
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double f = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    EXPECT_NEAR(p.x, a.x + f * dx, 1.0) << "the hand on its path";
    EXPECT_NEAR(p.y, a.y + f * dy, 1.0) << "the hand on its path";
}

// Step 0's hint of the bedtime room: from the first toy still lying about to the basket.
void expectToyHint(const json& dump, int toy) {
    expectDragHint(dump, "Toys[" + std::to_string(toy) + "]", "Basket_Front", 90);
}

// A toy into the basket: the scene hides the hint until the next task; the quiet clock starts
// within half a second of the toy's landing (its 0.3 s flight and the finger's lift).
KitScript& dropToy(KitScript& s, int toy) {
    s.drag(sleeping_test::kToyPlaces[toy], sleeping_test::kBasket, 0.5).wait(0.5);
    return s;
}

TEST(KitGuidance, AQuietStepShowsItsHintAgainAfterFiveSeconds) {
    const auto mosquitoes = sleeping_test::mosquitoTargets();
    ASSERT_EQ(mosquitoes.size(), 3u);
    KitScript s;
    s.raw("scene SleepingView").wait(1.1);
    dropToy(s, 0).dump("toy_in").wait(4.3).dump("quiet").wait(0.7).dump("again").shot("rehint_toys");
    // The first mosquito (on the timeline its places were found on): the scene keeps the hint
    // hidden after it.
    sleeping_test::Script m;
    sleeping_test::openRoom(m);
    sleeping_test::tidyToys(m);
    m.dump("mosquitoes").tap(mosquitoes[0]).wait(1.3).dump("one_swatted");
    m.wait(4.3).dump("mosquito_quiet").wait(0.7).dump("mosquito_again").shot("rehint_mosquito");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json& in = r.dump("toy_in");
    EXPECT_EQ(step(in), 0);
    EXPECT_FALSE(handShows(in)) << "the scene's own moment: hidden after a toy";
    EXPECT_GT(in["state"]["Quiet_Time"].get<double>(), 0);
    EXPECT_FALSE(handShows(r.dump("quiet")));
    const json& again = r.dump("again");
    expectToyHint(again, 1);
    EXPECT_EQ(step(again), 0) << "a hint, nothing else";
    EXPECT_EQ(stateInt(again, "Toys_In_Basket"), 1);
    EXPECT_LT(again["state"]["Quiet_Time"].get<double>(), 0.7) << "counted again from the hint";

    // The first mosquito falls; the hint comes back on one that still flies.
    r = driver::run(m.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(step(r.dump("mosquitoes")), 1);
    EXPECT_EQ(stateInt(r.dump("one_swatted"), "Mosquitoes_Swatted"), 1);
    EXPECT_FALSE(handShows(r.dump("mosquito_quiet")));
    const json& back = r.dump("mosquito_again");
    ASSERT_TRUE(handShows(back));
    const P hand = pos(member(back, "Hint_Hand"));
    EXPECT_GT(hand.y, 0) << "on the screen, not where the swatted one fell";
    double nearest = 1e9;
    for (int i = 1; i < 3; ++i) {
        const P m = pos(member(back, "Mosquitoes[" + std::to_string(i) + "]"));
        nearest = std::min(nearest, std::hypot(m.x - hand.x, m.y - hand.y));
    }
    EXPECT_LT(nearest, 120) << "at a mosquito still flying (it flies on from where the hint began)";
}

TEST(KitGuidance, NoHintUnderAnOverlayWithAToolInHandOrAFingerResting) {
    KitScript s;
    s.raw("scene SleepingView").wait(1.1);
    // The exit dialog stays open for longer than the quiet spell; the clock restarts once it closes.
    dropToy(s, 0).key("back").wait(7.0).dump("dialog").key("back").wait(4.3).dump("closed_quiet");
    s.wait(0.7).dump("closed_again");
    // A toy held away from the basket for six seconds, then let go beside it.
    dropToy(s, 1).down(sleeping_test::kToyPlaces[2]).rub({300, 200}, 6.0).dump("held");
    s.up({300, 200}).wait(0.4).dump("let_go").wait(4.0).dump("let_go_quiet").wait(0.9).dump("let_go_again");
    // A finger resting on the floor, where there is nothing to take: the clock holds meanwhile.
    dropToy(s, 3).down({560, 150}).wait(6.0).dump("resting").up({560, 150}).wait(5.1).dump("rested");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json& dialog = r.dump("dialog");
    ASSERT_EQ(dialog["globals"]["IS_OPEN_EXIT"], 1);
    EXPECT_FALSE(handShows(dialog));
    EXPECT_EQ(dialog["state"]["Quiet_Time"], 0);
    EXPECT_EQ(r.dump("closed_quiet")["globals"]["IS_OPEN_EXIT"], 0);
    EXPECT_FALSE(handShows(r.dump("closed_quiet")));
    expectToyHint(r.dump("closed_again"), 1);

    const json& held = r.dump("held");
    EXPECT_EQ(held["state"]["Selected_Tool"], 1);
    EXPECT_FALSE(handShows(held));
    const json& letGo = r.dump("let_go");
    EXPECT_EQ(letGo["state"]["Selected_Tool"], 0);
    EXPECT_NEAR(pos(member(letGo, "Toys[2]")).x, sleeping_test::kToyPlaces[2].x, 1e-3) << "back in its place";
    EXPECT_FALSE(handShows(letGo)) << "the scene keeps the hint hidden after a toy let go";
    EXPECT_FALSE(handShows(r.dump("let_go_quiet")));
    expectToyHint(r.dump("let_go_again"), 2);

    EXPECT_FALSE(handShows(r.dump("resting")));
    expectToyHint(r.dump("rested"), 2);
    EXPECT_EQ(stateInt(r.dump("rested"), "Toys_In_Basket"), 3);
}

// A finger on the floor when the exit dialog opens, lifted while it is open: the dialog takes that
// lift, so the scene never hears of it. Once the dialog closes the quiet clock runs again and the
// hint comes back.
TEST(KitGuidance, AFingerLiftedUnderTheExitDialogLeavesTheGuidanceGoing) {
    KitScript s;
    s.raw("scene SleepingView").wait(1.1);
    dropToy(s, 0).down({560, 150}).wait(0.5).key("back").wait(0.5).up({560, 150}).wait(1.0).dump("dialog");
    s.key("back").wait(4.3).dump("closed_quiet").wait(0.7).dump("closed_again");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(r.dump("dialog")["globals"]["IS_OPEN_EXIT"], 1);
    EXPECT_FALSE(handShows(r.dump("dialog")));
    EXPECT_EQ(r.dump("closed_quiet")["globals"]["IS_OPEN_EXIT"], 0);
    EXPECT_FALSE(handShows(r.dump("closed_quiet")));
    expectToyHint(r.dump("closed_again"), 1);
    EXPECT_EQ(stateInt(r.dump("closed_again"), "Toys_In_Basket"), 1) << "a hint, nothing else";
}

// The bath's step 0 stays the step while its water runs for seven seconds (a sequence of the
// layer): no hint meanwhile. A tool held still off its target for six seconds shows none either
// (this scene does not make its steps busy while a tool is held).
TEST(KitGuidance, NotWhileTheWaterRunsNorWhileTheDuckIsHeld) {
    using namespace bath_test;
    bath_test::Script s;
    s.raw("scene BathView").wait(0.5).tap(kTapKnob).wait(6.0).dump("water").wait(2.0).dump("duck_ready");
    s.down(kDuck).slide(kDuck, {300, 200}, 20).rub({300, 200}, 6.0).dump("held").up({300, 200});

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json& water = r.dump("water");
    EXPECT_EQ(step(water), 0);
    EXPECT_EQ(member(water, "Tap_Knob")["opacity"], 254);
    EXPECT_FALSE(handShows(water)) << "the knob's hint while the water runs";
    ASSERT_EQ(step(r.dump("duck_ready")), 1);
    EXPECT_TRUE(handShows(r.dump("duck_ready")));
    const json& held = r.dump("held");
    EXPECT_EQ(step(held), 1);
    EXPECT_EQ(held["state"]["Selected_Tool"], 1);
    EXPECT_FALSE(handShows(held));
}

// The toy workshop's stages get the same guidance through their own hints: never while the
// needle stitches by itself (its stage waits for nothing then), and the wires' hint again once
// the scene has hidden it after a first join.
TEST(KitGuidance, TheWorkshopStagesHintAgainButNotWhileTheNeedleSews) {
    using namespace toys_test;
    toys_test::Script s;
    openWorkshop(s);
    tapBubble(s);
    s.drag(kThumb, kClothDrop).wait(2.3);
    s.drag(kThumb, kNeedleDrop).wait(6.0).dump("sewing").wait(4.0);
    tapBubble(s).dump("robot_open");
    joinWire(s, 0).dump("joined").wait(4.5).dump("joined_quiet").wait(0.8).dump("joined_again");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json& sewing = r.dump("sewing");
    ASSERT_EQ(stage(sewing), 2);
    EXPECT_LT(sewing["state"]["Stitch_Count"].get<int>(), 9) << "still sewing";
    EXPECT_FALSE(handShows(sewing));

    ASSERT_EQ(stage(r.dump("robot_open")), 5);
    EXPECT_FALSE(handShows(r.dump("joined"))) << "the scene's own moment after a join";
    EXPECT_FALSE(handShows(r.dump("joined_quiet")));
    const json& again = r.dump("joined_again");
    expectDragHint(again, "Wire_Left_End[1]", "Wire_Right_End[1]", -90);
    EXPECT_EQ(stage(again), 5);
}

}  // namespace
