// The built baby asset against what the scenes ask of it. Needs the built asset directory:
// $PN_ASSET_DIR, or assets/ next to (or above) the working directory; skipped without one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/files.h"
#include "engine/skeleton/skeleton.h"
#include "skel_test_util.h"

namespace pn::skel {
namespace {

using testing_util::capturedLog;

// Returns the first candidate holding both baby.json and baby.atlas. The environment variable is
// tried first, but a directory there without both files is passed over in favour of the relative
// ones.
std::string assetDir() {
    std::vector<std::string> candidates;
    // The null check comes first because a string cannot be built from a null pointer.
    if (const char* env = std::getenv("PN_ASSET_DIR")) candidates.push_back(env);
    for (const char* c : {"assets", "../assets", "../../assets", "build/assets"}) candidates.push_back(c);
    for (const std::string& c : candidates)
        if (std::filesystem::exists(std::filesystem::path(c) / "baby.json") &&
            std::filesystem::exists(std::filesystem::path(c) / "baby.atlas"))
            return c;
    return "";
}

// Loads the asset anew for every test. When SetUp skips or fails fatally, the test body does not
// run, so the tests may use `data` without checking it.
class BabyAsset : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string dir = assetDir();
        if (dir.empty()) GTEST_SKIP() << "no built baby asset (set PN_ASSET_DIR)";
        // Must come before the load, which names its files relative to this directory.
        Files::instance().setAssetDir(dir);
        auto lines = capturedLog([&] { data = SkeletonData::loadFiles("baby.json", "baby.atlas"); });
        ASSERT_TRUE(data);
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(lines.empty()) << lines.front();  // every region is in the atlas
    }
    std::shared_ptr<SkeletonData> data;
};

// Three of the tests loop over this list, so a name added here must also pass the dress, alpha and
// box checks.
const char* kAnimations[] = {"idle_Normal_without_breathing",
                             "idle_Normal",
                             "idle_Happy",
                             "idle_Happy_without_breathing",
                             "idle_Happy_Left_up_Right",
                             "idle_sad",
                             "idle_sad_without_breathing",
                             "idle_cry",
                             "idle_Eating",
                             "idle_Hair_dryer",
                             "idle_Clapping_without_breathing"};

// Each name is both a slot and the attachment shown in it. The families are numbered from 1,
// "Dress_1" to "Dress_10", which makes 7 + 50 = 57 names.
std::vector<std::string> dressSlots() {
    std::vector<std::string> out = {"diaper_2", "diaper_3",   "diaper_4", "diaper_5",
                                    "oil",      "Food_Cloth", "Food_eat"};
    const std::pair<const char*, int> families[] = {{"Dress", 10},      {"Pant", 10},        {"Top", 10},
                                                    {"Shocks_Left", 5}, {"Shocks_Right", 5}, {"Ribbon", 5},
                                                    {"Eat", 5}};
    for (auto [name, n] : families)
        for (int i = 1; i <= n; ++i) out.push_back(std::string(name) + "_" + std::to_string(i));
    return out;
}

// The diaper slots are also in dressSlots(), so those must keep both their attachment and their
// alpha.
const char* kAlphaSlots[] = {"Body",     "Left_leg_1", "Left_leg_2", "Right_leg_1", "Right_leg_2",
                             "diaper_2", "diaper_3",   "diaper_4",   "diaper_5"};

TEST_F(BabyAsset, HasEveryAnimationAndSlotTheScenesUse) {
    Skeleton sk(data);
    for (const char* a : kAnimations) {
        EXPECT_TRUE(sk.setAnimation(0, a, true)) << a;
        EXPECT_GT(data->findAnimation(a)->duration, 0) << a;
    }
    for (const std::string& s : dressSlots()) EXPECT_TRUE(sk.setAttachment(s, s)) << s;
    // "0" is the one attachment used here whose name differs from its slot's.
    // StandardOutfitNeverShowsTheSoiledDiaper checks that it draws nothing.
    EXPECT_TRUE(sk.setAttachment("diaper_2", "0"));
    for (const char* s : kAlphaSlots) EXPECT_TRUE(sk.findSlot(s)) << s;
}

// Adds up the entries of the batches' triangle lists, so the result does not depend on how the
// slots are grouped into batches. A single quad adds 6, two triangles of three corners.
size_t vertexCount(const Skeleton& sk) {
    std::vector<DrawBatch> batches;
    sk.buildBatches(batches);
    size_t n = 0;
    for (auto& b : batches) n += b.triangles.size();
    return n;
}

// The standard outfit's "diaper_2" to "0" step hides the soiled diaper.
TEST_F(BabyAsset, StandardOutfitNeverShowsTheSoiledDiaper) {
    Skeleton sk(data);
    sk.setAnimation(0, "idle_Normal", true);
    // The count with the slot emptied is the baseline for both later comparisons.
    ASSERT_TRUE(sk.clearAttachment("diaper_2"));
    const size_t hidden = vertexCount(sk);
    ASSERT_TRUE(sk.setAttachment("diaper_2", "diaper_2"));
    // Proves that the diaper really is drawn when attached. Without this step the last check would
    // also pass for a picture that never shows.
    EXPECT_EQ(vertexCount(sk), hidden + 6);
    ASSERT_TRUE(sk.setAttachment("diaper_2", "0"));
    // The slot is not empty but holds an attachment named "0", which must add nothing to the
    // baseline.
    EXPECT_EQ(sk.findSlot("diaper_2")->attachmentName(), "0");
    EXPECT_EQ(vertexCount(sk), hidden);
}

// Code dresses the baby after every animation change; no animation may undo that dress or the
// alpha the peekaboo game writes, and no mood may keep the previous mood's tears.
TEST_F(BabyAsset, AnimationsLeaveDressAndAlphaAlone) {
    Skeleton sk(data);
    for (const char* a : kAnimations) {
        // Half a second of crying puts the tears on first, so that each animation has something to
        // clear.
        sk.setAnimation(0, "idle_cry", true);
        sk.update(0.5f);
        ASSERT_TRUE(sk.setAnimation(0, a, true));
        // Checked before any update: the switch itself must already remove the tears, or keep them
        // for idle_cry.
        EXPECT_EQ(sk.findSlot("Tears")->attachment != nullptr, std::string(a) == "idle_cry") << a;
        for (const std::string& s : dressSlots()) sk.setAttachment(s, s);
        for (const char* s : kAlphaSlots) sk.findSlot(s)->setAlpha(0);
        // 200 frames at 60 per second are about 3.3 s of animation, in which any key touching a
        // dress slot or an alpha would show.
        for (int f = 0; f < 200; ++f) sk.update(1 / 60.0f);
        for (const std::string& s : dressSlots())
            EXPECT_EQ(sk.findSlot(s)->attachmentName(), s) << a << " " << s;
        for (const char* s : kAlphaSlots) EXPECT_EQ(sk.findSlot(s)->alpha(), 0) << a << " " << s;
    }
}

// The nail cutter aims at the resting hands while the baby waits sad or happy.
TEST_F(BabyAsset, HandsStayWhereTheNailCutterAims) {
    Skeleton sk(data);
    // The fists' centres, followed in each hand bone's space from the setup pose.
    struct Hand {
        const char* bone;
        Vec2 local, rest;
    } hands[2] = {{"Left_hand", {}, {-258, 230}}, {"Right_hand", {}, {258, 230}}};
    // The inverse of the bone's setup transform turns the resting point into the bone's own space.
    // Applying the animated transform to it later tells where the fist has moved. This must happen
    // before the first setAnimation, while the skeleton is still in its setup pose.
    for (Hand& h : hands) h.local = sk.findBone(h.bone)->world.inverse().apply(h.rest);
    for (const char* a :
         {"idle_sad_without_breathing", "idle_Happy_without_breathing", "idle_Normal_without_breathing"}) {
        sk.setAnimation(0, a, true);
        // Follows 4 s of each animation on the same skeleton. A fist may stray less than 30 units
        // from its resting point in any frame.
        for (int f = 0; f < 240; ++f) {
            sk.update(1 / 60.0f);
            for (const Hand& h : hands)
                ASSERT_LT(sk.findBone(h.bone)->world.apply(h.local).distance(h.rest), 30)
                    << a << " frame " << f;
        }
    }
}

TEST_F(BabyAsset, StaysInsideItsBoxInEveryPose) {
    Skeleton sk(data);
    for (const char* a : kAnimations) {
        sk.setAnimation(0, a, true);
        for (int f = 0; f < 180; ++f) {
            sk.update(1 / 60.0f);
            Rect r = sk.bounds();
            // The box is 800 units wide and reaches from -150 to 1000 in height. The checks are
            // fatal, so a pose that leaves it is reported once and not again for every following
            // frame.
            ASSERT_GT(r.minX(), -400) << a;
            ASSERT_LT(r.maxX(), 400) << a;
            ASSERT_GT(r.minY(), -150) << a;
            ASSERT_LT(r.maxY(), 1000) << a;
        }
    }
}

}  // namespace
}  // namespace pn::skel
