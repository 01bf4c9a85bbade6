// The look at a bitmap's header that comes before SDL reads the banner and
// the icon: the game's own pictures pass, damaged headers that would make
// SDL allocate gigabytes do not.
#include <gtest/gtest.h>

#include "app/bitmap_file.h"
#include "tests/robustness/robustness_fixtures.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace {

// Writes v lowest byte first, as bitmap headers store numbers: 30000 (0x7530) becomes 30 75 00 00.
// It does not grow b, so at + 4 must lie within the file.
void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(BitmapFile, TheGamesPicturesPassAndDamagedHeadersDoNot)
{
    const std::string dir = MakeTempDir("bitmap-file");
    const std::string path = dir + "/p.bmp";
    for (const char* picture : {"resources/banner.bmp", "resources/icon.bmp"}) {
        SCOPED_TRACE(picture);
        const Bytes good = ReadBytes(DataFile(picture));
        ASSERT_GT(good.size(), 54u);
        ASSERT_TRUE(WriteBytes(path, good));
        EXPECT_TRUE(IsPlausibleBitmapFile(path.c_str()));
        struct Case {
            const char* what;
            size_t offset;
            uint32_t value;
        };
        // Each case spoils a single field of a good header: width at 18, height at 22, pixel start
        // at 10, bits at 28. 4097 is one past the largest side allowed.
        const Case cases[] = {
            {"30000 wide", 18, 30000},      {"30000 high", 22, 30000},   {"zero wide", 18, 0},
            {"most negative high", 22, 0x80000000u}, {"4097 wide", 18, 4097}, {"pixels past the end", 10, 0x7FFFFFF0u},
            {"no bits", 28, 0},             {"64 bits", 28, 64},
        };
        for (const Case& c : cases) {
            Bytes bad = good;
            if (c.offset == 28) {  // bits is a 16-bit field
                bad[28] = static_cast<uint8_t>(c.value);
                bad[29] = static_cast<uint8_t>(c.value >> 8);
            } else {
                Put32(bad, c.offset, c.value);
            }
            ASSERT_TRUE(WriteBytes(path, bad));
            EXPECT_FALSE(IsPlausibleBitmapFile(path.c_str())) << c.what;
        }
        // 2 leaves just the "BM" mark and 54 leaves whole headers with no pixels. Even one byte
        // missing at the end must be refused.
        for (size_t cut : {size_t{0}, size_t{2}, size_t{25}, size_t{54}, good.size() / 2, good.size() - 1}) {
            ASSERT_TRUE(WriteBytes(path, Bytes(good.begin(), good.begin() + static_cast<long>(cut))));
            EXPECT_FALSE(IsPlausibleBitmapFile(path.c_str())) << "cut to " << cut;
        }
        // A picture stored top row first (negative height) is fine.
        Bytes flipped = good;
        // The field is signed and lowest byte first. Written back negated, a height of 32 would be
        // stored as 0xFFFFFFE0.
        const int32_t height = static_cast<int32_t>(flipped[22] | flipped[23] << 8 | flipped[24] << 16 | flipped[25] << 24);
        Put32(flipped, 22, static_cast<uint32_t>(-height));
        ASSERT_TRUE(WriteBytes(path, flipped));
        EXPECT_TRUE(IsPlausibleBitmapFile(path.c_str()));
    }
    // The text is longer than 54 bytes, so its length alone cannot be what gets it refused.
    WriteTextFile(path, "not a picture at all, but long enough to hold a header of fifty-four bytes");
    EXPECT_FALSE(IsPlausibleBitmapFile(path.c_str()));
    EXPECT_FALSE(IsPlausibleBitmapFile((dir + "/none.bmp").c_str()));
    EXPECT_FALSE(IsPlausibleBitmapFile(dir.c_str()));
    EXPECT_FALSE(IsPlausibleBitmapFile(nullptr));
    RemoveTree(dir);
}

}  // namespace
