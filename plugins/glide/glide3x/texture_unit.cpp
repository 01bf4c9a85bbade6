/*
 * Sizes and checks mip chains, and keeps texture memory already decoded to 32-bit texels. Download
 * turns 16-bit words into texels at index address / 2, and SetSource only works out pointers and
 * scales into that same array. A later Download to the address in use therefore shows up without
 * another SetSource. Both lay the levels out largest first with no gaps, the order in which
 * TextureBytes counts them.
 */
#include "texture_unit.h"

#include <algorithm>

namespace glide3x {

LevelSize SizeOfLevel(GrLOD_t lodLog2, GrAspectRatio_t aspectLog2)
{
    const int longer = 1 << lodLog2;
    // The shift can reach zero on small levels: lod 1 with aspect 3 gives 2 >> 3 = 0, held at 1.
    // Lod 8 with aspect 2 is 256 x 64, with -2 it is 64 x 256.
    const int shorter = std::max(1, longer >> (aspectLog2 < 0 ? -aspectLog2 : aspectLog2));
    return aspectLog2 >= 0 ? LevelSize{longer, shorter} : LevelSize{shorter, longer};
}

// These ranges keep the shifts in SizeOfLevel valid and a chain within the kMaxLevels entries of
// TextureSource.
bool IsValidTexInfo(const GrTexInfo& info)
{
    const bool knownFormat = info.format == GR_TEXFMT_ARGB_1555 || info.format == GR_TEXFMT_RGB_565 ||
                             info.format == GR_TEXFMT_ARGB_4444;
    return knownFormat && info.largeLodLog2 >= GR_LOD_LOG2_1 && info.largeLodLog2 <= GR_LOD_LOG2_256 &&
           info.smallLodLog2 >= GR_LOD_LOG2_1 && info.smallLodLog2 <= info.largeLodLog2 &&
           info.aspectRatioLog2 >= GR_ASPECT_LOG2_1x8 && info.aspectRatioLog2 <= GR_ASPECT_LOG2_8x1;
}

uint32_t TextureBytes(const GrTexInfo& info)
{
    if (!IsValidTexInfo(info))
        return 0;
    uint32_t bytes = 0;
    // A square chain from lod 1 to 0 has 4 + 1 texels, so 10 bytes.
    for (int lod = info.largeLodLog2; lod >= info.smallLodLog2; --lod) {
        const LevelSize size = SizeOfLevel(lod, info.aspectRatioLog2);
        bytes += static_cast<uint32_t>(size.width * size.height) * 2u;
    }
    return bytes;
}

uint32_t DecodeTexel(uint16_t w, GrTextureFormat_t format)
{
    uint32_t a, r, g, b;
    if (format == GR_TEXFMT_RGB_565) {
        a = 255;
        r = (w >> 11) & 31;
        g = (w >> 5) & 63;
        b = w & 31;
        // Repeats the top bits below the value so the full range is reached: 31 becomes 255, 16
        // becomes 132.
        r = (r << 3) | (r >> 2);
        g = (g << 2) | (g >> 4);
        b = (b << 3) | (b >> 2);
    } else if (format == GR_TEXFMT_ARGB_4444) {
        // Times 17 writes the four bits into both halves of the byte: 0xA becomes 0xAA.
        a = ((w >> 12) & 15) * 17;
        r = ((w >> 8) & 15) * 17;
        g = ((w >> 4) & 15) * 17;
        b = (w & 15) * 17;
    } else {
        a = (w & 0x8000) ? 255 : 0;
        r = (w >> 10) & 31;
        g = (w >> 5) & 31;
        b = w & 31;
        r = (r << 3) | (r >> 2);
        g = (g << 3) | (g >> 2);
        b = (b << 3) | (b >> 2);
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

namespace {

constexpr uint32_t kTexelCount = kTmuMemoryBytes / 2;

}  // namespace

// The allocation may fail and leave a null pointer, which is why Download and SetSource test
// `decoded` first.
TextureUnit::TextureUnit() : decoded(static_cast<uint32_t*>(std::calloc(kTexelCount, sizeof(uint32_t)))) {}

void TextureUnit::Download(uint32_t address, const GrTexInfo& info)
{
    const uint32_t bytes = TextureBytes(info);
    // An odd address names no texel: refused, as grTexSource refuses it,
    // rather than rounded down onto the texel before it.
    if (!decoded || bytes == 0 || !info.data || address % 2 != 0 || address >= kTmuMemoryBytes)
        return;
    const uint32_t first = address / 2;
    // A texture reaching past the end is cut there; at the last texel's address just one word is
    // copied.
    const uint32_t count = std::min(bytes / 2, kTexelCount - first);
    const uint16_t* src = static_cast<const uint16_t*>(info.data);
    uint32_t* dst = decoded.get() + first;
    for (uint32_t i = 0; i < count; ++i)
        dst[i] = DecodeTexel(src[i], info.format);
}

void TextureUnit::SetSource(uint32_t address, const GrTexInfo& info)
{
    // Cleared before the checks, so a refused call leaves no earlier texture selected.
    current = TextureSource{};
    const uint32_t bytes = TextureBytes(info);
    // Address is checked first so that the subtraction cannot wrap below zero.
    if (!decoded || bytes == 0 || address % 2 != 0 || address > kTmuMemoryBytes || bytes > kTmuMemoryBytes - address)
        return;
    const uint32_t* texels = decoded.get() + address / 2;
    current.largeLodLog2 = info.largeLodLog2;
    for (int lod = info.largeLodLog2; lod >= info.smallLodLog2; --lod) {
        const LevelSize size = SizeOfLevel(lod, info.aspectRatioLog2);
        SampledLevel& level = current.levels[current.levelCount++];
        level.texels = texels;
        // The sides are powers of two and at least 1, so the count of trailing zeros is the log2:
        // 64 gives 6.
        level.widthShift = __builtin_ctz(static_cast<unsigned>(size.width));
        level.heightShift = __builtin_ctz(static_cast<unsigned>(size.height));
        level.widthMask = size.width - 1;
        level.heightMask = size.height - 1;
        texels += size.width * size.height;
    }
    const LevelSize top = SizeOfLevel(info.largeLodLog2, info.aspectRatioLog2);
    current.topWidth = top.width;
    current.topHeight = top.height;
    // The longer side spans 0..256 in s or t.
    current.texelsPerUnit = static_cast<float>(std::max(top.width, top.height)) / 256.0f;
    for (int i = 0; i < current.levelCount; ++i) {
        SampledLevel& level = current.levels[i];
        level.width = static_cast<float>(level.widthMask + 1);
        level.height = static_cast<float>(level.heightMask + 1);
        level.inverseWidth = 1.0f / level.width;
        level.inverseHeight = 1.0f / level.height;
        // Each level halves the scale, even where the shorter side is already held at 1: a top
        // scale of 1.0 is 0.25 at level 2.
        level.texelsPerUnit = current.texelsPerUnit / static_cast<float>(1 << i);
    }
    current.valid = true;
}

}  // namespace glide3x
