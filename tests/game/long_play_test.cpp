// Play after days of game time: the clock keeps its steps exact, so a week
// into a run the ball rolls and the level clock runs as in its first minute.
#include "app/engine.h"
#include "tests/game/game_fixture.h"

namespace {

constexpr double kHour = 3600.0;
constexpr double kWeek = 7 * 24 * kHour;

// The frame clock itself: after a frame that lasted a week, frames of 1/64 s
// still add exactly 1/64 s each.
TEST(LongPlay, AWeekLongFrameLeavesTheNextStepsExact)
{
    FakeRenderer fake{false};
    Engine engine;
    engine.SetFixedStep(1.0 / 64);
    engine.SetNextFrameMs(kWeek * 1000.0);
    engine.Frame();
    ASSERT_EQ(engine.GameTime(), kWeek);
    for (int frame = 1; frame <= 640; ++frame) {
        engine.Frame();
        ASSERT_EQ(engine.GameTime(), kWeek + frame / 64.0) << "frame " << frame;
    }
}

using LongPlayWorld = GameFixture;

// The same level played at later and later game times: each roll takes the
// frames it takes at the start, and the level clock loses what the frames
// last (a float clock ran slow at 9 hours and stood still at 146).
TEST_F(LongPlayWorld, AWeekIntoTheRunTheGameMovesAtItsSpeed)
{
    const Grid level = Grid().Set(1, 7, 'X').Set(9, 9, '1').Set(14, 14, '5');
    int framesPerCell = 0;
    float clockAfterRolls = 0.0f;
    for (double start : {1.0, 9 * kHour, 73 * kHour, 146 * kHour, kWeek, 2 * kWeek}) {
        SCOPED_TRACE(start / kHour);
        now = start;
        MakeWorld(LevelFile({level}));
        StartPlaying();
        const float clockAtStart = world->timeLeft();
        int frames = 0;
        for (int cell = 0; cell < 5; ++cell) {
            Press(Vk::Right);
            Frame();
            Release(Vk::Right);
            for (++frames; world->player()->IsMoving(); ++frames)
                Frame();
        }
        EXPECT_EQ(world->playerCellX(), 6);
        const float lost = clockAtStart - world->timeLeft();
        EXPECT_NEAR(lost, static_cast<float>(frames) * kStep, 1e-4f);
        if (start == 1.0) {
            framesPerCell = frames;
            clockAfterRolls = world->timeLeft();
        }
        EXPECT_EQ(frames, framesPerCell);
        EXPECT_NEAR(world->timeLeft(), clockAfterRolls, 1e-4f);
        input->SetMode(MenuStartGame);
        Frame();
        world.reset();
    }
}

}  // namespace
