#include "activities/daycare/daycare_view.h"

#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/inspect.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/skeleton_node.h"
#include "screens/shell_util.h"

using namespace pn;

namespace {

const Vec2 kSpots[6] = {{312, 539}, {255, 647}, {393, 635}, {350, 511}, {329, 613}, {330, 711}};
// Toy places; the left ones stand against the screen's left edge.
Vec2 toyPlace(int i) {
    const float g = Max_Gap_WIDTH;
    const Vec2 p[7] = {{g + 466, 156}, {g + 610, 283}, {18 - g, 514}, {94 - g, 609},
                       {g + 614, 684}, {g + 589, 545}, {g + 599, 470}};
    return p[i];
}
const Vec2 kTipPoints[5] = {{265, 343}, {515, 348}, {628, 430}, {640, 538}, {590, 718}};
const Vec2 kMarkerPoints[5] = {{187, 471}, {339, 483}, {405, 532}, {410, 597}, {378, 709}};
const Rect kBodyRect(274, 501, 141, 277);
const Rect kHairRect(225, 832, 222, 12);
// Where the comb's shine goes: on the locks above the hair band.
const Vec2 kCombShine(296, 869);

Vec2 gap(float x, float y) {
    return {Max_Gap_WIDTH + x, y};
}
// Out of view to the right of the tray, at the node's own height.
Vec2 outside(float y) {
    return gap(1000, y);
}
const Vec2 kTrayIn(443, 216);

void stopAllEffects() {
    SimpleAudioEngine::getInstance()->stopAllEffects();
}

}  // namespace

Scene* DaycareView::createScene() {
    auto* scene = Scene::create();
    if (auto* layer = DaycareView::create()) scene->addChild(layer);
    return scene;
}

bool DaycareView::init() {
    if (!Kit_Init(kitConfigFor(Activity::Daycare))) return false;
    Tool_Step = -1;
    Nail_Rounds = 0;
    Build_Room();
    Create_Progress_Gauge();
    for (int i = 0; i < 7; ++i) {
        Toys_Still[i] = shell::addSprite(this, "DayCare_Toy_" + std::to_string(i + 1) + "_1.png", toyPlace(i),
                                         Item_Scale, 0);
        Toys[i] = shell::addSprite(this, "DayCare_Toy_" + std::to_string(i + 1) + ".png", toyPlace(i),
                                   Item_Scale, 0);
    }
    Create_Hint_Hand();
    Build_Tray();
    Build_Tools();
    Create_Hit_Sprites(Vec2(332, 438));
    Bin_Mouth = shell::addSprite(this, "CloseNormal.png", Vec2(110, 327), 2.0f, -200);

    // The crying starts after a second; the bin rolls in meanwhile and its arrival opens step 0.
    After(1.0f, [this] { Crying_Start(); });
    Bin_Back->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(111, 174))));
    Bin_Front->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(111, 174)),
                                          CallFunc::create([this] {
                                              Tool_Step = 0;
                                              HandMoveCall();
                                          })));
    Bin_Shadow->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(116, 73))));

    Embed_Setting_Panel();
    createNailpopup();
    Build_Table();
    Register_Members();
    Start_Squeeze();
    return true;
}

void DaycareView::Build_Room() {
    Background = shell::addSprite(this, "Daycare_BG.png", Vec2(320, 568), 1, 0);
    Create_Baby();
    Oil_Blob = shell::addSprite(this, "Use_Tool_5_5.png", Vec2(337, 535), 0, 1);
    Face_Mess = shell::addSprite(this, "baby_lat.png", Vec2(337, 667), Item_Scale, 1);
    Smell_Particles = ParticleSystemQuad::create("smellyParts.plist");
    Smell_Particles->setPosition(kParkingPoint);
    addChild(Smell_Particles, 1);
    for (int i = 0; i < 6; ++i)
        Red_Spots[i] = shell::addSprite(this, "baby_red_durt.png", kSpots[i], 0.3f, 1);
    for (int i = 0; i < 6; ++i) Spot_Dabs[i] = shell::addSprite(this, "Use_Tool3_3.png", kSpots[i], 0, 1);
}

void DaycareView::Build_Tray() {
    Bin_Shadow = shell::addSprite(this, "Trash_Bin_Shadow.png", Vec2(-200, 73), Item_Scale, 0);
    Bin_Back = shell::addSprite(this, "Trash_Bin_Back.png", Vec2(-200, 174), Item_Scale, 4);
    Bin_Front = shell::addSprite(this, "Trash_Bin_Front.png", Vec2(-200, 174), Item_Scale, 6);
    Tray_Panel = shell::addSprite(this, "Panel_try.png", outside(216), Item_Scale, 8);
    Diaper_Icon = shell::addSprite(this, "Panel_Diper.png", outside(225), Item_Scale, 8);
    Tissue_Icon = shell::addSprite(this, "panel_tool2.png", outside(248), Item_Scale, 8);
    Spot_Icon = shell::addSprite(this, "panel_tool3.png", outside(248), Item_Scale, 8);
    Powder_Icon = shell::addSprite(this, "panel_tool4.png", outside(248), Item_Scale, 8);
    Oil_Icon = shell::addSprite(this, "panel_tool5.png", outside(289), Item_Scale, 8);
    Towel_Icon = shell::addSprite(this, "panel_tool6.png", outside(243), Item_Scale, 8);
    Comb_Icon = shell::addSprite(this, "panel_tool7.png", outside(247), Item_Scale, 8);
    Last_Icon = shell::addSprite(this, "panel_tool8.png", outside(244), Item_Scale, 8);
    Dryer_Icon = shell::addSprite(this, "panel_tool9.png", outside(249), Item_Scale, 8);
    Cutter_Icon = shell::addSprite(this, "panel_tool10.png", outside(259), Item_Scale, 8);
}

void DaycareView::Build_Tools() {
    auto inHand = [this](const char* file, float scale = Item_Scale) {
        return shell::addSprite(this, file, kParkingPoint, scale, 10);
    };
    Dirty_Diaper = inHand("Use_diper.png", 0.3f);
    Clean_Diaper = inHand("Use_Clean_diper.png", 0.3f);
    Tissue = inHand("Daycare_Use_Tool2.png");
    Spot_Tool = inHand("Daycare_Use_Tool3.png");
    Spot_Tool->setRotation(-120);
    Spot_Tool->setAnchorPoint(Vec2(0.5f, 0.1f));
    Powder = inHand("Daycare_Use_Tool4.png");
    Powder->setRotation(-110);
    Powder->setAnchorPoint(Vec2(0.5f, 0.1f));
    Oil_Bottle = inHand("Use_Tool_5_1.png");
    Oil_Drop = inHand("Use_Tool_5_3.png");
    Oil_Hand = inHand("oilrub_hnad.png");
    Towel = inHand("Daycare_Use_Tool6.png");
    Comb = inHand("Daycare_Use_Tool7.png");
    Comb->setAnchorPoint(Vec2(0.8f, 0.1f));
    Last_Tool = inHand("Daycare_Use_Tool9.png");
    Dryer_Body = inHand("Use_Hair_Dry1.png");
    Dryer_Body->setAnchorPoint(Vec2(0.7f, 0.2f));
    Dryer_Air = ParticleSystemQuad::create("hairdryer.plist");
    Dryer_Air->setPosition(19, 161);
    Dryer_Air->setVisible(false);
    Dryer_Body->addChild(Dryer_Air);
    Dryer_Top = inHand("Use_Hair_Dry3.png");
    Dryer_Top->setAnchorPoint(Vec2(0.7f, 0.2f));
    Nail_Cutter = inHand("Use_Nailcutter_1.png");
    Nail_Cutter->setAnchorPoint(Vec2(0.9f, 0.3f));
}

// The pick table: icon, mark, step, the tool it gives and how it is dragged and let go.
void DaycareView::Build_Table() {
    const auto V = Mark::Visible;
    Tools = {
        {0, 1, nullptr, V, Dirty_Diaper, nullptr, {0, 0}, {334, 449}, true, false},
        {1, 2, Diaper_Icon, V, Clean_Diaper, nullptr, {0, 0}, gap(402, 241), true, false},
        {2, 3, Tissue_Icon, Mark::Opacity, Tissue, nullptr, {0, 0}, gap(380, 344), true, false},
        {3, 4, Spot_Icon, V, Spot_Tool, nullptr, {-120, -70}, gap(439, 274), false, false},
        {4, 5, Powder_Icon, V, Powder, nullptr, {-110, -50}, gap(452, 263), true, false},
        {5, 6, Cutter_Icon, V, Nail_Cutter, nullptr, {-135, -20}, gap(472, 237), true, false},
        {6, 7, Cutter_Icon, V, Nail_Cutter, nullptr, {-135, -20}, gap(472, 237), true, false},
        {7, 8, Oil_Icon, V, Oil_Bottle, nullptr, {0, 0}, gap(392, 286), true, false},
        {9, 9, Towel_Icon, V, Towel, nullptr, {0, 0}, gap(395, 301), true, true},
        {10, 10, Dryer_Icon, V, Dryer_Body, Dryer_Top, {-140, 60}, gap(408, 246), true, true},
        {11, 11, Comb_Icon, V, Comb, nullptr, {-80, 60}, gap(415, 219), true, true},
        // The pacifier goes back to where its icon stands.
        {12, 12, Last_Icon, V, Last_Tool, nullptr, {0, 0}, {0, 0}, true, false},
    };
}

const DaycareView::Tool* DaycareView::Tool_For(int selected) const {
    for (const auto& t : Tools)
        if (t.tool == selected) return &t;
    return nullptr;
}

void DaycareView::Register_Members() {
    auto& ins = inspector();
    ins.watch("Nail_Rounds", &Nail_Rounds);
    ins.member("Background", &Background);
    ins.member("Oil_Blob", &Oil_Blob);
    ins.member("Face_Mess", &Face_Mess);
    ins.member("Smell_Particles", &Smell_Particles);
    ins.members("Red_Spots", Red_Spots);
    ins.members("Spot_Dabs", Spot_Dabs);
    ins.members("Toys_Still", Toys_Still);
    ins.members("Toys", Toys);
    ins.member("Bin_Shadow", &Bin_Shadow);
    ins.member("Bin_Back", &Bin_Back);
    ins.member("Bin_Front", &Bin_Front);
    ins.member("Tray_Panel", &Tray_Panel);
    ins.member("Diaper_Icon", &Diaper_Icon);
    ins.member("Tissue_Icon", &Tissue_Icon);
    ins.member("Spot_Icon", &Spot_Icon);
    ins.member("Powder_Icon", &Powder_Icon);
    ins.member("Oil_Icon", &Oil_Icon);
    ins.member("Towel_Icon", &Towel_Icon);
    ins.member("Comb_Icon", &Comb_Icon);
    ins.member("Last_Icon", &Last_Icon);
    ins.member("Dryer_Icon", &Dryer_Icon);
    ins.member("Cutter_Icon", &Cutter_Icon);
    ins.member("Dirty_Diaper", &Dirty_Diaper);
    ins.member("Clean_Diaper", &Clean_Diaper);
    ins.member("Tissue", &Tissue);
    ins.member("Spot_Tool", &Spot_Tool);
    ins.member("Powder", &Powder);
    ins.member("Oil_Bottle", &Oil_Bottle);
    ins.member("Oil_Drop", &Oil_Drop);
    ins.member("Oil_Hand", &Oil_Hand);
    ins.member("Towel", &Towel);
    ins.member("Comb", &Comb);
    ins.member("Last_Tool", &Last_Tool);
    ins.member("Dryer_Body", &Dryer_Body);
    ins.member("Dryer_Air", &Dryer_Air);
    ins.member("Dryer_Top", &Dryer_Top);
    ins.member("Nail_Cutter", &Nail_Cutter);
    ins.member("Bin_Mouth", &Bin_Mouth);
    ins.member("Nail_Dim", &Nail_Dim);
    ins.member("Nail_Frame", &Nail_Frame);
    ins.member("Nail_Hand", &Nail_Hand);
    ins.members("Nail_Overlays", Nail_Overlays);
    ins.members("Nail_Tips", Nail_Tips);
    ins.members("Nail_Markers", Nail_Markers);
    ins.members("Comb_Shines", &Comb_Shines);
}

// ---------------------------------------------------------------- shared pieces

bool DaycareView::Guarded() const {
    for (const Node* n : {static_cast<const Node*>(Nail_Frame), static_cast<const Node*>(Cutter_Icon),
                          static_cast<const Node*>(Comb_Icon), static_cast<const Node*>(Tray_Panel)})
        if (n && n->getNumberOfRunningActions() > 0) return true;
    return false;
}

void DaycareView::Crying_Start() {
    SimpleAudioEngine::getInstance()->playEffect("crying_baby.mp3", true, 1.0f, 0.0f, 1.0f);
    Smell_Particles->setPosition(331, 416);
    Baby->setAnimation(0, baby_anim::kCry, true);
    Baby->setAttachment("diaper_2", "diaper_2");
    for (const char* slot : {"diaper_3", "diaper_4", "diaper_5", "oil"}) Baby->setAttachment(slot, nullptr);
}

void DaycareView::Dress(Outfit outfit) {
    switch (outfit) {
        case Outfit::Bare:
            Dress_Baby(Baby, BabyOutfit::Bare);
            break;
        case Outfit::Fastening:
            Baby->setAttachment("diaper_3", "diaper_3");
            for (const char* slot : {"diaper_2", "diaper_4", "diaper_5", "oil"})
                Baby->setAttachment(slot, nullptr);
            break;
        case Outfit::Clapping:
        case Outfit::Oiled:
            Dress_Baby(Baby, BabyOutfit::Clapping);
            if (outfit == Outfit::Oiled) Baby->setAttachment("oil", "oil");
            break;
    }
}

void DaycareView::Mood(const char* animation, bool loop, Outfit outfit) {
    Baby->stopAllActions();
    Baby->setAnimation(0, animation, loop);
    Dress(outfit);
}

void DaycareView::Triple(const Vec2& at) {
    CallPartical(at, "All_tool_final_pa.plist");
    ToolComplete_Sound();
    Appriciation_Sound();
}

// A counted gauge event: 5 percent more in 0.2 s; true when the gauge was already full.
bool DaycareView::Advance_Gauge() {
    const float before = Progress_Bar->getPercentage();
    Gauge_Step(0.2f);
    return before == 100;
}

bool DaycareView::Probe_Hits(const Rect& rect) const {
    return Hit_Tip->getBoundingBox().intersectsRect(rect);
}

void DaycareView::Move_Out(Node* node, float seconds) {
    node->runAction(MoveTo::create(seconds, outside(node->getPositionY())));
}

// The finished tool's in-hand sprite is parked and its icon slides out with the tray; the next
// icon slides in, the tray comes back, and the tray's arrival starts the next task.
void DaycareView::Tray_Exchange(Node* inHand, Node* oldIcon, Node* nextIcon, const Vec2& place,
                                std::function<void()> then) {
    Park(inHand);
    oldIcon->setVisible(true);
    Move_Out(oldIcon);
    Slide(nextIcon, place, 0.5f);
    Tray_Panel->runAction(Sequence::create(MoveTo::create(0.5f, outside(216)),
                                           MoveTo::create(0.5f, gap(443, 216)),
                                           CallFunc::create(std::move(then))));
}

// ---------------------------------------------------------------- touches

void DaycareView::TouchOnSprite() {
    if (Guarded()) return;
    const auto hit = [this](const Node* n) { return n->getBoundingBox().containsPoint(Touch_Point); };
    if (hit(Target_Zone) && Target_Zone->getOpacity() == 255 && Tool_Step == 0) return Pick_Dirty_Diaper();
    // Every row needs its own step, so at most one of them can match.
    if (hit(Target_Zone) && Tool_Step == 21) return First_Tap();
    if (hit(Target_Zone) && Tool_Step == 22) return Second_Tap();
    for (const auto& t : Tools) {
        if (t.step == 0) continue;
        if (!Can_Pick(t.icon, t.mark, t.step)) continue;
        if (t.step == 1 && Target_Zone->getOpacity() != 254) continue;
        if (t.pickSound) Tap_Sound();
        Hide_Hint_Hand();
        Set_Unavailable(t.icon, t.mark);
        if (t.gauge) {
            if (Progress_Started == 0) {
                Progress_Started = 1;
                Progress_Bar->setPercentage(0);
            }
            Progress_Entry_Exit();
        }
        t.inHand->setPosition(Touch_Point);
        if (t.inHand2) t.inHand2->setPosition(Touch_Point);
        Selected_Tool = t.tool;
        return;
    }
}

void DaycareView::Tool_Move(const Vec2& p) {
    if (Guarded()) return;
    if (Selected_Tool == 0) {
        if (Tool_Step == 8) Oil_Rub(p);
        return;
    }
    const Tool* t = Tool_For(Selected_Tool);
    if (!t) return;
    t->inHand->setPosition(p);
    if (t->inHand2) t->inHand2->setPosition(p);
    Hit_Tip->setPosition(p + t->probe);
    switch (Selected_Tool) {
        case 1:
            if (Hit_Tip->getBoundingBox().intersectsRect(Bin_Mouth->getBoundingBox())) Diaper_In_Bin();
            break;
        case 2:
            if (Hit_Target()) Clean_Diaper_On();
            break;
        case 3:
            if (Hit_Target()) Tissue_Wipe();
            break;
        case 4:
            for (int i = 0; i < 6; ++i)
                if (Hit_Tip->getBoundingBox().intersectsRect(Red_Spots[i]->getBoundingBox()) &&
                    Red_Spots[i]->getOpacity() == 255)
                    Spot_Treat(i);
            break;
        case 5:
            if (Hit_Target()) Powder_Shake();
            break;
        case 6:
            if (Hit_Target()) Cutter_At_Hand();
            break;
        case 7:
            // The probe is not parked after a cut: one move may cut every nail it covers.
            for (int i = 0; i < 5; ++i)
                if (Hit_Tip->getBoundingBox().intersectsRect(Nail_Markers[i]->getBoundingBox()) &&
                    Nail_Markers[i]->getOpacity() == 255)
                    Nail_Cut(i);
            break;
        case 8:
            if (Hit_Target() && Oil_Icon->getNumberOfRunningActions() == 0) Oil_Pour();
            break;
        case 9:
            if (Probe_Hits(kBodyRect) && Gauge_Idle()) {
                Start_Loop_Sound("towel_face_clean.mp3");
                if (Advance_Gauge()) Towel_Done();
            }
            break;
        case 10:
            if (Probe_Hits(kHairRect) && Gauge_Idle()) Dryer_Blow();
            break;
        case 11:
            if (Probe_Hits(kHairRect) && Gauge_Idle()) Comb_Stroke();
            break;
        case 12:
            if (Hit_Target()) Pacifier_On();
            break;
    }
}

void DaycareView::Tool_Release(const Vec2&) {
    if (Guarded()) return;
    if (Selected_Tool == 0) {
        if (Tool_Step == 8) {
            Stop_Loop_Sound();
            Park(Hit_Tip);
            Park(Oil_Hand);
            HandMoveCall();
        }
        return;
    }
    const Tool* t = Tool_For(Selected_Tool);
    if (!t) return;
    const int tool = Selected_Tool;
    Selected_Tool = 0;
    Park(Hit_Tip);
    if (t->gauge) {
        Stop_Loop_Sound();
        Progress_Entry_Exit();
    }
    if (tool == 10) {
        Mood(baby_anim::kHappyStill, true, Outfit::Clapping);
        Dryer_Air->setVisible(false);
    }
    const Vec2 home = tool == 12 ? Last_Icon->getPosition() : t->home;
    if (t->inHand2) t->inHand2->runAction(MoveTo::create(0.2f, home));
    t->inHand->runAction(Sequence::create(MoveTo::create(0.2f, home), CallFunc::create([this, t, tool] {
                                              Tool_Step = t->step;
                                              if (t->icon) Set_Available(t->icon, t->mark);
                                              Park(t->inHand);
                                              Park(t->inHand2);
                                              HandMoveCall();
                                              if (tool == 1) {
                                                  // The soiled diaper is back on the baby.
                                                  Smell_Particles->setPosition(331, 416);
                                                  Baby->setAttachment("diaper_2", "diaper_2");
                                                  Target_Zone->setOpacity(255);
                                              } else if (tool == 2) {
                                                  Target_Zone->setOpacity(254);
                                              }
                                          })));
}

Hint DaycareView::Hint_For_Step(int step) const {
    const float g = Max_Gap_WIDTH;
    switch (step) {
        case 0:
            Touch_Listener->setEnabled(true);
            return Hint::drag({275, 486}, {64, 339});
        case 1:
            return Hint::drag({g + 332, 278}, {277, 487});
        case 2:
            return Hint::drag({g + 332, 278}, {271, 723});
        case 3:
            return Hint::drag({g + 337, 310}, {249, 592});
        case 4:
            return Hint::drag({g + 330, 310}, {273, 576});
        case 5:
            if (Nail_Rounds == 0) return Hint::drag({g + 354, 320}, {439, 551});
            if (Nail_Rounds == 1) return Hint::drag({g + 354, 320}, {122, 548});
            return {};
        case 6:
            return Hint::drag({g + 343, 318}, {277, 530});
        case 7:
            return Hint::drag({g + 340, 345}, {281, 579});
        case 8:
            return Hint::rub({{244, 560}, {296, 589}, {332, 549}, {244, 560}});
        case 9:
            return Hint::drag({g + 336, 314}, {302, 570});
        case 10:
        case 11:
            return Hint::drag({g + 308, 310}, {320, 913});
        case 12:
            return Hint::drag({g + 334, 314}, {290, 670});
        case 21:
            return Hint::tap({182, 542});
        case 22:
            return Hint::tap({367, 543});
        default:
            return {};
    }
}

// ---------------------------------------------------------------- the diapers

void DaycareView::Pick_Dirty_Diaper() {
    Tap_Sound();
    Park(Smell_Particles);
    Baby->setAttachment("diaper_2", nullptr);
    Target_Zone->setOpacity(254);
    Hide_Hint_Hand();
    Dirty_Diaper->setPosition(Touch_Point);
    Selected_Tool = 1;
}

void DaycareView::Diaper_In_Bin() {
    Selected_Tool = 0;
    Park(Hit_Tip);
    Target_Zone->setOpacity(254);
    Dirty_Diaper->setLocalZOrder(5);
    Dirty_Diaper->setPosition(110, 327);
    stopAllEffects();
    Mood(baby_anim::kSadStill, true, Outfit::Bare);
    shell::playSound("item_in_bin.mp3");
    Dirty_Diaper->runAction(Sequence::create(
        Spawn::create(RotateBy::create(0.5f, 360), JumpTo::create(0.2f, Vec2(110, 327), 20, 1)),
        MoveTo::create(0.5f, Vec2(112, 145)), CallFunc::create([this] {
            Triple({110, 185});
            // The bin rolls away with the diaper in it, and the clean diaper comes in.
            Slide(Bin_Back, {-200, 174}, 0.5f);
            Slide(Bin_Front, {-200, 174}, 0.5f);
            Slide(Bin_Shadow, {-200, 73}, 0.5f);
            Slide(Dirty_Diaper, {-200, 145}, 0.5f);
            Slide(Diaper_Icon, gap(396, 225), 1.0f);
            Slide(Tray_Panel, gap(443, 216), 1.0f, [this] {
                Tool_Step = 1;
                HandMoveCall();
            });
        })));
}

void DaycareView::Clean_Diaper_On() {
    Tray_Panel->runAction(MoveTo::create(0.5f, outside(216)));
    Diaper_Icon->setVisible(false);
    Diaper_Icon->setPosition(396, 225);
    Selected_Tool = 0;
    Park(Hit_Tip);
    Target_Zone->setOpacity(253);
    Baby->stopAllActions();
    Park(Clean_Diaper);
    Triple({331, 450});
    shell::playSound("Claping.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Fastening);
    After(1.0f, [this] {
        stopAllEffects();
        shell::playSound("crying-10.mp3");
        Mood(baby_anim::kSadStill, true, Outfit::Fastening);
        Tool_Step = 21;
        Target_Zone->setPosition(248, 492);
        HandMoveCall();
    });
}

void DaycareView::First_Tap() {
    Tap_Sound();
    Hide_Hint_Hand();
    Baby->setAttachment("diaper_4", "diaper_4");
    for (const char* slot : {"diaper_2", "diaper_3", "diaper_5"}) Baby->setAttachment(slot, nullptr);
    Tool_Step = -21;
    After(0.3f, [this] {
        Tool_Step = 22;
        HandMoveCall();
        Target_Zone->setPosition(419, 495);
    });
}

void DaycareView::Second_Tap() {
    Tap_Sound();
    Hide_Hint_Hand();
    Tool_Step = -22;
    Triple({331, 450});
    shell::playSound("Claping.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
    After(0.3f, [this] {
        Slide(Tissue_Icon, gap(387, 248), 0.5f);
        Slide(Tray_Panel, gap(443, 216), 0.5f, [this] {
            stopAllEffects();
            Tool_Step = 2;
            Target_Zone->setPosition(328, 682);
            HandMoveCall();
            Mood(baby_anim::kSadStill, true, Outfit::Clapping);
        });
    });
}

// ---------------------------------------------------------------- tissue, spots, powder

void DaycareView::Tissue_Wipe() {
    Selected_Tool = 0;
    Park(Hit_Tip);
    Tissue->setPosition(330, 673);
    Face_Mess->setVisible(false);
    Tissue->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.2f, Vec2(0, -30)), MoveBy::create(0.4f, Vec2(0, 30)),
                                        CallFunc::create([] { shell::playSound("pick_up_tissue.mp3"); })),
                       6));
    Tissue->runAction(Sequence::create(
        DelayTime::create(3.0f), MoveTo::create(0.5f, gap(380, 344)), CallFunc::create([this] {
            Triple({330, 683});
            shell::playSound("Claping.mp3");
            Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
            Tray_Exchange(Tissue, Tissue_Icon, Spot_Icon, gap(387, 248), [this] {
                stopAllEffects();
                shell::playSound("crying-10.mp3");
                Mood(baby_anim::kSadStill, true, Outfit::Clapping);
                Tool_Step = 3;
                HandMoveCall();
            });
        })));
}

void DaycareView::Spot_Treat(int i) {
    // One spot a move: the probe leaves at once.
    Park(Hit_Tip);
    Red_Spots[i]->setOpacity(254);
    Red_Spots[i]->setVisible(false);
    Spot_Dabs[i]->setScale(Item_Scale);
    shell::playSound("drop.mp3");
    Spot_Dabs[i]->runAction(
        Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.5f, 0), CallFunc::create([this, i] {
                             CallPartical(Red_Spots[i]->getPosition(), "cleanParticles.plist");
                             shell::playSound("mini_particles.mp3");
                         })));
    for (auto* s : Red_Spots)
        if (s->getOpacity() != 254) return;
    Selected_Tool = 0;
    Spot_Tool->runAction(Sequence::create(MoveTo::create(0.5f, gap(439, 274)), CallFunc::create([this] {
                                              Triple({327, 527});
                                              shell::playSound("Claping.mp3");
                                              Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
                                              Tray_Exchange(
                                                  Spot_Tool, Spot_Icon, Powder_Icon, gap(387, 248), [this] {
                                                      stopAllEffects();
                                                      shell::playSound("crying-10.mp3");
                                                      Mood(baby_anim::kSadStill, true, Outfit::Clapping);
                                                      Tool_Step = 4;
                                                      HandMoveCall();
                                                      Target_Zone->setPosition(333, 531);
                                                  });
                                          })));
}

void DaycareView::Powder_Shake() {
    Selected_Tool = 0;
    Park(Hit_Tip);
    Powder->setPosition(503, 605);
    Powder->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.2f, Vec2(-30, 0)), MoveBy::create(0.2f, Vec2(30, 0)),
                                        CallFunc::create([this] {
                                            CallPartical({333, 531}, "powderDust.plist");
                                            shell::playSound("powder1.mp3");
                                        })),
                       3));
    Powder->runAction(Sequence::create(
        DelayTime::create(1.0f), MoveTo::create(0.5f, gap(452, 263)), CallFunc::create([this] {
            Triple({327, 527});
            shell::playSound("Claping.mp3");
            Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
            Tray_Exchange(Powder, Powder_Icon, Cutter_Icon, gap(403, 259), [this] {
                stopAllEffects();
                shell::playSound("crying-10.mp3");
                Mood(baby_anim::kSadStill, true, Outfit::Clapping);
                Tool_Step = 5;
                HandMoveCall();
                Target_Zone->setPosition(495, 514);
            });
        })));
}

// ---------------------------------------------------------------- the nail popup

void DaycareView::createNailpopup() {
    Nail_Dim =
        shell::addSprite(this, "Nail_Back_bg.png", Vec2(Win_Size.width * 0.5f, Win_Size.height * 0.5f), 0, 6);
    Nail_Frame = shell::addSprite(this, "Nail_Cut_bg.png", Vec2(320, 568), 0, 6);
    Nail_Hand = shell::addSprite(Nail_Frame, "Nailcut_Hand.png", Vec2(343, 576), 1, 0);
    for (int n = 1; n <= 5; ++n) {
        const std::string k = std::to_string(n);
        Nail_Overlays[n - 1] = shell::addSprite(Nail_Frame, "Nail_Cut_" + k + ".png", Vec2(343, 576), 1, 0);
        Nail_Markers[n - 1] = shell::addSprite(this, "CloseNormal.png", kParkingPoint, Item_Scale, -200);
        Nail_Tips[n - 1] =
            shell::addSprite(Nail_Frame, "Nail_Cut_" + k + "_" + k + ".png", kParkingPoint, 1, 0);
    }
    for (int i = 0; i < 5; ++i) {
        Nail_Markers[i]->setPosition(kMarkerPoints[i]);
        Nail_Tips[i]->setPosition(kTipPoints[i]);
    }
}

void DaycareView::Cutter_At_Hand() {
    Selected_Tool = 0;
    Park(Hit_Tip);
    Park(Nail_Cutter);
    Cutter_Icon->setVisible(true);
    Cutter_Icon->setPosition(outside(259));
    Tray_Panel->setPosition(outside(216));
    OpenNailpopup();
}

void DaycareView::OpenNailpopup() {
    Nail_Dim->setScale(1.0f);
    shell::playSound("pop_up_open.mp3");
    Nail_Frame->runAction(Sequence::create(ScaleTo::create(0.5f, Item_Scale), CallFunc::create([this] {
                                               Slide(Cutter_Icon, gap(403, 259), 0.5f);
                                               Slide(Tray_Panel, gap(443, 216), 0.5f, [this] {
                                                   Tool_Step = 6;
                                                   HandMoveCall();
                                                   ++Nail_Rounds;
                                               });
                                           })));
}

void DaycareView::Nail_Cut(int i) {
    Nail_Markers[i]->setOpacity(254);
    shell::playSound("nail_clipper.mp3");
    Nail_Tips[i]->runAction(MoveBy::create(1.5f, Vec2(0, -2000)));
    Nail_Cutter->setTexture("Use_Nailcutter_2.png");
    Nail_Cutter->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] {
                                                Nail_Cutter->setTexture("Use_Nailcutter_1.png");
                                            })));
    for (auto* m : Nail_Markers)
        if (m->getOpacity() != 254) return;
    CallPartical({334, 598}, "All_tool_final_pa.plist");
    ToolComplete_Sound();
    Appriciation_Sound();
    Selected_Tool = 0;
    Nail_Cutter->runAction(Sequence::create(MoveTo::create(0.5f, gap(472, 237)), CallFunc::create([this] {
                                                Park(Nail_Cutter);
                                                Cutter_Icon->setVisible(true);
                                                Tray_Panel->runAction(MoveTo::create(0.5f, outside(216)));
                                                Cutter_Icon->runAction(Sequence::create(
                                                    MoveTo::create(0.5f, outside(259)),
                                                    CallFunc::create([this] { CloseNailpopup(); })));
                                            })));
}

void DaycareView::CloseNailpopup() {
    shell::playSound("close_popup.mp3");
    for (auto* t : Nail_Tips) t->setVisible(false);
    Nail_Frame->runAction(Sequence::create(ScaleTo::create(0.5f, 0), CallFunc::create([this] {
                                               Nail_Dim->setScale(0);
                                               if (Nail_Rounds == 1) {
                                                   // The other hand: the same popup again, every nail long.
                                                   Target_Zone->setPosition(176, 505);
                                                   Slide(Cutter_Icon, gap(403, 259), 0.5f);
                                                   Slide(Tray_Panel, gap(443, 216), 0.5f, [this] {
                                                       Tool_Step = 5;
                                                       for (int i = 0; i < 5; ++i) {
                                                           Nail_Tips[i]->setPosition(kTipPoints[i]);
                                                           Nail_Markers[i]->setOpacity(255);
                                                           Nail_Tips[i]->setVisible(true);
                                                       }
                                                       HandMoveCall();
                                                       Target_Zone->setPosition(179, 498);
                                                   });
                                               } else {
                                                   Slide(Oil_Icon, gap(393, 289), 0.5f);
                                                   Slide(Tray_Panel, gap(443, 216), 0.5f, [this] {
                                                       Target_Zone->setPosition(343, 538);
                                                       Tool_Step = 7;
                                                       HandMoveCall();
                                                   });
                                               }
                                           }),
                                           DelayTime::create(1.0f)));
}

// ---------------------------------------------------------------- oil and towel

void DaycareView::Oil_Pour() {
    Selected_Tool = 0;
    Oil_Bottle->setTexture("Use_Tool_5_4.png");
    Oil_Bottle->setPosition(396.8f, 608.64f);
    Oil_Drop->setPosition(396.8f, 608.64f);
    Oil_Blob->runAction(
        Sequence::create(ScaleTo::create(0.5f, Item_Scale), CallFunc::create([this] {
                             shell::playSound("drop.mp3");
                             Oil_Bottle->setTexture("Use_Tool_5_1.png");
                             Park(Oil_Drop);
                             Oil_Bottle->runAction(Sequence::create(
                                 MoveTo::create(0.5f, gap(392, 286)), CallFunc::create([this] {
                                     Park(Oil_Bottle);
                                     Oil_Icon->setVisible(true);
                                     Move_Out(Tray_Panel);
                                     Oil_Icon->runAction(Sequence::create(
                                         MoveTo::create(0.5f, outside(289)), CallFunc::create([this] {
                                             Tool_Step = 8;
                                             if (Progress_Started == 0) {
                                                 Progress_Started = 1;
                                                 Progress_Bar->setPercentage(0);
                                             }
                                             Progress_Entry_Exit();
                                             HandMoveCall();
                                         })));
                                 })));
                         })));
}

void DaycareView::Oil_Rub(const Vec2& p) {
    Hide_Hint_Hand();
    Hit_Tip->setPosition(p);
    Oil_Hand->setPosition(p);
    if (!Probe_Hits(kBodyRect) || !Gauge_Idle()) return;
    // The puddle shrinks while it is rubbed in.
    const float s = Oil_Blob->getScale();
    if (s != 1.0f) Oil_Blob->runAction(ScaleBy::create(0.1f, s + 0.1f));
    Start_Loop_Sound("towel_face_clean.mp3");
    if (Advance_Gauge()) Oil_Rubbed();
}

void DaycareView::Oil_Rubbed() {
    Baby->setAttachment("oil", "oil");
    Stop_Loop_Sound();
    Finish_Gauge();
    Triple({327, 527});
    shell::playSound("laughs_babby.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Oiled);
    Tool_Step = -1;
    Park(Oil_Hand);
    Park(Hit_Tip);
    Slide(Towel_Icon, gap(391, 243), 0.5f);
    Slide(Tray_Panel, gap(443, 216), 0.5f, [this] {
        stopAllEffects();
        Mood(baby_anim::kSadStill, true, Outfit::Oiled);
        Tool_Step = 9;
        HandMoveCall();
    });
}

void DaycareView::Towel_Done() {
    Stop_Loop_Sound();
    Baby->setAttachment("oil", nullptr);
    Finish_Gauge();
    ToolComplete_Sound();
    Appriciation_Sound();
    shell::playSound("laughs_babby.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
    CallPartical({327, 527}, "All_tool_final_pa.plist");
    Selected_Tool = 0;
    Park(Hit_Tip);
    Towel->runAction(Sequence::create(MoveTo::create(0.5f, gap(395, 301)), CallFunc::create([this] {
                                          Tray_Exchange(Towel, Towel_Icon, Dryer_Icon, gap(384, 249), [this] {
                                              Tool_Step = 10;
                                              HandMoveCall();
                                              stopAllEffects();
                                              Mood(baby_anim::kHappyStill, true, Outfit::Clapping);
                                          });
                                      })));
}

// ---------------------------------------------------------------- dryer, comb, pacifier

void DaycareView::Dryer_Blow() {
    Start_Loop_Sound("Hair_dryer_sfx.mp3");
    // Restarted from its first frame by every counted stroke, without stopping the baby's actions.
    Baby->setAnimation(0, baby_anim::kHairDryer, false);
    Dress(Outfit::Clapping);
    Dryer_Air->setVisible(true);
    if (Advance_Gauge()) Dryer_Done();
}

void DaycareView::Dryer_Done() {
    Stop_Loop_Sound();
    shell::playSound("laughs_babby.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
    Selected_Tool = 0;
    Finish_Gauge();
    Progress_Bar->setPercentage(0);
    ToolComplete_Sound();
    Appriciation_Sound();
    CallPartical({337, 880}, "All_tool_final_pa.plist");
    Park(Hit_Tip);
    Dryer_Top->runAction(MoveTo::create(0.5f, gap(408, 246)));
    Dryer_Body->runAction(Sequence::create(MoveTo::create(0.5f, gap(408, 246)), CallFunc::create([this] {
                                               Park(Dryer_Top);
                                               Tray_Exchange(
                                                   Dryer_Body, Dryer_Icon, Comb_Icon, gap(408, 247), [this] {
                                                       Tool_Step = 11;
                                                       HandMoveCall();
                                                       shell::playSound("laughs_babby.mp3");
                                                       Mood(baby_anim::kHappyStill, true, Outfit::Clapping);
                                                   });
                                           })));
}

void DaycareView::Comb_Stroke() {
    // A new shine for every stroke, on the locks it combs; each ends on its own.
    auto* shine = ParticleSystemQuad::create("comb_shine.plist");
    shine->setPosition(kCombShine);
    addChild(shine, 8);
    Comb_Shines.push_back(shine);
    Start_Loop_Sound("Hair_comb.mp3");
    if (Advance_Gauge()) Comb_Done();
}

void DaycareView::Comb_Done() {
    Stop_Loop_Sound();
    Selected_Tool = 0;
    Finish_Gauge();
    ToolComplete_Sound();
    Appriciation_Sound();
    CallPartical({337, 880}, "All_tool_final_pa.plist");
    shell::playSound("laughs-08.mp3");
    Mood(baby_anim::kHappyStill, true, Outfit::Clapping);
    Park(Hit_Tip);
    Comb->runAction(Sequence::create(MoveTo::create(0.5f, gap(415, 219)), CallFunc::create([this] {
                                         Tray_Exchange(Comb, Comb_Icon, Last_Icon, gap(384, 249), [this] {
                                             Tool_Step = 12;
                                             HandMoveCall();
                                             Target_Zone->setPosition(328, 647);
                                         });
                                     })));
}

void DaycareView::Pacifier_On() {
    Selected_Tool = 0;
    Park(Hit_Tip);
    Last_Tool->setPosition(326.83f, 624);
    ToolComplete_Sound();
    Appriciation_Sound();
    CallPartical({326, 624}, "All_tool_final_pa.plist");
    shell::playSound("Claping.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
    After(2.0f, [this] { Finish(); });
    Last_Icon->setVisible(false);
    Tray_Panel->runAction(MoveTo::create(0.5f, outside(216)));
    Last_Icon->runAction(MoveTo::create(0.5f, outside(244)));
}

void DaycareView::Finish() {
    stopAllEffects();
    shell::playSound("laughs-08.mp3");
    Mood(baby_anim::kHappyStill, true, Outfit::Clapping);
    Level_Complete();
}
