/*
 * Defines the shell's shared state, puts it back to its start values and shows it in the dump. The
 * routes and the scene shell read and write the navigation numbers, so where a route leads depends
 * on what they hold at that moment. The dump is given functions rather than values, so it reads
 * the state when it asks, not when it was registered.
 */
#include "app/globals.h"

#include "engine/window_mode.h"

#include <nlohmann/json.hpp>

#include "bridge/bridge.h"
#include "engine/inspect.h"

// A const at namespace scope is private to its file by default; the extern declaration in the
// header is what lets other files link to it.
const float Item_Scale = 0.6f;
float Max_Gap_WIDTH = 0;
float Max_Gap_HEIGHT = 0;
pn::Size Device_SIZE;
float Max_ScaleX = 1.0f;
float Max_ScaleY = 1.0f;

// Starting at 1 makes Routes::LoadingExit send the first loading screen on to MainScreen.
int IS_MAIN = 1;
int IS_LEVELSCREEN = 0;
int SEL_LVL = 0;
int IS_MINIGAME = 0;
int IS_OPEN_SETTING = 0;
int IS_OPEN_EXIT = 0;
bool IS_TOP_ADS = false;
int ObjectValue = 0;

SettingPanel *V1 = nullptr, *V2 = nullptr, *V3 = nullptr, *V4 = nullptr, *V5 = nullptr, *V6 = nullptr,
             *V7 = nullptr, *V8 = nullptr, *V9 = nullptr, *V10 = nullptr, *V11 = nullptr;

// Filled by a call during static initialisation, so that call must not rely on other files'
// globals being ready.
std::string AppActivityClassName = HostClasses::activity();

// Forgets the panels without deleting them, and leaves AppActivityClassName as it is.
void resetGlobals() {
    Max_Gap_WIDTH = Max_Gap_HEIGHT = 0;
    Device_SIZE = pn::Size();
    Max_ScaleX = Max_ScaleY = 1.0f;
    IS_MAIN = 1;
    IS_LEVELSCREEN = SEL_LVL = IS_MINIGAME = IS_OPEN_SETTING = IS_OPEN_EXIT = 0;
    IS_TOP_ADS = false;
    ObjectValue = 0;
    V1 = V2 = V3 = V4 = V5 = V6 = V7 = V8 = V9 = V10 = V11 = nullptr;
}

void registerGlobalsForDump() {
    using nlohmann::json;
    using pn::Inspector;
    Inspector::addGlobal("Item_Scale", [] { return json(Item_Scale); });
    Inspector::addGlobal("Kiosk", [] { return json(pn::kioskMode()); });
    Inspector::addGlobal("Max_Gap_WIDTH", [] { return json(Max_Gap_WIDTH); });
    Inspector::addGlobal("Max_Gap_HEIGHT", [] { return json(Max_Gap_HEIGHT); });
    Inspector::addGlobal("Device_SIZE", [] { return pn::toJson(Device_SIZE); });
    Inspector::addGlobal("Max_ScaleX", [] { return json(Max_ScaleX); });
    Inspector::addGlobal("Max_ScaleY", [] { return json(Max_ScaleY); });
    Inspector::addGlobal("IS_MAIN", [] { return json(IS_MAIN); });
    Inspector::addGlobal("IS_LEVELSCREEN", [] { return json(IS_LEVELSCREEN); });
    Inspector::addGlobal("SEL_LVL", [] { return json(SEL_LVL); });
    Inspector::addGlobal("IS_MINIGAME", [] { return json(IS_MINIGAME); });
    Inspector::addGlobal("IS_OPEN_SETTING", [] { return json(IS_OPEN_SETTING); });
    Inspector::addGlobal("IS_OPEN_EXIT", [] { return json(IS_OPEN_EXIT); });
    Inspector::addGlobal("IS_TOP_ADS", [] { return json(IS_TOP_ADS); });
    Inspector::addGlobal("ObjectValue", [] { return json(ObjectValue); });
    // Holds addresses, not the pointers' present values, so a panel set later still shows. The
    // order gives the names: index 0 is V1, index 10 is V11.
    SettingPanel** panels[] = {&V1, &V2, &V3, &V4, &V5, &V6, &V7, &V8, &V9, &V10, &V11};
    for (int i = 0; i < 11; ++i) {
        SettingPanel** p = panels[i];
        Inspector::addGlobal("V" + std::to_string(i + 1), [p] { return json(*p != nullptr); });
    }
    Inspector::addGlobal("AppActivityClassName", [] { return json(AppActivityClassName); });
}
