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
    // Shows the frame drawn: the SDL renderer presents its own; the compositor's pixels are copied
    // into the window's surface at `view` (black bars around it when it does not fill the window).
    void present(SDL_Window* window, const SDL_Rect& view) {
        if (gpu) {
            gpu->present();
            return;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        const SDL_Rect& f = view;
        if (f.x >= 0 && f.y >= 0 && f.w == soft->width() && f.h == soft->height() &&
            f.x + f.w <= surface->w && f.y + f.h <= surface->h) {
            if (f.w != surface->w || f.h != surface->h)
                SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            auto* dst = static_cast<uint8_t*>(surface->pixels) + f.y * surface->pitch +
                        f.x * surface->format->BytesPerPixel;
            SDL_ConvertPixels(f.w, f.h, SDL_PIXELFORMAT_ARGB8888, soft->pixels(), soft->stride(),
                              surface->format->format, dst, surface->pitch);
        }
        SDL_UpdateWindowSurface(window);
    }
    // Both gone (before the SDL renderer and window they draw into).
    void reset() {
        gpu.reset();
        soft.reset();
    }
};

}  // namespace pn
