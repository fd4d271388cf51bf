#include "engine/sound_lengths.h"

#include "manifest.h"

namespace pn {

bool knownSoundLength(const std::string& name, float& seconds) {
    const auto& entries = manifest::ofAssetDir(kSoundLengthsFile, 1, 1, 3600 * 1000);
    auto it = entries.find(name);
    if (it == entries.end()) return false;
    seconds = float(it->second[0]) / 1000.0f;
    return true;
}

}  // namespace pn
