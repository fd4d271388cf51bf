// The doctor's check-up played end to end through real touches in the headless driver, and its
// interrupted cases: touches before the scale arrives, a tool let go halfway, the same eye twice.
// With PN_DOCTOR_SHOTS=DIR the walkthrough also writes screenshots of a few moments into DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "activities/doctor/doctor_view.h"
#include "tests/doctor/doctor_script.h"

namespace doctor_test {
namespace {

void expectRan(const driver::RunResult& r) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(DoctorWalkthrough, FromTheScaleToTheNextButton) {
    Script s;
    s.raw("scene DoctorView").dump("start").wait(1.2).dump("scale_in");
    s.drag(kBabySeated, kOnScale, 0.6).wait(0.5).dump("weighing").wait(1.5).dump("weighed");
    s.shot("1_scale");
    s.drag(kBabyOnScale, kBackToRug, 0.6).wait(2.5).dump("ear_ready");
    s.drag(kEarIcon, kEarDrop, 0.6).wait(1.0).shot("2_ear").wait(3.5).dump("drops_ready");
    s.drag(kDropIcon, kEyeA, 0.6).wait(0.8).dump("over_eye_a").tap(kBottleOverA).wait(0.55).shot("3_drop");
    s.wait(1.65).dump("one_eye_done");
    s.drag(kDropIcon, kEyeB, 0.6).wait(0.8).tap(kBottleOverB).wait(3.6).dump("spray_ready");
    s.drag(kSprayIcon, kFace, 0.6).wait(0.5).shot("4_spray").wait(2.5).dump("germs_open").shot("5_germs");
    s.tapAcrossPopup(3).dump("germs_tapped").wait(4.5).dump("chest_ready");
    s.drag(kChestIcon, kChest, 0.6).wait(1.0).shot("6_chest").wait(2.5).dump("thermo_ready");
    s.drag(kThermoIcon, kThermoDrop, 0.6).wait(2.5).shot("7_thermometer").wait(4.0).dump("medicine_ready");
    s.shot("8_medicines");
    s.drag(kMiddleMedicine, kMouth, 0.6).wait(1.5).dump("medicine_2_ready");
    s.drag(kTopMedicine, kMouth, 0.6).wait(1.0).shot("9_cup").wait(1.5).dump("medicine_3_ready");
    s.drag(kBottomMedicine, kMouth, 0.6).wait(1.5).dump("medicine_4_ready");
    s.drag(kTopMedicine, kMouth, 0.6).wait(4.5).dump("syrup_ready");
    s.tap(kSyrupIcon).wait(0.8).dump("pour_ready");
    s.tap(kSyrupBottle).wait(2.0).shot("10_pouring").wait(2.0).dump("spoon_ready");
    s.drag(kSpoon, kSpoonDrop, 0.6).wait(0.5).shot("11_spoon").wait(2.5).dump("end").shot("12_end");

    auto r = driver::run(s.text());
    expectRan(r);

    const json& start = r.dump("start");
    EXPECT_EQ(start["scene"], "DoctorView");
    EXPECT_EQ(start["globals"]["SEL_LVL"], 4);
    EXPECT_EQ(step(start), -10);
    EXPECT_EQ(start["state"]["Temperature"], 92);
    EXPECT_EQ(member(start, "Baby")["animation"], "idle_Normal");
    EXPECT_FLOAT_EQ(member(start, "More_Button")["scale"][0].get<float>(), 0);
    EXPECT_FLOAT_EQ(member(start, "Germ_Frame")["scale"][0].get<float>(), 0);

    const std::pair<const char*, int> steps[] = {
        {"scale_in", 0},
        {"weighing", -1},
        {"weighed", 1},
        {"ear_ready", 2},
        {"drops_ready", 3},
        {"over_eye_a", 4},
        {"one_eye_done", 3},
        {"spray_ready", 5},
        {"germs_open", int(DoctorView::Step::Germs)},  // the popup waits for taps on the germs
        {"chest_ready", 6},
        {"thermo_ready", 7},
        {"medicine_ready", 8},
        {"medicine_2_ready", 9},
        {"medicine_3_ready", 10},
        {"medicine_4_ready", 11},
        {"syrup_ready", 12},
        {"pour_ready", 13},
        {"spoon_ready", 14},
        {"end", -1},
    };
    for (auto [name, value] : steps) EXPECT_EQ(step(r.dump(name)), value) << name;

    // The scale counts to three with the baby on it.
    const json& weighed = r.dump("weighed");
    EXPECT_EQ(weighed["state"]["Weight_Count"], 3);
    EXPECT_EQ(member(weighed, "Weight_Label")["text"], "03");
    EXPECT_EQ(plays(r, "machine_button.mp3"), 3u);
    EXPECT_EQ(member(weighed, "Baby")["animation"], "idle_Happy");
    EXPECT_EQ(member(r.dump("weighing"), "Baby")["z"], 10);
    EXPECT_EQ(member(r.dump("ear_ready"), "Baby")["z"], 1);
    EXPECT_NEAR(member(r.dump("ear_ready"), "Baby")["pos"][0].get<double>(), 233, 1e-3);

    // Eye drops: one eye at a time, each marked done.
    EXPECT_EQ(member(r.dump("over_eye_a"), "Eye_Zone_A")["opacity"], 254);
    EXPECT_EQ(member(r.dump("over_eye_a"), "Baby")["animation"], "idle_sad");
    EXPECT_EQ(member(r.dump("one_eye_done"), "Eye_Zone_A")["opacity"], 253);
    EXPECT_EQ(member(r.dump("one_eye_done"), "Eye_Zone_B")["opacity"], 255);
    EXPECT_EQ(member(r.dump("spray_ready"), "Eye_Zone_B")["opacity"], 253);
    EXPECT_EQ(plays(r, "drop.mp3"), 2u);

    // The spray opens the germs popup; tapping them all away closes it again.
    const json& open = r.dump("germs_open");
    EXPECT_EQ(open["state"]["Germs_Open"], 1);
    EXPECT_NEAR(member(open, "Germ_Frame")["scale"][0].get<double>(), 0.6, 1e-4);
    EXPECT_FLOAT_EQ(member(open, "Germs[2]")["scale"][0].get<float>(), 0);
    const json& tapped = r.dump("germs_tapped");
    EXPECT_EQ(tapped["state"]["Germ_Hits"], json::array({3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(tapped["state"]["Germs_Open"], 0);
    EXPECT_FLOAT_EQ(member(tapped, "Germ_Frame")["scale"][0].get<float>(), 0);
    EXPECT_EQ(plays(r, "Germ_kill_4.mp3"), 6u);
    EXPECT_EQ(plays(r, "close_popup.mp3"), 1u);

    // The thermometer counts up to 97; the medicines go in; the syrup is poured and fed.
    EXPECT_EQ(r.dump("medicine_ready")["state"]["Temperature"], 97);
    EXPECT_EQ(member(r.dump("medicine_ready"), "Thermo_Label")["text"], "97");
    EXPECT_EQ(member(r.dump("medicine_3_ready"), "Medicine_2")["image"], "V4_UseTool3_6_4.png");
    EXPECT_FALSE(isParked(member(r.dump("medicine_4_ready"), "Medicine_2")));
    EXPECT_TRUE(isParked(member(r.dump("syrup_ready"), "Medicine_Icons[0]")));
    EXPECT_TRUE(member(r.dump("spoon_ready"), "Spoon_Syrup")["visible"]);
    EXPECT_EQ(member(r.dump("spoon_ready"), "Spoon_Syrup")["image"], "V4_Spoon_sryp5.png");

    const json& end = r.dump("end");
    EXPECT_EQ(member(end, "Next_Button")["opacity"], 255);
    EXPECT_FALSE(member(end, "Spoon_Syrup")["visible"]);
    EXPECT_EQ(plays(r, "cheer_star.mp3"), 1u);
}

// Touches that must not start or finish anything.
TEST(DoctorWalkthrough, RefusedAndReleasedTouches) {
    Script s;
    s.raw("scene DoctorView").wait(0.3).tap(kBabySeated).dump("too_early").wait(1.0);
    // The baby let go over the rug goes back to its place, and the step with it.
    s.down(kBabySeated).move({300, 600}).dump("dragging").up({300, 600}).wait(0.4).dump("released");
    s.drag(kBabySeated, kOnScale, 0.6).wait(2.0);
    s.drag(kBabyOnScale, kBackToRug, 0.6).wait(2.5);
    // The ear scope let go halfway comes back to the tray.
    s.down(kEarIcon).move({300, 600}).dump("scope_held").up({300, 600}).wait(0.4).dump("scope_back");
    s.tap({40, 40}).dump("nothing_there");
    s.drag(kEarIcon, kEarDrop, 0.6).wait(4.5);
    // The first eye done, the bottle brought to the same eye again does nothing.
    s.drag(kDropIcon, kEyeA, 0.6).wait(0.8).tap(kBottleOverA).wait(2.2);
    s.down(kDropIcon).move(kEyeA).move({kEyeA.x + 2, kEyeA.y}).dump("same_eye").up(kEyeA).wait(0.4);
    s.dump("same_eye_back");

    auto r = driver::run(s.text());
    expectRan(r);

    EXPECT_EQ(step(r.dump("too_early")), -10);
    EXPECT_EQ(r.dump("too_early")["state"]["Selected_Tool"], 0);

    const json& dragging = r.dump("dragging");
    EXPECT_EQ(step(dragging), -1);
    EXPECT_EQ(dragging["state"]["Selected_Tool"], 1);
    EXPECT_NEAR(member(dragging, "Baby")["pos"][1].get<double>(), 450, 1e-3) << "150 below the finger";
    EXPECT_EQ(step(r.dump("released")), 0);
    EXPECT_NEAR(member(r.dump("released"), "Baby")["pos"][0].get<double>(), 233, 1e-3);

    const json& held = r.dump("scope_held");
    EXPECT_FALSE(member(held, "Ear_Icon")["visible"]);
    EXPECT_FALSE(member(held, "Ear_Icon_Back")["visible"]);
    const json& back = r.dump("scope_back");
    EXPECT_EQ(step(back), 2);
    EXPECT_TRUE(member(back, "Ear_Icon")["visible"]);
    EXPECT_TRUE(isParked(member(back, "Ear_Scope")));
    EXPECT_TRUE(isParked(member(back, "Hit_Tip")));
    EXPECT_TRUE(member(back, "Hint_Hand")["visible"]);
    EXPECT_EQ(step(r.dump("nothing_there")), 2);

    const json& same = r.dump("same_eye");
    EXPECT_EQ(same["state"]["Selected_Tool"], 4) << "the treated eye does not take the bottle";
    EXPECT_EQ(member(same, "Eye_Zone_A")["opacity"], 253);
    EXPECT_EQ(step(r.dump("same_eye_back")), 3);
    EXPECT_EQ(plays(r, "drop.mp3"), 1u);
}

// The weighing's praise brings the return to idle one second later. A release of the baby just
// before it, or the baby taken back at once, must still end where the baby and the step belong:
// the return to idle leaves the baby's own moves alone.
TEST(DoctorWalkthrough, ReturnToIdleLeavesTheBabysMovesAlone) {
    struct Case {
        const char* name;
        bool takenBack;  // dropped on the rug (a jump home) rather than let go on the scale
    };
    for (const Case c : {Case{"let go 0.1 s before the idle", false}, Case{"taken back at once", true}}) {
        Script s;
        s.raw("scene DoctorView").wait(1.2).down(kBabySeated).move(kOnScale).up(kOnScale);
        // The hit lands on the move; the scale counts for 1.6 s, then the praise.
        const double praise = s.frames() / 60.0 + 1.6;
        s.at(praise + 0.3).down(kBabyOnScale);
        if (c.takenBack)
            s.move(kBackToRug).up(kBackToRug);
        else
            s.at(praise + 0.9).up(kBabyOnScale);
        s.at(praise + 2.5).dump("after").wait(1.5).dump("later");

        auto r = driver::run(s.text());
        expectRan(r);
        const json& after = r.dump("after");
        const P baby = pos(member(after, "Baby"));
        if (c.takenBack) {
            EXPECT_NEAR(baby.x, 233, 1e-3) << c.name;
            EXPECT_NEAR(baby.y, 550, 1e-3) << c.name << ": the jump home ran to its end";
            EXPECT_EQ(step(r.dump("later")), 2) << c.name;
            EXPECT_NEAR(pos(member(r.dump("later"), "Baby")).y, 550, 1e-3) << c.name;
        } else {
            EXPECT_NEAR(baby.x, 432.64, 1e-3) << c.name;
            EXPECT_NEAR(baby.y, 121, 1e-3) << c.name << ": the flight back to the scale ran to its end";
            EXPECT_EQ(step(after), 1) << c.name << ": the step came back";
            EXPECT_TRUE(member(after, "Hint_Hand")["visible"]) << c.name;
            EXPECT_EQ(member(after, "Baby")["animation"], "idle_Normal") << c.name << ": the idle still came";
        }
    }
}

// Germs 3, 4 and 6 hide behind 1, 2 and 5: until their partner is gone they cannot be hit.
TEST(DoctorWalkthrough, HiddenGermsWaitForTheirPartners) {
    Script s;
    upToTheSpray(s);
    s.drag(kSprayIcon, kFace, 0.6).wait(3.0).dump("open");
    s.tapAcrossPopup(1).dump("one_pass");
    auto r = driver::run(s.text());
    expectRan(r);

    EXPECT_EQ(r.dump("open")["state"]["Germs_Open"], 1);
    const json& hits = r.dump("one_pass")["state"]["Germ_Hits"];
    const std::pair<int, int> partners[] = {{2, 0}, {3, 1}, {5, 4}};
    for (auto [hidden, partner] : partners)
        if (hits[hidden] == 3) {
            EXPECT_EQ(hits[partner], 3) << "germ " << hidden + 1;
        }
    // Every kill plays its sound once.
    int killed = 0;
    for (const auto& h : hits) killed += h.get<int>() == 3;
    EXPECT_EQ(plays(r, "Germ_kill_4.mp3"), size_t(killed));
}

// A small child taps where a germ was a moment ago. A tap 0.3 s late, where the germ's picture no
// longer is but still near it, kills it; a tap in an empty corner of the popup kills nothing.
TEST(DoctorWalkthrough, ALateTapStillKillsAGerm) {
    constexpr double kLate = 0.3;
    constexpr int kMoments = 12;  // candidate moments, kLate apart, once the popup is open
    const P corner{60, 300};
    auto inBox = [](const json& node, P p, double margin) {
        const json b = node["layer_box"];
        const double x = b[0].get<double>(), y = b[1].get<double>(), w = b[2].get<double>(),
                     h = b[3].get<double>();
        const double cx = x + w / 2, cy = y + h / 2;
        const double hw = std::max(w / 2, margin), hh = std::max(h / 2, margin);
        return std::abs(p.x - cx) <= hw && std::abs(p.y - cy) <= hh;
    };
    Script probe;
    upToTheSpray(probe);
    probe.drag(kSprayIcon, kFace, 0.6).wait(3.0);
    const double start = probe.frames() / 60.0;
    for (int i = 0; i <= kMoments; ++i) probe.at(start + kLate * i).dump("m" + std::to_string(i));
    auto pr = driver::run(probe.text());
    expectRan(pr);
    ASSERT_EQ(pr.dump("m0")["state"]["Germs_Open"], 1);
    // The first moment at which germ 1's picture has moved off the point but the point is within
    // 90 points of its centre (a 180 x 180 touch box), with the corner clear of every germ.
    int moment = -1;
    P seen{};
    for (int i = 0; i < kMoments && moment < 0; ++i) {
        const json& now = pr.dump("m" + std::to_string(i));
        seen =
            P{driver::centre(member(now, "Germs[0]")).first, driver::centre(member(now, "Germs[0]")).second};
        const json later = member(pr.dump("m" + std::to_string(i + 1)), "Germs[0]");
        bool cornerClear = true;
        for (int g = 0; g < 6; ++g) {
            const json germ = member(now, "Germs[" + std::to_string(g) + "]");
            if (germ["scale"][0].get<double>() > 0 && inBox(germ, corner, 100)) cornerClear = false;
        }
        if (!inBox(later, seen, 0) && inBox(later, seen, 90) && cornerClear) moment = i;
    }
    ASSERT_GE(moment, 0) << "no moment at which a late tap misses the picture but not the germ";

    Script s;
    upToTheSpray(s);
    s.drag(kSprayIcon, kFace, 0.6).wait(3.0);
    s.at(start + kLate * moment).tap(corner).dump("corner");
    s.at(start + kLate * (moment + 1)).tap(seen).dump("late");
    auto r = driver::run(s.text());
    expectRan(r);
    EXPECT_EQ(r.dump("corner")["state"]["Germ_Hits"], json::array({0, 0, 0, 0, 0, 0})) << "an empty corner";
    EXPECT_EQ(r.dump("late")["state"]["Germ_Hits"][0], 3) << "germ 1, tapped 0.3 s late";
}

// The stethoscope does not follow the finger into the leftmost 100 points; let go, it goes home.
TEST(DoctorWalkthrough, ChestToolStaysOutOfTheLeftEdge) {
    Script s;
    upToTheSpray(s);
    s.drag(kSprayIcon, kFace, 0.6).wait(3.0).tapAcrossPopup(3).wait(4.5).dump("ready");
    s.down(kChestIcon).move({150, 600}).dump("followed").move({80, 640}).dump("edge");
    s.up({80, 640}).wait(0.4).dump("back");
    auto r = driver::run(s.text());
    expectRan(r);

    EXPECT_EQ(step(r.dump("ready")), 6);
    const auto pos = [&](const char* d) { return member(r.dump(d), "Chest_Tool")["pos"]; };
    EXPECT_NEAR(pos("followed")[0].get<double>(), 150, 1e-3);
    EXPECT_NEAR(pos("edge")[0].get<double>(), 150, 1e-3);
    EXPECT_NEAR(pos("edge")[1].get<double>(), 600, 1e-3);
    EXPECT_TRUE(isParked(member(r.dump("back"), "Chest_Tool")));
    EXPECT_TRUE(member(r.dump("back"), "Chest_Icon")["visible"]);
    EXPECT_EQ(step(r.dump("back")), 6);
}

}  // namespace
}  // namespace doctor_test
