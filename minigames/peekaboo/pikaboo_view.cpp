/*
 * Runs a hide-and-seek game in which a baby shows itself at one of seven places and a tap on it
 * scores. CallNextLevel is the clock: it places the baby, has HideCharcter take it away, and calls
 * itself again until it sees a score of five and leads to GameOver. TouchOnSprite works between
 * those steps, testing an unseen target sprite that is moved along with the baby. A find parks
 * baby and target at once, while a twin built by Build_Baby plays the laughing exit in Pop_Baby.
 */
#include "minigames/peekaboo/pikaboo_view.h"
#include "app/scene_shell.h"

#include <algorithm>
#include <climits>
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
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/skeleton_node.h"
#include "kit/baby.h"
#include "screens/setting_panel.h"

using namespace pn;

namespace {

// Parking place for the babies and the tap target, far outside the window, where no tap reaches
// the target.
const Vec2 kOffScreen(20000, 20000);

// Slots hidden for the whole game: the body, legs and diapers (the body shows again per place).
const char* const kHiddenSlots[9] = {"Body",       "diaper_2",   "diaper_3",    "diaper_4",   "diaper_5",
                                     "Left_leg_1", "Left_leg_2", "Right_leg_1", "Right_leg_2"};

// A slot name the skeleton doesn't have is skipped silently.
void setSlotAlpha(SkeletonAnimation* baby, const char* slot, float a) {
    if (auto* s = baby->findSlot(slot)) s->setAlpha(a);
}

}  // namespace

PikabooView::PikabooView() {
    Scale_X = Win_Size.width / 640.0f;
    Scale_Y = Win_Size.height / 1136.0f;
    Scale_Min = std::min(Scale_X, Scale_Y);
}

Scene* PikabooView::createScene() {
    return Scene_Of<PikabooView>();
}

// Each place holds the baby's rotation, position, z order and body alpha, then the position of the
// tap target. The z orders fit between the objects of Build_Room: place 1 (z 2) is under the door
// (z 3), place 4 (z 7) is over objects at 6 and under those at 8. Change them together. The shifts
// by G also match those of the objects the baby hides behind.
PikabooView::Place PikabooView::PlaceFor(int place) {
    const float G = Max_Gap_WIDTH;
    switch (place) {
        case 1:
            return {-35, Vec2(361, 660), 2, 0, Vec2(282, 776)};  // behind the door
        case 2:
            return {5, Vec2(181 - G / 2, 612), 4, 1, Vec2(195 - G / 2, 750)};
        case 3:
            return {-50, Vec2(497, 673), 4, 1, Vec2(388, 764)};
        case 4:
            return {30, Vec2(58 - G, 464), 7, 1, Vec2(131 - G, 585)};
        case 5:
            return {-10, Vec2(G + 547, 539), 7, 1, Vec2(G + 525, 676)};
        case 6:
            return {30, Vec2(398, 241), 9, 1, Vec2(469, 362)};
        default:
            return {-50, Vec2(372, 144), 11, 1, Vec2(260, 237)};
    }
}

// Draws places without repetition until all seven have been used, then starts a new round. The
// caller keeps the list between calls. A new round may open with the place that closed the last
// one, since the list is empty by then.
int PikabooView::NextPlace(std::vector<int>& used) {
    for (;;) {
        if (used.size() >= 7) used.clear();
        // The remainder runs from 0 to 6, and 0 stands for place 7: a draw of 15 gives place 1, a
        // draw of 14 gives place 7.
        int place = static_cast<int>(static_cast<unsigned>(randomInt(0, INT_MAX)) % 7u);
        if (place == 0) place = 7;
        bool taken = false;
        for (int u : used) taken = taken || u == place;
        // A used place is drawn again. With six used, the loop runs until the one left comes up;
        // the clearing above ensures that at least one is free.
        if (taken) continue;
        used.push_back(place);
        return place;
    }
}

bool PikabooView::init() {
    if (!Layer::init()) return false;
    Enter_Mini_Game(2);
    Quiet_Music();
    Listen_For_Touches();

    Build_Room();
    Build_Header();

    // The first turn begins 2 s after the start, 1 s after the help opens.
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { CallNextLevel(); })));

    Embed_Panel(V9, "V9");

    ExitPopup(0);

    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { PopupOpen(); })));

    Start_Squeeze();
    Register_For_Dump();
    return true;
}

void PikabooView::Build_Room() {
    const float G = Max_Gap_WIDTH;
    Far_Wall = Add("Far_Wall", "PikabooBackBg.png", Vec2(320, 752), Item_Scale, 0);
    Room = Add("Room", "PikabooBg.png", Vec2(Win_Size.width / 2, Win_Size.height / 2), 1, 0);
    // This sprite only marks where a tap counts. It is made transparent instead of invisible, and
    // its position is what CallNextLevel and TouchOnSprite change.
    Peek_Target = Add("Peek_Target", "BackBtn.png", kOffScreen, 0.8f, 100);
    Peek_Target->setOpacity(0);
    Build_Baby();
    Door = Add("Door", "PikabooDoor.png", Vec2(350, 746), Item_Scale, 3);
    const struct {
        int n;
        Vec2 at;
        int z;
    } objects[8] = {
        {1, Vec2(194 - G / 2, 609), 5}, {2, Vec2(517, 676), 5},     {5, Vec2(G + 419, 552), 6},
        {4, Vec2(83 - G, 566), 6},      {6, Vec2(108 - G, 441), 8}, {3, Vec2(G + 543, 498), 8},
        {7, Vec2(382, 242), 10},        {8, Vec2(382, 242), 12},
    };
    // The list isn't in numerical order, so each object is stored by its number: object 5 lands at
    // index 4.
    for (const auto& o : objects) {
        std::string file = "PV_Object_" + std::to_string(o.n) + ".png";
        Objects[o.n - 1] = Add(shell::indexed("Objects", size_t(o.n - 1)), file, o.at, Item_Scale, o.z);
    }
}

void PikabooView::Build_Baby() {
    // The baby, and its twin that pops away where it was found: built together, they move in step.
    for (SkeletonAnimation** b : {&Baby, &Baby_Pop}) {
        *b = Name(b == &Baby ? "Baby" : "Baby_Pop",
                  SkeletonAnimation::createWithJsonFile("baby.json", "baby.atlas", 1));
        (*b)->setPosition(kOffScreen);
        (*b)->setScale(kBabyScale);
        (*b)->setVisible(false);
        (*b)->setAnimation(0, "idle_Happy_without_breathing", true);
        (*b)->setAttachment("diaper_2", "diaper_2");
        // These slots lose their attachments altogether, while those in kHiddenSlots are only made
        // transparent, which lets the body be shown again later.
        for (const char* slot : {"diaper_3", "diaper_4", "diaper_5", "oil"})
            (*b)->setAttachment(slot, nullptr);
        for (const char* slot : kHiddenSlots) setSlotAlpha(*b, slot, 0);
        addChild(*b, 2);
    }
}

// Copies position, rotation and z order from Baby, so it has to run before the caller parks Baby.
void PikabooView::Pop_Baby() {
    const Place p = PlaceFor(Hide_Place);
    // Ends a pop that may still be running; otherwise its closing callback would hide the twin in
    // the middle of the new one.
    Baby_Pop->stopAllActions();
    Baby_Pop->setPosition(Baby->getPosition());
    Baby_Pop->setRotation(Baby->getRotation());
    Baby_Pop->setLocalZOrder(Baby->getLocalZOrder());
    // Laughing: the happy face and its bounce (the slots' alphas are the game's dress, kept).
    Set_Baby_Mood(Baby_Pop, baby_anim::kHappy, true, BabyOutfit::Peekaboo);
    setSlotAlpha(Baby_Pop, "Body", p.bodyAlpha);
    // The previous pop ended at a fifth of the scale and faded out, so both are restored before
    // the twin is shown.
    Baby_Pop->setScale(kBabyScale);
    Baby_Pop->setOpacity(255);
    Baby_Pop->setVisible(true);
    // The steps below add up to 0.12 + 0.1 + 0.1 + 0.1 + 0.08 + 0.2 = 0.7 s.
    const float big = kBabyScale * 1.18f, small = kBabyScale * 1.05f;
    // Pops up, shakes with laughter, then pops away: Pop_Seconds in all.
    Baby_Pop->runAction(Sequence::create(
        {EaseOut::create(ScaleTo::create(0.12f, big), 2.0f), ScaleTo::create(0.1f, small),
         ScaleTo::create(0.1f, big), ScaleTo::create(0.1f, small), ScaleTo::create(0.08f, big),
         Spawn::create(EaseIn::create(ScaleTo::create(0.2f, kBabyScale * 0.2f), 2.0f), FadeOut::create(0.2f)),
         CallFunc::create([this] {
             Baby_Pop->setVisible(false);
             Baby_Pop->setPosition(kOffScreen);
         })}));
}

void PikabooView::Build_Header() {
    Help_Button = Add("Help_Button", "HelpBtn.png", Vec2(Max_Gap_WIDTH + 345, 990), Item_Scale, 10);
    Score_Panel = Add("Score_Panel", "ScorePanel.png", Vec2(320, 1073), Item_Scale, 10);
    Score = 0;
    Score_Label = Name("Score_Label", shell::addScoreLabel(this, "0", Vec2(280, 1070)));
    Total_Label = Name("Total_Label", shell::addScoreLabel(this, "/  5", Vec2(342, 1070)));
    // Beside the help button, above the bunting.
    Progress_Stars = shell::addProgressRow(this, "Progress_Stars", "PV_Progress_Star_Empty.png",
                                           "PV_Progress_Star_Full.png", 5, Vec2(430, 990));
}

void PikabooView::Register_For_Dump() {
    auto& ins = inspector();
    ins.watch("Hide_Place", &Hide_Place);
    ins.watch("Used_Places", &Used_Places);
    ins.watch("Score", &Score);
    ins.watch("Touch_Point", &Touch_Point);
    shell::memberHandle(ins, "Particle", &Particle);
}

// Turns keep a fixed pace, found or not: 2.5 s with the baby out and 3 s without, 5.5 s in all.
// The score is checked only here, so a fifth find 1 s into a turn leads to the finale 4.5 s later.
// Returning without queuing another turn ends the chain.
void PikabooView::CallNextLevel() {
    if (Score >= 5) {
        scheduleOnce([this](float dt) { GameOver(dt); }, 0, "GameOver");
        return;
    }
    Hide_Place = NextPlace(Used_Places);
    const Place p = PlaceFor(Hide_Place);
    Baby->setRotation(p.rotation);
    Baby->setPosition(p.baby);
    Baby->setLocalZOrder(p.z);
    setSlotAlpha(Baby, "Body", p.bodyAlpha);
    Baby->setVisible(true);
    Peek_Target->setPosition(p.target);
    runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([this] { HideCharcter(); }),
                               DelayTime::create(3.0f), CallFunc::create([this] { CallNextLevel(); })));
}

// Also runs after a find, when the baby is already parked; it then just resets the rotation. The
// tap target stays where it is after a miss, which is harmless to the score because TouchOnSprite
// also asks for a visible baby.
void PikabooView::HideCharcter() {
    Baby->setVisible(false);
    Baby->setPosition(kOffScreen);
    Baby->setRotation(0);
}

void PikabooView::ExitPopup(float) {
    Help = shell::addHelpPopup(this, "HelpBox.png", Help_Button, [this] { NoClick(); });
}

void PikabooView::PopupOpen() {
    shell::openHelp(Help, Vec2(Scale_X, Scale_Y), Touch_Listener);
}

void PikabooView::NoClick() {
    shell::closeHelp(Help, this, Touch_Listener);
}

void PikabooView::TouchOnSprite() {
    if (shell::boxHits(Peek_Target, Touch_Point) && Baby->isVisible() && Help_Button->getOpacity() == 255) {
        ++Score;
        Score_Label->setString(std::to_string(Score));
        Progress_Stars.show(Score);
        // The baby and its target leave at once (one find a turn); its twin laughs and pops away in
        // its place, and the stars burst beside it, not over its face, once it is nearly gone.
        Pop_Baby();
        Baby->setVisible(false);
        Baby->setPosition(kOffScreen);
        // Read before the target is parked on the next line, or the burst would go off screen too.
        const Vec2 head = Peek_Target->getPosition();
        Peek_Target->setPosition(kOffScreen);
        // The burst moves towards the middle of the window: at a width of 640, place 1 (x 282)
        // sends it right and place 3 (x 388) sends it left.
        const Vec2 beside = head + Vec2(head.x < Win_Size.width / 2 ? kBurstAside : -kBurstAside, 0);
        runAction(Sequence::create(DelayTime::create(kBurstAfter),
                                   CallFunc::create([this, beside] { CallPartical(beside, "Star.plist"); })));
        CallSound("laughs_babby.mp3");
        // The praise once the laugh is over, not on top of it.
        runAction(Sequence::create(DelayTime::create(kPraiseAfterLaugh),
                                   CallFunc::create([this] { Appriciation_Sound(); })));
        // A find uses up the touch, so the same tap can't open the help as well.
        return;
    }
    if (shell::tapHelpButton(Help, Touch_Point)) {
        Tap_Sound();
        PopupOpen();
    }
}

// Particle is replaced with each burst and so refers to the newest. The smaller window ratio is
// passed as the scale: 1.0 for a window of 768 x 1136, where the ratios are 1.2 and 1.0.
void PikabooView::CallPartical(Vec2 position, const char* file) {
    Particle = Burst(position, file, 500, Scale_Min);
}

void PikabooView::CallSound(const char* file) {
    shell::playSound(file);
}

void PikabooView::GameOver(float) {
    Play_Finale();
}

void PikabooView::Tap_Sound() {
    shell::playSound("btn_click.mp3");
}
