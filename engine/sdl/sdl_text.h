// Text through SDL2_ttf, with the game's table of fonts: the game asks for fonts by names it does not
// ship; each maps to a free font that the asset build copies into the asset directory.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "engine/render.h"

namespace pn {

// The mapping for a requested font (directories ignored); unknown names get the default font's (an
// empty mapping when the table is empty).
const FontMapping& fontMappingFor(const FontTable& fonts, const std::string& requested);
// The file to open for a requested font: the mapped font from the assets, else its system copy, else
// any system sans; a name outside the table is opened as it is when the assets have it, else it gets
// the default font. "" if no font file exists at all.
std::string fontFileFor(const FontTable& fonts, const std::string& requested);

class SdlText : public TextRasterizer {
  public:
    explicit SdlText(FontTable fonts = {});
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Lines split at '\n' and centred. Straight alpha; an outline of width w grows the image by 2w
    // each way. Empty text (or no usable font) gives an empty image.
    Image render(const std::string& text, const TextStyle& style) override;
    size_t openFonts() const { return fonts_.size(); }

  private:
    TTF_Font* font(const std::string& file, int size);

    FontTable table_;
    bool ok_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // null: the file failed to open
};

}  // namespace pn
