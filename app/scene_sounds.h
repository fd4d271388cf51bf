// The sound effects each scene may play, by the class name of its layer: named to the audio engine
// when the scene is built, so they are decoded on the workers before the first tap needs one
// (engine/audio.h). A sound missing here still plays, decoded on the spot; the walkthroughs count
// such decodes and find none.
#pragma once

#include <string>
#include <vector>

// The effects of the scene whose layer has this class name (empty for an unknown name).
const std::vector<std::string>& sceneSounds(const std::string& className);

// The particle files the scene may burst during play: their pictures are asked for when the scene
// is built and held while it runs, so a burst at a tap waits for no decode.
const std::vector<std::string>& sceneParticles(const std::string& className);
