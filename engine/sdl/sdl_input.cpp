/*
 * Turns each SDL event into touches, keys and background changes for a PlatformEvents sink, and
 * tells the caller what is left for the window to do. Positions are scaled to pixels and shifted
 * by the view last given to setView(), so that must be current before handle() runs. A press
 * claims a slot in begin(), later events find it by mouse or finger, and send() reports each phase
 * and frees the slot at the end. Focus and minimise events meet in updateBackground().
 */
#include "sdl_input.h"

#include <algorithm>

namespace pn {

// With the frame at x 180, window pixel 200 becomes 20 and pixel 100 becomes -80, so a negative
// result means the left or top bar.
Vec2 SdlInput::toFrame(float pixelX, float pixelY) const {
    return Vec2(pixelX - float(view_.frame.x), pixelY - float(view_.frame.y));
}

// The right and bottom edges are excluded: in a frame 640 wide, x 639.5 can start a touch and 640
// cannot.
bool SdlInput::onFrame(Vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x < float(view_.frame.w) && p.y < float(view_.frame.h);
}

// Unlike onFrame(), this includes the far edges: x 700 in a frame 640 wide gives 640, so a Moved
// or Ended position can equal the width or height.
Vec2 SdlInput::clampToFrame(Vec2 p) const {
    return Vec2(std::clamp(p.x, 0.0f, float(view_.frame.w)), std::clamp(p.y, 0.0f, float(view_.frame.h)));
}

Vec2 SdlInput::mousePixel(int x, int y) const {
    return toFrame(float(x) * view_.sx, float(y) * view_.sy);
}

// Finger positions come normalised to the window (0..1 on each axis).
Vec2 SdlInput::fingerPixel(const SDL_TouchFingerEvent& f) const {
    // Half way across a 640-unit window at 2 pixels per unit: 0.5 * 640 * 2 = 640 pixels, before
    // the frame's corner is subtracted.
    return toFrame(f.x * float(view_.windowW) * view_.sx, f.y * float(view_.windowH) * view_.sy);
}

int SdlInput::mouseSlot() const {
    for (int i = 0; i < kMaxTouches; ++i)
        if (slots_[i].used && slots_[i].mouse) return i;
    return -1;
}

int SdlInput::fingerSlot(SDL_TouchID device, SDL_FingerID finger) const {
    for (int i = 0; i < kMaxTouches; ++i) {
        const Slot& s = slots_[i];
        // Device and finger must both match, as two touch devices may use the same finger id. The
        // mouse's slot keeps zero for both, so it is ruled out by its flag.
        if (s.used && !s.mouse && s.device == device && s.finger == finger) return i;
    }
    return -1;
}

int SdlInput::touchesDown() const {
    return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

// The sink hears Began before this returns; the caller records the slot's owner (mouse, or device
// and finger) afterwards.
int SdlInput::begin(Vec2 p, PlatformEvents& sink) {
    if (!onFrame(p)) return -1;
    for (int i = 0; i < kMaxTouches; ++i)
        if (!slots_[i].used) {
            // send() clears only `used` when a touch ends, so an old mouse flag would otherwise
            // make a finger's slot pass for the mouse's.
            slots_[i] = Slot{};
            slots_[i].used = true;
            send(TouchPhase::Began, i, p, sink);
            return i;
        }
    return -1;  // more fingers than touches: the extra ones do nothing
}

// `last` is kept for endings that carry no position of their own. The slot is freed only after the
// sink returns, so touchesDown() still counts a touch while its Ended is being delivered.
void SdlInput::send(TouchPhase phase, int slot, Vec2 p, PlatformEvents& sink) {
    slots_[slot].last = p;
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.phase = phase;
    e.id = slot;
    e.viewPixel = p;
    sink.onInput(e);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) slots_[slot].used = false;
}

void SdlInput::endTouches(PlatformEvents& sink) {
    for (int i = 0; i < kMaxTouches; ++i)
        if (slots_[i].used) send(TouchPhase::Ended, i, slots_[i].last, sink);
}

void SdlInput::key(InputEvent::Kind kind, PlatformEvents& sink) {
    InputEvent e;
    e.kind = kind;
    e.key = kBackKey;
    sink.onInput(e);
}

// Acts only when the combined state changes: minimising and then losing focus gives one
// onBackground(), and a restored window stays in the background until it has focus too.
void SdlInput::updateBackground(PlatformEvents& sink) {
    bool bg = !focused_ || minimized_;
    if (bg == background_) return;
    background_ = bg;
    if (bg) {
        // Touches end first, so the sink has no touch down when onBackground() arrives.
        endTouches(sink);
        sink.onBackground();
    } else {
        sink.onForeground();
    }
}

SdlInput::Request SdlInput::handle(const SDL_Event& e, PlatformEvents& sink) {
    switch (e.type) {
        case SDL_QUIT:
            sink.onQuit();
            return Request::Quit;
        case SDL_MOUSEBUTTONDOWN:
            // A second left press while the mouse's touch is still down is ignored, keeping the
            // mouse to one slot.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                mouseSlot() < 0) {
                int slot = begin(mousePixel(e.button.x, e.button.y), sink);
                if (slot >= 0) slots_[slot].mouse = true;
            }
            break;
        case SDL_MOUSEMOTION:
            // Without a held touch there is no slot, so plain hovering sends nothing.
            if (int slot = mouseSlot(); slot >= 0 && e.motion.which != SDL_TOUCH_MOUSEID)
                send(TouchPhase::Moved, slot, clampToFrame(mousePixel(e.motion.x, e.motion.y)), sink);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release outside the frame is clamped, not dropped, or the touch would stay down.
            if (int slot = mouseSlot();
                slot >= 0 && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                send(TouchPhase::Ended, slot, clampToFrame(mousePixel(e.button.x, e.button.y)), sink);
            break;
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            Vec2 p = fingerPixel(e.tfinger);
            // A finger seen going down again without its release starts over in its own slot.
            if (int slot = fingerSlot(e.tfinger.touchId, e.tfinger.fingerId); slot >= 0) {
                // Began is repeated under the same id with no Ended between; a new press in a bar
                // ends the old touch where it was last seen.
                if (onFrame(p))
                    send(TouchPhase::Began, slot, p, sink);
                else
                    send(TouchPhase::Ended, slot, slots_[slot].last, sink);
                break;
            }
            if (int slot = begin(p, sink); slot >= 0) {
                slots_[slot].device = e.tfinger.touchId;
                slots_[slot].finger = e.tfinger.fingerId;
            }
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int slot = fingerSlot(e.tfinger.touchId, e.tfinger.fingerId);
            if (slot < 0) break;  // it went down in a bar, or before the window had focus
            send(e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, slot,
                 clampToFrame(fingerPixel(e.tfinger)), sink);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            bool pressed = e.type == SDL_KEYDOWN;
            if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
                // Auto-repeat is dropped, so holding the key gives one KeyPressed.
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
                    // The title bar's close button, Alt+F4, the window menu: the game asks, as
                    // for the back key, and only its own answer ends it.
                    key(InputEvent::Kind::KeyReleased, sink);
                    return Request::None;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    updateBackground(sink);
                    // Returned even if the window was already in the background and the sink heard
                    // nothing.
                    return Request::FocusLost;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    updateBackground(sink);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    updateBackground(sink);
                    return Request::Minimized;
                // Hidden and shown are left out: SDL hides and shows a window while it sets up its
                // renderer.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    updateBackground(sink);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return Request::Resized;
                case SDL_WINDOWEVENT_MOVED:
                    return Request::Moved;
                case SDL_WINDOWEVENT_EXPOSED:
                    return Request::Exposed;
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
