#include <gtest/gtest.h>

#include "app/engine.h"

TEST(FrameRate, TruncatesAndSurvivesAZeroLengthFrame)
{
    EXPECT_EQ(Engine::FrameRate(20.0, 1), 50);
    EXPECT_EQ(Engine::FrameRate(16.7, 1), 59);
    EXPECT_EQ(Engine::FrameRate(0.0, 37), 37);
    // Without a positive duration, the second argument comes back unchanged.
    EXPECT_EQ(Engine::FrameRate(-1.0, 37), 37);
    EXPECT_EQ(Engine::FrameRate(1e-9, 1), 1000000);
}

// Measured frames count in whole microseconds; the rest carries over, so
// the counted sum never drifts from the measured one by a microsecond.
TEST(FrameRate, MicrosecondsCarryWhatEachFrameLeavesOver)
{
    const struct {
        int64_t frequency;
        uint64_t ticks;  // every frame's
    } cases[] = {{1'000'000'000, 16'666'667}, {3'579'545, 59'659}, {1'000'000, 16'667}, {10'000'000, 3}, {1000, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        uint64_t measured = 0;
        int64_t counted = 0;
        const int frames = 10'000;
        for (int i = 0; i < frames; ++i) {
            const int64_t us = Engine::CountedMicroseconds(c.ticks, c.frequency, measured);
            ASSERT_GE(us, 0);
            counted += us;
            const long double real = static_cast<long double>(measured) * 1e6L / c.frequency;
            ASSERT_LE(real - counted, 1.0L) << "frame " << i;
            ASSERT_GE(real - counted, 0.0L) << "frame " << i;
        }
    }
    // Years of nanosecond ticks do not overflow.
    uint64_t measured = uint64_t{3} << 60;
    EXPECT_EQ(Engine::CountedMicroseconds(1'000'000'000, 1'000'000'000, measured), 1'000'000);
}
