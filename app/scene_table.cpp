/*
 * Finds a scene's factory by class name and either runs it at once or hands it over to be run
 * later, when the files of that scene have not arrived. The table holds plain function pointers,
 * so building it creates no scene; it is filled at the first call and stays unchanged afterwards.
 */
#include "app/scene_table.h"

#include "activities/bath/bath_view.h"
#include "activities/daycare/daycare_view.h"
#include "activities/doctor/doctor_view.h"
#include "activities/dressup/dressup_view.h"
#include "activities/feeding/eating_view.h"
#include "activities/sleeping/sleeping_view.h"
#include "activities/toys/baby_play_view.h"
#include "minigames/balloon_pop/baloon_pop_view.h"
#include "minigames/memory_match/memory_match_view.h"
#include "minigames/peekaboo/pikaboo_view.h"
#include "screens/level_screen.h"
#include "screens/loading_screen.h"
#include "screens/main_screen.h"
#include "screens/mini_level_screen.h"

#include "engine/late_assets.h"

const std::vector<SceneEntry>& sceneTable() {
    static const std::vector<SceneEntry> table = [] {
        std::vector<SceneEntry> t = {
            {"LoadingScreen", &LoadingScreen::createScene},
            {"MainScreen", &MainScreen::createScene},
            {"LevelScreen", &LevelScreen::createScene},
            {"MiniLevelScreen", &MiniLevelScreen::createScene},
            {"BathView", &BathView::createScene},
            {"DaycareView", &DaycareView::createScene},
            {"DoctorView", &DoctorView::createScene},
            {"EatingView", &EatingView::createScene},
            {"BabyPlay_View", &BabyPlay_View::createScene},
            {"DressupView", &DressupView::createScene},
            {"SleepingView", &SleepingView::createScene},
            {"BaloonPopView", &BaloonPopView::createScene},
            {"MemoryMatchView", &MemoryMatchView::createScene},
            {"PikabooView", &PikabooView::createScene},
        };
        return t;
    }();
    return table;
}

// Goes through the rows in order and compares the text of the names, case included. Readiness is
// asked anew at each call, so the same name can give the waiting scene once and the real one
// later. In the waiting case e.create is passed on without being called here.
pn::Scene* sceneFromTable(const std::string& className) {
    for (const auto& e : sceneTable())
        if (className == e.name)
            return pn::LateAssets::ready(className) ? e.create()
                                                    : pn::LateAssets::waitFor(className, e.create);
    return nullptr;
}
