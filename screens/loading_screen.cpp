/*
 * Shows a title and a bar that fills for 3 s, then lets Routes choose the next scene. init builds
 * the nodes and starts two independent timers of the same length, the bar's ProgressTo and the
 * scheduled ReplaceScene; the bar is only a picture of the wait and measures no real loading.
 * Touches end in Touch_Point and change nothing else here.
 */
#include "screens/loading_screen.h"

#include "app/globals.h"
#include "app/routes.h"
#include "app/scene_shell.h"
#include "bridge/bridge.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/inspect.h"
#include "engine/label.h"
#include "engine/progress_timer.h"

using namespace pn;

// init places and scales the background by Win_Size, so the size has to be known before init runs.
LoadingScreen::LoadingScreen() {
    Win_Size = Director::getInstance()->getWinSize();
}

Scene* LoadingScreen::createScene() {
    auto* scene = Scene::create();
    if (auto* layer = LoadingScreen::create()) scene->addChild(layer);
    return scene;
}

bool LoadingScreen::init() {
    if (!Layer::init()) return false;

    // Touches are only recorded: nothing skips or delays the screen.
    Touch_Listener = EventListenerTouchAllAtOnce::create();
    Touch_Listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event*) {
        if (!t.empty()) Touch_Point = shell::firstTouchIn(t, this);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(Touch_Listener,
                                                                                          this);

    Background = shell::addNamed(this, "Background", this, "Load_Bg.png",
                                 Vec2(Win_Size.width / 2, Win_Size.height / 2), 1, 0);
    // Stretches the picture from 640 by 1136 to the window, each axis on its own: a window 768
    // wide gives 1.2 across.
    Background->setScale(Win_Size.width / 640, Win_Size.height / 1136);
    Title = shell::addNamed(this, "Title", this, "Load_Title.png", Vec2(318, 685), Item_Scale, 5);
    Progress_Back =
        shell::addNamed(this, "Progress_Back", this, "Load_Progress_back.png", Vec2(320, 486), Item_Scale, 5);

    Progress_Bar =
        shell::named(this, "Progress_Bar", ProgressTimer::create(Sprite::create("Load_Progress_fill.png")));
    Progress_Bar->setType(ProgressTimer::Type::BAR);
    // Only the width changes, growing from the midpoint at the left edge, so the bar fills from
    // left to right.
    Progress_Bar->setBarChangeRate(Vec2(1, 0));
    Progress_Bar->setMidpoint(Vec2(0, 1));
    Size fill = Progress_Bar->getContentSize();
    Progress_Bar->setPosition(fill.width / 2, fill.height / 2);
    Progress_Bar->setPercentage(0);
    Progress_Back->addChild(Progress_Bar, 5);

    Loading_Label =
        shell::named(this, "Loading_Label", Label::createWithTTF("Loading Ad...", "Marker_Felt.ttf", 50));
    Loading_Label->setTextColor(Color4B(255, 255, 255, 255));
    Loading_Label->enableBold();
    Loading_Label->enableOutline(Color4B(0, 0, 0, 255), 5);
    Loading_Label->setPosition(320, 368);
    addChild(Loading_Label, 0);

    Progress_Bar->runAction(ProgressTo::create(3.0f, 100));
    // Keep this equal to the 3 s of ProgressTo above, or the scene changes before the bar is full
    // or after it has stood full.
    scheduleOnce([this](float) { ReplaceScene(); }, 3.0f, "ReplaceScene");

    setScale(Max_ScaleX, Max_ScaleY);
    // The label says only what is so: an interstitial follows on every way out but the one to the
    // main screen, and only online (offline the exit dialog's way back still waits here).
    if (IS_MAIN == 1 || !InternetStatus::hasInternetConnection()) Loading_Label->setVisible(false);

    inspector().watch("Touch_Point", &Touch_Point);
    return true;
}

void LoadingScreen::ReplaceScene() {
    Routes::LoadingExit();
}
