// The header of memory match and peekaboo: the score and total labels at the common item scale,
// apart and readable, and the row of small pictures beside them that fills as the child scores,
// clear of the buttons, the score panel and the owl. Played through real touches: a pair found,
// the baby found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/driver_harness.h"

namespace {

using driver::json;
using driver::member;

// The help popup's close button once it is open (both games share the popup's layout).
constexpr double kCloseX = 320 + (902 - 500) * 0.6, kCloseY = 568 + (830 - 460) * 0.6;

// A node's box in the layer; two boxes "meet" when they overlap by more than 2 points (pictures
// have a thin transparent edge).
struct Box {
    double x, y, w, h;
    bool meets(const Box& o) const {
        constexpr double e = 2;
        return x + e < o.x + o.w && o.x + e < x + w && y + e < o.y + o.h && o.y + e < y + h;
    }
};
Box box(const json& node) {
    const auto& b = node.at("layer_box");
    return {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
}
std::string indexed(const std::string& name, int i) {
    return name + "[" + std::to_string(i) + "]";
}

struct Game {
    const char* scene;
    const char* row;  // the dump's name of the picture row
    int count;        // one picture per point to score
    const char* empty;
    const char* full;
    std::vector<const char*> clearOf;  // nodes the row must not cover
};

// Plays to the first point: memory match's first pair (cards 1 and 7 of the first game, on cells 1
// and 9), peekaboo's first find (where the first turn's target stands, read from a first run).
driver::Script toFirstPoint(const Game& g) {
    driver::Script s;
    s.raw(std::string("scene ") + g.scene).wait(1.5).tap(kCloseX, kCloseY).wait(0.2).dump("start");
    if (std::string(g.scene) == "MemoryMatchView") {
        s.tap(138, 790).wait(0.05).tap(506, 424).wait(0.8);
    } else {
        driver::Script probe = s;
        probe.wait(1.0).dump("turn");
        auto pr = driver::run(probe.text());
        const driver::P target = driver::pos(member(pr.dump("turn"), "Peek_Target"));
        s.wait(1.0).tap(target.x, target.y).wait(0.1);
    }
    s.dump("scored");
    return s;
}

TEST(MiniGameHeader, LabelsAtItemScaleApartAndARowThatFillsWithTheScore) {
    const Game games[] = {
        {"MemoryMatchView",
         "Progress_Pairs",
         6,
         "MM_Progress_Pair_Empty.png",
         "MM_Progress_Pair_Full.png",
         {"Help_Button", "Score_Panel", "Character", "Board", "Score_Label", "Total_Label"}},
        {"PikabooView",
         "Progress_Stars",
         5,
         "PV_Progress_Star_Empty.png",
         "PV_Progress_Star_Full.png",
         {"Help_Button", "Score_Panel", "Score_Label", "Total_Label"}},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.scene);
        auto r = driver::run(toFirstPoint(g).text());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const json& start = r.dump("start");

        // The labels as their node tables say (Item_Scale), not overlapping: "0/ 6" is two texts.
        const json score = member(start, "Score_Label"), total = member(start, "Total_Label");
        EXPECT_NEAR(score["scale"][0].get<double>(), 0.6, 1e-6);
        EXPECT_NEAR(total["scale"][0].get<double>(), 0.6, 1e-6);
        EXPECT_FALSE(box(score).meets(box(total))) << "the total's slash is drawn over the score";
        EXPECT_EQ(score["pos"], json::array({280.0, 1070.0}));
        EXPECT_EQ(total["pos"], json::array({342.0, 1070.0}));

        // The row: every picture on the screen, clear of its neighbours and of the header's nodes.
        for (int i = 0; i < g.count; ++i) {
            const json icon = member(start, indexed(g.row, i));
            EXPECT_EQ(icon["image"], g.empty) << i;
            EXPECT_NEAR(icon["scale"][0].get<double>(), 0.6, 1e-6);
            const Box b = box(icon);
            EXPECT_GE(b.x, 0) << i;
            EXPECT_LE(b.x + b.w, 640) << i;
            EXPECT_LE(b.y + b.h, 1136) << i;
            if (i > 0) {
                EXPECT_FALSE(b.meets(box(member(start, indexed(g.row, i - 1))))) << i;
            }
            for (const char* other : g.clearOf)
                EXPECT_FALSE(b.meets(box(member(start, other)))) << i << " " << other;
        }
        EXPECT_TRUE(driver::node(start, indexed(g.row, g.count)).is_null()) << "one picture per point";

        // The first point fills the first picture only.
        const json& scored = r.dump("scored");
        EXPECT_EQ(scored["state"]["Score"], 1);
        EXPECT_EQ(member(scored, "Score_Label")["text"], "1");
        EXPECT_EQ(member(scored, indexed(g.row, 0))["image"], g.full);
        for (int i = 1; i < g.count; ++i) EXPECT_EQ(member(scored, indexed(g.row, i))["image"], g.empty) << i;
    }
}

}  // namespace
