// CreditsTask: the credits, a column of centred lines rising from the bottom
// of the screen at 50 pixels per second while the mode is CreditsScreen.
// The scroll starts afresh every time the credits are entered. Priority 501,
// the last of all tasks.
#pragma once

#include "kernel/task.h"

class CreditsTask : public Task {
public:
    static constexpr int kRowCount = 43;
    static constexpr int kRowSize = 80;
    static constexpr float kScrollSpeed = 50.0f;  // pixels per second

    // The rows. The first byte of each is its style: '%' a red heading, '^' a
    // white name, '&' a small white line, anything else an empty line.
    static const char kRows[kRowCount][kRowSize];

    // Draw and update on.
    CreditsTask();

    // Outside the credits holds the scroll at its start.
    void Update(double now) override;
    void Draw() override;
};
