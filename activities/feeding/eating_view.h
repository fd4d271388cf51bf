// Level 2, the kitchen: the baby sits in a high chair behind a table and is fed two courses.
// Egg course: bib on (Tool_Step 0), egg (1), water (2), salt (3), spoon into the bowl (4), stirring
// (5), the oven (6 open the door, 7 bowl in, 8 close the door, 9 switch on and, once baked, off,
// 6 open again, 10 bowl out), the fan (12, on then off), five spoonfuls (13) and the towel (14).
// Fruit course: the apple cut into quarters (15) and dropped in the fruit bowl (16), the banana
// put on the board (17), peeled (18), cut (19) and dropped in the bowl (20), the blender on the
// bowl (21) and switched on (22); then spoonfuls (13) and the towel (14) again, and the level ends.
// The steps (Tool_Step) and tools (Selected_Tool) by name below; negative steps mark the timed
// sequences between the tasks. A z-order change during play puts the node over its ties
// (reorderChild), as each such change means "now in front".
#pragma once

#include <vector>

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

    // The tasks, in the order of the two courses, and the busy values between them.
    enum class Step : int {
        Bib = 0,
        Egg = 1,
        Water = 2,
        Salt = 3,
        Spoon_In_Bowl = 4,
        Stirring = 5,
        Door_Open = 6,  // twice: to put the bowl in, and to take it out
        Bowl_In = 7,
        Door_Shut = 8,
        Oven_Switch = 9,  // twice: on, then off once baked
        Bowl_Out = 10,
        Fan = 12,  // twice: on, then off
        Feeding = 13,
        Towel = 14,
        Apple_Cut = 15,
        Quarters = 16,
        Banana_Plate = 17,
        Peel = 18,
        Banana_Cut = 19,
        Slices = 20,
        Blender_On = 21,
        Blending = 22,
        Busy = -1,
        Towel_Coming = -5,
        Door_Opening = -6,
        Door_Shutting = -8,
        Switching = -9,
        Fan_Switching = -12,
        Quarter_In_Hand = -16,  // one quarter at a time
        Slice_In_Hand = -20,    // one slice at a time
        Blender_Running = -22,
    };
    // The tools in hand.
    enum class Tool : int {
        Bib = 1,
        Egg = 2,
        Jug = 3,
        Salt = 4,
        Spoon = 5,
        Bowl_In = 6,
        Bowl_Out = 7,
        Feeding_Spoon = 8,
        Towel = 9,
        Apple_Knife = 10,
        Quarter = 11,
        Banana_Knife = 12,
        Slice = 13,
        Blender = 14,
    };
    // One of the two courses' feeding: what is eaten, the spoonful it gives, where the dipped
    // spoon rests, and what leaves the table when the five spoonfuls are eaten.
    struct Course {
        pn::Sprite* food = nullptr;
        const char* spoonful = "";
        pn::Vec2 rest{};
        std::vector<pn::Node*> away{};
    };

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
    Course Courses[2];  // the egg course and the fruit course

    const Course& course() const { return Courses[Food_Course == 1 ? 1 : 0]; }  // the course being fed

  private:
    void Build_Scene();
    void Build_Fruit();
    void Build_Tools();
    void Register_State();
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
    // A course's feeding begins: the spoon empty, no spoonful eaten, the hint on the dip.
    void Start_Feeding(int foodCourse);
    void Dip_Spoon();
    void Bite();
    void Bite_Eaten();
    void Towel_Enters();
    void Rub_Smear(int smear);
    void Face_Clean();
    void Change_Course();
    // The fruit.
    bool Knife_Can_Set(int guide) const;
    void Set_Knife(int guide);
    bool Knife_On_Guide(const pn::Vec2& p);
    void Knife_Cut();
    void Knife_Home_Then_Hold();
    Hint Knife_Hint() const;  // on a guide: the pull down past its limit; free: derived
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
