// The SDL platform: a resizable portrait window with its renderer, input, text and sound, or, for
// headless runs, the software renderer on an offscreen frame of the --window size (no display, no
// audio device). A window uses SDL's accelerated renderer where the machine has a graphics card;
// otherwise (or with SDL_RENDER_DRIVER=software) it draws with the software renderer and copies the
// frame to the window's surface, without loading any GL library.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/log.h"
#include "engine/platform.h"
#include "pixman_renderer.h"
#include "sdl_audio.h"
#include "sdl_input.h"
#include "sdl_renderer.h"
#include "sdl_text.h"

namespace pn {

namespace {

// Room kept free for the window's title bar when the screen is too small for the window.
constexpr int kDecorationAllowance = 48;

// A graphics device SDL's accelerated renderers could use, unless software drawing is asked for.
bool wantAccelerated() {
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    if (driver && std::strcmp(driver, "software") == 0) return false;
    std::error_code ec;
    for (const char* dev : {"/dev/dri", "/dev/nvidia0"})
        if (std::filesystem::exists(dev, ec)) return true;
    return false;
}

class SdlPlatform : public Platform {
  public:
    ~SdlPlatform() override {
        gpu_.reset();
        soft_.reset();
        text_.reset();
        if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool openHeadless(const PlatformOptions& o, std::string& error) {
        (void)error;
        headless_ = true;
        soft_ = std::make_unique<PixmanRenderer>(o.width, o.height, softOptions(o, !o.drawEveryFrame));
        text_ = std::make_unique<SdlText>(o.fonts);
        return true;
    }

    bool openWindow(const PlatformOptions& o, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start video", error);
        video_ = true;
        int w = std::max(1, o.width), h = std::max(1, o.height);
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > kDecorationAllowance) {
            double k = std::min({1.0, double(usable.w) / w, double(usable.h - kDecorationAllowance) / h});
            w = std::max(1, int(std::lround(w * k)));
            h = std::max(1, int(std::lround(h * k)));
        }
        // The window's surface is plain memory shown by the windowing system, never a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (!window_) return fail("cannot open the window", error);
        if (wantAccelerated())
            sdlRenderer_ =
                SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (sdlRenderer_) {
            SdlRenderer::Options r;
            r.keepFrame = true;
            r.smoothScaling = true;
            r.designSize = Size(o.designWidth, o.designHeight);
            gpu_ = std::make_unique<SdlRenderer>(sdlRenderer_, r);
        } else {
            SDL_Surface* surface = SDL_GetWindowSurface(window_);
            if (!surface) return fail("cannot draw into the window", error);
            soft_ = std::make_unique<PixmanRenderer>(surface->w, surface->h, softOptions(o, false));
        }
        text_ = std::make_unique<SdlText>(o.fonts);
        updateScale();
        return true;
    }

    bool headless() const override { return headless_; }
    Size frameSize() const override {
        return gpu_ ? Size(float(gpu_->width()), float(gpu_->height()))
                    : Size(float(soft_->width()), float(soft_->height()));
    }
    Renderer* renderer() override {
        return gpu_ ? static_cast<Renderer*>(gpu_.get()) : static_cast<Renderer*>(soft_.get());
    }
    TextRasterizer* text() override { return text_.get(); }

    std::unique_ptr<AudioBackend> makeAudio() override {
        if (headless_) return std::make_unique<RecordingAudio>();
        std::string error;
        if (auto a = SdlAudio::open(error)) return a;
        log("audio: no sound device (%s); playing silently", error.c_str());
        return std::make_unique<RecordingAudio>();
    }

    void pollEvents(PlatformEvents& sink) override {
        if (!window_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (input_.handle(e, sink)) {
                case SdlInput::Request::ToggleFullscreen: {
                    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    break;
                }
                case SdlInput::Request::Resized:
                    resizeRenderer();
                    updateScale();
                    sink.onResize(frameSize());
                    break;
                default:
                    break;
            }
        }
    }

    void present() override {
        if (!window_) return;
        if (gpu_) {
            gpu_->present();
            return;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        if (surface->w == soft_->width() && surface->h == soft_->height()) {
            const uint32_t* px = soft_->pixels();
            SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, px, soft_->stride(),
                              surface->format->format, surface->pixels, surface->pitch);
        }
        SDL_UpdateWindowSurface(window_);
    }

    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void sleep(double s) override {
        if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(s, 0.1)));
    }

  private:
    static PixmanRenderer::Options softOptions(const PlatformOptions& o, bool defer) {
        PixmanRenderer::Options r;
        r.deferFrames = defer;
        r.designSize = Size(o.designWidth, o.designHeight);
        return r;
    }
    void resizeRenderer() {
        if (gpu_) {
            gpu_->resize();
        } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
            soft_->resize(surface->w, surface->h);
        }
    }
    bool fail(const char* what, std::string& error) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }

    // Mouse positions come in window units; the frame is in pixels.
    void updateScale() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0) input_.setScale(frameSize().width / ww, frameSize().height / wh);
    }

    bool headless_ = false;
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> gpu_;      // a window with an accelerated renderer
    std::unique_ptr<PixmanRenderer> soft_;  // headless, or a window drawn in software
    std::unique_ptr<SdlText> text_;
    SdlInput input_;
};

}  // namespace

std::unique_ptr<Platform> createPlatform(const PlatformOptions& options, std::string& error) {
    auto p = std::make_unique<SdlPlatform>();
    bool ok = options.headless ? p->openHeadless(options, error) : p->openWindow(options, error);
    if (!ok) return nullptr;
    return p;
}

}  // namespace pn
