// OS events of the window to the engine's: the left mouse button is the finger (one touch, id 0) in
// view pixels of the frame (origin top left); Escape and Backspace are the back key (code 6); losing
// focus or minimising sends the application to the background, once, and regaining it brings it
// back, once.
#pragma once

#include <SDL.h>

#include "engine/platform.h"

namespace pn {

constexpr int kBackKey = 6;

class SdlInput {
  public:
    enum class Request { None, ToggleFullscreen, Resized, Quit };

    // Window size in screen units and the frame in pixels; they differ on high-DPI screens.
    void setScale(float pixelsPerUnitX, float pixelsPerUnitY) {
        sx_ = pixelsPerUnitX;
        sy_ = pixelsPerUnitY;
    }
    // Hands the engine's share of `e` to `sink`; returns what the window itself must do.
    Request handle(const SDL_Event& e, PlatformEvents& sink);
    bool fingerDown() const { return down_; }
    bool inBackground() const { return background_; }

  private:
    void touch(TouchPhase phase, int x, int y, PlatformEvents& sink);
    void key(InputEvent::Kind kind, PlatformEvents& sink);
    void updateBackground(PlatformEvents& sink);

    float sx_ = 1, sy_ = 1;
    bool down_ = false;
    bool focused_ = true, minimized_ = false, background_ = false;
};

}  // namespace pn
