// The screenshot key (F12): saves what is on screen as a PNG of the game's
// W x H through the renderer's GFXSaveScreenshot, in the first of the
// screenshot folders (user_folders.h) where that works, as
// vorna-YYYYMMDD-HHMMSS.png, or with -2, -3 ... before ".png" when that name
// is taken. One line on stderr says where, or why not; the game goes on.
#pragma once

#include <ctime>
#include <string>

// The file name for a local time; `attempt` 1 has no suffix.
std::string ScreenshotFileName(const std::tm& time, int attempt);

void SaveScreenshotNow();
