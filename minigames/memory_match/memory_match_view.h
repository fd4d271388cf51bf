// Mini-game 1, memory match: twelve covered cards in a 3 x 4 grid hide six pairs of blinking
// pictures. The child uncovers two cards; a pair stays open and scores, a wrong combination closes
// again. After the sixth pair the finale plays (praise, cheer, stars, the baby clapping) and the
// mini-game selection returns. A help popup opens 1 s after the start (and again from the help
// button); play starts when it is closed.
//
// Card i (1..12) is held at index i - 1 of the card arrays; cards i and i + 6 form pair i.
#pragma once

#include <array>
#include <vector>

#include "app/globals.h"
#include "minigames/mini_game_scene.h"

namespace pn {
class Label;
class Menu;
class MenuItemImage;
}  // namespace pn

class MemoryMatchView : public MiniGameScene {
  public:
    MemoryMatchView();
    static pn::Scene* createScene();
    PN_CREATE_FUNC(MemoryMatchView)
    bool init() override;
    const char* className() const override { return "MemoryMatchView"; }

    // Starts the pictures' blinking.
    void ToolLoad();
    // Builds the help popup, its dim and close button; pauses the scene's touch listener.
    void ExitPopup(float dt);
    // Opens the help at the start.
    void PopupOpen();
    // The help's close button.
    void NoClick();
    void TouchOnSprite();
    // A found pair loses its covers and scores.
    void ObjectComplete(float dt);
    // A wrong combination: every cover closes again.
    void ScaleIN(float dt);
    void IsComplete(float dt);
    void isScore();
    // The game is over: the finale, then the mini-game selection.
    void GameOver(float dt);

    void Tap_Sound();
    // A card turning over: a papery swish, not the buttons' click.
    void Flip_Sound();
    void WrongSound();
    void ToolComplete_Sound();

    // The cell (1..12) of each card (1..12) in arrangement n (1..7); 0 outside.
    static int ArrangementCell(int arrangement, int card);
    // The arrangement a game uses for a counter value, and the counter's next value.
    static int ArrangementFor(int objectValue);
    static int NextObjectValue(int objectValue);
    // Centre of cell 1..12.
    static pn::Vec2 CellPosition(int cell);

    float Scale_X = 1, Scale_Y = 1;  // window size over the design size
    int Arrangement = 0;             // the arrangement of this game (1..7)

    pn::Sprite* Background = nullptr;
    pn::Sprite* Board = nullptr;
    pn::Sprite* Card_Backs[12] = {};
    pn::Sprite* Card_Pictures[12] = {};
    pn::Sprite* Card_Covers[12] = {};
    std::array<int, 12> Open_Marks{};
    std::array<int, 6> Pair_Done{};
    int Matched_Pair = 0;
    int Score = 0;
    pn::Sprite* Character = nullptr;
    pn::Sprite* Score_Panel = nullptr;
    pn::Label* Score_Label = nullptr;
    pn::Label* Total_Label = nullptr;
    shell::ProgressRow Progress_Pairs;  // one card pair per pair to find, filled as they are found
    pn::Sprite* Help_Button = nullptr;
    // The help popup (in the dump: Help_Popup, Help_Dim, Close_Button, Close_Menu) and Help_Button.
    shell::HelpPopup Help;

  protected:
    // Touch-began (guarded by the overlays): TouchOnSprite.
    void Touch_Began() override { TouchOnSprite(); }

  private:
    void Build_Cards();
    void Build_Header();
    void Register_For_Dump();
};
