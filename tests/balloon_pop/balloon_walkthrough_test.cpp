// The balloon pop played through real touches in the headless driver: from the mini-game card to
// the selection again, the flights of all fourteen balloons, taps while an overlay is open and
// taps on a squeezed layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/balloon_pop/balloon_script.h"

namespace balloon_test {
namespace {

void expectRan(const driver::RunResult& r) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

size_t particlesOf(const json& dump, const std::string& file) {
    size_t n = 0;
    for (const auto& node : dump.at("nodes"))
        n += node["type"] == "Particles" && node.value("file", "") == file;
    return n;
}

// Balloon pops played in the frame of `frame` (absolute trace frame numbers).
size_t popsAt(const driver::RunResult& r, int frame) {
    return r
        .events([&](const json& e) {
            return driver::text(e, "ev") == "sound" && driver::text(e, "op") == "play" &&
                   driver::text(e, "file") == "Balloon.mp3" && e["f"] == frame;
        })
        .size();
}

TEST(BalloonWalkthrough, FromTheCardBackToTheSelection) {
    Script s;
    s.fromSelection().dump("start");
    // Second 2: fast 1 and slow 2, the first pair, are on screen.
    s.untilSecond(2.0)
        .tapBalloon(Set::Fast, 1)
        .tapBalloon(Set::Slow, 2)
        .dump("two_popped")
        .shot("1_popped.png");
    s.tap(60, 700).dump("sky");
    // Fast 1 flies on unseen: a tap where it is counts nothing.
    s.untilSecond(2.5).tap(540, balloonY(Set::Fast, 1, s.frames()) + kBodyAbove).dump("hidden_tapped");
    // Fast 4 and slow 5 take off together at second 5; just after 6 s their boxes overlap near the
    // bottom edge: one tap there pops both.
    s.until(365);
    const int overlapFrame = s.frames() + 1;
    s.tap(430, 13).dump("overlap").shot("2_overlap.png");
    s.until(419).dump("before_takeoff").until(423).dump("after_takeoff");
    s.untilSecond(8.2).tapBalloon(Set::Fast, 1).dump("popped_again");
    s.untilSecond(49.9).dump("last").untilSecond(50.8).shot("3_finale.png").dump("finale");
    s.untilSecond(52.5).dump("no_takeoff").tap(320, 600).dump("finale_tap").untilSecond(55.5).dump("end");

    auto r = driver::run(s.text());
    expectRan(r);

    const json& start = r.dump("start");
    EXPECT_EQ(start["scene"], "BaloonPopView");
    EXPECT_EQ(start["globals"]["IS_MINIGAME"], 3);
    EXPECT_EQ(start["globals"]["IS_MAIN"], 0);
    EXPECT_EQ(start["globals"]["IS_LEVELSCREEN"], 0);
    EXPECT_EQ(score(start), 0);
    EXPECT_EQ(driver::node(start, "Score_Label")["text"], "0");
    EXPECT_EQ(driver::node(start, "Caption_Label")["text"], "Score :");
    EXPECT_FLOAT_EQ(driver::node(start, "More_Button")["scale"][0].get<float>(), 0);
    EXPECT_FALSE(driver::node(start, "V7").is_null());

    const json& popped = r.dump("two_popped");
    EXPECT_EQ(score(popped), 2);
    EXPECT_EQ(driver::node(popped, "Score_Label")["text"], "2");
    EXPECT_FALSE(balloon(popped, Set::Fast, 1)["visible"]);
    EXPECT_FALSE(balloon(popped, Set::Slow, 2)["visible"]);
    EXPECT_EQ(particlesOf(popped, "Complt.plist"), 2u);
    // The burst sits where the finger was, at z-order 500.
    json burst = driver::node(popped, "Last_Particle");
    ASSERT_FALSE(burst.is_null());
    EXPECT_EQ(burst["z"], 500);
    EXPECT_NEAR(burst["pos"][0].get<double>(), 230, 0.5);
    EXPECT_EQ(r.shots.at("1_popped.png"), std::make_pair(640, 1136));

    EXPECT_EQ(score(r.dump("sky")), 2) << "a tap on the sky counts nothing";
    EXPECT_EQ(score(r.dump("hidden_tapped")), 2) << "a popped balloon is not popped again in its flight";

    const json& overlap = r.dump("overlap");
    EXPECT_EQ(score(overlap), 4);
    EXPECT_FALSE(balloon(overlap, Set::Fast, 4)["visible"]);
    EXPECT_FALSE(balloon(overlap, Set::Slow, 5)["visible"]);
    int gameStart = -1;
    for (const auto& e : r.events("scene"))
        if (driver::text(e, "name") == "BaloonPopView") gameStart = e["f"].get<int>() + 1;
    ASSERT_GT(gameStart, 0);
    EXPECT_EQ(popsAt(r, gameStart + overlapFrame - 1), 2u) << "two balloons under one tap: two pops at once";

    // A popped balloon shows again at its next take-off, 7 s after the previous one.
    EXPECT_FALSE(balloon(r.dump("before_takeoff"), Set::Fast, 1)["visible"]);
    const json after = balloon(r.dump("after_takeoff"), Set::Fast, 1);
    EXPECT_TRUE(after["visible"]);
    EXPECT_NEAR(after["pos"][1].get<double>(), balloonY(Set::Fast, 1, 423), 0.01);
    EXPECT_EQ(score(r.dump("popped_again")), 5);

    const json& last = r.dump("last");
    EXPECT_EQ(last["scene"], "BaloonPopView");
    EXPECT_EQ(score(last), 5);
    EXPECT_EQ(driver::node(last, "Score_Label")["text"], "5");
    EXPECT_EQ(driver::node(last, "Caption_Label")["text"], "Score :");
    EXPECT_EQ(plays(r, "Balloon.mp3"), 5u);

    // At 50 s, whatever the score, the finale: the baby comes up clapping, the big stars, the
    // cheer and a praise line; no balloon takes off any more and taps pop nothing.
    const json& finale = r.dump("finale");
    EXPECT_EQ(finale["scene"], "BaloonPopView");
    EXPECT_EQ(finale["transition"], false);
    EXPECT_TRUE(driver::member(finale, "Finale_Baby")["visible"]);
    EXPECT_EQ(driver::member(finale, "Finale_Baby")["animation"], "idle_Clapping_without_breathing");
    EXPECT_EQ(particlesOf(finale, "explosion23.plist"), 1u);
    EXPECT_EQ(plays(r, "cheer_star.mp3"), 1u);
    EXPECT_EQ(driver::praiseLines(r).size(), 1u);
    EXPECT_EQ(driver::stateInt(r.dump("no_takeoff"), "Launch_Step"), driver::stateInt(finale, "Launch_Step"))
        << "no take-off since";
    EXPECT_EQ(score(r.dump("finale_tap")), 5);

    // Then, 3 s after the finale began, a 1 s fade to the selection.
    std::vector<json> leaving;
    for (const auto& e : r.events("scene"))
        if (driver::text(e, "name") == "MiniLevelScreen" && e["f"].get<int>() > gameStart)
            leaving.push_back(e);
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(driver::text(leaving[0], "transition"), "fade");
    EXPECT_DOUBLE_EQ(leaving[0]["duration"].get<double>(), 1.0);
    EXPECT_NEAR(leaving[0]["f"].get<int>() - gameStart, 3000 + 180, 1);
    EXPECT_EQ(r.dump("end")["scene"], "MiniLevelScreen");
}

// Every balloon of both sets, sampled over two cycles, sits where the shared counter sends it;
// it is visible exactly in its flights (and at rest before its first one).
TEST(BalloonFlights, FollowTheSharedCounterOverTwoCycles) {
    Script s;
    s.start();
    std::vector<int> at;
    for (int f = 2; f <= 15 * 60; f += 13) {
        s.until(f).dump("f" + std::to_string(f));
        at.push_back(f);
    }
    auto r = driver::run(s.text());
    expectRan(r);
    for (int f : at) {
        const json& d = r.dump("f" + std::to_string(f));
        for (Set set : {Set::Slow, Set::Fast})
            for (int n = 1; n <= 7; ++n) {
                SCOPED_TRACE(balloonMember(set, n) + " at frame " + std::to_string(f));
                json b = balloon(d, set, n);
                ASSERT_FALSE(b.is_null());
                EXPECT_NEAR(b["pos"][0].get<double>(), column(set, n).x, 1e-3);
                EXPECT_NEAR(b["pos"][1].get<double>(), balloonY(set, n, f), 0.02);
                // A take-off shows the balloon in the frame after its second is reached.
                const int since = f - 60 * launchSecond(set, n);
                const bool flying = since > 0 && since % 420 > 0 && since % 420 < 60 * column(set, n).rise;
                EXPECT_EQ(b["visible"].get<bool>(), since <= 0 || flying);
                EXPECT_FLOAT_EQ(b["scale"][0].get<float>(), 0.4f);
                EXPECT_EQ(b["z"], 5);
            }
        // Two launches a second from one counter (the balloon itself moves from the next frame).
        EXPECT_EQ(d["state"]["Launch_Step"], (2 * (f / 60 + 1)) % 7 + 1) << f;
    }
    // The images of the fast set differ from their numbers.
    const json& d = r.dump("f2");
    const int fastImage[7] = {7, 4, 5, 1, 6, 2, 3};
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(balloon(d, Set::Slow, n)["image"], "BV_Baloon_" + std::to_string(n) + ".png");
        EXPECT_EQ(balloon(d, Set::Fast, n)["image"],
                  "BV_Baloon_" + std::to_string(fastImage[n - 1]) + ".png");
    }
}

// While the settings popup or the exit dialog is open, taps pop nothing and the balloons fly on;
// once the exit dialog is closed by the back key, taps count again.
TEST(BalloonOverlays, TapsAreIgnoredWhileAnOverlayIsOpen) {
    struct Case {
        const char* name;
        const char* open;
        int openFrames;
        const char* flag;
        int scoreAfterBackKey;  // the back key closes the exit dialog, not the settings popup
    };
    const Case cases[] = {
        {"settings", "tap 145 990\nwait 0.7", 44, "IS_OPEN_SETTING", 0},
        {"exit dialog", "key back", 1, "IS_OPEN_EXIT", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        // The taps are above the settings popup, which closes when its buttons are touched.
        s.start().untilSecond(1.0).raw(c.open, c.openFrames);
        s.untilSecond(2.4).tapBalloon(Set::Fast, 1).untilSecond(3.3).tapBalloon(Set::Slow, 2).dump("open");
        const int openAt = s.frames();
        s.raw("key back", 1).untilSecond(3.6).tapBalloon(Set::Fast, 3).dump("after");
        auto r = driver::run(s.text());
        expectRan(r);
        const json& open = r.dump("open");
        EXPECT_EQ(open["globals"][c.flag], 1);
        EXPECT_EQ(score(open), 0);
        EXPECT_TRUE(balloon(open, Set::Fast, 1)["visible"]);
        EXPECT_NEAR(balloon(open, Set::Fast, 1)["pos"][1].get<double>(), balloonY(Set::Fast, 1, openAt),
                    0.02);
        EXPECT_EQ(score(r.dump("after")), c.scoreAfterBackKey);
        EXPECT_EQ(r.dump("after")["globals"][c.flag], 1 - c.scoreAfterBackKey);
        EXPECT_EQ(plays(r, "Balloon.mp3"), size_t(c.scoreAfterBackKey));
    }
}

// Balloons rise behind the settings button (145, 990) and the back button (245, 990): a tap on a
// balloon there pops it, and the buttons take only the taps that hit no balloon.
TEST(BalloonOverlays, ABalloonOverTheHeaderButtonsPopsAndTheButtonsTakeTheRest) {
    Script s;
    s.start();
    // Slow 2 (x 230) has its body over the back button 3.83 s in; fast 6 (x 180) over the settings
    // button 8.85 s in.
    s.untilSecond(3.83).tapBalloon(Set::Slow, 2).dump("over_back");
    s.untilSecond(8.85).tapBalloon(Set::Fast, 6).dump("over_setting");
    // No balloon there now: the back button opens the exit dialog.
    s.untilSecond(14.0).tap(245, 990).wait(0.4).dump("back");
    auto r = driver::run(s.text());
    expectRan(r);
    for (const char* d : {"over_back", "over_setting"}) {
        EXPECT_EQ(r.dump(d)["globals"]["IS_OPEN_EXIT"], 0) << d;
        EXPECT_EQ(r.dump(d)["globals"]["IS_OPEN_SETTING"], 0) << d;
    }
    EXPECT_EQ(score(r.dump("over_back")), 1);
    EXPECT_FALSE(balloon(r.dump("over_back"), Set::Slow, 2)["visible"]);
    EXPECT_EQ(score(r.dump("over_setting")), 2);
    EXPECT_FALSE(balloon(r.dump("over_setting"), Set::Fast, 6)["visible"]);
    EXPECT_EQ(plays(r, "Balloon.mp3"), 2u);
    EXPECT_EQ(r.dump("back")["globals"]["IS_OPEN_EXIT"], 1);
}

// With a banner the layer is squeezed towards its bottom edge; a tap where a balloon shows on
// screen still pops it.
TEST(BalloonSqueeze, TapsFindBalloonsOnASqueezedLayer) {
    const double squeeze = 1.0 - 120.0 / 1136.0;
    Script s;
    s.start().untilSecond(2.0);
    const Column c = column(Set::Fast, 1);
    s.tap(c.x, (balloonY(Set::Fast, 1, s.frames()) + kBodyAbove) * squeeze).dump("popped");
    auto r = driver::run(s.text(), driver::RunOptions().withHost("banner=120"));
    expectRan(r);
    const json& d = r.dump("popped");
    EXPECT_NEAR(driver::sceneLayer(d)["scale"][1].get<double>(), squeeze, 1e-4);
    EXPECT_EQ(score(d), 1);
    EXPECT_FALSE(balloon(d, Set::Fast, 1)["visible"]);
}

}  // namespace
}  // namespace balloon_test
