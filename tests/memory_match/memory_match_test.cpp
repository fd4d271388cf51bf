// Memory match: the card arrangements, and the game played through real touches in the headless
// driver: the help popup at the start, wrong and right pairs, the third card tapped while a found
// pair resolves, the help button, and the way back to the mini-game selection.
// With PN_MEMORY_SHOTS=DIR the walkthrough also writes screenshots into DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "minigames/memory_match/memory_match_view.h"
#include "tests/driver_harness.h"

namespace {

using driver::json;
using driver::member;
using driver::plays;

// Arrangement 7 (the first game after launch): cells of cards 1..12.
constexpr int kFirstGame[12] = {1, 2, 3, 10, 11, 12, 9, 8, 7, 4, 5, 6};
constexpr float kColumns[3] = {138, 323, 506};
constexpr float kRows[4] = {790, 607, 424, 241};

// The help popup sits at (320, 568) at scale 0.6 with its picture 1000 x 920; the close button at
// (902, 830) of the popup's own space.
constexpr float kCloseX = 320 + (902 - 500) * 0.6f;
constexpr float kCloseY = 568 + (830 - 460) * 0.6f;
constexpr float kHelpX = 345, kHelpY = 990;

struct Script : driver::BasicScript<Script> {
    Script() : BasicScript("PN_MEMORY_SHOTS") {}
    // A card of the first game, by card number 1..12.
    Script& card(int n) {
        int cell = kFirstGame[n - 1];
        return tap(kColumns[(cell - 1) % 3], kRows[(cell - 1) / 3]);
    }
    // Starts the game and closes the help popup once it is open.
    Script& openAndClose() {
        raw("scene MemoryMatchView").wait(1.5);
        return tap(kCloseX, kCloseY).wait(0.1);
    }
};

json cover(const json& dump, int card) {
    return member(dump, "Card_Covers[" + std::to_string(card - 1) + "]");
}
double scaleX(const json& n) {
    return n["scale"][0].get<double>();
}
int marks(const json& dump) {
    int n = 0;
    for (int m : dump["state"]["Open_Marks"]) n += m;
    return n;
}

void expectRan(const driver::RunResult& r) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(MemoryMatchArrangements, EveryArrangementUsesEachCellOnce) {
    for (int a = 1; a <= 7; ++a) {
        std::set<int> cells;
        for (int card = 1; card <= 12; ++card) cells.insert(MemoryMatchView::ArrangementCell(a, card));
        EXPECT_EQ(cells.size(), 12u) << "arrangement " << a;
        EXPECT_EQ(*cells.begin(), 1) << a;
        EXPECT_EQ(*cells.rbegin(), 12) << a;
    }
    EXPECT_EQ(MemoryMatchView::ArrangementCell(0, 1), 0);
    EXPECT_EQ(MemoryMatchView::ArrangementCell(8, 1), 0);
    EXPECT_EQ(MemoryMatchView::ArrangementCell(1, 13), 0);
}

TEST(MemoryMatchArrangements, CounterCyclesSevenThenOneToSix) {
    const struct {
        int value, arrangement, next;
    } cases[] = {{0, 7, 1}, {1, 1, 2}, {2, 2, 3}, {5, 5, 6}, {6, 6, 7}, {7, 7, 1}};
    for (auto c : cases) {
        EXPECT_EQ(MemoryMatchView::ArrangementFor(c.value), c.arrangement) << c.value;
        EXPECT_EQ(MemoryMatchView::NextObjectValue(c.value), c.next) << c.value;
    }
}

TEST(MemoryMatchArrangements, CellsRunRowByRowFromTheTopLeft) {
    const struct {
        int cell;
        float x, y;
    } cases[] = {{1, 138, 790}, {3, 506, 790}, {5, 323, 607}, {9, 506, 424}, {10, 138, 241}, {12, 506, 241}};
    for (auto c : cases) {
        EXPECT_FLOAT_EQ(MemoryMatchView::CellPosition(c.cell).x, c.x) << c.cell;
        EXPECT_FLOAT_EQ(MemoryMatchView::CellPosition(c.cell).y, c.y) << c.cell;
    }
}

TEST(MemoryMatchWalkthrough, HelpThenSixPairsThenTheSelection) {
    Script s;
    s.raw("scene MemoryMatchView").dump("start").wait(0.3).dump("paused");
    s.card(1).wait(0.1).dump("tap_before_help");
    s.wait(1.1).shot("1_help").dump("help");
    // A tap on the help card (here over card 1) closes it and opens no card.
    s.card(1).wait(0.1).dump("tap_under_help").dump("closed");
    // A wrong combination first.
    s.card(1).wait(0.05).card(2).wait(0.15).shot("2_wrong").dump("wrong_open").wait(0.4).dump("wrong_closed");
    for (int k = 1; k <= 6; ++k) {
        s.card(k).wait(0.1).card(k + 6).wait(0.2);
        if (k == 3) s.shot("3_pair_open").dump("pair3_open");
        s.wait(0.6).dump("pair" + std::to_string(k));
        if (k == 3) s.shot("4_three_found");
        if (k < 6) s.wait(1.2);
    }
    s.wait(1.0).dump("last_pending").wait(0.6).shot("5_finale").dump("finale").wait(2.9).dump("leaving");
    s.wait(1.2).dump("end");

    auto r = driver::run(s.text());
    expectRan(r);

    const json& start = r.dump("start");
    EXPECT_EQ(start["scene"], "MemoryMatchView");
    EXPECT_EQ(start["globals"]["IS_MINIGAME"], 1);
    EXPECT_EQ(start["globals"]["IS_MAIN"], 0);
    EXPECT_EQ(start["globals"]["ObjectValue"], 1);
    EXPECT_EQ(start["state"]["Arrangement"], 7);
    EXPECT_EQ(start["state"]["Score"], 0);
    EXPECT_EQ(member(start, "Score_Label")["text"], "0");
    EXPECT_EQ(member(start, "Total_Label")["text"], "/  6");
    EXPECT_DOUBLE_EQ(scaleX(member(start, "Help_Popup")), 0);
    EXPECT_DOUBLE_EQ(scaleX(member(start, "V8")), 1);
    for (int card = 1; card <= 12; ++card) {
        int cell = kFirstGame[card - 1];
        const json c = cover(start, card);
        EXPECT_NEAR(c["pos"][0].get<double>(), kColumns[(cell - 1) % 3], 1e-3) << card;
        EXPECT_NEAR(c["pos"][1].get<double>(), kRows[(cell - 1) / 3], 1e-3) << card;
        const json back = member(start, "Card_Backs[" + std::to_string(card - 1) + "]");
        EXPECT_NEAR(back["pos"][0].get<double>(), kColumns[(card - 1) % 3], 1e-3) << card;
    }

    // Touches wait for the help: before it opens (listener paused), and while it is open a tap
    // on its card closes it instead of opening the card beneath.
    for (const char* d : {"tap_before_help", "tap_under_help"}) {
        EXPECT_EQ(marks(r.dump(d)), 0) << d;
        EXPECT_NEAR(scaleX(cover(r.dump(d), 1)), 0.6, 1e-6) << d;
    }
    const json& help = r.dump("help");
    EXPECT_NEAR(scaleX(member(help, "Help_Popup")), 0.6, 1e-6);
    EXPECT_NEAR(scaleX(member(help, "Help_Dim")), 1.0, 1e-6);
    EXPECT_EQ(member(help, "Help_Button")["opacity"], 250);
    // The pictures blink: pair 1 on its first frame of six.
    EXPECT_EQ(member(start, "Card_Pictures[0]")["image"], "MM_Object_1_1.png");

    const json& closed = r.dump("closed");
    EXPECT_DOUBLE_EQ(scaleX(member(closed, "Help_Popup")), 0);
    EXPECT_EQ(member(closed, "Help_Button")["opacity"], 255);

    // Two cards of different pairs open, then both close with the wrong-tap sound.
    const json& wrongOpen = r.dump("wrong_open");
    EXPECT_DOUBLE_EQ(scaleX(cover(wrongOpen, 1)), 0);
    EXPECT_DOUBLE_EQ(scaleX(cover(wrongOpen, 2)), 0);
    EXPECT_EQ(marks(wrongOpen), 0) << "a wrong combination clears the marks at once";
    const json& wrongClosed = r.dump("wrong_closed");
    EXPECT_NEAR(scaleX(cover(wrongClosed, 1)), 0.6, 1e-6);
    EXPECT_NEAR(scaleX(cover(wrongClosed, 2)), 0.6, 1e-6);
    EXPECT_EQ(wrongClosed["state"]["Score"], 0);

    // A found pair stays open, then loses its covers and scores.
    const json& open3 = r.dump("pair3_open");
    EXPECT_EQ(open3["state"]["Open_Marks"][2], 1);
    EXPECT_EQ(open3["state"]["Open_Marks"][8], 1);
    EXPECT_TRUE(cover(open3, 3)["visible"]);
    for (int k = 1; k <= 6; ++k) {
        const json& d = r.dump("pair" + std::to_string(k));
        EXPECT_EQ(d["state"]["Score"], k);
        EXPECT_EQ(member(d, "Score_Label")["text"], std::to_string(k));
        EXPECT_EQ(member(d, "Total_Label")["text"], "/  6");
        EXPECT_EQ(d["state"]["Pair_Done"][k - 1], 1);
        EXPECT_EQ(d["state"]["Matched_Pair"], k);
        EXPECT_FALSE(cover(d, k)["visible"]) << k;
        EXPECT_FALSE(cover(d, k + 6)["visible"]) << k;
        if (k < 6) {
            EXPECT_TRUE(cover(d, k + 1)["visible"]) << k;
        }
        EXPECT_EQ(marks(d), 0);
    }
    EXPECT_EQ(r.dump("last_pending")["scene"], "MemoryMatchView");
    EXPECT_TRUE(driver::node(r.dump("last_pending"), "Finale_Baby").is_null());

    // 1.5 s after the sixth pair the finale: the baby up from the bottom, clapping, the big star
    // burst, the cheer and a praise line; 3 s later a 1.0 s fade to the mini-game selection.
    const json& finale = r.dump("finale");
    EXPECT_EQ(finale["scene"], "MemoryMatchView");
    EXPECT_EQ(finale["transition"], false);
    const json baby = member(finale, "Finale_Baby");
    EXPECT_TRUE(baby["visible"]);
    EXPECT_EQ(baby["animation"], "idle_Clapping_without_breathing");
    EXPECT_GT(baby["pos"][1].get<double>(), -200) << "up from the bottom";
    bool stars = false;
    for (const json& n : finale["nodes"])
        stars = stars || (n["type"] == "Particles" && n["file"] == "explosion23.plist");
    EXPECT_TRUE(stars);
    EXPECT_EQ(plays(r, "cheer_star.mp3"), 1u);
    EXPECT_EQ(r.dump("leaving")["transition"], true);
    const auto scenes = r.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "MiniLevelScreen/fade/1");
    EXPECT_EQ(r.dump("end")["scene"], "MiniLevelScreen");

    EXPECT_EQ(plays(r, "Wrong_tap.wav"), 1u);
    EXPECT_EQ(plays(r, "particle.mp3"), 6u);
    // A praise line for each pair and one for the finale, one at a time.
    EXPECT_EQ(driver::praiseLines(r).size(), 7u);
    driver::expectOnePraiseAtATime(r);
    // A flip for each card opened (two a pair, two for the wrong combination); the close button
    // clicks.
    EXPECT_EQ(plays(r, "card_flip.mp3"), 14u);
    EXPECT_EQ(plays(r, "btn_click.mp3"), 1u);
}

TEST(MemoryMatchEntry, TheSelectionCardStartsTheGameOffline) {
    Script s;
    s.raw("scene MiniLevelScreen").wait(2.6).tap(165, 707).wait(1.5).dump("help");
    s.tap(kCloseX, kCloseY).wait(0.1).card(4).wait(0.1).card(10).wait(0.8).dump("pair4");
    auto r = driver::run(s.text());
    expectRan(r);
    const auto scenes = r.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "MemoryMatchView/fade/1");
    const json& help = r.dump("help");
    EXPECT_EQ(help["scene"], "MemoryMatchView");
    EXPECT_EQ(help["globals"]["IS_MINIGAME"], 1);
    EXPECT_EQ(help["state"]["Arrangement"], 7);
    EXPECT_NEAR(scaleX(member(help, "Help_Popup")), 0.6, 1e-6);
    EXPECT_EQ(r.dump("pair4")["state"]["Score"], 1);
    EXPECT_EQ(member(r.dump("pair4"), "Score_Label")["text"], "1");
}

TEST(MemoryMatchEdges, ThirdCardWhileAPairResolvesClosesItButThePairCounts) {
    Script s;
    s.openAndClose().card(1).wait(0.05).card(7).wait(0.05).card(2).wait(0.12).dump("three_open");
    s.wait(0.3).dump("closed_again").wait(0.4).dump("resolved").wait(2.0).dump("later");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& three = r.dump("three_open");
    EXPECT_EQ(marks(three), 0);
    EXPECT_DOUBLE_EQ(scaleX(cover(three, 2)), 0);
    const json& again = r.dump("closed_again");
    EXPECT_NEAR(scaleX(cover(again, 2)), 0.6, 1e-6);
    EXPECT_EQ(again["state"]["Score"], 1) << "the third card does not put the pair off";
    const json& resolved = r.dump("resolved");
    EXPECT_EQ(resolved["state"]["Score"], 1);
    EXPECT_EQ(resolved["state"]["Pair_Done"][0], 1);
    EXPECT_FALSE(cover(resolved, 1)["visible"]);
    EXPECT_FALSE(cover(resolved, 7)["visible"]);
    EXPECT_TRUE(cover(resolved, 2)["visible"]);
    EXPECT_EQ(plays(r, "Wrong_tap.wav"), 1u);
    EXPECT_EQ(r.dump("later")["scene"], "MemoryMatchView") << "one pair does not end the game";
}

// Taps that keep coming while a found pair or a wrong combination waits do not put it off: the
// pair counts 0.5 s after its second card, the covers close 0.3 s after the first wrong card.
TEST(MemoryMatchEdges, KeptTappingDoesNotDelayAPairOrTheClosing) {
    Script s;
    s.openAndClose().card(1).wait(0.05).card(7);
    for (int i = 0; i < 2; ++i) s.wait(0.18).tap(40, 40);  // nothing there
    s.wait(0.1).dump("pair_counted");
    // Cards 2 and 3 make a wrong combination, 4 and 5 another before the covers have closed.
    s.wait(1.6).card(2).wait(0.05).card(3).wait(0.05).card(4).wait(0.05).card(5).wait(0.25).dump("closed");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& pair = r.dump("pair_counted");
    EXPECT_EQ(pair["state"]["Score"], 1) << "0.5 s after the pair's second card";
    EXPECT_FALSE(cover(pair, 1)["visible"]);
    const json& closed = r.dump("closed");
    for (int card : {2, 3, 4, 5}) EXPECT_NEAR(scaleX(cover(closed, card)), 0.6, 1e-6) << card;
    EXPECT_EQ(plays(r, "Wrong_tap.wav"), 1u);
}

// A card opened while a found pair waits to resolve keeps its mark when the pair resolves, so
// its partner still makes a pair.
TEST(MemoryMatchEdges, ACardOpenedWhileAPairResolvesStillPairsUp) {
    Script s;
    s.openAndClose().card(1).wait(0.05).card(7).wait(0.05).card(2);
    // The wrong combination's covers close 0.3 s after card 2; card 3 opens before the pair resolves.
    s.wait(0.35).card(3).wait(0.2).dump("pair_resolved");
    s.card(9).wait(0.7).dump("second_pair");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& resolved = r.dump("pair_resolved");
    EXPECT_EQ(resolved["state"]["Score"], 1);
    EXPECT_EQ(resolved["state"]["Open_Marks"][2], 1) << "card 3 is still open and marked";
    const json& second = r.dump("second_pair");
    EXPECT_EQ(second["state"]["Score"], 2);
    EXPECT_EQ(second["state"]["Pair_Done"][2], 1);
    EXPECT_FALSE(cover(second, 3)["visible"]);
    EXPECT_FALSE(cover(second, 9)["visible"]);
}

// Closed while it still grows, the help stays closed and the cards answer.
TEST(MemoryMatchEdges, ClosingTheHelpWhileItGrowsKeepsItClosed) {
    Script s;
    // The help opens at 1.0 s and is full size at 1.25 s; at 1.2 s the close button is near its place.
    s.raw("scene MemoryMatchView").wait(1.2).tap(kCloseX - 2, kCloseY - 2).wait(0.3).dump("closed");
    s.card(1).wait(0.15).dump("card");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& closed = r.dump("closed");
    EXPECT_DOUBLE_EQ(scaleX(member(closed, "Help_Popup")), 0);
    EXPECT_DOUBLE_EQ(scaleX(member(closed, "Help_Dim")), 0);
    EXPECT_EQ(member(closed, "Help_Button")["opacity"], 255);
    const json& card = r.dump("card");
    EXPECT_EQ(card["state"]["Open_Marks"][0], 1);
    EXPECT_DOUBLE_EQ(scaleX(cover(card, 1)), 0);
    EXPECT_DOUBLE_EQ(scaleX(member(card, "Help_Popup")), 0) << "seen over the cards it would hide them";
}

// The help button opens the help again; a tap anywhere on its card closes it, with the click,
// and opens no card under it; the next tap plays.
TEST(MemoryMatchEdges, HelpButtonReopensTheHelpAndATapOnItsCardClosesIt) {
    Script s;
    s.openAndClose().tap(kHelpX, kHelpY).wait(0.4).dump("help_again");
    s.card(1).wait(0.1).dump("card_under_help");
    s.card(1).wait(0.1).dump("card_after");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& help = r.dump("help_again");
    EXPECT_EQ(member(help, "Help_Button")["opacity"], 250);
    EXPECT_NEAR(scaleX(member(help, "Help_Button")), 0.6, 1e-6);
    EXPECT_NEAR(scaleX(member(help, "Help_Popup")), 0.6, 1e-6);
    const json& under = r.dump("card_under_help");
    EXPECT_EQ(marks(under), 0);
    EXPECT_NEAR(scaleX(cover(under, 1)), 0.6, 1e-6);
    EXPECT_DOUBLE_EQ(scaleX(member(under, "Help_Popup")), 0) << "the tap on the card closed the help";
    EXPECT_DOUBLE_EQ(scaleX(member(under, "Help_Dim")), 0);
    EXPECT_EQ(member(under, "Help_Button")["opacity"], 255);
    // The first close (the X), the help button, the card's close: three clicks; then a card's flip.
    EXPECT_EQ(plays(r, "btn_click.mp3"), 3u);
    const json& after = r.dump("card_after");
    EXPECT_EQ(after["state"]["Open_Marks"][0], 1);
    EXPECT_DOUBLE_EQ(scaleX(cover(after, 1)), 0);
    EXPECT_EQ(plays(r, "card_flip.mp3"), 1u);
}

// Every part of the help card closes it: its corners, its middle, its title; a tap off the card
// (on the dim beside it) leaves it open.
TEST(MemoryMatchEdges, AnyTapOnTheHelpCardClosesIt) {
    // The card: 1000 x 920 at scale 0.6 about (320, 568).
    const driver::P onCard[] = {{40, 310}, {600, 310}, {40, 830}, {320, 568}, {320, 820}};
    for (const auto& p : onCard) {
        Script s;
        s.raw("scene MemoryMatchView").wait(1.5).tap(p).wait(0.1).dump("after");
        auto r = driver::run(s.text());
        expectRan(r);
        const json& d = r.dump("after");
        EXPECT_DOUBLE_EQ(scaleX(member(d, "Help_Popup")), 0) << p.x << ", " << p.y;
        EXPECT_EQ(plays(r, "btn_click.mp3"), 1u) << p.x << ", " << p.y;
    }
    Script off;
    off.raw("scene MemoryMatchView").wait(1.5).tap(320, 200).wait(0.1).dump("after");
    auto r = driver::run(off.text());
    expectRan(r);
    EXPECT_NEAR(scaleX(member(r.dump("after"), "Help_Popup")), 0.6, 1e-6) << "below the card";
    EXPECT_EQ(plays(r, "btn_click.mp3"), 0u);
}

TEST(MemoryMatchEdges, SuccessiveGamesCycleTheArrangements) {
    Script s;
    for (int i = 0; i < 9; ++i) s.raw("scene MemoryMatchView").dump("game" + std::to_string(i));
    auto r = driver::run(s.text());
    expectRan(r);
    const int expected[9] = {7, 1, 2, 3, 4, 5, 6, 7, 1};
    for (int i = 0; i < 9; ++i) {
        const json& d = r.dump("game" + std::to_string(i));
        const int a = expected[i];
        EXPECT_EQ(d["state"]["Arrangement"], a) << i;
        for (int card = 1; card <= 12; ++card) {
            pn::Vec2 at = MemoryMatchView::CellPosition(MemoryMatchView::ArrangementCell(a, card));
            EXPECT_NEAR(cover(d, card)["pos"][0].get<double>(), at.x, 1e-3) << i << " card " << card;
            EXPECT_NEAR(member(d, "Card_Pictures[" + std::to_string(card - 1) + "]")["pos"][1].get<double>(),
                        at.y, 1e-3)
                << i << " card " << card;
        }
    }
    // Two rows of the table, as written: arrangement 1 and arrangement 4.
    const int one[12] = {1, 12, 9, 6, 3, 5, 8, 11, 2, 4, 7, 10};
    const int four[12] = {2, 3, 5, 6, 8, 12, 4, 10, 9, 11, 1, 7};
    for (int card = 1; card <= 12; ++card) {
        EXPECT_EQ(MemoryMatchView::ArrangementCell(1, card), one[card - 1]) << card;
        EXPECT_EQ(MemoryMatchView::ArrangementCell(4, card), four[card - 1]) << card;
    }
}

TEST(MemoryMatchEdges, CardsKeepStillWhileTheExitDialogIsOpen) {
    // The panel's back button in the mini-game layout sits at (245, 990).
    Script s;
    s.openAndClose().tap(245, 990).wait(0.5).dump("exit_open");
    s.card(1).wait(0.1).dump("card_under_exit");
    auto r = driver::run(s.text());
    expectRan(r);
    const json& open = r.dump("exit_open");
    EXPECT_EQ(open["globals"]["IS_OPEN_EXIT"], 1);
    EXPECT_EQ(marks(r.dump("card_under_exit")), 0);
    EXPECT_NEAR(scaleX(cover(r.dump("card_under_exit"), 1)), 0.6, 1e-6);
}

}  // namespace
