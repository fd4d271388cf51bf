#include "app/routes.h"

#include "app/globals.h"
#include "app/scene_table.h"
#include "bridge/bridge.h"
#include "engine/director.h"
#include "engine/log.h"

using pn::Director;
using pn::Scene;
using pn::TransitionFade;

namespace Routes {

namespace {

void replace(Scene* s, float fade) {
    if (!s) return;
    Director::getInstance()->replaceScene(TransitionFade::create(fade, s));
}

void replaceNow(Scene* s) {
    if (s) Director::getInstance()->replaceScene(s);
}

}  // namespace

Scene* createSceneByName(const std::string& name) {
    for (const auto& e : sceneTable())
        if (name == e.name) return e.create();
    return nullptr;
}

const char* levelSceneName(int button) {
    static const char* names[] = {nullptr,           "DaycareView", "EatingView",
                                  "BathView",        "DoctorView",  "SleepingView",
                                  "MiniLevelScreen", "DressupView", "BabyPlay_View"};
    return button >= 1 && button <= 8 ? names[button] : nullptr;
}

const char* nextActivityName(int activity) {
    switch (activity) {
        case 1:
            return "EatingView";
        case 2:
            return "BathView";
        case 3:
            return "DoctorView";
        case 4:
            return "SleepingView";
        case 6:
            return "DressupView";
        case 7:
            return "BabyPlay_View";
        case 8:
            return "MiniLevelScreen";
        default:
            return nullptr;
    }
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

void LevelLoad() {
    if (InternetStatus::hasInternetConnection()) {
        if (SEL_LVL == 6)
            replace(createSceneByName("MiniLevelScreen"), 0.5f);
        else
            replace(createSceneByName("LoadingScreen"), 0.5f);
    } else {
        replace(levelScene(SEL_LVL), 1.0f);
    }
}

void LoadingExit() {
    if (IS_MAIN == 1) {
        replace(createSceneByName("MainScreen"), 0.5f);
    } else if (IS_LEVELSCREEN == 0 && SEL_LVL != 0) {
        BridgeClass::Show_Admob_FullAd();
        replace(nextActivityScene(SEL_LVL), 0.0f);
    } else if (IS_LEVELSCREEN == 0 && SEL_LVL == 0 && IS_MINIGAME == 0) {
        BridgeClass::Show_Admob_FullAd();
        replace(createSceneByName("LevelScreen"), 0.2f);
    } else if (IS_LEVELSCREEN == 1) {
        BridgeClass::Show_Admob_FullAd();
        if (SEL_LVL == 6) {
            IS_LEVELSCREEN = 0;
            SEL_LVL = 0;
            replace(createSceneByName("MiniLevelScreen"), 0.0f);
        } else {
            replace(levelScene(SEL_LVL), 0.0f);
        }
    } else if (IS_LEVELSCREEN == 0 && IS_MINIGAME >= 1 && IS_MINIGAME <= 3) {
        BridgeClass::Show_Admob_FullAd();
        replace(miniGameScene(IS_MINIGAME), 0.0f);
    } else {
        // No case applies (never reached from the game's own flows): the level screen is a safe place.
        pn::log("loading screen: no route for IS_MAIN=%d IS_LEVELSCREEN=%d SEL_LVL=%d IS_MINIGAME=%d",
                IS_MAIN, IS_LEVELSCREEN, SEL_LVL, IS_MINIGAME);
        replace(createSceneByName("LevelScreen"), 0.2f);
    }
}

void NextButton() {
    if (InternetStatus::hasInternetConnection())
        replace(createSceneByName("LoadingScreen"), 1.0f);
    else
        replace(nextActivityScene(SEL_LVL), 1.0f);
}

void ExitYes() {
    if (IS_MAIN == 1) {
        Director::getInstance()->end();
    } else if (IS_LEVELSCREEN == 1) {
        replaceNow(createSceneByName("MainScreen"));
    } else if (IS_MINIGAME >= 1 && IS_MINIGAME <= 3) {
        if (InternetStatus::hasInternetConnection()) {
            IS_LEVELSCREEN = 1;
            IS_MINIGAME = 0;
            SEL_LVL = 6;
            replace(createSceneByName("LoadingScreen"), 0.5f);
        } else {
            replaceNow(createSceneByName("MiniLevelScreen"));
        }
    } else {
        SEL_LVL = 0;
        replace(createSceneByName("LoadingScreen"), 0.5f);
    }
}

void MiniGameCard(int number) {
    IS_MINIGAME = number;
    if (InternetStatus::hasInternetConnection())
        replace(createSceneByName("LoadingScreen"), 0.5f);
    else
        replace(miniGameScene(number), 1.0f);
}

}  // namespace Routes
