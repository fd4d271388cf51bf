#include "engine/texture.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture_sizes.h"
#include "engine/png_decode.h"
#include "engine/png_encode.h"
#include "engine/workers.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pn {

#ifdef __GLIBC__
// Pictures are big blocks that come and go with scenes, decoded on the workers and freed on the
// main thread. With an arena for each thread every worker's arena would keep a scene's worth of
// freed pictures; one arena keeps them in one place, and trimming it after a scene has left gives
// what is free back to the system.
static const bool g_oneArena = mallopt(M_ARENA_MAX, 1) != 0;
#endif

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

bool Image::savePng(const std::string& path, std::string* why) const {
    std::string bytes, reason;
    if (empty() || rgba.size() != size_t(width) * height * 4 ||
        !encodePng(width, height, rgba.data(), bytes, reason)) {
        if (why) *why = reason.empty() ? "no picture to write" : reason;
        return false;
    }
    return Files::writeOutput(path, bytes, why);
}

namespace {

// Magenta with a darker border: obviously wrong on screen, never invisible.
Image placeholderImage(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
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

// The size a PNG file states in its header, without decoding it; false for anything else.
bool pngSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    uint8_t b[24];
    uint32_t uw = 0, uh = 0;
    if (!in.read(reinterpret_cast<char*>(b), sizeof b) || !pngHeaderSize(b, sizeof b, uw, uh)) return false;
    // Leave anything odd to a decode on the spot, which fails the way the decoder does.
    if (uw == 0 || uh == 0 || uw > 4096 || uh > 4096) return false;
    w = int(uw);
    h = int(uh);
    return true;
}

// The worker threads. Never destroyed: a job may still be running at exit.
class WorkerPool {
  public:
    static WorkerPool& instance() {
        static auto* pool = new WorkerPool();
        return *pool;
    }
    void run(std::function<void()> job) {
#ifdef PN_NO_THREADS
        job();  // a build without threads (the browser's): every job runs at once, inline
        return;
#endif
        {
            std::lock_guard<std::mutex> lock(m_);
            queue_.push_back(std::move(job));
        }
        cv_.notify_one();
    }
    // Decodes `path` unless `wanted` has expired by the time a worker gets to it.
    std::shared_future<Image> decode(const std::string& path, std::weak_ptr<void> wanted) {
        auto task = std::make_shared<std::packaged_task<Image()>>(
            [path, wanted] { return wanted.expired() ? Image() : Image::load(path); });
        std::shared_future<Image> f = task->get_future().share();
        run([task] { (*task)(); });
        return f;
    }

  private:
    WorkerPool() {
#ifdef PN_NO_THREADS
        return;
#endif
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 3u, 5u) - 1;
        for (unsigned i = 0; i < n; ++i) std::thread([this] { work(); }).detach();
    }
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_);
                cv_.wait(lock, [this] { return !queue_.empty(); });
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace

void runOnWorker(std::function<void()> job) {
    WorkerPool::instance().run(std::move(job));
}

Texture::Texture(std::string name, Image image, bool placeholder)
    : name_(std::move(name)),
      width_(image.width),
      height_(image.height),
      image_(std::move(image)),
      placeholder_(placeholder) {}

Texture::Texture(std::string name, int w, int h, std::shared_future<Image> pixels, std::string path)
    : name_(std::move(name)),
      width_(w),
      height_(h),
      path_(std::move(path)),
      pending_(std::move(pixels)),
      placeholder_(false) {}

static Texture::ReleaseHook g_releaseHook = nullptr;

void Texture::setReleaseHook(ReleaseHook hook) {
    g_releaseHook = hook;
}

Texture::~Texture() {
    if (gpuHandle && g_releaseHook) g_releaseHook(gpuOwner, gpuHandle);
}

void Texture::settle() const {
    if (pending_.valid()) {
        image_ = pending_.get();
        pending_ = {};
        if (image_.empty() || image_.width != width_ || image_.height != height_) {
            std::string why = "its pixels do not match its header";
            if (image_.empty()) Image::load(path_, &why);  // again, for the reason (a rare path)
            log("image %s cannot be decoded: %s", name_.c_str(), why.c_str());
            image_ = placeholderImage(width_, height_);
            placeholder_ = true;
        }
    } else if (image_.empty() && !path_.empty() && !placeholder_) {
        image_ = Image::load(path_);  // dropped before: decoded again for whoever reads it
        if (image_.width != width_ || image_.height != height_) image_ = placeholderImage(width_, height_);
    }
}

const Image& Texture::image() const {
    settle();
    return image_;
}

bool Texture::isPlaceholder() const {
    if (pending_.valid() && pixelsReady()) settle();
    return placeholder_;
}

void Texture::dropPixels() {
    if (path_.empty() || placeholder_ || pending_.valid()) return;
    image_ = Image();
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TexturePtr TextureCache::get(const std::string& file) {
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second;
    std::string path = Files::instance().assetPath(file);
    TexturePtr tex;
    int w = 0, h = 0, knownW = 64, knownH = 64;
    const bool known = knownPictureSize(file, knownW, knownH);
    // A header that disagrees with the size the pipeline recorded marks a swapped or damaged file:
    // it is decoded on the spot, like anything else odd.
    if (!path.empty() && pngSize(path, w, h) && (!known || (w == knownW && h == knownH))) {
        // The texture itself is the token: a picture whose texture died before a worker reached it
        // is not decoded.
        tex = std::make_shared<Texture>(file, w, h, std::shared_future<Image>(), path);
        tex->pending_ = WorkerPool::instance().decode(path, std::weak_ptr<Texture>(tex));
    } else {
        Image img;
        bool placeholder = false;
        if (!path.empty()) {
            std::string why;
            img = Image::load(path, &why);
            if (img.empty()) log("image %s cannot be decoded: %s", file.c_str(), why.c_str());
        }
        if (img.empty()) {
            // As large as the picture would have been, so the node keeps its touch area.
            img = placeholderImage(knownW, knownH);
            placeholder = true;
        }
        tex = std::make_shared<Texture>(file, std::move(img), placeholder);
    }
    cache_[file] = tex;
    return tex;
}

void TextureCache::removeUnused() {
    [[maybe_unused]] const size_t before = cache_.size();
    for (auto it = cache_.begin(); it != cache_.end();)
        it = it->second.use_count() == 1 ? cache_.erase(it) : std::next(it);
#ifdef __GLIBC__
    if (cache_.size() != before) malloc_trim(0);
#endif
}

TexturePtr TextureCache::add(const std::string& name, Image image) {
    auto tex = std::make_shared<Texture>(name, std::move(image), false);
    cache_[name] = tex;
    return tex;
}

}  // namespace pn
