// Every scene the game has, visited in strict mode: any image, sound, particle file, font or
// skeleton a scene asks for that the asset pipeline does not produce fails the run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/daycare/daycare_script.h"

namespace {

const char* kScenes[] = {"LoadingScreen", "MainScreen",      "LevelScreen", "MiniLevelScreen", "DaycareView",
                         "EatingView",    "BathView",        "DoctorView",  "SleepingView",    "DressupView",
                         "BabyPlay_View", "MemoryMatchView", "PikabooView", "BaloonPopView"};

int runCapture(const std::string& cmd, std::string& out) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StrictAssets, EveryScenePlaysWithoutAMissingFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("pn-strict-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream script(dir / "visit.txt");
    // The launch path first (loading screen into the main screen), then each scene for a while,
    // with a tap in the middle so that first-touch reactions load their files too.
    script << "wait 4\n";
    for (const char* s : kScenes) script << "scene " << s << "\nwait 1.5\ntap 320 568\nwait 1.5\n";
    script.close();
    std::string out;
    std::string cmd = std::string(PN_BINARY) + " --headless --strict-assets --assets " + PN_ASSET_DIR +
                      " --data-dir " + (dir / "data").string() + " --script " + (dir / "visit.txt").string() +
                      " 2>&1";
    int rc = runCapture(cmd, out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(out.find("missing asset"), std::string::npos) << out;
    fs::remove_all(dir);
}

// The daycare swaps pictures, starts particles and plays sounds only as the care goes on: played
// through to the end, it asks for every file it has.
TEST(StrictAssets, TheDaycarePlayedToTheEndFindsEveryFile) {
    daycare_test::Script s;
    s.playTo(-1).wait(3.0);
    auto r = daycare_test::play(s);
    EXPECT_EQ(r.output.find("missing asset"), std::string::npos) << r.output;
    EXPECT_FALSE(
        r.events([](const driver::json& e) { return driver::text(e, "file") == "cheer_star.mp3"; }).empty())
        << "played to the end";
}

}  // namespace

// The kitchen changes most of its pictures during play (door and fan frames, the egg, jug, salt and
// banana stages, the mix, the blender's switch): played through both courses in strict mode, every
// file it names must be there.
#include "tests/feeding/feeding_script.h"

namespace {

TEST(StrictAssets, TheKitchenPlayedThroughNamesNoMissingFile) {
    feeding_test::Script s;
    s.open().eggCourse().fruitCourse().dump("end");
    auto r = driver::run(s.text(), driver::RunOptions().withArg("--strict-assets"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("missing asset"), std::string::npos) << r.output;
    ASSERT_TRUE(r.named.count("end"));
    EXPECT_EQ(driver::member(r.dump("end"), "Next_Button")["opacity"], 255);
}

}  // namespace
