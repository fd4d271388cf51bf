// The renderer a platform draws its frames with: the SDL renderer of a window with a graphics card,
// else the software compositor (headless runs, and windows drawn in software). Once the platform is
// open exactly one of the two is set.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "pixman_renderer.h"
#include "sdl_renderer.h"

namespace pn {

struct FrameRenderers {
    std::unique_ptr<SdlRenderer> gpu;      // a window with an accelerated renderer
    std::unique_ptr<PixmanRenderer> soft;  // headless, or a window drawn in software

    // The size of what is drawn into, in pixels.
    Size frameSize() const {
        return gpu ? Size(float(gpu->width()), float(gpu->height()))
                   : Size(float(soft->width()), float(soft->height()));
    }
    // The one in use.
    Renderer* active() {
        return gpu ? static_cast<Renderer*>(gpu.get()) : static_cast<Renderer*>(soft.get());
    }
    // Draws into `frame`, the letterbox in a pw x ph window; returns the frame's place as drawn.
    SDL_Rect setView(SDL_Rect frame, int pw, int ph) {
        showAll_ = true;
        if (gpu) {
            gpu->setView(frame);
            if (!gpu->keepsFrame()) {
                // Drawing straight into the window: the frame is all of it.
                frame = SDL_Rect{0, 0, pw, ph};
                gpu->setView(frame);
            }
        } else {
            // The software frame is drawn at the letterbox's size and copied into the window's
            // surface (a resize makes the surface anew on the next SDL_GetWindowSurface).
            soft->resize(frame.w, frame.h);
        }
        return frame;
    }
    // Shows the frame drawn: the SDL renderer presents its own; of the compositor's frame the rows
    // drawn anew since the last present are copied into the window's surface at `view` (all of it,
    // with black bars around it when it does not fill the window, after showAll() or when the
    // surface is a new one).
    void present(SDL_Window* window, const SDL_Rect& view) {
        if (gpu) {
            gpu->present();
            return;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        const SDL_Rect& f = view;
        SDL_Rect rows = soft->takeChangedRows();
        const bool all =
            showAll_ || surface != shownSurface_ || surface->w != shownW_ || surface->h != shownH_;
        if (all) rows = SDL_Rect{0, 0, f.w, f.h};
        if (rows.h <= 0) return;  // the window shows this frame already
        if (!(f.x >= 0 && f.y >= 0 && f.w == soft->width() && f.h == soft->height() &&
              f.x + f.w <= surface->w && f.y + f.h <= surface->h))
            return;
        if (all && (f.w != surface->w || f.h != surface->h))
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        auto* dst = static_cast<uint8_t*>(surface->pixels) + (f.y + rows.y) * surface->pitch +
                    f.x * surface->format->BytesPerPixel;
        const auto* src = reinterpret_cast<const uint8_t*>(soft->pixels()) + size_t(rows.y) * soft->stride();
        SDL_ConvertPixels(f.w, rows.h, SDL_PIXELFORMAT_ARGB8888, src, soft->stride(), surface->format->format,
                          dst, surface->pitch);
        if (all) {
            SDL_UpdateWindowSurface(window);
        } else {
            SDL_Rect r{f.x, f.y + rows.y, f.w, rows.h};
            SDL_UpdateWindowSurfaceRects(window, &r, 1);
        }
        showAll_ = false;
        shownSurface_ = surface;
        shownW_ = surface->w;
        shownH_ = surface->h;
    }
    // The next present shows the whole frame (the window was exposed, or its view moved).
    void showAll() { showAll_ = true; }
    // Both gone (before the SDL renderer and window they draw into).
    void reset() {
        gpu.reset();
        soft.reset();
    }

  private:
    bool showAll_ = true;
    const SDL_Surface* shownSurface_ = nullptr;
    int shownW_ = 0, shownH_ = 0;
};

}  // namespace pn
