#include "app/library_file.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// ELF identification and header fields, by offset (the same layout on every
// system that uses the format).
constexpr unsigned char kElfMagic[4] = {0x7F, 'E', 'L', 'F'};
constexpr int kClassOffset = 4;     // 1: 32-bit, 2: 64-bit
constexpr int kDataOffset = 5;      // 1: little-endian, 2: big-endian
constexpr uint32_t kLoadSegment = 1;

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

constexpr ElfLayout kElf32 = {28, 42, 44, 0, 4, 16, 4, 52};
constexpr ElfLayout kElf64 = {32, 54, 56, 0, 8, 32, 8, 64};

}  // namespace

bool IsCompleteLibraryFile(const std::string& path, std::string& why)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = path + " is not a file";
        return false;
    }
    const uint64_t fileSize = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> header(64, 0);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    if (ec || got < 6 || std::memcmp(header.data(), kElfMagic, 4) != 0)
        return true;  // not ELF: the loader judges
    const ElfLayout* layout = header[kClassOffset] == 1 ? &kElf32 : header[kClassOffset] == 2 ? &kElf64 : nullptr;
    const bool little = header[kDataOffset] == 1;
    if (!layout || (header[kDataOffset] != 1 && header[kDataOffset] != 2) || got < layout->headerSize) {
        why = path + " has a damaged header";
        return false;
    }
    const uint64_t phoff = Read(header, layout->phoffField, layout->wordWidth, little);
    const uint64_t phentsize = Read(header, layout->phentsizeField, 2, little);
    const uint64_t phnum = Read(header, layout->phnumField, 2, little);
    if (phentsize < layout->fileSizeField + static_cast<size_t>(layout->wordWidth) || phoff > fileSize ||
        phnum * phentsize > fileSize - phoff) {
        why = path + " is cut short (its segment table is missing)";
        return false;
    }
    std::vector<unsigned char> table(static_cast<size_t>(phnum * phentsize));
    in.seekg(static_cast<std::streamoff>(phoff));
    in.read(reinterpret_cast<char*>(table.data()), static_cast<std::streamsize>(table.size()));
    if (static_cast<size_t>(in.gcount()) != table.size()) {
        why = path + " cannot be read";
        return false;
    }
    for (uint64_t i = 0; i < phnum; ++i) {
        const size_t entry = static_cast<size_t>(i * phentsize);
        if (Read(table, entry + layout->typeField, 4, little) != kLoadSegment)
            continue;
        const uint64_t offset = Read(table, entry + layout->offsetField, layout->wordWidth, little);
        const uint64_t size = Read(table, entry + layout->fileSizeField, layout->wordWidth, little);
        if (offset > fileSize || size > fileSize - offset) {
            why = path + " is cut short (" + std::to_string(fileSize) + " bytes, its code reaches to " +
                  std::to_string(offset + size) + ")";
            return false;
        }
    }
    return true;
}
