// Level 2, the kitchen: the baby sits in a high chair behind a table and is fed two courses.
// Egg course: bib on (Tool_Step 0), egg (1), water (2), salt (3), spoon into the bowl (4), stirring
// (5), the oven (6 open the door, 7 bowl in, 8 close the door, 9 switch on and, once baked, off,
// 6 open again, 10 bowl out), the fan (12, on then off), five spoonfuls (13) and the towel (14).
// Fruit course: the apple cut into quarters (15) and dropped in the fruit bowl (16), the banana
// put on the board (17), peeled (18), cut (19) and dropped in the bowl (20), the blender on the
// bowl (21) and switched on (22); then spoonfuls (13) and the towel (14) again, and the level ends.
// Negative steps mark the timed sequences between the tasks. A z-order change during play puts
// the node over its ties (reorderChild), as each such change means "now in front". Selected_Tool: 1 bib, 2
// egg, 3 jug, 4 salt, 5 spoon, 6 bowl into the oven, 7 bowl out, 8 feeding spoon, 9 towel, 10 knife on the
// apple, 11 an apple quarter, 12 knife on the banana, 13 a banana slice, 14 blender.
#pragma once

#include "kit/activity_scene.h"

namespace pn {
class ParticleSystemQuad;
class ProgressTimer;
}  // namespace pn

class EatingView : public ActivityScene {
  public:
    static pn::Scene* createScene();
    PN_CREATE_FUNC(EatingView)
    bool init() override;
    const char* className() const override { return "EatingView"; }

    // The kit's probe and target under the kitchen's own names.
    pn::Sprite*& Drag_Probe = Hit_Tip;
    pn::Sprite*& Target_Marker = Target_Zone;

    // Nodes, in the order they are built.
    pn::Sprite* Background = nullptr;
    pn::Sprite* Chair = nullptr;
    pn::Sprite* Face_Dirt[3] = {};
    pn::Sprite* Table = nullptr;
    pn::Sprite* Tray_Panel = nullptr;
    pn::Sprite* Towel_Panel = nullptr;
    pn::Sprite* Bib_Panel = nullptr;
    pn::Sprite* Bowl_Back = nullptr;
    pn::Sprite* Bowl_Egg = nullptr;
    pn::Sprite* Bowl_Mix = nullptr;
    pn::Sprite* Bowl_Salt = nullptr;
    pn::Sprite* Bowl_Front = nullptr;
    pn::ParticleSystemQuad* Steam = nullptr;  // child of Bowl_Front
    pn::Sprite* Oven = nullptr;
    pn::Sprite* Oven_Switch = nullptr;
    pn::Sprite* Oven_Door = nullptr;
    pn::ProgressTimer* Oven_Bar = nullptr;
    pn::Sprite* Fan = nullptr;
    pn::Sprite* Fan_Switch = nullptr;
    pn::ParticleSystemQuad* Fan_Air = nullptr;
    pn::Sprite* Cutting_Board = nullptr;
    pn::Sprite* Apple = nullptr;
    pn::Sprite* Apple_Half_Left = nullptr;
    pn::Sprite* Apple_Half_Right = nullptr;
    pn::Sprite* Apple_Piece[4] = {};
    pn::Sprite* Cut_Line[2] = {};
    pn::Sprite* Banana_Plate = nullptr;
    pn::Sprite* Banana = nullptr;
    pn::Sprite* Banana_Piece[2] = {};
    pn::Sprite* Cut_Marker[2] = {};
    pn::Sprite* Knife = nullptr;
    pn::Sprite* Juice_Bowl_Shadow = nullptr;
    pn::Sprite* Juice_Bowl_Back = nullptr;
    pn::Sprite* Bowl_Fruit[6] = {};  // children of Juice_Bowl_Back
    pn::Sprite* Fruit_Mix = nullptr;
    pn::Sprite* Juice_Bowl_Top = nullptr;
    pn::Sprite* Blender = nullptr;
    pn::Sprite* Blender_Cover = nullptr;
    pn::Sprite* Egg_Tool = nullptr;
    pn::Sprite* Jug = nullptr;
    pn::Sprite* Jug_Pour = nullptr;
    pn::Sprite* Salt_Tool = nullptr;
    pn::Sprite* Spoon = nullptr;
    pn::Sprite* Spoon_Food = nullptr;  // child of Spoon
    pn::Sprite* Towel = nullptr;
    pn::Sprite* Mouth_Marker = nullptr;

    // State.
    int Oven_Power = 0;    // 0 never on, 1 baking or baked, 2 switched off after baking
    int Fan_State = 0;     // 0 not started, 1 has blown for 3 s, 2 switched off
    int Knife_Set = 0;     // 1 while the knife sits on a cutting guide (it then moves only up and down)
    int Knife_Guide = 0;   // which guide: 1 the whole apple, 2 its right half, 3 its left half, 4 the banana
    int Apple_Halved = 0;  // 1 after the first apple cut
    int Banana_Stage = 1;  // the banana's peel, 1 to 5
    int Bite_Count = 0;    // spoonfuls eaten in this course
    int Food_Course = 0;   // 0 egg, 1 fruit
    unsigned& Towel_Sound_Id = Loop_Sound_Id;  // the towel's looping sound is the kit's loop sound
    int& Towel_Sound_On = Loop_Sound_On;

  private:
    // The kitchen takes no touch at all while the water (the mix), the tray, a bite (the spoonful)
    // or the blender moves.
    bool Input_Held() const override;
    void Build_Scene();
    void Build_Fruit();
    void Build_Tools();
    void Register_Members();
    void Declare_Eating_Tools();

    // The egg bowl.
    void Bib_On();
    void Egg_Cracked();
    void Water_Poured();
    void Salt_Shaken();
    void Spoon_In_Bowl();
    void Stir_Spoon(const pn::Vec2& p);
    void Stir_Hit();
    // The oven and the fan.
    void Open_Door();
    void Bowl_In_Oven();
    void Close_Door();
    void Oven_Switch_Tap();
    void Bowl_Out_Of_Oven();
    void Fan_Switch_Tap();
    // Feeding and the towel.
    void Dip_Spoon();
    void Bite();
    void Bite_Eaten();
    void Towel_Enters();
    void Towel_Rub();
    void Change_Course();
    // The fruit.
    bool Knife_Can_Set(int guide) const;
    void Set_Knife(int guide);
    bool Knife_On_Guide(const pn::Vec2& p);
    void Knife_Cut();
    void Knife_Home_Then_Hold();
    void Apple_Done();
    void Piece_In_Bowl(int k);
    void Plate_Tap();
    void Peel_Banana();
    void Slice_In_Bowl(int k);
    void Fruit_Bowl_To(const pn::Vec2& at, std::function<void()> then);
    void Blender_On_Bowl();
    void Blend();
    void Blending_Done();
};
