/*
 * Runs the bath level as a chain of steps, from opening the tap to a toy jumping in the filled
 * tub. Setup builds the nodes first and then a table that ties a step to its icon, in-hand sprite,
 * target and callbacks. A rub callback shifts opacities; a done callback plays the ending, sends
 * the tool home and brings in the next icon together with the next step. The rubbing methods share
 * the opacity of the foam and of Target_Zone. Timed parts are chained by action sequences and
 * After timers, so durations within a method have to agree.
 */
#include "activities/bath/bath_view.h"

#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/inspect.h"
#include "engine/particles.h"
#include "engine/random.h"

using namespace pn;

namespace {

// Scene positions, one per entry of Petals. Build_Scene reads index 0 to 7, so both lengths have
// to stay equal.
const Vec2 kPetalPos[8] = {{483.84f, 440.53f}, {93.01f, 430.29f},  {192.85f, 397.86f}, {328.53f, 412.37f},
                           {300.37f, 505.38f}, {147.63f, 533.54f}, {176.64f, 624.85f}, {490.67f, 632.53f}};

// Flowers in the basket, in the basket icon's own space.
const Vec2 kBasketFlowerPos[8] = {{96.44f, 102.31f},  {176.09f, 136.44f}, {258.58f, 137.86f},
                                  {294.13f, 103.73f}, {244.35f, 75.29f},  {147.64f, 72.44f},
                                  {204.53f, 103.73f}, {119.2f, 142.13f}};

// Soap foam: over the shoulders, the cheeks and the sides of the face (inside x 176..489, y 570..897).
const Vec2 kFoamA[54] = {
    {180.05f, 694.82f}, {176.64f, 731.52f}, {220.16f, 676.05f}, {214.00f, 578.00f}, {235.45f, 584.00f},
    {256.91f, 578.00f}, {278.36f, 584.00f}, {299.82f, 578.00f}, {321.27f, 584.00f}, {342.73f, 578.00f},
    {364.18f, 584.00f}, {385.64f, 578.00f}, {407.09f, 584.00f}, {428.55f, 578.00f}, {450.00f, 584.00f},
    {226.00f, 602.00f}, {249.56f, 607.00f}, {273.11f, 602.00f}, {296.67f, 607.00f}, {320.22f, 602.00f},
    {343.78f, 607.00f}, {367.33f, 602.00f}, {390.89f, 607.00f}, {414.44f, 602.00f}, {438.00f, 607.00f},
    {196.00f, 664.00f}, {206.00f, 706.00f}, {232.00f, 650.00f}, {240.00f, 690.00f}, {258.00f, 632.00f},
    {224.00f, 724.00f}, {196.00f, 748.00f}, {252.00f, 710.00f}, {468.00f, 664.00f}, {458.00f, 706.00f},
    {432.00f, 650.00f}, {424.00f, 690.00f}, {406.00f, 632.00f}, {440.00f, 724.00f}, {468.00f, 748.00f},
    {412.00f, 710.00f}, {296.00f, 622.00f}, {318.00f, 614.00f}, {346.00f, 614.00f}, {368.00f, 622.00f},
    {198.00f, 792.00f}, {214.00f, 826.00f}, {466.00f, 792.00f}, {450.00f, 826.00f}, {186.00f, 770.00f},
    {478.00f, 770.00f}, {236.00f, 850.00f}, {428.00f, 850.00f}, {202.00f, 812.00f},
};

// Shampoo foam: a crown over the top of the head (inside x 170..489, y 739..986).
const Vec2 kFoamB[55] = {
    {181.76f, 739.20f}, {179.20f, 766.50f}, {179.20f, 798.08f}, {181.67f, 780.35f}, {185.14f, 794.65f},
    {190.13f, 808.55f}, {196.59f, 821.89f}, {204.45f, 834.55f}, {213.64f, 846.38f}, {224.05f, 857.27f},
    {235.57f, 867.11f}, {248.09f, 875.79f}, {261.49f, 883.22f}, {275.61f, 889.32f}, {290.31f, 894.04f},
    {305.45f, 897.32f}, {358.45f, 897.32f}, {377.84f, 892.84f}, {396.44f, 886.00f}, {413.94f, 876.93f},
    {430.04f, 865.77f}, {444.46f, 852.73f}, {456.95f, 838.02f}, {467.31f, 821.89f}, {475.35f, 804.63f},
    {480.93f, 786.52f}, {483.97f, 767.88f}, {484.40f, 749.02f}, {482.23f, 739.00f}, {221.40f, 825.77f},
    {231.50f, 855.96f}, {247.26f, 882.46f}, {267.80f, 903.76f}, {291.95f, 918.66f}, {318.36f, 926.33f},
    {345.54f, 926.33f}, {371.95f, 918.66f}, {396.10f, 903.76f}, {416.64f, 882.46f}, {432.40f, 855.96f},
    {442.50f, 825.77f}, {265.87f, 895.20f}, {278.00f, 922.08f}, {293.80f, 942.70f}, {312.20f, 955.67f},
    {331.95f, 960.09f}, {351.70f, 955.67f}, {370.10f, 942.70f}, {385.90f, 922.08f}, {398.03f, 895.20f},
    {302.52f, 953.68f}, {316.29f, 973.71f}, {331.95f, 980.67f}, {347.61f, 973.71f}, {361.38f, 953.68f},
};

// Where the water rests when the tub is full. Tap_Sequence first drops both parts lower, to y 400
// and 404, and then raises them back to here.
const Vec2 kWaterHome(331, 566);
const Vec2 kWaterTopHome(320, 566);
// Shared by Tub_Back, Tub_Front and Tap, so the three pictures line up from one point.
const Vec2 kTubPos(316, 479);

// The sum is taken as int and then narrowed to eight bits, so it wraps modulo 256 and does not
// stop at the ends: 255 - 5 gives 250, but 0 - 5 gives 251. Where an exact end value matters, the
// done methods set it outright.
void addOpacity(Node* n, int delta) {
    n->setOpacity(static_cast<uint8_t>(n->getOpacity() + delta));
}

// Where the tools wait outside the screen and where they sit in the panel.
Vec2 outside(float y = 230) {
    return gap(1000, y);
}
// Its y of 230 equals the default of outside(), so an icon that waits there slides in level.
Vec2 inPanel() {
    return gap(504, 230);
}
// Used as the home of both shower rows in the table and as the end of the flight in
// Shower_Home_Then, so the two agree.
Vec2 showerHook() {
    return gap(570.88f, 146.98f);
}

}  // namespace

Scene* BathView::createScene() {
    return Scene_Of<BathView>();
}

// The order matters: Declare_Bath_Tools copies node pointers such as Tap_Knob and Tool1_Icon into
// its rows, and called before the build methods it would copy null. If Kit_Init fails, init
// returns false before any of the level's own nodes are built.
bool BathView::init() {
    if (!Kit_Init(Activity::Bath)) return false;
    Build_Scene();
    Build_Tools();
    Create_Progress_Gauge();
    Create_Hint_Hand();
    Create_Hit_Sprites(Vec2(593, 618));
    Declare_Bath_Tools();
    // Both foams go over in one list of 54 + 55 = 109 sprites. Build_Scene fills the two vectors,
    // so before that call the list would be empty.
    std::vector<Node*> foam(Foam_A.begin(), Foam_A.end());
    foam.insert(foam.end(), Foam_B.begin(), Foam_B.end());
    On_The_Baby(std::move(foam));
    HandMoveCall();
    Embed_Setting_Panel();
    inspector().watch("Tap_Sound_Id", &Tap_Sound_Id);
    Start_Squeeze();
    return true;
}

// Apart from the background these sprites share z-order 1, so the order of the calls decides what
// covers what: the tub's back, then the water, then the tub's front and the petals, and the foam
// last. A sprite inserted at another point hides other things.
void BathView::Build_Scene() {
    Background = Add("Background", "BathView_BG.png", Vec2(Win_Size.width / 2, Win_Size.height / 2), 1, 0);
    // Scaled separately on each axis from a 640 x 1136 layout, so the proportions can change: a
    // window 768 wide gives 1.2 across.
    Background->setScale(Win_Size.width / 640, Win_Size.height / 1136);
    Tub_Back = Add("Tub_Back", "V3_bathtubback.png", kTubPos, Item_Scale, 1);

    // Scale 0 keeps the water out of sight until Tap_Sequence gives it a size. The anchor is the
    // point that stays put while scaling: at 0.1 Water grows mostly upward, at 0.9 Water_Top grows
    // mostly downward.
    Water = Add("Water", "V3_Tub_Water.png", kWaterHome, 0, 1);
    Water->setAnchorPoint(Vec2(0.5f, 0.1f));
    Create_Baby();
    Water_Top = Add("Water_Top", "V3_Tub_Water_Top.png", kWaterTopHome, 0, 1);
    Water_Top->setAnchorPoint(Vec2(0.5f, 0.9f));

    Tap_Water = Name("Tap_Water", ParticleSystemQuad::create("Nik_Blue_water_2.plist"));
    Tap_Water->setPosition(kParkingPoint);
    Tap_Water->setScale(Item_Scale);
    addChild(Tap_Water, 1);

    Tub_Front = Add("Tub_Front", "V3_bathtubtop.png", kTubPos, Item_Scale, 1);
    for (int i = 0; i < 8; ++i) {
        Petals[i] = Add(shell::indexed("Petals", size_t(i)), "V3_Use_Tool2.png", kPetalPos[i], Item_Scale, 1);
        // Hidden but already in place; Flowers_Done shows them once the basket has tipped.
        Petals[i]->setVisible(false);
    }
    Tap = Add("Tap", "V3_Tap.png", kTubPos, Item_Scale, 1);
    Tap_Knob = Add("Tap_Knob", "V3_Tap_Btnon.png", Vec2(595, 624), Item_Scale, 1);
    Tap_Knob->setOpacity(255);

    // Builds one foam group and appends it to out. The arrays arrive as plain pointers, so n has
    // to match their lengths, 54 and 55 below; a larger n would read past the end.
    auto addFoam = [this](const char* name, const Vec2* points, int n, std::vector<Sprite*>& out) {
        for (int i = 0; i < n; ++i) {
            auto* f = Add(shell::indexed(name, size_t(i)), "V3_Shampoo_bubles.png", points[i], Item_Scale, 1);
            f->setOpacity(0);
            // The pulse, 1.0 s down and 1.1 s up, starts while the foam is still transparent, so
            // rubbing has just the opacity to change. It runs until the rinse that clears the foam
            // calls stopAllActions.
            f->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1.0f, Item_Scale - 0.1f),
                                                                ScaleTo::create(1.1f, Item_Scale))));
            out.push_back(f);
        }
    };
    addFoam("Foam_A", kFoamA, 54, Foam_A);
    addFoam("Foam_B", kFoamB, 55, Foam_B);
}

// Icons wait outside() until their step slides them in. In-hand sprites get z-order 10, above the
// panel and the tub at 1, so a held tool covers what it is moved over.
void BathView::Build_Tools() {
    Tool_Panel = Add("Tool_Panel", "V3_Panel.png", gap(501, 156), Item_Scale, 1);

    Tool1_Icon = Add("Tool1_Icon", "V3_Panel_Tool1.png", outside(), Item_Scale, 1);
    Tool1_Icon_2 = Add("Tool1_Icon_2", "V3_Panel_Tool1_1.png", outside(), Item_Scale, 1);
    Tool2_Icon = Add("Tool2_Icon", "V3_Panel_Tool2.png", outside(), Item_Scale, 1);
    Tool2_Icon_2 = Add("Tool2_Icon_2", "V3_Panel_Tool2_1.png", outside(), Item_Scale, 1);
    // Children of the basket, so they travel and tilt with Tool2_Icon. Their own scale is 1
    // because the parent's scale applies to them too.
    for (int i = 0; i < 8; ++i)
        Basket_Flowers[i] = Add(shell::indexed("Basket_Flowers", size_t(i)), "V3_Panel_Tool2_2.png",
                                kBasketFlowerPos[i], 1, 0, Tool2_Icon);
    // Waits at y 244 instead of 230 because Flowers_Done brings it in to (507, 244); equal heights
    // keep the slide level.
    Tool3_Icon = Add("Tool3_Icon", "V3_Panel_Tool3.png", outside(244), Item_Scale, 1);
    Tool3_Icon_2 = Add("Tool3_Icon_2", "V3_Panel_Tool3_1.png", outside(), Item_Scale, 1);
    Tool3_Icon_3 = Add("Tool3_Icon_3", "V3_Panel_Tool3_2.png", outside(), Item_Scale, 1);
    Tool4_Icon = Add("Tool4_Icon", "V3_Panel_Tool4.png", outside(), Item_Scale, 1);
    Tool4_Icon_2 = Add("Tool4_Icon_2", "V3_Panel_Tool4_1.png", outside(), Item_Scale, 1);
    Tool5_Icon = Add("Tool5_Icon", "V3_Panel_Tool5.png", outside(), Item_Scale, 1);
    Tool5_Icon_2 = Add("Tool5_Icon_2", "V3_Panel_Tool5_1.png", outside(), Item_Scale, 1);
    Tool6_Icon = Add("Tool6_Icon", "V3_Panel_Tool6.png", outside(), Item_Scale, 1);
    Tool6_Icon_2 = Add("Tool6_Icon_2", "V3_Panel_Tool6_1.png", outside(), Item_Scale, 1);

    Float_Toy = Add("Float_Toy", "V3_Use_Tool1_1.png", outside(), Item_Scale, 10);
    Float_Toy_2 = Add("Float_Toy_2", "V3_Use_Tool1_3.png", outside(), Item_Scale, 10);
    Soap = Add("Soap", "V3_Use_Tool3.png", kParkingPoint, Item_Scale, 10);
    Shower = Add("Shower", "V3_Use_Tool4.png", kParkingPoint, Item_Scale, 10);
    // With the anchor near the left edge, a position given to the shower means that end, and the
    // rest of the picture lies to the right of it.
    Shower->setAnchorPoint(Vec2(0.1f, 0.5f));
    Shower_Spray = Name("Shower_Spray", ParticleSystemQuad::create("ShowerPartcle.plist"));
    // Placed in the shower's own space; as a child it follows the shower and needs no moving of
    // its own.
    Shower_Spray->setPosition(46, 782);
    Shower_Spray->setRotation(-25);
    Shower->addChild(Shower_Spray);
    Shampoo = Add("Shampoo", "V3_Use_Tool5_1.png", kParkingPoint, Item_Scale, 10);
    Shampoo_Drop = Add("Shampoo_Drop", "V3_Shampoo_drop.png", kParkingPoint, Item_Scale, 10);
    Rub_Hand = Add("Rub_Hand", "oilrub_hnad.png", kParkingPoint, Item_Scale, 10);
    Jump_Toy = Add("Jump_Toy", "V3_UseTool6_1.png", kParkingPoint, Item_Scale, 10);

    Flower_Burst = Name("Flower_Burst", ParticleSystemQuad::create("Flower_Put.plist"));
    Flower_Burst->setPosition(kParkingPoint);
    Flower_Burst->setScale(Item_Scale);
    addChild(Flower_Burst, 1);
    Soap_Bubbles = Name("Soap_Bubbles", ParticleSystemQuad::create("bubblesSoap.plist"));
    Soap_Bubbles->setPosition(kParkingPoint);
    // One below the soap and the hand at 10, so the bubbles come out behind them.
    addChild(Soap_Bubbles, 9);
}

// ---------------------------------------------------------------- the tool table

void BathView::Declare_Bath_Tools() {
    // Makes a counts condition: a rub counts until Target_Zone reaches the given end value. The
    // soap row starts the zone at 255 and Soap_Rub takes 5 per rub, so after 51 rubs it is 0 and
    // the condition turns false.
    auto zoneNot = [this](uint8_t opacity) {
        return [this, opacity] { return Target_Zone->getOpacity() != opacity; };
    };
    // One row per step, 0 to 8. Designated initialisers must follow the declaration order of the
    // row's fields, so a new field has to go into its proper slot. Node pointers are copied when a
    // row is built, while the lambdas read members through this when they run.
    Declare_Tools({
        // Step 0: the tap knob, under Target_Zone; the knob's opacity is the mark.
        {.step = Step::Tap,
         .icon = Target_Zone,
         .mark = Mark::Opacity,
         .markNode = Tap_Knob,
         .done = [this] { Tap_Sequence(); },
         .hint = Hint::aimAt({584.8f, 619.2f})},
        {.step = Step::Float_Toy,
         .tool = Tool::Float_Toy,
         .icon = Tool1_Icon,
         .mark = Mark::Visible,
         .companions = {Tool1_Icon_2},
         .inHand = Float_Toy,
         .zone = Vec2(325, 401),
         .done = [this] { Float_Toy_Done(); },
         .hint = Hint::between(gap(473.8f, 294.2f), {326.8f, 419.2f})},
        // The flowers' icon is itself dragged.
        {.step = Step::Flowers,
         .tool = Tool::Flowers,
         .icon = Tool2_Icon,
         .mark = Mark::Opacity,
         .companions = {Tool2_Icon_2},
         .inHand = Tool2_Icon,
         .handOffset = {-90, 40},
         .probe = {-90, 0},
         .zone = Vec2(325, 401),
         .done = [this] { Flowers_Done(); },
         .home = inPanel()},
        {.step = Step::Soap,
         .tool = Tool::Soap,
         .icon = Tool3_Icon,
         .mark = Mark::Visible,
         .inHand = Soap,
         .followers = {Soap_Bubbles},
         .zone = Vec2(328, 721),
         .zoneOpacity = 255,
         .counts = zoneNot(0),
         .gauge = true,
         .loopSound = "snd_Soap_Rub.mp3",
         .rub = [this] { Soap_Rub(); },
         .done = [this] { Soap_Done(); },
         .hint = Hint::between(gap(456.8f, 199.2f), {348.8f, 690.2f})},
        {.step = Step::Shower,
         .tool = Tool::Shower,
         .icon = Tool4_Icon,
         .mark = Mark::Visible,
         .inHand = Shower,
         .probe = {-20, 50},
         .zone = Vec2(328, 721),
         .counts = zoneNot(255),
         .gauge = true,
         .loopSound = "snd_Shower.mp3",
         .rub = [this] { Shower_Rinse(); },
         .done = [this] { Shower_Done(); },
         .home = showerHook(),
         .hint = Hint::between(gap(425.8f, 194.2f), {328.8f, 740.2f})},
        {.step = Step::Shampoo,
         .tool = Tool::Shampoo,
         .icon = Tool5_Icon,
         .mark = Mark::Visible,
         .inHand = Shampoo,
         .probe = {-20, 50},
         .zone = Vec2(348, 938),
         .done = [this] { Shampoo_Done(); },
         .hint = Hint::takenAt(gap(468.8f, 268.2f))},
        // Step 6: the finger itself rubs; nothing is picked, and lifting it leaves the hint hidden
        // (until the child has been quiet a while).
        {.step = Step::Rub,
         .inHand = Rub_Hand,
         .followers = {Soap_Bubbles},
         .zone = Vec2(338, 936),
         .zoneOpacity = 255,
         .counts = zoneNot(0),
         .gauge = true,
         .loopSound = "soap_and_shampoo_rubbing.mp3",
         .rub = [this] { Finger_Rub(); },
         .done = [this] { Finger_Done(); },
         .releaseHint = false},
        // The shower again: the same icon, another tool number and foam.
        {.step = Step::Shower_Again,
         .tool = Tool::Shower_Again,
         .icon = Tool4_Icon,
         .mark = Mark::Visible,
         .inHand = Shower,
         .probe = {-20, 50},
         .zone = Vec2(338, 936),
         .counts = zoneNot(255),
         .gauge = true,
         .gaugeSeconds = 0.2f,
         .loopSound = "snd_Shower.mp3",
         .rub = [this] { Shower_Again(); },
         .done = [this] { Shower_Again_Done(); },
         .home = showerHook(),
         .hint = Hint::takenAt(gap(425.8f, 203.2f))},
        {.step = Step::Jump_Toy,
         .tool = Tool::Jump_Toy,
         .icon = Tool6_Icon,
         .mark = Mark::Visible,
         .companions = {Tool6_Icon_2},
         .inHand = Jump_Toy,
         .zone = Vec2(326, 450),
         .done = [this] { Jump_Toy_Done(); },
         .home = inPanel(),
         .hint = Hint::takenAt(gap(472.8f, 235.2f))},
    });
}

// ---------------------------------------------------------------- step 0: the tap

void BathView::Tap_Sequence() {
    // Timeline from the touch: the knob turns for 1 s, then stream and sound start; the water
    // rises from 1 s to 5 s; at 5 s stream and sound end; at 7 s the toy's icons come in. A longer
    // rise means moving the later timers too.
    Tap_Knob->runAction(Sequence::create(RotateBy::create(1.0f, 360), CallFunc::create([this] {
                                             Tap_Water->setPosition(510, 640);
                                             // Looped, so it plays on until stopAllEffects at 5 s.
                                             // That call ends every effect and needs no id.
                                             Tap_Sound_Id = SimpleAudioEngine::getInstance()->playEffect(
                                                 "shower_water.mp3", true, 1.0f, 0.0f, 1.0f);
                                         })));
    // Lowered while the scale is still 0, so the jump is not seen.
    Water->setPosition(331, 400);
    Water_Top->setPosition(320, 404);
    // The water rises in the tub.
    After(1.0f, [this] {
        Water->setScale(0.5f);
        Water_Top->setScale(0.5f);
        Water->runAction(Spawn::create(MoveTo::create(4, kWaterHome), ScaleTo::create(4, Item_Scale)));
        Water_Top->runAction(Spawn::create(MoveTo::create(4, kWaterTopHome), ScaleTo::create(4, Item_Scale)));
    });
    After(5.0f, [this] {
        // Comes before the laugh, because a sound started ahead of it would be cut as well.
        SimpleAudioEngine::getInstance()->stopAllEffects();
        Laugh_Then_Idle();
        Park(Tap_Water);
        Celebrate_Tool(Vec2(364, 497));
    });
    After(7.0f, [this] {
        Swap_Tools({.in = {{Tool1_Icon, inPanel()}, {Tool1_Icon_2, inPanel()}},
                    .next = Step::Float_Toy,
                    .inDelay = 0});
    });
}

// ---------------------------------------------------------------- tool 1: floating toy

void BathView::Float_Toy_Done() {
    shell::playSound("item_back_to_place_2.mp3");
    // No table row has this step, so no task is open during the eight seconds of swimming.
    Busy_Step(Step::Toy_Floats);
    Float_Toy->setTexture("V3_Use_Tool1_2.png");
    // Two sprites start on one point and run equal actions, so they move as one toy.
    Float_Toy->setPosition(485, 472);
    Float_Toy_2->setPosition(485, 472);
    Charcter_Clapping_Animation();

    // Returns a new action at each call, since one action object cannot drive two nodes. A lap
    // goes from x 485 to 153 in 2 s, flips, returns in 2 s and flips back. Two laps take 8 s and
    // end at the start, unflipped.
    auto swim = [] {
        return Repeat::create(Sequence::create(MoveTo::create(2, Vec2(153, 472)), FlipX::create(true),
                                               MoveTo::create(2, Vec2(485, 472)), FlipX::create(false)),
                              2);
    };
    Float_Toy_2->runAction(swim());
    // The ending hangs on this sprite alone, so it runs once although both swim.
    Float_Toy->runAction(
        Sequence::create(swim(), CallFunc::create([this] {
                             Laugh_Then_Idle();
                             Float_Toy->setTexture("V3_Use_Tool1_1.png");
                             Park(Float_Toy_2);
                             Celebrate_Tool(Vec2(364, 497));
                             // The icons are made visible on arrival, before the swap, so that
                             // they can be seen leaving as the basket comes in.
                             Send_Home(Float_Toy, Tool1_Icon->getPosition(), 0.5f, [this] {
                                 Tool1_Icon->setVisible(true);
                                 Tool1_Icon_2->setVisible(true);
                                 Park(Float_Toy_2);
                                 Swap_Tools({.out = {Tool1_Icon, Tool1_Icon_2},
                                             .in = {{Tool2_Icon, inPanel()}, {Tool2_Icon_2, inPanel()}},
                                             .next = Step::Flowers});
                             });
                         })));
}

// ---------------------------------------------------------------- tool 2: flowers

void BathView::Flowers_Done() {
    shell::playSound("item_back_to_place_2.mp3");
    // The basket has tipped at 0.5 s. Its flowers then rise 10 points and hide at 1.0 s, just as
    // the petals appear in the tub, so the flowers seem to change place.
    Tool2_Icon->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.5f, Vec2(416, 590)), RotateTo::create(0.5f, -45)),
        CallFunc::create([this] {
            Flower_Burst->setPosition(391, 501);
            for (auto* f : Basket_Flowers)
                f->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0, 10)), Hide::create()));
            for (auto* p : Petals) p->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
        })));
    // The drift starts while the petals are hidden. A leg lasts 1 s plus a random part, so the
    // petals fall out of step, and -10 and +10 cancel, so none wanders off. It can run beside the
    // Show sequence, since one changes position and the other visibility.
    for (auto* p : Petals) {
        const float r1 = random01(), r2 = random01();
        p->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1 + r1, Vec2(-10, 0)), MoveBy::create(1 + r2, Vec2(10, 0)))));
    }
    // The basket turns upright and reaches the panel at 1.5 s, before the slide at 2.0 s. If the
    // two overlapped, two moves would pull Tool2_Icon at once.
    After(1.0f, [this] {
        Park(Flower_Burst);
        Tool2_Icon->runAction(
            Sequence::create(Spawn::create(RotateTo::create(0.5f, 0), MoveTo::create(0.5f, inPanel())),
                             CallFunc::create([this] {
                                 Laugh_Then_Idle();
                                 Tool2_Icon_2->setVisible(true);
                                 Celebrate_Tool(Vec2(364, 497));
                             })));
    });
    After(2.0f, [this] {
        // The basket leaves here and not through Swap_Tools, so the swap half a second later has
        // no out list and no inDelay.
        Slide_Out(Tool2_Icon, 0);
        Slide_Out(Tool2_Icon_2, 0);
    });
    After(2.5f, [this] {
        Swap_Tools({.in = {{Tool3_Icon, gap(507, 244)}, {Tool3_Icon_2, inPanel()}, {Tool3_Icon_3, inPanel()}},
                    .next = Step::Soap,
                    .inDelay = 0});
    });
}

// ---------------------------------------------------------------- tool 3: soap

void BathView::Soap_Rub() {
    // The zone counts down as the foam comes up. From 255 and 0, three rubs give 240 and 30.
    addOpacity(Target_Zone, -5);
    for (auto* f : Foam_A) addOpacity(f, 10);
}

void BathView::Soap_Done() {
    // Set outright, so the foam is full however many rubs the gauge took, and Shower_Rinse starts
    // from a known 255.
    for (auto* f : Foam_A) f->setOpacity(255);
    Park(Soap_Bubbles);
    Finish_Task(Vec2(329, 714), Step::Rinsed);
    Send_Home(Soap, Tool3_Icon->getPosition(), 0.5f, [this] {
        // Back in view before the swap, so it leaves the panel together with its two companions.
        Tool3_Icon->setVisible(true);
        Swap_Tools({.out = {Tool3_Icon, Tool3_Icon_2, Tool3_Icon_3},
                    .in = {{Tool4_Icon, inPanel()}},
                    .next = Step::Shower});
    });
}

// ---------------------------------------------------------------- tool 4: shower

void BathView::Shower_Rinse() {
    addOpacity(Target_Zone, -10);
    // Half the step of the soaping: from the 255 left by Soap_Done, ten rinses bring the foam to
    // 205.
    for (auto* f : Foam_A) addOpacity(f, -5);
}

void BathView::Shower_Done() {
    // Clears what the rinse left and ends the endless pulse, which would otherwise keep running on
    // sprites that are no longer seen.
    for (auto* f : Foam_A) {
        f->setOpacity(0);
        f->stopAllActions();
    }
    Finish_Task(Vec2(329, 714), Step::Rinsed);
    Shower_Home_Then(Tool5_Icon, Step::Shampoo);
}

// Shared ending of both rinses. Icon and step are captured by value because the lambda runs after
// this call has returned. Tool4_Icon leaves here and comes back in Finger_Done for the second
// rinse.
void BathView::Shower_Home_Then(Node* nextIcon, Step nextStep) {
    Send_Home(Shower, showerHook(), 0.5f, [this, nextIcon, nextStep] {
        Tool4_Icon->setVisible(true);
        Swap_Tools({.out = {Tool4_Icon}, .in = {{nextIcon, inPanel()}}, .next = nextStep});
    });
}

// ---------------------------------------------------------------- tool 5: shampoo

void BathView::Shampoo_Done() {
    shell::playSound("item_back_to_place_2.mp3");
    // Held for the one second of pouring: 0.2 s before the squeeze, 0.1 s squeezed, 0.2 s for the
    // drop to fall and 0.5 s for the flight to the panel.
    Busy_Step(Step::Shampoo_Drops);
    Shampoo->setPosition(196.27f, 897.06f);
    Shampoo->runAction(Sequence::create(
        DelayTime::create(0.2f), CallFunc::create([this] {
            Shampoo->setTexture("V3_Use_Tool5_2.png");
            Shampoo_Drop->setPosition(259.41f, 969.6f);
        }),
        DelayTime::create(0.1f), CallFunc::create([this] {
            Shampoo->setTexture("V3_Use_Tool5_1.png");
            shell::playSound("Drop_Effectt.mp3");
            // Runs on the drop itself, so the bottle's sequence has to wait out the same 0.2 s
            // with its own DelayTime.
            Shampoo_Drop->runAction(MoveTo::create(0.2f, Vec2(269, 915)));
        }),
        DelayTime::create(0.2f), MoveTo::create(0.5f, Tool5_Icon->getPosition()), CallFunc::create([this] {
            Celebrate_Tool(Vec2(340, 932));
            Park(Shampoo);
            Tool5_Icon->setVisible(true);
            // Rubbing has no icon to bring in, so step and gauge start here and not through
            // Swap_Tools. Tool5_Icon stays in the panel until Finger_Done sends it out.
            Begin_Step(Step::Rub);
            Start_Gauge();
        })));
}

// ---------------------------------------------------------------- step 6: rubbing by finger

void BathView::Finger_Rub() {
    addOpacity(Target_Zone, -5);
    Hide_Hint_Hand();
    for (auto* f : Foam_B) {
        addOpacity(f, 10);
        Shampoo_Drop->setOpacity(static_cast<uint8_t>(f->getOpacity() - 20));
    }
}

void BathView::Finger_Done() {
    // Full foam and no drop, whatever values the rubbing had reached.
    for (auto* f : Foam_B) f->setOpacity(255);
    Shampoo_Drop->setOpacity(0);
    Park(Soap_Bubbles);
    Finish_Task(Vec2(340, 932), Step::Rubbed_In);
    Park(Rub_Hand);
    // No tool flies home first, so the swap starts at once.
    Swap_Tools({.out = {Tool5_Icon}, .in = {{Tool4_Icon, inPanel()}}, .next = Step::Shower_Again});
}

// ---------------------------------------------------------------- step 7: shower again

void BathView::Shower_Again() {
    // Here the counter runs upward: from 0 it takes 51 rubs of 5 to reach 255, where zoneNot(255)
    // stops counting.
    addOpacity(Target_Zone, 5);
    for (auto* f : Foam_B) addOpacity(f, -10);
}

void BathView::Shower_Again_Done() {
    for (auto* f : Foam_B) {
        f->setOpacity(0);
        f->stopAllActions();
    }
    Finish_Task(Vec2(340, 932), Step::Rinsed);
    Shower_Home_Then(Tool6_Icon, Step::Jump_Toy);
}

// ---------------------------------------------------------------- tool 6: jumping toy

void BathView::Jump_Toy_Done() {
    shell::playSound("item_back_to_place_2.mp3");
    Busy_Step(Step::Toy_Jumps);
    Charcter_Clapping_Animation();
    Jump_Toy->setPosition(245.76f, 467.84f);
    Jump_Toy->setTexture("V3_UseTool6_2.png");
    // A hop takes 1.0 s in the air and 0.5 s of rest, so eight take 12 s and are over before the
    // timers at 14 s and 15 s. The jump ends almost where the toy was placed, so the hops stay on
    // one spot.
    auto* hop = Sequence::create(CallFunc::create([this] { Jump_Toy->setTexture("V3_UseTool6_1.png"); }),
                                 JumpTo::create(1.0f, Vec2(245, 467), 100, 1), CallFunc::create([this] {
                                     Jump_Toy->setTexture("V3_UseTool6_2.png");
                                     shell::playSound("splash_on_water.mp3");
                                     // Created inside the callback, so a landing gets a splash of
                                     // its own and does not restart one that still plays.
                                     auto* splash = ParticleSystemQuad::create("water_splash.plist");
                                     splash->setPosition(238, 408);
                                     addChild(splash, 10);
                                 }),
                                 DelayTime::create(0.5f));
    Jump_Toy->runAction(Repeat::create(hop, 8));
    // Fires after the 14 s timer below, although it is written first. The icon's position is read
    // at that moment, not when the timer is set.
    After(15.0f, [this] {
        Jump_Toy->setTexture("V3_UseTool6_1.png");
        Jump_Toy->runAction(
            Sequence::create(MoveTo::create(0.5f, Tool6_Icon->getPosition()), CallFunc::create([this] {
                                 Laugh_And_Please();
                                 Cancel_Callbacks();
                                 Park(Jump_Toy);
                                 Tool6_Icon->setVisible(true);
                                 Tool6_Icon_2->setVisible(true);
                                 Celebrate_Tool(Vec2(364, 497));
                             })));
    });
    // Level_Complete hangs on the second icon's slide alone, so the two slides call it once.
    After(14.0f, [this] {
        Slide_Out(Tool6_Icon, 0);
        Slide_Out(Tool6_Icon_2, 0, [this] { Level_Complete(); });
    });
}
