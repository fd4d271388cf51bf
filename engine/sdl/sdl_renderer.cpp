/*
 * Turns the engine's triangle batches into SDL_Renderer calls. A frame runs from beginFrame
 * through drawTriangles, with clips pushed and popped in between, to endFrame, and present then
 * puts it in the window. drawTriangles converts vertices with map_, gets the SDL texture from
 * upload and hands both to drawNow. The current target, map_ and clips_ belong together:
 * beginOffscreen saves all three and endOffscreen puts them back, so an offscreen pass can
 * interrupt a frame.
 */
#include "sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/log.h"

namespace pn {

namespace {

// One 32-bit word per pixel with alpha in the top byte, so the uint32_t words of Pixels go to SDL
// as they are.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

}  // namespace

SDL_BlendMode SdlRenderer::blendModeFor(BlendFunc b) {
    if (b.src == BlendFunc::kDstColor && b.dst == BlendFunc::kOneMinusSrcAlpha) return SDL_BLENDMODE_MUL;
    // SDL's ADD multiplies the source by its alpha, which suits straight pixels, so a kOne source
    // is scaled by alpha here too.
    if ((b.src == BlendFunc::kSrcAlpha || b.src == BlendFunc::kOne) && b.dst == BlendFunc::kOne)
        return SDL_BLENDMODE_ADD;
    // Straight alpha, premultiplied (our pixels are straight) and anything unknown.
    return SDL_BLENDMODE_BLEND;
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, Options options) : r_(r), opt_(options) {
    resize();
}

// Must run before the SDL_Renderer is destroyed, since that call frees the renderer's textures
// itself.
SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* t : uploaded_) SDL_DestroyTexture(t);
    uploaded_.clear();
    if (offscreen_) SDL_DestroyTexture(offscreen_);
    if (frame_) SDL_DestroyTexture(frame_);
}

void SdlRenderer::setView(const SDL_Rect& view) {
    view_ = view;
    resize();
}

void SdlRenderer::resize() {
    int w = view_.w, h = view_.h;
    // An empty view falls back to the output's size; if SDL cannot give one, the old size and
    // frame stay.
    if ((w <= 0 || h <= 0) && (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0)) return;
    // An unchanged size still goes on when a kept frame has no texture yet.
    if (w == width_ && h == height_ && (frame_ || !opt_.keepFrame)) return;
    width_ = w;
    height_ = h;
    if (opt_.keepFrame) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(r_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (frame_ && SDL_SetRenderTarget(r_, frame_) == 0) {
            // The copy to the window replaces what is there, whatever alpha the frame holds.
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
            // A new target texture has undefined contents; black is what shows if present() comes
            // before the first frame.
            clearTarget(Color4B(0, 0, 0, 255));
            SDL_SetRenderTarget(r_, nullptr);
        } else {
            // Draw straight into the window; a screenshot then reads the window as it is.
            log("renderer: no frame texture (%s); drawing into the window", SDL_GetError());
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = nullptr;
            // Lasting: later resizes do not try again, and the null frame_ makes
            // SDL_SetRenderTarget choose the window.
            opt_.keepFrame = false;
        }
    }
    map_ = PixelMapping::frame(width_, height_, opt_.designSize);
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

// ---------------- frames ----------------

void SdlRenderer::beginFrame(Color4B clear) {
    map_ = PixelMapping::frame(width_, height_, opt_.designSize);
    clips_.clear();
    // The target comes before the clip because SDL changes the clip when the target changes.
    SDL_SetRenderTarget(r_, frame_);
    applyClip();
    clearTarget(clear);
}

void SdlRenderer::endFrame() {
    SDL_RenderFlush(r_);
    ++frames_;
}

void SdlRenderer::present() {
    if (frame_) {
        // Without a frame texture the drawing is already in the window's back buffer, so this copy
        // is skipped.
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
    // The handle may be null after a failed upload; callers must accept that.
    if (t->gpuOwner == id()) return static_cast<SDL_Texture*>(t->gpuHandle);
    // Another renderer's copy (or none): that renderer frees its own copy when it goes. The pixels
    // come straight ARGB8888 from the worker that decoded them: nothing to convert here.
    std::shared_ptr<const Pixels> px = t->pixels();
    SDL_Texture* s = nullptr;
    if (px && !px->empty()) {
        const uint32_t* words = px->argb.get();
        // Declared outside the branch because words may point into it until SDL_UpdateTexture has
        // copied the pixels.
        std::vector<uint32_t> straight;
        if (px->premultiplied) {
            // Made for another renderer (rare: a texture moving between renderers).
            TextureCache::countConversion();
            Pixels copy = Pixels::from(px->toImage(), false);
            straight.assign(copy.argb.get(), copy.argb.get() + size_t(copy.width) * copy.height);
            words = straight.data();
        }
        s = SDL_CreateTexture(r_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, px->width, px->height);
        if (s && SDL_UpdateTexture(s, nullptr, words, px->width * 4) != 0) {
            SDL_DestroyTexture(s);
            s = nullptr;
        }
    }
    if (s) {
        SDL_SetTextureScaleMode(s, opt_.smoothScaling ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        uploaded_.insert(s);
        t->dropPixels();  // SDL has its copy; a poke reads the alpha mask
    } else {
        logOnce("texture " + t->name() + " cannot be uploaded: " + SDL_GetError());
    }
    // A failed upload is remembered too (null handle), so it is not retried every frame.
    t->gpuHandle = s;
    t->gpuOwner = id();
    return s;
}

void SdlRenderer::release(void* handle) {
    auto* t = static_cast<SDL_Texture*>(handle);
    // A null or unknown handle erases nothing, so a texture is not destroyed twice.
    if (uploaded_.erase(t)) SDL_DestroyTexture(t);
}

// ---------------- drawing ----------------

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* v, int count, BlendFunc blend) {
    // Drops an unfinished last triangle: 8 vertices become 6.
    count -= count % 3;
    if (count <= 0 || !v) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    scratch_.resize(size_t(count));
    SDL_Vertex* o = scratch_.data();
    if (!toPixels(v, count, map_, o)) return;
    // Nothing shows: nothing to draw, nothing to upload.
    Bounds b = Bounds::of(o, count);
    if (b.drawsNothingOn(map_.w, map_.h)) return;
    SDL_Texture* t = nullptr;
    if (texture) texture->want(v, count);
    // A textured batch without its upload is dropped; going on with null would draw it as plain
    // coloured triangles.
    if (texture && !(t = upload(texture))) return;
    int tw = texture ? texture->storedWidth() : 0, th = texture ? texture->storedHeight() : 0;
    drawNow(t, tw, th, o, count, blendModeFor(blend));
}

void SdlRenderer::drawNow(SDL_Texture* t, int texW, int texH, const SDL_Vertex* v, int count,
                          SDL_BlendMode mode) {
    if (!t) {
        SDL_SetRenderDrawBlendMode(r_, mode);
        SDL_RenderGeometry(r_, nullptr, v, count, nullptr, 0);
        return;
    }
    SDL_SetTextureBlendMode(t, mode);
    // The first vertex not yet drawn. With 18 vertices and a rectangle at 6 to 11, vertices 0 to 5
    // are drawn first, then the rectangle, then 12 to 17, so overlapping shapes keep their order.
    int start = 0;
    RectCopy rc;
    // Looks at whole groups of six: a rectangle starting at vertex 3 is not noticed and is drawn
    // as geometry.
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
        // White rectangles skip setting the modulation, so a tint left here would colour the next
        // one.
        if (tint) {
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
        }
    }
    if (start < count) SDL_RenderGeometry(r_, t, v + start, count - start, nullptr, 0);
}

// ---------------- clips ----------------

void SdlRenderer::pushClip(const Rect& rect) {
    SDL_Rect r = map_.clip(rect);
    // Storing the intersection lets popClip restore the outer clip by just removing the last
    // entry.
    clips_.push_back(clips_.empty() ? r : intersect(r, clips_.back()));
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

// ---------------- reading ----------------

Image SdlRenderer::readPixels() {
    SDL_RenderFlush(r_);
    SDL_Texture* before = SDL_GetRenderTarget(r_);
    // The frame is read even if another target is current; that target is set again below, also
    // after a failed read.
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
    // Offscreen passes do not nest: a second begin fails until endOffscreen has run.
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
    // Set once the target is in use, so after a failed begin endOffscreen returns an empty image
    // and map_ and clips_ are untouched.
    offscreen_ = t;
    map_ = PixelMapping::offscreen(w, h);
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
    // Reads the current target, so it must come before the saved one is restored.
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
    // Changing the target changed SDL's clip, so the restored one has to be applied again.
    applyClip();
    return img;
}

}  // namespace pn
