/*
 * Flies three cards in and starts the mini-game whose card is tapped. One second after the start,
 * CallNextLevel shuts touches off for the flight, and Call_Icon_Ad shows the framed advertisement
 * if one is loaded. A tap runs through Touch_Began for the corner buttons and then TouchOnSprite,
 * which matches a card to its row in kCards and passes that number to Routes. A tap that leaves
 * for another scene takes the advertisement and its frame down together.
 */
#include "screens/mini_level_screen.h"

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
// One card's flight: it waits delay seconds, then moves from start, beyond the side of the
// 640-wide design, to end.
struct Card {
    const char* file;
    Vec2 start, end;
    float delay;
};
// Row order is the mini-game number: row 0 is passed on as n = 1. Moving a row changes which game
// its picture starts.
const Card kCards[3] = {
    {"LS_MemoryMatch.png", Vec2(-500, 707), Vec2(165, 707), 0.0f},
    {"LS_Pikaboo.png", Vec2(1000, 706), Vec2(484, 707), 0.3f},
    {"LS_BaloonPop.png", Vec2(-500, 332), Vec2(313, 332), 0.6f},
};
}  // namespace

MiniLevelScreen::MiniLevelScreen() = default;

Scene* MiniLevelScreen::createScene() {
    return Scene_Of<MiniLevelScreen>();
}

bool MiniLevelScreen::init() {
    if (!Layer::init()) return false;
    IS_LEVELSCREEN = 0;
    IS_MAIN = 0;
    SEL_LVL = 0;
    Quiet_Music(0.3f);

    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // No settings panel here, so no overlay to hold touches back.
    Listen_For_Touches({.began = false, .moved = false, .ended = false});

    Level_Layer = Name("Level_Layer", Layer::create());
    addChild(Level_Layer);
    BridgeClass::Hide_Box_Ad();
    BridgeClass::Hide_Icon_Ad();

    const float G = Max_Gap_WIDTH;
    Background = Add("Background", "LS_LevelScreenBg.png", Vec2(Win_Size.width / 2, Win_Size.height / 2), 1,
                     0, Level_Layer);
    for (int i = 0; i < 3; ++i)
        Game_Cards[i] = Add(shell::indexed("Game_Cards", size_t(i)), kCards[i].file, kCards[i].start,
                            Item_Scale - 0.2f, 1, Level_Layer);
    Back_Button = Add("Back_Button", "BackBtn.png", Vec2(60 - G, 1086), Item_Scale, 1, Level_Layer);
    More_Button = Add("More_Button", "More_Apps.png", Vec2(60 - G, 990), Item_Scale, 1, Level_Layer);
    if (!BridgeClass::HasStore()) More_Button->setVisible(false);  // no store to open
    Icon_Frame = Add("Icon_Frame", "MS_BoxAds2.png", Vec2(565, 1060), 1, 2);
    Icon_Frame->setVisible(false);

    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { CallNextLevel(); })));
    scheduleOnce([this](float) { Call_Icon_Ad(); }, 1.0f, "Call_Icon_Ad");

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    Start_Squeeze();

    inspector().watch("Touch_Point", &Touch_Point);
    return true;
}

void MiniLevelScreen::CallNextLevel() {
    TouchEnable(false);
    auto drop = [this] { CallSound("Drop.mp3"); };
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create(drop), DelayTime::create(0.6f),
                               CallFunc::create(drop), DelayTime::create(0.9f), CallFunc::create(drop)));
    for (int i = 0; i < 3; ++i)
        Game_Cards[i]->runAction(Sequence::create(DelayTime::create(kCards[i].delay),
                                                  EaseBackOut::create(MoveTo::create(0.7f, kCards[i].end))));
    // The last card starts at 0.6 s and flies for 0.7 s, landing at 1.3 s, so touches return 0.1 s
    // later. Counting init's delay of 1 s, that is 2.4 s after the start.
    runAction(Sequence::create(DelayTime::create(1.4f), CallFunc::create([this] { TouchEnable(true); })));
}

// With no advertisement loaded it gives up, and the frame stays hidden rather than standing empty.
// Otherwise the advertisement is placed from the frame's current position, 10 higher: (565, 1070)
// if the frame is where init put it.
void MiniLevelScreen::Call_Icon_Ad() {
    if (!Zephyra::isIconADLoaded()) return;
    Vec2 p = Icon_Frame->getPosition();
    BridgeClass::Show_Icon_Ad(p.x, p.y + 10, 100, 95);
    Icon_Frame->setVisible(true);
}

void MiniLevelScreen::TouchEnable(bool flag) {
    Touch_Listener->setEnabled(flag);
}

void MiniLevelScreen::Tap_Sound() {
    CallSound("category_selection_1.mp3");
}

void MiniLevelScreen::CallSound(const char* name) {
    shell::playSound(name);
}

void MiniLevelScreen::Touch_Began() {
    const Vec2 inLevelLayer = Touch_In(Level_Layer);
    // Visibility counts as well as the hit, so a More_Button hidden by init ignores taps.
    if (shell::boxHits(Back_Button, inLevelLayer) && Back_Button->isVisible()) {
        CallSound("btn_click.mp3");
        BridgeClass::Hide_Icon_Ad();
        Icon_Frame->setVisible(false);
        Return_To("LevelScreen");
    } else if (shell::boxHits(More_Button, inLevelLayer) && More_Button->isVisible()) {
        CallSound("btn_click.mp3");
        BridgeClass::MoreGame();
    }
    TouchOnSprite();
}

void MiniLevelScreen::TouchOnSprite() {
    for (int n = 1; n <= 3; ++n) {
        Sprite* card = Game_Cards[n - 1];
        if (!shell::boxHits(card, Touch_Point) || !card->isVisible()) continue;
        auto* stars = ParticleSystemQuad::create("Inner_level.plist");
        stars->setPosition(card->getPosition());
        Level_Layer->addChild(stars, 10);
        IS_MINIGAME = n;
        Tap_Sound();
        // Off from here on, so a quick second tap can't start another mini-game while this one is
        // opening.
        TouchEnable(false);
        BridgeClass::Hide_Icon_Ad();
        Icon_Frame->setVisible(false);
        Routes::MiniGameCard(n);
        return;
    }
}

void MiniLevelScreen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::BACK) return;
    // The icon advertisement is not taken down here; LevelScreen::init hides it. If no scene comes
    // back for the name, this screen stays.
    if (Scene* s = Routes::createSceneByName("LevelScreen")) Director::getInstance()->replaceScene(s);
}
