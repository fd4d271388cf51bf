// Level 1, the daycare: a crying baby on the changing table. One tool at a time, on a tray that
// slides in from the right: the soiled diaper into the bin, a clean diaper and its two fastening
// taps, the tissue, six red spots, the powder, the nails of both hands in a close-up popup, the
// oil and its rub, the towel, the hair dryer, the comb and the pacifier.
//
// The steps (Tool_Step) and tools (Selected_Tool) by name below.
#pragma once

#include <functional>
#include <vector>

#include "kit/activity_scene.h"

namespace pn {
class ParticleSystemQuad;
}

class DaycareView : public ActivityScene {
  public:
    static pn::Scene* createScene();
    PN_CREATE_FUNC(DaycareView)
    bool init() override;
    const char* className() const override { return "DaycareView"; }

    // The tasks, in the order they come (the cutter's two steps once for each hand), and the busy
    // values between them.
    enum class Step : int {
        Starting = -1,  // until the bin has arrived
        Dirty_Diaper = 0,
        Clean_Diaper = 1,
        First_Tab = 21,
        Second_Tab = 22,
        Tissue = 2,
        Spots = 3,
        Powder = 4,
        Cutter_To_Hand = 5,
        Cutting = 6,  // in the popup
        Oil_Bottle = 7,
        Oil_Rub = 8,  // the finger itself rubs
        Towel = 9,
        Dryer = 10,
        Comb = 11,
        Pacifier = 12,
        First_Tab_Done = -21,
        Second_Tab_Done = -22,
        Oil_Rubbed = -1,
    };
    // The tools in hand (the rub and the taps take none).
    enum class Tool : int {
        Dirty_Diaper = 1,
        Clean_Diaper = 2,
        Tissue = 3,
        Spot_Tool = 4,
        Powder = 5,
        Cutter_To_Hand = 6,
        Cutter = 7,
        Oil_Bottle = 8,
        Towel = 9,
        Dryer = 10,
        Comb = 11,
        Pacifier = 12,
    };

    void createNailpopup();
    void OpenNailpopup();
    void CloseNailpopup();

    int Nail_Rounds = 0;  // openings of the nail popup

    // Scene nodes, in the order they are built.
    pn::Sprite* Background = nullptr;
    pn::Sprite* Oil_Blob = nullptr;
    pn::Sprite* Face_Mess = nullptr;
    pn::ParticleSystemQuad* Smell_Particles = nullptr;
    pn::Sprite* Red_Spots[6] = {};
    pn::Sprite* Spot_Dabs[6] = {};
    pn::Sprite* Toys_Still[7] = {};
    pn::Sprite* Toys[7] = {};
    pn::Sprite* Bin_Shadow = nullptr;
    pn::Sprite* Bin_Back = nullptr;
    pn::Sprite* Bin_Front = nullptr;
    pn::Sprite* Tray_Panel = nullptr;
    pn::Sprite* Diaper_Icon = nullptr;
    pn::Sprite* Tissue_Icon = nullptr;
    pn::Sprite* Spot_Icon = nullptr;
    pn::Sprite* Powder_Icon = nullptr;
    pn::Sprite* Oil_Icon = nullptr;
    pn::Sprite* Towel_Icon = nullptr;
    pn::Sprite* Comb_Icon = nullptr;
    pn::Sprite* Last_Icon = nullptr;
    pn::Sprite* Dryer_Icon = nullptr;
    pn::Sprite* Cutter_Icon = nullptr;
    pn::Sprite* Dirty_Diaper = nullptr;
    pn::Sprite* Clean_Diaper = nullptr;
    pn::Sprite* Tissue = nullptr;
    pn::Sprite* Spot_Tool = nullptr;
    pn::Sprite* Powder = nullptr;
    pn::Sprite* Oil_Bottle = nullptr;
    pn::Sprite* Oil_Drop = nullptr;
    pn::Sprite* Oil_Hand = nullptr;
    pn::Sprite* Towel = nullptr;
    pn::Sprite* Comb = nullptr;
    pn::Sprite* Last_Tool = nullptr;
    pn::Sprite* Dryer_Body = nullptr;
    pn::ParticleSystemQuad* Dryer_Air = nullptr;  // child of Dryer_Body
    pn::Sprite* Dryer_Top = nullptr;
    pn::Sprite* Nail_Cutter = nullptr;
    pn::Sprite* Bin_Mouth = nullptr;
    pn::Node* Body_Rect = nullptr;  // the body the oil and the towel rub: origin (274, 501), 141 x 277
    pn::Node* Hair_Rect = nullptr;  // the hair the dryer and the comb work: origin (225, 832), 222 x 80
    // The nail popup.
    pn::Sprite* Nail_Dim = nullptr;
    pn::Sprite* Nail_Frame = nullptr;
    pn::Sprite* Nail_Hand = nullptr;    // child of Nail_Frame
    pn::Sprite* Nail_Overlays[5] = {};  // children of Nail_Frame
    pn::Sprite* Nail_Tips[5] = {};      // children of Nail_Frame
    pn::Sprite* Nail_Markers[5] = {};
    std::vector<pn::Node*> Comb_Shines;  // one per counted comb stroke

  private:
    void Build_Room();
    void Build_Tray();
    void Build_Tools();
    void Declare_Daycare_Tools();
    void Crying_Start();
    // The tray leaves with the finished tool's icon and comes back with the next one (the in-hand
    // sprite has flown home first, Send_Home).
    void Tray_Exchange(pn::Node* oldIcon, pn::Node* nextIcon, const pn::Vec2& place, Step next,
                       std::function<void()> then);

    // Tasks, in step order.
    void Diaper_In_Bin();
    void Clean_Diaper_On();
    void First_Tap();
    void Second_Tap();
    void Sad_Again();
    void Clap_Then_Exchange(const pn::Vec2& at, pn::Node* oldIcon, pn::Node* nextIcon, const pn::Vec2& place,
                            Step next);
    void Tissue_Wipe();
    void Spot_Treat(int i);
    void Spots_Done();
    void Powder_Shake();
    void Cutter_At_Hand();
    void Nail_Cut(int i);
    void Nails_Done();
    void Oil_Pour();
    void Shrink_Oil();
    void Oil_Rubbed();
    void Towel_Done();
    void Dryer_Blow();
    void Dryer_Done();
    void Comb_Stroke();
    void Comb_Done();
    void Pacifier_On();
    void Finish();
};
