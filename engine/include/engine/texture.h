// Decoded images and the texture cache. Decoding happens in the engine core (no SDL), so
// sizes and pixels are known in headless runs; a renderer uploads pixels lazily.
//
// A PNG picture is decoded on a small pool of worker threads: its size comes from the file's header
// at once (content sizes and boxes need it), its pixels when they are first asked for (a renderer's
// upload), so a scene that makes many sprites has them decoded side by side. Once a renderer holds its
// own copy, a picture's decoded pixels are dropped; asking for them again decodes the file again.
#pragma once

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

class Texture {
  public:
    // A texture made in memory.
    Texture(std::string name, Image image, bool placeholder);
    // A picture of `w` x `h` pixels decoded elsewhere: `pixels` gives the image, `path` is the file
    // to decode again after dropPixels().
    Texture(std::string name, int w, int h, std::shared_future<Image> pixels, std::string path);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(float(width_), float(height_)); }
    // The pixels: waits for a decode still running, decodes the file again if they were dropped.
    const Image& image() const;
    // True when the file was missing or could not be decoded (a picture still being decoded, its
    // header good, counts as good until then).
    bool isPlaceholder() const;
    // A renderer made its own copy: the decoded pixels go when they can be had again from the file.
    void dropPixels();
    // The pixels can be had without waiting for a decode.
    bool pixelsReady() const {
        return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // The decoded pixels are in memory (false while decoding or after dropPixels()).
    bool hasPixels() const { return !pending_.valid() && !image_.empty(); }

    // Owned by the renderer that uploaded the pixels; opaque to everything else.
    void* gpuHandle = nullptr;
    uint64_t gpuOwner = 0;
    // Called when a texture with a gpuHandle dies, so the owning renderer can free its copy.
    using ReleaseHook = void (*)(uint64_t owner, void* handle);
    static void setReleaseHook(ReleaseHook hook);

  private:
    void settle() const;

    std::string name_;
    int width_ = 0, height_ = 0;
    std::string path_;  // "" for textures made in memory
    mutable Image image_;
    mutable std::shared_future<Image> pending_;
    mutable bool placeholder_;
    friend class TextureCache;
};

using TexturePtr = std::shared_ptr<Texture>;

// Textures by file name, shared between scenes. A missing or undecodable file logs one line
// naming it and yields a magenta placeholder of the size the picture's header states, else the size
// the asset pipeline recorded for it (engine/picture_sizes.h), else 64 x 64.
class TextureCache {
  public:
    static TextureCache& instance();
    TexturePtr get(const std::string& file);
    // Adds a texture made in memory (e.g. a particle's embedded image) under a name.
    TexturePtr add(const std::string& name, Image image);
    bool has(const std::string& file) const { return cache_.count(file) != 0; }
    void clear() { cache_.clear(); }
    // Forgets the textures nothing else holds (the director calls it when a scene has left, and
    // every two seconds for the pictures a running scene has switched away from).
    void removeUnused();
    size_t size() const { return cache_.size(); }

  private:
    std::unordered_map<std::string, TexturePtr> cache_;
};

}  // namespace pn
