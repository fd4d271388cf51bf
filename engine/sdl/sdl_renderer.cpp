#include "sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/director.h"
#include "engine/log.h"

namespace pn {

namespace {

// Live renderers by id, for the texture release hook. Never destroyed: textures may die during
// static destruction.
std::unordered_map<uint64_t, SdlRenderer*>& liveRenderers() {
    static auto* m = new std::unordered_map<uint64_t, SdlRenderer*>();
    return *m;
}

void releaseTexture(uint64_t owner, void* handle) {
    auto& m = liveRenderers();
    auto it = m.find(owner);
    if (it != m.end()) it->second->release(static_cast<SDL_Texture*>(handle));
}

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

uint64_t nextRendererId() {
    static uint64_t next = 0;
    return ++next;
}

// Two triangles (six vertices) that fill an axis-aligned rectangle with one colour and show an
// axis-aligned part of the texture, possibly mirrored: drawn as a copy.
struct RectCopy {
    SDL_Rect src{}, dst{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};
};

// Six vertices whose positions are the corners of an axis-aligned rectangle.
bool isAxisAlignedRect(const SDL_Vertex* q) {
    float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
    for (int i = 1; i < 6; ++i) {
        x0 = std::min(x0, q[i].position.x);
        x1 = std::max(x1, q[i].position.x);
        y0 = std::min(y0, q[i].position.y);
        y1 = std::max(y1, q[i].position.y);
    }
    for (int i = 0; i < 6; ++i) {
        const SDL_FPoint& p = q[i].position;
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
    }
    return x1 > x0 && y1 > y0;
}

bool asRectCopy(const SDL_Vertex* q, int texW, int texH, RectCopy& out) {
    const SDL_Color c = q[0].color;
    float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
    for (int i = 1; i < 6; ++i) {
        const SDL_Color& d = q[i].color;
        if (d.r != c.r || d.g != c.g || d.b != c.b || d.a != c.a) return false;
        x0 = std::min(x0, q[i].position.x);
        x1 = std::max(x1, q[i].position.x);
        y0 = std::min(y0, q[i].position.y);
        y1 = std::max(y1, q[i].position.y);
    }
    if (!(x1 > x0) || !(y1 > y0)) return false;
    // Each vertex sits on a corner; u follows x alone and v follows y alone.
    float u[2] = {0, 0}, v[2] = {0, 0};
    bool haveU[2] = {false, false}, haveV[2] = {false, false};
    int corner[6];
    for (int i = 0; i < 6; ++i) {
        const SDL_FPoint& p = q[i].position;
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
        int xi = p.x == x1, yi = p.y == y1;
        if (haveU[xi] && u[xi] != q[i].tex_coord.x) return false;
        if (haveV[yi] && v[yi] != q[i].tex_coord.y) return false;
        u[xi] = q[i].tex_coord.x;
        v[yi] = q[i].tex_coord.y;
        haveU[xi] = haveV[yi] = true;
        corner[i] = xi | yi << 1;
    }
    // Each triangle spans three corners and the two leave out opposite corners: together they tile
    // the rectangle along a diagonal.
    auto missing = [](const int* k) {
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) return -1;
        return 6 - k[0] - k[1] - k[2];
    };
    int ma = missing(corner), mb = missing(corner + 3);
    if (ma < 0 || mb < 0 || (ma ^ mb) != 3) return false;
    float su0 = std::min(u[0], u[1]) * texW, su1 = std::max(u[0], u[1]) * texW;
    float sv0 = std::min(v[0], v[1]) * texH, sv1 = std::max(v[0], v[1]) * texH;
    if (su0 < -0.01f || sv0 < -0.01f || su1 > texW + 0.01f || sv1 > texH + 0.01f) return false;
    int sx0 = int(std::lround(su0)), sx1 = int(std::lround(su1)), sy0 = int(std::lround(sv0)),
        sy1 = int(std::lround(sv1));
    if (sx1 <= sx0 || sy1 <= sy0) return false;  // a sliver of a texel: leave it to the geometry
    // A pixel is covered when its centre is inside, as the triangle filler does.
    auto px = [](float f) { return int(std::lround(std::clamp(f, -1e8f, 1e8f))); };
    out.dst = SDL_Rect{px(x0), px(y0), px(x1) - px(x0), px(y1) - px(y0)};
    out.src = SDL_Rect{sx0, sy0, sx1 - sx0, sy1 - sy0};
    out.flip =
        SDL_RendererFlip((u[0] > u[1] ? SDL_FLIP_HORIZONTAL : 0) | (v[0] > v[1] ? SDL_FLIP_VERTICAL : 0));
    out.color = c;
    return true;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) out = SDL_Rect{a.x, a.y, 0, 0};
    return out;
}

}  // namespace

SDL_BlendMode SdlRenderer::blendModeFor(BlendFunc b) {
    if (b.src == BlendFunc::kDstColor && b.dst == BlendFunc::kOneMinusSrcAlpha) return SDL_BLENDMODE_MUL;
    if ((b.src == BlendFunc::kSrcAlpha || b.src == BlendFunc::kOne) && b.dst == BlendFunc::kOne)
        return SDL_BLENDMODE_ADD;
    // Straight alpha, premultiplied (our pixels are straight) and anything unknown.
    return SDL_BLENDMODE_BLEND;
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, Options options) : r_(r), opt_(options), id_(nextRendererId()) {
    liveRenderers()[id_] = this;
    Texture::setReleaseHook(&releaseTexture);
    resize();
}

SdlRenderer::~SdlRenderer() {
    liveRenderers().erase(id_);
    for (SDL_Texture* t : uploaded_) SDL_DestroyTexture(t);
    uploaded_.clear();
    dropGraveyard();
    if (offscreen_) SDL_DestroyTexture(offscreen_);
    if (frame_) SDL_DestroyTexture(frame_);
}

void SdlRenderer::setView(const SDL_Rect& view) {
    view_ = view;
    resize();
}

void SdlRenderer::resize() {
    int w = view_.w, h = view_.h;
    if ((w <= 0 || h <= 0) && (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0)) return;
    if (w == width_ && h == height_ && (frame_ || !opt_.keepFrame)) return;
    width_ = w;
    height_ = h;
    if (opt_.keepFrame) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(r_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (frame_ && SDL_SetRenderTarget(r_, frame_) == 0) {
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
            clearTarget(Color4B(0, 0, 0, 255));
            SDL_SetRenderTarget(r_, nullptr);
        } else {
            // Draw straight into the window; a screenshot then reads the window as it is.
            log("renderer: no frame texture (%s); drawing into the window", SDL_GetError());
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = nullptr;
            opt_.keepFrame = false;
        }
    }
    frameMapping();
}

void SdlRenderer::frameMapping() {
    Size d = Director::getInstance()->getWinSize();
    if (d.width <= 0 || d.height <= 0) d = Size(640, 1136);
    map_.w = width_;
    map_.h = height_;
    map_.top = d.height;
    map_.sx = float(width_) / d.width;
    map_.sy = float(height_) / d.height;
}

void SdlRenderer::applyClip() {
    if (clips_.empty())
        SDL_RenderSetClipRect(r_, nullptr);
    else
        SDL_RenderSetClipRect(r_, &clips_.back());
}

void SdlRenderer::clearTarget(Color4B c) {
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r_);
}

void SdlRenderer::dropGraveyard() {
    for (SDL_Texture* t : graveyard_) SDL_DestroyTexture(t);
    graveyard_.clear();
}

// ---------------- frames ----------------

void SdlRenderer::beginFrame(Color4B clear) {
    frameMapping();
    clips_.clear();
    if (opt_.deferFrames) {
        // The previous frame, drawn or not, is gone: so are the textures it held on to.
        commands_.clear();
        recorded_.clear();
        dropGraveyard();
        clearColor_ = clear;
        frameOpen_ = true;
        frameDrawn_ = false;
        return;
    }
    SDL_SetRenderTarget(r_, frame_);
    applyClip();
    clearTarget(clear);
}

void SdlRenderer::endFrame() {
    if (!opt_.deferFrames) SDL_RenderFlush(r_);
}

void SdlRenderer::rasterise() {
    if (!opt_.deferFrames || frameDrawn_) return;
    SDL_Texture* before = SDL_GetRenderTarget(r_);
    std::vector<SDL_Rect> clipsBefore = std::move(clips_);
    SDL_SetRenderTarget(r_, frame_);
    clips_.clear();
    applyClip();
    clearTarget(clearColor_);
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Command::Kind::Triangles:
                drawNow(c.texture, c.texW, c.texH, recorded_.data() + c.first, c.count, c.mode);
                break;
            case Command::Kind::PushClip:
                pushPixelClip(c.clip);
                break;
            case Command::Kind::PopClip:
                if (!clips_.empty()) clips_.pop_back();
                applyClip();
                break;
        }
    }
    SDL_RenderFlush(r_);
    frameDrawn_ = true;
    ++rasterised_;
    if (before != frame_) SDL_SetRenderTarget(r_, before);
    clips_ = std::move(clipsBefore);
    applyClip();
}

void SdlRenderer::present() {
    if (frame_) {
        SDL_SetRenderTarget(r_, nullptr);
        SDL_RenderSetClipRect(r_, nullptr);
        bool boxed = view_.w > 0 && view_.h > 0;
        if (boxed) clearTarget(Color4B(0, 0, 0, 255));  // the bars
        SDL_RenderCopy(r_, frame_, nullptr, boxed ? &view_ : nullptr);
    }
    SDL_RenderPresent(r_);
}

// ---------------- textures ----------------

SDL_Texture* SdlRenderer::upload(const Texture* tex) {
    auto* t = const_cast<Texture*>(tex);
    if (t->gpuOwner == id_) return static_cast<SDL_Texture*>(t->gpuHandle);
    // Another renderer's copy (or none): that renderer frees its own copy when it goes.
    const Image& img = t->image();
    SDL_Texture* s = nullptr;
    if (!img.empty() && img.rgba.size() >= size_t(img.width) * img.height * 4) {
        // ARGB8888 matches the target, which keeps SDL's software blits on their fast paths.
        int pitch = img.width * 4;
        staging_.resize(img.rgba.size());
        s = SDL_CreateTexture(r_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (s && (SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), pitch,
                                    kTextureFormat, staging_.data(), pitch) != 0 ||
                  SDL_UpdateTexture(s, nullptr, staging_.data(), pitch) != 0)) {
            SDL_DestroyTexture(s);
            s = nullptr;
        }
    }
    if (s) {
        SDL_SetTextureScaleMode(s, opt_.smoothScaling ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        uploaded_.insert(s);
    } else {
        logOnce("texture " + t->name() + " cannot be uploaded: " + SDL_GetError());
    }
    // A failed upload is remembered too (null handle), so it is not retried every frame.
    t->gpuHandle = s;
    t->gpuOwner = id_;
    return s;
}

void SdlRenderer::release(SDL_Texture* t) {
    if (!uploaded_.erase(t)) return;
    if (opt_.deferFrames)
        graveyard_.push_back(t);  // the recorded frame may still draw it; gone at the next frame
    else
        SDL_DestroyTexture(t);
}

// ---------------- drawing ----------------

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* v, int count, BlendFunc blend) {
    count -= count % 3;
    if (count <= 0 || !v) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    bool rec = recording();
    std::vector<SDL_Vertex>& out = rec ? recorded_ : scratch_;
    size_t first = rec ? recorded_.size() : 0;
    out.resize(first + size_t(count));
    SDL_Vertex* o = out.data() + first;
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        float x = v[i].pos.x * map_.sx, y = (map_.top - v[i].pos.y) * map_.sy;
        if (!std::isfinite(x) || !std::isfinite(y)) {
            ok = false;
            break;
        }
        o[i].position = SDL_FPoint{x, y};
        o[i].color = SDL_Color{v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a};
        o[i].tex_coord = SDL_FPoint{v[i].uv.x, v[i].uv.y};
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // Wholly outside the target: nothing to draw, nothing to upload.
    ok = ok && !(x1 < 0 || y1 < 0 || x0 > float(map_.w) || y0 > float(map_.h));
    SDL_Texture* t = nullptr;
    if (ok && texture) {
        t = upload(texture);
        ok = t != nullptr;
    }
    if (!ok) {
        out.resize(first);
        return;
    }
    SDL_BlendMode mode = blendModeFor(blend);
    int tw = texture ? texture->width() : 0, th = texture ? texture->height() : 0;
    if (rec) {
        Command c{Command::Kind::Triangles};
        c.texture = t;
        c.mode = mode;
        c.texW = tw;
        c.texH = th;
        c.first = first;
        c.count = count;
        commands_.push_back(c);
        frameDrawn_ = false;
        return;
    }
    drawNow(t, tw, th, o, count, mode);
}

void SdlRenderer::drawNow(SDL_Texture* t, int texW, int texH, const SDL_Vertex* v, int count,
                          SDL_BlendMode mode) {
    if (!t) {
        SDL_SetRenderDrawBlendMode(r_, mode);
        SDL_RenderGeometry(r_, nullptr, v, count, nullptr, 0);
        return;
    }
    SDL_SetTextureBlendMode(t, mode);
    int start = 0;
    RectCopy rc;
    for (int i = 0; i + 6 <= count; i += 6) {
        bool copy = asRectCopy(v + i, texW, texH, rc);
        if (!copy && !isAxisAlignedRect(v + i)) continue;
        if (i > start) SDL_RenderGeometry(r_, t, v + start, i - start, nullptr, 0);
        start = i + 6;
        if (!copy) {
            // A rectangle showing the image turned a quarter: SDL's software renderer takes such a
            // pair of triangles for a plain copy and draws it unturned, so the triangles go one by one.
            SDL_RenderGeometry(r_, t, v + i, 3, nullptr, 0);
            SDL_RenderGeometry(r_, t, v + i + 3, 3, nullptr, 0);
            continue;
        }
        if (rc.dst.w <= 0 || rc.dst.h <= 0) continue;  // covers no pixel centre
        bool tint = rc.color.r != 255 || rc.color.g != 255 || rc.color.b != 255 || rc.color.a != 255;
        if (tint) {
            SDL_SetTextureColorMod(t, rc.color.r, rc.color.g, rc.color.b);
            SDL_SetTextureAlphaMod(t, rc.color.a);
        }
        if (rc.flip == SDL_FLIP_NONE)
            SDL_RenderCopy(r_, t, &rc.src, &rc.dst);
        else
            SDL_RenderCopyEx(r_, t, &rc.src, &rc.dst, 0, nullptr, rc.flip);
        if (tint) {
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
        }
    }
    if (start < count) SDL_RenderGeometry(r_, t, v + start, count - start, nullptr, 0);
}

// ---------------- clips ----------------

SDL_Rect SdlRenderer::clipRect(const Rect& rect) const {
    auto px = [](float f) { return int(std::lround(std::clamp(f, -1e8f, 1e8f))); };
    int left = px(rect.minX() * map_.sx), right = px(rect.maxX() * map_.sx);
    int top = px((map_.top - rect.maxY()) * map_.sy), bottom = px((map_.top - rect.minY()) * map_.sy);
    return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void SdlRenderer::pushPixelClip(const SDL_Rect& r) {
    clips_.push_back(clips_.empty() ? r : intersect(r, clips_.back()));
    applyClip();
}

void SdlRenderer::pushClip(const Rect& rect) {
    SDL_Rect r = clipRect(rect);
    if (recording()) {
        Command c{Command::Kind::PushClip};
        c.clip = r;
        commands_.push_back(c);
        // Kept here too, so that batches under an empty clip are not even recorded.
        clips_.push_back(clips_.empty() ? r : intersect(r, clips_.back()));
        return;
    }
    pushPixelClip(r);
}

void SdlRenderer::popClip() {
    if (recording()) {
        commands_.push_back(Command{Command::Kind::PopClip});
        if (!clips_.empty()) clips_.pop_back();
        return;
    }
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

// ---------------- reading ----------------

Image SdlRenderer::readPixels() {
    rasterise();
    SDL_RenderFlush(r_);
    SDL_Texture* before = SDL_GetRenderTarget(r_);
    if (before != frame_) SDL_SetRenderTarget(r_, frame_);
    Image img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(size_t(width_) * height_ * 4);
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), width_ * 4) != 0) {
        log("renderer: cannot read the frame: %s", SDL_GetError());
        img = Image();
    }
    if (before != frame_) SDL_SetRenderTarget(r_, before);
    return img;
}

bool SdlRenderer::beginOffscreen(int w, int h, Color4B clear) {
    if (offscreen_ || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    SDL_Texture* t = SDL_CreateTexture(r_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        log("renderer: cannot make a %dx%d offscreen target: %s", w, h, SDL_GetError());
        return false;
    }
    saved_ = Saved{SDL_GetRenderTarget(r_), map_, clips_};
    if (SDL_SetRenderTarget(r_, t) != 0) {
        log("renderer: cannot draw offscreen: %s", SDL_GetError());
        SDL_DestroyTexture(t);
        return false;
    }
    offscreen_ = t;
    map_ = Mapping{float(h), 1, 1, w, h};
    clips_.clear();
    applyClip();
    clearTarget(clear);
    return true;
}

Image SdlRenderer::endOffscreen() {
    if (!offscreen_) return {};
    SDL_RenderFlush(r_);
    Image img;
    img.width = map_.w;
    img.height = map_.h;
    img.rgba.resize(size_t(img.width) * img.height * 4);
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0) {
        log("renderer: cannot read the offscreen target: %s", SDL_GetError());
        img = Image();
    }
    SDL_SetRenderTarget(r_, saved_.target);
    SDL_DestroyTexture(offscreen_);
    offscreen_ = nullptr;
    map_ = saved_.map;
    clips_ = std::move(saved_.clips);
    saved_ = Saved{};
    applyClip();
    return img;
}

}  // namespace pn
