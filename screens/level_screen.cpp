/*
 * Builds the level menu and turns a tap on a level button into a level choice. init resets the
 * navigation globals, adds the level buttons at scale 0 and starts CallNextLevel, whose last step
 * hands over to StartRocking. A touch goes through Touch_Began for the two corner buttons and then
 * TouchOnSprite for the level buttons, which stores the choice in SEL_LVL before LevelLoad leaves
 * through Routes.
 */
#include "screens/level_screen.h"

#include <cstdio>

#include "app/globals.h"
#include "app/routes.h"
#include "app/scene_shell.h"
#include "bridge/bridge.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/inspect.h"
#include "engine/particles.h"

using namespace pn;

namespace {
// Top centre of each level button.
const Vec2 kButtonPos[8] = {Vec2(210, 1087), Vec2(490, 1087), Vec2(210, 817), Vec2(490, 817),
                            Vec2(210, 547),  Vec2(490, 547),  Vec2(210, 277), Vec2(490, 277)};
}  // namespace

LevelScreen::LevelScreen() = default;

Scene* LevelScreen::createScene() {
    return Scene_Of<LevelScreen>();
}

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    SEL_LVL = 0;
    IS_LEVELSCREEN = 1;
    IS_MAIN = 0;
    Quiet_Music(0.3f);

    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    Listen_For_Touches();

    Level_Layer = Name("Level_Layer", Layer::create());
    addChild(Level_Layer);
    BridgeClass::Hide_Box_Ad();
    BridgeClass::Hide_Icon_Ad();

    const float G = Max_Gap_WIDTH;
    Background = Add("Background", "LS_LevelScreenBg.png", Vec2(Win_Size.width / 2, Win_Size.height / 2), 1,
                     0, Level_Layer);
    for (int n = 1; n <= 8; ++n) {
        char file[32];
        std::snprintf(file, sizeof file, "LS_Level_%d.png", n);
        auto* b =
            Add(shell::indexed("Level_Buttons", size_t(n - 1)), file, kButtonPos[n - 1], 0, 1, Level_Layer);
        // The anchor is the top centre, so kButtonPos marks the top edge and a button grows and
        // rocks from there as if hung up.
        b->setAnchorPoint(Vec2(0.5f, 1.0f));
        Level_Buttons[n - 1] = b;
    }
    // Subtracting the side gap moves this button and the next one outward: with a gap of 40 they
    // stand at x = 10.
    Back_Button = Add("Back_Button", "BackBtn.png", Vec2(50 - G, 1086), Item_Scale, 1, Level_Layer);
    More_Button = Add("More_Button", "More_Apps.png", Vec2(50 - G, 990), Item_Scale, 1, Level_Layer);
    if (!BridgeClass::HasStore()) More_Button->setVisible(false);  // no store to open

    runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this] { CallNextLevel(); })));

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    Start_Squeeze();

    auto& ins = inspector();
    ins.watch("Touch_Point", &Touch_Point);
    ins.watch("Selected_Level", &Selected_Level);
    return true;
}

// Button n waits (n - 1) * 0.24 s and grows for 0.24 s, so each starts as the one before it ends.
// Button 8 grows from 1.68 s to 1.92 s, and its extra step then sets all eight rocking.
void LevelScreen::CallNextLevel() {
    for (int n = 1; n <= 8; ++n) {
        std::vector<Action*> steps = {DelayTime::create((n - 1) * 0.24f),
                                      EaseBackOut::create(ScaleTo::create(0.24f, Item_Scale))};
        if (n == 8) steps.push_back(CallFunc::create([this] { StartRocking(); }));
        Level_Buttons[n - 1]->runAction(Sequence::create(steps));
    }
}

// Odd buttons, the left column, lean to -1.5 degrees first and even ones to 1.5, so the two in a
// row tilt opposite ways.
void LevelScreen::StartRocking() {
    for (int n = 1; n <= 8; ++n) {
        float first = n % 2 == 1 ? -1.5f : 1.5f;
        Level_Buttons[n - 1]->runAction(RepeatForever::create(
            Sequence::create(RotateTo::create(2.0f, first), RotateTo::create(2.0f, -first))));
    }
}

void LevelScreen::Tap_Sound() {
    shell::playSound("category_selection_1.mp3");
}

void LevelScreen::Touch_Began() {
    const Vec2 inLevelLayer = Touch_In(Level_Layer);
    if (shell::boxHits(Back_Button, inLevelLayer) && Back_Button->isVisible()) {
        Touch_Listener->setEnabled(false);
        shell::playSound("btn_click.mp3");
        BridgeClass::Hide_Icon_Ad();
        Return_To("MainScreen");
    } else if (shell::boxHits(More_Button, inLevelLayer) && More_Button->isVisible()) {
        shell::playSound("btn_click.mp3");
        BridgeClass::MoreGame();
    }
    TouchOnSprite();
}

void LevelScreen::TouchOnSprite() {
    for (int n = 1; n <= 8; ++n) {
        Sprite* b = Level_Buttons[n - 1];
        if (!shell::boxHits(b, Touch_Point) || !b->isVisible()) continue;
        // With the listener off, a second tap can't choose another level while this one is being
        // left for.
        Touch_Listener->setEnabled(false);
        auto* stars = ParticleSystemQuad::create("Inner_level.plist");
        // The button's position is its top edge, so the burst is set 100 below it: y = 987 for
        // button 1.
        stars->setPosition(b->getPositionX(), b->getPositionY() - 100);
        Level_Layer->addChild(stars, 10);
        BridgeClass::Hide_Icon_Ad();
        Tap_Sound();
        b->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.2f, Item_Scale - 0.1f)),
                                      ScaleTo::create(0.2f, Item_Scale)));
        Selected_Level = n;
        // Must be set before LevelLoad, which gets no argument and leaves for the level in
        // SEL_LVL.
        SEL_LVL = n;
        LevelLoad();
        return;
    }
}

void LevelScreen::LevelLoad() {
    Routes::LevelLoad();
}

void LevelScreen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::BACK) return;
    if (Scene* s = Routes::createSceneByName("MainScreen")) Director::getInstance()->replaceScene(s);
}
