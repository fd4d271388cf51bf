// Builds driver scripts that play the doctor's check-up through real touches at design points:
// where each tool is picked up and where the finger has to go for its hit point to land.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/driver_harness.h"

namespace doctor_test {

// The harness's points, script builder and dump readers.
using namespace driver;

// Picks.
inline constexpr P kBabySeated{233, 700};
inline constexpr P kBabyOnScale{432, 300};
inline constexpr P kEarIcon{404, 355};
inline constexpr P kDropIcon{401, 383};
inline constexpr P kBottleOverA{368.64, 1050};
inline constexpr P kBottleOverB{233.81, 1050};
inline constexpr P kSprayIcon{401, 383};
inline constexpr P kChestIcon{395, 375};
inline constexpr P kThermoIcon{387, 348};
inline constexpr P kMiddleMedicine{354, 351};
inline constexpr P kTopMedicine{447, 382};
inline constexpr P kBottomMedicine{371, 312};
inline constexpr P kSyrupIcon{330, 408};
inline constexpr P kSyrupBottle{517, 750};
inline constexpr P kSpoon{529, 768};

// Drops (the finger). The baby is held where it was touched, and its seat has to reach the scale
// (its target at (428, 194)) and then its chair (219, 618).
inline constexpr P kOnScale{428, 344};       // taken at kBabySeated, 150 above its seat
inline constexpr P kBackToRug{218.36, 797};  // taken at kBabyOnScale, 179 above its seat
inline constexpr P kEarDrop{425, 902};       // the scope's hit point is 70 left of the finger
inline constexpr P kEyeA{299, 898};
inline constexpr P kEyeB{171, 903};
inline constexpr P kFace{239, 822};
inline constexpr P kChest{240, 727};
inline constexpr P kThermoDrop{382, 827};  // hit point 150 left of the finger
inline constexpr P kMouth{232, 827};
inline constexpr P kSpoonDrop{282, 827};  // hit point 50 left of the finger

struct Script : driver::BasicScript<Script> {
    Script() : BasicScript("PN_DOCTOR_SHOTS") {}
    // Taps over the whole germs popup, row by row, `passes` times: the germs crawl about, so a
    // child taps everywhere until they are gone.
    Script& tapAcrossPopup(int passes) {
        for (int k = 0; k < passes; ++k)
            for (double y = 300 + 11 * k; y <= 840; y += 36)
                for (double x = 50 + 13 * k; x <= 590; x += 36) tap({x, y});
        return *this;
    }
};

// The check-up from the scene's start to the spray, each task waited out.
inline Script& upToTheSpray(Script& s) {
    s.raw("scene DoctorView").wait(1.2);
    s.drag(kBabySeated, kOnScale, 0.6).wait(2.0);
    s.drag(kBabyOnScale, kBackToRug, 0.6).wait(2.5);
    s.drag(kEarIcon, kEarDrop, 0.6).wait(4.5);
    s.drag(kDropIcon, kEyeA, 0.6).wait(0.8).tap(kBottleOverA).wait(2.2);
    s.drag(kDropIcon, kEyeB, 0.6).wait(0.8).tap(kBottleOverB).wait(3.6);
    return s;
}

}  // namespace doctor_test
