// The daycare played end to end through real touches in the headless driver, from the level
// screen's tile to the next button, and its interrupted cases: touches before the bin, a diaper
// dropped beside it, rubs off the body and let go halfway, nails in any order, the popup's guards.
// With PN_DAYCARE_SHOTS=DIR the walkthrough also writes screenshots of the key moments into DIR.
#include <gtest/gtest.h>

#include <string>

#include "tests/daycare/daycare_script.h"

namespace daycare_test {
namespace {

TEST(DaycareWalkthrough, FromTheLevelTileToTheNextButton) {
    Script s;
    s.toDaycare().wait(0.5).dump("start").wait(2.0).shot("1_crying").dump("s0");
    s.binDiaper().dump("s1");
    s.press(kDiaperIcon, kDiaper).wait(0.5).shot("2_clean_diaper").wait(0.6).dump("s21");
    s.tap(kFirstTab).wait(0.1).dump("s-21").wait(0.3).dump("s22");
    s.tap(kSecondTab).wait(0.1).dump("s-22").wait(1.3).dump("s2");
    s.tissue().shot("3_spots").dump("s3");
    s.spots({0, 1, 2, 3, 4, 5}).dump("s4");
    s.powder().dump("s5");
    s.cutterToHand(kRightHandFinger).shot("4_popup_right").dump("s6");
    s.cutNails({0, 1, 2, 3, 4}).dump("s5b");
    s.cutterToHand(kLeftHandFinger).shot("5_popup_left").dump("s6b");
    s.cutNails({4, 3, 2, 1, 0}).dump("s7");
    s.oilBottle().dump("s8");
    s.down(kBody).ellipse(kBody, 4.6).dump("s-1").up(kBody).wait(1.4).dump("s9");
    s.towel().dump("s10");
    s.gaugeTool(kDryerIcon, kDryerFinger, 2.0, 60, 6, true).shot("6_dryer").ellipse(kDryerFinger, 2.8, 60, 6);
    s.up(kDryerFinger).wait(1.7).dump("s11");
    s.gaugeTool(kCombIcon, kCombFinger, 2.0, 60, 6, true).shot("7_comb").ellipse(kCombFinger, 2.8, 60, 6);
    s.up(kCombFinger).wait(1.7).dump("s12");
    s.pacifier().wait(1.0).dump("placed").wait(1.5).shot("8_end").dump("end");
    auto r = play(s);

    const json& start = r.dump("start");
    EXPECT_EQ(start["scene"], "DaycareView");
    EXPECT_EQ(start["globals"]["SEL_LVL"], 1);
    EXPECT_FLOAT_EQ(member(start, "More_Button")["scale"][0].get<float>(), 0);

    // The step order, each step reached only through the one before it.
    const std::pair<const char*, int> steps[] = {
        {"start", -1}, {"s0", 0}, {"s1", 1},   {"s21", 21}, {"s-21", -21}, {"s22", 22}, {"s-22", -22},
        {"s2", 2},     {"s3", 3}, {"s4", 4},   {"s5", 5},   {"s6", 6},     {"s5b", 5},  {"s6b", 6},
        {"s7", 7},     {"s8", 8}, {"s-1", -1}, {"s9", 9},   {"s10", 10},   {"s11", 11}, {"s12", 12},
    };
    for (auto [name, value] : steps) {
        EXPECT_EQ(step(r.dump(name)), value) << name;
        EXPECT_EQ(selected(r.dump(name)), 0) << name;
    }
    EXPECT_EQ(r.dump("s6")["state"]["Nail_Rounds"], 1);
    EXPECT_EQ(r.dump("s6b")["state"]["Nail_Rounds"], 2);

    // What each task sounds like.
    struct Task {
        const char *from, *to;
        std::vector<std::pair<const char*, size_t>> sounds;
    } tasks[] = {
        {"start", "s0", {{"crying_baby.mp3", 1}}},
        {"s0", "s1", {{"item_pick_up.mp3", 1}, {"item_in_bin.mp3", 1}, {"particle.mp3", 1}}},
        {"s1", "s21", {{"item_pick_up.mp3", 1}, {"Claping.mp3", 1}, {"crying-10.mp3", 1}}},
        {"s21", "s2", {{"item_pick_up.mp3", 2}, {"Claping.mp3", 1}, {"particle.mp3", 1}}},
        {"s2", "s3", {{"pick_up_tissue.mp3", 6}, {"Claping.mp3", 1}, {"crying-10.mp3", 1}}},
        // The spot tool is picked silently.
        {"s3",
         "s4",
         {{"item_pick_up.mp3", 0}, {"drop.mp3", 6}, {"mini_particles.mp3", 6}, {"Claping.mp3", 1}}},
        {"s4", "s5", {{"powder1.mp3", 3}, {"Claping.mp3", 1}, {"crying-10.mp3", 1}}},
        {"s5", "s6", {{"item_pick_up.mp3", 1}, {"pop_up_open.mp3", 1}}},
        {"s6", "s5b", {{"nail_clipper.mp3", 5}, {"particle.mp3", 1}, {"close_popup.mp3", 1}}},
        {"s6b", "s7", {{"nail_clipper.mp3", 5}, {"close_popup.mp3", 1}}},
        {"s7", "s8", {{"item_pick_up.mp3", 1}, {"drop.mp3", 1}, {"PanelIn.mp3", 1}}},
        {"s8", "s9", {{"towel_face_clean.mp3", 1}, {"laughs_babby.mp3", 1}, {"PanelOut.mp3", 1}}},
        {"s9",
         "s10",
         {{"PanelIn.mp3", 1}, {"towel_face_clean.mp3", 1}, {"PanelOut.mp3", 1}, {"laughs_babby.mp3", 1}}},
        {"s10",
         "s11",
         {{"PanelIn.mp3", 1}, {"Hair_dryer_sfx.mp3", 1}, {"PanelOut.mp3", 1}, {"laughs_babby.mp3", 2}}},
        {"s11", "s12", {{"PanelIn.mp3", 1}, {"Hair_comb.mp3", 1}, {"PanelOut.mp3", 1}, {"laughs-08.mp3", 1}}},
        {"s12", "end", {{"Claping.mp3", 1}, {"laughs-08.mp3", 1}, {"cheer_star.mp3", 1}}},
    };
    for (const auto& t : tasks) {
        auto heard = soundsBetween(r, r.dump(t.from), r.dump(t.to));
        for (auto [file, n] : t.sounds)
            EXPECT_EQ(count(heard, file), n) << t.from << " -> " << t.to << ": " << file;
    }
    // The loops loop, and each is stopped again.
    for (const char* loop :
         {"crying_baby.mp3", "towel_face_clean.mp3", "Hair_dryer_sfx.mp3", "Hair_comb.mp3"}) {
        auto e = r.events([&](const json& ev) { return driver::text(ev, "file") == loop; });
        ASSERT_FALSE(e.empty()) << loop;
        EXPECT_TRUE(e.front()["loop"].get<bool>()) << loop;
    }
    EXPECT_EQ(r.dump("end")["state"]["Loop_Sound_On"], 0);

    // The dress follows the care.
    EXPECT_EQ(slot(r.dump("s0"), "diaper_2"), "diaper_2");
    EXPECT_EQ(member(r.dump("s0"), "Baby")["animation"], "idle_cry");
    EXPECT_TRUE(slot(r.dump("s1"), "diaper_2").is_null());
    EXPECT_EQ(slot(r.dump("s21"), "diaper_3"), "diaper_3");
    EXPECT_EQ(slot(r.dump("s22"), "diaper_4"), "diaper_4");
    EXPECT_EQ(slot(r.dump("s2"), "diaper_5"), "diaper_5");
    EXPECT_EQ(slot(r.dump("s9"), "oil"), "oil");
    EXPECT_TRUE(slot(r.dump("s10"), "oil").is_null());
    EXPECT_EQ(member(r.dump("s9"), "Baby")["animation"], "idle_sad_without_breathing");
    EXPECT_EQ(member(r.dump("s11"), "Baby")["animation"], "idle_Happy_without_breathing");

    // The marks on the baby are gone one after another, and stay gone.
    EXPECT_FALSE(member(r.dump("s3"), "Face_Mess")["visible"]);
    for (int i = 0; i < 6; ++i) {
        const json spot = member(r.dump("s4"), "Red_Spots[" + std::to_string(i) + "]");
        EXPECT_EQ(spot["opacity"], 254) << i;
        EXPECT_FALSE(spot["visible"]) << i;
        EXPECT_FLOAT_EQ(member(r.dump("s4"), "Spot_Dabs[" + std::to_string(i) + "]")["scale"][0].get<float>(),
                        0);
    }
    EXPECT_NEAR(member(r.dump("s8"), "Oil_Blob")["scale"][0].get<double>(), 0.6, 1e-6);
    EXPECT_LT(member(r.dump("s9"), "Oil_Blob")["scale"][0].get<double>(), 0.01);

    // The popup: open at Item_Scale over its dim, every tip dropped once cut; closed between hands,
    // and the second hand starts with every nail long again.
    const json& open = r.dump("s6");
    EXPECT_NEAR(member(open, "Nail_Frame")["scale"][0].get<double>(), 0.6, 1e-6);
    EXPECT_FLOAT_EQ(member(open, "Nail_Dim")["scale"][0].get<float>(), 1);
    const json& between = r.dump("s5b");
    EXPECT_FLOAT_EQ(member(between, "Nail_Frame")["scale"][0].get<float>(), 0);
    EXPECT_FLOAT_EQ(member(between, "Nail_Dim")["scale"][0].get<float>(), 0);
    EXPECT_NEAR(pos(member(between, "Target_Zone")).x, 179, 1e-3);
    for (int i = 0; i < 5; ++i) {
        const std::string k = "[" + std::to_string(i) + "]";
        EXPECT_EQ(member(between, "Nail_Markers" + k)["opacity"], 255) << i;
        EXPECT_TRUE(member(between, "Nail_Tips" + k)["visible"]) << i;
        EXPECT_EQ(member(r.dump("s7"), "Nail_Markers" + k)["opacity"], 254) << i;
        EXPECT_LT(pos(member(r.dump("s7"), "Nail_Tips" + k)).y, -1000) << i;
    }

    // The comb leaves a shine on the hair for every counted stroke.
    const json& combed = r.dump("s12");
    EXPECT_NEAR(pos(member(combed, "Comb_Shines[20]")).x, 296, 1e-3);
    EXPECT_NEAR(pos(member(combed, "Comb_Shines[20]")).y, 869, 1e-3);

    // The end: the pacifier stays on the face, the tray has gone, the next button shows.
    const json& end = r.dump("end");
    EXPECT_NEAR(pos(member(end, "Last_Tool")).x, 326.83, 1e-3);
    EXPECT_NEAR(pos(member(end, "Last_Tool")).y, 624, 1e-3);
    EXPECT_FALSE(member(end, "Last_Icon")["visible"]);
    EXPECT_GT(pos(member(end, "Tray_Panel")).x, 900);
    EXPECT_EQ(member(r.dump("placed"), "Next_Button")["opacity"], 0);
    EXPECT_EQ(member(end, "Next_Button")["opacity"], 255);
    EXPECT_EQ(member(end, "Progress_Back")["name"], "CLOSE");
}

}  // namespace
}  // namespace daycare_test
