// Lights out: the baby falls asleep (its eyes close and stay closed through its idle's blinks),
// and the last step's stars burst beside its face, not over it. With PN_SLEEPING_SHOTS=DIR the
// test also writes the dark room into DIR.
#include <gtest/gtest.h>

#include "tests/sleeping/sleeping_script.h"

namespace sleeping_test {
namespace {

TEST(Bedtime, TheBabySleepsWithClosedEyesAndTheStarsBesideItsFace) {
    const auto mosquitoes = mosquitoTargets();
    ASSERT_EQ(mosquitoes.size(), 3u);
    Script s;
    toTheLamp(s, mosquitoes).dump("lamp_ready");
    s.tap(kLamp).wait(0.1).dump("dark").wait(0.2).shot("bedtime_1_burst").wait(0.3).shot("bedtime_2_burst");
    s.wait(0.5).shot("bedtime_3_burst");
    // Past the return to idle and a whole round of the idle, its blink and its open-eyed start.
    s.wait(4.0).dump("asleep").shot("bedtime_4_asleep");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(step(r.dump("lamp_ready")), 8);
    EXPECT_EQ(member(r.dump("lamp_ready"), "Baby")["slots"]["Eyes"], "eyes_open");

    const json& dark = r.dump("dark");
    EXPECT_FLOAT_EQ(member(dark, "Night")["scale"][0].get<float>(), 1);
    EXPECT_EQ(member(dark, "Baby")["slots"]["Eyes"], "eyes_closed");
    const json& asleep = r.dump("asleep");
    EXPECT_EQ(member(asleep, "Baby")["animation"], "idle_Normal_without_breathing") << "the idle stays";
    EXPECT_EQ(member(asleep, "Baby")["slots"]["Eyes"], "eyes_closed");

    // The stars of the end: beside the baby's head, clear of the face.
    const json baby = member(asleep, "Baby");
    json stars;
    for (const auto& n : asleep["nodes"])
        if (n["type"] == "Particles" && n.value("file", "") == "explosion23.plist") stars = n;
    ASSERT_FALSE(stars.is_null());
    const auto& box = baby["layer_box"];
    const double babyRight = box[0].get<double>() + box[2].get<double>();
    EXPECT_GT(pos(stars).x, babyRight) << "right of the baby, not on its face";
    EXPECT_EQ(plays(r, "cheer_star.mp3"), 1u);
}

}  // namespace
}  // namespace sleeping_test
