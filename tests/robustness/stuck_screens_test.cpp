// No screen on which the player is stuck: overlay flags that outlive their popup, a route whose
// scene cannot be made, a panel whose touches stay off after its animation was cut short. Each
// case is played through real touches and keys from where a child could get.
#include <string>
#include <vector>

#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;

constexpr P kMiniGameSetting{145, 990};

// Balloon pop's 50 s timer ends the game (its finale, then the return) while a popup of its panel is
// open; the player goes on
// to the level screen by the back key and chooses a level there.
TEST(StuckScreens, GameOverWithAPopupOpenLeavesNoOverlayFlagBehind) {
    const struct {
        const char* popup;
        std::string open;
    } cases[] = {{"exit dialog by the back key", "key back\n"},
                 {"exit dialog by the back button", tap(kMiniGameBack)},
                 {"settings popup", tap(kMiniGameSetting)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        auto r = driver::run("scene MiniLevelScreen\nwait 2.6\n" + tap(kCards[2]) + "wait 1.5\n" + c.open +
                             "wait 0.6\ndump open\nwait 54\ndump selection\nkey back\nwait 2.5\n" +
                             tap(levelButton(3)) + "wait 1.5\ndump end\n");
        expectRan(r);
        const json& open = r.dump("open");
        ASSERT_EQ(open["scene"], "BaloonPopView");
        EXPECT_EQ(open["globals"]["IS_OPEN_EXIT"].get<int>() + open["globals"]["IS_OPEN_SETTING"].get<int>(),
                  1)
            << "the popup is open when the time runs out";
        const json& selection = r.dump("selection");
        EXPECT_EQ(selection["scene"], "MiniLevelScreen");
        EXPECT_EQ(selection["globals"]["IS_OPEN_EXIT"], 0);
        EXPECT_EQ(selection["globals"]["IS_OPEN_SETTING"], 0);
        EXPECT_EQ(r.dump("end")["scene"], "BathView") << "the level button answers";
    }
}

// The loading screen asked for a level that is not in the level table (the level screen's own
// flags, level 0): it takes the level screen instead, says so once, and the player goes on.
TEST(StuckScreens, LoadingScreenWithoutASceneForItsRouteFallsBackToTheLevelScreen) {
    auto r = driver::run("scene LevelScreen\nscene LoadingScreen\nwait 3.5\ndump fallback\nwait 2\n" +
                         tap(levelButton(4)) + "wait 1.5\ndump end\n");
    expectRan(r);
    EXPECT_EQ(r.dump("fallback")["scene"], "LevelScreen");
    auto logged = r.events([](const json& e) {
        return driver::text(e, "ev") == "log" &&
               driver::text(e, "text").find("loading screen: no scene for") != std::string::npos;
    });
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(r.dump("end")["scene"], "DoctorView");
}

// "No" tapped while the exit dialog is still growing: the dialog closes and the panel's buttons
// answer again (the call-back that gave them back was cut with the animation).
TEST(StuckScreens, ExitDialogClosedWhileItOpensGivesThePanelItsTouchesBack) {
    const std::string start = "scene BathView\nwait 1\n" + tap(kPanelBack) + "wait 0.1\n";
    auto probe = driver::run(start + "dump growing\n");
    expectRan(probe);
    json no = driver::node(probe.dump("growing"), "No_Item");
    ASSERT_FALSE(no.is_null());
    auto [x, y] = driver::centre(no);
    auto r = driver::run(start + tap({x, y}) + "wait 1\ndump closed\n" + tap(kPanelSetting) +
                         "wait 0.7\ndump settings\n");
    expectRan(r);
    const json& closed = r.dump("closed");
    EXPECT_EQ(closed["globals"]["IS_OPEN_EXIT"], 0);
    EXPECT_EQ(driver::node(closed, "Exit_Popup")["scale"][0], 0.0) << "the tap reached the no button";
    const json& settings = r.dump("settings");
    EXPECT_EQ(settings["globals"]["IS_OPEN_SETTING"], 1) << "the settings button answers";
}

}  // namespace
