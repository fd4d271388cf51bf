// The drawing interface the scene graph talks to. Geometry arrives in design points of the window
// (origin bottom left, y up); a backend maps them to its pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/texture.h"

namespace pn {

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;
    // `count` vertices, three per triangle. A null texture draws flat vertex colours.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int count,
                               BlendFunc blend) = 0;
    // Clip to a rectangle in design points (nested clips intersect).
    virtual void pushClip(const Rect& rect) = 0;
    virtual void popClip() = 0;
    // The last finished frame as an image of the render target's pixel size (top row first).
    virtual Image readPixels() = 0;
    // Renders into an offscreen image of w x h pixels instead of the window until endOffscreen().
    virtual bool beginOffscreen(int w, int h, Color4B clear) = 0;
    virtual Image endOffscreen() = 0;
    // Makes this renderer's copy of a texture now, so that its first frame on screen need not (the
    // director calls it for the scene a fade is bringing in). A texture still being decoded is left.
    virtual void prepare(const Texture* texture) { (void)texture; }
    // How this renderer wants textures' pixels (the texture cache decodes pictures into it).
    virtual PixelLayout pixelLayout() const { return {}; }
    // False for a window's renderer: a scene whose pictures are still being decoded is not shown
    // yet, the last picture stays on screen instead (a few frames at most, see Director). A
    // headless run's renderer waits for the decodes, so its frames never depend on thread timing.
    virtual bool waitsForPictures() const { return true; }
};

// Turns text into an image (straight alpha). Fonts are asked for by the names the game uses.
struct TextStyle {
    std::string font;
    float size = 24;
    Color4B color{255, 255, 255, 255};
    Color4B outlineColor{0, 0, 0, 255};
    int outline = 0;
    bool bold = false;
};

// The fonts a game asks for by name, each mapped to a font file of the asset directory and to where
// the system keeps the same font (runs without built assets). The first entry is the default font.
struct FontMapping {
    std::string requested;
    std::string shipped;
    std::string system;
};
using FontTable = std::vector<FontMapping>;

class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;
    virtual Image render(const std::string& text, const TextStyle& style) = 0;
};

// The rasteriser labels use (set by the platform; null draws no text).
void setTextRasterizer(TextRasterizer* t);
TextRasterizer* textRasterizer();

}  // namespace pn
