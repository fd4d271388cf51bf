#include "pixman_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "engine/workers.h"

namespace pn {

namespace {

// Frames a scaled copy may go unused before it is let go (a sprite hidden for a moment keeps it).
constexpr uint64_t kCopyKeepFrames = 30;
// Frames in a row a quad must have been drawn at one size before it is drawn from a copy: a slow
// scale animation that keeps a size for a frame or two does not make copies it never uses again.
constexpr int kStillFrames = 10;
// The mirroring field of a turned quad's copy key (upright copies use SDL's flip bits).
constexpr int kTurned = 4;

pixman_op_t opFor(BlendFunc b) {
    if (b.src == BlendFunc::kDstColor && b.dst == BlendFunc::kOneMinusSrcAlpha) return PIXMAN_OP_MULTIPLY;
    if ((b.src == BlendFunc::kSrcAlpha || b.src == BlendFunc::kOne) && b.dst == BlendFunc::kOne)
        return PIXMAN_OP_ADD;
    // Straight alpha, premultiplied (our pixels are straight) and anything unknown.
    return PIXMAN_OP_OVER;
}

pixman_color_t pixmanColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return pixman_color_t{uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), uint16_t(a * 257)};
}

pixman_image_t* newImage(int w, int h) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, w * 4);
}

void fill(pixman_image_t* img, Color4B c) {
    uint8_t a = c.a;
    auto pm = [a](uint8_t v) { return uint8_t((v * a + 127) / 255); };
    pixman_color_t col = pixmanColor(pm(c.r), pm(c.g), pm(c.b), a);
    pixman_rectangle16_t all{0, 0, uint16_t(pixman_image_get_width(img)),
                             uint16_t(pixman_image_get_height(img))};
    pixman_image_set_clip_region32(img, nullptr);
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, img, &col, 1, &all);
}

// A view of a rectangle of `tex` (no copy): sampling beyond it finds nothing (or its edge, `pad`).
pixman_image_t* subImage(pixman_image_t* tex, const SDL_Rect& r, bool pad) {
    auto* bits = pixman_image_get_data(tex);
    int stride = pixman_image_get_stride(tex);
    auto* first = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bits) + size_t(r.y) * stride) + r.x;
    pixman_image_t* sub = pixman_image_create_bits(PIXMAN_a8r8g8b8, r.w, r.h, first, stride);
    if (sub) pixman_image_set_repeat(sub, pad ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    return sub;
}

// Affine map from pixel positions to texel positions, from three vertices; false when degenerate.
struct Affine2 {
    double a, b, c, d, e, f;  // u = a x + b y + c, v = d x + e y + f
};
bool affineFrom(const SDL_Vertex* t, double texW, double texH, double offX, double offY, Affine2& m) {
    double x0 = t[0].position.x, y0 = t[0].position.y;
    double e1x = t[1].position.x - x0, e1y = t[1].position.y - y0;
    double e2x = t[2].position.x - x0, e2y = t[2].position.y - y0;
    double det = e1x * e2y - e2x * e1y;
    if (std::fabs(det) < 1e-9) return false;
    double u0 = t[0].tex_coord.x * texW - offX, v0 = t[0].tex_coord.y * texH - offY;
    double f1u = t[1].tex_coord.x * texW - offX - u0, f1v = t[1].tex_coord.y * texH - offY - v0;
    double f2u = t[2].tex_coord.x * texW - offX - u0, f2v = t[2].tex_coord.y * texH - offY - v0;
    // [f1 f2] * inverse([e1 e2])
    double i00 = e2y / det, i01 = -e2x / det, i10 = -e1y / det, i11 = e1x / det;
    m.a = f1u * i00 + f2u * i10;
    m.b = f1u * i01 + f2u * i11;
    m.d = f1v * i00 + f2v * i10;
    m.e = f1v * i01 + f2v * i11;
    m.c = u0 - m.a * x0 - m.b * y0;
    m.f = v0 - m.d * x0 - m.e * y0;
    return true;
}

bool nearlyEqual(const Affine2& p, const Affine2& q) {
    auto close = [](double x, double y, double tol) { return std::fabs(x - y) <= tol; };
    return close(p.a, q.a, 1e-4) && close(p.b, q.b, 1e-4) && close(p.d, q.d, 1e-4) && close(p.e, q.e, 1e-4) &&
           close(p.c, q.c, 0.05) && close(p.f, q.f, 0.05);
}

// pixman's 16.16 fixed point from a double, clamped to its range (the conversion of a value out of
// it would overflow): a pixel position or a transform's entry.
pixman_fixed_t toFixed(double v) {
    return pixman_double_to_fixed(std::clamp(v, -32000.0, 32000.0));
}

bool setTransform(pixman_image_t* img, const Affine2& m) {
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    auto fx = toFixed;
    t.matrix[0][0] = fx(m.a);
    t.matrix[0][1] = fx(m.b);
    t.matrix[0][2] = fx(m.c);
    t.matrix[1][0] = fx(m.d);
    t.matrix[1][1] = fx(m.e);
    t.matrix[1][2] = fx(m.f);
    return pixman_image_set_transform(img, &t);
}

bool sameColour(const SDL_Vertex* v, int n) {
    for (int i = 1; i < n; ++i)
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
    return true;
}

void compositeColoured(pixman_op_t op, pixman_image_t* src, SDL_Color c, pixman_image_t* dst, int sx, int sy,
                       int dx, int dy, int w, int h);

// Multiply as GL and SDL do it with straight colours: dst * colour + dst * (1 - alpha). The source
// is drawn into a scratch image and split into those two factors (colour 0 and 1 - alpha 1 where it
// does not reach); the destination is multiplied by each and the two added.
void multiplyStraight(pixman_image_t* src, SDL_Color c, pixman_image_t* dst, int sx, int sy, int dx, int dy,
                      int w, int h) {
    pixman_image_t* colour = newImage(w, h);
    pixman_image_t* keep = newImage(w, h);
    pixman_image_t* before = newImage(w, h);
    if (colour && keep && before) {
        fill(colour, Color4B(0, 0, 0, 0));
        compositeColoured(PIXMAN_OP_OVER, src, c, colour, sx, sy, 0, 0, w, h);
        auto* crow = reinterpret_cast<uint8_t*>(pixman_image_get_data(colour));
        auto* krow = reinterpret_cast<uint8_t*>(pixman_image_get_data(keep));
        int stride = pixman_image_get_stride(colour);
        for (int y = 0; y < h; ++y, crow += stride, krow += stride) {
            auto* cp = reinterpret_cast<uint32_t*>(crow);
            auto* kp = reinterpret_cast<uint32_t*>(krow);
            for (int x = 0; x < w; ++x) {
                uint32_t a = cp[x] >> 24, straight = 0xff000000u, rest = 255 - a;
                for (int shift = 0; shift < 24; shift += 8)
                    if (a) straight |= std::min(255u, (((cp[x] >> shift) & 255) * 255 + a / 2) / a) << shift;
                cp[x] = straight;
                kp[x] = 0xff000000u | rest << 16 | rest << 8 | rest;
            }
        }
        pixman_image_set_component_alpha(colour, true);
        pixman_image_set_component_alpha(keep, true);
        pixman_image_composite32(PIXMAN_OP_SRC, dst, nullptr, before, dx, dy, 0, 0, 0, 0, w, h);
        pixman_color_t white = pixmanColor(255, 255, 255, 255);
        pixman_image_t* one = pixman_image_create_solid_fill(&white);
        pixman_image_composite32(PIXMAN_OP_IN_REVERSE, one, keep, dst, 0, 0, 0, 0, dx, dy, w, h);
        pixman_image_composite32(PIXMAN_OP_ADD, before, colour, dst, 0, 0, 0, 0, dx, dy, w, h);
        pixman_image_unref(one);
    }
    for (pixman_image_t* i : {colour, keep, before})
        if (i) pixman_image_unref(i);
}

// Composites `src` (or a flat colour when null) through the quad's colour: opacity is a mask, a tint
// multiplies each channel (over: clear the covered part, then add the tinted source).
void compositeColoured(pixman_op_t op, pixman_image_t* src, SDL_Color c, pixman_image_t* dst, int sx, int sy,
                       int dx, int dy, int w, int h) {
    if (w <= 0 || h <= 0 || c.a == 0) return;
    if (op == PIXMAN_OP_MULTIPLY) {
        multiplyStraight(src, c, dst, sx, sy, dx, dy, w, h);
        return;
    }
    if (!src) {
        pixman_color_t col = pixmanColor(uint8_t((c.r * c.a + 127) / 255), uint8_t((c.g * c.a + 127) / 255),
                                         uint8_t((c.b * c.a + 127) / 255), c.a);
        pixman_image_t* solid = pixman_image_create_solid_fill(&col);
        pixman_image_composite32(op, solid, nullptr, dst, 0, 0, 0, 0, dx, dy, w, h);
        pixman_image_unref(solid);
        return;
    }
    bool tinted = c.r != 255 || c.g != 255 || c.b != 255;
    if (!tinted) {
        pixman_image_t* mask = nullptr;
        if (c.a != 255) {
            pixman_color_t m = pixmanColor(0, 0, 0, c.a);
            mask = pixman_image_create_solid_fill(&m);
        }
        pixman_image_composite32(op, src, mask, dst, sx, sy, 0, 0, dx, dy, w, h);
        if (mask) pixman_image_unref(mask);
        return;
    }
    auto pm = [&c](uint8_t v) { return uint8_t((v * c.a + 127) / 255); };
    pixman_color_t m = pixmanColor(pm(c.r), pm(c.g), pm(c.b), c.a);
    pixman_image_t* mask = pixman_image_create_solid_fill(&m);
    pixman_image_set_component_alpha(mask, true);
    if (op == PIXMAN_OP_OVER) {
        pixman_color_t am = pixmanColor(0, 0, 0, c.a);
        pixman_image_t* alpha = pixman_image_create_solid_fill(&am);
        pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, alpha, dst, sx, sy, 0, 0, dx, dy, w, h);
        pixman_image_unref(alpha);
        op = PIXMAN_OP_ADD;
    }
    pixman_image_composite32(op, src, mask, dst, sx, sy, 0, 0, dx, dy, w, h);
    pixman_image_unref(mask);
}

// A parallelogram whose two triangles map the texture the same way and show an upright part of it
// (a turned sprite, a skeleton's attachment): that part, the map from pixels to its texels, and the
// size in pixels the part is shown at.
struct Turned {
    SDL_Rect part;
    Affine2 map;
    int dw, dh;
};
bool asTurned(const SDL_Vertex* q, int texW, int texH, Turned& out) {
    auto [u0, v0, u1, v1] = Bounds::of(q, 6, &SDL_Vertex::tex_coord);
    for (int i = 0; i < 6; ++i)
        if ((q[i].tex_coord.x != u0 && q[i].tex_coord.x != u1) ||
            (q[i].tex_coord.y != v0 && q[i].tex_coord.y != v1))
            return false;
    SDL_Rect part{int(std::floor(u0 * texW + 1e-3f)), int(std::floor(v0 * texH + 1e-3f)), 0, 0};
    part.w = int(std::ceil(u1 * texW - 1e-3f)) - part.x;
    part.h = int(std::ceil(v1 * texH - 1e-3f)) - part.y;
    part = intersect(part, SDL_Rect{0, 0, texW, texH});
    Affine2 b;
    if (part.w <= 0 || part.h <= 0 || !affineFrom(q, texW, texH, part.x, part.y, out.map) ||
        !affineFrom(q + 3, texW, texH, part.x, part.y, b) || !nearlyEqual(out.map, b))
        return false;
    // Pixels per texel along u and v: the columns of the inverse map.
    const Affine2& m = out.map;
    double det = m.a * m.e - m.b * m.d;
    if (std::fabs(det) < 1e-12) return false;
    double ux = m.e / det, uy = -m.d / det, vx = -m.b / det, vy = m.a / det;
    out.part = part;
    out.dw = std::max(1, int(std::lround(part.w * std::hypot(ux, uy))));
    out.dh = std::max(1, int(std::lround(part.h * std::hypot(vx, vy))));
    return true;
}

// `part` of a texture scaled to dw x dh pixels (mirrored as `flip` says): each pixel the average of
// the texels it covers when it shrinks, bilinear when it grows. Null when out of memory. Runs on a
// worker thread: it only reads `tex`.
pixman_image_t* scaledCopy(pixman_image_t* tex, const SDL_Rect& part, int dw, int dh, int flip) {
    pixman_image_t* out = newImage(dw, dh);
    pixman_image_t* sub = out ? subImage(tex, part, true) : nullptr;
    if (!sub) return out;
    double kx = double(part.w) / dw, ky = double(part.h) / dh;
    Affine2 m{kx, 0, 0, 0, ky, 0};
    if (flip & SDL_FLIP_HORIZONTAL) {
        m.a = -kx;
        m.c = part.w;
    }
    if (flip & SDL_FLIP_VERTICAL) {
        m.e = -ky;
        m.f = part.h;
    }
    setTransform(sub, m);
    if (kx > 1 || ky > 1) {
        int n = 0;
        pixman_fixed_t* params = pixman_filter_create_separable_convolution(
            &n, pixman_double_to_fixed(std::max(kx, 1.0)), pixman_double_to_fixed(std::max(ky, 1.0)),
            PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 2, 2);
        pixman_image_set_filter(sub, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
        free(params);
    } else {
        pixman_image_set_filter(sub, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    pixman_image_composite32(PIXMAN_OP_SRC, sub, nullptr, out, 0, 0, 0, 0, 0, 0, dw, dh);
    pixman_image_unref(sub);
    return out;
}

}  // namespace

size_t PixmanRenderer::CopyKeyHash::operator()(const CopyKey& k) const {
    size_t h = std::hash<const void*>()(k.tex);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.flip}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

PixmanRenderer::PixmanRenderer(int w, int h, Options options) : opt_(options) {
    resize(w, h);
}

PixmanRenderer::~PixmanRenderer() {
    for (auto& [k, c] : copies_) freeCopy(c);
    for (Tex* t : textures_) {
        pixman_image_unref(t->image);
        delete t;
    }
    dropGraveyard();
    if (offscreen_.image) pixman_image_unref(offscreen_.image);
    if (frame_) pixman_image_unref(frame_);
}

void PixmanRenderer::resize(int w, int h) {
    w = std::clamp(w, 1, 16384);
    h = std::clamp(h, 1, 16384);
    if (frame_ && w == width_ && h == height_) return;
    if (frame_) pixman_image_unref(frame_);
    width_ = w;
    height_ = h;
    frame_ = newImage(w, h);
    fill(frame_, Color4B(0, 0, 0, 255));
    map_ = PixelMapping::frame(w, h, opt_.designSize);
    frameDrawn_ = true;
    commands_.clear();
    recorded_.clear();
}

int PixmanRenderer::stride() const {
    return pixman_image_get_stride(frame_);
}

const uint32_t* PixmanRenderer::pixels() {
    rasterise();
    return pixman_image_get_data(frame_);
}

size_t PixmanRenderer::scaledCopies() const {
    size_t n = 0;
    for (auto& [k, c] : copies_) n += c.image != nullptr;
    return n;
}

// ---------------- frames ----------------

void PixmanRenderer::dropGraveyard() {
    if (graveyard_.empty()) return;
    std::unordered_set<const Tex*> dead(graveyard_.begin(), graveyard_.end());
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (dead.count(it->first.tex)) {
            freeCopy(it->second);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
    for (Tex* t : graveyard_) {
        pixman_image_unref(t->image);
        delete t;
    }
    graveyard_.clear();
}

void PixmanRenderer::freeCopy(Copy& c) {
    if (c.pending.valid()) c.image = c.pending.get();  // the worker still reads the texture
    if (c.source) pixman_image_unref(c.source);
    if (c.image) pixman_image_unref(c.image);
    c.source = c.image = nullptr;
}

pixman_image_t* PixmanRenderer::copyImage(Copy* copy, Tex* tex, const SDL_Rect& part, int dw, int dh,
                                          int flip, bool wait) {
    if (!copy) return nullptr;
    if (!copy->image && !copy->pending.valid()) {
        // pixman's reference counts are not atomic: the source is held and let go on this thread.
        copy->source = pixman_image_ref(tex->image);
        auto task = std::make_shared<std::packaged_task<pixman_image_t*()>>(
            [src = copy->source, part, dw, dh, flip] { return scaledCopy(src, part, dw, dh, flip); });
        copy->pending = task->get_future();
        runOnWorker([task] { (*task)(); });
    }
    if (copy->pending.valid() &&
        (wait || copy->pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        copy->image = copy->pending.get();
        pixman_image_unref(copy->source);
        copy->source = nullptr;
    }
    return copy->image;
}

void PixmanRenderer::sweepCopies() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.seen + kCopyKeepFrames < frameNo_) {
            freeCopy(it->second);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

void PixmanRenderer::beginFrame(Color4B clear) {
    map_ = PixelMapping::frame(width_, height_, opt_.designSize);
    clips_.clear();
    // The previous frame, drawn or not, is gone: so are the textures it held on to.
    commands_.clear();
    recorded_.clear();
    recordedCopies_.clear();
    dropGraveyard();
    ++frameNo_;
    sweepCopies();
    if (opt_.deferFrames) {
        clearColor_ = clear;
        frameOpen_ = true;
        frameDrawn_ = false;
        return;
    }
    applyClip(frame_, clips_);
    fill(frame_, clear);
}

void PixmanRenderer::endFrame() {
    if (!opt_.deferFrames) ++rasterised_;
}

void PixmanRenderer::rasterise() {
    if (!opt_.deferFrames || frameDrawn_) return;
    fill(frame_, clearColor_);
    std::vector<SDL_Rect> clips;
    applyClip(frame_, clips);
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Command::Kind::Triangles:
                draw(frame_, c.tex, c.op, recorded_.data() + c.first, c.count,
                     recordedCopies_.data() + c.first / 6);
                break;
            case Command::Kind::PushClip:
                clips.push_back(clips.empty() ? c.clip : intersect(c.clip, clips.back()));
                applyClip(frame_, clips);
                break;
            case Command::Kind::PopClip:
                if (!clips.empty()) clips.pop_back();
                applyClip(frame_, clips);
                break;
        }
    }
    pixman_image_set_clip_region32(frame_, nullptr);
    frameDrawn_ = true;
    ++rasterised_;
}

// ---------------- textures ----------------

PixmanRenderer::Tex* PixmanRenderer::upload(const Texture* tex) {
    auto* t = const_cast<Texture*>(tex);
    if (t->gpuOwner == id()) return static_cast<Tex*>(t->gpuHandle);
    // Another renderer's copy (or none): that renderer frees its own copy when it goes.
    const Image& img = t->image();
    Tex* out = nullptr;
    if (!img.empty() && img.rgba.size() >= size_t(img.width) * img.height * 4 && img.width <= 16384 &&
        img.height <= 16384) {
        pixman_image_t* p = newImage(img.width, img.height);
        if (p) {
            auto* row = reinterpret_cast<uint8_t*>(pixman_image_get_data(p));
            int stride = pixman_image_get_stride(p);
            for (int y = 0; y < img.height; ++y, row += stride) {
                auto* d = reinterpret_cast<uint32_t*>(row);
                const uint8_t* s = &img.rgba[size_t(y) * img.width * 4];
                for (int x = 0; x < img.width; ++x, s += 4) {
                    uint32_t a = s[3];
                    auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
                    d[x] = a << 24 | pm(s[0]) << 16 | pm(s[1]) << 8 | pm(s[2]);
                }
            }
            out = new Tex{p, img.width, img.height};
            textures_.insert(out);
            t->dropPixels();  // this copy is the one kept
        }
    }
    if (!out) logOnce("texture " + t->name() + " cannot be uploaded");
    // A failed upload is remembered too (null handle), so it is not retried every frame.
    t->gpuHandle = out;
    t->gpuOwner = id();
    return out;
}

void PixmanRenderer::release(void* handle) {
    auto* t = static_cast<Tex*>(handle);
    if (!textures_.erase(t)) return;
    graveyard_.push_back(t);  // a recorded frame may still draw it; gone at the next frame
    if (!opt_.deferFrames) dropGraveyard();
}

// ---------------- drawing ----------------

void PixmanRenderer::drawTriangles(const Texture* texture, const Vertex* v, int count, BlendFunc blend) {
    count -= count % 3;
    if (count <= 0 || !v) return;
    const std::vector<SDL_Rect>& clips = offscreen_.image ? offscreen_.clips : clips_;
    if (!clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0)) return;
    bool rec = recording();
    std::vector<SDL_Vertex>& out = rec ? recorded_ : scratch_;
    size_t first = rec ? recorded_.size() : 0;
    // Recorded batches start on a whole quad, so that copy slots line up with quads.
    if (rec && first % 6) first += 6 - first % 6;
    out.resize(first + size_t(count));
    SDL_Vertex* o = out.data() + first;
    const PixelMapping& map = offscreen_.image ? offscreen_.map : map_;
    // Wholly outside the target: nothing to draw, nothing to upload.
    bool ok = toPixels(v, count, map, o);
    Bounds b = ok ? Bounds::of(o, count) : Bounds{};
    ok = ok && !(b.x1 < 0 || b.y1 < 0 || b.x0 > float(map.w) || b.y0 > float(map.h));
    Tex* t = nullptr;
    if (ok && texture) ok = (t = upload(texture)) != nullptr;
    if (!ok) {
        out.resize(first);
        return;
    }
    std::vector<Copy*>& copies = rec ? recordedCopies_ : scratchCopies_;
    size_t slot = rec ? first / 6 : 0;
    copies.resize(slot + size_t(count + 5) / 6);
    findCopies(t, o, count, copies.data() + slot);
    pixman_op_t op = opFor(blend);
    if (rec) {
        Command c{Command::Kind::Triangles};
        c.tex = t;
        c.op = op;
        c.first = first;
        c.count = count;
        commands_.push_back(c);
        frameDrawn_ = false;
        return;
    }
    draw(offscreen_.image ? offscreen_.image : frame_, t, op, o, count, copies.data());
}

void PixmanRenderer::findCopies(Tex* tex, const SDL_Vertex* v, int count, Copy** out) {
    for (int i = 0; i + 6 <= count; i += 6) {
        Copy*& slot = out[i / 6];
        slot = nullptr;
        if (!opt_.scaledCopies || !tex) continue;
        CopyKey key{};
        RectCopy rc;
        Turned tq;
        if (asRectCopy(v + i, tex->w, tex->h, rc)) {
            if (rc.dst.w <= 0 || rc.dst.h <= 0) continue;
            if (rc.flip == SDL_FLIP_NONE && rc.dst.w == rc.src.w && rc.dst.h == rc.src.h) continue;
            key = CopyKey{tex, rc.src.x, rc.src.y, rc.src.w, rc.src.h, rc.dst.w, rc.dst.h, int(rc.flip)};
        } else if (asTurned(v + i, tex->w, tex->h, tq) && (tq.dw < tq.part.w || tq.dh < tq.part.h)) {
            key = CopyKey{tex, tq.part.x, tq.part.y, tq.part.w, tq.part.h, tq.dw, tq.dh, kTurned};
        } else {
            continue;
        }
        Copy& c = copies_[key];
        if (c.seen != frameNo_) {
            c.streak = c.seen + 1 == frameNo_ ? c.streak + 1 : 0;
            c.seen = frameNo_;
        }
        if (c.streak >= kStillFrames) slot = &c;
    }
}

void PixmanRenderer::draw(pixman_image_t* dst, Tex* tex, pixman_op_t op, const SDL_Vertex* v, int count,
                          Copy* const* copies) {
    int i = 0;
    for (; i + 6 <= count; i += 6)
        if (!drawQuad(dst, tex, op, v + i, copies[i / 6])) {
            drawTriangle(dst, tex, op, v + i);
            drawTriangle(dst, tex, op, v + i + 3);
        }
    for (; i + 3 <= count; i += 3) drawTriangle(dst, tex, op, v + i);
}

bool PixmanRenderer::drawQuad(pixman_image_t* dst, Tex* tex, pixman_op_t op, const SDL_Vertex* q,
                              Copy* copy) {
    if (!sameColour(q, 6)) return false;
    if (!tex) {
        if (!isAxisAlignedRect(q)) return false;
        auto [x0, y0, x1, y1] = Bounds::of(q, 6);
        auto px = [](float f) { return int(std::lround(std::clamp(f, -1e7f, 1e7f))); };
        SDL_Rect r{px(x0), px(y0), px(x1) - px(x0), px(y1) - px(y0)};
        SDL_Rect all{0, 0, pixman_image_get_width(dst), pixman_image_get_height(dst)};
        r = intersect(r, all);
        compositeColoured(op, nullptr, q[0].color, dst, 0, 0, r.x, r.y, r.w, r.h);
        return true;
    }
    RectCopy rc;
    if (asRectCopy(q, tex->w, tex->h, rc)) {
        drawRect(dst, tex, op, rc, copy);
        return true;
    }
    // A turned quad: one composite over its bounding box through the affine map, clipped to its part
    // of the texture; from a copy of that part at the size shown when it holds still.
    Turned tq;
    if (!asTurned(q, tex->w, tex->h, tq)) return false;
    auto [x0, y0, x1, y1] = Bounds::of(q, 6);
    int bx0 = std::max(0, int(std::floor(x0))), by0 = std::max(0, int(std::floor(y0)));
    int bx1 = std::min(pixman_image_get_width(dst), int(std::ceil(x1))),
        by1 = std::min(pixman_image_get_height(dst), int(std::ceil(y1)));
    if (bx1 <= bx0 || by1 <= by0) return true;
    pixman_image_t* scaled = copyImage(copy, tex, tq.part, tq.dw, tq.dh, 0, opt_.deferFrames);
    pixman_image_t* src = nullptr;
    Affine2 m = tq.map;
    if (scaled) {
        src = pixman_image_ref(scaled);
        double sx = double(tq.dw) / tq.part.w, sy = double(tq.dh) / tq.part.h;
        m = Affine2{m.a * sx, m.b * sx, m.c * sx, m.d * sy, m.e * sy, m.f * sy};
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    } else {
        src = subImage(tex->image, tq.part, false);
    }
    if (!src) return true;
    setTransform(src, m);
    // Nearest texels: the bilinear affine path costs two and a half times as much, every frame.
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    compositeColoured(op, src, q[0].color, dst, bx0, by0, bx0, by0, bx1 - bx0, by1 - by0);
    pixman_image_set_transform(src, nullptr);
    pixman_image_unref(src);
    return true;
}

void PixmanRenderer::drawRect(pixman_image_t* dst, Tex* tex, pixman_op_t op, const RectCopy& rc, Copy* copy) {
    if (rc.dst.w <= 0 || rc.dst.h <= 0) return;
    SDL_Rect all{0, 0, pixman_image_get_width(dst), pixman_image_get_height(dst)};
    SDL_Rect vis = intersect(rc.dst, all);
    if (vis.w <= 0 || vis.h <= 0) return;
    int ox = vis.x - rc.dst.x, oy = vis.y - rc.dst.y;  // where the visible part starts inside the quad
    if (rc.flip == SDL_FLIP_NONE && rc.dst.w == rc.src.w && rc.dst.h == rc.src.h) {
        compositeColoured(op, tex->image, rc.color, dst, rc.src.x + ox, rc.src.y + oy, vis.x, vis.y, vis.w,
                          vis.h);
        return;
    }
    if (pixman_image_t* scaled =
            copyImage(copy, tex, rc.src, rc.dst.w, rc.dst.h, rc.flip, opt_.deferFrames)) {
        compositeColoured(op, scaled, rc.color, dst, ox, oy, vis.x, vis.y, vis.w, vis.h);
        return;
    }
    // Pixel (i, j) of the quad shows texel ((i + 0.5) * sw / dw, (j + 0.5) * sh / dh) of the part,
    // mirrored as asked.
    double kx = double(rc.src.w) / rc.dst.w, ky = double(rc.src.h) / rc.dst.h;
    Affine2 m{kx, 0, 0, 0, ky, 0};
    if (rc.flip & SDL_FLIP_HORIZONTAL) {
        m.a = -kx;
        m.c = rc.src.w;
    }
    if (rc.flip & SDL_FLIP_VERTICAL) {
        m.e = -ky;
        m.f = rc.src.h;
    }
    pixman_image_t* sub = subImage(tex->image, rc.src, true);
    if (!sub) return;
    setTransform(sub, m);
    pixman_image_set_filter(sub, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    compositeColoured(op, sub, rc.color, dst, ox, oy, vis.x, vis.y, vis.w, vis.h);
    pixman_image_unref(sub);
}

void PixmanRenderer::drawTriangle(pixman_image_t* dst, Tex* tex, pixman_op_t op, const SDL_Vertex* t) {
    pixman_triangle_t tri;
    pixman_point_fixed_t* p[3] = {&tri.p1, &tri.p2, &tri.p3};
    for (int i = 0; i < 3; ++i) {
        // A vertex can lie far off the frame (a huge particle): clamped, never overflowing.
        p[i]->x = toFixed(t[i].position.x);
        p[i]->y = toFixed(t[i].position.y);
    }
    // One colour for the triangle: its first vertex's (quads of this game have one colour).
    SDL_Color c = t[0].color;
    if (c.a == 0) return;
    pixman_image_t* src = nullptr;
    if (tex) {
        Affine2 m;
        if (!affineFrom(t, tex->w, tex->h, 0, 0, m)) return;
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, tex->w, tex->h, pixman_image_get_data(tex->image),
                                       pixman_image_get_stride(tex->image));
        if (!src) return;
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        setTransform(src, m);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    // The triangle's coverage as a mask over its bounding box, then the source through it.
    auto [x0, y0, x1, y1] = Bounds::of(t, 3);
    int bx0 = std::max(0, int(std::floor(x0))), by0 = std::max(0, int(std::floor(y0)));
    int bx1 = std::min(pixman_image_get_width(dst), int(std::ceil(x1)));
    int by1 = std::min(pixman_image_get_height(dst), int(std::ceil(y1)));
    if (bx1 > bx0 && by1 > by0) {
        pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, bx1 - bx0, by1 - by0, nullptr, 0);
        if (mask) {
            pixman_add_triangles(mask, -bx0, -by0, 1, &tri);
            pixman_image_t* coloured = newImage(bx1 - bx0, by1 - by0);
            if (coloured) {
                // The source with the triangle's colour, cut to the triangle, then blended.
                fill(coloured, Color4B(0, 0, 0, 0));
                compositeColoured(PIXMAN_OP_OVER, src, c, coloured, bx0, by0, 0, 0, bx1 - bx0, by1 - by0);
                pixman_image_composite32(op, coloured, mask, dst, 0, 0, 0, 0, bx0, by0, bx1 - bx0, by1 - by0);
                pixman_image_unref(coloured);
            }
            pixman_image_unref(mask);
        }
    }
    if (src) pixman_image_unref(src);
}

// ---------------- clips ----------------

void PixmanRenderer::applyClip(pixman_image_t* dst, const std::vector<SDL_Rect>& clips) {
    if (clips.empty()) {
        pixman_image_set_clip_region32(dst, nullptr);
        return;
    }
    const SDL_Rect& r = clips.back();
    pixman_region32_t region;
    pixman_region32_init_rect(&region, r.x, r.y, unsigned(std::max(0, r.w)), unsigned(std::max(0, r.h)));
    pixman_image_set_clip_region32(dst, &region);
    pixman_region32_fini(&region);
}

void PixmanRenderer::pushClip(const Rect& rect) {
    Target* t = offscreen_.image ? &offscreen_ : nullptr;
    const PixelMapping& map = t ? t->map : map_;
    std::vector<SDL_Rect>& clips = t ? t->clips : clips_;
    SDL_Rect r = map.clip(rect);
    clips.push_back(clips.empty() ? r : intersect(r, clips.back()));
    if (recording()) {
        Command c{Command::Kind::PushClip};
        c.clip = r;
        commands_.push_back(c);
        return;
    }
    applyClip(t ? t->image : frame_, clips);
}

void PixmanRenderer::popClip() {
    Target* t = offscreen_.image ? &offscreen_ : nullptr;
    std::vector<SDL_Rect>& clips = t ? t->clips : clips_;
    if (!clips.empty()) clips.pop_back();
    if (recording()) {
        commands_.push_back(Command{Command::Kind::PopClip});
        return;
    }
    applyClip(t ? t->image : frame_, clips);
}

// ---------------- reading ----------------

Image PixmanRenderer::toImage(pixman_image_t* p) {
    Image img;
    img.width = pixman_image_get_width(p);
    img.height = pixman_image_get_height(p);
    img.rgba.resize(size_t(img.width) * img.height * 4);
    const auto* row = reinterpret_cast<const uint8_t*>(pixman_image_get_data(p));
    int stride = pixman_image_get_stride(p);
    for (int y = 0; y < img.height; ++y, row += stride) {
        const auto* s = reinterpret_cast<const uint32_t*>(row);
        uint8_t* d = &img.rgba[size_t(y) * img.width * 4];
        for (int x = 0; x < img.width; ++x, d += 4) {
            uint32_t px = s[x], a = px >> 24;
            uint32_t r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
            if (a != 255 && a != 0) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            d[0] = uint8_t(r);
            d[1] = uint8_t(g);
            d[2] = uint8_t(b);
            d[3] = uint8_t(a);
        }
    }
    return img;
}

Image PixmanRenderer::readPixels() {
    rasterise();
    return toImage(frame_);
}

bool PixmanRenderer::beginOffscreen(int w, int h, Color4B clear) {
    if (offscreen_.image || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    pixman_image_t* img = newImage(w, h);
    if (!img) {
        log("renderer: cannot make a %dx%d offscreen target", w, h);
        return false;
    }
    fill(img, clear);
    offscreen_ = Target{img, PixelMapping::offscreen(w, h), {}};
    return true;
}

Image PixmanRenderer::endOffscreen() {
    if (!offscreen_.image) return {};
    Image img = toImage(offscreen_.image);
    pixman_image_unref(offscreen_.image);
    offscreen_ = Target{};
    return img;
}

}  // namespace pn
