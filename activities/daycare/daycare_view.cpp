/*
 * Plays a chain of care tasks on one baby, from the dirty diaper to the pacifier, with moods and
 * sounds that follow the progress. init builds the nodes and then a table whose callbacks lead
 * into the task methods. A finished task usually celebrates, sends its tool home and exchanges the
 * tray, whose arrival opens the next step. Two tasks work on several targets and mark a treated
 * one by opacity 254 instead of 255. The nail popup runs twice, with Nail_Rounds telling the hands
 * apart, and the level ends two seconds after the pacifier is in place.
 */
#include "activities/daycare/daycare_view.h"

#include <string>

#include "app/globals.h"
#include "app/scene_shell.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/inspect.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/skeleton_node.h"

using namespace pn;

namespace {

// Shared by Red_Spots and Spot_Dabs, so a dab lies on the spot with the same index.
const Vec2 kSpots[6] = {{312, 539}, {255, 647}, {393, 635}, {350, 511}, {329, 613}, {330, 711}};
// Toy places; the left ones stand against the screen's left edge.
Vec2 toyPlace(int i) {
    // Read at each call, so the places follow the current gap. With g = 40 toy 0 stands at x 506
    // and toy 2 at x -22: a wider gap moves both sides outward. i must be 0 to 6, as nothing
    // checks it.
    const float g = Max_Gap_WIDTH;
    const Vec2 p[7] = {{g + 466, 156}, {g + 610, 283}, {18 - g, 514}, {94 - g, 609},
                       {g + 614, 684}, {g + 589, 545}, {g + 599, 470}};
    return p[i];
}
// In Nail_Frame's own space, because the tips are its children. The markers in the next table are
// not, so theirs are scene points. Index i means the same nail in both.
const Vec2 kTipPoints[5] = {{265, 343}, {515, 348}, {628, 430}, {640, 538}, {590, 718}};
const Vec2 kMarkerPoints[5] = {{187, 471}, {339, 483}, {405, 532}, {410, 597}, {378, 709}};
// Where the comb's shine goes: on the locks above the hair band.
const Vec2 kCombShine(296, 869);

// Out of view to the right of the tray, at the node's own height.
Vec2 outside(float y) {
    return gap(1000, y);
}
// The tray in view.
Vec2 trayIn() {
    return gap(443, 216);
}

// Silences whatever is playing, looped sounds included. It has to come before a new sound is
// started, or that one is cut too.
void stopAllEffects() {
    SimpleAudioEngine::getInstance()->stopAllEffects();
}

}  // namespace

Scene* DaycareView::createScene() {
    return Scene_Of<DaycareView>();
}

bool DaycareView::init() {
    if (!Kit_Init(Activity::Daycare)) return false;
    // No table row has this step, so no task is open until the bin has rolled in.
    Busy_Step(Step::Starting);
    Nail_Rounds = 0;
    Build_Room();
    Create_Progress_Gauge();
    // Both sprites of a toy share one place, and Toys, added second, lies over Toys_Still. The
    // file numbers start at 1, the arrays at 0.
    for (int i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i + 1);
        Toys_Still[i] = Add(shell::indexed("Toys_Still", size_t(i)), "DayCare_Toy_" + n + "_1.png",
                            toyPlace(i), Item_Scale, 0);
        Toys[i] =
            Add(shell::indexed("Toys", size_t(i)), "DayCare_Toy_" + n + ".png", toyPlace(i), Item_Scale, 0);
    }
    Create_Hint_Hand();
    Build_Tray();
    Build_Tools();
    Create_Hit_Sprites(Vec2(332, 438));
    // A hit area and not a picture: z-order -200 puts it behind the background at 0. Its centre is
    // the point where Diaper_In_Bin sets the diaper down.
    Bin_Mouth = Add("Bin_Mouth", "CloseNormal.png", Vec2(110, 327), 2.0f, -200);
    // Two fixed rectangles, as boxes the probe can meet.
    auto rect = [this](const char* name, float x, float y, float w, float h) {
        auto* n = Name(name, Node::create());
        n->setAnchorPoint(Vec2(0, 0));
        n->setPosition(x, y);
        n->setContentSize(Size(w, h));
        addChild(n, -200);
        return n;
    };
    Body_Rect = rect("Body_Rect", 274, 501, 141, 277);
    // The hair the dryer and the comb work: as wide as the head and 80 points tall over the locks,
    // a place a small child hits (the 12-point band above the forehead was too thin to find).
    Hair_Rect = rect("Hair_Rect", 225, 832, 222, 80);

    // The crying starts after a second; the bin rolls in meanwhile and its arrival opens step 0.
    After(1.0f, [this] { Crying_Start(); });
    // Back, front and shadow use equal delays and move times, so the bin stays in one piece. The
    // front alone carries the callback, at 1.5 s, so the step begins once.
    Bin_Back->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(111, 174))));
    Bin_Front->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(111, 174)),
                                          CallFunc::create([this] { Begin_Step(Step::Dirty_Diaper); })));
    Bin_Shadow->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(116, 73))));

    Embed_Setting_Panel();
    // Has to come before Hold_Input_While as well, which is given the Nail_Frame pointer as it
    // stands.
    createNailpopup();
    Declare_Daycare_Tools();  // its nail targets are the popup's
    // Nothing is taken or dragged while the tray, the cutter's or the comb's icon or the nail popup
    // moves; a release meanwhile does nothing.
    Hold_Input_While({Nail_Frame, Cutter_Icon, Comb_Icon, Tray_Panel});
    // The marks that lie on the baby: two single nodes and six pairs, 14 in total.
    std::vector<Node*> onBaby = {Face_Mess, Oil_Blob};
    for (int i = 0; i < 6; ++i) onBaby.insert(onBaby.end(), {Red_Spots[i], Spot_Dabs[i]});
    On_The_Baby(std::move(onBaby));
    inspector().watch("Nail_Rounds", &Nail_Rounds);
    Start_Squeeze();
    return true;
}

void DaycareView::Build_Room() {
    Background = Add("Background", "Daycare_BG.png", Vec2(320, 568), 1, 0);
    Create_Baby();
    // Scale 0 hides the puddle until Oil_Pour grows it. The Spot_Dabs below start the same way and
    // are shown by Spot_Treat.
    Oil_Blob = Add("Oil_Blob", "Use_Tool_5_5.png", Vec2(337, 535), 0, 1);
    Face_Mess = Add("Face_Mess", "baby_lat.png", Vec2(337, 667), Item_Scale, 1);
    Smell_Particles = Name("Smell_Particles", ParticleSystemQuad::create("smellyParts.plist"));
    // Parked until Crying_Start moves it to the diaper.
    Smell_Particles->setPosition(kParkingPoint);
    addChild(Smell_Particles, 1);
    for (int i = 0; i < 6; ++i)
        Red_Spots[i] = Add(shell::indexed("Red_Spots", size_t(i)), "baby_red_durt.png", kSpots[i], 0.3f, 1);
    for (int i = 0; i < 6; ++i)
        Spot_Dabs[i] = Add(shell::indexed("Spot_Dabs", size_t(i)), "Use_Tool3_3.png", kSpots[i], 0, 1);
}

void DaycareView::Build_Tray() {
    Bin_Shadow = Add("Bin_Shadow", "Trash_Bin_Shadow.png", Vec2(-200, 73), Item_Scale, 0);
    // Back at 4 and front at 6 leave z-order 5 for the diaper, which drops between the two in
    // Diaper_In_Bin.
    Bin_Back = Add("Bin_Back", "Trash_Bin_Back.png", Vec2(-200, 174), Item_Scale, 4);
    Bin_Front = Add("Bin_Front", "Trash_Bin_Front.png", Vec2(-200, 174), Item_Scale, 6);
    Tray_Panel = Add("Tray_Panel", "Panel_try.png", outside(216), Item_Scale, 8);
    // An icon waits at about the height it will have in the tray, so that it slides in level:
    // Oil_Icon waits at 289 and comes to (393, 289). Change both numbers together.
    Diaper_Icon = Add("Diaper_Icon", "Panel_Diper.png", outside(225), Item_Scale, 8);
    Tissue_Icon = Add("Tissue_Icon", "panel_tool2.png", outside(248), Item_Scale, 8);
    Spot_Icon = Add("Spot_Icon", "panel_tool3.png", outside(248), Item_Scale, 8);
    Powder_Icon = Add("Powder_Icon", "panel_tool4.png", outside(248), Item_Scale, 8);
    Oil_Icon = Add("Oil_Icon", "panel_tool5.png", outside(289), Item_Scale, 8);
    Towel_Icon = Add("Towel_Icon", "panel_tool6.png", outside(243), Item_Scale, 8);
    Comb_Icon = Add("Comb_Icon", "panel_tool7.png", outside(247), Item_Scale, 8);
    Last_Icon = Add("Last_Icon", "panel_tool8.png", outside(244), Item_Scale, 8);
    Dryer_Icon = Add("Dryer_Icon", "panel_tool9.png", outside(249), Item_Scale, 8);
    Cutter_Icon = Add("Cutter_Icon", "panel_tool10.png", outside(259), Item_Scale, 8);
}

void DaycareView::Build_Tools() {
    // Held tools wait at kParkingPoint with z-order 10, above the tray and its icons at 8.
    auto inHand = [this](const char* name, const char* file, float scale = Item_Scale) {
        return Add(name, file, kParkingPoint, scale, 10);
    };
    Dirty_Diaper = inHand("Dirty_Diaper", "Use_diper.png", 0.3f);
    Clean_Diaper = inHand("Clean_Diaper", "Use_Clean_diper.png", 0.3f);
    Tissue = inHand("Tissue", "Daycare_Use_Tool2.png");
    Spot_Tool = inHand("Spot_Tool", "Daycare_Use_Tool3.png");
    Spot_Tool->setRotation(-120);
    // The position now means a point near the lower end of the picture. The probe offset in the
    // tool's row, (-120, -70), goes with this pose, so change the two together. The same holds for
    // the powder.
    Spot_Tool->setAnchorPoint(Vec2(0.5f, 0.1f));
    Powder = inHand("Powder", "Daycare_Use_Tool4.png");
    Powder->setRotation(-110);
    Powder->setAnchorPoint(Vec2(0.5f, 0.1f));
    Oil_Bottle = inHand("Oil_Bottle", "Use_Tool_5_1.png");
    Oil_Drop = inHand("Oil_Drop", "Use_Tool_5_3.png");
    Oil_Hand = inHand("Oil_Hand", "oilrub_hnad.png");
    Towel = inHand("Towel", "Daycare_Use_Tool6.png");
    Comb = inHand("Comb", "Daycare_Use_Tool7.png");
    Comb->setAnchorPoint(Vec2(0.8f, 0.1f));
    Last_Tool = inHand("Last_Tool", "Daycare_Use_Tool9.png");
    Dryer_Body = inHand("Dryer_Body", "Use_Hair_Dry1.png");
    // Body and top have the same anchor, so equal positions keep the two halves fitted together.
    Dryer_Body->setAnchorPoint(Vec2(0.7f, 0.2f));
    Dryer_Air = Name("Dryer_Air", ParticleSystemQuad::create("hairdryer.plist"));
    Dryer_Air->setPosition(19, 161);
    Dryer_Air->setVisible(false);
    // As a child the air follows the body. Dryer_Top, added later at the same z-order, covers
    // both.
    Dryer_Body->addChild(Dryer_Air);
    Dryer_Top = inHand("Dryer_Top", "Use_Hair_Dry3.png");
    Dryer_Top->setAnchorPoint(Vec2(0.7f, 0.2f));
    Nail_Cutter = inHand("Nail_Cutter", "Use_Nailcutter_1.png");
    Nail_Cutter->setAnchorPoint(Vec2(0.9f, 0.3f));
}

// The tool table. Target_Zone is the diaper itself at step 0 (its opacity the mark: 255 on the
// baby, 254 off) and the place of each fastening tap; the spot tool works six spots and the
// cutter five nails before it is done; the oil is rubbed in with the finger.
void DaycareView::Declare_Daycare_Tools() {
    const auto V = Mark::Visible;
    // A tool with several targets: every one of them, each taken while its opacity is 255.
    auto each = [](Sprite* const* nodes, int n, std::function<void(int)> work) {
        // The lambdas keep a pointer to the member array, which lives as long as the view, and
        // read the sprite's opacity when they are called.
        std::vector<ToolTarget> out;
        // Starts at 1 because node 0 is the row's own target, with its counts and done fields. Six
        // spots thus give five extra targets, and five nails give four.
        for (int i = 1; i < n; ++i)
            out.push_back(
                {nodes[i], [nodes, i] { return nodes[i]->getOpacity() == 255; }, [work, i] { work(i); }});
        return out;
    };
    // 254 is a mark kept in the opacity, one below full and hardly visible as a change. A single
    // node at another value makes the answer false, so the task goes on.
    auto allAt254 = [](Sprite* const* nodes, int n) {
        return [nodes, n] {
            for (int i = 0; i < n; ++i)
                if (nodes[i]->getOpacity() != 254) return false;
            return true;
        };
    };
    // Designated initialisers fix the order of the fields within a row. Cutter_To_Hand names
    // neither a zone nor a target: it relies on the place that Powder_Shake and later
    // CloseNailpopup give Target_Zone before the step opens.
    Declare_Tools({
        {.step = Step::Dirty_Diaper,
         .tool = Tool::Dirty_Diaper,
         .icon = Target_Zone,
         .mark = Mark::Opacity,
         .picked =
             [this] {
                 // The sprite in hand now stands for the diaper, so the baby's own one and its
                 // smell go. The returned callback puts both back.
                 Park(Smell_Particles);
                 Baby->setAttachment("diaper_2", nullptr);
             },
         .inHand = Dirty_Diaper,
         .target = Bin_Mouth,
         .done = [this] { Diaper_In_Bin(); },
         .home = Vec2(334, 449),
         // Back on the baby, with its smell (the mark makes Target_Zone 255 again).
         .returned =
             [this] {
                 Smell_Particles->setPosition(331, 416);
                 Baby->setAttachment("diaper_2", "diaper_2");
             },
         .hint = Hint::between({324.8f, 436.2f}, {113.8f, 289.2f})},
        {.step = Step::Clean_Diaper,
         .tool = Tool::Clean_Diaper,
         .icon = Diaper_Icon,
         .mark = V,
         .when = [this] { return Target_Zone->getOpacity() == 254; },
         .inHand = Clean_Diaper,
         .done = [this] { Clean_Diaper_On(); },
         .home = gap(402, 241),
         .returned = [this] { Target_Zone->setOpacity(254); },
         .hint = Hint::between(gap(381.8f, 228.2f), {326.8f, 437.2f})},
        {.step = Step::First_Tab,
         .icon = Target_Zone,
         .zone = Vec2(248, 492),
         .done = [this] { First_Tap(); },
         .hint = Hint::aimAt({231.8f, 492.2f})},
        {.step = Step::Second_Tab,
         .icon = Target_Zone,
         .zone = Vec2(419, 495),
         .done = [this] { Second_Tap(); },
         .hint = Hint::aimAt({416.8f, 493.2f})},
        {.step = Step::Tissue,
         .tool = Tool::Tissue,
         .icon = Tissue_Icon,
         .mark = Mark::Opacity,
         .inHand = Tissue,
         .zone = Vec2(328, 682),
         .done = [this] { Tissue_Wipe(); },
         .home = gap(380, 344),
         .hint = Hint::between(gap(381.8f, 228.2f), {320.8f, 673.2f})},
        // One spot a move; the tool stays in hand until the sixth.
        {.step = Step::Spots,
         .tool = Tool::Spot_Tool,
         .icon = Spot_Icon,
         .mark = V,
         .pickSound = false,
         .inHand = Spot_Tool,
         .probe = {-120, -70},
         .target = Red_Spots[0],
         .counts = [this] { return Red_Spots[0]->getOpacity() == 255; },
         .orTargets = each(Red_Spots, 6, [this](int i) { Spot_Treat(i); }),
         .done = [this] { Spot_Treat(0); },
         .finished = allAt254(Red_Spots, 6),
         .finish = [this] { Spots_Done(); },
         .home = gap(439, 274),
         .hint = Hint::takenAt(gap(386.8f, 260.2f))},
        {.step = Step::Powder,
         .tool = Tool::Powder,
         .icon = Powder_Icon,
         .mark = V,
         .inHand = Powder,
         .probe = {-110, -50},
         .zone = Vec2(333, 531),
         .done = [this] { Powder_Shake(); },
         .home = gap(452, 263),
         .hint = Hint::takenAt(gap(379.8f, 260.2f))},
        // The hand Target_Zone stands on is set by the popup's rounds.
        {.step = Step::Cutter_To_Hand,
         .tool = Tool::Cutter_To_Hand,
         .icon = Cutter_Icon,
         .mark = V,
         .inHand = Nail_Cutter,
         .probe = {-135, -20},
         .done = [this] { Cutter_At_Hand(); },
         .home = gap(472, 237),
         .hint = Hint::takenAt(gap(403.8f, 270.2f))},
        // One move cuts every nail it covers; the cutter stays in hand until the fifth.
        {.step = Step::Cutting,
         .tool = Tool::Cutter,
         .icon = Cutter_Icon,
         .mark = V,
         .inHand = Nail_Cutter,
         .probe = {-135, -20},
         .target = Nail_Markers[0],
         .counts = [this] { return Nail_Markers[0]->getOpacity() == 255; },
         .orTargets = each(Nail_Markers, 5, [this](int i) { Nail_Cut(i); }),
         .everyTarget = true,
         .done = [this] { Nail_Cut(0); },
         .finished = allAt254(Nail_Markers, 5),
         .finish = [this] { Nails_Done(); },
         .home = gap(472, 237),
         .hint = Hint::takenAt(gap(392.8f, 268.2f))},
        {.step = Step::Oil_Bottle,
         .tool = Tool::Oil_Bottle,
         .icon = Oil_Icon,
         .mark = V,
         .inHand = Oil_Bottle,
         .zone = Vec2(343, 538),
         .counts = [this] { return Oil_Icon->getNumberOfRunningActions() == 0; },
         .done = [this] { Oil_Pour(); },
         .home = gap(392, 286),
         .hint = Hint::between(gap(389.8f, 295.2f), {330.8f, 529.2f})},
        {.step = Step::Oil_Rub,
         .inHand = Oil_Hand,
         .target = Body_Rect,
         .gauge = true,
         .gaugeSeconds = 0.2f,
         .loopSound = "towel_face_clean.mp3",
         .protests = false,
         .moved = [this] { Hide_Hint_Hand(); },
         .rub = [this] { Shrink_Oil(); },
         .done = [this] { Oil_Rubbed(); },
         .hint = Hint::rub({{294, 510}, {346, 539}, {382, 499}, {294, 510}})},
        {.step = Step::Towel,
         .tool = Tool::Towel,
         .icon = Towel_Icon,
         .mark = V,
         .inHand = Towel,
         .target = Body_Rect,
         .gauge = true,
         .gaugeSeconds = 0.2f,
         .loopSound = "towel_face_clean.mp3",
         .protests = false,
         .done = [this] { Towel_Done(); },
         .home = gap(395, 301),
         .hint = Hint::between(gap(385.8f, 264.2f), {351.8f, 520.2f})},
        // Let go before the hair is dry, the baby is happy again and the air stops.
        {.step = Step::Dryer,
         .tool = Tool::Dryer,
         .icon = Dryer_Icon,
         .mark = V,
         .inHand = Dryer_Body,
         .moreInHand = {Dryer_Top},
         .probe = {-140, 60},
         .target = Hair_Rect,
         .gauge = true,
         .gaugeSeconds = 0.2f,
         .loopSound = "Hair_dryer_sfx.mp3",
         .protests = false,
         .rub = [this] { Dryer_Blow(); },
         .done = [this] { Dryer_Done(); },
         .home = gap(408, 246),
         .released =
             [this] {
                 Set_Mood(baby_anim::kHappyStill, true, BabyOutfit::Clapping);
                 Dryer_Air->setVisible(false);
             },
         .hint = Hint::takenAt(gap(357.8f, 260.2f))},
        {.step = Step::Comb,
         .tool = Tool::Comb,
         .icon = Comb_Icon,
         .mark = V,
         .inHand = Comb,
         .probe = {-80, 60},
         .target = Hair_Rect,
         .gauge = true,
         .gaugeSeconds = 0.2f,
         .loopSound = "Hair_comb.mp3",
         .protests = false,
         .rub = [this] { Comb_Stroke(); },
         .done = [this] { Comb_Done(); },
         .home = gap(415, 219),
         .hint = Hint::takenAt(gap(357.8f, 260.2f))},
        // The pacifier goes back to where its icon stands.
        {.step = Step::Pacifier,
         .tool = Tool::Pacifier,
         .icon = Last_Icon,
         .mark = V,
         .inHand = Last_Tool,
         .zone = Vec2(328, 647),
         .done = [this] { Pacifier_On(); },
         .hint = Hint::between(gap(383.8f, 264.2f), {339.8f, 620.2f})},
    });
}

// ---------------------------------------------------------------- shared pieces

void DaycareView::Crying_Start() {
    // Looped, so the crying lasts through the first task until Diaper_In_Bin stops it.
    SimpleAudioEngine::getInstance()->playEffect("crying_baby.mp3", true, 1.0f, 0.0f, 1.0f);
    // The same point as in the first row's returned callback; keep the two equal.
    Smell_Particles->setPosition(331, 416);
    Set_Mood(baby_anim::kCry, true, BabyOutfit::Soiled);
}

// The finished tool's icon leaves with the tray; the next icon and the tray come in, and the
// tray's arrival begins step `next`.
void DaycareView::Tray_Exchange(Node* oldIcon, Node* nextIcon, const Vec2& place, Step next,
                                std::function<void()> then) {
    // The icon may have been hidden when its tool was taken, and it has to be seen leaving.
    oldIcon->setVisible(true);
    // Tray_Panel is in both lists: it starts out at once with the old icon and comes in again,
    // half a second later, with the new one. then may be empty, as Comb_Done passes it.
    Swap_Tools({.out = {oldIcon, Tray_Panel},
                .in = {{nextIcon, place}, {Tray_Panel, trayIn()}},
                .next = next,
                .outDelay = 0,
                .inDelay = 0.5f,
                .then = std::move(then)});
}

// ---------------------------------------------------------------- the diapers

void DaycareView::Diaper_In_Bin() {
    // The Clean_Diaper row's when condition waits for this 254.
    Target_Zone->setOpacity(254);
    Dirty_Diaper->setLocalZOrder(5);
    Dirty_Diaper->setPosition(110, 327);
    // Ends the looped crying; placed after the bin sound it would cut that too.
    stopAllEffects();
    Set_Mood(baby_anim::kSadStill, true, BabyOutfit::Bare);
    shell::playSound("item_in_bin.mp3");
    // The turn lasts 0.5 s and the hop 0.2 s, so the Spawn takes the longer 0.5 s, and the fall to
    // y 145 another 0.5 s. The callback thus runs after 1.0 s, with the diaper behind the front of
    // the bin.
    Dirty_Diaper->runAction(Sequence::create(
        Spawn::create(RotateBy::create(0.5f, 360), JumpTo::create(0.2f, Vec2(110, 327), 20, 1)),
        MoveTo::create(0.5f, Vec2(112, 145)), CallFunc::create([this] {
            Celebrate_Tool({110, 185});
            // The bin rolls away with the diaper in it, and the clean diaper comes in.
            Slide(Bin_Back, {-200, 174}, 0.5f);
            Slide(Bin_Front, {-200, 174}, 0.5f);
            Slide(Bin_Shadow, {-200, 73}, 0.5f);
            // Takes the same 0.5 s as the three parts of the bin, so the diaper leaves inside it.
            // The tray waits 1.0 s and enters after the bin has gone.
            Slide(Dirty_Diaper, {-200, 145}, 0.5f);
            Swap_Tools({.in = {{Diaper_Icon, gap(396, 225)}, {Tray_Panel, trayIn()}},
                        .next = Step::Clean_Diaper,
                        .inDelay = 1.0f});
        })));
}

void DaycareView::Clean_Diaper_On() {
    // The next two steps are taps without a tool, so the tray stays away until Second_Tap calls it
    // back.
    Slide_Out(Tray_Panel, 0);
    Diaper_Icon->setVisible(false);
    Diaper_Icon->setPosition(396, 225);
    // Neither the 254 that lets the clean diaper be taken nor the 255 of a diaper on the baby, so
    // that row's when condition turns false.
    Target_Zone->setOpacity(253);
    Park(Clean_Diaper);
    Celebrate_Tool({331, 450});
    shell::playSound("Claping.mp3");
    Set_Mood(baby_anim::kClappingStill, false, BabyOutfit::Fastening);
    // One second of clapping before the first tab opens. The stop comes ahead of the crying sound,
    // which it would otherwise cut.
    After(1.0f, [this] {
        stopAllEffects();
        shell::playSound("crying-10.mp3");
        Set_Mood(baby_anim::kSadStill, true, BabyOutfit::Fastening);
        Begin_Step(Step::First_Tab);
    });
}

void DaycareView::First_Tap() {
    Baby->setAttachment("diaper_4", "diaper_4");
    // A null attachment empties a slot, so of these four diaper slots diaper_4 alone is left
    // showing.
    for (const char* slot : {"diaper_2", "diaper_3", "diaper_5"}) Baby->setAttachment(slot, nullptr);
    // Closes First_Tab for 0.3 s, so a quick second touch neither repeats it nor lands on the
    // second tab.
    Busy_Step(Step::First_Tab_Done);
    After(0.3f, [this] { Begin_Step(Step::Second_Tab); });
}

void DaycareView::Second_Tap() {
    Busy_Step(Step::Second_Tab_Done);
    Celebrate_Tool({331, 450});
    shell::playSound("Claping.mp3");
    Set_Mood(baby_anim::kClappingStill, false, BabyOutfit::Clapping);
    After(0.3f, [this] {
        Swap_Tools({.in = {{Tissue_Icon, gap(387, 248)}, {Tray_Panel, trayIn()}},
                    .next = Step::Tissue,
                    .inDelay = 0.5f,
                    .then = [this] {
                        // Ends the clapping started above. Unlike Sad_Again, this changes the mood
                        // without a crying sound.
                        stopAllEffects();
                        Set_Mood(baby_anim::kSadStill, true, BabyOutfit::Clapping);
                    }});
    });
}

// The next task after tissue, spots and powder: the baby cries a little again.
void DaycareView::Sad_Again() {
    // Goes first: the clap from Clap_Then_Exchange may still be playing, and a stop after
    // playSound would silence the crying as well.
    stopAllEffects();
    shell::playSound("crying-10.mp3");
    Set_Mood(baby_anim::kSadStill, true, BabyOutfit::Clapping);
}

// A task done with a clap, then the tray exchange to the next one.
void DaycareView::Clap_Then_Exchange(const Vec2& at, Node* oldIcon, Node* nextIcon, const Vec2& place,
                                     Step next) {
    Celebrate_Tool(at);
    shell::playSound("Claping.mp3");
    Set_Mood(baby_anim::kClappingStill, false, BabyOutfit::Clapping);
    // The sad mood is handed on with the exchange and not set here, where it would replace the
    // clapping at once.
    Tray_Exchange(oldIcon, nextIcon, place, next, [this] { Sad_Again(); });
}

// ---------------------------------------------------------------- tissue, spots, powder

void DaycareView::Tissue_Wipe() {
    // Laid over the face before the mess is hidden, so the mess vanishes under the tissue.
    Tissue->setPosition(330, 673);
    Face_Mess->setVisible(false);
    // A wipe goes 30 points down and back up in 0.6 s, so the tissue keeps its place. Five wipes
    // fill the 3.0 s until the timer below sends it home.
    Tissue->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.2f, Vec2(0, -30)), MoveBy::create(0.4f, Vec2(0, 30)),
                                        CallFunc::create([] { shell::playSound("pick_up_tissue.mp3"); })),
                       6));
    After(3.0f, [this] {
        // The exchange sits in the arrival callback, so the tray does not leave while the tissue
        // is still on its way.
        Send_Home(Tissue, gap(380, 344), 0.5f, [this] {
            Clap_Then_Exchange({330, 683}, Tissue_Icon, Spot_Icon, gap(387, 248), Step::Spots);
        });
    });
}

void DaycareView::Spot_Treat(int i) {
    // The mark that the row's conditions and allAt254 read. It keeps a spot from being treated
    // twice; hiding the sprite alone would not count.
    Red_Spots[i]->setOpacity(254);
    Red_Spots[i]->setVisible(false);
    Spot_Dabs[i]->setScale(Item_Scale);
    shell::playSound("drop.mp3");
    // The dab stays for 1.0 s, shrinks for 0.5 s and gives way to sparkles at 1.5 s. Dabs can
    // overlap, since the tool may go on to the next spot meanwhile, so i is captured by value and
    // a callback finds its own spot.
    Spot_Dabs[i]->runAction(
        Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.5f, 0), CallFunc::create([this, i] {
                             CallPartical(Red_Spots[i]->getPosition(), "cleanParticles.plist");
                             shell::playSound("mini_particles.mp3");
                         })));
}

void DaycareView::Spots_Done() {
    // Runs once all six spots are at 254. The last dab may still be shrinking during this flight.
    Send_Home(Spot_Tool, gap(439, 274), 0.5f, [this] {
        Clap_Then_Exchange({327, 527}, Spot_Icon, Powder_Icon, gap(387, 248), Step::Powder);
    });
}

void DaycareView::Powder_Shake() {
    Powder->setPosition(503, 605);
    // Three shakes of 0.4 s, each 30 points left and back, with dust and sound at the end of a
    // shake.
    Powder->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.2f, Vec2(-30, 0)), MoveBy::create(0.2f, Vec2(30, 0)),
                                        CallFunc::create([this] {
                                            CallPartical({333, 531}, "powderDust.plist");
                                            shell::playSound("powder1.mp3");
                                        })),
                       3));
    After(1.0f, [this] {
        Send_Home(Powder, gap(452, 263), 0.5f, [this] {
            // The first hand to be cut is the one on the right.
            Target_Zone->setPosition(495, 514);
            Clap_Then_Exchange({327, 527}, Powder_Icon, Cutter_Icon, gap(403, 259), Step::Cutter_To_Hand);
        });
    });
}

// ---------------------------------------------------------------- the nail popup

void DaycareView::createNailpopup() {
    // Scale 0 is the closed state of dim and frame. Their z-order 6 is below the tray and its
    // icons at 8, so the cutter can be taken over the open popup.
    Nail_Dim = Add("Nail_Dim", "Nail_Back_bg.png", Vec2(Win_Size.width * 0.5f, Win_Size.height * 0.5f), 0, 6);
    Nail_Frame = Add("Nail_Frame", "Nail_Cut_bg.png", Vec2(320, 568), 0, 6);
    // Hand, overlays and tips are children of the frame, so scaling the frame opens and closes
    // them together. Hand and overlays share one position and lie on each other as layers.
    Nail_Hand = Add("Nail_Hand", "Nailcut_Hand.png", Vec2(343, 576), 1, 0, Nail_Frame);
    for (size_t i = 0; i < 5; ++i) {
        const std::string k = std::to_string(i + 1);
        Nail_Overlays[i] = Add(shell::indexed("Nail_Overlays", i), "Nail_Cut_" + k + ".png", Vec2(343, 576),
                               1, 0, Nail_Frame);
        // Added to the scene and not to the frame: markers are hit areas behind the background and
        // do not scale with the popup. The current step decides whether they matter, not the
        // popup's size.
        Nail_Markers[i] =
            Add(shell::indexed("Nail_Markers", i), "CloseNormal.png", kParkingPoint, Item_Scale, -200);
        Nail_Tips[i] = Add(shell::indexed("Nail_Tips", i), "Nail_Cut_" + k + "_" + k + ".png", kParkingPoint,
                           1, 0, Nail_Frame);
    }
    for (int i = 0; i < 5; ++i) {
        Nail_Markers[i]->setPosition(kMarkerPoints[i]);
        Nail_Tips[i]->setPosition(kTipPoints[i]);
    }
}

void DaycareView::Cutter_At_Hand() {
    Park(Nail_Cutter);
    Cutter_Icon->setVisible(true);
    // Put outside in one jump and not slid, so that both can come in again once the popup is open.
    Cutter_Icon->setPosition(outside(259));
    Tray_Panel->setPosition(outside(216));
    OpenNailpopup();
}

void DaycareView::OpenNailpopup() {
    // The dim appears whole at once, while the frame takes 0.5 s to grow.
    Nail_Dim->setScale(1.0f);
    shell::playSound("pop_up_open.mp3");
    Nail_Frame->runAction(
        Sequence::create(ScaleTo::create(0.5f, Item_Scale), CallFunc::create([this] {
                             // The cutting step opens after the frame has grown and the tray has
                             // come in. The count rises once per opening, to 1 for the first hand
                             // and 2 for the second.
                             Swap_Tools({.in = {{Cutter_Icon, gap(403, 259)}, {Tray_Panel, trayIn()}},
                                         .next = Step::Cutting,
                                         .inDelay = 0.5f,
                                         .then = [this] { ++Nail_Rounds; }});
                         })));
}

void DaycareView::Nail_Cut(int i) {
    // The nail's marker stops being a target, and allAt254 counts it as cut.
    Nail_Markers[i]->setOpacity(254);
    shell::playSound("nail_clipper.mp3");
    // Far enough to leave the view. The move is relative, so the tip has to be put back on
    // kTipPoints before another round, as CloseNailpopup does.
    Nail_Tips[i]->runAction(MoveBy::create(1.5f, Vec2(0, -2000)));
    Nail_Cutter->setTexture("Use_Nailcutter_2.png");
    // The second picture shows for 0.2 s. One move can cut several nails and start several of
    // these sequences; they all end on the first picture, so the overlap does no harm.
    Nail_Cutter->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] {
                                                Nail_Cutter->setTexture("Use_Nailcutter_1.png");
                                            })));
}

void DaycareView::Nails_Done() {
    Celebrate_Tool({334, 598});
    Send_Home(Nail_Cutter, gap(472, 237), 0.5f, [this] {
        Cutter_Icon->setVisible(true);
        Slide_Out(Tray_Panel, 0);
        // The popup closes after the cutter's icon has left. The callback is on this slide alone,
        // so it runs once.
        Slide_Out(Cutter_Icon, 0, [this] { CloseNailpopup(); });
    });
}

void DaycareView::CloseNailpopup() {
    shell::playSound("close_popup.mp3");
    // The tips are children of the frame and lie far below it. As the frame shrinks their distance
    // shrinks too, which would draw them back into view.
    for (auto* t : Nail_Tips) t->setVisible(false);
    // The branch runs when the frame is shut, at 0.5 s. The trailing delay keeps an action running
    // on Nail_Frame for another second, and that node is one of those given to Hold_Input_While.
    Nail_Frame->runAction(
        Sequence::create(ScaleTo::create(0.5f, 0), CallFunc::create([this] {
                             Nail_Dim->setScale(0);
                             // Nail_Rounds starts at 0 and is 1 after the first opening, so the
                             // first closing leads to the other hand. After the second opening it
                             // is 2, and the closing goes on to the oil.
                             if (Nail_Rounds == 1) {
                                 // The other hand: the same popup again, every nail long.
                                 Target_Zone->setPosition(176, 505);
                                 Swap_Tools({.in = {{Cutter_Icon, gap(403, 259)}, {Tray_Panel, trayIn()}},
                                             .next = Step::Cutter_To_Hand,
                                             .inDelay = 0.5f,
                                             .then = [this] {
                                                 // Undoes the first round: the tips return from their
                                                 // fall and the markers to 255. With all five left at
                                                 // 254 no nail would be a target, and allAt254 would
                                                 // be true before the first cut.
                                                 for (int i = 0; i < 5; ++i) {
                                                     Nail_Tips[i]->setPosition(kTipPoints[i]);
                                                     Nail_Markers[i]->setOpacity(255);
                                                     Nail_Tips[i]->setVisible(true);
                                                 }
                                                 Target_Zone->setPosition(179, 498);
                                             }});
                             } else {
                                 Swap_Tools({.in = {{Oil_Icon, gap(393, 289)}, {Tray_Panel, trayIn()}},
                                             .next = Step::Oil_Bottle,
                                             .inDelay = 0.5f});
                             }
                         }),
                         DelayTime::create(1.0f)));
}

// ---------------------------------------------------------------- oil and towel

void DaycareView::Oil_Pour() {
    Oil_Bottle->setTexture("Use_Tool_5_4.png");
    Oil_Bottle->setPosition(396.8f, 608.64f);
    Oil_Drop->setPosition(396.8f, 608.64f);
    // The puddle's growth is the clock for the pouring: bottle and drop stay in place for its 0.5
    // s, and the callback then clears them away.
    Oil_Blob->runAction(Sequence::create(
        ScaleTo::create(0.5f, Item_Scale), CallFunc::create([this] {
            shell::playSound("drop.mp3");
            Oil_Bottle->setTexture("Use_Tool_5_1.png");
            Park(Oil_Drop);
            Send_Home(Oil_Bottle, gap(392, 286), 0.5f, [this] {
                Oil_Icon->setVisible(true);
                // The rubbing is done by hand, so the tray leaves and no new icon comes in.
                Swap_Tools(
                    {.out = {Tray_Panel, Oil_Icon}, .next = Step::Oil_Rub, .outDelay = 0, .then = [this] {
                         // Oil_Rub has no icon to pick, so the gauge is brought in here. The
                         // percentage is reset just when the gauge was not started yet;
                         // Progress_Entry_Exit runs either way.
                         if (Progress_Started == 0) {
                             Progress_Started = 1;
                             Progress_Bar->setPercentage(0);
                         }
                         Progress_Entry_Exit();
                     }});
            });
        })));
}

// While the oil is rubbed in, the puddle shrinks.
void DaycareView::Shrink_Oil() {
    const float s = Oil_Blob->getScale();
    // The factor is s + 0.1, not a fixed one: 0.5 goes to 0.5 x 0.6 = 0.3 and then to 0.3 x 0.4 =
    // 0.12. It shrinks the puddle while s is below 0.9; a scale of exactly 1 is left alone.
    if (s != 1.0f) Oil_Blob->runAction(ScaleBy::create(0.1f, s + 0.1f));
}

void DaycareView::Oil_Rubbed() {
    // Puts the oil on the baby itself; Towel_Done clears the slot again.
    Baby->setAttachment("oil", "oil");
    // Ends the rubbing loop before the laugh starts. Loop and gauge are closed by separate calls
    // here, where Towel_Done uses Tool_Done.
    Stop_Loop_Sound();
    Finish_Gauge();
    Celebrate_Tool({327, 527});
    shell::playSound("laughs_babby.mp3");
    Set_Mood(baby_anim::kClappingStill, false, BabyOutfit::Oiled);
    Busy_Step(Step::Oil_Rubbed);
    Park(Oil_Hand);
    // No out list, because the tray already left in Oil_Pour.
    Swap_Tools({.in = {{Towel_Icon, gap(391, 243)}, {Tray_Panel, trayIn()}},
                .next = Step::Towel,
                .inDelay = 0.5f,
                .then = [this] {
                    stopAllEffects();
                    Set_Mood(baby_anim::kSadStill, true, BabyOutfit::Oiled);
                }});
}

void DaycareView::Towel_Done() {
    Baby->setAttachment("oil", nullptr);
    Tool_Done({327, 527});
    shell::playSound("laughs_babby.mp3");
    Set_Mood(baby_anim::kClappingStill, false, BabyOutfit::Clapping);
    Send_Home(Towel, gap(395, 301), 0.5f, [this] {
        // From here on the baby waits happily, so this passes its own callback and does not use
        // Clap_Then_Exchange, which ends in the sad mood.
        Tray_Exchange(Towel_Icon, Dryer_Icon, gap(384, 249), Step::Dryer, [this] {
            stopAllEffects();
            Set_Mood(baby_anim::kHappyStill, true, BabyOutfit::Clapping);
        });
    });
}

// ---------------------------------------------------------------- dryer, comb, pacifier

void DaycareView::Dryer_Blow() {
    // Restarted from its first frame by every counted stroke, without stopping the baby's actions.
    Baby->setAnimation(0, baby_anim::kHairDryer, false);
    // Setting the animation directly bypasses Set_Mood and the outfit given to it, so the outfit
    // is applied again here.
    Dress_Baby(Baby, BabyOutfit::Clapping);
    // A counted stroke turns the air on; the row's released callback turns it off.
    Dryer_Air->setVisible(true);
}

void DaycareView::Dryer_Done() {
    shell::playSound("laughs_babby.mp3");
    Set_Mood(baby_anim::kClappingStill, false, BabyOutfit::Clapping);
    Tool_Done({337, 880});
    Progress_Bar->setPercentage(0);
    // Both halves fly to one point in the same time and stay fitted together. The exchange hangs
    // on the body's flight alone, so it happens once.
    Send_Home(Dryer_Top, gap(408, 246), 0.5f);
    Send_Home(Dryer_Body, gap(408, 246), 0.5f, [this] {
        Tray_Exchange(Dryer_Icon, Comb_Icon, gap(408, 247), Step::Comb, [this] {
            shell::playSound("laughs_babby.mp3");
            Set_Mood(baby_anim::kHappyStill, true, BabyOutfit::Clapping);
        });
    });
}

void DaycareView::Comb_Stroke() {
    // A new shine for every stroke, on the locks it combs; each ends on its own.
    auto* shine = Name(shell::indexed("Comb_Shines", Comb_Shines.size()),
                       ParticleSystemQuad::create("comb_shine.plist"));
    shine->setPosition(kCombShine);
    addChild(shine, 8);
    // The list's size is the index in the next shine's name, so the push has to follow the naming:
    // the first shine gets 0, the second 1. Dropping entries would give a name out twice.
    Comb_Shines.push_back(shine);
}

void DaycareView::Comb_Done() {
    Tool_Done({337, 880});
    shell::playSound("laughs-08.mp3");
    Set_Mood(baby_anim::kHappyStill, true, BabyOutfit::Clapping);
    // The exchange gets an empty then, so the happy mood set above lasts into the pacifier step.
    Send_Home(Comb, gap(415, 219), 0.5f,
              [this] { Tray_Exchange(Comb_Icon, Last_Icon, gap(384, 249), Step::Pacifier, {}); });
}

void DaycareView::Pacifier_On() {
    // Neither parked nor sent home: the pacifier stays at the mouth while the level ends.
    Last_Tool->setPosition(326.83f, 624);
    Celebrate_Tool({326, 624});
    shell::playSound("Claping.mp3");
    Set_Mood(baby_anim::kClappingStill, false, BabyOutfit::Clapping);
    After(2.0f, [this] { Finish(); });
    // Hidden before it slides, so the tray leaves empty.
    Last_Icon->setVisible(false);
    Slide_Out(Tray_Panel, 0);
    Slide_Out(Last_Icon, 0);
}

void DaycareView::Finish() {
    // Ends the clapping before the last laugh begins; in the other order the laugh would be cut.
    // Level_Complete comes last, once sound and mood are set.
    stopAllEffects();
    shell::playSound("laughs-08.mp3");
    Set_Mood(baby_anim::kHappyStill, true, BabyOutfit::Clapping);
    Level_Complete();
}
