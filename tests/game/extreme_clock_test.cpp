// Levels whose time limit is absurd but well-formed: the clock, the bonus
// and the score stay sane numbers (no overflow, no negative score).
#include <climits>

#include "tests/game/game_fixture.h"

namespace {

class ExtremeClock : public GameFixture {};

// X with a tag on its right and a pen far away; a second level so that
// winning the first one pays its bonus.
std::string TwoLevels(const std::string& timeLimit)
{
    Grid first;
    first.Set(7, 7, 'X').Set(8, 7, '1').Set(0, 0, '5');
    Grid second;
    second.Set(7, 7, 'X').Set(0, 0, '5').Set(3, 3, '1');
    std::string text = "2\n" + timeLimit + "\nHuge*1 1Easy*\n";
    for (int y = 0; y < 15; ++y)
        text += first.cells.substr(static_cast<size_t>(y) * 15, 15) + "\n";
    return text + Record(second);
}

TEST_F(ExtremeClock, HugeTimeLimitsPayABonusWithoutOverflow)
{
    for (const char* limit : {"2147483647", "0x7FFFFFFF", "500000000", "99999"}) {
        SCOPED_TRACE(limit);
        MakeWorld(TwoLevels(limit));
        StartPlaying();
        EXPECT_GT(world->timeLeft(), 0.0f);
        EXPECT_LE(world->timeLeft(), static_cast<float>(world->timeLimit()));
        Roll(Vk::Right);
        ASSERT_EQ(world->state(), LevelComplete);
        Seconds(9.0f);
        ASSERT_EQ(world->levelNumber(), 2);
        // The tag and a bonus of five points for each second left.
        EXPECT_GT(world->score(), 10) << "the bonus must not wrap round";
        EXPECT_LE(world->score(), 10 + 5 * GameWorld::kLongestTimeLimit)
            << "the clock is held to a playable range";
        input->SetMode(MenuStartGame);
        Frame();
        world.reset();
    }
}

TEST_F(ExtremeClock, NegativeAndZeroTimeLimitsRunOutAtOnce)
{
    for (const char* limit : {"-2147483647", "-1", "0"}) {
        SCOPED_TRACE(limit);
        MakeWorld(TwoLevels(limit));
        StartPlaying();
        Seconds(0.5f);
        EXPECT_EQ(world->state(), OutOfTime);
        EXPECT_GE(world->score(), 0);
        input->SetMode(MenuStartGame);
        Frame();
        world.reset();
    }
}

}  // namespace
