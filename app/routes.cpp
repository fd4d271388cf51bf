/*
 * Decides which scene comes next and starts the change. The routes read the navigation globals,
 * pick a name from the tables, make the scene through the scene maker and hand it to the director.
 * Several routes only open the loading screen when online; LoadingExit later works out the real
 * destination from the same globals, so they must be set before that screen ends. Offline, most of
 * those routes go straight to the destination.
 */
#include "app/routes.h"

#include "app/globals.h"
#include "app/levels.h"
#include "app/scene_maker.h"
#include "bridge/bridge.h"
#include "engine/director.h"
#include "engine/log.h"

using pn::Director;
using pn::Scene;
using pn::TransitionFade;

namespace Routes {

namespace {

// A route whose scene cannot be made (a level outside the tables) takes the level screen instead,
// with one log line: no route leaves the player on a screen with nothing to touch.
Scene* orFallback(Scene* s, const char* route) {
    if (s) return s;
    pn::log(
        "%s: no scene for IS_MAIN=%d IS_LEVELSCREEN=%d SEL_LVL=%d IS_MINIGAME=%d; going to the level screen",
        route, IS_MAIN, IS_LEVELSCREEN, SEL_LVL, IS_MINIGAME);
    return createSceneByName("LevelScreen");
}

// Fades over `fade` seconds. If even the level screen cannot be made, the current scene stays.
void replace(Scene* s, float fade, const char* route) {
    if ((s = orFallback(s, route))) Director::getInstance()->replaceScene(TransitionFade::create(fade, s));
}

void replaceNow(Scene* s, const char* route) {
    if ((s = orFallback(s, route))) Director::getInstance()->replaceScene(s);
}

}  // namespace

Scene* createSceneByName(const std::string& name) {
    return scene_maker::make(name);
}

// The null at index 0 lets the button number index the table directly. Button 6 opens the
// mini-game selection, not an activity.
const char* levelSceneName(int button) {
    static const char* names[] = {nullptr,           "DaycareView", "EatingView",
                                  "BathView",        "DoctorView",  "SleepingView",
                                  "MiniLevelScreen", "DressupView", "BabyPlay_View"};
    return button >= 1 && button <= 8 ? names[button] : nullptr;
}

// Keyed by activity number, not by button: button 5 opens the sleeping activity, which runs as 6,
// so 6 gives DressupView here but MiniLevelScreen in levelSceneName. An unlisted number gives
// null.
const char* nextActivityName(int activity) {
    // The chain the next button walks: daycare, feeding, bath, doctor, sleeping, dress-up, the toy
    // workshop, then the mini-game selection. No activity has the number 5.
    static const struct {
        Activity activity;
        const char* next;
    } kNext[] = {{Activity::Daycare, "EatingView"},
                 {Activity::Feeding, "BathView"},
                 {Activity::Bath, "DoctorView"},
                 {Activity::Doctor, "SleepingView"},
                 {Activity::Sleeping, "DressupView"},
                 {Activity::Dressup, "BabyPlay_View"},
                 {Activity::ToyWorkshop, "MiniLevelScreen"}};
    for (const auto& e : kNext)
        if (activityNumber(e.activity) == activity) return e.next;
    return nullptr;
}

const char* miniGameName(int number) {
    static const char* names[] = {nullptr, "MemoryMatchView", "PikabooView", "BaloonPopView"};
    return number >= 1 && number <= 3 ? names[number] : nullptr;
}

static Scene* byName(const char* n) {
    return n ? createSceneByName(n) : nullptr;
}
Scene* levelScene(int button) {
    return byName(levelSceneName(button));
}
Scene* nextActivityScene(int activity) {
    return byName(nextActivityName(activity));
}
Scene* miniGameScene(int number) {
    return byName(miniGameName(number));
}

// Online, the loading screen comes first and LoadingExit picks the level, but 6 skips it. Offline,
// the level table gives MiniLevelScreen for 6 as well.
void LevelLoad() {
    if (InternetStatus::hasInternetConnection()) {
        if (SEL_LVL == 6)
            replace(createSceneByName("MiniLevelScreen"), 0.5f, "level screen");
        else
            replace(createSceneByName("LoadingScreen"), 0.5f, "level screen");
    } else {
        replace(levelScene(SEL_LVL), 1.0f, "level screen");
    }
}

// The first matching case wins, so IS_MAIN at 1 hides the other globals. After feeding, IS_MAIN
// and IS_LEVELSCREEN are 0 and SEL_LVL is 2, so the second case opens BathView.
void LoadingExit() {
    if (IS_MAIN == 1) {
        replace(createSceneByName("MainScreen"), 0.5f, "loading screen");
    } else if (IS_LEVELSCREEN == 0 && SEL_LVL != 0) {
        BridgeClass::Show_Admob_FullAd();
        replace(nextActivityScene(SEL_LVL), 0.0f, "loading screen");
    } else if (IS_LEVELSCREEN == 0 && SEL_LVL == 0 && IS_MINIGAME == 0) {
        BridgeClass::Show_Admob_FullAd();
        replace(createSceneByName("LevelScreen"), 0.2f, "loading screen");
    } else if (IS_LEVELSCREEN == 1) {
        BridgeClass::Show_Admob_FullAd();
        if (SEL_LVL == 6) {
            // Cleared so that a mini-game card chosen next can reach the mini-game case. With
            // IS_LEVELSCREEN at 0 but SEL_LVL still 6, the next-activity case would win and open
            // DressupView.
            IS_LEVELSCREEN = 0;
            SEL_LVL = 0;
            replace(createSceneByName("MiniLevelScreen"), 0.0f, "loading screen");
        } else {
            replace(levelScene(SEL_LVL), 0.0f, "loading screen");
        }
    } else if (IS_LEVELSCREEN == 0 && IS_MINIGAME >= 1 && IS_MINIGAME <= 3) {
        BridgeClass::Show_Admob_FullAd();
        replace(miniGameScene(IS_MINIGAME), 0.0f, "loading screen");
    } else {
        // No case applies (never reached from the game's own flows): the level screen is a safe place.
        replace(nullptr, 0.2f, "loading screen");
    }
}

void NextButton() {
    if (InternetStatus::hasInternetConnection())
        replace(createSceneByName("LoadingScreen"), 1.0f, "next button");
    else
        replace(nextActivityScene(SEL_LVL), 1.0f, "next button");
}

// ExitYes decides by this same test, so a caller that asks first gets the answer the route will
// act on.
bool ExitYesEndsProgram() {
    return IS_MAIN == 1;
}

void ExitYes() {
    if (ExitYesEndsProgram()) {
        Director::getInstance()->end();
    } else if (IS_LEVELSCREEN == 1) {
        replaceNow(createSceneByName("MainScreen"), "exit dialog");
    } else if (IS_MINIGAME >= 1 && IS_MINIGAME <= 3) {
        if (InternetStatus::hasInternetConnection()) {
            // These three values steer LoadingExit into its level-button case with 6, which leads
            // back to the mini-game selection.
            IS_LEVELSCREEN = 1;
            IS_MINIGAME = 0;
            SEL_LVL = 6;
            replace(createSceneByName("LoadingScreen"), 0.5f, "exit dialog");
        } else {
            replaceNow(createSceneByName("MiniLevelScreen"), "exit dialog");
        }
    } else {
        // Enter_Activity has set the other navigation globals to 0, so with SEL_LVL at 0 too
        // LoadingExit opens LevelScreen instead of the next activity.
        SEL_LVL = 0;
        replace(createSceneByName("LoadingScreen"), 0.5f, "exit dialog");
    }
}

void MiniGameCard(int number) {
    // Set before the change of scene because LoadingExit reads it: with the other navigation
    // globals at 0, card 2 opens PikabooView.
    IS_MINIGAME = number;
    if (InternetStatus::hasInternetConnection())
        replace(createSceneByName("LoadingScreen"), 0.5f, "mini-game card");
    else
        replace(miniGameScene(number), 1.0f, "mini-game card");
}

}  // namespace Routes
