// Where the balloons of the balloon pop are at any frame, and driver scripts that tap them through
// real touches. The scene's clock starts with its first frame: after `scene BaloonPopView` (or the
// tap on the mini-game card that leads there) one frame of the game has run.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/driver_harness.h"

namespace balloon_test {

using driver::json;
using driver::plays;

enum class Set { Slow, Fast };

struct Column {
    double x, rest, top, rise;
};

// Balloon n (1..7) of each set: its column and flight, and the second of the 7 s cycle it takes off.
inline Column column(Set s, int n) {
    static const double slowX[7] = {320, 230, 200, 220, 420, 310, 350};
    static const double fastX[7] = {540, 490, 410, 450, 500, 180, 100};
    return s == Set::Slow ? Column{slowX[n - 1], -500, 1400, 5.0} : Column{fastX[n - 1], -400, 1500, 4.0};
}
inline int launchSecond(Set s, int n) {
    static const int slow[7] = {3, 0, 4, 1, 5, 2, 6};  // slow 2 at 0, slow 4 at 1, ...
    static const int fast[7] = {0, 4, 1, 5, 2, 6, 3};  // fast 1 at 0, fast 3 at 1, ...
    return s == Set::Slow ? slow[n - 1] : fast[n - 1];
}

// The balloon's y after `frames` frames of the game.
inline double balloonY(Set s, int n, int frames) {
    const Column c = column(s, n);
    const double t = frames / 60.0 - launchSecond(s, n);
    if (t < 0) return c.rest;
    const double since = std::fmod(t, 7.0);
    if (since >= c.rise) return c.rest;
    return c.rest + (c.top - c.rest) * since / c.rise;
}

// Balloons are drawn at scale 0.4 with the knot and string below the body: the body's centre is
// 33.6 points above the node's position.
inline constexpr double kBodyAbove = 33.6;

// A script with the game's frame count kept alongside.
struct Script : driver::BasicScript<Script> {
    // Starts the game from the mini-game selection (offline: straight in, fade 1 s); its clock
    // starts with the tap on the card.
    Script& fromSelection() {
        raw("scene MiniLevelScreen").wait(2.6).tap(313, 332);
        return restartClock(1);
    }
    Script& start() { return scene("BaloonPopView"); }
    Script& untilSecond(double s) { return at(s); }
    // Taps the body of balloon n where it is when the touch arrives (before the frame's actions).
    Script& tapBalloon(Set s, int n) { return tap(column(s, n).x, balloonY(s, n, frames()) + kBodyAbove); }
};

inline std::string balloonMember(Set s, int n) {
    return std::string(s == Set::Slow ? "Slow_Balloons[" : "Fast_Balloons[") + std::to_string(n - 1) + "]";
}
inline json balloon(const json& dump, Set s, int n) {
    return driver::node(dump, balloonMember(s, n));
}
inline int score(const json& dump) {
    return dump["state"]["Score"].get<int>();
}

}  // namespace balloon_test
