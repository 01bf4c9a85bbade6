// The plug-in's entry points and kinds, drawn by the real layer.
#include <cstdio>
#include <climits>

#include "plugins/glide/glide3x/glide.h"
#include "tests/glide_plugin/plugin_fixture.h"
#include "tests/support/png_image.h"

namespace {

// Adds three textures to the base fixture: slot 0 is white, slot 1 blue, slot 2 half black and
// half white. White leaves a vertex colour unchanged when multiplied, so tests about colour, depth
// or fog use slot 0.
class GlideKinds : public GlidePluginTest {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the directory the files are written to and the tables they
        // are loaded into.
        GlidePluginTest::SetUp();
        Load(0, WriteMip("white.mip", 16, 16, 1, {Texel(31, 31, 31)}));
        Load(1, WriteMip("blue.mip", 16, 16, 1, {Texel(0, 0, 31)}));
        // Black and white halves: columns 0..7 black.
        MipLike(2);
    }
    // Writes its file directly, because WriteMip fills a level with a single colour and this
    // texture needs two.
    void MipLike(int slot)
    {
        std::vector<uint16_t> texels(16 * 16);
        // i % 16 is the column: texel 23 is row 1, column 7, and black; texel 24 is column 8 and
        // white.
        for (int i = 0; i < 256; ++i)
            texels[i] = (i % 16) < 8 ? Texel(0, 0, 0) : Texel(31, 31, 31);
        MipImage image;
        image.width = image.height = 16;
        image.levels = 1;
        image.texels = texels;
        const std::string path = dir + "/halves.mip";
        ASSERT_TRUE(WriteMipFile(path.c_str(), image));
        Load(slot, path);
    }
    // Redefines style 30 and selects it at once. Load has given styles 0 to 2 to the textures of
    // the same number, and those stay as they are.
    void Style(int texture, int kind)
    {
        manager.SetStyle(30, texture, kind);
        manager.UseStyle(30);
    }
    // Fills the frame with a colour, depth cleared.
    void Background(int rgb)
    {
        GFXSetClearColor(rgb);
        GFXClearBuffer();
    }
};

TEST_F(GlideKinds, EachKindCombinesAndBlendsAsSetUp)
{
    // Kind 3 at alpha 128 gives red 200 * 127 / 255 = 100 and blue 255 * 128 / 255 + 48 * 127 /
    // 255, about 152. Kind 7 gives 200 * 128 / 255 = 100 for red and 48 * 64 / 255 = 12 for blue.
    const Rgb frame{200, 100, 48};
    const struct {
        int kind;
        int texture;
        Rgb vertex;
        float alpha;
        Rgb expected;
        int tolerance;
    } cases[] = {
        {1, 1, {10, 20, 30}, 255, {255, 255, 255}, 0},      // the constant colour (white at start)
        {2, 1, {10, 200, 30}, 255, {10, 200, 30}, 8},       // the vertex colour, untextured
        {3, 1, {0, 0, 255}, 128, {100, 50, 151}, 10},       // vertex colour at half alpha
        {4, 1, {10, 20, 30}, 255, {0, 0, 255}, 0},          // texture x constant
        {5, 1, {255, 255, 128}, 255, {0, 0, 128}, 8},       // texture x vertex colour
        {6, 0, {0, 0, 255}, 128, {100, 50, 151}, 10},       // kind 6 at 128: half and half
        {7, 0, {128, 255, 64}, 255, {100, 100, 12}, 10},    // the frame multiplied
    };
    for (const auto& c : cases) {
        // The frame is laid down again for each case, since the blending kinds mix with what is
        // there and the rectangles share one place and depth. Five bits cannot hold 200: Pixel
        // gives 198 or 206 for the nearest steps, hence the tolerance of 8.
        Background(0xC86430);
        ASSERT_TRUE(Near(Pixel(0, 0), frame, 8));
        Style(c.texture, c.kind);
        DrawRect(0, 0, 64, 64, c.vertex, c.alpha);
        EXPECT_TRUE(Near(Pixel(32, 32), c.expected, c.tolerance)) << "kind " << c.kind;
    }
}

TEST_F(GlideKinds, VertexColoursAreInterpolated)
{
    // The texture is white and q is equal at all corners, so colours change linearly. Half way
    // along the top edge, red has fallen from 255 to about 128 and blue has risen to about 127.
    Style(0, 5);
    GfxVertex v[3] = {{0, 0, 0.01f, 255, 0, 0, 255, 0, 0},
                      {200, 0, 0.01f, 0, 0, 255, 255, 2.56f, 0},
                      {0, 200, 0.01f, 255, 0, 0, 255, 0, 2.56f}};
    GFXDrawPolygon(v, 3);
    EXPECT_TRUE(Near(Pixel(100, 2), Rgb{128, 0, 127}, 12));
    EXPECT_TRUE(Near(Pixel(2, 2), Rgb{255, 0, 0}, 8));
}

TEST_F(GlideKinds, BlackTexelsAreTransparent)
{
    Background(0x0000FF);
    Style(2, 5);
    DrawRect(0, 0, 64, 64, {255, 255, 255});
    // Opaque black texels would give 0, 0, 0 here; the blue background showing through proves they
    // were left out.
    EXPECT_TRUE(Near(Pixel(8, 32), Rgb{0, 0, 255}, 0));
    EXPECT_TRUE(Near(Pixel(56, 32), Rgb{255, 255, 255}, 0));
}

TEST_F(GlideKinds, ScreenSpacePolygonsGetQOneWrittenBack)
{
    // A negative count means screen coordinates: the q of 0 is replaced by 1 in the caller's own
    // array, for as many vertices as the count says. The fourth keeps its 0, which shows that the
    // write stops in time.
    Style(0, 5);
    GfxVertex v[4] = {{0, 0, 0, 255, 255, 255, 255, 0, 0},
                      {32, 0, 0, 255, 255, 255, 255, 256, 0},
                      {32, 32, 0, 255, 255, 255, 255, 256, 256},
                      {0, 32, 0, 255, 255, 255, 255, 0, 256}};
    GFXDrawPolygon(v, -3);  // only the first three are the polygon's
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v[i].q, 1.0f);
    EXPECT_EQ(v[3].q, 0.0f);
    EXPECT_TRUE(Near(Pixel(20, 4), Rgb{255, 255, 255}, 0));
    // Nothing is checked after these three calls; they pass by returning.
    GFXDrawPolygon(v, 0);
    GFXDrawPolygon(v, INT_MIN);  // no positive counterpart: nothing
    GFXDrawPolygon(nullptr, -4);
}

TEST_F(GlideKinds, WithTheWBufferOffOnlyWritingStops)
{
    // A larger q is nearer. The red rectangle stores 0.01 while writing is still on, and the later
    // ones are compared with that value.
    Style(0, 5);
    DrawRect(0, 0, 64, 64, {255, 0, 0}, 255, 0.01f);
    GFXWBufferOff();
    DrawRect(0, 0, 64, 64, {0, 255, 0}, 255, 0.001f);  // farther: hidden
    EXPECT_TRUE(Near(Pixel(32, 32), Rgb{255, 0, 0}, 0));
    // Blue at 0.1 passes against the stored 0.01. Yellow at 0.05 lies behind blue but still in
    // front of 0.01, so it shows only if blue's depth was not stored.
    DrawRect(0, 0, 64, 64, {0, 0, 255}, 255, 0.1f);  // nearer: drawn, not written
    DrawRect(0, 0, 64, 64, {255, 255, 0}, 255, 0.05f);  // so this one is drawn too
    EXPECT_TRUE(Near(Pixel(32, 32), Rgb{255, 255, 0}, 0));
    GFXWBufferOn();
}

TEST_F(GlideKinds, FogStartsGreyAndFollowsTheClearColour)
{
    Style(0, 5);
    // Each far rectangle a little nearer than the one before, all beyond full fog.
    const float farQ = 1.0f / 60000.0f;
    // Taken as distances, 1 / q, the three are 60000, 50000 and about 42857. The depth is not
    // cleared between them, so a later one that was farther would be hidden.
    DrawRect(0, 0, 32, 32, {255, 255, 255}, 255, farQ);
    EXPECT_TRUE(Near(Pixel(16, 16), Rgb{255, 255, 255}, 0)) << "fog is off until switched on";
    GFXFoggingOn();
    DrawRect(0, 0, 32, 32, {255, 0, 0}, 255, farQ * 1.2f);
    EXPECT_TRUE(Near(Pixel(16, 16), Rgb{0x61, 0x5A, 0x5B}, 8));
    // Setting the clear colour is enough to change the fog as well; the same red rectangle now
    // comes out wholly green.
    GFXSetClearColor(0x00FF00);
    DrawRect(0, 0, 32, 32, {255, 0, 0}, 255, farQ * 1.4f);
    EXPECT_TRUE(Near(Pixel(16, 16), Rgb{0, 255, 0}, 0));
    DrawRect(40, 0, 72, 32, {255, 0, 0}, 255, 1.0f);  // near: no fog
    EXPECT_TRUE(Near(Pixel(56, 16), Rgb{255, 0, 0}, 0));
    GFXFoggingOff();
    // This one is as far as the first, so it needs a fresh place on the screen: at the old one,
    // the nearer rectangles would hide it.
    DrawRect(80, 0, 112, 32, {255, 0, 0}, 255, farQ);
    EXPECT_TRUE(Near(Pixel(96, 16), Rgb{255, 0, 0}, 0));
    GFXClearBuffer();
    EXPECT_TRUE(Near(Pixel(200, 200), Rgb{0, 255, 0}, 0));
}

TEST_F(GlideKinds, TheFilterSwitchesChangeSampling)
{
    Style(2, 5);  // black | white halves, stretched: 8 texels over 128 pixels
    GFXTexFilterPointSample();
    // A texel covers 16 pixels and the black and white halves meet at x = 128. The centre of pixel
    // 129 is about 0.09 texel past that edge: point sampling gives pure white, while bilinear
    // weighs white by about 0.59, near 151.
    DrawRect(0, 0, 256, 16, {255, 255, 255});
    const Rgb pointEdge = Pixel(129, 8);
    GFXTexFilterBilinear();
    DrawRect(0, 20, 256, 36, {255, 255, 255});
    const Rgb bilinearEdge = Pixel(129, 28);
    EXPECT_TRUE(Near(pointEdge, Rgb{255, 255, 255}, 0));
    EXPECT_GT(bilinearEdge.r, 40);
    EXPECT_LT(bilinearEdge.r, 215);
}

TEST_F(GlideKinds, TheScreenshotIsTheFrontBufferTopRowFirst)
{
    Background(0x000000);
    Style(0, 5);
    DrawRect(0, 470, 10, 480, {255, 0, 0});  // top-left corner of the screen
    // The screenshot shows the front buffer, so the drawn corner must be swapped there first.
    GFXSwapBuffer();
    const std::string png = dir + "/shot.png";
    ASSERT_TRUE(GFXSaveScreenshot(png.c_str()));
    RgbImage image;
    ASSERT_TRUE(ReadPng(png, image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    // Drawing has y growing upwards, the image has row 0 at the top. Checking the bottom row too
    // catches a picture saved upside down.
    EXPECT_EQ(image.At(2, 2)[0], 255);
    EXPECT_EQ(image.At(2, 477)[0], 0);
    EXPECT_FALSE(GFXSaveScreenshot((dir + "/no/such/folder/shot.png").c_str()));
}

// The plug-in's own tables, through its exported functions only.
TEST_F(GlideKinds, EntryPointsDrawNothingTexturedWithoutAResidentTexture)
{
    // The first call creates the tables and also tells whether they were there, as a second call
    // is refused. Existing tables could hold other entries, so the test is skipped then.
    if (!GFXInitTexture(4, 4))
        GTEST_SKIP() << "the plug-in's tables exist already in this process";
    EXPECT_FALSE(GFXInitTexture(4, 4));
    EXPECT_STREQ(GFXGetID(), "Glide");
    std::string red = WriteMip("red.mip", 256, 128, 1, {Texel(31, 0, 0)});
    std::vector<char> path(red.begin(), red.end());
    path.push_back('\0');
    ASSERT_TRUE(GFXLoadTexture(0, path.data()));
    EXPECT_EQ(GFXSetTexStyle(0, 0, 5), 0);
    // Defining a style on an empty slot succeeds; the refusal comes when the style is used.
    EXPECT_EQ(GFXSetTexStyle(1, 3, 5), 1);  // slot 3 is never loaded
    EXPECT_EQ(GFXGetTexSize(0), 256.0f);
    TexStyle* style = GFXGetTexStyle(0);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->kind, 5);

    GFXClearBuffer();
    ASSERT_TRUE(GFXUseTexStylePtr(style));
    DrawRect(0, 0, 32, 32, {255, 255, 255});
    EXPECT_TRUE(Near(Pixel(16, 16), Rgb{255, 0, 0}, 0));
    // A refused style must not leave the previous texture in use, or this rectangle would be red.
    // Selecting style 0 again afterwards brings the texture back.
    EXPECT_FALSE(GFXUseTexStyle(1));
    DrawRect(40, 0, 72, 32, {255, 255, 255});
    EXPECT_TRUE(Near(Pixel(56, 16), Rgb{0, 0, 0}, 0)) << "not the red texture";
    EXPECT_TRUE(GFXUseTexStyle(0));
    DrawRect(80, 0, 112, 32, {255, 255, 255});
    EXPECT_TRUE(Near(Pixel(96, 16), Rgb{255, 0, 0}, 0));
}

}  // namespace
