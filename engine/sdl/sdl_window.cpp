/*
 * Computes the window's geometry and keeps its state between runs as a small JSON object. A state
 * written by saveWindowState comes back through loadWindowState, which checks each field, and
 * restorePlacement then fits it to the displays present now. The results are plain values: no
 * window is created or moved here.
 */
#include "sdl_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace pn {

SDL_Rect letterbox(int outW, int outH, int aspectW, int aspectH) {
    if (outW <= 0 || outH <= 0) return SDL_Rect{0, 0, 0, 0};
    if (aspectW <= 0 || aspectH <= 0) return SDL_Rect{0, 0, outW, outH};
    // Starts from the full output and shrinks one side only. For 1920x1080 and an aspect of
    // 640:1136 the height stays, w = 1080 * 640 / 1136 = 608 and x = (1920 - 608) / 2 = 656.
    int w = outW, h = outH;
    // Compared in 64 bits: both products can pass 2^31 for large windows.
    if (int64_t(outW) * aspectH <= int64_t(outH) * aspectW)
        h = std::clamp(int(std::lround(double(outW) * aspectH / aspectW)), 1, outH);
    else
        w = std::clamp(int(std::lround(double(outH) * aspectW / aspectH)), 1, outW);
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

SDL_Point minimumWindowSize(int aspectW, int aspectH) {
    constexpr int kLongSide = 480;
    aspectW = std::max(1, aspectW);
    aspectH = std::max(1, aspectH);
    // The short side is rounded and at least 1: 640:1136 gives 270x480.
    if (aspectH >= aspectW)
        return SDL_Point{std::max(1, int(std::lround(double(kLongSide) * aspectW / aspectH))), kLongSide};
    return SDL_Point{kLongSide, std::max(1, int(std::lround(double(kLongSide) * aspectH / aspectW)))};
}

namespace {

constexpr int kMaxSide = 16384;
// Five numbers take a hundred bytes.
constexpr size_t kMaxFileSize = 64 * 1024;
// Bounds the saved position, so that sums of position and size in restorePlacement stay well
// within an int.
constexpr int kMaxCoordinate = 1 << 20;

// Reads 64 bits wide so that the range is checked before narrowing to int. A missing key, a
// fraction or a value out of range leaves `out` as it was.
bool intIn(const nlohmann::json& j, const char* key, int lo, int hi, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    auto v = it->get<int64_t>();
    if (v < lo || v > hi) return false;
    out = int(v);
    return true;
}

}  // namespace

std::optional<WindowState> loadWindowState(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // What a write cut short left (a kill while the last run closed): the file holds the write before.
    for (const auto& tmp : Files::removeLeftovers(path))
        log("window state: removed %s left by an unfinished write", tmp.c_str());
    std::error_code ec;
    // symlink_status does not follow links: a dangling link counts as present and goes on to the
    // read below, while an absent file returns without a log line.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::string text, why;
    if (!Files::readSmallFile(path, kMaxFileSize, text, why)) {
        log("window state file %s cannot be read (%s); opening the window at its default size", path.c_str(),
            why.c_str());
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value; is_object() is false for it, so
    // it ends in the "damaged" branch.
    auto j = nlohmann::json::parse(text, nullptr, false);
    WindowState s;
    bool ok = j.is_object() && intIn(j, "width", 1, kMaxSide, s.width) &&
              intIn(j, "height", 1, kMaxSide, s.height) &&
              intIn(j, "x", -kMaxCoordinate, kMaxCoordinate, s.x) &&
              intIn(j, "y", -kMaxCoordinate, kMaxCoordinate, s.y);
    // "fullscreen" may be absent and then stays false, but a value that is not a boolean counts as
    // damage.
    if (ok) {
        auto f = j.find("fullscreen");
        ok = f == j.end() || f->is_boolean();
        if (ok && f != j.end()) s.fullscreen = f->get<bool>();
    }
    if (!ok) {
        log("window state file %s is damaged; opening the window at its default size", path.c_str());
        return std::nullopt;
    }
    return s;
}

bool saveWindowState(const std::string& path, const WindowState& s) {
    if (path.empty()) return false;
    nlohmann::json j = {
        {"x", s.x}, {"y", s.y}, {"width", s.width}, {"height", s.height}, {"fullscreen", s.fullscreen}};
    std::string why;
    if (Files::writeFileAtomically(path, j.dump(2) + "\n", &why)) return true;
    log("window state file %s cannot be written (%s)", path.c_str(), why.c_str());
    return false;
}

WindowPlacement restorePlacement(const WindowState& s, SDL_Point minimum,
                                 const std::vector<SDL_Rect>& displays) {
    WindowPlacement p;
    p.fullscreen = s.fullscreen;
    int w = std::max(s.width, minimum.x), h = std::max(s.height, minimum.y);
    // The title bar's strip: enough of it on a display to grab the window there.
    SDL_Rect strip{s.x, s.y, w, std::min(h, 32)};
    // The first display limits the size even when the saved position matches none.
    const SDL_Rect* home = displays.empty() ? nullptr : &displays.front();
    for (const SDL_Rect& d : displays) {
        SDL_Rect on;
        // The strip must show its full height and 64 units of width (all of it if narrower). On a
        // display spanning x 0 to 1920, a window 600 wide at x = 1900 shows only 20 and loses its
        // position.
        if (SDL_IntersectRect(&strip, &d, &on) && on.w >= std::min(w, 64) && on.h >= strip.h) {
            home = &d;
            p.positioned = true;
            break;
        }
    }
    if (home && home->w > 0 && home->h > 0) {
        w = std::min(w, home->w);
        h = std::min(h, home->h);
    }
    // Without `positioned`, x and y are still the saved ones and must not be used.
    p.rect = SDL_Rect{s.x, s.y, w, h};
    // The clamps need w and h no larger than the display, which the limit above ensures. At x =
    // 1800 a window 600 wide on a display 1920 wide moves to 1320.
    if (p.positioned) {
        // Moved, where it must be, to lie wholly on that display.
        p.rect.x = std::clamp(s.x, home->x, home->x + home->w - w);
        p.rect.y = std::clamp(s.y, home->y, home->y + home->h - h);
    }
    return p;
}

}  // namespace pn
