#include "engine/texture.h"

#include <cstring>

#include "engine/files.h"
#include "engine/log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace pn {

Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Image Image::decode(const uint8_t* data, size_t size) {
    Image img;
    if (!data || size == 0 || size > 0x7fffffff) return img;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!px) return img;
    img.width = w;
    img.height = h;
    img.rgba.assign(px, px + size_t(w) * h * 4);
    stbi_image_free(px);
    return img;
}

Image Image::load(const std::string& path) {
    std::string bytes;
    if (!Files::readFile(path, bytes)) return {};
    return decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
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

static Image placeholderImage() {
    // Magenta with a darker border: obviously wrong on screen, never invisible.
    Image img;
    img.width = img.height = 64;
    img.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool edge = x < 3 || y < 3 || x > 60 || y > 60;
            uint8_t* p = &img.rgba[(y * 64 + x) * 4];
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
        img = Image::load(path);
        if (img.empty()) log("image %s cannot be decoded", file.c_str());
    }
    if (img.empty()) {
        img = placeholderImage();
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
