// Level 3, the bath: the child turns on the tap, then, one after another, floats a toy, drops bath
// flowers, soaps the baby, rinses with the shower, drops shampoo, rubs it in with a finger, rinses
// again and lets a toy jump in the water. The steps (Tool_Step) and tools (Selected_Tool) by name
// below; negative steps while a finished task plays out.
#pragma once

#include <vector>

#include "kit/activity_scene.h"

namespace pn {
class ParticleSystemQuad;
}

class BathView : public ActivityScene {
  public:
    static pn::Scene* createScene();
    PN_CREATE_FUNC(BathView)
    bool init() override;
    const char* className() const override { return "BathView"; }

    // The tasks, in order, and the busy values while a finished one plays out.
    enum class Step : int {
        Tap = 0,
        Float_Toy = 1,
        Flowers = 2,
        Soap = 3,
        Shower = 4,
        Shampoo = 5,
        Rub = 6,  // the finger itself rubs the shampoo in
        Shower_Again = 7,
        Jump_Toy = 8,
        Toy_Floats = -1,
        Toy_Jumps = -2,
        Rinsed = -3,
        Shampoo_Drops = -5,
        Rubbed_In = -6,
    };
    // The tools in hand (rubbing by hand takes none).
    enum class Tool : int {
        Float_Toy = 1,
        Flowers = 2,
        Soap = 3,
        Shower = 4,
        Shampoo = 5,
        Shower_Again = 6,
        Jump_Toy = 7
    };

    // Scene nodes, in the order they are built.
    pn::Sprite* Background = nullptr;
    pn::Sprite* Tub_Back = nullptr;
    pn::Sprite* Water = nullptr;
    pn::Sprite* Water_Top = nullptr;
    pn::ParticleSystemQuad* Tap_Water = nullptr;
    pn::Sprite* Tub_Front = nullptr;
    pn::Sprite* Petals[8] = {};
    pn::Sprite* Tap = nullptr;
    pn::Sprite* Tap_Knob = nullptr;
    std::vector<pn::Sprite*> Foam_A;  // soap foam: steps 3 and 4
    std::vector<pn::Sprite*> Foam_B;  // shampoo foam: steps 6 and 7
    pn::Sprite* Tool_Panel = nullptr;
    // Panel icons and their companions.
    pn::Sprite* Tool1_Icon = nullptr;
    pn::Sprite* Tool1_Icon_2 = nullptr;
    pn::Sprite* Tool2_Icon = nullptr;
    pn::Sprite* Tool2_Icon_2 = nullptr;
    pn::Sprite* Basket_Flowers[8] = {};  // children of Tool2_Icon
    pn::Sprite* Tool3_Icon = nullptr;
    pn::Sprite* Tool3_Icon_2 = nullptr;
    pn::Sprite* Tool3_Icon_3 = nullptr;
    pn::Sprite* Tool4_Icon = nullptr;
    pn::Sprite* Tool4_Icon_2 = nullptr;
    pn::Sprite* Tool5_Icon = nullptr;
    pn::Sprite* Tool5_Icon_2 = nullptr;
    pn::Sprite* Tool6_Icon = nullptr;
    pn::Sprite* Tool6_Icon_2 = nullptr;
    // In-hand sprites.
    pn::Sprite* Float_Toy = nullptr;
    pn::Sprite* Float_Toy_2 = nullptr;
    pn::Sprite* Soap = nullptr;
    pn::Sprite* Shower = nullptr;
    pn::ParticleSystemQuad* Shower_Spray = nullptr;  // child of Shower
    pn::Sprite* Shampoo = nullptr;
    pn::Sprite* Shampoo_Drop = nullptr;
    pn::Sprite* Rub_Hand = nullptr;
    pn::Sprite* Jump_Toy = nullptr;
    pn::ParticleSystemQuad* Flower_Burst = nullptr;
    pn::ParticleSystemQuad* Soap_Bubbles = nullptr;
    unsigned Tap_Sound_Id = 0;  // the running tap's water

  private:
    void Build_Scene();
    void Build_Tools();
    // The tool table: one row per step, read side by side with the bath's tool descriptions.
    void Declare_Bath_Tools();

    void Tap_Sequence();
    void Float_Toy_Done();
    void Flowers_Done();
    // Gauge tasks: every counted rub, and the rub that finds the gauge full.
    void Soap_Rub();
    void Soap_Done();
    void Shower_Rinse();
    void Shower_Done();
    void Shampoo_Done();
    void Finger_Rub();
    void Finger_Done();
    void Shower_Again();
    void Shower_Again_Done();
    void Jump_Toy_Done();
    // The shower goes back to its hook after a rinse: parked, its icon out, `nextIcon` in, then
    // step `nextStep` begins.
    void Shower_Home_Then(pn::Node* nextIcon, Step nextStep);
};
