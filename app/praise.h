// The praise voice: one praise line at a time, for the whole game. A line asked for while another
// still sounds waits for it to end, or is dropped when it would start more than kMaxLate seconds
// late (a burst of successes gets one or two lines, not a pile); a line is never the one said
// just before. Every scene's Appriciation_Sound goes through here.
#pragma once

namespace pn {
class Node;
}

namespace shell {

// The praise line `n` (1 .. 9); `excellent` is line 2 (two scenes spell it in lower case).
const char* praiseLine(int n, const char* excellent = "Excellent.mp3");

}  // namespace shell

namespace praise {

// A line may start this many seconds after it was asked for, at most.
inline constexpr float kMaxLate = 1.0f;
// The length assumed for a line the asset manifest does not know.
inline constexpr float kDefaultSeconds = 1.5f;

// Asks for one of the nine praise lines (line 2 spelled `excellent`), each of the eight that differ
// from the last one as likely. A line that has to wait is an action of `scene`, and goes with it.
void say(pn::Node* scene, const char* excellent);

// Seconds from now until the voice is free (0 when it is).
float busyFor();

}  // namespace praise
