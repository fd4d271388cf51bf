/*
 * Drives a scroll view through simulated touches and stepped frames, then checks where its inner
 * container ends up and which events its child button receives. The fixture puts one view with one
 * button into a running scene, and the button's callback appends to a shared event list that the
 * tests read back. A touch passes through the director's input queue and takes one frame to
 * deliver, so both the distance and the number of frames between moves shape a fling. Tests that
 * reuse the view for a second gesture first run spare frames, so that leftover motion does not
 * leak into the next check.
 */
#include <nlohmann/json.hpp>

#include "engine/ui.h"
#include "widget_test_support.h"

namespace pn::test {
namespace {

using ui::Button;
using ui::ScrollView;
using Type = ui::Widget::TouchEventType;

// A 400 x 400 view at (100, 200) of a 400 x 1200 container (vertical), showing the top: the
// container's y runs from -800 (top shown) to 0 (bottom shown). A button sits in the container at
// (200, 1000), which is (300, 400) in the window while the top is shown.
class ScrollViewTest : public SceneTest {
  protected:
    // The base setup has to come first: it creates the asset directory that writePng writes to and
    // the scene that the view is added to. The picture must also exist before the button is
    // created from it.
    void SetUp() override {
        SceneTest::SetUp();
        writePng("item.png", 120, 60);
        sv = ScrollView::create();
        sv->setDirection(ScrollView::Direction::VERTICAL);
        sv->setContentSize(Size(400, 400));
        sv->setInnerContainerSize(Size(400, 1200));
        sv->setPosition(100, 200);
        scene->addChild(sv);
        button = Button::create("item.png");
        button->setPosition(200, 1000);
        // The callback only records the event type. The tests compare the whole list, so a
        // duplicate or a missing event fails as well as a wrong one.
        button->addTouchEventListener([this](ui::Ref*, Type t) { events.push_back(t); });
        sv->addChild(button);
    }

    // Vertical offset of the container: 400 - 1200 = -800 at the top and 0 at the bottom, so
    // scrolling towards the bottom raises it.
    float offsetY() const { return sv->getInnerContainerPosition().y; }
    float offsetX() const { return sv->getInnerContainerPosition().x; }

    // Plain pointers to nodes placed in the scene; the fixture itself does not delete them.
    ScrollView* sv = nullptr;
    Button* button = nullptr;
    std::vector<Type> events;
};

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainerWhichStartsAtTheTop) {
    EXPECT_EQ(button->getParent(), sv->getInnerContainer());
    EXPECT_EQ(sv->getInnerContainerSize(), Size(400, 1200));
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, -800));
    EXPECT_EQ(sv->getChildByName("nothing"), nullptr);
    // Both sides are asked to be smaller than the 400 x 400 view, so both are raised to 400.
    sv->setInnerContainerSize(Size(100, 100));
    EXPECT_EQ(sv->getInnerContainerSize(), Size(400, 400)) << "never smaller than the view";
    EXPECT_STREQ(sv->typeName(), "ScrollView");
}

TEST_F(ScrollViewTest, TapOnAChildButtonEndsIt) {
    tap(300, 400);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    EXPECT_EQ(offsetY(), -800);
}

// A finger that drifts a little, here 3 across and 8 up or about 8.5 points, still counts as a
// press: the button gets the move and the end, and the container stays put.
TEST_F(ScrollViewTest, SmallWobbleStaysWithTheButton) {
    touch(TouchPhase::Began, 300, 400);
    touch(TouchPhase::Moved, 303, 408);  // under the threshold
    touch(TouchPhase::Ended, 303, 408);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
    EXPECT_EQ(offsetY(), -800);
}

TEST_F(ScrollViewTest, DragFromAButtonCancelsItAndScrolls) {
    touch(TouchPhase::Began, 300, 400);
    // Ten moves of 10 points add up to 100, and the container goes from -800 to -700. The distance
    // covered before the view took over is therefore included, not lost.
    for (int i = 1; i <= 10; ++i) touch(TouchPhase::Moved, 300, 400 + 10.0f * i);
    EXPECT_NEAR(offsetY(), -700, 0.01) << "the container follows the finger";
    EXPECT_TRUE(sv->isDragging());
    // Hold still, then lift: no fling.
    touch(TouchPhase::Moved, 300, 500);
    // These idle frames let the measured finger speed fade before the lift. Without them the
    // release would follow fast motion and could start a fling, and the offset would leave -700.
    frames(10);
    touch(TouchPhase::Ended, 300, 500);
    frames(30);
    EXPECT_NEAR(offsetY(), -700, 0.01);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), Type::BEGAN);
    EXPECT_EQ(events.back(), Type::CANCELED);
    // Several more moves follow the takeover, yet the button must hear of the cancel just once and
    // must not get an end afterwards, which would count as a click.
    EXPECT_EQ(std::count(events.begin(), events.end(), Type::CANCELED), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), Type::ENDED), 0);
}

TEST_F(ScrollViewTest, OnlyMotionAlongTheScrollDirectionTakesOver) {
    struct Case {
        ScrollView::Direction dir;
        Vec2 move;
        bool takesOver;
    };
    // Cases cover motion along the direction, motion across it, either axis for BOTH, and NONE,
    // where the button keeps the touch whatever the motion.
    const Case cases[] = {
        {ScrollView::Direction::VERTICAL, {0, 30}, true},
        {ScrollView::Direction::VERTICAL, {30, 0}, false},
        {ScrollView::Direction::HORIZONTAL, {30, 0}, true},
        {ScrollView::Direction::HORIZONTAL, {0, 20}, false},
        {ScrollView::Direction::BOTH, {0, -30}, true},
        {ScrollView::Direction::NONE, {0, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.dir));
        sv->setDirection(c.dir);
        // With a 1200 x 1200 container both offsets can run from -800 to 0. Starting at -400
        // leaves 400 points of room each way, so a container that stays still does so because of
        // the direction and not because it hit an end.
        sv->setInnerContainerSize(Size(1200, 1200));
        sv->setInnerContainerPosition(Vec2(-400, -400));
        button->setPosition(600, 600);  // (300, 400) in the window
        // The list keeps growing across cases, so it is emptied here for the counts below to
        // describe one drag.
        events.clear();
        drag({300, 400}, Vec2(300, 400) + c.move, 3);
        bool cancelled = std::count(events.begin(), events.end(), Type::CANCELED) == 1;
        EXPECT_EQ(cancelled, c.takesOver);
        EXPECT_EQ(std::count(events.begin(), events.end(), Type::ENDED), c.takesOver ? 0 : 1);
        if (!c.takesOver) {
            EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(-400, -400));
        }
        // Lets a fling from this drag run out before the next case places the container again.
        frames(60);
    }
}

// Away from the button there is no press to protect, so no threshold applies: a move of 5 points
// shifts the container by 5, from -800 to -795. The probe lies behind the view and shows that the
// touch also travels on.
TEST_F(ScrollViewTest, DragOnEmptyAreaScrollsAtOnce) {
    Probe& below = addProbe(-10);
    touch(TouchPhase::Began, 150, 250);
    touch(TouchPhase::Moved, 150, 255);
    EXPECT_NEAR(offsetY(), -795, 0.01);
    touch(TouchPhase::Ended, 150, 255);
    EXPECT_EQ(below.began, 1) << "the scroll view's own listener does not swallow";
    EXPECT_TRUE(events.empty());
}

// Two switches are told apart. Disabling the view silences its button too, and both gestures reach
// the probe behind it, hence the count of 2. Turning off only its touches stops the scrolling but
// leaves the button working.
TEST_F(ScrollViewTest, DisabledTakesNoTouchesNorDoItsChildren) {
    Probe& below = addProbe(-10);
    sv->setEnabled(false);
    tap(300, 400);
    drag({150, 250}, {150, 450}, 5);
    // Gives a wrongly started fling time to show before the offset is compared.
    frames(30);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(offsetY(), -800);
    EXPECT_EQ(below.began, 2);

    sv->setEnabled(true);
    sv->setTouchEnabled(false);
    drag({150, 250}, {150, 450}, 5);
    EXPECT_EQ(offsetY(), -800) << "touch disabled: no scrolling";
    tap(300, 400);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED})) << "but its buttons still work";
}

TEST_F(ScrollViewTest, ChildOutsideTheViewIsNotHit) {
    Probe& below = addProbe(-10);
    button->setPosition(200, 1100);  // (300, 500) in the window: 100 above the view's top edge (600)
    // Window y is the view's 200, plus the offset -400, plus the button's 1100, which makes 900.
    // The view covers 200 to 600, so the tap lands on the button's place but outside the visible
    // part, and only the probe may take it.
    sv->setInnerContainerPosition(Vec2(0, -400));  // now (300, 900)
    tap(300, 900);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(below.began, 1);
}

TEST_F(ScrollViewTest, FlingCarriesOnThenStopsWithinBounds) {
    sv->setInnerContainerPosition(Vec2(0, -400));
    // 60 points in 3 frames: 1200 points per second upwards.
    touch(TouchPhase::Began, 150, 300);
    for (int i = 1; i <= 3; ++i) touch(TouchPhase::Moved, 150, 300 + 20.0f * i);
    // The offset at release is -400 + 60 = -340. It is the base for the checks below, which bound
    // the extra distance and do not fix an exact curve.
    float atRelease = offsetY();
    EXPECT_NEAR(atRelease, -340, 0.01);
    touch(TouchPhase::Ended, 150, 360);
    frames(5);
    EXPECT_GT(offsetY(), atRelease + 10) << "keeps moving";
    frames(120);
    float rest = offsetY();
    EXPECT_GT(rest, atRelease + 100);
    EXPECT_LT(rest, atRelease + 400) << "a little, not for ever";
    frames(30);
    // Compared exactly and not within a tolerance, so a container that still creeps by a fraction
    // fails.
    EXPECT_EQ(offsetY(), rest) << "settled";
    EXPECT_FALSE(sv->isAutoScrolling());
}

TEST_F(ScrollViewTest, FlingStopsAtTheEndWithoutBounce) {
    sv->setInnerContainerPosition(Vec2(0, -50));
    // The drag brings the container from -50 to -5, with 15 points a frame or 900 a second behind
    // it. The fling has only 5 points left, and the result must be exactly 0, with no overshoot
    // remaining.
    drag({150, 300}, {150, 345}, 3);
    frames(120);
    EXPECT_EQ(offsetY(), 0);
}

TEST_F(ScrollViewTest, BounceLetsADragPassTheEndAndSettlesBack) {
    sv->setBounceEnabled(true);
    // At the top end (-800), pull down by 100: half of it shows.
    touch(TouchPhase::Began, 150, 500);
    for (int i = 1; i <= 10; ++i) touch(TouchPhase::Moved, 150, 500 - 10.0f * i);
    EXPECT_NEAR(offsetY(), -850, 0.01);
    // Holding still before the lift takes the fling out of the picture, so the way back from -850
    // to -800 is the bounce alone.
    frames(10);
    touch(TouchPhase::Ended, 150, 400);
    frames(60);
    EXPECT_NEAR(offsetY(), -800, 0.01);

    sv->setBounceEnabled(false);
    drag({150, 500}, {150, 400}, 10);
    EXPECT_EQ(offsetY(), -800) << "without bounce the drag stops at the end";
}

// The end of a touch is lost on purpose by pausing the listeners of the node that holds it. The
// view must drop that stale touch and accept a new drag, both when it held the touch itself and
// when the button passed it on.
TEST_F(ScrollViewTest, TouchWhoseEndNeverCameDoesNotBlockTheNext) {
    auto* d = Director::getInstance()->getEventDispatcher();
    struct Case {
        const char* what;
        Vec2 at;
        Node* paused;
    };
    const Case cases[] = {{"own touch", {150, 250}, sv}, {"forwarded by a button", {300, 400}, button}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sv->jumpToTop();
        touch(TouchPhase::Began, c.at.x, c.at.y);
        d->pauseEventListenersForTarget(c.paused);
        touch(TouchPhase::Ended, c.at.x, c.at.y);
        d->resumeEventListenersForTarget(c.paused);
        drag({150, 250}, {150, 300}, 5);
        // The drag of 50 points leads from -800 to about -750. A view still waiting for the lost
        // touch would stay at -800.
        EXPECT_GT(offsetY(), -760);
        frames(60);
    }
}

TEST_F(ScrollViewTest, JumpsGoToTheEnds) {
    sv->jumpToBottom();
    EXPECT_EQ(offsetY(), 0);
    sv->jumpToTop();
    EXPECT_EQ(offsetY(), -800);
    // The percentage counts from the top: 25% of the 800 points of travel is 200, so -800 becomes
    // -600.
    sv->jumpToPercentVertical(25);
    EXPECT_EQ(offsetY(), -600);
    sv->setDirection(ScrollView::Direction::HORIZONTAL);
    sv->setInnerContainerSize(Size(1000, 400));
    sv->jumpToRight();
    // The right end is the view's width minus the container's: 400 - 1000 = -600.
    EXPECT_EQ(offsetX(), -600);
    sv->jumpToLeft();
    EXPECT_EQ(offsetX(), 0);
}

TEST_F(ScrollViewTest, ScrollToDeceleratesOverTheTime) {
    sv->scrollToBottom(1.0f, true);
    EXPECT_TRUE(sv->isAutoScrolling());
    // At 60 frames a second, 30 frames are half of the one-second scroll. A linear scroll would be
    // at -400 here, so a greater value proves that it started fast.
    frames(30);
    float half = offsetY();
    EXPECT_GT(half, -400) << "past the middle at half time: it slows towards the end";
    EXPECT_LT(half, 0);
    frames(30);
    EXPECT_EQ(offsetY(), 0);
    EXPECT_FALSE(sv->isAutoScrolling());

    sv->scrollToTop(1.0f, false);
    frames(30);
    EXPECT_NEAR(offsetY(), -400, 1) << "linear";
    frames(30);
    EXPECT_EQ(offsetY(), -800);

    sv->scrollToBottom(1.0f, true);
    frames(10);
    touch(TouchPhase::Began, 150, 300);
    // Read after the frame that delivered the touch, so motion up to that frame is allowed and
    // later motion is not.
    float held = offsetY();
    frames(20);
    EXPECT_EQ(offsetY(), held) << "a touch stops the scroll";
    touch(TouchPhase::Ended, 150, 300);
}

// The clip has to be in window coordinates: at half scale the 400 x 400 view covers 200 x 200 from
// its position (100, 200). The final depth of 0 shows that the pushed clip was popped again.
TEST_F(ScrollViewTest, ClipsItsChildrenToTheView) {
    sv->setScale(0.5f);
    RecordingRenderer r;
    r.drawNode(scene);
    ASSERT_EQ(r.clips.size(), 1u);
    EXPECT_EQ(r.clips[0], Rect(100, 200, 200, 200));
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].clipDepth, 1) << "the button draws inside the clip";
    EXPECT_EQ(r.clipDepth, 0);
}

TEST_F(ScrollViewTest, DumpsDirectionAndOffset) {
    nlohmann::json j;
    sv->dumpExtra(j);
    EXPECT_EQ(j["direction"], "vertical");
    EXPECT_EQ(j["offset"], nlohmann::json::array({0.0, -800.0}));
    EXPECT_EQ(j["inner"], nlohmann::json::array({400.0, 1200.0}));
}

}  // namespace
}  // namespace pn::test
