// Nothing is cut: every built picture keeps its drawing inside its bounds, so no visible pixel
// lies on its border. Backgrounds, full-width strips and pictures that are cut on purpose (a
// bar's fill, a wire that runs into the robot) are listed with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "engine/texture.h"

namespace {

// Alpha from which a border pixel counts as drawn (an eighth of opaque): fainter edges of a
// glow or a shadow do not show a cut.
constexpr int kVisibleAlpha = 32;

// Pictures meant to meet an edge of their picture, and why.
const std::map<std::string, std::string> kMeetsAnEdge = {
    {"BaloonPopBg.png", "background"},
    {"BathView_BG.png", "background"},
    {"Daycare_BG.png", "background"},
    {"EatingView_BG.png", "background"},
    {"Eating_view_Table.png", "the kitchen table, across the bottom of the screen from edge to edge"},
    {"LS_LevelScreenBg.png", "background"},
    {"Load_Bg.png", "background"},
    {"MS_BG.png", "background"},
    {"MemoryMatchBg.png", "background"},
    {"PikabooBg.png", "background"},
    {"V11_BG.png", "background"},
    {"V4_BG.png", "background"},
    {"V5_BG.png", "background"},
    {"V7_BG.png", "background"},
    {"V5_Dark_Bg.png", "the night covering the whole room"},
    {"Nail_Back_bg.png", "the dim behind popups, covering the whole screen"},
    {"Setting_Backbg.png", "the dim behind the settings popup, covering the whole screen"},
    {"PikabooBackBg.png", "the far room, seen only through the doorway"},
    {"Load_Progress_fill.png", "a bar's fill, revealed from the left inside its frame"},
    {"progressbar_fill1.png", "a gauge's fill, revealed from the bottom inside its frame"},
    {"V3_Tub_Water.png", "the far water surface: its straight near edge lies under the tub's front rim"},
    {"V5_Light_off.png", "the lamp's cord runs up past the top of the screen to the ceiling"},
};

struct Cut {
    int top = 0, bottom = 0, left = 0, right = 0;
    bool any() const { return top || bottom || left || right; }
};

Cut borderPixels(const pn::Image& img) {
    Cut c;
    auto visible = [&](int x, int y) { return img.pixel(x, y).a >= kVisibleAlpha; };
    for (int x = 0; x < img.width; ++x) {
        c.top += visible(x, 0);
        c.bottom += visible(x, img.height - 1);
    }
    for (int y = 0; y < img.height; ++y) {
        c.left += visible(0, y);
        c.right += visible(img.width - 1, y);
    }
    return c;
}

TEST(PictureBorders, NoDrawingRunsPastItsPicture) {
    namespace fs = std::filesystem;
    const fs::path dir = PN_ASSET_DIR;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    std::ostringstream cut;
    for (const fs::path& f : files) {
        const std::string name = f.filename().string();
        pn::Image img = pn::Image::load(f.string());
        ASSERT_GT(img.width, 0) << name << " does not decode";
        if (kMeetsAnEdge.count(name)) continue;
        Cut c = borderPixels(img);
        if (c.any())
            cut << "  " << name << " (" << img.width << " x " << img.height << "): top " << c.top
                << ", bottom " << c.bottom << ", left " << c.left << ", right " << c.right << " pixels\n";
    }
    EXPECT_TRUE(cut.str().empty()) << "drawn pixels on the border of:\n" << cut.str();
}

// The list names only pictures that exist and that do meet an edge: a stale row would hide
// nothing today and something tomorrow.
TEST(PictureBorders, EveryListedPictureMeetsAnEdge) {
    for (const auto& [name, why] : kMeetsAnEdge) {
        pn::Image img = pn::Image::load((std::filesystem::path(PN_ASSET_DIR) / name).string());
        ASSERT_GT(img.width, 0) << name << " (" << why << ") is not built";
        EXPECT_TRUE(borderPixels(img).any()) << name << " (" << why << ") no longer meets an edge";
    }
}

}  // namespace
