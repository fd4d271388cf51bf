// The balloon pop's hit rules, run in-process with the balloons held still where a case puts
// them: which balloons one tap pops, and what the score label shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/particles.h"
#include "engine/texture.h"
#include "minigames/balloon_pop/baloon_pop_view.h"
#include "tests/in_process_world.h"

namespace {

using namespace pn;

class BalloonPopTest : public in_process::WorldTest {
  protected:
    void SetUp() override { start(); }
    // A fresh game (each case of a table starts its own).
    void start() {
        startWorld();
        Scene* scene = BaloonPopView::createScene();
        run(scene);
        game = dynamic_cast<BaloonPopView*>(scene->getChildren().front().get());
        ASSERT_NE(game, nullptr);
        // Hold every balloon still, visible and far away; a case brings the ones it needs.
        for (auto* set : {game->Slow_Balloons, game->Fast_Balloons})
            for (int i = 0; i < 7; ++i) {
                set[i]->stopAllActions();
                set[i]->setVisible(true);
                set[i]->setPosition(Vec2(100000, 100000));
            }
        rec->calls.clear();
    }
    int pops() const {
        int n = 0;
        for (const auto& c : rec->calls) n += c.rfind("play Balloon.mp3", 0) == 0;
        return n;
    }
    int bursts() const {
        int n = 0;
        for (const auto& c : game->getChildren())
            if (auto* p = dynamic_cast<ParticleSystemQuad*>(c.get())) n += p->getFile() == "Complt.plist";
        return n;
    }
    Sprite* slow(int n) { return game->Slow_Balloons[n - 1]; }
    Sprite* fast(int n) { return game->Fast_Balloons[n - 1]; }

    BaloonPopView* game = nullptr;
};

TEST_F(BalloonPopTest, OneTapPopsEveryVisibleBalloonUnderItButSlowNKeepsFastNOut) {
    struct Case {
        const char* name;
        std::vector<std::pair<bool, int>> under;   // (fast?, n) of the balloons under the finger
        std::vector<std::pair<bool, int>> hidden;  // of those, already popped
        std::vector<std::pair<bool, int>> popped;  // what the tap pops
    };
    const Case cases[] = {
        {"one slow", {{false, 3}}, {}, {{false, 3}}},
        {"one fast", {{true, 6}}, {}, {{true, 6}}},
        {"slow and fast of different numbers", {{false, 2}, {true, 5}}, {}, {{false, 2}, {true, 5}}},
        {"slow n pops, fast n is not tested, fast n + 2 is",
         {{false, 3}, {true, 3}, {true, 5}},
         {},
         {{false, 3}, {true, 5}}},
        {"hidden slow n: fast n pops", {{false, 4}, {true, 4}}, {{false, 4}}, {{true, 4}}},
        {"hidden balloons count nothing", {{false, 1}, {true, 7}}, {{false, 1}, {true, 7}}, {}},
        {"three slow ones", {{false, 1}, {false, 2}, {false, 7}}, {}, {{false, 1}, {false, 2}, {false, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        auto pick = [&](std::pair<bool, int> b) { return b.first ? fast(b.second) : slow(b.second); };
        for (auto b : c.under) pick(b)->setPosition(Vec2(300, 500));
        for (auto b : c.hidden) pick(b)->setVisible(false);
        // The finger is 20 above the balloons' position, towards the body, which is drawn above
        // that point.
        game->Touch_Point = Vec2(300, 520);
        game->TouchOnSprite();
        // Each pop must add one point, one sound and one burst: the case with slow 3, fast 3 and
        // fast 5 lists two pops, so all three counts are 2 and the label reads "2".
        const int n = int(c.popped.size());
        EXPECT_EQ(game->Score, n);
        EXPECT_EQ(game->Score_Label->getString(), std::to_string(n));
        EXPECT_EQ(pops(), n);
        EXPECT_EQ(bursts(), n);
        for (auto b : c.popped) EXPECT_FALSE(pick(b)->isVisible()) << b.first << " " << b.second;
        // A balloon under the finger that was neither popped nor hidden beforehand must still
        // show. In this table that is only fast 3, kept out by slow 3.
        for (auto b : c.under) {
            bool isPopped = false, wasHidden = false;
            for (auto p : c.popped) isPopped |= p == b;
            for (auto h : c.hidden) wasHidden |= h == b;
            if (!isPopped && !wasHidden) {
                EXPECT_TRUE(pick(b)->isVisible()) << b.first << " " << b.second;
            }
        }
    }
}

TEST_F(BalloonPopTest, ABurstSitsAtTheFingerAndGoesAfterThreeSeconds) {
    fast(2)->setPosition(Vec2(200, 700));
    game->Touch_Point = Vec2(180, 760);
    game->TouchOnSprite();
    ASSERT_NE(game->Last_Particle.get(), nullptr);
    EXPECT_EQ(game->Last_Particle->getPosition(), Vec2(180, 760));
    EXPECT_EQ(game->Last_Particle->getLocalZOrder(), 500);
    EXPECT_FLOAT_EQ(game->Last_Particle->getScale(), game->Fit_Scale);
    // 179 frames are 2.98 s and the burst is still there; two more make 3.02 s and it is gone.
    // Frame 180 itself is not checked, as rounding in the summed steps could tip it either way.
    frames(179);
    EXPECT_EQ(bursts(), 1);
    frames(2);
    EXPECT_EQ(bursts(), 0);
}

// The finale's clapping baby comes late in the game: its picture is asked for when the game is
// built, so the finale's first frame in a window does not wait for its decode.
TEST_F(BalloonPopTest, TheFinalesBabyIsAskedForWhenTheGameIsBuilt) {
    EXPECT_TRUE(TextureCache::instance().has("baby.png"));
    EXPECT_EQ(game->Finale_Baby, nullptr);
}

TEST_F(BalloonPopTest, TheScoreHasNoLimitAndTheCaptionNeverChanges) {
    // Setting Score directly leaves the label alone until the next pop, which takes 999 to 1000
    // and shows that a fourth digit is neither capped nor cut.
    game->Score = 999;
    slow(5)->setPosition(Vec2(420, 300));
    game->Touch_Point = Vec2(420, 320);
    game->TouchOnSprite();
    EXPECT_EQ(game->Score_Label->getString(), "1000");
    EXPECT_EQ(game->Caption_Label->getString(), "Score :");
}

}  // namespace
