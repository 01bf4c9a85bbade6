// The pixel pipeline of the board, reduced from the render state to what the
// rasterizer needs per pixel. A Pipeline is immutable once built; drawing
// commands refer to it, so workers read it without locks.
#pragma once

#include <cstdint>
#include <memory>

#include "glide.h"
#include "texture_unit.h"

namespace glide3x {

// W-buffer values: a monotonic 16-bit code of W = 1/q with 4 bits of
// exponent and 12 of mantissa; W = 1 is 0, W of 65536 and beyond is 0xFFFF.
inline uint32_t DepthFromQ(float q)
{
    int32_t bits;
    __builtin_memcpy(&bits, &q, 4);
    int64_t d = (static_cast<int64_t>(0x3F800000) - bits) >> 11;
    if (bits <= 0)  // q <= 0: infinitely far
        d = 0xFFFF;
    return static_cast<uint32_t>(d < 0 ? 0 : (d > 0xFFFF ? 0xFFFF : d));
}

// The W a depth code stands for (the inverse of DepthFromQ on its grid).
inline float WFromDepth(uint32_t depth)
{
    const uint32_t exponent = depth >> 12;
    const float mantissa = 1.0f + static_cast<float>(depth & 0xFFF) / 4096.0f;
    return static_cast<float>(1u << exponent) * mantissa;
}

constexpr int kFogTableEntries = 64;
// Fog amount 0..256 for every depth code >> 4, interpolated from the table;
// one spare entry after the last, so a 32-bit read of the last one stays
// inside.
constexpr int kFogCodes = 4096;
struct FogLut {
    uint16_t amount[kFogCodes + 1] = {};
};
std::shared_ptr<const FogLut> BuildFogLut(const GrFog_t* table);

enum class BlendMode : uint8_t { Opaque, Alpha, Multiply, General };

// A colour or alpha source: the iterated value scaled per channel, or a
// constant; combined as texel * source (texel 1 when untextured).
struct ChannelSource {
    bool iterated = true;
    float scale[4] = {1, 1, 1, 1};     // r, g, b, a factors on the iterated value
    float constant[4] = {0, 0, 0, 0};  // r, g, b, a 0..255 when not iterated
};

struct Pipeline {
    // Texturing.
    bool textured = false;          // colour or alpha takes the texel
    bool texelRgb = false;          // colour = texel * source
    bool texelAlpha = false;        // alpha = texel alpha * source
    int texCoordSet = 0;            // 0: ST0, 1: ST1
    TextureSource texture;
    bool bilinearMin = false;
    bool bilinearMag = false;
    bool mipmap = false;
    bool clampS = false;
    bool clampT = false;

    ChannelSource colour;           // r, g, b entries used
    ChannelSource alpha;            // the a entry used

    bool chromaKey = false;
    uint32_t chromaRgb = 0;         // compared with the texel's 0xRRGGBB
    bool discardAll = false;        // nothing of this pipeline reaches the frame

    bool depthTest = false;
    GrCmpFnc_t depthFunction = GR_CMP_LESS;
    bool depthWrite = true;

    bool fog = false;
    std::shared_ptr<const FogLut> fogLut;
    int fogRgb[3] = {0, 0, 0};

    BlendMode blend = BlendMode::Opaque;
    GrAlphaBlendFnc_t srcFactor = GR_BLEND_ONE;
    GrAlphaBlendFnc_t dstFactor = GR_BLEND_ZERO;

    bool dither = true;
};

}  // namespace glide3x
