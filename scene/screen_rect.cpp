/*
 * Holds the shared screen rectangle and derives its centre: edges 0, 0, 640, 480 give (320, 240).
 */
#include "scene/screen_rect.h"

ScreenRect screenRect;

void SetScreenRect(float left, float bottom, float right, float top)
{
    screenRect.left = left;
    screenRect.bottom = bottom;
    screenRect.right = right;
    screenRect.top = top;
    screenRect.centreX = (left + right) * 0.5f;
    screenRect.centreY = (bottom + top) * 0.5f;
}
