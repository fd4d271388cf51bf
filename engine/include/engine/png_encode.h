// The picture encoder: straight-alpha RGBA to PNG, by libpng (the library that decodes them too).
// Needs nothing but libpng, so the asset pipeline's tools build it in as well.
#pragma once

#include <cstdint>
#include <string>

namespace pn {

// Encodes a w x h picture of RGBA bytes (rows top to bottom, w * 4 bytes a row) as an 8-bit RGBA
// PNG into `out`; false, with libpng's reason in `why`, when it cannot (an empty picture among them).
bool encodePng(int w, int h, const uint8_t* rgba, std::string& out, std::string& why);

}  // namespace pn
