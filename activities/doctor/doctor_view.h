// Level 4, the doctor: a check-up in a fixed order. Tool_Step: -10 until the weight scale has
// arrived; 0 baby onto the scale, 1 baby back, 2 ear scope, 3 eye drops (the bottle over an eye),
// 4 the tap that lets a drop fall (3 and 4 once per eye), 5 spray (then the germs popup), 6 chest
// tool, 7 thermometer, 8 to 11 medicines, 12 syrup set-up, 13 pouring, 14 the spoon of syrup;
// -1 from every pick until the task ends or the tool is let go.
// Selected_Tool: 1 baby to the scale, 2 baby back, 3 ear scope, 4 drop bottle, 5 spray, 6 chest
// tool, 7 thermometer, 8 to 11 the medicines, 12 the syrup spoon.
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
    void Register_Members();

    // The tray goes out (after `wait`), stays out for `pause` and comes back, 0.5 s each way.
    void Tray_Round(float wait, float pause);

    void Baby_On_Scale();
    void Baby_Back();
    void Ear_Check();
    void Drop_On_Eye(pn::Sprite* zone, const pn::Vec2& bottleAt);
    void Drop_Fall(pn::Sprite* zone);
    void Spray_Done();
    void Germ_Test();
    void Chest_Done();
    void Thermometer_Done();
    void Medicine_Done(int tool);
    void Syrup_SetUp();
    void Syrup_Pour();
    void Spoon_Done();
};
