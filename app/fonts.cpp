/*
 * Builds the font table on the first call and returns that same object by reference afterwards; a
 * row holds the requested name, the free font and its system path.
 */
#include "app/fonts.h"

namespace pn {

const FontTable& gameFonts() {
    static const FontTable fonts = {
        {"MyriadPro-Regular.otf", "Comfortaa-Bold.ttf",
         "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
        {"Marker_Felt.ttf", "ComicNeue-Bold.otf", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"},
        {"digital-7 (italic).ttf", "DSEG7Classic-BoldItalic.ttf",
         "/usr/share/fonts/truetype/dseg/DSEG7Classic-BoldItalic.ttf"},
    };
    return fonts;
}

}  // namespace pn
