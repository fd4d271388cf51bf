// Pokes: a tap on a character or a toy that answers with a sound and a small sway, and starts
// nothing else. Two pieces every scene with pokes shares:
//
//   topmostAt   what the finger touches: the topmost node drawn under the point, so a poke on
//               the baby counts only where the baby shows (not through a popup, a tool, the
//               quilt or the night)
//   sway        a small rock of a few nodes together about one pivot (a toy on its base), tagged
//               so a second poke waits until the first has played out
//   squash      a small squash and stretch of a few nodes together about one pivot (the baby on
//               its seat, with what is drawn on it), which ends where it began, also when stopped
#pragma once

#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"

namespace poke {

// The topmost node under `point` (in `root`'s own space) among root's descendants, in draw
// order: a sprite where its image is at least half opaque (its opacity counted), a node that
// `solidBox` names wherever its box holds the point (a skeleton, whose pictures are many).
// Hidden nodes and the subtrees `skip` names are passed by, and so is what a node at scale 0
// holds. Null when nothing drawn is there.
pn::Node* topmostAt(pn::Node* root, const pn::Vec2& point,
                    const std::function<bool(const pn::Node*)>& solidBox = {},
                    const std::function<bool(const pn::Node*)>& skip = {});

// Rocks the nodes together about `pivot` (in their parent's space) by up to `degrees` each way
// and back to where they were, in 0.43 s; the sway counts as running for `busyFor` seconds
// when that is longer (the length of the sound that goes with it).
void sway(const std::vector<pn::Node*>& nodes, const pn::Vec2& pivot, float degrees, float busyFor = 0);

// True while a sway started by sway() runs on the node.
bool swaying(const pn::Node* node);

// Squashes the nodes together about `pivot` (in their parent's space): a little wide and short,
// then tall and narrow, in 0.36 s; each ends at exactly the scale and place it started at, also
// when its actions are stopped half way. Nothing is started on a node that squashes already.
void squash(const std::vector<pn::Node*>& nodes, const pn::Vec2& pivot);

// True while a squash started by squash() runs on the node.
bool squashing(const pn::Node* node);

}  // namespace poke
