// The size of every picture the asset pipeline built, read from the small manifest it writes
// beside the assets ("picture-sizes.txt": one line a picture, name TAB width TAB height). A
// missing or broken picture's placeholder takes that size, so the node keeps its place and its
// touch area.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>

namespace pn {

inline constexpr const char* kPictureSizesFile = "picture-sizes.txt";

using PictureSizes = std::unordered_map<std::string, std::pair<int, int>>;

// The manifest's entries. A line that is not "NAME<TAB>W<TAB>H" with both sides in 1..8192 is
// skipped.
PictureSizes parsePictureSizes(const std::string& text);

// The recorded size of `name` in the current asset directory (the manifest is read once per
// directory). False, with the arguments untouched, when the manifest is absent or has no line
// for it.
bool knownPictureSize(const std::string& name, int& width, int& height);

}  // namespace pn
