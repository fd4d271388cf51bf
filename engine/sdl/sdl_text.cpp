/*
 * Turns a string and a style into a straight-alpha RGBA image with SDL_ttf. render() resolves the
 * requested font name to a file through the font table and its fallbacks, takes the open font from
 * a cache keyed by file and size, and rasterises the text. With an outline it rasterises a second,
 * thicker image and lays the plain one over it. The cached fonts keep their style and outline
 * between calls, so render() sets both each time.
 */
#include "sdl_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"

namespace pn {

namespace {

const char* const kLastResort[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"};

std::string baseName(const std::string& s) {
    auto p = s.rfind('/');
    return p == std::string::npos ? s : s.substr(p + 1);
}

bool isFile(const std::string& p) {
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// The first match wins. The pointer refers into `fonts`, so it is good only while that table is
// alive and unchanged.
const FontMapping* findMapping(const FontTable& fonts, const std::string& name) {
    for (const auto& f : fonts)
        if (name == f.requested) return &f;
    return nullptr;
}

// Any 32-bit surface to straight-alpha RGBA; frees the surface.
Image toImage(SDL_Surface* s) {
    Image img;
    if (!s) return img;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so a failed conversion does not leak it.
    SDL_FreeSurface(s);
    if (!c) return img;
    if (c->w > 0 && c->h > 0 && SDL_LockSurface(c) == 0) {
        img.width = c->w;
        img.height = c->h;
        img.rgba.resize(size_t(c->w) * c->h * 4);
        // Row by row, since SDL may pad each row beyond width * 4 bytes.
        for (int y = 0; y < c->h; ++y)
            std::memcpy(&img.rgba[size_t(y) * c->w * 4],
                        static_cast<const uint8_t*>(c->pixels) + size_t(y) * c->pitch, size_t(c->w) * 4);
        SDL_UnlockSurface(c);
    }
    SDL_FreeSurface(c);
    return img;
}

// Draws `src` over `dst` at (ox, oy), straight alpha on both sides.
void drawOver(Image& dst, const Image& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            int dx = x + ox;
            if (dx < 0 || dx >= dst.width) continue;
            const uint8_t* s = &src.rgba[(size_t(y) * src.width + x) * 4];
            uint8_t* d = &dst.rgba[(size_t(dy) * dst.width + dx) * 4];
            int sa = s[3];
            if (sa == 0) continue;
            int da = d[3];
            // Each colour is weighted by its share of the resulting alpha. White at sa = 128 over
            // opaque black gives a = 32640 + 32385 = 65025, so colour 128 and alpha 255. Over a
            // clear pixel the source comes through unchanged. The division is sound because sa = 0
            // was skipped above, and the sums stay below 2^24, well within int.
            int a = sa * 255 + da * (255 - sa);  // out alpha * 255 * 255
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t((s[k] * sa * 255 + d[k] * da * (255 - sa) + a / 2) / a);
            d[3] = uint8_t((a + 127) / 255);
        }
    }
}

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

}  // namespace

// An unknown name gets the table's first entry, and an empty table a static blank one, so the
// reference is always valid as long as the table lives.
const FontMapping& fontMappingFor(const FontTable& fonts, const std::string& requested) {
    static const FontMapping kNone;
    const FontMapping* m = findMapping(fonts, baseName(requested));
    return m ? *m : fonts.empty() ? kNone : fonts[0];
}

// Tries the mapping's shipped asset, then its system file, then the last-resort paths. A name
// without a mapping that is itself an asset is used directly. Returns an empty string when nothing
// exists.
std::string fontFileFor(const FontTable& fonts, const std::string& requested) {
    std::string name = baseName(requested);
    auto& files = Files::instance();
    const FontMapping* m = findMapping(fonts, name);
    if (!m) {
        if (files.assetExists(name)) return files.assetPath(name);
        logOnce("font " + requested + " is unknown; using the default font");
        m = &fontMappingFor(fonts, "");
    }
    if (!m->shipped.empty() && files.assetExists(m->shipped)) return files.assetPath(m->shipped);
    if (!m->system.empty() && isFile(m->system)) return m->system;
    for (const char* p : kLastResort)
        if (isFile(p)) return p;
    return "";
}

// TTF_Init and TTF_Quit count references: every instance holds one.
SdlText::SdlText(FontTable fonts) : table_(std::move(fonts)) {
    ok_ = TTF_Init() == 0;
    if (!ok_) log("text: SDL_ttf cannot start: %s", TTF_GetError());
}

SdlText::~SdlText() {
    // Fonts have to be closed before TTF_Quit. Null entries are files that failed to open.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (ok_) TTF_Quit();
}

TTF_Font* SdlText::font(const std::string& file, int size) {
    auto key = std::make_pair(file, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f) logOnce("font file " + file + " cannot be opened: " + TTF_GetError());
    // A failure is stored as null too, so the file is not opened again on every call.
    fonts_[key] = f;
    return f;
}

Image SdlText::render(const std::string& text, const TextStyle& style) {
    if (!ok_ || text.empty()) return {};
    std::string file = fontFileFor(table_, style.font);
    if (file.empty()) {
        logOnce("text: no font file for " + style.font);
        return {};
    }
    // Rounded, then kept in range: 12.5 becomes 13, and 0.4 rounds to 0 and is raised to 1.
    int size = std::clamp(int(std::lround(style.size)), 1, 1000);
    TTF_Font* f = font(file, size);
    if (!f) return {};
    TTF_SetFontStyle(f, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    TTF_SetFontOutline(f, 0);
    // A wrap width of 0 breaks lines only at newlines in the text.
    Image fill = toImage(TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), sdlColor(style.color), 0));
    if (style.outline <= 0 || fill.empty()) return fill;
    int w = std::min(style.outline, 64);
    TTF_SetFontOutline(f, w);
    Image out = toImage(TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), sdlColor(style.outlineColor), 0));
    TTF_SetFontOutline(f, 0);
    // If the outline cannot be drawn, the plain text is still returned.
    if (out.empty()) return fill;
    // The outlined glyphs are the plain ones grown by w on every side.
    drawOver(out, fill, w, w);
    return out;
}

}  // namespace pn
