/*
 * Runs one round of a pair-matching card game, from laying out the cards to the closing finale.
 * init picks an arrangement, builds cards, header and help popup, and starts the blinking and the
 * first help through timed actions. From then on touches drive the game: TouchOnSprite sets marks
 * in Open_Marks and, judging by them, schedules ObjectComplete for a pair or ScaleIN for a wrong
 * combination. ObjectComplete records the pair in Pair_Done and schedules IsComplete, which leads
 * to GameOver once all six are recorded.
 */
#include "minigames/memory_match/memory_match_view.h"
#include "app/scene_shell.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/globals.h"
#include "app/routes.h"
#include "bridge/bridge.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/inspect.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "screens/setting_panel.h"

using namespace pn;

namespace {

// Cells of cards 1..12 in arrangements 1..7.
constexpr int kArrangements[7][12] = {
    {1, 12, 9, 6, 3, 5, 8, 11, 2, 4, 7, 10},  // 1
    {9, 10, 4, 12, 8, 6, 5, 3, 2, 7, 1, 11},  // 2
    {11, 1, 7, 2, 3, 5, 6, 8, 12, 4, 10, 9},  // 3
    {2, 3, 5, 6, 8, 12, 4, 10, 9, 11, 1, 7},  // 4
    {6, 8, 12, 4, 10, 9, 11, 1, 7, 2, 3, 5},  // 5
    {4, 10, 9, 11, 1, 7, 2, 3, 5, 6, 8, 12},  // 6
    {1, 2, 3, 10, 11, 12, 9, 8, 7, 4, 5, 6},  // 7
};

// Column centres run left to right and row centres top to bottom, with y growing upwards. Cells
// count along the rows: cell 5 has index 4, so column 4 % 3 = 1 and row 4 / 3 = 1, which is (323,
// 607).
constexpr float kColumns[3] = {138, 323, 506};
constexpr float kRows[4] = {790, 607, 424, 241};

std::string pictureFile(int pair, int image) {
    return "MM_Object_" + std::to_string(pair) + "_" + std::to_string(image) + ".png";
}

}  // namespace

MemoryMatchView::MemoryMatchView() {
    Scale_X = Win_Size.width / 640.0f;
    Scale_Y = Win_Size.height / 1136.0f;
}

Scene* MemoryMatchView::createScene() {
    return Scene_Of<MemoryMatchView>();
}

// The range check keeps a bad number from indexing outside the table; its 0 in turn makes
// CellPosition return the parking point.
int MemoryMatchView::ArrangementCell(int arrangement, int card) {
    if (arrangement < 1 || arrangement > 7 || card < 1 || card > 12) return 0;
    return kArrangements[arrangement - 1][card - 1];
}

int MemoryMatchView::ArrangementFor(int objectValue) {
    return objectValue >= 1 && objectValue <= 6 ? objectValue : 7;
}

// Counts 1 to 7 and starts over: 7 fails the range test and gives 1, as does any stray value such
// as 0.
int MemoryMatchView::NextObjectValue(int objectValue) {
    return objectValue >= 1 && objectValue <= 6 ? objectValue + 1 : 1;
}

Vec2 MemoryMatchView::CellPosition(int cell) {
    if (cell < 1 || cell > 12) return kParkingPoint;
    return Vec2(kColumns[(cell - 1) % 3], kRows[(cell - 1) / 3]);
}

bool MemoryMatchView::init() {
    if (!Layer::init()) return false;
    Enter_Mini_Game(1);
    Quiet_Music();
    Listen_For_Touches();
    Open_Marks.fill(0);
    Pair_Done.fill(0);

    Background = Add("Background", "MemoryMatchBg.png", Vec2(Win_Size.width / 2, Win_Size.height / 2), 1, 0);
    Board = Add("Board", "MM_TransparentBox.png", Vec2(331, 483), Item_Scale, 2);
    // The counter is read before it is advanced: a value of 3 gives this game arrangement 3 and
    // leaves 4 for the next. Build_Cards reads Arrangement, so it has to follow.
    Arrangement = ArrangementFor(ObjectValue);
    ObjectValue = NextObjectValue(ObjectValue);
    Build_Cards();
    Build_Header();

    runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this] { ToolLoad(); })));

    Embed_Panel(V8, "V8");

    // ExitPopup passes Help_Button to the popup, so the button must exist first.
    Help_Button = Add("Help_Button", "HelpBtn.png", Vec2(Max_Gap_WIDTH + 345, 990), Item_Scale, 10);
    ExitPopup(0);

    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { PopupOpen(); })));

    Start_Squeeze();
    Register_For_Dump();
    return true;
}

void MemoryMatchView::Build_Cards() {
    for (int i = 1; i <= 12; ++i) {
        // In arrangement 1, card 2 goes to cell 12 at (506, 241) and its partner, card 8, to cell
        // 11 at (323, 241).
        Vec2 at = CellPosition(ArrangementCell(Arrangement, i));
        const size_t k = size_t(i - 1);
        // The backs share one picture, so they fill the cells in plain order. Picture (z 5) and
        // cover (z 6) lie above them at the card's own cell.
        Card_Backs[k] =
            Add(shell::indexed("Card_Backs", k), "MM_BackBox.png", CellPosition(i), Item_Scale, 4);
        Card_Pictures[k] = Add(shell::indexed("Card_Pictures", k), "MM_Object_1_1.png", at, Item_Scale, 5);
        Card_Covers[k] = Add(shell::indexed("Card_Covers", k), "MM_FrontBox.png", at, Item_Scale, 6);
    }
}

void MemoryMatchView::Build_Header() {
    Character = Add("Character", "MM_CharAnim_2.png", Vec2(530, 1017), Item_Scale, 10);
    auto* blink = Animation::create();
    // Five frames of one picture and one of the other at 0.2 s each: a loop of 1.2 s with a change
    // of 0.2 s.
    for (int k = 0; k < 5; ++k) blink->addSpriteFrameWithFile("MM_CharAnim_2.png");
    blink->addSpriteFrameWithFile("MM_CharAnim_1.png");
    blink->setDelayPerUnit(0.2f);
    Character->runAction(RepeatForever::create(Animate::create(blink)));

    Score_Panel = Add("Score_Panel", "ScorePanel.png", Vec2(320, 1073), Item_Scale, 10);
    Score = 0;
    Score_Label = Name("Score_Label", shell::addScoreLabel(this, "0", Vec2(280, 1070)));
    Total_Label = Name("Total_Label", shell::addScoreLabel(this, "/  6", Vec2(342, 1070)));
    // Under the owl's perch, above the board, its right end at the board's: the owl sits beside the
    // help button.
    Progress_Pairs = shell::addProgressRow(this, "Progress_Pairs", "MM_Progress_Pair_Empty.png",
                                           "MM_Progress_Pair_Full.png", 6, Vec2(416, 924));
}

void MemoryMatchView::Register_For_Dump() {
    auto& ins = inspector();
    ins.watch("Arrangement", &Arrangement);
    ins.watch("Open_Marks", &Open_Marks);
    ins.watch("Pair_Done", &Pair_Done);
    ins.watch("Matched_Pair", &Matched_Pair);
    ins.watch("Score", &Score);
    ins.watch("Touch_Point", &Touch_Point);
}

void MemoryMatchView::ToolLoad() {
    // Pair k shows its second image on frame k of six, so the pairs blink one after another.
    for (int k = 1; k <= 6; ++k) {
        // Both cards of a pair get the same frames and start together. Pair 3 shows its second
        // image from 0.4 s to 0.6 s of each 1.2 s loop.
        for (int card : {k, k + 6}) {
            auto* frames = Animation::create();
            for (int place = 1; place <= 6; ++place)
                frames->addSpriteFrameWithFile(pictureFile(k, place == k ? 2 : 1));
            frames->setDelayPerUnit(0.2f);
            Card_Pictures[card - 1]->runAction(RepeatForever::create(Animate::create(frames)));
        }
    }
}

void MemoryMatchView::ExitPopup(float) {
    Help = shell::addHelpPopup(this, "MM_HelpBox.png", Help_Button, [this] { NoClick(); });
}

void MemoryMatchView::PopupOpen() {
    shell::openHelp(Help, Vec2(Scale_X, Scale_Y), Touch_Listener);
}

void MemoryMatchView::NoClick() {
    shell::closeHelp(Help, this, Touch_Listener);
}

void MemoryMatchView::TouchOnSprite() {
    if (shell::tapHelpButton(Help, Touch_Point)) {
        Tap_Sound();
        PopupOpen();
    }

    for (int i = 1; i <= 12; ++i) {
        Sprite* cover = Card_Covers[i - 1];
        // The hit test uses the picture because the cover shrinks to zero width when opened. A
        // found pair has invisible covers and is skipped; an open, unmatched card still passes,
        // but its mark merely stays 1.
        if (!shell::boxHits(Card_Pictures[i - 1], Touch_Point) || !cover->isVisible() ||
            Help_Button->getOpacity() != 255)
            continue;
        Open_Marks[i - 1] = 1;
        Flip_Sound();
        cover->runAction(ScaleTo::create(0.1f, 0, Item_Scale));
    }

    auto marked = [this](int card) { return Open_Marks[card - 1] == 1; };
    for (int k = 1; k <= 6; ++k) {
        bool first = marked(k), second = marked(k + 6);
        // A resolution already pending is not put off by the next touch.
        if (first && second) {
            // The pair is remembered apart from the marks, so ObjectComplete still knows it if the
            // marks are cleared during the half second.
            Matched_Pair = k;
            if (!isScheduled("ObjectComplete"))
                scheduleOnce([this](float dt) { ObjectComplete(dt); }, 0.5f, "ObjectComplete");
        } else if (first != second) {
            bool other = false;
            // A single open card is no mistake yet; only a marked card of another pair makes the
            // combination wrong.
            for (int c = 1; c <= 12; ++c)
                if (c != k && c != k + 6 && marked(c)) other = true;
            if (other) {
                // With cards 1 and 2 open, the mismatch is found at k = 1; clearing the marks here
                // means k = 2 sees nothing and doesn't report it again.
                Open_Marks.fill(0);
                if (!isScheduled("ScaleIN")) scheduleOnce([this](float dt) { ScaleIN(dt); }, 0.3f, "ScaleIN");
            }
        }
    }
}

void MemoryMatchView::ScaleIN(float) {
    // Covers of found pairs are scaled too, but stay unseen because they were made invisible, not
    // just narrow.
    for (auto* cover : Card_Covers) cover->runAction(ScaleTo::create(0.1f, Item_Scale));
    // Cards touched during the 0.3 s wait were marked anew; their covers close now, so their marks
    // must go as well.
    Open_Marks.fill(0);
    WrongSound();
}

void MemoryMatchView::ObjectComplete(float) {
    int k = Matched_Pair;
    if (k < 1 || k > 6) return;
    // Card k is at index k - 1 and its partner k + 6 at k + 5: pair 2 uses indices 1 and 7.
    // Invisible covers also take both cards out of TouchOnSprite's hit test.
    Card_Covers[k - 1]->setVisible(false);
    Card_Covers[k + 5]->setVisible(false);
    Pair_Done[k - 1] = 1;
    isScore();
    // Only this pair's marks: a card opened meanwhile stays open and marked.
    Open_Marks[k - 1] = 0;
    Open_Marks[k + 5] = 0;
    ToolComplete_Sound();
    // The end is checked late, leaving time for the praise at 0.5 s before a possible finale.
    scheduleOnce([this](float dt) { IsComplete(dt); }, 1.5f, "IsComplete");
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { Appriciation_Sound(); })));
}

void MemoryMatchView::isScore() {
    ++Score;
    Score_Label->setString(std::to_string(Score));
    Progress_Pairs.show(Score);
}

void MemoryMatchView::IsComplete(float) {
    // Each found pair brings its own check, so returning early while a pair is open loses nothing.
    for (int done : Pair_Done)
        if (done != 1) return;
    scheduleOnce([this](float dt) { GameOver(dt); }, 0, "GameOver");
}

void MemoryMatchView::GameOver(float) {
    Play_Finale();
}

void MemoryMatchView::Tap_Sound() {
    shell::playSound("btn_click.mp3");
}

void MemoryMatchView::Flip_Sound() {
    shell::playSound("card_flip.mp3");
}

void MemoryMatchView::WrongSound() {
    shell::playSound("Wrong_tap.wav");
}

void MemoryMatchView::ToolComplete_Sound() {
    shell::playSound("particle.mp3");
}
