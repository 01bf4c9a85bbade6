/*
 * Shares the bands of one job at a time between the workers and the caller. Start publishes a job
 * under a new generation, threads claim bands through an atomic cursor, and Wait lends a hand
 * before sleeping until all bands are counted as finished. Workers may still hold a copy of an
 * earlier job, so the cursor, the release and the band states all carry the generation, which
 * makes a stale job find nothing to do. The mutex guards the current job and the sleeping, not the
 * drawing.
 */
#include "raster_threads.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace glide3x {

namespace {

constexpr int kMaxThreads = 256;

// A band's state under afterBand, below its job's generation.
constexpr uint32_t kBandDrawn = 1, kBandTaken = 2;
constexpr int kStateBits = 2;

// Generation 5 gives 21 when drawn and 22 when taken, so marks left by earlier jobs do not match
// and the array needs no clearing between jobs.
uint32_t BandState(uint32_t generation, uint32_t state) { return generation << kStateBits | state; }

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
        // The caller counts as one thread: 4 gives 3 helpers. Text that is no number reads as 0,
        // is raised to 1 and gives none.
        return std::clamp(n, 1, kMaxThreads) - 1;
    }
    // The core count can be 0 when the system cannot tell; the lower bound turns that into one
    // helper.
    return std::clamp(UsableCores() - 1, 1, kMaxThreads);
}

RasterThreads::~RasterThreads() { Stop(); }

void RasterThreads::Stop()
{
    Wait();
    {
        // Set under the mutex, so a worker between testing its condition and falling asleep cannot
        // miss the wake-up.
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : workers)
        t.join();
    workers.clear();
    outgrownStates.clear();
    stopping = false;
}

void RasterThreads::Resize(int helpers)
{
    helpers = std::clamp(helpers, 0, kMostHelpers);
    if (helpers == this->helpers())
        return;
    Stop();
    // New workers start at the present generation, or they would take the job already finished for
    // a new one.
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
        if (afterBand && bandStateCount < current.bandCount) {
            outgrownStates.push_back(std::move(bandStates));
            bandStates = std::make_unique<std::atomic<uint32_t>[]>(static_cast<size_t>(current.bandCount));
            bandStateCount = current.bandCount;
        }
        current.bandStates = bandStates.get();
        finished.store(0, std::memory_order_relaxed);
        // Publishing the cursor opens the job to claims, so the finished count must be reset
        // before it. The new upper half also turns away threads still claiming for the last job.
        cursor.store(static_cast<uint64_t>(current.generation) << 32, std::memory_order_release);
        inFlight = true;
    }
    wake.notify_all();
}

void RasterThreads::ReleaseAfterBand()
{
    Job job;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!inFlight || !current.afterBand || released.load(std::memory_order_relaxed) == current.generation)
            return;
        job = current;
        // Ordered with each band's mark (both sequentially consistent): a
        // band's thread sees the release, or the release sees its mark.
        released.store(job.generation, std::memory_order_seq_cst);
    }
    // Threads out of bands to draw take the ones drawn before.
    wake.notify_all();
}

int RasterThreads::Claim(const Job& job)
{
    uint64_t at = cursor.load(std::memory_order_acquire);
    for (;;) {
        if (static_cast<uint32_t>(at >> 32) != job.generation ||
            static_cast<int>(static_cast<uint32_t>(at)) >= job.bandCount)
            return -1;
        // The exchange fails if the generation has changed since the load, so a late thread cannot
        // use up a band of the next job. With 60 bands the last claim returns 59 and leaves 60,
        // after which callers get -1.
        if (cursor.compare_exchange_weak(at, at + 1, std::memory_order_acq_rel))
            return static_cast<int>(static_cast<uint32_t>(at));
    }
}

void RasterThreads::BandDone(const Job& job)
{
    if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == job.bandCount) {
        // Taking the mutex keeps this notice from falling between Wait's test of the count and its
        // sleep.
        std::lock_guard<std::mutex> lock(mutex);
        done.notify_all();
    }
}

void RasterThreads::BandDrawn(const Job& job, int band)
{
    if (!job.afterBand) {
        BandDone(job);
        return;
    }
    job.bandStates[band].store(BandState(job.generation, kBandDrawn), std::memory_order_seq_cst);
    if (released.load(std::memory_order_seq_cst) == job.generation)
        TakeAfterBand(job, band);
}

void RasterThreads::TakeAfterBand(const Job& job, int band)
{
    // The band's own thread and one scanning for waiting bands may both get here; the exchange
    // lets one through, so afterBand runs once and the band is counted once.
    uint32_t drawn = BandState(job.generation, kBandDrawn);
    if (!job.bandStates[band].compare_exchange_strong(drawn, BandState(job.generation, kBandTaken),
                                                     std::memory_order_acq_rel))
        return;
    (*job.afterBand)(band * kBandRows, (band + 1) * kBandRows);
    BandDone(job);
}

void RasterThreads::TakeWaitingBands(const Job& job)
{
    if (!job.afterBand || released.load(std::memory_order_seq_cst) != job.generation)
        return;
    // A band still being drawn has no mark yet and is skipped: its own thread sees the release
    // once it has drawn it.
    for (int band = 0; band < job.bandCount; ++band)
        if (job.bandStates[band].load(std::memory_order_acquire) == BandState(job.generation, kBandDrawn))
            TakeAfterBand(job, band);
}

void RasterThreads::DrawBands(const Job& job)
{
    for (int band = Claim(job); band >= 0; band = Claim(job)) {
        DrawBand(*job.batch, band, job.target);
        BandDrawn(job, band);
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
    // Releasing first lets the bands the caller draws next run their afterBand at once. With no
    // helpers, the whole batch is drawn here.
    ReleaseAfterBand();
    DrawBands(job);
    TakeWaitingBands(job);
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return finished.load(std::memory_order_acquire) == job.bandCount; });
    inFlight = false;
}

void RasterThreads::WorkerLoop(uint32_t startGeneration)
{
    // The last job whose bands this thread drew, and whose release it saw.
    uint32_t drawn = startGeneration, releaseSeen = startGeneration;
    for (;;) {
        Job job;
        bool draw = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] {
                return stopping || current.generation != drawn ||
                       (released.load(std::memory_order_relaxed) == current.generation && releaseSeen != current.generation);
            });
            if (stopping)
                return;
            job = current;
            // Drawing comes before the release: if both are new, the release is left unseen and
            // the next pass of the loop picks it up without sleeping.
            draw = job.generation != drawn;
            (draw ? drawn : releaseSeen) = job.generation;
        }
        if (draw)
            DrawBands(job);
        else
            TakeWaitingBands(job);
    }
}

}  // namespace glide3x
