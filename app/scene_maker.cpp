/*
 * Keeps the one installed maker function and passes scene names to it, giving null until one is
 * installed.
 */
#include "app/scene_maker.h"

namespace scene_maker {

namespace {
Maker& installed() {
    static Maker maker = nullptr;
    return maker;
}
}  // namespace

void install(Maker maker) {
    installed() = maker;
}

pn::Scene* make(const std::string& className) {
    return installed() ? installed()(className) : nullptr;
}

}  // namespace scene_maker
