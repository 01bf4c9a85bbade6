// Residency of textures in the two texture units: lazy download, first fit
// in 8 KB blocks, unit 0 before unit 1, least-recently-used eviction.
#include <algorithm>

#include "plugins/glide/glide3x/glide.h"
#include "tests/glide_plugin/plugin_fixture.h"

namespace {

constexpr int kBlock = 8192;
constexpr int kBigBlocks = 16;  // 256 x 256, one level: 131072 bytes

class TextureMemory : public GlidePluginTest {
protected:
    void SetUp() override
    {
        GlidePluginTest::SetUp();
        bigRed = WriteMip("big-red.mip", 256, 256, 1, {Texel(31, 0, 0)});
        bigGreen = WriteMip("big-green.mip", 256, 256, 1, {Texel(0, 31, 0)});
        tiny = WriteMip("tiny.mip", 64, 64, 1, {Texel(0, 0, 31)});           // 1 block
        three = WriteMip("three.mip", 128, 64, 2, {Texel(31, 31, 0)});      // 20480 bytes: 3 blocks
    }

    const GlideTexture& T(int slot) { return *backend.Texture(slot); }
    bool Use(int slot) { return manager.UseStyle(slot); }
    int32_t BlockOf(int slot) { return T(slot).address / kBlock; }
    std::string Pattern(int unit, int from, int to)
    {
        std::string s;
        for (int i = from; i < to; ++i)
            s += backend.heaps()[static_cast<size_t>(unit)].used[static_cast<size_t>(i)] ? '1' : '0';
        return s;
    }

    std::string bigRed, bigGreen, tiny, three;
};

TEST_F(TextureMemory, TwoUnitsOf256BlocksEach)
{
    ASSERT_EQ(backend.heaps().size(), 2u);
    for (const TmuHeap& heap : backend.heaps()) {
        EXPECT_EQ(heap.blockCount, 256);
        EXPECT_EQ(heap.FreeBlocks(), 256);
    }
}

TEST_F(TextureMemory, TexturesAreDownloadedOnFirstUseIntoTheFirstFreeBlocks)
{
    Load(0, tiny);
    Load(1, three);
    Load(2, tiny);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(T(slot).address, -1) << "nothing is downloaded at load";
    ASSERT_TRUE(Use(0));
    ASSERT_TRUE(Use(1));
    ASSERT_TRUE(Use(2));
    EXPECT_EQ(T(0).address, 0);
    EXPECT_EQ(T(1).address, 1 * kBlock);
    EXPECT_EQ(T(2).address, 4 * kBlock);
    EXPECT_EQ(Pattern(0, 0, 6), "111110");
    ASSERT_TRUE(Use(0));  // resident: same place, now used last
    EXPECT_EQ(T(0).address, 0);
    EXPECT_EQ(backend.lru().head()->texture, 0);
    EXPECT_EQ(backend.lru().tail()->texture, 1);
    EXPECT_EQ(backend.heaps()[0].FreeBlocks(), 256 - 5);
}

TEST_F(TextureMemory, UnitOneIsUsedOnlyWhenUnitZeroHasNoRoomAndStillDraws)
{
    for (int slot = 0; slot < 16; ++slot)
        Load(slot, bigRed);
    Load(16, bigGreen);
    Load(17, tiny);
    for (int slot = 0; slot < 16; ++slot) {
        ASSERT_TRUE(Use(slot));
        EXPECT_EQ(T(slot).tmu, 0);
        EXPECT_EQ(BlockOf(slot), slot * kBigBlocks);
    }
    ASSERT_TRUE(Use(16));
    EXPECT_EQ(T(16).tmu, 1);
    EXPECT_EQ(T(16).address, 0);
    ASSERT_TRUE(Use(17));
    EXPECT_EQ(T(17).tmu, 1);
    EXPECT_EQ(BlockOf(17), kBigBlocks);
    for (int slot = 0; slot < 18; ++slot)
        EXPECT_NE(T(slot).address, -1) << "nothing was evicted";

    // Drawn from unit 1, then unit 0, then unit 1 again.
    const Rgb white{255, 255, 255};
    ASSERT_TRUE(Use(16));
    DrawRect(0, 0, 32, 32, white);
    ASSERT_TRUE(Use(3));
    DrawRect(40, 0, 72, 32, white);
    ASSERT_TRUE(Use(16));
    DrawRect(80, 0, 112, 32, white);
    ASSERT_TRUE(Use(17));
    DrawRect(120, 0, 152, 32, white);
    EXPECT_TRUE(Near(Pixel(16, 16), Rgb{0, 255, 0}, 0));
    EXPECT_TRUE(Near(Pixel(56, 16), Rgb{255, 0, 0}, 0));
    EXPECT_TRUE(Near(Pixel(96, 16), Rgb{0, 255, 0}, 0));
    EXPECT_TRUE(Near(Pixel(136, 16), Rgb{0, 0, 255}, 0));
}

TEST_F(TextureMemory, EvictionTakesTheLeastRecentlyUsedAndFreesExactlyItsBlocks)
{
    for (int slot = 0; slot < 34; ++slot)
        Load(slot, slot < 32 ? bigRed : (slot == 32 ? three : tiny));
    for (int slot = 0; slot < 32; ++slot)
        ASSERT_TRUE(Use(slot));  // both units full
    EXPECT_EQ(backend.heaps()[0].FreeBlocks() + backend.heaps()[1].FreeBlocks(), 0);
    ASSERT_TRUE(Use(0));  // 0 is now the newest; 1 the oldest

    ASSERT_TRUE(Use(32));  // 3 blocks: evicts 1 (blocks 16..31 of unit 0)
    EXPECT_EQ(T(1).address, -1);
    EXPECT_NE(T(0).address, -1);
    EXPECT_EQ(T(32).tmu, 0);
    EXPECT_EQ(BlockOf(32), 16);
    EXPECT_EQ(Pattern(0, 14, 34), "11" "111" "0000000000000" "11");
    ASSERT_TRUE(Use(33));  // 1 block: fits in the hole without evicting
    EXPECT_EQ(BlockOf(33), 19);
    EXPECT_NE(T(2).address, -1);

    // Texture 1 again needs 16 blocks; the hole has 12. The oldest is now 2
    // (blocks 32..47), which joins the hole: 1 goes to block 20.
    ASSERT_TRUE(Use(1));
    EXPECT_EQ(T(2).address, -1);
    EXPECT_EQ(T(3).address, 3 * kBigBlocks * kBlock);
    EXPECT_EQ(T(1).tmu, 0);
    EXPECT_EQ(BlockOf(1), 20);
    EXPECT_EQ(Pattern(0, 16, 50), std::string(20, '1') + std::string(12, '0') + "11");
    EXPECT_EQ(backend.heaps()[0].FreeBlocks(), 12);
}

TEST_F(TextureMemory, AThreeBlockTextureGoesOnlyWhereThreeConsecutiveBlocksAreFree)
{
    // Unit 0: 15 big textures (blocks 0..239) and 16 tiny ones (240..255);
    // unit 1: 16 big ones.
    int slot = 0;
    for (; slot < 15; ++slot)
        Load(slot, bigRed);
    for (; slot < 31; ++slot)
        Load(slot, tiny);
    for (; slot < 47; ++slot)
        Load(slot, bigRed);
    Load(47, three);
    for (int s = 0; s < 47; ++s)
        ASSERT_TRUE(Use(s));
    EXPECT_EQ(BlockOf(16), 241);
    // Everything but the tiny textures at blocks 241, 242, 250, 251 and 252
    // is used again, so those five are the oldest, in that order.
    const int oldest[] = {16, 17, 25, 26, 27};
    for (int s = 0; s < 47; ++s) {
        if (std::find(std::begin(oldest), std::end(oldest), s) == std::end(oldest)) {
            ASSERT_TRUE(Use(s));
        }
    }

    // Evicting 241 and 242 opens a run of two, too short; evicting 250, 251
    // and 252 opens a run of three, where the texture goes.
    ASSERT_TRUE(Use(47));
    EXPECT_EQ(T(47).tmu, 0);
    EXPECT_EQ(BlockOf(47), 250);
    for (int s : oldest)
        EXPECT_EQ(T(s).address, -1) << s;
    EXPECT_NE(T(18).address, -1);
    EXPECT_EQ(Pattern(0, 240, 256), "1001111111111111");
}

TEST_F(TextureMemory, AFailedNodeAllocationGivesTheBlocksBackAndTheNextUseRetries)
{
    Load(0, three);
    backend.FailNodeAllocationsForTest(true);
    EXPECT_FALSE(Use(0));
    EXPECT_EQ(T(0).address, -1);
    EXPECT_EQ(backend.heaps()[0].FreeBlocks(), 256);
    EXPECT_TRUE(backend.lru().empty());
    backend.FailNodeAllocationsForTest(false);
    EXPECT_TRUE(Use(0));
    EXPECT_EQ(T(0).address, 0);
}

TEST_F(TextureMemory, ReloadingAResidentTextureFreesItsBlocks)
{
    Load(0, three);
    Load(1, tiny);
    ASSERT_TRUE(Use(0));
    ASSERT_TRUE(Use(1));
    EXPECT_EQ(Pattern(0, 0, 5), "11110");
    Load(0, tiny);
    EXPECT_EQ(T(0).address, -1);
    EXPECT_EQ(Pattern(0, 0, 5), "00010");
    ASSERT_TRUE(Use(0));
    EXPECT_EQ(T(0).address, 0);
}

TEST_F(TextureMemory, UnusableTexturesAreRefusedAndBlockTexturedDrawing)
{
    const std::string wide = WriteMip("wide.mip", 256, 16, 1, {Texel(31, 0, 0)});
    std::vector<char> path(wide.begin(), wide.end());
    path.push_back('\0');
    EXPECT_FALSE(manager.LoadTexture(5, path.data()));  // 16:1 cannot be described
    Load(0, bigRed);
    ASSERT_TRUE(Use(0));
    EXPECT_FALSE(backend.DrawingBlocked());
    manager.SetStyle(6, 6, 5);
    EXPECT_FALSE(Use(6));  // slot 6 was never loaded
    EXPECT_TRUE(backend.DrawingBlocked());
    ASSERT_TRUE(Use(0));
    EXPECT_FALSE(backend.DrawingBlocked());
}

}  // namespace
