// The level selection: eight level buttons in two columns that pop in one after another and then
// rock, a back button to the main screen and a more-games button. No settings panel: the back key
// goes straight back to the main screen.
#pragma once

#include <vector>

#include "app/scene_shell.h"
#include "engine/events.h"

class LevelScreen : public SceneShell {
  public:
    LevelScreen();
    static pn::Scene* createScene();
    PN_CREATE_FUNC(LevelScreen)
    bool init() override;
    const char* className() const override { return "LevelScreen"; }

    // The buttons' entry: each grows in turn, then all rock.
    void CallNextLevel();
    // The level-button hit test on Touch_Point.
    void TouchOnSprite();
    // Leaves for the chosen level (SEL_LVL).
    void LevelLoad();
    void Tap_Sound();

    void onKeyReleased(pn::KeyCode key, pn::Event* event);

    pn::Layer* Level_Layer = nullptr;
    pn::Sprite* Background = nullptr;
    pn::Sprite* Level_Buttons[8] = {};
    pn::Sprite* Back_Button = nullptr;
    pn::Sprite* More_Button = nullptr;
    int Selected_Level = 0;

  protected:
    void Touch_Began() override;

  private:
    void StartRocking();
};
