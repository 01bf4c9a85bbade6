// The pacer's grid on a clock of the test's own: frames that come early
// sleep until their time, late ones do not, and a stall starts a new grid.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/common/frame_pacer.h"

namespace {

uint64_t fakeNow = 0;
std::vector<uint64_t> sleptUntil;

uint64_t FakeNow()
{
    return fakeNow;
}

void FakeSleepUntil(uint64_t time)
{
    sleptUntil.push_back(time);
    fakeNow = time;
}

class Pacer : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakeNow = 1'000'000'000;
        sleptUntil.clear();
    }
    FramePacer pacer{FramePacer::Clock{FakeNow, FakeSleepUntil}};
};

constexpr uint64_t kPeriod = 10'000'000;  // 100 a second

TEST_F(Pacer, EarlyFramesSleepUntilTheirTimeOnAGridOfEqualPeriods)
{
    pacer.SetRate(100);
    ASSERT_EQ(pacer.PeriodNs(), kPeriod);
    pacer.WaitForFrameTime();  // the first frame starts the grid
    const uint64_t start = fakeNow;
    EXPECT_TRUE(sleptUntil.empty());
    for (int frame = 1; frame <= 5; ++frame) {
        fakeNow += 3'000'000 + static_cast<uint64_t>(frame) * 100'000;  // work of uneven length
        pacer.WaitForFrameTime();
        ASSERT_EQ(sleptUntil.size(), static_cast<size_t>(frame));
        EXPECT_EQ(sleptUntil.back(), start + static_cast<uint64_t>(frame) * kPeriod);
    }
}

TEST_F(Pacer, ALateFrameDoesNotWaitAndTheNextOneCatchesUpToTheGrid)
{
    pacer.SetRate(100);
    pacer.WaitForFrameTime();
    const uint64_t start = fakeNow;
    fakeNow += kPeriod + 4'000'000;  // late by less than a period
    pacer.WaitForFrameTime();
    EXPECT_TRUE(sleptUntil.empty());
    fakeNow += 1'000'000;
    pacer.WaitForFrameTime();
    ASSERT_EQ(sleptUntil.size(), 1u);
    EXPECT_EQ(sleptUntil.back(), start + 2 * kPeriod);
}

TEST_F(Pacer, AStallStartsANewGridSoNoBurstOfFramesFollows)
{
    pacer.SetRate(100);
    pacer.WaitForFrameTime();
    fakeNow += 10 * kPeriod;  // a stall
    pacer.WaitForFrameTime();
    const uint64_t resumed = fakeNow;
    EXPECT_TRUE(sleptUntil.empty());
    fakeNow += 1'000'000;
    pacer.WaitForFrameTime();
    ASSERT_EQ(sleptUntil.size(), 1u);
    EXPECT_EQ(sleptUntil.back(), resumed + kPeriod);
}

TEST_F(Pacer, UnpacedNeverSleeps)
{
    pacer.SetRate(0);
    EXPECT_FALSE(pacer.Paced());
    for (int i = 0; i < 3; ++i) {
        fakeNow += 1000;
        pacer.WaitForFrameTime();
    }
    EXPECT_TRUE(sleptUntil.empty());
}

}  // namespace
