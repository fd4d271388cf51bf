// Level 8, the toy workshop: five broken toys stand around the room. One after another the baby
// thinks of one (a think bubble grows); a tap on the bubble opens the toy's repair popup, and the
// child mends it with a tool from the side panel or with parts from the popup's own tray.
//
// Stage (the sequencer step, advanced by one at every Tool_Entry_Exit): -1 set-up, 0 bubble 1,
// 1 teddy cloth, 2 teddy needle, 3 closing, 4 bubble 2, 5 robot wires, 6 bubble 3, 7 bunny parts,
// 8 bubble 4, 9 car parts, 10 bubble 5, 11 pump to the ball, 12 pump tap, 13 pumping, 14 closing,
// 15 the end. Thumbs, bubbles and tray pieces carry tag -1 until used, then 1.
//
// The stages are a table (Declare_Stages): a row says what a touch at its stage may do (tap a
// bubble, drag a side-panel tool to a drop area, a popup's own rules), its hints, and what the
// sequencer does when it leaves the stage. The popups' repair rules are the scene's own code.
#pragma once

#include <functional>
#include <vector>

#include "kit/activity_scene.h"

namespace pn {
class ParticleSystemQuad;
class Touch;
}  // namespace pn

// One stage of the workshop's sequencer.
struct StageDef {
    int stage = 0;  // the Stage value of the row
    Hint hint{};    // Tool_Indication at this stage

    // --- touches at this stage ---
    int bubble = -1;                  // the think bubble (0 .. 4) whose tap opens its popup
    pn::Sprite* thumb = nullptr;      // the side-panel tool picked here
    const char* toolImage = nullptr;  // Drag_Sprite's picture while that tool is dragged
    pn::Vec2 toolAnchor{0.5f, 0};     // Drag_Sprite's anchor while it is dragged
    Hint dropHint{};                  // Tap_Indication after the pick: where to drop it
    pn::Rect dropArea{};              // the rectangle the dragged tool must meet
    bool nozzle = false;              // only the tool's nozzle counts (the box's left edge, middle)
    std::function<bool()> counts{};   // the drop counts only while this holds
    std::function<void()> dropped{};  // what a drop does after the reset and its sound
    pn::Sprite* home = nullptr;       // where the tool flies back when it ends at this stage
    std::function<void()> began{};    // a popup's own touch-began rule
    std::function<void()> moved{};    // a popup's own touch-moved rule (while dragging)
    std::function<void()> ended{};    // a popup's own end of a drag, instead of flying home
    // The stage still waits for the child (a bubble or thumb stage: its bubble or tool unused).
    std::function<bool()> waits{};

    // --- leaving the stage (Tool_Entry_Exit) ---
    std::function<void()> leave{};  // what the sequencer does
    float hintAfter = -1;           // then Tool_Indication after this delay (0: at once; < 0: none)
};

class BabyPlay_View : public ActivityScene {
  public:
    static pn::Scene* createScene();
    PN_CREATE_FUNC(BabyPlay_View)
    bool init() override;
    const char* className() const override { return "BabyPlay_View"; }

    // The sequencer: moves Stage on by one and does what the row of the stage it leaves says.
    void Tool_Entry_Exit();
    // The hint of the current stage (the hand hidden first).
    void Tool_Indication();
    // After a pick: where the tool of the current stage is to be dropped.
    void Tap_Indication();
    // Picks a tool or part: Drag_Sprite shows `image` at `point` and follows the finger.
    void Click_Common_Action(pn::Sprite* source, const std::string& image, const pn::Vec2& point);
    // The dragged tool goes back (or the stage's popup rule ends the drag).
    void Tool_End();
    // The hint hidden, the pump sound stopped, no drag.
    void Reset_Began();
    // Toy 1 .. 5's popup opens, or closes (the room toy mended; all but the ball make the baby clap).
    void Open_Popup(int toy);
    void Close_Popup(int toy);

    // The touch rules of the current stage.
    void TouchOnSprite() override;
    // The Stage while it waits for the child and nothing is dragged, else -1 (the kit's guidance
    // shows the stage's hint again after a quiet spell, Repeat_Hint).
    int Waiting_Step() const override;
    void Repeat_Hint() override;
    // The stage table.
    std::vector<StageDef> Stages;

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

    void Declare_Stages();
    // The row of a stage, or null.
    const StageDef* Stage_Row(int stage) const;
    pn::Sprite* Popup_Of(int toy) const;

    void Grow_Bubble(int n);
    void Tap_Bubble(int n);
    void Panel_In();
    void Panel_Out();
    void Thumb_In(pn::Sprite* thumb);
    void Thumb_Out(pn::Sprite* thumb);
    // A thumb's place in the panel, also while it still slides in: where a tool goes home to.
    pn::Vec2 Thumb_Place(const pn::Sprite* thumb) const;
    // Drag_Sprite (showing the same picture) takes the place of a tool on a toy, which hides: the
    // tool then flies home from where the child sees it.
    void Take_Over(const pn::Sprite* popup, pn::Sprite* tool);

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
