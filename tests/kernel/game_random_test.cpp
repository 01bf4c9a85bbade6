#include "kernel/game_random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// This suite runs on glibc, whose rand() is the sequence the game's draws
// must follow everywhere.
class GameRandomTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(GameRandomTest, FollowsTheCLibrarysSequence)
{
    const unsigned seed = GetParam();
    std::srand(seed);
    SeedGameRandom(seed);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(GameRandom(), std::rand()) << "seed " << seed << ", draw " << i;
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameRandomTest,
                         ::testing::Values(0u, 1u, 2u, 42u, 12345u, 0x7fffffffu, 0x80000000u, 0xdeadbeefu,
                                           0xffffffffu));

TEST(GameRandom, ReseedingStartsTheSequenceAgain)
{
    SeedGameRandom(7);
    const int first = GameRandom();
    GameRandom();
    SeedGameRandom(7);
    EXPECT_EQ(GameRandom(), first);
}

}  // namespace
