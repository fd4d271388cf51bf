// Level 5, bedtime: the child tidies seven toys into the basket, swats three mosquitoes, lays out
// the bed (the baby then fades into it), closes the curtain, gives the teddy and the pacifier,
// pulls up the blanket, switches on the lullaby radio and switches off the light; night falls.
// The steps (Tool_Step) and tools (Selected_Tool) by name below.
#pragma once

#include "kit/activity_scene.h"

namespace pn {
class ParticleSystemQuad;
}

class SleepingView : public ActivityScene {
  public:
    static constexpr int kToys = 7;
    static constexpr int kMosquitoes = 3;

    static pn::Scene* createScene();
    PN_CREATE_FUNC(SleepingView)
    bool init() override;
    const char* className() const override { return "SleepingView"; }

    // The tasks, in order.
    enum class Step : int {
        Arriving = -10,  // until the basket has slid in
        Busy = -1,       // while a touch or a reaction plays out
        Toys = 0,
        Mosquitoes = 1,
        Bed_Sheet = 2,
        Curtain = 3,
        Teddy = 4,
        Pacifier = 5,
        Blanket = 6,
        Radio = 7,
        Light = 8,
    };
    // The tools in hand.
    enum class Tool : int { Toy = 1, Bed_Sheet = 2, Teddy = 3, Pacifier = 4 };

    // Counters.
    int Toys_In_Basket = 0;
    int Mosquitoes_Swatted = 0;
    int Curtain_Taps = 0;
    int Blanket_Taps = 0;

    // Scene nodes, in the order they are built.
    pn::Sprite* Background = nullptr;
    pn::Sprite* Curtain = nullptr;
    pn::Sprite* Lamp_On = nullptr;
    pn::Sprite* Lamp_Off = nullptr;
    pn::Sprite* Bed_Back = nullptr;
    pn::Sprite* Toys_Still[kToys] = {};
    pn::Sprite* Toys[kToys] = {};  // the lively copies: pulsing, picked and dragged
    pn::Sprite* Bed_Sheet = nullptr;
    pn::Sprite* Bed_Front = nullptr;
    pn::Sprite* Radio = nullptr;
    pn::Sprite* Radio_Switch = nullptr;
    pn::Sprite* Mosquitoes[kMosquitoes] = {};
    pn::Sprite* Basket_Back = nullptr;
    pn::Sprite* Basket_Front = nullptr;
    pn::Sprite* Tool_Panel = nullptr;
    pn::Sprite* Sheet_Icon = nullptr;
    pn::Sprite* Sheet_Icon_2 = nullptr;
    pn::Sprite* Teddy_Icon = nullptr;
    pn::Sprite* Teddy_Icon_2 = nullptr;
    pn::Sprite* Pacifier_Icon = nullptr;
    pn::Sprite* Teddy = nullptr;
    pn::Sprite* Pacifier = nullptr;
    pn::ParticleSystemQuad* Music_Notes = nullptr;
    pn::Sprite* Night = nullptr;

  private:
    void Build_Room();
    void Build_Tools();
    // The tool table: toys, mosquitoes, then one row for each task of the bedtime.
    void Declare_Sleeping_Tools();
    void Start_Mosquito_Flights();

    void Start_Toy_Pulse(int toy);

    void Toy_In_Basket(int toy);
    void Toys_Away();
    void Swat(int mosquito);
    void Sheet_Laid();
    void Curtain_Tap();
    void Teddy_Given();
    void Pacifier_Given();
    void Blanket_Tap();
    void Radio_On();
    void Light_Off();
};
