/*
 * Gives the renderers their shared groundwork: a registry that sends a dead texture's handle back
 * to the renderer that made it, the mapping from design points to pixels, and tests that tell when
 * six vertices amount to a plain rectangle. A renderer joins the registry on construction and
 * leaves it on destruction, so a handle whose owner has gone is dropped without a call. The quad
 * tests work on pixel vertices such as toPixels writes, and compare coordinates exactly.
 */
#include "backend_renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace pn {

namespace {

// Live renderers by id, for the texture release hook. Never destroyed: textures may die during
// static destruction.
std::unordered_map<uint64_t, BackendRenderer*>& liveRenderers() {
    static auto* m = new std::unordered_map<uint64_t, BackendRenderer*>();
    return *m;
}

void releaseTexture(uint64_t owner, void* handle) {
    auto& m = liveRenderers();
    auto it = m.find(owner);
    if (it != m.end()) it->second->release(handle);
}

// Ids start at 1 and are not reused, so 0 matches no renderer and a texture that outlives its
// renderer cannot be taken for one of a newer renderer, as could happen with addresses.
uint64_t nextRendererId() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

BackendRenderer::BackendRenderer() : id_(nextRendererId()) {
    liveRenderers()[id_] = this;
    Texture::setReleaseHook(&releaseTexture);
}

// From here on handles with this id are ignored, so a derived class has to free its own copies in
// its own destructor.
BackendRenderer::~BackendRenderer() {
    liveRenderers().erase(id_);
}

PixelMapping PixelMapping::frame(int w, int h, Size d) {
    // Written as !(x > 0) so that NaN falls back too, besides zero and negative sizes; the
    // divisions below need a positive divisor.
    if (!(d.width > 0) || !(d.height > 0)) d = Size(640, 1136);
    return PixelMapping{d.height, float(w) / d.width, float(h) / d.height, w, h};
}

// Rounds the edges, not the size, so rectangles that share an edge still meet. Y turns over: with
// top 1136 and sy 1, y from 100 to 150 becomes rows 986 to 1036. The clamp keeps the conversion to
// int in range.
SDL_Rect PixelMapping::clip(const Rect& rect) const {
    auto px = [](float f) { return int(std::lround(std::clamp(f, -1e8f, 1e8f))); };
    int left = px(rect.minX() * sx), right = px(rect.maxX() * sx);
    int t = px((top - rect.maxY()) * sy), bottom = px((top - rect.minY()) * sy);
    return SDL_Rect{left, t, std::max(0, right - left), std::max(0, bottom - t)};
}

// Needs at least one vertex, as v[0] is read before the loop.
Bounds Bounds::of(const SDL_Vertex* v, int n, SDL_FPoint SDL_Vertex::*field) {
    const SDL_FPoint& p0 = v[0].*field;
    Bounds b{p0.x, p0.y, p0.x, p0.y};
    for (int i = 1; i < n; ++i) {
        const SDL_FPoint& p = v[i].*field;
        b.x0 = std::min(b.x0, p.x);
        b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

bool toPixels(const Vertex* v, int count, const PixelMapping& map, SDL_Vertex* o) {
    for (int i = 0; i < count; ++i) {
        float x = v[i].pos.x * map.sx, y = (map.top - v[i].pos.y) * map.sy;
        // On failure the vertices before this one are already written, so the caller must discard
        // the output.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e8f || std::fabs(y) > 1e8f)
            return false;
        o[i].position = SDL_FPoint{x, y};
        o[i].color = SDL_Color{v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a};
        o[i].tex_coord = SDL_FPoint{v[i].uv.x, v[i].uv.y};
    }
    return true;
}

bool isAxisAlignedRect(const SDL_Vertex* q) {
    auto [x0, y0, x1, y1] = Bounds::of(q, 6);
    for (int i = 0; i < 6; ++i) {
        const SDL_FPoint& p = q[i].position;
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
    }
    return x1 > x0 && y1 > y0;
}

bool asRectCopy(const SDL_Vertex* q, int texW, int texH, RectCopy& out) {
    const SDL_Color c = q[0].color;
    for (int i = 1; i < 6; ++i) {
        const SDL_Color& d = q[i].color;
        if (d.r != c.r || d.g != c.g || d.b != c.b || d.a != c.a) return false;
    }
    auto [x0, y0, x1, y1] = Bounds::of(q, 6);
    if (!(x1 > x0) || !(y1 > y0)) return false;
    // Each vertex sits on a corner; u follows x alone and v follows y alone.
    float u[2] = {0, 0}, v[2] = {0, 0};
    bool haveU[2] = {false, false}, haveV[2] = {false, false};
    // Corner numbers use bit 0 for right and bit 1 for bottom: 0 is top left, 3 is bottom right.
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
        // Corners 0 to 3 add up to 6, so the shortfall names the absent one: 0, 1 and 2 leave 3. A
        // repeated corner gives -1.
        return 6 - k[0] - k[1] - k[2];
    };
    int ma = missing(corner), mb = missing(corner + 3);
    // Opposite corners differ in both bits, so their xor is 3 (0 ^ 3, 1 ^ 2). Triangles lacking 3
    // and 2 give 1: they overlap and are refused.
    if (ma < 0 || mb < 0 || (ma ^ mb) != 3) return false;
    float su0 = std::min(u[0], u[1]) * texW, su1 = std::max(u[0], u[1]) * texW;
    float sv0 = std::min(v[0], v[1]) * texH, sv1 = std::max(v[0], v[1]) * texH;
    if (su0 < -0.01f || sv0 < -0.01f || su1 > texW + 0.01f || sv1 > texH + 0.01f) return false;
    int sx0 = int(std::lround(su0)), sx1 = int(std::lround(su1)), sy0 = int(std::lround(sv0)),
        sy1 = int(std::lround(sv1));
    if (sx1 <= sx0 || sy1 <= sy0) return false;  // a sliver of a texel: leave it to the geometry
    // A pixel is covered when its centre is inside, as the triangle filler does.
    auto px = [](float f) { return int(std::lround(std::clamp(f, -1e8f, 1e8f))); };
    // The size can round to zero, as for x from 10.1 to 10.4, and the result is still true;
    // callers check dst before they draw.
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

}  // namespace pn
