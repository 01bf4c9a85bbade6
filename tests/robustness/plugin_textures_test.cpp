// Each real plug-in's texture functions with damaged .mip files: loads are
// refused or give a texture that can be made current and drawn, and a slot
// whose load failed is never drawn from.
#include <gtest/gtest.h>

#include "plugins/common/mip_file.h"
#include "plugins/common/texture_catalogue_table.h"
#include "tests/robustness/plugin_session.h"
#include "tests/robustness/robustness_fixtures.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace {

// Tables of the catalogue's size.
constexpr int kSlots = kCatalogueTextureCount;
constexpr int kStyles = kCatalogueStyleCount;

// Names decide how the OpenGL plug-in treats a texture: the font keeps its
// alpha, skies are not mipmapped, the rest are.
const char* const kNames[] = {"font.mip", "SKY1.MIP", "floor.mip", "skyb3.mip", "Wall.mip"};

// Each test runs once per renderer with a new temporary folder and a newly opened plug-in, so the
// tests share no slots or styles. The tables are opened at the catalogue's size, which is what
// makes kSlots and kStyles the first indices out of range.
class PluginTextures : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("plugin-textures");
        // A fatal failure here skips the test body, so nothing is called through gfx without a
        // started plug-in. TearDown still runs and removes the folder made above.
        ASSERT_TRUE(session.Open(GetParam(), kSlots, kStyles)) << session.error;
    }
    void TearDown() override { RemoveTree(dir); }

    // The result of GFXUseTexStyle is ignored on purpose: the drawing calls must also cope when
    // the style was refused. The two quads cover both vertex forms, with q at 0.5 and u, v
    // multiplied by it, then with q at 0 and plain u, v. The second starts left of the screen and
    // passes its four corners as a negative count.
    void DrawWithStyle(int style, float shift)
    {
        gfx.GFXUseTexStyle(style);
        std::vector<GfxVertex> quad = Quad(10 + shift, 10, 300 + shift, 200, 0.5f, true);
        gfx.GFXDrawPolygon(quad.data(), 4);
        quad = Quad(-50, 100, 700, 500, 0.0f, false);
        gfx.GFXDrawPolygon(quad.data(), -4);
        gfx.GFXDrawLine(&quad[0], &quad[2]);
    }

    std::string dir;
    PluginSession session;
};

TEST_P(PluginTextures, DamagedFilesAreRefusedOrDrawn)
{
    // Each renderer has its own constant seed, so a failing round can be met again by running the
    // test again.
    TestRandom random(GetParam() == Renderer::Glide ? 0x676c6964 : 0x6f67656c);
    const std::vector<Bytes> seeds = SeedMipFiles();
    const size_t rounds = GetParam() == Renderer::Glide ? 1500 : 600;
    size_t loaded = 0;
    for (size_t round = 0; round < rounds; ++round) {
        std::string what;
        const Bytes bytes = Mutate(seeds[round % seeds.size()], MipSizeFields(), random, DamageForRound(round), what);
        // The few names are used in rotation, so a round overwrites the file an earlier round left
        // under the same name.
        const std::string path = dir + "/" + kNames[round % std::size(kNames)];
        ASSERT_TRUE(WriteBytes(path, bytes));
        const int slot = static_cast<int>(random.Below(kSlots));
        const int style = static_cast<int>(random.Below(kStyles));
        // Either verdict is fine here. An accepted file must also pass the reader, but a refused
        // one is not compared; the next test checks both directions.
        const bool ok = LoadTextureFile(slot, path);
        MipImage image;
        if (ok) {
            ++loaded;
            // The plug-in accepted only what the reader accepts.
            ASSERT_TRUE(ReadMipFile(path.c_str(), image)) << what;
        }
        const int kinds[] = {4, 5, 6, 7, 1, 2, 3};
        // The style is bound to the slot even when the load failed. Slots are picked at random and
        // come up repeatedly, so a refused file can also land on a slot that held a texture
        // before.
        gfx.GFXSetTexStyle(style, slot, kinds[random.Below(std::size(kinds))]);
        // The size of a style is the longer side of its texture, so 16 x 8 gives 16. After a
        // refused load image was never filled, and the call is only made to see that it returns.
        if (ok)
            EXPECT_EQ(gfx.GFXGetTexSize(style), static_cast<float>(std::max(image.width, image.height))) << what;
        else
            gfx.GFXGetTexSize(style);
        ASSERT_NE(gfx.GFXGetTexStyle(style), nullptr);
        DrawWithStyle(style, static_cast<float>(round % 50));
        // Now and then a style of another slot, loaded or not, through its record.
        gfx.GFXUseTexStylePtr(gfx.GFXGetTexStyle(static_cast<int>(random.Below(kStyles))));
        DrawWithStyle(style, 3.0f);
        // Rounds 39, 79, 119 and so on end a frame, so drawing also continues across buffer swaps.
        if (round % 40 == 39) {
            gfx.GFXSwapBuffer();
            gfx.GFXClearBuffer();
        }
    }
    // Without this floor the test would pass even if every file were refused. More than 75 of the
    // 1500 Glide rounds and more than 30 of the 600 OpenGL rounds must load.
    EXPECT_GT(loaded, rounds / 20) << "hardly any damaged texture was taken: the damage misses the plug-in";
}

// Both plug-ins give each file the same verdict, and the reader both share
// says why it is refused.
TEST_P(PluginTextures, UnreadableAndOddlyShapedFiles)
{
    struct Case {
        const char* what;
        Bytes bytes;
        const char* why;  // empty: the texture loads
    };
    // The texel count is computed from the same sides and levels as the header, so a refusal of
    // such a file comes from its shape and not from missing data.
    auto image = [](int w, int h, int levels) {
        MipImage m;
        m.width = w;
        m.height = h;
        m.levels = levels;
        m.texels.assign(MipTexelCount(w, h, levels), 0xFFFF);
        return EncodeMip(m);
    };
    // The rows sit on both sides of each limit: 256 x 32 is exactly 8 to 1 and loads, 256 x 16
    // does not. 512 x 64 is also 8 to 1, so only the side limit refuses it. 4096 x 1 breaks both
    // rules, and the expected text shows that the side limit is reported first.
    const std::vector<Case> cases = {
        {"empty", {}, "it is cut short (0 bytes, its header takes 16)"},
        {"magic without its NUL", {'M', 'I', 'P', 'X', 1, 0, 1, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF},
         "it does not begin with \"MIP\""},
        {"header only", MipHeader(1, 8, 8, 128), "it is cut short (0 bytes of texels where its header gives 128)"},
        {"not a power of two", image(3, 5, 1), "its sides 3 x 5 are not powers of two from 1 to 256"},
        {"16:1", image(256, 16, 1), "its sides 256 x 16 are further apart than 8 to 1"},
        {"1:16", image(1, 16, 1), "its sides 1 x 16 are further apart than 8 to 1"},
        {"wider than 256", image(512, 64, 1), "its sides 512 x 64 are not powers of two from 1 to 256"},
        {"very wide", image(4096, 1, 1), "its sides 4096 x 1 are not powers of two from 1 to 256"},
        {"more levels than a chain has", image(8, 8, 9), ""},
        {"8:1", image(256, 32, 1), ""},
        {"a full chain of 256", image(256, 256, 9), ""},
        {"one texel", image(1, 1, 1), ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string path = dir + "/" + kNames[i % std::size(kNames)];
        ASSERT_TRUE(WriteBytes(path, cases[i].bytes));
        const int slot = static_cast<int>(i % kSlots);
        const bool loads = std::string(cases[i].why).empty();
        EXPECT_EQ(LoadTextureFile(slot, path), loads);
        MipImage read;
        std::string why;
        // The plug-in only answers yes or no, so the reason is taken from the reader, whose
        // wording must match exactly.
        EXPECT_EQ(ReadMipFile(path.c_str(), read, &why), loads);
        EXPECT_EQ(why, cases[i].why);
        gfx.GFXSetTexStyle(slot, slot, 5);
        gfx.GFXGetTexSize(slot);
        DrawWithStyle(slot, 0.0f);
    }
    EXPECT_FALSE(LoadTextureFile(0, dir + "/missing.mip"));
    EXPECT_FALSE(LoadTextureFile(1, dir));
    EXPECT_FALSE(LoadTextureFile(2, ""));
    // Called directly because LoadTextureFile takes a std::string, which cannot carry a null
    // pointer.
    EXPECT_FALSE(gfx.GFXLoadTexture(3, nullptr));
    // Indices outside the tables.
    const std::string good = dir + "/good.mip";
    ASSERT_TRUE(WriteBytes(good, image(8, 8, 4)));
    EXPECT_FALSE(LoadTextureFile(-1, good));
    EXPECT_FALSE(LoadTextureFile(kSlots, good));
    EXPECT_EQ(gfx.GFXGetTexStyle(-1), nullptr);
    EXPECT_EQ(gfx.GFXGetTexStyle(kStyles), nullptr);
    EXPECT_FALSE(gfx.GFXUseTexStyle(kStyles));
    EXPECT_FALSE(gfx.GFXUseTexStylePtr(nullptr));
    gfx.GFXSetTexStyle(kStyles + 5, 0, 5);
    // GFXSetTexStyle is not asked for a result, so a bad slot shows up only when the style is
    // used: style 5 is in range, but the slot it names is not.
    gfx.GFXSetTexStyle(5, kSlots + 100, 5);
    EXPECT_FALSE(gfx.GFXUseTexStyle(5));
    gfx.GFXSetTexStyle(6, -3, 5);
    EXPECT_FALSE(gfx.GFXUseTexStyle(6));
    EXPECT_EQ(gfx.GFXGetTexSize(-1), 0.0f);
    // A record that is not from the plug-in's own table, naming a slot beyond the end, must be
    // refused by pointer as well.
    TexStyle foreign{kSlots + 1, 5};
    EXPECT_FALSE(gfx.GFXUseTexStylePtr(&foreign));
    DrawWithStyle(5, 0.0f);
    // And the good file still loads and draws afterwards.
    EXPECT_TRUE(LoadTextureFile(7, good));
    gfx.GFXSetTexStyle(7, 7, 5);
    EXPECT_TRUE(gfx.GFXUseTexStyle(7));
    DrawWithStyle(7, 0.0f);
    gfx.GFXSwapBuffer();
}

// The renderer's name becomes part of each test's name, so a failure shows which plug-in it
// belongs to.
INSTANTIATE_TEST_SUITE_P(BothPlugins, PluginTextures, ::testing::Values(Renderer::Glide, Renderer::OpenGL),
                         [](const ::testing::TestParamInfo<Renderer>& info) { return RendererName(info.param); });

}  // namespace
