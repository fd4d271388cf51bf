#include "activities/doctor/doctor_view.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/inspect.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/skeleton_node.h"
#include "screens/setting_panel.h"

using namespace pn;

namespace {

float G() {
    return Max_Gap_WIDTH;
}
Vec2 gap(float x, float y) {
    return {G() + x, y};
}

Animation* frames(std::initializer_list<const char*> files, float delay) {
    auto* a = Animation::create();
    for (const char* f : files) a->addSpriteFrameWithFile(f);
    a->setDelayPerUnit(delay);
    return a;
}

// Where each germ starts inside the popup frame.
const Vec2 kGermStart[6] = {{219.9f, 649.95f}, {746.12f, 675.55f}, {373.5f, 583.11f},
                            {616.7f, 369.77f}, {288.17f, 349.86f}, {549.85f, 644.26f}};

// One leg of a germ's endless path: a move to a point, or a turn to an absolute angle.
struct Leg {
    bool turn;
    float x, y;  // the point; for a turn, x is the angle
    float seconds;
};
Leg to(float x, float y, float s) {
    return {false, x, y, s};
}
Leg turn(float angle, float s) {
    return {true, angle, 0, s};
}

const std::vector<Leg>& germPath(int i) {
    static const std::vector<Leg> paths[6] = {
        {to(105, 646, 1), to(572, 858, 1), to(601, 603, 1), to(859, 700, 1), to(96, 590, 1)},
        {turn(90, 0.5f), to(455, 634, 1), turn(180, 0.5f), to(141, 681, 1), to(455, 842, 1), turn(90, 0.5f),
         to(614, 767, 1), to(784, 674, 1)},
        {turn(180, 1), to(246, 340, 1), turn(90, 0.5f), to(141, 681, 1), to(549, 835, 1.5f), turn(180, 0.5f),
         to(376, 436, 1), to(784, 674, 1)},
        {to(457, 477, 0.5f), to(803, 621, 1), to(728, 441, 0.5f), to(789, 743, 1.5f), to(218, 598, 2)},
        {to(276, 732, 1), to(460, 165, 1), to(207, 522, 0.5f), to(712, 284, 1.5f)},
        {to(492, 124, 0.5f), to(765, 282, 1), to(285, 495, 0.5f), to(845, 583, 1.5f), to(242, 275, 2)},
    };
    return paths[i];
}
// Degrees turned every 0.2 s (0: no spin).
const float kGermSpin[6] = {180, 0, 0, 90, 360, 360};

}  // namespace

Scene* DoctorView::createScene() {
    return Scene_Of<DoctorView>();
}

bool DoctorView::init() {
    if (!Kit_Init(kitConfigFor(Activity::Doctor))) return false;
    Tool_Step = -10;
    Selected_Tool = 0;
    Weight_Count = 0;
    Temperature = 92;
    Germs_Open = 0;
    for (int& h : Germ_Hits) h = 0;

    Build_Scene();
    Build_Tools();
    Create_Hint_Hand();
    Create_Hit_Sprites(gap(428, 194));
    Eye_Zone_A = shell::addSprite(this, "CloseNormal.png", Vec2(299, 898), 3, -200);
    Eye_Zone_B = shell::addSprite(this, "CloseNormal.png", Vec2(171, 903), 3, -200);
    Declare_Doctor_Tools();
    CreateGermsPopup();
    Embed_Setting_Panel();
    // The baby sits up in the corner here: the settings button, at its usual place, would lie on
    // its left ear. It moves to the screen's edge, between the ear and the back button.
    if (Panel) Panel->Setting_Button->setPosition(Max_Gap_WIDTH + kSettingClearOfEar.x, kSettingClearOfEar.y);
    Register_Members();

    // The scale rolls in; only then can the baby be picked up.
    Weight_Scale->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, gap(427, 150)),
                                             CallFunc::create([this] { Begin_Step(0); })));
    Start_Squeeze();
    return true;
}

void DoctorView::Build_Scene() {
    Background = shell::addSprite(this, "V4_BG.png", Vec2(320, 568), 1, 0);
    Create_Baby();
    Weight_Scale = shell::addSprite(this, "V4_Weightscale.png", gap(1000, 150), Item_Scale, 1);
    Weight_Label = Label::createWithTTF("0000", "digital-7 (italic).ttf", 45);
    Weight_Label->setTextColor(Color4B(0, 0, 0, 255));
    Weight_Label->setPosition(295, 89);
    Weight_Scale->addChild(Weight_Label, 1);
}

void DoctorView::Build_Tools() {
    Tray_Panel = shell::addSprite(this, "Panel_try.png", gap(1000, 333), Item_Scale, 2);
    auto pair = [this](const char* back, const char* front, float y, Sprite*& b, Sprite*& f) {
        b = shell::addSprite(this, back, gap(1000, y), Item_Scale, 2);
        f = shell::addSprite(this, front, gap(1000, y), Item_Scale, 2);
    };
    pair("V4_Panel_Tool1_1.png", "V4_Panel_Tool1.png", 355, Ear_Icon_Back, Ear_Icon);
    pair("V4_Panel_Tool2_1.png", "V4_Panel_Tool2.png", 383, Drop_Icon_Back, Drop_Icon);
    pair("V4_Panel_Tool3_1.png", "V4_Panel_Tool3.png", 383, Spray_Icon_Back, Spray_Icon);
    Spray_Mist = ParticleSystemQuad::create("spray.plist");
    Spray_Mist->setPosition(62, 195);
    Spray_Mist->setVisible(false);
    Spray_Icon->addChild(Spray_Mist);
    pair("V4_Panel_Tool4_1.png", "V4_Panel_Tool4.png", 348, Thermo_Icon_Back, Thermo_Icon);
    pair("V4_Panel_Tool5_1.png", "V4_Panel_Tool5.png", 375, Chest_Icon_Back, Chest_Icon);
    pair("V4_Panel_Tool6_2.png", "V4_Panel_Tool6_1.png", 382, Medicine_Icons[0], Medicine_Icons[1]);
    pair("V4_Panel_Tool6_4.png", "V4_Panel_Tool6_3.png", 351, Medicine_Icons[2], Medicine_Icons[3]);
    pair("V4_Panel_Tool6_6.png", "V4_Panel_Tool6_5.png", 319, Medicine_Icons[4], Medicine_Icons[5]);
    pair("V4_Panel_Tool7_2.png", "V4_Panel_Tool7_1.png", 408, Syrup_Icons[0], Syrup_Icons[1]);
    pair("V4_Panel_Tool7_4.png", "V4_Panel_Tool7_3.png", 362, Syrup_Icons[2], Syrup_Icons[3]);

    Ear_Scope = shell::addSprite(this, "V4_Use_Tool1.png", kParkingPoint, Item_Scale, 10);
    Ear_Scope->setAnchorPoint(Vec2(0.8f, 0.5f));
    Drop_Bottle = shell::addSprite(this, "V4_UseTool2.png", kParkingPoint, Item_Scale, 10);
    Drop_Bottle->setAnchorPoint(Vec2(0.5f, 0.3f));
    Eye_Drop = shell::addSprite(this, "V4_Eyedrop.png", kParkingPoint, Item_Scale, 10);
    Chest_Tool = shell::addSprite(this, "V4_UseTool5.png", kParkingPoint, Item_Scale, 10);
    Chest_Tool->setAnchorPoint(Vec2(0.05f, 0.5f));
    Thermometer = shell::addSprite(this, "V4_UseTool4.png", kParkingPoint, Item_Scale, 10);
    Thermometer->setAnchorPoint(Vec2(0.9f, 0.5f));
    Thermo_Label = Label::createWithTTF("00", "digital-7 (italic).ttf", 30);
    Thermo_Label->setTextColor(Color4B(0, 0, 0, 255));
    Thermo_Label->setPosition(235, 28);
    Thermometer->addChild(Thermo_Label);
    Medicine_1 = shell::addSprite(this, "V4_UseTool6_2.png", kParkingPoint, Item_Scale, 10);
    Medicine_3 = shell::addSprite(this, "V4_UseTool6_1.png", kParkingPoint, Item_Scale, 10);
    Medicine_2 = shell::addSprite(this, "V4_UseTool3_6_1.png", kParkingPoint, Item_Scale, 10);
    Syrup_Spoon = shell::addSprite(this, "V4_UseTool7_4.png", kParkingPoint, Item_Scale, 10);
    Syrup_Spoon->setAnchorPoint(Vec2(0.8f, 0.6f));
    Spoon_Syrup = shell::addSprite(Syrup_Spoon, "V4_Spoon_sryp1.png", Vec2(43, 33), 1, 0);
    Spoon_Syrup->setVisible(false);
    Syrup_Bottle = shell::addSprite(this, "V4_UseTool7_1.png", kParkingPoint, Item_Scale, 10);
    Syrup_Stream = shell::addSprite(this, "V4_UseTool7_3.png", kParkingPoint, Item_Scale, 10);
}

void DoctorView::Register_Members() {
    auto& ins = inspector();
    ins.watch("Weight_Count", &Weight_Count);
    ins.watch("Temperature", &Temperature);
    ins.watch("Germs_Open", &Germs_Open);
    ins.state("Germ_Hits", [this] { return nlohmann::json(std::vector<int>(Germ_Hits, Germ_Hits + 6)); });
    ins.member("Background", &Background);
    ins.member("Weight_Scale", &Weight_Scale);
    ins.member("Weight_Label", &Weight_Label);
    ins.member("Tray_Panel", &Tray_Panel);
    ins.member("Ear_Icon_Back", &Ear_Icon_Back);
    ins.member("Ear_Icon", &Ear_Icon);
    ins.member("Drop_Icon_Back", &Drop_Icon_Back);
    ins.member("Drop_Icon", &Drop_Icon);
    ins.member("Spray_Icon_Back", &Spray_Icon_Back);
    ins.member("Spray_Icon", &Spray_Icon);
    ins.member("Spray_Mist", &Spray_Mist);
    ins.member("Thermo_Icon_Back", &Thermo_Icon_Back);
    ins.member("Thermo_Icon", &Thermo_Icon);
    ins.member("Chest_Icon_Back", &Chest_Icon_Back);
    ins.member("Chest_Icon", &Chest_Icon);
    ins.members("Medicine_Icons", Medicine_Icons);
    ins.members("Syrup_Icons", Syrup_Icons);
    ins.member("Ear_Scope", &Ear_Scope);
    ins.member("Drop_Bottle", &Drop_Bottle);
    ins.member("Eye_Drop", &Eye_Drop);
    ins.member("Chest_Tool", &Chest_Tool);
    ins.member("Thermometer", &Thermometer);
    ins.member("Thermo_Label", &Thermo_Label);
    ins.member("Medicine_1", &Medicine_1);
    ins.member("Medicine_3", &Medicine_3);
    ins.member("Medicine_2", &Medicine_2);
    ins.member("Syrup_Spoon", &Syrup_Spoon);
    ins.member("Spoon_Syrup", &Spoon_Syrup);
    ins.member("Syrup_Bottle", &Syrup_Bottle);
    ins.member("Syrup_Stream", &Syrup_Stream);
    ins.member("Eye_Zone_A", &Eye_Zone_A);
    ins.member("Eye_Zone_B", &Eye_Zone_B);
    ins.member("Germ_Dim", &Germ_Dim);
    ins.member("Germ_Frame", &Germ_Frame);
    ins.members("Germs", Germs);
}

// ---------------------------------------------------------------- helpers

void DoctorView::Tray_Round(float wait, float pause) {
    std::vector<Action*> steps;
    if (wait > 0) steps.push_back(DelayTime::create(wait));
    steps.push_back(MoveTo::create(0.5f, Vec2(G() + 1000, 333)));
    steps.push_back(DelayTime::create(pause));
    steps.push_back(MoveTo::create(0.5f, gap(449, 333)));
    Tray_Panel->runAction(Sequence::create(steps));
}

// ---------------------------------------------------------------- the tool table

void DoctorView::Declare_Doctor_Tools() {
    const float g = G();
    auto eyeAt = [](Sprite* zone, uint8_t opacity) {
        return [zone, opacity] { return zone->getOpacity() == opacity; };
    };
    auto raiseBaby = [this] { Baby->setLocalZOrder(10); };
    const Vec2 mouth(232, 827);
    Declare_Tools({
        {.step = 0,
         .tool = 1,
         .icon = Baby,
         .picked = raiseBaby,
         .inHand = Baby,
         .handOffset = {0, -150},
         .zone = gap(428, 194),
         .done = [this] { Baby_On_Scale(); },
         .home = Vec2(233, 550),
         .hint = Hint::drag({172, 742}, {g + 363, 240})},
        {.step = 1,
         .tool = 2,
         .icon = Baby,
         .picked = raiseBaby,
         .inHand = Baby,
         .handOffset = {0, -150},
         .zone = Vec2(219, 618),
         .done = [this] { Baby_Back(); },
         .home = gap(432.64f, 121),
         .hint = Hint::drag({g + 363, 240}, {172, 742})},
        {.step = 2,
         .tool = 3,
         .icon = Ear_Icon,
         .mark = Mark::Visible,
         .companions = {Ear_Icon_Back},
         .inHand = Ear_Scope,
         .probe = {-70, 0},
         .zone = Vec2(355, 902),
         .done = [this] { Ear_Check(); },
         .home = gap(427, 354),
         .hint = Hint::drag({g + 345, 410}, {286, 938})},
        // Either eye that is still open takes the drop.
        {.step = 3,
         .tool = 4,
         .icon = Drop_Icon,
         .mark = Mark::Visible,
         .companions = {Drop_Icon_Back},
         .inHand = Drop_Bottle,
         .target = Eye_Zone_A,
         .counts = eyeAt(Eye_Zone_A, 255),
         .orTargets = {{Eye_Zone_B, eyeAt(Eye_Zone_B, 255),
                        [this] { Drop_On_Eye(Eye_Zone_B, Vec2(233.81f, 1050)); }}},
         .done = [this] { Drop_On_Eye(Eye_Zone_A, Vec2(368.64f, 1050)); },
         .home = gap(396, 365),
         .liveHint =
             [this, g] {
                 if (Eye_Zone_A->getOpacity() == 255) return Hint::drag({g + 346, 417}, {237, 1001});
                 if (Eye_Zone_B->getOpacity() == 255) return Hint::drag({g + 346, 417}, {121, 1015});
                 return Hint{};
             }},
        // The tap on the bottle left over an eye.
        {.step = 4,
         .icon = Drop_Bottle,
         .when = eyeAt(Eye_Zone_A, 254),
         .done = [this] { Drop_Fall(Eye_Zone_A); },
         .hint = Hint::tap({317, 1083})},
        {.step = 4,
         .icon = Drop_Bottle,
         .when = eyeAt(Eye_Zone_B, 254),
         .done = [this] { Drop_Fall(Eye_Zone_B); },
         .hint = Hint::tap({210, 1083})},
        // The spray's plain picture is itself dragged; its back picture carries the mark.
        {.step = 5,
         .tool = 5,
         .icon = Spray_Icon,
         .mark = Mark::Visible,
         .markNode = Spray_Icon_Back,
         .picked = [this] { Spray_Mist->setVisible(true); },
         .inHand = Spray_Icon,
         .zone = Vec2(239, 822),
         .done = [this] { Spray_Done(); },
         .home = gap(403, 380),
         .returned = [this] { Spray_Mist->setVisible(false); },
         .hint = Hint::drag({g + 339, 428}, {180, 850})},
        {.step = 6,
         .tool = 6,
         .icon = Chest_Icon,
         .mark = Mark::Visible,
         .companions = {Chest_Icon_Back},
         .inHand = Chest_Tool,
         .follows = [](const Vec2& p) { return p.x > 100; },
         .zone = Vec2(240, 727),
         .done = [this] { Chest_Done(); },
         .home = gap(379, 358),
         .hint = Hint::drag({g + 345, 414}, {206, 750})},
        {.step = 7,
         .tool = 7,
         .icon = Thermo_Icon,
         .mark = Mark::Visible,
         .companions = {Thermo_Icon_Back},
         .inHand = Thermometer,
         .probe = {-150, 0},
         .zone = mouth,
         .done = [this] { Thermometer_Done(); },
         .home = gap(475, 357),
         .hint = Hint::drag({g + 402, 405}, {181, 864})},
        {.step = 8,
         .tool = 8,
         .icon = Medicine_Icons[3],
         .mark = Mark::Visible,
         .companions = {Medicine_Icons[2]},
         .inHand = Medicine_1,
         .zone = mouth,
         .done = [this] { Medicine_Done(8); },
         .home = gap(353, 356),
         .hint = Hint::drag({g + 284, 409}, {174, 863})},
        {.step = 9,
         .tool = 9,
         .icon = Medicine_Icons[1],
         .mark = Mark::Visible,
         .companions = {Medicine_Icons[0]},
         .inHand = Medicine_2,
         .zone = mouth,
         .done = [this] { Medicine_Done(9); },
         .home = gap(445, 389),
         .hint = Hint::drag({g + 385, 426}, {174, 863})},
        {.step = 10,
         .tool = 10,
         .icon = Medicine_Icons[5],
         .mark = Mark::Visible,
         .companions = {Medicine_Icons[4]},
         .inHand = Medicine_3,
         .zone = mouth,
         .done = [this] { Medicine_Done(10); },
         .home = gap(375, 324),
         .hint = Hint::drag({g + 306, 367}, {174, 863})},
        // The second half of the top medicine, picked where it was put back.
        {.step = 11,
         .tool = 11,
         .icon = Medicine_2,
         .inHand = Medicine_2,
         .zone = mouth,
         .done = [this] { Medicine_Done(11); },
         .home = gap(446, 383),
         .hint = Hint::drag({g + 385, 426}, {174, 863})},
        {.step = 12,
         .icon = Syrup_Icons[1],
         .mark = Mark::Visible,
         .done = [this] { Syrup_SetUp(); },
         .hint = Hint::tap({351, 430})},
        {.step = 12, .icon = Syrup_Icons[3], .mark = Mark::Visible, .done = [this] { Syrup_SetUp(); }},
        {.step = 13, .icon = Syrup_Bottle, .done = [this] { Syrup_Pour(); }, .hint = Hint::tap({469, 768})},
        {.step = 14,
         .tool = 12,
         .icon = Syrup_Spoon,
         .inHand = Syrup_Spoon,
         .probe = {-50, 0},
         .zone = mouth,
         .done = [this] { Spoon_Done(); },
         .home = gap(531, 776),
         .hint = Hint::drag({g + 488, 828}, {174, 861})},
    });
}

// ---------------------------------------------------------------- touch began

void DoctorView::TouchOnSprite() {
    if (Germs_Open == 1) Germ_Test();
    ActivityScene::TouchOnSprite();
}

// ---------------------------------------------------------------- steps 0 and 1: the weight scale

void DoctorView::Baby_On_Scale() {
    shell::playSound("item_back_to_place_2.mp3");
    Park(Hit_Tip);
    Park(Target_Zone);
    const Vec2 seat = gap(432.64f, 121);
    Baby->setPosition(seat);
    Baby->runAction(JumpTo::create(1.0f, seat, 20, 1));

    auto* count = Sequence::create(CallFunc::create([this] {
                                       ++Weight_Count;
                                       shell::playSound("machine_button.mp3");
                                       Weight_Label->setString("0" + std::to_string(Weight_Count));
                                   }),
                                   DelayTime::create(0.2f));
    runAction(Sequence::create(DelayTime::create(1.0f), Repeat::create(count, 3), CallFunc::create([this] {
                                   Praise_At(Vec2(433, 194));
                                   Begin_Step(1);
                               })));
}

void DoctorView::Baby_Back() {
    shell::playSound("item_back_to_place_2.mp3");
    Park(Hit_Tip);
    Park(Target_Zone);
    const Vec2 home(233, 550);
    Baby->setPosition(home);
    Baby->runAction(JumpTo::create(1.0f, home, 20, 1));

    Slide_Out(Weight_Scale, 1.0f);
    Slide(Tray_Panel, gap(449, 333), 1.5f);
    Slide(Ear_Icon_Back, gap(404, 355), 1.5f);
    Slide(Ear_Icon, gap(404, 355), 1.5f, [this] {
        Praise_At(Vec2(233, 689));
        Baby->setLocalZOrder(1);
        Begin_Step(2);
    });
}

// ---------------------------------------------------------------- step 2: the ear

void DoctorView::Ear_Check() {
    Protest();
    shell::playSound("ear_testing.mp3");
    Ear_Scope->setPosition(454, 895.36f);
    Ear_Scope->setTexture("V4_Use_Tool1_1.png");
    Ear_Scope->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(0, -20)), MoveBy::create(0.5f, Vec2(0, 20))), 4));
    Ear_Scope->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] {
                                              Praise_At(Vec2(228, 871));
                                              Ear_Scope->setTexture("V4_Use_Tool1.png");
                                          }),
                                          MoveTo::create(0.5f, gap(435, 355)), CallFunc::create([this] {
                                              Park(Ear_Scope);
                                              Ear_Icon_Back->setVisible(true);
                                              Ear_Icon->setVisible(true);
                                          })));

    Tray_Round(2.8f, 0.2f);
    Swap_Tools({.out = {Ear_Icon_Back, Ear_Icon},
                .in = {{Drop_Icon_Back, gap(401, 383)}, {Drop_Icon, gap(401, 383)}},
                .next = 3,
                .outDelay = 2.8f,
                .inDelay = 3.5f});
}

// ---------------------------------------------------------------- steps 3 and 4: eye drops

void DoctorView::Drop_On_Eye(Sprite* zone, const Vec2& bottleAt) {
    Tool_Step = -1;
    zone->setOpacity(254);
    Drop_Bottle->setPosition(bottleAt);
    shell::playSound("item_back_to_place_2.mp3");
    Protest();
    Drop_Bottle->runAction(
        Sequence::create(RotateTo::create(0.5f, -135), CallFunc::create([this] { Begin_Step(4); })));
}

void DoctorView::Drop_Fall(Sprite* zone) {
    Park(Hit_Tip);
    zone->setOpacity(253);
    const bool a = zone == Eye_Zone_A;
    const Vec2 from = a ? Vec2(310.61f, 979.84f) : Vec2(174.93f, 981.54f);
    const Vec2 down = a ? Vec2(310, 907) : Vec2(174.23f, 909.01f);
    Drop_Bottle->runAction(Sequence::create(
        ScaleTo::create(0.2f, 0.5f), ScaleTo::create(0.3f, Item_Scale), CallFunc::create([this, from, down] {
            Eye_Drop->setPosition(from);
            shell::playSound("drop.mp3");
            Eye_Drop->setVisible(true);
            Eye_Drop->runAction(Sequence::create(MoveTo::create(0.2f, down), Hide::create(),
                                                 CallFunc::create([this] { Park(Eye_Drop); })));
        })));
    Drop_Bottle->runAction(Sequence::create(
        DelayTime::create(1.0f), RotateTo::create(0.3f, 0), MoveTo::create(0.5f, Vec2(400, 368)),
        CallFunc::create([this] {
            Celebrate_Tool(Vec2(228, 886));
            Park(Drop_Bottle);
            Drop_Icon_Back->setVisible(true);
            Drop_Icon->setVisible(true);
            if (Eye_Zone_A->getOpacity() == 253 && Eye_Zone_B->getOpacity() == 253) {
                Tray_Round(0, 0.5f);
                Swap_Tools({.out = {Drop_Icon_Back, Drop_Icon},
                            .in = {{Spray_Icon_Back, gap(401, 383)}, {Spray_Icon, gap(401, 383)}},
                            .next = 5,
                            .outDelay = 0});
            } else {
                Begin_Step(3);
            }
        })));
}

// ---------------------------------------------------------------- step 5: the spray

void DoctorView::Spray_Done() {
    shell::playSound("spray.mp3");
    Protest();
    Park(Hit_Tip);
    Spray_Icon->setPosition(275.68f, 778.38f);
    Spray_Icon->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, gap(401, 383)),
                                           CallFunc::create([this] {
                                               Spray_Icon_Back->setVisible(true);
                                               Spray_Mist->setVisible(false);
                                               Slide_Out(Tray_Panel, 0);
                                               Slide_Out(Spray_Icon_Back, 0);
                                               Slide_Out(Spray_Icon, 0, [this] { OpenGermsPopup(); });
                                           })));
}

// ---------------------------------------------------------------- the germs popup

void DoctorView::CreateGermsPopup() {
    Germ_Dim = shell::addSprite(this, "Nail_Back_bg.png", Vec2(320, 568), 0, 20);
    Germ_Frame = shell::addSprite(this, "V4_germspopup.png", Vec2(320, 568), 0, 20);
    // The frame's band and sparkles (part 2 also draws the frame round the skin) over the germs: a
    // germ that runs out to the edge crawls under the frame, not over it.
    shell::addSprite(Germ_Frame, "V4_germspopup_part2.png", Vec2(505, 504), 1, 1);
    shell::addSprite(Germ_Frame, "V4_germspopup_part3.png", Vec2(505, 504), 1, 1);
    for (int i = 0; i < 6; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "V4_Germs_%d.png", i + 1);
        const bool later = i == 2 || i == 3 || i == 5;
        Germs[i] = shell::addSprite(Germ_Frame, file, kGermStart[i], later ? 0 : 1, 0);
        if (kGermSpin[i] != 0)
            Germs[i]->runAction(RepeatForever::create(RotateBy::create(0.2f, kGermSpin[i])));
        std::vector<Action*> legs;
        for (const Leg& l : germPath(i))
            legs.push_back(l.turn ? static_cast<Action*>(RotateTo::create(l.seconds, l.x))
                                  : static_cast<Action*>(MoveTo::create(l.seconds, Vec2(l.x, l.y))));
        Germs[i]->runAction(RepeatForever::create(Sequence::create(legs)));
    }
}

void DoctorView::OpenGermsPopup() {
    shell::playSound("pop_up_open.mp3");
    Touch_Listener->setEnabled(false);
    Germ_Dim->setScale(1.0f);
    Germ_Frame->runAction(
        Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, Item_Scale)), CallFunc::create([this] {
                             Touch_Listener->setEnabled(true);
                             Germs_Open = 1;
                         })));
}

void DoctorView::Germ_Test() {
    const Vec2 p = Germ_Frame->convertToNodeSpace(convertToWorldSpace(Touch_Point));
    // Germs 1, 2 and 5 hide germs 3, 4 and 6 behind them.
    static const int order[6] = {0, 1, 4, 2, 3, 5};
    auto partnerOf = [](int i) { return i == 2 ? 0 : i == 3 ? 1 : i == 5 ? 4 : -1; };
    // The germs crawl fast: a touch counts about each one as far as a moving target's touch box.
    const float touch = shell::kMovingTargetTouch / Germ_Frame->getScale();
    for (int i : order) {
        if (Germ_Hits[i] == 3 || !shell::boxHits(Germs[i], p, Size(touch, touch))) continue;
        const int partner = partnerOf(i);
        if (partner >= 0 && Germ_Hits[partner] != 3) continue;
        Germ_Hits[i] = 3;
        shell::playSound("Germ_kill_4.mp3");
        Germs[i]->stopAllActions();
        auto* burst = ParticleSystemQuad::create("Multi_germs.plist");
        burst->setPosition(Germs[i]->getPosition());
        Germ_Frame->addChild(burst, 200);
        Germs[i]->setScale(0);
        if (i == 0) Germs[2]->setScale(1.0f);
        if (i == 1) Germs[3]->setScale(1.0f);
        if (i == 4) Germs[5]->setScale(1.0f);
        Touch_Listener->setEnabled(false);
        After(0.2f, [this] { Touch_Listener->setEnabled(true); });
        if (partner >= 0 && Germ_Hits[2] == 3 && Germ_Hits[3] == 3 && Germ_Hits[5] == 3) {
            Celebrate_Tool(Vec2(319, 577));
            After(0.2f, [this] { CloseGermsPopup(); });
        }
    }
}

void DoctorView::CloseGermsPopup() {
    shell::playSound("close_popup.mp3");
    Touch_Listener->setEnabled(false);
    Germs_Open = 0;
    Germ_Frame->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0)), CallFunc::create([this] {
                             Germ_Dim->setScale(0);
                             Touch_Listener->setEnabled(true);
                             Germs_Open = 0;
                             Slide(Tray_Panel, gap(449, Tray_Panel->getPositionY()), 3.5f);
                             Slide(Chest_Icon_Back, gap(395, 375), 3.5f);
                             Slide(Chest_Icon, gap(395, 375), 3.5f, [this] {
                                 Laugh_Then_Idle();
                                 Begin_Step(6);
                             });
                         })));
}

// ---------------------------------------------------------------- step 6: the chest

void DoctorView::Chest_Done() {
    Protest();
    Park(Hit_Tip);
    SimpleAudioEngine::getInstance()->playEffect("fever_check.mp3", true, 1.0f, 0.0f, 1.0f);
    const float out = G() + 1000;
    Tray_Round(0, 2.0f);
    Chest_Tool->setPosition(236, 718);
    Chest_Tool->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] {
                                               SimpleAudioEngine::getInstance()->stopAllEffects();
                                               Praise_At(Vec2(230, 706));
                                           }),
                                           MoveTo::create(0.5f, Vec2(out, 718))));
    Swap_Tools({.in = {{Thermo_Icon_Back, gap(387, 348)}, {Thermo_Icon, gap(387, 348)}},
                .next = 7,
                .inDelay = 2.5f});
}

// ---------------------------------------------------------------- step 7: the thermometer

void DoctorView::Thermometer_Done() {
    shell::playSound("item_back_to_place_2.mp3");
    Protest();
    Park(Hit_Tip);
    const float out = G() + 1000;
    Tray_Round(0, 5.0f);
    Thermometer->setPosition(425, 820);
    auto* tick = Sequence::create(CallFunc::create([this] {
                                      ++Temperature;
                                      shell::playSound("fever_check.mp3");
                                      Thermo_Label->setString(std::to_string(Temperature));
                                  }),
                                  DelayTime::create(0.4f));
    runAction(Repeat::create(tick, 5));
    Thermometer->runAction(Sequence::create(DelayTime::create(5.0f), MoveTo::create(0.5f, Vec2(out, 820)),
                                            CallFunc::create([this] { Praise_At(Vec2(228, 886)); })));
    Swap_Tools({.in = {{Medicine_Icons[0], gap(447, 382)},
                       {Medicine_Icons[1], gap(447, 382)},
                       {Medicine_Icons[2], gap(354, 351)},
                       {Medicine_Icons[3], gap(354, 351)},
                       {Medicine_Icons[4], gap(371, 319)},
                       {Medicine_Icons[5], gap(371, 319)}},
                .next = 8,
                .inDelay = 5.5f});
}

// ---------------------------------------------------------------- steps 8 to 11: medicines

void DoctorView::Medicine_Done(int tool) {
    Set_Mood(baby_anim::kEating, false);
    Park(Hit_Tip);
    const Vec2 topPlace = gap(447, 382);
    switch (tool) {
        case 8:
        case 10: {
            Sprite* m = tool == 8 ? Medicine_1 : Medicine_3;
            shell::playSound("eat.mp3");
            m->setPosition(229.82f, 816);
            m->runAction(Sequence::create(ScaleTo::create(1.0f, 0), CallFunc::create([this, tool] {
                                              Praise_At(Vec2(228, 886));
                                              Begin_Step(tool + 1);
                                          })));
            break;
        }
        case 9:
            shell::playSound("drink.mp3");
            Medicine_2->setPosition(231, 759);
            Medicine_2->runAction(Sequence::create(
                Spawn::create(
                    Animate::create(
                        frames({"V4_UseTool3_6_2.png", "V4_UseTool3_6_3.png", "V4_UseTool3_6_4.png"}, 0.5f)),
                    Sequence::create(DelayTime::create(1.5f), MoveTo::create(0.5f, topPlace))),
                CallFunc::create([this] {
                    Praise_At(Vec2(228, 886));
                    Begin_Step(10);
                })));
            break;
        case 11: {
            shell::playSound("drink.mp3");
            Medicine_2->setPosition(231, 759);
            Medicine_2->runAction(Spawn::create(
                Animate::create(
                    frames({"V4_UseTool3_6_5.png", "V4_UseTool3_6_6.png", "V4_UseTool3_6_7.png"}, 0.5f)),
                Sequence::create(DelayTime::create(1.5f), MoveTo::create(0.5f, topPlace))));
            const float out = G() + 1000;
            Tray_Round(2.5f, 0.5f);
            Medicine_2->runAction(Sequence::create(
                DelayTime::create(2.5f), MoveTo::create(0.5f, Vec2(out, 382)), CallFunc::create([this] {
                    Praise_At(Vec2(228, 886));
                    for (auto* icon : Medicine_Icons) Park(icon);
                })));
            Swap_Tools({.in = {{Syrup_Icons[0], gap(330, 408)},
                               {Syrup_Icons[1], gap(330, 408)},
                               {Syrup_Icons[2], gap(437, 362)},
                               {Syrup_Icons[3], gap(437, 362)}},
                        .next = 12,
                        .inDelay = 3.5f});
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------- steps 12 to 14: syrup

void DoctorView::Syrup_SetUp() {
    for (auto* icon : Syrup_Icons) icon->setVisible(false);
    Syrup_Bottle->setPosition(389.56f, 408.4f);
    Syrup_Spoon->setPosition(450.37f, 332.13f);
    Syrup_Bottle->runAction(MoveTo::create(0.5f, gap(517, 750)));
    Syrup_Spoon->runAction(
        Sequence::create(MoveTo::create(0.5f, gap(529, 768)), CallFunc::create([this] { Begin_Step(13); })));
}

void DoctorView::Syrup_Pour() {
    Syrup_Bottle->runAction(Sequence::create(
        MoveTo::create(0.5f, gap(512, 848)), RotateTo::create(0.5f, -95), CallFunc::create([this] {
            shell::playSound("syrup_sound.mp3");
            Syrup_Stream->setPosition(gap(448, 799));
            Spoon_Syrup->setVisible(true);
            Spoon_Syrup->runAction(Sequence::create(
                Animate::create(frames(
                    {"V4_Spoon_sryp2.png", "V4_Spoon_sryp3.png", "V4_Spoon_sryp4.png", "V4_Spoon_sryp5.png"},
                    0.4f)),
                CallFunc::create([this] {
                    Park(Syrup_Stream);
                    Syrup_Bottle->runAction(Sequence::create(RotateTo::create(0.5f, 0),
                                                             MoveTo::create(0.5f, gap(389.56f, 408.4f)),
                                                             CallFunc::create([this] {
                                                                 Celebrate_Tool(Vec2(228, 886));
                                                                 Park(Syrup_Bottle);
                                                                 Syrup_Icons[0]->setVisible(true);
                                                                 Syrup_Icons[1]->setVisible(true);
                                                                 Begin_Step(14);
                                                             })));
                })));
        })));
}

void DoctorView::Spoon_Done() {
    Set_Mood(baby_anim::kEating, false);
    shell::playSound("drink.mp3");
    Park(Hit_Tip);
    Syrup_Spoon->setPosition(314.85f, 814.97f);
    Spoon_Syrup->runAction(Sequence::create(
        Animate::create(frames(
            {"V4_Spoon_sryp4.png", "V4_Spoon_sryp3.png", "V4_Spoon_sryp2.png", "V4_Spoon_sryp1.png"}, 0.2f)),
        CallFunc::create([this] {
            SimpleAudioEngine::getInstance()->stopAllEffects();
            Praise_At(Vec2(228, 886));
            Spoon_Syrup->setVisible(false);
        })));
    Syrup_Spoon->runAction(Sequence::create(
        DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(450.37f, 332.13f)), CallFunc::create([this] {
            Park(Syrup_Spoon);
            Syrup_Icons[2]->setVisible(true);
            Syrup_Icons[3]->setVisible(true);
        })));
    Slide_Out(Tray_Panel, 1.7f);
    for (int i = 0; i < 3; ++i) Slide_Out(Syrup_Icons[i], 1.7f);
    Slide_Out(Syrup_Icons[3], 1.7f, [this] { Level_Complete(); });
}
