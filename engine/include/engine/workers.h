// A few background threads (one fewer than the cores, two to four) for work a frame need not wait
// for: decoding pictures, scaling copies of them. Jobs run in the order they were handed in; a job
// must not touch the scene graph.
#pragma once

#include <functional>

namespace pn {

void runOnWorker(std::function<void()> job);

}  // namespace pn
