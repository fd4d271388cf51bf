// The kit's per-scene differences: one KitConfig row per activity, in one table (kit_config.cpp),
// each row naming only what differs from the defaults below.
//
//   {.activity = Activity::Doctor, .scene = "DoctorView", .panel = &V4, .panelName = "V4",
//    .babyScene = BabyScene::Doctor, .busyOnPick = true, .hitScale = 3, ...}
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"

#include "app/levels.h"
#include "app/scene_shell.h"
#include "kit/baby.h"

class SettingPanel;

// One scene's row of the kit table.
struct KitConfig {
    Activity activity = Activity::Bath;     // whose row this is; its number goes into SEL_LVL
    const char* scene = "";                 // the class name of its layer
    SettingPanel** panel = nullptr;         // the level's panel global (V1 .. V11)
    const char* panelName = "";             // its name, for the dump
    BabyScene babyScene = BabyScene::Bath;  // where and how the baby starts

    // --- touches ---
    bool setsMusicVolume = true;  // music volume 0.1 in init (all but the toy workshop)
    bool touchOneByOne = false;   // a one-by-one listener (claims every touch) instead of all-at-once
    TouchGuard overlayGuard{};    // the phases an open overlay holds back
    bool busyOnPick = false;      // every pick and tap first sets Tool_Step -1 until its outcome

    // --- sounds and particles ---
    bool tapSound = true;                           // Tap_Sound plays "item_pick_up.mp3"
    bool tapHidesHint = false;                      // Tap_Sound first hides the hint hand
    const char* praiseExcellent = "Excellent.mp3";  // praise line 2
    bool toolCompleteSound = true;                  // ToolComplete_Sound plays "particle.mp3"
    int particleZ = 50;                             // CallPartical's z-order
    bool particleScaled = true;                     // CallPartical scales by Fit_Scale
    std::optional<pn::Vec2> completeBurstAt{};      // Level_Complete's stars (default: the window's centre)

    // --- hit sprites, hints, gauge ---
    float hitScale = 2;                  // Hit_Tip and Target_Zone scale
    const char* hitTipName = "Hit_Tip";  // their names in the dump (the scene's own words)
    const char* targetZoneName = "Target_Zone";
    float tapHintScale = 0.5f;            // the tap hint pulses down to this scale
    const char* gaugeInSound = nullptr;   // Progress_Entry_Exit's sound coming in (null: silent)
    const char* gaugeOutSound = nullptr;  // and going out
    bool gaugeWhileHeld = false;  // the gauge comes with every pick of a gauge tool, goes with its release

    // --- moods ---
    // The return to idle's animation (none: the scene has none; several: drawn at random).
    std::vector<const char*> idleAnimations{};
    BabyOutfit idleOutfit = BabyOutfit::Standard;            // the outfit of the return to idle
    float idleRepeatAfter = 0;                               // > 0: the return to idle reschedules itself
    BabyOutfit moodOutfit = BabyOutfit::Standard;            // what every other mood change re-applies
    const char* pleasedAnimation = baby_anim::kHappyStill;   // after a task
    const char* displeasedAnimation = baby_anim::kSadStill;  // while a gauge tool works
    bool clapping = false;                                   // the scene has the celebration
    bool clappingLoops = true;                               // the celebration loops
    float clappingReturnAfter = 0;                           // > 0: back to idle that much later
};

// The row of an activity in the kit table; null, with one log line, for one the table lacks.
const KitConfig* kitConfigFor(Activity activity);
// Every row of the kit table, in activity order.
const std::vector<KitConfig>& kitRows();
