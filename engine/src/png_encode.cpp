/*
 * Turns 8-bit RGBA pixels into PNG bytes in memory with libpng's simplified API, called twice:
 * first without a buffer to learn the size, then into a string of that size.
 */
#include "engine/png_encode.h"

#include <png.h>

#include <cstring>

namespace pn {

bool encodePng(int w, int h, const uint8_t* rgba, std::string& out, std::string& why) {
    out.clear();
    if (w <= 0 || h <= 0 || !rgba) {
        why = "no picture to write";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(w);
    png.height = png_uint_32(h);
    png.format = PNG_FORMAT_RGBA;
    // First the size the file will take, then the file.
    png_alloc_size_t size = 0;
    bool ok = png_image_write_to_memory(&png, nullptr, &size, 0, rgba, 0, nullptr) && size > 0;
    if (ok) {
        out.resize(size);
        ok = png_image_write_to_memory(&png, out.data(), &size, 0, rgba, 0, nullptr) != 0;
    }
    if (!ok) {
        why = png.message[0] ? png.message : "the picture cannot be encoded";
        out.clear();
    } else {
        // The second call leaves the number of bytes written in size, so the string ends where the
        // file does.
        out.resize(size);
    }
    png_image_free(&png);
    return ok;
}

}  // namespace pn
