// Builds driver scripts that play the dress-up room through real taps at design points: where
// the category tiles sit on the bottom shelf and where the item cards sit in a side panel once
// its opening scroll has ended.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/driver_harness.h"

namespace dressup_test {

// The harness's points, script builder and dump readers.
using namespace driver;

// The shelf's tiles are on one row; the list shows its left end after the opening.
inline constexpr double kShelfY = 128.4;
// Category k (1 .. 6) with the shelf at its left end: tiles 1 to 3 are in view.
inline P tileAtLeftEnd(int k) {
    return {202.8 + 162.0 * (k - 1), kShelfY};
}
// The shelf dragged 450 points to the left (container at -750): tiles 4 to 6 are in view.
inline constexpr double kShelfDrag = 450;
inline P tileAfterDrag(int k) {
    return {202.8 + 162.0 * (k - 1) - kShelfDrag, kShelfY};
}
// Item i of category k in its side panel once the panel's list has scrolled to its top: items
// 6 to 10 of the first three categories, all five of the others.
inline P itemCard(int k, int i) {
    return {555, k <= 3 ? 120.0 * i - 323 : 120.0 * i + 199};
}
// The settings panel's buttons.
inline constexpr P kSettingButton{68.02, 940.77};
inline constexpr P kBackButton{68.02, 1042.28};
inline constexpr P kNextButton{480, 1040};

// From a category tap to the end of its side panel's opening scroll.
inline constexpr double kPanelDemo = 3.2;
// From the scene's start to the end of the shelf's opening scroll.
inline constexpr double kOpening = 3.2;

struct Script : driver::BasicScript<Script> {
    Script() : BasicScript("PN_DRESSUP_SHOTS") {}
    // Opens category k's panel with a tap on its tile and waits for the panel's opening scroll.
    Script& category(P tile) { return tap(tile).wait(kPanelDemo); }
    // Puts an item on and lets its praise pass.
    Script& item(int k, int i) { return tap(itemCard(k, i)).wait(0.3); }
};

// The scene with its opening played out: the shelf in place, taps accepted.
inline Script opened() {
    Script s;
    s.raw("scene DressupView").wait(kOpening);
    return s;
}

// The shelf dragged so that tiles 4 to 6 are in view.
inline Script& shelfToTheRight(Script& s) {
    return s.slowDrag({600, kShelfY}, {600 - kShelfDrag, kShelfY}).wait(0.2);
}

inline json slots(const json& dump) {
    return member(dump, "Baby").at("slots");
}

// The attachments shown in the numbered slots of a family ("Dress_%d" with n slots), by number.
inline std::vector<int> worn(const json& dump, const std::string& family, int n) {
    std::vector<int> out;
    const json s = slots(dump);
    for (int j = 1; j <= n; ++j) {
        const std::string slot = family + "_" + std::to_string(j);
        if (s.contains(slot) && s[slot].is_string() && s[slot] == slot) out.push_back(j);
    }
    return out;
}

inline std::vector<bool> done(const json& dump) {
    return dump.at("state").at("Category_Done").get<std::vector<bool>>();
}

}  // namespace dressup_test
