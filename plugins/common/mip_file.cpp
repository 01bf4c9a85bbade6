/*
 * Turns .mip files into MipImage values and back, byte by byte in little-endian order, so the
 * host's own byte order doesn't matter. Reading goes from ReadMipFile, which gathers the bytes, to
 * ParseMip, which makes the checks and builds the image. Writing goes from WriteMipFile through
 * EncodeMip. Both directions size the level chain with MipTexelCount, so a change to the level
 * arithmetic affects what is accepted and what is written.
 */
#include "plugins/common/mip_file.h"

#include <algorithm>
#include <cstring>

#include "plugins/common/data_path.h"
#include "plugins/common/plain_file.h"

namespace {

constexpr size_t kHeaderSize = 16;
constexpr int kMaxLevels = 16;

// The cast restores the sign: bytes 00 80 give -32768, which ParseMip then refuses as a side or
// level count.
int16_t ReadInt16(const uint8_t* p)
{
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

int32_t ReadInt32(const uint8_t* p)
{
    // Widened to unsigned first, so that a top byte of 0x80 or more is not shifted into the sign
    // bit of an int.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void PutInt16(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutInt32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

}  // namespace

int MipLevelSide(int side, int level)
{
    int s = side >> level;
    return s < 1 ? 1 : s;
}

// Sums the levels before the one asked. For 8 x 2, level 2 starts at 16 + 4 = 20, since level 1 is
// 4 x 1.
size_t MipLevelOffset(int width, int height, int level)
{
    size_t offset = 0;
    for (int i = 0; i < level; ++i)
        offset += static_cast<size_t>(MipLevelSide(width, i)) * MipLevelSide(height, i);
    return offset;
}

size_t MipTexelCount(int width, int height, int levels)
{
    // Level numbers start at 0, so the offset just past the last level is the total: 8 x 2 with 3
    // levels gives 16 + 4 + 2 = 22.
    return MipLevelOffset(width, height, levels);
}

std::string MipShapeProblem(int width, int height)
{
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64.
    const auto isSide = [](int side) { return side >= 1 && side <= kLargestMipSide && (side & (side - 1)) == 0; };
    const std::string sides = std::to_string(width) + " x " + std::to_string(height);
    if (!isSide(width) || !isSide(height))
        return "its sides " + sides + " are not powers of two from 1 to " + std::to_string(kLargestMipSide);
    // Multiplying avoids a rounded quotient: 256 x 32 passes at exactly 8 to 1, 256 x 16 does not.
    if (width > kLongestMipAspect * height || height > kLongestMipAspect * width)
        return "its sides " + sides + " are further apart than " + std::to_string(kLongestMipAspect) + " to 1";
    return std::string();
}

namespace {

// Returns false in every case, so a check can store its cause and fail in one statement; a null
// why drops the cause.
bool Refuse(std::string* why, const std::string& cause)
{
    if (why)
        *why = cause;
    return false;
}

}  // namespace

bool ParseMip(const uint8_t* data, size_t size, MipImage& out, std::string* why)
{
    if (!data || size < kHeaderSize)
        return Refuse(why, "it is cut short (" + std::to_string(data ? size : 0) + " bytes, its header takes " +
                               std::to_string(kHeaderSize) + ")");
    if (std::memcmp(data, "MIP\0", 4) != 0)
        return Refuse(why, "it does not begin with \"MIP\"");
    const int levels = ReadInt16(data + 4);
    const int width = ReadInt16(data + 6);
    const int height = ReadInt16(data + 8);
    const int32_t bytes = ReadInt32(data + 12);
    // Must come before the size arithmetic: the level limit keeps the shift in MipLevelSide below
    // an int's width, and a negative size would turn huge as size_t.
    if (levels < 1 || levels > kMaxLevels || width < 1 || height < 1 || bytes < 0)
        return Refuse(why, "its header is damaged (" + std::to_string(width) + " x " + std::to_string(height) +
                               " texels, " + std::to_string(levels) + " levels, " + std::to_string(bytes) + " bytes)");
    const std::string shape = MipShapeProblem(width, height);
    if (!shape.empty())
        return Refuse(why, shape);
    const size_t needed = 2 * MipTexelCount(width, height, levels);
    if (static_cast<size_t>(bytes) < needed)
        return Refuse(why, "its header gives " + std::to_string(bytes) + " bytes of texels where its levels take " +
                               std::to_string(needed));
    // The subtraction cannot wrap, because the first check made size at least the header's.
    if (size - kHeaderSize < static_cast<size_t>(bytes))
        return Refuse(why, "it is cut short (" + std::to_string(size - kHeaderSize) +
                               " bytes of texels where its header gives " + std::to_string(bytes) + ")");

    // Built aside and moved out at the end, so a refusal leaves the caller's image as it was.
    MipImage image;
    image.levels = levels;
    image.width = width;
    image.height = height;
    // Sized by the header's field, not the chain: surplus texels after the last level are kept,
    // and an odd last byte is dropped.
    image.texels.resize(static_cast<size_t>(bytes) / 2);
    const uint8_t* p = data + kHeaderSize;
    for (size_t i = 0; i < image.texels.size(); ++i)
        image.texels[i] = static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    out = std::move(image);
    return true;
}

bool ReadMipFile(const char* path, MipImage& out, std::string* why)
{
    std::string cause = "no file was named";
    std::FILE* file = path ? OpenPlainFile(NativeDataPath(path), cause) : nullptr;
    if (!file)
        return Refuse(why, cause);
    // The header, then no more than its size field asks for: whatever
    // follows is never read, however long (or endless) it is.
    std::vector<uint8_t> bytes(kHeaderSize);
    // Shrinks to what was really read, so ParseMip can report a short header by its true length.
    bytes.resize(std::fread(bytes.data(), 1, kHeaderSize, file));
    // When this fails, no texels are read and ParseMip gets the header alone, to name the cause.
    bool ok = bytes.size() == kHeaderSize && std::memcmp(bytes.data(), "MIP\0", 4) == 0 &&
              ReadInt32(bytes.data() + 12) >= 0;
    if (ok) {
        size_t wanted = static_cast<size_t>(ReadInt32(bytes.data() + 12));
        uint8_t chunk[65536];
        size_t got = 0;
        // Grows with the data that arrives, so a large size field on a short file doesn't reserve
        // that much memory up front.
        while (wanted > 0 && (got = std::fread(chunk, 1, std::min(wanted, sizeof chunk), file)) > 0) {
            bytes.insert(bytes.end(), chunk, chunk + got);
            wanted -= got;
        }
        if (std::ferror(file) != 0) {
            std::fclose(file);
            return Refuse(why, "reading it failed");
        }
    }
    std::fclose(file);
    return ParseMip(bytes.data(), bytes.size(), out, why);
}

std::vector<uint8_t> EncodeMip(const MipImage& image)
{
    std::vector<uint8_t> out(kHeaderSize + image.texels.size() * 2);
    // Clearing keeps the capacity, so the appends below need no reallocation.
    out.clear();
    for (char c : {'M', 'I', 'P', '\0'})
        out.push_back(static_cast<uint8_t>(c));
    PutInt16(out, image.levels);
    PutInt16(out, image.width);
    PutInt16(out, image.height);
    // Fills the unused bytes at offset 10, which puts the size field at 12.
    PutInt16(out, 0);
    PutInt32(out, static_cast<uint32_t>(image.texels.size() * 2));
    for (uint16_t t : image.texels)
        PutInt16(out, t);
    return out;
}

bool WriteMipFile(const char* path, const MipImage& image)
{
    // Checked before opening, as "wb" would already have emptied an existing file.
    if (image.texels.size() != MipTexelCount(image.width, image.height, image.levels))
        return false;
    const std::vector<uint8_t> bytes = EncodeMip(image);
    std::FILE* file = OpenDataFile(path, "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so it runs even after a short write; it also reports a failed flush of
    // buffered bytes.
    return std::fclose(file) == 0 && ok;
}
