// Builds driver scripts that play the bath through real touches at design points: where each
// tool is picked up, where it has to go, and rubbing strokes over a target.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/driver_harness.h"

namespace bath_test {

// The harness's points, script builder and dump readers.
using namespace driver;

// Where the child touches each tool in the panel (the hint hand's fingertip: 50 points right of
// and below the hint's start point).
inline constexpr P kTapKnob{593, 618};
inline constexpr P kDuck{474, 294};
inline constexpr P kBasket{399, 193};
inline constexpr P kSoap{457, 199};
inline constexpr P kShower{426, 194};
inline constexpr P kShampoo{469, 268};
inline constexpr P kShowerAgain{426, 203};
inline constexpr P kFrog{473, 235};

// Where the finger has to be for the tool's hit point to land on the target.
inline constexpr P kDuckDrop{325, 401};        // hit point at the finger
inline constexpr P kBasketDrop{415, 401};      // hit point 90 to the left of the finger
inline constexpr P kSoapRub{328, 721};         // hit point at the finger
inline constexpr P kShowerRub{348, 671};       // hit point 20 left of and 50 above the finger
inline constexpr P kShampooDrop{368, 888};     // the same offset
inline constexpr P kFingerRub{338, 936};       // the finger itself
inline constexpr P kShowerAgainRub{358, 886};  // shower offset again
inline constexpr P kFrogDrop{326, 450};        // hit point at the finger

struct Script : driver::BasicScript<Script> {
    Script() : BasicScript("PN_BATH_SHOTS") {}
};

// The opening: the scene, the tap, and the water rising until the duck is in the panel.
inline Script& openBath(Script& s) {
    s.raw("scene BathView").tap(kTapKnob).wait(8.0);
    return s;
}

inline Script& floatTheDuck(Script& s) {
    s.drag(kDuck, kDuckDrop, 0.6).wait(11.0);
    return s;
}

inline Script& dropTheFlowers(Script& s) {
    s.drag(kBasket, kBasketDrop, 0.6).wait(3.5);
    return s;
}

// A gauge tool: picked up, brought to its spot, rubbed there, let go.
inline Script& rubWith(Script& s, P pick, P spot, double seconds, const std::string& pickedDump = "") {
    s.down(pick);
    if (!pickedDump.empty()) s.dump(pickedDump);
    s.slide(pick, spot, 20).rub(spot, seconds).up(spot);
    return s;
}

}  // namespace bath_test
