// Builds driver scripts that play the bedtime scene through real touches at design points, and
// reads the dumps and the trace they leave.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/driver_harness.h"

namespace sleeping_test {

using driver::json;

struct P {
    double x, y;
};

// Where the toys lie, and a point over the basket where a dragged toy meets its zone.
inline const std::vector<P> kToyPlaces = {{153, 696}, {357, 500}, {139, 437}, {369, 403},
                                          {325, 298}, {116, 292}, {260, 516}};
inline constexpr P kBasket{557, 600};
// Tray icons, and where each tool has to be brought.
inline constexpr P kSheetIcon{390, 339};
inline constexpr P kSheetDrop{212, 213};
inline constexpr P kTeddyIcon{367, 343};
inline constexpr P kTeddyDrop{104, 684};
inline constexpr P kPacifierIcon{399, 337};
inline constexpr P kPacifierDrop{241, 459};
// Things to tap.
inline constexpr P kCurtain{450, 1050};
inline constexpr P kQuilt{222, 250};
inline constexpr P kRadio{596, 837};
inline constexpr P kLamp{233, 1040};

class Script {
  public:
    Script& raw(const std::string& line) {
        text_ += line + "\n";
        return *this;
    }
    Script& wait(double s) { return cmd("wait %.3f", s); }
    Script& frames(int n) { return cmd("frames %d", n); }
    Script& tap(P p) { return cmd("tap %.2f %.2f", p.x, p.y); }
    Script& drag(P a, P b, double s) { return cmd("drag %.2f %.2f %.2f %.2f %.3f", a.x, a.y, b.x, b.y, s); }
    Script& dump(const std::string& name) { return raw("dump " + name); }
    // A screenshot, only when PN_SLEEPING_SHOTS names a directory to write them to.
    Script& shot(const std::string& name) {
        if (const char* dir = std::getenv("PN_SLEEPING_SHOTS"))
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

// The scene, and the basket sliding in (the first task starts after 1 s).
inline Script& openRoom(Script& s) {
    s.raw("scene SleepingView").wait(1.1);
    return s;
}

// Every toy into the basket, one after another; the mosquitoes are out when it ends.
inline Script& tidyToys(Script& s) {
    for (const P& toy : kToyPlaces) s.drag(toy, kBasket, 0.5).wait(0.4);
    s.wait(0.6);
    return s;
}

inline json member(const json& dump, const std::string& name) {
    return driver::node(dump, name);
}

inline int step(const json& dump) {
    return dump.at("state").at("Tool_Step").get<int>();
}

inline int stateInt(const json& dump, const char* name) {
    return dump.at("state").at(name).get<int>();
}

inline bool isParked(const json& node) {
    return node.at("pos")[0].get<double>() >= 1e7;
}

inline P pos(const json& node) {
    return {node.at("pos")[0].get<double>(), node.at("pos")[1].get<double>()};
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

// The mosquitoes fly on fixed paths, so a first run tells where each one will be when the child
// reaches for it: after the toys, mosquito k is swatted at dump "m<k>", one every 1.3 s.
constexpr double kSwatGap = 1.3;

inline std::vector<P> mosquitoTargets() {
    Script s;
    openRoom(s);
    tidyToys(s);
    for (int k = 0; k < 3; ++k) s.dump("m" + std::to_string(k)).frames(2).wait(kSwatGap);
    auto r = driver::run(s.text());
    std::vector<P> out;
    for (int k = 0; k < 3; ++k) {
        if (!r.named.count("m" + std::to_string(k))) return {};
        out.push_back(pos(member(r.dump("m" + std::to_string(k)), "Mosquitoes[" + std::to_string(k) + "]")));
    }
    return out;
}

// Swats the three mosquitoes at the points found by mosquitoTargets().
inline Script& swatMosquitoes(Script& s, const std::vector<P>& at) {
    for (const P& p : at) s.tap(p).wait(kSwatGap);
    return s;
}

}  // namespace sleeping_test
