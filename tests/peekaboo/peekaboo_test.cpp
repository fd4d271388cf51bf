// Peekaboo: the order of the hiding places, and the game played through real touches in the
// headless driver. A first run with a fixed seed reads where the baby hides each turn; the second
// run, with the same seed, taps those places. With PN_PEEKABOO_SHOTS=DIR the walkthrough also
// writes screenshots into DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/scene_shell.h"
#include "engine/random.h"
#include "minigames/peekaboo/pikaboo_view.h"
#include "tests/driver_harness.h"

namespace {

using driver::json;
using driver::member;
using driver::plays;

// The help popup sits at (320, 568) at scale 0.6 with its picture 1000 x 920; the close button at
// (902, 830) of the popup's own space.
constexpr float kCloseX = 320 + (902 - 500) * 0.6f;
constexpr float kCloseY = 568 + (830 - 460) * 0.6f;
constexpr float kHelpX = 345, kHelpY = 990;
// Turn k (1, 2, ...) begins at this time after the scene starts.
double turnStart(int k) {
    return 2.0 + 5.5 * (k - 1);
}

// A script on an absolute timeline (seconds since the scene began): the scene's own first frame
// runs in the `scene` line and is not counted.
struct Script : driver::BasicScript<Script> {
    Script() : BasicScript("PN_PEEKABOO_SHOTS") { raw("scene PikabooView"); }
};

size_t praises(const driver::RunResult& r) {
    size_t n = 0;
    for (const char* p : {"awesome1.mp3", "Excellent.mp3", "fantastic.mp3", "good_job_01.mp3", "nice.mp3",
                          "perfect-04.mp3", "Superb.mp3", "well_done_01.mp3", "woow_01.mp3"})
        n += plays(r, p);
    return n;
}
double x(const json& n) {
    return n["pos"][0].get<double>();
}
double y(const json& n) {
    return n["pos"][1].get<double>();
}

// The hiding place and tap target of each turn 1..turns, read from runs with the same seed. A find
// draws a praise sound from the same generator, so turn k is read from a run that already makes
// the finds `finds` asks for in turns 2..k-1 (turn 1 is never found in the walkthrough).
struct Turn {
    int place;
    float tx, ty;
};
std::vector<Turn> probeTurns(int turns, bool finds) {
    std::vector<Turn> out;
    while (int(out.size()) < turns) {
        const int k = int(out.size()) + 1;
        Script s;
        s.at(1.5).tap(kCloseX, kCloseY);
        for (int j = 2; finds && j < k; ++j) s.at(turnStart(j) + 1.0).tap(out[j - 1].tx, out[j - 1].ty);
        s.at(turnStart(k) + 0.5).dump("turn");
        auto r = driver::run(s.text());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const json& d = r.dump("turn");
        if (d.is_null()) break;
        const json t = member(d, "Peek_Target");
        out.push_back({d["state"]["Hide_Place"].get<int>(), float(x(t)), float(y(t))});
    }
    return out;
}

TEST(PeekabooPlaces, SevenDrawsUseEveryPlaceOnceThenTheListStartsAfresh) {
    for (uint64_t seed : {1u, 7u, 42u, 1234u}) {
        pn::seedRandom(seed);
        std::vector<int> used;
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::set<int> seen;
            for (int k = 0; k < 7; ++k) {
                int p = PikabooView::NextPlace(used);
                EXPECT_GE(p, 1);
                EXPECT_LE(p, 7);
                seen.insert(p);
                EXPECT_EQ(used.size(), size_t(k + 1)) << "the list holds this cycle's places";
            }
            EXPECT_EQ(seen.size(), 7u) << "seed " << seed << " cycle " << cycle;
        }
    }
}

TEST(PeekabooTurns, TheBabyShowsAtEachPlaceForTwoAndAHalfSeconds) {
    Script s;
    s.dump("start").at(1.5).tap(kCloseX, kCloseY);
    for (int k = 1; k <= 8; ++k) {
        s.at(turnStart(k) + 0.1).dump("show" + std::to_string(k));
        s.at(turnStart(k) + 2.4).dump("late" + std::to_string(k));
        s.at(turnStart(k) + 2.6).dump("hidden" + std::to_string(k));
    }
    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json& start = r.dump("start");
    EXPECT_EQ(start["scene"], "PikabooView");
    EXPECT_EQ(start["globals"]["IS_MINIGAME"], 2);
    EXPECT_EQ(start["globals"]["IS_MAIN"], 0);
    EXPECT_EQ(start["globals"]["IS_LEVELSCREEN"], 0);
    EXPECT_EQ(member(start, "Score_Label")["text"], "0");
    EXPECT_EQ(member(start, "Total_Label")["text"], "/  5");
    EXPECT_FALSE(member(start, "Baby")["visible"]);
    EXPECT_EQ(member(start, "Peek_Target")["opacity"], 0);

    // Pose at each place: rotation, position, z-order, body alpha, target.
    const struct {
        float rot, bx, by;
        int z;
        double body;
        float tx, ty;
    } places[7] = {
        {-35, 361, 660, 2, 0, 282, 776},  {5, 181, 612, 4, 1, 195, 750},   {-50, 497, 673, 4, 1, 388, 764},
        {30, 58, 464, 7, 1, 131, 585},    {-10, 547, 539, 7, 1, 525, 676}, {30, 398, 241, 9, 1, 469, 362},
        {-50, 372, 144, 11, 1, 260, 237},
    };
    std::set<int> firstSeven;
    for (int k = 1; k <= 8; ++k) {
        const std::string n = std::to_string(k);
        const json& show = r.dump("show" + n);
        int place = show["state"]["Hide_Place"];
        ASSERT_GE(place, 1);
        ASSERT_LE(place, 7);
        if (k <= 7) firstSeven.insert(place);
        const auto& p = places[place - 1];
        const json baby = member(show, "Baby");
        EXPECT_TRUE(baby["visible"]) << k;
        EXPECT_NEAR(baby["rotation"].get<double>(), p.rot, 1e-3) << place;
        EXPECT_NEAR(x(baby), p.bx, 1e-3) << place;
        EXPECT_NEAR(y(baby), p.by, 1e-3) << place;
        EXPECT_EQ(baby["z"], p.z) << place;
        EXPECT_DOUBLE_EQ(baby["alpha"]["Body"].get<double>(), p.body) << place;
        for (const char* slot : {"diaper_2", "diaper_3", "diaper_4", "diaper_5", "Left_leg_1", "Left_leg_2",
                                 "Right_leg_1", "Right_leg_2"})
            EXPECT_DOUBLE_EQ(baby["alpha"][slot].get<double>(), 0) << slot;
        EXPECT_EQ(baby["slots"]["diaper_2"], "diaper_2");
        EXPECT_TRUE(baby["slots"]["oil"].is_null());
        EXPECT_EQ(baby["animation"], "idle_Happy_without_breathing");
        const json target = member(show, "Peek_Target");
        EXPECT_NEAR(x(target), p.tx, 1e-3) << place;
        EXPECT_NEAR(y(target), p.ty, 1e-3) << place;

        EXPECT_TRUE(member(r.dump("late" + n), "Baby")["visible"]) << k;
        const json& hidden = r.dump("hidden" + n);
        const json gone = member(hidden, "Baby");
        EXPECT_FALSE(gone["visible"]) << k;
        EXPECT_NEAR(x(gone), 20000, 1e-3);
        EXPECT_NEAR(gone["rotation"].get<double>(), 0, 1e-6);
        EXPECT_NEAR(x(member(hidden, "Peek_Target")), p.tx, 1e-3) << "the target stays after hiding";
    }
    EXPECT_EQ(firstSeven.size(), 7u) << "seven turns use all seven places";
    EXPECT_EQ(r.dump("show7")["state"]["Used_Places"].size(), 7u);
    EXPECT_EQ(r.dump("show8")["state"]["Used_Places"].size(), 1u) << "the eighth turn starts a new cycle";
}

TEST(PeekabooWalkthrough, HelpThenFiveFindsThenTheSelection) {
    const auto turns = probeTurns(6, true);
    ASSERT_EQ(turns.size(), 6u);

    Script s;
    s.dump("start").at(0.5).tap(turns[0].tx, turns[0].ty).at(0.55).dump("tap_before_help");
    s.at(1.4).shot("1_help").dump("help").tap(kHelpX, kHelpY).at(1.45).dump("tap_under_help");
    s.at(1.5).tap(kCloseX, kCloseY).at(1.6).dump("closed");
    // Turn 1: a tap where the baby was, after it has hidden, finds nothing.
    s.at(turnStart(1) + 1.0).shot("2_peeking");
    s.at(turnStart(1) + 2.7).tap(turns[0].tx, turns[0].ty).at(turnStart(1) + 2.75).dump("after_hide");
    // Turns 2..6: a find, then a second tap on the same spot.
    for (int k = 2; k <= 6; ++k) {
        const Turn& t = turns[k - 1];
        const std::string n = std::to_string(k - 1);
        s.at(turnStart(k) + 1.0).tap(t.tx, t.ty).at(turnStart(k) + 1.05);
        if (k == 2) s.shot("3_found");
        s.dump("find" + n).tap(t.tx, t.ty).at(turnStart(k) + 1.1).dump("again" + n);
        s.at(turnStart(k) + 1.8).dump("stars" + n);
    }
    s.at(turnStart(7) - 0.1).dump("last_turn_end").at(turnStart(7) + 0.7).shot("4_finale").dump("finale");
    s.at(turnStart(7) + 3.2).dump("leaving").at(turnStart(7) + 4.5).dump("end");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json& start = r.dump("start");
    EXPECT_DOUBLE_EQ(member(start, "Help_Popup")["scale"][0].get<double>(), 0);
    EXPECT_DOUBLE_EQ(member(start, "Help_Dim")["scale"][0].get<double>(), 0);
    EXPECT_DOUBLE_EQ(member(start, "V9")["scale"][0].get<double>(), 1);

    const json& help = r.dump("help");
    EXPECT_NEAR(member(help, "Help_Popup")["scale"][0].get<double>(), 0.6, 1e-6);
    EXPECT_NEAR(member(help, "Help_Dim")["scale"][0].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(member(help, "Help_Button")["opacity"], 250);
    const json& under = r.dump("tap_under_help");
    EXPECT_EQ(member(under, "Help_Button")["opacity"], 250);
    EXPECT_NEAR(member(under, "Help_Button")["scale"][0].get<double>(), 0.6, 1e-6) << "no reopen bounce";
    EXPECT_EQ(r.dump("tap_before_help")["state"]["Score"], 0);

    const json& closed = r.dump("closed");
    EXPECT_DOUBLE_EQ(member(closed, "Help_Popup")["scale"][0].get<double>(), 0);
    EXPECT_EQ(member(closed, "Help_Button")["opacity"], 255);

    EXPECT_EQ(r.dump("after_hide")["state"]["Score"], 0);

    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        const json& find = r.dump("find" + n);
        EXPECT_EQ(find["state"]["Score"], k);
        EXPECT_EQ(member(find, "Score_Label")["text"], n);
        EXPECT_EQ(member(find, "Total_Label")["text"], "/  5");
        EXPECT_FALSE(member(find, "Baby")["visible"]);
        EXPECT_NEAR(x(member(find, "Baby")), 20000, 1e-3);
        EXPECT_NEAR(x(member(find, "Peek_Target")), 20000, 1e-3);
        const json stars = member(r.dump("stars" + n), "Particle");
        EXPECT_EQ(stars["z"], 500);
        EXPECT_EQ(r.dump("again" + n)["state"]["Score"], k) << "one find per turn";
    }
    // The fifth find lets its turn run out; then the finale (the baby up from the bottom,
    // clapping, the big stars, the cheer and a praise line), and 3 s later the selection returns.
    EXPECT_EQ(r.dump("last_turn_end")["scene"], "PikabooView");
    const json& finale = r.dump("finale");
    EXPECT_EQ(finale["transition"], false);
    EXPECT_TRUE(member(finale, "Finale_Baby")["visible"]);
    EXPECT_EQ(member(finale, "Finale_Baby")["animation"], "idle_Clapping_without_breathing");
    EXPECT_FALSE(member(finale, "Baby")["visible"]) << "no new turn";
    EXPECT_EQ(plays(r, "cheer_star.mp3"), 1u);
    EXPECT_EQ(r.dump("leaving")["transition"], true);
    const auto scenes = r.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "MiniLevelScreen/fade/1");
    EXPECT_EQ(r.dump("end")["scene"], "MiniLevelScreen");

    EXPECT_EQ(plays(r, "laughs_babby.mp3"), 5u);
    EXPECT_EQ(praises(r), 6u) << "five finds and the finale";
    driver::expectOnePraiseAtATime(r);
    EXPECT_EQ(plays(r, "btn_click.mp3"), 1u) << "only the close button clicks";
}

// A find is a small celebration: the baby itself and its target are gone at once, its twin laughs
// where it peeked (the happy face, a bouncing pop) and pops away, on screen for at least 0.6 s;
// then the stars burst beside it, not over its face; the praise only once the laugh is over.
TEST(PeekabooFind, TheBabyLaughsAndPopsAwayThenTheStarsBurstBesideIt) {
    const auto turns = probeTurns(1, false);
    ASSERT_EQ(turns.size(), 1u);
    Script s;
    s.at(1.5).tap(kCloseX, kCloseY).at(turnStart(1) + 0.6).dump("peeking");
    s.tap(turns[0].tx, turns[0].ty).dump("found").wait(0.12).dump("laughing").wait(0.4).dump("popping");
    s.wait(0.15).dump("burst").wait(0.1).dump("popped");
    s.wait(1.5).dump("after");
    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json peeking = member(r.dump("peeking"), "Baby");
    const json& found = r.dump("found");
    EXPECT_EQ(found["state"]["Score"], 1);
    EXPECT_FALSE(member(found, "Baby")["visible"]);
    EXPECT_NEAR(x(member(found, "Peek_Target")), 20000, 1e-3);
    const json pop = member(found, "Baby_Pop");
    EXPECT_TRUE(pop["visible"]) << "the baby pops where it peeked";
    EXPECT_NEAR(x(pop), x(peeking), 1e-3);
    EXPECT_NEAR(y(pop), y(peeking), 1e-3);
    EXPECT_NEAR(pop["rotation"].get<double>(), peeking["rotation"].get<double>(), 1e-3);
    EXPECT_EQ(pop["z"], peeking["z"]) << "behind the same furniture";
    EXPECT_DOUBLE_EQ(pop["alpha"]["Body"].get<double>(), peeking["alpha"]["Body"].get<double>());
    EXPECT_EQ(pop["animation"], "idle_Happy") << "it laughs";
    EXPECT_TRUE(driver::node(found, "Particle").is_null()) << "no stars over its face";

    const json laughing = member(r.dump("laughing"), "Baby_Pop");
    EXPECT_GT(laughing["scale"][0].get<double>(), 0.225 * 1.1) << "it pops up";
    EXPECT_EQ(laughing["opacity"], 255);
    // 0.55 s after the find it is still there, going.
    const json popping = member(r.dump("popping"), "Baby_Pop");
    EXPECT_TRUE(popping["visible"]);
    EXPECT_LT(popping["opacity"].get<int>(), 255);
    EXPECT_TRUE(driver::node(r.dump("popping"), "Particle").is_null());
    // Then the stars, beside where it peeked.
    const json stars = member(r.dump("burst"), "Particle");
    EXPECT_GE(std::abs(x(stars) - turns[0].tx), 100) << "beside the baby";
    EXPECT_FALSE(member(r.dump("popped"), "Baby_Pop")["visible"]);

    // The laugh at the find, the praise after it.
    auto firstFrame = [&](const std::function<bool(const std::string&)>& is) {
        for (const json& e : r.events("sound", "play"))
            if (is(driver::text(e, "file"))) return e["f"].get<int>();
        return -1;
    };
    const int laugh = firstFrame([](const std::string& f) { return f == "laughs_babby.mp3"; });
    const int praise = firstFrame([](const std::string& f) {
        for (int n = 1; n <= 9; ++n)
            if (f == shell::praiseLine(n)) return true;
        return false;
    });
    ASSERT_GE(laugh, 0);
    ASSERT_GE(praise, 0);
    EXPECT_GE(praise - laugh, 60) << "the praise waits for the laugh (about 1.1 s)";
    EXPECT_LE(praise - laugh, 90);
    EXPECT_EQ(praises(r), 1u);
}

TEST(PeekabooHelp, TheHelpButtonReopensThePopupAndFindsWaitForItsClose) {
    const auto turns = probeTurns(1, false);
    ASSERT_EQ(turns.size(), 1u);
    Script s;
    s.at(1.5).tap(kCloseX, kCloseY);
    s.at(1.7).tap(kHelpX, kHelpY).at(1.8).dump("bounce").at(2.1).dump("reopened");
    s.at(turnStart(1) + 0.5).tap(turns[0].tx, turns[0].ty).at(turnStart(1) + 0.55).dump("under_help");
    s.tap(kCloseX, kCloseY)
        .at(turnStart(1) + 0.7)
        .tap(turns[0].tx, turns[0].ty)
        .at(turnStart(1) + 0.75)
        .dump("after_close");
    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json& bounce = r.dump("bounce");
    EXPECT_EQ(member(bounce, "Help_Button")["opacity"], 250);
    EXPECT_GT(member(bounce, "Help_Button")["scale"][0].get<double>(), 0.6) << "the help button bounces";
    const json& reopened = r.dump("reopened");
    EXPECT_NEAR(member(reopened, "Help_Popup")["scale"][0].get<double>(), 0.6, 1e-6);
    EXPECT_NEAR(member(reopened, "Help_Button")["scale"][0].get<double>(), 0.6, 1e-6);
    const json& under = r.dump("under_help");
    EXPECT_EQ(under["state"]["Score"], 0);
    EXPECT_TRUE(member(under, "Baby")["visible"]) << "turns run on under the help";
    EXPECT_EQ(r.dump("after_close")["state"]["Score"], 1);
    EXPECT_EQ(plays(r, "btn_click.mp3"), 3u) << "close, help button, close";
}

}  // namespace

namespace {

TEST(PeekabooHelp, ClosingWhileThePopupStillGrowsLeavesTouchesOn) {
    const auto turns = probeTurns(1, false);
    ASSERT_EQ(turns.size(), 1u);
    // The popup opens at 1.0 s and is full size at 1.25 s; at 1.2 s the close button is already
    // near its place.
    Script s;
    s.at(1.2).tap(kCloseX - 2, kCloseY - 2).at(1.3).dump("closed");
    s.at(turnStart(1) + 0.5).tap(turns[0].tx, turns[0].ty).at(turnStart(1) + 0.55).dump("find");
    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(member(r.dump("closed"), "Help_Button")["opacity"], 255);
    EXPECT_EQ(r.dump("find")["state"]["Score"], 1);
}

// The help card closes from a tap anywhere on it, with the click, as from its X; a tap off the
// card leaves it open and silent.
TEST(PeekabooHelp, ATapAnywhereOnTheCardClosesIt) {
    Script s;
    s.at(1.4).tap(320, 250).at(1.5).dump("below_card");
    s.tap(90, 760).at(1.6).dump("closed");
    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NEAR(member(r.dump("below_card"), "Help_Popup")["scale"][0].get<double>(), 0.6, 1e-6);
    const json& closed = r.dump("closed");
    EXPECT_DOUBLE_EQ(member(closed, "Help_Popup")["scale"][0].get<double>(), 0);
    EXPECT_DOUBLE_EQ(member(closed, "Help_Dim")["scale"][0].get<double>(), 0);
    EXPECT_EQ(member(closed, "Help_Button")["opacity"], 255);
    EXPECT_EQ(plays(r, "btn_click.mp3"), 1u);
}

TEST(PeekabooEntry, TheSelectionCardStartsTheGame) {
    std::string s = "scene MiniLevelScreen\nwait 2.6\ntap 484 707\nwait 1.5\ndump help\n";
    auto r = driver::run(s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto scenes = r.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "PikabooView/fade/1");
    const json& help = r.dump("help");
    EXPECT_EQ(help["scene"], "PikabooView");
    EXPECT_EQ(help["globals"]["IS_MINIGAME"], 2);
    EXPECT_NEAR(member(help, "Help_Popup")["scale"][0].get<double>(), 0.6, 1e-6);
}

}  // namespace
