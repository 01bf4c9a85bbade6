/*
 * Packs float images into 16-bit texels and unpacks them again. BuildMip walks the levels from
 * largest to smallest, halving the float image of the level before and appending its packed
 * texels, row 0 first, to one shared array. Averaging is done before quantisation, so rounding
 * error does not add up down the chain. DecodeMipLevel reads that array back by level offset, so
 * both rely on the same level sizes and row order.
 */
#include "tools/texgen/mip_build.h"

#include <cmath>

namespace {

// 4 x 4 Bayer matrix; offsets are (index + 0.5) / 16, mean one half, so
// dithered quantisation rounds to nearest on average.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

float DitherOffset(int x, int y, bool dither)
{
    return dither ? (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f : 0.5f;
}

int Quantise5(float value, float offset)
{
    // Dither offsets run from 1/32 to 31/32, so 0 stays 0 and 1 stays 31 in each cell of the
    // matrix. A value of 0.5 gives 15.5, which lands on 15 in half the cells and on 16 in the
    // others.
    const int q = static_cast<int>(std::floor(Clamp01(value) * 31.0f + offset));
    return std::clamp(q, 0, 31);
}

}  // namespace

uint16_t PackTexel(Rgb c, float alpha, float ditherOffset)
{
    if (alpha < 0.5f)
        return 0;
    int r = Quantise5(c.r, ditherOffset);
    int g = Quantise5(c.g, ditherOffset);
    int b = Quantise5(c.b, ditherOffset);
    if (r == 0 && g == 0 && b == 0)
        r = g = b = 1;
    return PackArgb1555(1, r << 3, g << 3, b << 3);
}

Image HalveImage(const Image& image)
{
    // A side of 1 stays 1 and is averaged over one texel: 8 x 1 becomes 4 x 1 with fx = 2 and fy =
    // 1.
    const int w = std::max(1, image.width() / 2);
    const int h = std::max(1, image.height() / 2);
    const int fx = image.width() / w;
    const int fy = image.height() / h;
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb sum;
            float alpha = 0.0f;
            for (int j = 0; j < fy; ++j)
                for (int i = 0; i < fx; ++i) {
                    sum = sum + image.At(x * fx + i, y * fy + j);
                    alpha += image.AlphaAt(x * fx + i, y * fy + j);
                }
            const float n = static_cast<float>(fx * fy);
            out.At(x, y) = sum * (1.0f / n);
            out.AlphaAt(x, y) = alpha / n;
        }
    return out;
}

MipImage BuildMip(const Image& top, MipOptions options)
{
    MipImage mip;
    mip.width = top.width();
    mip.height = top.height();
    mip.levels = 1;
    // The longer side decides the count, as the shorter one stays at 1 once it gets there.
    if (options.fullChain)
        while (MipLevelSide(mip.width, mip.levels - 1) > 1 || MipLevelSide(mip.height, mip.levels - 1) > 1)
            ++mip.levels;
    mip.texels.reserve(MipTexelCount(mip.width, mip.height, mip.levels));
    Image level = top;
    for (int l = 0; l < mip.levels; ++l) {
        if (l > 0)
            level = HalveImage(level);
        for (int y = 0; y < level.height(); ++y)
            for (int x = 0; x < level.width(); ++x)
                mip.texels.push_back(PackTexel(level.At(x, y), level.AlphaAt(x, y), DitherOffset(x, y, options.dither)));
    }
    return mip;
}

Image DecodeMipLevel(const MipImage& mip, int level)
{
    const int w = MipLevelSide(mip.width, level);
    const int h = MipLevelSide(mip.height, level);
    const size_t offset = MipLevelOffset(mip.width, mip.height, level);
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t t = mip.texels[offset + static_cast<size_t>(y) * w + x];
            out.At(x, y) = {static_cast<float>((t >> 10) & 31) / 31.0f, static_cast<float>((t >> 5) & 31) / 31.0f,
                            static_cast<float>(t & 31) / 31.0f};
            out.AlphaAt(x, y) = (t & 0x8000) ? 1.0f : 0.0f;
        }
    return out;
}
