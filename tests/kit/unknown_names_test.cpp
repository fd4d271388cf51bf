// Names the tables do not know are reported once and refused: an activity without a kit row gets
// no row (and a scene asking for one is not built), a tool the scene's rows do not have is not
// taken into the hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/engine_test_support.h"
#include "tests/kit/kit_test_support.h"

namespace kit_test {
namespace {

using Tool = KitFixtureScene::Tool;

int linesWith(const std::vector<std::string>& lines, const std::string& part) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// An activity number no row of the kit table has.
constexpr Activity kNoSuchActivity = static_cast<Activity>(99);

// A scene of an activity the kit table does not know.
class UnknownActivityScene : public ActivityScene {
  public:
    PN_CREATE_FUNC(UnknownActivityScene)
    const char* className() const override { return "UnknownActivityScene"; }
    bool init() override { return Kit_Init(kNoSuchActivity); }
};

TEST(KitUnknownNames, AnActivityWithoutARowGetsNoneAndIsReportedOnce) {
    pn::test::LogCapture log;
    EXPECT_EQ(kitConfigFor(kNoSuchActivity), nullptr);
    EXPECT_EQ(kitConfigFor(kNoSuchActivity), nullptr);
    EXPECT_EQ(linesWith(log.lines, "no row for activity 99"), 1) << "reported the first time only";
    for (const KitConfig& row : kitRows()) {
        const KitConfig* found = kitConfigFor(row.activity);
        ASSERT_NE(found, nullptr) << row.scene;
        EXPECT_EQ(found->activity, row.activity);
    }
    EXPECT_EQ(linesWith(log.lines, "no row for activity"), 1) << "the known ones are not reported";
}

TEST_F(KitWorld, ASceneOfAnActivityWithoutARowIsNotBuilt) {
    EXPECT_EQ(UnknownActivityScene::create(), nullptr);
}

TEST_F(KitTest, HoldingAToolTheRowsDoNotHaveIsRefusedAndReportedOnce) {
    pn::test::LogCapture log;
    constexpr Tool kNoSuchTool = static_cast<Tool>(42);
    EXPECT_FALSE(kit->Hold_Tool(kNoSuchTool));
    EXPECT_EQ(kit->Selected_Tool, 0) << "the empty hand stays empty";
    ASSERT_TRUE(kit->Hold_Tool(Tool::Drop));
    EXPECT_FALSE(kit->Hold_Tool(kNoSuchTool));
    EXPECT_EQ(kit->Selected_Tool, int(Tool::Drop)) << "the held tool stays held";
    EXPECT_EQ(linesWith(log.lines, "no tool 42"), 1) << "reported the first time only";

    // The held tool still moves with the finger: the refusal changed nothing.
    down(Vec2(600, 1000));
    move(Vec2(200, 400));
    EXPECT_EQ(kit->Drop_Tool->getPosition(), Vec2(200, 400));
    up(Vec2(200, 400));
}

}  // namespace
}  // namespace kit_test
