/*
 * Loads small atlas texts from memory and checks the pages, regions and texture coordinates that
 * come out, or the single log line written when a text is refused. One set of expectations runs
 * over the same atlas in two spellings, so both must produce equal data. Smaller tests cover the
 * remaining turns, the premultiplied flag and unknown fields, and a table of broken texts ties
 * each mistake to the place the log must name. Each test loads its own atlas, so their order does
 * not matter.
 */
#include "engine/skeleton/atlas.h"

#include <gtest/gtest.h>

#include "skel_test_util.h"

namespace pn::skel {
namespace {

using testing_util::capturedLog;

// The same two-page atlas in the older (xy/size/orig/offset) and the newer (bounds/offsets) form.
constexpr const char* kOldForm = R"(
page1.png
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
head
  rotate: false
  xy: 2, 4
  size: 60, 30
  orig: 100, 50
  offset: 10, 5
  index: -1
arm
  rotate: true
  xy: 10, 20
  size: 30, 40
  orig: 30, 40
  offset: 0, 0
  index: -1

page2.png
size: 64,64
format: RGBA8888
filter: Nearest,Nearest
repeat: none
leg
  rotate: false
  xy: 0, 0
  size: 64, 32
  orig: 64, 32
  offset: 0, 0
  index: 3
)";

// Besides the other keys, this form has Windows line ends and leaves out what equals the default:
// `arm` has no offsets, so its original size must come out as its own 30 x 40. The offsets line
// puts the offset first and the original size second.
constexpr const char* kNewForm =
    "page1.png\r\n"
    "size:256,128\r\n"
    "filter:Linear,Linear\r\n"
    "pma:true\r\n"
    "head\r\n"
    "bounds:2,4,60,30\r\n"
    "offsets:10,5,100,50\r\n"
    "arm\r\n"
    "bounds:10,20,30,40\r\n"
    "rotate:90\r\n"
    "\r\n"
    "page2.png\r\n"
    "size:64,64\r\n"
    "leg\r\n"
    "bounds:0,0,64,32\r\n"
    "index:3\r\n";

// Takes the four corners as u, v pairs. The size check keeps the index within the eight values
// compared.
void expectUvs(const AtlasRegion& r, std::initializer_list<float> want) {
    ASSERT_EQ(want.size(), 8u);
    int i = 0;
    for (float w : want) {
        EXPECT_FLOAT_EQ(r.uvs[i], w) << r.name << " uv[" << i << "]";
        ++i;
    }
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct AtlasForm {
    const char* label;
    const char* text;
};

class AtlasForms : public ::testing::TestWithParam<AtlasForm> {};

TEST_P(AtlasForms, ReadsPagesRegionsAndTrimming) {
    auto atlas = Atlas::load(GetParam().text, "test.atlas");
    ASSERT_TRUE(atlas);
    // Fatal, because the lines below index the pages.
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[0].name, "page1.png");
    EXPECT_EQ(atlas->pages()[0].width, 256);
    EXPECT_EQ(atlas->pages()[0].height, 128);
    EXPECT_EQ(atlas->pages()[0].minFilter, "Linear");
    EXPECT_EQ(atlas->pages()[1].name, "page2.png");
    ASSERT_EQ(atlas->regions().size(), 3u);

    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->page, 0);
    EXPECT_EQ(head->degrees, 0);
    // With the corner at 2, 4 the picture reaches to x = 2 + 60 = 62 and y = 4 + 30 = 34, the
    // numbers divided by the page size below.
    EXPECT_EQ(head->width, 60);
    EXPECT_EQ(head->height, 30);
    // The original size is that of the picture before its empty border was trimmed: 60 x 30 remain
    // of 100 x 50.
    EXPECT_EQ(head->origWidth, 100);
    EXPECT_EQ(head->origHeight, 50);
    EXPECT_FLOAT_EQ(head->offsetX, 10);
    EXPECT_FLOAT_EQ(head->offsetY, 5);
    // Bottom-left, top-left, top-right, bottom-right; v runs down the page.
    expectUvs(*head,
              {2 / 256.f, 34 / 128.f, 2 / 256.f, 4 / 128.f, 62 / 256.f, 4 / 128.f, 62 / 256.f, 34 / 128.f});

    // Rotated: the 30 x 40 picture lies on its side, 40 wide and 30 high on the page, turned a
    // quarter counter-clockwise, so its top-left corner is the page rectangle's bottom-left.
    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_TRUE(arm);
    // "rotate: true" in one form and "rotate:90" in the other must both give 90.
    EXPECT_EQ(arm->degrees, 90);
    EXPECT_EQ(arm->origWidth, 30);
    EXPECT_EQ(arm->origHeight, 40);
    // The sides swap on the page: x runs from 10 to 10 + 40 = 50 and y from 20 to 20 + 30 = 50,
    // although the size reads 30 x 40.
    expectUvs(*arm, {50 / 256.f, 50 / 128.f, 10 / 256.f, 50 / 128.f, 10 / 256.f, 20 / 128.f, 50 / 256.f,
                     20 / 128.f});

    const AtlasRegion* leg = atlas->findRegion("leg");
    ASSERT_TRUE(leg);
    EXPECT_EQ(leg->page, 1);
    EXPECT_EQ(leg->index, 3);
    expectUvs(*leg, {0, 0.5f, 0, 0, 1, 0, 1, 0.5f});
    EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Atlas, AtlasForms,
                         ::testing::Values(AtlasForm{"older", kOldForm}, AtlasForm{"newer", kNewForm}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Atlas, PremultipliedFlagComesFromThePage) {
    EXPECT_FALSE(Atlas::load(kOldForm, "a.atlas")->pages()[0].pma);
    // The temporary atlas lives until the end of the whole expression, long enough to read the
    // flag.
    EXPECT_TRUE(Atlas::load(kNewForm, "b.atlas")->pages()[0].pma);
}

TEST(Atlas, HalfAndThreeQuarterTurns) {
    // On a 100 x 100 page the half turn keeps its sides, 0.3 wide and 0.4 high, while the 270
    // degree turn swaps them to 0.4 by 0.3.
    auto atlas = Atlas::load(
        "p.png\nsize: 100, 100\nhalf\n  rotate: 180\n  xy: 0, 0\n  size: 30, 40\n"
        "three\n  rotate: 270\n  xy: 0, 0\n  size: 30, 40\n",
        "turns.atlas");
    ASSERT_TRUE(atlas);
    // 180: the picture's bottom-left is the page rectangle's top-right.
    expectUvs(*atlas->findRegion("half"), {0.3f, 0, 0.3f, 0.4f, 0, 0.4f, 0, 0});
    // 270 (a quarter clockwise): its top-left is the page rectangle's top-right.
    expectUvs(*atlas->findRegion("three"), {0, 0, 0.4f, 0, 0.4f, 0.3f, 0, 0.3f});
}

TEST(Atlas, UnknownFieldsAreSkipped) {
    // One unknown key stands in the page's header and two in the region, so skipping must work in
    // both places.
    auto atlas = Atlas::load(
        "p.png\nsize: 8,8\nscale: 0.5\nr\n  bounds: 0,0,4,4\n  split: 1,1,1,1\n  hue: 3\n", "extra.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->findRegion("r"));
}

struct BrokenAtlas {
    const char* label;
    const char* text;
    const char* where;  // must appear in the log line
};

class AtlasBroken : public ::testing::TestWithParam<BrokenAtlas> {};

TEST_P(AtlasBroken, IsRefusedWithOneLineNamingFileAndLine) {
    const BrokenAtlas& c = GetParam();
    std::shared_ptr<Atlas> atlas;
    // The atlas is declared outside the lambda so that the result can be checked after the log has
    // been captured.
    auto lines = capturedLog([&] { atlas = Atlas::load(c.text, "broken.atlas"); });
    EXPECT_FALSE(atlas);
    // Exactly one line is allowed, and the check is fatal because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << c.label;
    EXPECT_NE(lines[0].find("broken.atlas"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.where), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Atlas, AtlasBroken,
    ::testing::Values(
        BrokenAtlas{"empty", "", "no page"}, BrokenAtlas{"blank lines", "\n\n  \n", "no page"},
        BrokenAtlas{"field first", "size: 2,2\n", "line 1"},
        BrokenAtlas{"page without size", "p.png\nformat: RGBA8888\nr\n  bounds: 0,0,1,1\n", "line 1"},
        BrokenAtlas{"region without size", "p.png\nsize: 4,4\nr\n  xy: 0, 0\n", "line 3"},
        BrokenAtlas{"bad number", "p.png\nsize: 4,4\nr\n  bounds: 0,0,x,1\n", "line 4"},
        BrokenAtlas{"too few numbers", "p.png\nsize: 4,4\nr\n  xy: 1\n  size: 1,1\n", "line 4"},
        BrokenAtlas{"negative size", "p.png\nsize: 4,4\nr\n  size: -1,1\n", "line 4"},
        BrokenAtlas{"bad rotate", "p.png\nsize: 4,4\nr\n  rotate: sideways\n  size: 1,1\n", "line 4"},
        BrokenAtlas{"bad page size", "p.png\nsize: 0,4\n", "line 2"},
        BrokenAtlas{"indented name", "p.png\nsize: 4,4\n  r\n", "line 3"},
        BrokenAtlas{"huge number", "p.png\nsize: 99999999999,4\n", "line 2"}),
    [](const auto& info) {
        std::string s = info.param.label;
        // Test names may hold only letters, digits and underscores, so "bad number" becomes
        // "bad_number". The cast is needed because isalnum is undefined for negative char values.
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

}  // namespace
}  // namespace pn::skel
