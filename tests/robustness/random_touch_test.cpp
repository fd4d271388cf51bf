// Random touches, drags, back keys and trips to the background on every scene: the game must
// neither crash nor ask for a file that does not exist, whatever a child does.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "tests/driver_harness.h"

namespace {

// Builds a script of random input from a fixed seed for each scene listed here and plays it in the
// driver, one test per scene. The run passes if the game exits with status 0.
const char* kScenes[] = {"MainScreen",      "LevelScreen", "MiniLevelScreen", "DaycareView", "EatingView",
                         "BathView",        "DoctorView",  "SleepingView",    "DressupView", "BabyPlay_View",
                         "MemoryMatchView", "PikabooView", "BaloonPopView"};

std::string randomPlay(const std::string& scene, unsigned seed) {
    // One generator feeds all the choices, so adding or reordering a draw changes the rest of the
    // script.
    std::mt19937 rng(seed);
    auto x = [&] { return std::uniform_int_distribution<int>(0, 640)(rng); };
    auto y = [&] { return std::uniform_int_distribution<int>(0, 1136)(rng); };
    std::uniform_real_distribution<double> u(0, 1);
    std::ostringstream s;
    s << "wait 3.5\nscene " << scene << "\nwait 1\n";
    for (int i = 0; i < 150; ++i) {
        // One draw picks the action by cumulative bands: below 0.45 a tap, up to 0.75 a drag, so
        // 0.81 falls to the background trip.
        double k = u(rng);
        if (k < 0.45)
            s << "tap " << x() << " " << y() << "\n";
        else if (k < 0.75)
            s << "drag " << x() << " " << y() << " " << x() << " " << y() << " " << u(rng) << "\n";
        else if (k < 0.8)
            s << "key back\n";
        else if (k < 0.82)
            s << "background\nwait 0.3\nforeground\n";
        else if (k < 0.85)
            s << "host online " << (u(rng) < 0.5 ? 1 : 0) << "\n";
        else
            s << "wait " << u(rng) * 1.5 << "\n";
    }
    return s.str();
}

class RandomTouches : public ::testing::TestWithParam<const char*> {};

TEST_P(RandomTouches, NeverCrashNorMissAFile) {
    // Only the exit status is checked, so a missing file has to end the run through
    // --strict-assets.
    auto r = driver::run(randomPlay(GetParam(), 7), driver::RunOptions().withArg("--strict-assets"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RandomTouches, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
