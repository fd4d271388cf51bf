// Level 1, the daycare: a crying baby on the changing table. One tool at a time, on a tray that
// slides in from the right: the soiled diaper into the bin, a clean diaper and its two fastening
// taps, the tissue, six red spots, the powder, the nails of both hands in a close-up popup, the
// oil and its rub, the towel, the hair dryer, the comb and the pacifier.
//
// Tool_Step: -1 until the bin has arrived (and after the oil rub), 0 dirty diaper, 1 clean diaper,
// 21 and 22 the fastening taps (-21, -22 just after them), 2 tissue, 3 spots, 4 powder, 5 cutter
// to a hand, 6 cutting in the popup (5 and 6 twice), 7 oil bottle, 8 oil rub, 9 towel, 10 dryer,
// 11 comb, 12 pacifier. Selected_Tool: the step's tool, 1 to 12 (the rub and the taps pick none).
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
    pn::Node* Hair_Rect = nullptr;  // the band the dryer and the comb work: origin (225, 832), 222 x 12
    // The nail popup.
    pn::Sprite* Nail_Dim = nullptr;
    pn::Sprite* Nail_Frame = nullptr;
    pn::Sprite* Nail_Hand = nullptr;    // child of Nail_Frame
    pn::Sprite* Nail_Overlays[5] = {};  // children of Nail_Frame
    pn::Sprite* Nail_Tips[5] = {};      // children of Nail_Frame
    pn::Sprite* Nail_Markers[5] = {};
    std::vector<pn::Node*> Comb_Shines;  // one per counted comb stroke

    void HandMoveCall() override;

  protected:
    void Tool_Release(const pn::Vec2& point) override;

  private:
    // The dresses of the care: bare, the open clean diaper, the fastened one, and it with oil.
    enum class Outfit { Bare, Fastening, Clapping, Oiled };

    void Build_Room();
    void Build_Tray();
    void Build_Tools();
    void Declare_Daycare_Tools();
    void Register_Members();
    // Nothing is taken or dragged while the tray, the cutter's or the comb's icon or the nail popup
    // moves; a release meanwhile does nothing.
    bool Input_Held() const override;
    void Crying_Start();
    void Dress(Outfit outfit);
    void Mood(const char* animation, bool loop, Outfit outfit);
    void Triple(const pn::Vec2& at);
    // The tray leaves with the finished tool's icon and comes back with the next one.
    void Tray_Exchange(pn::Node* inHand, pn::Node* oldIcon, pn::Node* nextIcon, const pn::Vec2& place,
                       int next, std::function<void()> then);

    // Tasks, in step order.
    void Diaper_In_Bin();
    void Clean_Diaper_On();
    void First_Tap();
    void Second_Tap();
    void Sad_Again();
    void Clap_Then_Exchange(const pn::Vec2& at, pn::Node* inHand, pn::Node* oldIcon, pn::Node* nextIcon,
                            const pn::Vec2& place, int next);
    void Tissue_Wipe();
    void Treat_Spots();
    void Spot_Treat(int i);
    void Powder_Shake();
    void Cutter_At_Hand();
    void Cut_Nails();
    void Nail_Cut(int i);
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
