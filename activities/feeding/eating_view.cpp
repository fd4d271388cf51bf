#include "activities/feeding/eating_view.h"

#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/inspect.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/skeleton_node.h"

using namespace pn;

namespace {

float G() {
    return Max_Gap_WIDTH;
}
Vec2 gap(float x, float y) {
    return {G() + x, y};
}

// A frame animation over image files, keeping its last frame.
Animate* Frames(const std::vector<std::string>& files, float delay) {
    auto* a = Animation::create();
    for (const auto& f : files) a->addSpriteFrameWithFile(f);
    a->setDelayPerUnit(delay);
    return Animate::create(a);
}

std::vector<std::string> doorFrames(int from, int to) {
    std::vector<std::string> out;
    for (int k = from; from <= to ? k <= to : k >= to; k += from <= to ? 1 : -1)
        out.push_back("Eating_Oven_Door_" + std::to_string(k) + ".png");
    return out;
}

// A counter kept in a node's opacity steps down by `by`, wrapping as an 8-bit value does.
uint8_t stepDown(const Node* n, int by) {
    return uint8_t((n->getOpacity() - by) & 0xff);
}

void addPercent(ProgressTimer* bar, double by) {
    bar->setPercentage(float(double(bar->getPercentage()) + by));
}

void playLooped(const char* file) {
    SimpleAudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

void stopAllSounds() {
    SimpleAudioEngine::getInstance()->stopAllEffects();
}

Vec2 far() {
    return kParkingPoint;
}

// The cutting guides: where the knife snaps when its probe meets the guide's marker, and how far
// below the reference height the finger must pull for the cut.
struct Guide {
    Vec2 snap;
    float reference, limit;
};
const Guide kGuides[5] = {
    {}, {{344, 360}, 360, 110}, {{437, 357}, 357, 84}, {{252, 349}, 349, 75}, {{354, 318}, 318, 58}};

// The rock of each fruit piece in the blender, degrees.
const float kWhirl[6] = {20, 10, 20, 20, 70, 60};

}  // namespace

Scene* EatingView::createScene() {
    return Scene_Of<EatingView>();
}

bool EatingView::init() {
    if (!Kit_Init(kitConfigFor(Activity::Feeding))) return false;
    Banana_Stage = 1;
    Build_Scene();
    Build_Fruit();
    Build_Tools();
    Create_Progress_Gauge();
    Create_Hint_Hand();
    Create_Hit_Sprites(Vec2(319, 576));
    Mouth_Marker = shell::addSprite(this, "CloseNormal.png", Vec2(329, 553), Item_Scale, -200);
    Declare_Eating_Tools();
    // The bib and the tray slide in; the tray's arrival shows the first hint.
    Slide(Bib_Panel, gap(390, 176), 0.5f);
    Slide(Tray_Panel, gap(440, 159), 0.5f, [this] { HandMoveCall(); });
    Embed_Setting_Panel();
    Register_Members();
    Start_Squeeze();
    return true;
}

// ---------------------------------------------------------------- nodes

void EatingView::Build_Scene() {
    Background =
        shell::addSprite(this, "EatingView_BG.png", Vec2(Win_Size.width / 2, Win_Size.height / 2), 1, 0);
    Chair = shell::addSprite(this, "Eating_view_Chair.png", Vec2(319, 549), Item_Scale, 1);
    Create_Baby();
    const Vec2 dirt[3] = {{372, 619}, {354, 609}, {296, 618}};
    for (int i = 0; i < 3; ++i) {
        Face_Dirt[i] =
            shell::addSprite(this, "Use_Face_Dirt_" + std::to_string(i + 1) + ".png", dirt[i], Item_Scale, 1);
        Face_Dirt[i]->setOpacity(0);
    }
    Table = shell::addSprite(this, "Eating_view_Table.png", Vec2(320, 251), Item_Scale, 2);
    Tray_Panel = shell::addSprite(this, "Panel_try.png", gap(1000, 159), Item_Scale, 2);
    Towel_Panel = shell::addSprite(this, "panel_tool6.png", gap(1000, 179), Item_Scale, 2);
    Bib_Panel = shell::addSprite(this, "Panel_food_cloth.png", Vec2(1000, 176), Item_Scale, 10);

    Bowl_Back = shell::addSprite(this, "Eating_Bowl_Back.png", Vec2(-327, 415), Item_Scale, 5);
    Bowl_Egg = shell::addSprite(this, "Eagg_4.png", Vec2(-327, 415), Item_Scale, 7);
    Bowl_Mix = shell::addSprite(this, "Bowl_Water.png", Vec2(-327, 452), 0, 7);
    Bowl_Salt = shell::addSprite(this, "Bowl_Salt.png", Vec2(-327, 483), Item_Scale, 7);
    Bowl_Front = shell::addSprite(this, "Eating_Bowl_Front.png", Vec2(-327, 415), Item_Scale, 8);
    Steam = ParticleSystemQuad::create("Egg_Bowl_Particle.plist");
    Steam->setPosition(279, 263);
    Steam->setVisible(false);
    Bowl_Front->addChild(Steam, 0);

    Oven = shell::addSprite(this, "Eating_Oven.png", Vec2(-500, 481), Item_Scale, 10);
    Oven_Switch = shell::addSprite(this, "Eating_Oven_PowerOn.png", Vec2(-500, 481), Item_Scale, 10);
    Oven_Door = shell::addSprite(this, "Eating_Oven_Door_1.png", Vec2(-500, 481), Item_Scale, 10);
    Oven_Bar = ProgressTimer::create(Sprite::create("Ovan_progressbar.png"));
    Oven_Bar->setType(ProgressTimer::Type::BAR);
    Oven_Bar->setBarChangeRate(Vec2(0, 1));
    Oven_Bar->setMidpoint(Vec2(1, 0));
    Oven_Bar->setPercentage(0);
    Oven_Bar->setPosition(-500, 481);
    Oven_Bar->setScale(Item_Scale);
    addChild(Oven_Bar, 10);

    Fan = shell::addSprite(this, "Eating_Fan_1.png", Vec2(1000, 550), Item_Scale, 2);
    Fan_Switch = shell::addSprite(this, "Eating_Fan_on.png", Vec2(1000, 550), Item_Scale, 2);
    Fan_Air = ParticleSystemQuad::create("Fan_Air.plist");
    Fan_Air->setPosition(466, 627);
    Fan_Air->setScale(Item_Scale);
    Fan_Air->setVisible(false);
    addChild(Fan_Air, 2);
}

void EatingView::Build_Fruit() {
    Cutting_Board = shell::addSprite(this, "Cutting_Bord.png", Vec2(-500, 381), Item_Scale, 4);
    Apple = shell::addSprite(this, "Cutting_Apple_part1.png", Vec2(-500, 422), Item_Scale, 4);
    Apple_Half_Left = shell::addSprite(this, "Cutting_Apple_part2.png", far(), Item_Scale, 4);
    Apple_Half_Right = shell::addSprite(this, "Cutting_Apple_part3.png", far(), Item_Scale, 4);
    const char* quarter[4] = {"Cutting_Apple_part4.png", "Cutting_Apple_part5.png", "Cutting_Apple_part4.png",
                              "Cutting_Apple_part5.png"};
    for (int k = 0; k < 4; ++k) {
        Apple_Piece[k] = shell::addSprite(this, quarter[k], far(), Item_Scale, 4);
        Apple_Piece[k]->setFlippedX(k >= 2);
    }
    for (auto*& line : Cut_Line) line = shell::addSprite(this, "Cutting_Line.png", far(), Item_Scale, 4);
    Banana_Plate = shell::addSprite(this, "Plate_banana.png", Vec2(-500, 403), Item_Scale, 4);
    Banana = shell::addSprite(this, "Banana_open_1.png", far(), Item_Scale, 4);
    for (int k = 0; k < 2; ++k) {
        Banana_Piece[k] =
            shell::addSprite(this, "cut_banana_" + std::to_string(k + 1) + ".png", far(), Item_Scale, 4);
        Cut_Marker[k] = shell::addSprite(this, "CloseNormal.png", far(), Item_Scale, -200);
    }
    Knife = shell::addSprite(this, "Cutting_Knife.png", gap(1000, 155), Item_Scale, 10);
    Knife->setAnchorPoint(Vec2(0.8f, 0.3f));

    Juice_Bowl_Shadow = shell::addSprite(this, "juice_bowl_shadow.png", gap(1000, 197), Item_Scale, 10);
    Juice_Bowl_Back = shell::addSprite(this, "juice_bowl_back.png", gap(1000, 197), Item_Scale, 10);
    // The slices' own pictures carry each slice where it lay in the whole banana: in the bowl they
    // are drawn about their centres, to lie inside the glass.
    const char* copy[6] = {"Cutting_Apple_part4.png", "Cutting_Apple_part5.png", "Cutting_Apple_part4.png",
                           "Cutting_Apple_part5.png", "bowl_banana_1.png",       "bowl_banana_2.png"};
    const Vec2 inBowl[6] = {{126.11f, 178.79f}, {372.15f, 158.87f}, {308.15f, 181.63f},
                            {194.38f, 174.52f}, {389.22f, 281.19f}, {171.62f, 247.05f}};
    for (int k = 0; k < 6; ++k) {
        Bowl_Fruit[k] = shell::addSprite(Juice_Bowl_Back, copy[k], inBowl[k], 1, 0);
        Bowl_Fruit[k]->setFlippedX(k < 2);
        Bowl_Fruit[k]->setVisible(false);
    }
    Fruit_Mix = shell::addSprite(this, "Fruit_Bowl_Mix.png", far(), Item_Scale, 10);
    Fruit_Mix->setOpacity(0);
    Juice_Bowl_Top = shell::addSprite(this, "juice_bowl_top.png", gap(1000, 197), Item_Scale, 10);
    Blender = shell::addSprite(this, "Use_Blender.png", gap(1000, 507), Item_Scale, 10);
    Blender->setAnchorPoint(Vec2(0.5f, 0.8f));
    Blender_Cover = shell::addSprite(this, "Use_Blender_off.png", gap(1000, 507), Item_Scale, 10);
    Blender_Cover->setAnchorPoint(Vec2(0.5f, 0.8f));
}

void EatingView::Build_Tools() {
    Egg_Tool = shell::addSprite(this, "Eagg_1.png", Vec2(1000, 199), 0.4f, 10);
    Jug = shell::addSprite(this, "Use_Water_Jug_1.png", gap(1000, 279), Item_Scale, 10);
    Jug->setAnchorPoint(Vec2(1.0f, 0.8f));
    Jug_Pour = shell::addSprite(this, "Use_Water_Jug_5.png", Vec2(2000000, 20000), Item_Scale, 6);
    Jug_Pour->setAnchorPoint(Vec2(1.0f, 0.8f));
    Salt_Tool = shell::addSprite(this, "Use_Salt_1.png", gap(1000, 179), Item_Scale, 10);
    Salt_Tool->setAnchorPoint(Vec2(0.8f, 0.5f));
    Spoon = shell::addSprite(this, "Eating_Use_Spoon.png", gap(1000, 240), Item_Scale, 10);
    Spoon->setAnchorPoint(Vec2(0.9f, 0.9f));
    Spoon_Food = shell::addSprite(Spoon, "Spoon_Eagg.png", Vec2(69, 54), 1, 10);
    Spoon_Food->setVisible(false);
    Towel = shell::addSprite(this, "Daycare_Use_Tool6.png", far(), Item_Scale, 10);
}

void EatingView::Register_Members() {
    auto& ins = inspector();
    ins.watch("Oven_Power", &Oven_Power);
    ins.watch("Fan_State", &Fan_State);
    ins.watch("Knife_Set", &Knife_Set);
    ins.watch("Knife_Guide", &Knife_Guide);
    ins.watch("Apple_Halved", &Apple_Halved);
    ins.watch("Banana_Stage", &Banana_Stage);
    ins.watch("Bite_Count", &Bite_Count);
    ins.watch("Food_Course", &Food_Course);
    ins.watch("Towel_Sound_Id", &Towel_Sound_Id);
    ins.watch("Towel_Sound_On", &Towel_Sound_On);
    ins.member("Background", &Background);
    ins.member("Chair", &Chair);
    ins.members("Face_Dirt", Face_Dirt);
    ins.member("Table", &Table);
    ins.member("Tray_Panel", &Tray_Panel);
    ins.member("Towel_Panel", &Towel_Panel);
    ins.member("Bib_Panel", &Bib_Panel);
    ins.member("Bowl_Back", &Bowl_Back);
    ins.member("Bowl_Egg", &Bowl_Egg);
    ins.member("Bowl_Mix", &Bowl_Mix);
    ins.member("Bowl_Salt", &Bowl_Salt);
    ins.member("Bowl_Front", &Bowl_Front);
    ins.member("Steam", &Steam);
    ins.member("Oven", &Oven);
    ins.member("Oven_Switch", &Oven_Switch);
    ins.member("Oven_Door", &Oven_Door);
    ins.member("Oven_Bar", &Oven_Bar);
    ins.member("Fan", &Fan);
    ins.member("Fan_Switch", &Fan_Switch);
    ins.member("Fan_Air", &Fan_Air);
    ins.member("Cutting_Board", &Cutting_Board);
    ins.member("Apple", &Apple);
    ins.member("Apple_Half_Left", &Apple_Half_Left);
    ins.member("Apple_Half_Right", &Apple_Half_Right);
    ins.members("Apple_Piece", Apple_Piece);
    ins.members("Cut_Line", Cut_Line);
    ins.member("Banana_Plate", &Banana_Plate);
    ins.member("Banana", &Banana);
    ins.members("Banana_Piece", Banana_Piece);
    ins.members("Cut_Marker", Cut_Marker);
    ins.member("Knife", &Knife);
    ins.member("Juice_Bowl_Shadow", &Juice_Bowl_Shadow);
    ins.member("Juice_Bowl_Back", &Juice_Bowl_Back);
    ins.members("Bowl_Fruit", Bowl_Fruit);
    ins.member("Fruit_Mix", &Fruit_Mix);
    ins.member("Juice_Bowl_Top", &Juice_Bowl_Top);
    ins.member("Blender", &Blender);
    ins.member("Blender_Cover", &Blender_Cover);
    ins.member("Egg_Tool", &Egg_Tool);
    ins.member("Jug", &Jug);
    ins.member("Jug_Pour", &Jug_Pour);
    ins.member("Salt_Tool", &Salt_Tool);
    ins.member("Spoon", &Spoon);
    ins.member("Spoon_Food", &Spoon_Food);
    ins.member("Towel", &Towel);
    ins.member("Mouth_Marker", &Mouth_Marker);
}

// ---------------------------------------------------------------- the tool table

void EatingView::Declare_Eating_Tools() {
    const float g = G();
    auto markerAt = [this](uint8_t opacity) {
        return [this, opacity] { return Target_Marker->getOpacity() == opacity; };
    };
    auto apple = [this](int k) {
        // A quarter in hand holds the step at -16: no other quarter can be taken meanwhile.
        return ToolDef{.step = 16,
                       .tool = 11,
                       .icon = Apple_Piece[k],
                       .mark = Mark::Opacity,
                       .picked =
                           [this, k] {
                               Tool_Step = -16;
                               reorderChild(Apple_Piece[k], 11);
                           },
                       .inHand = Apple_Piece[k],
                       .zone = Vec2(449, 251),
                       .done = [this, k] { Piece_In_Bowl(k); },
                       .keepsOnRelease = true,
                       .hint = k == 0 ? Hint::drag({324, 452}, {406, 301}) : Hint{}};
    };
    auto slice = [this](int k) {
        // As a quarter: one slice in hand at a time (the step is -20 while one is held).
        return ToolDef{.step = 20,
                       .tool = 13,
                       .icon = Banana_Piece[k],
                       .mark = Mark::Opacity,
                       .picked =
                           [this, k] {
                               Tool_Step = -20;
                               reorderChild(Banana_Piece[k], 11);
                           },
                       .inHand = Banana_Piece[k],
                       .zone = Vec2(449, 251),
                       .done = [this, k] { Slice_In_Bowl(k); },
                       .keepsOnRelease = true,
                       .hint = k == 0 ? Hint::drag({318, 437}, {408, 303}) : Hint{}};
    };
    auto knife = [this](int step, int tool, Hint hint) {
        // Free, the knife follows the finger with its probe 30 left of and 110 above it; once its
        // probe meets a guide's marker it snaps onto the guide and then only moves up and down
        // (Knife_On_Guide), and a pull far enough down cuts.
        ToolDef r{.step = step,
                  .tool = tool,
                  .icon = Knife,
                  .inHand = Knife,
                  .probe = {-30, 110},
                  .guide = [this](const Vec2& p) { return Knife_On_Guide(p); },
                  .target = Cut_Marker[0],
                  .keepsOnRelease = true,
                  .hint = hint};
        if (tool == 10) {
            r.counts = [this] { return Knife_Can_Set(Apple_Halved ? 2 : 1); };
            r.done = [this] { Set_Knife(Apple_Halved ? 2 : 1); };
            r.orTargets = {{Cut_Marker[1], [this] { return Knife_Can_Set(3); }, [this] { Set_Knife(3); }}};
        } else {
            r.counts = [this] { return Knife_Can_Set(4); };
            r.done = [this] { Set_Knife(4); };
        }
        return r;
    };

    Declare_Tools({
        // Step 0, the bib: taken where it lies (it jumps to the finger with the first move).
        {.step = 0,
         .tool = 1,
         .icon = Bib_Panel,
         .mark = Mark::Opacity,
         .pickMoves = false,
         .inHand = Bib_Panel,
         .target = Mouth_Marker,
         .done = [this] { Bib_On(); },
         .home = gap(390, 176),
         .hint = Hint::drag({g + 358, 194}, {282, 588})},
        {.step = 1,
         .tool = 2,
         .icon = Egg_Tool,
         .mark = Mark::Opacity,
         .inHand = Egg_Tool,
         .done = [this] { Egg_Cracked(); },
         .home = gap(369, 199),
         .hint = Hint::drag({g + 318, 298}, {276, 562})},
        // The jug's probe is its spout, 150 left of the finger.
        {.step = 2,
         .tool = 3,
         .icon = Jug,
         .mark = Mark::Opacity,
         .inHand = Jug,
         .probe = {-150, 0},
         .done = [this] { Water_Poured(); },
         .home = gap(532, 279),
         .hint = Hint::drag({g + 342, 392}, {273, 559})},
        {.step = 3,
         .tool = 4,
         .icon = Salt_Tool,
         .mark = Mark::Opacity,
         .inHand = Salt_Tool,
         .probe = {-20, 30},
         .done = [this] { Salt_Shaken(); },
         .home = gap(380, 179),
         .hint = Hint::drag({g + 331, 321}, {307, 548})},
        {.step = 4,
         .tool = 5,
         .icon = Spoon,
         .mark = Mark::Opacity,
         .inHand = Spoon,
         .probe = {-140, -40},
         .done = [this] { Spoon_In_Bowl(); },
         .home = gap(507, 240),
         .hint = Hint::drag({g + 422, 274}, {336, 538})},
        // Step 5, stirring: any drag moves the spoon, held inside the bowl; every move whose probe
        // meets Target_Marker counts its opacity down by 5.
        {.step = 5,
         .probe = {-140, -40},
         .guide =
             [this](const Vec2& p) {
                 Stir_Spoon(p);
                 return false;
             },
         .zone = Vec2(329, 483),
         .counts = [this] { return Target_Marker->getOpacity() != 0; },
         .done = [this] { Stir_Hit(); },
         .releaseHint = false,
         .hint = Hint::rub({{g + 351, 515}, {188, 513}, {282, 535}, {g + 351, 515}}, 90, 0.4f)},
        // Step 6: the oven door opens on a touch on Target_Marker or anywhere on the door.
        {.step = 6,
         .icon = Target_Marker,
         .area = Rect(40 - g, 375, 335 - g, 290),
         .zone = Vec2(197 - g, 516),
         .done = [this] { Open_Door(); },
         .hint = Hint::tap({158, 547})},
        {.step = 7,
         .tool = 6,
         .icon = Bowl_Front,
         .mark = Mark::Opacity,
         .picked =
             [this] {
                 for (Node* n : {Bowl_Back, Bowl_Mix, Bowl_Front}) reorderChild(n, 10);
             },
         .inHand = Bowl_Front,
         .moreInHand = {Bowl_Back},
         .linked = {{Bowl_Mix, Vec2(0, 37)}},
         .done = [this] { Bowl_In_Oven(); },
         .home = gap(466, 193),
         .hint = Hint::drag({g + 302, 332}, {130, 543})},
        // The hot bowl comes out in front of the open door and steams from now on.
        {.step = 10,
         .tool = 7,
         .icon = Bowl_Back,
         .mark = Mark::Opacity,
         .picked =
             [this] {
                 for (Node* n : {Bowl_Back, Bowl_Mix, Bowl_Front}) reorderChild(n, 10);
                 reorderChild(Oven_Door, 9);
                 Steam->setVisible(true);
             },
         .inHand = Bowl_Back,
         .moreInHand = {Bowl_Front},
         .linked = {{Bowl_Mix, Vec2(0, 37)}},
         .zone = gap(466, 193),
         .done = [this] { Bowl_Out_Of_Oven(); },
         .home = Vec2(194 - g, 516),
         .hint = Hint::drag({g + 173, 559}, {g + 465, 234})},
        {.step = 8,
         .icon = Target_Marker,
         .area = Rect(126 - g, 277, 258 - g, 127),
         .zone = Vec2(272 - g, 344),
         .done = [this] { Close_Door(); },
         .hint = Hint::tap({211, 400})},
        {.step = 9,
         .icon = Target_Marker,
         .pickSound = false,
         .zone = Vec2(430, 622),
         .done = [this] { Oven_Switch_Tap(); },
         .hint = Hint::tap({372, 677})},
        {.step = 12,
         .icon = Target_Marker,
         .pickSound = false,
         .zone = gap(470, 439),
         .done = [this] { Fan_Switch_Tap(); },
         .hint = Hint::tap({g + 418, 478})},
        // Step 13, feeding: dip the empty spoon in the food (Target_Marker's opacity 0 -> 1; 0
        // when the step begins, in both courses), then carry it to the mouth. Let go, it goes back to its
        // place: home empty, in the bowl dipped.
        {.step = 13,
         .tool = 8,
         .icon = Spoon,
         .inHand = Spoon,
         .probe = {-140, -40},
         .zone = Vec2(330, 466),
         .zoneOpacity = 0,
         .counts = markerAt(0),
         .orTargets = {{Mouth_Marker, markerAt(1), [this] { Bite(); }}},
         .done = [this] { Dip_Spoon(); },
         .liveHome = [this] { return Target_Marker->getOpacity() == 0 ? gap(507, 240) : Vec2(468, 574); },
         .liveHint =
             [this, g] {
                 switch (Target_Marker->getOpacity()) {
                     case 0:
                         return Hint::drag({g + 447, 279}, {347, 522});
                     case 1:
                         return Hint::drag({384, 581}, {285, 663});
                     default:
                         return Hint{};
                 }
             }},
        // Step 14, the towel: the pick brings the progress bar in; each smear is rubbed away on
        // the moves that meet it (Towel_Rub, all three on one move).
        {.step = 14,
         .tool = 9,
         .icon = Towel_Panel,
         .mark = Mark::Visible,
         .inHand = Towel,
         .counts = [] { return false; },
         .gauge = true,
         .moved = [this] { Towel_Rub(); },
         .home = gap(395, 201),
         .hint = Hint::drag({g + 342, 246}, {302, 660})},
        knife(15, 10, Hint::drag({g + 357, 225}, {263, 442})),
        apple(0),
        apple(1),
        apple(2),
        apple(3),
        {.step = 17,
         .icon = Banana_Plate,
         .mark = Mark::Visible,
         .pickSound = false,
         .done = [this] { Plate_Tap(); },
         .hint = Hint::tap({280, 441})},
        {.step = 18,
         .icon = Banana,
         .when = [this] { return !Banana_Plate->isVisible(); },
         .done = [this] { Peel_Banana(); },
         .hint = Hint::tap({304, 579})},
        knife(19, 12, Hint::drag({g + 360, 216}, {270, 426})),
        slice(0),
        slice(1),
        // The blender's probe is its blade, 350 below the finger; let go, it flies back in 0.5 s.
        {.step = 21,
         .tool = 14,
         .icon = Blender,
         .picked =
             [this] {
                 reorderChild(Blender, 11);
                 reorderChild(Blender_Cover, 11);
             },
         .inHand = Blender,
         .moreInHand = {Blender_Cover},
         .probe = {0, -350},
         .zone = Vec2(330, 493),
         .done = [this] { Blender_On_Bowl(); },
         .home = gap(535, 507),
         .homeSeconds = 0.5f,
         .hint = Hint::drag({471, 520}, {286, 575})},
        {.step = 22,
         .icon = Target_Marker,
         .pickSound = false,
         .zone = Vec2(331, 858),
         .done = [this] { Blend(); },
         .hint = Hint::tap({283, 916})},
    });
}

// ---------------------------------------------------------------- the input guard

bool EatingView::Input_Held() const {
    return Any_Moving({Bowl_Mix, Tray_Panel, Spoon_Food, Blender});
}

// ---------------------------------------------------------------- the egg bowl

void EatingView::Bib_On() {
    Tool_Step = -1;
    Baby->setAttachment("Food_eat", "Food_eat");
    Park(Drag_Probe);
    Park(Bib_Panel);
    shell::playSound("item_back_to_place_2.mp3");
    Celebrate_Tool(Vec2(331, 567));
    // The tray goes for the bowl and comes back with the egg.
    Tray_Panel->runAction(Sequence::create(MoveTo::create(0.5f, gap(1000, 159)), CallFunc::create([this] {
                                               Slide(Bowl_Back, Vec2(327, 415), 0.5f);
                                               Slide(Bowl_Front, Vec2(327, 415), 0.5f, [this] {
                                                   Slide(Egg_Tool, gap(369, 199), 0.5f);
                                                   Slide(Tray_Panel, gap(440, 159), 0.5f,
                                                         [this] { Begin_Step(1); });
                                               });
                                           })));
}

void EatingView::Egg_Cracked() {
    Tool_Step = -1;
    shell::playSound("item_back_to_place_2.mp3");
    Park(Drag_Probe);
    Tray_Panel->runAction(MoveTo::create(0.5f, gap(1000, 159)));
    Egg_Tool->setPosition(316, 570);
    Egg_Tool->runAction(Sequence::create(
        JumpTo::create(0.5f, Vec2(316, 650), 30, 1), CallFunc::create([this] {
            Egg_Tool->setTexture("Eagg_2.png");
            shell::playSound("ice_break_04.mp3");
        }),
        DelayTime::create(0.05f), CallFunc::create([this] { Egg_Tool->setTexture("Eagg_3.png"); }),
        DelayTime::create(0.2f), CallFunc::create([this] {
            Egg_Tool->setPosition(10000000, 200000);
            // The egg falls into the bowl.
            Bowl_Egg->setPosition(327, 652);
            Bowl_Egg->runAction(
                Sequence::create(MoveTo::create(0.5f, Vec2(327, 415)), CallFunc::create([this] {
                                     Celebrate_Tool(Vec2(325, 480));
                                     Slide(Jug, gap(532, 279), 0.5f, [this] { Begin_Step(2); });
                                 })));
        })));
}

void EatingView::Water_Poured() {
    Tool_Step = -1;
    Park(Drag_Probe);
    Jug->setPosition(629, 763);
    Jug->runAction(Sequence::create(
        Frames({"Use_Water_Jug_2.png", "Use_Water_Jug_3.png"}, 0.2f), CallFunc::create([this] {
            shell::playSound("ice_break_04.mp3");
            Jug_Pour->setPosition(629, 763);
            Bowl_Mix->setPosition(327, 445);
            Jug_Pour->runAction(
                Frames({"Use_Water_Jug_5.png", "Use_Water_Jug_6.png", "Use_Water_Jug_7.png"}, 0.2f));
        })));
    // The water fills the bowl (the guard holds every touch while it does).
    Bowl_Mix->runAction(Sequence::create(
        DelayTime::create(0.6f),
        Spawn::create(ScaleTo::create(2.0f, Item_Scale), MoveTo::create(2.0f, Vec2(327, 452))),
        CallFunc::create([this] {
            Jug_Pour->setPosition(200000, 20000);
            Jug->runAction(Sequence::create(Frames({"Use_Water_Jug_2.png", "Use_Water_Jug_1.png"}, 0.2f),
                                            MoveTo::create(0.5f, gap(1000, 763)), CallFunc::create([this] {
                                                Celebrate_Tool(Vec2(325, 480));
                                                Slide(Salt_Tool, gap(380, 179), 0.5f,
                                                      [this] { Begin_Step(3); });
                                            })));
        })));
}

void EatingView::Salt_Shaken() {
    Tool_Step = -1;
    Park(Drag_Probe);
    Salt_Tool->setPosition(539, 629);
    auto shake = Sequence::create(MoveBy::create(0.2f, Vec2(-20, -10)), MoveBy::create(0.2f, Vec2(20, 10)),
                                  CallFunc::create([this] {
                                      CallPartical(Vec2(383, 527), "Salt_particle.plist");
                                      shell::playSound("shake_salt.mp3");
                                      Bowl_Salt->setPosition(327, 483);
                                  }));
    Salt_Tool->runAction(
        Sequence::create(Frames({"Use_Salt_2.png", "Use_Salt_3.png", "Use_Salt_4.png"}, 0.2f),
                         Repeat::create(shake, 4), CallFunc::create([this] {
                             Celebrate_Tool(Vec2(325, 480));
                             Salt_Tool->runAction(Sequence::create(
                                 Frames({"Use_Salt_3.png", "Use_Salt_2.png", "Use_Salt_1.png"}, 0.2f),
                                 MoveTo::create(0.5f, gap(1000, 629))));
                         })));
    Slide(Spoon, gap(507, 240), 3.0f, [this] { Begin_Step(4); });
}

void EatingView::Spoon_In_Bowl() {
    shell::playSound("item_back_to_place_2.mp3");
    Park(Drag_Probe);
    reorderChild(Spoon, 6);
    Spoon->setPosition(513, 516);
    Begin_Step(5);
    Start_Gauge();
}

void EatingView::Stir_Spoon(const Vec2& p) {
    // The spoon stays in the bowl however far the finger goes; the probe follows the finger.
    Spoon->setPosition(p);
    if (Spoon->getPositionX() > 535) Spoon->setPositionX(535);
    if (Spoon->getPositionX() < 383) Spoon->setPositionX(383);
    if (Spoon->getPositionY() < 504) Spoon->setPositionY(504);
    if (Spoon->getPositionY() > 535) Spoon->setPositionY(535);
}

void EatingView::Stir_Hit() {
    Hide_Hint_Hand();
    Park(Drag_Probe);
    Bowl_Salt->setVisible(false);
    Bowl_Egg->setVisible(false);
    Target_Marker->setOpacity(stepDown(Target_Marker, 5));
    addPercent(Progress_Bar, 1.9);
    switch (Target_Marker->getOpacity()) {
        case 245:
            Bowl_Mix->setTexture("Use_Bowl_Mix1.png");
            break;
        case 200:
            Bowl_Mix->setTexture("Use_Bowl_Mix2.png");
            break;
        case 150:
            Bowl_Mix->setTexture("Use_Bowl_Mix3.png");
            break;
        case 50:
            Bowl_Mix->setTexture("Use_Bowl_Mix4.png");
            break;
        default:
            break;
    }
    if (Target_Marker->getOpacity() != 0) return;
    // Stirred: the bowl goes onto the tray's place and the oven slides in from the left.
    Finish_Gauge();
    Tool_Step = -1;
    Celebrate_Tool(Vec2(325, 480));
    Spoon->setPositionY(Spoon->getPositionY() + 100);
    Spoon->runAction(
        Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, gap(1000, Spoon->getPositionY())),
                         CallFunc::create([this] {
                             Slide(Bowl_Back, gap(466, 193), 0.5f);
                             Slide(Bowl_Mix, gap(466, 230), 0.5f);
                             Bowl_Front->runAction(Sequence::create(
                                 DelayTime::create(0.5f), MoveTo::create(0.5f, gap(466, 193)),
                                 DelayTime::create(0.5f), CallFunc::create([this] {
                                     Slide(Oven, Vec2(249 - G(), 481), 0);
                                     Slide(Oven_Door, Vec2(249 - G(), 481), 0);
                                     Slide(Oven_Switch, Vec2(249 - G(), 481), 0, [this] { Begin_Step(6); });
                                 })));
                         })));
}

// ---------------------------------------------------------------- the oven and the fan

void EatingView::Open_Door() {
    Tool_Step = -6;
    Oven_Door->runAction(Sequence::create(Frames(doorFrames(2, 7), 0.2f), CallFunc::create([this] {
                                              Celebrate_Tool(Oven->getPosition());
                                              // Baked and switched off: the bowl comes out.
                                              Begin_Step(Oven_Power == 2 ? 10 : 7);
                                          })));
}

void EatingView::Bowl_In_Oven() {
    shell::playSound("item_back_to_place_2.mp3");
    Tool_Step = -1;
    Park(Drag_Probe);
    Bowl_Back->setPosition(194 - G(), 516);
    Bowl_Front->setPosition(194 - G(), 516);
    Bowl_Mix->setPosition(194 - G(), 553);
    Target_Marker->setPosition(272 - G(), 344);
    Celebrate_Tool(Vec2(194 - G(), 516));
    After(0.2f, [this] {
        Tool_Step = 8;
        HandMoveCall();
    });
}

void EatingView::Close_Door() {
    reorderChild(Oven_Door, 11);
    Tool_Step = -8;
    Oven_Bar->setPosition(249 - G(), 481);
    Oven_Door->runAction(Sequence::create(Frames(doorFrames(6, 1), 0.2f), CallFunc::create([this] {
                                              Begin_Step(9);
                                              Celebrate_Tool(Oven->getPosition());
                                          })));
}

void EatingView::Oven_Switch_Tap() {
    shell::playSound("machine_button.mp3");
    Tool_Step = -9;
    if (Oven_Power != 0) {
        // Baked: switching off ends the oven's hum (and every other sound still playing).
        stopAllSounds();
        Oven_Power = 2;
        Oven_Switch->setTexture("Eating_Oven_PowerOn.png");
        Target_Marker->setPosition(226 - G(), 489);
        Tool_Step = 6;
        HandMoveCall();
        return;
    }
    Oven_Switch->setTexture("Ovan_Swich_off.png");
    Oven_Power = 1;
    playLooped("ovan_running.mp3");
    Oven_Bar->runAction(Sequence::create(ProgressFromTo::create(5, 0, 100), CallFunc::create([this] {
                                             shell::playSound("oven_ready.mp3");
                                             Celebrate_Tool(Oven->getPosition());
                                             if (Oven_Power == 1) {
                                                 Tool_Step = 9;
                                                 HandMoveCall();
                                             }
                                         })));
}

void EatingView::Bowl_Out_Of_Oven() {
    shell::playSound("item_back_to_place_2.mp3");
    Tool_Step = -1;
    Park(Drag_Probe);
    Bowl_Back->setPosition(gap(466, 193));
    Bowl_Front->setPosition(gap(466, 193));
    Bowl_Mix->setPosition(gap(466, 230));
    Celebrate_Tool(Vec2(466, 193));
    reorderChild(Oven_Door, 11);
    Oven_Door->runAction(Frames(doorFrames(6, 1), 0.2f));
    // The oven leaves to the left, the bowl goes to the table and the fan comes in.
    for (Node* n : {static_cast<Node*>(Oven), static_cast<Node*>(Oven_Door), static_cast<Node*>(Oven_Switch),
                    static_cast<Node*>(Oven_Bar)})
        Slide(n, Vec2(-500, n->getPositionY()), 1.0f);
    Slide(Bowl_Back, Vec2(207, 342), 1.5f);
    Slide(Bowl_Mix, Vec2(207, 379), 1.5f);
    Bowl_Front->runAction(Sequence::create(DelayTime::create(1.5f), MoveTo::create(0.5f, Vec2(207, 342)),
                                           DelayTime::create(0.5f), CallFunc::create([this] {
                                               Slide(Fan, gap(517, 550), 0);
                                               Slide(Fan_Switch, gap(517, 550), 0,
                                                     [this] { Begin_Step(12); });
                                           })));
}

void EatingView::Fan_Switch_Tap() {
    shell::playSound("machine_button.mp3");
    Tool_Step = -12;
    if (Fan_State == 0) {
        Fan_Air->setVisible(true);
        playLooped("HouseFan.mp3");
        Fan_Switch->setTexture("Eating_Fan_off.png");
        Fan->runAction(RepeatForever::create(
            Frames({"Eating_Fan_2.png", "Eating_Fan_3.png", "Eating_Fan_1.png"}, 0.1f)));
        After(3.0f, [this] {
            // The bowl has cooled.
            Fan_State = 1;
            Steam->setVisible(false);
            Celebrate_Tool(Vec2(197, 392));
            Tool_Step = 12;
            HandMoveCall();
        });
        return;
    }
    if (Fan_State != 1) return;
    Fan_State = 2;
    stopAllSounds();
    Fan_Air->setVisible(false);
    Fan->stopAllActions();
    Fan_Switch->setTexture("Eating_Fan_on.png");
    Slide(Fan, gap(1000, Fan->getPositionY()), 0.2f);
    Slide(Fan_Switch, gap(1000, Fan_Switch->getPositionY()), 0.2f, [this] {
        // The bowl comes in front of the baby.
        Slide(Bowl_Back, Vec2(327, 415), 0.5f);
        Slide(Bowl_Mix, Vec2(327, 452), 0.5f);
        Slide(Bowl_Front, Vec2(327, 415), 0.5f, [this] {
            Spoon->setPosition(gap(1000, 240));
            reorderChild(Spoon, 10);
            Spoon->setOpacity(255);
            Spoon->reorderChild(Spoon_Food, 10);
        });
    });
    Slide(Spoon, gap(507, 240), 3.0f, [this] {
        Mouth_Marker->setPosition(331, 655);
        Begin_Step(13);
    });
}

// ---------------------------------------------------------------- feeding and the towel

void EatingView::Dip_Spoon() {
    shell::playSound("item_back_to_place_2.mp3");
    reorderChild(Spoon, 12);
    Target_Marker->setOpacity(1);
    Spoon_Food->setVisible(true);
    if (Food_Course == 0) {
        Spoon->setPosition(460, 550);
    } else {
        Spoon_Food->setTexture("Spoon_Eagg1.png");
        Spoon->setPosition(468, 574);
    }
    Tool_Step = 13;
    HandMoveCall();
}

void EatingView::Bite() {
    reorderChild(Spoon, 12);
    Sprite* food = Food_Course == 1 ? Fruit_Mix : Bowl_Mix;
    food->runAction(
        Spawn::create(ScaleTo::create(0.2f, food->getScale() - 0.05f), MoveBy::create(0.2f, Vec2(0, -5))));
    Set_Mood(baby_anim::kEating, false);
    shell::playSound("eat.mp3");
    Spoon->setPosition(491, 680);
    // The spoonful goes into the mouth; the guard holds touches for the 1.65 s this runs.
    Spoon_Food->runAction(Sequence::create(
        ScaleTo::create(1.0f, 0), CallFunc::create([this] { Bite_Eaten(); }), DelayTime::create(0.65f)));
}

void EatingView::Bite_Eaten() {
    Spoon->runAction(MoveTo::create(0.5f, Food_Course == 0 ? Vec2(460, 550) : Vec2(468, 574)));
    ++Bite_Count;
    shell::playSound("laughs_babby.mp3");
    Set_Mood(baby_anim::kHappyStill);
    if (Bite_Count <= 3) Face_Dirt[Bite_Count - 1]->setOpacity(255);
    if (Bite_Count != 5) {
        // Still full (the marker stays dipped): the next drag, from any touch-down, carries it.
        Hold_Tool(8);
        Spoon_Food->setScale(1.0f);
        return;
    }
    Tool_Step = -5;
    Hold_Tool(0);
    Bite_Count = 0;
    Spoon->runAction(Sequence::create(
        MoveTo::create(0.5f, gap(1000, Spoon->getPositionY())), CallFunc::create([this] {
            std::vector<Node*> away = {Bowl_Back, Bowl_Front, Bowl_Mix};
            if (Food_Course != 0)
                away = {Cutting_Board, Juice_Bowl_Shadow, Juice_Bowl_Back, Juice_Bowl_Top, Fruit_Mix};
            for (size_t i = 0; i < away.size(); ++i)
                Slide(away[i], gap(1000, away[i]->getPositionY()), 0,
                      i + 1 == away.size() ? std::function<void()>([this] { Towel_Enters(); }) : nullptr);
        })));
}

void EatingView::Towel_Enters() {
    Slide(Towel_Panel, gap(393, 179), 0.5f);
    Slide(Tray_Panel, gap(440, 159), 0.5f, [this] { Begin_Step(14); });
}

void EatingView::Towel_Rub() {
    for (Sprite* dirt : Face_Dirt) {
        if (Selected_Tool != 9 || dirt->getOpacity() == 0 || !Tip_Meets(dirt)) continue;
        Start_Loop_Sound("towel_face_clean.mp3");
        addPercent(Progress_Bar, 0.65);
        dirt->setOpacity(stepDown(dirt, 5));
        bool clean = true;
        for (const Sprite* d : Face_Dirt) clean = clean && d->getOpacity() == 0;
        if (!clean) continue;
        // The face is clean: the towel goes back, the tray and the towel leave, the course changes.
        Finish_Gauge();
        Hold_Tool(0);
        Stop_Loop_Sound();
        Laugh_And_Please();
        Celebrate_Tool(Vec2(328, 616));
        Towel->runAction(Sequence::create(MoveTo::create(0.5f, gap(395, 201)), CallFunc::create([this] {
                                              Towel_Panel->setVisible(true);
                                              Park(Towel);
                                              Park(Drag_Probe);
                                          })));
        Slide(Tray_Panel, gap(1000, Tray_Panel->getPositionY()), 1.0f);
        Slide(Towel_Panel, gap(1000, Towel_Panel->getPositionY()), 1.0f, [this] { Change_Course(); });
    }
}

void EatingView::Change_Course() {
    if (Food_Course == 1) {
        // Both courses eaten and the face clean: the baby claps for the end of the meal.
        shell::playSound("Claping.mp3");
        Set_Mood(baby_anim::kClappingStill);
        Level_Complete();
        return;
    }
    if (Food_Course != 0) return;
    // The fruit course's smears are of blended fruit, not egg.
    for (int i = 0; i < 3; ++i) Face_Dirt[i]->setTexture("Use_Fruit_Dirt_" + std::to_string(i + 1) + ".png");
    Slide(Cutting_Board, Vec2(316, 381), 0);
    Slide(Apple, Vec2(323, 422), 0);
    Slide(Knife, gap(421, 155), 0.5f, [this] {
        Cut_Line[0]->setPosition(318, 403);
        Cut_Marker[0]->setPosition(318, 403);
        Begin_Step(15);
    });
}

// ---------------------------------------------------------------- the knife

bool EatingView::Knife_Can_Set(int guide) const {
    if (Knife_Set != 0) return false;
    switch (guide) {
        case 1:
            return Apple_Halved == 0;
        case 2:
            return Apple_Halved == 1 && Cut_Marker[0]->getOpacity() == 255;
        case 3:
            return Apple_Halved == 1 && Cut_Marker[1]->getOpacity() == 255;
        default:
            return true;
    }
}

void EatingView::Set_Knife(int guide) {
    // A snap is not the end of the tool: the knife stays in the hand.
    Hold_Tool(guide == 4 ? 12 : 10);
    Knife_Set = 1;
    Knife_Guide = guide;
    Knife->setPosition(kGuides[guide].snap);
    if (guide == 2 || guide == 4) Park(Cut_Line[0]);
    if (guide == 3) Park(Cut_Line[1]);
}

bool EatingView::Knife_On_Guide(const Vec2& p) {
    if (Knife_Set == 0) return false;
    Knife->setPositionY(p.y);
    Drag_Probe->setPositionY(p.y + 110);
    // The cut happens as soon as the pull has gone far enough, however fast the finger went.
    const Guide& g = kGuides[Knife_Guide];
    if (g.reference - p.y > g.limit) Knife_Cut();
    return true;
}

void EatingView::Knife_Home_Then_Hold() {
    Knife->runAction(
        Sequence::create(MoveTo::create(0.5f, gap(421, 155)), CallFunc::create([this] { Hold_Tool(10); })));
}

void EatingView::Knife_Cut() {
    const int guide = Knife_Guide;
    shell::playSound("IH19_knifeMOve (1).mp3");
    Knife_Set = 0;
    Knife_Guide = 0;
    Hold_Tool(0);
    switch (guide) {
        case 1:
            Apple_Halved = 1;
            Apple_Half_Left->setPosition(224, 422);
            Apple_Half_Right->setPosition(411, 422);
            Park(Apple);
            Cut_Line[0]->setPosition(411, 421);
            Cut_Marker[0]->setPosition(411, 421);
            Cut_Line[1]->setPosition(223, 424);
            Cut_Marker[1]->setPosition(223, 424);
            Knife_Home_Then_Hold();
            break;
        case 2:
            Cut_Marker[0]->setOpacity(254);
            if (Cut_Marker[1]->getOpacity() == 255) {
                Park(Apple_Half_Right);
                Apple_Piece[2]->setPosition(366, 410);
                Apple_Piece[3]->setPosition(466, 419);
                Knife_Home_Then_Hold();
            } else {
                Apple_Done();
            }
            break;
        case 3:
            Cut_Marker[1]->setOpacity(254);
            if (Cut_Marker[0]->getOpacity() == 255) {
                Park(Apple_Half_Left);
                Apple_Piece[0]->setPosition(270, 414);
                Apple_Piece[1]->setPosition(168, 421);
                Knife_Home_Then_Hold();
            } else {
                Apple_Done();
            }
            break;
        case 4:
            Park(Banana_Plate);
            Tool_Step = -1;
            Banana_Piece[0]->setPosition(262, 404);
            Banana_Piece[1]->setPosition(384, 399);
            Knife->runAction(Sequence::create(MoveTo::create(0.5f, gap(1000, Knife->getPositionY())),
                                              CallFunc::create([this] {
                                                  Celebrate_Tool(Vec2(327, 399));
                                                  Fruit_Bowl_To(gap(449, 197), [this] { Begin_Step(20); });
                                              })));
            break;
        default:
            break;
    }
}

void EatingView::Apple_Done() {
    Tool_Step = -1;
    Celebrate_Tool(Vec2(308, 433));
    Park(Apple_Half_Left);
    Park(Apple_Half_Right);
    const Vec2 at[4] = {{270, 414}, {168, 421}, {366, 410}, {466, 419}};
    for (int k = 0; k < 4; ++k) Apple_Piece[k]->setPosition(at[k]);
    Knife->runAction(Sequence::create(
        MoveTo::create(0.5f, gap(1000, Knife->getPositionY())),
        CallFunc::create([this] { Fruit_Bowl_To(gap(449, 197), [this] { Begin_Step(16); }); })));
}

void EatingView::Fruit_Bowl_To(const Vec2& at, std::function<void()> then) {
    Juice_Bowl_Back->runAction(MoveTo::create(0.5f, at));
    Juice_Bowl_Shadow->runAction(MoveTo::create(0.5f, at));
    Slide(Juice_Bowl_Top, at, 0, std::move(then));
}

// ---------------------------------------------------------------- the fruit bowl

void EatingView::Piece_In_Bowl(int k) {
    shell::playSound("item_back_to_place_2.mp3");
    Park(Drag_Probe);
    Park(Apple_Piece[k]);
    Apple_Piece[k]->setOpacity(253);
    Bowl_Fruit[k]->setVisible(true);
    for (int i = 0; i < 4; ++i)
        if (!Bowl_Fruit[i]->isVisible()) {
            Tool_Step = 16;
            return;
        }
    // All four quarters in: the bowl leaves and the banana comes onto the board.
    Tool_Step = -1;
    Fruit_Bowl_To(gap(1000, 197), [this] {
        Knife->setPosition(gap(1000, 155));
        Slide(Banana_Plate, Vec2(316, 403), 0, [this] { Begin_Step(17); });
    });
}

void EatingView::Plate_Tap() {
    Banana_Plate->setVisible(false);
    Banana->setPosition(331, 528);
    Begin_Step(18);
}

void EatingView::Peel_Banana() {
    Banana_Plate->setVisible(false);
    Banana->setPosition(331, 528);
    if (Banana_Stage >= 5) return;
    ++Banana_Stage;
    if (Banana_Stage < 5) {
        HandMoveCall();
        Banana->setTexture("Banana_open_" + std::to_string(Banana_Stage) + ".png");
        return;
    }
    // Peeled: the banana lies on the board, the empty skin goes and the knife comes.
    Banana_Plate->setTexture("openbanana.png");
    Banana_Plate->setVisible(true);
    Banana->setTexture("Banana_open_5.png");
    Banana->runAction(
        Sequence::create(MoveTo::create(0.5f, gap(1000, Banana->getPositionY())), CallFunc::create([this] {
                             Slide(Knife, gap(421, 155), 0, [this] {
                                 Cut_Marker[0]->setPosition(325, 386);
                                 Cut_Line[0]->setPosition(324, 391);
                                 Begin_Step(19);
                             });
                         })));
}

void EatingView::Slice_In_Bowl(int k) {
    shell::playSound("item_back_to_place_2.mp3");
    Tool_Step = 20;
    Park(Drag_Probe);
    Park(Banana_Piece[k]);
    Banana_Piece[k]->setOpacity(253);
    Bowl_Fruit[4 + k]->setVisible(true);
    if (!Bowl_Fruit[4]->isVisible() || !Bowl_Fruit[5]->isVisible()) return;
    // Both slices in: the bowl comes in front of the baby and the blender arrives.
    Tool_Step = -1;
    Fruit_Bowl_To(Vec2(331, 434), [this] {
        Slide(Blender, gap(535, 507), 0);
        Slide(Blender_Cover, gap(535, 507), 0, [this] { Begin_Step(21); });
    });
}

void EatingView::Blender_On_Bowl() {
    shell::playSound("item_back_to_place_2.mp3");
    Blender->setPosition(329, 830);
    Blender_Cover->setPosition(329, 830);
    reorderChild(Juice_Bowl_Back, 10);
    reorderChild(Fruit_Mix, 10);
    reorderChild(Blender, 10);
    reorderChild(Blender_Cover, 10);
    reorderChild(Juice_Bowl_Top, 11);
    Begin_Step(22);
}

void EatingView::Blend() {
    Tool_Step = -22;
    Blender_Cover->setTexture("Use_Blender_on.png");
    shell::playSound("machine_button.mp3");
    for (int k = 0; k < 6; ++k)
        Bowl_Fruit[k]->runAction(RepeatForever::create(
            Sequence::create(RotateBy::create(0.2f, -kWhirl[k]), RotateBy::create(0.2f, kWhirl[k]))));
    playLooped("Blending_Start.mp3");
    After(3.0f, [this] {
        Fruit_Mix->setPosition(331, 473);
        Fruit_Mix->setOpacity(255);
        for (Sprite* f : Bowl_Fruit) {
            f->stopAllActions();
            f->setVisible(false);
        }
    });
    After(7.0f, [this] { Blending_Done(); });
}

void EatingView::Blending_Done() {
    stopAllSounds();
    shell::playSound("Blending_End.mp3");
    Spoon->setPosition(gap(1000, 240));
    Celebrate_Tool(Vec2(331, 509));
    Blender->setPositionY(Blender->getPositionY() + 100);
    Blender_Cover->setTexture("Use_Blender_off.png");
    Blender_Cover->setPositionY(Blender_Cover->getPositionY() + 100);
    Slide(Blender, gap(1000, Blender->getPositionY()), 0);
    Slide(Blender_Cover, gap(1000, Blender_Cover->getPositionY()), 0);
    Slide(Spoon, gap(507, 240), 1.0f, [this] {
        // The fruit course's feeding.
        Target_Marker->setOpacity(0);
        Spoon_Food->setVisible(false);
        Spoon_Food->setScale(1.0f);
        Food_Course = 1;
        Mouth_Marker->setPosition(331, 655);
        Bite_Count = 0;
        Begin_Step(13);
    });
}
