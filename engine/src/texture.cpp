#include "engine/texture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>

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
// what is free back to the system. Blocks from 256 KiB on (every picture but the smallest) are
// mapped on their own and go back to the system as soon as they are freed; by default glibc raises
// that threshold after the first big free, and later pictures then come from the heap, where a
// scene's worth of holes stays resident.
static const bool g_oneArena = mallopt(M_ARENA_MAX, 1) != 0 && mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
#endif

namespace {

std::atomic<uint64_t> g_conversions{0};

uint32_t premultiplyWord(uint32_t w) {
    uint32_t a = w >> 24;
    if (a == 255) return w;
    if (a == 0) return 0;
    auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
    return a << 24 | pm((w >> 16) & 255) << 16 | pm((w >> 8) & 255) << 8 | pm(w & 255);
}

uint32_t straightWord(uint32_t w) {
    uint32_t a = w >> 24;
    if (a == 255 || a == 0) return w;
    auto st = [a](uint32_t v) { return std::min(255u, (v * 255 + a / 2) / a); };
    return a << 24 | st((w >> 16) & 255) << 16 | st((w >> 8) & 255) << 8 | st(w & 255);
}

}  // namespace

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

// ---------------- pixels ----------------

uint8_t Pixels::alpha(int x, int y) const {
    if (empty() || x < 0 || y < 0 || x >= width || y >= height) return 0;
    return uint8_t(argb[size_t(y) * width + x] >> 24);
}

Pixels Pixels::from(const Image& image, bool premultiply) {
    Pixels p;
    if (image.empty() || image.rgba.size() < size_t(image.width) * image.height * 4) return p;
    p.width = image.width;
    p.height = image.height;
    p.premultiplied = premultiply;
    const size_t n = size_t(p.width) * p.height;
    p.argb = std::unique_ptr<uint32_t[]>(new uint32_t[n]);
    const uint8_t* s = image.rgba.data();
    for (size_t i = 0; i < n; ++i, s += 4) {
        uint32_t w = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
        p.argb[i] = premultiply ? premultiplyWord(w) : w;
    }
    return p;
}

Image Pixels::toImage() const {
    Image img;
    if (empty()) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(size_t(width) * height * 4);
    uint8_t* d = img.rgba.data();
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i, d += 4) {
        uint32_t w = premultiplied ? straightWord(argb[i]) : argb[i];
        d[0] = uint8_t(w >> 16);
        d[1] = uint8_t(w >> 8);
        d[2] = uint8_t(w);
        d[3] = uint8_t(w >> 24);
    }
    return img;
}

void Pixels::convert(bool premultiply) {
    if (premultiply == premultiplied || empty()) return;
    uint32_t* p = argb.get();
    const size_t n = size_t(width) * height;
    if (premultiply)
        for (size_t i = 0; i < n; ++i) p[i] = premultiplyWord(p[i]);
    else
        for (size_t i = 0; i < n; ++i) p[i] = straightWord(p[i]);
    premultiplied = premultiply;
}

namespace {

// A picture of w x h clear pixels.
Image blankImage(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    return img;
}

// The stored pixel (along one side) that pixel `i` of a picture `side` pixels long falls in.
int storedAt(int i, int side, int stored) {
    return std::min(stored - 1, int(int64_t(i) * stored / side));
}

// Magenta with a darker border: obviously wrong on screen, never invisible.
Image placeholderImage(int w, int h) {
    Image img = blankImage(w, h);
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

// The size of a picture's side kept at storage scale `s`.
int storedSide(int side, float s) {
    return s >= 1 ? side : std::max(1, int(std::lround(double(side) * s)));
}

// Which source pixels (or rows) each of `dst` destination ones covers, and how much of each.
struct Span {
    int first = 0;
    std::vector<float> weights;  // for first, first + 1, ...; they add up to 1
};

std::vector<Span> spans(int src, int dst) {
    std::vector<Span> out;
    out.resize(size_t(dst));
    const double f = double(src) / dst;
    for (int i = 0; i < dst; ++i) {
        const double a = i * f, b = (i + 1) * f;
        Span& sp = out[size_t(i)];
        sp.first = int(a);
        for (int k = sp.first; k < src && k < b; ++k)
            sp.weights.push_back(float((std::min(b, k + 1.0) - std::max(a, double(k))) / f));
    }
    return out;
}

// `src` made `dw` x `dh` by averaging the area each new pixel covers (in premultiplied colour,
// so clear pixels lend no colour to their neighbours), in the same layout.
Pixels areaScaled(const Pixels& src, int dw, int dh) {
    Pixels out;
    out.width = dw;
    out.height = dh;
    out.premultiplied = src.premultiplied;
    out.argb = std::unique_ptr<uint32_t[]>(new uint32_t[size_t(dw) * dh]);
    const std::vector<Span> xs = spans(src.width, dw), ys = spans(src.height, dh);
    std::vector<float> row(size_t(dw) * 4), acc(size_t(dw) * 4);
    for (int y = 0; y < dh; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const Span& sy = ys[size_t(y)];
        for (size_t j = 0; j < sy.weights.size(); ++j) {
            const uint32_t* line = src.argb.get() + size_t(sy.first + int(j)) * src.width;
            for (int x = 0; x < dw; ++x) {
                const Span& sx = xs[size_t(x)];
                float a = 0, r = 0, g = 0, b = 0;
                for (size_t i = 0; i < sx.weights.size(); ++i) {
                    uint32_t w = line[sx.first + int(i)];
                    if (!src.premultiplied) w = premultiplyWord(w);
                    const float k = sx.weights[i];
                    a += k * float(w >> 24), r += k * float((w >> 16) & 255);
                    g += k * float((w >> 8) & 255), b += k * float(w & 255);
                }
                float* o = &row[size_t(x) * 4];
                o[0] = a, o[1] = r, o[2] = g, o[3] = b;
            }
            const float k = sy.weights[j];
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += k * row[i];
        }
        uint32_t* d = out.argb.get() + size_t(y) * dw;
        auto byte = [](float v) { return uint32_t(std::clamp(int(v + 0.5f), 0, 255)); };
        for (int x = 0; x < dw; ++x) {
            const float* o = &acc[size_t(x) * 4];
            const uint32_t a = byte(o[0]);
            const uint32_t w = a << 24 | std::min(a, byte(o[1])) << 16 | std::min(a, byte(o[2])) << 8 |
                               std::min(a, byte(o[3]));
            d[x] = src.premultiplied ? w : straightWord(w);
        }
    }
    return out;
}

// Decodes `path` into `layout` at storage scale `scale` (on whichever thread calls it).
Texture::Decoded decodeFile(const std::string& path, PixelLayout layout, float scale) {
    Texture::Decoded d;
    std::string bytes;
    if (!Files::readFile(path, bytes)) {
        d.why = "cannot be read";
        return d;
    }
    auto px = std::make_shared<Pixels>();
    if (!decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *px, layout.premultiplied,
                   d.why))
        return d;
    const int sw = storedSide(px->width, scale), sh = storedSide(px->height, scale);
    if (sw != px->width || sh != px->height) {
        auto small = std::make_shared<Pixels>(areaScaled(*px, sw, sh));
        px = std::move(small);
        d.scale = scale;
    }
    if (layout.alphaMask) {
        d.mask.resize(size_t(px->width) * px->height);
        for (size_t i = 0; i < d.mask.size(); ++i) d.mask[i] = uint8_t(px->argb[i] >> 24);
    }
    d.pixels = std::move(px);
    return d;
}

}  // namespace

// ---------------- textures ----------------

static Texture::ReleaseHook g_releaseHook = nullptr;

Texture::Texture(std::string name, const Image& image, bool placeholder)
    : name_(std::move(name)),
      width_(image.width),
      height_(image.height),
      layout_(TextureCache::instance().layout()),
      placeholder_(placeholder) {
    if (!image.empty()) pixels_ = std::make_shared<Pixels>(Pixels::from(image, layout_.premultiplied));
}

Texture::Texture(std::string name, int w, int h, std::string path, PixelLayout layout)
    : name_(std::move(name)),
      width_(w),
      height_(h),
      path_(std::move(path)),
      layout_(layout),
      placeholder_(false) {}

void Texture::setReleaseHook(ReleaseHook hook) {
    g_releaseHook = hook;
}

Texture::~Texture() {
    if (gpuHandle && g_releaseHook) g_releaseHook(gpuOwner, gpuHandle);
}

namespace {

// Decodes that hold a whole picture before keeping it smaller run at most kLanes at once (the rest
// wait their turn in order), so a scene change that asks for a dozen such pictures holds a few
// whole ones at a time, not a dozen.
class ScaledDecodes {
  public:
    static constexpr int kLanes = 3;
    // Never destroyed: a worker may still be draining it while the program exits.
    static ScaledDecodes& instance() {
        static auto* d = new ScaledDecodes;
        return *d;
    }
    void add(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(job));
            if (running_ >= kLanes) return;
            ++running_;
        }
        runOnWorker([this] { drain(); });
    }

  private:
    void drain() {
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (queue_.empty()) {
                    --running_;
                    return;
                }
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job();
        }
    }
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    int running_ = 0;
};

// Runs a decode at storage scale `scale` on a worker: one kept smaller takes its turn.
void runDecode(float scale, std::function<void()> job) {
    if (scale < 1)
        ScaledDecodes::instance().add(std::move(job));
    else
        runOnWorker(std::move(job));
}

}  // namespace

void Texture::want() const {
    start(TextureCache::kUndrawnScale * TextureCache::instance().pixelsPerPoint());
}

void Texture::start(float scale) const {
    if (!task_) return;
    const float stored = TextureCache::storageScaleFor(width_, height_, scale);
    taskScale_->store(stored);
    auto task = std::move(task_);
    task_.reset();
    runDecode(stored, [task] { (*task)(); });
}

namespace {

// Frame pixels a picture's pixel covers in a draw of `v` (design points): the longer axis of the
// map from the picture's pixels to the frame; 0 when the triangle maps no area.
float drawnScale(const Vertex* v, int count, int w, int h) {
    if (count < 3 || w <= 0 || h <= 0) return 0;
    const double u1 = (v[1].uv.x - v[0].uv.x) * w, v1 = (v[1].uv.y - v[0].uv.y) * h;
    const double u2 = (v[2].uv.x - v[0].uv.x) * w, v2 = (v[2].uv.y - v[0].uv.y) * h;
    const double det = u1 * v2 - u2 * v1;
    if (std::abs(det) < 1e-9) return 0;
    const double x1 = v[1].pos.x - v[0].pos.x, y1 = v[1].pos.y - v[0].pos.y;
    const double x2 = v[2].pos.x - v[0].pos.x, y2 = v[2].pos.y - v[0].pos.y;
    // Columns of the map: where one pixel along u, and one along v, lands.
    const double au = (x1 * v2 - x2 * v1) / det, bu = (y1 * v2 - y2 * v1) / det;
    const double av = (x2 * u1 - x1 * u2) / det, bv = (y2 * u1 - y1 * u2) / det;
    return float(std::max(std::hypot(au, bu), std::hypot(av, bv)) *
                 TextureCache::instance().pixelsPerPoint());
}

}  // namespace

void Texture::want(const Vertex* v, int count) const {
    if (path_.empty()) return;
    const float scale = drawnScale(v, count, width_, height_);
    if (task_) {
        start(scale > 0 ? scale : TextureCache::kUndrawnScale * TextureCache::instance().pixelsPerPoint());
        return;
    }
    if (placeholder_ || pending_.valid() || scale <= 0) return;
    takeLarger(TextureCache::instance().waitsForPictures());
    const float need = TextureCache::storageScaleFor(width_, height_, scale);
    if (need <= storage_ * TextureCache::kStorageSlack || need <= largerScale_) return;
    // Too small for this draw: a larger copy, decoded on a worker.
    largerScale_ = need;
    auto task = std::make_shared<std::packaged_task<Decoded()>>(
        [path = path_, layout = layout_, need] { return decodeFile(path, layout, need); });
    larger_ = task->get_future();
    runDecode(need, [task] { (*task)(); });
    takeLarger(TextureCache::instance().waitsForPictures());
}

void Texture::takeLarger(bool wait) const {
    if (!larger_.valid() || (!wait && larger_.wait_for(std::chrono::seconds(0)) != std::future_status::ready))
        return;
    Decoded d = larger_.get();
    largerScale_ = 0;
    if (!d.pixels || d.pixels->width != storedSide(width_, d.scale) ||
        d.pixels->height != storedSide(height_, d.scale))
        return;  // the smaller copy stays
    pixels_ = std::move(d.pixels);
    mask_ = std::move(d.mask);
    storage_ = d.scale;
    // The renderer's copy is of the smaller pixels: it goes, and the next draw uploads these.
    auto* self = const_cast<Texture*>(this);
    if (self->gpuHandle && g_releaseHook) g_releaseHook(gpuOwner, gpuHandle);
    self->gpuHandle = nullptr;
    self->gpuOwner = 0;
}

int Texture::storedWidth() const {
    return storedSide(width_, storage_);
}

int Texture::storedHeight() const {
    return storedSide(height_, storage_);
}

void Texture::settle() const {
    want();
    if (pending_.valid()) {
        Decoded d = pending_.get();
        if (!d.pixels || d.pixels->width != storedSide(width_, d.scale) ||
            d.pixels->height != storedSide(height_, d.scale)) {
            std::string why = d.pixels ? "its pixels do not match its header" : d.why;
            log("image %s cannot be decoded: %s", name_.c_str(), why.c_str());
            pixels_ = std::make_shared<Pixels>(
                Pixels::from(placeholderImage(width_, height_), layout_.premultiplied));
            mask_.clear();
            storage_ = 1;
            placeholder_ = true;
        } else {
            pixels_ = std::move(d.pixels);
            mask_ = std::move(d.mask);
            storage_ = d.scale;
        }
    } else if (!pixels_ && !path_.empty() && !placeholder_) {
        // Let go after an upload: decoded again, here, for whoever reads them.
        TextureCache::countConversion();
        Decoded d = decodeFile(path_, layout_, storage_);
        if (d.pixels && d.pixels->width == storedWidth() && d.pixels->height == storedHeight()) {
            pixels_ = std::move(d.pixels);
        } else {
            pixels_ = std::make_shared<Pixels>(
                Pixels::from(placeholderImage(width_, height_), layout_.premultiplied));
            storage_ = 1;
        }
    }
}

std::shared_ptr<const Pixels> Texture::pixels() const {
    settle();
    return pixels_;
}

Image Texture::image() const {
    settle();
    if (!pixels_) return Image();
    Image stored = pixels_->toImage();
    if (stored.width == width_ && stored.height == height_) return stored;
    // Kept smaller: each of the picture's pixels reads the stored pixel it falls in.
    Image img = blankImage(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const int sx = storedAt(x, width_, stored.width), sy = storedAt(y, height_, stored.height);
            std::copy_n(&stored.rgba[(size_t(sy) * stored.width + sx) * 4], 4,
                        &img.rgba[(size_t(y) * width_ + x) * 4]);
        }
    return img;
}

uint8_t Texture::alphaAt(int x, int y) const {
    if (pending_.valid()) settle();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const int sw = storedWidth(), sh = storedHeight();
    const int sx = storedAt(x, width_, sw), sy = storedAt(y, height_, sh);
    if (pixels_) return pixels_->alpha(sx, sy);
    if (!mask_.empty()) return mask_[size_t(sy) * sw + sx];
    return 0;
}

bool Texture::isPlaceholder() const {
    if (pending_.valid() && pixelsReady()) settle();
    return placeholder_;
}

void Texture::dropPixels() {
    if (path_.empty() || placeholder_ || pending_.valid()) return;
    pixels_.reset();
}

// ---------------- the cache ----------------

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

uint64_t TextureCache::mainThreadConversions() {
    return g_conversions.load();
}

void TextureCache::countConversion() {
    if (onMainThread()) ++g_conversions;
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
        tex.reset(new Texture(file, w, h, path, layout_));
        // The texture itself is the token: a picture whose texture died before a worker reached it
        // is not decoded.
        // The scale is set when the decode is handed to a worker (Texture::start), before it runs.
        tex->taskScale_ = std::make_shared<std::atomic<float>>(1.0f);
        tex->task_ = std::make_shared<std::packaged_task<Texture::Decoded()>>(
            [path, layout = layout_, scale = tex->taskScale_, wanted = std::weak_ptr<Texture>(tex)] {
                return wanted.expired() ? Texture::Decoded() : decodeFile(path, layout, scale->load());
            });
        tex->pending_ = tex->task_->get_future();
        waiting_.push_back(tex);
    } else {
        Image img;
        bool placeholder = false;
        if (!path.empty()) {
            std::string why;
            countConversion();
            img = Image::load(path, &why);
            if (img.empty()) log("image %s cannot be decoded: %s", file.c_str(), why.c_str());
        }
        if (img.empty()) {
            // As large as the picture would have been, so the node keeps its touch area.
            img = placeholderImage(knownW, knownH);
            placeholder = true;
        }
        tex = std::make_shared<Texture>(file, img, placeholder);
    }
    cache_[file] = tex;
    return tex;
}

float TextureCache::storageScaleFor(int w, int h, float scale) {
    if (int64_t(w) * h < 256 * 256 || !(scale < 1)) return 1;
    return std::max(scale, kLeastStorageScale);
}

void TextureCache::startWaitingDecodes() {
    for (const auto& w : waiting_)
        if (auto t = w.lock()) t->want();
    waiting_.clear();
}

void TextureCache::removeUnused() {
    [[maybe_unused]] const size_t before = cache_.size();
    for (auto it = cache_.begin(); it != cache_.end();)
        it = it->second.use_count() == 1 ? cache_.erase(it) : std::next(it);
#ifdef __GLIBC__
    if (cache_.size() != before) malloc_trim(0);
#endif
}

TexturePtr TextureCache::add(const std::string& name, const Image& image) {
    auto tex = std::make_shared<Texture>(name, image, false);
    cache_[name] = tex;
    return tex;
}

}  // namespace pn
