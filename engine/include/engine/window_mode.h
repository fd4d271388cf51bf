// Kiosk mode: the window fills the screen, keeps the whole keyboard (the window manager's shortcuts
// do not reach the desktop), is never minimised, and its close button asks the game as the back key
// does. The game then offers its way out only behind a grown-up's gesture. The flag is the engine's
// (a run may start in it, the game may switch it); the platform applies it to the window, and a
// headless run keeps only the flag.
#pragma once

#include <functional>

namespace pn {

// Whether kiosk mode is on.
bool kioskMode();
// Switches kiosk mode; the platform's applier (if any) changes the window at once.
void setKioskMode(bool on);
// How the platform applies the mode to its window; null for none (headless, tests).
void setKioskApplier(std::function<void(bool on)> apply);

}  // namespace pn
