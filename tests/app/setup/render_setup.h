// Drawing the setup window into memory for tests, without any window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/setup/setup_dialog_model.h"

struct SetupPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top first

    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Draws `model` as the window would; `bannerPath` is the banner's game path
// (relative to the working directory), empty for none.
SetupPicture RenderSetupWindow(const SetupDialogModel& model, const std::string& bannerPath = "");

bool WriteSetupPng(const SetupPicture& picture, const std::string& path);
