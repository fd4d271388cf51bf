// What the three mini-games share beyond the scene shell: their finale. A game that is over ends
// as an activity does: a praise line, the cheer and the big star burst, and the baby coming up
// from the bottom of the screen, clapping; Finale_Seconds later the mini-game selection returns
// (a 1 s fade). From the finale on the game's own touches are off; the settings panel's stay.
#pragma once

#include "app/scene_shell.h"

namespace pn {
class SkeletonAnimation;
}

class MiniGameScene : public SceneShell {
  public:
    static constexpr float Finale_Seconds = 3.0f;  // from the finale to the return
    static constexpr float Baby_Rise = 0.6f;       // the baby's rise, in seconds
    static constexpr int Finale_Z = 150;           // over the game, under the panel and the burst

    pn::SkeletonAnimation* Finale_Baby = nullptr;  // the clapping baby of the finale, once it plays

  protected:
    // The finale's baby is loaded with the scene, so the finale's first frame waits for no picture.
    MiniGameScene();
    // Plays the finale once (a second call does nothing), then returns to the mini-game selection.
    void Play_Finale();
    bool Finale_Started() const { return Finale_Baby != nullptr; }
};
