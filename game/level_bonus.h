// What leaving a won level adds to the score: 5 points for every whole
// second left on the clock and 100 for every blue tag left untouched. The
// world adds it; the bonus panel shows it beforehand.
#pragma once

struct LevelBonus {
    int time;      // for the seconds left
    int blueTags;  // for the blue tags left

    constexpr int Total() const { return time + blueTags; }
};

constexpr int kPointsPerSecondLeft = 5;
constexpr int kPointsPerBlueTagLeft = 100;

// The seconds count truncated toward zero.
constexpr LevelBonus LevelBonusFor(float timeLeft, int blueTagsLeft)
{
    return {kPointsPerSecondLeft * static_cast<int>(timeLeft), kPointsPerBlueTagLeft * blueTagsLeft};
}
