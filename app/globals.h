// The shell's globals: layout constants, fit factors, navigation state, overlay flags and the
// scenes' settings panels. Plain variables, main thread only.
#pragma once

#include <string>

#include "engine/math.h"

class SettingPanel;

extern const float Item_Scale;
extern float Max_Gap_WIDTH;
extern float Max_Gap_HEIGHT;
extern pn::Size Device_SIZE;
extern float Max_ScaleX;
extern float Max_ScaleY;

extern int IS_MAIN;
extern int IS_LEVELSCREEN;
extern int SEL_LVL;
extern int IS_MINIGAME;
extern int IS_OPEN_SETTING;
extern int IS_OPEN_EXIT;
extern bool IS_TOP_ADS;
// Which of the memory match's seven card arrangements the next game uses; cycles 7, 1, 2, ..., 6
// for the whole run of the program (never stored).
extern int ObjectValue;

// Settings panel of each scene: V1 daycare, V2 feeding, V3 bath, V4 doctor, V5 sleeping,
// V6 dress-up, V7 balloon pop, V8 memory match, V9 peekaboo, V10 main screen, V11 toy workshop.
extern SettingPanel *V1, *V2, *V3, *V4, *V5, *V6, *V7, *V8, *V9, *V10, *V11;

extern std::string AppActivityClassName;

// A point written from the right edge (x = a constant plus Max_Gap_WIDTH), and from the left edge
// (a constant minus it).
inline pn::Vec2 gap(float x, float y) {
    return {Max_Gap_WIDTH + x, y};
}
inline pn::Vec2 gapLeft(float x, float y) {
    return {x - Max_Gap_WIDTH, y};
}

// Stored settings.
inline constexpr const char* kFirstTime = "First_Time";
inline constexpr const char* kSoundOn = "SoundOn";
inline constexpr const char* kMusicOn = "MusicOn";

// Makes every global visible in the driver's dump.
void registerGlobalsForDump();
// Back to the start values (tests).
void resetGlobals();
