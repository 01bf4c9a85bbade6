// Reading the generated textures of the build's data folder in tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugins/common/mip_file.h"

inline std::string DataPath(const std::string& relative)
{
    return std::string(VORNA_BUILD_DIR) + "/data/" + relative;
}

inline bool LoadGeneratedTexture(const std::string& name, MipImage& image)
{
    return ReadMipFile(DataPath("textures/" + name + ".mip").c_str(), image);
}

// A texel's channels in their stored 5-bit units.
struct Texel5 {
    int r, g, b;
    bool opaque;
};

inline Texel5 Unpack(uint16_t t)
{
    return {(t >> 10) & 31, (t >> 5) & 31, t & 31, (t & 0x8000) != 0};
}

// Texel (x, y) of a level, y counted in file order (v upward).
inline Texel5 TexelAt(const MipImage& image, int level, int x, int y)
{
    const int w = MipLevelSide(image.width, level);
    return Unpack(image.texels[MipLevelOffset(image.width, image.height, level) + static_cast<size_t>(y) * w + x]);
}

inline int ChannelDistance(Texel5 a, Texel5 b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
