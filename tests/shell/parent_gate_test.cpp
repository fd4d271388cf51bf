// The grown-ups' gate of kiosk mode: in front of the title screen's way out and of the settings,
// and of the padlock switch always. Only holding the padlock for three seconds passes it; letting
// go, sliding off, tapping elsewhere, the back key and a toddler's quick taps never do. Without
// kiosk mode the way out is as before. Also: the "More apps" buttons where the host has no store.
#include <string>

#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;

// The gate's padlock sits at (320, 600) (ParentGate::kCentreX, kCentreY), its ring 150 around it.

bool exited(const driver::RunResult& r) {
    return r.count("exit") > 0;
}

std::string toTheTitleScreensDialog() {
    return "wait 3.5\nkey back\nwait 0.3\n" + tap(popupLayout()["Yes_Item"]) + "wait 0.2\n";
}

TEST(ParentGate, OnlyAThreeSecondHoldLetsAKioskLeave) {
    struct Case {
        const char* name;
        std::string hands;  // after the yes in the title screen's exit dialog
        bool leaves;
        bool gateStays;  // the gate still up at the end (when the game did not leave)
    };
    const std::string hold = "down 320 600\n";
    const Case cases[] = {
        {"a parent's three-second hold", hold + "wait 3.1\nup 320 600\nwait 0.2\n", true, false},
        {"a hold anywhere on the ring", "down 420 680\nwait 3.1\nup 420 680\nwait 0.2\n", true, false},
        {"let go too early", hold + "wait 2.5\nup 320 600\nwait 1\n", false, true},
        {"let go, then a short hold", hold + "wait 2.5\nup 320 600\n" + hold + "wait 1\nup 320 600\n", false,
         true},
        {"slid off the ring and held on", hold + "wait 1\nmove 400 600\nmove 480 430\nwait 3\n", false, true},
        {"a tap beside the card", "tap 40 100\nwait 3.5\n", false, false},
        {"the back key", hold + "wait 1\nkey back\nwait 3\n", false, false},
        {"a toddler's quick taps on the padlock",
         "tap 320 600\ntap 322 598\nwait 0.2\ntap 318 604\ntap 320 600\nwait 0.4\ntap 321 600\n"
         "tap 320 601\nwait 0.3\ntap 320 600\ntap 319 600\nwait 3\n",
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = driver::run(toTheTitleScreensDialog() + "dump gate\n" + c.hands + "dump end\n",
                             driver::RunOptions().withArg("--kiosk"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.dump("gate")["globals"]["Kiosk"], true);
        EXPECT_EQ(driver::node(r.dump("gate"), "Gate")["visible"], true)
            << "yes opens the gate, not the door";
        EXPECT_EQ(exited(r), c.leaves);
        if (!c.leaves) {
            const json& end = r.dump("end");
            EXPECT_EQ(driver::node(end, "Gate")["visible"], c.gateStays);
            EXPECT_EQ(end["globals"]["IS_OPEN_EXIT"], 1) << "the exit dialog waits behind the gate";
        }
    }
}

TEST(ParentGate, WithoutKioskModeYesLeavesAtOnceAndClosingTheWindowOnlyAsks) {
    auto r = driver::run(toTheTitleScreensDialog());
    EXPECT_TRUE(exited(r));
    // The window's close arrives as the back key: the dialog, and no quitting.
    auto asked = driver::run("wait 3.5\nkey back\nwait 1\ndump asked\n");
    EXPECT_FALSE(exited(asked));
    EXPECT_EQ(asked.dump("asked")["globals"]["IS_OPEN_EXIT"], 1);
}

TEST(ParentGate, KioskSettingsWaitBehindTheGate) {
    const std::string settings = "wait 3.5\n" + tap(kPanelSetting) + "wait 0.7\n";
    auto held = driver::run(settings + "dump gate\ndown 320 600\nwait 3.1\nup 320 600\nwait 0.7\ndump open\n",
                            driver::RunOptions().withArg("--kiosk"));
    ASSERT_EQ(held.exitCode, 0) << held.output;
    EXPECT_EQ(held.dump("gate")["globals"]["IS_OPEN_SETTING"], 1) << "the title screen keeps still";
    EXPECT_FLOAT_EQ(driver::node(held.dump("gate"), "Setting_Popup")["scale"][0].get<float>(), 0);
    EXPECT_NEAR(driver::node(held.dump("open"), "Setting_Popup")["scale"][0].get<double>(), 0.6, 1e-6);
    EXPECT_EQ(driver::node(held.dump("open"), "Lock_Switch")["image"], "Setting_lock_on.png");

    // Turned away: the title screen is the child's again, and its play button answers.
    auto away =
        driver::run(settings + "tap 40 100\nwait 0.3\ndump away\n" + tap(kPlay) + "wait 1\ndump level\n",
                    driver::RunOptions().withArg("--kiosk"));
    EXPECT_EQ(away.dump("away")["globals"]["IS_OPEN_SETTING"], 0);
    EXPECT_EQ(away.dump("level")["scene"], "LevelScreen");

    // Without kiosk mode the settings open at once.
    auto plain = driver::run(settings + "dump open\n");
    EXPECT_NEAR(driver::node(plain.dump("open"), "Setting_Popup")["scale"][0].get<double>(), 0.6, 1e-6);
}

TEST(ParentGate, ThePadlockSwitchIsBehindTheGateAndStored) {
    driver::TempDir data;
    const P lock = popupLayout()["Lock_Switch"];
    const std::string open = "wait 3.5\n" + tap(kPanelSetting) + "wait 0.7\n" + tap(lock) + "wait 0.2\n";
    // A tap alone changes nothing.
    auto tapped = driver::run(open + "tap 40 100\nwait 0.3\ndump after\n",
                              driver::RunOptions().withDataDir(data.path()));
    EXPECT_EQ(tapped.dump("after")["globals"]["Kiosk"], false);
    auto kioskWrites = [](const driver::RunResult& r) {
        return r.events([](const json& e) { return e.value("key", json()) == "Kiosk"; }).size();
    };
    EXPECT_EQ(kioskWrites(tapped), 0u);
    // The hold turns kiosk mode on, stored, and the next start is in it.
    auto held = driver::run(open + "down 320 600\nwait 3.1\nup 320 600\nwait 0.2\ndump after\n",
                            driver::RunOptions().withDataDir(data.path()));
    EXPECT_EQ(held.dump("after")["globals"]["Kiosk"], true);
    EXPECT_EQ(driver::node(held.dump("after"), "Lock_Switch")["image"], "Setting_lock_on.png");
    EXPECT_EQ(kioskWrites(held), 1u);
    auto next = driver::run("wait 3.5\ndump start\n", driver::RunOptions().withDataDir(data.path()));
    EXPECT_EQ(next.dump("start")["globals"]["Kiosk"], true);
    // And off again, behind the gate of the kiosk's settings and then the padlock's own.
    auto off = driver::run("wait 3.5\n" + tap(kPanelSetting) +
                               "wait 0.2\ndown 320 600\nwait 3.1\nup 320 600\n" + "wait 0.7\n" + tap(lock) +
                               "wait 0.2\ndown 320 600\nwait 3.1\nup 320 600\n" + "wait 0.2\ndump after\n",
                           driver::RunOptions().withDataDir(data.path()));
    EXPECT_EQ(off.dump("after")["globals"]["Kiosk"], false);
}

TEST(MoreApps, HiddenWhereTheHostHasNoStore) {
    const std::string look = "wait 3.5\ndump main\nkey back\nwait 0.3\ndump exit\n";
    auto none = driver::run(look);
    EXPECT_FLOAT_EQ(driver::node(none.dump("main"), "More_Button")["scale"][0].get<float>(), 0);
    EXPECT_EQ(driver::node(none.dump("exit"), "More_Item")["visible"], false);
    auto store = driver::run(look, driver::RunOptions().withHost("store=1"));
    EXPECT_GT(driver::node(store.dump("main"), "More_Button")["scale"][0].get<float>(), 0);
    EXPECT_EQ(driver::node(store.dump("exit"), "More_Item")["visible"], true);
}

}  // namespace
