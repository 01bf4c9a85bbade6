// One texture unit of the board: its memory, the texture it samples from,
// and the way it filters, wraps and picks mip levels.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "glide.h"

namespace glide3x {

constexpr int kTmuCount = 2;
constexpr uint32_t kTmuMemoryBytes = 2u * 1024u * 1024u;
constexpr int kMaxLevels = 9;  // 256 down to 1

// Sides of one level of a texture described by (lod, aspect): the longer
// side is 2^lod, the shorter one 2^lod / 2^|aspect|, never below 1.
struct LevelSize {
    int width;
    int height;
};
LevelSize SizeOfLevel(GrLOD_t lodLog2, GrAspectRatio_t aspectLog2);

// True for a description the layer can sample: a known format, LODs 0..8
// with small <= large, aspect -3..3.
bool IsValidTexInfo(const GrTexInfo& info);

// Bytes the levels large..small of a description occupy (2 bytes a texel);
// 0 for a description the layer cannot use.
uint32_t TextureBytes(const GrTexInfo& info);

// One mip level as the rasterizer reads it: decoded 0xAARRGGBB texels.
struct SampledLevel {
    const uint32_t* texels = nullptr;
    int widthShift = 0;   // log2 of the width
    int heightShift = 0;
    int widthMask = 0;    // width - 1
    int heightMask = 0;
    // Set once for the sampler's texel cursor: the sides as floats, their
    // inverses (exact, the sides being powers of two) and the level's
    // texels per unit of s or t.
    float width = 1.0f, height = 1.0f;
    float inverseWidth = 1.0f, inverseHeight = 1.0f;
    float texelsPerUnit = 1.0f;
};

// What a unit samples: set by grTexSource, read while drawing.
struct TextureSource {
    bool valid = false;
    int levelCount = 0;           // levels from the largest down
    int largeLodLog2 = 0;
    SampledLevel levels[kMaxLevels];
    float texelsPerUnit = 1.0f;   // top-level texels per unit of s or t
    int topWidth = 1;
    int topHeight = 1;
};

struct TextureUnitState {
    GrTextureFilterMode_t minFilter = GR_TEXTUREFILTER_POINT_SAMPLED;
    GrTextureFilterMode_t magFilter = GR_TEXTUREFILTER_POINT_SAMPLED;
    GrMipMapMode_t mipMapMode = GR_MIPMAP_DISABLE;
    bool clampS = false;
    bool clampT = false;
    GrCombineFunction_t rgbFunction = GR_COMBINE_FUNCTION_LOCAL;
    GrCombineFactor_t rgbFactor = GR_COMBINE_FACTOR_NONE;
    GrCombineFunction_t alphaFunction = GR_COMBINE_FUNCTION_LOCAL;
    GrCombineFactor_t alphaFactor = GR_COMBINE_FACTOR_NONE;
};

class TextureUnit {
public:
    TextureUnit();

    // Copies the levels of `info` into memory at `address`, as far as they
    // fit, decoded for the sampler. An odd address or an unusable
    // description changes nothing.
    void Download(uint32_t address, const GrTexInfo& info);
    // Start state: no texture, default filtering and combine (memory kept).
    void Reset()
    {
        current = TextureSource{};
        state = TextureUnitState{};
    }
    // Points the unit at a texture in its memory; an invalid description or
    // one reaching past the memory leaves the unit without a texture.
    void SetSource(uint32_t address, const GrTexInfo& info);

    const TextureSource& source() const { return current; }
    TextureUnitState state;

private:
    struct FreeMemory {
        void operator()(uint32_t* p) const { std::free(p); }
    };
    // The memory as 0xAARRGGBB texels, zero at start. Taken zero-filled from
    // the system, so pages nothing has written cost neither time nor room.
    std::unique_ptr<uint32_t, FreeMemory> decoded;
    TextureSource current;
};

// ARGB 1555 / RGB 565 / ARGB 4444 word to 0xAARRGGBB.
uint32_t DecodeTexel(uint16_t word, GrTextureFormat_t format);

}  // namespace glide3x
