// The tool tables of the activities declared on the kit, row by row, in the real scenes: every tool
// let go away from its target gives back its own step and that step's hint; no tool is taken at any
// step but its own.
#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "activities/bath/bath_view.h"
#include "activities/daycare/daycare_view.h"
#include "activities/doctor/doctor_view.h"
#include "activities/feeding/eating_view.h"
#include "activities/sleeping/sleeping_view.h"
#include "tests/kit/kit_test_support.h"

namespace kit_test {
namespace {

// Any step by its number (the tests walk every row's step).
enum class AnyStep : int {};
Named stepNumber(int n) {
    return static_cast<AnyStep>(n);
}

// Holds a factory, not a scene: gtest builds the parameters before SetUp has set the design size
// and asset folder, and the first test needs a new scene for each row.
struct SceneCase {
    const char* name;
    std::function<ActivityScene*()> create;
};

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolRows : public KitWorld, public ::testing::WithParamInterface<SceneCase> {
  protected:
    // A fresh scene whose opening sequences have played out.
    ActivityScene* fresh() {
        ActivityScene* s = show(GetParam().create());
        seconds(2.0f);
        return s;
    }

    // The centre of a node's box, in design points.
    static Vec2 centreOf(const Node* n) {
        // The box is in the parent's space, so the parent converts it; the node's own conversion
        // would apply its transform twice.
        const Rect box = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace(Vec2(box.midX(), box.midY()));
    }

    // The tests set Tool_Step by hand, which does not bring the step's tool on, so its mark and
    // companions are put here into the state a pick expects.
    static void makeAvailable(const ToolDef& r) {
        Node* mark = r.markNode ? r.markNode : r.icon;
        if (r.mark == Mark::Visible) mark->setVisible(true);
        if (r.mark == Mark::Opacity) mark->setOpacity(255);
        for (Node* c : r.companions) c->setVisible(true);
    }

    // A corner of the screen where the row's probe meets none of its targets.
    static Vec2 awayFromTargets(const ActivityScene* s, const ToolDef& r) {
        const Size tip = s->Hit_Tip->getBoundingBox().size;
        std::vector<const Node*> targets = {r.target ? r.target : s->Target_Zone};
        for (const ToolTarget& t : r.orTargets) targets.push_back(t.node);
        for (Vec2 c : {Vec2(30, 30), Vec2(610, 30), Vec2(30, 1100), Vec2(610, 1100), Vec2(320, 30)}) {
            const Vec2 p = c + r.probe;
            const Rect probe(p.x - tip.width / 2, p.y - tip.height / 2, tip.width, tip.height);
            bool clear = true;
            for (const Node* t : targets) clear = clear && !probe.intersectsRect(t->getBoundingBox());
            if (clear) return c;
        }
        ADD_FAILURE() << "no place away from the targets of step " << r.step.value();
        return Vec2(30, 30);
    }
};

TEST_P(ToolRows, EveryToolLetGoOffTargetGivesBackItsOwnStepAndHint) {
    ActivityScene* probe = show(GetParam().create());
    const size_t rows = probe->Tools.size();
    ASSERT_GT(rows, 0u);
    for (size_t i = 0; i < rows; ++i) {
        ActivityScene* s = fresh();
        const ToolDef& r = s->Tools[i];
        if (r.tool.value() == 0 || !r.icon || !r.inHand) continue;
        SCOPED_TRACE("row " + std::to_string(i) + ", step " + std::to_string(r.step.value()));
        s->Begin_Step(r.step, StepHint::Later);
        if (r.zone) s->Target_Zone->setPosition(*r.zone);
        if (r.zoneOpacity) s->Target_Zone->setOpacity(*r.zoneOpacity);
        makeAvailable(r);
        // A row with a further condition that a fresh scene does not meet is left to its scene's tests.
        if (r.when && !r.when()) continue;
        // Pieces that wait parked together (until a cut lays them out) are brought into view.
        if (r.icon->getPosition() == kParkingPoint) r.icon->setPosition(Vec2(320, 568));
        const Vec2 pick = centreOf(r.icon);
        const Vec2 away = awayFromTargets(s, r);

        down(pick);
        ASSERT_EQ(s->Selected_Tool, r.tool.value()) << "picked at its own step";
        ASSERT_EQ(s->Held_Row(), int(i));
        move(away);
        up(away);
        if (r.keepsOnRelease) {
            seconds(0.3f);
            EXPECT_EQ(s->Selected_Tool, r.tool.value()) << "a tool that stays in hand";
            EXPECT_EQ(s->Held_Row(), int(i));
            EXPECT_EQ(r.inHand->getPosition(), away + r.handOffset) << "stays where it was let go";
            continue;
        }
        EXPECT_EQ(s->Selected_Tool, 0);
        EXPECT_EQ(s->Held_Row(), -1);
        const Vec2 home = r.liveHome ? r.liveHome() : r.home ? *r.home : r.icon->getPosition();
        seconds(r.homeSeconds + 0.1f);

        EXPECT_EQ(s->Tool_Step, r.step.value()) << "a release gives back the tool's own step";
        if (r.inHand == r.icon) {
            EXPECT_EQ(r.inHand->getPosition(), home) << "an icon dragged itself comes home";
        } else {
            EXPECT_EQ(r.inHand->getPosition(), kParkingPoint);
        }
        Node* mark = r.markNode ? r.markNode : r.icon;
        if (r.mark == Mark::Visible) {
            EXPECT_TRUE(mark->isVisible());
        } else if (r.mark == Mark::Opacity) {
            EXPECT_EQ(mark->getOpacity(), 255);
        }
        for (Node* c : r.companions) EXPECT_TRUE(c->isVisible());

        const int ownRow = s->Hint_Row();
        if (!r.releaseHint || ownRow < 0) {
            EXPECT_FALSE(s->Hint_Hand->isVisible()) << "no hint comes back";
            continue;
        }
        const Hint expected = s->Hint_Of(s->Tools[size_t(ownRow)]);
        EXPECT_TRUE(s->Hint_Hand->isVisible());
        EXPECT_EQ(s->Hint_Hand->getNumberOfRunningActions(), 1);
        EXPECT_EQ(s->Shown_Hint().kind, expected.kind);
        EXPECT_EQ(s->Shown_Hint().points, expected.points) << "the hint of the tool's own step";
        EXPECT_FLOAT_EQ(s->Hint_Hand->getRotation(), expected.rotation);
    }
}

TEST_P(ToolRows, EveryToolOfferedOutOfItsStepIsRefused) {
    ActivityScene* s = fresh();
    // Nothing a touch may start runs here: every row only counts what it is asked to do.
    std::vector<int> done(s->Tools.size(), 0);
    std::set<int> steps = {-1};
    for (size_t i = 0; i < s->Tools.size(); ++i) {
        ToolDef& r = s->Tools[i];
        r.when = nullptr;
        r.picked = nullptr;
        r.done = [&done, i] { ++done[i]; };
        steps.insert(r.step.value());
    }
    for (size_t i = 0; i < s->Tools.size(); ++i) {
        const ToolDef& r = s->Tools[i];
        if (!r.icon) continue;
        for (int step : steps) {
            if (step == r.step.value()) continue;
            SCOPED_TRACE("row " + std::to_string(i) + " (step " + std::to_string(r.step.value()) +
                         ") offered at step " + std::to_string(step));
            s->Begin_Step(stepNumber(step), StepHint::Later);
            makeAvailable(r);
            std::fill(done.begin(), done.end(), 0);
            const Vec2 at = centreOf(r.icon);
            down(at);
            EXPECT_NE(s->Held_Row(), int(i));
            EXPECT_EQ(done[i], 0);
            up(at);
            seconds(0.25f);
        }
    }
}

// The last lambda makes the name part of the test's own name, so names must be unique and hold
// letters, digits or underscores alone.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ToolRows,
    ::testing::Values(SceneCase{"Bath", [] { return static_cast<ActivityScene*>(BathView::create()); }},
                      SceneCase{"Daycare", [] { return static_cast<ActivityScene*>(DaycareView::create()); }},
                      SceneCase{"Doctor", [] { return static_cast<ActivityScene*>(DoctorView::create()); }},
                      SceneCase{"Feeding", [] { return static_cast<ActivityScene*>(EatingView::create()); }},
                      SceneCase{"Sleeping",
                                [] { return static_cast<ActivityScene*>(SleepingView::create()); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit_test
