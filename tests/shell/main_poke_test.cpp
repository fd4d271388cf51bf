// The main screen's pokes through real touches: the baby giggles and sways on its seat, the teddy
// and the toys squeak and rock on their base, each once at a time; a tap on the see-through part
// of a picture, under the exit dialog or on the play button gives none, and the play button still
// leads on. With PN_SHELL_SHOTS=DIR the test writes the baby's sway half way into DIR.
#include <gtest/gtest.h>

#include <string>

#include "tests/driver_harness.h"

namespace {

using namespace driver;

struct MainScript : driver::BasicScript<MainScript> {
    MainScript() : BasicScript("PN_SHELL_SHOTS") {}
};

constexpr P kFace{335, 666}, kTeddy{548, 300}, kDuck{410, 205}, kPlay{138, 259};
// Inside the baby's picture box, where none of its layers draws (the wall).
constexpr P kBesideBaby{160, 830};

const char* const kGiggle = "poke_giggle.mp3";
const char* const kSqueak = "poke_squeak.mp3";

// Plays of `file` before the dump (a trace event of the frame after a dump carries the dump's number).
size_t soundsUntil(const RunResult& r, const char* file, const std::string& dump) {
    const int f = r.dump(dump)["f"].get<int>();
    return r
        .events([&](const json& e) {
            return text(e, "ev") == "sound" && text(e, "file") == file && e["f"].get<int>() < f;
        })
        .size();
}

TEST(MainScreenPokes, TheBabyGigglesTheToysSqueakAndNothingElseStarts) {
    MainScript s;
    s.raw("scene MainScreen").wait(0.7).dump("ready");
    s.tap(kFace).wait(0.03).dump("baby_mid").shot("main_poke_wiggle").tap(kFace).dump("baby_again");
    s.wait(0.95).dump("baby_done");
    s.tap(kTeddy).wait(0.03).dump("teddy_mid").wait(0.5).dump("teddy_done");
    s.tap(kDuck).tap(kBesideBaby).wait(0.6).dump("duck_done");
    s.key("back").tap(kFace).dump("dialog").key("back").wait(0.2);
    s.tap(kPlay).wait(0.7).dump("left");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json& ready = r.dump("ready");

    // The baby's six layers sway as one, about one pivot, and come back exactly.
    const json& mid = r.dump("baby_mid");
    const double turn = member(mid, "Char_Layers[0]")["rotation"].get<double>();
    EXPECT_GT(std::abs(turn), 0.5);
    EXPECT_LE(std::abs(turn), 3.0 + 1e-3) << "a small sway";
    for (int i = 0; i < 6; ++i) {
        const std::string m = "Char_Layers[" + std::to_string(i) + "]";
        EXPECT_NEAR(member(mid, m)["rotation"].get<double>(), turn, 1e-3) << m;
        const json& done = member(r.dump("baby_done"), m);
        EXPECT_NEAR(done["rotation"].get<double>(), 0, 1e-4) << m;
        EXPECT_NEAR(pos(done).x, pos(member(ready, m)).x, 1e-3) << m;
        EXPECT_NEAR(pos(done).y, pos(member(ready, m)).y, 1e-3) << m;
    }
    // Layer 4 sits apart from the others: turned about the same pivot it stays where it belongs.
    const P l1 = pos(member(mid, "Char_Layers[0]")), l4 = pos(member(mid, "Char_Layers[3]"));
    const P r1 = pos(member(ready, "Char_Layers[0]")), r4 = pos(member(ready, "Char_Layers[3]"));
    EXPECT_NEAR(std::hypot(l4.x - l1.x, l4.y - l1.y), std::hypot(r4.x - r1.x, r4.y - r1.y), 0.05);
    EXPECT_EQ(soundsUntil(r, kGiggle, "baby_again"), 1u) << "a second poke waits for the first";
    EXPECT_EQ(soundsUntil(r, kSqueak, "baby_done"), 0u);

    // The teddy rocks with its back; the baby stays still.
    const json& teddy = r.dump("teddy_mid");
    const double rock = member(teddy, "Toys[1]")["rotation"].get<double>();
    EXPECT_GT(std::abs(rock), 0.5);
    EXPECT_NEAR(member(teddy, "Toys_Back[1]")["rotation"].get<double>(), rock, 1e-3);
    EXPECT_EQ(member(teddy, "Char_Layers[0]")["rotation"], 0);
    EXPECT_NEAR(member(r.dump("teddy_done"), "Toys[1]")["rotation"].get<double>(), 0, 1e-4);
    EXPECT_EQ(soundsUntil(r, kSqueak, "teddy_done"), 1u);
    EXPECT_EQ(soundsUntil(r, kGiggle, "teddy_done"), 1u);

    // The duck squeaks; the wall inside the baby's picture box gives nothing.
    EXPECT_EQ(soundsUntil(r, kSqueak, "duck_done"), 2u);
    EXPECT_EQ(soundsUntil(r, kGiggle, "duck_done"), 1u);

    // Under the exit dialog nothing answers; the play button still leads on, without a poke.
    EXPECT_EQ(r.dump("dialog")["globals"]["IS_OPEN_EXIT"], 1);
    EXPECT_EQ(soundsUntil(r, kGiggle, "dialog"), 1u);
    EXPECT_EQ(plays(r, kGiggle), 1u);
    EXPECT_EQ(plays(r, kSqueak), 2u);
    EXPECT_EQ(plays(r, "button_mathutaru_2.mp3"), 1u);
    EXPECT_EQ(r.dump("left")["scene"], "LevelScreen");
}

}  // namespace
