// The raster threads: they draw a batch's bands, each band handed to
// whichever thread asks next, while the caller goes on recording the next
// batch. The caller draws bands too once it waits for the batch. A batch
// can carry work for each band once it is drawn (presenting the frame's
// rows), which the threads do once the caller lets them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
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
    // and the caller has released it (ReleaseAfterBand; Wait releases it
    // too): the band's own thread calls it straight after drawing, and the
    // threads share out the bands drawn before the release, so different
    // bands' calls run at once. It must stay valid until Wait returns.
    using BandRows = std::function<void(int first, int end)>;
    void Start(const RasterBatch& batch, const RasterTarget& target, const BandRows* afterBand = nullptr);
    void ReleaseAfterBand();
    // Returns when the batch in flight, if any, is drawn (and each band's
    // afterBand done).
    void Wait();

private:
    struct Job {
        const RasterBatch* batch = nullptr;
        RasterTarget target;
        const BandRows* afterBand = nullptr;
        std::atomic<uint32_t>* bandStates = nullptr;  // with afterBand
        uint32_t generation = 0;
        int bandCount = 0;
    };
    void WorkerLoop(uint32_t startGeneration);
    // Draws bands of the job until none is left to claim.
    void DrawBands(const Job& job);
    int Claim(const Job& job);
    // A band drawn: its afterBand now if released, else marked for later.
    void BandDrawn(const Job& job, int band);
    // Runs afterBand for a drawn band unless another thread has taken it.
    void TakeAfterBand(const Job& job, int band);
    // Takes every band drawn before the release.
    void TakeWaitingBands(const Job& job);
    void BandDone(const Job& job);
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
    // With afterBand: whether it is released (as the job's generation, so
    // that no job finds an earlier one's), and each band's state, the
    // generation above two bits of kBandDrawn or kBandTaken.
    std::atomic<uint32_t> released{0};
    std::unique_ptr<std::atomic<uint32_t>[]> bandStates;
    int bandStateCount = 0;
    // States outgrown, kept until the threads stop: a thread may still be
    // looking through the last job's when the next one starts.
    std::vector<std::unique_ptr<std::atomic<uint32_t>[]>> outgrownStates;
};

// Threads beside the caller by default: GLIDE3X_THREADS=N asks for N in all,
// the caller's included; otherwise one per usable core but the caller's,
// and at least one.
int DefaultRasterHelpers();

// The cores this process may run on: those of its affinity mask where the
// system tells, else all of the machine's.
int UsableCores();

}  // namespace glide3x
