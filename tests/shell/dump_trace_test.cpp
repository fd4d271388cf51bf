// What the dump and the trace tell a reviewer beyond the node tree: the scene on its way out during
// a transition, a label's font, a sound's gain, particle systems starting and the baby's
// animation changing.
#include <set>
#include <string>
#include <vector>

#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;

// Plays short scripts through the driver and checks the JSON that comes back, both the dumps taken
// at named moments and the trace events recorded along the way. The waits in each script place a
// dump inside or after the thing it is to show, so changing them can change what a test sees.
// Loops over nodes or events are paired with a check that there was something to loop over, since
// an empty list would pass unnoticed.
TEST(ShellDump, ATransitionShowsTheOutgoingSceneToo) {
    // The first dump comes 0.1 s after the tap, while the scenes are still changing; the second
    // comes a second later, when the change is over.
    auto r = driver::run("scene MainScreen\nwait 1\n" + tap(kPlay) +
                         "wait 0.1\ndump fading\nwait 1\ndump after\n");
    expectRan(r);
    const json& fading = r.dump("fading");
    EXPECT_EQ(fading["scene"], "LevelScreen");
    EXPECT_TRUE(fading["transition"].get<bool>());
    ASSERT_TRUE(fading["outgoing"].is_object());
    EXPECT_EQ(fading["outgoing"]["scene"], "MainScreen");
    // The outgoing nodes are wrapped under a "nodes" key to give the lookup the same shape as a
    // whole dump.
    EXPECT_FALSE(driver::node(json{{"nodes", fading["outgoing"]["nodes"]}}, "Play_Button").is_null());
    // One set spans both scenes, so an id used in each of them fails as surely as one repeated
    // within a scene: insert then reports false.
    std::set<int> ids;
    for (const char* part : {"nodes", "outgoing"}) {
        const json& nodes = std::string(part) == "nodes" ? fading["nodes"] : fading["outgoing"]["nodes"];
        for (const auto& n : nodes) EXPECT_TRUE(ids.insert(n["id"].get<int>()).second) << "one id a node";
    }
    EXPECT_TRUE(r.dump("after")["outgoing"].is_null());
    EXPECT_FALSE(r.dump("after")["transition"].get<bool>());
}

TEST(ShellDump, LabelsShowTheirFontAndSoundsTheirGain) {
    // Two scenes in one run: the memory game supplies the labels, the tap on the main screen the
    // sounds.
    auto r = driver::run("scene MemoryMatchView\nwait 1\ndump game\nscene MainScreen\nwait 1\n" + tap(kPlay));
    expectRan(r);
    int labels = 0;
    for (const auto& n : r.dump("game")["nodes"])
        if (n["type"] == "Label") {
            ++labels;
            EXPECT_TRUE(n["font"].is_string() && !n["font"].get<std::string>().empty()) << n;
            EXPECT_GT(n["font_size"].get<double>(), 0) << n;
            EXPECT_TRUE(n.contains("outline") && n.contains("bold")) << n;
        }
    EXPECT_GT(labels, 0);
    auto plays = r.events("sound", "play");
    ASSERT_FALSE(plays.empty());
    for (const auto& e : plays) {
        EXPECT_EQ(e["gain"], 1.0) << e;
        EXPECT_EQ(e["pitch"], 1.0) << e;
        EXPECT_EQ(e["pan"], 0.0) << e;
    }
}

// The daycare's baby cries a second in; its particle systems start with the scene.
TEST(ShellDump, TheTraceSaysWhenParticlesStartAndTheBabysAnimationChanges) {
    auto r = driver::run("scene DaycareView\nwait 2\ndump d\n");
    expectRan(r);
    auto moods = r.events("skeleton", "animation");
    ASSERT_FALSE(moods.empty());
    // Other animations may come before or after the crying, so one matching event is enough.
    bool cried = false;
    for (const auto& e : moods) {
        EXPECT_EQ(e["file"], "baby.json") << e;
        EXPECT_EQ(e["track"], 0) << e;
        if (e["member"] == "Baby" && e["animation"] == "idle_cry") cried = true;
    }
    EXPECT_TRUE(cried);
    // The dump is the script's last command, so the animation it shows should be the one the last
    // change in the trace named.
    EXPECT_EQ(driver::node(r.dump("d"), "Baby")["animation"], moods.back()["animation"]);
    auto started = r.events("particles", "start");
    ASSERT_FALSE(started.empty());
    for (const auto& e : started) {
        EXPECT_TRUE(e["file"].is_string()) << e;
        EXPECT_EQ(e["pos"].size(), 2u) << e;
        EXPECT_EQ(e["world"].size(), 2u) << e;
    }
}

}  // namespace
