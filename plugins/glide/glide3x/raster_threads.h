// The raster threads: they draw a batch's bands, each band handed to
// whichever thread asks next, while the caller goes on recording the next
// batch. The caller draws bands too once it waits for the batch. A batch
// can take work for each band once it is drawn (presenting the frame's
// rows), done on the same thread right after.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "bin_batch.h"

namespace glide3x {

class RasterThreads {
public:
    RasterThreads() = default;
    ~RasterThreads();
    RasterThreads(const RasterThreads&) = delete;
    RasterThreads& operator=(const RasterThreads&) = delete;

    // Helpers beside the caller; 0 draws everything on the caller's thread.
    void Resize(int helpers);
    int helpers() const { return static_cast<int>(workers.size()); }

    // Starts drawing the batch (its bins built); the batch and the buffers
    // stay untouched by the caller until Wait returns. At most one batch is
    // in flight: Start waits for the one before. afterBand, when given, is
    // called with the rows [first, end) of each band once the band is drawn
    // (on the thread that drew it, so the rows of different bands at once),
    // and must stay valid until Wait returns.
    using BandRows = std::function<void(int first, int end)>;
    void Start(const RasterBatch& batch, const RasterTarget& target, const BandRows* afterBand = nullptr);
    // Returns when the batch in flight, if any, is drawn.
    void Wait();

private:
    struct Job {
        const RasterBatch* batch = nullptr;
        RasterTarget target;
        const BandRows* afterBand = nullptr;
        uint32_t generation = 0;
        int bandCount = 0;
    };
    void WorkerLoop(uint32_t startGeneration);
    // Draws bands of the job until none is left to claim.
    void DrawBands(const Job& job);
    int Claim(const Job& job);
    void Stop();

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    Job current;
    bool inFlight = false;
    bool stopping = false;
    // The generation in the upper half, the next band to hand out below.
    std::atomic<uint64_t> cursor{0};
    std::atomic<int> finished{0};
};

// Threads beside the caller by default: GLIDE3X_THREADS=N asks for N in all,
// the caller's included; otherwise one per usable core but the caller's,
// and at least one.
int DefaultRasterHelpers();

// The cores this process may run on: those of its affinity mask where the
// system tells, else all of the machine's.
int UsableCores();

}  // namespace glide3x
