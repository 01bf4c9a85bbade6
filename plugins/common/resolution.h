// The three screen resolutions, by resolution index: the setup window's
// order, the start-up settings' value and GFXOpenWindow's argument.
#pragma once

struct Resolution {
    int width;
    int height;
    const char* name;  // as the setup window and the command line write it
};

constexpr int kResolutionCount = 3;
inline constexpr Resolution kResolutions[kResolutionCount] = {
    {640, 480, "640x480"},
    {800, 600, "800x600"},
    {1024, 768, "1024x768"},
};

constexpr bool IsValidResolutionIndex(int index)
{
    return index >= 0 && index < kResolutionCount;
}

// The resolution of an index; any index outside the table gives the first.
constexpr const Resolution& ResolutionOrFirst(int index)
{
    return kResolutions[IsValidResolutionIndex(index) ? index : 0];
}
