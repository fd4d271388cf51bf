// Builds driver scripts that play the toy workshop through real touches at design points: the
// think bubble, the side panel's thumbs, the drop places, the robot's wire ends and the places of
// the tray pieces and their slots (popup points converted to the screen: the popups sit at
// (320, 568) at scale 0.6 and are 960 x 1420).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/driver_harness.h"

namespace toys_test {

// The harness's points, script builder and dump readers.
using namespace driver;

// A point of an open popup on the screen.
inline P inPopup(double x, double y) {
    return {320 + (x - 480) * 0.6, 568 + (y - 710) * 0.6};
}

inline constexpr P kBubble{493, 840};  // every think bubble grows at the same place
inline constexpr P kThumb{440, 107};   // the side panel's thumb
inline constexpr P kClothDrop{335, 491};
inline constexpr P kNeedleDrop{311, 499};
inline constexpr P kPumpDrop{109, 676};
inline const P kPumpOnBall = inPopup(233.67, 906.33);

inline const P kWireLeft[3] = {inPopup(330, 1197.99), inPopup(270, 962.99), inPopup(290, 1039.66)};
inline const P kWireRight[3] = {inPopup(723.66, 1076.33), inPopup(680.33, 1206.33), inPopup(682, 927.99)};

inline const P kBunnyPiece[5] = {inPopup(120.33, 88), inPopup(323.67, 94.66), inPopup(482, 94.66),
                                 inPopup(658.67, 83), inPopup(823.66, 94.66)};
inline const P kBunnySlot[5] = {inPopup(520.33, 1069.66), inPopup(578.67, 899.66), inPopup(413.67, 957.99),
                                inPopup(493.67, 638), inPopup(500.33, 474.66)};
inline constexpr double kBunnyPartHeight[5] = {280, 290, 230, 330, 170};
inline const P kCarPiece[6] = {inPopup(110.33, 84.66), inPopup(257, 89.66), inPopup(395.33, 86.33),
                               inPopup(527, 88),       inPopup(692, 86.33), inPopup(858.66, 84.66)};
inline const P kCarSlot[6] = {inPopup(333.67, 658),    inPopup(202, 726.33), inPopup(437, 786.33),
                              inPopup(303.67, 806.33), inPopup(562, 781.33), inPopup(657, 676.33)};
inline constexpr double kCarPartHeight[6] = {160, 140, 210, 170, 240, 180};

// The part in hand hangs above the finger (anchor at its bottom centre, scale 0.6): the finger
// that puts the part's middle on the slot.
inline P fingerFor(P slot, double partHeight) {
    return {slot.x, slot.y - partHeight * 0.3};
}

struct Script : driver::BasicScript<Script> {
    Script() : BasicScript("PN_TOYS_SHOTS") {}
};

// The scene, until the first bubble has grown (Stage 0).
inline Script& openWorkshop(Script& s) {
    s.raw("scene BabyPlay_View").wait(1.6);
    return s;
}

// A bubble tapped, until its popup is open and the first tool or part is wanted.
inline Script& tapBubble(Script& s, double settle = 1.2) {
    s.tap(kBubble).wait(settle);
    return s;
}

// Teddy: patch, then needle; waits until the second bubble has grown (Stage 4).
inline Script& mendTeddy(Script& s) {
    tapBubble(s);
    s.drag(kThumb, kClothDrop).wait(2.3);
    s.drag(kThumb, kNeedleDrop).wait(10.0);
    return s;
}

inline Script& joinWire(Script& s, int n) {
    s.drag(kWireLeft[n], kWireRight[n], 0.6).wait(0.3);
    return s;
}

// Robot: three wires; waits until the third bubble has grown (Stage 6).
inline Script& mendRobot(Script& s) {
    tapBubble(s);
    for (int n = 0; n < 3; ++n) joinWire(s, n);
    s.wait(2.6);
    return s;
}

inline Script& placeBunnyPart(Script& s, int n) {
    s.drag(kBunnyPiece[n], fingerFor(kBunnySlot[n], kBunnyPartHeight[n]), 0.6).wait(0.3);
    return s;
}

inline Script& placeCarPart(Script& s, int n) {
    s.drag(kCarPiece[n], fingerFor(kCarSlot[n], kCarPartHeight[n]), 0.6).wait(0.3);
    return s;
}

// Bunny: five parts; waits until the fourth bubble has grown (Stage 8).
inline Script& mendBunny(Script& s) {
    tapBubble(s);
    for (int n = 0; n < 5; ++n) placeBunnyPart(s, n);
    s.wait(2.6);
    return s;
}

// Car: six parts; waits until the fifth bubble has grown (Stage 10).
inline Script& mendCar(Script& s) {
    tapBubble(s);
    for (int n = 0; n < 6; ++n) placeCarPart(s, n);
    s.wait(2.6);
    return s;
}

inline int stage(const json& dump) {
    return dump.at("state").at("Stage").get<int>();
}

inline int dragging(const json& dump) {
    return dump.at("state").at("Dragging").get<int>();
}

}  // namespace toys_test
