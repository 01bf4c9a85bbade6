// The bitmap check against every header form SDL reads: a table of crafted
// headers, each either passed (and then SDL makes a picture of it that is
// no larger than the check allows) or refused with the reason.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/bitmap_file.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace {

// Writes the low `width` bytes of v, lowest first, and grows b with zeros when the field lies past
// its end. Header fields can therefore be put down in order without sizing the file first.
void Put(Bytes& b, size_t at, uint32_t v, int width)
{
    if (b.size() < at + static_cast<size_t>(width))
        b.resize(at + static_cast<size_t>(width), 0);
    for (int i = 0; i < width; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kFields = 3;

// One row of the table. Width and height are signed because a negative height means top row first;
// a core header keeps only their low 16 bits, which are read as unsigned.
struct Form {
    const char* what;
    uint32_t infoSize;
    int32_t width, height;
    uint32_t bits, compression;
    bool passes;
    // With a 40-byte header and no palette the pixels begin at 54, so a shift of -30 points at
    // byte 24, inside the header.
    int64_t pixelStartShift = 0;  // moves the pixel start away from where they are
    // An 8 x 8 picture at 24 bits under a 124-byte header takes 330 bytes; a change of -250 leaves
    // 80, short of the 138 where its headers end.
    int64_t lengthChange = 0;     // bytes added to (or cut from) the end
};

// A file of the form: headers, bit-field masks where the form keeps them
// outside the header, a full palette for 8 bits and fewer, and every pixel
// row (or, run-length coded, just an end-of-picture mark).
Bytes BuildBitmap(const Form& f)
{
    Bytes b = {'B', 'M'};
    Put(b, 14, f.infoSize, 4);
    const size_t info = 14;
    // The 12-byte core header has 16-bit sides and no compression field, so its fields sit at
    // other offsets than in the longer headers.
    if (f.infoSize == 12) {
        Put(b, info + 4, static_cast<uint32_t>(f.width), 2);
        Put(b, info + 6, static_cast<uint32_t>(f.height), 2);
        Put(b, info + 8, 1, 2);
        Put(b, info + 10, f.bits, 2);
    } else {
        Put(b, info + 4, static_cast<uint32_t>(f.width), 4);
        Put(b, info + 8, static_cast<uint32_t>(f.height), 4);
        Put(b, info + 12, 1, 2);
        Put(b, info + 14, f.bits, 2);
        Put(b, info + 16, f.compression, 4);
    }
    // Fills the header with zeros up to the size it declares: a 124-byte one grows from 34 bytes
    // to 138. The palette and pixels are appended after this point.
    b.resize(info + f.infoSize, 0);
    if (f.compression == kFields) {
        const uint32_t masks16[] = {0xF800, 0x07E0, 0x001F}, masks32[] = {0xFF0000, 0xFF00, 0xFF};
        const uint32_t* masks = f.bits == 16 ? masks16 : masks32;
        // A 40-byte header has its masks right behind it, so Put grows the file by 12 bytes.
        // Longer headers hold them at their own offset 40, where a 52-byte header has just enough
        // room.
        const size_t at = f.infoSize == 40 ? b.size() : info + 40;
        for (int i = 0; i < 3; ++i)
            Put(b, at + 4 * static_cast<size_t>(i), masks[i], 4);
    }
    // One entry per possible pixel value, 3 bytes each under a core header and 4 otherwise: 8 bits
    // give 768 or 1024 bytes.
    if (f.bits <= 8 && f.bits > 0 && f.bits < 32)
        b.resize(b.size() + (size_t{1} << f.bits) * (f.infoSize == 12 ? 3 : 4), 0x40);
    // Must come before any pixel is appended, since the present size is where the pixels start: 14
    // + 40 + 1024 = 1078 for an info header at 8 bits.
    Put(b, 10, static_cast<uint32_t>(static_cast<int64_t>(b.size()) + f.pixelStartShift), 4);
    if (f.compression == kRle8 || f.compression == kRle4) {
        b.push_back(0);
        b.push_back(1);
    } else {
        // Widened before the sign is changed, because negating INT32_MIN does not fit in 32 bits.
        const int64_t height = f.height < 0 ? -static_cast<int64_t>(f.height) : f.height;
        const int64_t width = f.infoSize == 12 ? static_cast<uint16_t>(f.width) : f.width;
        // Rows are padded to 4 bytes: 31 pixels at 24 bits are 744 bits, which round up to 24
        // words or 96 bytes, and 17 such rows take 1632.
        const int64_t rows = (width * f.bits + 31) / 32 * 4 * height;
        // Keeps the oversized forms small on disk: 4096 x 4096 at 32 bits is exactly 2^26 bytes,
        // so no pixels are written. The -5 wide form comes to 0 rows of data and is left out too.
        if (rows > 0 && rows < (int64_t{1} << 26))
            b.resize(b.size() + static_cast<size_t>(rows), 0x7F);
    }
    b.resize(static_cast<size_t>(static_cast<int64_t>(b.size()) + f.lengthChange), 0x7F);
    // Written last, so that the length field agrees with the real size even for the forms that are
    // cut short.
    Put(b, 2, static_cast<uint32_t>(b.size()), 4);
    return b;
}

// The last two members are 0 where a row leaves them off. Rows on either side of a limit belong
// together: 4096 wide passes and 4097 does not. 65535 x 1 at 32 bits needs only 262140 bytes, so
// it is the side that is too large there, not the byte count.
const Form kForms[] = {
    {"core header, 8 bits", 12, 33, 7, 8, kRgb, true},
    {"core header, 1 bit", 12, 70, 3, 1, kRgb, true},
    {"core header, 24 bits", 12, 5, 5, 24, kRgb, true},
    {"core header, sides of 65535 read as unsigned", 12, 0xFFFF, 0xFFFF, 8, kRgb, false},
    {"core header, 65535 wide", 12, 0xFFFF, 1, 32, kRgb, false},
    {"core header, 4096 square at 8 bits", 12, 4096, 4096, 8, kRgb, true},
    {"core header, no height", 12, 4, 0, 8, kRgb, false},
    {"info header, 2 bits", 40, 13, 3, 2, kRgb, true},
    {"info header, 4 bits", 40, 9, 9, 4, kRgb, true},
    {"info header, 16 bits", 40, 9, 2, 16, kRgb, true},
    {"info header, 24 bits top row first", 40, 31, -17, 24, kRgb, true},
    {"info header, 32 bits", 40, 3, 3, 32, kRgb, true},
    {"info header, bit fields after it", 40, 6, 4, 16, kFields, true},
    {"info header, 32-bit bit fields", 40, 6, 4, 32, kFields, true},
    {"info header, run lengths of 8 bits", 40, 64, 64, 8, kRle8, true},
    {"info header, run lengths of 4 bits", 40, 64, 64, 4, kRle4, true},
    {"info header, run lengths at the largest size", 40, 4096, 4096, 8, kRle8, true},
    {"v2 header, bit fields", 52, 6, 4, 16, kFields, true},
    {"v3 header, bit fields", 56, 6, 4, 32, kFields, true},
    {"v4 header, bit fields top row first", 108, 32, -32, 32, kFields, true},
    {"v5 header, 24 bits", 124, 20, 10, 24, kRgb, true},
    {"v5 header, 8 bits", 124, 20, 10, 8, kRgb, true},
    {"4097 wide", 40, 4097, 1, 8, kRgb, false},
    {"4097 high, top row first", 108, 1, -4097, 8, kRgb, false},
    {"most negative height", 40, 1, INT32_MIN, 8, kRgb, false},
    {"negative width", 40, -5, 5, 8, kRgb, false},
    {"no height", 40, 5, 0, 8, kRgb, false},
    {"largest sides at 32 bits are over the byte limit", 40, 4096, 4096, 32, kRgb, false},
    {"run lengths over the byte limit are refused before reading", 124, 4096, 4096, 32, kRle8, false},
    {"OS/2 2 header", 64, 8, 8, 8, kRgb, false},
    {"header of 20 bytes", 20, 8, 8, 8, kRgb, false},
    {"header of 0 bytes", 0, 8, 8, 8, kRgb, false},
    {"no bits", 40, 8, 8, 0, kRgb, false},
    {"3 bits", 40, 8, 8, 3, kRgb, false},
    {"15 bits", 40, 8, 8, 15, kRgb, false},
    {"64 bits", 40, 8, 8, 64, kRgb, false},
    {"run lengths of 8 bits on 4-bit pixels", 40, 8, 8, 4, kRle8, false},
    {"run lengths of 4 bits on 8-bit pixels", 40, 8, 8, 8, kRle4, false},
    {"bit fields on 24-bit pixels", 40, 8, 8, 24, kFields, false},
    {"JPEG inside", 40, 8, 8, 24, 4, false},
    {"PNG inside", 124, 8, 8, 32, 5, false},
    {"pixels start inside the header", 40, 8, 8, 24, kRgb, false, -30},
    {"pixels start past the end", 40, 8, 8, 24, kRgb, false, 1000},
    {"last row cut short", 40, 8, 8, 24, kRgb, false, 0, -1},
    {"header cut short", 124, 8, 8, 24, kRgb, false, 0, -250},
};

// What SDL allocated for a picture.
int64_t PictureBytes(const SDL_Surface* s)
{
    // The pitch counts the padding of each row, and the product is taken in 64 bits so that it
    // cannot overflow an int.
    return static_cast<int64_t>(s->pitch) * s->h;
}

TEST(BitmapHeaderForms, EveryFormIsPassedToSdlWithinTheLimitOrRefusedWithItsReason)
{
    const std::string dir = MakeTempDir("bitmap-forms");
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.what);
        const Bytes bytes = BuildBitmap(f);
        std::string why;
        EXPECT_EQ(CheckBitmapBytes(bytes.data(), bytes.size(), why), f.passes) << why;
        // Refused forms stop here and are never handed to SDL; they only have to give a reason.
        if (!f.passes) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        // SDL agrees: it reads the form, at the size the header gives.
        const std::string path = dir + "/form.bmp";
        ASSERT_TRUE(WriteBytes(path, bytes));
        SDL_Surface* picture = LoadBitmapFile(path, why);
        ASSERT_NE(picture, nullptr) << why;
        EXPECT_EQ(picture->w, f.infoSize == 12 ? static_cast<uint16_t>(f.width) : f.width);
        EXPECT_EQ(picture->h, f.height < 0 ? -f.height : f.height);
        // Measured on the surface and not the file, since run lengths unpack: the 4096 square form
        // has two bytes of pixel data but needs 16777216 in memory.
        EXPECT_LE(PictureBytes(picture), kLargestBitmapPixelBytes);
        // The surface returned by LoadBitmapFile belongs to the caller.
        SDL_FreeSurface(picture);
    }
    RemoveTree(dir);
}

TEST(BitmapHeaderForms, EveryCutOfAGoodFileIsRefusedWithoutReadingPastIt)
{
    for (const Form& f : kForms) {
        // Each cut copies the file again, so the work grows with the square of its size and large
        // pictures are left out. Top-row-first forms are skipped as well; their negative product
        // would slip under the limit.
        if (!f.passes || f.width * static_cast<int64_t>(f.height) > 10000 || f.height < 0)
            continue;
        SCOPED_TRACE(f.what);
        const Bytes bytes = BuildBitmap(f);
        const bool runLengths = f.compression == kRle8 || f.compression == kRle4;
        // Run-length files are not tried with only their two-byte end mark damaged. The 64 x 64
        // form at 8 bits has 1080 bytes, so its longest cut is 1077, one byte short of a full
        // palette.
        for (size_t cut = 0; cut < bytes.size() - (runLengths ? 2 : 0); ++cut) {
            // A copy of exactly `cut` bytes, so that the sanitizers see any
            // read past it.
            const Bytes part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
            std::string why;
            EXPECT_FALSE(CheckBitmapBytes(part.data(), part.size(), why)) << "cut to " << cut;
        }
    }
}

TEST(BitmapHeaderForms, FilesThatAreNoPlainFilesAreRefusedAtOnce)
{
    const std::string dir = MakeTempDir("bitmap-kinds");
    std::string why;
    EXPECT_EQ(LoadBitmapFile(dir, why), nullptr);
    // The reason has to tell a folder from a missing file, so each is matched by its own words.
    EXPECT_NE(why.find("folder"), std::string::npos) << why;
    EXPECT_EQ(LoadBitmapFile(dir + "/none.bmp", why), nullptr);
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
    RemoveTree(dir);
}

TEST(BitmapHeaderForms, TheFuzzingReproducersAreRefused)
{
    const std::filesystem::path folder = std::filesystem::path(VORNA_SOURCE_DIR) / "fuzz/regressions/bitmap";
    for (const char* name : {"core_header_65535_sides_32_bits.bmp", "core_header_65535_sides_8_bits.bmp"}) {
        SCOPED_TRACE(name);
        std::string why;
        const Bytes bytes = ReadBytes((folder / name).string());
        // An empty file would be refused too, so this makes sure that the reproducer was really
        // read.
        ASSERT_FALSE(bytes.empty());
        EXPECT_FALSE(CheckBitmapBytes(bytes.data(), bytes.size(), why));
        // The reason must show the sides as unsigned 16-bit numbers; read as signed they would be
        // -1.
        EXPECT_NE(why.find("65535 x 65535"), std::string::npos) << why;
    }
}

}  // namespace
