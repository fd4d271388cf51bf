// A pop shows the balloon's own burst picture where it was, at its scale, for a moment; then the
// burst fades and goes. Played through real taps on rising balloons.
#include <gtest/gtest.h>

#include <string>

#include "tests/balloon_pop/balloon_script.h"

namespace balloon_test {
namespace {

json popOf(const json& dump, Set s, int n) {
    return driver::member(
        dump, std::string(s == Set::Slow ? "Slow_Pops[" : "Fast_Pops[") + std::to_string(n - 1) + "]");
}

TEST(BalloonPopFrame, ShownWhereTheBalloonWasThenGone) {
    Script s;
    s.start().dump("start");
    // Second 2: fast 1 (picture 7) and slow 2 (picture 2) are on screen.
    s.untilSecond(2.0);
    const double fastY = balloonY(Set::Fast, 1, s.frames());
    s.tapBalloon(Set::Fast, 1);
    const double slowY = balloonY(Set::Slow, 2, s.frames());
    s.tapBalloon(Set::Slow, 2).dump("popped").shot("pop_frame.png");
    s.wait(0.05).dump("shown").wait(0.12).dump("fading").wait(0.3).dump("gone");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (int n = 1; n <= 7; ++n) {
        EXPECT_FALSE(popOf(r.dump("start"), Set::Slow, n)["visible"]) << n;
        EXPECT_FALSE(popOf(r.dump("start"), Set::Fast, n)["visible"]) << n;
    }
    const struct {
        Set set;
        int n;
        const char* image;
        double x, y;
    } pops[] = {{Set::Fast, 1, "BV_Baloon_Pop_7.png", 540, fastY},
                {Set::Slow, 2, "BV_Baloon_Pop_2.png", 230, slowY}};
    for (const auto& p : pops) {
        SCOPED_TRACE(p.image);
        const json popped = popOf(r.dump("popped"), p.set, p.n);
        EXPECT_FALSE(balloon(r.dump("popped"), p.set, p.n)["visible"]);
        EXPECT_TRUE(popped["visible"]);
        EXPECT_EQ(popped["image"], p.image);
        EXPECT_NEAR(driver::pos(popped).x, p.x, 1e-3);
        EXPECT_NEAR(driver::pos(popped).y, p.y, 1.0) << "where the balloon was popped";
        EXPECT_NEAR(popped["scale"][0].get<double>(), 0.4, 1e-6) << "the balloon's scale";
        EXPECT_EQ(popped["z"], balloon(r.dump("popped"), p.set, p.n)["z"]);
        // It stays put while the balloon's flight runs on unseen.
        const json shown = popOf(r.dump("shown"), p.set, p.n);
        EXPECT_EQ(shown["opacity"], 255);
        EXPECT_NEAR(driver::pos(shown).y, p.y, 1.0);
        const int fading = popOf(r.dump("fading"), p.set, p.n)["opacity"].get<int>();
        EXPECT_GT(fading, 0);
        EXPECT_LT(fading, 255);
        const json gone = popOf(r.dump("gone"), p.set, p.n);
        EXPECT_FALSE(gone["visible"]);
        EXPECT_TRUE(driver::isParked(gone));
    }
    EXPECT_EQ(score(r.dump("popped")), 2);
    EXPECT_EQ(plays(r, "Balloon.mp3"), 2u);
}

}  // namespace
}  // namespace balloon_test
