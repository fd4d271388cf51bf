// Decoded images and the texture cache. Decoding happens in the engine core (no SDL), so
// sizes and pixels are known in headless runs; a renderer uploads pixels lazily.
#pragma once

#include <cstdint>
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
    bool savePng(const std::string& path) const;
};

class Texture {
  public:
    Texture(std::string name, Image image, bool placeholder);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    const std::string& name() const { return name_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Size size() const { return Size(float(image_.width), float(image_.height)); }
    const Image& image() const { return image_; }
    bool isPlaceholder() const { return placeholder_; }

    // Owned by the renderer that uploaded the pixels; opaque to everything else.
    void* gpuHandle = nullptr;
    uint64_t gpuOwner = 0;
    // Called when a texture with a gpuHandle dies, so the owning renderer can free its copy.
    using ReleaseHook = void (*)(uint64_t owner, void* handle);
    static void setReleaseHook(ReleaseHook hook);

  private:
    std::string name_;
    Image image_;
    bool placeholder_;
};

using TexturePtr = std::shared_ptr<Texture>;

// Textures by file name, shared between scenes. A missing or undecodable file logs one line
// naming it and yields a magenta placeholder of the size the asset pipeline recorded for it
// (engine/picture_sizes.h), or 64 x 64.
class TextureCache {
  public:
    static TextureCache& instance();
    TexturePtr get(const std::string& file);
    // Adds a texture made in memory (e.g. a particle's embedded image) under a name.
    TexturePtr add(const std::string& name, Image image);
    bool has(const std::string& file) const { return cache_.count(file) != 0; }
    void clear() { cache_.clear(); }

  private:
    std::unordered_map<std::string, TexturePtr> cache_;
};

}  // namespace pn
