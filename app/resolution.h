// The three screen resolutions, by resolution index.
#pragma once

struct Resolution {
    int width;
    int height;
};

constexpr int kResolutionCount = 3;
constexpr Resolution kResolutions[kResolutionCount] = {{640, 480}, {800, 600}, {1024, 768}};

inline bool IsValidResolutionIndex(int index)
{
    return index >= 0 && index < kResolutionCount;
}
