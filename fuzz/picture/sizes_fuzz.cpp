// libFuzzer target: the asset pipeline's manifest of picture sizes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/picture_sizes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto sizes = pn::parsePictureSizes(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& [name, wh] : sizes)
        if (wh.first < 1 || wh.second < 1 || wh.first > 8192 || wh.second > 8192) __builtin_trap();
    return 0;
}
