// The browser's platform (emscripten): the page's canvas through SDL's browser back end, or, for
// headless runs under Node.js, the software renderer on an offscreen frame as on the desktop.
//
// - The frame loop belongs to the browser: runLoop() hands the pass to the page's display frames
//   and never returns.
// - WebGL by default (SDL's GLES2 renderer), at the device's pixel ratio. Without WebGL, or with
//   PN_RENDERER=software, the software renderer draws into SDL's window surface, which is in CSS
//   pixels: that window is made without high-DPI backing, so the browser scales it up.
// - The canvas is sized by the page's style sheet; a change of its size is a resize. The frame keeps
//   the aspect of the --window size (the page gives its own size at start) with black bars.
// - The page hands over what only it sees: the history's back (a phone's back button or gesture)
//   as the back key, and the tab hidden or shown as the background and foreground entries
//   (pn_page_back, pn_page_visible). The window's focus is left out: a tab that keeps showing
//   keeps playing.
// - Files written by the game are copied into the page's lasting storage at once (the page's
//   pnSyncData).
#include <SDL.h>
#include <emscripten.h>

#include <deque>
#include <exception>
#include <memory>

#include "engine/files.h"
#include "engine/late_assets.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "frame_renderers.h"
#include "pixman_renderer.h"
#include "sdl_audio.h"
#include "sdl_input.h"
#include "sdl_renderer.h"
#include "sdl_text.h"
#include "sdl_window.h"

namespace {

// What the page hands over between frames.
enum class PageEvent { Back, Hidden, Shown };

std::deque<PageEvent>& pageEvents() {
    static std::deque<PageEvent> q;
    return q;
}

}  // namespace

extern "C" {
// The page's history went back: the phone's back key.
EMSCRIPTEN_KEEPALIVE void pn_page_back() {
    pageEvents().push_back(PageEvent::Back);
}
// The tab was hidden (0) or shown (1).
EMSCRIPTEN_KEEPALIVE void pn_page_visible(int visible) {
    pageEvents().push_back(visible ? PageEvent::Shown : PageEvent::Hidden);
}
}

namespace pn {

namespace {

bool softwareAsked() {
    const char* r = SDL_getenv("PN_RENDERER");
    return r && SDL_strcmp(r, "software") == 0;
}

bool webglAvailable() {
    return EM_ASM_INT({
        try {
            var c = document.createElement('canvas');
            return (c.getContext('webgl') || c.getContext('experimental-webgl')) ? 1 : 0;
        } catch (e) {
            return 0;
        }
    });
}

class WebPlatform : public Platform {
  public:
    ~WebPlatform() override {
        renderers_.reset();
        text_.reset();
        if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool openHeadless(const PlatformOptions& o) {
        headless_ = true;
        PixmanRenderer::Options r;
        r.deferFrames = !o.drawEveryFrame;
        r.designSize = Size(o.designWidth, o.designHeight);
        renderers_.soft = std::make_unique<PixmanRenderer>(o.width, o.height, r);
        text_ = std::make_unique<SdlText>(o.fonts);
        return true;
    }

    bool openWindow(const PlatformOptions& o, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start video", error);
        aspectW_ = std::max(1, o.width);
        aspectH_ = std::max(1, o.height);
        design_ = Size(o.designWidth, o.designHeight);
        bool gl = !softwareAsked() && webglAvailable();
        if (gl && openCanvas(o, true)) {
            sdlRenderer_ =
                SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!sdlRenderer_) {
                log("web: no WebGL renderer (%s); drawing in software", SDL_GetError());
                SDL_DestroyWindow(window_);
                window_ = nullptr;
            }
        }
        if (sdlRenderer_) {
            SdlRenderer::Options r;
            r.keepFrame = true;
            r.smoothScaling = true;
            r.designSize = design_;
            renderers_.gpu = std::make_unique<SdlRenderer>(sdlRenderer_, r);
        } else {
            if (!window_ && !openCanvas(o, false)) return fail("cannot open the canvas", error);
            if (!SDL_GetWindowSurface(window_)) return fail("cannot draw into the canvas", error);
            PixmanRenderer::Options r;
            r.designSize = design_;
            renderers_.soft = std::make_unique<PixmanRenderer>(aspectW_, aspectH_, r);
        }
        log("web: drawing with %s", renderers_.gpu ? "WebGL" : "the software renderer");
        text_ = std::make_unique<SdlText>(o.fonts);
        updateView();
        // A scene's files may still be on their way: the page says when they are there.
        LateAssets::readyCheck() = [](const std::string& scene) {
            return EM_ASM_INT({ return Module.pnSceneReady ? Module.pnSceneReady(UTF8ToString($0)) : 1; },
                              scene.c_str()) != 0;
        };
        // Every file the game writes goes to the page's lasting storage at once.
        Files::writeListener() = [](const std::string&) {
            EM_ASM({
                if (Module.pnSyncData) Module.pnSyncData();
            });
        };
        return true;
    }

    bool headless() const override { return headless_; }
    Size frameSize() const override { return renderers_.frameSize(); }
    Renderer* renderer() override { return renderers_.active(); }
    TextRasterizer* text() override { return text_.get(); }

    std::unique_ptr<AudioBackend> makeAudio() override {
        if (headless_) return std::make_unique<RecordingAudio>();
        std::string error;
        if (auto a = SdlAudio::open(error)) return a;
        log("audio: no sound in this browser (%s); playing silently", error.c_str());
        return std::make_unique<RecordingAudio>();
    }

    void pollEvents(PlatformEvents& sink) override {
        if (!window_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                              e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
                continue;
            if (input_.handle(e, sink) == SdlInput::Request::Resized) {
                updateView();
                sink.onResize(frameSize());
            }
        }
        auto& q = pageEvents();
        while (!q.empty()) {
            PageEvent p = q.front();
            q.pop_front();
            if (p == PageEvent::Back) {
                for (auto kind : {InputEvent::Kind::KeyPressed, InputEvent::Kind::KeyReleased}) {
                    InputEvent k;
                    k.kind = kind;
                    k.key = kBackKey;
                    sink.onInput(k);
                }
            } else if ((p == PageEvent::Hidden) != hidden_) {
                hidden_ = p == PageEvent::Hidden;
                if (hidden_) {
                    input_.endTouches(sink);
                    sink.onBackground();
                } else {
                    sink.onForeground();
                }
            }
        }
    }

    void present() override {
        if (!window_) return;
        if (!shown_) {
            shown_ = true;
            EM_ASM({
                if (Module.pnFirstFrame) Module.pnFirstFrame();
            });
        }
        renderers_.present(window_, view_);
    }

    double now() const override { return emscripten_get_now() / 1000.0; }

    bool ownsLoop() const override { return !headless_; }
    void runLoop(std::function<bool()> pass) override {
        loop() = std::move(pass);
        log("web: the page runs the frames");
        emscripten_set_main_loop_arg(&WebPlatform::displayFrame, nullptr, 0, 1);
    }

  private:
    static std::function<bool()>& loop() {
        static std::function<bool()> f;
        return f;
    }
    // One display frame. An exception that reached this far is logged and the game goes on: no
    // frame may end the page.
    static void displayFrame(void*) {
        bool go = true;
        try {
            go = loop()();
        } catch (const std::exception& e) {
            log("web: a frame failed: %s", e.what());
        } catch (...) {
            log("web: a frame failed");
        }
        if (go) return;
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.pnGameEnded) Module.pnGameEnded();
        });
    }

    bool openCanvas(const PlatformOptions& o, bool highDpi) {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | (highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
        window_ = SDL_CreateWindow(o.title.c_str(), 0, 0, aspectW_, aspectH_, flags);
        return window_ != nullptr;
    }
    bool fail(const char* what, std::string& error) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }

    // The frame: the letterbox in the canvas's pixels (the window surface's, in software).
    void updateView() {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (renderers_.gpu) {
            SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        } else if (SDL_Surface* s = SDL_GetWindowSurface(window_)) {
            pw = s->w;
            ph = s->h;
        }
        if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return;
        view_ = renderers_.setView(letterbox(pw, ph, aspectW_, aspectH_), pw, ph);
        input_.setView(SdlInput::View{ww, wh, float(pw) / ww, float(ph) / wh, view_});
    }

    bool headless_ = false;
    bool hidden_ = false;
    bool shown_ = false;  // the first frame has been shown
    int aspectW_ = 640, aspectH_ = 1136;
    Size design_{640, 1136};
    SDL_Rect view_{0, 0, 0, 0};
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    FrameRenderers renderers_;
    std::unique_ptr<SdlText> text_;
    SdlInput input_;
};

}  // namespace

std::unique_ptr<Platform> createPlatform(const PlatformOptions& options, std::string& error) {
    auto p = std::make_unique<WebPlatform>();
    bool ok = options.headless ? p->openHeadless(options) : p->openWindow(options, error);
    if (!ok) return nullptr;
    return p;
}

}  // namespace pn
