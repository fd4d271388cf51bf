// Level 8, the toy workshop: five broken toys stand around the room. One after another the baby
// thinks of one (a think bubble grows); a tap on the bubble opens the toy's repair popup, and the
// child mends it with a tool from the side panel or with parts from the popup's own tray.
//
// The sequencer's stage is the kit's step (Tool_Step, shown in the dump as Stage too), advanced by
// one at every Tool_Entry_Exit. The touches of each stage are rows of the kit's tool table: a tap
// on a bubble, a side-panel tool dragged to its drop area (the dragged picture is the probe), a
// wire end dragged to the other end, a tray part dragged to its slot, the pump tapped; so the
// hints, the guidance after a quiet spell, the pokes and the overlay rules are the kit's. The
// popups' repair sequences are the scene's own code. Thumbs, bubbles and tray pieces carry tag -1
// until used, then 1.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/activity_scene.h"

namespace pn {
class ParticleSystemQuad;
}  // namespace pn

class BabyPlay_View : public ActivityScene {
  public:
    static pn::Scene* createScene();
    PN_CREATE_FUNC(BabyPlay_View)
    bool init() override;
    const char* className() const override { return "BabyPlay_View"; }

    // The sequencer's stages: what the child does at each, in order.
    enum class Stage : int {
        Setting_Up = -1,
        Bubble_1 = 0,
        Cloth = 1,
        Needle = 2,
        Teddy_Closing = 3,
        Bubble_2 = 4,
        Wires = 5,
        Bubble_3 = 6,
        Bunny_Parts = 7,
        Bubble_4 = 8,
        Car_Parts = 9,
        Bubble_5 = 10,
        Pump_To_Ball = 11,
        Pump_Tap = 12,
        Pumping = 13,
        Closing = 14,
        Done = 15,
    };
    // What the finger holds.
    enum class Tool : int { Cloth = 1, Needle = 2, Wire = 3, Part = 4, Pump = 5 };

    // The sequencer: moves the stage on by one and does what leaving the old stage does.
    void Tool_Entry_Exit();
    // The hint of the current stage (the hand hidden first).
    void Tool_Indication();
    // The dragged tool goes back to its thumb: "Tool_Exit.mp3", a 0.2 s flight, the thumb shown.
    void Fly_Home(pn::Sprite* thumb);
    // The hint hidden, the pump sound stopped.
    void Reset_Began();
    // Toy 1 .. 5's popup opens, or closes (the room toy mended; all but the ball make the baby clap).
    void Open_Popup(int toy);
    void Close_Popup(int toy);

    // Scene state.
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

  private:
    // A popup's parts: its pieces on the tray, the slots they go in, the pictures.
    struct PartsPopup {
        pn::Sprite* popup;
        pn::Sprite** pieces;
        pn::Sprite** slots;
        int count;
        const char* partFmt;   // the coloured part, from its number
        const char* blackFmt;  // the empty slot
    };

    void Build_Room();
    void Build_Popups();
    void Build_Side_Panel();
    void Register_State();
    // The kit's rows of every stage.
    void Declare_Workshop_Tools();
    ToolDef Side_Tool(Stage stage, Tool tool, pn::Sprite* thumb, const char* image, pn::Vec2 anchor,
                      pn::Rect dropArea, Hint dropHint, std::function<void()> dropped);
    void Wire_Rows(std::vector<ToolDef>& rows);
    void Part_Rows(std::vector<ToolDef>& rows, Stage stage, const PartsPopup& parts);

    pn::Sprite* Popup_Of(int toy) const;
    void Grow_Bubble(int n);
    void Tap_Bubble(int n);
    void Panel_In();
    void Panel_Out();
    void Thumb_In(pn::Sprite* thumb);
    void Thumb_Out(pn::Sprite* thumb);
    // A thumb's place in the panel, also while it still slides in: where a tool goes home to.
    pn::Vec2 Thumb_Place(const pn::Sprite* thumb) const;
    // Drag_Sprite dressed for a pick: upright, opaque, shown, at Item_Scale, not mirrored.
    void Dress_Drag_Sprite();
    // Drag_Sprite (showing the same picture) takes the place of a tool on a toy, which hides: the
    // tool then flies home from where the child sees it.
    void Take_Over(const pn::Sprite* popup, pn::Sprite* tool);

    void Start_Stitching();
    void Stitch_Done();
    void Join_Wire(int wire);
    void Wire_Let_Go();
    pn::Rect Slot_Target(const PartsPopup& parts, int part) const;
    void Part_Placed(const PartsPopup& parts, int part);
    void Part_Let_Go(const PartsPopup& parts, int part);
    void Toy2_Done();
    void Car_Done();
    void Pump_First_Tap();
    void Pump_Second_Tap();

    pn::Vec2 To_Scene(const pn::Sprite* popup, const pn::Vec2& inPopup) const;

    PartsPopup Toy2_Parts{};
    PartsPopup Car_Parts{};
};
