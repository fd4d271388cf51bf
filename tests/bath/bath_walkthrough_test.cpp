// The bath played end to end through real touches in the headless driver, and its interrupted
// cases: a gauge tool let go halfway, drags that miss, the tap touched twice.
// With PN_BATH_SHOTS=DIR the walkthrough also writes screenshots of five moments into DIR.
#include <gtest/gtest.h>

#include <string>

#include "tests/bath/bath_script.h"

namespace bath_test {
namespace {

void expectRan(const driver::RunResult& r) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(BathWalkthrough, FromTheTapToTheNextButton) {
    Script s;
    s.raw("scene BathView").dump("start");
    s.tap(kTapKnob).wait(2.0).shot("1_tap_running").dump("tap");
    s.tap(kTapKnob).wait(6.0).dump("duck_ready");
    s.drag(kDuck, kDuckDrop, 0.6).wait(0.5).dump("duck_swims").wait(10.5).dump("flowers_ready");
    s.drag(kBasket, kBasketDrop, 0.6).wait(1.5).shot("2_flowers_floating").wait(2.0).dump("soap_ready");
    rubWith(s, kSoap, kSoapRub, 3.5).shot("3_soap_foam").dump("soaped").wait(2.5).dump("shower_ready");
    rubWith(s, kShower, kShowerRub, 3.5, "shower_picked").dump("rinsed").wait(2.5).dump("shampoo_ready");
    s.drag(kShampoo, kShampooDrop, 0.5).wait(1.5).dump("rub_ready");
    // Rubbing with the finger: a short rub first, let go before the gauge is full.
    s.down(kFingerRub).rub(kFingerRub, 0.5).dump("rubbing").up(kFingerRub).wait(0.5).dump("rub_lifted");
    s.down(kFingerRub).rub(kFingerRub, 1.2).shot("4_shampoo_rub").rub(kFingerRub, 2.0).up(kFingerRub);
    s.dump("rubbed").wait(2.0).dump("shower_again_ready");
    rubWith(s, kShowerAgain, kShowerAgainRub, 6.0, "shower_again_picked").dump("rinsed_again");
    s.wait(2.5).dump("frog_ready");
    s.drag(kFrog, kFrogDrop, 0.5).wait(1.8).shot("5_jumping_toy").dump("jumping").wait(15.0).dump("end");

    auto r = driver::run(s.text());
    expectRan(r);

    const json& start = r.dump("start");
    EXPECT_EQ(start["scene"], "BathView");
    EXPECT_EQ(start["globals"]["SEL_LVL"], 3);
    EXPECT_EQ(step(start), 0);
    EXPECT_FLOAT_EQ(member(start, "Water")["scale"][0].get<float>(), 0);
    EXPECT_EQ(member(start, "Baby")["animation"], "idle_Normal_without_breathing");
    EXPECT_FLOAT_EQ(member(r.dump("end"), "More_Button")["scale"][0].get<float>(), 0);

    // Each task hands over to the next only through its own call-backs.
    const std::pair<const char*, int> steps[] = {
        {"tap", 0},           {"duck_ready", 1}, {"duck_swims", -1},        {"flowers_ready", 2},
        {"soap_ready", 3},    {"soaped", -3},    {"shower_ready", 4},       {"rinsed", -3},
        {"shampoo_ready", 5}, {"rub_ready", 6},  {"shower_again_ready", 7}, {"frog_ready", 8},
        {"jumping", -2},      {"end", -2},
    };
    for (auto [name, value] : steps) EXPECT_EQ(step(r.dump(name)), value) << name;

    // The tap: knob taken (254), water risen to its place at full size.
    const json& ready = r.dump("duck_ready");
    EXPECT_EQ(member(ready, "Tap_Knob")["opacity"], 254);
    EXPECT_NEAR(member(ready, "Water")["pos"][1].get<double>(), 566, 1e-3);
    EXPECT_NEAR(member(ready, "Water_Top")["scale"][0].get<double>(), 0.6, 1e-6);
    EXPECT_TRUE(isParked(member(ready, "Tap_Water")));
    EXPECT_EQ(plays(r, "shower_water.mp3"), 1u) << "the second touch on the knob does nothing";

    // The duck swims while the baby claps; the flowers float afterwards.
    EXPECT_EQ(member(r.dump("duck_swims"), "Baby")["animation"], "idle_Clapping_without_breathing");
    EXPECT_EQ(member(r.dump("flowers_ready"), "Baby")["animation"], "idle_Normal_without_breathing");
    const json& soapReady = r.dump("soap_ready");
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(member(soapReady, "Petals[" + std::to_string(i) + "]")["visible"]) << i;
        EXPECT_FALSE(member(soapReady, "Basket_Flowers[" + std::to_string(i) + "]")["visible"]) << i;
    }

    // Soap foam grows to full, the shower washes it away; the same for the shampoo foam.
    EXPECT_EQ(member(r.dump("soaped"), "Foam_A[0]")["opacity"], 255);
    EXPECT_EQ(member(r.dump("rinsed"), "Foam_A[53]")["opacity"], 0);
    EXPECT_EQ(member(r.dump("rinsed"), "Foam_A[53]")["actions"], 0);
    EXPECT_EQ(member(r.dump("rubbed"), "Foam_B[54]")["opacity"], 255);
    EXPECT_EQ(member(r.dump("rinsed_again"), "Foam_B[0]")["opacity"], 0);
    EXPECT_EQ(member(r.dump("rinsed_again"), "Target_Zone")["opacity"], 255);
    for (const char* d : {"soaped", "rinsed", "rubbed", "rinsed_again"}) {
        EXPECT_EQ(r.dump(d)["state"]["Progress_Started"], 0) << d;
        EXPECT_EQ(member(r.dump(d), "Progress_Bar")["percent"], 100) << d;
        EXPECT_EQ(member(r.dump(d), "Progress_Back")["name"], "CLOSE") << d;
        EXPECT_EQ(r.dump(d)["state"]["Loop_Sound_On"], 0) << d;
    }
    // The shower is one icon for two tasks.
    EXPECT_EQ(r.dump("shower_picked")["state"]["Selected_Tool"], 4);
    EXPECT_EQ(r.dump("shower_again_picked")["state"]["Selected_Tool"], 6);

    // The finger rubs without picking anything; the hint hides with the first rub and stays
    // hidden when the finger lifts early.
    const json& rubbing = r.dump("rubbing");
    EXPECT_EQ(rubbing["state"]["Selected_Tool"], 0);
    EXPECT_NEAR(member(rubbing, "Rub_Hand")["pos"][0].get<double>(), kFingerRub.x, 13);
    EXPECT_NEAR(member(rubbing, "Rub_Hand")["pos"][1].get<double>(), kFingerRub.y, 13);
    EXPECT_FALSE(member(rubbing, "Hint_Hand")["visible"]);
    EXPECT_EQ(rubbing["state"]["Loop_Sound_On"], 1);
    const json& lifted = r.dump("rub_lifted");
    EXPECT_EQ(step(lifted), 6);
    EXPECT_FALSE(member(lifted, "Hint_Hand")["visible"]);
    EXPECT_EQ(lifted["state"]["Loop_Sound_On"], 0);
    EXPECT_TRUE(isParked(member(lifted, "Rub_Hand")));
    EXPECT_TRUE(isParked(member(lifted, "Soap_Bubbles")));
    EXPECT_GT(member(lifted, "Foam_B[0]")["opacity"].get<int>(), 0);
    EXPECT_LT(member(lifted, "Foam_B[0]")["opacity"].get<int>(), 255);

    EXPECT_EQ(plays(r, "snd_Soap_Rub.mp3"), 1u);
    EXPECT_EQ(plays(r, "snd_Shower.mp3"), 2u);
    EXPECT_EQ(plays(r, "soap_and_shampoo_rubbing.mp3"), 2u) << "once per rubbing touch";
    EXPECT_EQ(plays(r, "crying-10.mp3"), 5u) << "one protest each time a gauge task's sound starts";
    EXPECT_EQ(plays(r, "tools_comes.mp3"), 4u);
    EXPECT_EQ(plays(r, "tool_fly_back.mp3"), 4u);
    EXPECT_EQ(plays(r, "Drop_Effectt.mp3"), 1u);

    // The jumping toy: eight splashes while the baby claps, then the end.
    EXPECT_EQ(member(r.dump("jumping"), "Baby")["animation"], "idle_Clapping_without_breathing");
    EXPECT_EQ(plays(r, "splash_on_water.mp3"), 8u);
    const json& end = r.dump("end");
    EXPECT_EQ(member(end, "Next_Button")["opacity"], 255);
    EXPECT_EQ(plays(r, "cheer_star.mp3"), 1u);
    EXPECT_EQ(member(end, "Baby")["animation"], "idle_Happy_without_breathing");
    for (const char* icon :
         {"Tool1_Icon", "Tool2_Icon", "Tool3_Icon", "Tool4_Icon", "Tool5_Icon", "Tool6_Icon"})
        EXPECT_GE(member(end, icon)["pos"][0].get<double>(), 1000) << icon << " left the panel";
    EXPECT_EQ(plays(r, "laughs_babby.mp3"), 8u) << "the tap and every task but the shampoo drop";
    EXPECT_EQ(plays(r, "particle.mp3"), 9u);
}

TEST(BathInterrupted, SoapLetGoHalfwayContinuesWhereItStopped) {
    Script s;
    openBath(s);
    floatTheDuck(s);
    dropTheFlowers(s).dump("ready");
    rubWith(s, kSoap, kSoapRub, 1.2).dump("let_go").wait(0.4).dump("home");
    s.down(kSoap).dump("again").slide(kSoap, kSoapRub, 20).rub(kSoapRub, 1.5).up(kSoapRub).dump("done");
    s.wait(2.5).dump("next");

    auto r = driver::run(s.text());
    expectRan(r);
    ASSERT_EQ(step(r.dump("ready")), 3);

    const json& letGo = r.dump("let_go");
    const double half = member(r.dump("home"), "Progress_Bar")["percent"].get<double>();
    EXPECT_GT(half, 20);
    EXPECT_LT(half, 80);
    EXPECT_EQ(letGo["state"]["Selected_Tool"], 0);
    EXPECT_EQ(letGo["state"]["Loop_Sound_On"], 0);
    EXPECT_TRUE(isParked(member(letGo, "Soap_Bubbles")));
    EXPECT_TRUE(isParked(member(letGo, "Hit_Tip")));

    const json& home = r.dump("home");
    EXPECT_EQ(step(home), 3);
    EXPECT_TRUE(isParked(member(home, "Soap")));
    EXPECT_TRUE(member(home, "Tool3_Icon")["visible"]);
    EXPECT_TRUE(member(home, "Hint_Hand")["visible"]);
    EXPECT_EQ(member(home, "Progress_Back")["name"], "OPEN") << "the gauge waits in view";
    EXPECT_DOUBLE_EQ(member(home, "Progress_Bar")["percent"].get<double>(), half);

    const json& again = r.dump("again");
    EXPECT_EQ(again["state"]["Selected_Tool"], 3);
    EXPECT_DOUBLE_EQ(member(again, "Progress_Bar")["percent"].get<double>(), half);

    EXPECT_EQ(step(r.dump("done")), -3);
    EXPECT_EQ(step(r.dump("next")), 4);
    EXPECT_EQ(plays(r, "snd_Soap_Rub.mp3"), 2u) << "the rubbing sound starts again";
    EXPECT_EQ(plays(r, "crying-10.mp3"), 2u) << "and so does the protest, once";
    EXPECT_EQ(plays(r, "tools_comes.mp3"), 1u) << "the gauge came in once";
    // Every looping sound that was started has been stopped.
    size_t loops = r.events([](const json& e) {
                        return e["ev"] == "sound" && e["op"] == "play" && e["loop"] == true;
                    }).size();
    size_t stops = r.count("sound", "stop") + r.count("sound", "stop_all");
    EXPECT_GE(stops, loops);
}

// The back key mid-rub: the rub's loop stops while the exit dialog is up (nothing rubs under it),
// and the rub that goes on once it is closed starts the loop again.
TEST(BathInterrupted, TheRubLoopStopsUnderTheExitDialogAndComesBackAfter) {
    Script s;
    openBath(s);
    floatTheDuck(s);
    dropTheFlowers(s);
    s.down(kSoap).slide(kSoap, kSoapRub, 20).rub(kSoapRub, 0.4).dump("rubbing");
    s.key("back").frames(2).dump("dialog").key("back").rub(kSoapRub, 0.4).dump("again").up(kSoapRub);

    auto r = driver::run(s.text());
    expectRan(r);
    EXPECT_EQ(stateInt(r.dump("rubbing"), "Loop_Sound_On"), 1);
    const json& dialog = r.dump("dialog");
    EXPECT_EQ(dialog["globals"]["IS_OPEN_EXIT"], 1);
    EXPECT_EQ(stateInt(dialog, "Loop_Sound_On"), 0);
    EXPECT_EQ(stateInt(r.dump("again"), "Loop_Sound_On"), 1);
    EXPECT_EQ(plays(r, "snd_Soap_Rub.mp3"), 2u) << "once before the dialog, once after";
}

TEST(BathInterrupted, DragsThatMissSendTheToolHomeAndShowTheHintAgain) {
    Script s;
    openBath(s).dump("ready");
    s.down(kDuck)
        .dump("picked")
        .slide(kDuck, {600, 700}, 20)
        .up({600, 700})
        .dump("missed")
        .wait(0.3)
        .dump("duck_home");
    floatTheDuck(s).dump("flowers_ready");
    s.down(kBasket).slide(kBasket, {620, 300}, 20).up({620, 300}).wait(0.3).dump("basket_home");

    auto r = driver::run(s.text());
    expectRan(r);
    ASSERT_EQ(step(r.dump("ready")), 1);

    const json& picked = r.dump("picked");
    EXPECT_EQ(picked["state"]["Selected_Tool"], 1);
    EXPECT_FALSE(member(picked, "Tool1_Icon")["visible"]);
    EXPECT_FALSE(member(picked, "Tool1_Icon_2")["visible"]);
    EXPECT_FALSE(member(picked, "Hint_Hand")["visible"]);

    const json& missed = r.dump("missed");
    EXPECT_EQ(missed["state"]["Selected_Tool"], 0);
    EXPECT_EQ(step(missed), 1);
    EXPECT_TRUE(isParked(member(missed, "Hit_Tip")));

    const json& home = r.dump("duck_home");
    EXPECT_TRUE(isParked(member(home, "Float_Toy")));
    EXPECT_TRUE(member(home, "Tool1_Icon")["visible"]);
    EXPECT_TRUE(member(home, "Tool1_Icon_2")["visible"]);
    EXPECT_TRUE(member(home, "Hint_Hand")["visible"]);
    EXPECT_EQ(member(home, "Hint_Hand")["actions"], 1);
    EXPECT_EQ(plays(r, "item_pick_up.mp3"), 4u);

    // The duck still works after the miss.
    ASSERT_EQ(step(r.dump("flowers_ready")), 2);

    // The basket is its own icon: it comes back to the panel at opacity 255.
    const json& basket = r.dump("basket_home");
    EXPECT_EQ(step(basket), 2);
    EXPECT_EQ(member(basket, "Tool2_Icon")["opacity"], 255);
    EXPECT_NEAR(member(basket, "Tool2_Icon")["pos"][0].get<double>(), 504, 1e-3);
    EXPECT_NEAR(member(basket, "Tool2_Icon")["pos"][1].get<double>(), 230, 1e-3);
    EXPECT_TRUE(member(basket, "Tool2_Icon_2")["visible"]);
    EXPECT_TRUE(member(basket, "Hint_Hand")["visible"]);
}

// The floating toy picked up, the back key pressed mid-drag, the finger lifted under the exit
// dialog, the dialog closed: the toy is still in the hand, and the next drag from anywhere carries
// it on, as in the daycare and the kitchen; it then floats.
TEST(BathInterrupted, AToolHeldThroughTheExitDialogGoesOnWithTheNextDrag) {
    Script s;
    openBath(s);
    s.down(kDuck).slide(kDuck, {420, 350}, 10).key("back").wait(0.3).up({420, 350}).dump("under_dialog");
    s.key("back").wait(0.3).dump("closed");
    s.down({200, 200}).slide({200, 200}, {260, 260}, 6).dump("carried").slide({260, 260}, kDuckDrop, 12);
    s.up(kDuckDrop).wait(0.5).dump("floating");

    auto r = driver::run(s.text());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.dump("under_dialog")["globals"]["IS_OPEN_EXIT"], 1);
    const json& closed = r.dump("closed");
    EXPECT_EQ(closed["globals"]["IS_OPEN_EXIT"], 0);
    EXPECT_EQ(closed["state"]["Selected_Tool"], 1) << "still in the hand";
    EXPECT_NEAR(pos(member(r.dump("carried"), "Float_Toy")).x, 260, 1e-3) << "a drag begun beside the toy";
    EXPECT_EQ(step(r.dump("floating")), -1) << "dropped into the tub";
}

}  // namespace
}  // namespace bath_test
