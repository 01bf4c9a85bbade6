/*
 * Checks that an ELF file is long enough for the loadable segments it declares, without loading
 * it. The two public functions wrap their source, a file on disk or bytes in memory, in a function
 * that reads at an offset, and hand it to one shared check. That check goes from the file header
 * to the program header table to its entries, testing the table's place against the file size
 * before reading it.
 */
#include "app/library_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// ELF identification and header fields, by offset (the same layout on every
// system that uses the format).
constexpr unsigned char kElfMagic[4] = {0x7F, 'E', 'L', 'F'};
constexpr int kClassOffset = 4;     // 1: 32-bit, 2: 64-bit
constexpr int kDataOffset = 5;      // 1: little-endian, 2: big-endian
constexpr uint32_t kLoadSegment = 1;

// Builds the number in the file's byte order, whatever the host's: the bytes 34 00 (hex) give 0x34
// as little-endian and 0x3400 as big-endian. The caller must make sure that offset + width lies
// within `bytes`.
uint64_t Read(const std::vector<unsigned char>& bytes, size_t offset, int width, bool littleEndian)
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        const uint64_t byte = bytes[offset + static_cast<size_t>(i)];
        value |= byte << (8 * (littleEndian ? i : width - 1 - i));
    }
    return value;
}

struct ElfLayout {
    size_t phoffField, phentsizeField, phnumField;  // in the file header
    size_t typeField, offsetField, fileSizeField;   // in a program header
    int wordWidth;                                  // of offsets and sizes
    size_t headerSize;
};

// In the order of ElfLayout's members. An entry must reach to the end of its file size field: 16 +
// 4 = 20 bytes for 32-bit, 32 + 8 = 40 for 64-bit.
constexpr ElfLayout kElf32 = {28, 42, 44, 0, 4, 16, 4, 52};
constexpr ElfLayout kElf64 = {32, 54, 56, 0, 8, 32, 8, 64};

// Reads `count` bytes at `offset` of the file into `out`; the number read.
using ReadAt = std::function<size_t(uint64_t offset, unsigned char* out, size_t count)>;

bool CheckElfSegments(const ReadAt& readAt, uint64_t fileSize, const std::string& name, std::string& why)
{
    std::vector<unsigned char> header(64, 0);
    const size_t got = readAt(0, header.data(), header.size());
    // Six bytes are the least that hold the magic, the class and the byte order; anything shorter
    // also counts as not ELF.
    if (got < 6 || std::memcmp(header.data(), kElfMagic, 4) != 0)
        return true;  // not ELF: the loader judges
    const ElfLayout* layout = header[kClassOffset] == 1 ? &kElf32 : header[kClassOffset] == 2 ? &kElf64 : nullptr;
    const bool little = header[kDataOffset] == 1;
    if (!layout || (header[kDataOffset] != 1 && header[kDataOffset] != 2) || got < layout->headerSize) {
        why = name + " has a damaged header";
        return false;
    }
    const uint64_t phoff = Read(header, layout->phoffField, layout->wordWidth, little);
    const uint64_t phentsize = Read(header, layout->phentsizeField, 2, little);
    const uint64_t phnum = Read(header, layout->phnumField, 2, little);
    // phoff is tested first so that the subtraction cannot wrap. In a file of 1000 bytes with
    // phoff 64 and entries of 56 bytes, 16 entries (896) fit in the remaining 936 and 20 (1120) do
    // not.
    if (phentsize < layout->fileSizeField + static_cast<size_t>(layout->wordWidth) || phoff > fileSize ||
        phnum * phentsize > fileSize - phoff) {
        why = name + " is cut short (its segment table is missing)";
        return false;
    }
    std::vector<unsigned char> table(static_cast<size_t>(phnum * phentsize));
    if (readAt(phoff, table.data(), table.size()) != table.size()) {
        why = name + " cannot be read";
        return false;
    }
    for (uint64_t i = 0; i < phnum; ++i) {
        const size_t entry = static_cast<size_t>(i * phentsize);
        if (Read(table, entry + layout->typeField, 4, little) != kLoadSegment)
            continue;
        const uint64_t offset = Read(table, entry + layout->offsetField, layout->wordWidth, little);
        const uint64_t size = Read(table, entry + layout->fileSizeField, layout->wordWidth, little);
        // Subtracting instead of adding keeps huge field values from wrapping past the test.
        if (offset > fileSize || size > fileSize - offset) {
            why = name + " is cut short (" + std::to_string(fileSize) + " bytes, its code reaches to " +
                  std::to_string(offset + size) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsCompleteLibraryFile(const std::string& path, std::string& why)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = path + " is not a file";
        return false;
    }
    const uint64_t fileSize = std::filesystem::file_size(path, ec);
    if (ec)
        return true;  // the loader judges
    // If the file does not open, reads give 0 bytes and the check passes it on as not ELF.
    std::ifstream in(path, std::ios::binary);
    const ReadAt readAt = [&in](uint64_t offset, unsigned char* out, size_t count) {
        // A read that met the end of the file leaves the stream failed, and later reads would fail
        // too without this.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        return static_cast<size_t>(in.gcount());
    };
    return CheckElfSegments(readAt, fileSize, path, why);
}

bool IsCompleteLibraryImage(std::string_view bytes, const std::string& name, std::string& why)
{
    const ReadAt readAt = [bytes](uint64_t offset, unsigned char* out, size_t count) {
        if (offset >= bytes.size())
            return size_t{0};
        const size_t n = std::min(count, bytes.size() - static_cast<size_t>(offset));
        // An empty table may have a null data pointer, which memcpy must not be given even for 0
        // bytes.
        if (n > 0)
            std::memcpy(out, bytes.data() + offset, n);
        return n;
    };
    return CheckElfSegments(readAt, bytes.size(), name, why);
}
