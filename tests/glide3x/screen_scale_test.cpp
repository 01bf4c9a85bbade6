// The layer's own extensions: boards larger than their resolution, and the
// rate of the retraces a swap waits for.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "plugins/glide/glide3x/glide.h"

namespace {

// Checks, through the library's own calls, how far a board's back buffer extends at a given screen
// scale and which scales and retrace rates are accepted. The scale is set before the board is
// opened, so each test sets it, opens a 640x480 window, probes the buffer by reading rectangles
// and closes again. The setting outlives a board, so the scale tests finish by putting it back to
// 1.
GrContext_t Open640x480()
{
    grGlideInit();
    grSstSelect(0);
    return grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB, GR_ORIGIN_LOWER_LEFT,
                        2, 1);
}

void Close(GrContext_t context)
{
    grSstWinClose(context);
    grGlideShutdown();
}

// Whether a colour-buffer rectangle of width x height at (x, y) can be read.
bool Readable(int x, int y, int width, int height)
{
    // Pixels are 16 bits wide, which is why the stride passed below is width * 2 bytes.
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    return grLfbReadRegion(GR_BUFFER_BACKBUFFER, static_cast<FxU32>(x), static_cast<FxU32>(y),
                           static_cast<FxU32>(width), static_cast<FxU32>(height), static_cast<FxU32>(width) * 2,
                           pixels.data()) != FXFALSE;
}

TEST(ScreenScale, TheNextBoardIsThatManyTimesItsResolutionInEachDirection)
{
    // Ending on 1 leaves later tests with an unscaled board.
    for (const FxU32 scale : {2u, 3u, 4u, 1u}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(grSstScreenScaleExt(scale));
        const GrContext_t context = Open640x480();
        ASSERT_NE(context, 0u);
        const int width = 640 * static_cast<int>(scale), height = 480 * static_cast<int>(scale);
        EXPECT_TRUE(Readable(0, 0, width, height));
        // One pixel too many pins the exact edge: at scale 2, 1280 columns can be read but 1281
        // cannot.
        EXPECT_FALSE(Readable(0, 0, width + 1, height));
        EXPECT_FALSE(Readable(0, 0, width, height + 1));
        Close(context);
    }
}

TEST(ScreenScale, ScalesOutsideOneToFourAreRefusedAndTheLastOneHolds)
{
    ASSERT_TRUE(grSstScreenScaleExt(2));
    for (const FxU32 scale : {0u, 5u, 1000u})
        EXPECT_FALSE(grSstScreenScaleExt(scale)) << scale;
    const GrContext_t context = Open640x480();
    ASSERT_NE(context, 0u);
    // Still 640x480 times 2, so the refused values did not replace the accepted one.
    EXPECT_TRUE(Readable(0, 0, 1280, 960));
    Close(context);
    ASSERT_TRUE(grSstScreenScaleExt(1));
}

TEST(RetraceRate, RatesOutsideOneToAThousandAreRefused)
{
    for (const FxU32 rate : {1u, 60u, 1000u})
        EXPECT_TRUE(grRetraceRateExt(rate)) << rate;
    for (const FxU32 rate : {0u, 1001u})
        EXPECT_FALSE(grRetraceRateExt(rate)) << rate;
    EXPECT_TRUE(grRetraceRateExt(60));
}

}  // namespace
