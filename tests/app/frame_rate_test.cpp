/*
 * Checks that milliseconds become whole frames per second: 1000 / 16.7 is about 59.9, giving 59.
 */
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
