// Builds driver scripts that play the daycare through real touches at design points, from the
// main screen's play button and the level screen's first tile, task after task, and reads what
// they did.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/driver_harness.h"

namespace daycare_test {

using driver::count;
using driver::isParked;
using driver::json;
using driver::member;
using driver::P;
using driver::plays;
using driver::pos;
using driver::soundsBetween;
using driver::step;

inline constexpr P kPlay{138, 259};
inline constexpr P kDaycareTile{210, 1027};
inline constexpr P kNext{480, 1040};

// The tray's icons in view.
inline constexpr P kDiaperIcon{396, 225};
inline constexpr P kTrayIcon{387, 248};  // tissue, spot tool and powder
inline constexpr P kCutterIcon{403, 259};
inline constexpr P kOilIcon{393, 289};
inline constexpr P kTowelIcon{391, 243};
inline constexpr P kDryerIcon{384, 249};
inline constexpr P kCombIcon{408, 247};
inline constexpr P kLastIcon{384, 249};

// Targets, and where the finger has to be for the tool's hit point to meet them.
inline constexpr P kDiaper{332, 438};
inline constexpr P kBinMouth{110, 327};
inline constexpr P kFirstTab{248, 492};
inline constexpr P kSecondTab{419, 495};
inline constexpr P kFace{328, 682};
inline constexpr P kSpots[6] = {{312, 539}, {255, 647}, {393, 635}, {350, 511}, {329, 613}, {330, 711}};
inline constexpr P kSpotProbe{-120, -70};
inline constexpr P kPowderFinger{443, 581};     // probe 110 left of and 50 below the finger
inline constexpr P kRightHandFinger{630, 534};  // cutter probe (-135, -20) on the right hand
inline constexpr P kLeftHandFinger{314, 518};   // and on the left one
inline constexpr P kNails[5] = {{187, 471}, {339, 483}, {405, 532}, {410, 597}, {378, 709}};
inline constexpr P kCutterProbe{-135, -20};
inline constexpr P kBelly{343, 538};
inline constexpr P kBody{344, 640};         // inside the body's rectangle
inline constexpr P kOffBody{200, 300};      // outside it
inline constexpr P kDryerFinger{476, 778};  // probe (-140, +60) on the hair band
inline constexpr P kCombFinger{416, 778};   // probe (-80, +60) on the hair band
inline constexpr P kMouth{328, 647};

inline P minus(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}

struct Script : driver::BasicScript<Script> {
    Script() : BasicScript("PN_DAYCARE_SHOTS") {}

    // Press at a, one move a frame to b, let go.
    Script& press(P a, P b, int frames = 12) { return down(a).slide(a, b, frames).up(b); }
    // Small ellipses round a point, one move a frame.
    Script& ellipse(P c, double seconds, double rx = 30, double ry = 30) {
        const int n = int(std::lround(seconds * 60));
        for (int i = 0; i < n; ++i) move({c.x + rx * std::cos(i * 0.7), c.y + ry * std::sin(i * 0.7)});
        return *this;
    }

    // The loading screen, the main screen's play button and the level screen's first tile; the
    // scene starts fading in and its bin rolls in for 1.5 s.
    Script& toDaycare() { return wait(3.5).tap(kPlay).wait(1.0).tap(kDaycareTile); }

    // --- the tasks, each ending when the next one can start ---
    Script& binDiaper() { return press(kDiaper, kBinMouth).wait(2.6); }
    Script& cleanDiaper() { return press(kDiaperIcon, kDiaper).wait(1.1); }
    Script& fastenTabs() { return tap(kFirstTab).wait(0.4).tap(kSecondTab).wait(1.4); }
    Script& tissue() { return press(kTrayIcon, kFace).wait(4.6); }
    // The tool taken from `icon`, then the finger put straight (no slide over the others) where its
    // probe lies on each target in turn, with a small wiggle there, and let go.
    Script& visit(P icon, P probe, const P* targets, const std::vector<int>& order) {
        down(icon);
        P at = icon;
        for (int i : order) {
            at = minus(targets[i], probe);
            move({at.x - 4, at.y - 4}).move({at.x + 4, at.y + 4}).move(at);
        }
        return up(at);
    }
    // The spot tool over the spots in the given order (indexes into kSpots).
    Script& spots(const std::vector<int>& order, bool finish = true) {
        return visit(kTrayIcon, kSpotProbe, kSpots, order).wait(finish ? 1.6 : 0.3);
    }
    Script& powder() { return press(kTrayIcon, kPowderFinger).wait(2.6); }
    Script& cutterToHand(P finger) { return press(kCutterIcon, finger).wait(1.7); }
    // The cutter over the nails in the given order (indexes into kNails); `finish` waits until the
    // popup has closed and the next tool is in.
    Script& cutNails(const std::vector<int>& order, bool finish = true) {
        return visit(kCutterIcon, kCutterProbe, kNails, order).wait(finish ? 3.2 : 0.3);
    }
    Script& oilBottle() { return press(kOilIcon, kBelly).wait(1.7); }
    Script& oilRub() { return down(kBody).ellipse(kBody, 4.8).up(kBody).wait(1.2); }
    // A gauge tool from its icon, rubbed over a point for `seconds`, then let go (unless `hold`).
    Script& gaugeTool(P icon, P finger, double seconds, double rx = 30, double ry = 30, bool hold = false) {
        down(icon).slide(icon, finger, 8).ellipse(finger, seconds, rx, ry);
        return hold ? *this : up(finger);
    }
    Script& towel() { return gaugeTool(kTowelIcon, kBody, 4.8).wait(1.7); }
    Script& dryer() { return gaugeTool(kDryerIcon, kDryerFinger, 4.8, 60, 6).wait(1.7); }
    Script& comb() { return gaugeTool(kCombIcon, kCombFinger, 4.8, 60, 6).wait(1.7); }
    Script& pacifier() { return press(kLastIcon, kMouth); }

    // Plays every task before `step` (0, 1, 21, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 or 12; any other
    // value plays them all), from the main screen, and waits until that step can be played.
    Script& playTo(int step) {
        toDaycare().wait(2.0);
        for (int st : {0, 1, 21, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
            if (st == step) return *this;
            switch (st) {
                case 0:
                    binDiaper();
                    break;
                case 1:
                    cleanDiaper();
                    break;
                case 21:
                    fastenTabs();
                    break;
                case 2:
                    tissue();
                    break;
                case 3:
                    spots({0, 1, 2, 3, 4, 5});
                    break;
                case 4:
                    powder();
                    break;
                case 5:
                    cutterToHand(kRightHandFinger);
                    break;
                case 6:
                    cutNails({0, 1, 2, 3, 4}).cutterToHand(kLeftHandFinger).cutNails({0, 1, 2, 3, 4});
                    break;
                case 7:
                    oilBottle();
                    break;
                case 8:
                    oilRub();
                    break;
                case 9:
                    towel();
                    break;
                case 10:
                    dryer();
                    break;
                case 11:
                    comb();
                    break;
                case 12:
                    pacifier();
                    break;
            }
        }
        return *this;
    }
};

// Runs a script in strict-asset mode; the run has to end cleanly.
inline driver::RunResult play(const Script& s) {
    auto r = driver::run(s.text(), driver::RunOptions().withArg("--strict-assets"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r;
}

// --- reading the results ---

inline int selected(const json& dump) {
    return driver::stateInt(dump, "Selected_Tool");
}
inline double percent(const json& dump) {
    return member(dump, "Progress_Bar").at("percent").get<double>();
}
inline double scale(const json& n) {
    return n.at("scale")[0].get<double>();
}
inline json slot(const json& dump, const std::string& name) {
    return member(dump, "Baby").at("slots").at(name);
}

}  // namespace daycare_test
