// Decoded images and the texture cache. Decoding happens in the engine core (no SDL), so
// sizes and pixels are known in headless runs.
//
// A picture from a file is decoded on the worker pool (engine/workers.h) straight into the layout
// its renderer keeps (Pixels: 32-bit words, premultiplied for the software compositor), so the
// main thread never converts a picture: its size comes from the file's header at once (content
// sizes and boxes need it), its pixels when they are first asked for. The texture holds the one copy
// of them; a renderer that can draw from memory shares it, one that keeps its own copy elsewhere (a
// graphics card) lets the texture's go after its upload, and a poke then reads the alpha mask the
// decode made. mainThreadConversions() counts what the main thread still had to decode or convert.
//
// A large picture may be kept at a storage scale below 1 when it is drawn smaller than its size:
// its first draw (or, for a picture decoded before it is shown, a default) sets the scale, and a
// later draw that needs much more detail decodes it again, larger, on a worker (a window
// shows the smaller copy until then; a run that waits for pictures waits). width() and height()
// stay the picture's own size (one image pixel is one design point); storedWidth() and
// storedHeight() are the pixels' size, which a renderer draws from with normalised coordinates.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace pn {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom, straight alpha

    bool empty() const { return width <= 0 || height <= 0; }
    Color4B pixel(int x, int y) const;  // (0, 0) is the top-left pixel
    // Decodes a PNG from memory (engine/png_decode.h); an empty image, with the reason in `why`
    // when it is given, on failure.
    static Image decode(const uint8_t* data, size_t size, std::string* why = nullptr);
    static Image load(const std::string& path, std::string* why = nullptr);
    // Writes the picture as PNG (engine/png_encode.h) through Files::writeOutput: the old file stays
    // whole unless the new one is complete. False, with the reason in `why`, on any failure.
    bool savePng(const std::string& path, std::string* why = nullptr) const;
};

// How a renderer wants a texture's pixels.
struct PixelLayout {
    bool premultiplied = true;  // colour multiplied by alpha (else straight)
    bool alphaMask = false;     // also a mask of alpha, for a texture whose pixels go after upload
    bool operator==(const PixelLayout&) const = default;
};

// A texture's pixels: one word a pixel, 0xAARRGGBB in the machine's byte order (pixman's a8r8g8b8,
// SDL's ARGB8888), rows top to bottom, `width` words a row.
struct Pixels {
    int width = 0, height = 0;         // in pixels
    bool premultiplied = true;         // colour multiplied by alpha (else straight)
    std::unique_ptr<uint32_t[]> argb;  // width * height words

    // No pixels at all.
    bool empty() const { return width <= 0 || height <= 0 || !argb; }
    uint8_t alpha(int x, int y) const;  // 0 outside
    // The words of `image` (straight RGBA) in this layout.
    static Pixels from(const Image& image, bool premultiply);
    // Straight RGBA again.
    Image toImage() const;
    // The same pixels with colour premultiplied, or straight again.
    void convert(bool premultiply);
};

class Texture {
  public:
    // A texture made in memory (a label, a particle's embedded image, tests).
    Texture(std::string name, const Image& image, bool placeholder);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(float(width_), float(height_)); }
    // The pixels, for a renderer: waits for a decode still running; decodes the file again (on this
    // thread, counted) if they were let go.
    std::shared_ptr<const Pixels> pixels() const;
    // A straight RGBA copy of the pixels, for tools and tests (a conversion on the caller's thread).
    Image image() const;
    // The alpha (0..255) of the pixel at (x, y), (0, 0) top left: from the pixels or the alpha mask
    // in memory, never a new decode. 0 outside the picture.
    uint8_t alphaAt(int x, int y) const;
    // True when the file was missing or could not be decoded (a picture still being decoded, its
    // header good, counts as good until then).
    bool isPlaceholder() const;
    // A renderer made its own copy: the pixels go (the alpha mask stays) when they can be had again
    // from the file.
    void dropPixels();
    // Starts the decode of a picture that waits for one (see TextureCache): it is about to be
    // drawn (at the default storage scale).
    void want() const;
    // The same for a draw of `count` vertices (design points): sets the storage scale from the
    // size drawn, or asks for a larger copy when the one in memory is too small for it, and takes
    // a larger copy that is ready. Renderers call it before they read the pixels.
    void want(const Vertex* v, int count) const;
    // The size of the pixels in memory (the picture's size times its storage scale).
    int storedWidth() const;
    int storedHeight() const;
    // The storage scale of the pixels in memory (1 for anything small or made in memory).
    float storageScale() const { return storage_; }
    // The pixels can be had without waiting for a decode (false while a decode waits to start).
    bool pixelsReady() const {
        return !pending_.valid() ||
               (!task_ && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    }
    // The decoded pixels are in memory (false while decoding or after dropPixels()).
    bool hasPixels() const { return !pending_.valid() && pixels_ != nullptr; }

    // Owned by the renderer that uploaded the pixels; opaque to everything else.
    void* gpuHandle = nullptr;
    uint64_t gpuOwner = 0;
    // Called when a texture with a gpuHandle dies, so the owning renderer can free its copy.
    using ReleaseHook = void (*)(uint64_t owner, void* handle);
    static void setReleaseHook(ReleaseHook hook);

    // What a decode on a worker hands back.
    struct Decoded {
        std::shared_ptr<Pixels> pixels;  // null when the file could not be decoded
        std::vector<uint8_t> mask;       // alpha, width * height, when the layout asks for it
        std::string why;                 // the reason of a failure
        float scale = 1;                 // the storage scale of `pixels`
    };

  private:
    // A picture of `w` x `h` pixels from `path`, being decoded.
    Texture(std::string name, int w, int h, std::string path, PixelLayout layout);
    void settle() const;
    // Starts the decode waiting in task_ at storage scale `scale`.
    void start(float scale) const;
    // Takes a finished larger copy (or waits for it when the run waits for pictures).
    void takeLarger(bool wait) const;

    std::string name_;
    int width_ = 0, height_ = 0;
    std::string path_;  // "" for textures made in memory
    PixelLayout layout_;
    mutable std::shared_ptr<const Pixels> pixels_;
    mutable std::vector<uint8_t> mask_;
    mutable std::future<Decoded> pending_;
    mutable std::shared_ptr<std::packaged_task<Decoded()>> task_;  // the decode, until started
    mutable std::shared_ptr<std::atomic<float>> taskScale_;        // the scale task_ decodes at
    mutable float storage_ = 1;                                    // storage scale of pixels_/mask_
    mutable std::future<Decoded> larger_;                          // a larger copy on its way
    mutable float largerScale_ = 0;                                // its storage scale
    mutable bool placeholder_;
    friend class TextureCache;
};

using TexturePtr = std::shared_ptr<Texture>;

// Textures by file name, shared between scenes. A missing or undecodable file logs one line
// naming it and yields a magenta placeholder of the size the picture's header states, else the size
// the asset pipeline recorded for it (engine/picture_sizes.h), else 64 x 64.
//
// A picture's decode waits to start until it is about to be drawn (want(): a draw, a fade preparing
// its incoming scene) or until the director finds no scene leaving (startWaitingDecodes()), so a
// scene built while another still shows decodes first what its first frame draws, and its hidden
// pictures (popups, later frames) only once the old scene's pictures are gone: a scene change holds
// one scene's pictures and the first picture of the next, not both scenes.
class TextureCache {
  public:
    static TextureCache& instance();
    TexturePtr get(const std::string& file);
    // Adds a texture made in memory (e.g. a particle's embedded image) under a name.
    TexturePtr add(const std::string& name, const Image& image);
    bool has(const std::string& file) const { return cache_.count(file) != 0; }
    // Forgets every texture.
    void clear() { cache_.clear(); }
    // Forgets the textures nothing else holds (the director calls it when a scene has left, and
    // every two seconds for the pictures a running scene has switched away from). Pictures every
    // scene shares stay because something keeps them (the baby's, by the loaded skeleton data).
    void removeUnused();
    size_t size() const { return cache_.size(); }
    // Starts every decode still waiting (the director, once no scene is leaving).
    void startWaitingDecodes();
    // The layout new textures are decoded into (the director sets its renderer's).
    void setLayout(PixelLayout layout) { layout_ = layout; }
    PixelLayout layout() const { return layout_; }
    // Pictures the main thread had to decode or convert itself, since the program started: an odd
    // file decoded on the spot, pixels decoded again after they were let go, pixels converted to a
    // renderer's layout. Zero while every picture goes through the workers.
    static uint64_t mainThreadConversions();
    // Counts one (the renderers, for a conversion of their own).
    static void countConversion();
    // Frame pixels per design point (the director, each frame): storage scales are in frame pixels.
    void setPixelsPerPoint(float f) { pixelsPerPoint_ = f > 0 ? f : 1; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    // Whether draws wait for pictures (the director, from its renderer): then a larger copy is
    // waited for rather than shown when ready, so what a run draws never depends on thread timing.
    void setWaitsForPictures(bool w) { waits_ = w; }
    bool waitsForPictures() const { return waits_; }
    // The storage scale for a picture of `w` x `h` drawn at `scale` frame pixels a pixel: 1 for
    // small pictures (under 256 x 256 pixels) and for a draw at its size or larger, else the
    // scale drawn (so a picture that holds still is drawn pixel for pixel), but not under
    // kLeastStorageScale (a popup that grows from nothing is not decoded again at every step).
    static float storageScaleFor(int w, int h, float scale);
    static constexpr float kLeastStorageScale = 0.5f;
    // A draw up to this much larger than the pixels kept uses them (a tap's little bounce); one
    // larger still decodes the picture again at the scale drawn.
    static constexpr float kStorageSlack = 1.2f;
    // The scale, in design points a pixel, a picture decoded before it is drawn is kept at (the
    // game draws most pictures at 0.6); a larger draw decodes it again.
    static constexpr float kUndrawnScale = 0.6f;

  private:
    std::unordered_map<std::string, TexturePtr> cache_;
    std::vector<std::weak_ptr<Texture>> waiting_;  // decodes not started yet
    PixelLayout layout_;
    float pixelsPerPoint_ = 1;
    bool waits_ = true;
};

}  // namespace pn
