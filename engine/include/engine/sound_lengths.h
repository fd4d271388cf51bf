// The length of every sound the asset pipeline built, read from the small manifest it writes
// beside the assets ("sound-lengths.txt": one line a sound, its name from the asset directory
// ("de/Excellent.mp3" in a language folder) TAB milliseconds, as the game's decoder plays it, the
// encoder's delay and padding cut). For timing what follows a sound: one voice line after the
// other.
#pragma once

#include <string>

namespace pn {

inline constexpr const char* kSoundLengthsFile = "sound-lengths.txt";

// The recorded length of `name` in seconds in the current asset directory, the language folder's
// sound first, as the game plays it (the manifest is read once per directory; lines outside
// 1 ms .. 1 hour are skipped). False, with `seconds` untouched, when the manifest is absent or
// has no line for it.
bool knownSoundLength(const std::string& name, float& seconds);

}  // namespace pn
