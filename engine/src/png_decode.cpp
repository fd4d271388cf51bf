#include "engine/png_decode.h"

#include <png.h>

#include <cstring>

#include "engine/texture.h"

namespace pn {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Frees what libpng holds for the image on every way out.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

}  // namespace

bool decodePng(const uint8_t* data, size_t size, Image& out, std::string& why) {
    out = Image();
    if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        why = "not a PNG file";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        why = image.message[0] ? image.message : "damaged PNG header";
        return false;
    }
    const uint64_t pixels = uint64_t(image.width) * image.height;
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
        image.height > kMaxPictureSide || pixels > kMaxPicturePixels) {
        why = "size " + std::to_string(image.width) + " x " + std::to_string(image.height) + " is too large";
        return false;
    }
    // Sixteen-bit files from drawing tools carry sRGB values, as eight-bit ones do.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(size_t(pixels) * 4);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        why = image.message[0] ? image.message : "damaged PNG data";
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace pn
