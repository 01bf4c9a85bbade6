// A few threads that share the rows of one job with the caller, strip by
// strip, and sleep between jobs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glide3x {

class StripWorkers {
public:
    // helpers: threads beside the caller (0: the caller does every strip).
    explicit StripWorkers(int helpers);
    ~StripWorkers();
    StripWorkers(const StripWorkers&) = delete;
    StripWorkers& operator=(const StripWorkers&) = delete;

    // Calls job(firstRow, endRow) once for each strip of `stripRows` rows
    // (the last may be shorter) covering rows 0..rows-1, on the helpers and
    // the caller; returns when every strip is done.
    void Run(int rows, int stripRows, const std::function<void(int, int)>& job);

private:
    void HelperLoop();
    void TakeStrips();

    std::vector<std::thread> helpers;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    const std::function<void(int, int)>* job = nullptr;
    std::atomic<int> nextStrip{0};
    int rowCount = 0;
    int rowsPerStrip = 1;
    unsigned generation = 0;
    int working = 0;
    bool stopping = false;
};

}  // namespace glide3x
