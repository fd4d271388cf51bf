#include "sdl_input.h"

namespace pn {

void SdlInput::touch(TouchPhase phase, int x, int y, PlatformEvents& sink) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.phase = phase;
    e.id = 0;
    e.viewPixel = Vec2(float(x) * sx_, float(y) * sy_);
    sink.onInput(e);
}

void SdlInput::key(InputEvent::Kind kind, PlatformEvents& sink) {
    InputEvent e;
    e.kind = kind;
    e.key = kBackKey;
    sink.onInput(e);
}

void SdlInput::updateBackground(PlatformEvents& sink) {
    bool bg = !focused_ || minimized_;
    if (bg == background_) return;
    background_ = bg;
    if (bg)
        sink.onBackground();
    else
        sink.onForeground();
}

SdlInput::Request SdlInput::handle(const SDL_Event& e, PlatformEvents& sink) {
    switch (e.type) {
        case SDL_QUIT:
            sink.onQuit();
            return Request::Quit;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !down_) {
                down_ = true;
                touch(TouchPhase::Began, e.button.x, e.button.y, sink);
            }
            break;
        case SDL_MOUSEMOTION:
            if (down_) touch(TouchPhase::Moved, e.motion.x, e.motion.y, sink);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && down_) {
                down_ = false;
                touch(TouchPhase::Ended, e.button.x, e.button.y, sink);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            bool pressed = e.type == SDL_KEYDOWN;
            if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
                if (!e.key.repeat)
                    key(pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased, sink);
            } else if (k == SDLK_F11 && pressed && !e.key.repeat) {
                return Request::ToggleFullscreen;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    sink.onQuit();
                    return Request::Quit;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    updateBackground(sink);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    updateBackground(sink);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    updateBackground(sink);
                    break;
                // Hidden and shown are left out: SDL hides and shows a window while it sets up its
                // renderer.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    updateBackground(sink);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return Request::Resized;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return Request::None;
}

}  // namespace pn
