// The block tables of texture memory.
#include <gtest/gtest.h>

#include <string>

#include "plugins/glide/tmu_heap.h"

namespace {

// Character i of the pattern sets block i. The table starts at address 0, so block i lies at i *
// 8192.
TmuHeap HeapOf(const std::string& pattern)
{
    TmuHeap heap;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a heap.
    EXPECT_TRUE(heap.Init(0, static_cast<int32_t>(pattern.size()) * kTextureBlockBytes));
    for (size_t i = 0; i < pattern.size(); ++i)
        heap.used[i] = pattern[i] == '1' ? 1 : 0;
    return heap;
}

std::string PatternOf(const TmuHeap& heap)
{
    std::string s;
    for (uint8_t u : heap.used)
        s += u ? '1' : '0';
    return s;
}

TEST(TmuHeap, BlockCountRoundsTowardZero)
{
    TmuHeap heap;
    ASSERT_TRUE(heap.Init(0, 2 * 1024 * 1024));
    EXPECT_EQ(heap.blockCount, 256);
    // The range holds three blocks and 8191 bytes, one byte short of a fourth, and that remainder
    // is dropped.
    ASSERT_TRUE(heap.Init(4096, 4096 + 3 * kTextureBlockBytes + 8191));
    EXPECT_EQ(heap.blockCount, 3);
    EXPECT_EQ(heap.AddressOf(2), 4096 + 2 * kTextureBlockBytes);
    // An end below the start still initialises: -50 / 8192 is 0, so the table is empty and no
    // request fits.
    ASSERT_TRUE(heap.Init(100, 50));
    EXPECT_EQ(heap.blockCount, 0);
    EXPECT_EQ(heap.Allocate(1), -1);
}

TEST(TmuHeap, FirstFitTakesTheLowestRunLongEnough)
{
    // `index` is the first block of the run taken, or -1. A refused request, including one for
    // zero blocks, must leave the table as it was.
    const struct {
        const char* before;
        int blocks;
        int index;
        const char* after;
    } cases[] = {
        {"0000", 1, 0, "1000"},
        {"1000", 2, 1, "1110"},
        {"1001000", 3, 4, "1001111"},  // the run of two is skipped
        {"0010001", 3, 3, "0011111"},
        {"0101010", 2, -1, "0101010"},
        {"1111", 1, -1, "1111"},
        {"0000", 5, -1, "0000"},
        {"0000", 0, -1, "0000"},
    };
    for (const auto& c : cases) {
        TmuHeap heap = HeapOf(c.before);
        EXPECT_EQ(heap.Allocate(c.blocks), c.index) << c.before << " " << c.blocks;
        EXPECT_EQ(PatternOf(heap), c.after) << c.before << " " << c.blocks;
    }
}

TEST(TmuHeap, FreeingReturnsExactlyTheTexturesBlocks)
{
    EXPECT_EQ(BlocksFor(1), 1);
    EXPECT_EQ(BlocksFor(8192), 1);
    EXPECT_EQ(BlocksFor(8193), 2);
    EXPECT_EQ(BlocksFor(20480), 3);

    TmuHeap heap = HeapOf("11111111");
    // 24476 bytes round up to three blocks, so blocks 2 to 4 are freed.
    heap.Free(3 * 8192 - 100, heap.AddressOf(2));
    EXPECT_EQ(PatternOf(heap), "11000111");
    // Blocks past the end of the table are skipped.
    heap.Free(3 * 8192, heap.AddressOf(7));
    EXPECT_EQ(PatternOf(heap), "11000110");
    // Two blocks from index -1 are -1 and 0; only block 0 is in the table, so only the first digit
    // changes.
    heap.Free(2 * 8192, heap.AddressOf(-1));
    EXPECT_EQ(PatternOf(heap), "01000110");
    EXPECT_EQ(heap.FreeBlocks(), 5);
}

}  // namespace
