// A child who copies the hint hand finishes every activity. The test plays each activity, from
// its start to its next button, by doing only what the hand shows: wherever the scene waits, it
// waits for the hand to show (it comes back after a quiet spell wherever a child waits), reads the
// path the fingertip is given, puts a finger on its first point and moves it along the path (a
// tap taps; a drag goes to its end; a rub goes round it), rubs on round the end for five seconds
// where the tool works by rubbing, and lets go. Each copy must move the activity on, and every
// tool row of the table must have been taken by the end. The same holds with the finger 15 points
// off the hand's path in any of eight directions.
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

    // Does what the hand shows, with the finger `off` the path.
    static void copy(ActivityScene* s, const Hint& h, Vec2 off) {
        const auto& p = h.points;
        const int row = s->Hint_Row();
        const bool rubs = h.kind == Hint::Kind::Rub || h.rubsAtEnd ||
                          (row >= 0 && (s->Tools[size_t(row)].gauge || s->Tools[size_t(row)].everyTarget));
        if (h.kind != Hint::Kind::Tap) down(p[0] + off);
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
