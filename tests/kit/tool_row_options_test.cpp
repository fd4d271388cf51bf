// The tool rows' less common fields, each on a small table of its own in the kit's fixture scene:
// a further tap area, a pick that leaves the tool where it lies, sprites linked at an offset, a tool
// on a guide, a home read at release with its own flight time, a tool that stays in hand when let
// go and one a sequence gives back to the hand, and the rub hint's leg time.
#include "tests/kit/kit_test_support.h"

namespace kit_test {
namespace {

using Step = KitFixtureScene::Step;
using Tool = KitFixtureScene::Tool;

// The first row has no tool and is worked by a plain touch in its area. The second names one tool
// but carries another tool's sprite, and with pickMoves off that sprite stays put until the first
// move.
TEST_F(KitTest, ATapAreaTakesTouchesBesideTheIconAndAPickCanLeaveTheToolWhereItLies) {
    int taps = 0;
    kit->Declare_Tools({
        {.step = Step::Drop,
         .icon = kit->Drop_Icon,
         .area = Rect(400, 400, 100, 100),
         .done = [&] { ++taps; }},
        {.step = Step::Opacity,
         .tool = Tool::Opacity,
         .icon = kit->Opacity_Icon,
         .mark = Mark::Opacity,
         .pickMoves = false,
         .inHand = kit->Drop_Tool},
    });
    // The area runs from (400, 400) to (500, 500), so the first touch falls inside it and the
    // second, at y 550, lies 50 points beyond its edge and must not count.
    down(Vec2(450, 450));
    up(Vec2(450, 450));
    down(Vec2(450, 550));
    up(Vec2(450, 550));
    EXPECT_EQ(taps, 1);

    kit->Go_To(1);
    const Vec2 parkedAt = kit->Drop_Tool->getPosition();
    down(kOpacityIcon);
    // Selected_Tool follows the row's tool value while the sprite that moves is the row's inHand
    // node, so here the two name different tools.
    EXPECT_EQ(kit->Selected_Tool, 2);
    EXPECT_EQ(kit->Drop_Tool->getPosition(), parkedAt) << "not moved by the pick";
    move(Vec2(300, 500));
    EXPECT_EQ(kit->Drop_Tool->getPosition(), Vec2(300, 500)) << "the first move brings it";
}

TEST_F(KitTest, LinkedSpritesKeepTheirOffsetAndFlyHomeWithTheToolInItsOwnTime) {
    // The icon is its own inHand node, so the pick drags the icon itself and the sponge must
    // follow it at (0, 37) through pick, drag and flight.
    kit->Declare_Tools({{.step = Step::Drop,
                         .tool = Tool::Drop,
                         .icon = kit->Opacity_Icon,
                         .mark = Mark::Opacity,
                         .inHand = kit->Opacity_Icon,
                         .linked = {{kit->Sponge, Vec2(0, 37)}},
                         .home = kHome,
                         .homeSeconds = 0.5f}});
    down(kOpacityIcon);
    EXPECT_EQ(kit->Sponge->getPosition(), kOpacityIcon + Vec2(0, 37));
    move(Vec2(300, 500));
    EXPECT_EQ(kit->Sponge->getPosition(), Vec2(300, 537));
    up(Vec2(300, 500));
    // The flight lasts 0.5 s: 0.3 s leaves it under way, and another 0.25 s makes 0.55 s, just
    // past the landing. The mark stays at 254 until then and returns to 255 only once the tool is
    // home.
    seconds(0.3f);
    EXPECT_NE(kit->Opacity_Icon->getPosition(), kHome) << "still on its way";
    EXPECT_EQ(kit->Opacity_Icon->getOpacity(), 254);
    seconds(0.25f);
    EXPECT_EQ(kit->Opacity_Icon->getPosition(), kHome);
    EXPECT_EQ(kit->Sponge->getPosition(), kHome + Vec2(0, 37));
    EXPECT_EQ(kit->Opacity_Icon->getOpacity(), 255);
}

// A tool whose icon carries no mark is refused while it flies home all the same, and taken once
// it has landed.
TEST_F(KitTest, AToolWithoutAMarkRefusesATouchWhileItFliesHome) {
    kit->Declare_Tools({{.step = Step::Drop,
                         .tool = Tool::Drop,
                         .icon = kit->Opacity_Icon,
                         .inHand = kit->Opacity_Icon,
                         .home = kHome,
                         .homeSeconds = 0.5f}});
    down(kOpacityIcon);
    move(Vec2(300, 500));
    up(Vec2(300, 500));
    seconds(0.25f);
    // The position is read from the node and not computed, so the touch hits the icon wherever the
    // flight has brought it after half its time.
    const Vec2 inFlight = kit->Opacity_Icon->getPosition();
    // This has to stop the test: an icon already home could rightly be picked, and the refusal
    // below would then prove nothing.
    ASSERT_NE(inFlight, kHome) << "still on its way";
    down(inFlight);
    EXPECT_EQ(kit->Selected_Tool, 0) << "refused in flight";
    up(inFlight);
    // With the 0.25 s before it this makes 0.55 s, so the icon is home only if the refused touch
    // neither stopped nor restarted the 0.5 s flight.
    seconds(0.3f);
    EXPECT_EQ(kit->Opacity_Icon->getPosition(), kHome) << "the flight went on";
    down(kHome);
    EXPECT_EQ(kit->Selected_Tool, int(Tool::Drop)) << "taken once it has landed";
    up(kHome);
}

TEST_F(KitTest, AGuidePlacesTheToolItselfAndAHomeIsReadWhenTheToolIsLetGo) {
    int hits = 0;
    // The row's lambdas hold references to hits and homeNow, so they may run only while this test
    // body does.
    Vec2 homeNow(50, 60);
    kit->Declare_Tools({{.step = Step::Drop,
                         .tool = Tool::Drop,
                         .icon = kit->Opacity_Icon,
                         .mark = Mark::Opacity,
                         .inHand = kit->Opacity_Icon,
                         .guide =
                             [&](const Vec2& p) {
                                 // Returning false hands the move back to the ordinary drag;
                                 // returning true means the guide has placed the tool. At or above
                                 // y 700 it pins the icon to y 700, and at y 500 the icon simply
                                 // follows the finger.
                                 if (p.y < 700) return false;
                                 kit->Opacity_Icon->setPosition(p.x, 700);
                                 return true;
                             },
                         .done = [&] { ++hits; },
                         .liveHome = [&] { return homeNow; }}});
    down(kOpacityIcon);
    move(kTarget);
    EXPECT_EQ(hits, 0) << "a guided move is not tested";
    EXPECT_EQ(kit->Opacity_Icon->getPosition(), Vec2(kTarget.x, 700));
    move(Vec2(320, 500));
    EXPECT_EQ(kit->Opacity_Icon->getPosition(), Vec2(320, 500));
    // Changed after the pick and before the release: landing at (70, 80) and not at (50, 60) shows
    // that liveHome is asked when the tool is let go.
    homeNow = Vec2(70, 80);
    up(Vec2(320, 500));
    seconds(0.25f);
    EXPECT_EQ(kit->Opacity_Icon->getPosition(), Vec2(70, 80));
}

TEST_F(KitTest, AToolThatStaysInHandIsMovedByTheNextDragAndHoldToolGivesOrEmptiesTheHand) {
    kit->Declare_Tools({{.step = Step::Drop,
                         .tool = Tool::Drop,
                         .icon = kit->Drop_Icon,
                         .mark = Mark::Visible,
                         .inHand = kit->Drop_Tool,
                         .keepsOnRelease = true}});
    down(kDropIcon);
    move(Vec2(300, 500));
    up(Vec2(300, 500));
    // Time enough for a flight home to show, so an unchanged position means that none was started.
    seconds(0.3f);
    EXPECT_EQ(kit->Selected_Tool, 1);
    EXPECT_EQ(kit->Drop_Tool->getPosition(), Vec2(300, 500));
    EXPECT_FALSE(kit->Drop_Icon->isVisible());
    // This point is far from both the icon and the tool. With a tool already in hand the touch
    // needs no pick, and the next move brings the tool to the finger.
    down(Vec2(600, 1000));
    move(Vec2(310, 510));
    EXPECT_EQ(kit->Drop_Tool->getPosition(), Vec2(310, 510)) << "from any touch-down";
    up(Vec2(310, 510));

    kit->Empty_Hand();
    EXPECT_EQ(kit->Selected_Tool, 0);
    // The same drag with an empty hand must leave the sprite at (310, 510), where the last one put
    // it. Emptying the hand does not send it home.
    down(Vec2(600, 1000));
    move(Vec2(200, 400));
    EXPECT_EQ(kit->Drop_Tool->getPosition(), Vec2(310, 510));
    up(Vec2(200, 400));
    EXPECT_TRUE(kit->Hold_Tool(Tool::Drop));
    EXPECT_EQ(kit->Selected_Tool, 1);
    down(Vec2(600, 1000));
    move(Vec2(200, 400));
    EXPECT_EQ(kit->Drop_Tool->getPosition(), Vec2(200, 400));
}

TEST_F(KitTest, ARubHintTakesItsLegTime) {
    kit->Show_Hint(Hint::rub({{100, 100}, {200, 100}, {200, 200}}, 90, 0.4f));
    seconds(0.4f);
    EXPECT_NEAR(kit->Hint_Hand->getPositionX(), 200, 1e-3);
    EXPECT_NEAR(kit->Hint_Hand->getPositionY(), 100, 1e-3);
    seconds(0.8f);
    // The third leg closes the loop from (200, 200) to the start. Checking x alone is enough,
    // because both other corners have x 200.
    EXPECT_NEAR(kit->Hint_Hand->getPositionX(), 100, 1e-3) << "three legs of 0.4 s, back at the start";
}

}  // namespace
}  // namespace kit_test
