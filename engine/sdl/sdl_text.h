// Text through SDL2_ttf, and the table of fonts: the game asks for fonts by names we do not ship;
// each maps to a free font that the asset build copies into the asset directory.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "engine/render.h"

namespace pn {

struct FontMapping {
    const char* requested;  // the name the game asks for
    const char* shipped;    // the file in the asset directory
    const char* system;     // the same font where Debian installs it (runs without built assets)
};

// The mapping for a requested font (directories ignored); unknown names get the default font's.
const FontMapping& fontMappingFor(const std::string& requested);
// The file to open for a requested font: the mapped font from the assets, else its system copy, else
// any system sans; a name outside the table is opened as it is when the assets have it, else it gets
// the default font. "" if no font file exists at all.
std::string fontFileFor(const std::string& requested);

class SdlText : public TextRasterizer {
  public:
    SdlText();
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Lines split at '\n' and centred. Straight alpha; an outline of width w grows the image by 2w
    // each way. Empty text (or no usable font) gives an empty image.
    Image render(const std::string& text, const TextStyle& style) override;
    size_t openFonts() const { return fonts_.size(); }

  private:
    TTF_Font* font(const std::string& file, int size);

    bool ok_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // null: the file failed to open
};

}  // namespace pn
