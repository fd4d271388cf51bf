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
    Quiet_Music();
    if (role.miniGame)
        Enter_Mini_Game(role.miniGame);
    else
        Enter_Activity(role.activity);

    // A pastel background of its own per scene, and the class name in the middle.
    const Color3B tints[] = {
        {255, 228, 196}, {204, 236, 255}, {221, 255, 221}, {255, 221, 238}, {238, 229, 255}};
    int n = role.miniGame ? 7 + role.miniGame : role.activity;
    addChild(LayerColor::create(Color4B(tints[n % 5], 255)), 0);
    auto* label = Label::createWithTTF(role.name, "MyriadPro-Regular.otf", 56);
    label->setTextColor(Color4B(90, 60, 40, 255));
    label->setPosition(320, 568);
    addChild(label, 1);

    SettingPanel* panel = Embed_Panel(*role.panel, role.panelName);
    if (!role.miniGame) Show_Next_Button(panel);
    Start_Squeeze();
    return true;
}

// Class, activity number, mini-game number, panel global. A finished activity deletes its line
// and takes its place in the scene table.
