/*
 * Checks how a Menu picks one of its items for a touch, shows that item's pressed image, and runs
 * its callback on release. Most tests build a menu through addItem, send phases with touch() or
 * tap(), and read the calls counter or the item's image; others check creation, drawing and
 * alignment without touches. The menu sits at (0, 0) unless a test moves it, so item positions
 * double as touch positions. Touches that no usable item takes must reach a Probe placed
 * underneath.
 */
#include "engine/menu.h"

#include <nlohmann/json.hpp>

#include "widget_test_support.h"

namespace pn::test {
namespace {

class MenuTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        writePng("play.png", 100, 50);
        writePng("play_down.png", 100, 50);
        writePng("play_off.png", 100, 50);
        writePng("small.png", 40, 20);
    }

    // A menu in the scene with one item centred at (200, 300), 100 x 50.
    MenuItemImage* addItem(int z = 0) {
        // The callback writes to the fixture, so its results can still be read after the menu or
        // item has gone.
        item = MenuItemImage::create("play.png", "play_down.png", [this](MenuItem* sender) {
            calls++;
            lastSender = sender;
        });
        item->setPosition(200, 300);
        menu = Menu::create(item, nullptr);
        scene->addChild(menu, z);
        return item;
    }

    // Plain pointers that hold no reference: the scene tree keeps these nodes alive. A test that
    // takes the menu out and uses it again has to retain it first.
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int calls = 0;
    MenuItem* lastSender = nullptr;
};

TEST_F(MenuTest, LaysOutLikeALayerAndSizesItemsByTheirNormalImage) {
    addItem();
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    EXPECT_EQ(menu->getContentSize(), Director::getInstance()->getWinSize());
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(item->getContentSize(), Size(100, 50));
    // Position is the item's centre: 200 - 100 / 2 = 150 and 300 - 50 / 2 = 275.
    EXPECT_EQ(item->getBoundingBox(), Rect(150, 275, 100, 50));
    EXPECT_STREQ(menu->typeName(), "Menu");
    EXPECT_STREQ(item->typeName(), "MenuItem");
    EXPECT_EQ(item->imageName(), "play.png");
}

TEST_F(MenuTest, CreateTakesItemsUpToTheFirstNull) {
    auto* a = MenuItemImage::create("play.png", "");
    auto* b = MenuItemImage::create("small.png", "");
    auto* c = MenuItemImage::create("small.png", "");
    // c stands after the null and is not added, so it still has no parent. That is why
    // createWithArray({a, c}) below can take c but skips a, which already belongs to m.
    Menu* m = Menu::create(a, b, nullptr, c);
    ASSERT_EQ(m->getChildrenCount(), 2u);
    EXPECT_EQ(m->getChildren()[0].get(), a);
    EXPECT_EQ(m->getChildren()[1].get(), b);
    EXPECT_EQ(Menu::create()->getChildrenCount(), 0u);
    EXPECT_EQ(Menu::createWithArray({a, c})->getChildrenCount(), 1u)
        << "an item with a parent stays where it is";
}

TEST_F(MenuTest, TapRunsTheCallbackAtTouchEndOnly) {
    addItem();
    touch(TouchPhase::Began, 200, 300);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->imageName(), "play_down.png");
    touch(TouchPhase::Ended, 200, 300);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->imageName(), "play.png");
}

TEST_F(MenuTest, PressedImageFollowsTheFingerAndTheCallbackNeedsItOverTheItem) {
    addItem();
    touch(TouchPhase::Began, 200, 300);
    // The item spans x 150 to 250 and y 275 to 325, so 400 is outside, while (240, 310) further
    // down is inside again. Leaving only deselects the item; the touch stays with the menu, and
    // the place of release decides whether the callback runs.
    touch(TouchPhase::Moved, 400, 300);  // off the item
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->imageName(), "play.png");
    touch(TouchPhase::Ended, 400, 300);
    EXPECT_EQ(calls, 0) << "released beside the item";

    touch(TouchPhase::Began, 200, 300);
    touch(TouchPhase::Moved, 400, 300);
    touch(TouchPhase::Moved, 240, 310);  // back over it
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->imageName(), "play_down.png");
    touch(TouchPhase::Ended, 240, 310);
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, SwallowsTouchesOnItemsOnly) {
    Probe& under = addProbe(-10);
    addItem();
    tap(200, 300);  // on the item
    EXPECT_EQ(calls, 1);
    // Both probe counters stay at 0 when an item takes the touch, and both reach 1 when the tap
    // lands beside it.
    EXPECT_EQ(under.began, 0);
    EXPECT_EQ(under.allBegan, 0);
    tap(400, 300);  // beside it
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(under.began, 1);
    EXPECT_EQ(under.allBegan, 1);
}

TEST_F(MenuTest, TouchesPassThroughWhenNothingUsableIsHit) {
    struct Case {
        const char* what;
        std::function<void(Menu*, MenuItem*, Node* holder)> apply;
    };
    const Case cases[] = {
        {"item disabled", [](Menu*, MenuItem* i, Node*) { i->setEnabled(false); }},
        {"item hidden", [](Menu*, MenuItem* i, Node*) { i->setVisible(false); }},
        {"menu hidden", [](Menu* m, MenuItem*, Node*) { m->setVisible(false); }},
        {"menu's parent hidden", [](Menu*, MenuItem*, Node* h) { h->setVisible(false); }},
        {"menu disabled", [](Menu* m, MenuItem*, Node*) { m->setEnabled(false); }},
        {"menu's space cannot be inverted", [](Menu*, MenuItem*, Node* h) { h->setScale(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        probes.clear();
        Probe& under = addProbe(-10);
        Node* holder = Node::create();
        scene->addChild(holder);
        calls = 0;
        // Built by hand because addItem attaches the menu to the scene, whereas two cases act on a
        // parent between scene and menu.
        item = MenuItemImage::create("play.png", "play_down.png", [this](MenuItem*) { calls++; });
        item->setPosition(200, 300);
        menu = Menu::create(item, nullptr);
        holder->addChild(menu);
        c.apply(menu, item, holder);
        tap(200, 300);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(under.began, 1);
    }
}

TEST_F(MenuTest, TopMostItemWinsWhereItemsOverlap) {
    std::vector<std::string> hits;
    auto* low = MenuItemImage::create("play.png", "", [&](MenuItem*) { hits.push_back("low"); });
    auto* high = MenuItemImage::create("play.png", "", [&](MenuItem*) { hits.push_back("high"); });
    low->setPosition(200, 300);
    high->setPosition(220, 300);
    Menu* m = Menu::create();
    // The higher item is added first, so z order has to decide and not the order of adding. low
    // covers x 150 to 250 and high 170 to 270: 230 lies in both, 160 in low alone.
    m->addChild(high, 1);
    m->addChild(low, 0);
    scene->addChild(m);
    tap(230, 300);  // both
    tap(160, 300);  // the low one only
    EXPECT_EQ(hits, (std::vector<std::string>{"high", "low"}));
}

TEST_F(MenuTest, ItemBoxIsTakenInTheMenusSpace) {
    addItem();
    menu->setPosition(100, 50);
    menu->setScale(2);  // about the window centre
    // The item's centre (200, 300) in menu space lands at 100 + 320 + (200 - 320) * 2, 50 + 568 + (300 - 568)
    // * 2.
    tap(180, 82);
    EXPECT_EQ(calls, 1);
    tap(300, 300);
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledImage) {
    auto* i = MenuItemImage::create("play.png", "play_down.png", "play_off.png", nullptr);
    EXPECT_EQ(i->imageName(), "play.png");
    i->setEnabled(false);
    EXPECT_EQ(i->imageName(), "play_off.png");
    i->setEnabled(true);
    // Replacing the normal image also resizes the item, from 100 x 50 to 40 x 20.
    i->setNormalImageFile("small.png");
    EXPECT_EQ(i->imageName(), "small.png");
    EXPECT_EQ(i->getContentSize(), Size(40, 20));
}

TEST_F(MenuTest, SpriteItemsUseTheGivenSprites) {
    Sprite* normal = Sprite::create("play.png");
    Sprite* pressed = Sprite::create("play_down.png");
    int n = 0;
    auto* i = MenuItemSprite::create(normal, pressed, [&](MenuItem*) { n++; });
    i->setPosition(100, 100);
    // The sprites become children of the item, anchored at their lower left corner. State changes
    // switch which one is visible instead of loading another image.
    EXPECT_EQ(normal->getParent(), i);
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    scene->addChild(Menu::create(i, nullptr));
    touch(TouchPhase::Began, 100, 100);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(n, 1);
}

TEST_F(MenuTest, OpacityPassesToItemImages) {
    addItem();
    menu->setOpacity(128);
    RecordingRenderer r;
    r.drawNode(scene);
    ASSERT_EQ(r.calls.size(), 1u);
    // The item and its image keep their default opacity, so the menu's 128 arrives at the vertices
    // unchanged.
    EXPECT_EQ(r.calls[0].vertices[0].color.a, 128);
}

TEST_F(MenuTest, AlignsItemsAroundTheOrigin) {
    auto* a = MenuItemImage::create("play.png", "");   // 100 x 50
    auto* b = MenuItemImage::create("small.png", "");  // 40 x 20
    Menu* m = Menu::create(a, b, nullptr);
    m->alignItemsVerticallyWithPadding(10);
    // Column of 50 + 10 + 20 = 80 centred on y 0.
    EXPECT_EQ(a->getPosition(), Vec2(0, 15));
    // The column runs from 40 down to -40. The first centre is 40 - 25 = 15; the second is 40 - 50
    // - 10 - 10 = -30.
    EXPECT_EQ(b->getPosition(), Vec2(0, -30));
    m->alignItemsHorizontally();
    // Row of 100 + 5 + 40 = 145.
    EXPECT_FLOAT_EQ(a->getPositionX(), -22.5f);
    // The row starts at -72.5, which puts the first centre at -72.5 + 50 = -22.5 and the second at
    // -72.5 + 100 + 5 + 20 = 52.5. The row also resets y, which the column had left at 15.
    EXPECT_FLOAT_EQ(b->getPositionX(), 52.5f);
    EXPECT_EQ(a->getPositionY(), 0);
}

TEST_F(MenuTest, TouchWhoseEndNeverCameDoesNotBlockTheNext) {
    addItem();
    auto* d = Director::getInstance()->getEventDispatcher();
    touch(TouchPhase::Began, 200, 300);
    d->pauseEventListenersForTarget(menu);
    // The paused menu does not get this release, so no callback runs. It must not go on waiting
    // for the lost touch, or the next tap would be refused.
    touch(TouchPhase::Ended, 200, 300);
    d->resumeEventListenersForTarget(menu);
    EXPECT_EQ(calls, 0);
    tap(200, 300);
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    item = MenuItemImage::create("play.png", "", [this](MenuItem*) {
        // Counts before removing, since removal may destroy the item that holds this lambda. The
        // menu is still handling the release at that point and has to survive it.
        calls++;
        menu->removeFromParent();
    });
    item->setPosition(200, 300);
    menu = Menu::create(item, nullptr);
    scene->addChild(menu);
    tap(200, 300);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap(200, 300);
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, ListensAgainAfterBeingMovedToAnotherParent) {
    addItem();
    // Holds a reference while the menu has no parent; without it, removal could free the menu
    // before it is added again. Listening has to resume through addChild alone.
    auto keep = retain(menu);
    menu->removeFromParent();
    scene->addChild(menu);
    tap(200, 300);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace pn::test
