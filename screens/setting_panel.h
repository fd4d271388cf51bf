// The overlay every scene with a settings panel embeds at z-order 200: back, settings, more-games
// and next buttons along the edges, the settings popup (sound and music switches, home, resume),
// the exit dialog, the back key, and the icon advertisement's place.
//
// Kiosk mode (a run with --kiosk, or the padlock switch of the settings popup, stored as "Kiosk"):
// the grown-ups' gate (parent_gate.h) stands in front of the settings popup and of the exit
// dialog's yes where it would end the program; the padlock switch itself is always behind the gate.
// The "More apps" buttons hide where the host has no store to open.
//
// Availability is carried by the nodes: Next_Button acts only at opacity 255, the home and
// resume buttons only at scale 1.0. IS_OPEN_SETTING and IS_OPEN_EXIT tell the embedding scene's
// touch handlers to keep still.
#pragma once

#include <functional>
#include <vector>

#include "engine/events.h"
#include "engine/node.h"

namespace pn {
class Menu;
class MenuItemImage;
}  // namespace pn
class ParentGate;

// Stored setting: kiosk mode from the next start on (and at once).
inline constexpr const char* kKiosk = "Kiosk";

class SettingPanel : public pn::Layer {
  public:
    PN_CREATE_FUNC(SettingPanel)
    bool init() override;
    // The overlay flags describe the overlay of the scene on screen: when the panel leaves with its
    // scene (a timer that ends a game while a popup is open, any replacement), they go with it, and
    // so does its panel global.
    void onExit() override;
    const char* className() const override { return "SettingPanel"; }

    // Creates a panel, stores it in the scene's panel global and adds it to `sceneLayer` at z 200;
    // the global is cleared again when the panel's scene leaves (unless another panel took it).
    static SettingPanel* Embed(pn::Node* sceneLayer, SettingPanel*& slot);
    // Activities and mini-games: no more-games button.
    void Hide_More_Button();
    // Main screen: no back, home or resume button.
    void Hide_Back_Home_Resume();
    // The scene's task is done: the next button shows and acts.
    void Show_Next_Button();

    void onTouchesBegan(const std::vector<pn::Touch*>& touches, pn::Event* event);
    void onTouchesMoved(const std::vector<pn::Touch*>& touches, pn::Event* event);
    void onTouchesEnded(const std::vector<pn::Touch*>& touches, pn::Event* event);
    void onKeyReleased(pn::KeyCode key, pn::Event* event);

    void YesClick();
    // What yes does once it is settled (route D).
    void ConfirmYes();
    void NoClick();
    void MoreApp();
    void Call_Icon_Ad();
    void Touch_Enable();
    void Tap_Sound();
    void OpenSetting();
    void CloseSetting();

    pn::Layer* Panel_Layer = nullptr;
    pn::Sprite* Back_Button = nullptr;
    pn::Sprite* Next_Button = nullptr;
    pn::Sprite* Setting_Button = nullptr;
    pn::Sprite* More_Button = nullptr;
    pn::Sprite* Icon_Frame = nullptr;
    pn::Sprite* Setting_Dim = nullptr;
    pn::Sprite* Setting_Popup = nullptr;
    pn::Sprite* Setting_Title = nullptr;
    pn::Sprite* Close_Button = nullptr;
    pn::Sprite* Sound_Text = nullptr;
    pn::Sprite* Sound_Switch = nullptr;
    pn::Sprite* Music_Text = nullptr;
    pn::Sprite* Music_Switch = nullptr;
    pn::Sprite* Lock_Switch = nullptr;
    pn::Sprite* Home_Button = nullptr;
    pn::Sprite* Resume_Button = nullptr;
    pn::Sprite* Exit_Dim = nullptr;
    pn::Sprite* Exit_Popup = nullptr;
    pn::Menu* Exit_Menu = nullptr;
    pn::MenuItemImage* Yes_Item = nullptr;
    pn::MenuItemImage* No_Item = nullptr;
    pn::MenuItemImage* More_Item = nullptr;
    pn::EventListenerTouchAllAtOnce* Panel_Listener = nullptr;
    // A touch-began the scene takes before the panel's buttons (a balloon rising over them), by its
    // point in design space: the buttons let it be. Empty: the buttons take every touch on them.
    std::function<bool(pn::Vec2)> Scene_Takes;
    ParentGate* Gate = nullptr;

  private:
    SettingPanel** slot_ = nullptr;  // the global that holds this panel
    void CreateSettingLayer();
    void ExitPopup1();
    void OpenExitByTouch();
    // Closes the exit dialog at once (no, more, back key).
    void CloseExitNow();
    // "No" and "more": the dialog closes with its click and the scene's loops come back.
    void Back_To_Scene();
    void SettingTouch(pn::Vec2 inPopup);
    // The settings button: the popup, behind the gate in kiosk mode.
    void SettingButton();
    // The padlock switch, behind the gate: kiosk mode on or off, stored.
    void LockSwitch();
    void ShowLock();
    void Touch_Disable();
};
