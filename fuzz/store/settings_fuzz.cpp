// libFuzzer target: the settings store's file, as the store reads it at start.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, bool> values;
    pn::UserDefault::parse(std::string(reinterpret_cast<const char*>(data), size), values);
    return 0;
}
