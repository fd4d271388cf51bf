/*
 * Plays a bedtime scene as a chain of nine tasks, where the end of one task starts the next. init
 * builds the nodes first and the tool table after them, because the table's rows hold pointers to
 * those nodes. A row names the step it belongs to and the handler to run when its touch or drag
 * succeeds. That handler updates the sprites and counters, lets the reaction play for a moment,
 * and then opens the same step again or moves on with Begin_Step or Swap_Tools. The last handler
 * ends the level instead.
 */
#include "activities/sleeping/sleeping_view.h"

#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/inspect.h"
#include "engine/particles.h"
#include "engine/skeleton_node.h"

using namespace pn;

namespace {

// Where the toys lie about the room, and where each one lands in the basket (x without the gap).
const Vec2 kToyPlaces[SleepingView::kToys] = {{153, 696}, {357, 500}, {139, 437}, {369, 403},
                                              {325, 298}, {116, 292}, {260, 516}};
const Vec2 kBasketPlaces[SleepingView::kToys] = {{529, 523}, {582, 518}, {514, 480}, {589, 482},
                                                 {554, 516}, {592, 507}, {552, 480}};
const Vec2 kMosquitoStarts[SleepingView::kMosquitoes] = {{554, 586}, {554, 293}, {22, 398}};

// The resting size shared by the toys, their still copies and both basket halves. The pulse swells
// a toy 0.1 above this and brings it back.
const float kToyScale = Item_Scale - 0.3f;

// One leg of a flight: a move, then the flip that the next leg starts with.
struct Leg {
    Vec2 to;
    float seconds;
};

// Builds an endless round in which the sprite turns about after each leg. With flipFirst false and
// four legs the flips run true, false, true, false, so the round ends facing as it began and can
// repeat. An odd number of legs would leave the second round facing the wrong way unless flipFirst
// is set.
Action* flight(bool flipFirst, std::initializer_list<Leg> legs) {
    std::vector<Action*> steps;
    bool flip = flipFirst;
    if (flipFirst) steps.push_back(FlipX::create(true));
    for (const Leg& leg : legs) {
        steps.push_back(MoveTo::create(leg.seconds, leg.to));
        flip = !flip;
        steps.push_back(FlipX::create(flip));
    }
    // The moves go to absolute points, so from the second round on the first leg starts at the
    // last leg's end and the path closes by itself.
    return RepeatForever::create(Sequence::create(steps));
}

}  // namespace

Scene* SleepingView::createScene() {
    return Scene_Of<SleepingView>();
}

bool SleepingView::init() {
    if (!Kit_Init(Activity::Sleeping)) return false;
    // No row of the tool table belongs to Arriving. It holds until the basket's slide ends and
    // Begin_Step opens the toys.
    Busy_Step(Step::Arriving);
    Toys_In_Basket = 0;
    Mosquitoes_Swatted = 0;
    Curtain_Taps = 0;
    Blanket_Taps = 0;
    Build_Room();
    Build_Tools();
    Create_Hint_Hand();
    Create_Hit_Sprites(gap(557, 587));
    Declare_Sleeping_Tools();
    On_The_Baby({Pacifier});
    Embed_Setting_Panel();
    auto& ins = inspector();
    // The inspector is handed the addresses of the counters, not their values.
    ins.watch("Toys_In_Basket", &Toys_In_Basket);
    ins.watch("Mosquitoes_Swatted", &Mosquitoes_Swatted);
    ins.watch("Curtain_Taps", &Curtain_Taps);
    ins.watch("Blanket_Taps", &Blanket_Taps);
    Start_Squeeze();

    // The basket slides in; the first task starts when it is in place.
    const Vec2 basketIn = gap(555, 501);
    // Both halves slide with the same target and time so that they stay one basket. The front half
    // alone carries the callback, so the first step is begun once.
    Slide(Basket_Back, basketIn, 0.5f);
    Slide(Basket_Front, basketIn, 0.5f, [this] { Begin_Step(Step::Toys); });
    return true;
}

void SleepingView::Build_Room() {
    Background = Add("Background", "V5_BG.png", Vec2(320, 568), 1, 0);
    Curtain = Add("Curtain", "V5_Window_Curtain_1.png", gap(519, 1076), Item_Scale, 1);
    Lamp_On = Add("Lamp_On", "V5_Light_on.png", Vec2(233, 1064), Item_Scale, 1);
    Lamp_Off = Add("Lamp_Off", "V5_Light_off.png", Vec2(233, 1064), Item_Scale, 1);
    Bed_Back = Add("Bed_Back", "V5_bed_back.png", Vec2(210, 417), Item_Scale, 1);
    Create_Baby();

    for (int i = 0; i < kToys; ++i)
        Toys_Still[i] = Add(shell::indexed("Toys_Still", size_t(i)),
                            "DayCare_Toy_" + std::to_string(i + 1) + "_1.png", kToyPlaces[i], kToyScale, 10);
    // Each lively toy lies on the same spot and at the same scale as its still copy, which the
    // toy's row names as its mark node.
    for (int i = 0; i < kToys; ++i) {
        Toys[i] = Add(shell::indexed("Toys", size_t(i)), "DayCare_Toy_" + std::to_string(i + 1) + ".png",
                      kToyPlaces[i], kToyScale, 10);
        // The tag stays -1 until Toy_In_Basket sets it to 1.
        Toys[i]->setTag(-1);
        Start_Toy_Pulse(i);
    }

    // Waits at the parking point until Sheet_Laid puts it on the bed. Its z of 2 keeps it behind
    // the front of the bed, which has 3.
    Bed_Sheet = Add("Bed_Sheet", "V5_Use_Bed_1.png", kParkingPoint, Item_Scale, 2);
    Bed_Front = Add("Bed_Front", "V5_bed_up.png", Vec2(210, 417), Item_Scale, 3);
    Radio = Add("Radio", "V5_Radio_1.png", Vec2(573, 854), Item_Scale, 3);
    Radio_Switch = Add("Radio_Switch", "V5_Radio_On.png", Vec2(573, 854), Item_Scale, 3);

    // The mosquitoes are built at scale 0 and fly unseen all through the toy step. Toys_Away gives
    // them a size, so they appear in mid-flight.
    for (int i = 0; i < kMosquitoes; ++i) {
        Mosquitoes[i] =
            Add(shell::indexed("Mosquitoes", size_t(i)), "V5_mosquito1.png", kMosquitoStarts[i], 0, 3);
        // Two pictures of 0.05 s make one wing beat of 0.1 s. The loop runs beside the flight as a
        // separate action on the same sprite.
        auto* flap = Animation::create();
        flap->addSpriteFrameWithFile("V5_mosquito2.png");
        flap->addSpriteFrameWithFile("V5_mosquito1.png");
        flap->setDelayPerUnit(0.05f);
        Mosquitoes[i]->runAction(RepeatForever::create(Animate::create(flap)));
    }
    // Agrees with the flip that opens this mosquito's round.
    Mosquitoes[2]->setFlippedX(true);
    Start_Mosquito_Flights();

    // Starts far to the right, from where init slides it in. The halves take z 2 and 4, which
    // leaves 3 free for the toys dropped between them.
    Basket_Back = Add("Basket_Back", "V5_Toy_Basket_Back.png", gap(1000, 501), kToyScale, 2);
    Basket_Front = Add("Basket_Front", "V5_Toy_Basket_Front.png", gap(1000, 501), kToyScale, 4);
}

// The three rounds last 7.9, 10 and 10.5 seconds, so the mosquitoes drift out of step with one
// another and the pattern does not look repeated.
void SleepingView::Start_Mosquito_Flights() {
    Mosquitoes[0]->runAction(
        flight(false, {{{161, 926}, 2}, {{560, 950}, 2.5f}, {{111, 512}, 1.9f}, {{388, 791}, 1.5f}}));
    Mosquitoes[1]->runAction(
        flight(false, {{{78, 320}, 2.5f}, {{312, 489}, 3}, {{88, 483}, 2.5f}, {{572, 812}, 2}}));
    // The third starts flipped and ends its round without a flip.
    Mosquitoes[2]->runAction(RepeatForever::create(Sequence::create(
        FlipX::create(true), MoveTo::create(3, Vec2(515, 624)), FlipX::create(false),
        MoveTo::create(3, Vec2(41, 686)), FlipX::create(true), MoveTo::create(2.5f, Vec2(563, 229)),
        FlipX::create(false), MoveTo::create(2, Vec2(74, 183)))));
}

void SleepingView::Build_Tools() {
    // The panel and its icons wait at x 1000, at the same heights they have when in use, so
    // bringing them in is a purely sideways move. A new icon needs the same y here and in the
    // Swap_Tools call that shows it.
    Tool_Panel = Add("Tool_Panel", "Panel_try.png", gap(1000, 318), Item_Scale, 4);
    Sheet_Icon = Add("Sheet_Icon", "V5_PanelTool1.png", gap(1000, 339), Item_Scale, 4);
    Sheet_Icon_2 = Add("Sheet_Icon_2", "V5_PanelTool1_1.png", gap(1000, 339), Item_Scale, 4);
    Teddy_Icon = Add("Teddy_Icon", "V5_PanelTool2.png", gap(1000, 343), Item_Scale, 4);
    Teddy_Icon_2 = Add("Teddy_Icon_2", "V5_PanelTool2_1.png", gap(1000, 343), Item_Scale, 4);
    Pacifier_Icon = Add("Pacifier_Icon", "panel_tool8.png", gap(1000, 337), Item_Scale, 4);
    Teddy = Add("Teddy", "V5_Teddy.png", kParkingPoint, Item_Scale, 10);
    Pacifier = Add("Pacifier", "V5_nibbler.png", kParkingPoint, Item_Scale, 10);

    // The notes wait at the parking point, and Radio_On moves them to the radio.
    Music_Notes = Name("Music_Notes", ParticleSystemQuad::create("music_node_Multi.plist"));
    Music_Notes->setPosition(kParkingPoint);
    addChild(Music_Notes, 10);

    // Scale 0 hides the darkness until Light_Off sets it to 1. At z 10 it lies over the room.
    Night = Add("Night", "V5_Dark_Bg.png", Vec2(320, 568), 0, 10);
}

// ---------------------------------------------------------------- the tool table

void SleepingView::Declare_Sleeping_Tools() {
    // The table gets 7 toy rows, 3 mosquito rows and 7 single rows, 17 in all. The handlers
    // capture the index by value because they run long after the loops have ended.
    std::vector<ToolDef> rows;
    // Step 0: the lively toys in table order, each marked by its still copy; a toy let go goes
    // back to its own place and the hint stays hidden (until the child has been quiet a while).
    for (int i = 0; i < kToys; ++i)
        rows.push_back({.step = Step::Toys,
                        .tool = Tool::Toy,
                        .icon = Toys[i],
                        .mark = Mark::Visible,
                        .markNode = Toys_Still[i],
                        .picked = [this, i] { Toys[i]->stopAllActions(); },
                        .inHand = Toys[i],
                        .zone = gap(557, 587),
                        .done = [this, i] { Toy_In_Basket(i); },
                        .home = kToyPlaces[i],
                        .releaseHint = false,
                        .returned = [this, i] { Start_Toy_Pulse(i); },
                        .hint = i == 0 ? Hint::between({151.8f, 704.2f}, gap(542.8f, 579.2f))
                                       : Hint::aimAt(gap(542.8f, 579.2f))});
    // Step 1: the mosquitoes; the hint taps the first one still flying, where it is then.
    for (int i = 0; i < kMosquitoes; ++i)
        rows.push_back({.step = Step::Mosquitoes,
                        .icon = Mosquitoes[i],
                        .mark = Mark::Opacity,
                        .touchSize = {shell::kMovingTargetTouch, shell::kMovingTargetTouch},
                        .done = [this, i] { Swat(i); }});
    // One row for each of steps 2 to 8. The rows for the sheet, teddy and pacifier name a tool and
    // an inHand sprite because something is carried; the curtain, blanket, radio and lamp rows
    // name neither.
    std::vector<ToolDef> tail = {
        // The bed sheet's icon is itself dragged; its companion carries the mark. No hint on release.
        {.step = Step::Bed_Sheet,
         .tool = Tool::Bed_Sheet,
         .icon = Sheet_Icon,
         .mark = Mark::Visible,
         .markNode = Sheet_Icon_2,
         .inHand = Sheet_Icon,
         .zone = Vec2(212, 213),
         .done = [this] { Sheet_Laid(); },
         .home = gap(390, 339),
         .releaseHint = false,
         .hint = Hint::between({390.8f, 366.2f}, {184.8f, 260.2f})},
        {.step = Step::Curtain, .icon = Curtain, .done = [this] { Curtain_Tap(); }},
        {.step = Step::Teddy,
         .tool = Tool::Teddy,
         .icon = Teddy_Icon,
         .mark = Mark::Visible,
         .companions = {Teddy_Icon_2},
         .inHand = Teddy,
         .zone = Vec2(104, 684),
         .done = [this] { Teddy_Given(); },
         .hint = Hint::between({383.8f, 362.2f}, {114.8f, 681.2f})},
        {.step = Step::Pacifier,
         .tool = Tool::Pacifier,
         .icon = Pacifier_Icon,
         .mark = Mark::Visible,
         .inHand = Pacifier,
         .zone = Vec2(241, 459),
         .done = [this] { Pacifier_Given(); },
         .hint = Hint::between({401.8f, 344.2f}, {225.8f, 459.2f})},
        {.step = Step::Blanket,
         .icon = Bed_Sheet,
         .done = [this] { Blanket_Tap(); },
         .hint = Hint::aimAt({228.8f, 216.2f})},
        {.step = Step::Radio,
         .icon = Target_Zone,
         .zone = Vec2(596, 837),
         .done = [this] { Radio_On(); },
         .hint = Hint::aimAt({592.8f, 837.2f})},
        // The lamp hangs from the ceiling: the hand points up at its switch.
        {.step = Step::Light, .icon = Lamp_Off, .done = [this] { Light_Off(); }, .hint = Hint::turned(-90)},
    };
    // The rows are moved, not copied, so tail must not be read after this loop.
    for (auto& r : tail) rows.push_back(std::move(r));
    Declare_Tools(std::move(rows));
}

// ---------------------------------------------------------------- shared pieces

void SleepingView::Start_Toy_Pulse(int toy) {
    // One beat takes a second and ends at the resting scale. The action is endless, so it must not
    // be started on a toy that is already pulsing; the row's picked handler stops the old pulse
    // before returned starts a new one.
    Toys[toy]->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, Item_Scale - 0.2f), ScaleTo::create(0.5f, kToyScale))));
}

// ---------------------------------------------------------------- step 0: toys to the basket

void SleepingView::Toy_In_Basket(int toy) {
    shell::playSound("item_in_bin.mp3");
    // Counted before the delayed callback below, which reads the total to choose between another
    // toy and the next task.
    ++Toys_In_Basket;
    Celebrate_Tool(Vec2(554, 527));
    Sprite* t = Toys[toy];
    // Picking the toy up stopped its pulse at whatever size it had just then, so the resting scale
    // is set again.
    t->setScale(kToyScale);
    t->setTag(1);
    t->setLocalZOrder(3);  // between the basket's halves
    const Vec2 place = gap(kBasketPlaces[toy].x, kBasketPlaces[toy].y);
    // The toy hops over the rim in 0.2 s, then drops to its own place in 0.3 s. The full turn of
    // 360 degrees leaves it at the angle it had before.
    t->runAction(Sequence::create(JumpTo::create(0.2f, gap(560, 592), 40, 1),
                                  Spawn::create(RotateBy::create(0.3f, 360), MoveTo::create(0.3f, place))));
    // Totals 1 to 6 open the toy step again, and 7 sends the basket away.
    After(0.3f, [this] {
        if (Toys_In_Basket < kToys) {
            Begin_Step(Step::Toys, StepHint::Later);
            return;
        }
        Toys_Away();
    });
}

void SleepingView::Toys_Away() {
    // Keeps a node's own height and changes its x alone, so that basket and toys leave together
    // without shifting against each other.
    auto out = [](Node* n) { return MoveTo::create(0.5f, gap(1000, n->getPosition().y)); };
    Basket_Back->runAction(out(Basket_Back));
    for (auto* t : Toys) t->runAction(out(t));
    // The moves all last 0.5 s, so the end of this one stands for the end of them all.
    Basket_Front->runAction(Sequence::create(out(Basket_Front), CallFunc::create([this] {
                                                 // This is the moment the mosquitoes become visible,
                                                 // since they were built at scale 0.
                                                 for (auto* m : Mosquitoes) m->setScale(Item_Scale - 0.2f);
                                                 Begin_Step(Step::Mosquitoes);
                                             })));
}

// ---------------------------------------------------------------- step 1: mosquitoes

void SleepingView::Swat(int mosquito) {
    Sprite* m = Mosquitoes[mosquito];
    // Ends the flight and the wing beat together. Both are endless, and a flight left running
    // would pull against the fall below.
    m->stopAllActions();
    Celebrate_Tool(m->getPosition(), "Multi_germs.plist");
    ++Mosquitoes_Swatted;
    // The mosquito falls straight down to y -200, below the room, while it fades. Its row is
    // marked by opacity, and the fade takes that to 0.
    m->runAction(
        Sequence::create(Spawn::create(FadeOut::create(1), MoveTo::create(1, Vec2(m->getPosition().x, -200))),
                         CallFunc::create([this] {
                             // The first two swats open the step again once the fall is over; the
                             // third brings in the panel with the sheet.
                             if (Mosquitoes_Swatted < kMosquitoes) {
                                 Begin_Step(Step::Mosquitoes, StepHint::Later);
                                 return;
                             }
                             Swap_Tools({.in = {{Tool_Panel, gap(446, 318)},
                                                {Sheet_Icon_2, gap(390, 339)},
                                                {Sheet_Icon, gap(390, 339)}},
                                         .next = Step::Bed_Sheet,
                                         .inDelay = 0.5f});
                         })));
}

// ---------------------------------------------------------------- step 2: bed sheet

void SleepingView::Sheet_Laid() {
    shell::playSound("item_back_to_place_2.mp3");
    Park(Target_Zone);
    // The icon itself was dragged, so it is put away and the full-size sheet takes its place on
    // the bed.
    Park(Sheet_Icon);
    Bed_Sheet->setPosition(222, 333);
    Celebrate_Tool(Vec2(207, 220));
    // The panel leaves for 0.5 s and the baby then fades in for 1 s, so the curtain's step opens
    // 1.5 s after the sheet is laid.
    Tool_Panel->runAction(Sequence::create(
        MoveTo::create(0.5f, gap(1000, Tool_Panel->getPosition().y)), CallFunc::create([this] {
            Baby->setPosition(240, 193);
            // Set in the same callback as the position, so the baby is not seen at full strength
            // before the fade begins.
            Baby->setOpacity(0);
            Baby->runAction(
                Sequence::create(FadeIn::create(1), CallFunc::create([this] { Begin_Step(Step::Curtain); })));
        })));
}

// ---------------------------------------------------------------- step 3: curtain

void SleepingView::Curtain_Tap() {
    ++Curtain_Taps;
    // The room starts with picture 1, so tap 1 shows picture 2 and tap 5 shows picture 6, the last
    // one used.
    Curtain->setTexture("V5_Window_Curtain_" + std::to_string(Curtain_Taps + 1) + ".png");
    After(0.3f, [this] {
        if (Curtain_Taps < 5) {
            Begin_Step(Step::Curtain);
            return;
        }
        Celebrate_Tool(Vec2(531, 1051));
        Swap_Tools(
            {.in = {{Tool_Panel, gap(446, 318)}, {Teddy_Icon_2, gap(367, 343)}, {Teddy_Icon, gap(367, 343)}},
             .next = Step::Teddy,
             .inDelay = 0.5f});
    });
}

// ---------------------------------------------------------------- step 4: teddy

void SleepingView::Teddy_Given() {
    shell::playSound("item_back_to_place_2.mp3");
    Laugh_Then_Idle();
    Park(Target_Zone);
    // The drop zone lies lower, at y 684; wherever in it the teddy was let go, it is set to this
    // one resting place.
    Teddy->setPosition(103, 751);
    Celebrate_Tool(Vec2(234, 517));
    // The panel goes out and comes back with the pacifier.
    Tool_Panel->runAction(Sequence::create(MoveTo::create(0.5f, gap(1000, 318)), DelayTime::create(0.5f),
                                           MoveTo::create(0.5f, gap(446, 318))));
    // Lists the icon alone, because the panel makes its own round trip above: 0.5 s out, 0.5 s
    // away and 0.5 s back.
    Swap_Tools({.in = {{Pacifier_Icon, gap(399, 337)}}, .next = Step::Pacifier});
}

// ---------------------------------------------------------------- step 5: pacifier

void SleepingView::Pacifier_Given() {
    // While carried it had z 10. At 1 it lies under the sheet (2) and the front of the bed (3).
    Pacifier->setLocalZOrder(1);
    shell::playSound("item_back_to_place_2.mp3");
    Laugh_Then_Idle();
    Park(Target_Zone);
    Pacifier->setPosition(237, 446);
    Celebrate_Tool(Vec2(237, 446));
    Tool_Panel->runAction(Sequence::create(MoveTo::create(0.5f, gap(1000, 318)),
                                           CallFunc::create([this] { Begin_Step(Step::Blanket); })));
}

// ---------------------------------------------------------------- step 6: blanket

void SleepingView::Blanket_Tap() {
    ++Blanket_Taps;
    // This is the sprite laid on the bed in step 2. It began with picture 1, so three taps lead
    // through pictures 2, 3 and 4.
    Bed_Sheet->setTexture("V5_Use_Bed_" + std::to_string(Blanket_Taps + 1) + ".png");
    After(0.3f, [this] {
        if (Blanket_Taps < 3) {
            Begin_Step(Step::Blanket);
            return;
        }
        Celebrate_Tool(Vec2(222, 450));
        Begin_Step(Step::Radio);
    });
}

// ---------------------------------------------------------------- step 7: radio

void SleepingView::Radio_On() {
    Park(Target_Zone);
    Radio_Switch->setTexture("V5_Radio_off.png");
    // The notes were made in Build_Tools, so moving them here is enough to show them at the radio.
    Music_Notes->setPosition(548, 852);
    Laugh_Then_Idle();
    Celebrate_Tool(Vec2(575, 852));
    // Plays on until the settings panel stops every effect.
    SimpleAudioEngine::getInstance()->playEffect("radio_lullaby.mp3", true, 1.0f, 0.0f, 1.0f);
    After(0.2f, [this] { Begin_Step(Step::Light); });
}

// ---------------------------------------------------------------- step 8: light

void SleepingView::Light_Off() {
    Park(Target_Zone);
    // The lit and dark lamps stand at the same point, so taking the lit one away leaves the dark
    // one in view.
    Park(Lamp_On);
    Celebrate_Tool(Vec2(247, 1009));
    Night->setScale(1);
    Close_Eyes(Baby);  // asleep: the idle's blinks no longer open them
    After(0.2f, [this] { Level_Complete(); });
}
