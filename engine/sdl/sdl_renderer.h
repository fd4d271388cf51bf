// The one renderer of window builds and headless runs: SDL_Renderer with SDL_RenderGeometry.
//
// Frame mapping: design point (x, y) goes to pixel (x * W / designW, (designH - y) * H / designH) of a
// W x H target, each axis on its own (exact fit). Offscreen targets map one design point to one pixel:
// (x, h - y) in a w x h image.
//
// Textures are uploaded on first use from Texture::image() (straight alpha RGBA) and cached in the
// texture's gpuHandle, tagged with this renderer's id; they are freed when the texture dies (release
// hook) or, at the latest, with the renderer. Batches that fall wholly outside the target are
// skipped before any upload. Two triangles that make an axis-aligned rectangle of one colour are
// drawn as a texture copy (SDL's software renderer copies rectangles far faster than it fills
// triangles); everything else goes through SDL_RenderGeometry.
//
// Deferred frames (headless runs): a frame is recorded, not drawn, and rasterised only when someone
// reads it (readPixels); a frame nobody reads costs no pixels. Offscreen drawing is always
// immediate.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/render.h"

namespace pn {

class SdlRenderer : public Renderer {
  public:
    struct Options {
        // Draw each frame into a texture that present() copies to the window, so readPixels() still
        // has the frame after it was shown (window builds). Otherwise the renderer's own target (a
        // software surface) holds the frame.
        bool keepFrame = false;
        bool smoothScaling = false;
        bool deferFrames = false;
    };
    SdlRenderer(SDL_Renderer* r, Options options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, BlendFunc blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    Image readPixels() override;
    bool beginOffscreen(int w, int h, Color4B clear) override;
    Image endOffscreen() override;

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
    uint64_t id() const { return id_; }
    // Textures currently uploaded by this renderer.
    size_t uploadedTextures() const { return uploaded_.size(); }
    // Deferred frames: how many were rasterised (for tests and the benchmark).
    uint64_t rasterisedFrames() const { return rasterised_; }

    // Frees one uploaded copy (the texture release hook calls it).
    void release(SDL_Texture* t);
    static SDL_BlendMode blendModeFor(BlendFunc b);

  private:
    struct Mapping {
        float top = 1136, sx = 1, sy = 1;  // pixel = (x * sx, (top - y) * sy)
        int w = 0, h = 0;
    };
    struct Saved {
        SDL_Texture* target = nullptr;
        Mapping map;
        std::vector<SDL_Rect> clips;
    };
    // A recorded call of a deferred frame.
    struct Command {
        enum class Kind { Triangles, PushClip, PopClip } kind;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        int texW = 0, texH = 0;
        size_t first = 0;
        int count = 0;
        SDL_Rect clip{};
    };

    SDL_Texture* upload(const Texture* t);
    void frameMapping();
    void applyClip();
    void clearTarget(Color4B c);
    SDL_Rect clipRect(const Rect& design) const;
    void pushPixelClip(const SDL_Rect& r);
    // Draws converted vertices now: rectangles as copies, the rest as geometry.
    void drawNow(SDL_Texture* t, int texW, int texH, const SDL_Vertex* v, int count, SDL_BlendMode mode);
    void copyRect(SDL_Texture* t, int texW, int texH, const SDL_Vertex* quad);
    bool recording() const { return opt_.deferFrames && !offscreen_ && frameOpen_; }
    // Rasterises the recorded frame if it has not been.
    void rasterise();
    void dropGraveyard();

    SDL_Renderer* r_;
    Options opt_;
    uint64_t id_;
    int width_ = 0, height_ = 0;
    SDL_Rect view_{0, 0, 0, 0};     // empty: the whole output
    SDL_Texture* frame_ = nullptr;  // keepFrame: the frame being drawn / last drawn
    Mapping map_;
    std::vector<SDL_Rect> clips_;  // pixel rects, each already intersected with the one below
    std::unordered_set<SDL_Texture*> uploaded_;
    std::vector<SDL_Vertex> scratch_;  // immediate batches
    std::vector<uint8_t> staging_;     // pixels being uploaded

    // Deferred frames.
    bool frameOpen_ = false;  // between beginFrame and the next beginFrame
    bool frameDrawn_ = true;  // the recorded frame is on the target
    Color4B clearColor_{0, 0, 0, 255};
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> recorded_;
    std::vector<SDL_Texture*> graveyard_;  // released while a recorded frame may still use them
    uint64_t rasterised_ = 0;

    SDL_Texture* offscreen_ = nullptr;
    Saved saved_;
};

}  // namespace pn
