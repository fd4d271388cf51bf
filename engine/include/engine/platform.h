// What a host platform gives the engine: a renderer, a text rasteriser, an audio backend, and in
// window builds the OS events. The SDL backend implements it for the window and, with an offscreen
// target, for headless runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/render.h"

namespace pn {

class PlatformEvents {
  public:
    virtual ~PlatformEvents() = default;
    virtual void onInput(const InputEvent& e) = 0;
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;
    virtual void onQuit() = 0;
    // The window's drawing area changed size (pixels).
    virtual void onResize(const Size& pixels) { (void)pixels; }
};

class Platform {
  public:
    virtual ~Platform() = default;
    virtual bool headless() const = 0;
    // Window size in pixels.
    virtual Size frameSize() const = 0;
    virtual Renderer* renderer() = 0;
    virtual TextRasterizer* text() = 0;
    virtual std::unique_ptr<AudioBackend> makeAudio() = 0;
    // Window builds: hands pending OS events to `sink`.
    virtual void pollEvents(PlatformEvents& sink) { (void)sink; }
    // Shows the frame just drawn.
    virtual void present() {}
    // Seconds on a monotonic clock.
    virtual double now() const = 0;
    virtual void sleep(double seconds) { (void)seconds; }
    // Window builds: kiosk mode on or off (see window_mode.h).
    virtual void setKiosk(bool on) { (void)on; }
    // Play: whether the platform runs the frame loop itself (a browser calls the page once a
    // display frame and must never be blocked). Such a platform's runLoop() calls `pass` once a
    // display frame until it returns false, and may never return.
    virtual bool ownsLoop() const { return false; }
    virtual void runLoop(std::function<bool()> pass) { (void)pass; }
};

struct PlatformOptions {
    bool headless = false;
    int width = 640, height = 1136;
    // The design space the renderer maps onto the window's pixels.
    float designWidth = 640, designHeight = 1136;
    std::string title;
    // The desktop entry's name, which desktops match the window to its menu entry and icon by
    // (X11's window class, Wayland's app id); "" for none.
    std::string appId;
    // The window's icon among the assets ("" for none), and the file that keeps the window's size,
    // place and full-screen state between runs ("" remembers nothing).
    std::string iconAsset, windowStateFile;
    // The game's fonts (see FontMapping).
    FontTable fonts;
    // Headless: rasterise every frame instead of only the frames something reads.
    bool drawEveryFrame = false;
    // 1 open full screen, 0 in a window, -1 as the window was left last time.
    int fullscreen = -1;
    // Open in kiosk mode (see window_mode.h).
    bool kiosk = false;
};

// Made by the media backend; null when it cannot start (e.g. no display).
std::unique_ptr<Platform> createPlatform(const PlatformOptions& options, std::string& error);

// A platform with no picture and no sound (engine tests, or when the media backend is absent).
std::unique_ptr<Platform> createNullPlatform(int width, int height);

}  // namespace pn
