// The sound effects each scene may play, by the class name of its layer: named to the audio engine
// when the scene is built, so they are decoded on the workers before the first tap needs one
// (engine/audio.h). A sound missing here still plays, decoded on the spot; the walkthroughs count
// such decodes and find none.
#pragma once

#include <string>
#include <vector>

// The effects of the scene whose layer has this class name (empty for an unknown name).
const std::vector<std::string>& sceneSounds(const std::string& className);
