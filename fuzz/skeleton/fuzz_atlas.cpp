// libFuzzer target: the atlas text loader, and a skeleton resolving regions against it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/skeleton/skeleton.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pn::setLogToStderr(false);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto atlas = pn::skel::Atlas::load(text, "fuzz.atlas");
    if (!atlas) return 0;
    for (const auto& r : atlas->regions()) (void)atlas->findRegion(r.name);
    if (atlas->regions().empty()) return 0;
    // One slot showing the first region, drawn without touching the texture cache.
    std::string json =
        R"({"bones":[{"name":"b","rotation":30}],"slots":[{"name":"s","bone":"b","attachment":"x"}],
        "skins":{"default":{"s":{"x":{"width":10,"height":20,"path":)";
    std::string name;
    for (char c : atlas->regions()[0].name)
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) name += c;
    json += "\"" + name + "\"}}}}}";
    auto skeleton = pn::skel::SkeletonData::loadJson(json, "fuzz.json", atlas);
    if (!skeleton) return 0;
    pn::skel::Skeleton sk(skeleton);
    (void)sk.bounds();
    return 0;
}
