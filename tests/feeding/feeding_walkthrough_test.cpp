// The kitchen played end to end through real touches in the headless driver: from the main screen's
// play button and the feeding tile, through the egg course and the fruit course, to the next button.
// With PN_FEEDING_SHOTS=DIR the run also writes screenshots of nine moments into DIR.
#include <gtest/gtest.h>

#include <string>

#include "tests/feeding/feeding_script.h"

namespace feeding_test {
namespace {

// The calls on s only build up the script text, so nothing is played until driver::run. The checks
// then read the recorded dumps by name, so a dump renamed in the script must be renamed in the
// tables and checks below too. Each stage relies on the one before it having finished: a wait cut
// too short shows up as wrong values in later dumps.
TEST(FeedingWalkthrough, FromTheLevelTileThroughBothCoursesToTheNextButton) {
    Script s;
    // Entering by the level tile rather than with open() is what gives the run the LevelScreen and
    // EatingView transitions checked below.
    s.fromTheLevelTile().dump("start");
    s.bibOn().shot("1_bib_on").dump("egg_ready");
    s.crackEgg().shot("2_egg_in_bowl").dump("jug_ready");
    s.pourWater().dump("salt_ready");
    s.shakeSalt().dump("spoon_ready");
    s.spoonIn().dump("stirring");
    s.stir().dump("oven_ready");
    s.openDoor().dump("door_open").bowlIn().dump("bowl_in").shutDoor().dump("door_shut");
    // This is bake() written out, so that a shot and a dump fall in the middle: 2.5 + 2.8 makes
    // the same 5.3 s wait. Change the two together.
    s.tap(kOvenSwitch).wait(2.5).shot("3_oven_baking").dump("baking").wait(2.8).dump("baked");
    s.switchOff().dump("switched_off").openDoor(kDoorAgain).dump("open_again").bowlOut().dump("fan_ready");
    // fanOn() split in the same way, 1.5 + 1.7 = 3.2 s. The fan is switched off by a second tap on
    // the same switch, so a missed first tap would turn fanOff() into switching it on.
    s.tap(kFanSwitch).wait(1.5).shot("4_fan").wait(1.7).dump("cooled").fanOff().dump("feed_ready");
    s.dip().dump("dipped");
    // The first bite is bite(kDippedEgg) with its 1.9 s wait split into 0.5 + 1.4 for the shot. It
    // starts from where the dipped spoon rests in the bowl, not from kSpoon, where the dip picked
    // it up.
    s.drag(kDippedEgg, kMouth).wait(0.5).shot("5_feeding").wait(1.4).dump("bite_1");
    // Four more bites make the five that feed() would give; the fifth ends the course, and the 1.5
    // s wait after the loop covers the change to the towel.
    for (int i = 0; i < 4; ++i) s.bite(kDippedEgg);
    s.wait(1.5).dump("towel_ready");
    s.wipe().dump("knife_ready");
    // The order is that of appleCuts(): the whole apple first, since the right and left cuts work
    // on the halves it leaves.
    s.cut(kAppleCut).dump("halved").cut(kRightCut).dump("right_cut").cut(kLeftCut).wait(0.5);
    s.shot("6_apple_cut").dump("quarters_ready");
    s.quarters().dump("plate_ready");
    s.tap(kPlate).wait(0.3).dump("banana_ready");
    // With the plate tap above, these four taps repeat peel(), whose closing 1.2 s wait comes
    // after the shot.
    for (int i = 0; i < 4; ++i) s.tap(kBanana).wait(0.3);
    s.shot("7_banana_peeled").wait(1.2).dump("banana_knife_ready");
    s.bananaCut().dump("slices_ready");
    s.slices().dump("blender_ready");
    s.blenderOn().dump("blend_ready");
    // blend() split around the shot: 4.0 + 4.8 = 8.8 s.
    s.tap(kBlenderButton).wait(4.0).shot("8_blending").wait(4.8).dump("fruit_feed_ready");
    // feed() dips the spoon itself, so no separate dip comes before it as it did in the egg
    // course.
    s.feed(kDippedFruit).dump("fruit_towel_ready");
    s.wipe().shot("9_the_end").dump("end");
    // The next button, now shown, leads to the next activity (offline: straight to the bath).
    s.tap(P{480, 1040}).wait(1.2).dump("next");

    // A failed run stops the test here, with the driver's output in the message, because the
    // checks that follow would have no complete set of dumps to read.
    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // The road in: the level screen, then the kitchen straight away (offline) with a 1 s fade.
    const auto scenes = r.scenes();
    // The indices below count back from the end and size() is unsigned, so a short list would wrap
    // round to a huge index; the assertion stops the test first. Counting from the end also keeps
    // the checks independent of how many scenes come before the level screen.
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[scenes.size() - 3], "LevelScreen/fade/0.5");
    EXPECT_EQ(scenes[scenes.size() - 2], "EatingView/fade/1");
    const json& start = r.dump("start");
    EXPECT_EQ(start["scene"], "EatingView");
    EXPECT_EQ(start["globals"]["SEL_LVL"], 2);
    EXPECT_EQ(start["globals"]["IS_LEVELSCREEN"], 0);
    EXPECT_FALSE(member(start, "V2").is_null());
    // A scale of 0 means the button takes up no room on the screen, whatever its other properties
    // say.
    EXPECT_FLOAT_EQ(member(start, "More_Button")["scale"][0].get<float>(), 0);
    EXPECT_EQ(member(start, "Baby")["animation"], "idle_Happy_without_breathing");
    EXPECT_EQ(member(start, "Baby")["slots"]["Food_Cloth"], "Food_Cloth");
    EXPECT_TRUE(member(start, "Baby")["slots"]["Food_eat"].is_null());
    EXPECT_EQ(posOf(start, "Tray_Panel").x, 440);
    EXPECT_EQ(posOf(start, "Bib_Panel").x, 390);

    // Tool_Step through the task sequence; each task hands over only through its sequence.
    const std::pair<const char*, int> steps[] = {
        {"start", 0},
        {"egg_ready", 1},
        {"jug_ready", 2},
        {"salt_ready", 3},
        {"spoon_ready", 4},
        {"stirring", 5},
        {"oven_ready", 6},
        {"door_open", 7},
        {"bowl_in", 8},
        {"door_shut", 9},
        {"baking", -9},
        {"baked", 9},
        {"switched_off", 6},
        {"open_again", 10},
        {"fan_ready", 12},
        {"cooled", 12},
        {"feed_ready", 13},
        {"dipped", 13},
        {"bite_1", 13},
        {"towel_ready", 14},
        {"knife_ready", 15},
        {"halved", 15},
        {"right_cut", 15},
        {"quarters_ready", 16},
        {"plate_ready", 17},
        {"banana_ready", 18},
        {"banana_knife_ready", 19},
        {"slices_ready", 20},
        {"blender_ready", 21},
        {"blend_ready", 22},
        {"fruit_feed_ready", 13},
        {"fruit_towel_ready", 14},
        {"end", 14},
    };
    // The step is not a plain counter. It is -9 while the oven bakes and 9 again once baked,
    // returns to 6 when the switch goes off, then moves on to 10 for the reopened door. Both
    // courses share 13 for feeding and 14 for the towel, so the step alone does not tell which
    // course is running.
    for (auto [name, value] : steps) EXPECT_EQ(step(r.dump(name)), value) << name;

    // The sounds each task makes, between the dumps around it.
    struct Heard {
        // The sounds are counted between the dumps named from and to, and times is an exact count:
        // an extra play fails as surely as a missing one, and 0 asserts that the file was not
        // played in that stretch.
        const char *from, *to, *file;
        size_t times;
    };
    // The windows may overlap or span several dumps: dipped to towel_ready covers all five bites,
    // hence 5 for eat.mp3. The rows with 0 check that tapping the oven switch or the plate does
    // not make the pick-up sound that door and banana taps make.
    const Heard heard[] = {
        {"start", "egg_ready", "item_pick_up.mp3", 1},
        {"start", "egg_ready", "item_back_to_place_2.mp3", 1},
        {"start", "egg_ready", "particle.mp3", 1},
        {"egg_ready", "jug_ready", "ice_break_04.mp3", 1},
        {"egg_ready", "jug_ready", "particle.mp3", 1},
        {"jug_ready", "salt_ready", "ice_break_04.mp3", 1},
        {"salt_ready", "spoon_ready", "shake_salt.mp3", 4},
        {"spoon_ready", "stirring", "item_back_to_place_2.mp3", 1},
        {"spoon_ready", "stirring", "tools_comes.mp3", 1},
        {"stirring", "oven_ready", "tool_fly_back.mp3", 1},
        {"stirring", "oven_ready", "particle.mp3", 1},
        {"oven_ready", "door_open", "item_pick_up.mp3", 1},
        {"door_open", "bowl_in", "item_back_to_place_2.mp3", 1},
        {"bowl_in", "door_shut", "item_pick_up.mp3", 1},
        {"door_shut", "baking", "machine_button.mp3", 1},
        {"door_shut", "baking", "item_pick_up.mp3", 0},
        {"door_shut", "baking", "ovan_running.mp3", 1},
        {"baking", "baked", "oven_ready.mp3", 1},
        {"baked", "switched_off", "machine_button.mp3", 1},
        {"baked", "switched_off", "stop_all", 1},
        {"open_again", "fan_ready", "item_back_to_place_2.mp3", 1},
        {"fan_ready", "cooled", "machine_button.mp3", 1},
        {"fan_ready", "cooled", "HouseFan.mp3", 1},
        {"cooled", "feed_ready", "stop_all", 1},
        {"feed_ready", "dipped", "item_back_to_place_2.mp3", 1},
        {"dipped", "towel_ready", "eat.mp3", 5},
        {"dipped", "towel_ready", "laughs_babby.mp3", 5},
        {"towel_ready", "knife_ready", "towel_face_clean.mp3", 1},
        {"towel_ready", "knife_ready", "tools_comes.mp3", 1},
        {"towel_ready", "knife_ready", "tool_fly_back.mp3", 1},
        {"towel_ready", "knife_ready", "laughs_babby.mp3", 1},
        {"knife_ready", "quarters_ready", "IH19_knifeMOve (1).mp3", 3},
        {"knife_ready", "quarters_ready", "particle.mp3", 1},
        {"quarters_ready", "plate_ready", "item_back_to_place_2.mp3", 4},
        {"plate_ready", "banana_ready", "item_pick_up.mp3", 0},
        {"banana_ready", "banana_knife_ready", "item_pick_up.mp3", 4},
        {"banana_knife_ready", "slices_ready", "IH19_knifeMOve (1).mp3", 1},
        {"slices_ready", "blender_ready", "item_back_to_place_2.mp3", 2},
        {"blend_ready", "fruit_feed_ready", "machine_button.mp3", 1},
        {"blend_ready", "fruit_feed_ready", "Blending_Start.mp3", 1},
        {"blend_ready", "fruit_feed_ready", "stop_all", 1},
        {"blend_ready", "fruit_feed_ready", "Blending_End.mp3", 1},
        {"fruit_feed_ready", "fruit_towel_ready", "eat.mp3", 5},
        {"fruit_towel_ready", "end", "towel_face_clean.mp3", 1},
        {"fruit_towel_ready", "end", "cheer_star.mp3", 1},
    };
    for (const Heard& h : heard)
        EXPECT_EQ(count(soundsBetween(r, r.dump(h.from), r.dump(h.to)), h.file), h.times)
            << h.file << " from " << h.from << " to " << h.to;
    // Counted over the whole run, so the star cheer cannot also have sounded after the egg course.
    EXPECT_EQ(plays(r, "cheer_star.mp3"), 1u);

    // The egg bowl: the bib on the baby, the mix stirred, the bar in and out.
    EXPECT_EQ(member(r.dump("egg_ready"), "Baby")["slots"]["Food_eat"], "Food_eat");
    EXPECT_TRUE(isParked(member(r.dump("egg_ready"), "Bib_Panel")));
    // The bar's state is carried in the node's name: OPEN while stirring, CLOSE once the task is
    // done.
    EXPECT_EQ(member(r.dump("stirring"), "Progress_Back")["name"], "OPEN");
    const json& stirred = r.dump("oven_ready");
    EXPECT_EQ(member(stirred, "Bowl_Mix")["image"], "Use_Bowl_Mix4.png");
    EXPECT_EQ(opacity(stirred, "Target_Marker"), 0);
    EXPECT_EQ(member(stirred, "Progress_Bar")["percent"], 100);
    EXPECT_EQ(member(stirred, "Progress_Back")["name"], "CLOSE");
    EXPECT_FALSE(member(stirred, "Bowl_Egg")["visible"]);
    EXPECT_EQ(posOf(stirred, "Oven").x, 249);

    // The oven: baking with the switch turned, baked, off, the door opened again.
    const json& baking = r.dump("baking");
    EXPECT_EQ(stateInt(baking, "Oven_Power"), 1);
    // The image names read opposite to the state: the one ending in off is expected while
    // Oven_Power is 1, and the PowerOn one after switching off, when Oven_Power is 2.
    EXPECT_EQ(member(baking, "Oven_Switch")["image"], "Ovan_Swich_off.png");
    // The dump is taken 2.5 s after the tap, with the bar about half full, so a full bake takes
    // about 5 s; the margin of 2 allows for timing by frames.
    EXPECT_NEAR(member(baking, "Oven_Bar")["percent"].get<double>(), 50, 2);
    EXPECT_EQ(member(baking, "Oven_Door")["image"], "Eating_Oven_Door_1.png");
    EXPECT_EQ(member(r.dump("baked"), "Oven_Bar")["percent"], 100);
    const json& off = r.dump("switched_off");
    EXPECT_EQ(stateInt(off, "Oven_Power"), 2);
    EXPECT_EQ(member(off, "Oven_Switch")["image"], "Eating_Oven_PowerOn.png");
    EXPECT_EQ(member(r.dump("open_again"), "Oven_Door")["image"], "Eating_Oven_Door_7.png");
    EXPECT_TRUE(member(r.dump("fan_ready"), "Steam")["visible"]) << "the hot bowl steams";

    // The fan cools the bowl, then goes; the spoon arrives for the egg.
    EXPECT_EQ(stateInt(r.dump("cooled"), "Fan_State"), 1);
    EXPECT_FALSE(member(r.dump("cooled"), "Steam")["visible"]);
    const json& feedReady = r.dump("feed_ready");
    EXPECT_EQ(stateInt(feedReady, "Fan_State"), 2);
    // The two markers are where the script aims the spoon's probe, 40 below the finger: kMouth
    // gives 695 - 40 = 655 and kDip gives 506 - 40 = 466. If a marker moves, its touch point must
    // move with it.
    EXPECT_EQ(posOf(feedReady, "Mouth_Marker").y, 655);
    EXPECT_EQ(posOf(feedReady, "Target_Marker").y, 466);
    EXPECT_EQ(posOf(feedReady, "Spoon").x, 507);

    // Feeding: the dip fills the spoon; each bite is counted, the first three smear the face.
    const json& dipped = r.dump("dipped");
    // The value is exactly 1, not 0 as after stirring: too faint to see, yet different from the 0
    // expected when a course starts feeding.
    EXPECT_EQ(opacity(dipped, "Target_Marker"), 1);
    EXPECT_TRUE(member(dipped, "Spoon_Food")["visible"]);
    EXPECT_EQ(posOf(dipped, "Spoon").x, 460);
    const json& bite1 = r.dump("bite_1");
    EXPECT_EQ(stateInt(bite1, "Bite_Count"), 1);
    // One bite, one smear: the second stays at 0 until the next bite.
    EXPECT_EQ(opacity(bite1, "Face_Dirt[0]"), 255);
    EXPECT_EQ(opacity(bite1, "Face_Dirt[1]"), 0);
    EXPECT_EQ(stateInt(bite1, "Selected_Tool"), 8) << "the next drag carries the spoon again";
    const json& towelReady = r.dump("towel_ready");
    // The count is back at 0 after the fifth bite, so the fruit course can count its own five from
    // the start.
    EXPECT_EQ(stateInt(towelReady, "Bite_Count"), 0);
    EXPECT_EQ(opacity(towelReady, "Face_Dirt[2]"), 255);
    // The egg mix shrinks as it is eaten; the small tolerance absorbs floating-point rounding in
    // the scale.
    EXPECT_NEAR(member(towelReady, "Bowl_Mix")["scale"][0].get<double>(), 0.35, 1e-3) << "0.25 eaten";

    // The towel rubs the face clean and the fruit course begins.
    const json& knifeReady = r.dump("knife_ready");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(opacity(knifeReady, "Face_Dirt[" + std::to_string(i) + "]"), 0) << i;
    EXPECT_EQ(stateInt(knifeReady, "Towel_Sound_On"), 0);
    // The started flag is cleared, but the bar itself is left at 100.
    EXPECT_EQ(stateInt(knifeReady, "Progress_Started"), 0);
    EXPECT_EQ(member(knifeReady, "Progress_Bar")["percent"], 100);
    // The marker is 30 left of the finger's x of 348 in kAppleCut, which is the knife probe's
    // offset.
    EXPECT_EQ(posOf(knifeReady, "Cut_Marker[0]").x, 318);
    EXPECT_EQ(posOf(knifeReady, "Apple").x, 323);

    // The apple: halves, then each half in two; the four quarters go into the fruit bowl.
    EXPECT_EQ(stateInt(r.dump("halved"), "Apple_Halved"), 1);
    EXPECT_EQ(stateInt(r.dump("halved"), "Selected_Tool"), 10) << "the knife is back in the hand";
    // Exactly 254, one short of opaque, so comparing with 255 here would fail although the two
    // look alike.
    EXPECT_EQ(opacity(r.dump("right_cut"), "Cut_Marker[0]"), 254);
    const json& quartersReady = r.dump("quarters_ready");
    // The same points as kPieces, from which quarters() starts its drags. The pieces must come to
    // rest there, or the drags would miss them; only x is compared.
    const P quarters[4] = {{270, 414}, {168, 421}, {366, 410}, {466, 419}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(posOf(quartersReady, "Apple_Piece[" + std::to_string(k) + "]").x, quarters[k].x) << k;
        EXPECT_TRUE(member(r.dump("plate_ready"), "Bowl_Fruit[" + std::to_string(k) + "]")["visible"]) << k;
        // The piece dropped in the bowl is left at 253, while the bowl's own copy, Bowl_Fruit, is
        // what becomes visible.
        EXPECT_EQ(opacity(r.dump("plate_ready"), "Apple_Piece[" + std::to_string(k) + "]"), 253) << k;
    }
    EXPECT_TRUE(isParked(member(quartersReady, "Apple_Half_Left")));

    // The banana: peeled in four taps, cut, its slices into the bowl; the blender.
    const json& peeled = r.dump("banana_knife_ready");
    // By now the script has tapped five times, the plate once and the banana four times, and the
    // stage stands at 5.
    EXPECT_EQ(stateInt(peeled, "Banana_Stage"), 5);
    EXPECT_EQ(member(peeled, "Banana_Plate")["image"], "openbanana.png");
    EXPECT_EQ(posOf(r.dump("slices_ready"), "Banana_Piece[1]").x, 384);
    EXPECT_TRUE(member(r.dump("blender_ready"), "Bowl_Fruit[5]")["visible"]);
    EXPECT_EQ(posOf(r.dump("blend_ready"), "Blender").y, 830);
    const json& fruitFeed = r.dump("fruit_feed_ready");
    // Course 1 makes the shared feeding and towel steps end differently: after the egg the towel
    // leads to step 15 and the knife, after the fruit the step stays at 14 and the next button
    // appears.
    EXPECT_EQ(stateInt(fruitFeed, "Food_Course"), 1);
    EXPECT_EQ(opacity(fruitFeed, "Fruit_Mix"), 255);
    EXPECT_EQ(opacity(fruitFeed, "Target_Marker"), 0);
    // Once blended, the fruit is shown as the single Fruit_Mix and the separate pieces are hidden.
    EXPECT_FALSE(member(fruitFeed, "Bowl_Fruit[0]")["visible"]);
    EXPECT_EQ(member(r.dump("fruit_towel_ready"), "Spoon_Food")["image"], "Spoon_Eagg1.png");

    // The end: the next button shows and the baby claps; the scene waits.
    const json& end = r.dump("end");
    EXPECT_EQ(opacity(end, "Next_Button"), 255);
    // The button must still be hidden before the face is wiped, which shows that the towel task,
    // not the last bite, brings it up.
    EXPECT_EQ(opacity(r.dump("fruit_towel_ready"), "Next_Button"), 0);
    EXPECT_EQ(member(end, "Baby")["animation"], "idle_Clapping_without_breathing");
    EXPECT_EQ(scenes.back(), "BathView/fade/1");
    EXPECT_EQ(r.dump("next")["scene"], "BathView");
}

}  // namespace
}  // namespace feeding_test
