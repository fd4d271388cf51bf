// The baby model: each scene's placement and start state, the outfits, and the rule that a mood
// change stops the node's actions and re-dresses the baby. The dress checks need the built
// skeleton and are skipped without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/skeleton_node.h"
#include "kit/baby.h"

namespace {

using namespace pn;

// Both files are required, since the skeleton data and its atlas are of no use without each other.
// Tests that read slots skip themselves when this is false; the placement and action tests still
// run.
bool haveBabyAsset() {
    return std::filesystem::exists(std::filesystem::path(PN_ASSET_DIR) / "baby.json") &&
           std::filesystem::exists(std::filesystem::path(PN_ASSET_DIR) / "baby.atlas");
}

// Gives each test an empty layer in a running scene, with the asset folder pointed at the built
// assets. The folder and the log setting outlive a test, so both are put back at the end.
class BabyModel : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogToStderr(false);
        oldAssets_ = Files::instance().assetDir();
        Files::instance().setAssetDir(PN_ASSET_DIR);
        auto* d = Director::getInstance();
        d->reset();
        layer = Layer::create();
        auto* scene = Scene::create();
        scene->addChild(layer);
        d->runWithScene(scene);
        // One frame makes the new scene the running one before a test adds the baby to its layer.
        d->mainLoop(1.0f / 60);
    }
    void TearDown() override {
        // The scene and its babies go first, while the asset folder they were loaded from is still
        // set.
        Director::getInstance()->reset();
        Files::instance().setAssetDir(oldAssets_);
        setLogToStderr(true);
    }

    // Attachment shown in each dress slot ("" for none).
    static std::map<std::string, std::string> dress(SkeletonAnimation* baby) {
        std::map<std::string, std::string> out;
        for (const char* s : {"diaper_2", "diaper_3", "diaper_4", "diaper_5", "oil", "Food_Cloth"})
            if (auto* slot = baby->findSlot(s)) out[s] = std::string(slot->attachmentName());
        return out;
    }

    // The scene holds the layer, so this pointer is good until the director is reset.
    Layer* layer = nullptr;

  private:
    std::string oldAssets_;
};

TEST_F(BabyModel, EachSceneStartsWhereItsTableRowSays) {
    struct Row {
        BabyScene scene;
        Vec2 pos;
        float scale;
        int z;
        const char* animation;
    };
    const Row rows[] = {
        {BabyScene::Bath, {331.95f, 345.81f}, 0.7f, 1, "idle_Normal_without_breathing"},
        {BabyScene::Daycare, {334, 369}, Item_Scale, 1, "idle_Happy_without_breathing"},
        {BabyScene::Feeding, {333, 349}, Item_Scale, 1, "idle_Happy_without_breathing"},
        {BabyScene::Doctor, {233, 550}, Item_Scale, 1, "idle_Normal"},
        {BabyScene::Sleeping, kParkingPoint, Item_Scale, 1, "idle_Normal_without_breathing"},
        {BabyScene::Dressup, {281, 347}, Item_Scale, 1, "idle_Happy_without_breathing"},
        {BabyScene::ToyWorkshop, {339, 321}, Item_Scale, 0, "idle_Happy"},
        {BabyScene::Peekaboo, {20000, 20000}, 0.225f, 2, "idle_Happy_without_breathing"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.animation);
        // The babies gather in the same layer, so each check goes through the returned pointer and
        // not through the children.
        SkeletonAnimation* baby = Create_Baby(layer, r.scene);
        EXPECT_EQ(baby->getParent(), layer);
        EXPECT_EQ(baby->getPosition(), r.pos);
        EXPECT_FLOAT_EQ(baby->getScaleX(), r.scale);
        EXPECT_FLOAT_EQ(baby->getScaleY(), r.scale);
        EXPECT_EQ(baby->getLocalZOrder(), r.z);
        // The start row can be read without a skeleton, so the animation's name is checked in
        // either case; what the baby really plays is compared below when the assets exist.
        EXPECT_STREQ(babyStart(r.scene).animation, r.animation);
        if (haveBabyAsset()) {
            EXPECT_EQ(baby->animationName(), r.animation);
            EXPECT_TRUE(baby->animationLoops());
        }
    }
}

// A mood change stops what the mood before it ran, never the scene's moves of the baby: their
// ends give a step back (a release's flight home) or put the baby in its place (a jump).
TEST_F(BabyModel, MoodChangeStopsOnlyTheMoodsOwnActions) {
    SkeletonAnimation* baby = Create_Baby(layer, BabyScene::Bath);
    // Carries no mood tag, so it stands for a move made by the scene. No frame runs in this test,
    // so it cannot end by itself and its survival is up to the mood change.
    baby->runAction(MoveBy::create(5, Vec2(100, 0)));
    Action* wobble = RepeatForever::create(RotateBy::create(0.2f, 5));
    // The tag goes on the outer repeat, because that is the action the node holds and searches by
    // tag.
    wobble->setTag(kMoodActionTag);
    baby->runAction(wobble);
    ASSERT_EQ(baby->getNumberOfRunningActions(), 2);
    Set_Baby_Mood(baby, baby_anim::kSadStill, true, BabyOutfit::Standard);
    EXPECT_EQ(baby->getNumberOfRunningActions(), 1) << "the move runs on";
    // One action is left and none has the mood tag, so the survivor has to be the move.
    EXPECT_EQ(baby->getNumberOfRunningActionsByTag(kMoodActionTag), 0);
}

TEST_F(BabyModel, OutfitsSetTheirSlots) {
    if (!haveBabyAsset()) GTEST_SKIP() << "no built baby asset";
    SkeletonAnimation* baby = Create_Baby(layer, BabyScene::Bath);
    // Without this slot the map would read "" for it, and the outfits that hide it would pass
    // without hiding anything.
    ASSERT_NE(baby->findSlot("diaper_5"), nullptr);
    struct Case {
        BabyOutfit outfit;
        std::map<std::string, std::string> expect;
    };
    // Standard and Clapping differ in diaper_2 alone: one shows the attachment named "0", the
    // other leaves the slot empty. Peekaboo shows "diaper_2" in that same slot. Slots missing from
    // a row, such as oil under Feeding, are not checked for that outfit.
    const Case cases[] = {
        {BabyOutfit::Standard,
         {{"diaper_2", "0"}, {"diaper_3", ""}, {"diaper_4", ""}, {"diaper_5", "diaper_5"}, {"oil", ""}}},
        {BabyOutfit::Clapping,
         {{"diaper_2", ""}, {"diaper_3", ""}, {"diaper_4", ""}, {"diaper_5", "diaper_5"}, {"oil", ""}}},
        {BabyOutfit::Bare,
         {{"diaper_2", ""}, {"diaper_3", ""}, {"diaper_4", ""}, {"diaper_5", ""}, {"oil", ""}}},
        {BabyOutfit::Feeding, {{"diaper_2", "0"}, {"diaper_5", "diaper_5"}, {"Food_Cloth", "Food_Cloth"}}},
        {BabyOutfit::Peekaboo, {{"diaper_2", "diaper_2"}, {"diaper_3", ""}, {"diaper_5", ""}, {"oil", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.outfit));
        // Start from everything shown, so that each hidden slot is really hidden by the outfit.
        for (const char* s : {"diaper_2", "diaper_3", "diaper_4", "diaper_5", "oil"})
            baby->setAttachment(s, s);
        // The cloth starts out empty, the reverse of the other slots, because Feeding has to put
        // it on and not take it off.
        baby->setAttachment("Food_Cloth", nullptr);
        Dress_Baby(baby, c.outfit);
        auto now = dress(baby);
        for (const auto& [slot, attachment] : c.expect) EXPECT_EQ(now[slot], attachment) << slot;
    }
}

TEST_F(BabyModel, EveryMoodChangeIsFollowedByTheOutfit) {
    if (!haveBabyAsset()) GTEST_SKIP() << "no built baby asset";
    SkeletonAnimation* baby = Create_Baby(layer, BabyScene::Bath);
    for (const char* anim : {baby_anim::kClappingStill, baby_anim::kSadStill, baby_anim::kHappyStill}) {
        SCOPED_TRACE(anim);
        // Put on again in each turn, so every mood change has to remove it; oil set once before
        // the loop would be gone after the first change and prove nothing about the others.
        baby->setAttachment("oil", "oil");
        Set_Baby_Mood(baby, anim, true, BabyOutfit::Clapping);
        EXPECT_EQ(baby->animationName(), anim);
        auto now = dress(baby);
        EXPECT_EQ(now["oil"], "");
        EXPECT_EQ(now["diaper_2"], "");
        EXPECT_EQ(now["diaper_5"], "diaper_5");
    }
    // The third argument reaches the skeleton as the loop flag, so eating is played once.
    Set_Baby_Mood(baby, baby_anim::kEating, false, BabyOutfit::Standard);
    EXPECT_FALSE(baby->animationLoops());
}

}  // namespace
