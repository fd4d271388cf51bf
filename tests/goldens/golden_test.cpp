// Golden pictures of moments where positions matter, played through real touches in the headless
// driver: the daycare's nail popup (the nail tips on their fingers), the oven with the hint hand on
// its switch, and a fruit-course spoonful on the spoon (the first and the one after a bite). Each
// shot is cropped to its moment's box and held against tests/data/goldens/<name>.png at a low
// tolerance; a failing crop and its difference (red where they differ) are kept in
// <temp>/pn-goldens.
//
// After an intended art change, accept the new pictures with one command:
//   PN_ACCEPT_GOLDENS=1 ctest --preset default -L golden
// (it writes the crops over the pictures in tests/data/goldens; look at them before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/texture.h"
#include "tests/daycare/daycare_script.h"
#include "tests/feeding/feeding_script.h"

namespace {

namespace fs = std::filesystem;
using driver::P;

// A box in design points (origin bottom left), as the dumps give them.
struct Box {
    double x, y, w, h;
};

// The tolerance: a pixel differs when one of its channels is off by more than kChannelSlack; at
// most kDifferingShare of the box's pixels may differ, and the mean difference of a channel is
// at most kMeanSlack.
constexpr int kChannelSlack = 12;
constexpr double kDifferingShare = 0.002;
constexpr double kMeanSlack = 0.5;

const fs::path kGoldens = fs::path(PN_TEST_DATA) / "goldens";

bool accepting() {
    const char* a = std::getenv("PN_ACCEPT_GOLDENS");
    return a && std::string(a) == "1";
}

// The part of a 640 x 1136 shot inside `b`.
pn::Image crop(const pn::Image& shot, const Box& b) {
    const int x0 = int(b.x), top = int(1136 - (b.y + b.h)), w = int(b.w), h = int(b.h);
    pn::Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(&shot.rgba[(size_t(top + y) * shot.width + x0) * 4], size_t(w) * 4,
                    &out.rgba[size_t(y) * w * 4]);
    return out;
}

// Holds the crop of `shotFile` against its golden picture `name`.
void expectLikeGolden(const std::string& shotFile, const std::string& name, const Box& box) {
    SCOPED_TRACE(name);
    std::string why;
    const pn::Image shot = pn::Image::load(shotFile, &why);
    ASSERT_FALSE(shot.empty()) << shotFile << ": " << why;
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 1136);
    const pn::Image got = crop(shot, box);
    const fs::path golden = kGoldens / (name + ".png");
    if (accepting()) {
        fs::create_directories(kGoldens);
        ASSERT_TRUE(got.savePng(golden.string()));
        std::printf("accepted %s\n", golden.string().c_str());
        return;
    }
    const pn::Image want = pn::Image::load(golden.string(), &why);
    ASSERT_FALSE(want.empty()) << golden << ": " << why << " (PN_ACCEPT_GOLDENS=1 writes it)";
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);
    size_t differing = 0;
    double sum = 0;
    pn::Image diff = got;
    for (size_t i = 0; i < got.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) {
            const int d = std::abs(int(got.rgba[i + c]) - int(want.rgba[i + c]));
            worst = std::max(worst, d);
            sum += d;
        }
        differing += worst > kChannelSlack;
        const uint8_t v = uint8_t(std::min(255, worst * 4));
        diff.rgba[i] = v;
        diff.rgba[i + 1] = diff.rgba[i + 2] = 0;
        diff.rgba[i + 3] = 255;
    }
    const size_t pixels = got.rgba.size() / 4;
    const double share = double(differing) / double(pixels), mean = sum / double(got.rgba.size());
    const bool alike = share <= kDifferingShare && mean <= kMeanSlack;
    if (!alike) {
        const fs::path kept = fs::temp_directory_path() / "pn-goldens";
        fs::create_directories(kept);
        got.savePng((kept / (name + ".got.png")).string());
        diff.savePng((kept / (name + ".diff.png")).string());
        ADD_FAILURE() << differing << " of " << pixels << " pixels differ (share " << share << ", mean "
                      << mean << "); the crop and its difference are in " << kept;
    }
}

class Goldens : public ::testing::Test {
  protected:
    // The absolute path of shot `name` of this test's run.
    std::string shotPath(const std::string& name) const { return dir_.file(name + ".png"); }

  private:
    driver::TempDir dir_;
};

TEST_F(Goldens, TheNailPopupWithEveryTipOnItsFinger) {
    daycare_test::Script s;
    s.playTo(6).wait(0.5).raw("shot " + shotPath("nails"));
    auto r = daycare_test::play(s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    expectLikeGolden(shotPath("nails"), "daycare_nail_popup", {128, 230, 384, 620});
}

TEST_F(Goldens, TheOvenWithTheHintHandOnItsSwitch) {
    feeding_test::Script s;
    s.open().eggBowl().openDoor().bowlIn().shutDoor().wait(0.6).raw("shot " + shotPath("oven"));
    auto r = driver::run(s.text(), driver::RunOptions().withArg("--strict-assets"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    expectLikeGolden(shotPath("oven"), "feeding_oven_hint", {0, 280, 640, 520});
}

TEST_F(Goldens, AFruitSpoonfulOnTheSpoonFirstAndAfterABite) {
    feeding_test::Script s;
    s.open().eggCourse().appleCuts().quarters().peel().bananaCut().slices().blenderOn().blend();
    s.dip()
        .raw("shot " + shotPath("first"))
        .bite(feeding_test::kDippedFruit)
        .raw("shot " + shotPath("again"));
    auto r = driver::run(s.text(), driver::RunOptions().withArg("--strict-assets"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Box spoon{250, 380, 390, 360};
    expectLikeGolden(shotPath("first"), "feeding_fruit_spoonful", spoon);
    expectLikeGolden(shotPath("again"), "feeding_fruit_spoonful_after_a_bite", spoon);
}

}  // namespace
