/*
 * Keeps the kiosk flag and hands each set value to the applier; one registered later is not told
 * the current value.
 */
#include "engine/window_mode.h"

#include <utility>

namespace pn {

namespace {
bool kiosk = false;
std::function<void(bool)>& applier() {
    static std::function<void(bool)> f;
    return f;
}
}  // namespace

bool kioskMode() {
    return kiosk;
}

void setKioskMode(bool on) {
    kiosk = on;
    if (applier()) applier()(on);
}

void setKioskApplier(std::function<void(bool)> apply) {
    applier() = std::move(apply);
}

}  // namespace pn
