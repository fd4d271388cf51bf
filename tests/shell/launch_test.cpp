// Start-up: the launch sequence, the first-launch settings and the stored settings of a later
// launch, the fit factors, and the loading screen that leads to the main screen.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;

TEST(ShellLaunch, FirstLaunchWritesTheSettingsThenLoadingLeadsToMain) {
    // Taps on the loading screen neither skip nor delay it.
    auto r = driver::run("wait 0.5\ndump loading\ntap 320 486\nwait 1\ntap 320 600\nwait 2.6\ndump main\n");
    expectRan(r);

    // Settings first (each write flushed at once), then the preloads, then the loading screen.
    std::vector<std::string> start;
    for (const auto& e : r.trace) {
        std::string ev = e.value("ev", json());
        if (ev == "store")
            start.push_back(std::string(e.value("key", json())) + "=" +
                            (e.value("value", json()) ? "true" : "false"));
        if (ev == "flush") start.push_back("flush");
        if (ev == "sound" && e.value("op", json()) == "preload")
            start.push_back("preload " + std::string(e.value("file", json())));
        if (ev == "scene") break;
    }
    EXPECT_EQ(start,
              (std::vector<std::string>{"First_Time=true", "flush", "SoundOn=true", "flush", "MusicOn=true",
                                        "flush", "preload ovan_running.mp3", "preload blendr_running.wav"}));

    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"LoadingScreen/none/0", "MainScreen/fade/0.5"}));
    auto main = r.events("scene")[1];
    EXPECT_NEAR(main["t"].get<double>(), 3.0, 1.5 / 60) << "the main screen follows 3 s after launch";
    EXPECT_EQ(r.count("bridge", "Show_Admob_FullAd"), 0u) << "no interstitial at launch";

    const json& loading = r.dump("loading");
    EXPECT_EQ(loading["scene"], "LoadingScreen");
    EXPECT_EQ(driver::node(loading, "Loading_Label")["visible"], false);
    EXPECT_NEAR(driver::node(loading, "Progress_Bar")["percent"].get<double>(), 100.0 * 0.5 / 3, 1.0);

    const json& d = r.dump("main");
    EXPECT_EQ(d["scene"], "MainScreen");
    EXPECT_EQ(d["globals"]["IS_MAIN"], 1);
    EXPECT_EQ(d["globals"]["IS_TOP_ADS"], true);
    // The overlay advertisement is asked for 1 s after the main screen starts.
    auto overlay = r.events("bridge", "Show_Overlay_Ad");
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_NEAR(overlay[0]["t"].get<double>() - main["t"].get<double>(), 1.0, 2.0 / 60);
}

// A later launch leaves stored settings alone and applies them: switched off by touch in the first
// run, they stay off in the second, in the store file and on screen.
TEST(ShellLaunch, SecondLaunchKeepsStoredSettings) {
    driver::TempDir data;
    const auto& pop = popupLayout();
    auto first = driver::run("scene MainScreen\n" + tap(kPanelSetting) + "wait 0.6\n" +
                                 tap(pop["Sound_Switch"]) + tap(pop["Music_Switch"]) + "wait 0.1\n",
                             driver::RunOptions().withDataDir(data.path()));
    expectRan(first);

    std::ifstream file(data.file("settings.json"));
    ASSERT_TRUE(file.good());
    json stored = json::parse(file);
    EXPECT_EQ(stored["First_Time"], true);
    EXPECT_EQ(stored["SoundOn"], false);
    EXPECT_EQ(stored["MusicOn"], false);

    auto second = driver::run("wait 3.6\ndump main\n", driver::RunOptions().withDataDir(data.path()));
    expectRan(second);
    EXPECT_EQ(second.count("store"), 0u) << "nothing is written on a later launch";
    const json& d = second.dump("main");
    EXPECT_EQ(driver::node(d, "Sound_Switch")["image"], "Setting_Soundoff.png");
    EXPECT_EQ(driver::node(d, "Music_Switch")["image"], "Setting_Soundoff.png");
    // The panel applies them: effects at volume 0, music paused, never started.
    auto volumes = second.events("sound", "volume");
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back()["value"], 0.0);
    EXPECT_GE(second.count("music", "pause"), 1u);
    EXPECT_EQ(second.count("music", "play"), 0u);
}

// What writes cut short by a killed run left in the data directory (a screenshot's, the settings')
// is gone after the next start, one log line each; other files are the user's and stay.
TEST(ShellLaunch, AStartRemovesWhatCutWritesLeft) {
    driver::TempDir data;
    for (const char* name :
         {"ScreenShot.png.tmp-4242-1", "settings.json.tmp-4242-2", "notes.tmp-a-1", "ScreenShot.png"})
        std::ofstream(data.file(name)) << "half";
    auto r = driver::run("frames 2\n", driver::RunOptions().withDataDir(data.path()));
    expectRan(r);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(data.path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ScreenShot.png", "notes.tmp-a-1", "settings.json"}));
    auto removed = r.events([](const json& e) {
        return driver::text(e, "ev") == "log" &&
               driver::text(e, "text").find("left by an unfinished write") != std::string::npos;
    });
    EXPECT_EQ(removed.size(), 2u);
}

TEST(ShellLaunch, FitFactorsFollowTheWindow) {
    const struct {
        const char* window;
        double w, h;
    } cases[] = {{"1080x2340", 1080, 2340}, {"1536x2048", 1536, 2048}, {"640x1136", 640, 1136}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        double ratio = (c.h * 640) / (c.w * 1136);
        double sx = ratio > 1 ? 1 : ratio, sy = ratio > 1 ? 1 / ratio : 1;
        auto r = driver::run("wait 0.2\ndump loading\n", driver::RunOptions().withWindow(c.window));
        expectRan(r);
        const json& d = r.dump("loading");
        EXPECT_NEAR(d["globals"]["Max_ScaleX"].get<double>(), sx, 1e-5);
        EXPECT_NEAR(d["globals"]["Max_ScaleY"].get<double>(), sy, 1e-5);
        EXPECT_EQ(d["globals"]["Device_SIZE"], json::array({c.w, c.h}));
        // Only the loading screen keeps its proportions, scaled about its centre.
        json layer = driver::sceneLayer(d);
        EXPECT_NEAR(layer["scale"][0].get<double>(), sx, 1e-5);
        EXPECT_NEAR(layer["scale"][1].get<double>(), sy, 1e-5);
        EXPECT_EQ(layer["anchor"], json::array({0.5, 0.5}));
    }
}

}  // namespace
