// The shell's screens on their own: the main screen's play button, the level buttons' entry and
// rocking, the mini-game cards' entry, and the music volume each scene sets.
#include <string>
#include <vector>

#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;

TEST(ShellScreens, PlayButtonWaitsForItsSlideAndStartsOneSceneChange) {
    // At 0.2 s the button is already near its place but still sliding: touches are off.
    auto r = driver::run("scene MainScreen\nwait 0.2\ntap 150 259\ndump sliding\nwait 0.5\ndump ready\n" +
                         tap(kPlay) + tap(kPlay) + "wait 0.1\n" + tap(kPlay) + "wait 0.6\ndump end\n");
    expectRan(r);
    EXPECT_EQ(scenes(r), (std::vector<std::string>{"MainScreen/none/0", "LevelScreen/fade/0.5"}));
    EXPECT_EQ(driver::node(r.dump("sliding"), "Play_Button")["opacity"], 255);
    const json& ready = r.dump("ready");
    EXPECT_EQ(driver::node(ready, "Play_Button")["pos"], json::array({138, 259}));
    EXPECT_EQ(r.dump("end")["scene"], "LevelScreen");
    auto clicks = r.events([](const json& e) {
        return e.value("ev", json()) == "sound" && e.value("file", json()) == "button_mathutaru_2.mp3";
    });
    EXPECT_EQ(clicks.size(), 1u);
}

TEST(ShellScreens, LevelButtonsGrowInTurnThenRock) {
    // Button n starts to grow at (n - 1) x 0.24 s and has its full size 0.24 s later; the rocking
    // starts with the last one, at 1.92 s.
    auto r = driver::run(
        "scene LevelScreen\nwait 0.2\ndump t0.2\nwait 0.1\ndump t0.3\nwait 1.33\ndump t1.63\nwait 0.12\n"
        "dump t1.75\nwait 0.23\ndump t1.98\nwait 1\ndump t2.98\n");
    expectRan(r);
    auto scale = [&](const char* dump, int n) {
        return driver::node(r.dump(dump), "Level_Buttons[" + std::to_string(n - 1) + "]")["scale"][0]
            .get<double>();
    };
    auto rotation = [&](const char* dump, int n) {
        return driver::node(r.dump(dump), "Level_Buttons[" + std::to_string(n - 1) + "]")["rotation"]
            .get<double>();
    };
    EXPECT_GT(scale("t0.2", 1), 0);
    EXPECT_EQ(scale("t0.2", 2), 0);
    EXPECT_FLOAT_EQ(scale("t0.3", 1), 0.6f);
    EXPECT_GT(scale("t0.3", 2), 0);
    EXPECT_EQ(scale("t1.63", 8), 0);
    EXPECT_GT(scale("t1.75", 8), 0);
    EXPECT_EQ(rotation("t1.75", 1), 0) << "no rocking before the last button is full size";
    for (int n = 1; n <= 8; ++n) {
        EXPECT_FLOAT_EQ(scale("t1.98", n), 0.6f) << n;
        // Odd buttons lean left first (negative), even ones right.
        double a = rotation("t2.98", n);
        EXPECT_TRUE(n % 2 ? a < 0 && a >= -1.5 : a > 0 && a <= 1.5) << n << ": " << a;
    }
}

TEST(ShellScreens, LevelButtonCanBeChosenWhileItGrows) {
    // Button 4 starts to grow at 0.72 s: a touch just under its top centre at 0.8 s chooses it.
    auto r = driver::run("scene LevelScreen\nwait 0.8\ntap 490 810\nwait 0.1\ndump d\n");
    expectRan(r);
    EXPECT_EQ(scenes(r).back(), "DoctorView/fade/1");
    auto sounds = r.events(
        [](const json& e) { return e.value("ev", json()) == "sound" && e.value("op", json()) == "play"; });
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["file"], "category_selection_1.mp3");
}

TEST(ShellScreens, MiniGameCardsFlyInWithTouchesOff) {
    auto r = driver::run("scene MiniLevelScreen\nwait 1.5\n" + tap(kCards[0]) + "wait 1.5\ndump in\n");
    expectRan(r);
    EXPECT_EQ(scenes(r).size(), 1u) << "a card touched during the entry does nothing";
    const json& d = r.dump("in");
    const float ends[3][2] = {{165, 707}, {484, 707}, {313, 332}};
    for (int i = 0; i < 3; ++i) {
        json card = driver::node(d, "Game_Cards[" + std::to_string(i) + "]");
        EXPECT_EQ(card["pos"], json::array({ends[i][0], ends[i][1]})) << i;
        EXPECT_FLOAT_EQ(card["scale"][0].get<float>(), 0.4f);
    }
    // One drop each at 0.3, 0.9 and 1.8 s after the entry starts (1 s after the screen).
    double start = r.trace[size_t(indexOf(r, isScene("MiniLevelScreen")))]["t"];
    std::vector<double> drops;
    for (const auto& e : r.events("sound", "play"))
        if (e.value("file", json()) == "Drop.mp3")
            drops.push_back(e.value("t", json()).get<double>() - start);
    ASSERT_EQ(drops.size(), 3u);
    const double at[3] = {1.3, 1.9, 2.8};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(drops[size_t(i)], at[i], 3.0 / 60) << i;
}

TEST(ShellScreens, MusicVolumePerScene) {
    const struct {
        const char* scene;
        double volume;
    } cases[] = {{"LevelScreen", 0.3},
                 {"MiniLevelScreen", 0.3},
                 {"MainScreen", 0.3},
                 {"SleepingView", 0.1},
                 {"MemoryMatchView", 0.1},
                 // The toy workshop leaves the volume alone (-1: no volume change at all).
                 {"BabyPlay_View", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Music plays from the main screen's panel on; then the scene under test starts.
        auto r = driver::run(std::string("wait 3.2\nscene ") + c.scene + "\n");
        expectRan(r);
        long at = indexOf(r, isScene(c.scene), indexOf(r, isScene("MainScreen")) + 1);
        ASSERT_GE(at, 0);
        long v = -1;
        for (long i = at; i >= 0 && v < 0; --i)
            if (isEvent("music", "volume")(r.trace[size_t(i)])) v = i;
        if (c.volume < 0) {
            EXPECT_LT(v, indexOf(r, isScene("MainScreen"))) << "the scene changed the music volume";
            continue;
        }
        ASSERT_GE(v, 0);
        EXPECT_FLOAT_EQ(r.trace[size_t(v)]["value"].get<float>(), float(c.volume));
    }
}

}  // namespace
