// The SDL platform: a resizable portrait window with its renderer, input, text and sound, or, for
// headless runs, the software renderer on an offscreen frame of the --window size (no display, no
// audio device). A window uses SDL's accelerated renderer where the machine has a graphics card;
// otherwise (or with SDL_RENDER_DRIVER=software) it draws with the software renderer and copies the
// frame to the window's surface, without loading any GL library.
//
// The window keeps the aspect of the --window size: the frame is the largest rectangle of that
// aspect in the window, with black bars around it. It carries the game's icon and title, cannot be
// made smaller than minimumWindowSize(), and opens where it was left, at the size it had and full
// screen if it was (sdl_window.h), unless --fullscreen or --windowed says otherwise.
//
// Closing the window is a question for the game (sdl_input.h): closing the last window makes no
// SDL_QUIT here. Kiosk mode (window_mode.h) makes the window full screen, grabs the keyboard so that
// the window manager's shortcuts (Alt+F4, Alt+Tab, Super) stay with the game, ignores F11, and
// brings the window back at once when something minimises it or takes its focus.
//
// Signals: SIGTERM and SIGINT (SDL's own handlers) and SIGHUP (ours: the terminal closed, the
// session ended) end the game at once, saving the window's state; they ask nothing. Headless runs
// install no handler: a signal ends them at once, their trace cut after its last complete line.
#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/texture.h"
#include "frame_renderers.h"
#include "pixman_renderer.h"
#include "sdl_audio.h"
#include "sdl_input.h"
#include "sdl_renderer.h"
#include "sdl_text.h"
#include "sdl_window.h"

namespace pn {

namespace {

// SIGHUP (the terminal closed, the session ended) asks the window to close, as SDL makes SIGTERM
// and SIGINT do: the loop ends and the window's state is saved. The handler only sets this flag.
volatile std::sig_atomic_t g_hangUp = 0;
extern "C" void onHangUp(int) {
    g_hangUp = 1;
}

// Catches SIGHUP unless it is ignored (nohup): then it stays ignored.
void catchHangUp() {
    struct sigaction old {};
    if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
    struct sigaction sa {};
    sa.sa_handler = onHangUp;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &sa, nullptr);
}

// With no session bus named and none at $XDG_RUNTIME_DIR/bus, libdbus (which SDL asks for the
// screensaver, input methods and the portal) would start one itself: it runs dbus-launch
// --autolaunch, trying each directory of PATH. The game starts no process of its own choosing: in
// that case the bus's address is set to one libdbus knows no transport for, so its lookup fails at
// once (SDL goes on without the bus) and nothing is started. A bus that runs is used as before.
void keepDBusFromAutolaunching() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/') {
        struct stat st {};
        if (::stat((std::string(run) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// Room kept free for the window's title bar when the screen is too small for the window.
constexpr int kDecorationAllowance = 48;

std::vector<SDL_Rect> usableDisplays() {
    std::vector<SDL_Rect> out;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back(r);
    }
    return out;
}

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
        if (window_) {
            rememberGeometry();
            saveWindowState(stateFile_, state());
        }
        renderers_.reset();
        text_.reset();
        if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool openHeadless(const PlatformOptions& o, std::string& error) {
        (void)error;
        headless_ = true;
        renderers_.soft =
            std::make_unique<PixmanRenderer>(o.width, o.height, softOptions(o, !o.drawEveryFrame));
        text_ = std::make_unique<SdlText>(o.fonts);
        return true;
    }

    bool openWindow(const PlatformOptions& o, std::string& error) {
        // X11's window class and Wayland's app id; a value set by the user wins.
        if (!o.appId.empty()) {
            setenv("SDL_VIDEO_X11_WMCLASS", o.appId.c_str(), 0);
            setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.appId.c_str(), 0);
        }
        stateFile_ = o.windowStateFile;
        SDL_SetHint(SDL_HINT_APP_NAME, o.title.c_str());
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // SDL's keyboard grab takes the keys the window manager would take (X11 and Wayland).
        SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
        keepDBusFromAutolaunching();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start video", error);
        video_ = true;
        catchHangUp();
        aspectW_ = std::max(1, o.width);
        aspectH_ = std::max(1, o.height);
        SDL_Point minimum = minimumWindowSize(aspectW_, aspectH_);
        WindowPlacement place;
        if (auto saved = loadWindowState(stateFile_))
            place = restorePlacement(*saved, minimum, usableDisplays());
        else
            place = defaultPlacement(aspectW_, aspectH_);
        centre(place);
        int x = place.positioned ? place.rect.x : int(SDL_WINDOWPOS_CENTERED);
        int y = place.positioned ? place.rect.y : int(SDL_WINDOWPOS_CENTERED);
        // The window's surface is plain memory shown by the windowing system, never a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow(o.title.c_str(), x, y, place.rect.w, place.rect.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (!window_) return fail("cannot open the window", error);
        SDL_SetWindowMinimumSize(window_, minimum.x, minimum.y);
        setIcon(o.iconAsset);
        rememberGeometry();
        if (o.fullscreen >= 0) place.fullscreen = o.fullscreen == 1;
        if (place.fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        savedFullscreen_ = place.fullscreen;
        if (wantAccelerated())
            sdlRenderer_ =
                SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (sdlRenderer_) {
            SdlRenderer::Options r;
            r.keepFrame = true;
            r.smoothScaling = true;
            r.designSize = Size(o.designWidth, o.designHeight);
            r.waitForPictures = false;
            renderers_.gpu = std::make_unique<SdlRenderer>(sdlRenderer_, r);
        } else {
            if (!SDL_GetWindowSurface(window_)) return fail("cannot draw into the window", error);
            PixmanRenderer::Options r = softOptions(o, false);
            r.waitForPictures = false;
            renderers_.soft = std::make_unique<PixmanRenderer>(aspectW_, aspectH_, r);
        }
        text_ = std::make_unique<SdlText>(o.fonts);
        updateView();
        if (o.kiosk) setKiosk(true);
        return true;
    }

    void setKiosk(bool on) override {
        if (!window_ || on == kiosk_) return;
        if (on) savedFullscreen_ = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
        kiosk_ = on;
        if (on) {
            rememberGeometry();
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            holdOn();
        } else {
            SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
            SDL_SetWindowFullscreen(window_, savedFullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
    }

    bool headless() const override { return headless_; }
    Size frameSize() const override { return renderers_.frameSize(); }
    Renderer* renderer() override { return renderers_.active(); }
    TextRasterizer* text() override { return text_.get(); }

    // Headless runs decode sounds as a window does (so their frames carry the same work), on SDL's
    // dummy driver, and play nothing.
    std::unique_ptr<AudioBackend> makeAudio() override {
        std::string error;
        if (auto a = SdlAudio::open(error, headless_)) return a;
        if (headless_) return std::make_unique<RecordingAudio>();
        log("audio: no sound device (%s); playing silently", error.c_str());
        return std::make_unique<RecordingAudio>();
    }

    // Called between frames, while the window is the renderer's target: SDL's renderer rescales
    // finger positions to its current target as events arrive.
    void pollEvents(PlatformEvents& sink) override {
        if (!window_) return;
        if (g_hangUp) {
            g_hangUp = 0;
            sink.onQuit();
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (input_.handle(e, sink)) {
                case SdlInput::Request::Minimized:
                case SdlInput::Request::FocusLost:
                    if (kiosk_) holdOn();
                    break;
                case SdlInput::Request::ToggleFullscreen: {
                    if (kiosk_) break;
                    rememberGeometry();
                    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    break;
                }
                case SdlInput::Request::Resized:
                    rememberGeometry();
                    updateView();
                    sink.onResize(frameSize());
                    break;
                case SdlInput::Request::Moved:
                    rememberGeometry();
                    break;
                case SdlInput::Request::Exposed:
                    renderers_.showAll();
                    break;
                default:
                    break;
            }
        }
    }

    void present() override {
        if (!window_) return;
        renderers_.present(window_, view_);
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
    bool fail(const char* what, std::string& error) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }

    // The options' size fitted to the first display's usable area (clear of panels), keeping its
    // aspect.
    static WindowPlacement defaultPlacement(int w, int h) {
        WindowPlacement p;
        p.rect = SDL_Rect{0, 0, w, h};
        SDL_Rect u;
        if (SDL_GetDisplayUsableBounds(0, &u) != 0 || u.w <= 0 || u.h <= kDecorationAllowance) return p;
        double k = std::min({1.0, double(u.w) / w, double(u.h - kDecorationAllowance) / h});
        p.rect.w = std::max(1, int(std::lround(w * k)));
        p.rect.h = std::max(1, int(std::lround(h * k)));
        return p;
    }
    // Centres a window that has no place of its own in the first display's usable area, with room
    // for its title bar.
    static void centre(WindowPlacement& p) {
        SDL_Rect u;
        if (p.positioned || SDL_GetDisplayUsableBounds(0, &u) != 0 || u.w <= 0 || u.h <= 0) return;
        p.rect.x = u.x + (u.w - p.rect.w) / 2;
        p.rect.y = u.y + std::max(kDecorationAllowance / 2, (u.h - p.rect.h) / 2);
        p.positioned = true;
    }

    void setIcon(const std::string& asset) {
        if (asset.empty()) return;
        std::string path = Files::instance().assetPath(asset);
        Image icon = path.empty() ? Image() : Image::load(path);
        if (icon.empty()) return;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!s) return;
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }

    // The size and position to come back to: only those of a window neither maximised nor full
    // screen.
    void rememberGeometry() {
        Uint32 flags = SDL_GetWindowFlags(window_);
        if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
        // The position of the frame, title bar included: X11 window managers place a new window's
        // frame where SDL asks, so a window saved by its inside would creep down every run.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
            windowed_.x -= left;
            windowed_.y -= top;
        }
    }
    // Kiosk mode's full screen is the mode's, not the window's: the next run without it opens as
    // the window was before.
    WindowState state() const {
        WindowState s = windowed_;
        s.fullscreen = kiosk_ ? savedFullscreen_ : bool(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN);
        return s;
    }
    // Kiosk mode: the window back on top, shown, with the keyboard and the focus.
    void holdOn() {
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
        if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN))
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_RaiseWindow(window_);
        SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
    }

    // The frame: the letterbox in the window's pixels. Mouse positions come in window units and
    // fingers normalised to the window; the input maps both onto the frame.
    void updateView() {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return;
        view_ = renderers_.setView(letterbox(pw, ph, aspectW_, aspectH_), pw, ph);
        input_.setView(SdlInput::View{ww, wh, float(pw) / ww, float(ph) / wh, view_});
    }

    bool headless_ = false;
    bool video_ = false;
    bool kiosk_ = false;
    bool savedFullscreen_ = false;  // full screen as the window was before kiosk mode
    int aspectW_ = 640, aspectH_ = 1136;
    WindowState windowed_;
    std::string stateFile_;      // where the window's state is kept ("" for nowhere)
    SDL_Rect view_{0, 0, 0, 0};  // the frame's place in the window, in pixels
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    FrameRenderers renderers_;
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
