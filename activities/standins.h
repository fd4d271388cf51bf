// Stand-ins for the activities and mini-games that are not built yet: a plain scene under the
// class name, which sets the navigation globals as the real scene's init does, embeds its
// settings panel and so lets every route be walked end to end.
#pragma once

#include <vector>

#include "app/scene_shell.h"
#include "app/scene_table.h"

class SettingPanel;

class StandinScene : public SceneShell {
  public:
    struct Role {
        const char* name;
        int activity;  // activity number written into SEL_LVL, or 0
        int miniGame;  // mini-game number written into IS_MINIGAME, or 0
        SettingPanel** panel;
        const char* panelName;
    };
    const char* className() const override { return role_.name; }

  protected:
    bool initStandin(const Role& role);

  private:
    Role role_{"StandinScene", 0, 0, nullptr, ""};
};

// Registers a stand-in's createScene under its class name (used by the macros below).
struct StandinRegistrar {
    StandinRegistrar(std::vector<SceneEntry>& list, const char* name, pn::Scene* (*create)()) {
        list.push_back({name, create});
    }
};

// A stand-in class `standins::Class`; one line per scene that is not built yet.
#define PN_STANDIN_SCENE(LIST, Class, activity, miniGame, panel)                                   \
    namespace standins {                                                                           \
    class Class : public StandinScene {                                                            \
      public:                                                                                      \
        PN_CREATE_FUNC(Class)                                                                      \
        bool init() override { return initStandin({#Class, activity, miniGame, &panel, #panel}); } \
        static pn::Scene* createScene() {                                                          \
            auto* scene = pn::Scene::create();                                                     \
            if (auto* layer = Class::create()) scene->addChild(layer);                             \
            return scene;                                                                          \
        }                                                                                          \
    };                                                                                             \
    static StandinRegistrar register_##Class(LIST(), #Class, &Class::createScene);                 \
    }

// The activities and mini-games still played by stand-ins.
std::vector<SceneEntry>& activityStandins();
std::vector<SceneEntry>& miniGameStandins();
