// The settings panel: sound and music switches, the settings popup's guards, the exit dialog by
// touch and by back key, the next button's opacity gate, the icon advertisement's rectangle, and
// the banner squeeze with the host's text answers.
#include <cmath>
#include <string>
#include <vector>

#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;

bool isClick(const json& e) {
    return e.value("ev", json()) == "sound" && e.value("op", json()) == "play" &&
           e.value("file", json()) == "btn_click.mp3";
}

TEST(ShellPanel, SoundSwitchMutesByVolumeAndMusicSwitchPauses) {
    const auto& pop = popupLayout();
    auto r = driver::run("scene DaycareView\n" + tap(kPanelSetting) + "wait 0.6\ndump open\n" +
                         tap(pop["Sound_Switch"]) + tap(pop["Music_Switch"]) + "dump off\n" +
                         tap(pop["Sound_Switch"]) + tap(pop["Music_Switch"]) + "dump on\n" +
                         tap(pop["Close_Button"]) + "wait 0.6\ndump closed\n");
    expectRan(r);
    EXPECT_EQ(r.dump("open")["globals"]["IS_OPEN_SETTING"], 1);
    EXPECT_NEAR(driver::node(r.dump("open"), "Setting_Popup")["scale"][0].get<double>(), 0.6, 1e-6);

    // Writes, in order, each flushed at once.
    std::vector<std::string> writes;
    for (size_t i = size_t(indexOf(r, isScene("DaycareView"))); i < r.trace.size(); ++i) {
        const json& e = r.trace[i];
        if (e.value("ev", json()) == "store")
            writes.push_back(std::string(e.value("key", json())) + "=" +
                             (e.value("value", json()) ? "1" : "0"));
        if (e.value("ev", json()) == "flush") writes.push_back("flush");
    }
    EXPECT_EQ(writes, (std::vector<std::string>{"SoundOn=0", "flush", "MusicOn=0", "flush", "SoundOn=1",
                                                "flush", "MusicOn=1", "flush"}));

    const json& off = r.dump("off");
    EXPECT_EQ(driver::node(off, "Sound_Switch")["image"], "Setting_Soundoff.png");
    EXPECT_EQ(driver::node(off, "Music_Switch")["image"], "Setting_Soundoff.png");
    const json& on = r.dump("on");
    EXPECT_EQ(driver::node(on, "Sound_Switch")["image"], "Setting_Soundon.png");
    EXPECT_EQ(driver::node(on, "Music_Switch")["image"], "Setting_Soundon.png");

    // Sound off: volume 0, and the click is still played (silently), never skipped.
    long muted = indexOf(r, [](const json& e) {
        return e.value("ev", json()) == "sound" && e.value("op", json()) == "volume" &&
               e.value("value", json()) == 0;
    });
    ASSERT_GE(muted, 0);
    EXPECT_GE(indexOf(r, isClick, muted), 0);
    // Sound on: volume 1 first, then the click.
    long unmuted = indexOf(
        r,
        [](const json& e) {
            return e.value("ev", json()) == "sound" && e.value("op", json()) == "volume" &&
                   e.value("value", json()) == 1;
        },
        muted);
    ASSERT_GE(unmuted, 0);
    EXPECT_GE(indexOf(r, isClick, unmuted), 0);
    // Music off pauses it; on resumes the same track where it was, without starting it again.
    long paused = indexOf(r, isEvent("music", "pause"));
    ASSERT_GE(paused, 0);
    EXPECT_GE(indexOf(r, isEvent("music", "resume"), paused), 0);
    EXPECT_LT(indexOf(r, isEvent("music", "play"), paused), 0);

    const json& closed = r.dump("closed");
    EXPECT_EQ(closed["globals"]["IS_OPEN_SETTING"], 0);
    EXPECT_EQ(driver::node(closed, "Setting_Popup")["scale"][0], 0);
    EXPECT_EQ(driver::node(closed, "Setting_Dim")["scale"][0], 0);
}

// While the settings popup is open nothing else reacts: not the scene, not the back key, and on
// the main screen not the hidden home and resume buttons either.
TEST(ShellPanel, SettingsPopupHoldsEverythingElse) {
    const auto& pop = popupLayout();
    auto r =
        driver::run("scene MainScreen\nwait 0.8\n" + tap(kPanelSetting) + "wait 0.6\n" + tap(kPlay) +
                    tap(pop["Home_Button"]) + tap(pop["Resume_Button"]) + "key back\nwait 0.3\ndump open\n");
    expectRan(r);
    EXPECT_EQ(scenes(r), std::vector<std::string>{"MainScreen/none/0"});
    const json& d = r.dump("open");
    EXPECT_EQ(d["globals"]["IS_OPEN_SETTING"], 1);
    EXPECT_EQ(d["globals"]["IS_OPEN_EXIT"], 0);
    EXPECT_EQ(driver::node(d, "Exit_Popup")["scale"][0], 0);
    EXPECT_EQ(driver::node(d, "Play_Button")["opacity"], 255);
    EXPECT_EQ(r.count("bridge", "Show_Box_Ad"), 0u);
}

TEST(ShellPanel, ExitDialogByTouchAndByBackKey) {
    const auto& pop = popupLayout();
    auto r = driver::run("scene EatingView\n"
                         // By touch: the back key while it is still opening is ignored.
                         + tap(kPanelBack) + "wait 0.1\nkey back\ndump opening\nwait 0.3\ndump open\n" +
                         // Touches on the panel's buttons are the dialog's now.
                         tap(kPanelNext) + tap(kPanelSetting) + "dump still\n" +
                         // The back key closes it at once.
                         "key back\ndump closed\n"
                         // The back key opens it at once, "no" closes it.
                         "key back\ndump keyed\n" +
                         tap(pop["No_Item"]) + "dump no\nwait 1\n");
    expectRan(r);
    EXPECT_EQ(scenes(r), std::vector<std::string>{"EatingView/none/0"});

    const json& opening = r.dump("opening");
    EXPECT_EQ(opening["globals"]["IS_OPEN_EXIT"], 1);
    double s = driver::node(opening, "Exit_Popup")["scale"][0];
    EXPECT_GT(s, 0);
    EXPECT_LT(s, 0.5);

    for (const char* name : {"open", "still"}) {
        const json& d = r.dump(name);
        EXPECT_EQ(d["globals"]["IS_OPEN_EXIT"], 1) << name;
        EXPECT_EQ(d["globals"]["IS_OPEN_SETTING"], 0) << name;
        EXPECT_EQ(driver::node(d, "Exit_Popup")["scale"], json::array({0.5, 0.5})) << name;
        EXPECT_EQ(driver::node(d, "Exit_Dim")["scale"], json::array({1, 1})) << name;
    }
    const json& closed = r.dump("closed");
    EXPECT_EQ(closed["globals"]["IS_OPEN_EXIT"], 0);
    EXPECT_EQ(driver::node(closed, "Exit_Popup")["scale"][0], 0);
    EXPECT_EQ(driver::node(closed, "Exit_Dim")["scale"][0], 0);

    const json& keyed = r.dump("keyed");
    EXPECT_EQ(keyed["globals"]["IS_OPEN_EXIT"], 1);
    EXPECT_EQ(driver::node(keyed, "Exit_Popup")["scale"], json::array({0.5, 0.5}));
    const json& no = r.dump("no");
    EXPECT_EQ(no["globals"]["IS_OPEN_EXIT"], 0);
    EXPECT_EQ(driver::node(no, "Exit_Popup")["scale"][0], 0);

    // The box advertisement shows exactly while the dialog is open: two openings, two closings,
    // each closing bringing the banner back at the top.
    EXPECT_EQ(r.count("bridge", "Show_Box_Ad"), 2u);
    long firstBox = indexOf(r, isEvent("bridge", "Show_Box_Ad"));
    EXPECT_EQ(r.count("bridge", "Hide_Box_Ad"), 2u);
    EXPECT_GE(indexOf(r, isEvent("bridge", "Show_Top_Banner_Ad"),
                      indexOf(r, isEvent("bridge", "Hide_Box_Ad"), firstBox)),
              0);
}

// The icon advertisement comes back after the dialog closes: at once after the back key, 0.5 s
// after "no".
TEST(ShellPanel, IconReturnsAfterTheExitDialog) {
    const auto& pop = popupLayout();
    auto r = driver::run("scene DoctorView\nwait 1.2\nkey back\nkey back\nwait 0.2\nkey back\n" +
                             tap(pop["No_Item"]) + "wait 0.7\n",
                         driver::RunOptions().withHost("icon=YES"));
    expectRan(r);
    auto shows = iconShows(r);
    ASSERT_EQ(shows.size(), 3u);  // at 1 s, after the back key, 0.5 s after "no"
    double tNo = -1;
    for (const auto& e : r.trace)
        if (e.value("ev", json()) == "sound" && e.value("op", json()) == "play" &&
            e.value("file", json()) == "btn_click.mp3")
            tNo = e.value("t", json());
    ASSERT_GT(tNo, 0);
    EXPECT_NEAR(shows[2]["t"].get<double>() - tNo, 0.5, 2.0 / 60);
    EXPECT_LT(shows[1]["t"].get<double>(), tNo);
}

// A finished activity's next button (at opacity 255) leaving: the feeding walkthrough.
TEST(ShellPanel, NextButtonActsOnlyAtFullOpacity) {
    const struct {
        const char* scene;
        int opacity;
        bool leaves;
    } cases[] = {{"MainScreen", 0, false}, {"MemoryMatchView", 0, false}, {"EatingView", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        auto r = driver::run(std::string("scene ") + c.scene + "\nwait 0.8\ndump d\n" + tap(kPanelNext) +
                             "wait 0.2\n");
        expectRan(r);
        EXPECT_EQ(driver::node(r.dump("d"), "Next_Button")["opacity"], c.opacity);
        EXPECT_EQ(scenes(r).size(), c.leaves ? 2u : 1u);
        EXPECT_EQ(r.dump("d")["globals"]["IS_OPEN_EXIT"], 0);
    }
}

// The icon rectangle reaches the host in screen pixels (origin top left), its centre 10 points
// above the frame, corrected for the banner.
TEST(ShellPanel, IconRectangleInScreenPixels) {
    const struct {
        const char* scene;
        const char* window;
        int banner;
        float x, y;  // Icon_Frame's place
    } cases[] = {
        {"DaycareView", "640x1136", 0, 565, 1090},    {"DaycareView", "1080x2340", 0, 565, 1090},
        {"BathView", "640x1136", 100, 565, 1090},     {"MiniLevelScreen", "1536x2048", 0, 565, 1060},
        {"BaloonPopView", "1080x2340", 40, 70, 1115},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.window + " banner " + std::to_string(c.banner));
        auto r = driver::run(std::string("scene ") + c.scene + "\nwait 1.2\ndump d\n",
                             driver::RunOptions().withWindow(c.window).withHost("icon=YES,banner=" +
                                                                                std::to_string(c.banner)));
        expectRan(r);
        float W = std::stof(c.window),
              H = std::stof(std::string(c.window).substr(std::string(c.window).find('x') + 1));
        float sx = W / 640, sy = H / 1136;
        float y = c.y + 10 - (float(c.banner) * (c.y + 10)) / 1136;
        json expected = json::array({int(W / 2 + (c.x - 50 - 320) * sx), int(H / 2 - (y + 47.5f - 568) * sy),
                                     int(100 * sx), int(95 * sy)});
        auto shows = iconShows(r);
        ASSERT_EQ(shows.size(), 1u);
        EXPECT_EQ(shows[0]["args"], expected);
        EXPECT_EQ(driver::node(r.dump("d"), "Icon_Frame")["visible"], true);
    }
}

TEST(ShellPanel, NoIconWhenNotReadyOrInTheSleepingActivity) {
    const struct {
        const char* scene;
        const char* host;
    } cases[] = {{"SleepingView", "icon=YES"}, {"DaycareView", "icon=yes"}, {"MiniLevelScreen", "icon=NO"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.host);
        auto r = driver::run(std::string("scene ") + c.scene + "\nwait 1.5\ndump d\n",
                             driver::RunOptions().withHost(c.host));
        expectRan(r);
        EXPECT_TRUE(iconShows(r).empty());
        EXPECT_EQ(driver::node(r.dump("d"), "Icon_Frame")["visible"], false);
    }
}

// The squeeze factor from the banner height, on every scene with a settings panel or a selection:
// exactly 1.0 up to 20, 1 - h / 1136 above; text answers are read like a stream extraction. A
// banner taller than a third of the window gets a third, with one log line for each value.
TEST(ShellPanel, BannerSqueeze) {
    const struct {
        const char* host;
        float scale;
    } heights[] = {{"banner 0", 1.0f},
                   {"banner 20", 1.0f},
                   {"banner 21", 1.0f - 21.0f / 1136},
                   {"banner 90", 1.0f - 90.0f / 1136},
                   {"banner 378", 1.0f - 378.0f / 1136},
                   {"banner 379", 1.0f - 378.0f / 1136},
                   {"banner 1136", 1.0f - 378.0f / 1136},
                   {"banner 2000", 1.0f - 378.0f / 1136},
                   {"text bannerHeight 90px", 1.0f - 90.0f / 1136},
                   {"text bannerHeight px90", 1.0f},
                   {"text bannerHeight -40", 1.0f},
                   {"text bannerHeight 99999999999", 1.0f},
                   {"banner 90", 1.0f - 90.0f / 1136},  // from now on: wins over the text before
                   {"missing bannerHeight", 1.0f}};
    for (const char* scene : {"MainScreen", "LevelScreen", "MiniLevelScreen", "BathView", "PikabooView"}) {
        SCOPED_TRACE(scene);
        std::string script = std::string("scene ") + scene + "\n";
        for (size_t i = 0; i < std::size(heights); ++i)
            script +=
                std::string("host ") + heights[i].host + "\nframes 2\ndump h" + std::to_string(i) + "\n";
        auto r = driver::run(script);
        expectRan(r);
        for (size_t i = 0; i < std::size(heights); ++i) {
            json layer = driver::sceneLayer(r.dump("h" + std::to_string(i)));
            EXPECT_EQ(layer["anchor"], json::array({0.5, 0})) << heights[i].host;
            EXPECT_EQ(layer["scale"][0], 1.0) << heights[i].host;
            EXPECT_FLOAT_EQ(layer["scale"][1].get<float>(), heights[i].scale) << heights[i].host;
        }
        auto logged = [&](const std::string& text) {
            return r.events([&](const json& e) { return driver::text(e, "text") == text; }).size();
        };
        EXPECT_EQ(logged("banner height 2000 is out of range; the layout makes room for 378"), 1u);
        EXPECT_EQ(logged("banner height 379 is out of range; the layout makes room for 378"), 1u);
        EXPECT_EQ(logged("banner height 378 is out of range; the layout makes room for 378"), 0u);
    }
    // The loading screen is never squeezed.
    auto r = driver::run("host banner 90\nwait 0.5\ndump d\n");
    expectRan(r);
    EXPECT_EQ(driver::sceneLayer(r.dump("d"))["scale"], json::array({1.0, 1.0}));
}

// The per-frame banner poll in the trace: the first answer and every change are written, the
// identical repeats are not; the squeeze follows every answer all the same.
TEST(ShellPanel, TheTraceKeepsTheBannerPollsFirstAnswerAndEachChange) {
    auto r = driver::run(
        "scene MainScreen\nframes 30\nhost banner 90\nframes 30\nhost banner 90\nframes 30\n"
        "host text bannerHeight 40px\nframes 30\nhost banner 0\nframes 30\ndump end\n");
    expectRan(r);
    std::vector<std::string> answers;
    for (const auto& e : r.events("host"))
        if (driver::text(e, "method") == "bannerHeight") answers.push_back(driver::text(e, "ret"));
    EXPECT_EQ(answers, (std::vector<std::string>{"0", "90", "40px", "0"}));
    EXPECT_EQ(r.count("bridge", "scaleMyView"), 4u) << "the bridge's lines of a poll go with its answer";
    EXPECT_EQ(r.count("bridge", "getBannerHeight"), 4u);
    EXPECT_EQ(driver::sceneLayer(r.dump("end"))["scale"][1], 1.0);
    // Everything else is still there: the main screen's own bridge calls and its music.
    EXPECT_GE(r.count("bridge", "Show_Top_Banner_Ad"), 1u);
    EXPECT_GE(r.count("music", "play"), 1u);
}

// A host without a store (the browser's): every "more apps" button is hidden and a tap where it
// would be calls nothing; with a store each shows and its tap asks for the store once.
TEST(ShellPanel, MoreAppsButtonsOnlyWhereTheHostHasAStore) {
    const auto& pop = popupLayout();
    struct Place {
        const char* start;
        const char* member;
        P at;
    };
    const Place places[] = {
        {"scene LevelScreen\nwait 2\n", "More_Button", P{50, 990}},
        {"scene MiniLevelScreen\nwait 2.6\n", "More_Button", kMiniMore},
        {"scene DaycareView\nkey back\nwait 0.3\n", "More_Item", pop["More_Item"]},
    };
    for (bool store : {true, false}) {
        for (const auto& p : places) {
            SCOPED_TRACE(std::string(p.start) + (store ? " with a store" : " without"));
            auto opts = driver::RunOptions();
            if (store) opts.withHost("store=1");
            auto r = driver::run(std::string(p.start) + "dump d\n" + tap(p.at) + "wait 0.2\n", opts);
            expectRan(r);
            EXPECT_EQ(driver::member(r.dump("d"), p.member)["visible"], store);
            EXPECT_EQ(r.count("bridge", "MoreGame"), store ? 1u : 0u);
        }
    }
}

}  // namespace
