/*
 * Looks up picture widths and heights by name in a manifest of two numbers a line, each from 1 to
 * kMaxPictureSide, taken from given text or the asset directory.
 */
#include "engine/picture_sizes.h"

#include "engine/png_decode.h"
#include "manifest.h"

namespace pn {

PictureSizes parsePictureSizes(const std::string& text) {
    PictureSizes sizes;
    for (auto& [name, v] : manifest::parse(text, 2, 1, int(kMaxPictureSide))) sizes[name] = {v[0], v[1]};
    return sizes;
}

bool knownPictureSize(const std::string& name, int& width, int& height) {
    const auto& entries = manifest::ofAssetDir(kPictureSizesFile, 2, 1, int(kMaxPictureSide));
    auto it = entries.find(name);
    // Width and height keep their old values here.
    if (it == entries.end()) return false;
    width = it->second[0];
    height = it->second[1];
    return true;
}

}  // namespace pn
