// Mini-game 3, balloon pop: for 50 s balloons rise from below the screen to above it, one fast
// and one slow every second, and each tap pops every visible balloon under the finger (one point
// each, a burst and a pop). No target and no failure; after 50 s no balloon takes off any more,
// the finale plays (praise, cheer, stars, the baby clapping) and the mini-game selection returns.
//
// Two sets of seven balloons, each on a column of its own for the whole game. The two launchers
// share one counter (Launch_Step), so the take-off order repeats every 7 s and every balloon is
// back at rest before its next take-off. Balloon n of the game's numbering is index n - 1.
// A pop shows the burst of the balloon's own picture where it was for a moment, then fades it.
#pragma once

#include <vector>

#include "minigames/mini_game_scene.h"

namespace pn {
class Label;
class ParticleSystemQuad;
}  // namespace pn

class BaloonPopView : public MiniGameScene {
  public:
    static pn::Scene* createScene();
    PN_CREATE_FUNC(BaloonPopView)
    bool init() override;
    const char* className() const override { return "BaloonPopView"; }

    // Launches the next fast balloon, then again after Launch_Interval.
    void MoveOneByOne();
    // Launches the next slow balloon, then again after Launch_Interval.
    void moveRandom();
    // Pops every visible balloon whose box holds Touch_Point.
    void TouchOnSprite();
    // A visible balloon's box holds `point` (layer space) while the game runs.
    bool Balloon_At(const pn::Vec2& point) const;
    void CallPartical(const pn::Vec2& position, const std::string& file);
    void CallSound(const std::string& file);
    // The 50 s are over: the finale, then the mini-game selection.
    void GameOver();

    float Scale_X = 1, Scale_Y = 1, Fit_Scale = 1;
    pn::Sprite* Background = nullptr;
    pn::Sprite* Score_Panel = nullptr;
    pn::Label* Caption_Label = nullptr;
    pn::Label* Score_Label = nullptr;
    pn::Sprite* Slow_Balloons[7] = {};
    pn::Sprite* Fast_Balloons[7] = {};
    // Each balloon's burst picture, shown where it popped; hidden at rest.
    pn::Sprite* Slow_Pops[7] = {};
    pn::Sprite* Fast_Pops[7] = {};
    int Launch_Step = 1;
    float Slow_Rise_Time = 5.0f;
    float Launch_Interval = 1.0f;
    float Fast_Rise_Time = 4.0f;
    int Score = 0;
    NodeHandle<pn::ParticleSystemQuad> Last_Particle;  // the newest burst, while it lives

  protected:
    // Touch-began (guarded by the overlays): TouchOnSprite.
    void Touch_Began() override { TouchOnSprite(); }

  private:
    // Takes Launch_Step and advances it (1 .. 7, then 1 again).
    int Next_Launch_Step();
    // Show, rise to `top` in `time`, hide, back to `rest` at once.
    void Launch(pn::Sprite* balloon, float time, const pn::Vec2& top, const pn::Vec2& rest);
    // Pops a balloon: the score, its burst picture `burst` where it was, the confetti, the sound.
    void Pop(pn::Sprite* balloon, pn::Sprite* burst);
    void Register_State();
};
