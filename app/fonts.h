// The fonts the game asks for by name and the free fonts that stand for them.
#pragma once

#include "engine/render.h"

namespace pn {

// The first entry is the default font.
const FontTable& gameFonts();

}  // namespace pn
