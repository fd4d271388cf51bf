// The mini-game selection: three cards fly in (memory match, peekaboo, balloon pop); a card starts
// its mini-game. Back button, more-games button, and the icon advertisement in the top-right
// corner. No settings panel: the back key returns to the level selection.
#pragma once

#include <vector>

#include "app/scene_shell.h"
#include "engine/events.h"

class MiniLevelScreen : public SceneShell {
  public:
    MiniLevelScreen();
    static pn::Scene* createScene();
    PN_CREATE_FUNC(MiniLevelScreen)
    bool init() override;
    const char* className() const override { return "MiniLevelScreen"; }

    // The cards' entry (touches are off while they fly in).
    void CallNextLevel();
    void Call_Icon_Ad();
    // The card hit test on Touch_Point.
    void TouchOnSprite();
    void TouchEnable(bool flag);
    void Tap_Sound();
    void CallSound(const char* name);

    void onKeyReleased(pn::KeyCode key, pn::Event* event);

    pn::Layer* Level_Layer = nullptr;
    pn::Sprite* Background = nullptr;
    pn::Sprite* Game_Cards[3] = {};
    pn::Sprite* Back_Button = nullptr;
    pn::Sprite* More_Button = nullptr;
    pn::Sprite* Icon_Frame = nullptr;

  protected:
    void Touch_Began() override;
};
