// The screen rectangle that the 2D overlay places its text by, in pixels
// with the origin at the lower-left corner.
#pragma once

struct ScreenRect {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
};

// The one screen rectangle of the program.
extern ScreenRect screenRect;

// Stores the four edges and the centre between them.
void SetScreenRect(float left, float bottom, float right, float top);
