#include "engine/sound_lengths.h"

#include "engine/files.h"
#include "manifest.h"

namespace pn {

bool knownSoundLength(const std::string& name, float& seconds) {
    const auto& entries = manifest::ofAssetDir(kSoundLengthsFile, 1, 1, 3600 * 1000);
    // The sound the game plays: the language folder's, where it has one.
    const std::string& language = Files::instance().language();
    auto it = language.empty() ? entries.end() : entries.find(language + "/" + name);
    if (it == entries.end()) it = entries.find(name);
    if (it == entries.end()) return false;
    seconds = float(it->second[0]) / 1000.0f;
    return true;
}

}  // namespace pn
