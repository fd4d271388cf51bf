// The next button's chain, in-process: each activity of the kit's level rows is built by its class
// name, its next button shown and tapped, and the scenes that follow are read from the trace.
// Offline the next activity comes at once; online the loading screen (and its advertisement)
// comes first. The order is the game's: daycare, feeding, bath, doctor, sleeping, dress-up, the
// toy workshop, then the mini-game selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/levels.h"
#include "app/scene_maker.h"
#include "app/scene_table.h"
#include "bridge/desktop_host.h"
#include "engine/host.h"
#include "engine/trace.h"
#include "kit/kit_config.h"
#include "screens/setting_panel.h"
#include "tests/in_process_world.h"

namespace {

using namespace pn;
using Strings = std::vector<std::string>;

// The activities in the order their next buttons walk.
const Activity kOrder[] = {Activity::Daycare,  Activity::Feeding, Activity::Bath,       Activity::Doctor,
                           Activity::Sleeping, Activity::Dressup, Activity::ToyWorkshop};
const char* const kAfterTheLast = "MiniLevelScreen";

// The class name of an activity's scene, from the kit's level rows.
std::string sceneOf(Activity a) {
    for (const KitConfig& row : kitRows())
        if (row.activity == a) return row.scene;
    return "";
}

const KitConfig* rowOf(Activity a) {
    for (const KitConfig& row : kitRows())
        if (row.activity == a) return &row;
    return nullptr;
}

class NextChain : public in_process::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        scene_maker::install(&sceneFromTable);
        host = std::make_shared<DesktopHost>();
        HostCalls::instance().setProvider(host);
        Trace::instance().setObserver([this](const nlohmann::json& e) {
            if (e.value("ev", "") == "bridge" && e.value("op", "") == "Show_Admob_FullAd")
                scenes.push_back("(ad)");
        });
    }
    void TearDown() override {
        Director::getInstance()->onReplaceRequested = nullptr;
        Trace::instance().setObserver(nullptr);
        HostCalls::instance().setProvider(nullptr);
        scene_maker::install(nullptr);
        WorldTest::TearDown();
    }

    // Starts `a`'s scene, shows its next button, taps it and lets 4 s pass: the scenes asked for
    // after the start, with "(ad)" where an interstitial was asked for.
    Strings followNext(Activity a, bool online) {
        startWorld();
        Director::getInstance()->onReplaceRequested = [this](Scene* s, const char*, float) {
            Node* layer = s ? s->mainLayer() : nullptr;
            scenes.push_back(layer ? layer->className() : "Scene");
        };
        host->online = online;
        Scene* s = scene_maker::make(sceneOf(a));
        EXPECT_NE(s, nullptr) << sceneOf(a);
        if (!s) return {};
        run(s);
        seconds(0.3f);
        EXPECT_EQ(SEL_LVL, activityNumber(a)) << "the scene writes its activity number";
        const KitConfig* row = rowOf(a);
        SettingPanel* panel = row && row->panel ? *row->panel : nullptr;
        EXPECT_NE(panel, nullptr) << "the row names its panel";
        if (!panel) return {};
        panel->Show_Next_Button();
        frames(1);
        scenes.clear();
        tap(Vec2(480 + Max_Gap_WIDTH, 1040));
        seconds(4.2f);
        return scenes;
    }

    std::shared_ptr<DesktopHost> host;
    Strings scenes;
};

TEST(NextChainTable, EveryLevelRowHasItsPlaceInTheChain) {
    for (const KitConfig& row : kitRows()) {
        int places = 0;
        for (Activity a : kOrder) places += a == row.activity;
        EXPECT_EQ(places, 1) << row.scene;
    }
    for (Activity a : kOrder) EXPECT_NE(sceneOf(a), "") << "a level row for activity " << activityNumber(a);
}

TEST_F(NextChain, EachNextButtonLeadsToTheFollowingActivity) {
    const size_t n = std::size(kOrder);
    for (size_t i = 0; i < n; ++i) {
        const std::string following = i + 1 < n ? sceneOf(kOrder[i + 1]) : kAfterTheLast;
        for (bool online : {false, true}) {
            SCOPED_TRACE(sceneOf(kOrder[i]) + (online ? " online" : " offline"));
            const Strings got = followNext(kOrder[i], online);
            if (online)
                EXPECT_EQ(got, (Strings{"LoadingScreen", "(ad)", following}));
            else
                EXPECT_EQ(got, Strings{following});
        }
    }
}

}  // namespace
