#include "engine/png_decode.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/texture.h"

namespace pn {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The chunks a picture needs: the critical ones and those that change its pixels. Text, colour
// profiles and the rest are left out before libpng sees them, so a chunk that claims gigabytes,
// or compressed text that inflates to them, costs nothing.
bool needed(const uint8_t* type) {
    static const char* const kinds[] = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS",
                                        "gAMA", "sRGB", "cHRM", "sBIT"};
    for (const char* k : kinds)
        if (std::memcmp(type, k, 4) == 0) return true;
    return false;
}

// Copies the signature and the needed chunks; false when a chunk runs past the end of the data.
bool keepNeededChunks(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    out.assign(data, data + 8);
    size_t at = 8;
    while (at < size) {
        if (size - at < 12) return false;
        const uint32_t length = bigEndian(data + at);
        if (length > size - at - 12) return false;
        const size_t whole = 12 + size_t(length);
        if (needed(data + at + 4)) out.insert(out.end(), data + at, data + at + whole);
        const bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
        at += whole;
        if (end) break;  // what follows the end is no part of the picture
    }
    return true;
}

// Frees what libpng holds for the image on every way out.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

}  // namespace

bool hasPngSignature(const uint8_t* data, size_t size) {
    return data && size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool pngHeaderSize(const uint8_t* data, size_t size, uint32_t& w, uint32_t& h) {
    if (size < 24 || !hasPngSignature(data, size) || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    w = bigEndian(data + 16);
    h = bigEndian(data + 20);
    return true;
}

namespace {

// Reads the picture into `into(width, height)`, a buffer of width * height * 4 bytes, as `format`.
template <class Into>
bool decodeInto(const uint8_t* data, size_t size, uint32_t format, Into into, std::string& why) {
    if (!hasPngSignature(data, size)) {
        why = "not a PNG file";
        return false;
    }
    std::vector<uint8_t> png;
    if (!keepNeededChunks(data, size, png)) {
        why = "a chunk runs past the end of the file";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        why = image.message[0] ? image.message : "damaged PNG header";
        return false;
    }
    const uint64_t pixels = uint64_t(image.width) * image.height;
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
        image.height > kMaxPictureSide || pixels > kMaxPicturePixels) {
        why = "size " + std::to_string(image.width) + " x " + std::to_string(image.height) + " is too large";
        return false;
    }
    // Deflate packs at most about 1032 bytes into one, and every row holds at least one bit a
    // pixel and its filter byte: a file too small for the size it claims is refused before its
    // pixels are allocated (a few bytes must not cost 64 MiB).
    const uint64_t leastRowBytes = (uint64_t(image.width) + 7) / 8 + 1;
    if (uint64_t(png.size()) * 1032 < uint64_t(image.height) * leastRowBytes) {
        why =
            "too little data for size " + std::to_string(image.width) + " x " + std::to_string(image.height);
        return false;
    }
    // Sixteen-bit files from drawing tools carry sRGB values, as eight-bit ones do.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = format;
    void* buffer = into(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, buffer, 0, nullptr)) {
        why = image.message[0] ? image.message : "damaged PNG data";
        return false;
    }
    return true;
}

}  // namespace

bool decodePng(const uint8_t* data, size_t size, Image& out, std::string& why) {
    out = Image();
    Image img;
    auto into = [&img](int w, int h) {
        img.width = w;
        img.height = h;
        img.rgba.resize(size_t(w) * h * 4);
        return img.rgba.data();
    };
    if (!decodeInto(data, size, PNG_FORMAT_RGBA, into, why)) return false;
    out = std::move(img);
    return true;
}

bool decodePng(const uint8_t* data, size_t size, Pixels& out, bool premultiply, std::string& why) {
    out = Pixels();
    Pixels px;
    auto into = [&px](int w, int h) {
        px.width = w;
        px.height = h;
        px.argb = std::unique_ptr<uint32_t[]>(new uint32_t[size_t(w) * h]);
        return px.argb.get();
    };
    // Bytes in memory order that make 0xAARRGGBB words on this machine.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const uint32_t format = PNG_FORMAT_BGRA;
#else
    const uint32_t format = PNG_FORMAT_ARGB;
#endif
    if (!decodeInto(data, size, format, into, why)) return false;
    px.premultiplied = false;
    if (premultiply) px.convert(true);
    out = std::move(px);
    return true;
}

}  // namespace pn
