// The daycare's awkward moments, played through real touches: touches before the bin has
// arrived, a diaper dropped beside the bin, rubs off the body and tools let go halfway, nails cut
// in any order with a release in between, and touches while the nail popup opens and closes.
#include <gtest/gtest.h>

#include <string>

#include "tests/daycare/daycare_script.h"

namespace daycare_test {
namespace {

// The touches are queued in one script and run in a single go by play(); the checks then read the
// named dumps, so what matters is where a dump sits between the touches.
TEST(DaycareDiaper, NothingBeforeTheBinAndADiaperBesideItGoesBackOnTheBaby) {
    Script s;
    // The bin rolls in for 1.5 s. The drag starts after 1.1 s and its slide takes 12 frames, about
    // 0.2 s, so it is over before the bin stands still.
    s.toDaycare().wait(1.1).dump("early");
    s.press(kDiaper, kBinMouth).dump("early_drag");
    s.wait(1.0).dump("ready");
    // The dump comes before the finger lifts, so it catches the diaper in hand.
    s.down(kDiaper).slide(kDiaper, {480, 700}, 12).dump("held").up({480, 700});
    // A quick second touch while it flies back takes nothing.
    s.wait(0.1).tap(kDiaper).dump("flying").wait(0.3).dump("back");
    s.binDiaper().dump("next");
    auto r = play(s);

    EXPECT_EQ(step(r.dump("early")), -1);
    const json& early = r.dump("early_drag");
    EXPECT_EQ(step(early), -1);
    EXPECT_EQ(selected(early), 0);
    EXPECT_TRUE(isParked(member(early, "Dirty_Diaper")));
    // The window runs from before the early drag to after it, so a pick-up that was undone at once
    // would still show here.
    EXPECT_EQ(count(soundsBetween(r, r.dump("early"), r.dump("ready")), "item_pick_up.mp3"), 0u);

    const json& held = r.dump("held");
    EXPECT_EQ(selected(held), 1);
    // In hand, the target's opacity is 254 and the baby's diaper slot is empty; back on the baby,
    // they are 255 and filled again.
    EXPECT_EQ(member(held, "Target_Zone")["opacity"], 254);
    EXPECT_TRUE(slot(held, "diaper_2").is_null());
    EXPECT_TRUE(isParked(member(held, "Smell_Particles")));
    EXPECT_NEAR(pos(member(held, "Dirty_Diaper")).x, 480, 1e-3);

    EXPECT_EQ(selected(r.dump("flying")), 0);
    const json& back = r.dump("back");
    EXPECT_EQ(step(back), 0);
    EXPECT_EQ(member(back, "Target_Zone")["opacity"], 255);
    EXPECT_EQ(slot(back, "diaper_2"), "diaper_2");
    EXPECT_NEAR(pos(member(back, "Smell_Particles")).x, 331, 1e-3);
    EXPECT_NEAR(pos(member(back, "Smell_Particles")).y, 416, 1e-3);
    EXPECT_TRUE(isParked(member(back, "Dirty_Diaper")));
    EXPECT_TRUE(member(back, "Hint_Hand")["visible"]);
    // The first pick-up accounts for the one sound, so the tap during the flight back added none.
    EXPECT_EQ(count(soundsBetween(r, r.dump("ready"), r.dump("back")), "item_pick_up.mp3"), 1u);
    // Picked again, it goes into the bin.
    EXPECT_EQ(step(r.dump("next")), 1);
}

// The two gauges behave differently on release: the oil rub's stays in view, while the towel's
// slides out and has to come back with its percentage.
TEST(DaycareGauges, RubsOffTheBodyNeverCountAndALiftedRubOrReleasedTowelKeepsItsGauge) {
    Script s;
    s.playTo(8).dump("ready");
    s.down(kOffBody).ellipse(kOffBody, 1.0).dump("off").up(kOffBody).wait(0.3).dump("off_lifted");
    s.down(kBody).ellipse(kBody, 1.0).dump("rubbing").up(kBody).wait(0.5).dump("lifted");
    // These 4.6 s come on top of the 1.0 s rubbed before the lift; oilRub() does the whole task
    // with 4.8 s in one touch.
    s.down(kBody).ellipse(kBody, 4.6).up(kBody).wait(1.4).dump("towel_ready");
    // The last argument holds the towel, so the first dump sees it in use; the up() that follows
    // is then this script's job.
    s.gaugeTool(kTowelIcon, kBody, 1.0, 30, 30, true).dump("towel_on").up(kBody).wait(0.6).dump("towel_off");
    // A rub of 0.1 s is just 6 moves, enough to bring the gauge back in while its percentage is
    // still close to the kept one.
    s.gaugeTool(kTowelIcon, kBody, 0.1, 30, 30, true)
        .dump("towel_again")
        .ellipse(kBody, 4.0)
        .up(kBody)
        .wait(1.7);
    s.dump("dryer_ready");
    auto r = play(s);

    EXPECT_EQ(step(r.dump("ready")), 8);
    EXPECT_EQ(member(r.dump("ready"), "Progress_Back")["name"], "OPEN");
    const json& off = r.dump("off");
    EXPECT_EQ(percent(off), 0);
    // Off the body the hand still follows the finger and the hint hides, but neither the gauge nor
    // the rubbing loop starts.
    EXPECT_FALSE(isParked(member(off, "Oil_Hand")));
    EXPECT_FALSE(member(off, "Hint_Hand")["visible"]);
    EXPECT_EQ(off["state"]["Loop_Sound_On"], 0);
    EXPECT_TRUE(isParked(member(r.dump("off_lifted"), "Oil_Hand")));

    const double rubbed = percent(r.dump("rubbing"));
    EXPECT_GT(rubbed, 0);
    EXPECT_EQ(r.dump("rubbing")["state"]["Loop_Sound_On"], 1);
    const json& lifted = r.dump("lifted");
    EXPECT_NEAR(percent(lifted), rubbed, 5.0) << "the last step's animation may still end";
    EXPECT_GT(percent(lifted), 0);
    EXPECT_EQ(member(lifted, "Progress_Back")["name"], "OPEN");
    EXPECT_EQ(lifted["state"]["Loop_Sound_On"], 0);
    EXPECT_TRUE(member(lifted, "Hint_Hand")["visible"]);
    EXPECT_EQ(step(r.dump("towel_ready")), 9);

    // The towel let go halfway: the gauge slides out with its percentage, and back in with it.
    EXPECT_EQ(member(r.dump("towel_on"), "Progress_Back")["name"], "OPEN");
    const json& towelOff = r.dump("towel_off");
    const double kept = percent(towelOff);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 100);
    EXPECT_EQ(member(towelOff, "Progress_Back")["name"], "CLOSE");
    EXPECT_EQ(step(towelOff), 9);
    EXPECT_EQ(count(soundsBetween(r, r.dump("towel_on"), towelOff), "PanelOut.mp3"), 1u);
    const json& again = r.dump("towel_again");
    EXPECT_EQ(member(again, "Progress_Back")["name"], "OPEN");
    // Not an exact match, because the few moves before this dump may already have added to the
    // gauge.
    EXPECT_GE(percent(again), kept);
    EXPECT_EQ(count(soundsBetween(r, towelOff, again), "PanelIn.mp3"), 1u);
    EXPECT_EQ(step(r.dump("dryer_ready")), 10);
}

// The dryer let go halfway: the baby leaves the dryer's pose for the happy one, the warm air
// stops, the gauge keeps its percentage; taken again, it dries the hair to the end.
TEST(DaycareDryer, LetGoHalfwayTheBabyIsHappyAgainAndTheAirStops) {
    Script s;
    s.playTo(10).gaugeTool(kDryerIcon, kDryerFinger, 1.5, 60, 6, true).dump("blowing");
    s.up(kDryerFinger).wait(0.6).dump("let_go");
    s.gaugeTool(kDryerIcon, kDryerFinger, 4.8, 60, 6).wait(1.7).dump("comb_ready");
    auto r = play(s);

    const json& blowing = r.dump("blowing");
    EXPECT_EQ(step(blowing), 10);
    EXPECT_EQ(member(blowing, "Baby")["animation"], "idle_Hair_dryer");
    EXPECT_TRUE(member(blowing, "Dryer_Air")["visible"]);
    const json& letGo = r.dump("let_go");
    EXPECT_EQ(step(letGo), 10);
    EXPECT_EQ(selected(letGo), 0);
    EXPECT_EQ(member(letGo, "Baby")["animation"], "idle_Happy_without_breathing")
        << "not left in the dryer's pose";
    EXPECT_FALSE(member(letGo, "Dryer_Air")["visible"]) << "the air stops with the dryer";
    EXPECT_EQ(letGo["state"]["Loop_Sound_On"], 0);
    EXPECT_GT(percent(letGo), 0);
    EXPECT_LT(percent(letGo), 100);
    EXPECT_EQ(step(r.dump("comb_ready")), 11);
}

TEST(DaycareNails, AnyOrderWithAReleaseHalfwayAndOnlyTheCutterTipReachesTheHand) {
    Script s;
    s.playTo(5);
    // The finger itself on the hand is not enough: the cutter's tip has to be there.
    s.press(kCutterIcon, {495, 514}).wait(0.5).dump("finger_on_hand");
    // The tip lies at the finger plus (-135, -20), so a finger at (630, 534) puts it on (495,
    // 514), the very point where the bare finger just failed.
    s.cutterToHand(kRightHandFinger).dump("open");
    // Two of five nails, then a release: the popup has to stay open with those two remembered.
    s.cutNails({3, 0}, false).dump("half");
    s.cutNails({4, 1, 2}).dump("second_hand");
    s.cutterToHand(kLeftHandFinger).dump("open_again");
    // A nail already cut is ignored.
    s.cutNails({2, 2, 0, 4, 1, 3}).dump("oil_ready");
    auto r = play(s);

    const json& miss = r.dump("finger_on_hand");
    EXPECT_EQ(step(miss), 5);
    EXPECT_FLOAT_EQ(member(miss, "Nail_Frame")["scale"][0].get<float>(), 0);
    EXPECT_TRUE(member(miss, "Cutter_Icon")["visible"]);

    EXPECT_EQ(step(r.dump("open")), 6);
    const json& half = r.dump("half");
    EXPECT_EQ(step(half), 6);
    EXPECT_EQ(selected(half), 0);
    EXPECT_NEAR(member(half, "Nail_Frame")["scale"][0].get<double>(), 0.6, 1e-6);
    EXPECT_TRUE(member(half, "Cutter_Icon")["visible"]);
    EXPECT_TRUE(isParked(member(half, "Nail_Cutter")));
    // Indexed by nail: 254 marks a cut one, here 0 and 3, and 255 one still to cut.
    const int cut[5] = {254, 255, 255, 254, 255};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(member(half, "Nail_Markers[" + std::to_string(i) + "]")["opacity"], cut[i]) << i;

    const json& second = r.dump("second_hand");
    EXPECT_EQ(step(second), 5);
    // The fifth cut ends the round: the step falls back from 6 to 5 for the other hand, and the
    // markers return to 255 for reuse.
    EXPECT_EQ(second["state"]["Nail_Rounds"], 1);
    for (int i = 0; i < 5; ++i) {
        const std::string k = "[" + std::to_string(i) + "]";
        EXPECT_EQ(member(second, "Nail_Markers" + k)["opacity"], 255) << i;
    }
    // Two cuts before the release and three after it.
    EXPECT_EQ(count(soundsBetween(r, r.dump("open"), second), "nail_clipper.mp3"), 5u);
    // Six visits but five sounds, since nail 2 is visited twice.
    EXPECT_EQ(count(soundsBetween(r, r.dump("open_again"), r.dump("oil_ready")), "nail_clipper.mp3"), 5u);
    EXPECT_EQ(step(r.dump("oil_ready")), 7);
    EXPECT_EQ(r.dump("oil_ready")["state"]["Nail_Rounds"], 2);
}

// Taps every other frame on the path the cutter's icon slides along, for `seconds`.
Script& tapThePath(Script& s, double seconds) {
    // Thirty taps a second: 1.6 s gives 48 taps.
    for (int i = 0; i < int(seconds * 30); ++i) s.tap({700, 259});
    return s;
}

TEST(DaycarePopup, TouchesAreHeldBackWhileItOpensAndCloses) {
    Script s;
    // The same moves as cutterToHand(), spelled out so that taps can take the place of its 1.7 s
    // wait.
    s.playTo(5)
        .down(kCutterIcon)
        .slide(kCutterIcon, kRightHandFinger, 12)
        .up(kRightHandFinger)
        .dump("opening");
    tapThePath(s, 1.6).dump("open");
    // Without `finish` the wait after the last cut is 0.3 s, so the taps begin while the popup is
    // still on its way out.
    s.cutNails({0, 1, 2, 3, 4}, false).dump("closing");
    tapThePath(s, 2.6).dump("closed");
    auto r = play(s);

    for (const char* d : {"open", "closed"}) {
        EXPECT_EQ(selected(r.dump(d)), 0) << d;
        EXPECT_FALSE(isParked(member(r.dump(d), "Cutter_Icon"))) << d;
    }
    EXPECT_EQ(step(r.dump("open")), 6);
    EXPECT_EQ(step(r.dump("closed")), 5);
    // A tap that took the cutter would also have let it go by the time of the dump, so
    // Selected_Tool alone could miss it; the pick-up sound would not.
    EXPECT_EQ(count(soundsBetween(r, r.dump("opening"), r.dump("open")), "item_pick_up.mp3"), 0u);
    EXPECT_EQ(count(soundsBetween(r, r.dump("closing"), r.dump("closed")), "item_pick_up.mp3"), 0u);
    // This proves that the popup closed within the tapped stretch, so the taps did meet the
    // closing.
    EXPECT_EQ(count(soundsBetween(r, r.dump("closing"), r.dump("closed")), "close_popup.mp3"), 1u);
}

// Where the spots, a hand's nails and the oil are done, the hand is empty again: a poke on the
// baby gets its giggle and the next tool's hint comes back after a quiet spell (the powder, the
// cutter for the second hand, the oil). The crying baby at the start answers with a sniffle.
TEST(DaycarePokes, EveryWaitAnswersAPokeAndShowsTheHintAgain) {
    const P face{334, 720};
    Script s;
    s.toDaycare().wait(2.0).dump("crying").tap(face).frames(4).dump("sniffling").wait(1.0).dump("sniffled");
    s.binDiaper().cleanDiaper().fastenTabs().tissue().spots({0, 1, 2, 3, 4, 5});
    s.dump("powder_ready").tap(face).wait(5.6).dump("powder_again");
    s.powder().cutterToHand(kRightHandFinger).cutNails({0, 1, 2, 3, 4});
    s.dump("second_hand_ready").tap(face).wait(5.6).dump("second_hand_again");
    s.cutterToHand(kLeftHandFinger).cutNails({0, 1, 2, 3, 4});
    s.dump("oil_ready").tap(face).wait(5.6).dump("oil_again");
    auto r = play(s);

    EXPECT_EQ(member(r.dump("crying"), "Baby")["animation"], "idle_cry");
    EXPECT_EQ(count(soundsBetween(r, r.dump("crying"), r.dump("powder_ready")), "poke_sniffle.mp3"), 1u);
    EXPECT_EQ(count(soundsBetween(r, r.dump("crying"), r.dump("powder_ready")), "poke_giggle.mp3"), 0u);
    // The baby squashes, and what is drawn on it (the mess on its face) with it; both come back.
    for (const char* name : {"Baby", "Face_Mess"}) {
        SCOPED_TRACE(name);
        const json before = member(r.dump("crying"), name);
        EXPECT_NE(member(r.dump("sniffling"), name)["scale"], before["scale"]);
        EXPECT_EQ(member(r.dump("sniffled"), name)["scale"], before["scale"]);
        EXPECT_EQ(member(r.dump("sniffled"), name)["pos"], before["pos"]);
    }
    const struct {
        const char *ready, *again;
        int step;
    } waits[] = {{"powder_ready", "powder_again", 4},
                 {"second_hand_ready", "second_hand_again", 5},
                 {"oil_ready", "oil_again", 7}};
    for (const auto& w : waits) {
        SCOPED_TRACE(w.ready);
        const json& ready = r.dump(w.ready);
        EXPECT_EQ(step(ready), w.step);
        EXPECT_EQ(selected(ready), 0) << "the hand is empty";
        EXPECT_EQ(count(soundsBetween(r, ready, r.dump(w.again)), "poke_giggle.mp3"), 1u);
        const json& again = r.dump(w.again);
        EXPECT_TRUE(member(again, "Hint_Hand")["visible"]);
        EXPECT_EQ(driver::hintPath(again).kind, "drag");
    }
}

}  // namespace
}  // namespace daycare_test
