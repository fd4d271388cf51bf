// Level 8, the toy workshop: five broken toys stand around the room. One after another the baby
// thinks of one (a think bubble grows); a tap on the bubble opens the toy's repair popup, and the
// child mends it with a tool from the side panel or with parts from the popup's own tray.
//
// Stage (the sequencer step, advanced by one at every Tool_Entry_Exit): -1 set-up, 0 bubble 1,
// 1 teddy cloth, 2 teddy needle, 3 closing, 4 bubble 2, 5 robot wires, 6 bubble 3, 7 bunny parts,
// 8 bubble 4, 9 car parts, 10 bubble 5, 11 pump to the ball, 12 pump tap, 13 pumping, 14 closing,
// 15 the end. Thumbs, bubbles and tray pieces carry tag -1 until used, then 1.
#pragma once

#include "kit/activity_scene.h"

namespace pn {
class ParticleSystemQuad;
class Touch;
}  // namespace pn

class BabyPlay_View : public ActivityScene {
  public:
    static pn::Scene* createScene();
    PN_CREATE_FUNC(BabyPlay_View)
    bool init() override;
    const char* className() const override { return "BabyPlay_View"; }

    // The sequencer: acts on the current Stage, then moves it on by one.
    void Tool_Entry_Exit();
    void Tool_Indication();
    void Tap_Indication();
    void Click_Common_Action(pn::Sprite* source, const std::string& image, const pn::Vec2& point);
    void Tool_End();
    void Reset_Began();
    void View_Done();

    void Open_TeddyPopup();
    void Open_RobotPopup();
    void Open_Toy2Popup();
    void Open_CarPopup();
    void Open_BallPopup();
    void Close_TeddyPopup();
    void Close_RobotPopup();
    void Close_Toy2Popup();
    void Close_CarPopup();
    void Close_BallPopup();

    void TouchOnSprite() override;

    // Scene state.
    int Stage = -1;
    int Dragging = 0;
    pn::Vec2 Drag_Home;
    unsigned Pump_Sound_Id = 0;
    int Stitch_Count = 0;
    int Wire_Left = 0;
    int Wire_Right = 0;
    int Selected_Part = 0;

    // Room.
    pn::Sprite* Background = nullptr;
    pn::Sprite* Room_Toys[5] = {};
    pn::Sprite* Think_Bubbles[5] = {};
    // Popups.
    pn::Sprite* Teddy_Popup = nullptr;
    pn::Sprite* Robot_Popup = nullptr;
    pn::Sprite* Toy2_Popup = nullptr;
    pn::Sprite* Car_Popup = nullptr;
    pn::Sprite* Ball_Popup = nullptr;
    // Teddy.
    pn::Sprite* Teddy = nullptr;
    pn::Sprite* Cut_Cloth = nullptr;
    pn::Sprite* Patch = nullptr;
    pn::Sprite* Stitches[9] = {};
    pn::Sprite* Needle = nullptr;
    // Robot.
    pn::Sprite* Robot = nullptr;
    pn::Sprite* Wire_Left_End[3] = {};
    pn::Sprite* Wire_Right_End[3] = {};
    pn::Sprite* Wire_Full[3] = {};
    pn::ParticleSystemQuad* Wire_Sparks[3] = {};
    pn::Sprite* Wire_Marker = nullptr;
    // Toy 3 (the bunny tumbler) and the car.
    pn::Sprite* Toy2_Full = nullptr;
    pn::Sprite* Toy2_Tray = nullptr;
    pn::Sprite* Toy2_Pieces[5] = {};
    pn::Sprite* Toy2_Slots[5] = {};
    pn::Sprite* Car_Full = nullptr;
    pn::Sprite* Car_Tray = nullptr;
    pn::Sprite* Car_Pieces[6] = {};
    pn::Sprite* Car_Slots[6] = {};
    // Ball.
    pn::Sprite* Ball = nullptr;
    pn::Sprite* Ball_Pump = nullptr;
    // Side panel.
    pn::Sprite* Side_Panel = nullptr;
    pn::Sprite* Cloth_Thumb = nullptr;
    pn::Sprite* Needle_Thumb = nullptr;
    pn::Sprite* Pump_Thumb = nullptr;
    pn::Sprite* Drag_Sprite = nullptr;

  protected:
    void Tool_Move(const pn::Vec2& point) override;
    void Tool_Release(const pn::Vec2& point) override;

  private:
    void Build_Room();
    void Build_Popups();
    void Build_Side_Panel();
    void Register_Members();

    void Grow_Bubble(int n);
    bool Tap_Bubble(int n, int stage, const pn::Vec2& p);
    void Open_Popup(pn::Sprite* popup);
    void Close_Popup(pn::Sprite* popup, int toy, bool clap);
    void Panel_In();
    void Panel_Out();
    void Thumb_In(pn::Sprite* thumb);
    void Thumb_Out(pn::Sprite* thumb);
    void Praise(const pn::Vec2& at);
    void Tap_Pulse(const pn::Vec2& at);
    void Drag_Hint(const pn::Vec2& from, const pn::Vec2& to);

    void Start_Stitching();
    void Stitch_Done();
    bool Robot_Began(const pn::Vec2& inPopup);
    void Robot_Moved(const pn::Vec2& inPopup);
    void Robot_End();
    // Toy 3 and the car share their rule; `n` is the number of parts.
    bool Parts_Began(pn::Sprite* popup, pn::Sprite** pieces, pn::Sprite** slots, int n, const char* partFmt,
                     const pn::Vec2& scenePoint);
    void Parts_Moved(pn::Sprite* popup, pn::Sprite** pieces, pn::Sprite** slots, int n, const char* partFmt);
    void Parts_End(pn::Sprite* popup, pn::Sprite** pieces, pn::Sprite** slots, const char* blackFmt);
    void Toy2_Done();
    void Car_Done();
    void Pump_Tapped();

    pn::Vec2 To_Scene(const pn::Sprite* popup, const pn::Vec2& inPopup) const;
};
