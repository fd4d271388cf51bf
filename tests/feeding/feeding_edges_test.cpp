// The kitchen's edge cases, played through real touches: tools let go off target, the input guard
// during the timed sequences, the stirring clamp, the empty spoon, the knife's guides and pull
// limits, pieces left where they are released, one banana slice at a time, awkward input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/feeding/feeding_script.h"

namespace feeding_test {
namespace {

constexpr P kAway{620, 900};   // no tool's probe meets any target here or on the way
constexpr P kEmpty{560, 760};  // a touch here meets no tool and no button

void expectRan(const RunResult& r) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

// Takes a tool and lets it go far from its target (to the right, then up the screen's edge).
Script& letGo(Script& s, P pick, const std::string& name, double settle = 0.3) {
    const P side{kAway.x, pick.y};
    s.down(pick).slide(pick, side, 6).dump(name + "_held");
    return s.slide(side, kAway, 6).up(kAway).wait(settle).dump(name);
}

// The hint shows a drag from on the tool `from` to where the tool's probe (the finger plus
// `probe`, an 80-point box) meets the box of `target`.
void expectHintLeadsTo(const json& dump, const std::string& from, P probe, const std::string& target,
                       const std::string& why) {
    const HintPath h = hintPath(dump);
    ASSERT_EQ(h.kind, "drag") << why;
    EXPECT_TRUE(member(dump, "Hint_Hand")["visible"]) << why;
    const json tool = member(dump, from)["layer_box"];
    EXPECT_GE(h.points[0].x, tool[0].get<double>()) << why << ": starts on the tool";
    EXPECT_LE(h.points[0].x, tool[0].get<double>() + tool[2].get<double>()) << why << ": starts on the tool";
    EXPECT_GE(h.points[0].y, tool[1].get<double>()) << why << ": starts on the tool";
    EXPECT_LE(h.points[0].y, tool[1].get<double>() + tool[3].get<double>()) << why << ": starts on the tool";
    const P tip{h.points[1].x + probe.x, h.points[1].y + probe.y};
    const json box = member(dump, target)["layer_box"];
    EXPECT_GT(tip.x + 40, box[0].get<double>()) << why;
    EXPECT_LT(tip.x - 40, box[0].get<double>() + box[2].get<double>()) << why;
    EXPECT_GT(tip.y + 40, box[1].get<double>()) << why;
    EXPECT_LT(tip.y - 40, box[1].get<double>() + box[3].get<double>()) << why;
}

void expectAt(const json& dump, const std::string& node, P p, const std::string& why) {
    EXPECT_NEAR(posOf(dump, node).x, p.x, 1e-3) << why << ": " << node;
    EXPECT_NEAR(posOf(dump, node).y, p.y, 1e-3) << why << ": " << node;
}

TEST(FeedingEdges, AToolLetGoOffTargetGoesHomeAndItsStepStays) {
    Script s;
    s.open();
    letGo(s, kBib, "bib").bibOn();
    letGo(s, kEgg, "egg").crackEgg();
    letGo(s, kJug, "jug").pourWater();
    letGo(s, kSalt, "salt").shakeSalt();
    letGo(s, kSpoon, "spoon").spoonIn().stir().openDoor();
    letGo(s, kTrayPlace, "bowl_in").bowlIn().shutDoor().bake().switchOff().openDoor(kDoorAgain);
    letGo(s, kOvenBowl, "bowl_out").bowlOut().fanOn().fanOff();
    letGo(s, kSpoon, "empty_spoon").dip();
    letGo(s, kDippedEgg, "dipped_spoon");
    for (int i = 0; i < 5; ++i) s.bite(kDippedFruit);
    s.wait(1.5);
    // The towel rubs a little, then is let go: its sound stops, the bar keeps its percentage.
    s.down(kTowel)
        .slide(kTowel, kFace, 20)
        .rub(kFace, 0.3, 10)
        .dump("rubbing")
        .up(kFace)
        .wait(0.3)
        .dump("towel");
    s.wipe().appleCuts().quarters().peel().bananaCut().slices();
    // The blender flies back in 0.5 s; touching it on its way takes nothing.
    s.down(kBlender).slide(kBlender, P{150, 820}, 10).dump("blender_held").up(P{150, 820}).wait(0.25);
    s.dump("blender_flying");
    s.tap(P{342, 663}).wait(0.35).dump("blender");
    s.blenderOn().blend().feed(kDippedFruit).wipe().dump("end");

    auto r = driver::run(s.text());
    expectRan(r);

    struct Home {
        const char* dump;
        const char* node;  // the sprite that flies back
        P home;
        int step;
        const char* mark;  // the node whose opacity 255 makes the tool available again
    };
    const Home homes[] = {
        {"bib", "Bib_Panel", {390, 176}, 0, "Bib_Panel"},
        {"egg", "Egg_Tool", {369, 199}, 1, "Egg_Tool"},
        {"jug", "Jug", {532, 279}, 2, "Jug"},
        {"salt", "Salt_Tool", {380, 179}, 3, "Salt_Tool"},
        {"spoon", "Spoon", {507, 240}, 4, "Spoon"},
        {"bowl_in", "Bowl_Front", {466, 193}, 7, "Bowl_Front"},
        {"bowl_in", "Bowl_Mix", {466, 230}, 7, nullptr},
        {"bowl_out", "Bowl_Back", {194, 516}, 10, "Bowl_Back"},
        {"bowl_out", "Bowl_Mix", {194, 553}, 10, nullptr},
        {"empty_spoon", "Spoon", {507, 240}, 13, nullptr},
        {"dipped_spoon", "Spoon", {468, 574}, 13, nullptr},
        {"blender", "Blender", {535, 507}, 21, nullptr},
        {"blender", "Blender_Cover", {535, 507}, 21, nullptr},
    };
    // In the hand, the probe sits at the tool's offset from the finger (the held dumps are taken
    // at the finger's point on the screen's right edge).
    struct Probe {
        const char* tool;
        P pick, offset;
    };
    const Probe probes[] = {
        {"bib", kBib, {0, 0}},
        {"egg", kEgg, {0, 0}},
        {"jug", kJug, {-150, 0}},
        {"salt", kSalt, {-20, 30}},
        {"spoon", kSpoon, {-140, -40}},
        {"bowl_in", kTrayPlace, {0, 0}},
        {"bowl_out", kOvenBowl, {0, 0}},
        {"empty_spoon", kSpoon, {-140, -40}},
        {"dipped_spoon", kDippedEgg, {-140, -40}},
    };
    for (const Probe& p : probes) {
        const std::string held = std::string(p.tool) + "_held";
        expectAt(r.dump(held), "Drag_Probe", {kAway.x + p.offset.x, p.pick.y + p.offset.y}, held);
    }
    expectAt(r.dump("blender_held"), "Drag_Probe", {150, 820 - 350}, "blender_held");
    for (const Home& h : homes) {
        const json& d = r.dump(h.dump);
        expectAt(d, h.node, h.home, h.dump);
        EXPECT_EQ(step(d), h.step) << h.dump;
        EXPECT_EQ(stateInt(d, "Selected_Tool"), 0) << h.dump;
        EXPECT_TRUE(member(d, "Hint_Hand")["visible"]) << h.dump;
        EXPECT_TRUE(isParked(member(d, "Drag_Probe"))) << h.dump;
        if (h.mark) {
            EXPECT_EQ(opacity(d, h.mark), 255) << h.dump;
        }
    }
    EXPECT_EQ(opacity(r.dump("dipped_spoon"), "Target_Marker"), 1) << "still dipped";
    EXPECT_LT(posOf(r.dump("blender_flying"), "Blender").x, 535) << "half a second, not 0.2";

    EXPECT_EQ(stateInt(r.dump("rubbing"), "Towel_Sound_On"), 1);
    const json& towel = r.dump("towel");
    EXPECT_EQ(step(towel), 14);
    EXPECT_EQ(stateInt(towel, "Towel_Sound_On"), 0);
    EXPECT_TRUE(isParked(member(towel, "Towel")));
    EXPECT_TRUE(member(towel, "Towel_Panel")["visible"]);
    EXPECT_EQ(member(towel, "Progress_Back")["name"], "OPEN") << "the bar stays in";
    EXPECT_GT(member(towel, "Progress_Bar")["percent"].get<double>(), 0);
    EXPECT_EQ(member(towel, "Progress_Bar")["percent"], member(r.dump("rubbing"), "Progress_Bar")["percent"]);
    EXPECT_EQ(opacity(r.dump("end"), "Next_Button"), 255) << "still finishable";
}

TEST(FeedingEdges, TheGuardHoldsEveryTouchWhileTheTrayWaterBiteOrBlenderMoves) {
    Script s;
    // The bib rides in with the tray: a touch on it on its way takes nothing but is recorded.
    s.scene("EatingView").wait(0.9).down(P{512, 176}).dump("tray_moving").up(P{512, 176}).wait(0.3);
    s.bibOn().crackEgg();
    s.drag(kJug, kJugDrop).wait(1.5).tap(P{100, 100}).dump("water_filling").wait(3.2);
    s.shakeSalt().spoonIn().stir().oven().fanOn().fanOff().dip();
    // A bite held at the mouth: the spoon is back in the hand after 1 s, but until the spoonful
    // is gone (1.65 s) moves and the release are held back; the next drag carries it again.
    s.down(kDippedEgg).slide(kDippedEgg, kMouth, 20).wait(1.1).move(P{200, 200}).dump("bite_held");
    s.up(P{200, 200}).dump("bite_let_go").wait(0.6);
    s.down(kEmpty).slide(kEmpty, kMouth, 20).up(kMouth).wait(1.9).dump("second_bite");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& tray = r.dump("tray_moving");
    EXPECT_EQ(stateInt(tray, "Selected_Tool"), 0);
    EXPECT_EQ(opacity(tray, "Bib_Panel"), 255);
    EXPECT_EQ(tray["state"]["Touch_Point"], json::array({512.0, 176.0}));
    const json& water = r.dump("water_filling");
    EXPECT_EQ(water["state"]["Touch_Point"], json::array({100.0, 100.0}));
    EXPECT_GT(member(water, "Bowl_Mix")["actions"].get<int>(), 0);

    const json& held = r.dump("bite_held");
    EXPECT_EQ(stateInt(held, "Bite_Count"), 1);
    EXPECT_EQ(stateInt(held, "Selected_Tool"), 8);
    EXPECT_GT(posOf(held, "Spoon").x, 400) << "the move did not carry the spoon";
    const json& letGo = r.dump("bite_let_go");
    EXPECT_EQ(stateInt(letGo, "Selected_Tool"), 8) << "the release was held back: the spoon stays in hand";
    EXPECT_EQ(stateInt(r.dump("second_bite"), "Bite_Count"), 2);
    EXPECT_EQ(plays(r, "eat.mp3"), 2u);
}

TEST(FeedingEdges, StirringKeepsTheSpoonInTheBowlAndCountsOnlyHittingMoves) {
    Script s;
    s.open().bibOn().crackEgg().pourWater().shakeSalt();
    // The spoon brought down onto the bowl from above, so that its drop stirs nothing.
    // The spoon comes round to the right of the bowl and in from the side, until its probe just
    // meets the bowl's marker: the drop is the slide's last move.
    s.down(kSpoon).slide(kSpoon, P{620, 225}, 10).slide(P{620, 225}, P{620, 470}, 10);
    s.slide(P{620, 470}, P{546, 470}, 10).up(P{546, 470}).wait(0.2);
    s.down(kStir).dump("touched").move(P{100, 100}).dump("far_low").move(P{620, 1000}).dump("far_high");
    s.move(kStir).move(kStir).dump("two_hits");
    for (int i = 0; i < 9; ++i) s.move(kStir);
    s.dump("eleven").up(kStir).down(kStir);
    for (int i = 0; i < 39; ++i) s.move(kStir);
    s.dump("fifty").move(kStir).dump("done");

    auto r = driver::run(s.text());
    expectRan(r);
    EXPECT_EQ(stateInt(r.dump("touched"), "Selected_Tool"), 0) << "stirring picks nothing";
    const json& low = r.dump("far_low");
    expectAt(low, "Spoon", {383, 504}, "far_low");
    expectAt(low, "Drag_Probe", {-40, 60}, "the probe follows the finger");
    EXPECT_EQ(opacity(low, "Target_Marker"), 255);
    expectAt(r.dump("far_high"), "Spoon", {535, 535}, "far_high");

    const json& two = r.dump("two_hits");
    EXPECT_EQ(opacity(two, "Target_Marker"), 245);
    EXPECT_EQ(member(two, "Bowl_Mix")["image"], "Use_Bowl_Mix1.png");
    EXPECT_FALSE(member(two, "Bowl_Egg")["visible"]);
    EXPECT_FALSE(member(two, "Bowl_Salt")["visible"]);
    EXPECT_FALSE(member(two, "Hint_Hand")["visible"]);
    EXPECT_NEAR(member(two, "Progress_Bar")["percent"].get<double>(), 3.8, 1e-3);
    EXPECT_EQ(opacity(r.dump("eleven"), "Target_Marker"), 200);
    EXPECT_EQ(member(r.dump("eleven"), "Bowl_Mix")["image"], "Use_Bowl_Mix2.png");
    const json& fifty = r.dump("fifty");
    EXPECT_EQ(opacity(fifty, "Target_Marker"), 5);
    EXPECT_EQ(member(fifty, "Bowl_Mix")["image"], "Use_Bowl_Mix4.png");
    EXPECT_NEAR(member(fifty, "Progress_Bar")["percent"].get<double>(), 95.0, 1e-3);
    EXPECT_EQ(step(fifty), 5);
    const json& done = r.dump("done");
    EXPECT_EQ(step(done), -1);
    EXPECT_EQ(member(done, "Progress_Bar")["percent"], 100);
    EXPECT_EQ(stateInt(done, "Progress_Started"), 0);
}

TEST(FeedingEdges, OnlyADippedSpoonFeedsAndOnlyAnEmptyOneDips) {
    Script s;
    s.open().eggBowl().oven().fanOn().fanOff().dump("feed_ready");
    // The empty spoon, carried round the food to the mouth.
    s.down(kSpoon)
        .slide(kSpoon, P{620, 230}, 10)
        .slide(P{620, 230}, P{620, 700}, 10)
        .slide(P{620, 700}, kMouth, 10);
    s.dump("empty_at_mouth").up(kMouth).wait(0.3).dip().dump("dipped");
    // The dipped spoon over the food again, then to the mouth.
    s.down(kDippedEgg)
        .slide(kDippedEgg, kDip, 10)
        .dump("dipped_over_food")
        .slide(kDip, kMouth, 10)
        .up(kMouth);
    s.wait(1.9);
    // After a bite the spoon is in the hand: a drag from anywhere feeds the next spoonful.
    s.down(kEmpty).slide(kEmpty, kMouth, 20).up(kMouth).wait(1.9).dump("two_bites");

    auto r = driver::run(s.text());
    expectRan(r);
    expectHintLeadsTo(r.dump("feed_ready"), "Spoon", {-140, -40}, "Target_Marker",
                      "the hint goes from the spoon to the food");
    const json& empty = r.dump("empty_at_mouth");
    EXPECT_EQ(stateInt(empty, "Bite_Count"), 0);
    EXPECT_EQ(stateInt(empty, "Selected_Tool"), 8);
    EXPECT_EQ(opacity(empty, "Target_Marker"), 0);
    EXPECT_FALSE(member(empty, "Spoon_Food")["visible"]);
    const json& dipped = r.dump("dipped");
    EXPECT_EQ(opacity(dipped, "Target_Marker"), 1);
    expectHintLeadsTo(dipped, "Spoon", {-140, -40}, "Mouth_Marker",
                      "the hint now shows the way to the mouth");
    EXPECT_EQ(stateInt(r.dump("dipped_over_food"), "Selected_Tool"), 8) << "no second dip";
    EXPECT_EQ(stateInt(r.dump("two_bites"), "Bite_Count"), 2);
    EXPECT_EQ(plays(r, "eat.mp3"), 2u);
    EXPECT_EQ(plays(r, "item_back_to_place_2.mp3"), 6u) << "bib, egg, spoon, two bowl drops, one dip";
}

// Brings the knife over a guide from above, so that the snap does not cut at once.
Script& ontoGuide(Script& s, P from, const Cut& c) {
    const P high{c.onGuide.x, c.onGuide.y + 120};
    s.down(from).slide(from, P{600, from.y}, 8).slide(P{600, from.y}, P{600, high.y}, 8);
    return s.slide(P{600, high.y}, high, 12).slide(high, c.onGuide, 12);
}

TEST(FeedingEdges, TheKnifeSnapsOntoAGuideAndCutsOnceThePullPassesItsLimit) {
    Script s;
    s.open().eggCourse();
    // The whole apple: snapped, let go (it stays), taken on from anywhere, short of the limit, past it.
    ontoGuide(s, kKnife, kAppleCut)
        .dump("apple_snapped")
        .up(kAppleCut.onGuide)
        .wait(0.3)
        .dump("apple_let_go");
    s.down(kEmpty).move(P{100, kAppleCut.shortOf}).dump("apple_short").move(P{100, kAppleCut.past});
    s.dump("apple_cut").up(P{100, kAppleCut.past}).wait(0.6);
    // The left half first this time, then the right one.
    ontoGuide(s, kEmpty, kLeftCut).move(P{kLeftCut.onGuide.x, kLeftCut.shortOf}).dump("left_short");
    s.move(P{kLeftCut.onGuide.x, kLeftCut.past})
        .dump("left_cut")
        .up(P{kLeftCut.onGuide.x, kLeftCut.past})
        .wait(0.6);
    ontoGuide(s, kKnife, kRightCut).move(P{kRightCut.onGuide.x, kRightCut.shortOf}).dump("right_short");
    s.move(P{kRightCut.onGuide.x, kRightCut.past})
        .dump("right_cut")
        .up(P{kRightCut.onGuide.x, kRightCut.past});
    s.wait(1.3).dump("quarters").quarters().peel();
    // The banana: one fast pull from the guide far down, past the marker in a single move.
    ontoGuide(s, kKnife, kBananaCut)
        .dump("banana_snapped")
        .move(P{kBananaCut.onGuide.x, 120})
        .dump("banana_cut");
    s.up(P{kBananaCut.onGuide.x, 120}).wait(1.3).dump("slices");

    auto r = driver::run(s.text());
    expectRan(r);
    struct Snap {
        const char* dump;
        int guide;
        P knife;
    };
    for (const Snap& c :
         {Snap{"apple_snapped", 1, {344, kAppleCut.onGuide.y}},
          Snap{"left_short", 3, {252, kLeftCut.shortOf}}, Snap{"right_short", 2, {437, kRightCut.shortOf}},
          Snap{"banana_snapped", 4, {354, kBananaCut.onGuide.y}}}) {
        const json& d = r.dump(c.dump);
        EXPECT_EQ(stateInt(d, "Knife_Set"), 1) << c.dump;
        EXPECT_EQ(stateInt(d, "Knife_Guide"), c.guide) << c.dump;
        expectAt(d, "Knife", c.knife, std::string(c.dump) + " (on the guide only y follows)");
    }
    const json& letGo = r.dump("apple_let_go");
    EXPECT_EQ(stateInt(letGo, "Selected_Tool"), 10) << "a released knife stays in hand";
    expectAt(letGo, "Knife", {344, kAppleCut.onGuide.y}, "where it was let go");
    EXPECT_EQ(stateInt(r.dump("apple_short"), "Apple_Halved"), 0);
    expectAt(r.dump("apple_short"), "Knife", {344, kAppleCut.shortOf}, "taken on from anywhere");
    const json& halved = r.dump("apple_cut");
    EXPECT_EQ(stateInt(halved, "Apple_Halved"), 1);
    EXPECT_EQ(stateInt(halved, "Knife_Set"), 0);
    expectAt(halved, "Apple_Half_Left", {224, 422}, "halves");
    EXPECT_TRUE(isParked(member(r.dump("left_short"), "Cut_Line[1]")));
    EXPECT_EQ(opacity(r.dump("left_short"), "Cut_Marker[1]"), 255) << "short of the limit: no cut";
    const json& left = r.dump("left_cut");
    EXPECT_EQ(opacity(left, "Cut_Marker[1]"), 254);
    expectAt(left, "Apple_Piece[1]", {168, 421}, "left quarters");
    EXPECT_EQ(step(left), 15);
    EXPECT_EQ(opacity(r.dump("right_short"), "Cut_Marker[0]"), 255);
    const json& quarters = r.dump("quarters");
    EXPECT_EQ(step(quarters), 16);
    const P at4[4] = {{270, 414}, {168, 421}, {366, 410}, {466, 419}};
    for (int k = 0; k < 4; ++k)
        expectAt(quarters, "Apple_Piece[" + std::to_string(k) + "]", at4[k], "quarters");
    const json& banana = r.dump("banana_cut");
    EXPECT_EQ(stateInt(banana, "Knife_Set"), 0) << "a fast pull cuts too";
    EXPECT_EQ(step(banana), -1);
    expectAt(banana, "Banana_Piece[0]", {262, 404}, "slices");
    EXPECT_EQ(step(r.dump("slices")), 20);
    EXPECT_EQ(plays(r, "IH19_knifeMOve (1).mp3"), 4u);
}

TEST(FeedingEdges, PiecesStayWhereTheyAreLetGoAndOnlyOneIsInHand) {
    Script s;
    s.open().eggCourse().appleCuts();
    // A quarter dropped beside the bowl stays there in the hand; no other quarter can be taken.
    s.drag(kPieces[0], P{200, 700}).wait(0.3).dump("quarter_let_go");
    s.down(kPieces[1]).dump("other_quarter").slide(kPieces[1], kFruitBowl, 10).up(kFruitBowl).wait(0.3);
    s.dump("quarter_in").quarters().peel().bananaCut();
    // The same for the banana slices: the second slice waits until the first is in the bowl.
    s.drag(kSlices[0], P{200, 700}).wait(0.3).dump("slice_let_go");
    s.down(kSlices[1]).dump("other_slice").slide(kSlices[1], P{220, 760}, 10).dump("other_slice_dragged");
    s.slide(P{220, 760}, kFruitBowl, 10).up(kFruitBowl).wait(0.3).dump("first_slice_in");
    s.drag(kSlices[1], kFruitBowl).wait(1.3).dump("both_in").blenderOn().blend().feed(kDippedFruit).wipe();
    s.dump("end");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& q = r.dump("quarter_let_go");
    expectAt(q, "Apple_Piece[0]", {200, 700}, "left where it was let go");
    EXPECT_EQ(opacity(q, "Apple_Piece[0]"), 254);
    EXPECT_EQ(step(q), -16);
    EXPECT_EQ(stateInt(q, "Selected_Tool"), 11);
    EXPECT_EQ(opacity(r.dump("other_quarter"), "Apple_Piece[1]"), 255) << "not taken";
    const json& in = r.dump("quarter_in");
    EXPECT_EQ(step(in), 16);
    EXPECT_TRUE(member(in, "Bowl_Fruit[0]")["visible"]);
    EXPECT_FALSE(member(in, "Bowl_Fruit[1]")["visible"]);
    expectAt(in, "Apple_Piece[1]", kPieces[1], "the other quarter did not move");

    const json& sl = r.dump("slice_let_go");
    EXPECT_EQ(opacity(sl, "Banana_Piece[0]"), 254);
    EXPECT_EQ(stateInt(sl, "Selected_Tool"), 13);
    const json& other = r.dump("other_slice");
    EXPECT_EQ(opacity(other, "Banana_Piece[1]"), 255) << "one slice in hand at a time";
    expectAt(r.dump("other_slice_dragged"), "Banana_Piece[0]", {220, 760}, "the held slice follows");
    expectAt(r.dump("other_slice_dragged"), "Banana_Piece[1]", {384, 399}, "the other stays");
    EXPECT_EQ(step(r.dump("first_slice_in")), 20);
    const json& both = r.dump("both_in");
    EXPECT_EQ(step(both), 21);
    EXPECT_EQ(opacity(both, "Banana_Piece[0]"), 253);
    EXPECT_EQ(opacity(both, "Banana_Piece[1]"), 253);
    EXPECT_EQ(opacity(r.dump("end"), "Next_Button"), 255);
}

TEST(FeedingEdges, AwkwardInputNeverLeavesTheKitchenStuck) {
    Script s;
    s.open().bibOn();
    // The back key mid-drag: the exit dialog holds the drag; closed again, the drag goes on.
    s.down(kEgg).slide(kEgg, P{200, 300}, 8).key("back").move(P{150, 350}).dump("dialog_open");
    s.up(P{150, 350}).dump("dialog_release").key("back");
    s.down(P{150, 350}).move(P{160, 360}).dump("dialog_closed");
    s.up(P{160, 360}).wait(0.3).dump("egg_home");
    // A quick re-pick while the egg flies home takes nothing.
    s.drag(kEgg, kAway, 0.1).tap(P{300, 300}).dump("re_pick").wait(0.3).crackEgg().pourWater().shakeSalt();
    s.spoonIn().stir();
    // The door tapped again and again while it opens; the app sent to the background while baking.
    s.tap(kDoor).tap(kDoor).tap(kDoor).wait(1.4).dump("door_open").bowlIn().shutDoor();
    s.tap(kOvenSwitch)
        .wait(1.0)
        .raw("background", 0)
        .raw("foreground", 1)
        .wait(4.5)
        .dump("baked_after_pause");
    s.switchOff().openDoor(kDoorAgain).bowlOut().fanOn().fanOff().feed(kDippedEgg).wipe().fruitCourse();
    s.dump("end");

    auto r = driver::run(s.text());
    expectRan(r);
    const json& open = r.dump("dialog_open");
    EXPECT_EQ(open["globals"]["IS_OPEN_EXIT"], 1);
    expectAt(open, "Egg_Tool", {200, 300}, "the move was held back");
    EXPECT_EQ(stateInt(r.dump("dialog_release"), "Selected_Tool"), 2) << "so was the release";
    EXPECT_EQ(r.dump("dialog_closed")["globals"]["IS_OPEN_EXIT"], 0);
    expectAt(r.dump("dialog_closed"), "Egg_Tool", {160, 360}, "the drag goes on");
    expectAt(r.dump("egg_home"), "Egg_Tool", {369, 199}, "and ends at home");
    EXPECT_EQ(stateInt(r.dump("re_pick"), "Selected_Tool"), 0);
    EXPECT_EQ(step(r.dump("door_open")), 7);
    EXPECT_EQ(step(r.dump("baked_after_pause")), 9);
    EXPECT_EQ(member(r.dump("baked_after_pause"), "Oven_Bar")["percent"], 100);
    EXPECT_EQ(opacity(r.dump("end"), "Next_Button"), 255);
}

}  // namespace
}  // namespace feeding_test

namespace feeding_test {
namespace {

// Where a child waits with a tool in the hand and no finger on the glass, the hint shows the
// tool's next move after five quiet seconds: the spoon after a bite, the knife after the first
// apple cut, an apple quarter and a banana slice let go on the table.
TEST(FeedingWaits, TheHintShowsTheHeldToolsNextMoveAfterFiveQuietSeconds) {
    const P onTheTable{200, 300};
    Script s;
    s.open().eggBowl().oven().fanOn().fanOff().dip().bite(kDippedEgg);
    s.dump("bitten").wait(4.0).dump("bite_quiet").wait(1.2).dump("bite_hint");
    s.wait(0.1);
    for (int i = 0; i < 4; ++i) s.bite(kDippedEgg);
    s.wait(1.5).wipe().cut(kAppleCut).dump("cut").wait(4.0).dump("cut_quiet").wait(1.3).dump("cut_hint");
    s.cut(kRightCut).cut(kLeftCut).wait(0.5).wait(1.0);
    s.drag(kPieces[0], onTheTable).dump("quarter_down").wait(5.2).dump("quarter_hint");
    s.drag(onTheTable, kFruitBowl).wait(0.3);
    for (int k = 1; k < 4; ++k) s.drag(kPieces[k], kFruitBowl).wait(0.3);
    s.wait(1.3).peel().bananaCut();
    s.drag(kSlices[0], onTheTable).dump("slice_down").wait(5.2).dump("slice_hint");

    auto r = driver::run(s.text());
    expectRan(r);
    struct Wait {
        const char* quiet;  // nothing shows yet (or the dump where the tool was let go)
        const char* hint;
        const char* tool;
        P probe;
        const char* target;
    };
    const Wait waits[] = {
        {"bite_quiet", "bite_hint", "Spoon", {-140, -40}, "Mouth_Marker"},
        {"cut_quiet", "cut_hint", "Knife", {-30, 110}, "Cut_Marker[0]"},
        {"quarter_down", "quarter_hint", "Apple_Piece[0]", {0, 0}, "Target_Marker"},
        {"slice_down", "slice_hint", "Banana_Piece[0]", {0, 0}, "Target_Marker"},
    };
    for (const Wait& w : waits) {
        SCOPED_TRACE(w.hint);
        EXPECT_NE(stateInt(r.dump(w.hint), "Selected_Tool"), 0) << "the tool is in the hand";
        EXPECT_FALSE(member(r.dump(w.quiet), "Hint_Hand")["visible"]) << "not before the quiet spell";
        expectHintLeadsTo(r.dump(w.hint), w.tool, w.probe, w.target, w.hint);
    }
    EXPECT_EQ(stateInt(r.dump("bitten"), "Bite_Count"), 1);
    EXPECT_EQ(stateInt(r.dump("cut"), "Apple_Halved"), 1);
}

// The spoon flying home after a release cannot be taken until it has landed, as no other tool
// can; taken then, it is where the finger is.
TEST(FeedingWaits, TheSpoonFlyingHomeRefusesATouch) {
    Script s;
    s.open().eggBowl().oven().fanOn().fanOff();
    // Taken and let go on the right of the screen, away from the food; touched again 4 frames
    // into its 12-frame flight, where it then is.
    s.down(kSpoon).slide(kSpoon, {620, 225}, 6).slide({620, 225}, {620, 700}, 6).up({620, 700}).frames(4);
    s.dump("flying");
    s.down({572, 549}).dump("touched_in_flight").move({580, 500}).dump("moved").up({580, 500}).wait(0.4);
    s.dump("landed").down(kSpoon).slide(kSpoon, {620, 225}, 6).slide({620, 225}, {620, 900}, 6);
    s.dump("taken").up({620, 900});

    auto r = driver::run(s.text());
    expectRan(r);
    EXPECT_EQ(stateInt(r.dump("touched_in_flight"), "Selected_Tool"), 0) << "refused in flight";
    EXPECT_NE(posOf(r.dump("moved"), "Spoon").x, 500) << "the flight goes on";
    expectAt(r.dump("landed"), "Spoon", {507, 240}, "home");
    EXPECT_TRUE(member(r.dump("landed"), "Hint_Hand")["visible"]);
    EXPECT_EQ(stateInt(r.dump("taken"), "Selected_Tool"), 8);
    expectAt(r.dump("taken"), "Spoon", {620, 900}, "in the finger");
}

}  // namespace
}  // namespace feeding_test
