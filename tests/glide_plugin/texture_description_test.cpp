// How a .mip header is described to Glide.
#include <gtest/gtest.h>

#include "plugins/glide/texture_description.h"

namespace {

// Both lods follow the longer side: 64 x 8 starts at lod 6, and its four levels go three steps
// down, to lod 3. The aspect is the logarithm of width over height, so 32 x 128 gives -2.
TEST(TextureDescription, SidesAndLevelsGiveAspectAndLods)
{
    const struct {
        int width, height, levels;
        int aspect, large, small;
    } cases[] = {
        {256, 256, 9, GR_ASPECT_LOG2_1x1, GR_LOD_LOG2_256, GR_LOD_LOG2_1},
        {256, 256, 1, GR_ASPECT_LOG2_1x1, GR_LOD_LOG2_256, GR_LOD_LOG2_256},
        {256, 128, 1, GR_ASPECT_LOG2_2x1, GR_LOD_LOG2_256, GR_LOD_LOG2_256},
        {128, 256, 8, GR_ASPECT_LOG2_1x2, GR_LOD_LOG2_256, GR_LOD_LOG2_2},
        {64, 8, 4, GR_ASPECT_LOG2_8x1, GR_LOD_LOG2_64, GR_LOD_LOG2_8},
        {32, 128, 2, GR_ASPECT_LOG2_1x4, GR_LOD_LOG2_128, GR_LOD_LOG2_64},
        {8, 64, 1, GR_ASPECT_LOG2_1x8, GR_LOD_LOG2_64, GR_LOD_LOG2_64},
        {1, 1, 1, GR_ASPECT_LOG2_1x1, GR_LOD_LOG2_1, GR_LOD_LOG2_1},
        {256, 256, 12, GR_ASPECT_LOG2_1x1, GR_LOD_LOG2_256, GR_LOD_LOG2_1},  // never below 1 x 1
    };
    for (const auto& c : cases) {
        GrTexInfo info{};
        ASSERT_TRUE(DescribeTexture(c.width, c.height, c.levels, info)) << c.width << "x" << c.height;
        EXPECT_EQ(info.aspectRatioLog2, c.aspect) << c.width << "x" << c.height;
        EXPECT_EQ(info.largeLodLog2, c.large) << c.width << "x" << c.height;
        EXPECT_EQ(info.smallLodLog2, c.small) << c.width << "x" << c.height << " " << c.levels;
        EXPECT_EQ(info.format, GR_TEXFMT_ARGB_1555);
    }
    // The table compares names with names; these two lines pin the values behind them to base-two
    // logarithms.
    EXPECT_EQ(GR_ASPECT_LOG2_8x1, 3);
    EXPECT_EQ(GR_LOD_LOG2_256, 8);
}

TEST(TextureDescription, SidesGlideCannotDescribeAreRefused)
{
    // A ratio of 16 is beyond the widest aspect of 8, whichever side is longer. 3 x 4 and 96 x 96
    // have sides that are no powers of two, 512 is above the largest lod, and a zero or negative
    // side has no logarithm.
    const struct {
        int width, height;
    } cases[] = {{256, 16}, {16, 256}, {3, 4}, {512, 512}, {0, 0}, {-2, 2}, {96, 96}, {256, 0}};
    for (const auto& c : cases) {
        GrTexInfo info{};
        EXPECT_FALSE(DescribeTexture(c.width, c.height, 1, info)) << c.width << "x" << c.height;
    }
}

}  // namespace
