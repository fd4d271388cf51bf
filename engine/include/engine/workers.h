// A few background threads (one fewer than the cores, two to four) for work a frame need not wait
// for: decoding pictures and sounds, scaling copies of pictures, drawing bands of a frame. Jobs run
// in the order they were handed in; a job must not touch the scene graph.
//
// With no worker threads (a build without threads, PN_WORKER_THREADS=0 at build time, or the
// environment variable PN_WORKERS=0 at start) every job runs at once on the thread that hands it in,
// and runParallel() runs its parts one after another: nothing depends on a second thread.
#pragma once

#include <functional>

namespace pn {

// Hands a job to a worker (runs it at once when there are none).
void runOnWorker(std::function<void()> job);

// The number of worker threads (0: jobs run inline).
unsigned workerCount();

// Runs part(0) .. part(n - 1) on the workers and the calling thread together and returns once every
// part is done. Parts must not depend on one another's order.
void runParallel(int n, const std::function<void(int)>& part);

// True on the thread that started the program (the one the game's frames run on).
bool onMainThread();

}  // namespace pn
