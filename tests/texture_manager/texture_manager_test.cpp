// The texture manager shared by both plug-ins, over a backend that records
// what it is asked to do.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "plugins/common/mip_file.h"
#include "plugins/common/texture_manager.h"
#include "tests/support/run_vorna.h"

namespace {

// Stands in for a graphics plug-in: each call is noted in a list and answered with a result the
// test can change beforehand. The tests read the lists to see what the manager asked for, in which
// order, and what it left out.
class FakeBackend : public TextureBackend {
public:
    bool CreateTextures(int textureCount) override
    {
        created = textureCount;
        return createResult;
    }
    bool PrepareTexture(int index, const TextureFile& file, char* path) override
    {
        prepared.push_back(index);
        // Stored as a string of its own, because the buffer behind path belongs to Load and is
        // gone when the test compares.
        preparedPaths.push_back(path);
        preparedWidths.push_back(file.width);
        return prepareResult;
    }
    bool MakeTextureCurrent(int index, const TextureFile&) override
    {
        madeCurrent.push_back(index);
        return currentResult;
    }
    void SetUpKind(int kind) override { kinds.push_back(kind); }
    void BeforeStyleSwitch(int styleIndex, const TexStyle& style) override
    {
        // Copies the texture number as it is at the time of the call; the style itself may be
        // changed later.
        beforeSwitch.push_back({styleIndex, style.texture});
    }
    void ReleaseTexture(int index) override { released.push_back(index); }

    // Success is the default; a test sets one of these to false to make that step fail.
    bool createResult = true;
    bool prepareResult = true;
    bool currentResult = true;
    // -1 shows that CreateTextures has not been called, which 0 textures could not.
    int created = -1;
    std::vector<int> prepared;
    std::vector<std::string> preparedPaths;
    std::vector<int> preparedWidths;
    std::vector<int> madeCurrent;
    std::vector<int> kinds;
    std::vector<std::pair<int, int>> beforeSwitch;
    std::vector<int> released;
};

MipImage SolidImage(int width, int height, int levels, uint16_t texel)
{
    MipImage image;
    image.width = width;
    image.height = height;
    image.levels = levels;
    // Texels of all levels lie in one array, so the count covers every level and not just the
    // largest.
    image.texels.assign(MipTexelCount(width, height, levels), texel);
    return image;
}

class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir("texture_manager"); }
    void TearDown() override { RemoveTree(dir); }

    // Writes a texture and returns its path in the game's form ('\').
    std::string Fixture(const std::string& name, int width, int height, int levels = 1, uint16_t texel = 0x7FFF)
    {
        const std::string path = dir + "/" + name;
        // A failed write marks the test as failed but still returns the path.
        EXPECT_TRUE(WriteMipFile(path.c_str(), SolidImage(width, height, levels, texel)));
        return path;
    }

    bool Load(int index, const std::string& path)
    {
        // LoadTexture takes a writable, NUL-terminated path, so it gets a copy and the caller's
        // string stays unchanged.
        std::vector<char> buffer(path.begin(), path.end());
        buffer.push_back('\0');
        return textures.LoadTexture(index, buffer.data());
    }

    std::string dir;
    // Must stand before textures: members are destroyed in reverse order, and the manager still
    // calls ReleaseTexture when it goes.
    FakeBackend backend;
    TextureManager textures{backend};
};

TEST_F(TextureManagerTest, StartsWithNothingCurrentAndEveryStyleTextureZeroKindZero)
{
    // -1 stands for none, both before the tables exist and until a style is used.
    EXPECT_EQ(textures.currentTexture(), -1);
    EXPECT_EQ(textures.currentKind(), -1);
    ASSERT_TRUE(textures.InitTables(3, 4));
    EXPECT_EQ(backend.created, 3);
    // The four styles all point to slot 0 with kind 0 until SetStyle is called.
    for (int s = 0; s < 4; ++s) {
        ASSERT_NE(textures.Style(s), nullptr);
        EXPECT_EQ(textures.Style(s)->texture, 0);
        EXPECT_EQ(textures.Style(s)->kind, 0);
    }
    EXPECT_FALSE(textures.File(0)->loaded);
}

TEST_F(TextureManagerTest, FailedBackendCreationFailsAndAllowsAnotherTry)
{
    backend.createResult = false;
    EXPECT_FALSE(textures.InitTables(2, 2));
    // The failed attempt leaves no style table behind, which is what lets the second attempt
    // through.
    EXPECT_EQ(textures.Style(0), nullptr);
    backend.createResult = true;
    EXPECT_TRUE(textures.InitTables(2, 2));
}

TEST_F(TextureManagerTest, SecondInitIsRefusedAndStyleAddressesStay)
{
    ASSERT_TRUE(textures.InitTables(2, 3));
    // Callers may keep this address and pass it to UseStylePtr, so a refused second InitTables
    // must not move or resize the table.
    TexStyle* style = textures.Style(2);
    EXPECT_FALSE(textures.InitTables(5, 10));
    EXPECT_EQ(textures.Style(2), style);
    EXPECT_EQ(textures.styleCount(), 3);
    EXPECT_FALSE(textures.InitTables(-1, 3));
}

TEST_F(TextureManagerTest, NegativeCountsAreRefused)
{
    EXPECT_FALSE(textures.InitTables(-1, 3));
    EXPECT_FALSE(textures.InitTables(3, -1));
    // The refusals above do not use up the one permitted InitTables. Zero counts are valid and
    // give tables without entries.
    EXPECT_TRUE(textures.InitTables(0, 0));
    EXPECT_EQ(textures.Style(0), nullptr);
}

TEST_F(TextureManagerTest, LoadReadsTheHeaderAndHandsTheSlotToTheBackend)
{
    ASSERT_TRUE(textures.InitTables(2, 2));
    const std::string path = Fixture("a.mip", 64, 32, 3);
    // Slot 1 rather than 0, so a mixed-up index would show in the lists below.
    ASSERT_TRUE(Load(1, path));
    const TextureFile* file = textures.File(1);
    EXPECT_TRUE(file->loaded);
    EXPECT_EQ(file->width, 64);
    EXPECT_EQ(file->height, 32);
    EXPECT_EQ(file->levels, 3);
    EXPECT_EQ(file->texels.size(), MipTexelCount(64, 32, 3));
    EXPECT_EQ(backend.prepared, std::vector<int>{1});
    // The backend receives the path as the caller gave it.
    EXPECT_EQ(backend.preparedPaths, std::vector<std::string>{path});
}

TEST_F(TextureManagerTest, GamePathsWithBackslashesAreFound)
{
    ASSERT_TRUE(textures.InitTables(1, 1));
    Fixture("b.mip", 8, 8);
    // The file was written with '/'. On Linux a backslash is an ordinary character in a name, so
    // the load succeeds only if the manager translates it.
    EXPECT_TRUE(Load(0, dir + "\\b.mip"));
}

// Files that are not .mip files, each of which must fail the load and leave
// the slot unloaded.
TEST_F(TextureManagerTest, MalformedFilesFail)
{
    ASSERT_TRUE(textures.InitTables(1, 1));
    // A valid file to damage in one place per case: a 10-byte header, then 16 texels of two bytes,
    // 42 bytes in all.
    const std::vector<uint8_t> good = EncodeMip(SolidImage(4, 4, 1, 0x1234));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b = good;
        b[3] = 'X';  // "MIPX": the fourth byte must be NUL
        cases.push_back({"fourth magic byte not NUL", b});
    }
    {
        std::vector<uint8_t> b = good;
        b[0] = 'N';
        cases.push_back({"wrong magic", b});
    }
    {
        std::vector<uint8_t> b = good;
        // The low byte of the width. The high byte of 4 is already 0, so the width becomes 0.
        b[6] = 0;  // width 0
        cases.push_back({"zero width", b});
    }
    {
        std::vector<uint8_t> b = good;
        // The high byte of the height: 0x8004 read as a signed 16-bit number is -32764.
        b[9] = 0x80;  // height negative after sign extension
        cases.push_back({"negative height", b});
    }
    {
        std::vector<uint8_t> b = good;
        // Two bytes are one texel, the smallest shortage that still leaves whole texels.
        b.resize(b.size() - 2);
        cases.push_back({"short texel data", b});
    }
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 10)});
    cases.push_back({"empty file", {}});

    for (const Case& c : cases) {
        const std::string path = dir + "/bad.mip";
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before Load reads them. Opening it also empties the file of the case before.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_FALSE(Load(0, path)) << c.what;
        EXPECT_FALSE(textures.File(0)->loaded) << c.what;
    }
    // The files were rejected before the backend heard of them.
    EXPECT_TRUE(backend.prepared.empty());
    EXPECT_FALSE(Load(0, dir + "/missing.mip"));
}

TEST_F(TextureManagerTest, LoadingASlotTwiceReplacesItsPixels)
{
    ASSERT_TRUE(textures.InitTables(1, 1));
    ASSERT_TRUE(Load(0, Fixture("small.mip", 8, 8, 1, 0x1111)));
    // Larger than the first image and with another texel value, so neither the old size nor old
    // pixels could pass for the new ones.
    ASSERT_TRUE(Load(0, Fixture("big.mip", 32, 16, 1, 0x2222)));
    const TextureFile* file = textures.File(0);
    EXPECT_EQ(file->width, 32);
    EXPECT_EQ(file->height, 16);
    ASSERT_EQ(file->texels.size(), 32u * 16u);
    EXPECT_EQ(file->texels[0], 0x2222);
    EXPECT_EQ(backend.prepared, (std::vector<int>{0, 0}));
    // The backend was told both times that the slot is about to be replaced.
    EXPECT_EQ(backend.released, (std::vector<int>{0, 0}));
}

TEST_F(TextureManagerTest, AFailedReloadLeavesTheSlotEmpty)
{
    ASSERT_TRUE(textures.InitTables(1, 1));
    ASSERT_TRUE(Load(0, Fixture("a.mip", 16, 16)));
    // The old picture is not kept as a fallback; a failed load empties the slot.
    EXPECT_FALSE(Load(0, dir + "/missing.mip"));
    EXPECT_FALSE(textures.File(0)->loaded);
    EXPECT_TRUE(textures.File(0)->texels.empty());
    // Style 0 points to slot 0 from the start, so no SetStyle is needed here.
    EXPECT_EQ(textures.TexSize(0), 0.0f);
}

TEST_F(TextureManagerTest, AFailedPreparationFailsTheLoad)
{
    ASSERT_TRUE(textures.InitTables(1, 1));
    // The file itself is good; a refusal by the backend alone must leave the slot unloaded.
    backend.prepareResult = false;
    EXPECT_FALSE(Load(0, Fixture("a.mip", 16, 16)));
    EXPECT_FALSE(textures.File(0)->loaded);
}

TEST_F(TextureManagerTest, SizeIsTheLongerSideOfTheStylesTexture)
{
    ASSERT_TRUE(textures.InitTables(3, 3));
    // One image is wider and one taller, so neither width nor height alone gives both 256 and 64.
    ASSERT_TRUE(Load(0, Fixture("wide.mip", 256, 128)));
    ASSERT_TRUE(Load(1, Fixture("tall.mip", 32, 64)));
    textures.SetStyle(0, 0, 5);
    textures.SetStyle(1, 1, 5);
    textures.SetStyle(2, 2, 5);  // never loaded
    EXPECT_EQ(textures.TexSize(0), 256.0f);
    EXPECT_EQ(textures.TexSize(1), 64.0f);
    EXPECT_EQ(textures.TexSize(2), 0.0f);
}

TEST_F(TextureManagerTest, SetStyleReturnsItsIndexAndTheAddressShowsTheNewValues)
{
    ASSERT_TRUE(textures.InitTables(4, 2));
    // Taken before SetStyle, to show that the entry is changed in place and not replaced.
    TexStyle* style = textures.Style(1);
    EXPECT_EQ(textures.SetStyle(1, 3, 6), 1);
    EXPECT_EQ(style->texture, 3);
    EXPECT_EQ(style->kind, 6);
    // The index comes back even when nothing was stored, so the return value does not report
    // success.
    EXPECT_EQ(textures.SetStyle(7, 3, 6), 7);  // outside the table: nothing stored
}

TEST_F(TextureManagerTest, StylesSharingATextureSwitchOnlyTheKind)
{
    ASSERT_TRUE(textures.InitTables(2, 3));
    textures.SetStyle(0, 1, 5);
    textures.SetStyle(1, 1, 6);
    EXPECT_TRUE(textures.UseStyle(0));
    EXPECT_TRUE(textures.UseStyle(1));
    EXPECT_TRUE(textures.UseStylePtr(textures.Style(0)));
    // Three switches, one bind: texture 1 stays current while the kind goes from 5 to 6 and back.
    EXPECT_EQ(backend.madeCurrent, std::vector<int>{1});
    EXPECT_EQ(backend.kinds, (std::vector<int>{5, 6, 5}));
    EXPECT_EQ(textures.currentTexture(), 1);
    EXPECT_EQ(textures.currentKind(), 5);
}

TEST_F(TextureManagerTest, TheSameStyleTwiceChangesNothing)
{
    ASSERT_TRUE(textures.InitTables(2, 2));
    textures.SetStyle(1, 1, 6);
    EXPECT_TRUE(textures.UseStyle(1));
    EXPECT_TRUE(textures.UseStyle(1));
    // Going by address reaches the same entry, so it causes no new bind and no new kind.
    EXPECT_TRUE(textures.UseStylePtr(textures.Style(1)));
    EXPECT_EQ(backend.madeCurrent, std::vector<int>{1});
    EXPECT_EQ(backend.kinds, std::vector<int>{6});
    // The hook before the switch runs every time, told which entry point it was.
    EXPECT_EQ(backend.beforeSwitch, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}, {-1, 1}}));
}

TEST_F(TextureManagerTest, ATextureThatCannotBeMadeCurrentIsTriedAgain)
{
    ASSERT_TRUE(textures.InitTables(1, 1));
    textures.SetStyle(0, 0, 5);
    backend.currentResult = false;
    // The failure comes before the kind is set, which is why kinds holds a single 5 at the end.
    EXPECT_FALSE(textures.UseStyle(0));
    // Still -1: a texture counts as current only after the backend accepted it, so the next use
    // asks again.
    EXPECT_EQ(textures.currentTexture(), -1);
    backend.currentResult = true;
    EXPECT_TRUE(textures.UseStyle(0));
    EXPECT_EQ(backend.madeCurrent, (std::vector<int>{0, 0}));
    EXPECT_EQ(backend.kinds, std::vector<int>{5});
}

TEST_F(TextureManagerTest, LoadingMakesTheNextSwitchRebindItsTexture)
{
    ASSERT_TRUE(textures.InitTables(2, 1));
    textures.SetStyle(0, 0, 5);
    ASSERT_TRUE(textures.UseStyle(0));
    ASSERT_TRUE(Load(1, Fixture("a.mip", 8, 8)));  // the backend may have bound slot 1
    // Loading slot 1 forgets that texture 0 was current. Otherwise the next UseStyle would skip
    // the bind and could draw with the wrong texture.
    EXPECT_EQ(textures.currentTexture(), -1);
    EXPECT_TRUE(textures.UseStyle(0));
    EXPECT_EQ(backend.madeCurrent, (std::vector<int>{0, 0}));
    EXPECT_EQ(backend.kinds, std::vector<int>{5});  // the kind did not change
}

TEST_F(TextureManagerTest, IndicesOutsideTheTablesAreRefused)
{
    // An array, since LoadTexture takes a writable path. The file need not exist: the index is
    // refused.
    char path[] = "textures\\none.mip";
    // Before any table exists.
    EXPECT_FALSE(textures.LoadTexture(0, path));
    EXPECT_EQ(textures.Style(0), nullptr);
    EXPECT_FALSE(textures.UseStyle(0));
    EXPECT_EQ(textures.TexSize(0), 0.0f);

    ASSERT_TRUE(textures.InitTables(2, 2));
    const std::string fixture = Fixture("a.mip", 8, 8);
    // Both tables have two entries, so 2 is the first index past the end. The last value is the
    // smallest int, written as a subtraction because 2147483648 does not fit an int.
    for (int index : {-1, 2, 1000000, -2147483647 - 1}) {
        EXPECT_FALSE(Load(index, fixture)) << index;
        EXPECT_EQ(textures.File(index), nullptr) << index;
    }
    for (int style : {-1, 2, 99}) {
        EXPECT_EQ(textures.Style(style), nullptr) << style;
        EXPECT_FALSE(textures.UseStyle(style)) << style;
        EXPECT_EQ(textures.TexSize(style), 0.0f) << style;
    }
    // A style naming a texture outside the table.
    textures.SetStyle(0, 2, 5);
    textures.SetStyle(1, -1, 5);
    EXPECT_FALSE(textures.UseStyle(0));
    EXPECT_FALSE(textures.UseStyle(1));
    EXPECT_EQ(textures.TexSize(0), 0.0f);
    EXPECT_EQ(textures.TexSize(1), 0.0f);
    EXPECT_FALSE(textures.UseStylePtr(nullptr));
    // A style that is not in the table, naming slot 7 of 2: the address form checks the texture
    // number too.
    const TexStyle foreign{7, 5};
    EXPECT_FALSE(textures.UseStylePtr(&foreign));
    EXPECT_TRUE(backend.madeCurrent.empty());
    EXPECT_TRUE(backend.kinds.empty());
    // Even the hook before the switch did not run, so the checks come ahead of the first backend
    // call.
    EXPECT_TRUE(backend.beforeSwitch.empty());
    EXPECT_TRUE(backend.prepared.empty());
    EXPECT_EQ(textures.currentTexture(), -1);
}

TEST_F(TextureManagerTest, AStyleWhoseTextureWasNeverLoadedStillSwitches)
{
    ASSERT_TRUE(textures.InitTables(2, 1));
    textures.SetStyle(0, 1, 5);
    ASSERT_NE(textures.Style(0), nullptr);
    // Only the slot number has to be valid; whether it holds pixels does not matter to a switch.
    EXPECT_TRUE(textures.UseStyle(0));
    EXPECT_EQ(backend.madeCurrent, std::vector<int>{1});
}

TEST(TextureManagerLifetime, EverySlotIsReleasedWhenTheManagerGoes)
{
    // Declared outside the inner block, so it is still there to be read after the manager is
    // destroyed.
    FakeBackend backend;
    {
        TextureManager textures(backend);
        ASSERT_TRUE(textures.InitTables(3, 1));
    }
    // None of the three slots was loaded, yet each is released once, in ascending order.
    EXPECT_EQ(backend.released, (std::vector<int>{0, 1, 2}));
}

}  // namespace
