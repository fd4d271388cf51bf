// The game window's geometry: the letterbox that keeps the frame's aspect whatever the window's
// shape, the smallest window allowed, and the size, position and full-screen state remembered
// between runs in a small file (whose path the game gives, in the per-user configuration directory).
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace pn {

// The largest rectangle of aspect aspectW : aspectH centred in an output of outW x outH pixels;
// the rest of the output is bars.
SDL_Rect letterbox(int outW, int outH, int aspectW, int aspectH);

// The smallest window for a frame of that aspect: its long side 480 screen units.
SDL_Point minimumWindowSize(int aspectW, int aspectH);

// The window as the game last left it: its size (inside) and position (of its frame, title bar
// included) when it was neither maximised nor full screen, and whether it was full screen.
struct WindowState {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
};

// Nothing when the file is absent (or the path is ""); nothing but one log line when it is damaged,
// not a regular file or too large. First removes the temporary files a write cut short left.
std::optional<WindowState> loadWindowState(const std::string& path);
// Written atomically; false (with one log line when it was tried) when it cannot be.
bool saveWindowState(const std::string& path, const WindowState& state);

// Where to open the window.
struct WindowPlacement {
    SDL_Rect rect{0, 0, 0, 0};
    bool positioned = false;  // false: centred on the first display
    bool fullscreen = false;
};
// The saved state fitted to today's displays (usable areas, in screen units): a size no smaller than
// `minimum` and no larger than the display; the position is kept only when the window's top edge
// (where its title bar is) still lies on a display, and moved where needed to lie wholly on it.
WindowPlacement restorePlacement(const WindowState& state, SDL_Point minimum,
                                 const std::vector<SDL_Rect>& displays);

}  // namespace pn
