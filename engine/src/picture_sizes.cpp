/*
 * Looks up a picture's width and height in a tab-separated manifest from the asset folder. The
 * first lookup reads and parses the manifest into a map, and later ones search that map until the
 * asset folder changes. A name that is not in the map returns false and leaves the caller's width
 * and height as they were.
 */
#include "engine/picture_sizes.h"

#include <charconv>
#include <sstream>

#include "engine/files.h"
#include "engine/png_decode.h"

namespace pn {

namespace {

bool parseSide(const std::string& s, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end test refuses trailing characters, so "64px" fails although its digits parse.
    if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > int(kMaxPictureSide)) return false;
    out = v;
    return true;
}

}  // namespace

PictureSizes parsePictureSizes(const std::string& text) {
    PictureSizes sizes;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Cutting the fields from the right lets a name contain tabs itself.
        auto tab2 = line.rfind('\t');
        if (tab2 == std::string::npos || tab2 == 0) continue;
        auto tab1 = line.rfind('\t', tab2 - 1);
        if (tab1 == std::string::npos || tab1 == 0) continue;
        int w = 0, h = 0;
        if (!parseSide(line.substr(tab1 + 1, tab2 - tab1 - 1), w) || !parseSide(line.substr(tab2 + 1), h))
            continue;
        // A name listed twice keeps its last valid line.
        sizes[line.substr(0, tab1)] = {w, h};
    }
    return sizes;
}

bool knownPictureSize(const std::string& name, int& width, int& height) {
    struct Cache {
        bool loaded = false;
        std::string dir;
        PictureSizes sizes;
    };
    static auto* cache = new Cache();  // never destroyed: textures may die during static destruction
    const std::string& dir = Files::instance().assetDir();
    if (!cache->loaded || cache->dir != dir) {
        cache->loaded = true;
        cache->dir = dir;
        std::string text;
        // Read directly: the manifest is optional and its absence is no missing asset.
        Files::readFile(dir + "/" + kPictureSizesFile, text);
        cache->sizes = parsePictureSizes(text);
    }
    auto it = cache->sizes.find(name);
    if (it == cache->sizes.end()) return false;
    width = it->second.first;
    height = it->second.second;
    return true;
}

}  // namespace pn
