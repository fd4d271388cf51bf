/*
 * Supplies the settings by which the activity scenes differ and finds them by activity. The rows
 * sit in one constant vector, and both accessors hand out access to that same data, so callers
 * share rows and own none. A lookup scans the rows in order; a miss yields null and is logged once
 * per activity, however often it is repeated.
 */
#include "kit/kit_config.h"

#include <set>

#include "app/globals.h"
#include "engine/log.h"

namespace {

using namespace baby_anim;

// Each row stores the address of a panel global, not its value, so the table can be built before
// any panel exists and a reader sees whatever panel is current. The vectors inside the rows are
// filled during static initialisation, so lookups belong after program start, not in another
// file's static initialiser. Designated fields must keep the order in which KitConfig declares
// them, or the row does not compile.
const std::vector<KitConfig> kKitTable = {
    {.activity = Activity::Daycare,
     .scene = "DaycareView",
     .panel = &V1,
     .panelName = "V1",
     .babyScene = BabyScene::Daycare,
     .particleZ = 500,
     .tapHintScale = 0.4f,
     .gaugeInSound = "PanelIn.mp3",
     .gaugeOutSound = "PanelOut.mp3",
     .gaugeWhileHeld = true,
     .moodOutfit = BabyOutfit::Bare},
    {.activity = Activity::Feeding,
     .scene = "EatingView",
     .panel = &V2,
     .panelName = "V2",
     .babyScene = BabyScene::Feeding,
     .hitTipName = "Drag_Probe",
     .targetZoneName = "Target_Marker",
     .gaugeInSound = "tools_comes.mp3",
     .gaugeOutSound = "tool_fly_back.mp3",
     .moodOutfit = BabyOutfit::Feeding},
    {.activity = Activity::Bath,
     .scene = "BathView",
     .panel = &V3,
     .panelName = "V3",
     .babyScene = BabyScene::Bath,
     .praiseExcellent = "excellent.mp3",
     .gaugeInSound = "tools_comes.mp3",
     .gaugeOutSound = "tool_fly_back.mp3",
     .idleAnimations = {kNormalStill},
     .clapping = true},
    {.activity = Activity::Doctor,
     .scene = "DoctorView",
     .panel = &V4,
     .panelName = "V4",
     .babyScene = BabyScene::Doctor,
     .busyOnPick = true,
     .hitScale = 3,
     .idleAnimations = {kNormal},
     .pleasedAnimation = kHappy,
     .displeasedAnimation = kSad},
    {.activity = Activity::Sleeping,
     .scene = "SleepingView",
     .panel = &V5,
     .panelName = "V5",
     .babyScene = BabyScene::Sleeping,
     .busyOnPick = true,
     .completeBurstAt = pn::Vec2(520, 580),  // beside the sleeping face, not on it
     .hitScale = 3,
     .idleAnimations = {kNormalStill}},
    // Taps on scroll lists; its touch-began must see touches on the panel's buttons under an open
    // overlay too.
    {.activity = Activity::Dressup,
     .scene = "DressupView",
     .panel = &V6,
     .panelName = "V6",
     .babyScene = BabyScene::Dressup,
     .overlayGuard = {.began = false},
     .tapSound = false,
     .idleAnimations = {kHappy, kHappyArmsUp},
     .idleOutfit = BabyOutfit::Bare,
     .idleRepeatAfter = 3,
     .moodOutfit = BabyOutfit::Bare},
    // A drag already under way when an overlay opens keeps following the finger and ends normally.
    {.activity = Activity::ToyWorkshop,
     .scene = "BabyPlay_View",
     .panel = &V11,
     .panelName = "V11",
     .babyScene = BabyScene::ToyWorkshop,
     .setsMusicVolume = false,
     .touchOneByOne = true,
     .overlayGuard = {.moved = false, .ended = false},
     .tapHidesHint = true,
     .praiseExcellent = "excellent.mp3",
     .toolCompleteSound = false,
     .particleScaled = false,
     .idleAnimations = {kHappy},
     .pleasedAnimation = kHappy,
     .clapping = true,
     .clappingReturnAfter = 3},
};

}  // namespace

const KitConfig* kitConfigFor(Activity activity) {
    for (const KitConfig& c : kKitTable)
        if (c.activity == activity) return &c;
    static std::set<int> reported;
    // insert reports true just for a number not yet in the set: the first miss for an activity
    // logs, a second finds it there and returns null silently.
    if (reported.insert(activityNumber(activity)).second)
        pn::log("kit: no row for activity %d; the scene is not built", activityNumber(activity));
    return nullptr;
}

// A row's index is not its panel number: the seventh row, at index 6, uses V11.
const std::vector<KitConfig>& kitRows() {
    return kKitTable;
}
