#include "engine/workers.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

// A build without threads (the browser's, PN_NO_THREADS) has no workers either.
#if defined(PN_NO_THREADS) && !defined(PN_WORKER_THREADS)
#define PN_WORKER_THREADS 0
#endif
#ifndef PN_WORKER_THREADS
#define PN_WORKER_THREADS -1
#endif
#if PN_WORKER_THREADS != 0
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace pn {

namespace {

#if PN_WORKER_THREADS != 0
const std::thread::id g_mainThread = std::this_thread::get_id();

// The threads. Never destroyed: a job may still be running at exit.
class WorkerPool {
  public:
    static WorkerPool& instance() {
        static auto* pool = new WorkerPool();
        return *pool;
    }
    unsigned size() const { return n_; }
    void run(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(m_);
            queue_.push_back(std::move(job));
        }
        cv_.notify_one();
    }

  private:
    WorkerPool() {
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 3u, 5u) - 1;
        if (PN_WORKER_THREADS > 0) n = unsigned(PN_WORKER_THREADS);
        if (const char* e = std::getenv("PN_WORKERS"); e && *e) n = unsigned(std::clamp(std::atoi(e), 0, 16));
        n_ = n;
        for (unsigned i = 0; i < n; ++i) std::thread([this] { work(); }).detach();
    }
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_);
                cv_.wait(lock, [this] { return !queue_.empty(); });
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job();
        }
    }
    unsigned n_ = 0;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
};

// One runParallel() call: parts are taken in turn by whoever comes first, the caller included.
struct Parallel {
    const std::function<void(int)>* part;
    int n;
    std::atomic<int> next{0};
    int finished = 0;  // under m
    std::mutex m;
    std::condition_variable cv;

    // Runs parts until none is left; true when this call ran the last one to finish.
    void take() {
        int ran = 0;
        for (int i; (i = next.fetch_add(1)) < n; ++ran) (*part)(i);
        if (ran == 0) return;
        std::lock_guard<std::mutex> lock(m);
        finished += ran;
        if (finished == n) cv.notify_all();
    }
};
#endif

}  // namespace

void runOnWorker(std::function<void()> job) {
#if PN_WORKER_THREADS != 0
    auto& pool = WorkerPool::instance();
    if (pool.size() > 0) {
        pool.run(std::move(job));
        return;
    }
#endif
    job();
}

unsigned workerCount() {
#if PN_WORKER_THREADS != 0
    return WorkerPool::instance().size();
#else
    return 0;
#endif
}

void runParallel(int n, const std::function<void(int)>& part) {
    if (n <= 0) return;
#if PN_WORKER_THREADS != 0
    auto& pool = WorkerPool::instance();
    if (pool.size() > 0 && n > 1) {
        auto p = std::make_shared<Parallel>();
        p->part = &part;
        p->n = n;
        // A helper that finds every part taken does nothing; `part` outlives every helper that
        // runs one, since this call waits for all of them.
        for (unsigned i = 0; i < std::min<unsigned>(pool.size(), unsigned(n - 1)); ++i)
            pool.run([p] { p->take(); });
        p->take();
        std::unique_lock<std::mutex> lock(p->m);
        p->cv.wait(lock, [&] { return p->finished == n; });
        return;
    }
#endif
    for (int i = 0; i < n; ++i) part(i);
}

bool onMainThread() {
#if PN_WORKER_THREADS != 0
    return std::this_thread::get_id() == g_mainThread;
#else
    return true;
#endif
}

}  // namespace pn
