// libFuzzer target: the picture decoder, with every decoded pixel read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/png_decode.h"
#include "engine/texture.h"

// Where the pixel sum goes, so reading the pixels is not optimised away.
volatile unsigned g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pn::Image image;
    std::string why;
    if (!pn::decodePng(data, size, image, why)) return 0;
    if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) __builtin_trap();
    // Read every pixel, so a short buffer shows up under the address sanitizer.
    unsigned sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) sum += image.pixel(x, y).a;
    g_sink = sum;
    return 0;
}
