// OS events of the window to the engine's: the left mouse button and every finger on a touch screen
// are touches, each its own touch id (the lowest free one of 0..15; the mouse alone is touch 0), in
// pixels of the frame (origin top left). Positions go through the letterbox: a press in a bar
// starts no touch, and a touch that slides into a bar stays on the frame's edge. Mouse events that
// SDL makes up from fingers, and finger events it makes up from the mouse, are left out, so nothing
// counts twice. Escape and Backspace are the back key (code 6), and so is a request to close the
// window (its close button, Alt+F4): the game answers it with its exit dialog. Only SDL_QUIT (a
// signal; closing the last window makes none, see the platform) ends the program. Losing focus or
// minimising sends the application to the background, once (ending the touches that are down,
// whose releases may never come), and regaining it brings it back, once.
#pragma once

#include <SDL.h>

#include <array>

#include "engine/platform.h"

namespace pn {

constexpr int kBackKey = 6;

class SdlInput {
  public:
    enum class Request { None, ToggleFullscreen, Resized, Moved, Minimized, FocusLost, Exposed, Quit };
    static constexpr int kMaxTouches = 16;

    // Where the frame is: the window's size in screen units, pixels per unit (they differ on
    // high-DPI screens) and the frame's rectangle in pixels of the window.
    struct View {
        int windowW = 640, windowH = 1136;
        float sx = 1, sy = 1;
        SDL_Rect frame{0, 0, 640, 1136};
    };
    void setView(const View& v) { view_ = v; }
    const View& view() const { return view_; }

    // Hands the engine's share of `e` to `sink`; returns what the window itself must do.
    Request handle(const SDL_Event& e, PlatformEvents& sink);
    // Ends every touch that is down, where it was last seen.
    void endTouches(PlatformEvents& sink);
    int touchesDown() const;
    bool inBackground() const { return background_; }

  private:
    struct Slot {
        bool used = false;
        bool mouse = false;
        SDL_TouchID device = 0;
        SDL_FingerID finger = 0;
        Vec2 last;
    };
    // Window pixels to frame pixels.
    Vec2 toFrame(float pixelX, float pixelY) const;
    bool onFrame(Vec2 p) const;
    Vec2 clampToFrame(Vec2 p) const;
    Vec2 mousePixel(int x, int y) const;
    Vec2 fingerPixel(const SDL_TouchFingerEvent& f) const;
    int mouseSlot() const;
    int fingerSlot(SDL_TouchID device, SDL_FingerID finger) const;
    // Starts a touch in a free slot if `p` lies on the frame; the slot, or -1.
    int begin(Vec2 p, PlatformEvents& sink);
    void send(TouchPhase phase, int slot, Vec2 p, PlatformEvents& sink);
    void key(InputEvent::Kind kind, PlatformEvents& sink);
    void updateBackground(PlatformEvents& sink);

    View view_;
    std::array<Slot, kMaxTouches> slots_{};
    bool focused_ = true, minimized_ = false, background_ = false;
};

}  // namespace pn
