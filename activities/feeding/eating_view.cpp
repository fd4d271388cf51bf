/*
 * Plays a meal as a chain of steps in two courses: an egg bowl that is baked and cooled, then
 * blended fruit. init builds the nodes, most of them out of view, and declares a table of tool
 * rows that tie a step to what is touched, where it counts and a callback. Such a callback
 * typically blocks input with Busy_Step, runs the animations and calls Begin_Step from the last
 * one's completion. Both courses share the feeding and towel code, with Food_Course telling them
 * apart. Some progress lives in members such as Oven_Power and Knife_Guide, some in the opacity of
 * markers and smears.
 */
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

// Counts from `from` to `to` in either direction, both ends included: doorFrames(2, 7) names doors
// 2, 3, 4, 5, 6, 7 and doorFrames(6, 1) names 6, 5, 4, 3, 2, 1. The callers leave out the picture
// the door already shows, 1 when shut and 7 when open. Equal ends give a single name.
std::vector<std::string> doorFrames(int from, int to) {
    std::vector<std::string> out;
    for (int k = from; from <= to ? k <= to : k >= to; k += from <= to ? 1 : -1)
        out.push_back("Eating_Oven_Door_" + std::to_string(k) + ".png");
    return out;
}

// A counter kept in a node's opacity steps down by `by`, wrapping as an 8-bit value does.
uint8_t stepDown(const Node* n, int by) {
    // The mask makes the wrap explicit: 255 less 5 is 250, but 0 less 5 is 251. Callers have to
    // stop at 0 themselves, as the `counts` conditions of the stirring and towel rows do, and `by`
    // must divide the starting value or the count steps over 0.
    return uint8_t((n->getOpacity() - by) & 0xff);
}

void addPercent(ProgressTimer* bar, double by) {
    bar->setPercentage(float(double(bar->getPercentage()) + by));
}

// Keeps no handle to the loop it starts, so the oven, fan and blender sounds end through
// stopAllSounds. A loop added here needs such a stop on its way out, or it plays on into the next
// steps.
void playLooped(const char* file) {
    SimpleAudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

// Ends one-shot effects along with the loops. A sound meant to be heard at the same moment has to
// start after this call, as Blending_Done does with its closing sound.
void stopAllSounds() {
    SimpleAudioEngine::getInstance()->stopAllEffects();
}

// Out of view to the right, at a node's own height.
Vec2 outside(const Node* n) {
    // The height is read when this is called, so a node that should leave higher up must be lifted
    // first: the blender at 830 is raised to 930 and then leaves along 930.
    return gap(1000, n->getPositionY());
}

// The cutting guides: where the knife snaps when its probe meets the guide's marker, and how far
// below the reference height the finger must pull for the cut.
struct Guide {
    // Where the knife's anchor point is put when it snaps; afterwards x stays and only y follows
    // the finger.
    Vec2 snap;
    // The cut comes when reference minus the finger's height exceeds limit. Guide 1 gives 360 -
    // 110, so the finger must get below 250; guide 4 gives 318 - 58, so below 260.
    float reference, limit;
};
// Indexed directly by the guide number: 1 is the whole apple, 2 its right half, 3 its left half
// and 4 the banana. Entry 0 is filler, because Knife_Guide 0 stands for no guide.
const Guide kGuides[5] = {
    {}, {{344, 360}, 360, 110}, {{437, 357}, 357, 84}, {{252, 349}, 349, 75}, {{354, 318}, 318, 58}};

// The rock of each fruit piece in the blender, degrees.
const float kWhirl[6] = {20, 10, 20, 20, 70, 60};

// The egg, the jug, the salt and the spoon are brought to the bowl itself: the marker on it.
const Vec2 kOnTheBowl(327, 430);

}  // namespace

Scene* EatingView::createScene() {
    return Scene_Of<EatingView>();
}

// Order matters here. Courses and the tool table store node pointers as they are at that moment,
// so the Build_ methods and Create_Hit_Sprites have to run before them. A failing Kit_Init ends
// the setup before any node of this scene is built.
bool EatingView::init() {
    if (!Kit_Init(Activity::Feeding)) return false;
    // The stage is also the number of the banana picture on show, and Build_Fruit creates the
    // banana with Banana_open_1.png.
    Banana_Stage = 1;
    Build_Scene();
    Build_Fruit();
    Build_Tools();
    Create_Progress_Gauge();
    Create_Hint_Hand();
    Create_Hit_Sprites(Vec2(319, 576));
    // The mouth, as large as the kit's targets (a small child's spoon has to find it).
    Mouth_Marker = Add("Mouth_Marker", "CloseNormal.png", Vec2(329, 553), 2, -200);
    // A course holds the food that shrinks with each bite, the picture on the spoon, the spoon's
    // resting place once dipped, and the nodes that leave after the last bite. Feeding reads these
    // through course(), so it needs no branch per course.
    Courses[0] = {Bowl_Mix, "Spoon_Eagg.png", Vec2(460, 550), {Bowl_Back, Bowl_Front, Bowl_Mix}};
    Courses[1] = {Fruit_Mix,
                  "Spoon_Eagg1.png",
                  Vec2(468, 574),
                  {Cutting_Board, Juice_Bowl_Shadow, Juice_Bowl_Back, Juice_Bowl_Top, Fruit_Mix}};
    // The rows copy pointers such as Bib_Panel and Target_Marker into their fields; called before
    // those nodes exist, it would store whatever the members held then.
    Declare_Eating_Tools();
    // The kitchen takes no touch at all while the water (the mix), the tray, a bite (the spoonful)
    // or the blender moves.
    Hold_Input_While({Bowl_Mix, Tray_Panel, Spoon_Food, Blender});
    On_The_Baby({Face_Dirt[0], Face_Dirt[1], Face_Dirt[2]});
    // The bib and the tray slide in; the tray's arrival shows the first hint.
    Slide(Bib_Panel, gap(390, 176), 0.5f);
    Slide(Tray_Panel, gap(440, 159), 0.5f, [this] { HandMoveCall(); });
    Embed_Setting_Panel();
    Register_State();
    Start_Squeeze();
    return true;
}

// ---------------------------------------------------------------- nodes

void EatingView::Build_Scene() {
    // Nodes start beyond the left edge (x -327 or -500) or the right (x 1000) and slide in when
    // their step needs them. The background, chair, baby and table are there from the start.
    Background = Add("Background", "EatingView_BG.png", Vec2(Win_Size.width / 2, Win_Size.height / 2), 1, 0);
    Chair = Add("Chair", "Eating_view_Chair.png", Vec2(319, 549), Item_Scale, 1);
    Create_Baby();
    const Vec2 dirt[3] = {{372, 619}, {354, 609}, {296, 618}};
    for (size_t i = 0; i < 3; ++i) {
        Face_Dirt[i] = Add(shell::indexed("Face_Dirt", i), "Use_Face_Dirt_" + std::to_string(i + 1) + ".png",
                           dirt[i], Item_Scale, 1);
        // A smear's opacity is also the dirt left to rub off: 0 is clean, and a bite sets it to
        // 255.
        Face_Dirt[i]->setOpacity(0);
    }
    Table = Add("Table", "Eating_view_Table.png", Vec2(320, 251), Item_Scale, 2);
    Tray_Panel = Add("Tray_Panel", "Panel_try.png", gap(1000, 159), Item_Scale, 2);
    Towel_Panel = Add("Towel_Panel", "panel_tool6.png", gap(1000, 179), Item_Scale, 2);
    Bib_Panel = Add("Bib_Panel", "Panel_food_cloth.png", Vec2(1000, 176), Item_Scale, 10);

    // The bowl is layered by z-order: back 5, contents 7, front 8. The gap at 6 is used by the
    // water stream and the stirring spoon, which therefore show behind the contents but in front
    // of the bowl's back.
    Bowl_Back = Add("Bowl_Back", "Eating_Bowl_Back.png", Vec2(-327, 415), Item_Scale, 5);
    Bowl_Egg = Add("Bowl_Egg", "Eagg_4.png", Vec2(-327, 415), Item_Scale, 7);
    // Scale 0 hides the water until Water_Poured grows it. Its resting place is 37 above the
    // bowl's, 452 against 415, and that offset returns wherever the bowl goes: 553 and 516 in the
    // oven, 379 and 342 on the table.
    Bowl_Mix = Add("Bowl_Mix", "Bowl_Water.png", Vec2(-327, 452), 0, 7);
    Bowl_Salt = Add("Bowl_Salt", "Bowl_Salt.png", Vec2(-327, 483), Item_Scale, 7);
    Bowl_Front = Add("Bowl_Front", "Eating_Bowl_Front.png", Vec2(-327, 415), Item_Scale, 8);
    Steam = Name("Steam", ParticleSystemQuad::create("Egg_Bowl_Particle.plist"));
    Steam->setPosition(279, 263);
    Steam->setVisible(false);
    // As a child of the bowl's front the steam travels with the bowl, and its position is in that
    // picture's own space.
    Bowl_Front->addChild(Steam, 0);

    Oven = Add("Oven", "Eating_Oven.png", Vec2(-500, 481), Item_Scale, 10);
    Oven_Switch = Add("Oven_Switch", "Eating_Oven_PowerOn.png", Vec2(-500, 481), Item_Scale, 10);
    Oven_Door = Add("Oven_Door", "Eating_Oven_Door_1.png", Vec2(-500, 481), Item_Scale, 10);
    Oven_Bar = Name("Oven_Bar", ProgressTimer::create(Sprite::create("Ovan_progressbar.png")));
    Oven_Bar->setType(ProgressTimer::Type::BAR);
    // A change rate of (0, 1) with the midpoint's y at 0 makes the bar grow in height only, from
    // its bottom edge upwards.
    Oven_Bar->setBarChangeRate(Vec2(0, 1));
    Oven_Bar->setMidpoint(Vec2(1, 0));
    Oven_Bar->setPercentage(0);
    Oven_Bar->setPosition(-500, 481);
    Oven_Bar->setScale(Item_Scale);
    addChild(Oven_Bar, 10);

    Fan = Add("Fan", "Eating_Fan_1.png", Vec2(1000, 550), Item_Scale, 2);
    Fan_Switch = Add("Fan_Switch", "Eating_Fan_on.png", Vec2(1000, 550), Item_Scale, 2);
    Fan_Air = Name("Fan_Air", ParticleSystemQuad::create("Fan_Air.plist"));
    Fan_Air->setPosition(466, 627);
    Fan_Air->setScale(Item_Scale);
    Fan_Air->setVisible(false);
    addChild(Fan_Air, 2);
}

// Pieces that appear only after a cut are created at kParkingPoint and get their real place from
// Knife_Cut or Apple_Done. The board, fruit and plate share z-order 4 and so are drawn in the
// order they are added, with the board undermost.
void EatingView::Build_Fruit() {
    Cutting_Board = Add("Cutting_Board", "Cutting_Bord.png", Vec2(-500, 381), Item_Scale, 4);
    Apple = Add("Apple", "Cutting_Apple_part1.png", Vec2(-500, 422), Item_Scale, 4);
    Apple_Half_Left = Add("Apple_Half_Left", "Cutting_Apple_part2.png", kParkingPoint, Item_Scale, 4);
    Apple_Half_Right = Add("Apple_Half_Right", "Cutting_Apple_part3.png", kParkingPoint, Item_Scale, 4);
    const char* quarter[4] = {"Cutting_Apple_part4.png", "Cutting_Apple_part5.png", "Cutting_Apple_part4.png",
                              "Cutting_Apple_part5.png"};
    for (size_t k = 0; k < 4; ++k) {
        Apple_Piece[k] = Add(shell::indexed("Apple_Piece", k), quarter[k], kParkingPoint, Item_Scale, 4);
        // Two pictures serve four quarters: 0 and 1 are the left half's, 2 and 3 the same pictures
        // mirrored for the right half.
        Apple_Piece[k]->setFlippedX(k >= 2);
    }
    for (size_t k = 0; k < 2; ++k)
        Cut_Line[k] = Add(shell::indexed("Cut_Line", k), "Cutting_Line.png", kParkingPoint, Item_Scale, 4);
    Banana_Plate = Add("Banana_Plate", "Plate_banana.png", Vec2(-500, 403), Item_Scale, 4);
    Banana = Add("Banana", "Banana_open_1.png", kParkingPoint, Item_Scale, 4);
    for (size_t k = 0; k < 2; ++k) {
        Banana_Piece[k] = Add(shell::indexed("Banana_Piece", k),
                              "cut_banana_" + std::to_string(k + 1) + ".png", kParkingPoint, Item_Scale, 4);
        // A guide's marker as large as the kit's targets, over its cutting line.
        Cut_Marker[k] = Add(shell::indexed("Cut_Marker", k), "CloseNormal.png", kParkingPoint, 2, -200);
    }
    Knife = Add("Knife", "Cutting_Knife.png", gap(1000, 155), Item_Scale, 10);
    // Positions given to the knife refer to this anchor near its right end, so the blade reaches
    // out to the left of the point that follows the finger.
    Knife->setAnchorPoint(Vec2(0.8f, 0.3f));

    Juice_Bowl_Shadow = Add("Juice_Bowl_Shadow", "juice_bowl_shadow.png", gap(1000, 197), Item_Scale, 10);
    Juice_Bowl_Back = Add("Juice_Bowl_Back", "juice_bowl_back.png", gap(1000, 197), Item_Scale, 10);
    // The slices' own pictures carry each slice where it lay in the whole banana: in the bowl they
    // are drawn about their centres, to lie inside the glass.
    const char* copy[6] = {"Cutting_Apple_part4.png", "Cutting_Apple_part5.png", "Cutting_Apple_part4.png",
                           "Cutting_Apple_part5.png", "bowl_banana_1.png",       "bowl_banana_2.png"};
    const Vec2 inBowl[6] = {{126.11f, 178.79f}, {372.15f, 158.87f}, {308.15f, 181.63f},
                            {194.38f, 174.52f}, {389.22f, 281.19f}, {171.62f, 247.05f}};
    for (size_t k = 0; k < 6; ++k) {
        // These copies are children of the bowl's back, so they slide along with it. Index 0 to 3
        // are the apple quarters and 4 and 5 the banana slices; their visibility records what has
        // been dropped in.
        Bowl_Fruit[k] = Add(shell::indexed("Bowl_Fruit", k), copy[k], inBowl[k], 1, 0, Juice_Bowl_Back);
        Bowl_Fruit[k]->setFlippedX(k < 2);
        Bowl_Fruit[k]->setVisible(false);
    }
    // Added between the glass's back and top at the same z-order, so the blended fruit is drawn
    // inside the glass. Opacity 0 keeps it unseen until Blend shows it.
    Fruit_Mix = Add("Fruit_Mix", "Fruit_Bowl_Mix.png", kParkingPoint, Item_Scale, 10);
    Fruit_Mix->setOpacity(0);
    Juice_Bowl_Top = Add("Juice_Bowl_Top", "juice_bowl_top.png", gap(1000, 197), Item_Scale, 10);
    Blender = Add("Blender", "Use_Blender.png", gap(1000, 507), Item_Scale, 10);
    Blender->setAnchorPoint(Vec2(0.5f, 0.8f));
    Blender_Cover = Add("Blender_Cover", "Use_Blender_off.png", gap(1000, 507), Item_Scale, 10);
    Blender_Cover->setAnchorPoint(Vec2(0.5f, 0.8f));
}

void EatingView::Build_Tools() {
    Egg_Tool = Add("Egg_Tool", "Eagg_1.png", Vec2(1000, 199), 0.4f, 10);
    Jug = Add("Jug", "Use_Water_Jug_1.png", gap(1000, 279), Item_Scale, 10);
    Jug->setAnchorPoint(Vec2(1.0f, 0.8f));
    Jug_Pour = Add("Jug_Pour", "Use_Water_Jug_5.png", kParkingPoint, Item_Scale, 6);
    // The same anchor as the jug's, so putting both at (629, 763) lines the stream up with the
    // tilted jug.
    Jug_Pour->setAnchorPoint(Vec2(1.0f, 0.8f));
    Salt_Tool = Add("Salt_Tool", "Use_Salt_1.png", gap(1000, 179), Item_Scale, 10);
    Salt_Tool->setAnchorPoint(Vec2(0.8f, 0.5f));
    Spoon = Add("Spoon", "Eating_Use_Spoon.png", gap(1000, 240), Item_Scale, 10);
    Spoon->setAnchorPoint(Vec2(0.9f, 0.9f));
    // A child of the spoon: it follows the spoon without moves of its own, and its scale is
    // relative to the spoon's, which is why 1 is its full size.
    Spoon_Food = Add("Spoon_Food", "Spoon_Eagg.png", Vec2(69, 54), 1, 10, Spoon);
    Spoon_Food->setVisible(false);
    Towel = Add("Towel", "Daycare_Use_Tool6.png", kParkingPoint, Item_Scale, 10);
}

void EatingView::Register_State() {
    // These are the counters and flags kept in members. Progress held in opacities, such as the
    // stirring count, the dipped spoon and the guides already cut, does not appear in this list.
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
}

// ---------------------------------------------------------------- the tool table

void EatingView::Declare_Eating_Tools() {
    const float g = Max_Gap_WIDTH;
    // Builds a condition that compares the marker's opacity at the time it is asked, not at the
    // time the table is built. Feeding uses it with 0 for an empty spoon and 1 for a dipped one.
    auto markerAt = [this](uint8_t opacity) {
        return [this, opacity] { return Target_Marker->getOpacity() == opacity; };
    };
    // Let go on the table, a piece stays where it lies, in hand; one piece at a time.
    auto piece = [this](Step step, Step held, Tool tool, Sprite* node, std::function<void()> done, Vec2 aim) {
        // Serves the apple quarters and the banana slices. Raising the picked piece to 11 draws it
        // over the glass, whose layers are at 10, while it is carried.
        return ToolDef{.step = step,
                       .tool = tool,
                       .icon = node,
                       .mark = Mark::Opacity,
                       .picked = [this, node] { reorderChild(node, 11); },
                       .heldStep = held,
                       .inHand = node,
                       .zone = Vec2(449, 251),
                       .done = std::move(done),
                       .keepsOnRelease = true,
                       .hint = Hint::aimAt(aim)};
    };
    auto knife = [this](Step step, Tool tool) {
        // Free, the knife follows the finger with its probe 30 left of and 110 above it; once its
        // probe meets a guide's marker it snaps onto the guide and then only moves up and down
        // (Knife_On_Guide), and a pull far enough down cuts. It stays in hand throughout: a cut
        // ends it (Knife_Cut).
        ToolDef r{.step = step,
                  .tool = tool,
                  .icon = Knife,
                  .inHand = Knife,
                  .probe = {-30, 110},
                  .guide = [this](const Vec2& p) { return Knife_On_Guide(p); },
                  .target = Cut_Marker[0],
                  .finished = [] { return false; },
                  .keepsOnRelease = true,
                  .liveHint = [this] { return Knife_Hint(); }};
        if (tool == Tool::Apple_Knife) {
            // Apple_Halved is read at each call, so one row covers two cuts on the first marker:
            // guide 1 while the apple is whole, guide 2 once that marker has moved to the right
            // half.
            r.counts = [this] { return Knife_Can_Set(Apple_Halved ? 2 : 1); };
            r.done = [this] { Set_Knife(Apple_Halved ? 2 : 1); };
            // The second marker belongs to the left half alone and is refused until the apple has
            // been halved, so the two halves can then be cut in either order.
            r.orTargets = {{Cut_Marker[1], [this] { return Knife_Can_Set(3); }, [this] { Set_Knife(3); }}};
        } else {
            r.counts = [this] { return Knife_Can_Set(4); };
            r.done = [this] { Set_Knife(4); };
        }
        return r;
    };
    auto drop = [](Step step, Tool tool, Sprite* node, Vec2 probe, std::function<void()> done, Vec2 home,
                   Hint hint) {
        return ToolDef{.step = step,
                       .tool = tool,
                       .icon = node,
                       .mark = Mark::Opacity,
                       .inHand = node,
                       .probe = probe,
                       .zone = kOnTheBowl,
                       .done = std::move(done),
                       .home = home,
                       .hint = hint};
    };

    std::vector<ToolDef> rows = {
        // Step 0, the bib: taken where it lies (it jumps to the finger with the first move).
        {.step = Step::Bib,
         .tool = Tool::Bib,
         .icon = Bib_Panel,
         .mark = Mark::Opacity,
         .pickMoves = false,
         .inHand = Bib_Panel,
         .target = Mouth_Marker,
         .done = [this] { Bib_On(); },
         .home = gap(390, 176),
         .hint = Hint::between(gap(407.8f, 144.2f), {331.8f, 538.2f})},
        drop(Step::Egg, Tool::Egg, Egg_Tool, {}, [this] { Egg_Cracked(); }, gap(369, 199), {}),
        // The jug's probe is its spout, 150 left of the finger.
        drop(
            Step::Water, Tool::Jug, Jug, {-150, 0}, [this] { Water_Poured(); }, gap(532, 279),
            Hint::takenAt(gap(391.8f, 342.2f))),
        drop(
            Step::Salt, Tool::Salt, Salt_Tool, {-20, 30}, [this] { Salt_Shaken(); }, gap(380, 179),
            Hint::takenAt(gap(380.8f, 271.2f))),
        drop(
            Step::Spoon_In_Bowl, Tool::Spoon, Spoon, {-140, -40}, [this] { Spoon_In_Bowl(); }, gap(507, 240),
            Hint::takenAt(gap(471.8f, 224.2f))),
        // Step 5, stirring: any drag moves the spoon, held inside the bowl; every move whose probe
        // meets Target_Marker counts its opacity down by 5.
        {.step = Step::Stirring,
         .probe = {-140, -40},
         .guide =
             [this](const Vec2& p) {
                 // Placing the spoon does not use up the move. Returning false lets the probe
                 // still be tested against the marker, and Stir_Hit depends on that test;
                 // Knife_On_Guide returns true on a guide to prevent it.
                 Stir_Spoon(p);
                 return false;
             },
         .zone = Vec2(329, 483),
         .counts = [this] { return Target_Marker->getOpacity() != 0; },
         .done = [this] { Stir_Hit(); },
         .releaseHint = false},
        // Step 6: the oven door opens on a touch on Target_Marker or anywhere on the door.
        {.step = Step::Door_Open,
         .icon = Target_Marker,
         .area = Rect(40 - g, 375, 335 - g, 290),
         .zone = gapLeft(197, 516),
         .done = [this] { Open_Door(); },
         .hint = Hint::aimAt({207.8f, 497.2f})},
        {.step = Step::Bowl_In,
         .tool = Tool::Bowl_In,
         .icon = Bowl_Front,
         .mark = Mark::Opacity,
         .picked =
             [this] {
                 // Raised in the order back, mix, front, the three share z-order 10 yet keep the
                 // mix between the bowl's two pictures, and they are drawn over the oven. The
                 // loose egg and salt need no lifting, having been hidden by the first stir.
                 for (Node* n : {Bowl_Back, Bowl_Mix, Bowl_Front}) reorderChild(n, 10);
             },
         .inHand = Bowl_Front,
         .moreInHand = {Bowl_Back},
         .linked = {{Bowl_Mix, Vec2(0, 37)}},
         .done = [this] { Bowl_In_Oven(); },
         .home = gap(466, 193),
         .hint = Hint::between(gap(351.8f, 282.2f), {179.8f, 493.2f})},
        // The hot bowl comes out in front of the open door and steams from now on.
        {.step = Step::Bowl_Out,
         .tool = Tool::Bowl_Out,
         .icon = Bowl_Back,
         .mark = Mark::Opacity,
         .picked =
             [this] {
                 for (Node* n : {Bowl_Back, Bowl_Mix, Bowl_Front}) reorderChild(n, 10);
                 // Close_Door left the door at 11, above the bowl's 10. At 9 the bowl passes in
                 // front of it, until Bowl_Out_Of_Oven lifts the door back to 11 for closing.
                 reorderChild(Oven_Door, 9);
                 Steam->setVisible(true);
             },
         .inHand = Bowl_Back,
         .moreInHand = {Bowl_Front},
         .linked = {{Bowl_Mix, Vec2(0, 37)}},
         .zone = gap(466, 193),
         .done = [this] { Bowl_Out_Of_Oven(); },
         .home = gapLeft(194, 516),
         .hint = Hint::takenAt(gap(222.8f, 509.2f))},
        {.step = Step::Door_Shut,
         .icon = Target_Marker,
         .area = Rect(126 - g, 277, 258 - g, 127),
         .zone = gapLeft(272, 344),
         .done = [this] { Close_Door(); },
         .hint = Hint::aimAt({260.8f, 350.2f})},
        {.step = Step::Oven_Switch,
         .icon = Target_Marker,
         .pickSound = false,
         .zone = Vec2(430, 622),
         .done = [this] { Oven_Switch_Tap(); },
         .hint = Hint::aimAt({421.8f, 627.2f})},
        {.step = Step::Fan,
         .icon = Target_Marker,
         .pickSound = false,
         .zone = gap(470, 439),
         .done = [this] { Fan_Switch_Tap(); },
         .hint = Hint::aimAt(gap(467.8f, 428.2f))},
        // Step 13, feeding: dip the empty spoon in the food (Target_Marker's opacity 0 -> 1; 0
        // when the step begins, in both courses), then carry it to the mouth. Let go, it goes back
        // to its place: home empty, in the bowl dipped.
        {.step = Step::Feeding,
         .tool = Tool::Feeding_Spoon,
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
             [this] {
                 // Asked afresh each time, since one row covers both halves of the task: an empty
                 // spoon is taken from its place at the right, a dipped one from the bowl.
                 return Hint::takenAt(Target_Marker->getOpacity() == 0 ? gap(496.8f, 229.2f)
                                                                       : Vec2(433.8f, 531.2f));
             }},
        // Step 14, the towel: the pick brings the progress bar in; each smear is rubbed away on
        // the moves that meet it, all three on one move.
        {.step = Step::Towel,
         .tool = Tool::Towel,
         .icon = Towel_Panel,
         .mark = Mark::Visible,
         .picked = [this] { Start_Gauge(); },
         .inHand = Towel,
         .target = Face_Dirt[0],
         .counts = [this] { return Face_Dirt[0]->getOpacity() != 0; },
         .orTargets = {{Face_Dirt[1], [this] { return Face_Dirt[1]->getOpacity() != 0; },
                        [this] { Rub_Smear(1); }},
                       {Face_Dirt[2], [this] { return Face_Dirt[2]->getOpacity() != 0; },
                        [this] { Rub_Smear(2); }}},
         .everyTarget = true,
         .done = [this] { Rub_Smear(0); },
         .finished =
             [this] {
                 // One smear left at any opacity keeps the towel in use. Bite_Eaten has shown all
                 // three by now, since it sets one after each of the first three of five bites.
                 for (const Sprite* d : Face_Dirt)
                     if (d->getOpacity() != 0) return false;
                 return true;
             },
         .finish = [this] { Face_Clean(); },
         .home = gap(395, 201),
         .hint = Hint::between(gap(391.8f, 196.2f), {351.8f, 610.2f})},
        knife(Step::Apple_Cut, Tool::Apple_Knife),
    };
    // k is captured by value, giving each row its own number; Piece_In_Bowl uses it for both the
    // piece and its copy in the bowl.
    for (size_t k = 0; k < 4; ++k)
        rows.push_back(piece(
            Step::Quarters, Step::Quarter_In_Hand, Tool::Quarter, Apple_Piece[k],
            [this, k] { Piece_In_Bowl(int(k)); }, Vec2(455.8f, 251.2f)));
    std::vector<ToolDef> banana = {
        {.step = Step::Banana_Plate,
         .icon = Banana_Plate,
         .mark = Mark::Visible,
         .pickSound = false,
         .done = [this] { Plate_Tap(); },
         .hint = Hint::aimAt({329.8f, 391.2f})},
        {.step = Step::Peel,
         .icon = Banana,
         .when = [this] { return !Banana_Plate->isVisible(); },
         .done = [this] { Peel_Banana(); },
         .hint = Hint::aimAt({353.8f, 529.2f})},
        knife(Step::Banana_Cut, Tool::Banana_Knife),
    };
    // The rows are moved, not copied, so `banana` holds only emptied entries after this loop. The
    // same goes for `blender` below.
    for (auto& r : banana) rows.push_back(std::move(r));
    for (size_t k = 0; k < 2; ++k)
        rows.push_back(piece(
            Step::Slices, Step::Slice_In_Hand, Tool::Slice, Banana_Piece[k],
            [this, k] { Slice_In_Bowl(int(k)); }, Vec2(457.8f, 253.2f)));
    std::vector<ToolDef> blender = {
        // The blender's probe is its blade, 350 below the finger; let go, it flies back in 0.5 s.
        {.step = Step::Blender_On,
         .tool = Tool::Blender,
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
         .hint = Hint::takenAt({520.8f, 470.2f})},
        {.step = Step::Blending,
         .icon = Target_Marker,
         .pickSound = false,
         .zone = Vec2(331, 858),
         .done = [this] { Blend(); },
         .hint = Hint::aimAt({332.8f, 866.2f})},
    };
    for (auto& r : blender) rows.push_back(std::move(r));
    Declare_Tools(std::move(rows));
}

// ---------------------------------------------------------------- the egg bowl

void EatingView::Bib_On() {
    // No row of the table is for Step::Busy, so no tool answers until a later Begin_Step. The
    // nested callbacks below must reach theirs, or the scene stays locked.
    Busy_Step(Step::Busy);
    Baby->setAttachment("Food_eat", "Food_eat");
    Park(Bib_Panel);
    shell::playSound("item_back_to_place_2.mp3");
    Celebrate_Tool(Vec2(331, 567));
    // The tray goes for the bowl and comes back with the egg.
    Slide(Tray_Panel, gap(1000, 159), 0, [this] {
        // Parallel slides carry the continuation on the last one only. Both bowl parts get the
        // same arguments, so the egg follows once, when the whole bowl has arrived.
        Slide(Bowl_Back, Vec2(327, 415), 0.5f);
        Slide(Bowl_Front, Vec2(327, 415), 0.5f, [this] {
            Slide(Egg_Tool, gap(369, 199), 0.5f);
            Slide(Tray_Panel, gap(440, 159), 0.5f, [this] { Begin_Step(Step::Egg); });
        });
    });
}

void EatingView::Egg_Cracked() {
    Busy_Step(Step::Busy);
    shell::playSound("item_back_to_place_2.mp3");
    Slide(Tray_Panel, gap(1000, 159), 0);
    // The egg is put over the bowl at once, wherever the finger let go, because the jump and the
    // two cracking pictures are laid out for this spot.
    Egg_Tool->setPosition(316, 570);
    Egg_Tool->runAction(Sequence::create(
        JumpTo::create(0.5f, Vec2(316, 650), 30, 1), CallFunc::create([this] {
            Egg_Tool->setTexture("Eagg_2.png");
            shell::playSound("ice_break_04.mp3");
        }),
        DelayTime::create(0.05f), CallFunc::create([this] { Egg_Tool->setTexture("Eagg_3.png"); }),
        DelayTime::create(0.2f), CallFunc::create([this] {
            Park(Egg_Tool);
            // The egg falls into the bowl.
            Bowl_Egg->setPosition(327, 652);
            // Set to (327, 652) just before, the egg pictured for the bowl takes over near the
            // height where the shell vanished and drops to the bowl's own position.
            Slide(Bowl_Egg, Vec2(327, 415), 0, [this] {
                Celebrate_Tool(Vec2(325, 480));
                Slide(Jug, gap(532, 279), 0.5f, [this] { Begin_Step(Step::Water); });
            });
        })));
}

void EatingView::Water_Poured() {
    Busy_Step(Step::Busy);
    Jug->setPosition(629, 763);
    // Two sequences run side by side from here, the jug's tilting and the water's rise. The
    // water's sequence is the one that finishes the step: its end parks the stream, tilts the jug
    // back and sends it away.
    Jug->runAction(Sequence::create(
        Frames({"Use_Water_Jug_2.png", "Use_Water_Jug_3.png"}, 0.2f), CallFunc::create([this] {
            shell::playSound("ice_break_04.mp3");
            Jug_Pour->setPosition(629, 763);
            // The water has waited at x -327 until now. It has to be here before the 0.6 s delay
            // below runs out, because the move to (327, 452) starts from wherever the node then
            // stands.
            Bowl_Mix->setPosition(327, 445);
            Jug_Pour->runAction(
                Frames({"Use_Water_Jug_5.png", "Use_Water_Jug_6.png", "Use_Water_Jug_7.png"}, 0.2f));
        })));
    // The water fills the bowl (the input is held while it does).
    Bowl_Mix->runAction(Sequence::create(
        DelayTime::create(0.6f),
        Spawn::create(ScaleTo::create(2.0f, Item_Scale), MoveTo::create(2.0f, Vec2(327, 452))),
        CallFunc::create([this] {
            Park(Jug_Pour);
            Jug->runAction(Sequence::create(
                Frames({"Use_Water_Jug_2.png", "Use_Water_Jug_1.png"}, 0.2f), CallFunc::create([this] {
                    Slide(Jug, gap(1000, 763), 0, [this] {
                        Celebrate_Tool(Vec2(325, 480));
                        Slide(Salt_Tool, gap(380, 179), 0.5f, [this] { Begin_Step(Step::Salt); });
                    });
                })));
        })));
}

void EatingView::Salt_Shaken() {
    Busy_Step(Step::Busy);
    Salt_Tool->setPosition(539, 629);
    // The second move undoes the first, so four rounds of 0.4 s leave the salt where it began.
    // Each round lets fall its own grains and sound; the salt in the bowl is simply put in the
    // same place again.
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
    // Started beside the shaking rather than after it, so the salt's way out and the spoon's way
    // in are matched only by their times. Lengthening the shake calls for a look at the 3.0 here.
    Slide(Spoon, gap(507, 240), 3.0f, [this] { Begin_Step(Step::Spoon_In_Bowl); });
}

void EatingView::Spoon_In_Bowl() {
    shell::playSound("item_back_to_place_2.mp3");
    // Between the bowl's back at 5 and its contents at 7, so the egg and water cover the tip of
    // the spoon.
    reorderChild(Spoon, 6);
    Spoon->setPosition(513, 516);
    Begin_Step(Step::Stirring);
    Start_Gauge();
}

void EatingView::Stir_Spoon(const Vec2& p) {
    // The spoon stays in the bowl however far the finger goes; the probe follows the finger.
    Spoon->setPosition(p);
    // Holds the spoon's anchor to x 383 to 535 and y 504 to 535. A finger at (600, 450) leaves the
    // spoon at (535, 504), while the probe is still taken from the finger.
    if (Spoon->getPositionX() > 535) Spoon->setPositionX(535);
    if (Spoon->getPositionX() < 383) Spoon->setPositionX(383);
    if (Spoon->getPositionY() < 504) Spoon->setPositionY(504);
    if (Spoon->getPositionY() > 535) Spoon->setPositionY(535);
}

// Runs once for each move whose probe meets the marker. The marker's opacity is the stir counter:
// from 255 in steps of 5 it takes 51 hits to reach 0, and the 51st ends the step.
void EatingView::Stir_Hit() {
    Hide_Hint_Hand();
    Bowl_Salt->setVisible(false);
    Bowl_Egg->setVisible(false);
    Target_Marker->setOpacity(stepDown(Target_Marker, 5));
    addPercent(Progress_Bar, 1.9);
    // The cases match exact values, so they depend on the step of 5. From 255 the mix changes at
    // hits 2, 11, 21 and 41. A step of 10 would pass from 205 to 195, missing 200, and would never
    // land on 0 either.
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
    Busy_Step(Step::Busy);
    Celebrate_Tool(Vec2(325, 480));
    // Lifted before outside() reads its height, so the spoon clears the bowl and leaves along the
    // raised line: from 504 it goes out at 604.
    Spoon->setPositionY(Spoon->getPositionY() + 100);
    Slide(Spoon, outside(Spoon), 0.5f, [this] {
        Slide(Bowl_Back, gap(466, 193), 0.5f);
        Slide(Bowl_Mix, gap(466, 230), 0.5f);
        Slide(Bowl_Front, gap(466, 193), 0.5f, [this] {
            Slide(Oven, gapLeft(249, 481), 0.5f);
            Slide(Oven_Door, gapLeft(249, 481), 0.5f);
            Slide(Oven_Switch, gapLeft(249, 481), 0.5f, [this] { Begin_Step(Step::Door_Open); });
        });
    });
}

// ---------------------------------------------------------------- the oven and the fan

void EatingView::Open_Door() {
    // Used for both openings. Door_Opening has no row in the table, so further touches on the door
    // do nothing until the frames have run.
    Busy_Step(Step::Door_Opening);
    Oven_Door->runAction(Sequence::create(Frames(doorFrames(2, 7), 0.2f), CallFunc::create([this] {
                                              Celebrate_Tool(Oven->getPosition());
                                              // Baked and switched off: the bowl comes out.
                                              Begin_Step(Oven_Power == 2 ? Step::Bowl_Out : Step::Bowl_In);
                                          })));
}

void EatingView::Bowl_In_Oven() {
    shell::playSound("item_back_to_place_2.mp3");
    Busy_Step(Step::Busy);
    Bowl_Back->setPosition(gapLeft(194, 516));
    Bowl_Front->setPosition(gapLeft(194, 516));
    // 37 above the bowl's 516, the offset the mix keeps everywhere.
    Bowl_Mix->setPosition(gapLeft(194, 553));
    Celebrate_Tool(gapLeft(194, 516));
    After(0.2f, [this] { Begin_Step(Step::Door_Shut); });
}

void EatingView::Close_Door() {
    // The bowl was raised to 10 when picked up and would be drawn over the door; at 11 the closing
    // door covers it.
    reorderChild(Oven_Door, 11);
    Busy_Step(Step::Door_Shutting);
    Oven_Bar->setPosition(gapLeft(249, 481));
    Oven_Door->runAction(Sequence::create(Frames(doorFrames(6, 1), 0.2f), CallFunc::create([this] {
                                              Begin_Step(Step::Oven_Switch);
                                              Celebrate_Tool(Oven->getPosition());
                                          })));
}

void EatingView::Oven_Switch_Tap() {
    shell::playSound("machine_button.mp3");
    Busy_Step(Step::Switching);
    // Oven_Power goes 0, 1, 2: not yet baked, switched on, switched off after baking. The first
    // tap falls through to start the bake; the second finds 1 and comes in here.
    if (Oven_Power != 0) {
        // Baked: switching off ends the oven's hum (and every other sound still playing).
        stopAllSounds();
        Oven_Power = 2;
        Oven_Switch->setTexture("Eating_Oven_PowerOn.png");
        Begin_Step(Step::Door_Open, StepHint::Later);
        // Placed after Begin_Step so that this position has the last word for the marker. The hint
        // was put off with StepHint::Later and is asked for only once the marker stands here.
        Target_Marker->setPosition(gapLeft(226, 489));
        HandMoveCall();
        return;
    }
    Oven_Switch->setTexture("Ovan_Swich_off.png");
    Oven_Power = 1;
    playLooped("ovan_running.mp3");
    Oven_Bar->runAction(Sequence::create(ProgressFromTo::create(5, 0, 100), CallFunc::create([this] {
                                             shell::playSound("oven_ready.mp3");
                                             Celebrate_Tool(Oven->getPosition());
                                             // Baking takes 5 s, during which Switching has no row
                                             // and the switch is dead. Going back to the same step
                                             // makes it live again, now for switching off;
                                             // Oven_Power stays 1 until that tap.
                                             if (Oven_Power == 1) Begin_Step(Step::Oven_Switch);
                                         })));
}

void EatingView::Bowl_Out_Of_Oven() {
    shell::playSound("item_back_to_place_2.mp3");
    Busy_Step(Step::Busy);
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
    Slide(Bowl_Front, Vec2(207, 342), 1.5f, [this] {
        Slide(Fan, gap(517, 550), 0.5f);
        Slide(Fan_Switch, gap(517, 550), 0.5f, [this] { Begin_Step(Step::Fan); });
    });
}

void EatingView::Fan_Switch_Tap() {
    shell::playSound("machine_button.mp3");
    Busy_Step(Step::Fan_Switching);
    // Fan_State goes 0, 1, 2: not yet used, bowl cooled with the fan still running, switched off.
    // It stays 0 for the 3 s of cooling, when Fan_Switching keeps the switch from being tapped.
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
            Begin_Step(Step::Fan);
        });
        return;
    }
    if (Fan_State != 1) return;
    Fan_State = 2;
    stopAllSounds();
    Fan_Air->setVisible(false);
    // The blades turn in an endless action that nothing else ends. It is stopped before the fan
    // slides out, so the slide itself is not cut off.
    Fan->stopAllActions();
    Fan_Switch->setTexture("Eating_Fan_on.png");
    Slide(Fan, outside(Fan), 0.2f);
    Slide(Fan_Switch, outside(Fan_Switch), 0.2f, [this] {
        // The bowl comes in front of the baby.
        Slide(Bowl_Back, Vec2(327, 415), 0.5f);
        Slide(Bowl_Mix, Vec2(327, 452), 0.5f);
        Slide(Bowl_Front, Vec2(327, 415), 0.5f, [this] {
            // Stirring left the spoon at z-order 6 and at a raised height. It is put back at the
            // tools' layer and at height 240, ready to come in level for feeding.
            Spoon->setPosition(gap(1000, 240));
            reorderChild(Spoon, 10);
            Spoon->setOpacity(255);
            Spoon->reorderChild(Spoon_Food, 10);
        });
    });
    Slide(Spoon, gap(507, 240), 3.0f, [this] { Start_Feeding(0); });
}

// ---------------------------------------------------------------- feeding and the towel

void EatingView::Start_Feeding(int foodCourse) {
    // The one reset of a course's feeding: the spoon empty (Target_Marker back at 0 with the step),
    // no spoonful eaten yet.
    Food_Course = foodCourse;
    Bite_Count = 0;
    Spoon_Food->setVisible(false);
    Spoon_Food->setScale(1.0f);
    Spoon_Food->setTexture(course().spoonful);
    // For the bib this marker sat at (329, 553); the spoon is meant for a point about 100 higher.
    Mouth_Marker->setPosition(331, 655);
    Begin_Step(Step::Feeding);
}

void EatingView::Dip_Spoon() {
    shell::playSound("item_back_to_place_2.mp3");
    reorderChild(Spoon, 12);
    // From here the spoon counts as full: the row stops accepting the bowl, accepts the mouth, and
    // moves the spoon's home to the bowl. The value stays 1 through the bites, so one dip serves
    // all five of a course.
    Target_Marker->setOpacity(1);
    Spoon_Food->setVisible(true);
    Spoon->setPosition(course().rest);
    Begin_Step(Step::Feeding);
}

// Does not change the step. What keeps a second bite from starting meanwhile is the action on
// Spoon_Food, one of the nodes init names in Hold_Input_While.
void EatingView::Bite() {
    reorderChild(Spoon, 12);
    Sprite* food = course().food;
    // Each bite takes 0.05 off the food's scale and lowers it by 5, so five bites make it 0.25
    // smaller and 25 lower.
    food->runAction(
        Spawn::create(ScaleTo::create(0.2f, food->getScale() - 0.05f), MoveBy::create(0.2f, Vec2(0, -5))));
    Set_Mood(baby_anim::kEating, false);
    shell::playSound("eat.mp3");
    Spoon->setPosition(491, 680);
    // The spoonful goes into the mouth; the input is held for the 1.65 s this runs.
    Spoon_Food->runAction(Sequence::create(
        ScaleTo::create(1.0f, 0), CallFunc::create([this] { Bite_Eaten(); }), DelayTime::create(0.65f)));
}

void EatingView::Bite_Eaten() {
    // This takes 0.5 s and so fits in the 0.65 s delay that follows in the spoonful's sequence:
    // the spoon is back at rest before touches count again.
    Spoon->runAction(MoveTo::create(0.5f, course().rest));
    ++Bite_Count;
    shell::playSound("laughs_babby.mp3");
    Set_Mood(baby_anim::kHappyStill);
    // Bites 1, 2 and 3 bring out smears 0, 1 and 2 at full strength; bites 4 and 5 add none.
    if (Bite_Count <= 3) Face_Dirt[Bite_Count - 1]->setOpacity(255);
    if (Bite_Count != 5) {
        // Still full (the marker stays dipped): the next drag, from any touch-down, carries it.
        Hold_Tool(Tool::Feeding_Spoon);
        Spoon_Food->setScale(1.0f);
        return;
    }
    Busy_Step(Step::Towel_Coming);
    Empty_Hand();
    Bite_Count = 0;
    Slide(Spoon, outside(Spoon), 0, [this] {
        // All the nodes leave together, and only the last in the list carries the towel's
        // entrance. An empty list would therefore never bring the towel.
        const std::vector<Node*>& away = course().away;
        for (size_t i = 0; i < away.size(); ++i)
            Slide(away[i], outside(away[i]), 0,
                  i + 1 == away.size() ? std::function<void()>([this] { Towel_Enters(); }) : nullptr);
    });
}

void EatingView::Towel_Enters() {
    Slide(Towel_Panel, gap(393, 179), 0.5f);
    Slide(Tray_Panel, gap(440, 159), 0.5f, [this] { Begin_Step(Step::Towel); });
}

// Called once per move for each smear the towel meets, so rubbing over all three advances the bar
// by 1.95. A smear at 255 takes 51 rubs; the row's conditions stop calling for it at 0, before the
// count could wrap.
void EatingView::Rub_Smear(int smear) {
    Start_Loop_Sound("towel_face_clean.mp3");
    addPercent(Progress_Bar, 0.65);
    Face_Dirt[smear]->setOpacity(stepDown(Face_Dirt[smear], 5));
}

// Starts several movements at once. Only the towel panel's exit leads on, to Change_Course; the
// towel itself first returns to the panel, which is then shown again in its place.
void EatingView::Face_Clean() {
    // The face is clean: the towel goes back, the tray and the towel leave, the course changes.
    Finish_Gauge();
    Laugh_And_Please();
    Celebrate_Tool(Vec2(328, 616));
    Slide(
        Towel, gap(395, 201), 0,
        [this] {
            Towel_Panel->setVisible(true);
            Park(Towel);
        },
        0.5f);
    Slide(Tray_Panel, outside(Tray_Panel), 1.0f);
    Slide(Towel_Panel, outside(Towel_Panel), 1.0f, [this] { Change_Course(); });
}

// Reached after each face cleaning. Course 1 ends the level, course 0 leads to the apple, and any
// other value does nothing.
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
        // Line and marker are placed only when the knife has arrived; until then both are parked,
        // away from the apple.
        Cut_Line[0]->setPosition(318, 403);
        Cut_Marker[0]->setPosition(318, 403);
        Begin_Step(Step::Apple_Cut);
    });
}

// ---------------------------------------------------------------- the knife

bool EatingView::Knife_Can_Set(int guide) const {
    // Already on a guide, the knife cannot snap to another; it has to cut first. The two halves
    // are told apart by their markers' opacity, where 255 means uncut and Knife_Cut writes 254.
    if (Knife_Set != 0) return false;
    switch (guide) {
        case 1:
            return Apple_Halved == 0;
        case 2:
            return Apple_Halved == 1 && Cut_Marker[0]->getOpacity() == 255;
        case 3:
            return Apple_Halved == 1 && Cut_Marker[1]->getOpacity() == 255;
        default:
            // Guide 4 comes here. It must not test the marker's opacity: the banana reuses marker
            // 0, which still carries the 254 from the apple's right half.
            return true;
    }
}

void EatingView::Set_Knife(int guide) {
    Knife_Set = 1;
    Knife_Guide = guide;
    Knife->setPosition(kGuides[guide].snap);
    // The line under the knife vanishes as it snaps. Guide 1 is left out because Knife_Cut moves
    // its line straight on to the right half.
    if (guide == 2 || guide == 4) Park(Cut_Line[0]);
    if (guide == 3) Park(Cut_Line[1]);
    // The pull down is the knife's next move.
    HandMoveCall();
}

// Returns true when the move has been used up by the guide. False, while the knife is free, lets
// the move go on to dragging and the marker test.
bool EatingView::Knife_On_Guide(const Vec2& p) {
    if (Knife_Set == 0) return false;
    Knife->setPositionY(p.y);
    // Keeps the probe at the 110 above the finger that the tool's row gives it, since the ordinary
    // drag is skipped on a guide.
    Drag_Probe->setPositionY(p.y + 110);
    // The cut happens as soon as the pull has gone far enough, however fast the finger went.
    const Guide& g = kGuides[Knife_Guide];
    // When the probe meets the centre of guide 1's marker at 403 the finger is at 293, and 360 -
    // 293 is 67, short of 110. A further pull of more than 43 is needed, so snapping does not cut
    // by itself.
    if (g.reference - p.y > g.limit) Knife_Cut();
    return true;
}

Hint EatingView::Knife_Hint() const {
    // Free: from its handle to the guide that can be cut.
    if (Knife_Set == 0)
        return Hint::takenAt(At_Step(Step::Banana_Cut) ? gap(409.8f, 166.2f) : gap(406.8f, 175.2f));
    // Down along the guide from the knife's grip, to 30 points past the limit.
    const Guide& g = kGuides[Knife_Guide];
    const Vec2 grip(Knife->getPositionX(), Knife->getPositionY());
    // For guide 1 the hand ends at 360 - 110 - 30 = 220, clearly past the 250 where the cut comes,
    // so following the hint is enough to cut.
    return Hint::drag(grip, Vec2(grip.x, g.reference - g.limit - 30));
}

// Used between the apple's cuts, where the step stays Apple_Cut. The knife is given back to the
// hand only on arrival, so the next drag carries it without a new pick.
void EatingView::Knife_Home_Then_Hold() {
    Slide(
        Knife, gap(421, 155), 0, [this] { Hold_Tool(Tool::Apple_Knife); }, 0.5f);
}

void EatingView::Knife_Cut() {
    const int guide = Knife_Guide;
    shell::playSound("IH19_knifeMOve (1).mp3");
    // The guide number was copied first because both fields are cleared before the switch.
    // Clearing them now also means the next move finds a free knife and cannot cut the same guide
    // again.
    Knife_Set = 0;
    Knife_Guide = 0;
    Empty_Hand();
    Hide_Hint_Hand();  // the pull is done; the next move shows once the knife is back
    switch (guide) {
        case 1:
            Apple_Halved = 1;
            Apple_Half_Left->setPosition(224, 422);
            Apple_Half_Right->setPosition(411, 422);
            Park(Apple);
            // The first line and marker are reused for the right half, the second pair serves the
            // left. This is why guide 2 goes with marker 0 and guide 3 with marker 1.
            Cut_Line[0]->setPosition(411, 421);
            Cut_Marker[0]->setPosition(411, 421);
            Cut_Line[1]->setPosition(223, 424);
            Cut_Marker[1]->setPosition(223, 424);
            Knife_Home_Then_Hold();
            break;
        case 2:
            Cut_Marker[0]->setOpacity(254);
            // 255 on the other marker means the other half is still whole: show this half's two
            // quarters and bring the knife back. Otherwise this was the last cut and Apple_Done
            // lays out all four.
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
            Busy_Step(Step::Busy);
            Banana_Piece[0]->setPosition(262, 404);
            Banana_Piece[1]->setPosition(384, 399);
            Slide(Knife, outside(Knife), 0, [this] {
                Celebrate_Tool(Vec2(327, 399));
                Fruit_Bowl_To(gap(449, 197), [this] { Begin_Step(Step::Slices); });
            });
            break;
        default:
            break;
    }
}

void EatingView::Apple_Done() {
    Busy_Step(Step::Busy);
    Celebrate_Tool(Vec2(308, 433));
    Park(Apple_Half_Left);
    Park(Apple_Half_Right);
    // The same places as in Knife_Cut's cases 2 and 3. They have to stay equal, or the quarters
    // cut first would jump when the second half is done.
    const Vec2 at[4] = {{270, 414}, {168, 421}, {366, 410}, {466, 419}};
    for (int k = 0; k < 4; ++k) Apple_Piece[k]->setPosition(at[k]);
    Slide(Knife, outside(Knife), 0,
          [this] { Fruit_Bowl_To(gap(449, 197), [this] { Begin_Step(Step::Quarters); }); });
}

// Moves the glass as one: shadow, back and top get the same target, the fruit copies follow as
// children of the back, and `then` is tied to the top alone so it runs once. Fruit_Mix is no child
// and is placed by Blend.
void EatingView::Fruit_Bowl_To(const Vec2& at, std::function<void()> then) {
    Slide(Juice_Bowl_Back, at, 0);
    Slide(Juice_Bowl_Shadow, at, 0);
    Slide(Juice_Bowl_Top, at, 0, std::move(then));
}

// ---------------------------------------------------------------- the fruit bowl

void EatingView::Piece_In_Bowl(int k) {
    shell::playSound("item_back_to_place_2.mp3");
    Park(Apple_Piece[k]);
    Apple_Piece[k]->setOpacity(253);
    Bowl_Fruit[k]->setVisible(true);
    // Looks only at the quarters' copies, 0 to 3. The first one still hidden keeps the step going
    // for another piece, in whatever order they are dropped.
    for (int i = 0; i < 4; ++i)
        if (!Bowl_Fruit[i]->isVisible()) {
            Begin_Step(Step::Quarters, StepHint::Later);
            return;
        }
    // All four quarters in: the bowl leaves and the banana comes onto the board.
    Busy_Step(Step::Busy);
    Fruit_Bowl_To(gap(1000, 197), [this] {
        // The last apple cut sent the knife out at the height where the pull ended; this resets it
        // to 155 so that it later comes in level.
        Knife->setPosition(gap(1000, 155));
        Slide(Banana_Plate, Vec2(316, 403), 0, [this] { Begin_Step(Step::Banana_Plate); });
    });
}

void EatingView::Plate_Tap() {
    Banana_Plate->setVisible(false);
    Banana->setPosition(331, 528);
    Begin_Step(Step::Peel);
}

void EatingView::Peel_Banana() {
    Banana_Plate->setVisible(false);
    Banana->setPosition(331, 528);
    // Four taps peel the banana: stages 2, 3 and 4 change the picture, and the fourth tap reaches
    // 5 and goes on below. No Busy_Step follows, but the plate shown again makes the row's `when`
    // false, so later taps are not taken.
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
    Slide(Banana, outside(Banana), 0, [this] {
        Slide(Knife, gap(421, 155), 0, [this] {
            Cut_Marker[0]->setPosition(325, 386);
            Cut_Line[0]->setPosition(324, 391);
            Begin_Step(Step::Banana_Cut);
        });
    });
}

void EatingView::Slice_In_Bowl(int k) {
    shell::playSound("item_back_to_place_2.mp3");
    Park(Banana_Piece[k]);
    Banana_Piece[k]->setOpacity(253);
    Bowl_Fruit[4 + k]->setVisible(true);
    // Copies 4 and 5 belong to the slices. Either may come first; the step restarts until both are
    // visible.
    if (!Bowl_Fruit[4]->isVisible() || !Bowl_Fruit[5]->isVisible()) {
        Begin_Step(Step::Slices, StepHint::Later);
        return;
    }
    // Both slices in: the bowl comes in front of the baby and the blender arrives.
    Busy_Step(Step::Busy);
    Fruit_Bowl_To(Vec2(331, 434), [this] {
        Slide(Blender, gap(535, 507), 0);
        Slide(Blender_Cover, gap(535, 507), 0, [this] { Begin_Step(Step::Blender_On); });
    });
}

void EatingView::Blender_On_Bowl() {
    shell::playSound("item_back_to_place_2.mp3");
    Blender->setPosition(329, 830);
    Blender_Cover->setPosition(329, 830);
    // Equal z-orders are drawn in the order set here: back, mix, blender, cover, all at 10, then
    // the glass's front at 11. The blender thus stands in the glass, in front of the fruit but
    // behind the rim picture.
    reorderChild(Juice_Bowl_Back, 10);
    reorderChild(Fruit_Mix, 10);
    reorderChild(Blender, 10);
    reorderChild(Blender_Cover, 10);
    reorderChild(Juice_Bowl_Top, 11);
    Begin_Step(Step::Blending);
}

// Two timers start together, not one after the other. At 3 s the mix replaces the pieces, at 7 s
// the blender stops, so the finished mix is seen under the running blender for 4 s.
void EatingView::Blend() {
    Busy_Step(Step::Blender_Running);
    Blender_Cover->setTexture("Use_Blender_on.png");
    shell::playSound("machine_button.mp3");
    // Each piece turns by its angle and back in 0.4 s, without drifting; piece 4 swings by 70
    // degrees, piece 1 by 10. The action is endless, so the 3 s timer has to stop it.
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

// Leads into the feeding shared with the egg course, this time as course 1. The spoon is first put
// back at height 240, because the last bite sent it out at another height.
void EatingView::Blending_Done() {
    stopAllSounds();
    shell::playSound("Blending_End.mp3");
    Spoon->setPosition(gap(1000, 240));
    Celebrate_Tool(Vec2(331, 509));
    // Blender and cover are each lifted by 100, from 830 to 930, before outside() reads their
    // heights, so they rise out of the glass and leave side by side.
    Blender->setPositionY(Blender->getPositionY() + 100);
    Blender_Cover->setTexture("Use_Blender_off.png");
    Blender_Cover->setPositionY(Blender_Cover->getPositionY() + 100);
    Slide(Blender, outside(Blender), 0);
    Slide(Blender_Cover, outside(Blender_Cover), 0);
    // The fruit course's feeding.
    Slide(Spoon, gap(507, 240), 1.0f, [this] { Start_Feeding(1); });
}
