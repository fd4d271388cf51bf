// A child who copies the hint hand finishes every activity. The test plays each activity, from
// its start to its next button, by doing only what the hand shows: wherever the scene waits, it
// waits for the hand to show (it comes back after a quiet spell wherever a child waits), reads the
// path the fingertip is given, puts a finger on its first point and moves it along the path (a
// tap taps; a drag goes to its end; a rub goes round it), rubs on round the end for five seconds
// where the tool works by rubbing, and lets go. Each copy must move the activity on, and every
// tool row of the table must have been taken by the end. The same holds with the finger 15 points
// off the hand's path in any of eight directions.
#include <algorithm>
#include <cmath>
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
#include "activities/toys/baby_play_view.h"
#include "screens/setting_panel.h"
#include "tests/kit/kit_test_support.h"

namespace kit_test {
namespace {

struct Activity_Case {
    const char* name;
    std::function<ActivityScene*()> create;
    std::set<int> alternativeRows;  // rows another row of the same step stands for (never shown)
};

void PrintTo(const Activity_Case& c, std::ostream* os) {
    *os << c.name;
}

// The finger's offset from the hand's path.
const Vec2 kOffsets[] = {{0, 0},         {15, 0},         {-15, 0},        {0, 15},         {0, -15},
                         {10.6f, 10.6f}, {-10.6f, 10.6f}, {10.6f, -10.6f}, {-10.6f, -10.6f}};

class CopyTheHint : public KitWorld, public ::testing::WithParamInterface<Activity_Case> {
  protected:
    // What moves when the activity moves on: its step, its own counters and the hint it would show.
    static std::string signature(ActivityScene* s) {
        nlohmann::json state = s->inspector().stateJson();
        for (const char* noise : {"Touch_Point", "Quiet_Time", "Hint", "Loop_Sound_Id", "Loop_Sound_On",
                                  "Towel_Sound_Id", "Towel_Sound_On", "Tap_Sound_Id", "Pump_Sound_Id",
                                  "Touch_Listener", "Drag_Home", "Dragging", "Selected_Tool"})
            state.erase(noise);
        const int row = s->Hint_Row();
        nlohmann::json hint = nlohmann::json::array();
        if (row >= 0)
            for (const Vec2& p : s->Hint_Of(s->Tools[size_t(row)]).points) hint.push_back({p.x, p.y});
        return state.dump() + hint.dump();
    }

    static bool handShows(ActivityScene* s) {
        return s->Hint_Hand->isVisible() && s->Hint_Hand->getNumberOfRunningActions() > 0;
    }

    static bool finished(ActivityScene* s) { return s->Panel && s->Panel->Next_Button->getOpacity() == 255; }

    // Frames until the scene waits for the child and the hand shows it, or the activity ends;
    // false when neither comes within the bound.
    static bool untilTheHandShows(ActivityScene* s, float bound) {
        for (int f = 0; f < int(bound * 60); ++f) {
            if (finished(s)) return true;
            if (s->Waiting_Step() >= 0 && handShows(s)) return true;
            frames(1);
        }
        return false;
    }

    // Small circles round a point, one move a frame.
    static void rubRound(Vec2 c, float seconds) {
        const int n = int(seconds * 60);
        for (int i = 0; i < n; ++i) move(c + Vec2(10 * std::cos(i * 0.7f), 10 * std::sin(i * 0.7f)));
    }

    // `box` grown about its centre to at least `atLeast`, as a touch counts on an icon.
    static bool within(Rect box, Vec2 p, Size atLeast = {}) {
        const float w = std::max(box.size.width, atLeast.width),
                    h = std::max(box.size.height, atLeast.height);
        return std::abs(p.x - box.midX()) <= w / 2 + 1e-3f && std::abs(p.y - box.midY()) <= h / 2 + 1e-3f;
    }
    static std::string str(Vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
    static std::string str(Rect r) {
        return "[" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " +
               std::to_string(r.size.width) + ", " + std::to_string(r.size.height) + "]";
    }
    // The boxes of the row's targets, for a message.
    static std::string targets(ActivityScene* s, const ToolDef& r) {
        if (r.targetArea) return str(r.targetArea());
        std::string out = str(s->Layer_Box(r.target ? r.target : s->Target_Zone));
        for (const ToolTarget& t : r.orTargets) out += " " + str(s->Layer_Box(t.node));
        return out;
    }

    // Whether `p` meets one of the row's targets that take the tool now.
    static bool onATarget(ActivityScene* s, const ToolDef& r, Vec2 p) {
        if (r.targetArea) return r.targetArea().containsPoint(p);
        if ((!r.counts || r.counts()) && within(s->Layer_Box(r.target ? r.target : s->Target_Zone), p))
            return true;
        for (const ToolTarget& t : r.orTargets)
            if ((!t.counts || t.counts()) && within(s->Layer_Box(t.node), p)) return true;
        return false;
    }

    // A tap hint's fingertip lies on what the tap must hit.
    static void expectTapOnItsIcon(ActivityScene* s, const ToolDef& r, const Hint& h, int step) {
        const Vec2 tip = h.on ? s->Hint_Hand->getPosition() : h.points[0];
        // What the tap must hit: the row's icon, or the moving node the hand follows.
        const Node* icon = r.icon ? r.icon : h.on;
        ASSERT_NE(icon, nullptr) << "a tap hint at step " << step << " with nothing to tap";
        EXPECT_TRUE(within(s->Layer_Box(icon), tip, r.touchSize) || (r.area && r.area->containsPoint(tip)))
            << "step " << step << ": the tap hint's fingertip " << str(tip) << " is off its icon "
            << str(s->Layer_Box(icon));
    }

    // Right after the finger took the tool at the drag hint's start: the hint began on the tool,
    // and at the hint's end the tool's working point (the in-hand sprite's probe area, or the
    // finger's probe) meets a target that takes it now. Read from the sprites where the pick put
    // them, not from how the kit made the hint.
    static void expectDragOntoItsTarget(ActivityScene* s, const ToolDef& r, const Hint& h, bool held,
                                        int step) {
        // A held tool on a guide is pulled along it past a limit (the knife's cut), not onto a
        // target: the feeding's own tests hold that hint.
        if (held && r.guide) return;
        const Vec2 from = h.points[0], to = h.points[1], moved = to - from;
        const Node* taken = held && r.inHand ? r.inHand : r.icon ? r.icon : r.inHand;
        if (taken) {
            EXPECT_TRUE(within(s->Layer_Box(taken), from, r.touchSize) ||
                        (r.area && r.area->containsPoint(from)))
                << "step " << step << ": the drag hint starts at " << str(from) << ", off the tool";
        }
        Vec2 probe = to + r.probe;
        if (r.probeArea && r.inHand) {
            Rect box = s->Layer_Box(r.inHand);
            box.origin += moved;
            const Rect area = r.probeArea(box);
            probe = Vec2(area.midX(), area.midY());
        } else if (r.grabs && r.inHand) {
            probe = s->Layer_Point(r.inHand) + moved + r.probe;
        }
        EXPECT_TRUE(onATarget(s, r, probe))
            << "step " << step << ": the drag hint ends at " << str(to) << ", the tool's working point at "
            << str(probe) << " is on none of its targets " << targets(s, r);
    }

    // Does what the hand shows, with the finger `off` the path; with the finger on the path, also
    // holds the hint's points against the boxes they stand for.
    static void copy(ActivityScene* s, const Hint& h, Vec2 off) {
        const auto& p = h.points;
        const int row = s->Hint_Row();
        const bool rubs = h.kind == Hint::Kind::Rub || h.rubsAtEnd ||
                          (row >= 0 && (s->Tools[size_t(row)].gauge || s->Tools[size_t(row)].everyTarget));
        const bool checks = row >= 0 && off == Vec2(0, 0);
        const int step = s->Tool_Step;
        const bool held = s->Selected_Tool != 0;
        if (checks && h.kind == Hint::Kind::Tap) expectTapOnItsIcon(s, s->Tools[size_t(row)], h, step);
        if (checks && h.kind == Hint::Kind::Rub) {
            Vec2 c;
            for (const Vec2& q : p) c += q / float(p.size());
            EXPECT_TRUE(onATarget(s, s->Tools[size_t(row)], c + s->Tools[size_t(row)].probe))
                << "step " << step << ": the rub hint goes round " << str(c) << ", off its target";
        }
        if (h.kind != Hint::Kind::Tap) down(p[0] + off);
        if (checks && h.kind == Hint::Kind::Drag)
            expectDragOntoItsTarget(s, s->Tools[size_t(row)], h, held, step);
        if (h.kind == Hint::Kind::Drag) {
            for (int i = 1; i <= 60; ++i) move(p[0] + (p[1] - p[0]) * (float(i) / 60) + off);
            if (rubs) rubRound(p[1] + off, 5);
            up(p[1] + off);
        } else if (h.kind == Hint::Kind::Rub) {
            for (size_t leg = 0; leg < p.size(); ++leg) {
                const Vec2 a = p[leg], b = p[(leg + 1) % p.size()];
                for (int i = 1; i <= 30; ++i) move(a + (b - a) * (float(i) / 30) + off);
            }
            rubRound(p[0] + off, 5);
            up(p[0] + off);
        } else {
            // A tap where the hand is now (it follows a target that moves).
            const Vec2 at = s->Hint_Hand->getPosition() + off;
            down(at);
            up(at);
        }
    }

    void play(Vec2 off) {
        SCOPED_TRACE("the finger off the path by (" + std::to_string(off.x) + ", " + std::to_string(off.y) +
                     ")");
        ActivityScene* s = show(GetParam().create());
        ASSERT_NE(s, nullptr);
        int copies = 0;
        while (!finished(s)) {
            ASSERT_TRUE(untilTheHandShows(s, 20))
                << "no hint at step " << s->Tool_Step << " after " << copies << " copies";
            if (finished(s)) break;
            const Hint h = s->Shown_Hint();
            const int step = s->Tool_Step;
            const std::string before = signature(s);
            copy(s, h, off);
            ++copies;
            // The scene moves on: at once, or by the time it waits again.
            bool moved = signature(s) != before;
            for (int f = 0; f < 12 * 60 && !moved && !finished(s); ++f) {
                frames(1);
                if (s->Waiting_Step() >= 0 && handShows(s)) moved = signature(s) != before;
            }
            ASSERT_TRUE(moved || finished(s))
                << "copying the hint at step " << step << " (hint from (" << h.points[0].x << ", "
                << h.points[0].y << ")) changed nothing";
            ASSERT_LT(copies, 400) << "the activity never ends";
        }
        for (size_t i = 0; i < s->Tools.size(); ++i) {
            const ToolDef& r = s->Tools[i];
            if (!r.icon || GetParam().alternativeRows.count(int(i))) continue;
            EXPECT_GT(s->Times_Taken(int(i)), 0)
                << "row " << i << " (step " << r.step.value() << ") never taken";
        }
    }
};

TEST_P(CopyTheHint, TheHandLeadsToTheEnd) {
    play(kOffsets[0]);
}

TEST_P(CopyTheHint, TheHandLeadsToTheEndWithTheFingerFifteenPointsOff) {
    for (size_t i = 1; i < std::size(kOffsets); ++i) play(kOffsets[i]);
}

INSTANTIATE_TEST_SUITE_P(
    EveryActivity, CopyTheHint,
    ::testing::Values(
        Activity_Case{"Bath", [] { return static_cast<ActivityScene*>(BathView::create()); }, {}},
        Activity_Case{"Daycare", [] { return static_cast<ActivityScene*>(DaycareView::create()); }, {}},
        // Either plain syrup icon starts the pouring; the hint shows the first.
        Activity_Case{"Doctor", [] { return static_cast<ActivityScene*>(DoctorView::create()); }, {15}},
        Activity_Case{"Feeding", [] { return static_cast<ActivityScene*>(EatingView::create()); }, {}},
        Activity_Case{"Sleeping", [] { return static_cast<ActivityScene*>(SleepingView::create()); }, {}},
        // A wire is joined from either end; the hint takes the left one.
        Activity_Case{
            "ToyWorkshop", [] { return static_cast<ActivityScene*>(BabyPlay_View::create()); }, {8, 10, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit_test
