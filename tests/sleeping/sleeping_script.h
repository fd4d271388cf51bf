// Builds driver scripts that play the bedtime scene through real touches at design points, and
// reads the dumps and the trace they leave.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/driver_harness.h"

namespace sleeping_test {

// The harness's points, script builder and dump readers.
using namespace driver;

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

struct Script : driver::BasicScript<Script> {
    Script() : BasicScript("PN_SLEEPING_SHOTS") {}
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

namespace sleeping_test {

// From the room to the last step: toys, mosquitoes (at the points of mosquitoTargets()), sheet,
// curtain, teddy, pacifier, quilt and radio; the lamp waits when it ends (Tool_Step 8).
inline Script& toTheLamp(Script& s, const std::vector<P>& mosquitoes) {
    openRoom(s);
    tidyToys(s);
    swatMosquitoes(s, mosquitoes).wait(0.9);
    s.drag(kSheetIcon, kSheetDrop, 0.5).wait(1.8);
    for (int i = 0; i < 5; ++i) s.tap(kCurtain).wait(0.4);
    s.wait(1.2).drag(kTeddyIcon, kTeddyDrop, 0.5).wait(1.8);
    s.drag(kPacifierIcon, kPacifierDrop, 0.5).wait(0.8);
    for (int i = 0; i < 3; ++i) s.tap(kQuilt).wait(0.4);
    s.tap(kRadio).wait(0.4);
    return s;
}

}  // namespace sleeping_test
