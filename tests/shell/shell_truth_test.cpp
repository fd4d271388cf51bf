// The shell shows a parent only what is so: the banner squeeze follows the banner whenever its
// height changes, in every scene and after any task; the "Loading Ad..." label shows only when an
// interstitial is going to be shown.
#include <string>
#include <vector>

#include "tests/bath/bath_script.h"
#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;

double squeezeOf(const json& dump) {
    return driver::sceneLayer(dump)["scale"][1].get<double>();
}

// A banner that arrives, grows and goes later: every scene with a squeeze follows each change.
TEST(ShellSqueeze, FollowsTheBannerInEveryScene) {
    const char* scenes[] = {"MainScreen",   "LevelScreen",   "MiniLevelScreen", "DaycareView",
                            "EatingView",   "BathView",      "DoctorView",      "SleepingView",
                            "DressupView",  "BabyPlay_View", "MemoryMatchView", "PikabooView",
                            "BaloonPopView"};
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        auto r = driver::run(std::string("scene ") + scene +
                             "\nwait 4\ndump none\nhost banner 90\nwait 0.2\ndump came\n"
                             "host banner 150\nwait 0.2\ndump grew\nhost banner 0\nwait 0.2\ndump gone\n");
        expectRan(r);
        EXPECT_DOUBLE_EQ(squeezeOf(r.dump("none")), 1.0);
        EXPECT_NEAR(squeezeOf(r.dump("came")), 1 - 90.0 / 1136, 1e-4);
        EXPECT_NEAR(squeezeOf(r.dump("grew")), 1 - 150.0 / 1136, 1e-4);
        EXPECT_DOUBLE_EQ(squeezeOf(r.dump("gone")), 1.0);
    }
}

// After a task's end (which cancels the scene's callbacks) a banner that arrives is still
// followed: it must never cover the settings and back buttons for the rest of the activity.
TEST(ShellSqueeze, FollowsABannerThatArrivesAfterATask) {
    bath_test::Script s;
    bath_test::openBath(s);
    bath_test::floatTheDuck(s);
    s.dump("after_task").raw("host banner 120").wait(0.2).dump("banner");
    auto r = driver::run(s.text());
    expectRan(r);
    EXPECT_GT(r.dump("after_task")["state"]["Tool_Step"].get<int>(), 0) << "the duck's task is done";
    EXPECT_NEAR(squeezeOf(r.dump("banner")), 1 - 120.0 / 1136, 1e-4);
}

// The label shows on a loading screen that leads to an interstitial: online, on every way out but
// the one to the main screen. Offline the exit dialog still passes the loading screen, with no
// advertisement and so no label; at launch there is none either.
TEST(ShellLoading, TheAdLabelShowsOnlyWhenAnInterstitialFollows) {
    const auto& pop = popupLayout();
    struct Case {
        const char* name;
        const char* host;
        bool label;
    };
    for (const Case& c : {Case{"offline", "online=0", false}, Case{"online", "online=1", true}}) {
        SCOPED_TRACE(c.name);
        auto r = driver::run("scene BathView\nwait 1\n" + tap(kPanelBack) + "wait 0.5\n" +
                                 tap(pop["Yes_Item"]) + "wait 1\ndump loading\nwait 3\n",
                             driver::RunOptions().withHost(c.host));
        expectRan(r);
        const json& loading = r.dump("loading");
        ASSERT_EQ(loading["scene"], "LoadingScreen");
        EXPECT_EQ(driver::node(loading, "Loading_Label")["visible"], c.label);
    }
    auto launch = driver::run("wait 1\ndump loading\n", driver::RunOptions().withHost("online=1"));
    expectRan(launch);
    EXPECT_EQ(driver::node(launch.dump("loading"), "Loading_Label")["visible"], false);
}

}  // namespace
