// The SDL platform: a resizable portrait window with its renderer, input, text and sound, or, for
// headless runs, a software renderer on an offscreen surface of the --window size (no display, no
// audio device).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/log.h"
#include "engine/platform.h"
#include "sdl_audio.h"
#include "sdl_input.h"
#include "sdl_renderer.h"
#include "sdl_text.h"

namespace pn {

namespace {

// Room kept free for the window's title bar when the screen is too small for the window.
constexpr int kDecorationAllowance = 48;

class SdlPlatform : public Platform {
  public:
    ~SdlPlatform() override {
        renderer_.reset();
        text_.reset();
        if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool openHeadless(const PlatformOptions& o, std::string& error) {
        headless_ = true;
        // ARGB8888 is the format SDL's software blitters know best as a destination.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, o.width), std::max(1, o.height), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return fail("cannot make the offscreen surface", error);
        sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdlRenderer_) return fail("cannot make the software renderer", error);
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, SdlRenderer::Options{false, false, true});
        text_ = std::make_unique<SdlText>();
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
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (!window_) return fail("cannot open the window", error);
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdlRenderer_) return fail("cannot make a renderer", error);
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, SdlRenderer::Options{true, true, false});
        text_ = std::make_unique<SdlText>();
        updateScale();
        return true;
    }

    bool headless() const override { return headless_; }
    Size frameSize() const override { return Size(float(renderer_->width()), float(renderer_->height())); }
    Renderer* renderer() override { return renderer_.get(); }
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
                    renderer_->resize();
                    updateScale();
                    Director::getInstance()->setFrameSize(frameSize());
                    break;
                default:
                    break;
            }
        }
    }

    void present() override {
        if (window_) renderer_->present();
    }

    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void sleep(double s) override {
        if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(s, 0.1)));
    }

  private:
    bool fail(const char* what, std::string& error) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }

    // Mouse positions come in window units; the frame is in pixels.
    void updateScale() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0)
            input_.setScale(float(renderer_->width()) / ww, float(renderer_->height()) / wh);
    }

    bool headless_ = false;
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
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
