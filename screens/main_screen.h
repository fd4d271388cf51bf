// The title screen: background, wobbling title, the baby in layers with a blinking layer, toys,
// and the play button that slides in and leads to the level selection. A poke on the baby gives
// a giggle, on the teddy or a toy a squeak, each with a small sway; nothing else starts.
#pragma once

#include <vector>

#include "app/scene_shell.h"
#include "engine/events.h"

class MainScreen : public SceneShell {
  public:
    MainScreen();
    static pn::Scene* createScene();
    PN_CREATE_FUNC(MainScreen)
    bool init() override;
    const char* className() const override { return "MainScreen"; }

    // Leaves for the level selection.
    void ReplaceScene();
    void Show_Overlay_Ad();
    // A tap on the baby, the teddy or a toy: its sound and its sway (once it has played out).
    void Poke(const pn::Vec2& point);

    pn::Sprite* Background = nullptr;
    pn::Sprite* Title = nullptr;
    pn::Sprite* Char_Layers[6] = {};
    pn::Sprite* Toys_Back[2] = {};
    pn::Sprite* Toys[6] = {};
    pn::Sprite* Play_Button = nullptr;

  protected:
    void Touch_Began() override;
};
