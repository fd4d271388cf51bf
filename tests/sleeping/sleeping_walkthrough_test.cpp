// Bedtime played end to end through real touches in the headless driver, and its interrupted
// cases: toys and tools dropped beside their target, taps while a reaction plays out.
// With PN_SLEEPING_SHOTS=DIR the walkthrough also writes screenshots into DIR.
#include <gtest/gtest.h>

#include <string>

#include "tests/sleeping/sleeping_script.h"

namespace sleeping_test {
namespace {

// The fatal assertion needs a void function. When it fails it leaves only this helper, and the
// calling test carries on with the next line.
void expectRan(const driver::RunResult& r) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

// Builds the key under which a dump lists an array element: idx("Toys", 2) gives "Toys[2]".
std::string idx(const char* name, int i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

// The whole script is written first and run once; every check then reads a named dump or the
// trace. A dump therefore shows the moment at which it stands in the script, and moving a wait
// changes what the checks below see.
TEST(SleepingWalkthrough, FromTheToysToTheNextButton) {
    const auto mosquitoes = mosquitoTargets();
    ASSERT_EQ(mosquitoes.size(), 3u);

    Script s;
    // Spells out the drags and waits of openRoom() and tidyToys() to fit dumps in between. The
    // total time has to stay equal to theirs, because the mosquito points were measured on that
    // timeline.
    s.raw("scene SleepingView").dump("start").wait(1.1).dump("basket_in").shot("1_room");
    s.drag(kToyPlaces[0], kBasket, 0.5).dump("first_toy").wait(0.4).dump("first_toy_done");
    // Starts at 1 because toy 0 already went into the basket on its own, with its dumps.
    for (size_t i = 1; i < kToyPlaces.size(); ++i) s.drag(kToyPlaces[i], kBasket, 0.5).wait(0.4);
    s.dump("toys_done").wait(0.6).dump("mosquitoes_out").shot("2_mosquitoes");
    swatMosquitoes(s, mosquitoes).wait(0.9).dump("sheet_ready").shot("3_sheet_in_tray");
    // The 1.8 s that toTheLamp() waits here is split into 0.6 and 1.2, so that the first dump
    // catches the baby halfway through its fade.
    s.drag(kSheetIcon, kSheetDrop, 0.5).wait(0.6).dump("baby_coming").wait(1.2).dump("curtain_ready");
    for (int i = 0; i < 5; ++i) s.tap(kCurtain).wait(0.4);
    s.dump("curtain_closed").wait(1.2).dump("teddy_ready").shot("4_teddy_in_tray");
    s.drag(kTeddyIcon, kTeddyDrop, 0.5).dump("teddy_given").wait(1.8).dump("pacifier_ready");
    s.drag(kPacifierIcon, kPacifierDrop, 0.5).wait(0.8).dump("quilt_ready").shot("5_pacifier");
    for (int i = 0; i < 3; ++i) s.tap(kQuilt).wait(0.4);
    s.dump("radio_ready").tap(kRadio).wait(0.4).dump("lamp_ready").shot("6_radio");
    s.tap(kLamp).wait(0.5).dump("end").shot("7_night");
    // The tap that leaves the scene: "next" is expected to show DressupView 1.2 s later.
    s.tap({480, 1040}).wait(1.2).dump("next");

    auto r = driver::run(s.text());
    expectRan(r);

    const json& start = r.dump("start");
    EXPECT_EQ(start["scene"], "SleepingView");
    EXPECT_EQ(start["globals"]["SEL_LVL"], 6);
    EXPECT_EQ(step(start), -10);
    EXPECT_TRUE(isParked(member(start, "Baby")));
    EXPECT_EQ(member(start, "Baby")["animation"], "idle_Normal_without_breathing");
    EXPECT_GE(pos(member(start, "Hint_Hand")).x, 1e6) << "no hint before the basket is in";
    EXPECT_FLOAT_EQ(member(start, "More_Button")["scale"][0].get<float>(), 0);

    const json& in = r.dump("basket_in");
    EXPECT_EQ(step(in), 0);
    EXPECT_NEAR(pos(member(in, "Basket_Front")).x, 555, 1e-3);
    EXPECT_TRUE(member(in, "Hint_Hand")["visible"]);

    // One toy: into the basket between its two halves, spinning to its place.
    const json& first = r.dump("first_toy");
    // Dumped as soon as the drag ends, so the toy counts on release and not on reaching its place
    // at x 529.
    EXPECT_EQ(stateInt(first, "Toys_In_Basket"), 1);
    EXPECT_EQ(member(first, "Toys[0]")["tag"], 1);
    EXPECT_EQ(member(first, "Toys[0]")["z"], 3);
    EXPECT_FALSE(member(first, "Toys_Still[0]")["visible"]);
    // With six toys still to go, the step is back at 0 within 0.4 s and the next toy can be taken.
    EXPECT_EQ(step(r.dump("first_toy_done")), 0);
    EXPECT_FALSE(member(r.dump("first_toy_done"), "Hint_Hand")["visible"]) << "the hint stays hidden";
    EXPECT_NEAR(pos(member(r.dump("first_toy_done"), "Toys[0]")).x, 529, 1e-3);

    EXPECT_EQ(stateInt(r.dump("toys_done"), "Toys_In_Basket"), 7);
    const json& out = r.dump("mosquitoes_out");
    EXPECT_EQ(step(out), 1);
    EXPECT_GE(pos(member(out, "Basket_Back")).x, 1000);
    // The toys leave together with the basket: the first one lay at x 529 inside it, and now all
    // seven are past 640.
    for (int i = 0; i < 7; ++i) EXPECT_GT(pos(member(out, idx("Toys", i))).x, 640) << i;
    // The mosquitoes have been flying at scale 0 since the scene began; growing to 0.4 is what
    // makes them visible.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(member(out, idx("Mosquitoes", i))["scale"][0].get<double>(), 0.4, 1e-6) << i;

    const json& sheet = r.dump("sheet_ready");
    EXPECT_EQ(stateInt(sheet, "Mosquitoes_Swatted"), 3);
    EXPECT_EQ(step(sheet), 2);
    EXPECT_NEAR(pos(member(sheet, "Tool_Panel")).x, 446, 1e-3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(member(sheet, idx("Mosquitoes", i))["opacity"], 0) << i;

    // The bed is laid, the baby fades in.
    const json& coming = r.dump("baby_coming");
    EXPECT_NEAR(pos(member(coming, "Bed_Sheet")).x, 222, 1e-3);
    EXPECT_NEAR(pos(member(coming, "Baby")).y, 193, 1e-3);
    // Strictly between 0 and 255 proves a fade and not a jump. The dump has to fall inside the
    // fade, so a change to its length or to the 0.6 s wait can break this pair.
    EXPECT_GT(member(coming, "Baby")["opacity"].get<int>(), 0);
    EXPECT_LT(member(coming, "Baby")["opacity"].get<int>(), 255);
    const json& curtain = r.dump("curtain_ready");
    EXPECT_EQ(step(curtain), 3);
    EXPECT_EQ(member(curtain, "Baby")["opacity"], 255);

    // The picture number runs one ahead of the taps: one tap shows picture 2, five taps show
    // picture 6.
    EXPECT_EQ(member(r.dump("curtain_closed"), "Curtain")["image"], "V5_Window_Curtain_6.png");
    EXPECT_EQ(stateInt(r.dump("curtain_closed"), "Curtain_Taps"), 5);
    EXPECT_EQ(step(r.dump("teddy_ready")), 4);

    // Taken right at the drop, while the baby is still happy; the next dump, 1.8 s later, finds it
    // back in its idle.
    const json& teddy = r.dump("teddy_given");
    EXPECT_EQ(member(teddy, "Baby")["animation"], "idle_Happy_without_breathing");
    EXPECT_NEAR(pos(member(teddy, "Teddy")).y, 751, 1e-3);
    const json& pacifier = r.dump("pacifier_ready");
    EXPECT_EQ(step(pacifier), 5);
    EXPECT_EQ(member(pacifier, "Baby")["animation"], "idle_Normal_without_breathing")
        << "back to idle after 1 s";
    EXPECT_NEAR(pos(member(pacifier, "Pacifier_Icon")).x, 399, 1e-3);
    EXPECT_NEAR(pos(member(pacifier, "Tool_Panel")).x, 446, 1e-3);

    const json& quilt = r.dump("quilt_ready");
    EXPECT_EQ(step(quilt), 6);
    EXPECT_EQ(member(quilt, "Pacifier")["z"], 1);
    // The quilt is tapped directly, so the tray has moved away from its place at x 446.
    EXPECT_GE(pos(member(quilt, "Tool_Panel")).x, 1000);

    const json& radio = r.dump("radio_ready");
    EXPECT_EQ(step(radio), 7);
    EXPECT_EQ(member(radio, "Bed_Sheet")["image"], "V5_Use_Bed_4.png");
    const json& lamp = r.dump("lamp_ready");
    EXPECT_EQ(step(lamp), 8);
    EXPECT_EQ(member(lamp, "Radio_Switch")["image"], "V5_Radio_off.png");
    EXPECT_NEAR(pos(member(lamp, "Music_Notes")).x, 548, 1e-3);
    auto lullaby = r.events([](const json& e) {
        return driver::text(e, "ev") == "sound" && driver::text(e, "file") == "radio_lullaby.mp3";
    });
    // Has to stop the test on any other count, since the next line reads the first element.
    ASSERT_EQ(lullaby.size(), 1u);
    EXPECT_EQ(lullaby[0]["loop"], true);

    // The hint each waiting step shows: taps pulse with the fingertip on what is to be touched,
    // drags start on the tool.
    struct HintCase {
        // Name of the dump taken while the step waits for the child.
        const char* dump;
        const char* on;  // the member the fingertip starts on
        // Expected rotation of the hand in degrees; only the lamp, high in the room, has it turned
        // the other way.
        double rotation;
        // True for a pulsing tap hint, false for a hint that travels from the tool to its target.
        bool tap;
    };
    const HintCase hints[] = {
        {"sheet_ready", "Sheet_Icon", 90, false},
        {"curtain_ready", "Curtain", 90, true},
        {"pacifier_ready", "Pacifier_Icon", 90, false},
        {"quilt_ready", "Bed_Sheet", 90, true},
        {"radio_ready", "Radio", 90, true},
        {"lamp_ready", "Lamp_Off", -90, true},
    };
    for (const auto& h : hints) {
        const json& d = r.dump(h.dump);
        const json hand = member(d, "Hint_Hand");
        EXPECT_TRUE(hand["visible"]) << h.dump;
        // One running action means that the hint's movement was started once and not stacked on an
        // earlier one.
        EXPECT_EQ(hand["actions"], 1) << h.dump;
        EXPECT_DOUBLE_EQ(hand["rotation"].get<double>(), h.rotation) << h.dump;
        const HintPath path = hintPath(d);
        EXPECT_EQ(path.kind, h.tap ? "tap" : "drag") << h.dump;
        // A tap hint stays in place, so the hand's own position is the fingertip. A drag hint may
        // be anywhere on its way when dumped, so the start of its path is used instead.
        const P tip = h.tap ? pos(hand) : path.points[0];
        // The box holds left, bottom, width and height, so the far edges are sums: a box of 100,
        // 200, 50, 80 spans x 100 to 150 and y 200 to 280.
        const json box = member(d, h.on)["layer_box"];
        EXPECT_GE(tip.x, box[0].get<double>()) << h.dump;
        EXPECT_LE(tip.x, box[0].get<double>() + box[2].get<double>()) << h.dump;
        EXPECT_GE(tip.y, box[1].get<double>()) << h.dump;
        EXPECT_LE(tip.y, box[1].get<double>() + box[3].get<double>()) << h.dump;
    }

    const json& end = r.dump("end");
    EXPECT_EQ(member(end, "Next_Button")["opacity"], 255);
    EXPECT_TRUE(isParked(member(end, "Lamp_On")));
    EXPECT_FLOAT_EQ(member(end, "Night")["scale"][0].get<float>(), 1);
    EXPECT_EQ(plays(r, "cheer_star.mp3"), 1u);
    EXPECT_EQ(plays(r, "item_in_bin.mp3"), 7u);
    EXPECT_EQ(plays(r, "item_back_to_place_2.mp3"), 3u);
    EXPECT_EQ(plays(r, "laughs_babby.mp3"), 3u) << "teddy, pacifier and radio";
    // A praise for every toy and mosquito, the bed, the curtain, the teddy, the pacifier, the
    // quilt, the radio and the light.
    EXPECT_EQ(plays(r, "particle.mp3"), 17u);
    // The lullaby plays on until the next button stops every effect on the way to the dress-up.
    const double endTime = end["t"].get<double>();
    for (const auto& e : r.events("sound", "stop_all")) EXPECT_GE(e["t"].get<double>(), endTime);
    // The loop above also passes when there are no stops at all; this makes sure that at least one
    // happened.
    EXPECT_FALSE(r.events("sound", "stop_all").empty());
    EXPECT_EQ(r.dump("next")["scene"], "DressupView");
    // This scene never places the icon advertisement.
    EXPECT_TRUE(r.events([&](const json& e) {
                     return driver::text(e, "method") == "showIconAd" && e["t"].get<double>() < endTime;
                 }).empty());
}

// The second drag starts from the toy's original place, so it can succeed only if the toy really
// came home and can be picked up again.
TEST(SleepingInterrupted, ToyDroppedBesideTheBasketGoesBackToItsOwnPlace) {
    Script s;
    openRoom(s);
    s.drag(kToyPlaces[2], {300, 150}, 0.4).dump("dropped").wait(0.3).dump("home");
    s.drag(kToyPlaces[2], kBasket, 0.5).wait(0.4).dump("then_in");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& dropped = r.dump("dropped");
    EXPECT_EQ(dropped["state"]["Selected_Tool"], 0);
    EXPECT_TRUE(isParked(member(dropped, "Hit_Tip")));
    // The step is -1 while the toy travels back and 0 again once it is home, 0.3 s later.
    EXPECT_EQ(step(dropped), -1);

    const json& home = r.dump("home");
    EXPECT_EQ(step(home), 0);
    EXPECT_NEAR(pos(member(home, "Toys[2]")).x, 139, 1e-3);
    EXPECT_NEAR(pos(member(home, "Toys[2]")).y, 437, 1e-3);
    EXPECT_TRUE(member(home, "Toys_Still[2]")["visible"]);
    EXPECT_EQ(member(home, "Toys[2]")["actions"], 1) << "pulsing again";
    // The other six must not have moved; toy 2 was checked above.
    for (int i = 0; i < 7; ++i)
        if (i != 2) {
            EXPECT_NEAR(pos(member(home, idx("Toys", i))).x, kToyPlaces[i].x, 1e-3) << i;
        }
    EXPECT_EQ(stateInt(home, "Toys_In_Basket"), 0);
    // One and not two: the drop beside the basket left no trace in the count.
    EXPECT_EQ(stateInt(r.dump("then_in"), "Toys_In_Basket"), 1);
}

// Compares two dumps 2 s apart to show that the mosquitoes move while their scale is still 0.
TEST(SleepingInterrupted, MosquitoesFlyUnseenUntilTheToysAreTidied) {
    Script s;
    s.raw("scene SleepingView").dump("start").wait(2.0).dump("later");
    s.tap(kToyPlaces[0]).dump("early_tap");

    auto r = driver::run(s.text());
    expectRan(r);
    for (int i = 0; i < 3; ++i) {
        const json& a = member(r.dump("start"), idx("Mosquitoes", i));
        const json& b = member(r.dump("later"), idx("Mosquitoes", i));
        EXPECT_FLOAT_EQ(b["scale"][0].get<float>(), 0) << i;
        EXPECT_EQ(b["actions"], 2) << "flapping and flying";
        // Adds the distances along both axes, so a move of 6 across and 5 up, 11 in all, is
        // enough.
        EXPECT_GT(std::abs(pos(a).x - pos(b).x) + std::abs(pos(a).y - pos(b).y), 10) << i;
    }
    EXPECT_TRUE(member(r.dump("start"), "Mosquitoes[2]")["flipX"]);
    // A tap that is no drag still picks the toy and puts it back.
    EXPECT_EQ(plays(r, "item_pick_up.mp3"), 1u);
}

// A small child taps where a mosquito was a moment ago. A tap 0.3 s late, where the mosquito's
// picture no longer is, still swats it; a tap well away from every mosquito does not.
TEST(SleepingInterrupted, ALateTapStillSwatsAMosquito) {
    constexpr double kLate = 0.3;
    constexpr int kMoments = 12;  // candidate moments, kLate apart, after the toys
    Script probe;
    openRoom(probe);
    tidyToys(probe);
    // The script counts frames at 60 a second, while at() takes seconds.
    const double start = probe.frames() / 60.0;
    // One dump more than there are candidates, since each moment i is compared with i + 1: 12
    // candidates need m0 to m12.
    for (int i = 0; i <= kMoments; ++i) probe.at(start + kLate * i).dump("m" + std::to_string(i));
    auto pr = driver::run(probe.text());
    expectRan(pr);
    // The first moment at which the late tap misses mosquito 0's picture.
    int moment = -1;
    P seen{};
    for (int i = 0; i < kMoments && moment < 0; ++i) {
        seen = pos(member(pr.dump("m" + std::to_string(i)), "Mosquitoes[0]"));
        // The position comes from moment i but the picture from moment i + 1, which is what a
        // child 0.3 s late would be facing.
        const json box = member(pr.dump("m" + std::to_string(i + 1)), "Mosquitoes[0]")["layer_box"];
        const bool inPicture =
            seen.x >= box[0].get<double>() && seen.x <= box[0].get<double>() + box[2].get<double>() &&
            seen.y >= box[1].get<double>() && seen.y <= box[1].get<double>() + box[3].get<double>();
        // Setting the moment also ends the loop, so "seen" keeps the position that belongs to it.
        if (!inPicture) moment = i;
    }
    ASSERT_GE(moment, 0) << "no moment at which a late tap misses the picture";

    Script s;
    openRoom(s);
    tidyToys(s);
    // First a tap 120 points below the first mosquito, clear of all three.
    const P far{seen.x, seen.y - 120};
    // If the moment is 2, this tap comes 0.6 s after the start, when mosquito 0 is at "seen", and
    // the late one at 0.9 s.
    s.at(start + kLate * moment).tap(far).dump("far");
    s.at(start + kLate * (moment + 1)).tap(seen).dump("late");
    auto r = driver::run(s.text());
    expectRan(r);
    for (int k = 0; k < 3; ++k) {
        const P m = pos(member(r.dump("far"), idx("Mosquitoes", k)));
        // Guards the premise of the far tap: each mosquito has to be over 100 points away on at
        // least one axis, or a count of zero would prove nothing.
        ASSERT_TRUE(std::abs(m.x - far.x) > 100 || std::abs(m.y - far.y) > 100)
            << "mosquito " << k << " is near";
    }
    EXPECT_EQ(stateInt(r.dump("far"), "Mosquitoes_Swatted"), 0) << "a tap away from them swats none";
    const json& late = r.dump("late");
    EXPECT_EQ(stateInt(late, "Mosquitoes_Swatted"), 1);
    // A flying mosquito runs two actions, flapping and flying; the single one left is the fall.
    EXPECT_EQ(member(late, "Mosquitoes[0]")["actions"], 1) << "mosquito 0 falls";
}

TEST(SleepingInterrupted, TapsWhileAReactionPlaysCountForNothing) {
    const auto mosquitoes = mosquitoTargets();
    ASSERT_EQ(mosquitoes.size(), 3u);
    Script s;
    openRoom(s);
    tidyToys(s);
    // Mosquito 0 is hit, then touched again while it falls (opacity 254).
    s.tap(mosquitoes[0]).wait(0.45);
    // Halfway between the height of the hit and y -200: a mosquito hit at 600 is tapped again at
    // 200.
    const P falling{mosquitoes[0].x, mosquitoes[0].y - (mosquitoes[0].y + 200) * 0.5};
    // Takes off the 0.45 s already waited and the two frames of the extra tap, so mosquito 1 is
    // tapped at the very time for which mosquitoTargets() measured it.
    s.tap(falling).dump("swatted_once").wait(kSwatGap - 0.45 - 2 / 60.0);
    s.tap(mosquitoes[1]).wait(kSwatGap).tap(mosquitoes[2]).wait(kSwatGap + 0.9);
    s.drag(kSheetIcon, kSheetDrop, 0.5).wait(1.8).dump("curtain_ready");
    // Three taps within 0.1 s: only the first one counts.
    s.tap(kCurtain).tap(kCurtain).tap(kCurtain).dump("fast_taps").wait(0.4).dump("after_fast");
    // Four more taps and the one that counted make the five that close the curtain.
    for (int i = 0; i < 4; ++i) s.tap(kCurtain).wait(0.4);
    s.wait(1.2).dump("teddy_ready");
    // The teddy let go beside the bed goes back to the tray.
    s.drag(kTeddyIcon, {500, 600}, 0.4).dump("teddy_dropped").wait(0.3).dump("teddy_home");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& once = r.dump("swatted_once");
    EXPECT_EQ(stateInt(once, "Mosquitoes_Swatted"), 1);
    EXPECT_EQ(member(once, "Mosquitoes[0]")["actions"], 1) << "only its fall";

    ASSERT_EQ(step(r.dump("curtain_ready")), 3);
    EXPECT_EQ(stateInt(r.dump("fast_taps"), "Curtain_Taps"), 1);
    EXPECT_EQ(member(r.dump("fast_taps"), "Curtain")["image"], "V5_Window_Curtain_2.png");
    // One counted tap of five leaves the step where it was, and the hint comes back for the next.
    EXPECT_EQ(step(r.dump("after_fast")), 3);
    EXPECT_TRUE(member(r.dump("after_fast"), "Hint_Hand")["visible"]);
    EXPECT_EQ(step(r.dump("teddy_ready")), 4);

    const json& dropped = r.dump("teddy_dropped");
    EXPECT_EQ(dropped["state"]["Selected_Tool"], 0);
    // The icon stays hidden while the teddy is on its way back; it shows again only once the teddy
    // itself is parked.
    EXPECT_FALSE(member(dropped, "Teddy_Icon")["visible"]);
    const json& home = r.dump("teddy_home");
    EXPECT_EQ(step(home), 4);
    EXPECT_TRUE(isParked(member(home, "Teddy")));
    EXPECT_TRUE(member(home, "Teddy_Icon")["visible"]);
    EXPECT_TRUE(member(home, "Teddy_Icon_2")["visible"]);
    EXPECT_TRUE(member(home, "Hint_Hand")["visible"]);
    // The teddy's laugh belongs to a successful drop, and the script ends before any other step
    // that brings one.
    EXPECT_EQ(plays(r, "laughs_babby.mp3"), 0u);
}

}  // namespace
}  // namespace sleeping_test
