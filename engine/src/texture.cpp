#include "engine/texture.h"

#include <cstring>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture_sizes.h"
#include "engine/png_decode.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace pn {

Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Image Image::decode(const uint8_t* data, size_t size, std::string* why) {
    Image img;
    std::string reason;
    if (!decodePng(data, size, img, reason) && why) *why = reason;
    return img;
}

Image Image::load(const std::string& path, std::string* why) {
    std::string bytes;
    if (!Files::readFile(path, bytes)) {
        if (why) *why = "cannot be read";
        return {};
    }
    return decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
}

bool Image::savePng(const std::string& path) const {
    if (empty()) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

Texture::Texture(std::string name, Image image, bool placeholder)
    : name_(std::move(name)), image_(std::move(image)), placeholder_(placeholder) {}

static Texture::ReleaseHook g_releaseHook = nullptr;

void Texture::setReleaseHook(ReleaseHook hook) {
    g_releaseHook = hook;
}

Texture::~Texture() {
    if (gpuHandle && g_releaseHook) g_releaseHook(gpuOwner, gpuHandle);
}

static Image placeholderImage(const std::string& file) {
    // Magenta with a darker border: obviously wrong on screen, never invisible. As large as the
    // picture would have been, so the node keeps its touch area.
    Image img;
    img.width = img.height = 64;
    knownPictureSize(file, img.width, img.height);
    const int w = img.width, h = img.height;
    img.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            p[0] = edge ? 128 : 255;
            p[1] = 0;
            p[2] = edge ? 128 : 255;
            p[3] = 255;
        }
    return img;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TexturePtr TextureCache::get(const std::string& file) {
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second;
    std::string path = Files::instance().assetPath(file);
    Image img;
    bool placeholder = false;
    if (!path.empty()) {
        std::string why;
        img = Image::load(path, &why);
        if (img.empty()) log("image %s cannot be decoded: %s", file.c_str(), why.c_str());
    }
    if (img.empty()) {
        img = placeholderImage(file);
        placeholder = true;
    }
    auto tex = std::make_shared<Texture>(file, std::move(img), placeholder);
    cache_[file] = tex;
    return tex;
}

TexturePtr TextureCache::add(const std::string& name, Image image) {
    auto tex = std::make_shared<Texture>(name, std::move(image), false);
    cache_[name] = tex;
    return tex;
}

}  // namespace pn
