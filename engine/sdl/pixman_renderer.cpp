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
// The mirroring field of a turned quad's copy key (upright copies use SDL's flip bits), and of a
// copy turned ahead.
constexpr int kTurned = 4;
constexpr int kTurnedAhead = 8;
// A batch with at least this many quads may be particles.
constexpr int kParticleBatchQuads = 4;
// Copies turned ahead: the most memory they may take, and the frames one may go unused (a particle
// keeps a size and a step of turn only a few frames; others of its burst use it meanwhile).
constexpr size_t kTurnedAheadBudget = size_t(16) << 20;
constexpr uint64_t kTurnedAheadKeepFrames = 6;

// The result also steers compositeColoured, which takes PIXMAN_OP_MULTIPLY as the sign to call
// multiplyStraight. Both additive forms become ADD because uploaded pixels are already multiplied
// by their alpha.
pixman_op_t opFor(BlendFunc b) {
    if (b.src == BlendFunc::kDstColor && b.dst == BlendFunc::kOneMinusSrcAlpha) return PIXMAN_OP_MULTIPLY;
    if ((b.src == BlendFunc::kSrcAlpha || b.src == BlendFunc::kOne) && b.dst == BlendFunc::kOne)
        return PIXMAN_OP_ADD;
    // Straight alpha, premultiplied (our pixels are straight) and anything unknown.
    return PIXMAN_OP_OVER;
}

// Multiplying by 257 stretches 8 bits over the full 16: 255 becomes 65535 and 0 stays 0.
pixman_color_t pixmanColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return pixman_color_t{uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), uint16_t(a * 257)};
}

// With null data pixman allocates the pixels, zeroed, and frees them with the last reference. The
// result is null when memory is short.
pixman_image_t* newImage(int w, int h) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, w * 4);
}

// Fills a rectangle of `img` with a colour (straight), replacing what was there.
void fillRect(pixman_image_t* img, const SDL_Rect& r, Color4B c) {
    uint8_t a = c.a;
    auto pm = [a](uint8_t v) { return uint8_t((v * a + 127) / 255); };
    pixman_color_t col = pixmanColor(pm(c.r), pm(c.g), pm(c.b), a);
    pixman_rectangle16_t box{int16_t(r.x), int16_t(r.y), uint16_t(r.w), uint16_t(r.h)};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, img, &col, 1, &box);
}

// Overwrites every pixel with the premultiplied colour; 200 at alpha 128 is stored as 100. It also
// removes the image's clip, so a caller that wants one must set it afterwards, as rasterise does.
void fill(pixman_image_t* img, Color4B c) {
    uint8_t a = c.a;
    auto pm = [a](uint8_t v) { return uint8_t((v * a + 127) / 255); };
    pixman_color_t col = pixmanColor(pm(c.r), pm(c.g), pm(c.b), a);
    pixman_rectangle16_t all{0, 0, uint16_t(pixman_image_get_width(img)),
                             uint16_t(pixman_image_get_height(img))};
    pixman_image_set_clip_region32(img, nullptr);
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, img, &col, 1, &all);
}

// Another pixman image over the same pixels: pixman images keep state (transforms, reference
// counts, cached flags) that threads drawing side by side must not share.
pixman_image_t* view(pixman_image_t* img) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, pixman_image_get_width(img),
                                    pixman_image_get_height(img), pixman_image_get_data(img),
                                    pixman_image_get_stride(img));
}

// A view of a rectangle of `tex` (no copy): sampling beyond it finds nothing (or its edge, `pad`).
pixman_image_t* subImage(pixman_image_t* tex, const SDL_Rect& r, bool pad) {
    auto* bits = pixman_image_get_data(tex);
    int stride = pixman_image_get_stride(tex);
    // The view starts at the part's first pixel but keeps the whole texture's stride, so the next
    // row is one full texture row further on. The rectangle must lie inside the texture, and the
    // texture must outlive the view, which does not own these pixels.
    auto* first = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bits) + size_t(r.y) * stride) + r.x;
    pixman_image_t* sub = pixman_image_create_bits(PIXMAN_a8r8g8b8, r.w, r.h, first, stride);
    if (sub) pixman_image_set_repeat(sub, pad ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    return sub;
}

// Affine map from pixel positions to texel positions, from three vertices; false when degenerate.
struct Affine2 {
    double a, b, c, d, e, f;  // u = a x + b y + c, v = d x + e y + f
};
// Solves the map from the triangle's two edges and their texel differences. For pixels (0,0),
// (10,0), (0,10) showing 20 texels across, det is 100 and a comes out as 20 * 0.1 = 2 texels per
// pixel. offX and offY move the origin to a part's corner, to match the view subImage makes of
// that part.
bool affineFrom(const SDL_Vertex* t, double texW, double texH, double offX, double offY, Affine2& m) {
    double x0 = t[0].position.x, y0 = t[0].position.y;
    double e1x = t[1].position.x - x0, e1y = t[1].position.y - y0;
    double e2x = t[2].position.x - x0, e2y = t[2].position.y - y0;
    double det = e1x * e2y - e2x * e1y;
    // det is twice the triangle's signed area; near zero the three points lie on a line and the
    // division below has no useful answer.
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

// The scale terms get the tighter tolerance because their error grows with the distance: 1e-4 over
// 1000 pixels is already a tenth of a texel.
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
                       int dx, int dy, int w, int h, const SDL_Rect* limit = nullptr);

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
        // Drawing onto transparent black applies opacity and tint first, and leaves the
        // premultiplied source alone in `colour`. A null src works too, as the callee then paints
        // the flat colour.
        compositeColoured(PIXMAN_OP_OVER, src, c, colour, sx, sy, 0, 0, w, h);
        auto* crow = reinterpret_cast<uint8_t*>(pixman_image_get_data(colour));
        auto* krow = reinterpret_cast<uint8_t*>(pixman_image_get_data(keep));
        int stride = pixman_image_get_stride(colour);
        for (int y = 0; y < h; ++y, crow += stride, krow += stride) {
            auto* cp = reinterpret_cast<uint32_t*>(crow);
            auto* kp = reinterpret_cast<uint32_t*>(krow);
            for (int x = 0; x < w; ++x) {
                // Premultiplied red 64 at alpha 128 becomes straight 128 with rest 127. A
                // destination of 200 then gets about 100 from each factor and stays near 200. At
                // alpha 0 straight is black and rest is 255, which leaves the destination as it
                // was.
                uint32_t a = cp[x] >> 24, straight = 0xff000000u, rest = 255 - a;
                for (int shift = 0; shift < 24; shift += 8)
                    if (a) straight |= std::min(255u, (((cp[x] >> shift) & 255) * 255 + a / 2) / a) << shift;
                cp[x] = straight;
                kp[x] = 0xff000000u | rest << 16 | rest << 8 | rest;
            }
        }
        // Component alpha makes each channel of the mask scale the same channel; otherwise the
        // mask's alpha, 255 throughout, would be used for all of them.
        pixman_image_set_component_alpha(colour, true);
        pixman_image_set_component_alpha(keep, true);
        // The next step overwrites dst, so the second product needs this copy of the old pixels.
        pixman_image_composite32(PIXMAN_OP_SRC, dst, nullptr, before, dx, dy, 0, 0, 0, 0, w, h);
        pixman_color_t white = pixmanColor(255, 255, 255, 255);
        pixman_image_t* one = pixman_image_create_solid_fill(&white);
        // IN_REVERSE multiplies the destination by the source's alpha. White through the mask
        // `keep` makes that alpha equal `keep` in each channel, which gives dst * (1 - alpha).
        pixman_image_composite32(PIXMAN_OP_IN_REVERSE, one, keep, dst, 0, 0, 0, 0, dx, dy, w, h);
        pixman_image_composite32(PIXMAN_OP_ADD, before, colour, dst, 0, 0, 0, 0, dx, dy, w, h);
        pixman_image_unref(one);
    }
    // Reached on failure too: when one of the three could not be made nothing is drawn, and those
    // that exist are let go.
    for (pixman_image_t* i : {colour, keep, before})
        if (i) pixman_image_unref(i);
}

// Composites `src` (or a flat colour when null) through the quad's colour: opacity is a mask, a tint
// multiplies each channel (over: clear the covered part, then add the tinted source). Nothing outside
// `limit` of `dst` is read or written (a band of the frame drawn on another thread beside it).
void compositeColoured(pixman_op_t op, pixman_image_t* src, SDL_Color c, pixman_image_t* dst, int sx, int sy,
                       int dx, int dy, int w, int h, const SDL_Rect* limit) {
    if (limit) {
        int x0 = std::max(dx, limit->x), y0 = std::max(dy, limit->y);
        int x1 = std::min(dx + w, limit->x + limit->w), y1 = std::min(dy + h, limit->y + limit->h);
        sx += x0 - dx;
        sy += y0 - dy;
        dx = x0;
        dy = y0;
        w = x1 - x0;
        h = y1 - y0;
    }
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
    double angle;   // the turn of the texture's u axis in pixels (y down), radians
    bool mirrored;  // shown mirrored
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
    out.angle = std::atan2(uy, ux);
    out.mirrored = ux * vy - uy * vx < 0;
    return true;
}

// `part` of a texture scaled to dw x dh and turned by `step` of kTurnSteps a full turn (clockwise on
// screen), in an image just large enough with the part's centre at the image's centre; bilinear.
pixman_image_t* turnedAhead(pixman_image_t* tex, const SDL_Rect& part, int dw, int dh, int step) {
    const double a = step * 2 * M_PI / PixmanRenderer::kTurnSteps, c = std::cos(a), sn = std::sin(a);
    const double hx = (std::fabs(dw * c) + std::fabs(dh * sn)) / 2,
                 hy = (std::fabs(dw * sn) + std::fabs(dh * c)) / 2;
    const int w = 2 * int(std::ceil(hx)) + 2, h = 2 * int(std::ceil(hy)) + 2;
    pixman_image_t* out = newImage(w, h);
    pixman_image_t* sub = out ? subImage(tex, part, false) : nullptr;
    if (!sub) return out;
    // Pixel (x, y) of the copy shows texel ((c dx + s dy) / su, (-s dx + c dy) / sv) from the part's
    // centre, (dx, dy) being the pixel's offset from the copy's centre.
    const double su = double(dw) / part.w, sv = double(dh) / part.h;
    Affine2 m{c / su, sn / su, 0, -sn / sv, c / sv, 0};
    m.c = part.w / 2.0 - (m.a * w / 2 + m.b * h / 2);
    m.f = part.h / 2.0 - (m.d * w / 2 + m.e * h / 2);
    setTransform(sub, m);
    pixman_image_set_filter(sub, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, sub, nullptr, out, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_unref(sub);
    return out;
}

// `part` of a texture scaled to dw x dh pixels (mirrored as `flip` says): each pixel the average of
// the texels it covers when it shrinks, bilinear when it grows. Null when out of memory. Runs on a
// worker thread: it only reads `tex`.
pixman_image_t* scaledCopy(pixman_image_t* tex, const SDL_Rect& part, int dw, int dh, int flip) {
    pixman_image_t* out = newImage(dw, dh);
    // Edge padding makes samples near the border repeat the part's own texels; they neither fade
    // to transparent nor pick up neighbours in the same texture.
    pixman_image_t* sub = out ? subImage(tex, part, true) : nullptr;
    if (!sub) return out;
    double kx = double(part.w) / dw, ky = double(part.h) / dh;
    Affine2 m{kx, 0, 0, 0, ky, 0};
    // Mirroring runs the map backwards from the far edge. With 32 texels on 16 pixels, the first
    // pixel's centre reads 32 - 0.5 * 2 = 31 and the last reads 1.
    if (flip & SDL_FLIP_HORIZONTAL) {
        m.a = -kx;
        m.c = part.w;
    }
    if (flip & SDL_FLIP_VERTICAL) {
        m.e = -ky;
        m.f = part.h;
    }
    setTransform(sub, m);
    // One shrinking axis is enough to choose the box filter. The max with 1.0 keeps an axis that
    // grows from getting a box narrower than one texel.
    if (kx > 1 || ky > 1) {
        int n = 0;
        pixman_fixed_t* params = pixman_filter_create_separable_convolution(
            &n, pixman_double_to_fixed(std::max(kx, 1.0)), pixman_double_to_fixed(std::max(ky, 1.0)),
            PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 2, 2);
        pixman_image_set_filter(sub, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
        // The image keeps its own copy of the parameters, so this array is ours to free.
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
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.flip, k.angle})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

size_t PixmanRenderer::turnedAheadCopies() const {
    size_t n = 0;
    for (auto& [k, c] : copies_) n += k.flip == kTurnedAhead && c.image;
    return n;
}

PixmanRenderer::PixmanRenderer(int w, int h, Options options) : opt_(options) {
    resize(w, h);
}

// Copies go first, because freeCopy waits for workers that still read texture pixels. Their
// entries stay in the map emptied, so the second freeCopy from dropGraveyard finds nothing to do.
// A texture is either in textures_ or in the graveyard, as release moves it, and is freed once.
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
    bandHashes_.clear();
    changedTop_ = 0;
    changedBottom_ = h;
    map_ = PixelMapping::frame(w, h, opt_.designSize);
    frameDrawn_ = true;
    commands_.clear();
    recorded_.clear();
}

int PixmanRenderer::stride() const {
    return pixman_image_get_stride(frame_);
}

// In deferred mode this is where the recorded frame gets drawn. The pointer belongs to frame_ and
// ends with it when resize makes another.
const uint32_t* PixmanRenderer::pixels() {
    rasterise();
    return pixman_image_get_data(frame_);
}

size_t PixmanRenderer::scaledCopies() const {
    size_t n = 0;
    // Counts finished copies only; one still with a worker has no image until copyImage collects
    // it.
    for (auto& [k, c] : copies_) n += c.image != nullptr;
    return n;
}

// ---------------- frames ----------------

void PixmanRenderer::dropGraveyard() {
    if (graveyard_.empty()) return;
    std::unordered_set<const Tex*> dead(graveyard_.begin(), graveyard_.end());
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (dead.count(it->first.tex)) {
            forget(it->second);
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

// An unfinished job is waited for, not cancelled, so this can block. Fetching the result also
// takes ownership of the image, which nobody would free otherwise. All fields end empty, so a
// second call does nothing.
void PixmanRenderer::freeCopy(Copy& c) {
    if (c.pending.valid()) c.image = c.pending.get();  // the worker still reads the texture
    if (c.source) pixman_image_unref(c.source);
    if (c.image) pixman_image_unref(c.image);
    c.source = c.image = nullptr;
}

pixman_image_t* PixmanRenderer::copyImage(Copy* copy, Tex* tex, const SDL_Rect& part, int dw, int dh,
                                          int flip, bool wait) {
    // The first call with a slot starts the job; later calls collect it. Without `wait`, null
    // means not ready yet and the caller draws from the texture itself. With `wait`, as in
    // deferred mode, the call blocks, so the picture does not depend on how fast the worker was. A
    // job that returned null is started again at the next call.
    if (!copy) return nullptr;
    if (!copy->image && !copy->pending.valid()) {
        // pixman's reference counts are not atomic: the source is held and let go on this thread.
        copy->source = pixman_image_ref(tex->image);
        // A packaged_task can only be moved while std::function needs something it can copy, hence
        // the shared pointer.
        auto task = std::make_shared<std::packaged_task<pixman_image_t*()>>(
            [src = copy->source, part, dw, dh, flip] { return scaledCopy(src, part, dw, dh, flip); });
        copy->pending = task->get_future();
        runOnWorker([task] { (*task)(); });
    }
    if (copy->pending.valid() &&
        (wait || copy->pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        copy->image = copy->pending.get();
        // The job is over once its result is here, so the hold on the texture's image can end.
        pixman_image_unref(copy->source);
        copy->source = nullptr;
    }
    return copy->image;
}

void PixmanRenderer::forget(Copy& c) {
    if (c.key.flip == kTurnedAhead && c.image)
        aheadBytes_ -= size_t(pixman_image_get_stride(c.image)) * pixman_image_get_height(c.image);
    freeCopy(c);
}

void PixmanRenderer::sweepCopies() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        const uint64_t keep = it->first.flip == kTurnedAhead ? kTurnedAheadKeepFrames : kCopyKeepFrames;
        if (it->second.seen + keep < frameNo_) {
            forget(it->second);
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
    clearColor_ = clear;
    frameOpen_ = true;
    frameDrawn_ = false;
}

void PixmanRenderer::endFrame() {
    frameOpen_ = false;
    if (!opt_.deferFrames) rasterise();
}

void PixmanRenderer::rasterise() {
    if (frameDrawn_) return;
    // The scaled copies the frame draws from, found here: the bands only read them.
    resolved_.assign(recordedCopies_.size(), Scaled{});
    for (size_t i = 0; i < recordedCopies_.size(); ++i)
        if (Copy* c = recordedCopies_[i]) resolved_[i] = resolve(c, opt_.deferFrames);
    // Bands of rows drawn side by side, each by the same commands, none touching another's rows;
    // more bands than threads, so one with much in it does not hold the others up.
    const unsigned threads = workerCount() + 1;
    const int bands = threads == 1 ? 1 : std::clamp(height_ / kBandRows, 1, int(threads) * 2);
    uint32_t* bits = pixman_image_get_data(frame_);
    const int stride = pixman_image_get_stride(frame_);
    if (bandHashes_.size() != size_t(bands)) bandHashes_.assign(size_t(bands), 0);
    std::vector<char> drawn(size_t(bands), 0);
    runParallel(bands, [&](int i) {
        SDL_Rect band{0, height_ * i / bands, width_, height_ * (i + 1) / bands - height_ * i / bands};
        const uint64_t hash = bandHash(band);
        if (hash == bandHashes_[size_t(i)]) return;  // the same commands: the same pixels
        bandHashes_[size_t(i)] = hash;
        drawn[size_t(i)] = 1;
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, bits, stride);
        if (!dst) {
            bandHashes_[size_t(i)] = 0;
            return;
        }
        fillRect(dst, band, clearColor_);
        forEachInBand(band, [&](const Command& c, const SDL_Rect& limit) {
            draw(Dest{dst, limit}, c.tex, c.op, recorded_.data() + c.first, c.count,
                 resolved_.data() + c.first / 6);
        });
        pixman_image_unref(dst);
    });
    for (int i = 0; i < bands; ++i) {
        if (!drawn[size_t(i)]) continue;
        ++bandsDrawn_;
        const int top = height_ * i / bands, bottom = height_ * (i + 1) / bands;
        if (changedBottom_ <= changedTop_) {
            changedTop_ = top;
            changedBottom_ = bottom;
        } else {
            changedTop_ = std::min(changedTop_, top);
            changedBottom_ = std::max(changedBottom_, bottom);
        }
    }
    frameDrawn_ = true;
    ++rasterised_;
}

template <typename Fn>
void PixmanRenderer::forEachInBand(const SDL_Rect& band, Fn&& fn) const {
    std::vector<SDL_Rect> clips;
    SDL_Rect limit = band;
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Command::Kind::Triangles:
                if (limit.w > 0 && limit.h > 0 && intersect(c.bounds, limit).w > 0) fn(c, limit);
                break;
            case Command::Kind::PushClip:
                clips.push_back(clips.empty() ? c.clip : intersect(c.clip, clips.back()));
                limit = intersect(band, clips.back());
                break;
            case Command::Kind::PopClip:
                if (!clips.empty()) clips.pop_back();
                limit = clips.empty() ? band : intersect(band, clips.back());
                break;
        }
    }
}

namespace {
// FNV-1a, 64 bits.
void mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
}
}  // namespace

uint64_t PixmanRenderer::bandHash(const SDL_Rect& band) const {
    uint64_t h = 0xcbf29ce484222325ull;
    mix(h, &band, sizeof band);
    mix(h, &clearColor_, sizeof clearColor_);
    forEachInBand(band, [&](const Command& c, const SDL_Rect& limit) {
        const uint64_t serial = c.tex ? c.tex->serial : 0;
        mix(h, &serial, sizeof serial);
        mix(h, &c.op, sizeof c.op);
        mix(h, &limit, sizeof limit);
        mix(h, recorded_.data() + c.first, sizeof(SDL_Vertex) * size_t(c.count));
        for (size_t q = c.first / 6; q < (c.first + size_t(c.count) + 5) / 6 && q < resolved_.size(); ++q) {
            const Scaled& sc = resolved_[q];
            mix(h, &sc.image, sizeof sc.image);
            mix(h, &sc.turnedAhead, sizeof sc.turnedAhead);
        }
    });
    return h == 0 ? 1 : h;
}

SDL_Rect PixmanRenderer::takeChangedRows() {
    SDL_Rect r{0, changedTop_, width_, std::max(0, changedBottom_ - changedTop_)};
    changedTop_ = changedBottom_ = 0;
    return r;
}

PixmanRenderer::Scaled PixmanRenderer::resolve(Copy* c, bool wait) {
    const CopyKey& k = c->key;
    if (k.flip == kTurnedAhead) return Scaled{c->image, true};
    return Scaled{copyImage(c, const_cast<Tex*>(k.tex), SDL_Rect{k.sx, k.sy, k.sw, k.sh}, k.dw, k.dh,
                            k.flip == kTurned ? 0 : k.flip, wait),
                  false};
}

// ---------------- textures ----------------

PixmanRenderer::Tex* PixmanRenderer::upload(const Texture* tex) {
    auto* t = const_cast<Texture*>(tex);
    if (t->gpuOwner == id()) return static_cast<Tex*>(t->gpuHandle);
    // Another renderer's copy (or none): that renderer frees its own copy when it goes. The
    // texture's pixels are drawn from where they are (premultiplied on the worker that decoded
    // them): shared, not copied.
    std::shared_ptr<const Pixels> px = t->pixels();
    if (px && !px->empty() && !px->premultiplied) {
        // Made for a renderer that wants them straight (rare: a texture moving between renderers).
        TextureCache::countConversion();
        auto copy = std::make_shared<Pixels>();
        copy->width = px->width;
        copy->height = px->height;
        copy->premultiplied = false;
        copy->argb = std::unique_ptr<uint32_t[]>(new uint32_t[size_t(px->width) * px->height]);
        std::copy_n(px->argb.get(), size_t(px->width) * px->height, copy->argb.get());
        copy->convert(true);
        px = std::move(copy);
    }
    Tex* out = nullptr;
    if (px && !px->empty() && px->width <= 16384 && px->height <= 16384) {
        // pixman only reads a source image's bits.
        pixman_image_t* p = pixman_image_create_bits(PIXMAN_a8r8g8b8, px->width, px->height,
                                                     const_cast<uint32_t*>(px->argb.get()), px->width * 4);
        if (p) {
            out = new Tex{p, px->width, px->height, std::move(px), nextSerial_++};
            textures_.insert(out);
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
    // A null or unknown handle is not in the set and is ignored, as is a second release of the
    // same one.
    if (!textures_.erase(t)) return;
    graveyard_.push_back(t);  // a recorded frame may still draw it; gone at the next frame
    // Immediate drawing keeps no commands, so nothing can still refer to the texture.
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
    // Nothing shows: nothing to draw, nothing to upload.
    bool ok = toPixels(v, count, map, o);
    Bounds b = ok ? Bounds::of(o, count) : Bounds{};
    ok = ok && !b.drawsNothingOn(map.w, map.h);
    Tex* t = nullptr;
    if (ok && texture) {
        texture->want(v, count);
        ok = (t = upload(texture)) != nullptr;
    }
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
        c.bounds =
            SDL_Rect{int(std::floor(std::max(b.x0, -1e7f))), int(std::floor(std::max(b.y0, -1e7f))), 0, 0};
        c.bounds.w = int(std::ceil(std::min(b.x1, 1e7f))) - c.bounds.x + 1;
        c.bounds.h = int(std::ceil(std::min(b.y1, 1e7f))) - c.bounds.y + 1;
        commands_.push_back(c);
        frameDrawn_ = false;
        return;
    }
    // An offscreen target: drawn at once, on this thread.
    std::vector<Scaled> scaled(copies.size());
    for (size_t i = 0; i < copies.size(); ++i)
        if (copies[i]) scaled[i] = resolve(copies[i], opt_.deferFrames);
    SDL_Rect all{0, 0, offscreen_.map.w, offscreen_.map.h};
    SDL_Rect limit = offscreen_.clips.empty() ? all : intersect(all, offscreen_.clips.back());
    if (limit.w > 0 && limit.h > 0) draw(Dest{offscreen_.image, limit}, t, op, o, count, scaled.data());
}

void PixmanRenderer::findCopies(Tex* tex, const SDL_Vertex* v, int count, Copy** out) {
    const bool particles = tex && count / 6 >= kParticleBatchQuads && tex->w <= kTurnedAheadTextureSide &&
                           tex->h <= kTurnedAheadTextureSide;
    for (int i = 0; i + 6 <= count; i += 6) {
        Copy*& slot = out[i / 6];
        slot = nullptr;
        if (!opt_.scaledCopies || !tex) continue;
        CopyKey key{};
        RectCopy rc;
        Turned tq;
        if (particles && !asRectCopy(v + i, tex->w, tex->h, rc) && asTurned(v + i, tex->w, tex->h, tq) &&
            !tq.mirrored && tq.part.w == tex->w && tq.part.h == tex->h) {
            // Made now, on this thread, while the frame is recorded: what it shows does not depend
            // on which frames are read.
            // Sizes by twos: half as many copies, a pixel at most from the size asked.
            const int step = int(std::lround(tq.angle * kTurnSteps / (2 * M_PI))) % kTurnSteps;
            const int dw = std::max(2, (tq.dw + 1) & ~1), dh = std::max(2, (tq.dh + 1) & ~1);
            key = CopyKey{tex, 0, 0, tex->w, tex->h, dw, dh, kTurnedAhead, (step + kTurnSteps) % kTurnSteps};
            auto it = copies_.find(key);
            if (it == copies_.end()) {
                // Past the budget, particles are turned one by one as before.
                if (aheadBytes_ >= kTurnedAheadBudget) continue;
                pixman_image_t* img = turnedAhead(tex->image, tq.part, dw, dh, key.angle);
                if (!img) continue;
                aheadBytes_ += size_t(pixman_image_get_stride(img)) * pixman_image_get_height(img);
                it = copies_.emplace(key, Copy{}).first;
                it->second.key = key;
                it->second.image = img;
            }
            it->second.seen = frameNo_;
            slot = &it->second;
            continue;
        }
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
        c.key = key;
        if (c.streak >= kStillFrames) slot = &c;
    }
}

void PixmanRenderer::draw(const Dest& dst, Tex* tex, pixman_op_t op, const SDL_Vertex* v, int count,
                          const Scaled* scaled) {
    const SDL_Rect& l = dst.limit;
    auto outside = [&l](const SDL_Vertex* q, int n) {
        auto [x0, y0, x1, y1] = Bounds::of(q, n);
        return x1 < l.x || y1 < l.y || x0 > l.x + l.w || y0 > l.y + l.h;
    };
    int i = 0;
    for (; i + 6 <= count; i += 6) {
        if (outside(v + i, 6)) continue;
        if (!drawQuad(dst, tex, op, v + i, scaled[i / 6])) {
            drawTriangle(dst, tex, op, v + i);
            drawTriangle(dst, tex, op, v + i + 3);
        }
    }
    for (; i + 3 <= count; i += 3)
        if (!outside(v + i, 3)) drawTriangle(dst, tex, op, v + i);
}

bool PixmanRenderer::drawQuad(const Dest& dst, Tex* tex, pixman_op_t op, const SDL_Vertex* q,
                              const Scaled& ahead) {
    if (!sameColour(q, 6)) return false;
    pixman_image_t* scaled = ahead.image;
    if (ahead.turnedAhead && scaled) {
        // Already turned: upright, its centre on the quad's.
        auto [x0, y0, x1, y1] = Bounds::of(q, 6);
        const int w = pixman_image_get_width(scaled), h = pixman_image_get_height(scaled);
        const int x = int(std::lround((x0 + x1) / 2 - w / 2.0f)),
                  y = int(std::lround((y0 + y1) / 2 - h / 2.0f));
        pixman_image_t* src = view(scaled);
        compositeColoured(op, src, q[0].color, dst.image, 0, 0, x, y, w, h, &dst.limit);
        if (src) pixman_image_unref(src);
        return true;
    }
    if (!tex) {
        if (!isAxisAlignedRect(q)) return false;
        auto [x0, y0, x1, y1] = Bounds::of(q, 6);
        auto px = [](float f) { return int(std::lround(std::clamp(f, -1e7f, 1e7f))); };
        SDL_Rect r{px(x0), px(y0), px(x1) - px(x0), px(y1) - px(y0)};
        compositeColoured(op, nullptr, q[0].color, dst.image, 0, 0, r.x, r.y, r.w, r.h, &dst.limit);
        return true;
    }
    RectCopy rc;
    if (asRectCopy(q, tex->w, tex->h, rc)) {
        drawRect(dst, tex, op, rc, scaled);
        return true;
    }
    // A turned quad: composited through the affine map, clipped to its part of the texture, over
    // its own area (row strips) rather than its bounding box; from a copy of that part at the size
    // shown when it holds still.
    Turned tq;
    if (!asTurned(q, tex->w, tex->h, tq)) return false;
    auto [x0, y0, x1, y1] = Bounds::of(q, 6);
    const SDL_Rect& l = dst.limit;
    int bx0 = std::max(l.x, int(std::floor(x0))), by0 = std::max(l.y, int(std::floor(y0)));
    int bx1 = std::min(l.x + l.w, int(std::ceil(x1))), by1 = std::min(l.y + l.h, int(std::ceil(y1)));
    if (bx1 <= bx0 || by1 <= by0) return true;
    pixman_image_t* src = nullptr;
    Affine2 m = tq.map;
    if (scaled) {
        src = view(scaled);
        double sx = double(tq.dw) / tq.part.w, sy = double(tq.dh) / tq.part.h;
        m = Affine2{m.a * sx, m.b * sx, m.c * sx, m.d * sy, m.e * sy, m.f * sy};
    } else {
        src = subImage(tex->image, tq.part, false);
    }
    if (!src) return true;
    setTransform(src, m);
    // Nearest texels: the bilinear affine path costs two and a half times as much, every frame.
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    const SDL_Rect box{bx0, by0, bx1 - bx0, by1 - by0};
    const bool strips = turnedStrips(q, box, dst.image);
    compositeColoured(op, src, q[0].color, dst.image, bx0, by0, bx0, by0, box.w, box.h, &dst.limit);
    if (strips) pixman_image_set_clip_region32(dst.image, nullptr);
    pixman_image_unref(src);
    return true;
}

bool PixmanRenderer::turnedStrips(const SDL_Vertex* q, const SDL_Rect& box, pixman_image_t* dst) {
    // Small quads (a particle) cost less over their box than a clip of strips costs to set up.
    if (box.w * box.h < kStripMinArea) return false;
    // The quad's corners in order round it: the first triangle's three and the second's corner that
    // is not in the first.
    SDL_FPoint c[4] = {q[0].position, q[1].position, q[2].position, q[0].position};
    for (int i = 3; i < 6; ++i) {
        bool shared = false;
        for (int k = 0; k < 3; ++k)
            shared = shared || (q[i].position.x == q[k].position.x && q[i].position.y == q[k].position.y);
        if (!shared) c[3] = q[i].position;
    }
    // Order the four corners by angle round their centre.
    float cx = (c[0].x + c[1].x + c[2].x + c[3].x) / 4, cy = (c[0].y + c[1].y + c[2].y + c[3].y) / 4;
    std::sort(c, c + 4, [cx, cy](const SDL_FPoint& a, const SDL_FPoint& b) {
        return std::atan2(a.y - cy, a.x - cx) < std::atan2(b.y - cy, b.x - cx);
    });
    std::vector<pixman_box32_t> strips;
    for (int y = box.y; y < box.y + box.h; y += kStripRows) {
        const float ya = float(y), yb = float(std::min(y + kStripRows, box.y + box.h));
        float lo = 1e9f, hi = -1e9f;
        // Where the edges cross the strip's top and bottom, and the corners inside it.
        for (int e = 0; e < 4; ++e) {
            const SDL_FPoint &p = c[e], &r = c[(e + 1) % 4];
            for (float yy : {ya, yb}) {
                if ((yy < std::min(p.y, r.y)) || (yy > std::max(p.y, r.y)) || p.y == r.y) continue;
                float x = p.x + (r.x - p.x) * (yy - p.y) / (r.y - p.y);
                lo = std::min(lo, x), hi = std::max(hi, x);
            }
            if (p.y >= ya && p.y <= yb) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        }
        if (hi < lo) continue;
        int x0 = std::max(box.x, int(std::floor(lo)) - 1),
            x1 = std::min(box.x + box.w, int(std::ceil(hi)) + 1);
        if (x1 > x0) strips.push_back(pixman_box32_t{x0, y, x1, int(yb)});
    }
    pixman_region32_t region;
    pixman_region32_init_rects(&region, strips.data(), int(strips.size()));
    pixman_image_set_clip_region32(dst, &region);
    pixman_region32_fini(&region);
    return true;
}

void PixmanRenderer::drawRect(const Dest& dst, Tex* tex, pixman_op_t op, const RectCopy& rc,
                              pixman_image_t* scaled) {
    if (rc.dst.w <= 0 || rc.dst.h <= 0) return;
    SDL_Rect vis = intersect(rc.dst, dst.limit);
    if (vis.w <= 0 || vis.h <= 0) return;
    int ox = vis.x - rc.dst.x, oy = vis.y - rc.dst.y;  // where the visible part starts inside the quad
    if (rc.flip == SDL_FLIP_NONE && rc.dst.w == rc.src.w && rc.dst.h == rc.src.h) {
        pixman_image_t* src = view(tex->image);
        compositeColoured(op, src, rc.color, dst.image, rc.src.x + ox, rc.src.y + oy, vis.x, vis.y, vis.w,
                          vis.h);
        if (src) pixman_image_unref(src);
        return;
    }
    if (scaled) {
        pixman_image_t* src = view(scaled);
        compositeColoured(op, src, rc.color, dst.image, ox, oy, vis.x, vis.y, vis.w, vis.h);
        if (src) pixman_image_unref(src);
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
    compositeColoured(op, sub, rc.color, dst.image, ox, oy, vis.x, vis.y, vis.w, vis.h);
    pixman_image_unref(sub);
}

void PixmanRenderer::drawTriangle(const Dest& dst, Tex* tex, pixman_op_t op, const SDL_Vertex* t) {
    // The triangle's coverage as a mask over its bounding box (in the limit), then the source
    // through it.
    auto [x0, y0, x1, y1] = Bounds::of(t, 3);
    const SDL_Rect& l = dst.limit;
    int bx0 = std::max(l.x, int(std::floor(x0))), by0 = std::max(l.y, int(std::floor(y0)));
    int bx1 = std::min(l.x + l.w, int(std::ceil(x1)));
    int by1 = std::min(l.y + l.h, int(std::ceil(y1)));
    if (bx1 <= bx0 || by1 <= by0) return;
    pixman_triangle_t tri;
    pixman_point_fixed_t* p[3] = {&tri.p1, &tri.p2, &tri.p3};
    for (int i = 0; i < 3; ++i) {
        // A vertex can lie far off the frame (a huge particle): clamped, never overflowing; in the
        // mask's own space, so no offset can take it out of range again.
        p[i]->x = toFixed(double(t[i].position.x) - bx0);
        p[i]->y = toFixed(double(t[i].position.y) - by0);
    }
    // One colour for the triangle: its first vertex's (quads of this game have one colour).
    SDL_Color c = t[0].color;
    if (c.a == 0) return;
    pixman_image_t* src = nullptr;
    if (tex) {
        Affine2 m;
        if (!affineFrom(t, tex->w, tex->h, 0, 0, m)) return;
        src = view(tex->image);
        if (!src) return;
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        setTransform(src, m);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    {
        pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, bx1 - bx0, by1 - by0, nullptr, 0);
        if (mask) {
            pixman_add_triangles(mask, 0, 0, 1, &tri);
            pixman_image_t* coloured = newImage(bx1 - bx0, by1 - by0);
            if (coloured) {
                // The source with the triangle's colour, cut to the triangle, then blended.
                fill(coloured, Color4B(0, 0, 0, 0));
                compositeColoured(PIXMAN_OP_OVER, src, c, coloured, bx0, by0, 0, 0, bx1 - bx0, by1 - by0);
                pixman_image_composite32(op, coloured, mask, dst.image, 0, 0, 0, 0, bx0, by0, bx1 - bx0,
                                         by1 - by0);
                pixman_image_unref(coloured);
            }
            pixman_image_unref(mask);
        }
    }
    if (src) pixman_image_unref(src);
}

// ---------------- clips ----------------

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
    }
}

void PixmanRenderer::popClip() {
    Target* t = offscreen_.image ? &offscreen_ : nullptr;
    std::vector<SDL_Rect>& clips = t ? t->clips : clips_;
    if (!clips.empty()) clips.pop_back();
    if (recording()) commands_.push_back(Command{Command::Kind::PopClip});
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
            // Divides the alpha back out: 100 at alpha 128 becomes 199. Alpha 0 would divide by
            // zero and 255 needs no change. The min catches a channel that ends up above 255.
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
    // One offscreen target at a time: a second begin fails and leaves the first in use.
    if (offscreen_.image || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    pixman_image_t* img = newImage(w, h);
    if (!img) {
        log("renderer: cannot make a %dx%d offscreen target", w, h);
        return false;
    }
    fill(img, clear);
    // Once the image is set, drawing and clips go to this target, with its own mapping and an
    // empty clip stack.
    offscreen_ = Target{img, PixelMapping::offscreen(w, h), {}};
    return true;
}

Image PixmanRenderer::endOffscreen() {
    // Without an open target the result is an empty image.
    if (!offscreen_.image) return {};
    Image img = toImage(offscreen_.image);
    pixman_image_unref(offscreen_.image);
    // Clearing the image sends drawing back to the frame, whose clips were not touched meanwhile.
    offscreen_ = Target{};
    return img;
}

}  // namespace pn
