// Builds driver scripts that play the bath through real touches at design points: where each
// tool is picked up, where it has to go, and rubbing strokes over a target.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/driver_harness.h"

namespace bath_test {

using driver::json;

struct P {
    double x, y;
};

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

class Script {
  public:
    Script& raw(const std::string& line) {
        text_ += line + "\n";
        return *this;
    }
    Script& wait(double s) { return cmd("wait %.3f", s); }
    Script& tap(P p) { return cmd("tap %.2f %.2f", p.x, p.y); }
    Script& drag(P a, P b, double s) { return cmd("drag %.2f %.2f %.2f %.2f %.3f", a.x, a.y, b.x, b.y, s); }
    Script& down(P p) { return cmd("down %.2f %.2f", p.x, p.y); }
    Script& up(P p) { return cmd("up %.2f %.2f", p.x, p.y); }
    Script& move(P p) { return cmd("move %.2f %.2f", p.x, p.y); }
    // One move a frame along a straight line.
    Script& slide(P a, P b, int frames) {
        for (int i = 1; i <= frames; ++i)
            move({a.x + (b.x - a.x) * i / frames, a.y + (b.y - a.y) * i / frames});
        return *this;
    }
    // Small circles round a point, one move a frame, for `seconds`.
    Script& rub(P c, double seconds, double radius = 12) {
        const int n = int(std::lround(seconds * 60));
        for (int i = 0; i < n; ++i) {
            const double a = i * 0.7;
            move({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
        }
        return *this;
    }
    Script& dump(const std::string& name) { return raw("dump " + name); }
    // A screenshot, only when PN_BATH_SHOTS names a directory to write them to.
    Script& shot(const std::string& name) {
        if (const char* dir = std::getenv("PN_BATH_SHOTS"))
            raw("shot " + std::string(dir) + "/" + name + ".png");
        return *this;
    }
    const std::string& text() const { return text_; }

  private:
    template <class... A>
    Script& cmd(const char* fmt, A... a) {
        char b[160];
        std::snprintf(b, sizeof b, fmt, a...);
        return raw(b);
    }
    std::string text_;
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

// The dump node held by a scene member, or null json.
inline json member(const json& dump, const std::string& name) {
    return driver::node(dump, name);
}

inline int step(const json& dump) {
    return dump.at("state").at("Tool_Step").get<int>();
}

inline bool isParked(const json& node) {
    return node.at("pos")[0].get<double>() >= 1e7;
}

// Plays of a sound effect in the trace.
inline size_t plays(const driver::RunResult& r, const std::string& file) {
    return r
        .events([&](const json& e) {
            return driver::text(e, "ev") == "sound" && driver::text(e, "op") == "play" &&
                   driver::text(e, "file") == file;
        })
        .size();
}

}  // namespace bath_test
