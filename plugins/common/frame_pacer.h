// Paces presented frames to a steady rate, as a vertical-sync wait would: a
// frame's swap sleeps until that frame's time on a grid of equal periods. A
// frame that comes late is not made to wait; one more than a period late
// starts a new grid from its own time, so no burst of frames follows a
// stall. The sleep is the clock's own (never a busy loop).
#pragma once

#include <cstdint>

class FramePacer {
public:
    // Nanoseconds of a steady clock, and a sleep until such a time.
    struct Clock {
        uint64_t (*now)();
        void (*sleepUntil)(uint64_t nanoseconds);
    };

    FramePacer();
    explicit FramePacer(Clock clock);

    // Frames a second; 0 (or less) stops pacing.
    void SetRate(int framesPerSecond);
    bool Paced() const { return periodNs != 0; }
    uint64_t PeriodNs() const { return periodNs; }

    // Returns at this frame's time (at once when unpaced or late).
    void WaitForFrameTime();

private:
    Clock clock;
    uint64_t periodNs = 0;
    uint64_t nextNs = 0;  // 0: no frame paced yet
};
