#include "activities/standins.h"

#include "app/globals.h"
#include "bridge/bridge.h"
#include "engine/audio.h"
#include "engine/inspect.h"
#include "engine/label.h"
#include "screens/setting_panel.h"

using namespace pn;

std::vector<SceneEntry>& activityStandins() {
    static std::vector<SceneEntry> list;
    return list;
}

bool StandinScene::initStandin(const Role& role) {
    if (!Layer::init()) return false;
    role_ = role;
    auto* audio = SimpleAudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->setBackgroundMusicVolume(0.1f);

    IS_MAIN = 0;
    IS_LEVELSCREEN = 0;
    if (role.miniGame) {
        IS_MINIGAME = role.miniGame;
    } else {
        IS_MINIGAME = 0;
        SEL_LVL = role.activity;
    }

    // A pastel background of its own per scene, and the class name in the middle.
    const Color3B tints[] = {
        {255, 228, 196}, {204, 236, 255}, {221, 255, 221}, {255, 221, 238}, {238, 229, 255}};
    int n = role.miniGame ? 7 + role.miniGame : role.activity;
    addChild(LayerColor::create(Color4B(tints[n % 5], 255)), 0);
    auto* label = Label::createWithTTF(role.name, "MyriadPro-Regular.otf", 56);
    label->setTextColor(Color4B(90, 60, 40, 255));
    label->setPosition(320, 568);
    addChild(label, 1);

    if (auto* panel = SettingPanel::Embed(this, *role.panel)) {
        panel->Hide_More_Button();
        if (!role.miniGame) panel->Show_Next_Button();
    }
    inspector().member(role.panelName, role.panel);

    setAnchorPoint(Vec2(0.5f, 0));
    scheduleUpdate();
    return true;
}

void StandinScene::update(float) {
    setScaleY(BridgeClass::scaleMyView());
}

// Class, activity number, mini-game number, panel global. A finished activity deletes its line
// and takes its place in the scene table.
PN_STANDIN_SCENE(activityStandins, EatingView, 2, 0, V2)
