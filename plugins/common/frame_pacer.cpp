/*
 * Holds a frame until its due time on the supplied clock; SetRate fixes the period and clears that
 * time, so the next paced wait returns at once and starts the grid.
 */
#include "plugins/common/frame_pacer.h"

#include <chrono>
#include <thread>

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

uint64_t SteadyNow()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void SleepUntilSteady(uint64_t nanoseconds)
{
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanoseconds)));
}

}  // namespace

FramePacer::FramePacer() : FramePacer(Clock{SteadyNow, SleepUntilSteady}) {}

FramePacer::FramePacer(Clock c) : clock(c) {}

void FramePacer::SetRate(int framesPerSecond)
{
    // Integer division: 60 frames a second gives 16,666,666 ns.
    periodNs = framesPerSecond > 0 ? kNanosecondsPerSecond / static_cast<uint64_t>(framesPerSecond) : 0;
    nextNs = 0;
}

void FramePacer::WaitForFrameTime()
{
    if (!Paced())
        return;
    const uint64_t now = clock.now();
    if (nextNs == 0 || now >= nextNs + periodNs) {
        nextNs = now + periodNs;
        return;
    }
    if (now < nextNs)
        clock.sleepUntil(nextNs);
    // Steps from the due time, not from now, so oversleeping doesn't add up: with period 10 and
    // due time 100, a frame at 105 leaves 110.
    nextNs += periodNs;
}
