#include "engine/skeleton/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "skel_test_util.h"

namespace pn::skel {
namespace {

using namespace testing_util;

std::shared_ptr<SkeletonData> rig(const std::string& animations, const std::string& version = "4.1.20") {
    auto data = SkeletonData::loadJson(rigJson(version, arraySkins(), animations), "rig.json");
    EXPECT_TRUE(data);
    return data;
}

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// Angle difference brought into (-180, 180].
float angleDiff(float a, float b) {
    return std::remainder(a - b, 360.0f);
}

TEST(SkeletonPose, TwoBoneWorldTransforms) {
    Skeleton sk(rig("{}"));
    const Bone* root = sk.findBone("root");
    const Bone* arm = sk.findBone("arm");
    ASSERT_TRUE(root && arm);
    // Root turned 90 degrees at (10, 20): its x axis points up.
    expectNear(root->world.apply({0, 0}), {10, 20}, "root origin");
    expectNear(root->world.apply({1, 0}), {10, 21}, "root x axis");
    expectNear(root->world.apply({0, 1}), {9, 20}, "root y axis");
    // Arm 100 along the root's x axis, turned back to the world's frame, x stretched twice.
    expectNear(arm->world.apply({0, 0}), {10, 120}, "arm origin");
    expectNear(arm->world.apply({5, 3}), {20, 123}, "arm point");
    // The body quad on the root: 20 x 10 turned with it.
    std::vector<DrawBatch> batches;
    sk.buildBatches(batches);
    ASSERT_FALSE(batches.empty());
    const auto& tri = batches[0].triangles;
    ASSERT_GE(tri.size(), 6u);
    expectNear(tri[0].pos, {15, 10}, "body bottom-left");
    expectNear(tri[1].pos, {5, 10}, "body top-left");
    expectNear(tri[2].pos, {5, 30}, "body top-right");
    expectNear(tri[5].pos, {15, 30}, "body bottom-right");
}

TEST(SkeletonPose, ShearFollowsTheEditor) {
    auto data = SkeletonData::loadJson(
        R"({"bones":[{"name":"a","shearY":45},{"name":"b","shearX":30,"scaleX":2}]})", "shear.json");
    ASSERT_TRUE(data);
    Skeleton sk(data);
    // Shear y tilts the y axis towards -x; shear x turns the x axis alone.
    expectNear(sk.bones()[0].world.apply({0, 1}), {-std::sqrt(0.5f), std::sqrt(0.5f)}, "shearY");
    expectNear(sk.bones()[0].world.apply({1, 0}), {1, 0}, "shearY keeps x");
    expectNear(sk.bones()[1].world.apply({1, 0}), {2 * std::cos(kPi / 6), 2 * std::sin(kPi / 6)}, "shearX");
    expectNear(sk.bones()[1].world.apply({0, 1}), {0, 1}, "shearX keeps y");
}

struct CurveCase {
    const char* label;
    const char* version;
    const char* keys;  // the arm's rotate timeline
    float time;
    float want;  // rotation relative to the setup pose
};

class RotateCurves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(RotateCurves, Interpolate) {
    const CurveCase& c = GetParam();
    auto data = rig(std::string(R"({"a": {"bones": {"arm": {"rotate": )") + c.keys + "}}}}", c.version);
    ASSERT_TRUE(data);
    Skeleton sk(data);
    ASSERT_TRUE(sk.setAnimation(0, "a", false));
    sk.update(c.time);
    EXPECT_NEAR(angleDiff(sk.findBone("arm")->rotation, -90), c.want, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Skeleton, RotateCurves,
    ::testing::Values(
        CurveCase{"linear", "4.1", R"([{"value": 0}, {"time": 1, "value": 90}])", 0.25f, 22.5f},
        CurveCase{"linear_3x_angle", "3.8.99", R"([{"angle": 0}, {"time": 1, "angle": 90}])", 0.5f, 45},
        CurveCase{"stepped", "4.1", R"([{"value": 0, "curve": "stepped"}, {"time": 1, "value": 90}])", 0.99f,
                  0},
        CurveCase{"after_last_key", "4.1", R"([{"value": 0}, {"time": 1, "value": 90}])", 5, 90},
        // Control x at the thirds keeps time linear, control y at the start gives value = s^3.
        CurveCase{
            "bezier_38", "3.8.99",
            R"([{"angle": 0, "curve": 0.3333333, "c2": 0, "c3": 0.6666667, "c4": 0}, {"time": 1, "angle": 90}])",
            0.5f, 11.25f},
        CurveCase{"bezier_37_array", "3.7.94",
                  R"([{"angle": 0, "curve": [0.3333333, 0, 0.6666667, 0]}, {"time": 1, "angle": 90}])", 0.5f,
                  11.25f},
        // 4.x writes the control points in seconds and degrees.
        CurveCase{"bezier_4x", "4.1",
                  R"([{"value": 0, "curve": [0.6666667, 0, 1.3333333, 0]}, {"time": 2, "value": 100}])", 1,
                  12.5f},
        CurveCase{"bezier_4x_overshoot", "4.1",
                  R"([{"value": 10, "curve": [0.3333333, 40, 0.6666667, 40]}, {"time": 1, "value": 10}])",
                  0.5f, 32.5f},
        // 3.x turns the short way between keys, 4.x goes through the values as written.
        CurveCase{"wrap_3x", "3.8.99", R"([{"angle": 170}, {"time": 1, "angle": -170}])", 0.5f, 180},
        CurveCase{"no_wrap_4x", "4.1", R"([{"value": 170}, {"time": 1, "value": -170}])", 0.5f, 0},
        CurveCase{"before_first_key", "4.1", R"([{"time": 0.5, "value": 45}, {"time": 1, "value": 90}])",
                  0.25f, 0},
        CurveCase{"unversioned_4x_keys", "", R"([{"value": 0, "curve": [0.6666667, 0, 1.3333333, 0]},
                                                 {"time": 2, "value": 100}])",
                  1, 12.5f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SkeletonAnimation, TranslateCurvesPerChannelAndScaleMultipliesSetup) {
    auto data = rig(R"({
      "move": {"bones": {"free": {"translate": [
          {"x": 0, "y": 0, "curve": [0.3333333, 3.3333333, 0.6666667, 6.6666667, 0.3333333, 0, 0.6666667, 0]},
          {"time": 1, "x": 10, "y": 100}]}}},
      "grow": {"bones": {"arm": {"scale": [{"x": 1, "y": 1}, {"time": 1, "x": 3, "y": 0.5}]},
                         "free": {"scalex": [{"value": 1}, {"time": 1, "value": 4}]}}}})");
    Skeleton sk(data);
    ASSERT_TRUE(sk.setAnimation(0, "move", false));
    sk.update(0.5f);
    EXPECT_NEAR(sk.findBone("free")->x, 5, 1e-3);
    EXPECT_NEAR(sk.findBone("free")->y, 12.5f, 1e-2);
    ASSERT_TRUE(sk.setAnimation(0, "grow", false));
    sk.update(1);
    EXPECT_FLOAT_EQ(sk.findBone("arm")->scaleX, 6);
    EXPECT_FLOAT_EQ(sk.findBone("arm")->scaleY, 0.5f);
    EXPECT_FLOAT_EQ(sk.findBone("free")->scaleX, 4);
    EXPECT_FLOAT_EQ(sk.findBone("free")->x, 0);  // back to setup: "grow" does not move it
}

struct ColourCase {
    const char* label;
    const char* version;
    const char* timelines;  // of slot "hand"
    Color4F want;           // at t = 0.5
};

class ColourKeys : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourKeys, Interpolate) {
    const ColourCase& c = GetParam();
    Skeleton sk(rig(std::string(R"({"a": {"slots": {"hand": )") + c.timelines + "}}}", c.version));
    ASSERT_TRUE(sk.setAnimation(0, "a", false));
    sk.update(0.5f);
    const Color4F got = sk.findSlot("hand")->color;
    EXPECT_NEAR(got.r, c.want.r, 2e-3);
    EXPECT_NEAR(got.g, c.want.g, 2e-3);
    EXPECT_NEAR(got.b, c.want.b, 2e-3);
    EXPECT_NEAR(got.a, c.want.a, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Skeleton, ColourKeys,
    ::testing::Values(
        ColourCase{"color_3x",
                   "3.8.99",
                   R"({"color": [{"color": "ffffffff"}, {"time": 1, "color": "00000000"}]})",
                   {0.5f, 0.5f, 0.5f, 0.5f}},
        ColourCase{"rgba_4x",
                   "4.1",
                   R"({"rgba": [{"color": "ff0000ff"}, {"time": 1, "color": "0000ff00"}]})",
                   {0.5f, 0, 0.5f, 0.5f}},
        // rgb leaves the setup alpha (0x80), alpha leaves the setup colour (red).
        ColourCase{"rgb_4x",
                   "4.1",
                   R"({"rgb": [{"color": "000000"}, {"time": 1, "color": "ffffff"}]})",
                   {0.5f, 0.5f, 0.5f, 128 / 255.f}},
        ColourCase{
            "alpha_4x", "4.1", R"({"alpha": [{"value": 1}, {"time": 1, "value": 0}]})", {1, 0, 0, 0.5f}},
        ColourCase{
            "stepped_colour",
            "4.1",
            R"({"rgba": [{"color": "ffffffff", "curve": "stepped"}, {"time": 1, "color": "00000000"}]})",
            {1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.label); });

const char* kDressAnims = R"({
  "dress": {"slots": {"hat": {"attachment": [{"name": "cap"}, {"time": 1, "name": "crown"}, {"time": 1.25, "name": null}]}},
            "bones": {"free": {"rotate": [{"time": 1.5, "value": 0}]}}},
  "swing": {"bones": {"arm": {"rotate": [{"value": 0}, {"time": 1, "value": 90}]}}},
  "still": {"bones": {"free": {"translate": [{"x": 7, "y": 0}]}}}
})";

TEST(SkeletonAnimation, AttachmentKeysActWhenReached) {
    Skeleton sk(rig(kDressAnims));
    ASSERT_TRUE(sk.setAnimation(0, "dress", true));
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "cap");  // applied at once, time 0
    // Code may override a keyed slot until the animation's next key on it.
    ASSERT_TRUE(sk.setAttachment("hat", "marker"));
    sk.update(0.5f);
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "marker");
    sk.update(0.6f);
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "crown");
    sk.update(0.2f);
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "");
    // The loop wraps at 1.5 s: the key at 0 applies again.
    sk.update(0.3f);
    EXPECT_NEAR(sk.animationTime(), 0.1f, 1e-4);
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "cap");
}

// A held slot keeps its attachment through the animation's keys, its loop and a change of
// animation; let go, it follows the next key (not the one already passed).
TEST(SkeletonAnimation, HeldAttachmentOutlastsKeysUntilReleased) {
    Skeleton sk(rig(kDressAnims));
    ASSERT_TRUE(sk.setAnimation(0, "dress", true));
    ASSERT_TRUE(sk.holdAttachment("hat", "marker"));
    sk.update(1.1f);  // past the "crown" key
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "marker");
    sk.update(0.5f);  // past the clearing key and round the loop to "cap"
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "marker");
    ASSERT_TRUE(sk.setAnimation(0, "dress", true));  // applied at time 0 again
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "marker");

    sk.releaseAttachment("hat");
    sk.update(0.5f);
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "marker") << "no new key yet";
    sk.update(0.6f);
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "crown");

    // An unknown attachment holds nothing; the setup pose lets every hold go.
    EXPECT_FALSE(sk.holdAttachment("hat", "no_such_attachment_2"));
    EXPECT_FALSE(sk.findSlot("hat")->held);
    ASSERT_TRUE(sk.holdAttachment("hat", ""));
    sk.setSlotsToSetupPose();
    EXPECT_FALSE(sk.findSlot("hat")->held);
}

TEST(SkeletonAnimation, LoopWrapsAndOneShotHoldsItsLastPose) {
    Skeleton sk(rig(kDressAnims));
    ASSERT_TRUE(sk.setAnimation(0, "swing", true));
    EXPECT_TRUE(sk.animationLoops());
    sk.update(1.25f);
    EXPECT_NEAR(angleDiff(sk.findBone("arm")->rotation, -90), 22.5f, 1e-3);
    sk.update(2.0f);  // two whole passes at once
    EXPECT_NEAR(sk.animationTime(), 0.25f, 1e-4);
    EXPECT_FALSE(sk.animationComplete());

    ASSERT_TRUE(sk.setAnimation(0, "swing", false));
    sk.update(0.5f);
    EXPECT_FALSE(sk.animationComplete());
    sk.update(3.0f);
    EXPECT_TRUE(sk.animationComplete());
    EXPECT_NEAR(angleDiff(sk.findBone("arm")->rotation, -90), 90, 1e-3);
    sk.update(1.0f);
    EXPECT_NEAR(angleDiff(sk.findBone("arm")->rotation, -90), 90, 1e-3);
    EXPECT_FLOAT_EQ(sk.animationTime(), 1);
}

TEST(SkeletonAnimation, NewAnimationReplacesTheOldAtItsFirstFrame) {
    Skeleton sk(rig(kDressAnims));
    ASSERT_TRUE(sk.setAnimation(0, "swing", true));
    sk.update(0.5f);
    ASSERT_NEAR(angleDiff(sk.findBone("arm")->rotation, -90), 45, 1e-3);
    // Dress set by code after the change.
    ASSERT_TRUE(sk.setAttachment("hand", "fist"));
    ASSERT_TRUE(sk.setAttachment("hat", "crown"));
    sk.findSlot("body")->setAlpha(0.25f);

    ASSERT_TRUE(sk.setAnimation(0, "still", true));
    // At once, before any update: "still" at time 0; the arm it does not key is in its setup pose.
    EXPECT_EQ(sk.animationName(), "still");
    EXPECT_FLOAT_EQ(sk.animationTime(), 0);
    EXPECT_FLOAT_EQ(sk.findBone("arm")->rotation, -90);
    EXPECT_FLOAT_EQ(sk.findBone("free")->x, 7);
    expectNear(sk.findBone("free")->world.apply({0, 0}), {7, 0}, "posed before update");
    // Slots it does not key keep what code gave them, through later frames too.
    sk.update(0.3f);
    EXPECT_EQ(sk.findSlot("hand")->attachmentName(), "fist");
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "crown");
    EXPECT_FLOAT_EQ(sk.findSlot("body")->alpha(), 0.25f);

    // Setting the same animation again restarts it.
    ASSERT_TRUE(sk.setAnimation(0, "swing", false));
    sk.update(0.5f);
    ASSERT_TRUE(sk.setAnimation(0, "swing", false));
    EXPECT_FLOAT_EQ(sk.animationTime(), 0);
    EXPECT_NEAR(angleDiff(sk.findBone("arm")->rotation, -90), 0, 1e-4);
}

TEST(SkeletonAnimation, UnknownNamesLeaveEverythingAsItWas) {
    Skeleton sk(rig(kDressAnims));
    ASSERT_TRUE(sk.setAnimation(0, "swing", true));
    sk.update(0.5f);
    ASSERT_TRUE(sk.setAttachment("hat", "cap"));
    std::vector<std::string> lines = capturedLog([&] {
        EXPECT_FALSE(sk.setAnimation(0, "no_such_animation_1", false));
        EXPECT_FALSE(sk.setAnimation(1, "swing", false));
        EXPECT_FALSE(sk.setAttachment("no_such_slot_1", "cap"));
        EXPECT_FALSE(sk.setAttachment("hat", "no_such_attachment_1"));
        EXPECT_FALSE(sk.setSkin("no_such_skin_1"));
        EXPECT_EQ(sk.findSlot("no_such_slot_1"), nullptr);
        EXPECT_EQ(sk.findBone("no_such_bone_1"), nullptr);
    });
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_EQ(sk.animationName(), "swing");
    EXPECT_TRUE(sk.animationLoops());
    EXPECT_NEAR(sk.animationTime(), 0.5f, 1e-5);
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "cap");
    // Each unknown name is reported once.
    lines = capturedLog([&] { EXPECT_FALSE(sk.setAttachment("hat", "no_such_attachment_1")); });
    EXPECT_TRUE(lines.empty());
    // Hiding works with an empty name.
    EXPECT_TRUE(sk.clearAttachment("hat"));
    EXPECT_EQ(sk.findSlot("hat")->attachment, nullptr);
}

TEST(SkeletonAnimation, OddTimeStepsChangeNothing) {
    Skeleton sk(rig(kDressAnims));
    ASSERT_TRUE(sk.setAnimation(0, "swing", true));
    sk.update(0.25f);
    for (float dt : {0.0f, -1.0f, NAN, INFINITY}) sk.update(dt);
    EXPECT_NEAR(sk.animationTime(), 0.25f, 1e-6);
    Skeleton idle(rig(kDressAnims));
    idle.update(1);  // no animation set
    EXPECT_EQ(idle.animationName(), "");
}

TEST(SkeletonAnimation, DrawOrderKeysReorderAndResetOnChange) {
    Skeleton sk(rig(R"({
      "order": {"drawOrder": [{"time": 0.5, "offsets": [{"slot": "body", "offset": 2}]}, {"time": 1}]},
      "plain": {"bones": {"free": {"rotate": [{"value": 0}]}}}})"));
    ASSERT_TRUE(sk.setAnimation(0, "order", false));
    EXPECT_EQ(sk.drawOrder(), (std::vector<int>{0, 1, 2, 3}));
    sk.update(0.6f);
    EXPECT_EQ(sk.drawOrder(), (std::vector<int>{1, 2, 0, 3}));
    sk.update(0.6f);
    EXPECT_EQ(sk.drawOrder(), (std::vector<int>{0, 1, 2, 3}));
    sk.setAnimation(0, "order", false);
    sk.update(0.6f);
    sk.setAnimation(0, "plain", false);
    EXPECT_EQ(sk.drawOrder(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SkeletonOutput, BatchesGroupByTextureAndBlendWithColours) {
    Skeleton sk(rig("{}"));
    std::vector<DrawBatch> batches;
    sk.buildBatches(batches, {1, 1, 1, 0.5f});
    // body + hand share the normal blend; the additive glow starts a batch of its own.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].blend, BlendFunc::alpha());
    EXPECT_EQ(batches[1].blend, BlendFunc::additive());
    ASSERT_EQ(batches[0].triangles.size(), 12u);
    EXPECT_EQ(batches[1].triangles.size(), 6u);
    EXPECT_EQ(batches[0].texture, nullptr);
    // Hand: slot red at 0x80 alpha, attachment white at 0x80, tint alpha 0.5.
    const Vertex& hand = batches[0].triangles[6];
    EXPECT_EQ(hand.color.r, 255);
    EXPECT_EQ(hand.color.g, 0);
    EXPECT_EQ(hand.color.a, 32);
    expectNear(hand.pos, {50, 100}, "hand bottom-left");
    EXPECT_EQ(hand.uv, Vec2(0, 1));
    EXPECT_EQ(batches[0].triangles[0].color, Color4B(255, 255, 255, 128));

    // Bounds cover every drawn quad; a slot at alpha 0 is neither drawn nor counted.
    Rect all = sk.bounds();
    EXPECT_NEAR(all.minX(), -1, 1e-4);
    EXPECT_NEAR(all.minY(), -1, 1e-4);
    EXPECT_NEAR(all.maxX(), 50, 1e-4);
    EXPECT_NEAR(all.maxY(), 140, 1e-4);
    sk.findSlot("hand")->setAlpha(0);
    sk.buildBatches(batches);
    EXPECT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].triangles.size(), 6u);
    Rect b = sk.bounds();
    EXPECT_NEAR(b.maxY(), 30, 1e-4);
    EXPECT_NEAR(b.maxX(), 15, 1e-4);
}

// A steady pose rebuilds its batches in the same storage, frame after frame.
TEST(SkeletonOutput, BatchesReuseTheirStorage) {
    Skeleton sk(rig(kDressAnims));
    ASSERT_TRUE(sk.setAnimation(0, "swing", true));
    std::vector<DrawBatch> batches;
    sk.buildBatches(batches);
    std::vector<const Vertex*> storage;
    for (auto& b : batches) storage.push_back(b.triangles.data());
    for (int f = 0; f < 120; ++f) {
        sk.update(1 / 60.0f);
        sk.buildBatches(batches);
    }
    ASSERT_EQ(batches.size(), storage.size());
    for (size_t i = 0; i < batches.size(); ++i) EXPECT_EQ(batches[i].triangles.data(), storage[i]) << i;
}

TEST(SkeletonOutput, PremultipliedPagesPremultiplyColourAndBlend) {
    auto atlas = Atlas::load("p.png\nsize: 4,4\npma: true\nr\nbounds: 0,0,4,4\n", "pma.atlas");
    auto data = SkeletonData::loadJson(
        R"({"bones":[{"name":"b"}],"slots":[{"name":"s","bone":"b","color":"ffffff80","attachment":"r"}],
            "skins":{"default":{"s":{"r":{"width":4,"height":4}}}}})",
        "pma.json", atlas);
    ASSERT_TRUE(data);
    Skeleton sk(data);
    std::vector<DrawBatch> batches;
    sk.buildBatches(batches);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].blend, BlendFunc::premultiplied());
    EXPECT_EQ(batches[0].triangles[0].color, Color4B(128, 128, 128, 128));
    EXPECT_TRUE(batches[0].texture);  // from the texture cache (a placeholder here)
}

TEST(SkeletonOutput, BlendModesMapToGlFactors) {
    struct Row {
        BlendMode mode;
        bool pma;
        BlendFunc want;
    };
    const Row rows[] = {
        {BlendMode::Normal, false, {770, 771}},   {BlendMode::Normal, true, {1, 771}},
        {BlendMode::Additive, false, {770, 1}},   {BlendMode::Additive, true, {1, 1}},
        {BlendMode::Multiply, false, {774, 771}}, {BlendMode::Screen, false, {1, 769}},
    };
    for (const Row& r : rows) EXPECT_EQ(blendFunc(r.mode, r.pma), r.want) << int(r.mode) << " pma " << r.pma;
}

}  // namespace
}  // namespace pn::skel
