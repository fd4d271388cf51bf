// A line (or lines) of text drawn from a font file: text colour, optional outline and bold. The text is
// rasterised by the platform's TextRasterizer into one image and drawn as a textured quad; the node
// is anchored at its centre and its content size is the image's size (0 x 0 while there is no text
// or no rasteriser).
//
// Changing the text, font, size, outline or bold rasterises again at once, so the size is right
// straight away; changing only the text colour rasterises at the next draw. Setting the same value
// again does nothing. Lines are centred whatever the alignment; dimensions and line widths are not
// used. The node's colour and opacity tint the text as they do a sprite's image.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace pn {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    int outlineSize = 0;
    bool bold = false;

    TTFConfig() = default;
    TTFConfig(std::string file, float size = 12, int outline = 0, bool bold_ = false)
        : fontFilePath(std::move(file)), fontSize(size), outlineSize(outline), bold(bold_) {}
};

class Label : public Node {
  public:
    Label();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // Width <= 0 keeps the current width (1 if there was no outline).
    void enableOutline(const Color4B& color, int width = -1);
    void disableOutline();
    void enableBold();
    void setAlignment(TextHAlignment h) { hAlign_ = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        hAlign_ = h;
        vAlign_ = v;
    }
    void setHorizontalAlignment(TextHAlignment h) { hAlign_ = h; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // The style handed to the rasteriser.
    TextStyle textStyle() const;
    // The rasterised text, brought up to date (null while there is nothing to show).
    const TexturePtr& getTexture();

    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "Label"; }
    void dumpExtra(nlohmann::json& out) const override;

  private:
    void rasterize();

    std::string text_;
    TTFConfig config_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    TexturePtr texture_;
    bool dirty_ = true;
};

}  // namespace pn
