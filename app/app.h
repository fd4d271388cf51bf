// Start-up and the application's life-cycle entries.
#pragma once

namespace pn {

class Scene;

// The launch entry: display set-up, first-launch settings, preloads, the first scene.
bool applicationDidFinishLaunching();
// Background: stops the animation loop. Foreground: starts it again.
void applicationDidEnterBackground();
void applicationWillEnterForeground();

int runGame(int argc, char** argv);

}  // namespace pn
