// Level 4, the doctor: a check-up in a fixed order: the baby onto the weight scale and back, the
// ear scope, eye drops for both eyes, the spray and the germs popup, the chest tool, the
// thermometer, three medicines and a spoon of syrup. The steps (Tool_Step) and tools
// (Selected_Tool) by name below; every pick makes the scene busy until the task ends or the tool is
// let go.
#pragma once

#include "kit/activity_scene.h"

namespace pn {
class Label;
class ParticleSystemQuad;
}  // namespace pn

class DoctorView : public ActivityScene {
  public:
    static pn::Scene* createScene();
    PN_CREATE_FUNC(DoctorView)
    bool init() override;
    const char* className() const override { return "DoctorView"; }

    // The tasks, in order (the eye drops once per eye).
    enum class Step : int {
        Arriving = -10,  // until the weight scale has arrived
        Busy = -1,       // from every pick until the task ends or the tool is let go
        Baby_To_Scale = 0,
        Baby_Back = 1,
        Ear = 2,
        Eye_Drops = 3,  // the bottle over an eye
        Drop_Tap = 4,   // the tap that lets a drop fall
        Spray = 5,
        Chest = 6,
        Thermometer = 7,
        Medicine_1 = 8,
        Medicine_2 = 9,
        Medicine_3 = 10,
        Medicine_2_Again = 11,
        Syrup_Set_Up = 12,
        Syrup_Pour = 13,
        Syrup_Spoon = 14,
        Germs = 15,  // the germs popup waits for taps on the germs
    };
    // The tools in hand.
    enum class Tool : int {
        Baby_To_Scale = 1,
        Baby_Back = 2,
        Ear_Scope = 3,
        Drop_Bottle = 4,
        Spray = 5,
        Chest = 6,
        Thermometer = 7,
        Medicine_1 = 8,
        Medicine_2 = 9,
        Medicine_3 = 10,
        Medicine_2_Again = 11,
        Syrup_Spoon = 12,
    };

    void TouchOnSprite() override;
    void CreateGermsPopup();
    // Where the settings button sits in this room (x from the screen's left edge): clear of the
    // baby's left ear and of the back button.
    static constexpr pn::Vec2 kSettingClearOfEar{40, 944};
    void OpenGermsPopup();
    void CloseGermsPopup();

    // Counters and flags.
    int Weight_Count = 0;
    int Temperature = 92;
    int Germs_Open = 0;
    int Germ_Hits[6] = {};

    // Scene nodes, in the order they are built. Each panel tool is a pair: the back picture
    // ("_Back") under the plain one; both move together.
    pn::Sprite* Background = nullptr;
    pn::Sprite* Weight_Scale = nullptr;
    pn::Label* Weight_Label = nullptr;
    pn::Sprite* Tray_Panel = nullptr;
    pn::Sprite* Ear_Icon_Back = nullptr;
    pn::Sprite* Ear_Icon = nullptr;
    pn::Sprite* Drop_Icon_Back = nullptr;
    pn::Sprite* Drop_Icon = nullptr;
    pn::Sprite* Spray_Icon_Back = nullptr;
    pn::Sprite* Spray_Icon = nullptr;
    pn::ParticleSystemQuad* Spray_Mist = nullptr;  // child of Spray_Icon
    pn::Sprite* Thermo_Icon_Back = nullptr;
    pn::Sprite* Thermo_Icon = nullptr;
    pn::Sprite* Chest_Icon_Back = nullptr;
    pn::Sprite* Chest_Icon = nullptr;
    // Top, middle and bottom pair: [0] back, [1] front, [2] back, [3] front, [4] back, [5] front.
    pn::Sprite* Medicine_Icons[6] = {};
    // The bottle pair ([0] back, [1] front) and the spoon pair ([2] back, [3] front).
    pn::Sprite* Syrup_Icons[4] = {};
    pn::Sprite* Ear_Scope = nullptr;
    pn::Sprite* Drop_Bottle = nullptr;
    pn::Sprite* Eye_Drop = nullptr;
    pn::Sprite* Chest_Tool = nullptr;
    pn::Sprite* Thermometer = nullptr;
    pn::Label* Thermo_Label = nullptr;  // child of Thermometer
    pn::Sprite* Medicine_1 = nullptr;
    pn::Sprite* Medicine_3 = nullptr;
    pn::Sprite* Medicine_2 = nullptr;
    pn::Sprite* Syrup_Spoon = nullptr;
    pn::Sprite* Spoon_Syrup = nullptr;  // child of Syrup_Spoon
    pn::Sprite* Syrup_Bottle = nullptr;
    pn::Sprite* Syrup_Stream = nullptr;
    pn::Sprite* Eye_Zone_A = nullptr;
    pn::Sprite* Eye_Zone_B = nullptr;
    // The germs popup.
    pn::Sprite* Germ_Dim = nullptr;
    pn::Sprite* Germ_Frame = nullptr;
    pn::Sprite* Germs[6] = {};

  private:
    void Build_Scene();
    void Build_Tools();
    // The tool table, in the pick order of the check-up.
    void Declare_Doctor_Tools();
    void Register_State();

    // The tray goes out (after `wait`), stays out for `pause` and comes back, 0.5 s each way.
    void Tray_Round(float wait, float pause);

    void Baby_On_Scale();
    void Baby_Back();
    void Ear_Check();
    void Drop_On_Eye(pn::Sprite* zone, const pn::Vec2& bottleAt);
    void Drop_Fall(pn::Sprite* zone);
    void Spray_Done();
    void Germ_Test();
    bool Germ_Hittable(int germ) const;  // not killed yet, and not hidden behind its partner
    void Chest_Done();
    void Thermometer_Done();
    void Medicine_Done(Tool tool);
    void Syrup_SetUp();
    void Syrup_Pour();
    void Spoon_Done();
};
