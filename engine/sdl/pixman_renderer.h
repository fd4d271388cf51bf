// The software renderer: composites the frame with pixman into an image in memory (headless runs,
// and window builds on a machine without a graphics card, which copy the frame to the window).
//
// Textures are drawn from the texture's own pixels, premultiplied ARGB as the workers decoded them
// (one copy, shared with the texture, which a poke reads). Each quad of two triangles is drawn with one
// composite:
// - an upright quad at its texture's size: a plain copy;
// - an upright quad drawn at another size (or mirrored): when the same part of the same texture was
//   drawn at the same size in the frames before, from a copy scaled once with a box filter and kept
//   while it is used (so a sprite whose scale holds still costs a plain copy); otherwise through a
//   scaling transform with bilinear filtering;
// - a turned quad (skeleton attachments, turned sprites): through its affine transform, nearest
//   texel, clipped to the quad's part of the texture; shrunk, from a box-filtered copy of that part at
//   the size shown when that size holds still (a bone that turns but keeps its scale);
// anything else triangle by triangle. A quad's colour multiplies the texture (opacity as a mask,
// a tint by two passes). Blend modes: alpha (over), additive (add), multiply.
//
// Copies are scaled on the worker threads; a frame drawn at once (windows, --draw-every-frame) uses
// the scaling transform until its copy is ready, a frame that is read waits for it.
//
// Frames are recorded (a command list) and rasterised in bands of rows side by side on the worker
// threads and this one (engine/workers.h), each band by every command clipped to its rows, none
// reading or writing another's: the pixels are the same for any number of bands. A window's frame
// is rasterised at its end; a deferred frame (headless runs) only when someone reads it. Which quads
// hold still is decided as they are recorded, so a frame's pixels do not depend on which earlier
// frames were read. Offscreen targets are drawn at once, on the calling thread.
//
// Frame mapping: see backend_renderer.h.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <future>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backend_renderer.h"

namespace pn {

class PixmanRenderer : public BackendRenderer {
  public:
    // Rows of the frame a band has at the least; turned quads over this many pixels are drawn by
    // strips of this many rows.
    static constexpr int kBandRows = 64;
    static constexpr int kStripRows = 4;
    static constexpr int kStripMinArea = 64 * 64;
    // Particles (many quads of one batch, each showing the whole of a small texture, turned) are
    // drawn from copies turned ahead, one for each size (by twos) and step of turn (kTurnSteps a full
    // turn), made once and kept while they are used, within a budget of memory: an upright composite
    // instead of a turned one.
    static constexpr int kTurnSteps = 64;
    static constexpr int kTurnedAheadTextureSide = 128;
    // Copies turned ahead at the moment (tests).
    size_t turnedAheadCopies() const;
    struct Options {
        bool deferFrames = false;
        // Draw upright quads whose size holds still from copies scaled once.
        bool scaledCopies = true;
        // The design space mapped onto the frame (each axis on its own).
        Size designSize{640, 1136};
        // See Renderer::waitsForPictures (windows: false).
        bool waitForPictures = true;
    };
    PixmanRenderer(int w, int h, Options options);
    ~PixmanRenderer() override;

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, BlendFunc blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    Image readPixels() override;
    bool beginOffscreen(int w, int h, Color4B clear) override;
    Image endOffscreen() override;
    void prepare(const Texture* texture) override { upload(texture); }
    PixelLayout pixelLayout() const override { return {true, false}; }
    bool waitsForPictures() const override { return opt_.waitForPictures; }

    // A new frame size; the next frame is drawn at it.
    void resize(int w, int h);
    int width() const { return width_; }
    int height() const { return height_; }
    // The last frame: premultiplied ARGB words (SDL_PIXELFORMAT_ARGB8888), `stride` bytes a row.
    // Rasterises a recorded frame first.
    const uint32_t* pixels();
    int stride() const;

    size_t uploadedTextures() const override { return textures_.size(); }
    uint64_t rasterisedFrames() const override { return rasterised_; }
    void release(void* handle) override;
    // Scaled copies currently kept.
    size_t scaledCopies() const;
    // The rows of the frame drawn anew since the last call (h 0 when none): a window copies only
    // those to the screen. A band whose commands are the same as in the frame before (the same
    // pictures, places, colours and clips) is not drawn again: the frame still holds its pixels.
    SDL_Rect takeChangedRows();
    // Bands drawn anew since the renderer was made (tests).
    uint64_t bandsDrawn() const { return bandsDrawn_; }

  private:
    struct Tex {
        pixman_image_t* image = nullptr;
        int w = 0, h = 0;
        std::shared_ptr<const Pixels> pixels;  // what `image` shows, shared with the texture
        uint64_t serial = 0;                   // never the same for two uploads
    };
    // One upright part of a texture drawn at one size and mirroring.
    struct CopyKey {
        const Tex* tex;
        int sx, sy, sw, sh, dw, dh, flip;
        int angle = 0;  // a turned-ahead copy's step of turn (kTurnSteps a full turn)
        bool operator==(const CopyKey&) const = default;
    };
    struct CopyKeyHash {
        size_t operator()(const CopyKey& k) const;
    };
    struct Copy {
        CopyKey key{};
        uint64_t seen = 0;  // the last frame that drew it
        int streak = 0;     // frames in a row before that one that drew it too
        pixman_image_t* image = nullptr;
        // Being scaled on a worker: the result, and the texture image it reads (held until then).
        std::future<pixman_image_t*> pending;
        pixman_image_t* source = nullptr;
    };
    struct Command {
        enum class Kind { Triangles, PushClip, PopClip } kind;
        Tex* tex = nullptr;
        pixman_op_t op = PIXMAN_OP_OVER;
        size_t first = 0;  // into the vertices and (first / 6) the copy slots
        int count = 0;
        SDL_Rect clip{};
        SDL_Rect bounds{};  // the pixels its triangles may touch
    };
    // What a quad is drawn from besides its texture: a kept copy of its part at the size shown, or
    // (turned ahead) that part already turned and scaled, drawn upright at the quad's centre.
    struct Scaled {
        pixman_image_t* image = nullptr;
        bool turnedAhead = false;
    };
    // Where a draw goes: an image and the rectangle of it that may be read and written (a band of
    // the frame within the clip).
    struct Dest {
        pixman_image_t* image;
        SDL_Rect limit;
    };
    struct Target {
        pixman_image_t* image = nullptr;
        PixelMapping map;
        std::vector<SDL_Rect> clips;
    };

    Tex* upload(const Texture* t);
    bool recording() const { return !offscreen_.image && frameOpen_; }
    // For each whole quad of `v`: the kept copy to draw it from, or null.
    void findCopies(Tex* tex, const SDL_Vertex* v, int count, Copy** out);
    // Draws triangles (quads where it can) with, for each quad, the scaled copy to draw it from.
    // Safe on several threads at once for destinations whose limits do not overlap.
    static void draw(const Dest& dst, Tex* tex, pixman_op_t op, const SDL_Vertex* v, int count,
                     const Scaled* scaled);
    static bool drawQuad(const Dest& dst, Tex* tex, pixman_op_t op, const SDL_Vertex* q,
                         const Scaled& scaled);
    static void drawRect(const Dest& dst, Tex* tex, pixman_op_t op, const RectCopy& rc,
                         pixman_image_t* scaled);
    static void drawTriangle(const Dest& dst, Tex* tex, pixman_op_t op, const SDL_Vertex* t);
    // Clips `dst` to the rows of a large turned quad, strip by strip; false (nothing clipped) for a
    // small one.
    static bool turnedStrips(const SDL_Vertex* q, const SDL_Rect& box, pixman_image_t* dst);
    // Draws the recorded frame, in bands of rows side by side on the workers.
    void rasterise();
    // The image of a kept copy (starts scaling it; waits for it when `wait`).
    Scaled resolve(Copy* c, bool wait);
    void dropGraveyard();
    void sweepCopies();
    // The copy to draw from: starts scaling it on a worker if that has not begun; waits for it
    // when `wait` (a frame being read), otherwise null until it is done.
    pixman_image_t* copyImage(Copy* copy, Tex* tex, const SDL_Rect& part, int dw, int dh, int flip,
                              bool wait);
    static void freeCopy(Copy& c);
    // Frees a copy and counts its memory out.
    void forget(Copy& c);
    static Image toImage(pixman_image_t* img);

    Options opt_;
    int width_ = 0, height_ = 0;
    pixman_image_t* frame_ = nullptr;
    PixelMapping map_;
    std::vector<SDL_Rect> clips_;
    std::unordered_set<Tex*> textures_;
    std::unordered_map<CopyKey, Copy, CopyKeyHash> copies_;
    size_t aheadBytes_ = 0;  // memory of the copies turned ahead
    uint64_t frameNo_ = 0;
    std::vector<SDL_Vertex> scratch_;
    std::vector<Copy*> scratchCopies_;

    // Deferred frames.
    bool frameOpen_ = false;
    bool frameDrawn_ = true;
    Color4B clearColor_{0, 0, 0, 255};
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> recorded_;
    std::vector<Copy*> recordedCopies_;
    std::vector<Scaled> resolved_;  // the images of recordedCopies_, while rasterising
    std::vector<Tex*> graveyard_;   // released while a recorded frame may still use them
    uint64_t rasterised_ = 0;
    // Each band's commands in the frame last rasterised, hashed (0: not known, drawn anew).
    std::vector<uint64_t> bandHashes_;
    int changedTop_ = 0, changedBottom_ = 0;  // rows drawn since takeChangedRows()
    uint64_t nextSerial_ = 1, bandsDrawn_ = 0;
    // Calls fn(command, limit) for each triangle command of the recorded frame that reaches `band`,
    // with the part of the band its clips leave it.
    template <typename Fn>
    void forEachInBand(const SDL_Rect& band, Fn&& fn) const;
    uint64_t bandHash(const SDL_Rect& band) const;

    Target offscreen_;
};

}  // namespace pn
