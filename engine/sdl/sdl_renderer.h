// The renderer of window builds with a graphics card: SDL_Renderer with SDL_RenderGeometry. (Headless
// runs and windows without a card draw with the software compositor, pixman_renderer.h; this one on a
// software target is what the benchmarks compare it with.)
//
// Frame mapping: see backend_renderer.h.
//
// Textures are uploaded on first use from Texture::pixels() (straight ARGB8888, as the workers
// decoded them), after which the texture drops its pixels and keeps their alpha mask; the upload is cached in
// the texture's gpuHandle, tagged with this renderer's id, and freed when the texture dies or, at the latest,
// with the renderer. Batches that fall wholly outside the target are skipped before any upload. Two triangles
// that make an axis-aligned rectangle of one colour are drawn as a texture copy (SDL's software renderer
// copies rectangles far faster than it fills triangles); everything else goes through SDL_RenderGeometry.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "backend_renderer.h"

namespace pn {

class SdlRenderer : public BackendRenderer {
  public:
    struct Options {
        // Draw each frame into a texture that present() copies to the window, so readPixels() still
        // has the frame after it was shown (window builds). Otherwise the renderer's own target (a
        // software surface) holds the frame.
        bool keepFrame = false;
        bool smoothScaling = false;
        // The design space mapped onto the target (each axis on its own).
        Size designSize{640, 1136};
        // See Renderer::waitsForPictures (windows: false).
        bool waitForPictures = true;
    };
    SdlRenderer(SDL_Renderer* r, Options options);
    ~SdlRenderer() override;

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, BlendFunc blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    Image readPixels() override;
    bool beginOffscreen(int w, int h, Color4B clear) override;
    Image endOffscreen() override;
    void prepare(const Texture* texture) override { upload(texture); }
    PixelLayout pixelLayout() const override { return {false, true}; }
    bool waitsForPictures() const override { return opt_.waitForPictures; }

    // Window builds: copies the last frame to the window and shows it.
    void present();
    // The output changed size (window resized); the next frame is drawn at the new size.
    void resize();
    // Window builds: the frame is shown in `view` (pixels of the window; the rest of the window is
    // black) and is that size. Without a view the frame fills the output. Only a renderer that keeps
    // its frame in a texture can show it in a part of the window.
    void setView(const SDL_Rect& view);
    bool keepsFrame() const { return opt_.keepFrame; }
    int width() const { return width_; }
    int height() const { return height_; }
    size_t uploadedTextures() const override { return uploaded_.size(); }
    uint64_t rasterisedFrames() const override { return frames_; }
    void release(void* handle) override;

    static SDL_BlendMode blendModeFor(BlendFunc b);

  private:
    struct Saved {
        SDL_Texture* target = nullptr;
        PixelMapping map;
        std::vector<SDL_Rect> clips;
    };

    SDL_Texture* upload(const Texture* t);
    void applyClip();
    void clearTarget(Color4B c);
    // Draws converted vertices: rectangles as copies, the rest as geometry.
    void drawNow(SDL_Texture* t, int texW, int texH, const SDL_Vertex* v, int count, SDL_BlendMode mode);

    SDL_Renderer* r_;
    Options opt_;
    int width_ = 0, height_ = 0;
    SDL_Rect view_{0, 0, 0, 0};     // empty: the whole output
    SDL_Texture* frame_ = nullptr;  // keepFrame: the frame being drawn / last drawn
    PixelMapping map_;
    std::vector<SDL_Rect> clips_;  // pixel rects, each already intersected with the one below
    std::unordered_set<SDL_Texture*> uploaded_;
    std::vector<SDL_Vertex> scratch_;
    uint64_t frames_ = 0;

    SDL_Texture* offscreen_ = nullptr;
    Saved saved_;
};

}  // namespace pn
