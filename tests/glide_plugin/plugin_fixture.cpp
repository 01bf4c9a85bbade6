/*
 * Brings the plug-in up and down around each test and gives tests the means to make textures, draw
 * and read back. A texture goes from WriteMip to a file, through Load into a manager slot and a
 * style; DrawRect draws with the style in use, and Pixel reads the result from the back buffer, so
 * it has to come before a swap.
 */
#include "tests/glide_plugin/plugin_fixture.h"

#include <cstdlib>

#include "plugins/common/mip_file.h"
#include "plugins/glide/glide3x/glide.h"
#include "tests/support/run_vorna.h"

void GlidePluginTest::SetUp()
{
    dir = MakeTempDir("glide-plugin");
    ASSERT_TRUE(GFXInitialize());
    ASSERT_TRUE(GFXOpenWindow(0, nullptr, false));
    ASSERT_TRUE(manager.InitTables(kSlots, kSlots));
}

// GoogleTest calls this even when an ASSERT in SetUp has failed, so the shutdown can follow an
// incomplete start.
void GlidePluginTest::TearDown()
{
    GFXShutdown();
    RemoveTree(dir);
}

std::string GlidePluginTest::WriteMip(const std::string& name, int width, int height, int levels,
                                      std::vector<uint16_t> levelTexels)
{
    MipImage image;
    image.width = width;
    image.height = height;
    image.levels = levels;
    for (int level = 0; level < levels; ++level) {
        const size_t count = static_cast<size_t>(MipLevelSide(width, level)) * MipLevelSide(height, level);
        // Levels beyond the end of the list repeat its last colour, so one entry fills them all.
        // The list must not be empty.
        const uint16_t texel = levelTexels[std::min(static_cast<size_t>(level), levelTexels.size() - 1)];
        image.texels.insert(image.texels.end(), count, texel);
    }
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(WriteMipFile(path.c_str(), image)) << path;
    return path;
}

void GlidePluginTest::Load(int slot, const std::string& path, int kind)
{
    // The copied characters come without a terminator, so it is added by hand.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    ASSERT_TRUE(manager.LoadTexture(slot, buffer.data())) << path;
    manager.SetStyle(slot, slot, kind);
}

void GlidePluginTest::DrawRect(float x0, float y0, float x1, float y1, Rgb c, float alpha, float q, float uSpan,
                               float vSpan)
{
    // Vertices carry u and v already multiplied by q: a span of 256 at q 0.01 is passed as 2.56.
    const float r = static_cast<float>(c.r), g = static_cast<float>(c.g), b = static_cast<float>(c.b);
    GfxVertex v[4] = {{x0, y0, q, r, g, b, alpha, 0, 0},
                      {x1, y0, q, r, g, b, alpha, uSpan * q, 0},
                      {x1, y1, q, r, g, b, alpha, uSpan * q, vSpan * q},
                      {x0, y1, q, r, g, b, alpha, 0, vSpan * q}};
    GFXDrawPolygon(v, 4);
}

Rgb GlidePluginTest::Pixel(int x, int y)
{
    uint16_t p = 0;
    EXPECT_TRUE(grLfbReadRegion(GR_BUFFER_BACKBUFFER, static_cast<FxU32>(x), static_cast<FxU32>(y), 1, 1, 2, &p));
    const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    // The top bits are repeated below, so that 31 becomes 255 and not 248.
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

::testing::AssertionResult Near(Rgb a, Rgb e, int tol)
{
    if (std::abs(a.r - e.r) <= tol && std::abs(a.g - e.g) <= tol && std::abs(a.b - e.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << "," << a.g << "," << a.b << ") is not within " << tol
                                         << " of (" << e.r << "," << e.g << "," << e.b << ")";
}
