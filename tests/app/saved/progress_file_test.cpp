// The text of the game to continue: what it writes reads back, and damage
// gives the first level with no score, said once.
#include <gtest/gtest.h>

#include "app/saved/progress_file.h"

namespace {

TEST(ProgressFile, WhatIsWrittenReadsBack)
{
    for (const ContinuePoint point : {ContinuePoint{2, 220}, ContinuePoint{14, 0}, ContinuePoint{1, 999999}}) {
        const ProgressReading reading = ReadProgressText(ProgressText(point));
        EXPECT_EQ(reading.point, point);
        EXPECT_EQ(reading.problem, "");
    }
}

TEST(ProgressFile, DamageGivesTheFirstLevelAndSaysSo)
{
    const char* const damaged[] = {"",
                                   "level 3\n",
                                   "score 10\nlevel 3\n",
                                   "level 0\nscore 10\n",
                                   "level 3\nscore -5\n",
                                   "level 3\nscore 10 more\n",
                                   "level 3\nscore 99999999999999999999\n",
                                   "level 3\nscore 10\nlevel 4\n"};
    for (const char* text : damaged) {
        const ProgressReading reading = ReadProgressText(text);
        EXPECT_EQ(reading.point, ContinuePoint{}) << text;
        EXPECT_NE(reading.problem, "") << text;
    }
}

}  // namespace
