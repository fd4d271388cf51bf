// The dress-up room played through real taps in the headless driver: every category dressed
// once (one of them several times) until the next button leads on to the toy workshop, and the
// rules of the wardrobe: a dress against trousers and top, socks on both feet, taps during a
// panel's opening scroll, drags that scroll a list, the lists locked under the settings popup and
// the exit dialog, and the banner squeeze that runs only while an overlay may be open.
// With PN_DRESSUP_SHOTS=DIR the walkthrough also writes screenshots into DIR.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dressup/dressup_script.h"

namespace dressup_test {
namespace {

void expectRan(const driver::RunResult& r) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

// Item i of categories 1 to 3 once their list has been dragged to its bottom end.
P itemCardAtBottom(int i) {
    return {555, 211.0 + 120 * i};
}
// Drags a side panel's list to its bottom end (items 1 to 5 in view), starting on a card.
Script& listToBottom(Script& s) {
    return s.slowDrag({555, 340}, {555, 940}).wait(0.2);
}

TEST(DressupWalkthrough, EveryCategoryOnceThenTheNextButtonLeadsToTheToyWorkshop) {
    Script s;
    s.raw("scene DressupView").dump("start").wait(1.2).dump("rising").wait(2.0).dump("open").shot("1_open");
    s.category(tileAtLeftEnd(1)).dump("dresses").item(1, 8).dump("dress8").shot("2_dress");
    s.category(tileAtLeftEnd(2)).item(2, 7).dump("pants7");
    s.category(tileAtLeftEnd(3)).item(3, 9).dump("top9").shot("3_pants_top");
    shelfToTheRight(s).dump("shelf_dragged");
    s.category(tileAfterDrag(4)).item(4, 2).dump("socks2");
    s.category(tileAfterDrag(5)).item(5, 5).dump("ribbon5");
    // Back to the dresses, twice: a category used again does not count again.
    s.slowDrag({150, kShelfY}, {150 + kShelfDrag, kShelfY}).wait(0.2);
    s.category(tileAtLeftEnd(1)).item(1, 6).item(1, 10).dump("five_done");
    shelfToTheRight(s);
    s.category(tileAfterDrag(6)).dump("bibs").item(6, 3).dump("all_done").shot("4_dressed");
    s.wait(1.0).tap(kNextButton).wait(1.5).dump("after_next");

    // Strict: a picture, sound or particle file the pipeline does not make fails the run.
    auto r = driver::run(s.text(), driver::RunOptions().withArg("--strict-assets"));
    expectRan(r);

    const json& start = r.dump("start");
    EXPECT_EQ(start["scene"], "DressupView");
    EXPECT_EQ(start["globals"]["SEL_LVL"], 7);
    EXPECT_EQ(start["state"]["Panel_Busy"], -1);
    EXPECT_EQ(done(start), std::vector<bool>(6, false));
    const json baby = member(start, "Baby");
    EXPECT_EQ(baby["animation"], "idle_Happy_without_breathing");
    EXPECT_EQ(baby["pos"], json::array({281.0, 347.0}));
    for (const char* diaper : {"diaper_2", "diaper_3", "diaper_4", "diaper_5", "oil"})
        EXPECT_TRUE(slots(start)[diaper].is_null()) << diaper << ": the baby starts bare";
    EXPECT_FLOAT_EQ(member(start, "More_Button")["scale"][0].get<float>(), 0);
    EXPECT_EQ(member(start, "Next_Button")["opacity"], 0);

    // The shelf rises, runs its list once, then taps count.
    EXPECT_EQ(r.dump("rising")["state"]["Panel_Busy"], -1);
    const json& open = r.dump("open");
    EXPECT_EQ(open["state"]["Panel_Busy"], 0);
    EXPECT_EQ(member(open, "Bottom_Panel")["pos"], json::array({318.0, 108.0}));
    EXPECT_NEAR(member(open, "Category_List")["offset"][0].get<double>(), 0, 1e-3);
    const std::string idle = member(open, "Baby")["animation"];
    EXPECT_TRUE(idle == "idle_Happy" || idle == "idle_Happy_Left_up_Right") << idle;

    // A category tap lights its tile and brings its panel in, the list scrolled to its top.
    const json& dresses = r.dump("dresses");
    EXPECT_EQ(member(dresses, "Category_Buttons[0]")["image"], "V7_BotomPanel_Tool1_1.png");
    EXPECT_EQ(member(dresses, "Category_Buttons[1]")["image"], "V7_BotomPanel_Tool2.png");
    EXPECT_EQ(member(dresses, "Side_Panels[0]")["pos"], json::array({555.0, 637.0}));
    EXPECT_GE(member(dresses, "Side_Panels[1]")["pos"][0].get<double>(), 1000);
    EXPECT_NEAR(member(dresses, "Item_Lists[0]")["offset"][1].get<double>(), 1110 - 2000, 1e-3);

    // Each item shows on the baby; each chosen category's tile alone is lit.
    EXPECT_EQ(worn(r.dump("dress8"), "Dress", 10), std::vector<int>{8});
    EXPECT_EQ(worn(r.dump("pants7"), "Dress", 10), std::vector<int>{});
    EXPECT_EQ(worn(r.dump("pants7"), "Pant", 10), std::vector<int>{7});
    EXPECT_EQ(worn(r.dump("top9"), "Top", 10), std::vector<int>{9});
    EXPECT_EQ(worn(r.dump("top9"), "Pant", 10), std::vector<int>{7});
    EXPECT_EQ(member(r.dump("top9"), "Category_Buttons[0]")["image"], "V7_BotomPanel_Tool1.png");
    EXPECT_EQ(member(r.dump("top9"), "Category_Buttons[2]")["image"], "V7_BotomPanel_Tool3_1.png");
    EXPECT_NEAR(member(r.dump("shelf_dragged"), "Category_List")["offset"][0].get<double>(),
                -kShelfDrag / 0.6, 0.5);
    EXPECT_EQ(worn(r.dump("socks2"), "Shocks_Left", 5), std::vector<int>{2});
    EXPECT_EQ(worn(r.dump("socks2"), "Shocks_Right", 5), std::vector<int>{2});
    EXPECT_EQ(worn(r.dump("ribbon5"), "Ribbon", 5), std::vector<int>{5});
    const json& fiveDone = r.dump("five_done");
    EXPECT_EQ(worn(fiveDone, "Dress", 10), std::vector<int>{10});
    EXPECT_EQ(worn(fiveDone, "Pant", 10), std::vector<int>{});
    EXPECT_EQ(worn(fiveDone, "Top", 10), std::vector<int>{});
    EXPECT_EQ(done(fiveDone), (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_EQ(member(fiveDone, "Next_Button")["opacity"], 0) << "five categories are not enough";
    EXPECT_EQ(member(r.dump("bibs"), "Next_Button")["opacity"], 0);

    const json& all = r.dump("all_done");
    EXPECT_EQ(done(all), std::vector<bool>(6, true));
    EXPECT_EQ(worn(all, "Eat", 5), std::vector<int>{3});
    EXPECT_EQ(member(all, "Next_Button")["opacity"], 255);

    // Sounds: one selection sound per category tap, the completion sound per item, and praise
    // for the items one line at a time (a line that would come over a second late is dropped).
    EXPECT_EQ(plays(r, "item_selection_1.mp3"), 7u);
    EXPECT_EQ(plays(r, "item_selection_3.mp3"), 8u);
    EXPECT_EQ(plays(r, "particle.mp3"), 8u);
    EXPECT_EQ(plays(r, "item_pick_up.mp3"), 0u) << "the dress-up room has no pick-up sound";
    const char* praise[] = {"awesome1.mp3",    "Excellent.mp3",    "fantastic.mp3",
                            "good_job_01.mp3", "nice.mp3",         "perfect-04.mp3",
                            "Superb.mp3",      "well_done_01.mp3", "woow_01.mp3"};
    size_t praised = 0;
    for (const char* p : praise) praised += plays(r, p);
    EXPECT_GE(praised, 4u);
    EXPECT_LE(praised, 8u);
    EXPECT_EQ(praised, driver::praiseLines(r).size());
    driver::expectOnePraiseAtATime(r);

    // The next button: offline, straight on to the toy workshop.
    const auto scenes = r.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "BabyPlay_View/fade/1");
    EXPECT_EQ(r.dump("after_next")["scene"], "BabyPlay_View");
}

TEST(DressupWardrobe, DressAgainstTrousersAndTopAndSocksOnBothFeet) {
    Script s = opened();
    s.category(tileAtLeftEnd(2));
    listToBottom(s).dump("pants_list_down");
    s.tap(itemCardAtBottom(2)).wait(0.3);
    s.category(tileAtLeftEnd(3));
    listToBottom(s);
    s.tap(itemCardAtBottom(5)).wait(0.3).dump("pants2_top5");
    s.category(tileAtLeftEnd(1));
    listToBottom(s);
    s.tap(itemCardAtBottom(3)).wait(0.3).dump("dress3");
    s.category(tileAtLeftEnd(2));
    listToBottom(s);
    s.tap(itemCardAtBottom(1)).wait(0.3).dump("pants1");
    shelfToTheRight(s);
    s.category(tileAfterDrag(4)).item(4, 3).dump("socks3").item(4, 1).dump("socks1");

    auto r = driver::run(s.text());
    expectRan(r);

    // Dragging the list from a card scrolls it and chooses nothing.
    const json& down = r.dump("pants_list_down");
    EXPECT_NEAR(member(down, "Item_Lists[1]")["offset"][1].get<double>(), 0, 1e-3);
    EXPECT_EQ(done(down), std::vector<bool>(6, false));
    EXPECT_EQ(worn(down, "Pant", 10), std::vector<int>{});

    struct Case {
        const char* dump;
        std::vector<int> dress, pants, top;
    };
    const Case cases[] = {
        {"pants2_top5", {}, {2}, {5}},
        {"dress3", {3}, {}, {}},
        {"pants1", {}, {1}, {}},
    };
    for (const Case& c : cases) {
        const json& d = r.dump(c.dump);
        EXPECT_EQ(worn(d, "Dress", 10), c.dress) << c.dump;
        EXPECT_EQ(worn(d, "Pant", 10), c.pants) << c.dump;
        EXPECT_EQ(worn(d, "Top", 10), c.top) << c.dump;
    }
    for (const char* d : {"socks3", "socks1"}) {
        const int n = std::string(d) == "socks3" ? 3 : 1;
        EXPECT_EQ(worn(r.dump(d), "Shocks_Left", 5), std::vector<int>{n}) << d;
        EXPECT_EQ(worn(r.dump(d), "Shocks_Right", 5), std::vector<int>{n}) << d;
    }
    EXPECT_EQ(worn(r.dump("socks1"), "Pant", 10), std::vector<int>{1}) << "socks leave the trousers alone";
}

// Before the shelf's opening has ended nothing counts; after it every tap is answered: a tile at
// once, even while another panel still comes in, and an item of the panel in view at once, or,
// while that panel still arrives or runs its opening scroll, as soon as the scroll has ended.
TEST(DressupBusy, EveryTapIsAnsweredAtOnceOrWhenTheListStops) {
    Script s;
    s.raw("scene DressupView").wait(2.0).tap(tileAtLeftEnd(1)).wait(0.2).dump("too_early");
    // Back to the left end, wherever the shelf is.
    s.wait(1.2).slowDrag({100, kShelfY}, {600, kShelfY}).category(tileAtLeftEnd(1)).dump("dresses_in");
    // The dresses' list has stopped: a dress goes on at once.
    s.tap(itemCard(1, 8)).dump("dress_at_once");
    // The trousers' panel comes in and runs its scroll; a tap on a pair of trousers (the one
    // under the finger as the list goes by) meanwhile waits for it.
    s.tap(tileAtLeftEnd(2)).wait(1.2).tap(itemCard(2, 8)).wait(0.2).dump("during_item");
    s.wait(1.6).dump("scroll_ended");
    // A tile while another panel comes in brings its own panel in, at once.
    s.tap(tileAtLeftEnd(2)).wait(0.6).tap(tileAtLeftEnd(3)).wait(0.1).dump("during_tile");
    s.wait(3.2).dump("after");

    auto r = driver::run(s.text());
    expectRan(r);

    const json& early = r.dump("too_early");
    EXPECT_EQ(early["state"]["Panel_Busy"], -1);
    EXPECT_EQ(member(early, "Category_Buttons[0]")["image"], "V7_BotomPanel_Tool1.png");
    EXPECT_GE(member(early, "Side_Panels[0]")["pos"][0].get<double>(), 1000);

    const json& in = r.dump("dresses_in");
    EXPECT_EQ(in["state"]["Panel_Busy"], 0);
    EXPECT_EQ(member(in, "Side_Panels[0]")["pos"], json::array({555.0, 637.0}));
    EXPECT_EQ(worn(r.dump("dress_at_once"), "Dress", 10), std::vector<int>{8}) << "in the tap's own frames";

    const json& during = r.dump("during_item");
    EXPECT_EQ(during["state"]["Panel_Busy"], 1);
    EXPECT_EQ(worn(during, "Pant", 10), std::vector<int>{}) << "the list still scrolls";
    const int waiting = during["state"]["Waiting_Item"].get<int>();
    EXPECT_EQ(waiting / 100, 2) << waiting;
    const json& ended = r.dump("scroll_ended");
    EXPECT_EQ(worn(ended, "Pant", 10), std::vector<int>{waiting % 100}) << "put on as the scroll ended";
    EXPECT_EQ(ended["state"]["Waiting_Item"], 0);
    EXPECT_EQ(done(ended), (std::vector<bool>{true, true, false, false, false, false}));

    const json& tile = r.dump("during_tile");
    EXPECT_EQ(member(tile, "Category_Buttons[2]")["image"], "V7_BotomPanel_Tool3_1.png");
    EXPECT_EQ(member(tile, "Category_Buttons[1]")["image"], "V7_BotomPanel_Tool2.png");
    const json& after = r.dump("after");
    EXPECT_EQ(after["state"]["Panel_Busy"], 0);
    EXPECT_EQ(member(after, "Side_Panels[2]")["pos"], json::array({555.0, 637.0}));
    EXPECT_GE(member(after, "Side_Panels[1]")["pos"][0].get<double>(), 1000) << "turned back";
    EXPECT_EQ(plays(r, "item_selection_1.mp3"), 4u);
    EXPECT_EQ(plays(r, "item_selection_3.mp3"), 2u);
}

// A touch on a list while it runs its demonstration does not stop it half way: the shelf ends at
// its left end with the first categories in view, a side panel's list at its top.
TEST(DressupBusy, ATouchDuringADemonstrationLetsItFinish) {
    struct Case {
        const char* name;
        bool sidePanel;  // the trousers' panel's list rather than the shelf
        double touchAfter;
        P touch;
    };
    for (const Case c :
         {Case{"shelf", false, 2.0, {400, kShelfY}}, Case{"side panel", true, 1.6, {555, 600}}}) {
        Script s;
        if (c.sidePanel) {
            s = opened();
            s.tap(tileAtLeftEnd(2));
        } else {
            s.raw("scene DressupView");
        }
        s.wait(c.touchAfter).down(c.touch).frames(3).up(c.touch).wait(3.0).dump("after");
        auto r = driver::run(s.text());
        expectRan(r);
        const json list = member(r.dump("after"), c.sidePanel ? "Item_Lists[1]" : "Category_List");
        if (c.sidePanel)
            EXPECT_NEAR(list["offset"][1].get<double>(), 1110 - 2000, 1e-3) << c.name << ": the top in view";
        else
            EXPECT_NEAR(list["offset"][0].get<double>(), 0, 1e-3) << c.name << ": the left end in view";
    }
}

// The exit dialog opened by the back key holds the lists back as one opened by the back button
// does: no item is put on, no panel comes in, no list scrolls. Closed again, all answers.
TEST(DressupOverlay, ListsAreStillUnderTheExitDialogOpenedByTheBackKey) {
    Script s = opened();
    s.category(tileAtLeftEnd(1));
    s.key("back").wait(0.3).dump("dialog");
    s.tap(itemCard(1, 8)).wait(0.3).tap(tileAtLeftEnd(2)).wait(1.5).dump("tapped_under_dialog");
    s.slowDrag({600, kShelfY}, {200, kShelfY}).dump("dragged_under_dialog");
    s.key("back").wait(0.3).dump("closed");
    s.item(1, 8).dump("dressed");

    auto r = driver::run(s.text());
    expectRan(r);
    EXPECT_EQ(r.dump("dialog")["globals"]["IS_OPEN_EXIT"], 1);
    const json& under = r.dump("tapped_under_dialog");
    EXPECT_EQ(done(under), std::vector<bool>(6, false));
    EXPECT_EQ(worn(under, "Dress", 10), std::vector<int>{});
    EXPECT_GE(member(under, "Side_Panels[1]")["pos"][0].get<double>(), 1000) << "no panel slid in";
    EXPECT_EQ(member(under, "Category_Buttons[1]")["image"], "V7_BotomPanel_Tool2.png");
    EXPECT_NEAR(member(r.dump("dragged_under_dialog"), "Category_List")["offset"][0].get<double>(), 0, 1e-3);
    EXPECT_EQ(plays(r, "item_selection_3.mp3"), 1u) << "only the item put on after the close";
    EXPECT_EQ(plays(r, "item_selection_1.mp3"), 1u) << "only the first category";
    EXPECT_EQ(r.dump("closed")["globals"]["IS_OPEN_EXIT"], 0);
    EXPECT_EQ(worn(r.dump("dressed"), "Dress", 10), std::vector<int>{8});
}

TEST(DressupOverlay, ListsDoNotScrollWhileTheSettingsPopupIsOpen) {
    // Where the popup's close button is once the popup is open.
    Script probe = opened();
    probe.tap(kSettingButton).wait(0.7).dump("open");
    auto pr = driver::run(probe.text());
    expectRan(pr);
    const auto [cx, cy] = driver::centre(member(pr.dump("open"), "Close_Button"));

    Script s = opened();
    s.category(tileAtLeftEnd(1));
    s.tap(kSettingButton).wait(0.7).dump("popup");
    s.slowDrag({560, 500}, {560, 900}).slowDrag({600, kShelfY}, {200, kShelfY}).dump("dragged_under_popup");
    s.tap({cx, cy}).wait(0.8).dump("closed");
    s.slowDrag({600, kShelfY}, {200, kShelfY}).dump("dragged_after");

    auto r = driver::run(s.text());
    expectRan(r);

    const json& popup = r.dump("popup");
    EXPECT_EQ(popup["globals"]["IS_OPEN_SETTING"], 1);
    EXPECT_EQ(member(popup, "Category_List")["enabled"], false);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(member(popup, "Item_Lists[" + std::to_string(k) + "]")["enabled"], false) << k;

    const json& under = r.dump("dragged_under_popup");
    EXPECT_NEAR(member(under, "Category_List")["offset"][0].get<double>(), 0, 1e-3);
    EXPECT_NEAR(member(under, "Item_Lists[0]")["offset"][1].get<double>(), 1110 - 2000, 1e-3);

    const json& closed = r.dump("closed");
    EXPECT_EQ(closed["globals"]["IS_OPEN_SETTING"], 0);
    EXPECT_FALSE(member(closed, "Category_List").contains("enabled")) << "enabled again";
    EXPECT_NEAR(member(r.dump("dragged_after"), "Category_List")["offset"][0].get<double>(), -400 / 0.6, 0.5);
}

// The squeeze follows the banner whenever it changes; the lists lock while the exit dialog the
// back button opens is open, and unlock once it is closed.
TEST(DressupSqueeze, TheSqueezeFollowsTheBannerAndTheListsLockUnderAnOverlay) {
    Script s;
    s.raw("scene DressupView").wait(kOpening).dump("first");
    s.raw("host banner 300").wait(0.5).dump("banner_grown");
    // The layer is squeezed towards its bottom edge: the back button sits lower on the window.
    s.tap({kBackButton.x, kBackButton.y * (1 - 300.0 / 1136)}).wait(0.5).dump("exit_open");
    s.raw("key back").wait(0.3).dump("exit_closed");
    s.raw("host banner 0").wait(0.5).dump("banner_gone");

    auto r = driver::run(s.text(), driver::RunOptions().withHost("banner=100"));
    expectRan(r);

    struct Case {
        const char* dump;
        double scaleY;
        bool locked;
    };
    const Case cases[] = {
        {"first", 1 - 100.0 / 1136, false},    {"banner_grown", 1 - 300.0 / 1136, false},
        {"exit_open", 1 - 300.0 / 1136, true}, {"exit_closed", 1 - 300.0 / 1136, false},
        {"banner_gone", 1.0, false},
    };
    for (const Case& c : cases) {
        const json& d = r.dump(c.dump);
        EXPECT_NEAR(driver::sceneLayer(d)["scale"][1].get<double>(), c.scaleY, 1e-4) << c.dump;
        EXPECT_EQ(d["globals"]["IS_OPEN_EXIT"], c.locked ? 1 : 0) << c.dump;
        EXPECT_EQ(member(d, "Category_List").value("enabled", true), !c.locked) << c.dump;
        EXPECT_EQ(member(d, "Item_Lists[3]").value("enabled", true), !c.locked) << c.dump;
    }
}

}  // namespace
}  // namespace dressup_test
