#include "raster_threads.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace glide3x {

namespace {

constexpr int kMaxThreads = 256;

// The most helpers that can run. In the browser a thread runs on a worker
// of a pool made at start, and one that waits for a worker the busy main
// thread would have to make never starts: never more than the pool holds,
// none without threads.
#if defined(__EMSCRIPTEN__) && defined(VORNA_WEB_WORKER_POOL)
constexpr int kMostHelpers = VORNA_WEB_WORKER_POOL;
#elif defined(__EMSCRIPTEN__)
constexpr int kMostHelpers = 0;
#else
constexpr int kMostHelpers = kMaxThreads;
#endif

}  // namespace

int UsableCores()
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

int DefaultRasterHelpers()
{
    if (const char* env = std::getenv("GLIDE3X_THREADS")) {
        const int n = std::atoi(env);
        return std::clamp(n, 1, kMaxThreads) - 1;
    }
    return std::clamp(UsableCores() - 1, 1, kMaxThreads);
}

RasterThreads::~RasterThreads() { Stop(); }

void RasterThreads::Stop()
{
    Wait();
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : workers)
        t.join();
    workers.clear();
    stopping = false;
}

void RasterThreads::Resize(int helpers)
{
    helpers = std::clamp(helpers, 0, kMostHelpers);
    if (helpers == this->helpers())
        return;
    Stop();
    for (int i = 0; i < helpers; ++i)
        workers.emplace_back(&RasterThreads::WorkerLoop, this, current.generation);
}

void RasterThreads::Start(const RasterBatch& batch, const RasterTarget& target, const BandRows* afterBand)
{
    Wait();
    {
        std::lock_guard<std::mutex> lock(mutex);
        current.batch = &batch;
        current.target = target;
        current.afterBand = afterBand;
        current.bandCount = batch.bins.bandCount();
        ++current.generation;
        finished.store(0, std::memory_order_relaxed);
        cursor.store(static_cast<uint64_t>(current.generation) << 32, std::memory_order_release);
        inFlight = true;
    }
    wake.notify_all();
}

int RasterThreads::Claim(const Job& job)
{
    uint64_t at = cursor.load(std::memory_order_acquire);
    for (;;) {
        if (static_cast<uint32_t>(at >> 32) != job.generation ||
            static_cast<int>(static_cast<uint32_t>(at)) >= job.bandCount)
            return -1;
        if (cursor.compare_exchange_weak(at, at + 1, std::memory_order_acq_rel))
            return static_cast<int>(static_cast<uint32_t>(at));
    }
}

void RasterThreads::DrawBands(const Job& job)
{
    for (int band = Claim(job); band >= 0; band = Claim(job)) {
        DrawBand(*job.batch, band, job.target);
        if (job.afterBand)
            (*job.afterBand)(band * kBandRows, (band + 1) * kBandRows);
        if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == job.bandCount) {
            std::lock_guard<std::mutex> lock(mutex);
            done.notify_all();
        }
    }
}

void RasterThreads::Wait()
{
    Job job;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!inFlight)
            return;
        job = current;
    }
    DrawBands(job);
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return finished.load(std::memory_order_acquire) == job.bandCount; });
    inFlight = false;
}

void RasterThreads::WorkerLoop(uint32_t startGeneration)
{
    uint32_t seen = startGeneration;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stopping || current.generation != seen; });
            if (stopping)
                return;
            seen = current.generation;
            job = current;
        }
        DrawBands(job);
    }
}

}  // namespace glide3x
