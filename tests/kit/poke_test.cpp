// Pokes in the activities, played through real touches: a tap on the baby that takes nothing gives
// a giggle and changes nothing else, at most one a second; a tap where the baby is covered (the
// quilt), under an overlay or while a reaction plays gives none, and where the baby itself is the
// tool the tap picks it instead.
#include <gtest/gtest.h>

#include <string>

#include "tests/sleeping/sleeping_script.h"

namespace {

using namespace driver;

constexpr const char* kGiggle = "poke_giggle.mp3";

// Each activity at its first waiting step, its baby's face, and what a poke there gives.
struct PokeCase {
    const char* scene;
    double settle;  // until the first step waits
    P face;
    size_t giggles;  // of three taps: at once, 0.3 s later and 1.3 s later
    const char* stepKey;
};

class KitPokes : public ::testing::TestWithParam<PokeCase> {};

TEST_P(KitPokes, ATapOnTheBabyGigglesAndChangesNothing) {
    const PokeCase& c = GetParam();
    driver::Script s;
    s.scene(c.scene).wait(c.settle).dump("before").tap(c.face).frames(4).dump("poked");
    s.wait(0.3).tap(c.face).wait(1.0).tap(c.face).wait(0.5).dump("after");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(plays(r, kGiggle), c.giggles);
    const json& before = r.dump("before");
    // Whatever the tap did, the baby is where it was, at its own scale, when it is over.
    const json babyBefore = member(before, "Baby"), babyAfter = member(r.dump("after"), "Baby");
    EXPECT_EQ(babyAfter["pos"], babyBefore["pos"]) << "a poke never moves the baby's place";
    EXPECT_EQ(babyAfter["scale"], babyBefore["scale"]);
    if (c.giggles == 0) {
        // The baby is the step's tool: the tap picked it up where it was touched, and it stays.
        EXPECT_GE(plays(r, "item_pick_up.mp3"), 1u);
        EXPECT_EQ(member(r.dump("poked"), "Baby")["pos"], babyBefore["pos"]) << "not lifted by the tap";
        return;
    }
    // The answer is a small motion: a squash on the baby's seat, its place kept.
    const json babyPoked = member(r.dump("poked"), "Baby");
    EXPECT_NE(babyPoked["scale"], babyBefore["scale"]) << "the baby squashes";
    EXPECT_EQ(babyPoked["pos"], babyBefore["pos"]);
    for (const char* name : {"poked", "after"}) {
        const json& d = r.dump(name);
        EXPECT_EQ(stateInt(d, c.stepKey), stateInt(before, c.stepKey)) << name;
        EXPECT_EQ(stateInt(d, "Selected_Tool"), 0) << name;
    }
    EXPECT_EQ(plays(r, "item_pick_up.mp3"), 0u);
    EXPECT_EQ(plays(r, "laughs_babby.mp3"), 0u) << "a giggle, not the praise's laugh";
}

INSTANTIATE_TEST_SUITE_P(EveryActivity, KitPokes,
                         ::testing::Values(PokeCase{"BathView", 1.2, {330, 736}, 2, "Tool_Step"},
                                           PokeCase{"DressupView", 1.2, {281, 690}, 2, "Tool_Step"},
                                           PokeCase{"BabyPlay_View", 1.7, {339, 664}, 2, "Stage"},
                                           PokeCase{"DoctorView", 1.2, {233, 893}, 0, "Tool_Step"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The dress-up's touch-began runs under an overlay too (for the panel's buttons): no giggle under
// its settings popup.
TEST(KitPokesIgnored, NotUnderTheDressUpsSettingsPopup) {
    driver::Script s;
    s.scene("DressupView").wait(1.2).tap({281, 690}).wait(1.2).tap({68, 940}).wait(0.7);
    s.tap({281, 690}).wait(0.2).dump("popup");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.dump("popup")["globals"]["IS_OPEN_SETTING"], 1);
    EXPECT_EQ(plays(r, kGiggle), 1u) << "only the poke before the popup opened";
}

TEST(KitPokesIgnored, NotThroughTheQuiltUnderAnOverlayOrWhileTheCurtainMoves) {
    using namespace sleeping_test;
    const auto mosquitoes = mosquitoTargets();
    ASSERT_EQ(mosquitoes.size(), 3u);
    const P face{240, 540}, quilt{222, 205};  // the folded quilt over the legs
    sleeping_test::Script s;
    openRoom(s);
    tidyToys(s);
    swatMosquitoes(s, mosquitoes).wait(0.9);
    s.drag(kSheetIcon, kSheetDrop, 0.5).wait(1.8).dump("curtain_ready");
    s.tap(face).dump("poked").wait(1.2).tap(quilt).dump("quilt").wait(1.2);
    s.key("back").tap(face).dump("dialog").key("back").wait(1.2);
    s.tap(face).wait(1.2).dump("poked_again");
    // The curtain's tap makes the room busy for 0.3 s: a poke meanwhile gives nothing.
    s.tap(kCurtain).tap(face).dump("busy").wait(0.4).dump("curtain_tapped");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(step(r.dump("curtain_ready")), 3);
    auto giggles = [&](const std::string& dump) {
        // Events of the frame after a dump carry the dump's frame number.
        const int f = r.dump(dump)["f"].get<int>();
        return r
            .events([&](const json& e) {
                return text(e, "ev") == "sound" && text(e, "file") == kGiggle && e["f"].get<int>() < f;
            })
            .size();
    };
    EXPECT_EQ(giggles("poked"), 1u);
    EXPECT_EQ(giggles("quilt"), 1u) << "the quilt covers the baby there";
    EXPECT_EQ(r.dump("dialog")["globals"]["IS_OPEN_EXIT"], 1);
    EXPECT_EQ(giggles("dialog"), 1u);
    EXPECT_EQ(giggles("poked_again"), 2u);
    EXPECT_EQ(giggles("curtain_tapped"), 2u) << "no giggle while the curtain's tap plays out";
    for (const char* name : {"poked", "quilt", "dialog", "poked_again"}) {
        const json& d = r.dump(name);
        EXPECT_EQ(step(d), 3) << name;
        EXPECT_EQ(stateInt(d, "Curtain_Taps"), 0) << name;
    }
    EXPECT_TRUE(member(r.dump("poked"), "Hint_Hand")["visible"]) << "a poke leaves the hint alone";
    EXPECT_EQ(stateInt(r.dump("curtain_tapped"), "Curtain_Taps"), 1);
}

}  // namespace
