// Builds driver scripts that play the kitchen through real touches at design points: where each
// tool is taken, where the finger must be for the tool's probe to meet its target, and the
// sequences each task starts (the waits are a little longer than they run).
#pragma once

#include <string>

#include "tests/driver_harness.h"

namespace feeding_test {

using namespace driver;

// The tools where they wait, and where the finger drops them (probe = finger + the tool's offset).
inline constexpr P kPlay{138, 259};
inline constexpr P kFeedingTile{490, 1027};
inline constexpr P kBib{390, 176}, kBibDrop{329, 553};  // probe at the finger, on the mouth marker
// The egg, the jug, the salt and the spoon go to the bowl itself (its marker at (327, 430)).
inline constexpr P kEgg{369, 199}, kEggDrop{327, 430};       // probe at the finger
inline constexpr P kJug{500, 270}, kJugDrop{477, 430};       // the spout 150 left of the finger
inline constexpr P kSalt{372, 182}, kSaltDrop{347, 400};     // probe 20 left, 30 up
inline constexpr P kSpoon{470, 225}, kSpoonDrop{467, 470};   // probe 140 left, 40 down
inline constexpr P kStir{469, 523};                          // probe on the stirring marker (329, 483)
inline constexpr P kDoor{158, 547}, kDoorShut{211, 400};     // inside the door's tap areas
inline constexpr P kTrayPlace{466, 193}, kInOven{197, 516};  // the bowl on the tray's place, in the oven
inline constexpr P kOvenSwitch{430, 622}, kDoorAgain{226, 489}, kOvenBowl{194, 516};
inline constexpr P kFanSwitch{470, 439};
inline constexpr P kDip{470, 506};                                // spoon probe on the food (330, 466)
inline constexpr P kDippedEgg{440, 540}, kDippedFruit{440, 560};  // the spoon resting in the bowl
inline constexpr P kMouth{471, 695};                              // spoon probe on the mouth (331, 655)
inline constexpr P kTowel{393, 179}, kFace{335, 615};             // the towel covers the three smears
inline constexpr P kKnife{421, 160};
inline constexpr P kPieces[4] = {{270, 414}, {168, 421}, {366, 410}, {466, 419}};
inline constexpr P kFruitBowl{449, 251};
inline constexpr P kPlate{316, 403}, kBanana{331, 528};
inline constexpr P kSlices[2] = {{262, 404}, {420, 399}};
inline constexpr P kBlender{535, 520}, kBlenderDrop{330, 843}, kBlenderButton{331, 858};

// A cutting guide: where the finger brings the knife's probe onto the guide's marker (coming up
// from the knife's place), and the finger heights on either side of the pull's limit.
struct Cut {
    P onGuide;
    double shortOf, past;
};
inline constexpr Cut kAppleCut{{348, 300}, 251, 249};   // reference 360, limit 110
inline constexpr Cut kRightCut{{441, 300}, 274, 272};   // 357, 84
inline constexpr Cut kLeftCut{{253, 310}, 275, 273};    // 349, 75
inline constexpr Cut kBananaCut{{355, 290}, 261, 259};  // 318, 58

struct Script : driver::BasicScript<Script> {
    Script() : BasicScript("PN_FEEDING_SHOTS") {}

    // From the main screen: the play button, the feeding tile (offline: a 1 s fade), the tray in.
    Script& fromTheLevelTile() { return wait(3.5).tap(kPlay).wait(1.5).tap(kFeedingTile).wait(2.2); }
    // Straight into the scene, until the tray has brought the bib.
    Script& open() { return scene("EatingView").wait(1.1); }

    Script& bibOn() { return drag(kBib, kBibDrop).wait(2.8); }
    Script& crackEgg() { return drag(kEgg, kEggDrop).wait(2.5); }
    Script& pourWater() { return drag(kJug, kJugDrop).wait(4.7); }
    Script& shakeSalt() { return drag(kSalt, kSaltDrop).wait(3.7); }
    Script& spoonIn() { return drag(kSpoon, kSpoonDrop).wait(0.2); }
    Script& stir() { return down(kStir).rub(kStir, 1.3, 20).up(kStir).wait(3.2); }
    Script& eggBowl() { return bibOn().crackEgg().pourWater().shakeSalt().spoonIn().stir(); }

    Script& openDoor(P at = kDoor) { return tap(at).wait(1.4); }
    Script& bowlIn() { return drag(kTrayPlace, kInOven).wait(0.4); }
    Script& shutDoor() { return tap(kDoorShut).wait(1.4); }
    Script& bake() { return tap(kOvenSwitch).wait(5.3); }
    Script& switchOff() { return tap(kOvenSwitch).wait(0.2); }
    Script& bowlOut() { return drag(kOvenBowl, kTrayPlace).wait(3.3); }
    Script& oven() {
        return openDoor().bowlIn().shutDoor().bake().switchOff().openDoor(kDoorAgain).bowlOut();
    }
    Script& fanOn() { return tap(kFanSwitch).wait(3.2); }
    Script& fanOff() { return tap(kFanSwitch).wait(3.8); }

    Script& dip() { return drag(kSpoon, kDip).wait(0.3); }
    Script& bite(P from) { return drag(from, kMouth).wait(1.9); }
    // Five spoonfuls; the last one sends the bowl away and brings the towel.
    Script& feed(P dipped) {
        dip();
        for (int i = 0; i < 5; ++i) bite(dipped);
        return wait(1.5);
    }
    Script& wipe() { return down(kTowel).slide(kTowel, kFace, 20).rub(kFace, 1.3, 10).up(kFace).wait(3.0); }
    Script& eggCourse() { return eggBowl().oven().fanOn().fanOff().feed(kDippedEgg).wipe(); }

    // The knife taken from its place, brought up onto a guide, then pulled down past the limit.
    Script& cut(const Cut& c) {
        down(kKnife).slide(kKnife, c.onGuide, 20);
        const P past{c.onGuide.x, c.past - 10};
        return slide(c.onGuide, past, 8).up(past).wait(0.8);
    }
    Script& appleCuts() { return cut(kAppleCut).cut(kRightCut).cut(kLeftCut).wait(0.5); }
    Script& quarters() {
        for (const P& p : kPieces) drag(p, kFruitBowl).wait(0.3);
        return wait(1.3);
    }
    Script& peel() {
        tap(kPlate).wait(0.3);
        for (int i = 0; i < 4; ++i) tap(kBanana).wait(0.3);
        return wait(1.2);
    }
    Script& bananaCut() { return cut(kBananaCut).wait(0.5); }
    Script& slices() { return drag(kSlices[0], kFruitBowl).wait(0.3).drag(kSlices[1], kFruitBowl).wait(1.3); }
    Script& blenderOn() { return drag(kBlender, kBlenderDrop).wait(0.3); }
    Script& blend() { return tap(kBlenderButton).wait(8.8); }
    Script& fruitCourse() {
        return appleCuts()
            .quarters()
            .peel()
            .bananaCut()
            .slices()
            .blenderOn()
            .blend()
            .feed(kDippedFruit)
            .wipe();
    }
};

// A scene member's opacity and position in a dump.
inline int opacity(const json& dump, const std::string& name) {
    return member(dump, name).at("opacity").get<int>();
}
inline P posOf(const json& dump, const std::string& name) {
    return pos(member(dump, name));
}

}  // namespace feeding_test
