// Mini-game 2, peekaboo: the baby peeks out from one of seven hiding places in a room for 2.5 s of
// every 5.5 s turn; a tap on it while it shows scores: it laughs and pops away, then stars burst
// beside it. At the start of the first turn after the fifth find the finale plays and the
// mini-game selection returns. A help popup opens 1 s
// after the start (and again from the help button).
#pragma once

#include <vector>

#include "app/globals.h"
#include "minigames/mini_game_scene.h"

namespace pn {
class Label;
class Menu;
class MenuItemImage;
class SkeletonAnimation;
class ParticleSystemQuad;
}  // namespace pn

class PikabooView : public MiniGameScene {
  public:
    PikabooView();
    static pn::Scene* createScene();
    PN_CREATE_FUNC(PikabooView)
    bool init() override;
    const char* className() const override { return "PikabooView"; }

    // One hiding place: the baby's pose there and where its tap target goes.
    struct Place {
        float rotation;
        pn::Vec2 baby;
        int z;
        float bodyAlpha;
        pn::Vec2 target;
    };
    // Hiding place 1..7 (x positions already shifted by the screen's side gap).
    static Place PlaceFor(int place);
    // Draws a place not yet in `used` (emptying it first once all seven are used) and appends it.
    static int NextPlace(std::vector<int>& used);

    // Starts a turn, or ends the game after the fifth find.
    void CallNextLevel();
    void HideCharcter();
    // Builds the help popup, its dim and close button; pauses the scene's touch listener.
    void ExitPopup(float dt);
    void PopupOpen();
    // The help's close button.
    void NoClick();
    void TouchOnSprite();
    void CallPartical(pn::Vec2 position, const char* file);
    void CallSound(const char* file);
    void GameOver(float dt);
    void Tap_Sound();

    float Scale_X = 1, Scale_Y = 1, Scale_Min = 1;  // window size over the design size

    pn::SkeletonAnimation* Baby = nullptr;
    pn::SkeletonAnimation* Baby_Pop = nullptr;  // the found baby's twin: laughs and pops away where it was
    pn::Sprite* Peek_Target = nullptr;
    int Hide_Place = 1;
    std::vector<int> Used_Places;
    int Score = 0;
    pn::Sprite* Far_Wall = nullptr;
    pn::Sprite* Room = nullptr;
    pn::Sprite* Door = nullptr;
    pn::Sprite* Objects[8] = {};
    pn::Sprite* Score_Panel = nullptr;
    pn::Label* Score_Label = nullptr;
    pn::Label* Total_Label = nullptr;
    shell::ProgressRow Progress_Stars;  // one star per find, filled as the baby is found
    pn::Sprite* Help_Button = nullptr;
    // The help popup (in the dump: Help_Popup, Help_Dim, Close_Button, Close_Menu) and Help_Button.
    shell::HelpPopup Help;
    NodeHandle<pn::ParticleSystemQuad> Particle;  // the newest star burst, while it lives

  protected:
    // Touch-began (guarded by the overlays): TouchOnSprite.
    void Touch_Began() override { TouchOnSprite(); }

  private:
    static constexpr float kBabyScale = 0.225f;
    // The laugh's loud part lasts about 1.1 s ("laughs_babby.mp3" is 1.54 s long).
    static constexpr float kPraiseAfterLaugh = 1.1f;
    // The found baby's twin takes its pose and place, laughs (the happy face, a bouncing pop up to
    // 1.18 times its size) and pops away (shrinks and fades) in Pop_Seconds.
    void Pop_Baby();
    static constexpr float Pop_Seconds = 0.7f;
    // The star burst comes once the twin has nearly gone, this far to the room's middle side of it.
    static constexpr float kBurstAfter = 0.6f;
    static constexpr float kBurstAside = 120;
    void Build_Room();
    void Build_Baby();
    void Build_Header();
    void Register_For_Dump();
};
