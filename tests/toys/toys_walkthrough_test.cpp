// The toy workshop played end to end through real touches in the headless driver, and the
// touches that must do nothing or send a tool back. With PN_TOYS_SHOTS=DIR the walkthrough also
// writes screenshots of its main moments into DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/toys/toys_script.h"

namespace toys_test {
namespace {

void expectRan(const driver::RunResult& r) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

std::string at(const char* fmt, int i) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, i);
    return b;
}

// The hint hand at a dump: shown, turned by `rotation`, showing a tap or a drag whose fingertip
// starts on the member `on` (a drag's hand on its path).
void expectHint(const json& dump, const std::string& on, bool tap, double rotation) {
    const json hand = member(dump, "Hint_Hand");
    ASSERT_TRUE(hand["visible"]);
    EXPECT_NEAR(hand["rotation"].get<double>(), rotation, 1e-3);
    const HintPath h = hintPath(dump);
    ASSERT_EQ(h.kind, tap ? "tap" : "drag");
    const P start = tap ? pos(hand) : h.points[0];
    const json box = member(dump, on)["layer_box"];
    EXPECT_GE(start.x, box[0].get<double>()) << on;
    EXPECT_LE(start.x, box[0].get<double>() + box[2].get<double>()) << on;
    EXPECT_GE(start.y, box[1].get<double>()) << on;
    EXPECT_LE(start.y, box[1].get<double>() + box[3].get<double>()) << on;
    if (tap) return;
    const P a = h.points[0], b = h.points[1], p = pos(hand);
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double f = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    EXPECT_NEAR(p.x, a.x + f * dx, 1.0) << "x";
    EXPECT_NEAR(p.y, a.y + f * dy, 1.0) << "y";
}

TEST(ToysWalkthrough, FromTheFirstBubbleToTheNextButton) {
    Script s;
    s.raw("scene BabyPlay_View").dump("setup").wait(1.6).dump("start").shot("1_room");
    tapBubble(s).dump("teddy_open");
    s.drag(kThumb, kClothDrop).dump("patched").wait(2.3).dump("needle_ready");
    s.drag(kThumb, kNeedleDrop).wait(3.0).dump("stitching").shot("2_stitching").wait(7.0).dump("robot_ready");
    tapBubble(s).dump("robot_open");
    joinWire(s, 0).dump("wire_1");
    joinWire(s, 1);
    joinWire(s, 2).shot("3_wires").wait(2.6).dump("bunny_ready");
    tapBubble(s).dump("bunny_open");
    for (int n = 0; n < 5; ++n) placeBunnyPart(s, n);
    s.dump("bunny_whole").shot("4_bunny").wait(2.6).dump("car_ready");
    tapBubble(s).dump("car_open");
    for (int n = 0; n < 6; ++n) placeCarPart(s, n);
    s.dump("car_whole").shot("5_car").wait(2.6).dump("ball_ready");
    tapBubble(s, 1.6).dump("ball_open");
    s.drag(kThumb, kPumpDrop, 0.6).wait(0.5).dump("pump_on");
    s.tap(kPumpOnBall).wait(0.5).dump("pump_tapped");
    s.tap(kPumpOnBall).wait(2.0).dump("pumping").shot("6_pumping");
    s.tap(kPumpOnBall).dump("pumping_again");
    s.wait(4.0).dump("done").shot("7_end").wait(3.0).dump("end");
    // Nothing answers after the end.
    s.tap(kBubble).drag(kThumb, kPumpDrop).tap(kPumpOnBall).wait(1.0).dump("after_end");

    auto r = driver::run(s.text());
    expectRan(r);

    const json& setup = r.dump("setup");
    EXPECT_EQ(setup["scene"], "BabyPlay_View");
    EXPECT_EQ(setup["globals"]["SEL_LVL"], 8);
    EXPECT_EQ(stage(setup), -1);
    EXPECT_EQ(member(setup, "Baby")["animation"], "idle_Happy");
    EXPECT_FLOAT_EQ(member(setup, "More_Button")["scale"][0].get<float>(), 0);
    EXPECT_NEAR(member(setup, "Next_Button")["pos"][0].get<double>(), 460, 1e-3);
    EXPECT_EQ(member(setup, "Next_Button")["opacity"], 0);

    const std::pair<const char*, int> stages[] = {
        {"start", 0},       {"teddy_open", 1},   {"needle_ready", 2}, {"stitching", 2},
        {"robot_ready", 4}, {"robot_open", 5},   {"bunny_ready", 6},  {"bunny_open", 7},
        {"car_ready", 8},   {"car_open", 9},     {"ball_ready", 10},  {"ball_open", 11},
        {"pump_on", 12},    {"pump_tapped", 13}, {"pumping", 13},     {"end", 15},
    };
    for (auto [name, value] : stages) EXPECT_EQ(stage(r.dump(name)), value) << name;

    // Each stage's hint shows where the child touches next: a tap on the bubble, a drag from the
    // side panel's tool, from a wire end, from a piece, a tap on the pump on the ball.
    const struct {
        const char* dump;
        const char* on;
        bool tap;
        double rotation;
    } hints[] = {
        {"start", "Think_Bubbles[0]", true, -45},       {"teddy_open", "Cloth_Thumb", false, -90},
        {"needle_ready", "Needle_Thumb", false, -90},   {"robot_ready", "Think_Bubbles[1]", true, -45},
        {"robot_open", "Wire_Left_End[0]", false, -90}, {"bunny_ready", "Think_Bubbles[2]", true, -45},
        {"bunny_open", "Toy2_Pieces[0]", false, -90},   {"car_ready", "Think_Bubbles[3]", true, -45},
        {"car_open", "Car_Pieces[0]", false, -90},      {"ball_ready", "Think_Bubbles[4]", true, -45},
        {"ball_open", "Pump_Thumb", false, -90},        {"pump_on", "Ball_Pump", true, -90},
        {"pump_tapped", "Ball_Pump", true, -90},
    };
    for (const auto& h : hints) {
        SCOPED_TRACE(h.dump);
        expectHint(r.dump(h.dump), h.on, h.tap, h.rotation);
    }
    // At the end, once the cheer has played, the hand taps at this panel's next button from below.
    expectHint(r.dump("end"), "Next_Button", true, -90);

    // Teddy: the patch shows at once; the needle sews nine stitches, then goes home.
    EXPECT_TRUE(member(r.dump("patched"), "Patch")["visible"]);
    EXPECT_EQ(member(r.dump("patched"), "Cloth_Thumb")["tag"], 1);
    const json& stitching = r.dump("stitching");
    EXPECT_TRUE(member(stitching, "Needle")["visible"]);
    EXPECT_GT(stitching["state"]["Stitch_Count"].get<int>(), 0);
    EXPECT_LT(stitching["state"]["Stitch_Count"].get<int>(), 9);
    const json& robotReady = r.dump("robot_ready");
    EXPECT_EQ(robotReady["state"]["Stitch_Count"], 9);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(member(robotReady, at("Stitches[%d]", i))["visible"]) << i;
    EXPECT_FALSE(member(robotReady, "Needle")["visible"]);
    EXPECT_EQ(member(robotReady, "Room_Toys[0]")["image"], "V11_BG_Toy1_2.png");
    EXPECT_FLOAT_EQ(member(robotReady, "Teddy_Popup")["scale"][0].get<float>(), 0);

    // Robot: each join hides both ends and shows the whole wire.
    const json& wire1 = r.dump("wire_1");
    EXPECT_TRUE(member(wire1, "Wire_Full[0]")["visible"]);
    EXPECT_FALSE(member(wire1, "Wire_Left_End[0]")["visible"]);
    EXPECT_FALSE(member(wire1, "Wire_Right_End[0]")["visible"]);
    EXPECT_FALSE(member(wire1, "Wire_Full[1]")["visible"]);
    EXPECT_EQ(wire1["state"]["Wire_Left"], 0);
    EXPECT_EQ(plays(r, "Join_wire.mp3"), 3u);
    EXPECT_EQ(member(r.dump("bunny_ready"), "Room_Toys[1]")["image"], "V11_BG_Toy2_2.png");

    // Bunny and car: every piece placed, the whole toy shown instead of the slots.
    const json& bunny = r.dump("bunny_whole");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(member(bunny, at("Toy2_Pieces[%d]", i))["tag"], 1) << i;
        EXPECT_FALSE(member(bunny, at("Toy2_Slots[%d]", i))["visible"]) << i;
    }
    EXPECT_TRUE(member(bunny, "Toy2_Full")["visible"]);
    EXPECT_EQ(member(bunny, "Toy2_Full")["actions"], 1) << "the finished bunny rocks";
    const json& car = r.dump("car_whole");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(member(car, at("Car_Pieces[%d]", i))["tag"], 1) << i;
    EXPECT_TRUE(member(car, "Car_Full")["visible"]);
    EXPECT_EQ(member(r.dump("ball_ready"), "Room_Toys[3]")["image"], "V11_BG_Toy4_2.png");

    // Ball: pump attached, tapped twice, the ball grows and the pump goes home.
    EXPECT_TRUE(member(r.dump("pump_on"), "Ball_Pump")["visible"]);
    EXPECT_EQ(member(r.dump("pump_tapped"), "Ball_Pump")["tag"], 1);
    EXPECT_EQ(member(r.dump("pump_tapped"), "Ball_Pump")["image"], "V11_AirPump_2.png");
    EXPECT_EQ(member(r.dump("pumping"), "Ball_Pump")["tag"], 2);
    EXPECT_EQ(member(r.dump("pumping"), "Ball")["image"], "V11_Popup_Ball_2.png");
    EXPECT_EQ(member(r.dump("pumping_again"), "Ball_Pump")["tag"], 2) << "a second tap does nothing";
    const json& done = r.dump("done");
    EXPECT_EQ(member(done, "Ball")["image"], "V11_Popup_Ball_3.png");
    EXPECT_FALSE(member(done, "Ball_Pump")["visible"]);
    EXPECT_EQ(plays(r, "AirPump.mp3"), 1u);
    const auto pumpPlays = r.events([](const json& e) { return driver::text(e, "file") == "AirPump.mp3"; });
    ASSERT_EQ(pumpPlays.size(), 1u);
    const auto stops = r.events([&](const json& e) {
        return driver::text(e, "op") == "stop" && e.value("id", -1) == pumpPlays[0].value("id", -2);
    });
    EXPECT_FALSE(stops.empty()) << "the pump's loop is stopped";

    // The end: every toy mended, the ball bounces, the baby back to its idle, the next button.
    const json& end = r.dump("end");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(member(end, at("Room_Toys[%d]", i))["image"], at("V11_BG_Toy%d_2.png", i + 1)) << i;
    EXPECT_EQ(member(end, "Room_Toys[4]")["actions"], 1);
    EXPECT_EQ(member(end, "Next_Button")["opacity"], 255);
    EXPECT_EQ(member(end, "Baby")["animation"], "idle_Happy");
    EXPECT_EQ(plays(r, "cheer_star.mp3"), 1u);
    EXPECT_EQ(plays(r, "Claping.mp3"), 4u) << "after each popup but the ball's";
    EXPECT_FALSE(member(end, "Side_Panel")["pos"][0].get<double>() < 1000) << "the side panel left";
    EXPECT_EQ(r.count("music", "volume"), 0u) << "this scene leaves the music volume alone";
    // Five bubbles, cloth, needle, three wires, eleven parts, the pump and its two taps.
    EXPECT_EQ(plays(r, "item_pick_up.mp3"), 24u);
    const json& after = r.dump("after_end");
    EXPECT_EQ(stage(after), 15);
    EXPECT_EQ(dragging(after), 0);
}

// A tool let go away from its drop place flies home with its sound; the hint returns later and
// the tool can be taken again.
TEST(ToysInterrupted, ReleasedClothGoesBackToItsThumb) {
    Script s;
    openWorkshop(s);
    tapBubble(s).dump("ready");
    s.down(kThumb).dump("picked").move({300, 300}).up({300, 300}).dump("released");
    s.wait(0.25).dump("home").wait(0.3).dump("hint");
    s.drag(kThumb, kClothDrop).dump("patched");

    auto r = driver::run(s.text());
    expectRan(r);
    ASSERT_EQ(stage(r.dump("ready")), 1);

    const json& picked = r.dump("picked");
    EXPECT_EQ(dragging(picked), 1);
    EXPECT_FALSE(member(picked, "Cloth_Thumb")["visible"]);
    EXPECT_TRUE(member(picked, "Drag_Sprite")["visible"]);
    EXPECT_EQ(member(picked, "Drag_Sprite")["image"], "V11_Toy_Cloth_Part.png");
    EXPECT_NEAR(member(picked, "Hint_Hand")["pos"][0].get<double>(), 335, 1e-3) << "where to drop";
    EXPECT_NEAR(member(picked, "Hint_Hand")["pos"][1].get<double>(), 486, 1e-3) << "where to drop";

    EXPECT_EQ(dragging(r.dump("released")), 0);
    EXPECT_EQ(plays(r, "Tool_Exit.mp3"), 2u) << "the thumb's arrival and its return";
    const json& home = r.dump("home");
    EXPECT_FALSE(member(home, "Drag_Sprite")["visible"]);
    EXPECT_TRUE(member(home, "Cloth_Thumb")["visible"]);
    EXPECT_EQ(member(home, "Cloth_Thumb")["tag"], -1);
    expectHint(r.dump("hint"), "Cloth_Thumb", false, -90);
    EXPECT_TRUE(member(r.dump("patched"), "Patch")["visible"]);
}

// A part taken from the tray within 0.2 s of letting another go: the first part's flight home is
// over for the drag sprite, so the new part stays in the finger, and the hint the release asked
// for does not start while the child drags.
TEST(ToysInterrupted, APartTakenJustAfterAReleaseStaysInTheFinger) {
    Script s;
    openWorkshop(s);
    mendTeddy(s);
    mendRobot(s);
    tapBubble(s);
    s.down(kBunnyPiece[0]).move({300, 300}).up({300, 300}).wait(0.1);
    const P held{250, 400};
    const P onSlot = fingerFor(kBunnySlot[1], kBunnyPartHeight[1]);
    s.down(kBunnyPiece[1]).slide(kBunnyPiece[1], held, 12).dump("held");
    s.slide(held, held, 24).dump("held_on");
    s.slide(held, onSlot, 12).dump("placed").up(onSlot);

    auto r = driver::run(s.text());
    expectRan(r);
    for (const char* d : {"held", "held_on"}) {
        const json& dump = r.dump(d);
        EXPECT_EQ(dragging(dump), 1) << d;
        const json sprite = member(dump, "Drag_Sprite");
        EXPECT_TRUE(sprite["visible"]) << d;
        EXPECT_EQ(sprite["image"], "V11_Toy2_Part_2.png") << d;
        EXPECT_NEAR(pos(sprite).x, held.x, 1e-3) << d;
        EXPECT_NEAR(pos(sprite).y, held.y, 1e-3) << d;
        EXPECT_FALSE(member(dump, "Hint_Hand")["visible"]) << d << ": no hint during a drag";
    }
    EXPECT_EQ(member(r.dump("placed"), "Toy2_Pieces[1]")["tag"], 1);
}

// A thumb taken while it still slides in, and let go at once: the tool flies to the thumb's
// resting place in the panel, where the thumb shows again, not to where it was at the release.
TEST(ToysInterrupted, AThumbTakenWhileSlidingInGoesHomeToItsPlace) {
    Script s;
    openWorkshop(s);
    // The cloth thumb starts its 0.5 s slide 0.51 s after the bubble's tap and passes x = 560
    // about 0.9 s after it.
    s.tap(kBubble).frames(54).down({560, 107}).dump("picked").move({300, 300}).up({300, 300});
    s.frames(10).dump("flying").wait(0.3).dump("home");

    auto r = driver::run(s.text());
    expectRan(r);
    ASSERT_EQ(dragging(r.dump("picked")), 1) << "the sliding thumb was taken";
    // Eleven of its twelve frames flown (the release's own frame is the first): almost at the
    // thumb's place.
    const P flying = pos(member(r.dump("flying"), "Drag_Sprite"));
    EXPECT_NEAR(flying.x, 300 + (kThumb.x - 300) * 11 / 12, 1.0);
    EXPECT_NEAR(flying.y, 300 + (kThumb.y - 300) * 11 / 12, 1.0);
    const json& home = r.dump("home");
    EXPECT_TRUE(isParked(member(home, "Drag_Sprite")));
    EXPECT_FALSE(member(home, "Drag_Sprite")["visible"]);
    EXPECT_TRUE(member(home, "Cloth_Thumb")["visible"]);
    EXPECT_NEAR(pos(member(home, "Cloth_Thumb")).x, kThumb.x, 1e-3);
}

// The needle at the end of its stitches and the pump at the end of its pumping fly home from
// where the child sees them on the toy, not from where they were dropped.
TEST(ToysInterrupted, ToolsFlyHomeFromWhereTheyAreSeen) {
    // Dumps every frame over `seconds`, named `prefix` + number.
    auto everyFrame = [](Script& s, const std::string& prefix, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) s.frames(1).dump(prefix + std::to_string(i));
    };
    Script s;
    openWorkshop(s);
    tapBubble(s);
    s.drag(kThumb, kClothDrop).wait(2.3);
    s.drag(kThumb, kNeedleDrop).wait(6.8);
    everyFrame(s, "needle", 0.8);
    s.wait(2.0);
    mendRobot(s);
    mendBunny(s);
    mendCar(s);
    tapBubble(s, 1.6);
    s.drag(kThumb, kPumpDrop, 0.6).wait(0.5).tap(kPumpOnBall).wait(0.5).tap(kPumpOnBall).wait(3.2);
    everyFrame(s, "pump", 0.6);

    auto r = driver::run(s.text());
    expectRan(r);
    struct Case {
        const char* prefix;
        double seconds;
        const char* tool;  // the tool on the toy until the drag sprite takes over
    };
    for (const Case c : {Case{"needle", 0.8, "Needle"}, Case{"pump", 0.6, "Ball_Pump"}}) {
        SCOPED_TRACE(c.prefix);
        int shown = -1;
        for (int i = 1; i < int(c.seconds * 60) && shown < 0; ++i) {
            const json& d = r.dump(c.prefix + std::to_string(i));
            if (member(d, "Drag_Sprite")["visible"] && !member(d, c.tool)["visible"]) shown = i;
        }
        ASSERT_GT(shown, 0) << "the drag sprite took over from the tool on the toy";
        const json& before = r.dump(c.prefix + std::to_string(shown - 1));
        ASSERT_TRUE(member(before, c.tool)["visible"]);
        const auto [tx, ty] = driver::centre(member(before, c.tool));
        const auto [sx, sy] = driver::centre(member(r.dump(c.prefix + std::to_string(shown)), "Drag_Sprite"));
        EXPECT_LT(std::hypot(sx - tx, sy - ty), 20) << "the flight starts at the tool on the toy";
    }
}

// A touch that begins under the settings popup picks nothing.
TEST(ToysIgnored, NothingIsPickedUnderTheSettingsPopup) {
    Script s;
    openWorkshop(s);
    tapBubble(s);
    s.tap({59, 1082}).wait(0.8).dump("settings_open");
    s.drag(kThumb, kClothDrop).dump("under_overlay");

    auto r = driver::run(s.text());
    expectRan(r);
    ASSERT_EQ(r.dump("settings_open")["globals"]["IS_OPEN_SETTING"], 1);
    const json& under = r.dump("under_overlay");
    EXPECT_EQ(stage(under), 1);
    EXPECT_EQ(dragging(under), 0);
    EXPECT_TRUE(member(under, "Cloth_Thumb")["visible"]);
    EXPECT_FALSE(member(under, "Patch")["visible"]);
    EXPECT_EQ(plays(r, "item_pick_up.mp3"), 1u) << "only the bubble's tap";
}

// Touch-moved and touch-ended have no overlay guard: a drag under way when the exit dialog
// opens (by the back key) still reaches its drop place.
TEST(ToysIgnored, ADragUnderWayIgnoresTheOverlay) {
    Script s;
    openWorkshop(s);
    tapBubble(s);
    s.down(kThumb)
        .raw("key back")
        .dump("dialog")
        .move({380, 300})
        .move(kClothDrop)
        .dump("dropped")
        .up(kClothDrop);

    auto r = driver::run(s.text());
    expectRan(r);
    EXPECT_EQ(r.dump("dialog")["globals"]["IS_OPEN_EXIT"], 1);
    EXPECT_EQ(dragging(r.dump("dialog")), 1);
    const json& dropped = r.dump("dropped");
    EXPECT_TRUE(member(dropped, "Patch")["visible"]);
    EXPECT_EQ(member(dropped, "Cloth_Thumb")["tag"], 1);
    EXPECT_EQ(dragging(dropped), 0);
}

// The bubble's place does nothing while a popup is open; a joined wire's end starts nothing; a
// part dropped on another part's slot is refused, goes back to the tray and can be taken again.
TEST(ToysIgnored, WrongBubbleJoinedWireAndWrongSlot) {
    Script s;
    openWorkshop(s);
    tapBubble(s);
    s.tap(kBubble).wait(0.6).dump("teddy_still");
    s.drag(kThumb, kClothDrop).wait(2.3);
    s.drag(kThumb, kNeedleDrop).wait(10.0);
    tapBubble(s);
    joinWire(s, 0);
    s.down(kWireLeft[0]).dump("joined_end").move(kWireRight[0]).up(kWireRight[0]).wait(0.3);
    joinWire(s, 1);
    joinWire(s, 2).wait(2.6);
    tapBubble(s);
    s.down(kBunnyPiece[0]).dump("part_picked");
    s.move(fingerFor(kBunnySlot[3], kBunnyPartHeight[0])).dump("over_wrong_slot");
    s.up(fingerFor(kBunnySlot[3], kBunnyPartHeight[0])).dump("released").wait(0.25).dump("back");
    placeBunnyPart(s, 0).dump("placed");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& still = r.dump("teddy_still");
    EXPECT_EQ(stage(still), 1);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(member(still, at("Think_Bubbles[%d]", i))["tag"], -1) << i;
    EXPECT_FLOAT_EQ(member(still, "Robot_Popup")["scale"][0].get<float>(), 0);

    const json& joined = r.dump("joined_end");
    EXPECT_EQ(stage(joined), 5);
    EXPECT_EQ(dragging(joined), 0);
    EXPECT_EQ(joined["state"]["Wire_Left"], 0);
    EXPECT_EQ(plays(r, "Join_wire.mp3"), 3u);

    const json& picked = r.dump("part_picked");
    EXPECT_EQ(stage(picked), 7);
    EXPECT_EQ(picked["state"]["Selected_Part"], 1);
    EXPECT_EQ(member(picked, "Toy2_Slots[0]")["image"], "V11_Toy2_Part_1.png")
        << "the slot shows where to go";
    EXPECT_EQ(member(picked, "Toy2_Slots[0]")["actions"], 1) << "and blinks";
    EXPECT_FALSE(member(picked, "Toy2_Pieces[0]")["visible"]);
    const json& wrong = r.dump("over_wrong_slot");
    EXPECT_EQ(dragging(wrong), 1);
    EXPECT_EQ(member(wrong, "Toy2_Pieces[0]")["tag"], -1);
    EXPECT_EQ(member(wrong, "Toy2_Slots[3]")["image"], "V11_Toy2_Black_Part_4.png");
    const json& released = r.dump("released");
    EXPECT_EQ(member(released, "Toy2_Slots[0]")["image"], "V11_Toy2_Black_Part_1.png");
    EXPECT_EQ(member(released, "Toy2_Slots[0]")["actions"], 0);
    EXPECT_NEAR(released["state"]["Drag_Home"][0].get<double>(), kBunnyPiece[0].x, 1e-2);
    EXPECT_NEAR(released["state"]["Drag_Home"][1].get<double>(), kBunnyPiece[0].y, 1e-2);
    EXPECT_TRUE(member(r.dump("back"), "Toy2_Pieces[0]")["visible"]);
    EXPECT_FALSE(member(r.dump("back"), "Drag_Sprite")["visible"]);
    const json& placed = r.dump("placed");
    EXPECT_EQ(member(placed, "Toy2_Pieces[0]")["tag"], 1);
    EXPECT_FALSE(member(placed, "Toy2_Pieces[0]")["visible"]) << "a placed piece never shows again";
}

}  // namespace
}  // namespace toys_test
