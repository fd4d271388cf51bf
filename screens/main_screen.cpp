/*
 * Runs the title screen: init builds the picture from layered sprites, starts their endless
 * animations and keeps touches off until the play button has slid in. After that Touch_Began
 * either accepts a press of the button, which fades to the level selection, or passes the point to
 * Poke, which finds the topmost node and sways the baby or a toy. The opacity of Play_Button
 * doubles as the mark that it has been pressed.
 */
#include "screens/main_screen.h"

#include <cstdio>

#include "app/globals.h"
#include "app/pokes.h"
#include "app/routes.h"
#include "app/scene_shell.h"
#include "bridge/bridge.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/inspect.h"
#include "screens/setting_panel.h"

using namespace pn;

MainScreen::MainScreen() = default;

Scene* MainScreen::createScene() {
    return Scene_Of<MainScreen>();
}

bool MainScreen::init() {
    if (!Layer::init()) return false;
    Quiet_Music(0.3f);

    IS_MAIN = 1;
    SEL_LVL = 0;
    IS_LEVELSCREEN = 0;

    Listen_For_Touches();
    // The last step of the button's slide-in turns this on again, so it can't be pressed while it
    // is still arriving.
    Touch_Listener->setEnabled(false);

    BridgeClass::Hide_Icon_Ad();

    const float G = Max_Gap_WIDTH;
    Background = Add("Background", "MS_BG.png", Vec2(Win_Size.width / 2, Win_Size.height / 2), 1, 0);
    Background->setScale(Win_Size.width / 640, Win_Size.height / 1136);

    Title = Add("Title", "Load_Title.png", Vec2(290, 973), Item_Scale, 5);

    // The baby, layer by layer; layer 6 (the eyes closed) blinks.
    const Vec2 body(352.43f, 577.92f);
    // The list gives drawing order, not numbering: all layers share z 5, so those added later
    // cover earlier ones. Each still goes to index number - 1, so layer 4, added third, is
    // Char_Layers[3].
    const struct {
        int number;
        Vec2 pos;
    } layers[] = {{1, body}, {3, body}, {4, Vec2(360.96f, 594.98f)}, {2, body}, {5, body}, {6, body}};
    for (const auto& l : layers) {
        char file[32];
        std::snprintf(file, sizeof file, "MS_Char_%d.png", l.number);
        Char_Layers[l.number - 1] =
            Add(shell::indexed("Char_Layers", size_t(l.number - 1)), file, l.pos, Item_Scale, 5);
    }

    const Vec2 toyPos[6] = {Vec2(G + 490.67f, 106.02f), Vec2(G + 547.84f, 293.76f),
                            Vec2(G + 414.72f, 215.25f), Vec2(G + 314.03f, 279.25f),
                            Vec2(89.6f - G, 422.61f),   Vec2(G + 573.44f, 516.48f)};
    // Only the first two toys have a back; the backs are added before the fronts so that the
    // fronts cover them.
    for (int i = 0; i < 2; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "MS_Toy%d_2.png", i + 1);
        Toys_Back[i] = Add(shell::indexed("Toys_Back", size_t(i)), file, toyPos[i], Item_Scale, 5);
    }
    for (int i = 0; i < 6; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "MS_Toy%d_1.png", i + 1);
        Toys[i] = Add(shell::indexed("Toys", size_t(i)), file, toyPos[i], Item_Scale, 5);
    }

    Play_Button = Add("Play_Button", "MS_Playbtn.png", Vec2(-500, 259), Item_Scale, 5);

    Title->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.2f, Item_Scale - 0.1f, Item_Scale),
                                               ScaleTo::create(0.3f, Item_Scale, Item_Scale - 0.1f),
                                               ScaleTo::create(0.5f, Item_Scale), DelayTime::create(1.0f))));

    Char_Layers[5]->runAction(RepeatForever::create(
        Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create(), DelayTime::create(0.2f))));

    Play_Button->runAction(Sequence::create(
        EaseBackOut::create(MoveTo::create(0.5f, Vec2(138 - G, 259))), CallFunc::create([this] {
            Touch_Listener->setEnabled(true);
            Play_Button->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(0.2f, 0.5f), ScaleTo::create(0.3f, Item_Scale), DelayTime::create(0.5f))));
        })));

    if (auto* panel = Embed_Panel(V10, "V10", true)) panel->Hide_Back_Home_Resume();

    scheduleOnce([this](float) { Show_Overlay_Ad(); }, 1.0f, "Show_Overlay_Ad");

    Start_Squeeze();

    inspector().watch("Touch_Point", &Touch_Point);
    return true;
}

void MainScreen::Show_Overlay_Ad() {
    BridgeClass::Show_Overlay_Ad();
}

void MainScreen::Touch_Began() {
    if (shell::boxHits(Play_Button, Touch_Point) && Play_Button->getOpacity() == 255) {
        shell::playSound("button_mathutaru_2.mp3");
        // 254 looks the same as 255 but fails the test above, so a second tap during the 0.5 s
        // fade can't start another scene change.
        Play_Button->setOpacity(254);
        Play_Button->runAction(
            Sequence::create(ScaleTo::create(0.1f, 0.5f), ScaleTo::create(0.2f, Item_Scale)));
        ReplaceScene();
        BridgeClass::Hide_Icon_Ad();
        return;
    }
    Poke(Touch_Point);
}

void MainScreen::Poke(const Vec2& point) {
    // A node that is neither baby nor toy, such as the title, falls through both loops and nothing
    // happens.
    Node* touched = poke::topmostAt(this, point);
    if (!touched) return;
    // The baby rocks on its seat, a toy on its base, a toy's back with it.
    auto base = [](const Node* n) {
        const Rect box = n->getBoundingBox();
        // The pivot is a tenth of the height above the bottom edge: a box from y = 100 to 300
        // turns about y = 120.
        return Vec2(n->getPositionX(), box.minY() + box.size.height * 0.1f);
    };
    for (Sprite* layer : Char_Layers) {
        if (touched != layer) continue;
        // Char_Layers[0] stands for the whole baby, since all layers sway together; a poke during
        // a sway is dropped without a sound.
        if (poke::swaying(Char_Layers[0])) return;
        shell::playSound("poke_giggle.mp3");
        poke::sway(std::vector<Node*>(std::begin(Char_Layers), std::end(Char_Layers)), base(Char_Layers[0]),
                   3, 0.8f);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        // Toys without a back leave this null, which can't match because touched was checked
        // above.
        Sprite* back = i < 2 ? Toys_Back[i] : nullptr;
        if (touched != Toys[i] && touched != back) continue;
        if (poke::swaying(Toys[i])) return;
        shell::playSound("poke_squeak.mp3");
        poke::sway({Toys[i], back}, base(Toys[i]), 7);
        return;
    }
}

void MainScreen::ReplaceScene() {
    if (Scene* s = Routes::createSceneByName("LevelScreen"))
        Director::getInstance()->replaceScene(TransitionFade::create(0.5f, s));
}
