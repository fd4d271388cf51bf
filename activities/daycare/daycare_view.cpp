/*
 * Runs the daycare level: a crying baby is changed, cleaned, powdered, has its nails cut, is
 * oiled, dried and combed, and gets a pacifier. init builds the nodes and the tool table; the
 * table's callbacks lead into the methods here, which play a task's ending and start the next step
 * through Begin_Step, Swap_Tools or Tray_Exchange. The steps run 0, 1, 21, 22, then 2 to 12, with
 * 5 and 6 played twice, once per hand, as counted by Nail_Rounds. Opacities of 255 and 254 serve
 * as done marks on the diaper zone, the spots and the nails.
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

// Shared by Red_Spots and Spot_Dabs, so a dab lies exactly on the spot with the same index.
const Vec2 kSpots[6] = {{312, 539}, {255, 647}, {393, 635}, {350, 511}, {329, 613}, {330, 711}};
// Toy places; the left ones stand against the screen's left edge.
Vec2 toyPlace(int i) {
    // The list is rebuilt per call from the current gap. Right-hand places add the gap and
    // left-hand ones subtract it, so with a gap of 50 the first toy is at x 516 and the third at
    // -32. The index must be 0 to 6.
    const float g = Max_Gap_WIDTH;
    const Vec2 p[7] = {{g + 466, 156}, {g + 610, 283}, {18 - g, 514}, {94 - g, 609},
                       {g + 614, 684}, {g + 589, 545}, {g + 599, 470}};
    return p[i];
}
// The two tables describe the same five nails in different spaces: the tips are children of
// Nail_Frame and use its coordinates, while the markers are children of the scene and use screen
// coordinates. Moving a nail means changing both.
const Vec2 kTipPoints[5] = {{265, 343}, {515, 348}, {628, 430}, {640, 538}, {590, 718}};
const Vec2 kMarkerPoints[5] = {{187, 471}, {339, 483}, {405, 532}, {410, 597}, {378, 709}};
// Where the comb's shine goes: on the locks above the hair band.
const Vec2 kCombShine(296, 869);

Vec2 gap(float x, float y) {
    return {Max_Gap_WIDTH + x, y};
}
// Out of view to the right of the tray, at the node's own height.
Vec2 outside(float y) {
    return gap(1000, y);
}
// The tray in view.
Vec2 trayIn() {
    return gap(443, 216);
}

void stopAllEffects() {
    SimpleAudioEngine::getInstance()->stopAllEffects();
}

}  // namespace

Scene* DaycareView::createScene() {
    return Scene_Of<DaycareView>();
}

bool DaycareView::init() {
    if (!Kit_Init(kitConfigFor(Activity::Daycare))) return false;
    // No step is open until the bin has rolled in and Begin_Step(0) runs.
    Tool_Step = -1;
    // Zero means that no hand has been started. Both the cutter's hint and the closing of the
    // popup depend on this count.
    Nail_Rounds = 0;
    Build_Room();
    Create_Progress_Gauge();
    for (int i = 0; i < 7; ++i) {
        // Two versions of a toy stand on the same place, the still one added first and so beneath
        // the other.
        Toys_Still[i] = shell::addSprite(this, "DayCare_Toy_" + std::to_string(i + 1) + "_1.png", toyPlace(i),
                                         Item_Scale, 0);
        Toys[i] = shell::addSprite(this, "DayCare_Toy_" + std::to_string(i + 1) + ".png", toyPlace(i),
                                   Item_Scale, 0);
    }
    Create_Hint_Hand();
    Build_Tray();
    Build_Tools();
    Create_Hit_Sprites(Vec2(332, 438));
    // A hit area, not a picture: z order -200 puts it behind the background, which has 0. The
    // dirty diaper's row uses it as its target.
    Bin_Mouth = shell::addSprite(this, "CloseNormal.png", Vec2(110, 327), 2.0f, -200);
    // Two fixed rectangles, as boxes the probe can meet.
    auto rect = [this](float x, float y, float w, float h) {
        // With the anchor at the lower left corner, x and y are that corner. Body_Rect thus covers
        // x 274 to 415 and y 501 to 778, and Hair_Rect is a strip just 12 high.
        auto* n = Node::create();
        n->setAnchorPoint(Vec2(0, 0));
        n->setPosition(x, y);
        n->setContentSize(Size(w, h));
        addChild(n, -200);
        return n;
    };
    Body_Rect = rect(274, 501, 141, 277);
    Hair_Rect = rect(225, 832, 222, 12);
    // Has to follow the creation of the hit sprites and both rectangles, because the rows copy
    // those pointers. The nail popup may come later, since the rows reach it through `this` when
    // they run.
    Declare_Daycare_Tools();

    // The crying starts after a second; the bin rolls in meanwhile and its arrival opens step 0.
    After(1.0f, [this] { Crying_Start(); });
    Bin_Back->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(111, 174))));
    // The three parts of the bin move with equal timing, so one callback, on the front part, is
    // enough to tell that all have arrived, 1.5 seconds in.
    Bin_Front->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(111, 174)),
                                          CallFunc::create([this] { Begin_Step(0); })));
    Bin_Shadow->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(116, 73))));

    Embed_Setting_Panel();
    createNailpopup();
    Register_Members();
    Start_Squeeze();
    return true;
}

// Creation order is drawing order among nodes of equal z order: the oil and the mess are added
// after the baby, and the dabs after the spots they cover.
void DaycareView::Build_Room() {
    Background = shell::addSprite(this, "Daycare_BG.png", Vec2(320, 568), 1, 0);
    Create_Baby();
    // Scale 0 hides the puddle until Oil_Pour lets it grow.
    Oil_Blob = shell::addSprite(this, "Use_Tool_5_5.png", Vec2(337, 535), 0, 1);
    Face_Mess = shell::addSprite(this, "baby_lat.png", Vec2(337, 667), Item_Scale, 1);
    Smell_Particles = ParticleSystemQuad::create("smellyParts.plist");
    Smell_Particles->setPosition(kParkingPoint);
    addChild(Smell_Particles, 1);
    for (int i = 0; i < 6; ++i)
        Red_Spots[i] = shell::addSprite(this, "baby_red_durt.png", kSpots[i], 0.3f, 1);
    // The dabs also wait at scale 0; Spot_Treat makes them visible by giving them their size.
    for (int i = 0; i < 6; ++i) Spot_Dabs[i] = shell::addSprite(this, "Use_Tool3_3.png", kSpots[i], 0, 1);
}

void DaycareView::Build_Tray() {
    Bin_Shadow = shell::addSprite(this, "Trash_Bin_Shadow.png", Vec2(-200, 73), Item_Scale, 0);
    // The back has z order 4 and the front 6. The gap at 5 is where Diaper_In_Bin puts the diaper,
    // so that it falls inside the bin.
    Bin_Back = shell::addSprite(this, "Trash_Bin_Back.png", Vec2(-200, 174), Item_Scale, 4);
    Bin_Front = shell::addSprite(this, "Trash_Bin_Front.png", Vec2(-200, 174), Item_Scale, 6);
    // The tray and its icons use z order 8, above the nail popup at 6, because the cutter is
    // picked from the tray while the popup is open.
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
    // Makes the sprites that are carried by the finger. They wait at the parking point with z
    // order 10, above the tray and the popup.
    auto inHand = [this](const char* file, float scale = Item_Scale) {
        return shell::addSprite(this, file, kParkingPoint, scale, 10);
    };
    Dirty_Diaper = inHand("Use_diper.png", 0.3f);
    Clean_Diaper = inHand("Use_Clean_diper.png", 0.3f);
    Tissue = inHand("Daycare_Use_Tool2.png");
    Spot_Tool = inHand("Daycare_Use_Tool3.png");
    // Rotation and anchor belong together: the sprite turns about a point near one end, which is
    // then the held point. The row's probe offset has to suit this pose.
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
    // As a child of the dryer's body, the air is drawn with it and so beneath Dryer_Top, which is
    // a separate sprite added later. The two parts share an anchor to stay aligned.
    Dryer_Body->addChild(Dryer_Air);
    Dryer_Top = inHand("Use_Hair_Dry3.png");
    Dryer_Top->setAnchorPoint(Vec2(0.7f, 0.2f));
    Nail_Cutter = inHand("Use_Nailcutter_1.png");
    Nail_Cutter->setAnchorPoint(Vec2(0.9f, 0.3f));
}

// The tool table. Target_Zone is the diaper itself at step 0 (its opacity the mark: 255 on the
// baby, 254 off) and the place of each fastening tap; the spots and the nails are tested by the
// rows' own move work; the oil is rubbed in with the finger.
void DaycareView::Declare_Daycare_Tools() {
    // The gap is read once, so the homes and hint points in the rows are fixed from here on. The
    // rows stand in order of play, with 21 and 22 between 1 and 2. The clean diaper can be picked
    // only at opacity 254, which Diaper_In_Bin sets; Clean_Diaper_On makes it 253, which closes
    // that row again.
    const float g = Max_Gap_WIDTH;
    const auto V = Mark::Visible;
    // For the spot and nail-cutting rows. Their ordinary hit doesn't count at all, because
    // Treat_Spots and Cut_Nails look for hits themselves on each move.
    auto never = [] { return false; };
    Declare_Tools({
        {.step = 0,
         .tool = 1,
         .icon = Target_Zone,
         .mark = Mark::Opacity,
         .picked =
             [this] {
                 // Lifting the diaper removes both its picture on the baby and its smell. The
                 // row's `returned` callback restores the two if it is dropped elsewhere.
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
         .hint = Hint::drag({275, 486}, {64, 339})},
        {.step = 1,
         .tool = 2,
         .icon = Diaper_Icon,
         .mark = V,
         .when = [this] { return Target_Zone->getOpacity() == 254; },
         .inHand = Clean_Diaper,
         .done = [this] { Clean_Diaper_On(); },
         .home = gap(402, 241),
         .returned = [this] { Target_Zone->setOpacity(254); },
         .hint = Hint::drag({g + 332, 278}, {277, 487})},
        {.step = 21,
         .icon = Target_Zone,
         .zone = Vec2(248, 492),
         .done = [this] { First_Tap(); },
         .hint = Hint::tap({182, 542})},
        {.step = 22,
         .icon = Target_Zone,
         .zone = Vec2(419, 495),
         .done = [this] { Second_Tap(); },
         .hint = Hint::tap({367, 543})},
        {.step = 2,
         .tool = 3,
         .icon = Tissue_Icon,
         .mark = Mark::Opacity,
         .inHand = Tissue,
         .zone = Vec2(328, 682),
         .done = [this] { Tissue_Wipe(); },
         .home = gap(380, 344),
         .hint = Hint::drag({g + 332, 278}, {271, 723})},
        {.step = 3,
         .tool = 4,
         .icon = Spot_Icon,
         .mark = V,
         .pickSound = false,
         .inHand = Spot_Tool,
         .probe = {-120, -70},
         .counts = never,
         .moved = [this] { Treat_Spots(); },
         .home = gap(439, 274),
         .hint = Hint::drag({g + 337, 310}, {249, 592})},
        {.step = 4,
         .tool = 5,
         .icon = Powder_Icon,
         .mark = V,
         .inHand = Powder,
         .probe = {-110, -50},
         .zone = Vec2(333, 531),
         .done = [this] { Powder_Shake(); },
         .home = gap(452, 263),
         .hint = Hint::drag({g + 330, 310}, {273, 576})},
        // The hand Target_Zone stands on is set by the popup's rounds.
        {.step = 5,
         .tool = 6,
         .icon = Cutter_Icon,
         .mark = V,
         .inHand = Nail_Cutter,
         .probe = {-135, -20},
         .done = [this] { Cutter_At_Hand(); },
         .home = gap(472, 237),
         .liveHint =
             [this, g] {
                 // Nail_Rounds is read when the hint is asked for. It is 0 before the first hand,
                 // which points the hint to the right, and 1 before the second, which points it
                 // left. An empty hint follows for other values.
                 if (Nail_Rounds == 0) return Hint::drag({g + 354, 320}, {439, 551});
                 if (Nail_Rounds == 1) return Hint::drag({g + 354, 320}, {122, 548});
                 return Hint{};
             }},
        {.step = 6,
         .tool = 7,
         .icon = Cutter_Icon,
         .mark = V,
         .inHand = Nail_Cutter,
         .probe = {-135, -20},
         .counts = never,
         .moved = [this] { Cut_Nails(); },
         .home = gap(472, 237),
         .hint = Hint::drag({g + 343, 318}, {277, 530})},
        {.step = 7,
         .tool = 8,
         .icon = Oil_Icon,
         .mark = V,
         .inHand = Oil_Bottle,
         .zone = Vec2(343, 538),
         .counts = [this] { return Oil_Icon->getNumberOfRunningActions() == 0; },
         .done = [this] { Oil_Pour(); },
         .home = gap(392, 286),
         .hint = Hint::drag({g + 340, 345}, {281, 579})},
        {.step = 8,
         .inHand = Oil_Hand,
         .target = Body_Rect,
         .gauge = true,
         .gaugeSeconds = 0.2f,
         .loopSound = "towel_face_clean.mp3",
         .protests = false,
         .moved = [this] { Hide_Hint_Hand(); },
         .rub = [this] { Shrink_Oil(); },
         .done = [this] { Oil_Rubbed(); },
         .hint = Hint::rub({{244, 560}, {296, 589}, {332, 549}, {244, 560}})},
        {.step = 9,
         .tool = 9,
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
         .hint = Hint::drag({g + 336, 314}, {302, 570})},
        {.step = 10,
         .tool = 10,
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
         .hint = Hint::drag({g + 308, 310}, {320, 913})},
        {.step = 11,
         .tool = 11,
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
         .hint = Hint::drag({g + 308, 310}, {320, 913})},
        // The pacifier goes back to where its icon stands.
        {.step = 12,
         .tool = 12,
         .icon = Last_Icon,
         .mark = V,
         .inHand = Last_Tool,
         .zone = Vec2(328, 647),
         .done = [this] { Pacifier_On(); },
         .hint = Hint::drag({g + 334, 314}, {290, 670})},
    });
}

void DaycareView::Register_Members() {
    // The fields are registered by address under plain string names, so this list has to be kept
    // in step with the class by hand.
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
    ins.member("Body_Rect", &Body_Rect);
    ins.member("Hair_Rect", &Hair_Rect);
    ins.member("Nail_Dim", &Nail_Dim);
    ins.member("Nail_Frame", &Nail_Frame);
    ins.member("Nail_Hand", &Nail_Hand);
    ins.members("Nail_Overlays", Nail_Overlays);
    ins.members("Nail_Tips", Nail_Tips);
    ins.members("Nail_Markers", Nail_Markers);
    ins.members("Comb_Shines", &Comb_Shines);
}

// ---------------------------------------------------------------- shared pieces

bool DaycareView::Input_Held() const {
    // Input has to wait for these nodes. In the exchanges the tray travels together with the
    // icons, so it stands in for those not named here.
    return Any_Moving({Nail_Frame, Cutter_Icon, Comb_Icon, Tray_Panel});
}

void DaycareView::Crying_Start() {
    // The crying loops, so something has to end it: Diaper_In_Bin does so by stopping all effects.
    SimpleAudioEngine::getInstance()->playEffect("crying_baby.mp3", true, 1.0f, 0.0f, 1.0f);
    Smell_Particles->setPosition(331, 416);
    Baby->setAnimation(0, baby_anim::kCry, true);
    // The baby starts in the dirty diaper, and the other diaper slots and the oil are emptied
    // because they would show at the same time. A null attachment clears a slot.
    Baby->setAttachment("diaper_2", "diaper_2");
    for (const char* slot : {"diaper_3", "diaper_4", "diaper_5", "oil"}) Baby->setAttachment(slot, nullptr);
}

// The diaper's stages are separate slots of the skeleton, so an outfit must fill the wanted one
// and empty the others. Fastening shows the open clean diaper, which First_Tap then replaces with
// the half-closed one.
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
            // The oil is added after the shared clapping outfit, as the one thing that sets Oiled
            // apart.
            if (outfit == Outfit::Oiled) Baby->setAttachment("oil", "oil");
            break;
    }
}

// The order is to stop the pending mood actions, start the animation and dress last, so an old
// timed mood can't replace the new one and the outfit is applied on top of the new animation.
void DaycareView::Mood(const char* animation, bool loop, Outfit outfit) {
    Baby->stopAllActionsByTag(kMoodActionTag);  // only the mood's own, as Set_Baby_Mood
    Baby->setAnimation(0, animation, loop);
    Dress(outfit);
}

// The usual reward: one burst at the given point and two sounds. Callers that first stop all
// effects must do so before this, or they would silence it.
void DaycareView::Triple(const Vec2& at) {
    CallPartical(at, "All_tool_final_pa.plist");
    ToolComplete_Sound();
    Appriciation_Sound();
}

// The finished tool's in-hand sprite is parked and its icon leaves with the tray; the next icon
// and the tray come in, and the tray's arrival begins step `next`.
void DaycareView::Tray_Exchange(Node* inHand, Node* oldIcon, Node* nextIcon, const Vec2& place, int next,
                                std::function<void()> then) {
    // Parking the tool and showing its icon happen in the same moment, so the tool seems to turn
    // into the icon. This expects the tool to be at its place on the tray already.
    Park(inHand);
    oldIcon->setVisible(true);
    // The tray is in both lists: it leaves with the old icon at once and returns half a second
    // later with the new one.
    Swap_Tools({.out = {oldIcon, Tray_Panel},
                .in = {{nextIcon, place}, {Tray_Panel, trayIn()}},
                .next = next,
                .outDelay = 0,
                .inDelay = 0.5f,
                .then = std::move(then)});
}

// ---------------------------------------------------------------- touches

void DaycareView::Tool_Release(const Vec2& p) {
    // Ten is the dryer's tool number in the table, not its step by accident of both being 10; the
    // check has to follow the `tool` entry if rows are renumbered. It comes before the base class
    // handles the release.
    if (Selected_Tool == 10) {
        // The dryer let go: the baby is happy again and the air stops.
        Mood(baby_anim::kHappyStill, true, Outfit::Clapping);
        Dryer_Air->setVisible(false);
    }
    ActivityScene::Tool_Release(p);
}

void DaycareView::HandMoveCall() {
    // Touches are switched on when the hand for step 0 is due, before the shared handling runs.
    if (Tool_Step == 0) Touch_Listener->setEnabled(true);
    ActivityScene::HandMoveCall();
}

// ---------------------------------------------------------------- the diapers

void DaycareView::Diaper_In_Bin() {
    // With the probe parked, further movement of the finger can't meet the target again. The other
    // endings below do this for the same reason.
    Park(Hit_Tip);
    // 254 looks the same as 255 but marks the dirty diaper as gone, and it is the value the clean
    // diaper's row waits for.
    Target_Zone->setOpacity(254);
    // Between the back of the bin at 4 and its front at 6.
    Dirty_Diaper->setLocalZOrder(5);
    Dirty_Diaper->setPosition(110, 327);
    // Ends the looping cry. It precedes the bin's sound, which it would otherwise cut off.
    stopAllEffects();
    Mood(baby_anim::kSadStill, true, Outfit::Bare);
    shell::playSound("item_in_bin.mp3");
    // The turn takes 0.5 s and the hop inside it 0.2 s, so the fall starts at 0.5 s and the
    // callback comes at 1.0 s. It ends at y 145, behind the front of the bin.
    Dirty_Diaper->runAction(Sequence::create(
        Spawn::create(RotateBy::create(0.5f, 360), JumpTo::create(0.2f, Vec2(110, 327), 20, 1)),
        MoveTo::create(0.5f, Vec2(112, 145)), CallFunc::create([this] {
            Triple({110, 185});
            // The bin rolls away with the diaper in it, and the clean diaper comes in.
            Slide(Bin_Back, {-200, 174}, 0.5f);
            Slide(Bin_Front, {-200, 174}, 0.5f);
            Slide(Bin_Shadow, {-200, 73}, 0.5f);
            Slide(Dirty_Diaper, {-200, 145}, 0.5f);
            Swap_Tools(
                {.in = {{Diaper_Icon, gap(396, 225)}, {Tray_Panel, trayIn()}}, .next = 1, .inDelay = 1.0f});
        })));
}

void DaycareView::Clean_Diaper_On() {
    // No exchange is used here, since the two fastening taps come first and need no tray.
    Slide_Out(Tray_Panel, 0);
    Diaper_Icon->setVisible(false);
    Diaper_Icon->setPosition(396, 225);
    Park(Hit_Tip);
    // A third value, different from the 254 its row asks for, so the clean diaper can't be picked
    // again.
    Target_Zone->setOpacity(253);
    Park(Clean_Diaper);
    Triple({331, 450});
    shell::playSound("Claping.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Fastening);
    // One second of clapping, then the baby is sad again and the first fastening tap opens.
    // Stopping the effects comes first so that the new cry is heard.
    After(1.0f, [this] {
        stopAllEffects();
        shell::playSound("crying-10.mp3");
        Mood(baby_anim::kSadStill, true, Outfit::Fastening);
        Begin_Step(21);
    });
}

void DaycareView::First_Tap() {
    Baby->setAttachment("diaper_4", "diaper_4");
    for (const char* slot : {"diaper_2", "diaper_3", "diaper_5"}) Baby->setAttachment(slot, nullptr);
    // Closes step 21 during the 0.3 seconds before the second tap opens, so a quick double tap
    // counts once.
    Tool_Step = -21;
    After(0.3f, [this] { Begin_Step(22); });
}

void DaycareView::Second_Tap() {
    Tool_Step = -22;
    Triple({331, 450});
    shell::playSound("Claping.mp3");
    // The Clapping outfit replaces the half-closed diaper from First_Tap with the finished one.
    Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
    After(0.3f, [this] {
        // The tray left in Clean_Diaper_On, so there is nothing to send out, only the tissue and
        // the tray to bring in.
        Swap_Tools({.in = {{Tissue_Icon, gap(387, 248)}, {Tray_Panel, trayIn()}},
                    .next = 2,
                    .inDelay = 0.5f,
                    .then = [this] {
                        stopAllEffects();
                        Mood(baby_anim::kSadStill, true, Outfit::Clapping);
                    }});
    });
}

// The next task after tissue, spots and powder: the baby cries a little again.
void DaycareView::Sad_Again() {
    // Silences the clapping before the cry starts; in the other order the cry would be lost.
    stopAllEffects();
    shell::playSound("crying-10.mp3");
    Mood(baby_anim::kSadStill, true, Outfit::Clapping);
}

// A task done with a clap, then the tray exchange to the next one.
void DaycareView::Clap_Then_Exchange(const Vec2& at, Node* inHand, Node* oldIcon, Node* nextIcon,
                                     const Vec2& place, int next) {
    // The reward and the happy mood come at once, while Sad_Again is handed on to the exchange and
    // brings the baby back to crying for the next task.
    Triple(at);
    shell::playSound("Claping.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
    Tray_Exchange(inHand, oldIcon, nextIcon, place, next, [this] { Sad_Again(); });
}

// ---------------------------------------------------------------- tissue, spots, powder

void DaycareView::Tissue_Wipe() {
    Park(Hit_Tip);
    Tissue->setPosition(330, 673);
    Face_Mess->setVisible(false);
    // Two actions run side by side on the tissue: six strokes of 0.6 seconds, down 30 and up 30 so
    // that they cancel out, and a timer that takes it home after 3 seconds.
    Tissue->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.2f, Vec2(0, -30)), MoveBy::create(0.4f, Vec2(0, 30)),
                                        CallFunc::create([] { shell::playSound("pick_up_tissue.mp3"); })),
                       6));
    Tissue->runAction(Sequence::create(
        DelayTime::create(3.0f), MoveTo::create(0.5f, gap(380, 344)), CallFunc::create([this] {
            Clap_Then_Exchange({330, 683}, Tissue, Tissue_Icon, Spot_Icon, gap(387, 248), 3);
        })));
}

void DaycareView::Treat_Spots() {
    // Opacity 255 means untreated. A spot already at 254 is passed over, even when the tool
    // crosses it again.
    for (int i = 0; i < 6; ++i)
        if (Tip_Meets(Red_Spots[i]) && Red_Spots[i]->getOpacity() == 255) Spot_Treat(i);
}

void DaycareView::Spot_Treat(int i) {
    // One spot a move: the probe leaves at once.
    Park(Hit_Tip);
    // The opacity is just the done mark, as the spot is hidden on the line after it.
    Red_Spots[i]->setOpacity(254);
    Red_Spots[i]->setVisible(false);
    Spot_Dabs[i]->setScale(Item_Scale);
    shell::playSound("drop.mp3");
    // The dab stays for a second, shrinks for half a second, and ends with its own small burst
    // where the spot was. The index is copied because this runs later.
    Spot_Dabs[i]->runAction(
        Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.5f, 0), CallFunc::create([this, i] {
                             CallPartical(Red_Spots[i]->getPosition(), "cleanParticles.plist");
                             shell::playSound("mini_particles.mp3");
                         })));
    // Leaves the method while a spot is still open, so the lines after the loop run once, after
    // the sixth spot.
    for (auto* spot : Red_Spots)
        if (spot->getOpacity() != 254) return;
    // Takes the tool out of the finger. Without this, dragging would pull against the flight home
    // that starts here.
    Selected_Tool = 0;
    Spot_Tool->runAction(Sequence::create(
        MoveTo::create(0.5f, gap(439, 274)), CallFunc::create([this] {
            Clap_Then_Exchange({327, 527}, Spot_Tool, Spot_Icon, Powder_Icon, gap(387, 248), 4);
        })));
}

void DaycareView::Powder_Shake() {
    Park(Hit_Tip);
    Powder->setPosition(503, 605);
    // The shaking is three times 30 left and 30 right, with a puff of powder at the end of each.
    // The way home runs as a second action beside it and starts after 1 second.
    Powder->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.2f, Vec2(-30, 0)), MoveBy::create(0.2f, Vec2(30, 0)),
                                        CallFunc::create([this] {
                                            CallPartical({333, 531}, "powderDust.plist");
                                            shell::playSound("powder1.mp3");
                                        })),
                       3));
    Powder->runAction(Sequence::create(
        DelayTime::create(1.0f), MoveTo::create(0.5f, gap(452, 263)), CallFunc::create([this] {
            // The first hand to be cut is the one on the right.
            Target_Zone->setPosition(495, 514);
            Clap_Then_Exchange({327, 527}, Powder, Powder_Icon, Cutter_Icon, gap(403, 259), 5);
        })));
}

// ---------------------------------------------------------------- the nail popup

void DaycareView::createNailpopup() {
    // Both the dimming and the frame start at scale 0, so the popup exists from the start and is
    // opened and closed by scaling alone.
    Nail_Dim =
        shell::addSprite(this, "Nail_Back_bg.png", Vec2(Win_Size.width * 0.5f, Win_Size.height * 0.5f), 0, 6);
    Nail_Frame = shell::addSprite(this, "Nail_Cut_bg.png", Vec2(320, 568), 0, 6);
    // The hand, the overlays and the tips are children of the frame and scale with it.
    Nail_Hand = shell::addSprite(Nail_Frame, "Nailcut_Hand.png", Vec2(343, 576), 1, 0);
    for (int n = 1; n <= 5; ++n) {
        const std::string k = std::to_string(n);
        Nail_Overlays[n - 1] = shell::addSprite(Nail_Frame, "Nail_Cut_" + k + ".png", Vec2(343, 576), 1, 0);
        // Markers belong to the scene and stay behind the background as mere hit areas. They don't
        // scale with the frame, so they fit the nails only when it is fully open. Full opacity
        // means uncut.
        Nail_Markers[n - 1] = shell::addSprite(this, "CloseNormal.png", kParkingPoint, Item_Scale, -200);
        // File names repeat the number, as in Nail_Cut_1_1.png for the first nail, which is stored
        // at index 0.
        Nail_Tips[n - 1] =
            shell::addSprite(Nail_Frame, "Nail_Cut_" + k + "_" + k + ".png", kParkingPoint, 1, 0);
    }
    for (int i = 0; i < 5; ++i) {
        Nail_Markers[i]->setPosition(kMarkerPoints[i]);
        Nail_Tips[i]->setPosition(kTipPoints[i]);
    }
}

// Step 5 only brings the cutter to the hand. The tool goes back to being an icon and is set
// outside at once, without a slide, so that it can come in again over the popup for step 6.
void DaycareView::Cutter_At_Hand() {
    Park(Hit_Tip);
    Park(Nail_Cutter);
    Cutter_Icon->setVisible(true);
    Cutter_Icon->setPosition(outside(259));
    Tray_Panel->setPosition(outside(216));
    OpenNailpopup();
}

void DaycareView::OpenNailpopup() {
    // The dimming appears at full size straight away, while the frame takes half a second to grow.
    Nail_Dim->setScale(1.0f);
    shell::playSound("pop_up_open.mp3");
    Nail_Frame->runAction(
        Sequence::create(ScaleTo::create(0.5f, Item_Scale), CallFunc::create([this] {
                             // The cutter comes in only after the frame has its full size, because
                             // that is when the markers match the nails.
                             Swap_Tools({.in = {{Cutter_Icon, gap(403, 259)}, {Tray_Panel, trayIn()}},
                                         .next = 6,
                                         .inDelay = 0.5f,
                                         .then = [this] { ++Nail_Rounds; }});
                         })));
}

void DaycareView::Cut_Nails() {
    // The probe is not parked after a cut: one move may cut every nail it covers.
    for (int i = 0; i < 5; ++i)
        if (Tip_Meets(Nail_Markers[i]) && Nail_Markers[i]->getOpacity() == 255) Nail_Cut(i);
}

void DaycareView::Nail_Cut(int i) {
    // The mark has to be set at once, as the next move of the cutter would otherwise cut the same
    // nail again.
    Nail_Markers[i]->setOpacity(254);
    shell::playSound("nail_clipper.mp3");
    // The cut tip drops 2000 units, far out of view. It has to be put back by hand before the
    // second round.
    Nail_Tips[i]->runAction(MoveBy::create(1.5f, Vec2(0, -2000)));
    // Shows the cutter closed for 0.2 seconds, then open again.
    Nail_Cutter->setTexture("Use_Nailcutter_2.png");
    Nail_Cutter->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] {
                                                Nail_Cutter->setTexture("Use_Nailcutter_1.png");
                                            })));
    // Ends here until the fifth nail is marked, so the closing below runs once per hand.
    for (auto* m : Nail_Markers)
        if (m->getOpacity() != 254) return;
    CallPartical({334, 598}, "All_tool_final_pa.plist");
    ToolComplete_Sound();
    Appriciation_Sound();
    // Lets go of the cutter, so that the finger no longer moves it on its way home.
    Selected_Tool = 0;
    Send_Home(Nail_Cutter, gap(472, 237), 0.5f, [this] {
        Cutter_Icon->setVisible(true);
        Slide_Out(Tray_Panel, 0);
        // The tray and the icon leave together, and the icon's slide alone carries the call that
        // closes the popup.
        Slide_Out(Cutter_Icon, 0, [this] { CloseNailpopup(); });
    });
}

void DaycareView::CloseNailpopup() {
    shell::playSound("close_popup.mp3");
    // Hides the fallen tips, so they aren't seen while the frame shrinks or opens again.
    for (auto* t : Nail_Tips) t->setVisible(false);
    // The pause of 1 second at the end of this sequence keeps an action running on Nail_Frame, one
    // of the nodes Input_Held asks about.
    Nail_Frame->runAction(Sequence::create(
        ScaleTo::create(0.5f, 0), CallFunc::create([this] {
            Nail_Dim->setScale(0);
            // 1 means the first hand is finished and step 5 is played again; after the second hand
            // the count is 2 and the oil follows.
            if (Nail_Rounds == 1) {
                // The other hand: the same popup again, every nail long.
                Target_Zone->setPosition(176, 505);
                Swap_Tools({.in = {{Cutter_Icon, gap(403, 259)}, {Tray_Panel, trayIn()}},
                            .next = 5,
                            .inDelay = 0.5f,
                            .then = [this] {
                                // Undoes what Nail_Cut changed: the tip's position, its visibility
                                // and the marker's opacity. With a marker left at 254 that nail
                                // could not be cut in the second round.
                                for (int i = 0; i < 5; ++i) {
                                    Nail_Tips[i]->setPosition(kTipPoints[i]);
                                    Nail_Markers[i]->setOpacity(255);
                                    Nail_Tips[i]->setVisible(true);
                                }
                                Target_Zone->setPosition(179, 498);
                            }});
            } else {
                Swap_Tools(
                    {.in = {{Oil_Icon, gap(393, 289)}, {Tray_Panel, trayIn()}}, .next = 7, .inDelay = 0.5f});
            }
        }),
        DelayTime::create(1.0f)));
}

// ---------------------------------------------------------------- oil and towel

void DaycareView::Oil_Pour() {
    // The bottle is shown tilted, with the drop at the same point, while the puddle grows from
    // nothing over half a second.
    Oil_Bottle->setTexture("Use_Tool_5_4.png");
    Oil_Bottle->setPosition(396.8f, 608.64f);
    Oil_Drop->setPosition(396.8f, 608.64f);
    Oil_Blob->runAction(Sequence::create(
        ScaleTo::create(0.5f, Item_Scale), CallFunc::create([this] {
            shell::playSound("drop.mp3");
            Oil_Bottle->setTexture("Use_Tool_5_1.png");
            Park(Oil_Drop);
            Send_Home(Oil_Bottle, gap(392, 286), 0.5f, [this] {
                Oil_Icon->setVisible(true);
                // Nothing comes in, because the oil is rubbed with the bare finger. The tray stays
                // out until Oil_Rubbed fetches it with the towel.
                Swap_Tools({.out = {Tray_Panel, Oil_Icon}, .next = 8, .outDelay = 0, .then = [this] {
                                // The gauge is emptied only if it hasn't been started yet, so a
                                // running one keeps its value. It has to be shown from here
                                // because no tool pick precedes step 8.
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
    // ScaleBy multiplies, so the factor s + 0.1 shrinks the puddle while its scale is under 0.9:
    // 0.8 becomes 0.8 x 0.9 = 0.72, and 0.5 becomes 0.5 x 0.6 = 0.3. The smaller it gets, the
    // faster it goes.
    if (s != 1.0f) Oil_Blob->runAction(ScaleBy::create(0.1f, s + 0.1f));
}

void DaycareView::Oil_Rubbed() {
    Baby->setAttachment("oil", "oil");
    Stop_Loop_Sound();
    Finish_Gauge();
    Triple({327, 527});
    shell::playSound("laughs_babby.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Oiled);
    // Closes step 8 until the tray's arrival opens step 9.
    Tool_Step = -1;
    Park(Oil_Hand);
    Park(Hit_Tip);
    // The tray is already out since Oil_Pour, which is why this isn't a Tray_Exchange.
    Swap_Tools({.in = {{Towel_Icon, gap(391, 243)}, {Tray_Panel, trayIn()}},
                .next = 9,
                .inDelay = 0.5f,
                .then = [this] {
                    stopAllEffects();
                    // Sad again, but still oiled, as the shine has to stay on until the towel is
                    // used.
                    Mood(baby_anim::kSadStill, true, Outfit::Oiled);
                }});
}

void DaycareView::Towel_Done() {
    Stop_Loop_Sound();
    // The oil is wiped off before the new mood, whose outfit doesn't include it.
    Baby->setAttachment("oil", nullptr);
    Finish_Gauge();
    ToolComplete_Sound();
    Appriciation_Sound();
    shell::playSound("laughs_babby.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
    CallPartical({327, 527}, "All_tool_final_pa.plist");
    Park(Hit_Tip);
    // Tray_Exchange parks the tool at once, so the towel has to reach its place on the tray first.
    Towel->runAction(Sequence::create(MoveTo::create(0.5f, gap(395, 301)), CallFunc::create([this] {
                                          Tray_Exchange(
                                              Towel, Towel_Icon, Dryer_Icon, gap(384, 249), 10, [this] {
                                                  stopAllEffects();
                                                  Mood(baby_anim::kHappyStill, true, Outfit::Clapping);
                                              });
                                      })));
}

// ---------------------------------------------------------------- dryer, comb, pacifier

void DaycareView::Dryer_Blow() {
    // Restarted from its first frame by every counted stroke, without stopping the baby's actions.
    Baby->setAnimation(0, baby_anim::kHairDryer, false);
    // The dryer's animation is set directly, without Mood, so the outfit must be put on again
    // here.
    Dress(Outfit::Clapping);
    Dryer_Air->setVisible(true);
}

void DaycareView::Dryer_Done() {
    Stop_Loop_Sound();
    shell::playSound("laughs_babby.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
    Finish_Gauge();
    Progress_Bar->setPercentage(0);
    ToolComplete_Sound();
    Appriciation_Sound();
    CallPartical({337, 880}, "All_tool_final_pa.plist");
    Park(Hit_Tip);
    // The two halves of the dryer fly with the same duration to the same point, so they stay
    // joined on the way.
    Dryer_Top->runAction(MoveTo::create(0.5f, gap(408, 246)));
    Dryer_Body->runAction(
        Sequence::create(MoveTo::create(0.5f, gap(408, 246)), CallFunc::create([this] {
                             // Tray_Exchange parks a single in-hand node, the body, so the upper
                             // half is parked separately.
                             Park(Dryer_Top);
                             Tray_Exchange(Dryer_Body, Dryer_Icon, Comb_Icon, gap(408, 247), 11, [this] {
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
    // Kept in a list so that the inspector can see the shines, which was told the list's address
    // in Register_Members.
    Comb_Shines.push_back(shine);
}

void DaycareView::Comb_Done() {
    Stop_Loop_Sound();
    Finish_Gauge();
    ToolComplete_Sound();
    Appriciation_Sound();
    CallPartical({337, 880}, "All_tool_final_pa.plist");
    shell::playSound("laughs-08.mp3");
    Mood(baby_anim::kHappyStill, true, Outfit::Clapping);
    Park(Hit_Tip);
    Comb->runAction(Sequence::create(MoveTo::create(0.5f, gap(415, 219)), CallFunc::create([this] {
                                         // The empty callback leaves the baby in the happy mood
                                         // set above, as no new complaint starts the last task.
                                         Tray_Exchange(Comb, Comb_Icon, Last_Icon, gap(384, 249), 12, {});
                                     })));
}

void DaycareView::Pacifier_On() {
    Park(Hit_Tip);
    // Fixes the pacifier at the mouth. It isn't parked afterwards, so it stays there for the end
    // of the level.
    Last_Tool->setPosition(326.83f, 624);
    ToolComplete_Sound();
    Appriciation_Sound();
    CallPartical({326, 624}, "All_tool_final_pa.plist");
    shell::playSound("Claping.mp3");
    Mood(baby_anim::kClappingStill, false, Outfit::Clapping);
    After(2.0f, [this] { Finish(); });
    // The icon stays hidden on its way out, because the pacifier is now with the baby and would be
    // seen twice.
    Last_Icon->setVisible(false);
    Slide_Out(Tray_Panel, 0);
    Slide_Out(Last_Icon, 0);
}

void DaycareView::Finish() {
    // Cuts off the clapping before the final laugh, which has to start after this line to be
    // heard.
    stopAllEffects();
    shell::playSound("laughs-08.mp3");
    Mood(baby_anim::kHappyStill, true, Outfit::Clapping);
    Level_Complete();
}
