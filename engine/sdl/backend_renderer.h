// What the two renderers of the SDL back end share: the SDL renderer (window builds with a graphics
// card) and the software compositor (headless runs, and windows without one).
//
// - Each renderer has an id; a texture it uploaded carries that id and a handle, and when the texture
//   dies the renderer with that id frees its copy (Texture's release hook, dispatched here).
// - Geometry arrives in design points and is mapped to the target's pixels, each axis on its own:
//   pixel = (x * W / designW, (designH - y) * H / designH); an offscreen target maps one point to one
//   pixel.
// - Quad analysis: two triangles that fill an axis-aligned rectangle with one colour and show an
//   axis-aligned part of the texture are a rectangle copy.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "engine/render.h"

namespace pn {

class BackendRenderer : public Renderer {
  public:
    BackendRenderer();
    ~BackendRenderer() override;
    BackendRenderer(const BackendRenderer&) = delete;
    BackendRenderer& operator=(const BackendRenderer&) = delete;

    uint64_t id() const { return id_; }
    // Textures this renderer holds a copy of.
    virtual size_t uploadedTextures() const = 0;
    // Frames drawn into pixels (a deferred renderer draws only the frames that are read).
    virtual uint64_t rasterisedFrames() const = 0;
    // Frees the copy behind `handle` (the texture that owned it died).
    virtual void release(void* handle) = 0;

  private:
    uint64_t id_;
};

// Design points to pixels.
struct PixelMapping {
    float top = 1136, sx = 1, sy = 1;  // pixel = (x * sx, (top - y) * sy)
    int w = 0, h = 0;
    static PixelMapping frame(int w, int h, Size design);
    static PixelMapping offscreen(int w, int h) { return PixelMapping{float(h), 1, 1, w, h}; }
    // The pixel rectangle of a rectangle in design points (rounded to the nearest pixel edges).
    SDL_Rect clip(const Rect& design) const;
};

// The smallest axis-aligned box around vertex positions (or texture coordinates).
struct Bounds {
    float x0, y0, x1, y1;
    static Bounds of(const SDL_Vertex* v, int n, SDL_FPoint SDL_Vertex::*field = &SDL_Vertex::position);
    // Nothing of it shows on a w x h target: wholly outside it, or no area (a sprite at scale 0, a
    // popup before it grows), so there is nothing to draw and no picture to wait for.
    bool drawsNothingOn(int w, int h) const {
        return x1 <= x0 || y1 <= y0 || x1 < 0 || y1 < 0 || x0 > w || y0 > h;
    }
};

// Design-point vertices to pixel vertices; false when a position is not finite (or absurdly far).
bool toPixels(const Vertex* v, int count, const PixelMapping& map, SDL_Vertex* out);

// A rectangle copy: `src` of the texture (in texels) into `dst` (pixels), mirrored as `flip` says,
// multiplied by `color`.
struct RectCopy {
    SDL_Rect src{}, dst{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};
};

// Six vertices whose positions are the corners of an axis-aligned rectangle.
bool isAxisAlignedRect(const SDL_Vertex* q);
// Six vertices that make a rectangle copy of a texW x texH texture.
bool asRectCopy(const SDL_Vertex* q, int texW, int texH, RectCopy& out);
// The intersection (empty, at a's corner, when they do not meet).
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace pn
