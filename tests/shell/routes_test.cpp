// The routes between scenes, walked through real touches, offline and online: level buttons
// (route A) and the loading screen's exit (route B), the next button (C), the exit dialog's yes
// (D), the mini-game cards (E), and the direct moves. Where the shown next button leads is
// tests/shell/next_chain_test.cpp's.
#include <string>
#include <vector>

#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;
using Strings = std::vector<std::string>;

// Scene replacements after the script's starting `scene`.
Strings scenesAfterStart(const driver::RunResult& r) {
    // Adding one to begin() is only valid when there is an entry to skip, so a run that recorded
    // no scenes returns its empty list as it is.
    Strings s = scenes(r);
    return s.empty() ? s : Strings(s.begin() + 1, s.end());
}

// Every scene replacement of an online loading screen after its interstitial: checks that the
// advertisement was asked for right before the replacement it precedes.
void expectAdBefore(const driver::RunResult& r, const std::string& scene) {
    // The search for the scene starts from the loading screen's entry, so an earlier replacement
    // by the same scene is not mistaken for the one that follows loading.
    long at = indexOf(r, isScene(scene), indexOf(r, isScene("LoadingScreen")));
    // A failed ASSERT returns from this helper only. It keeps a negative index out of the trace
    // below, while the calling test goes on with its own checks.
    ASSERT_GE(at, 0) << scene;
    long ad = -1;
    // Walks backwards from the replacement and stops at the first hit, which gives the nearest
    // advertisement before it. The index is signed so that the loop can run past entry 0 and leave
    // ad at -1.
    for (long i = at; i >= 0 && ad < 0; --i)
        if (isEvent("bridge", "Show_Admob_FullAd")(r.trace[size_t(i)])) ad = i;
    ASSERT_GE(ad, 0) << "no interstitial before " << scene;
    // Finding an advertisement somewhere earlier is not enough: both trace entries must carry the
    // same f value, so one asked for well before the replacement fails here.
    EXPECT_EQ(r.trace[size_t(ad)]["f"], r.trace[size_t(at)]["f"]) << "the replacement follows the ad at once";
}

// One row per level button. The number counts from 1, as levelButton takes it, and the scene name
// is compared with both the replacement list and the final dump.
struct LevelCase {
    int button;
    const char* scene;
    int activity;  // SEL_LVL once the scene runs
};

// The activity equals the button number except in two rows: button 5 gives 6, and button 6 gives 0
// because it opens a selection screen and not an activity. No row gives 5, so the value can't be
// worked out from the button.
const LevelCase kLevels[] = {
    {1, "DaycareView", 1},  {2, "EatingView", 2},      {3, "BathView", 3},    {4, "DoctorView", 4},
    {5, "SleepingView", 6}, {6, "MiniLevelScreen", 0}, {7, "DressupView", 7}, {8, "BabyPlay_View", 8},
};

TEST(ShellRoutes, LevelButtonsOfflineGoStraightToTheirScene) {
    for (const auto& c : kLevels) {
        SCOPED_TRACE(c.scene);
        // The last level button reaches full size at 1.92 s, so the tap after 2 s meets settled
        // buttons. The 1.2 s afterwards outlasts the one-second fade, so the dump sees the new
        // scene.
        auto r =
            driver::run("scene LevelScreen\nwait 2\n" + tap(levelButton(c.button)) + "wait 1.2\ndump end\n");
        expectRan(r);
        // Each entry reads scene, transition, seconds. Comparing the whole list also proves that
        // no loading screen came in between.
        EXPECT_EQ(scenesAfterStart(r), Strings{std::string(c.scene) + "/fade/1"});
        EXPECT_EQ(r.count("bridge", "Show_Admob_FullAd"), 0u);
        const json& d = r.dump("end");
        EXPECT_EQ(d["scene"], c.scene);
        EXPECT_EQ(d["globals"]["SEL_LVL"], c.activity);
        EXPECT_EQ(d["globals"]["IS_LEVELSCREEN"], 0);
        EXPECT_EQ(d["globals"]["IS_MAIN"], 0);
    }
}

TEST(ShellRoutes, LevelButtonsOnlinePassTheLoadingScreenExceptTheMiniGames) {
    for (const auto& c : kLevels) {
        SCOPED_TRACE(c.scene);
        // The first dump, 1 s after the tap, must still catch the loading screen, whose own fade
        // takes 0.5 s. The further 2.5 s let it hand over to the activity before the last dump.
        auto r = driver::run("scene LevelScreen\nwait 2\n" + tap(levelButton(c.button)) +
                                 "wait 1\ndump loading\nwait 2.5\ndump end\n",
                             driver::RunOptions().withHost("online=1"));
        expectRan(r);
        // The mini-game selection is reached directly even online, with a shorter fade than
        // offline (0.5 s, not 1 s) and no advertisement.
        if (c.button == 6) {
            EXPECT_EQ(scenesAfterStart(r), Strings{"MiniLevelScreen/fade/0.5"});
            EXPECT_EQ(r.count("bridge", "Show_Admob_FullAd"), 0u);
        } else {
            EXPECT_EQ(scenesAfterStart(r),
                      (Strings{"LoadingScreen/fade/0.5", std::string(c.scene) + "/fade/0"}));
            EXPECT_EQ(r.count("bridge", "Show_Admob_FullAd"), 1u);
            expectAdBefore(r, c.scene);
            // The loading label shows on every loading screen but the launch one.
            const json& loading = r.dump("loading");
            EXPECT_EQ(loading["scene"], "LoadingScreen");
            EXPECT_EQ(driver::node(loading, "Loading_Label")["visible"], true);
        }
        EXPECT_EQ(r.dump("end")["scene"], c.scene);
        EXPECT_EQ(r.dump("end")["globals"]["SEL_LVL"], c.activity);
    }
}

// Before an activity's end its next button is hidden and a tap there changes nothing, offline and
// online. Where a shown next button leads is tests/shell/next_chain_test.cpp's.
TEST(ShellRoutes, NextButtonActsOnlyOnceItShows) {
    const struct {
        const char* scene;
        int activity;
    } activities[] = {{"DaycareView", 1},  {"EatingView", 2},  {"BathView", 3},     {"DoctorView", 4},
                      {"SleepingView", 6}, {"DressupView", 7}, {"BabyPlay_View", 8}};
    // Seven activities in both modes make 14 runs, each starting the scene directly from the
    // script and not through a level button.
    for (bool online : {false, true})
        for (const auto& c : activities) {
            SCOPED_TRACE(std::string(c.scene) + (online ? " online" : " offline"));
            // The wait after the tap is long enough for a route through the loading screen to
            // finish, so a tap that wrongly worked would show up in the scene list and in the end
            // dump.
            auto r = driver::run(std::string("scene ") + c.scene + "\nwait 0.3\ndump start\n" +
                                     tap(kPanelNext) + "wait 4.2\ndump end\n",
                                 driver::RunOptions().withHost(online ? "online=1" : "online=0"));
            expectRan(r);
            const json& start = r.dump("start");
            EXPECT_EQ(start["globals"]["SEL_LVL"], c.activity);
            EXPECT_EQ(start["globals"]["IS_MINIGAME"], 0);
            EXPECT_EQ(driver::node(start, "Next_Button")["opacity"], 0) << "hidden at the start";
            EXPECT_EQ(scenesAfterStart(r), Strings{}) << "the next button acts only once it shows";
            EXPECT_EQ(r.dump("end")["scene"], c.scene);
        }
}

TEST(ShellRoutes, ExitDialogYes) {
    const P yes = popupLayout()["Yes_Item"];
    const struct {
        const char* name;
        std::string start;  // script that reaches the scene
        bool online;
        Strings scenes;
        // Besides choosing the final scene to check, this decides whether the end dump is read at
        // all.
        const char* endScene;  // null: the program ends
    } cases[] = {
        {"main screen ends the program", "wait 3.8\n", false, {"MainScreen/fade/0.5"}, nullptr},
        {"activity offline",
         "scene BathView\n",
         false,
         {"BathView/none/0", "LoadingScreen/fade/0.5", "LevelScreen/fade/0.2"},
         "LevelScreen"},
        {"activity online",
         "scene BathView\n",
         true,
         {"BathView/none/0", "LoadingScreen/fade/0.5", "LevelScreen/fade/0.2"},
         "LevelScreen"},
        {"mini-game offline",
         "scene PikabooView\n",
         false,
         {"PikabooView/none/0", "MiniLevelScreen/none/0"},
         "MiniLevelScreen"},
        {"mini-game online",
         "scene PikabooView\n",
         true,
         {"PikabooView/none/0", "LoadingScreen/fade/0.5", "MiniLevelScreen/fade/0"},
         "MiniLevelScreen"},
    };
    // Activities pass the loading screen and its advertisement even offline, while a mini-game
    // does so only online; offline it returns straight to its selection.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r =
            driver::run(c.start + "key back\nwait 0.1\n" + tap(yes) + "wait 1\ndump mid\nwait 3\ndump end\n",
                        driver::RunOptions().withHost(c.online ? "online=1" : "online=0"));
        expectRan(r);
        // The full list is compared here, starting scene included, because the main screen case
        // has no other entry.
        EXPECT_EQ(scenes(r), c.scenes);
        if (!c.endScene) {
            EXPECT_EQ(r.count("exit"), 1u);
            // Looks in the map of dumps without reading one, since the script stopped before it
            // could write this dump.
            EXPECT_EQ(r.named.count("end"), 0u) << "the program ended before the dump";
            continue;
        }
        EXPECT_EQ(r.count("exit"), 0u);
        if (std::string(c.name) == "mini-game online") {
            // The return marker, read by the loading screen.
            const json& mid = r.dump("mid")["globals"];
            EXPECT_EQ(r.dump("mid")["scene"], "LoadingScreen");
            EXPECT_EQ(mid["IS_LEVELSCREEN"], 1);
            EXPECT_EQ(mid["SEL_LVL"], 6);
            EXPECT_EQ(mid["IS_MINIGAME"], 0);
        }
        const json& d = r.dump("end");
        EXPECT_EQ(d["scene"], c.endScene);
        EXPECT_EQ(d["globals"]["IS_OPEN_EXIT"], 0);
        // Three entries mean start, loading screen and destination. The offline mini-game has two,
        // so it must show no advertisement.
        bool throughLoading = c.scenes.size() == 3;
        EXPECT_EQ(r.count("bridge", "Show_Admob_FullAd"), throughLoading ? 1u : 0u);
        if (throughLoading) expectAdBefore(r, c.endScene);
        // A mini-game's return marker is cleared on the way to the selection.
        EXPECT_EQ(d["globals"]["IS_LEVELSCREEN"], std::string(c.endScene) == "LevelScreen" ? 1 : 0);
        EXPECT_EQ(d["globals"]["SEL_LVL"], 0);
    }
}

TEST(ShellRoutes, MiniGameCards) {
    const char* games[] = {"MemoryMatchView", "PikabooView", "BaloonPopView"};
    for (bool online : {false, true})
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(std::string(games[n - 1]) + (online ? " online" : " offline"));
            auto r =
                driver::run("scene MiniLevelScreen\nwait 2.6\n" + tap(kCards[n - 1]) + "wait 4.2\ndump end\n",
                            driver::RunOptions().withHost(online ? "online=1" : "online=0"));
            expectRan(r);
            if (online)
                EXPECT_EQ(scenesAfterStart(r),
                          (Strings{"LoadingScreen/fade/0.5", std::string(games[n - 1]) + "/fade/0"}));
            else
                EXPECT_EQ(scenesAfterStart(r), Strings{std::string(games[n - 1]) + "/fade/1"});
            EXPECT_EQ(r.count("bridge", "Show_Admob_FullAd"), online ? 1u : 0u);
            const json& d = r.dump("end");
            EXPECT_EQ(d["scene"], games[n - 1]);
            EXPECT_EQ(d["globals"]["IS_MINIGAME"], n);
            EXPECT_EQ(d["globals"]["IS_MAIN"], 0);
            EXPECT_EQ(d["globals"]["IS_LEVELSCREEN"], 0);
            // The panel of a mini-game has its buttons in the top row and no next button.
            EXPECT_EQ(driver::node(d, "Back_Button")["pos"], json::array({245, 990}));
            EXPECT_EQ(driver::node(d, "Next_Button")["opacity"], 0);
        }
}

// Each row is one move that must skip the loading screen. The button and the back key of a screen
// lead to the same place but differ in transition: a one-second fade against none.
TEST(ShellRoutes, DirectMoves) {
    const struct {
        const char* name;
        std::string script;
        const char* scene;  // the replacement the script ends with
    } cases[] = {
        {"play button", "wait 3.8\n" + tap(kPlay), "LevelScreen/fade/0.5"},
        {"level back button", "scene LevelScreen\n" + tap(kLevelBack), "MainScreen/fade/1"},
        {"level back key", "scene LevelScreen\nkey back\n", "MainScreen/none/0"},
        {"mini back button", "scene MiniLevelScreen\nwait 2.6\n" + tap(kMiniBack), "LevelScreen/fade/1"},
        {"mini back key", "scene MiniLevelScreen\nkey back\n", "LevelScreen/none/0"},
        {"home button",
         "scene DoctorView\n" + tap(kPanelSetting) + "wait 0.6\n" + tap(popupLayout()["Home_Button"]),
         "MainScreen/fade/0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case runs online, where other routes do ask for an advertisement, so the zero
        // count below has something to rule out.
        auto r = driver::run(c.script + "wait 1.2\n", driver::RunOptions().withHost("online=1"));
        expectRan(r);
        // back() on an empty list is undefined, so the test stops here if no scene was recorded.
        ASSERT_FALSE(scenes(r).empty());
        EXPECT_EQ(scenes(r).back(), c.scene);
        EXPECT_EQ(r.count("bridge", "Show_Admob_FullAd"), 0u);
    }
}

}  // namespace
