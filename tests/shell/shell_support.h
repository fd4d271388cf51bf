// Where the shell's buttons are, for scripts that play through real touches, and small helpers
// for the shell's driver tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "tests/driver_harness.h"

namespace shell_test {

using driver::json;

struct P {
    double x, y;
};

// Fixed places in the design space (centres, or a point safely inside the button).
inline constexpr P kPlay{138, 259};
inline constexpr P kPanelSetting{68, 940};
inline constexpr P kPanelBack{68, 1042};
inline constexpr P kPanelNext{480, 1040};
inline constexpr P kMiniGameBack{245, 990};  // the panel's back button inside a mini-game
inline constexpr P kLevelBack{50, 1086};
inline constexpr P kMiniBack{60, 1086};
inline constexpr P kMiniMore{60, 990};
inline constexpr P kCards[3] = {{165, 707}, {484, 707}, {313, 332}};

// Inside level button n (1..8): a little below its top centre.
inline P levelButton(int n) {
    double x = n % 2 ? 210 : 490;
    double top = 1087 - 270 * ((n - 1) / 2);
    return {x, top - 60};
}

inline std::string tap(P p) {
    char b[64];
    std::snprintf(b, sizeof b, "tap %.2f %.2f\n", p.x, p.y);
    return b;
}

// The parts of the settings popup and the exit dialog, read once from a dump with both open (their
// places depend on the popup art's size).
struct PopupLayout {
    std::map<std::string, P> at;
    P operator[](const std::string& member) const { return at.at(member); }
};

inline const PopupLayout& popupLayout() {
    static const PopupLayout layout = [] {
        PopupLayout l;
        auto r = driver::run("scene DaycareView\n" + tap(kPanelSetting) + "wait 0.7\ndump settings\n" +
                             "scene DaycareView\nkey back\ndump exit\n");
        auto take = [&](const json& d, const char* member) {
            json n = driver::node(d, member);
            if (n.is_null()) return;
            auto [x, y] = driver::centre(n);
            l.at[member] = {x, y};
        };
        if (r.named.count("settings"))
            for (auto* m : {"Close_Button", "Sound_Switch", "Music_Switch", "Home_Button", "Resume_Button",
                            "Lock_Switch"})
                take(r.dump("settings"), m);
        if (r.named.count("exit"))
            for (auto* m : {"Yes_Item", "No_Item", "More_Item"}) take(r.dump("exit"), m);
        return l;
    }();
    return layout;
}

// Scene replacements after the launch's loading screen, as "Name/transition/duration".
inline std::vector<std::string> scenes(const driver::RunResult& r) {
    auto s = r.scenes();
    if (!s.empty() && s.front() == "LoadingScreen/none/0") s.erase(s.begin());
    return s;
}

// Checks that the run ended well and prints its output when it did not.
inline void expectRan(const driver::RunResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// Index of the first trace event matching `pred` at or after `from`; -1 when none.
inline long indexOf(const driver::RunResult& r, const std::function<bool(const json&)>& pred, long from = 0) {
    for (size_t i = size_t(from); i < r.trace.size(); ++i)
        if (pred(r.trace[i])) return long(i);
    return -1;
}

inline std::function<bool(const json&)> isEvent(const std::string& ev, const std::string& op) {
    return [ev, op](const json& e) { return driver::text(e, "ev") == ev && driver::text(e, "op") == op; };
}

inline std::function<bool(const json&)> isScene(const std::string& name) {
    return
        [name](const json& e) { return driver::text(e, "ev") == "scene" && driver::text(e, "name") == name; };
}

// The host's showIconAd calls that show an icon (a width of 0 hides it).
inline std::vector<json> iconShows(const driver::RunResult& r) {
    return r.events([](const json& e) {
        return driver::text(e, "ev") == "host" && driver::text(e, "method") == "showIconAd" &&
               e["args"][2] != 0;
    });
}

}  // namespace shell_test
