// The screen rectangle's values, read by every caller that places 2D text.
#include "environment/text.h"
#include "scene/screen_rect.h"

float ScreenLeft() { return screenRect.left; }
float ScreenBottom() { return screenRect.bottom; }
float ScreenRight() { return screenRect.right; }
float ScreenTop() { return screenRect.top; }
float ScreenCenterX() { return screenRect.centreX; }
float ScreenCenterY() { return screenRect.centreY; }
