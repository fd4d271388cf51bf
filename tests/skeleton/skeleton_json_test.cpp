/*
 * Loads skeleton JSON held in strings and checks the resulting data, the quads and draw batches a
 * Skeleton makes from it, and the way malformed text is refused. Text goes through
 * SkeletonData::loadJson to shared data, then into a Skeleton, which these tests read without
 * calling update first. Two parameterised suites run one body over a table of cases: equivalent
 * skin layouts, and broken documents paired with the place the log must name. Broken text yields
 * no data, while an attachment whose atlas region is missing still yields data; both must log
 * exactly one line.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "skel_test_util.h"

namespace pn::skel {
namespace {

using namespace testing_util;

// Puts the attachment's four local corners through the world transform of the slot's bone, keeping
// their order. An unknown slot or one showing nothing gives an empty vector, so callers must check
// the size before indexing.
std::vector<Vec2> worldCorners(const Skeleton& sk, const char* slotName) {
    const Slot* slot = sk.findSlot(slotName);
    std::vector<Vec2> out;
    if (!slot || !slot->attachment) return out;
    // The slot's setup data names its bone by index, and that index is valid in the skeleton's own
    // bone list too.
    const Affine& m = sk.bones()[slot->data->bone].world;
    for (int i = 0; i < 4; ++i)
        out.push_back(m.apply({slot->attachment->offset[i * 2], slot->attachment->offset[i * 2 + 1]}));
    return out;
}

// One way of writing the rig's skins. The label becomes part of the test name unchanged, so it may
// hold only letters, digits and underscores and must differ between cases.
struct SkinLayout {
    const char* label;
    std::string (*skins)();
    const char* version;
};

class SkinLayouts : public ::testing::TestWithParam<SkinLayout> {};

TEST_P(SkinLayouts, LoadTheSameRig) {
    const SkinLayout& c = GetParam();
    auto data = SkeletonData::loadJson(rigJson(c.version, c.skins(), "{}"), "rig.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version(), c.version);
    ASSERT_EQ(data->bones().size(), 3u);
    // Parents are stored as indices into the bone list, which keeps the order of the file: "root"
    // is 0 and "arm" is 1.
    EXPECT_EQ(data->bones()[1].parent, 0);
    EXPECT_FLOAT_EQ(data->bones()[1].scaleX, 2);
    ASSERT_EQ(data->slots().size(), 4u);
    EXPECT_EQ(data->slots()[2].blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(data->slots()[1].color.r, 1);
    EXPECT_FLOAT_EQ(data->slots()[1].color.g, 0);
    EXPECT_NEAR(data->slots()[1].color.a, 128 / 255.f, 1e-6);
    ASSERT_EQ(data->skins().size(), 2u);
    EXPECT_EQ(data->skins()[0].name, "default");

    Skeleton sk(data);
    EXPECT_EQ(sk.findSlot("hand")->attachmentName(), "hand");
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "");
    // The hand quad: 40 x 20 turned 90 degrees at (10, 0) on the arm, whose frame is the
    // world's stretched twice along x from (10, 120).
    auto c4 = worldCorners(sk, "hand");
    ASSERT_EQ(c4.size(), 4u);
    // First corner: (-20, -10) turned 90 degrees is (10, -20), and moved by (10, 0) it is (20,
    // -20). The arm then gives x = 10 + 2 * 20 = 50 and y = 120 - 20 = 100.
    const Vec2 want[4] = {{50, 100}, {10, 100}, {10, 140}, {50, 140}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c4[i].x, want[i].x, 1e-4) << i;
        EXPECT_NEAR(c4[i].y, want[i].y, 1e-4) << i;
    }

    // Other skins come first in lookups; the default skin fills the gaps.
    EXPECT_TRUE(sk.setSkin("fancy"));
    // "cap" is in both skins, 6 wide in the default and 60 in "fancy", so the width tells which
    // one was found. "crown" is only in the default skin, at 8.
    EXPECT_TRUE(sk.setAttachment("hat", "cap"));
    EXPECT_FLOAT_EQ(sk.findSlot("hat")->attachment->width, 60);
    EXPECT_TRUE(sk.setAttachment("hat", "crown"));
    EXPECT_FLOAT_EQ(sk.findSlot("hat")->attachment->width, 8);
}

INSTANTIATE_TEST_SUITE_P(Skeleton, SkinLayouts,
                         ::testing::Values(SkinLayout{"array", arraySkins, "4.1.20"},
                                           SkinLayout{"object", objectSkins, "3.7.94"},
                                           SkinLayout{"array38", arraySkins, "3.8.99"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A point attachment can be set and reports its name like any other, but it must add no triangles
// to the batches.
TEST(SkeletonJson, NonDrawingAttachmentsAreNamesOnly) {
    auto data = SkeletonData::loadJson(rigJson("4.1", arraySkins(), "{}"), "rig.json");
    Skeleton sk(data);
    ASSERT_TRUE(sk.setAttachment("hat", "marker"));
    EXPECT_EQ(sk.findSlot("hat")->attachmentName(), "marker");
    std::vector<DrawBatch> batches;
    sk.buildBatches(batches);
    size_t vertices = 0;
    for (auto& b : batches) vertices += b.triangles.size();
    // Each quad is two triangles, so 3 * 6 = 18. The sum runs over all batches because the
    // additive glow does not share one with the others.
    EXPECT_EQ(vertices, 18u);  // body, hand, glow: the point draws nothing
}

// The document has no skins at all, so "ghost" cannot be resolved. That is not a loading error:
// the slot just starts with a null attachment.
TEST(SkeletonJson, SetupAttachmentMissingFromTheSkinShowsNothing) {
    auto data = SkeletonData::loadJson(
        R"({"bones":[{"name":"b"}],"slots":[{"name":"s","bone":"b","attachment":"ghost"}]})", "ghost.json");
    ASSERT_TRUE(data);
    Skeleton sk(data);
    EXPECT_EQ(sk.findSlot("s")->attachment, nullptr);
}

// Region pictures come from the atlas: trimmed regions keep their place inside the original,
// rotated regions bring their turned texture coordinates.
TEST(SkeletonJson, RegionAttachmentsUseAtlasRegions) {
    auto atlas = Atlas::load(
        "p.png\nsize: 256,128\nhead\nbounds: 2,4,60,30\noffsets: 10,5,100,50\n"
        "arm\nbounds: 10,20,30,40\nrotate: 90\n",
        "rig.atlas");
    ASSERT_TRUE(atlas);
    // "face" finds its region through "path", here "head"; "arm" has no path, so its own name
    // serves as the region name.
    const char* json = R"({
      "bones": [{"name": "b"}],
      "slots": [{"name": "a", "bone": "b", "attachment": "face"}, {"name": "c", "bone": "b", "attachment": "arm"}],
      "skins": [{"name": "default", "attachments": {
        "a": {"face": {"path": "head", "width": 200, "height": 100}},
        "c": {"arm": {"width": 30, "height": 40}}}}]})";
    auto data = SkeletonData::loadJson(json, "rig.json", atlas);
    ASSERT_TRUE(data);
    const Skin& skin = data->skins()[0];
    const Attachment* face = skin.find(0, "face");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->page, 0);
    // 60 x 30 of a 100 x 50 original at (10, 5), drawn at twice the size around the origin.
    const float want[8] = {-80, -40, -80, 20, 40, 20, 40, -40};
    // The scale is 200 / 100 = 2, so left is -100 + 10 * 2 = -80, bottom -50 + 5 * 2 = -40, right
    // -80 + 60 * 2 = 40 and top -40 + 30 * 2 = 20.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(face->offset[i], want[i], 1e-4) << i;
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(face->uvs[i], atlas->findRegion("head")->uvs[i]);
    const Attachment* arm = skin.find(1, "arm");
    ASSERT_TRUE(arm);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(arm->uvs[i], atlas->findRegion("arm")->uvs[i]);
    // The region is untrimmed and drawn at its own size, giving plain half extents of 15 and 20.
    // Its rotation shows only in the texture coordinates; the corners are not turned.
    const float wantArm[8] = {-15, -20, -15, 20, 15, 20, 15, -20};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(arm->offset[i], wantArm[i], 1e-4) << i;
}

TEST(SkeletonJson, MissingRegionsAreReportedOnceAndDrawNothing) {
    auto atlas = Atlas::load("p.png\nsize: 8,8\nhere\nbounds: 0,0,8,8\n", "m.atlas");
    const char* json = R"({"bones":[{"name":"b"}],
      "slots":[{"name":"s","bone":"b","attachment":"here"},{"name":"t","bone":"b","attachment":"gone"},
               {"name":"u","bone":"b","attachment":"lost"}],
      "skins":{"default":{"s":{"here":{}},"t":{"gone":{}},"u":{"lost":{}}}}})";
    // Declared outside the lambda so that the result outlives the capture and the ASSERT lines can
    // end the test itself, not just the lambda.
    std::shared_ptr<SkeletonData> data;
    auto lines = capturedLog([&] { data = SkeletonData::loadJson(json, "missing.json", atlas); });
    ASSERT_TRUE(data);
    // "gone" and "lost" are both missing from the atlas, yet they share one line that carries the
    // count.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("missing.json"), std::string::npos);
    EXPECT_NE(lines[0].find("2 attachment"), std::string::npos) << lines[0];
    Skeleton sk(data);
    std::vector<DrawBatch> batches;
    sk.buildBatches(batches);
    ASSERT_EQ(batches.size(), 1u);
    // Only "here" is drawn: one quad of six vertices.
    EXPECT_EQ(batches[0].triangles.size(), 6u);
}

// A document that must be refused. The text is a std::string because many cases are joined from
// pieces at run time.
struct BrokenJson {
    const char* label;
    std::string text;
    const char* where;  // must appear in the log line
};

class SkeletonBroken : public ::testing::TestWithParam<BrokenJson> {};

// Refusal means a null result and a single log line holding both the file name and the place, so
// one mistake must not set off follow-up messages.
TEST_P(SkeletonBroken, IsRefusedWithOneLineNamingFileAndPlace) {
    const BrokenJson& c = GetParam();
    std::shared_ptr<SkeletonData> data;
    auto lines = capturedLog([&] { data = SkeletonData::loadJson(c.text, "broken.json"); });
    EXPECT_FALSE(data);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("broken.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.where), std::string::npos) << lines[0];
}

// Bare members without braces or commas, for the cases to join. As std::string they can be added
// to literals with +.
const std::string kBone = R"("bones":[{"name":"b"}])";
const std::string kSlot = R"("slots":[{"name":"s","bone":"b"}])";

// Wraps the body as animation "a" over one bone "b" and one slot "s", which is why the expected
// places start with "animations.a".
std::string anim(const std::string& body) {
    return "{" + kBone + "," + kSlot + R"(,"animations":{"a":)" + body + "}}";
}

// Places are a line number for syntax errors and a path for content errors, with list items by
// index: keys at 1 and then 0.5 blame "rotate[1].time". 1e300 is a valid double but beyond the
// range of float. A parent must come before its child, even if it exists later. Offset 5 cannot
// fit a list of one slot. The 5000 brackets are balanced, so only their depth is at fault.
INSTANTIATE_TEST_SUITE_P(
    Skeleton, SkeletonBroken,
    ::testing::Values(
        BrokenJson{"empty", "", "line 1"}, BrokenJson{"not json", "{\"bones\": [", "line 1"},
        BrokenJson{"second line", "{\n  \"bones\": [}", "line 2"},
        BrokenJson{"array root", "[]", "top level"}, BrokenJson{"no bones", "{}", "bones"},
        BrokenJson{"empty bones", R"({"bones":[]})", "bones"},
        BrokenJson{"nameless bone", R"({"bones":[{"x":1}]})", "bones[0].name"},
        BrokenJson{"duplicate bone", R"({"bones":[{"name":"a"},{"name":"a"}]})", "bones[1].name"},
        BrokenJson{"parent after child", R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})",
                   "bones[0].parent"},
        BrokenJson{"string number", R"({"bones":[{"name":"a","x":"3"}]})", "bones[0].x"},
        BrokenJson{"huge number", R"({"bones":[{"name":"a","y":1e300}]})", "bones[0].y"},
        BrokenJson{"slot bone", "{" + kBone + R"(,"slots":[{"name":"s","bone":"x"}]})", "slots[0].bone"},
        BrokenJson{"slot colour", "{" + kBone + R"(,"slots":[{"name":"s","bone":"b","color":"ff00zz00"}]})",
                   "slots[0].color"},
        BrokenJson{"slot blend", "{" + kBone + R"(,"slots":[{"name":"s","bone":"b","blend":"glow"}]})",
                   "slots[0].blend"},
        BrokenJson{"skin slot",
                   "{" + kBone + "," + kSlot + R"(,"skins":[{"name":"default","attachments":{"x":{}}}]})",
                   "skins[0].attachments.x"},
        BrokenJson{"old skin slot", "{" + kBone + "," + kSlot + R"(,"skins":{"default":{"x":{}}}})",
                   "skins.default.x"},
        BrokenJson{"attachment type",
                   "{" + kBone + "," + kSlot + R"(,"skins":{"default":{"s":{"a":{"type":"hologram"}}}}})",
                   "skins.default.s.a.type"},
        BrokenJson{"skins number", "{" + kBone + R"(,"skins":3})", "skins"},
        BrokenJson{"anim bone", anim(R"({"bones":{"zz":{}}})"), "animations.a.bones.zz"},
        BrokenJson{"anim slot", anim(R"({"slots":{"zz":{}}})"), "animations.a.slots.zz"},
        BrokenJson{"keys not array", anim(R"({"bones":{"b":{"rotate":{}}}})"), "animations.a.bones.b.rotate"},
        BrokenJson{"key order", anim(R"({"bones":{"b":{"rotate":[{"time":1},{"time":0.5}]}}})"),
                   "animations.a.bones.b.rotate[1].time"},
        BrokenJson{"negative time", anim(R"({"slots":{"s":{"attachment":[{"time":-1}]}}})"),
                   "animations.a.slots.s.attachment[0].time"},
        BrokenJson{"curve word", anim(R"({"bones":{"b":{"rotate":[{"curve":"bouncy"},{"time":1}]}}})"),
                   "animations.a.bones.b.rotate[0].curve"},
        BrokenJson{"short bezier", anim(R"({"bones":{"b":{"rotate":[{"curve":[0.1,0.2]},{"time":1}]}}})"),
                   "animations.a.bones.b.rotate[0].curve"},
        BrokenJson{"key colour", anim(R"({"slots":{"s":{"rgba":[{"color":"red"}]}}})"),
                   "animations.a.slots.s.rgba[0].color"},
        BrokenJson{"draw order slot", anim(R"({"drawOrder":[{"offsets":[{"slot":"q","offset":1}]}]})"),
                   "animations.a.drawOrder[0].offsets[0].slot"},
        BrokenJson{"draw order offset", anim(R"({"drawOrder":[{"offsets":[{"slot":"s","offset":5}]}]})"),
                   "animations.a.drawOrder[0].offsets[0].offset"},
        BrokenJson{"deep nesting", std::string(5000, '[') + std::string(5000, ']'), "nesting"}),
    [](const auto& info) {
        // Labels here contain spaces, which test names may not, so "not json" becomes "not_json".
        // Labels must still differ after this, since duplicate names are rejected.
        std::string s = info.param.label;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

}  // namespace
}  // namespace pn::skel
