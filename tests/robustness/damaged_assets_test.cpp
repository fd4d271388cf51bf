// The game against damaged and missing pictures: the files that broke the old decoder, put in
// place of the loading screen's background, are refused at launch with one log line (under the
// sanitizers when the suite is built with them) and the game goes on; a missing level tile keeps
// its touch area, since its placeholder takes the size the asset pipeline recorded.
#include <fstream>
#include <sstream>
#include <string>

#include "tests/robustness/asset_farm.h"
#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(PN_TEST_DATA) + "/pictures/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DamagedAssets, BrokenPicturesAreRefusedAtLaunchAndTheGameGoesOn) {
    for (const char* file : {"jpeg_huffman_28.png", "png_empty_idat_67.png", "png_huge_chunk_663.png"}) {
        SCOPED_TRACE(file);
        robustness::AssetFarm assets;
        assets.replace("Load_Bg.png", fixture(file));
        auto r = driver::run("wait 1\ndump loading\nwait 2.5\n" + tap(kPlay) + "wait 1\ndump level\n",
                             assets.options());
        expectRan(r);
        EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
        auto refusals = r.events([](const json& e) {
            return driver::text(e, "text").rfind("image Load_Bg.png cannot be decoded: ", 0) == 0;
        });
        EXPECT_EQ(refusals.size(), 1u);
        json background = driver::node(r.dump("loading"), "Background");
        EXPECT_EQ(background["size"], json::array({640, 1136})) << "a placeholder as large as the picture";
        EXPECT_EQ(r.dump("level")["scene"], "LevelScreen");
    }
}

TEST(DamagedAssets, AMissingLevelTileStillTakesItsTap) {
    robustness::AssetFarm assets;
    assets.remove("LS_Level_3.png");
    auto r = driver::run(
        "scene LevelScreen\nwait 2.5\ndump level\n" + tap(levelButton(3)) + "wait 1.5\ndump end\n",
        assets.options());
    expectRan(r);
    json tile = driver::node(r.dump("level"), "Level_Buttons[2]");
    json other = driver::node(r.dump("level"), "Level_Buttons[3]");
    EXPECT_EQ(tile["size"], other["size"]) << "the placeholder is as large as the tile";
    EXPECT_EQ(r.dump("end")["scene"], "BathView");
}

}  // namespace
