// Shared pieces of the media tests: headless SDL rendering (the platform's deferred renderer, or an
// immediate one on a software surface as the window build draws), textures made in memory, pixel
// probes in design points, and a scratch directory.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/fonts.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/sdl/pixman_renderer.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_text.h"
#include "engine/texture.h"
#include "tests/test_images.h"

namespace pn::test {

// No display and no sound device in CI; an explicit setting wins.
inline void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Four colours, one per quarter of the image as seen on screen.
inline Image quadrantImage(int w, int h, Color4B topLeft, Color4B topRight, Color4B bottomLeft,
                           Color4B bottomRight) {
    Image img = solidImage(w, h, topLeft);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = y < h / 2 ? (x < w / 2 ? topLeft : topRight) : (x < w / 2 ? bottomLeft : bottomRight);
            uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return img;
}

inline ::testing::AssertionResult colorNear(Color4B got, Color4B want, int tol = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol &&
        d(got.a, want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                         << ", " << int(got.a) << "), want (" << int(want.r) << ", "
                                         << int(want.g) << ", " << int(want.b) << ", " << int(want.a) << ")";
}

// The pixel under a design point of a frame of the director's window.
inline Color4B pixelAt(const Image& img, float x, float y) {
    Size win = Director::getInstance()->getWinSize();
    int px = int(x * img.width / win.width), py = int((win.height - y) * img.height / win.height);
    return img.pixel(px, py);
}

// A directory of its own under the system's temporary directory, removed at the end.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& tag) {
        path_ = std::filesystem::temp_directory_path() /
                ("pn-media-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

// Restores the asset directory, writable directory and strict mode a test changes.
class FilesGuard {
  public:
    FilesGuard() : assets_(Files::instance().assetDir()), strict_(Files::instance().strict()) {}
    ~FilesGuard() {
        Files::instance().setAssetDir(assets_);
        Files::instance().setStrict(strict_);
    }

  private:
    std::string assets_;
    bool strict_;
};

// Deferred: the platform of headless runs, made by createPlatform (the software renderer drawing only
// the frames that are read). Software: the software renderer drawing every frame, as a window without
// a graphics card does. Immediate: SDL's renderer drawing every frame, as a window with a card does
// (here on SDL's software surface).
enum class DrawMode { Deferred, Software, Immediate };

inline const char* drawModeName(const ::testing::TestParamInfo<DrawMode>& info) {
    const char* names[] = {"Deferred", "Software", "Immediate"};
    return names[int(info.param)];
}

// Draws the director's scenes headless, in one of the modes above.
class Headless {
  public:
    Headless(DrawMode mode, int w, int h) {
        useDummyDrivers();
        if (mode == DrawMode::Deferred) {
            PlatformOptions o;
            o.headless = true;
            o.width = w;
            o.height = h;
            o.fonts = gameFonts();
            std::string error;
            platform_ = createPlatform(o, error);
            if (!platform_) {
                ADD_FAILURE() << "no headless platform: " << error;
                return;
            }
            renderer_ = platform_->renderer();
            text_ = platform_->text();
        } else if (mode == DrawMode::Software) {
            own_ = std::make_unique<PixmanRenderer>(w, h, PixmanRenderer::Options{});
            ownText_ = std::make_unique<SdlText>(gameFonts());
            renderer_ = own_.get();
            text_ = ownText_.get();
        } else {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
            if (!sdl_) {
                ADD_FAILURE() << "no software renderer: " << SDL_GetError();
                return;
            }
            own_ = std::make_unique<SdlRenderer>(sdl_, SdlRenderer::Options{});
            ownText_ = std::make_unique<SdlText>(gameFonts());
            renderer_ = own_.get();
            text_ = ownText_.get();
        }
        auto* d = Director::getInstance();
        d->setFrameSize(Size(float(w), float(h)));
        d->setRenderer(renderer_);
        setTextRasterizer(text_);
    }
    ~Headless() {
        auto* d = Director::getInstance();
        if (d->getRenderer() == renderer_) d->setRenderer(nullptr);
        if (textRasterizer() == text_) setTextRasterizer(nullptr);
        d->setFrameSize(Size(640, 1136));
        own_.reset();
        ownText_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        platform_.reset();
    }
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    Renderer* renderer() const { return renderer_; }
    BackendRenderer* backend() const { return static_cast<BackendRenderer*>(renderer_); }
    TextRasterizer* text() const { return text_; }
    Platform* platform() const { return platform_.get(); }

  private:
    std::unique_ptr<Platform> platform_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<BackendRenderer> own_;
    std::unique_ptr<SdlText> ownText_;
    Renderer* renderer_ = nullptr;
    TextRasterizer* text_ = nullptr;
};

}  // namespace pn::test
