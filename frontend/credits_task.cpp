/*
 * Draws the credits from elapsed time alone. Update keeps moving startTime up to the present until
 * the credits are shown; Draw turns the seconds since then into the height of the first row and
 * steps down from there. No row position is stored, so entering the credits again needs no reset.
 */
#include "frontend/credits_task.h"

#include <cstring>

#include "environment/text.h"
#include "frontend/input_task.h"
#include "kernel/object_registry.h"

const char CreditsTask::kRows[kRowCount][kRowSize] = {
    "%Vorna",
    "&Copyright 2026 the Vorna team",
    "*",
    "*",
    "*",
    "%Design Coding Music",
    "%and Graphics",
    "^The Vorna Team",
    "*",
    "*",
    "*",
    "%Thanks And Greets To",
    "*",
    "*",
    "^SDL2",
    "^SDL2 mixer",
    "^libxmp",
    "^Mesa",
    "^OpenGL",
    "^GLU",
    "^libpng",
    "^zlib",
    "^GoogleTest",
    "^CMake",
    "^Ninja",
    "^GCC",
    "^Debian",
    "*",
    "&everyone who writes free software",
    "&and all the regulars at",
    "&the forums of the projects above",
    "*",
    "*",
    "*",
    "*",
    "*",
    "*",
    "*",
    "*",
    "*",
    "*",
    "*",
    "&Press any key to return to the menu",
};

namespace {

struct RowStyle {
    bool drawn;
    float scale;
    float r, g, b;
    float lineStep;
};

RowStyle StyleOf(char c)
{
    switch (c) {
    case '%': return {true, 1.0f, 255.0f, 0.0f, 0.0f, 30.0f};
    case '^': return {true, 1.0f, 255.0f, 255.0f, 255.0f, 30.0f};
    case '&': return {true, 0.5f, 255.0f, 255.0f, 255.0f, 15.0f};
    // Covers '*': such a row draws nothing but still takes 30 pixels, which makes the gaps.
    default: return {false, 1.0f, 0.0f, 0.0f, 0.0f, 30.0f};
    }
}

// Rows are drawn while their baseline lies within 30 pixels of the screen.
constexpr float kBandMargin = 30.0f;

// Without an input task in its slot the credits count as not shown.
bool CreditsShown()
{
    const InputTask* input = ObjectRegistry::Get<InputTask>(InputTaskSlot);
    return input && input->mode() == CreditsScreen;
}

}  // namespace

CreditsTask::CreditsTask()
{
    SetEnabled(true, true);
}

void CreditsTask::Update(double now)
{
    if (!CreditsShown())
        startTime = now;
    EndUpdate(now);
}

void CreditsTask::Draw()
{
    if (!CreditsShown())
        return;
    const float cx = ScreenCenterX();
    const float lowest = ScreenBottom() - kBandMargin;
    const float highest = ScreenTop() + kBandMargin;
    // After 1 second the first baseline is at 50, the second at 20 (a heading takes 30) and the
    // third at 5 (a small line takes 15).
    float y = static_cast<float>(lastTime - startTime) * kScrollSpeed;
    for (const char* row : kRows) {
        const RowStyle style = StyleOf(row[0]);
        if (style.drawn && y >= lowest && y <= highest) {
            const char* text = row + 1;
            // Takes off half the text's width, a glyph being 20 * scale wide: the 19 bytes of
            // "Design Coding Music" start at cx - 190.
            const float x = cx - 10.0f * style.scale * static_cast<float>(std::strlen(text));
            DrawString(text, x, y, style.scale, style.r, style.g, style.b);
        }
        y -= style.lineStep;
    }
}
