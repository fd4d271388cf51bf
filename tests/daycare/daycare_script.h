// Builds driver scripts that play the daycare through real touches at design points, from the
// main screen's play button and the level screen's first tile, task after task.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/driver_harness.h"

namespace daycare_test {

using driver::json;

struct P {
    double x, y;
};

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

class Script {
  public:
    Script& raw(const std::string& line) {
        text_ += line + "\n";
        return *this;
    }
    Script& wait(double s) { return cmd("wait %.3f", s); }
    Script& tap(P p) { return cmd("tap %.2f %.2f", p.x, p.y); }
    Script& down(P p) { return cmd("down %.2f %.2f", p.x, p.y); }
    Script& up(P p) { return cmd("up %.2f %.2f", p.x, p.y); }
    Script& move(P p) { return cmd("move %.2f %.2f", p.x, p.y); }
    // One move a frame along a straight line.
    Script& slide(P a, P b, int frames = 12) {
        for (int i = 1; i <= frames; ++i)
            move({a.x + (b.x - a.x) * i / frames, a.y + (b.y - a.y) * i / frames});
        return *this;
    }
    // Press at a, slide to b, let go.
    Script& drag(P a, P b, int frames = 12) { return down(a).slide(a, b, frames).up(b); }
    // Small ellipses round a point, one move a frame.
    Script& rub(P c, double seconds, double rx = 30, double ry = 30) {
        const int n = int(std::lround(seconds * 60));
        for (int i = 0; i < n; ++i) move({c.x + rx * std::cos(i * 0.7), c.y + ry * std::sin(i * 0.7)});
        return *this;
    }
    Script& dump(const std::string& name) { return raw("dump " + name); }
    // A screenshot, only when PN_DAYCARE_SHOTS names a directory to write them to.
    Script& shot(const std::string& name) {
        if (const char* dir = std::getenv("PN_DAYCARE_SHOTS"))
            raw("shot " + std::string(dir) + "/" + name + ".png");
        return *this;
    }
    const std::string& text() const { return text_; }

  private:
    template <class... A>
    Script& cmd(const char* fmt, A... a) {
        char b[160];
        std::snprintf(b, sizeof b, fmt, a...);
        text_ += b;
        text_ += "\n";
        return *this;
    }
    std::string text_;
};

// The loading screen, the main screen's play button and the level screen's first tile; the
// scene starts fading in and its bin rolls in for 1.5 s.
inline Script& toDaycare(Script& s) {
    return s.wait(3.5).tap(kPlay).wait(1.0).tap(kDaycareTile);
}

// --- the tasks, each ending when the next one can start ---

inline Script& binDiaper(Script& s) {
    return s.drag(kDiaper, kBinMouth).wait(2.6);
}
inline Script& cleanDiaper(Script& s) {
    return s.drag(kDiaperIcon, kDiaper).wait(1.1);
}
inline Script& fastenTabs(Script& s) {
    return s.tap(kFirstTab).wait(0.4).tap(kSecondTab).wait(1.4);
}
inline Script& tissue(Script& s) {
    return s.drag(kTrayIcon, kFace).wait(4.6);
}
// The tool taken from `icon`, then the finger put straight (no slide over the others) where its
// probe lies on each target in turn, with a small wiggle there, and let go.
inline Script& visit(Script& s, P icon, P probe, const P* targets, const std::vector<int>& order) {
    s.down(icon);
    P at = icon;
    for (int i : order) {
        at = minus(targets[i], probe);
        s.move({at.x - 4, at.y - 4}).move({at.x + 4, at.y + 4}).move(at);
    }
    return s.up(at);
}
// The spot tool over the spots in the given order (indexes into kSpots).
inline Script& spots(Script& s, const std::vector<int>& order, bool finish = true) {
    visit(s, kTrayIcon, kSpotProbe, kSpots, order);
    return finish ? s.wait(1.6) : s.wait(0.3);
}
inline Script& powder(Script& s) {
    return s.drag(kTrayIcon, kPowderFinger).wait(2.6);
}
inline Script& cutterToHand(Script& s, P finger) {
    return s.drag(kCutterIcon, finger).wait(1.7);
}
// The cutter over the nails in the given order (indexes into kNails), then let go; `finish`
// waits until the popup has closed and the next tool is in.
inline Script& cutNails(Script& s, const std::vector<int>& order, bool finish = true) {
    visit(s, kCutterIcon, kCutterProbe, kNails, order);
    return finish ? s.wait(3.2) : s.wait(0.3);
}
inline Script& oilBottle(Script& s) {
    return s.drag(kOilIcon, kBelly).wait(1.7);
}
inline Script& oilRub(Script& s) {
    return s.down(kBody).rub(kBody, 4.8).up(kBody).wait(1.2);
}
// A gauge tool from its icon, rubbed over a point for `seconds`, then let go (unless `hold`).
inline Script& gaugeTool(Script& s, P icon, P finger, double seconds, double rx = 30, double ry = 30,
                         bool hold = false) {
    s.down(icon).slide(icon, finger, 8).rub(finger, seconds, rx, ry);
    return hold ? s : s.up(finger);
}
inline Script& towel(Script& s) {
    return gaugeTool(s, kTowelIcon, kBody, 4.8).wait(1.7);
}
inline Script& dryer(Script& s) {
    return gaugeTool(s, kDryerIcon, kDryerFinger, 4.8, 60, 6).wait(1.7);
}
inline Script& comb(Script& s) {
    return gaugeTool(s, kCombIcon, kCombFinger, 4.8, 60, 6).wait(1.7);
}
inline Script& pacifier(Script& s) {
    return s.drag(kLastIcon, kMouth);
}

// Plays every task before `step` (0, 1, 21, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 or 12; any other
// value plays them all), from the main screen, and waits until that step can be played.
inline Script& playTo(Script& s, int step) {
    toDaycare(s).wait(2.0);
    const int order[] = {0, 1, 21, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int st : order) {
        if (st == step) return s;
        switch (st) {
            case 0:
                binDiaper(s);
                break;
            case 1:
                cleanDiaper(s);
                break;
            case 21:
                fastenTabs(s);
                break;
            case 2:
                tissue(s);
                break;
            case 3:
                spots(s, {0, 1, 2, 3, 4, 5});
                break;
            case 4:
                powder(s);
                break;
            case 5:
                cutterToHand(s, kRightHandFinger);
                break;
            case 6:
                cutNails(s, {0, 1, 2, 3, 4});
                cutterToHand(s, kLeftHandFinger);
                cutNails(s, {0, 1, 2, 3, 4});
                break;
            case 7:
                oilBottle(s);
                break;
            case 8:
                oilRub(s);
                break;
            case 9:
                towel(s);
                break;
            case 10:
                dryer(s);
                break;
            case 11:
                comb(s);
                break;
            case 12:
                pacifier(s);
                break;
        }
    }
    return s;
}

// --- reading the results ---

inline json member(const json& dump, const std::string& name) {
    json n = driver::node(dump, name);
    if (n.is_null()) throw std::out_of_range("no node for member " + name);
    return n;
}
inline int step(const json& dump) {
    return dump.at("state").at("Tool_Step").get<int>();
}
inline int selected(const json& dump) {
    return dump.at("state").at("Selected_Tool").get<int>();
}
inline double percent(const json& dump) {
    return member(dump, "Progress_Bar").at("percent").get<double>();
}
inline bool isParked(const json& n) {
    return n.at("pos")[0].get<double>() > 10000 || n.at("pos")[1].get<double>() > 10000;
}
inline double x(const json& n) {
    return n.at("pos")[0].get<double>();
}
inline double y(const json& n) {
    return n.at("pos")[1].get<double>();
}
inline json slot(const json& dump, const std::string& name) {
    return member(dump, "Baby").at("slots").at(name);
}

// The sounds started between two dumps (by their times), in order.
inline std::vector<std::string> soundsBetween(const driver::RunResult& r, const json& from, const json& to) {
    std::vector<std::string> out;
    const double t0 = from.at("t").get<double>(), t1 = to.at("t").get<double>();
    for (const auto& e : r.events("sound", "play")) {
        const double t = e.at("t").get<double>();
        if (t >= t0 && t < t1) out.push_back(driver::text(e, "file"));
    }
    return out;
}
inline size_t count(const std::vector<std::string>& v, const std::string& s) {
    size_t n = 0;
    for (const auto& x : v) n += x == s;
    return n;
}

}  // namespace daycare_test
