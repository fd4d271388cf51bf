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

const Vec2 kRoomToyPos[5] = {{557, 658}, {85, 997}, {253, 990}, {104, 864}, {513, 180}};
const Vec2 kBubblePos(493, 771);
const Vec2 kPopupPos(320, 568);
const Vec2 kPanelOut(1488, 99);
const Vec2 kThumbOut(1440, 107);
const Vec2 kPumpThumbOut(1439, 110);
const Vec2 kPanelMove(-1000, 0);

const Vec2 kStitchPos[9] = {{447, 591.33f}, {462, 588}, {477, 585},     {492, 585}, {507, 585},
                            {522, 585},     {537, 585}, {552.33f, 585}, {567, 585}};
const Vec2 kNeedleSteps[8] = {{497, 608}, {512, 604.66f}, {525.33f, 601.33f}, {543.67f, 604.66f},
                              {557, 603}, {570.33f, 603}, {587, 601.33f},     {600.33f, 604.66f}};

const Vec2 kWireLeftPos[3] = {{330, 1197.99f}, {270, 962.99f}, {290, 1039.66f}};
const Vec2 kWireRightPos[3] = {{723.66f, 1076.33f}, {680.33f, 1206.33f}, {682, 927.99f}};
const Vec2 kWireFullPos[3] = {{525.33f, 1146.33f}, {480.33f, 1086.33f}, {482, 986.33f}};
const char* const kWireSparks[3] = {"Blue_Wire_Particle.plist", "Red_Wire_Particle.plist",
                                    "Green_Wire_Particle.plist"};

const Vec2 kTrayPos(488.67f, 93);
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

std::string numbered(const char* fmt, int n) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, n);
    return b;
}

Vec2 centreOf(const Node* n) {
    const Size s = n->getContentSize();
    return {s.width / 2, s.height / 2};
}

}  // namespace

Scene* BabyPlay_View::createScene() {
    return Scene_Of<BabyPlay_View>();
}

bool BabyPlay_View::init() {
    if (!Kit_Init(kitConfigFor(Activity::ToyWorkshop))) return false;
    Dragging = 0;
    Stage = -1;
    Build_Room();
    Build_Popups();
    Build_Side_Panel();

    Drag_Sprite = Sprite::create();
    Drag_Sprite->setAnchorPoint(Vec2(0.5f, 0));
    Drag_Sprite->setScale(Item_Scale);
    Drag_Sprite->setVisible(false);
    addChild(Drag_Sprite, 2);

    Create_Hint_Hand();
    Hint_Hand->setRotation(-45);
    Declare_Stages();

    Embed_Setting_Panel();
    if (Panel) {
        Panel->Setting_Button->setPosition(58.99992f, 1081.9961f);
        Panel->Back_Button->setPosition(171.99966f, 1081.9961f);
        Panel->Next_Button->setPosition(460, 1081.9961f);
    }
    Register_Members();
    Start_Squeeze();
    After(1.0f, [this] { Tool_Entry_Exit(); });
    return true;
}

// ---------------------------------------------------------------- set-up

void BabyPlay_View::Build_Room() {
    Background = shell::addSprite(this, "V11_BG.png", Vec2(320, 568), 1);
    for (int i = 0; i < 5; ++i)
        Room_Toys[i] =
            shell::addSprite(this, numbered("V11_BG_Toy%d_1.png", i + 1), kRoomToyPos[i], Item_Scale - 0.1f);
    Create_Baby();
    for (int i = 0; i < 5; ++i) {
        Think_Bubbles[i] = shell::addSprite(this, numbered("V11_Think_%d.png", i + 1), kBubblePos, 0);
        Think_Bubbles[i]->setAnchorPoint(Vec2(0.5f, 0));
        Think_Bubbles[i]->setTag(-1);
    }
}

void BabyPlay_View::Build_Popups() {
    auto popup = [this] { return shell::addSprite(this, "V11_Popup.png", kPopupPos, 0); };

    // Teddy: a torn belly, a patch and a row of stitches.
    Teddy_Popup = popup();
    Teddy = shell::addSprite(Teddy_Popup, "V11_Toy.png", centreOf(Teddy_Popup), 1);
    Cut_Cloth = shell::addSprite(Teddy_Popup, "V11_Toy_Cutted_Cloth.png", Vec2(510.33f, 601.33f), 1);
    Patch = shell::addSprite(Teddy_Popup, "V11_Toy_Cloth_Part.png", Vec2(510.33f, 601.33f), 1);
    Patch->setVisible(false);
    for (int i = 0; i < 9; ++i) {
        Stitches[i] = shell::addSprite(Teddy_Popup, "V11_Stiches.png", kStitchPos[i], 1);
        Stitches[i]->setVisible(false);
    }
    Needle = shell::addSprite(Teddy_Popup, "V11_Use_Niddel_1.png", Vec2(482, 611.33f), 1);
    Needle->setVisible(false);

    // Robot: three loose wires.
    Robot_Popup = popup();
    Robot = shell::addSprite(Robot_Popup, "V11_Robot_Part1.png", centreOf(Robot_Popup), 1);
    for (int i = 0; i < 3; ++i) {
        Wire_Left_End[i] =
            shell::addSprite(Robot_Popup, numbered("WC_Left_Wire_%d.png", i + 1), kWireLeftPos[i], 1);
        Wire_Right_End[i] =
            shell::addSprite(Robot_Popup, numbered("WC_Right_Wire_%d.png", i + 1), kWireRightPos[i], 1);
        Wire_Full[i] =
            shell::addSprite(Robot_Popup, numbered("WC_Full_Wire_%d.png", i + 1), kWireFullPos[i], 1);
        Wire_Full[i]->setVisible(false);
    }
    for (int i = 0; i < 3; ++i) {
        Wire_Sparks[i] = ParticleSystemQuad::create(kWireSparks[i]);
        Wire_Sparks[i]->setPosition(kParkingPoint);
        Wire_Sparks[i]->stopSystem();
        Robot_Popup->addChild(Wire_Sparks[i], 1);
    }
    Wire_Marker = shell::addSprite(Robot_Popup, "CloseSelected.png", kParkingPoint, 1);
    Wire_Marker->setVisible(false);

    // Toy 3 and the car: slots to fill from the tray.
    auto partsPopup = [&](Sprite*& pop, Sprite*& full, Sprite*& tray, Sprite** pieces, Sprite** slots, int n,
                          const char* fullImage, const char* pieceFmt, const char* slotFmt,
                          const Vec2* piecePos, const Vec2* slotPos) {
        pop = popup();
        full = shell::addSprite(pop, fullImage, centreOf(pop), 1);
        full->setVisible(false);
        tray = shell::addSprite(pop, "V11_Toy_BottomPanel.png", kTrayPos, 1);
        for (int i = 0; i < n; ++i) {
            pieces[i] = shell::addSprite(pop, numbered(pieceFmt, i + 1), piecePos[i], 1);
            pieces[i]->setTag(-1);
            slots[i] = shell::addSprite(pop, numbered(slotFmt, i + 1), slotPos[i], 1);
        }
    };
    partsPopup(Toy2_Popup, Toy2_Full, Toy2_Tray, Toy2_Pieces, Toy2_Slots, 5, "V11_Toy2_Full.png",
               "V11_Toy2_Panel_Obj_%d.png", "V11_Toy2_Black_Part_%d.png", kToy2PiecePos, kToy2SlotPos);
    partsPopup(Car_Popup, Car_Full, Car_Tray, Car_Pieces, Car_Slots, 6, "V11_Car_Full.png",
               "V11_Car_Panel_Obj_%d.png", "V11_Car_Black_Part_%d.png", kCarPiecePos, kCarSlotPos);

    // Ball: flat until pumped.
    Ball_Popup = popup();
    Ball = shell::addSprite(Ball_Popup, "V11_Popup_Ball_1.png", kBallPos, 1);
    Ball_Pump = shell::addSprite(Ball_Popup, "V11_AirPump_1.png", kBallPumpPos, 1);
    Ball_Pump->setVisible(false);
    Ball_Pump->setTag(-1);
}

void BabyPlay_View::Build_Side_Panel() {
    Side_Panel = shell::addSprite(this, "V11_Side_panel.png", kPanelOut, Item_Scale);
    Cloth_Thumb = shell::addSprite(this, "V11_Toy_Cloth_Part.png", kThumbOut, Item_Scale);
    Needle_Thumb = shell::addSprite(this, "V11_Niddel_Thumb.png", kThumbOut, Item_Scale);
    Pump_Thumb = shell::addSprite(this, "V11_AirPump_Thumb.png", kPumpThumbOut, Item_Scale);
    for (auto* t : {Cloth_Thumb, Needle_Thumb, Pump_Thumb}) t->setTag(-1);
}

void BabyPlay_View::Register_Members() {
    auto& ins = inspector();
    ins.watch("Stage", &Stage);
    ins.watch("Dragging", &Dragging);
    ins.watch("Drag_Home", &Drag_Home);
    ins.watch("Pump_Sound_Id", &Pump_Sound_Id);
    ins.watch("Stitch_Count", &Stitch_Count);
    ins.watch("Wire_Left", &Wire_Left);
    ins.watch("Wire_Right", &Wire_Right);
    ins.watch("Selected_Part", &Selected_Part);
    ins.member("Background", &Background);
    ins.members("Room_Toys", Room_Toys);
    ins.members("Think_Bubbles", Think_Bubbles);
    ins.member("Teddy_Popup", &Teddy_Popup);
    ins.member("Robot_Popup", &Robot_Popup);
    ins.member("Toy2_Popup", &Toy2_Popup);
    ins.member("Car_Popup", &Car_Popup);
    ins.member("Ball_Popup", &Ball_Popup);
    ins.member("Teddy", &Teddy);
    ins.member("Cut_Cloth", &Cut_Cloth);
    ins.member("Patch", &Patch);
    ins.members("Stitches", Stitches);
    ins.member("Needle", &Needle);
    ins.member("Robot", &Robot);
    ins.members("Wire_Left_End", Wire_Left_End);
    ins.members("Wire_Right_End", Wire_Right_End);
    ins.members("Wire_Full", Wire_Full);
    ins.members("Wire_Sparks", Wire_Sparks);
    ins.member("Wire_Marker", &Wire_Marker);
    ins.member("Toy2_Full", &Toy2_Full);
    ins.member("Toy2_Tray", &Toy2_Tray);
    ins.members("Toy2_Pieces", Toy2_Pieces);
    ins.members("Toy2_Slots", Toy2_Slots);
    ins.member("Car_Full", &Car_Full);
    ins.member("Car_Tray", &Car_Tray);
    ins.members("Car_Pieces", Car_Pieces);
    ins.members("Car_Slots", Car_Slots);
    ins.member("Ball", &Ball);
    ins.member("Ball_Pump", &Ball_Pump);
    ins.member("Side_Panel", &Side_Panel);
    ins.member("Cloth_Thumb", &Cloth_Thumb);
    ins.member("Needle_Thumb", &Needle_Thumb);
    ins.member("Pump_Thumb", &Pump_Thumb);
    ins.member("Drag_Sprite", &Drag_Sprite);
}

// ---------------------------------------------------------------- the stage table

void BabyPlay_View::Declare_Stages() {
    const Hint bubbleHint = Hint::tap({507, 760}, -45);
    auto growBubble = [this](int n) { return [this, n] { Grow_Bubble(n); }; };
    auto nextStageAfter = [this](float delay) { After(delay, [this] { Tool_Entry_Exit(); }); };
    auto anyVisible = [](const auto& nodes) {
        return std::any_of(std::begin(nodes), std::end(nodes),
                           [](const Sprite* n) { return n->isVisible(); });
    };
    // A placed tray piece has tag 1.
    auto anyUnplaced = [](const auto& pieces) {
        return std::any_of(std::begin(pieces), std::end(pieces),
                           [](const Sprite* p) { return p->getTag() == -1; });
    };
    Stages = {
        {.stage = -1, .leave = growBubble(0), .hintAfter = 0.51f},
        {.stage = 0,
         .hint = bubbleHint,
         .bubble = 0,
         .leave =
             [this] {
                 Panel_In();
                 Thumb_In(Cloth_Thumb);
             },
         .hintAfter = 0.51f},
        // Teddy: the cloth patch from the side panel onto the tear.
        {.stage = 1,
         .hint = Hint::tap({475, 58}, -90),
         .thumb = Cloth_Thumb,
         .toolImage = "V11_Toy_Cloth_Part.png",
         .dropHint = Hint::tap({385, 436}, -90),
         .dropArea = Rect(291, 463, 94, 50),
         .counts = [this] { return Cloth_Thumb->getTag() == -1; },
         .dropped =
             [this, nextStageAfter] {
                 Cloth_Thumb->setTag(1);
                 Patch->setVisible(true);
                 Celebrate_Tool(Vec2(335, 486));
                 nextStageAfter(0.51f);
             },
         .home = Cloth_Thumb,
         .leave =
             [this] {
                 Panel_Out();
                 Thumb_Out(Cloth_Thumb);
                 After(0.51f, [this] {
                     Panel_In();
                     Thumb_In(Needle_Thumb);
                 });
             },
         .hintAfter = 1.1f},
        // Teddy: the needle, held by its eye, onto the patch; it stitches by itself.
        {.stage = 2,
         .hint = Hint::tap({446, 86}, -90),
         .thumb = Needle_Thumb,
         .toolImage = "V11_Use_Niddel_1.png",
         .toolAnchor = {0.45f, 1.0f},
         .dropHint = Hint::tap({361, 444}, -90),
         .dropArea = Rect(295, 477, 80, 50),
         .counts = [this] { return Needle_Thumb->getTag() == -1; },
         .dropped =
             [this] {
                 Needle_Thumb->setTag(1);
                 Start_Stitching();
             },
         .home = Needle_Thumb,
         .leave =
             [this] {
                 Panel_Out();
                 Thumb_Out(Needle_Thumb);
                 After(0.51f, [this] { Close_Popup(1); });
             }},
        {.stage = 3, .leave = growBubble(1), .hintAfter = 0.51f},
        {.stage = 4, .hint = bubbleHint, .bubble = 1, .hintAfter = 0},
        // Robot: three wires, each end dragged to its other end.
        {.stage = 5,
         .hint = Hint::drag({280, 664}, {434, 797}, -90),
         .began = [this] { Robot_Began(Touch_In(Robot_Popup)); },
         .moved = [this] { Robot_Moved(Touch_In(Robot_Popup)); },
         .ended = [this] { Robot_End(); },
         .waits = [this, anyVisible] { return anyVisible(Wire_Left_End); },
         .leave = growBubble(2),
         .hintAfter = 0.51f},
        {.stage = 6, .hint = bubbleHint, .bubble = 2, .hintAfter = 0},
        {.stage = 7,
         .hint = Hint::drag({157, 118}, {395, 717}, -90),
         .began =
             [this] {
                 Parts_Began(Toy2_Popup, Toy2_Pieces, Toy2_Slots, 5, "V11_Toy2_Part_%d.png", Touch_Point);
             },
         .moved = [this] { Parts_Moved(Toy2_Popup, Toy2_Pieces, Toy2_Slots, 5, "V11_Toy2_Part_%d.png"); },
         .ended = [this] { Parts_End(Toy2_Popup, Toy2_Pieces, Toy2_Slots, "V11_Toy2_Black_Part_%d.png"); },
         .waits = [this, anyUnplaced] { return anyUnplaced(Toy2_Pieces); },
         .leave = growBubble(3),
         .hintAfter = 0.51f},
        {.stage = 8, .hint = bubbleHint, .bubble = 3, .hintAfter = 0},
        {.stage = 9,
         .hint = Hint::drag({137, 122}, {262, 467}, -90),
         .began =
             [this] { Parts_Began(Car_Popup, Car_Pieces, Car_Slots, 6, "V11_Car_Part_%d.png", Touch_Point); },
         .moved = [this] { Parts_Moved(Car_Popup, Car_Pieces, Car_Slots, 6, "V11_Car_Part_%d.png"); },
         .ended = [this] { Parts_End(Car_Popup, Car_Pieces, Car_Slots, "V11_Car_Black_Part_%d.png"); },
         .waits = [this, anyUnplaced] { return anyUnplaced(Car_Pieces); },
         .leave = growBubble(4),
         .hintAfter = 0.51f},
        {.stage = 10,
         .hint = bubbleHint,
         .bubble = 4,
         .leave =
             [this] {
                 Panel_In();
                 Thumb_In(Pump_Thumb);
             },
         .hintAfter = 0.51f},
        // Ball: the pump's nozzle to the valve.
        {.stage = 11,
         .hint = Hint::tap({459, 75}, -90),
         .thumb = Pump_Thumb,
         .toolImage = "V11_AirPump_1.png",
         .toolAnchor = {0.5f, 0.5f},
         .dropHint = Hint::tap({159, 621}, -90),
         .dropArea = Rect(98, 531, 55, 271),
         .nozzle = true,
         .counts = [this] { return !Ball_Pump->isVisible(); },
         .dropped =
             [this, nextStageAfter] {
                 Ball_Pump->setVisible(true);
                 Celebrate_Tool(Vec2(126, 636));
                 nextStageAfter(0.21f);
             },
         .home = Pump_Thumb,
         .hintAfter = 0},
        {.stage = 12,
         .hint = Hint::tap({230, 626}, -90),
         .began = [this] { Pump_Tapped(); },
         .waits = [this] { return Ball_Pump->getTag() == -1; },
         .hintAfter = 0},
        {.stage = 13,
         .hint = Hint::tap({175, 757}, -90),
         .home = Pump_Thumb,
         .began = [this] { Pump_Tapped(); },
         .waits = [this] { return Ball_Pump->getTag() == 1; },
         .leave =
             [this] {
                 Panel_Out();
                 Thumb_Out(Pump_Thumb);
                 After(0.51f, [this] { Close_Popup(5); });
             }},
        // The end: the baby claps, the ball bounces, the next button shows.
        {.stage = 14,
         .leave =
             [this] {
                 Start_Clapping();
                 Sprite* ball = Room_Toys[4];
                 ball->runAction(RepeatForever::create(JumpTo::create(1.0f, ball->getPosition(), 20, 1)));
                 After(0.51f, [this] { Level_Complete(); });
             }},
    };
}

const StageDef* BabyPlay_View::Stage_Row(int stage) const {
    for (const StageDef& r : Stages)
        if (r.stage == stage) return &r;
    return nullptr;
}

// ---------------------------------------------------------------- sequencer

void BabyPlay_View::Grow_Bubble(int n) {
    Sprite* b = Think_Bubbles[n];
    b->runAction(Sequence::create(
        ScaleTo::create(0.5f, Item_Scale), CallFunc::create([b] {
            b->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, Item_Scale - 0.1f),
                                                                ScaleTo::create(0.5f, Item_Scale))));
        })));
}

void BabyPlay_View::Panel_In() {
    Side_Panel->runAction(MoveBy::create(0.5f, kPanelMove));
}

void BabyPlay_View::Panel_Out() {
    Side_Panel->runAction(MoveBy::create(0.5f, -kPanelMove));
}

void BabyPlay_View::Thumb_In(Sprite* thumb) {
    shell::playSound("Tool_Exit.mp3");
    thumb->setVisible(true);
    thumb->runAction(MoveBy::create(0.5f, kPanelMove));
}

void BabyPlay_View::Thumb_Out(Sprite* thumb) {
    thumb->runAction(MoveBy::create(0.5f, -kPanelMove));
}

Vec2 BabyPlay_View::Thumb_Place(const Sprite* thumb) const {
    return (thumb == Pump_Thumb ? kPumpThumbOut : kThumbOut) + kPanelMove;
}

void BabyPlay_View::Take_Over(const Sprite* popup, Sprite* tool) {
    tool->setVisible(false);
    Drag_Sprite->setAnchorPoint(tool->getAnchorPoint());
    Drag_Sprite->setPosition(To_Scene(popup, tool->getPosition()));
    Drag_Sprite->setVisible(true);
}

// Delays run as actions of the layer, so the clapping's cancellation of scheduled callbacks
// cannot swallow the next stage or its hint.
void BabyPlay_View::Tool_Entry_Exit() {
    const StageDef* row = Stage_Row(Stage++);
    if (!row) return;
    if (row->leave) row->leave();
    if (row->hintAfter == 0)
        Tool_Indication();
    else if (row->hintAfter > 0)
        After(row->hintAfter, [this] { Tool_Indication(); });
}

// ---------------------------------------------------------------- hints

void BabyPlay_View::Tool_Indication() {
    // A hint asked for by an earlier release waits while a new drag is under way (its drop hint
    // stays).
    if (Dragging == 1) return;
    Hide_Hint_Hand();
    if (const StageDef* row = Stage_Row(Stage)) Show_Hint(row->hint);
}

int BabyPlay_View::Waiting_Step() const {
    const StageDef* row = Stage_Row(Stage);
    if (!row || Dragging || Sequence_Running()) return -1;
    bool waits = false;
    if (row->waits)
        waits = row->waits();
    else if (row->bubble >= 0)
        waits = Think_Bubbles[row->bubble]->getTag() == -1;
    else if (row->thumb)
        waits = row->thumb->getTag() == -1 && (!row->counts || row->counts());
    return waits ? Stage : -1;
}

void BabyPlay_View::Repeat_Hint() {
    Tool_Indication();
}

void BabyPlay_View::Tap_Indication() {
    if (const StageDef* row = Stage_Row(Stage)) Show_Hint(row->dropHint);
}

// ---------------------------------------------------------------- popups

Sprite* BabyPlay_View::Popup_Of(int toy) const {
    Sprite* const popups[5] = {Teddy_Popup, Robot_Popup, Toy2_Popup, Car_Popup, Ball_Popup};
    return popups[toy - 1];
}

void BabyPlay_View::Open_Popup(int toy) {
    Popup_Of(toy)->runAction(EaseBackOut::create(ScaleTo::create(0.5f, Item_Scale)));
    After(0.51f, [this] { Tool_Entry_Exit(); });
}

void BabyPlay_View::Close_Popup(int toy) {
    Room_Toys[toy - 1]->setTexture(numbered("V11_BG_Toy%d_2.png", toy));
    Popup_Of(toy)->runAction(EaseBackIn::create(ScaleTo::create(0.5f, 0)));
    After(0.51f, [this] { Tool_Entry_Exit(); });
    if (toy != 5)
        scheduleOnce([this](float) { Charcter_Clapping_Animation(); }, 0.51f, "Charcter_Clapping_Animation");
}

Vec2 BabyPlay_View::To_Scene(const Sprite* popup, const Vec2& inPopup) const {
    return convertToNodeSpace(popup->convertToWorldSpace(inPopup));
}

// ---------------------------------------------------------------- touches

void BabyPlay_View::Tap_Bubble(int n) {
    Sprite* b = Think_Bubbles[n];
    Tap_Sound();
    b->stopAllActions();
    b->runAction(ScaleTo::create(0.2f, 0));
    b->setTag(1);
    Open_Popup(n + 1);
}

void BabyPlay_View::TouchOnSprite() {
    const StageDef* row = Stage_Row(Stage);
    if (!row) return;
    const Vec2 p = Touch_Point;
    if (row->bubble >= 0) {
        Sprite* b = Think_Bubbles[row->bubble];
        if (b->getTag() == -1 && b->getBoundingBox().containsPoint(p)) Tap_Bubble(row->bubble);
    } else if (Sprite* thumb = row->thumb) {
        if (thumb->isVisible() && thumb->getTag() == -1 && thumb->getBoundingBox().containsPoint(p))
            Click_Common_Action(thumb, row->toolImage, p);
    }
    if (row->began) row->began();
}

void BabyPlay_View::Click_Common_Action(Sprite* source, const std::string& image, const Vec2& point) {
    // The flight home of a tool let go a moment ago ends here, or it would carry the new one off.
    Drag_Sprite->stopAllActions();
    Tap_Sound();
    Dragging = 1;
    source->setVisible(false);
    Drag_Sprite->setRotation(0);
    Drag_Sprite->setOpacity(255);
    Drag_Sprite->setTexture(image);
    Drag_Sprite->setVisible(true);
    Drag_Sprite->setScale(Item_Scale);
    Drag_Sprite->setAnchorPoint(Vec2(0.5f, 0));
    Drag_Sprite->setPosition(point);
    Drag_Sprite->setFlippedX(false);
    if (const StageDef* row = Stage_Row(Stage)) Drag_Sprite->setAnchorPoint(row->toolAnchor);
    Hide_Hint_Hand();
    Tap_Indication();
}

void BabyPlay_View::Tool_Move(const Vec2& p) {
    if (Dragging != 1) return;
    Drag_Sprite->setPosition(p);
    const StageDef* row = Stage_Row(Stage);
    if (!row) return;
    if (row->thumb) {
        const Rect box = Drag_Sprite->getBoundingBox();
        const Rect probe = row->nozzle ? Rect(box.minX(), box.midY(), 50, 70) : box;
        if (probe.intersectsRect(row->dropArea) && (!row->counts || row->counts())) {
            Reset_Began();
            shell::playSound("item_back_to_place_2.mp3");
            Drag_Sprite->setVisible(false);
            if (row->dropped) row->dropped();
        }
    }
    if (row->moved) row->moved();
}

void BabyPlay_View::Tool_Release(const Vec2&) {
    if (Dragging != 1) return;
    Tool_End();
    After(0.2f, [this] { Tool_Indication(); });
}

void BabyPlay_View::Reset_Began() {
    Hide_Hint_Hand();
    SimpleAudioEngine::getInstance()->stopEffect(Pump_Sound_Id);
    Dragging = 0;
}

void BabyPlay_View::Tool_End() {
    Drag_Sprite->stopAllActions();
    const StageDef* row = Stage_Row(Stage);
    if (row && row->ended) {
        row->ended();
        return;
    }
    Sprite* home = row ? row->home : nullptr;
    if (!home) {
        Reset_Began();
        return;
    }
    shell::playSound("Tool_Exit.mp3");
    Drag_Sprite->runAction(Sequence::create(MoveTo::create(0.2f, Thumb_Place(home)), Hide::create()));
    home->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
    Reset_Began();
}

// ---------------------------------------------------------------- teddy

void BabyPlay_View::Start_Stitching() {
    Needle->setVisible(true);
    auto* frames = Animation::create();
    for (int i = 2; i <= 5; ++i) frames->addSpriteFrameWithFile(numbered("V11_Use_Niddel_%d.png", i));
    frames->setDelayPerUnit(0.2f);
    Needle->runAction(Repeat::create(
        Sequence::create(Animate::create(frames), CallFunc::create([this] { Stitch_Done(); })), 9));
}

void BabyPlay_View::Stitch_Done() {
    // Each stitch is heard: the needle's poke and the thread pulled through.
    shell::playSound("needle_stitch.mp3");
    ++Stitch_Count;
    if (Stitch_Count >= 1 && Stitch_Count <= 9) Stitches[Stitch_Count - 1]->setVisible(true);
    Needle->setTexture("V11_Use_Niddel_1.png");
    if (Stitch_Count <= 8) {
        Needle->setPosition(kNeedleSteps[Stitch_Count - 1]);
        return;
    }
    Take_Over(Teddy_Popup, Needle);
    Celebrate_Tool(Vec2(335, 486));
    Tool_End();
    After(0.51f, [this] { Tool_Entry_Exit(); });
}

// ---------------------------------------------------------------- robot

bool BabyPlay_View::Robot_Began(const Vec2& q) {
    for (int i = 0; i < 3; ++i) {
        const bool left =
            Wire_Left_End[i]->isVisible() && Wire_Left_End[i]->getBoundingBox().containsPoint(q);
        const bool right =
            Wire_Right_End[i]->isVisible() && Wire_Right_End[i]->getBoundingBox().containsPoint(q);
        if (!left && !right) continue;
        if (left) Wire_Left = i + 1;
        if (right) Wire_Right = i + 1;
        Wire_Sparks[i]->resetSystem();
        Tap_Sound();
        Dragging = 1;
        return true;
    }
    return false;
}

void BabyPlay_View::Robot_Moved(const Vec2& q) {
    Wire_Marker->setPosition(q);
    const int held = Wire_Left ? Wire_Left : Wire_Right;
    if (held) Wire_Sparks[held - 1]->setPosition(q);
    int joined = 0;
    const Rect marker = Wire_Marker->getBoundingBox();
    if (Wire_Left && marker.intersectsRect(Wire_Right_End[Wire_Left - 1]->getBoundingBox()))
        joined = Wire_Left;
    else if (Wire_Right && marker.intersectsRect(Wire_Left_End[Wire_Right - 1]->getBoundingBox()))
        joined = Wire_Right;
    if (!joined) return;
    shell::playSound("Join_wire.mp3");
    Wire_Left_End[joined - 1]->setVisible(false);
    Wire_Right_End[joined - 1]->setVisible(false);
    Wire_Full[joined - 1]->setVisible(true);
    Celebrate_Tool(Vec2(315, 765));
    Robot_End();
    bool all = true;
    for (auto* w : Wire_Full) all = all && w->isVisible();
    if (all) {
        Celebrate_Tool(Vec2(315, 765));
        After(1.0f, [this] { Close_Popup(2); });
    }
}

void BabyPlay_View::Robot_End() {
    for (auto* s : Wire_Sparks) s->stopSystem();
    Wire_Left = 0;
    Wire_Right = 0;
    Wire_Marker->setPosition(kParkingPoint);
    Reset_Began();
}

// ---------------------------------------------------------------- toy 3 and the car

bool BabyPlay_View::Parts_Began(Sprite* popup, Sprite** pieces, Sprite** slots, int n, const char* partFmt,
                                const Vec2& scenePoint) {
    Vec2 q;
    if (!popup->tryConvertToNodeSpace(convertToWorldSpace(scenePoint), q)) return false;
    for (int i = 0; i < n; ++i) {
        if (!pieces[i]->isVisible() || !pieces[i]->getBoundingBox().containsPoint(q)) continue;
        Selected_Part = i + 1;
        slots[i]->setTexture(numbered(partFmt, i + 1));
        slots[i]->runAction(RepeatForever::create(
            Sequence::create(TintTo::create(0.1f, 150, 150, 150), TintTo::create(0.2f, 100, 100, 100))));
        Click_Common_Action(pieces[i], numbered(partFmt, i + 1), scenePoint);
        return true;
    }
    return false;
}

void BabyPlay_View::Parts_Moved(Sprite* popup, Sprite** pieces, Sprite** slots, int n, const char* partFmt) {
    if (Selected_Part < 1 || Selected_Part > n) return;
    Sprite* slot = slots[Selected_Part - 1];
    const Size size = slot->getContentSize();
    const Vec2 c = To_Scene(popup, slot->getPosition());
    const Rect target(c.x - size.width / 2, c.y - size.height / 2, size.width, size.height);
    const Rect box = Drag_Sprite->getBoundingBox();
    const Rect tip(box.midX(), box.midY(), 5, 5);
    Sprite* piece = pieces[Selected_Part - 1];
    if (!tip.intersectsRect(target) || piece->getTag() != -1) return;
    Reset_Began();
    shell::playSound("item_back_to_place_2.mp3");
    piece->setTag(1);
    Drag_Sprite->setVisible(false);
    slot->setTexture(numbered(partFmt, Selected_Part));
    Celebrate_Tool(Vec2(326, 596));
    for (int i = 0; i < n; ++i)
        if (pieces[i]->getTag() != 1) return;
    if (popup == Toy2_Popup)
        Toy2_Done();
    else
        Car_Done();
}

void BabyPlay_View::Parts_End(Sprite* popup, Sprite** pieces, Sprite** slots, const char* blackFmt) {
    if (Selected_Part < 1) {
        Reset_Began();
        return;
    }
    Sprite* slot = slots[Selected_Part - 1];
    Sprite* piece = pieces[Selected_Part - 1];
    slot->stopAllActions();
    slot->setColor(Color3B(255, 255, 255));
    slot->setTexture(numbered(blackFmt, Selected_Part));
    Drag_Home = To_Scene(popup, piece->getPosition());
    shell::playSound("Tool_Exit.mp3");
    Drag_Sprite->runAction(Sequence::create(MoveTo::create(0.2f, Drag_Home), Hide::create()));
    piece->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
    Reset_Began();
}

void BabyPlay_View::Toy2_Done() {
    for (auto* s : Toy2_Slots) s->setVisible(false);
    Toy2_Full->setVisible(true);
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

void BabyPlay_View::Pump_Tapped() {
    Vec2 q;
    if (!Ball_Popup->tryConvertToNodeSpace(convertToWorldSpace(Touch_Point), q)) return;
    if (!Ball_Pump->isVisible() || !Ball_Pump->getBoundingBox().containsPoint(q)) return;
    if (Stage == 12 && Ball_Pump->getTag() == -1) {
        Tap_Sound();
        Ball_Pump->setTag(1);
        Ball_Pump->setTexture("V11_AirPump_2.png");
        After(0.21f, [this] { Tool_Entry_Exit(); });
    } else if (Stage == 13 && Ball_Pump->getTag() == 1) {
        Tap_Sound();
        Ball_Pump->setTag(2);
        auto* frames = Animation::create();
        frames->addSpriteFrameWithFile("V11_AirPump_3.png");
        frames->addSpriteFrameWithFile("V11_AirPump_2.png");
        frames->setDelayPerUnit(0.2f);
        Ball_Pump->runAction(RepeatForever::create(Animate::create(frames)));
        Pump_Sound_Id = SimpleAudioEngine::getInstance()->playEffect("AirPump.mp3", true, 1.0f, 0.0f, 1.0f);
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
                                             Ball_Pump->stopAllActions();
                                             Ball_Pump->setTexture("V11_AirPump_1.png");
                                             Take_Over(Ball_Popup, Ball_Pump);
                                             Celebrate_Tool(Vec2(392, 614));
                                             Tool_End();
                                             After(0.21f, [this] { Tool_Entry_Exit(); });
                                         })));
    }
}
