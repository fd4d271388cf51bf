/*
 * Plays the doctor level as a chain of steps. Declare_Doctor_Tools ties each step to what is
 * grabbed or tapped, where it has to go and which method answers; that method plays the sounds and
 * movements, and the next step begins from a callback or is named in Swap_Tools. Progress inside a
 * step is kept in plain state: the opacity of the two eye zones, Germ_Hits and Germs_Open. Many
 * animations run side by side with no link but their delays, so a changed duration usually means
 * changing the delays that match it. The germs popup is built once in init and only scaled up and
 * down afterwards.
 */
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

// Out of view to the right.
float outX() {
    // Worked out at each call, so it follows the value Max_Gap_WIDTH has at that moment. The tray
    // and the used tools leave to this x.
    return Max_Gap_WIDTH + 1000;
}

// Where each germ starts inside the popup frame.
const Vec2 kGermStart[6] = {{219.9f, 649.95f}, {746.12f, 675.55f}, {373.5f, 583.11f},
                            {616.7f, 369.77f}, {288.17f, 349.86f}, {549.85f, 644.26f}};

// One leg of a germ's endless path: a move to a point, or a turn to an absolute angle.
struct Leg {
    // Picks the action CreateGermsPopup builds for the leg: true gives a RotateTo with x as the
    // angle and y unused, false gives a MoveTo to (x, y).
    bool turn;
    float x, y;  // the point; for a turn, x is the angle
    // The duration of the leg, not a speed, so the pace changes from leg to leg: the germ at index
    // 5 covers about 523 units from its start to (492, 124) in 0.5 s, then about 315 units to
    // (765, 282) in 1 s.
    float seconds;
};
Leg to(float x, float y, float s) {
    return {false, x, y, s};
}
Leg turn(float angle, float s) {
    return {true, angle, 0, s};
}

// The table is built at the first call and handed out by reference, so it has to stay static. i is
// 0 to 5, the same index as in Germs, kGermStart and kGermSpin. A path need not end where the germ
// started: when it repeats, the germ goes from the last point straight to the first.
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

// The order of the calls counts. Declare_Doctor_Tools copies node pointers such as Baby,
// Drop_Bottle and Eye_Zone_A into its table, so the scene, the tools and the eye zones are created
// first, and Hold_Input_While needs the Germ_Frame that CreateGermsPopup makes.
bool DoctorView::init() {
    if (!Kit_Init(Activity::Doctor)) return false;
    Busy_Step(Step::Arriving);
    Weight_Count = 0;
    // Thermometer_Done adds one to this five times, so the display reads 93, 94, 95, 96 and ends
    // on 97.
    Temperature = 92;
    Germs_Open = 0;
    // 0 is a germ still to be hit and 3 one that is gone. Germ_Test writes the 3 in one go, so a
    // single touch is enough.
    for (int& h : Germ_Hits) h = 0;

    Build_Scene();
    Build_Tools();
    Create_Hint_Hand();
    // The same point as the zone of the Baby_To_Scale row, the first step.
    Create_Hit_Sprites(gap(428, 194));
    // The opacity of the two eye zones holds the progress of each eye: 255 still needs a drop, 254
    // has the bottle waiting over it, 253 is treated. At z -200 they lie behind Background, which
    // is at 0, so they serve as targets and not as pictures.
    Eye_Zone_A = Add("Eye_Zone_A", "CloseNormal.png", Vec2(299, 898), 3, -200);
    Eye_Zone_B = Add("Eye_Zone_B", "CloseNormal.png", Vec2(171, 903), 3, -200);
    Declare_Doctor_Tools();
    CreateGermsPopup();
    // Nothing is touched while the germs popup opens or closes, nor just after a germ is hit.
    Hold_Input_While({Germ_Frame});
    // Has to come before the button is moved below, since that needs Panel; with no Panel the move
    // is skipped.
    Embed_Setting_Panel();
    // The baby sits up in the corner here: the settings button, at its usual place, would lie on
    // its left ear. It moves to the screen's edge, between the ear and the back button.
    if (Panel) Panel->Setting_Button->setPosition(Max_Gap_WIDTH + kSettingClearOfEar.x, kSettingClearOfEar.y);
    Register_State();

    // The scale rolls in; only then can the baby be picked up.
    Weight_Scale->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, gap(427, 150)),
                                             CallFunc::create([this] { Begin_Step(Step::Baby_To_Scale); })));
    Start_Squeeze();
    return true;
}

// The layers from here on: Background at 0, the scale at 1, the tray and its icons at 2, the tools
// in hand at 10, the germs popup at 20.
void DoctorView::Build_Scene() {
    Background = Add("Background", "V4_BG.png", Vec2(320, 568), 1, 0);
    Create_Baby();
    Weight_Scale = Add("Weight_Scale", "V4_Weightscale.png", gap(1000, 150), Item_Scale, 1);
    Weight_Label = Name("Weight_Label", Label::createWithTTF("0000", "digital-7 (italic).ttf", 45));
    Weight_Label->setTextColor(Color4B(0, 0, 0, 255));
    // In the scale's own coordinates, as the label is its child: it rolls in and slides out with
    // the scale and needs no movement of its own.
    Weight_Label->setPosition(295, 89);
    Weight_Scale->addChild(Weight_Label, 1);
}

// The tray and its icons wait at x 1000 and slide in when their step comes; the sprites used in
// the hand wait at kParkingPoint until they are needed.
void DoctorView::Build_Tools() {
    Tray_Panel = Add("Tray_Panel", "Panel_try.png", gap(1000, 333), Item_Scale, 2);
    // A panel tool is a pair: the back picture, then the plain one over it.
    auto pair = [this](const std::string& back, const std::string& front, const char* backFile,
                       const char* frontFile, float y, Sprite*& b, Sprite*& f) {
        // b and f refer to the member pointers themselves, so this fills Ear_Icon_Back, Ear_Icon
        // and the others. The tool table reads those members later and would copy null pointers if
        // it were built first.
        b = Add(back, backFile, gap(1000, y), Item_Scale, 2);
        f = Add(front, frontFile, gap(1000, y), Item_Scale, 2);
    };
    // The height given to each pair is also the height of its place on the tray, so it slides in
    // level: the ear pair is built at 355 and Baby_Back brings it to (404, 355). Change both
    // together.
    pair("Ear_Icon_Back", "Ear_Icon", "V4_Panel_Tool1_1.png", "V4_Panel_Tool1.png", 355, Ear_Icon_Back,
         Ear_Icon);
    pair("Drop_Icon_Back", "Drop_Icon", "V4_Panel_Tool2_1.png", "V4_Panel_Tool2.png", 383, Drop_Icon_Back,
         Drop_Icon);
    pair("Spray_Icon_Back", "Spray_Icon", "V4_Panel_Tool3_1.png", "V4_Panel_Tool3.png", 383, Spray_Icon_Back,
         Spray_Icon);
    // A child of Spray_Icon, which is dragged itself, so the mist follows the finger. It shows
    // from the moment the spray is picked until it has gone back.
    Spray_Mist = Name("Spray_Mist", ParticleSystemQuad::create("spray.plist"));
    Spray_Mist->setPosition(62, 195);
    Spray_Mist->setVisible(false);
    Spray_Icon->addChild(Spray_Mist);
    pair("Thermo_Icon_Back", "Thermo_Icon", "V4_Panel_Tool4_1.png", "V4_Panel_Tool4.png", 348,
         Thermo_Icon_Back, Thermo_Icon);
    pair("Chest_Icon_Back", "Chest_Icon", "V4_Panel_Tool5_1.png", "V4_Panel_Tool5.png", 375, Chest_Icon_Back,
         Chest_Icon);
    // Even entries are back pictures and odd ones the plain pictures over them, in the layout of
    // Medicine_Icons: pair i takes 2 * i and 2 * i + 1. The pairs stand in tray order and not in
    // step order, which is why the rows for Medicine_1, Medicine_2 and Medicine_3 use icons 3, 1
    // and 5.
    const char* medicine[6] = {"V4_Panel_Tool6_2.png", "V4_Panel_Tool6_1.png", "V4_Panel_Tool6_4.png",
                               "V4_Panel_Tool6_3.png", "V4_Panel_Tool6_6.png", "V4_Panel_Tool6_5.png"};
    const float medicineY[3] = {382, 351, 319};
    for (size_t i = 0; i < 3; ++i)
        pair(shell::indexed("Medicine_Icons", 2 * i), shell::indexed("Medicine_Icons", 2 * i + 1),
             medicine[2 * i], medicine[2 * i + 1], medicineY[i], Medicine_Icons[2 * i],
             Medicine_Icons[2 * i + 1]);
    // Laid out like the medicines. Pair 0 belongs to the bottle and pair 1 to the spoon:
    // Syrup_Pour shows icons 0 and 1 again when the bottle is put away, Spoon_Done shows 2 and 3
    // for the spoon.
    const char* syrup[4] = {"V4_Panel_Tool7_2.png", "V4_Panel_Tool7_1.png", "V4_Panel_Tool7_4.png",
                            "V4_Panel_Tool7_3.png"};
    const float syrupY[2] = {408, 362};
    for (size_t i = 0; i < 2; ++i)
        pair(shell::indexed("Syrup_Icons", 2 * i), shell::indexed("Syrup_Icons", 2 * i + 1), syrup[2 * i],
             syrup[2 * i + 1], syrupY[i], Syrup_Icons[2 * i], Syrup_Icons[2 * i + 1]);

    Ear_Scope = Add("Ear_Scope", "V4_Use_Tool1.png", kParkingPoint, Item_Scale, 10);
    Ear_Scope->setAnchorPoint(Vec2(0.8f, 0.5f));
    Drop_Bottle = Add("Drop_Bottle", "V4_UseTool2.png", kParkingPoint, Item_Scale, 10);
    // The anchor is the point that lies at the sprite's position and about which it turns, so the
    // -135 degrees of Drop_On_Eye swing the bottle round a point three tenths of the way up. A
    // changed anchor shifts the bottle at each position set for it.
    Drop_Bottle->setAnchorPoint(Vec2(0.5f, 0.3f));
    Eye_Drop = Add("Eye_Drop", "V4_Eyedrop.png", kParkingPoint, Item_Scale, 10);
    Chest_Tool = Add("Chest_Tool", "V4_UseTool5.png", kParkingPoint, Item_Scale, 10);
    Chest_Tool->setAnchorPoint(Vec2(0.05f, 0.5f));
    Thermometer = Add("Thermometer", "V4_UseTool4.png", kParkingPoint, Item_Scale, 10);
    Thermometer->setAnchorPoint(Vec2(0.9f, 0.5f));
    Thermo_Label = Name("Thermo_Label", Label::createWithTTF("00", "digital-7 (italic).ttf", 30));
    Thermo_Label->setTextColor(Color4B(0, 0, 0, 255));
    // Inside the Thermometer sprite, so the number travels with it. It reads 00 until the first
    // tick of Thermometer_Done.
    Thermo_Label->setPosition(235, 28);
    Thermometer->addChild(Thermo_Label);
    Medicine_1 = Add("Medicine_1", "V4_UseTool6_2.png", kParkingPoint, Item_Scale, 10);
    Medicine_3 = Add("Medicine_3", "V4_UseTool6_1.png", kParkingPoint, Item_Scale, 10);
    // Taken twice, so it starts on picture 1 of 7: the first time Medicine_Done plays pictures 2
    // to 4, the second time 5 to 7.
    Medicine_2 = Add("Medicine_2", "V4_UseTool3_6_1.png", kParkingPoint, Item_Scale, 10);
    Syrup_Spoon = Add("Syrup_Spoon", "V4_UseTool7_4.png", kParkingPoint, Item_Scale, 10);
    Syrup_Spoon->setAnchorPoint(Vec2(0.8f, 0.6f));
    // A child of the spoon, so it is carried along to the mouth. It stays hidden until Syrup_Pour
    // fills it.
    Spoon_Syrup = Add("Spoon_Syrup", "V4_Spoon_sryp1.png", Vec2(43, 33), 1, 0, Syrup_Spoon);
    Spoon_Syrup->setVisible(false);
    Syrup_Bottle = Add("Syrup_Bottle", "V4_UseTool7_1.png", kParkingPoint, Item_Scale, 10);
    Syrup_Stream = Add("Syrup_Stream", "V4_UseTool7_3.png", kParkingPoint, Item_Scale, 10);
}

void DoctorView::Register_State() {
    auto& ins = inspector();
    ins.watch("Weight_Count", &Weight_Count);
    ins.watch("Temperature", &Temperature);
    ins.watch("Germs_Open", &Germs_Open);
    // Germ_Hits is a plain array, so it goes through a function that copies its six numbers into a
    // vector, which the JSON library can turn into a list.
    ins.state("Germ_Hits", [this] { return nlohmann::json(std::vector<int>(Germ_Hits, Germ_Hits + 6)); });
}

// ---------------------------------------------------------------- helpers

void DoctorView::Tray_Round(float wait, float pause) {
    // The tray starts back at wait + 0.5 + pause, and the inDelay of the Swap_Tools beside it has
    // to agree so that the new icons ride in with it. For Ear_Check that is 2.8 + 0.5 + 0.2 = 3.5
    // s, and the tray stands in place again at 4.0 s.
    std::vector<Action*> steps;
    if (wait > 0) steps.push_back(DelayTime::create(wait));
    steps.push_back(MoveTo::create(0.5f, Vec2(outX(), 333)));
    steps.push_back(DelayTime::create(pause));
    steps.push_back(MoveTo::create(0.5f, gap(449, 333)));
    Tray_Panel->runAction(Sequence::create(steps));
}

// ---------------------------------------------------------------- the tool table

void DoctorView::Declare_Doctor_Tools() {
    // Makes the test the table rows use. The zone pointer is copied when the table is built, but
    // the opacity is read each time the test is called, so one row can stop matching and another
    // start without the table being touched.
    auto eyeAt = [](Sprite* zone, uint8_t opacity) {
        return [zone, opacity] { return zone->getOpacity() == opacity; };
    };
    // Lifts the baby over the scale (1) and the tray (2) while it is carried. It stays at 10 on
    // the scale and goes down to 1 at the end of Baby_Back.
    auto raiseBaby = [this] { Baby->setLocalZOrder(10); };
    // One target shared by six rows: the thermometer, the four medicine turns and the spoon.
    const Vec2 mouth(232, 827);
    Declare_Tools({
        // The baby itself is the tool: taken where it is touched (it does not jump to the finger),
        // its seat has to reach the scale, then its chair.
        {.step = Step::Baby_To_Scale,
         .tool = Tool::Baby_To_Scale,
         .icon = Baby,
         .picked = raiseBaby,
         .grabs = true,
         .inHand = Baby,
         .zone = gap(428, 194),
         .done = [this] { Baby_On_Scale(); },
         .home = Vec2(233, 550),
         .hint = Hint::takenAt({221.8f, 692.2f})},
        {.step = Step::Baby_Back,
         .tool = Tool::Baby_Back,
         .icon = Baby,
         .picked = raiseBaby,
         .grabs = true,
         .inHand = Baby,
         .zone = Vec2(219, 618),
         .done = [this] { Baby_Back(); },
         .home = gap(432.64f, 121),
         .hint = Hint::takenAt(gap(412.8f, 190.2f))},
        {.step = Step::Ear,
         .tool = Tool::Ear_Scope,
         .icon = Ear_Icon,
         .mark = Mark::Visible,
         .companions = {Ear_Icon_Back},
         .inHand = Ear_Scope,
         .probe = {-70, 0},
         .zone = Vec2(355, 902),
         .done = [this] { Ear_Check(); },
         .home = gap(427, 354),
         .hint = Hint::takenAt(gap(394.8f, 360.2f))},
        // Either eye that is still open takes the drop.
        {.step = Step::Eye_Drops,
         .tool = Tool::Drop_Bottle,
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
         .hint = Hint::takenAt(gap(395.8f, 367.2f))},
        // The tap on the bottle left over an eye.
        {.step = Step::Drop_Tap,
         .icon = Drop_Bottle,
         .when = eyeAt(Eye_Zone_A, 254),
         .done = [this] { Drop_Fall(Eye_Zone_A); },
         .hint = Hint::aimAt({366.8f, 1033.2f})},
        {.step = Step::Drop_Tap,
         .icon = Drop_Bottle,
         .when = eyeAt(Eye_Zone_B, 254),
         .done = [this] { Drop_Fall(Eye_Zone_B); },
         .hint = Hint::aimAt({259.8f, 1033.2f})},
        // The spray's plain picture is itself dragged; its back picture carries the mark.
        {.step = Step::Spray,
         .tool = Tool::Spray,
         .icon = Spray_Icon,
         .mark = Mark::Visible,
         .markNode = Spray_Icon_Back,
         .picked = [this] { Spray_Mist->setVisible(true); },
         .inHand = Spray_Icon,
         .zone = Vec2(239, 822),
         .done = [this] { Spray_Done(); },
         .home = gap(403, 380),
         .returned = [this] { Spray_Mist->setVisible(false); },
         .hint = Hint::between(gap(388.8f, 378.2f), {229.8f, 800.2f})},
        // The germs popup: a tap on a germ (Germ_Test); the hint taps one that can be hit.
        {.step = Step::Germs,
         .liveHint =
             [this] {
                 // Goes through the front germs 0, 1 and 4 before the ones behind them, in the
                 // order Germ_Test uses. After germ 0 is hit the hint therefore moves to germ 1,
                 // although germ 2 has just appeared.
                 for (int i : {0, 1, 4, 2, 3, 5})
                     if (Germ_Hittable(i)) {
                         // Taken when the hint is asked for, because the germ keeps crawling and a
                         // stored point would soon be beside it.
                         const Rect box = Layer_Box(Germs[i]);
                         return Hint::tapOn(Germs[i], Vec2(box.midX(), box.midY()));
                     }
                 // Reached once all six germs are hit, in the short wait before the popup closes.
                 return Hint::none();
             }},
        {.step = Step::Chest,
         .tool = Tool::Chest,
         .icon = Chest_Icon,
         .mark = Mark::Visible,
         .companions = {Chest_Icon_Back},
         .inHand = Chest_Tool,
         .follows = [](const Vec2& p) { return p.x > 100; },
         .zone = Vec2(240, 727),
         .done = [this] { Chest_Done(); },
         .home = gap(379, 358),
         .hint = Hint::between(gap(394.8f, 364.2f), {255.8f, 700.2f})},
        {.step = Step::Thermometer,
         .tool = Tool::Thermometer,
         .icon = Thermo_Icon,
         .mark = Mark::Visible,
         .companions = {Thermo_Icon_Back},
         .inHand = Thermometer,
         .probe = {-150, 0},
         .zone = mouth,
         .done = [this] { Thermometer_Done(); },
         .home = gap(475, 357),
         .hint = Hint::takenAt(gap(451.8f, 355.2f))},
        {.step = Step::Medicine_1,
         .tool = Tool::Medicine_1,
         .icon = Medicine_Icons[3],
         .mark = Mark::Visible,
         .companions = {Medicine_Icons[2]},
         .inHand = Medicine_1,
         .zone = mouth,
         .done = [this] { Medicine_Done(Tool::Medicine_1); },
         .home = gap(353, 356),
         .hint = Hint::between(gap(333.8f, 359.2f), {223.8f, 813.2f})},
        {.step = Step::Medicine_2,
         .tool = Tool::Medicine_2,
         .icon = Medicine_Icons[1],
         .mark = Mark::Visible,
         .companions = {Medicine_Icons[0]},
         .inHand = Medicine_2,
         .zone = mouth,
         .done = [this] { Medicine_Done(Tool::Medicine_2); },
         .home = gap(445, 389),
         .hint = Hint::between(gap(434.8f, 376.2f), {223.8f, 813.2f})},
        {.step = Step::Medicine_3,
         .tool = Tool::Medicine_3,
         .icon = Medicine_Icons[5],
         .mark = Mark::Visible,
         .companions = {Medicine_Icons[4]},
         .inHand = Medicine_3,
         .zone = mouth,
         .done = [this] { Medicine_Done(Tool::Medicine_3); },
         .home = gap(375, 324),
         .hint = Hint::between(gap(355.8f, 317.2f), {223.8f, 813.2f})},
        // The second half of the top medicine, picked where it was put back.
        {.step = Step::Medicine_2_Again,
         .tool = Tool::Medicine_2_Again,
         .icon = Medicine_2,
         .inHand = Medicine_2,
         .zone = mouth,
         .done = [this] { Medicine_Done(Tool::Medicine_2_Again); },
         .home = gap(446, 383),
         .hint = Hint::between(gap(434.8f, 376.2f), {223.8f, 813.2f})},
        {.step = Step::Syrup_Set_Up,
         .icon = Syrup_Icons[1],
         .mark = Mark::Visible,
         .done = [this] { Syrup_SetUp(); }},
        {.step = Step::Syrup_Set_Up,
         .icon = Syrup_Icons[3],
         .mark = Mark::Visible,
         .done = [this] { Syrup_SetUp(); }},
        {.step = Step::Syrup_Pour,
         .icon = Syrup_Bottle,
         .done = [this] { Syrup_Pour(); },
         .hint = Hint::aimAt({518.8f, 718.2f})},
        {.step = Step::Syrup_Spoon,
         .tool = Tool::Syrup_Spoon,
         .icon = Syrup_Spoon,
         .inHand = Syrup_Spoon,
         .probe = {-50, 0},
         .zone = mouth,
         .done = [this] { Spoon_Done(); },
         .home = gap(531, 776),
         .hint = Hint::aimAt({173.8f, 811.2f})},
    });
}

// ---------------------------------------------------------------- touch began

void DoctorView::TouchOnSprite() {
    // Germs_Open is 1 only between the end of the popup's opening and the start of its closing, so
    // touches outside that time skip the germs. The base class gets the touch in either case.
    if (Germs_Open == 1) Germ_Test();
    ActivityScene::TouchOnSprite();
}

// ---------------------------------------------------------------- steps 0 and 1: the weight scale

void DoctorView::Baby_On_Scale() {
    shell::playSound("item_back_to_place_2.mp3");
    Park(Target_Zone);
    // Also the home of the Baby_Back row, where the next drag starts, so the two values have to
    // stay equal.
    const Vec2 seat = gap(432.64f, 121);
    Baby->setPosition(seat);
    Baby->runAction(JumpTo::create(1.0f, seat, 20, 1));

    // One count: the number goes up, the button sounds, then a pause of 0.2 s. Run three times it
    // shows 01, 02 and 03.
    auto* count = Sequence::create(CallFunc::create([this] {
                                       ++Weight_Count;
                                       shell::playSound("machine_button.mp3");
                                       Weight_Label->setString("0" + std::to_string(Weight_Count));
                                   }),
                                   DelayTime::create(0.2f));
    // Waits out the 1.0 s hop of the baby, then counts for 3 x 0.2 = 0.6 s, so the baby can be
    // picked up again after about 1.6 s.
    runAction(Sequence::create(DelayTime::create(1.0f), Repeat::create(count, 3), CallFunc::create([this] {
                                   Praise_At(Vec2(433, 194));
                                   Begin_Step(Step::Baby_Back);
                               })));
}

void DoctorView::Baby_Back() {
    shell::playSound("item_back_to_place_2.mp3");
    Park(Target_Zone);
    // The same point as the home of the Baby_To_Scale row: the baby ends where it sat at the
    // start.
    const Vec2 home(233, 550);
    Baby->setPosition(home);
    Baby->runAction(JumpTo::create(1.0f, home, 20, 1));

    Slide_Out(Weight_Scale, 1.0f);
    Slide(Tray_Panel, gap(449, 333), 1.5f);
    Slide(Ear_Icon_Back, gap(404, 355), 1.5f);
    // The tray and both ear pictures are given the same 1.5, so a single callback, on the last of
    // them, serves for all three.
    Slide(Ear_Icon, gap(404, 355), 1.5f, [this] {
        Praise_At(Vec2(233, 689));
        // Back under the tools in hand, which are at 10; left at its carrying height the baby
        // would share their layer.
        Baby->setLocalZOrder(1);
        Begin_Step(Step::Ear);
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
    // The scope is parked and its icon pair visible again at 2.0 + 0.5 = 2.5 s, ahead of the 2.8 s
    // at which the tray takes that pair away.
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
    // outDelay is the wait given to Tray_Round, and inDelay is the moment the tray turns back, so
    // the old and the new icons move together with it.
    Swap_Tools({.out = {Ear_Icon_Back, Ear_Icon},
                .in = {{Drop_Icon_Back, gap(401, 383)}, {Drop_Icon, gap(401, 383)}},
                .next = Step::Eye_Drops,
                .outDelay = 2.8f,
                .inDelay = 3.5f});
}

// ---------------------------------------------------------------- steps 3 and 4: eye drops

void DoctorView::Drop_On_Eye(Sprite* zone, const Vec2& bottleAt) {
    Busy_Step(Step::Busy);
    // From now on the Drop_Tap row of this eye matches and the one of the other eye does not, as
    // that zone is at 255 or 253. The step itself opens only when the bottle has finished turning.
    zone->setOpacity(254);
    Drop_Bottle->setPosition(bottleAt);
    shell::playSound("item_back_to_place_2.mp3");
    Protest();
    Drop_Bottle->runAction(Sequence::create(RotateTo::create(0.5f, -135),
                                            CallFunc::create([this] { Begin_Step(Step::Drop_Tap); })));
}

void DoctorView::Drop_Fall(Sprite* zone) {
    // Set at once and not after the fall: with 254 gone, the Drop_Tap row of this eye no longer
    // matches, so a second tap cannot start another drop.
    zone->setOpacity(253);
    const bool a = zone == Eye_Zone_A;
    const Vec2 from = a ? Vec2(310.61f, 979.84f) : Vec2(174.93f, 981.54f);
    const Vec2 down = a ? Vec2(310, 907) : Vec2(174.23f, 909.01f);
    // The bottle shrinks and swells like a squeeze for 0.2 + 0.3 s; the drop leaves at 0.5 s and
    // lands at 0.7 s.
    Drop_Bottle->runAction(Sequence::create(
        ScaleTo::create(0.2f, 0.5f), ScaleTo::create(0.3f, Item_Scale), CallFunc::create([this, from, down] {
            Eye_Drop->setPosition(from);
            shell::playSound("drop.mp3");
            // The Hide at the end of a fall leaves the sprite invisible, so the drop for the
            // second eye has to be shown again.
            Eye_Drop->setVisible(true);
            Eye_Drop->runAction(Sequence::create(MoveTo::create(0.2f, down), Hide::create(),
                                                 CallFunc::create([this] { Park(Eye_Drop); })));
        })));
    // Runs beside the squeeze. Its wait of 1.0 s lets the drop land first; the bottle is then
    // upright at 1.3 s and back at the tray at 1.8 s.
    Drop_Bottle->runAction(Sequence::create(
        DelayTime::create(1.0f), RotateTo::create(0.3f, 0), MoveTo::create(0.5f, Vec2(400, 368)),
        CallFunc::create([this] {
            Celebrate_Tool(Vec2(228, 886));
            Park(Drop_Bottle);
            Drop_Icon_Back->setVisible(true);
            Drop_Icon->setVisible(true);
            // The spray comes only when both eyes are at 253. If Eye_Zone_A was treated first, it
            // is at 253 and Eye_Zone_B still at 255, so Eye_Drops begins again and only Eye_Zone_B
            // can take the bottle.
            if (Eye_Zone_A->getOpacity() == 253 && Eye_Zone_B->getOpacity() == 253) {
                Tray_Round(0, 0.5f);
                Swap_Tools({.out = {Drop_Icon_Back, Drop_Icon},
                            .in = {{Spray_Icon_Back, gap(401, 383)}, {Spray_Icon, gap(401, 383)}},
                            .next = Step::Spray,
                            .outDelay = 0});
            } else {
                Begin_Step(Step::Eye_Drops);
            }
        })));
}

// ---------------------------------------------------------------- step 5: the spray

void DoctorView::Spray_Done() {
    shell::playSound("spray.mp3");
    Protest();
    // The icon is the tool itself, so there is no separate sprite to park: it sprays from here for
    // 1.0 s and goes back to its own place, where the back picture is shown under it again.
    Spray_Icon->setPosition(275.68f, 778.38f);
    Spray_Icon->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, gap(401, 383)),
                                           CallFunc::create([this] {
                                               Spray_Icon_Back->setVisible(true);
                                               Spray_Mist->setVisible(false);
                                               // No Tray_Round here: the tray stays away while the
                                               // popup is up, and CloseGermsPopup brings it back
                                               // with the chest tool. The popup opens from the last
                                               // of the three slides.
                                               Slide_Out(Tray_Panel, 0);
                                               Slide_Out(Spray_Icon_Back, 0);
                                               Slide_Out(Spray_Icon, 0, [this] { OpenGermsPopup(); });
                                           })));
}

// ---------------------------------------------------------------- the germs popup

void DoctorView::CreateGermsPopup() {
    // Scale 0 keeps the dim and the frame unseen until OpenGermsPopup. The germs are children of
    // the frame, so their paths are in its coordinates and they grow and shrink with it. Their
    // movement starts here, so where they are when the popup opens depends on the time played so
    // far.
    Germ_Dim = Add("Germ_Dim", "Nail_Back_bg.png", Vec2(320, 568), 0, 20);
    Germ_Frame = Add("Germ_Frame", "V4_germspopup.png", Vec2(320, 568), 0, 20);
    // The frame's band and sparkles (part 2 also draws the frame round the skin) over the germs: a
    // germ that runs out to the edge crawls under the frame, not over it.
    shell::addSprite(Germ_Frame, "V4_germspopup_part2.png", Vec2(505, 504), 1, 1);
    shell::addSprite(Germ_Frame, "V4_germspopup_part3.png", Vec2(505, 504), 1, 1);
    for (int i = 0; i < 6; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "V4_Germs_%d.png", i + 1);
        // These three lie behind germs 0, 1 and 4 and start at scale 0; Germ_Test gives each its
        // size when the one in front is hit.
        const bool later = i == 2 || i == 3 || i == 5;
        Germs[i] = Add(shell::indexed("Germs", size_t(i)), file, kGermStart[i], later ? 0 : 1, 0, Germ_Frame);
        // RotateBy in an endless loop: 180 degrees every 0.2 s is two and a half turns a second.
        // Only germs whose path has no turn legs have a spin; with both, the two actions would
        // fight over the same rotation.
        if (kGermSpin[i] != 0)
            Germs[i]->runAction(RepeatForever::create(RotateBy::create(0.2f, kGermSpin[i])));
        std::vector<Action*> legs;
        // The casts give both branches the common type Action*, which the conditional operator
        // needs. Angles are absolute, so a path that ends and begins at 90 degrees, like the one
        // at index 1, rests for half a second each time it comes round.
        for (const Leg& l : germPath(i))
            legs.push_back(l.turn ? static_cast<Action*>(RotateTo::create(l.seconds, l.x))
                                  : static_cast<Action*>(MoveTo::create(l.seconds, Vec2(l.x, l.y))));
        Germs[i]->runAction(RepeatForever::create(Sequence::create(legs)));
    }
}

void DoctorView::OpenGermsPopup() {
    shell::playSound("pop_up_open.mp3");
    Germ_Dim->setScale(1.0f);
    // EaseBackOut lets the frame grow a little past Item_Scale and settle. Germs_Open is set only
    // after that, so a touch during the opening hits no germ.
    Germ_Frame->runAction(
        Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, Item_Scale)), CallFunc::create([this] {
                             Germs_Open = 1;
                             Begin_Step(Step::Germs);
                         })));
}

// Asked by both the hint and Germ_Test, so the hint cannot point at a germ that a touch would pass
// over.
bool DoctorView::Germ_Hittable(int i) const {
    // Germs 1, 2 and 5 hide germs 3, 4 and 6 behind them.
    const int partner = i == 2 ? 0 : i == 3 ? 1 : i == 5 ? 4 : -1;
    // The partner is the index of the germ in front, or -1 for 0, 1 and 4, which are free from the
    // start. For i = 3 the partner is 1: the answer is false while Germ_Hits[1] is 0, true once it
    // is 3, and false again when germ 3 itself is hit.
    return Germ_Hits[i] != 3 && (partner < 0 || Germ_Hits[partner] == 3);
}

void DoctorView::Germ_Test() {
    // The germs are placed inside the scaled frame, so the touch is brought into the frame's
    // coordinates. The touch size below is divided by the frame's scale for the same reason: it
    // then stays the same on the screen whatever Item_Scale is.
    const Vec2 p = Germ_Frame->convertToNodeSpace(convertToWorldSpace(Touch_Point));
    static const int order[6] = {0, 1, 4, 2, 3, 5};
    // The germs crawl fast: a touch counts about each one as far as a moving target's touch box.
    const float touch = shell::kMovingTargetTouch / Germ_Frame->getScale();
    // The loop goes on after a hit, so one touch can take several germs. The front ones come first
    // in the order, so a germ uncovered by this touch is tested by it too.
    for (int i : order) {
        if (!Germ_Hittable(i) || !shell::boxHits(Germs[i], p, Size(touch, touch))) continue;
        const bool last = i == 2 || i == 3 || i == 5;
        Germ_Hits[i] = 3;
        shell::playSound("Germ_kill_4.mp3");
        // Ends the crawl and the spin before the place is read for the burst. The burst goes into
        // the frame, where that position is valid, and at 200 it lies over the frame's band at 1.
        Germs[i]->stopAllActions();
        auto* burst = ParticleSystemQuad::create("Multi_germs.plist");
        burst->setPosition(Germs[i]->getPosition());
        Germ_Frame->addChild(burst, 200);
        Germs[i]->setScale(0);
        if (i == 0) Germs[2]->setScale(1.0f);
        if (i == 1) Germs[3]->setScale(1.0f);
        if (i == 4) Germs[5]->setScale(1.0f);
        // A moment's pause before the next germ (the input held while the frame waits); then the
        // hint shows the next one.
        Germ_Frame->runAction(
            Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] { HandMoveCall(); })));
        // Testing the three back germs is enough: each can be hit only after the one in front of
        // it, so all six are gone. Nothing can be hit after that, so the popup is closed once.
        if (last && Germ_Hits[2] == 3 && Germ_Hits[3] == 3 && Germ_Hits[5] == 3) {
            Celebrate_Tool(Vec2(319, 577));
            After(0.2f, [this] { CloseGermsPopup(); });
        }
    }
}

void DoctorView::CloseGermsPopup() {
    shell::playSound("close_popup.mp3");
    // Cleared before the frame shrinks, so that touches during the closing no longer reach
    // Germ_Test.
    Germs_Open = 0;
    Busy_Step(Step::Busy);
    // The dim goes only when the frame is down to 0, so the room stays darkened behind the
    // shrinking popup. After that the tray and the chest tool come in together, and the step opens
    // from the last slide.
    Germ_Frame->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0)), CallFunc::create([this] {
                             Germ_Dim->setScale(0);
                             Slide(Tray_Panel, gap(449, Tray_Panel->getPositionY()), 3.5f);
                             Slide(Chest_Icon_Back, gap(395, 375), 3.5f);
                             Slide(Chest_Icon, gap(395, 375), 3.5f, [this] {
                                 Laugh_Then_Idle();
                                 Begin_Step(Step::Chest);
                             });
                         })));
}

// ---------------------------------------------------------------- step 6: the chest

void DoctorView::Chest_Done() {
    Protest();
    // The true makes the sound loop, so it plays until it is stopped: the callback 2.0 s later
    // does so with stopAllEffects, which cuts off the other effects playing at that moment as
    // well.
    SimpleAudioEngine::getInstance()->playEffect("fever_check.mp3", true, 1.0f, 0.0f, 1.0f);
    const float out = outX();
    Tray_Round(0, 2.0f);
    Chest_Tool->setPosition(236, 718);
    // The tool does not go back to the tray, which left at the start. It slides off to the right
    // at 2.0 s and is out at 2.5 s, just as the tray returns with the thermometer.
    Chest_Tool->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] {
                                               SimpleAudioEngine::getInstance()->stopAllEffects();
                                               Praise_At(Vec2(230, 706));
                                           }),
                                           MoveTo::create(0.5f, Vec2(out, 718))));
    Swap_Tools({.in = {{Thermo_Icon_Back, gap(387, 348)}, {Thermo_Icon, gap(387, 348)}},
                .next = Step::Thermometer,
                .inDelay = 2.5f});
}

// ---------------------------------------------------------------- step 7: the thermometer

void DoctorView::Thermometer_Done() {
    shell::playSound("item_back_to_place_2.mp3");
    Protest();
    const float out = outX();
    Tray_Round(0, 5.0f);
    Thermometer->setPosition(425, 820);
    // One tick: a degree more, the sound and the new number, then 0.4 s of waiting.
    auto* tick = Sequence::create(CallFunc::create([this] {
                                      ++Temperature;
                                      shell::playSound("fever_check.mp3");
                                      Thermo_Label->setString(std::to_string(Temperature));
                                  }),
                                  DelayTime::create(0.4f));
    // The reading is finished after 5 x 0.4 = 2.0 s, but the thermometer stays in the mouth until
    // 5.0 s. The pause of Tray_Round above and the inDelay of 5.5 below are set by that longer
    // time.
    runAction(Repeat::create(tick, 5));
    Thermometer->runAction(Sequence::create(DelayTime::create(5.0f), MoveTo::create(0.5f, Vec2(out, 820)),
                                            CallFunc::create([this] { Praise_At(Vec2(228, 886)); })));
    Swap_Tools({.in = {{Medicine_Icons[0], gap(447, 382)},
                       {Medicine_Icons[1], gap(447, 382)},
                       {Medicine_Icons[2], gap(354, 351)},
                       {Medicine_Icons[3], gap(354, 351)},
                       {Medicine_Icons[4], gap(371, 319)},
                       {Medicine_Icons[5], gap(371, 319)}},
                .next = Step::Medicine_1,
                .inDelay = 5.5f});
}

// ---------------------------------------------------------------- steps 8 to 11: medicines

void DoctorView::Medicine_Done(Tool tool) {
    Set_Mood(baby_anim::kEating, false);
    const Vec2 topPlace = gap(447, 382);
    // The order of play is 1, 2, 3 and then 2 again, and each case names its own successor. The
    // first three leave the tray standing; only the last sends it round for the syrup.
    switch (tool) {
        case Tool::Medicine_1:
        case Tool::Medicine_3: {
            Sprite* m = tool == Tool::Medicine_1 ? Medicine_1 : Medicine_3;
            const Step next = tool == Tool::Medicine_1 ? Step::Medicine_2 : Step::Medicine_2_Again;
            shell::playSound("eat.mp3");
            m->setPosition(229.82f, 816);
            // Shrinks to nothing at the mouth. It is not used again in this level, so it is
            // neither parked nor scaled back.
            m->runAction(Sequence::create(ScaleTo::create(1.0f, 0), CallFunc::create([this, next] {
                                              Praise_At(Vec2(228, 886));
                                              Begin_Step(next);
                                          })));
            break;
        }
        case Tool::Medicine_2:
            shell::playSound("drink.mp3");
            Medicine_2->setPosition(231, 759);
            // Spawn ends with its longest part, so Medicine_3 begins no sooner than 1.5 + 0.5 =
            // 2.0 s, when the medicine is back at its place. It is left there unparked, because
            // the Medicine_2_Again row takes this very sprite as its icon.
            Medicine_2->runAction(Sequence::create(
                Spawn::create(
                    Frames({"V4_UseTool3_6_2.png", "V4_UseTool3_6_3.png", "V4_UseTool3_6_4.png"}, 0.5f),
                    Sequence::create(DelayTime::create(1.5f), MoveTo::create(0.5f, topPlace))),
                CallFunc::create([this] {
                    Praise_At(Vec2(228, 886));
                    Begin_Step(Step::Medicine_3);
                })));
            break;
        case Tool::Medicine_2_Again: {
            shell::playSound("drink.mp3");
            Medicine_2->setPosition(231, 759);
            Medicine_2->runAction(Spawn::create(
                Frames({"V4_UseTool3_6_5.png", "V4_UseTool3_6_6.png", "V4_UseTool3_6_7.png"}, 0.5f),
                Sequence::create(DelayTime::create(1.5f), MoveTo::create(0.5f, topPlace))));
            const float out = outX();
            Tray_Round(2.5f, 0.5f);
            // Starts when the tray does, at 2.5 s, after the way back has ended at 2.0 s, so the
            // medicine leaves along with the tray. The icons are parked at 3.0 s, before the syrup
            // comes in at 3.5 s.
            Medicine_2->runAction(Sequence::create(
                DelayTime::create(2.5f), MoveTo::create(0.5f, Vec2(out, 382)), CallFunc::create([this] {
                    Praise_At(Vec2(228, 886));
                    for (auto* icon : Medicine_Icons) Park(icon);
                })));
            Swap_Tools({.in = {{Syrup_Icons[0], gap(330, 408)},
                               {Syrup_Icons[1], gap(330, 408)},
                               {Syrup_Icons[2], gap(437, 362)},
                               {Syrup_Icons[3], gap(437, 362)}},
                        .next = Step::Syrup_Set_Up,
                        .inDelay = 3.5f});
            break;
        }
        // The table passes only the four medicine tools, so other values do nothing beyond the
        // eating mood set above.
        default:
            break;
    }
}

// ---------------------------------------------------------------- steps 12 to 14: syrup

void DoctorView::Syrup_SetUp() {
    // Two rows lead here, one for each syrup icon, so a tap on either brings out both the bottle
    // and the spoon. All four pictures are hidden because the larger sprites take their places.
    for (auto* icon : Syrup_Icons) icon->setVisible(false);
    Syrup_Bottle->setPosition(389.56f, 408.4f);
    Syrup_Spoon->setPosition(450.37f, 332.13f);
    Syrup_Bottle->runAction(MoveTo::create(0.5f, gap(517, 750)));
    // The bottle and the spoon both move for 0.5 s, so the callback on the spoon also finds the
    // bottle in place for the tap that pours.
    Syrup_Spoon->runAction(Sequence::create(MoveTo::create(0.5f, gap(529, 768)),
                                            CallFunc::create([this] { Begin_Step(Step::Syrup_Pour); })));
}

void DoctorView::Syrup_Pour() {
    // Moves above the spoon, tilts, and pours from 1.0 s on. The later parts are nested callbacks,
    // so each waits for the one before: the filling, the bottle's way back, then the spoon step.
    Syrup_Bottle->runAction(Sequence::create(
        MoveTo::create(0.5f, gap(512, 848)), RotateTo::create(0.5f, -95), CallFunc::create([this] {
            shell::playSound("syrup_sound.mp3");
            Syrup_Stream->setPosition(gap(448, 799));
            // The first picture shows at once, and the four frames that follow raise the level in
            // the spoon.
            Spoon_Syrup->setVisible(true);
            Spoon_Syrup->runAction(Sequence::create(
                Frames(
                    {"V4_Spoon_sryp2.png", "V4_Spoon_sryp3.png", "V4_Spoon_sryp4.png", "V4_Spoon_sryp5.png"},
                    0.4f),
                CallFunc::create([this] {
                    Park(Syrup_Stream);
                    Syrup_Bottle->runAction(Sequence::create(RotateTo::create(0.5f, 0),
                                                             MoveTo::create(0.5f, gap(389.56f, 408.4f)),
                                                             CallFunc::create([this] {
                                                                 Celebrate_Tool(Vec2(228, 886));
                                                                 Park(Syrup_Bottle);
                                                                 Syrup_Icons[0]->setVisible(true);
                                                                 Syrup_Icons[1]->setVisible(true);
                                                                 // Only now can the spoon be taken, when the bottle
                                                                 // is parked and its icons are back on the tray.
                                                                 Begin_Step(Step::Syrup_Spoon);
                                                             })));
                })));
        })));
}

void DoctorView::Spoon_Done() {
    Set_Mood(baby_anim::kEating, false);
    shell::playSound("drink.mp3");
    Syrup_Spoon->setPosition(314.85f, 814.97f);
    // The filling pictures in reverse, so the spoon empties. When it is empty the drinking sound
    // is cut short and the syrup hidden.
    Spoon_Syrup->runAction(Sequence::create(
        Frames({"V4_Spoon_sryp4.png", "V4_Spoon_sryp3.png", "V4_Spoon_sryp2.png", "V4_Spoon_sryp1.png"},
               0.2f),
        CallFunc::create([this] {
            SimpleAudioEngine::getInstance()->stopAllEffects();
            Praise_At(Vec2(228, 886));
            Spoon_Syrup->setVisible(false);
        })));
    // The spoon stays at the mouth for 1.0 s and is parked at 1.5 s, when its two icons appear on
    // the tray in its stead.
    Syrup_Spoon->runAction(Sequence::create(
        DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(450.37f, 332.13f)), CallFunc::create([this] {
            Park(Syrup_Spoon);
            Syrup_Icons[2]->setVisible(true);
            Syrup_Icons[3]->setVisible(true);
        })));
    Slide_Out(Tray_Panel, 1.7f);
    // Only three of the four icons go in the loop: the last one slides out on its own line because
    // it carries the callback that completes the level.
    for (int i = 0; i < 3; ++i) Slide_Out(Syrup_Icons[i], 1.7f);
    Slide_Out(Syrup_Icons[3], 1.7f, [this] { Level_Complete(); });
}
