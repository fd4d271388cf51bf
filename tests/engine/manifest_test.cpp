// The asset pipeline's manifests: the lines kept and the lines skipped.
#include <gtest/gtest.h>

#include "engine/picture_sizes.h"
#include "engine/src/manifest.h"

namespace pn::test {
namespace {

TEST(AssetManifest, KeepsWellFormedLinesAndSkipsTheRest) {
    const auto e = manifest::parse(
        "a.mp3\t1200\n"
        "IH19_knifeMOve (1).mp3\t277\r\n"  // spaces, parentheses and a Windows line end
        "tabbed\tname.mp3\t5\n"            // the name is all before the last tab
        "zero.mp3\t0\n"                    // out of range
        "big.mp3\t3600001\n"
        "text.mp3\t12ms\n"
        "\t40\n"  // no name
        "noTab.mp3\n"
        "neg.mp3\t-4\n",
        1, 1, 3600000);
    EXPECT_EQ(e.size(), 3u);
    EXPECT_EQ(e.at("a.mp3"), std::vector<int>{1200});
    EXPECT_EQ(e.at("IH19_knifeMOve (1).mp3"), std::vector<int>{277});
    EXPECT_EQ(e.at("tabbed\tname.mp3"), std::vector<int>{5});
}

TEST(AssetManifest, PictureSizesTakeTwoNumbers) {
    const auto s = parsePictureSizes("a.png\t10\t20\nb.png\t10\nc.png\t0\t5\nd.png\t8\t9\t7\n");
    ASSERT_EQ(s.count("a.png"), 1u);
    EXPECT_EQ(s.at("a.png"), std::make_pair(10, 20));
    EXPECT_EQ(s.count("b.png"), 0u);
    EXPECT_EQ(s.count("c.png"), 0u);
    // "d.png\t8" is the name before the last two tabs.
    EXPECT_EQ(s.at("d.png\t8"), std::make_pair(9, 7));
}

}  // namespace
}  // namespace pn::test
