/*
 * Runs one job at a time: Run publishes it under the mutex and wakes the helpers, then caller and
 * helpers claim strips from a shared counter until none are left. Calls to Run must not overlap,
 * since they share the job's fields.
 */
#include "present_strips.h"

#include <algorithm>

namespace glide3x {

StripWorkers::StripWorkers(int count)
{
    for (int i = 0; i < count; ++i)
        helpers.emplace_back([this] { HelperLoop(); });
}

StripWorkers::~StripWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : helpers)
        t.join();
}

void StripWorkers::TakeStrips()
{
    for (;;) {
        // With 100 rows in strips of 32, claims start at 0, 32, 64 and 96; a claim of 128 ends the
        // loop.
        const int first = nextStrip.fetch_add(1, std::memory_order_relaxed) * rowsPerStrip;
        if (first >= rowCount)
            return;
        (*job)(first, std::min(first + rowsPerStrip, rowCount));
    }
}

void StripWorkers::HelperLoop()
{
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping)
                return;
            seen = generation;
        }
        TakeStrips();
        std::lock_guard<std::mutex> lock(mutex);
        if (--working == 0)
            done.notify_one();
    }
}

void StripWorkers::Run(int rows, int stripRows, const std::function<void(int, int)>& work)
{
    if (rows <= 0)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        job = &work;
        rowCount = rows;
        rowsPerStrip = std::max(1, stripRows);
        nextStrip.store(0, std::memory_order_relaxed);
        working = static_cast<int>(helpers.size());
        ++generation;
    }
    wake.notify_all();
    TakeStrips();
    std::unique_lock<std::mutex> lock(mutex);
    // Waits even for helpers that got no strip: each still reads the job's fields, and must be
    // finished before they change.
    done.wait(lock, [&] { return working == 0; });
    job = nullptr;
}

}  // namespace glide3x
