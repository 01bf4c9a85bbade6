// The .mip reader against thousands of damaged files: whatever it accepts
// is self-consistent and lies inside the bytes it was given.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "plugins/common/mip_file.h"
#include "tests/robustness/robustness_fixtures.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace {

// The checks that every image the reader accepts must pass.
::testing::AssertionResult Consistent(const MipImage& image, size_t fileSize)
{
    if (image.levels < 1 || image.width < 1 || image.height < 1)
        return ::testing::AssertionFailure() << "accepted a non-positive side or level count";
    const size_t chain = MipTexelCount(image.width, image.height, image.levels);
    if (image.texels.size() < chain)
        return ::testing::AssertionFailure() << "accepted " << image.texels.size() << " texels for a chain of "
                                             << chain;
    if (16 + image.texels.size() * 2 > fileSize)
        return ::testing::AssertionFailure() << "holds more texels than the file has bytes";
    return ::testing::AssertionSuccess();
}

TEST(MipReader, DamagedImagesAreRefusedOrReadWithinTheirBytes)
{
    TestRandom random(0x6d6970);
    size_t accepted = 0, refused = 0;
    for (const Bytes& seed : SeedMipFiles()) {
        for (size_t round = 0; round < 1500; ++round) {
            std::string what;
            const Bytes bytes = Mutate(seed, MipSizeFields(), random, DamageForRound(round), what);
            MipImage image;
            image.levels = -7;
            if (ParseMip(bytes.data(), bytes.size(), image)) {
                ++accepted;
                ASSERT_TRUE(Consistent(image, bytes.size())) << what;
            } else {
                ++refused;
                ASSERT_EQ(image.levels, -7) << "a refused image changed its output: " << what;
            }
        }
    }
    // Both outcomes must really occur, or the damage misses the reader.
    EXPECT_GT(accepted, 100u);
    EXPECT_GT(refused, 1000u);
}

TEST(MipReader, HeaderFieldsAtTheirLimits)
{
    struct Case {
        int levels, width, height;
        int64_t sizeField;  // written as int32
        size_t dataBytes;
        bool valid;
    };
    const Case cases[] = {
        {1, 8, 8, 128, 128, true},
        {1, 8, 8, 128, 127, false},         // file shorter than its size field
        {1, 8, 8, 126, 126, false},         // size field smaller than the level needs
        {1, 8, 8, -2, 128, false},          // negative size
        {1, 8, 8, 0x7FFFFFFF, 128, false},  // size far beyond the file
        {0, 8, 8, 128, 128, false},
        {-1, 8, 8, 128, 128, false},
        {1, 0, 8, 0, 0, false},
        {1, -8, 8, 128, 128, false},        // 0xFFF8 sign-extends to -8
        {1, 8, -32768, 128, 128, false},
        {32767, 1, 1, 2, 2, false},         // absurd level count
        {17, 1, 1, 34, 34, false},
        {16, 1, 1, 32, 32, true},           // a chain of 1 x 1 levels
        {4, 8, 8, 170, 170, true},          // 64 + 16 + 4 + 1 texels
        {4, 8, 8, 168, 200, false},         // one texel short of the chain
        {1, 32767, 32767, 0x7FFFFFFE, 64, false},
        {1, 1, 1, 2, 2, true},
    };
    for (const Case& c : cases) {
        Bytes bytes = MipHeader(c.levels, c.width, c.height, static_cast<uint32_t>(c.sizeField));
        bytes.resize(bytes.size() + c.dataBytes, 0x42);
        MipImage image;
        EXPECT_EQ(ParseMip(bytes.data(), bytes.size(), image), c.valid)
            << c.levels << " levels " << c.width << "x" << c.height << " size " << c.sizeField << " data "
            << c.dataBytes;
        if (c.valid) {
            EXPECT_TRUE(Consistent(image, bytes.size()));
        }
    }
    // Every prefix of a header is refused, the empty one and a null pointer too.
    const Bytes header = MipHeader(1, 1, 1, 2);
    for (size_t n = 0; n < header.size(); ++n) {
        MipImage image;
        EXPECT_FALSE(ParseMip(header.data(), n, image)) << n;
    }
    MipImage image;
    EXPECT_FALSE(ParseMip(nullptr, 100, image));
}

TEST(MipReader, DamagedFilesOnDiskAndUnreadablePaths)
{
    const std::string dir = MakeTempDir("mip-files");
    TestRandom random(0x66696c65);
    const std::vector<Bytes> seeds = SeedMipFiles();
    for (size_t round = 0; round < 300; ++round) {
        std::string what;
        const Bytes bytes = Mutate(seeds[round % seeds.size()], MipSizeFields(), random, DamageForRound(round), what);
        ASSERT_TRUE(WriteBytes(dir + "/t.mip", bytes));
        MipImage image;
        const std::string gamePath = dir + "\\t.mip";  // the game's separator
        if (ReadMipFile(gamePath.c_str(), image)) {
            ASSERT_TRUE(Consistent(image, bytes.size())) << what;
        }
    }
    MipImage image;
    EXPECT_FALSE(ReadMipFile((dir + "/missing.mip").c_str(), image));
    EXPECT_FALSE(ReadMipFile(dir.c_str(), image)) << "a folder is no texture";
    EXPECT_FALSE(ReadMipFile("", image));
    RemoveTree(dir);
}

// Bytes this process has read so far, from the kernel's count.
size_t BytesReadSoFar()
{
    const std::string io = ReadTextFile("/proc/self/io");
    const size_t at = io.find("rchar: ");
    return at == std::string::npos ? 0 : std::stoul(io.substr(at + 7));
}

// A texture whose file goes on and on after its texels (here 64 MB more):
// the reader takes what the header names and stops.
TEST(MipReader, ReadsNoFurtherThanItsSizeField)
{
    const std::string dir = MakeTempDir("mip-long");
    const std::string path = dir + "/long.mip";
    Bytes file = MipHeader(1, 8, 8, 128);
    file.resize(16 + 128, 0x11);
    constexpr size_t kMore = 64u << 20;
    file.resize(file.size() + kMore, 0x22);
    ASSERT_TRUE(WriteBytes(path, file));
    MipImage image;
    const size_t before = BytesReadSoFar();
    const bool read = ReadMipFile(path.c_str(), image);
    EXPECT_LT(BytesReadSoFar() - before, kMore / 64) << "the reader went on past the texels";
    EXPECT_TRUE(read);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.texels.size(), 64u);
    RemoveTree(dir);
}

// A pipe where a texture belongs is refused at once, even with texels
// waiting in it: it is no file of the game's.
TEST(MipReader, RefusesAPipeAtOnce)
{
    const std::string dir = MakeTempDir("mip-pipe");
    const std::string path = dir + "/pipe.mip";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);  // holds the pipe open without waiting
    ASSERT_GE(fd, 0);
    Bytes head = MipHeader(1, 8, 8, 128);
    head.resize(16 + 128, 0x11);
    ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    MipImage image;
    EXPECT_FALSE(ReadMipFile(path.c_str(), image));
    close(fd);
    RemoveTree(dir);
}

}  // namespace
