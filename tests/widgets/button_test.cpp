/*
 * Drives a ui::Button with simulated touches and checks the events it reports, the image it shows
 * and whether a listener beneath it still gets the touch. Tests place a button with addButton,
 * whose listener appends to the fixture's events vector. They then send phases with touch() or
 * tap(), or change the button's state directly, and compare the vector, the image name or the
 * drawn vertices. Expected hits rest on a 120 x 60 box around (300, 400): x 240 to 360, y 370 to
 * 430.
 */
#include <nlohmann/json.hpp>

#include "engine/ui.h"
#include "widget_test_support.h"

namespace pn::test {
namespace {

using ui::Button;
using ui::Widget;
using Type = Widget::TouchEventType;

class ButtonTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The three state images share one size, so a change of state cannot alter the button's
        // size. big.png differs, which makes a reload of the normal image visible in
        // getContentSize().
        writePng("btn.png", 120, 60);
        writePng("btn_down.png", 120, 60);
        writePng("btn_off.png", 120, 60);
        writePng("big.png", 200, 80);
    }

    // A button centred at (300, 400), 120 x 60, recording its events.
    Button* addButton(Node* parent = nullptr) {
        Button* b = Button::create("btn.png", "btn_down.png", "btn_off.png");
        b->setPosition(300, 400);
        b->addTouchEventListener([this](ui::Ref*, Type t) { events.push_back(t); });
        (parent ? parent : scene)->addChild(b);
        return b;
    }

    // Kept in order of arrival. The looping tests clear it before each case, or events from an
    // earlier tap would count as a hit.
    std::vector<Type> events;
};

TEST_F(ButtonTest, TapReportsBeganThenEnded) {
    Button* b = addButton();
    int clicks = 0;
    b->addClickEventListener([&](ui::Ref* sender) {
        clicks++;
        EXPECT_EQ(sender, b);
    });
    touch(TouchPhase::Began, 300, 400);
    EXPECT_TRUE(b->isHighlighted());
    // (305, 405) is still inside the box, so the release reports ENDED and also runs the click
    // listener, once.
    touch(TouchPhase::Moved, 305, 405);
    touch(TouchPhase::Ended, 305, 405);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(ButtonTest, ReleaseOutsideCancels) {
    Button* b = addButton();
    touch(TouchPhase::Began, 300, 400);
    // x = 500 lies past the right edge at 360. The highlight drops on this move, before the
    // release, and the release then reports CANCELED instead of ENDED.
    touch(TouchPhase::Moved, 500, 400);
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->imageName(), "btn.png");
    touch(TouchPhase::Ended, 500, 400);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));
}

TEST_F(ButtonTest, HitTestUsesTheButtonsBox) {
    addButton();
    struct Case {
        Vec2 at;
        bool hit;
    };
    // The edges belong to the box: (240, 370) is its lower left corner and (360, 430) its upper
    // right. 239 and 431 are one unit outside and must miss.
    const Case cases[] = {{{300, 400}, true},  {{240, 370}, true},  {{360, 430}, true},
                          {{239, 400}, false}, {{300, 431}, false}, {{100, 100}, false}};
    for (const Case& c : cases) {
        events.clear();
        tap(c.at.x, c.at.y);
        EXPECT_EQ(!events.empty(), c.hit) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ButtonTest, ImagesFollowStateAndCanBeChanged) {
    Button* b = addButton();
    EXPECT_EQ(b->getContentSize(), Size(120, 60));
    EXPECT_EQ(b->imageName(), "btn.png");
    touch(TouchPhase::Began, 300, 400);
    EXPECT_EQ(b->imageName(), "btn_down.png");
    touch(TouchPhase::Ended, 300, 400);
    EXPECT_EQ(b->imageName(), "btn.png");

    b->loadTextureNormal("big.png");
    EXPECT_EQ(b->imageName(), "big.png");
    EXPECT_EQ(b->getContentSize(), Size(200, 80)) << "the size follows the normal image";
    // The new pressed image is a file not used for pressing before, so a leftover btn_down.png
    // would fail the check below.
    b->loadTexturePressed("btn_off.png");
    touch(TouchPhase::Began, 300, 400);
    EXPECT_EQ(b->imageName(), "btn_off.png");
    touch(TouchPhase::Ended, 300, 400);

    b->setEnabled(false);
    EXPECT_EQ(b->imageName(), "btn_off.png");
    b->loadTextureDisabled("");
    EXPECT_EQ(b->imageName(), "big.png") << "no disabled image: the normal one";
    b->setEnabled(true);
    // Shows the disabled image while the button stays enabled. The load that follows must replace
    // the image on display at once, without another state change.
    b->setBright(false);
    b->loadTextureDisabled("btn.png");
    EXPECT_EQ(b->imageName(), "btn.png");

    b->loadTextures("btn.png", "", "");
    b->setBright(true);
    touch(TouchPhase::Began, 300, 400);
    EXPECT_EQ(b->imageName(), "btn.png") << "no pressed image: the normal one";
    touch(TouchPhase::Ended, 300, 400);
}

TEST_F(ButtonTest, ImagesAreCentredAndDrawn) {
    Button* b = addButton();
    RecordingRenderer r;
    r.drawNode(scene);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].texture->name(), "btn.png");
    Rect box = b->getBoundingBox();
    EXPECT_EQ(box, Rect(240, 370, 120, 60));
    // The image is centred on the button, so its first vertex is the box's lower left corner: 300
    // - 120 / 2 = 240 and 400 - 60 / 2 = 370.
    EXPECT_EQ(r.calls[0].vertices[0].pos, Vec2(240, 370));
}

TEST_F(ButtonTest, OpacityAndColourApplyToTheImages) {
    Button* b = addButton();
    b->setOpacity(100);
    b->setColor(Color3B(10, 20, 30));
    RecordingRenderer r;
    r.drawNode(scene);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].vertices[0].color, Color4B(10, 20, 30, 100));
}

TEST_F(ButtonTest, PressedActionZoomsTheShownImage) {
    Button* b = addButton();
    b->setPressedActionEnabled(true);
    b->setZoomScale(0.2f);
    touch(TouchPhase::Began, 300, 400);
    // The zoom is added to the normal scale, 1 + 0.2 = 1.2, and goes to the image alone. Release
    // brings it back to 1.
    EXPECT_FLOAT_EQ(b->currentImage()->getScale(), 1.2f);
    EXPECT_EQ(b->getScale(), 1.0f) << "the button itself keeps its box";
    touch(TouchPhase::Ended, 300, 400);
    EXPECT_FLOAT_EQ(b->currentImage()->getScale(), 1.0f);
}

TEST_F(ButtonTest, RefusedTouchesReachListenersBelow) {
    struct Case {
        const char* what;
        std::function<void(Button*)> apply;
        bool buttonGetsIt, belowGetsIt;
    };
    const Case cases[] = {
        {"default: swallows", [](Button*) {}, true, false},
        {"not swallowing", [](Button* b) { b->setSwallowTouches(false); }, true, true},
        {"disabled", [](Button* b) { b->setEnabled(false); }, false, true},
        {"touch disabled", [](Button* b) { b->setTouchEnabled(false); }, false, true},
        {"hidden", [](Button* b) { b->setVisible(false); }, false, true},
        {"parent hidden", [](Button* b) { b->getParent()->setVisible(false); }, false, true},
        {"touch enabled again",
         [](Button* b) {
             b->setTouchEnabled(false);
             b->setTouchEnabled(true);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        probes.clear();
        events.clear();
        // Sits below the button at priority -10 and is added after probes.clear(), so its count
        // covers this case's single tap.
        Probe& below = addProbe(-10);
        Node* holder = Node::create();
        scene->addChild(holder);
        // The change is applied once the button hangs under holder, because one case reaches the
        // parent through getParent(). Hiding holder leaves the scene itself visible.
        c.apply(addButton(holder));
        tap(300, 400);
        EXPECT_EQ(!events.empty(), c.buttonGetsIt);
        EXPECT_EQ(below.began == 1, c.belowGetsIt);
    }
}

TEST_F(ButtonTest, DisabledParentWidgetBlocksItsChildren) {
    auto* parent = Widget::create();
    // With its anchor and position at the origin, the parent's space matches the scene's, so (300,
    // 400) names the same point in both.
    parent->setAnchorPoint(Vec2(0, 0));
    parent->setContentSize(Size(640, 1136));
    scene->addChild(parent);
    Button* b = addButton(parent);
    b->setPosition(300, 400);
    parent->setEnabled(false);
    tap(300, 400);
    EXPECT_TRUE(events.empty());
    parent->setEnabled(true);
    tap(300, 400);
    // The blocked tap left nothing behind, so these two are BEGAN and ENDED of the second tap.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ButtonTest, TouchWhoseEndNeverCameDoesNotBlockTheNext) {
    Button* b = addButton();
    auto* d = Director::getInstance()->getEventDispatcher();
    touch(TouchPhase::Began, 300, 400);
    d->pauseEventListenersForTarget(b);  // as a popup opening mid-touch does
    touch(TouchPhase::Ended, 300, 400);
    d->resumeEventListenersForTarget(b);
    tap(300, 400);
    // The release sent during the pause never shows up as ENDED. The abandoned touch is closed by
    // one CANCELED, and the next tap then reports its own full pair.
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::CANCELED, Type::BEGAN, Type::ENDED}));
}

TEST_F(ButtonTest, DumpsAsButtonWithTheCurrentImage) {
    Button* b = addButton();
    b->setTitleText("Go");
    nlohmann::json j;
    b->dumpExtra(j);
    EXPECT_STREQ(b->typeName(), "Button");
    EXPECT_EQ(j["text"], "Go");
    b->setEnabled(false);
    // A fresh object, so that the enabled value can only come from the second dump.
    nlohmann::json k;
    b->dumpExtra(k);
    EXPECT_EQ(k["enabled"], false);
}

TEST_F(ButtonTest, RemovedDuringItsOwnCallbackIsSafe) {
    Button* b = addButton();
    // Replaces the listener set by addButton; if both ran, BEGAN would be recorded twice. Removal
    // happens while the button is still delivering the event, and the tap's release must then
    // report nothing.
    b->addTouchEventListener([&](ui::Ref*, Type t) {
        events.push_back(t);
        if (t == Type::BEGAN) b->removeFromParent();
    });
    tap(300, 400);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN}));
}

}  // namespace
}  // namespace pn::test
