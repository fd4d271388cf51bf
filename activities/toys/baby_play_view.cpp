/*
 * Runs a toy workshop in which five toys are mended one after another, each opened by tapping a
 * thought bubble and repaired in its own popup. Touches are answered by rows of the tool table,
 * whose handlers change the scene and, when a stage is finished, call Tool_Entry_Exit after a
 * delay. That method moves the stage on by one and brings in what the new stage needs, so a
 * finished stage must lead to exactly one call. Drag_Sprite is shared by the side-panel tools and
 * the loose parts while they are carried. Tags on bubbles, thumbs, pieces and the pump record what
 * has been used, with -1 for not yet.
 */
#include "activities/toys/baby_play_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/inspect.h"
#include "engine/particles.h"
#include "engine/skeleton_node.h"
#include "screens/setting_panel.h"

using namespace pn;

namespace {

// Index 0 to 4 follows the order of repair: teddy, robot, toy 2, car and ball. Toy numbers in the
// methods below are this index plus one.
const Vec2 kRoomToyPos[5] = {{557, 658}, {85, 997}, {253, 990}, {104, 864}, {513, 180}};
const Vec2 kBubblePos(493, 771);
const Vec2 kPopupPos(320, 568);
// The panel and thumbs are built at these places, far to the right, and come into view by adding
// kPanelMove.
const Vec2 kPanelOut(1488, 99);
const Vec2 kThumbOut(1440, 107);
const Vec2 kPumpThumbOut(1439, 110);
// Shared by panel and thumbs so that they travel as one. The cloth thumb, for example, goes from x
// 1440 to 440.
const Vec2 kPanelMove(-1000, 0);

// Positions inside the teddy's popup, from left to right, in the order in which the stitches
// appear.
const Vec2 kStitchPos[9] = {{447, 591.33f}, {462, 588}, {477, 585},     {492, 585}, {507, 585},
                            {522, 585},     {537, 585}, {552.33f, 585}, {567, 585}};
// One entry fewer than the stitches: the needle is built at its first place, and these are its
// places for stitches 2 to 9.
const Vec2 kNeedleSteps[8] = {{497, 608}, {512, 604.66f}, {525.33f, 601.33f}, {543.67f, 604.66f},
                              {557, 603}, {570.33f, 603}, {587, 601.33f},     {600.33f, 604.66f}};

// One index stands for one wire in these three tables and in the sparks, so their entries must
// stay in the same order.
const Vec2 kWireLeftPos[3] = {{330, 1197.99f}, {270, 962.99f}, {290, 1039.66f}};
const Vec2 kWireRightPos[3] = {{723.66f, 1076.33f}, {680.33f, 1206.33f}, {682, 927.99f}};
const Vec2 kWireFullPos[3] = {{525.33f, 1146.33f}, {480.33f, 1086.33f}, {482, 986.33f}};
const char* const kWireSparks[3] = {"Blue_Wire_Particle.plist", "Red_Wire_Particle.plist",
                                    "Green_Wire_Particle.plist"};

const Vec2 kTrayPos(488.67f, 93);
// Piece i in the tray belongs to slot i in the next table. The same holds for the car's two
// tables.
const Vec2 kToy2PiecePos[5] = {
    {120.33f, 88}, {323.67f, 94.66f}, {482, 94.66f}, {658.67f, 83}, {823.66f, 94.66f}};
const Vec2 kToy2SlotPos[5] = {
    {520.33f, 1069.66f}, {578.67f, 899.66f}, {413.67f, 957.99f}, {493.67f, 638}, {500.33f, 474.66f}};
const Vec2 kCarPiecePos[6] = {{110.33f, 84.66f}, {257, 89.66f}, {395.33f, 86.33f},
                              {527, 88},         {692, 86.33f}, {858.66f, 84.66f}};
const Vec2 kCarSlotPos[6] = {{333.67f, 658},     {202, 726.33f}, {437, 786.33f},
                             {303.67f, 806.33f}, {562, 781.33f}, {657, 676.33f}};

const Vec2 kBallPos(587, 838);
const Vec2 kBallPumpPos(233.67f, 906.33f);

// The format must hold exactly one %d and no other placeholder. A result longer than 63 characters
// would be cut off.
std::string numbered(const char* fmt, int n) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, n);
    return b;
}

// Gives the middle in the node's own coordinates, which is what its children are placed by. The
// content size leaves scale out, so this works for popups that still have scale 0.
Vec2 centreOf(const Node* n) {
    const Size s = n->getContentSize();
    return {s.width / 2, s.height / 2};
}

}  // namespace

Scene* BabyPlay_View::createScene() {
    return Scene_Of<BabyPlay_View>();
}

bool BabyPlay_View::init() {
    if (!Kit_Init(Activity::ToyWorkshop)) return false;
    // The stage that the first call of Tool_Entry_Exit, a second after set-up, will leave.
    Busy_Step(Stage::Setting_Up);
    Build_Room();
    Build_Popups();
    Build_Side_Panel();

    // Must exist before the tool table is declared, because the rows copy this pointer. It starts
    // without a picture; the rows name the picture and anchor for what is carried.
    Drag_Sprite = Name("Drag_Sprite", Sprite::create());
    Drag_Sprite->setAnchorPoint(Vec2(0.5f, 0));
    Drag_Sprite->setScale(Item_Scale);
    Drag_Sprite->setVisible(false);
    addChild(Drag_Sprite, 2);

    Create_Hint_Hand();
    Hint_Hand->setRotation(-45);
    Declare_Workshop_Tools();

    Embed_Setting_Panel();
    // The buttons are moved only when there is a panel to hold them.
    if (Panel) {
        Panel->Setting_Button->setPosition(58.99992f, 1081.9961f);
        Panel->Back_Button->setPosition(171.99966f, 1081.9961f);
        Panel->Next_Button->setPosition(460, 1081.9961f);
    }
    Register_State();
    Start_Squeeze();
    // Starts the chain of stages: this call leaves Setting_Up and grows the first bubble.
    After(1.0f, [this] { Tool_Entry_Exit(); });
    return true;
}

// ---------------------------------------------------------------- set-up

void BabyPlay_View::Build_Room() {
    Background = Add("Background", "V11_BG.png", Vec2(320, 568), 1);
    // The first picture of each toy shows until Close_Popup swaps in the second, once the toy is
    // mended.
    for (size_t i = 0; i < 5; ++i)
        Room_Toys[i] = Add(shell::indexed("Room_Toys", i), numbered("V11_BG_Toy%d_1.png", int(i) + 1),
                           kRoomToyPos[i], Item_Scale - 0.1f);
    Create_Baby();
    for (size_t i = 0; i < 5; ++i) {
        // The five bubbles share one spot and start at scale 0. Grow_Bubble enlarges the one whose
        // turn it is, and the tap shrinks it again before the next grows.
        Think_Bubbles[i] =
            Add(shell::indexed("Think_Bubbles", i), numbered("V11_Think_%d.png", int(i) + 1), kBubblePos, 0);
        // Anchored at the bottom middle, so a bubble grows upward from its point and not out from
        // its centre.
        Think_Bubbles[i]->setAnchorPoint(Vec2(0.5f, 0));
        Think_Bubbles[i]->setTag(-1);
    }
}

void BabyPlay_View::Build_Popups() {
    // Popups are built at scale 0, and their contents are child nodes, so everything inside stays
    // unseen until Open_Popup scales the popup up.
    auto popup = [this](const char* name) { return Add(name, "V11_Popup.png", kPopupPos, 0); };

    // Teddy: a torn belly, a patch and a row of stitches.
    Teddy_Popup = popup("Teddy_Popup");
    Teddy = Add("Teddy", "V11_Toy.png", centreOf(Teddy_Popup), 1, 0, Teddy_Popup);
    // The tear and the patch have the same position, so the patch lies over the tear when it is
    // shown.
    Cut_Cloth = Add("Cut_Cloth", "V11_Toy_Cutted_Cloth.png", Vec2(510.33f, 601.33f), 1, 0, Teddy_Popup);
    Patch = Add("Patch", "V11_Toy_Cloth_Part.png", Vec2(510.33f, 601.33f), 1, 0, Teddy_Popup);
    Patch->setVisible(false);
    // Built hidden; Stitch_Done shows them one at a time.
    for (size_t i = 0; i < 9; ++i) {
        Stitches[i] = Add(shell::indexed("Stitches", i), "V11_Stiches.png", kStitchPos[i], 1, 0, Teddy_Popup);
        Stitches[i]->setVisible(false);
    }
    Needle = Add("Needle", "V11_Use_Niddel_1.png", Vec2(482, 611.33f), 1, 0, Teddy_Popup);
    Needle->setVisible(false);

    // Robot: three loose wires.
    Robot_Popup = popup("Robot_Popup");
    Robot = Add("Robot", "V11_Robot_Part1.png", centreOf(Robot_Popup), 1, 0, Robot_Popup);
    for (size_t i = 0; i < 3; ++i) {
        const int n = int(i) + 1;
        Wire_Left_End[i] = Add(shell::indexed("Wire_Left_End", i), numbered("WC_Left_Wire_%d.png", n),
                               kWireLeftPos[i], 1, 0, Robot_Popup);
        Wire_Right_End[i] = Add(shell::indexed("Wire_Right_End", i), numbered("WC_Right_Wire_%d.png", n),
                                kWireRightPos[i], 1, 0, Robot_Popup);
        // Stays hidden until the wire is joined. Join_Wire also reads this visibility to learn
        // which wires are finished, so nothing else may show or hide it.
        Wire_Full[i] = Add(shell::indexed("Wire_Full", i), numbered("WC_Full_Wire_%d.png", n),
                           kWireFullPos[i], 1, 0, Robot_Popup);
        Wire_Full[i]->setVisible(false);
    }
    for (size_t i = 0; i < 3; ++i) {
        Wire_Sparks[i] = Name(shell::indexed("Wire_Sparks", i), ParticleSystemQuad::create(kWireSparks[i]));
        Wire_Sparks[i]->setPosition(kParkingPoint);
        // Stopped until a wire end is picked up, when the row starts that wire's sparks again.
        Wire_Sparks[i]->stopSystem();
        Robot_Popup->addChild(Wire_Sparks[i], 1);
    }
    Wire_Marker = Add("Wire_Marker", "CloseSelected.png", kParkingPoint, 1, 0, Robot_Popup);
    Wire_Marker->setVisible(false);

    // Toy 3 and the car: slots to fill from the tray.
    auto partsPopup = [&](const std::string& name, Sprite*& pop, Sprite*& full, Sprite*& tray,
                          Sprite** pieces, Sprite** slots, size_t n, const char* fullImage,
                          const char* pieceFmt, const char* slotFmt, const Vec2* piecePos,
                          const Vec2* slotPos) {
        // pop, full and tray are references to the scene's members, so the helper fills those
        // members directly. The popup comes first because the other nodes are its children and
        // centreOf reads its size.
        pop = popup((name + "_Popup").c_str());
        full = Add(name + "_Full", fullImage, centreOf(pop), 1, 0, pop);
        full->setVisible(false);
        tray = Add(name + "_Tray", "V11_Toy_BottomPanel.png", kTrayPos, 1, 0, pop);
        for (size_t i = 0; i < n; ++i) {
            pieces[i] = Add(shell::indexed(name + "_Pieces", i), numbered(pieceFmt, int(i) + 1), piecePos[i],
                            1, 0, pop);
            pieces[i]->setTag(-1);
            slots[i] =
                Add(shell::indexed(name + "_Slots", i), numbered(slotFmt, int(i) + 1), slotPos[i], 1, 0, pop);
        }
    };
    partsPopup("Toy2", Toy2_Popup, Toy2_Full, Toy2_Tray, Toy2_Pieces, Toy2_Slots, 5, "V11_Toy2_Full.png",
               "V11_Toy2_Panel_Obj_%d.png", "V11_Toy2_Black_Part_%d.png", kToy2PiecePos, kToy2SlotPos);
    partsPopup("Car", Car_Popup, Car_Full, Car_Tray, Car_Pieces, Car_Slots, 6, "V11_Car_Full.png",
               "V11_Car_Panel_Obj_%d.png", "V11_Car_Black_Part_%d.png", kCarPiecePos, kCarSlotPos);
    // Filled in after the helper has run, since it copies the popup pointer, which was not set
    // before. Part_Rows later reads the nodes through this record.
    Toy2_Parts = {
        Toy2_Popup, Toy2_Pieces, Toy2_Slots, 5, "V11_Toy2_Part_%d.png", "V11_Toy2_Black_Part_%d.png"};
    Car_Parts = {Car_Popup, Car_Pieces, Car_Slots, 6, "V11_Car_Part_%d.png", "V11_Car_Black_Part_%d.png"};

    // Ball: flat until pumped.
    Ball_Popup = popup("Ball_Popup");
    Ball = Add("Ball", "V11_Popup_Ball_1.png", kBallPos, 1, 0, Ball_Popup);
    Ball_Pump = Add("Ball_Pump", "V11_AirPump_1.png", kBallPumpPos, 1, 0, Ball_Popup);
    Ball_Pump->setVisible(false);
    // The pump's tag goes from -1 to 1 at the first tap and to 2 at the second. The two tap rows
    // use it to tell which tap is due.
    Ball_Pump->setTag(-1);
}

void BabyPlay_View::Build_Side_Panel() {
    Side_Panel = Add("Side_Panel", "V11_Side_panel.png", kPanelOut, Item_Scale);
    Cloth_Thumb = Add("Cloth_Thumb", "V11_Toy_Cloth_Part.png", kThumbOut, Item_Scale);
    Needle_Thumb = Add("Needle_Thumb", "V11_Niddel_Thumb.png", kThumbOut, Item_Scale);
    Pump_Thumb = Add("Pump_Thumb", "V11_AirPump_Thumb.png", kPumpThumbOut, Item_Scale);
    // A thumb with tag -1 is still to be used; the cloth and needle handlers set it to 1.
    for (auto* t : {Cloth_Thumb, Needle_Thumb, Pump_Thumb}) t->setTag(-1);
}

void BabyPlay_View::Register_State() {
    auto& ins = inspector();
    // These two are given as functions because their values are worked out; the ones below are
    // plain members given by address.
    ins.state("Stage", [this] { return nlohmann::json(Tool_Step); });
    ins.state("Dragging", [this] { return nlohmann::json(Selected_Tool != 0 ? 1 : 0); });
    ins.watch("Drag_Home", &Drag_Home);
    ins.watch("Pump_Sound_Id", &Pump_Sound_Id);
    ins.watch("Stitch_Count", &Stitch_Count);
    ins.watch("Wire_Left", &Wire_Left);
    ins.watch("Wire_Right", &Wire_Right);
    ins.watch("Selected_Part", &Selected_Part);
}

// ---------------------------------------------------------------- the tool table

// A side-panel tool: its thumb is taken, the picture `image` hangs from the finger and is the
// probe; it works where that picture meets `dropArea`, and let go it flies back to the thumb.
ToolDef BabyPlay_View::Side_Tool(Stage stage, Tool tool, Sprite* thumb, const char* image, Vec2 anchor,
                                 Rect dropArea, Hint dropHint, std::function<void()> dropped) {
    // The tag test closes the row once `dropped` has set the thumb's tag to 1. A tool that records
    // its use in another way must replace that test, as the pump does.
    return ToolDef{.step = stage,
                   .tool = tool,
                   .icon = thumb,
                   .mark = Mark::Visible,
                   .when = [thumb] { return thumb->getTag() == -1; },
                   .picked = [this] { Dress_Drag_Sprite(); },
                   .inHand = Drag_Sprite,
                   .inHandImage = image,
                   .inHandAnchor = anchor,
                   .probeArea = [](const Rect& box) { return box; },
                   .targetArea = [dropArea] { return dropArea; },
                   .done =
                       [this, dropped] {
                           Reset_Began();
                           shell::playSound("item_back_to_place_2.mp3");
                           // The carried picture is hidden before `dropped` shows the fixed copy
                           // inside the popup, so the tool is not seen twice.
                           Drag_Sprite->setVisible(false);
                           dropped();
                       },
                   .liveHome = [this, thumb] { return Thumb_Place(thumb); },
                   .homeSound = "Tool_Exit.mp3",
                   .released = [this] { Reset_Began(); },
                   .returned = [this] { Drag_Sprite->setVisible(false); },
                   .hint = Hint::turned(-90),
                   .heldHint = dropHint};
}

void BabyPlay_View::Wire_Rows(std::vector<ToolDef>& rows) {
    // A wire end is taken where it is; the hidden marker follows the finger and is the probe, the
    // wire's sparks with it; it joins where the marker meets the wire's other end.
    for (int i = 0; i < 3; ++i)
        for (bool left : {true, false}) {
            // Each wire gets two rows, one for each end, so the child may drag from either side.
            // The end that is not held is the target.
            Sprite* end = left ? Wire_Left_End[i] : Wire_Right_End[i];
            Sprite* other = left ? Wire_Right_End[i] : Wire_Left_End[i];
            rows.push_back({.step = Stage::Wires,
                            .tool = Tool::Wire,
                            .icon = end,
                            .when = [end] { return end->isVisible(); },
                            .picked =
                                [this, i, left] {
                                    (left ? Wire_Left : Wire_Right) = i + 1;
                                    // The emitter was stopped when it was built or when a wire was
                                    // last let go, so it has to be started again.
                                    Wire_Sparks[i]->resetSystem();
                                },
                            .inHand = Wire_Marker,
                            .followers = {Wire_Sparks[i]},
                            .probeArea = [](const Rect& box) { return box; },
                            .target = other,
                            .done = [this, i] { Join_Wire(i); },
                            .homeSeconds = 0,
                            .released = [this] { Wire_Let_Go(); },
                            .hint = Hint::turned(-90)});
        }
}

void BabyPlay_View::Part_Rows(std::vector<ToolDef>& rows, Stage stage, const PartsPopup& parts) {
    // A tray piece is taken and its coloured part hangs from the finger; its slot shows the part
    // and blinks; the part's middle placed on the slot puts it there.
    for (int i = 0; i < parts.count; ++i) {
        Sprite* piece = parts.pieces[i];
        // The handlers run long after this method has returned, so they keep a pointer to the
        // member record and not the reference parameter.
        const PartsPopup* p = stage == Stage::Bunny_Parts ? &Toy2_Parts : &Car_Parts;
        // The probe is a 5 by 5 square starting at the picture's middle. A picture with its lower
        // left corner at (100, 200) and a size of 60 by 40 gives a square from (130, 220) to (135,
        // 225), and that square is tested against the slot.
        rows.push_back(
            {.step = stage,
             .tool = Tool::Part,
             .icon = piece,
             .mark = Mark::Visible,
             .when = [piece] { return piece->getTag() == -1; },
             .picked =
                 [this, p, i] {
                     // Numbered from 1, like the part pictures.
                     Selected_Part = i + 1;
                     Sprite* slot = p->slots[i];
                     slot->setTexture(numbered(p->partFmt, i + 1));
                     // The slot darkens and lightens between two greys every 0.3 s. This runs
                     // without end, so Part_Let_Go has to stop it and restore the colour.
                     slot->runAction(RepeatForever::create(Sequence::create(
                         TintTo::create(0.1f, 150, 150, 150), TintTo::create(0.2f, 100, 100, 100))));
                     Dress_Drag_Sprite();
                 },
             .inHand = Drag_Sprite,
             .inHandImage = numbered(parts.partFmt, i + 1),
             .inHandAnchor = Vec2(0.5f, 0),
             .probeArea = [](const Rect& box) { return Rect(box.midX(), box.midY(), 5, 5); },
             .targetArea = [this, p, i] { return Slot_Target(*p, i); },
             .done = [this, p, i] { Part_Placed(*p, i); },
             .liveHome =
                 [this, p, i] {
                     // The piece's place is in popup coordinates while Drag_Sprite belongs to the
                     // scene, so it must be converted before the part can fly back to it.
                     Drag_Home = To_Scene(p->popup, p->pieces[i]->getPosition());
                     return Drag_Home;
                 },
             .homeSound = "Tool_Exit.mp3",
             .released = [this, p, i] { Part_Let_Go(*p, i); },
             .returned = [this] { Drag_Sprite->setVisible(false); },
             .hint = Hint::turned(-90)});
    }
}

void BabyPlay_View::Declare_Workshop_Tools() {
    std::vector<ToolDef> rows;
    // The bubbles: a tap on the one whose toy's turn it is opens its popup.
    const Stage bubbleStage[5] = {Stage::Bubble_1, Stage::Bubble_2, Stage::Bubble_3, Stage::Bubble_4,
                                  Stage::Bubble_5};
    for (int n = 0; n < 5; ++n) {
        Sprite* b = Think_Bubbles[n];
        // Tap_Bubble sets the tag to 1, so a bubble that has been tapped no longer answers.
        rows.push_back({.step = bubbleStage[n],
                        .icon = b,
                        .when = [b] { return b->getTag() == -1; },
                        .done = [this, n] { Tap_Bubble(n); },
                        .hint = Hint::turned(-45)});
    }
    // Teddy: the cloth patch from the side panel onto the tear, then the needle, held by its eye,
    // onto the patch; it stitches by itself. The drop areas are 80 points tall at least.
    rows.push_back(Side_Tool(Stage::Cloth, Tool::Cloth, Cloth_Thumb, "V11_Toy_Cloth_Part.png", Vec2(0.5f, 0),
                             Rect(291, 448, 94, 80), Hint::tap({335, 486}, -90), [this] {
                                 // Marks the cloth as used, which closes this row.
                                 Cloth_Thumb->setTag(1);
                                 Patch->setVisible(true);
                                 Celebrate_Tool(Vec2(335, 486));
                                 After(0.51f, [this] { Tool_Entry_Exit(); });
                             }));
    rows.push_back(Side_Tool(Stage::Needle, Tool::Needle, Needle_Thumb, "V11_Use_Niddel_1.png",
                             Vec2(0.45f, 1.0f), Rect(295, 462, 80, 80), Hint::tap({311, 494}, -90), [this] {
                                 Needle_Thumb->setTag(1);
                                 // Nothing moves the stage on here, because the stitching takes
                                 // time; Stitch_Done does it after the last stitch.
                                 Start_Stitching();
                             }));
    Wire_Rows(rows);
    Part_Rows(rows, Stage::Bunny_Parts, Toy2_Parts);
    Part_Rows(rows, Stage::Car_Parts, Car_Parts);
    // Ball: the pump's nozzle (the left middle of its picture) to the valve, then two taps.
    ToolDef pump = Side_Tool(Stage::Pump_To_Ball, Tool::Pump, Pump_Thumb, "V11_AirPump_1.png",
                             Vec2(0.5f, 0.5f), Rect(85.5f, 531, 80, 271), Hint::tap({109, 671}, -90), [this] {
                                 Ball_Pump->setVisible(true);
                                 Celebrate_Tool(Vec2(126, 636));
                                 After(0.21f, [this] { Tool_Entry_Exit(); });
                             });
    // The pump's thumb keeps its tag of -1, so the tag test from Side_Tool says nothing here.
    // Whether the pump has been placed is read from the visible copy at the ball instead.
    pump.when = nullptr;
    pump.counts = [this] { return !Ball_Pump->isVisible(); };
    // Runs 50 to the right from the left edge and 70 up from mid-height. A box at (200, 300) of
    // 100 by 80 gives a probe from (200, 340) to (250, 410).
    pump.probeArea = [](const Rect& box) { return Rect(box.minX(), box.midY(), 50, 70); };
    rows.push_back(std::move(pump));
    rows.push_back({.step = Stage::Pump_Tap,
                    .icon = Ball_Pump,
                    .when = [this] { return Ball_Pump->isVisible() && Ball_Pump->getTag() == -1; },
                    .done = [this] { Pump_First_Tap(); },
                    .hint = Hint::turned(-90)});
    // Uses the same sprite as the row before. The tag tells them apart: -1 waits for the first tap
    // and 1 for the second.
    rows.push_back({.step = Stage::Pumping,
                    .icon = Ball_Pump,
                    .when = [this] { return Ball_Pump->isVisible() && Ball_Pump->getTag() == 1; },
                    .done = [this] { Pump_Second_Tap(); },
                    .hint = Hint::turned(-90)});
    Declare_Tools(std::move(rows));
}

// ---------------------------------------------------------------- sequencer

void BabyPlay_View::Grow_Bubble(int n) {
    // The bubble grows once and then breathes for ever. The breathing has no end, so it is started
    // as an action of its own when the growing is over. Tap_Bubble must stop it before it shrinks
    // the bubble.
    Sprite* b = Think_Bubbles[n];
    b->runAction(Sequence::create(
        ScaleTo::create(0.5f, Item_Scale), CallFunc::create([b] {
            b->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, Item_Scale - 0.1f),
                                                                ScaleTo::create(0.5f, Item_Scale))));
        })));
}

void BabyPlay_View::Panel_In() {
    // The move is relative, so calls of Panel_In and Panel_Out must alternate. A second Panel_In
    // in a row would push the panel another 1000 to the left.
    Side_Panel->runAction(MoveBy::create(0.5f, kPanelMove));
}

void BabyPlay_View::Panel_Out() {
    Side_Panel->runAction(MoveBy::create(0.5f, -kPanelMove));
}

void BabyPlay_View::Thumb_In(Sprite* thumb) {
    shell::playSound("Tool_Exit.mp3");
    thumb->setVisible(true);
    // Uses the panel's distance and time, so the thumb seems to be fixed to the panel.
    thumb->runAction(MoveBy::create(0.5f, kPanelMove));
}

void BabyPlay_View::Thumb_Out(Sprite* thumb) {
    thumb->runAction(MoveBy::create(0.5f, -kPanelMove));
}

Vec2 BabyPlay_View::Thumb_Place(const Sprite* thumb) const {
    // Worked out from the constants, so it gives the place in the open panel even while the thumb
    // is moving. The pump's is (439, 110) and the other two share (440, 107).
    return (thumb == Pump_Thumb ? kPumpThumbOut : kThumbOut) + kPanelMove;
}

void BabyPlay_View::Dress_Drag_Sprite() {
    // The sprite is shared, so rotation, opacity, scale and flip are reset in case an earlier use
    // changed them. The picture and anchor come from the row.
    Drag_Sprite->setRotation(0);
    Drag_Sprite->setOpacity(255);
    Drag_Sprite->setVisible(true);
    Drag_Sprite->setScale(Item_Scale);
    Drag_Sprite->setFlippedX(false);
}

void BabyPlay_View::Take_Over(const Sprite* popup, Sprite* tool) {
    tool->setVisible(false);
    // The anchor is copied because a position refers to the anchor point. With the anchor left
    // from the drag, such as (0.45, 1) for the needle, the picture would jump as it changes over.
    // The picture itself is not set here.
    Drag_Sprite->setAnchorPoint(tool->getAnchorPoint());
    Drag_Sprite->setPosition(To_Scene(popup, tool->getPosition()));
    Drag_Sprite->setVisible(true);
}

// Delays run as actions of the layer, so the clapping's cancellation of scheduled callbacks
// cannot swallow the next stage or its hint.
void BabyPlay_View::Tool_Entry_Exit() {
    // Kept before Begin_Step moves the stage on, since the switch below works from the stage being
    // left.
    const Stage leaving = static_cast<Stage>(Tool_Step);
    // Once the last stage is reached, further calls change nothing.
    if (Tool_Step >= int(Stage::Done)) return;
    Begin_Step(static_cast<Stage>(Tool_Step + 1), StepHint::Later);
    float hintAfter = -1;  // then Tool_Indication after this delay (0: at once; < 0: none)
    // A case closes the stage just left and prepares the one after it. Leaving the cloth, for
    // example, is what brings in the needle.
    switch (leaving) {
        case Stage::Setting_Up:
            Grow_Bubble(0);
            hintAfter = 0.51f;
            break;
        case Stage::Bubble_1:
            Panel_In();
            Thumb_In(Cloth_Thumb);
            hintAfter = 0.51f;
            break;
        case Stage::Cloth:
            Panel_Out();
            Thumb_Out(Cloth_Thumb);
            // The 0.51 s delays run just past the 0.5 s moves. Here the panel must be fully out
            // before it comes back with the needle, as both moves are relative and act on the same
            // node.
            After(0.51f, [this] {
                Panel_In();
                Thumb_In(Needle_Thumb);
            });
            // The panel is back after 0.51 + 0.5 = 1.01 s, so the hand appears when the needle is
            // in place.
            hintAfter = 1.1f;
            break;
        case Stage::Needle:
            Panel_Out();
            Thumb_Out(Needle_Thumb);
            // No hint is asked for, because Close_Popup calls this method again when the popup has
            // shrunk.
            After(0.51f, [this] { Close_Popup(1); });
            break;
        case Stage::Teddy_Closing:
            Grow_Bubble(1);
            hintAfter = 0.51f;
            break;
        // The robot, toy 2 and the car close their popups before their stage is left, so the next
        // bubble can grow at once. The teddy and the ball have a closing stage of their own.
        case Stage::Wires:
            Grow_Bubble(2);
            hintAfter = 0.51f;
            break;
        case Stage::Bunny_Parts:
            Grow_Bubble(3);
            hintAfter = 0.51f;
            break;
        case Stage::Car_Parts:
            Grow_Bubble(4);
            hintAfter = 0.51f;
            break;
        case Stage::Bubble_5:
            Panel_In();
            Thumb_In(Pump_Thumb);
            hintAfter = 0.51f;
            break;
        case Stage::Bubble_2:
        case Stage::Bubble_3:
        case Stage::Bubble_4:
        case Stage::Pump_To_Ball:
        case Stage::Pump_Tap:
            // The popup is open and what the child needs is already in view, so the hint need not
            // wait.
            hintAfter = 0;
            break;
        case Stage::Pumping:
            Panel_Out();
            Thumb_Out(Pump_Thumb);
            After(0.51f, [this] { Close_Popup(5); });
            break;
        case Stage::Closing: {
            // The end: the baby claps, the ball bounces, the next button shows.
            Start_Clapping();
            Sprite* ball = Room_Toys[4];
            // Jumps to the place where it already stands, so the ball bounces on the spot.
            ball->runAction(RepeatForever::create(JumpTo::create(1.0f, ball->getPosition(), 20, 1)));
            After(0.51f, [this] { Level_Complete(); });
            break;
        }
        case Stage::Done:
            break;
    }
    // An exact comparison is fine, because hintAfter is only given the fixed values above and is
    // not calculated.
    if (hintAfter == 0)
        Tool_Indication();
    else if (hintAfter > 0)
        After(hintAfter, [this] { Tool_Indication(); });
}

// ---------------------------------------------------------------- hints

void BabyPlay_View::Tool_Indication() {
    // A hint asked for by an earlier release waits while a new drag is under way (its drop hint
    // stays).
    if (Selected_Tool != 0) return;
    Hide_Hint_Hand();
    HandMoveCall();
}

// ---------------------------------------------------------------- popups

Sprite* BabyPlay_View::Popup_Of(int toy) const {
    // toy must be from 1 to 5. The number is not checked, and any other would read outside the
    // array.
    Sprite* const popups[5] = {Teddy_Popup, Robot_Popup, Toy2_Popup, Car_Popup, Ball_Popup};
    return popups[toy - 1];
}

void BabyPlay_View::Open_Popup(int toy) {
    // The easing swells slightly past full size and settles back. The stage moves on just after
    // the 0.5 s are over.
    Popup_Of(toy)->runAction(EaseBackOut::create(ScaleTo::create(0.5f, Item_Scale)));
    After(0.51f, [this] { Tool_Entry_Exit(); });
}

void BabyPlay_View::Close_Popup(int toy) {
    // The mended picture is set while the popup is still open, so the toy is already whole when
    // the popup shrinks away.
    Room_Toys[toy - 1]->setTexture(numbered("V11_BG_Toy%d_2.png", toy));
    Popup_Of(toy)->runAction(EaseBackIn::create(ScaleTo::create(0.5f, 0)));
    After(0.51f, [this] { Tool_Entry_Exit(); });
    // The ball is left out because the Closing stage starts the clapping itself.
    if (toy != 5)
        scheduleOnce([this](float) { Charcter_Clapping_Animation(); }, 0.51f, "Charcter_Clapping_Animation");
}

Vec2 BabyPlay_View::To_Scene(const Sprite* popup, const Vec2& inPopup) const {
    // Goes through world coordinates, so the popup's position and current scale are both counted.
    // The result is useful only while the popup is open: at scale 0 every point inside falls on
    // the same spot.
    return convertToNodeSpace(popup->convertToWorldSpace(inPopup));
}

// ---------------------------------------------------------------- touches

void BabyPlay_View::Tap_Bubble(int n) {
    Sprite* b = Think_Bubbles[n];
    // The endless breathing would otherwise keep setting the scale against the shrinking below.
    b->stopAllActions();
    b->runAction(ScaleTo::create(0.2f, 0));
    b->setTag(1);
    Open_Popup(n + 1);
}

void BabyPlay_View::Reset_Began() {
    // The common clean-up for drops, releases and tools flying home. The pump's sound is told to
    // stop each time, whether or not it is the pump that was in use.
    Hide_Hint_Hand();
    SimpleAudioEngine::getInstance()->stopEffect(Pump_Sound_Id);
}

void BabyPlay_View::Fly_Home(Sprite* thumb) {
    // For tools that finish their work by themselves and are not let go by the child. Take_Over
    // must come first, since it puts Drag_Sprite where the tool was.
    Drag_Sprite->stopAllActions();
    shell::playSound("Tool_Exit.mp3");
    Drag_Sprite->runAction(Sequence::create(MoveTo::create(0.2f, Thumb_Place(thumb)), Hide::create()));
    // Waits as long as the flight takes, so the thumb appears when the flying picture arrives and
    // is hidden.
    thumb->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
    Reset_Began();
}

// ---------------------------------------------------------------- teddy

void BabyPlay_View::Start_Stitching() {
    Needle->setVisible(true);
    // Nine rounds for nine stitches. Stitch_Done runs at the end of each round and relies on this
    // number to reach its last case.
    Needle->runAction(Repeat::create(Sequence::create(Frames({"V11_Use_Niddel_2.png", "V11_Use_Niddel_3.png",
                                                              "V11_Use_Niddel_4.png", "V11_Use_Niddel_5.png"},
                                                             0.2f),
                                                      CallFunc::create([this] { Stitch_Done(); })),
                                     9));
}

void BabyPlay_View::Stitch_Done() {
    // Each stitch is heard: the needle's poke and the thread pulled through.
    shell::playSound("needle_stitch.mp3");
    ++Stitch_Count;
    // The first call shows stitch 0 and the ninth shows stitch 8. The range check keeps the index
    // inside the array.
    if (Stitch_Count >= 1 && Stitch_Count <= 9) Stitches[Stitch_Count - 1]->setVisible(true);
    Needle->setTexture("V11_Use_Niddel_1.png");
    if (Stitch_Count <= 8) {
        // After stitch 1 the needle goes to entry 0, the place for stitch 2; after stitch 8 it
        // goes to entry 7. The ninth has no next place and falls through to the ending.
        Needle->setPosition(kNeedleSteps[Stitch_Count - 1]);
        return;
    }
    // The needle in the popup is exchanged for Drag_Sprite at the same point, which then flies to
    // the panel in scene coordinates.
    Take_Over(Teddy_Popup, Needle);
    Celebrate_Tool(Vec2(335, 486));
    Fly_Home(Needle_Thumb);
    After(0.51f, [this] { Tool_Entry_Exit(); });
}

// ---------------------------------------------------------------- robot

void BabyPlay_View::Join_Wire(int wire) {
    shell::playSound("Join_wire.mp3");
    // Hiding both ends closes both rows of this wire, since they ask whether their end is visible.
    Wire_Left_End[wire]->setVisible(false);
    Wire_Right_End[wire]->setVisible(false);
    Wire_Full[wire]->setVisible(true);
    Celebrate_Tool(Vec2(315, 765));
    Wire_Let_Go();
    // The marker and the sparks followed the finger, so they are put back out of sight for the
    // next wire.
    Park(Wire_Marker);
    for (auto* s : Wire_Sparks) s->setPosition(kParkingPoint);
    // The wires may be joined in any order, so the three full wires are checked and not a count.
    bool all = true;
    for (auto* w : Wire_Full) all = all && w->isVisible();
    if (all) {
        Celebrate_Tool(Vec2(315, 765));
        // Leaves the finished robot in view for a second. Close_Popup then moves the stage on, so
        // it must not be done here as well.
        After(1.0f, [this] { Close_Popup(2); });
    }
}

void BabyPlay_View::Wire_Let_Go() {
    // Stops new sparks; those already in the air live out their time.
    for (auto* s : Wire_Sparks) s->stopSystem();
    // 0 means that no end is held, which is why the rows store the wire's index plus one.
    Wire_Left = 0;
    Wire_Right = 0;
    Reset_Began();
}

// ---------------------------------------------------------------- toy 3 and the car

Rect BabyPlay_View::Slot_Target(const PartsPopup& parts, int part) const {
    // Centred on the slot, with the slot's own size (the popup's scale is not applied).
    const Sprite* slot = parts.slots[part];
    const Size size = slot->getContentSize();
    const Vec2 c = To_Scene(parts.popup, slot->getPosition());
    // A slot centred at (300, 400) with a size of 80 by 60 gives a rectangle from (260, 370) to
    // (340, 430).
    return Rect(c.x - size.width / 2, c.y - size.height / 2, size.width, size.height);
}

void BabyPlay_View::Part_Placed(const PartsPopup& parts, int part) {
    Reset_Began();
    shell::playSound("item_back_to_place_2.mp3");
    // Set before the loop below, which would otherwise find this piece unplaced and return every
    // time.
    parts.pieces[part]->setTag(1);
    Drag_Sprite->setVisible(false);
    // The slot itself becomes the placed part, so no further sprite is needed.
    parts.slots[part]->setTexture(numbered(parts.partFmt, part + 1));
    Celebrate_Tool(Vec2(326, 596));
    for (int i = 0; i < parts.count; ++i)
        if (parts.pieces[i]->getTag() != 1) return;
    // Both toys share this method, and the popup pointer tells which one is complete.
    if (parts.popup == Toy2_Popup)
        Toy2_Done();
    else
        Car_Done();
}

void BabyPlay_View::Part_Let_Go(const PartsPopup& parts, int part) {
    Sprite* slot = parts.slots[part];
    // Undoes what picking the part up did to its slot. The tint may have stopped at any grey, so
    // white is set to show the picture in its own colours, and the dark shape comes back.
    slot->stopAllActions();
    slot->setColor(Color3B(255, 255, 255));
    slot->setTexture(numbered(parts.blackFmt, part + 1));
    Reset_Began();
}

void BabyPlay_View::Toy2_Done() {
    // The single full picture replaces the separate parts, so that the whole toy can rock as one.
    for (auto* s : Toy2_Slots) s->setVisible(false);
    Toy2_Full->setVisible(true);
    // Twenty swings of one second are far more than needed: the popup starts to close after 1 s,
    // and the toy is still rocking as it shrinks.
    Toy2_Full->runAction(
        Repeat::create(Sequence::create(RotateTo::create(0.5f, -5), RotateTo::create(0.5f, 5)), 20));
    After(1.0f, [this] { Close_Popup(3); });
}

void BabyPlay_View::Car_Done() {
    Car_Full->setVisible(true);
    for (auto* s : Car_Slots) s->setVisible(false);
    After(1.0f, [this] { Close_Popup(4); });
}

// ---------------------------------------------------------------- ball

void BabyPlay_View::Pump_First_Tap() {
    // Closes the first tap's row and lets the second one match.
    Ball_Pump->setTag(1);
    Ball_Pump->setTexture("V11_AirPump_2.png");
    After(0.21f, [this] { Tool_Entry_Exit(); });
}

void BabyPlay_View::Pump_Second_Tap() {
    // With 2 neither tap row matches, so further taps on the working pump do nothing.
    Ball_Pump->setTag(2);
    Ball_Pump->runAction(RepeatForever::create(Frames({"V11_AirPump_3.png", "V11_AirPump_2.png"}, 0.2f)));
    // The sound loops, so its id is kept to stop it when the ball is full.
    Pump_Sound_Id = SimpleAudioEngine::getInstance()->playEffect("AirPump.mp3", true, 1.0f, 0.0f, 1.0f);
    // The ball changes at 1.5 s and 2.5 s, and the pump is done at 3.5 s. With each change the
    // pump rises by 25, so its y goes from 906.33 to 931.33 and then to 956.33.
    Ball->runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] {
                                         Ball->setTexture("V11_Popup_Ball_2.png");
                                         Ball_Pump->setPosition(Ball_Pump->getPosition() + Vec2(0, 25));
                                     }),
                                     DelayTime::create(1.0f), CallFunc::create([this] {
                                         Ball->setTexture("V11_Popup_Ball_3.png");
                                         Ball_Pump->setPosition(Ball_Pump->getPosition() + Vec2(0, 25));
                                     }),
                                     DelayTime::create(1.0f), CallFunc::create([this] {
                                         SimpleAudioEngine::getInstance()->stopEffect(Pump_Sound_Id);
                                         // The picture loop must end first, or its next frame
                                         // would replace the resting picture set below.
                                         Ball_Pump->stopAllActions();
                                         Ball_Pump->setTexture("V11_AirPump_1.png");
                                         Take_Over(Ball_Popup, Ball_Pump);
                                         Celebrate_Tool(Vec2(392, 614));
                                         Fly_Home(Pump_Thumb);
                                         // Just longer than the 0.2 s flight, so the pump is back
                                         // on its thumb before the panel leaves.
                                         After(0.21f, [this] { Tool_Entry_Exit(); });
                                     })));
}
