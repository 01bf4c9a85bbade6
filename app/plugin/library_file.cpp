/*
 * Reads ELF headers by hand from bytes in memory to tell whether a shared library, and the
 * libraries it pulls in from its search folders, are there in full. OpenElf picks the 32-bit or
 * 64-bit layout and the byte order, and the other helpers read through the resulting Elf.
 * Elf::Read checks no bounds, so a table must pass SegmentTableFits or Elf::Holds before it is
 * read. IsCompleteLibraryFile ties the parts together: it checks a file, reads its dynamic names,
 * looks them up along the loader's search folders and repeats this for what it finds.
 */
#include "app/plugin/library_file.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "plugins/common/plain_file.h"

namespace {

// ELF identification and header fields, by offset (the same layout on every
// system that uses the format).
constexpr unsigned char kElfMagic[4] = {0x7F, 'E', 'L', 'F'};
constexpr size_t kIdentSize = 6;
constexpr size_t kClassOffset = 4;  // 1: 32-bit, 2: 64-bit
constexpr size_t kDataOffset = 5;   // 1: little-endian, 2: big-endian
constexpr uint64_t kLoadSegment = 1;
constexpr uint64_t kDynamicSegment = 2;
constexpr uint64_t kNeededTag = 1;
constexpr uint64_t kStringTableTag = 5;
constexpr uint64_t kStringTableSizeTag = 10;
constexpr uint64_t kRunPathOldTag = 15;  // DT_RPATH
constexpr uint64_t kRunPathTag = 29;     // DT_RUNPATH

// A library file is read whole; real ones are far smaller.
constexpr size_t kLargestLibraryBytes = size_t{512} << 20;

// Where the fields that are read lie, one table per ELF class, so the same code serves both. The
// last row counts from the start of a program header, the offsets above it from the start of the
// file.
struct ElfLayout {
    size_t headerSize;
    int wordWidth;  // of addresses, offsets and sizes
    size_t phoff, phentsize, phnum;  // in the file header
    size_t shoff, shentsize, shnum;
    size_t type, offset, address, fileSize;  // in a program header
};

// Filled by position, so the members of ElfLayout cannot be reordered without these rows: in the
// 32-bit one, 52 is headerSize and the closing 16 is fileSize.
constexpr ElfLayout kElf32 = {52, 4, 28, 42, 44, 32, 46, 48, 0, 4, 8, 16};
constexpr ElfLayout kElf64 = {64, 8, 32, 54, 56, 40, 58, 60, 0, 8, 16, 32};

// A view of the caller's bytes, which must outlive it.
struct Elf {
    const uint8_t* bytes;
    uint64_t size;
    const ElfLayout* layout;
    bool little;

    // Builds the value byte by byte, so the host's byte order and alignment do not matter: the
    // bytes 34 12 read as 0x1234 when little is set and as 0x3412 when not. The caller must know
    // that all width bytes lie inside.
    uint64_t Read(uint64_t at, int width) const
    {
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const uint64_t byte = bytes[at + static_cast<uint64_t>(i)];
            value |= byte << (8 * (little ? i : width - 1 - i));
        }
        return value;
    }
    uint64_t Word(uint64_t at) const { return Read(at, layout->wordWidth); }
    // True when `count` entries of `entrySize` bytes from `at` lie inside.
    bool Holds(uint64_t at, uint64_t count, uint64_t entrySize) const
    {
        // Dividing the room left, instead of multiplying count by entrySize, keeps huge values in
        // a damaged header from wrapping round. With size 100 and at 90, entries of 4 bytes give
        // 10 / 4 = 2, so a count of 3 fails. With an entrySize of 0 only the start is checked.
        return at <= size && (entrySize == 0 || count <= (size - at) / entrySize);
    }
};

enum class ElfOpen { NotElf, Damaged, Open };

// elf is filled before its fields are judged, so on Damaged its layout can be null; use it only
// after Open. Fewer than kIdentSize bytes count as NotElf, since the class and byte order cannot
// be read from them.
ElfOpen OpenElf(const uint8_t* bytes, size_t size, Elf& elf)
{
    if (!bytes || size < kIdentSize || std::memcmp(bytes, kElfMagic, sizeof kElfMagic) != 0)
        return ElfOpen::NotElf;
    const uint8_t elfClass = bytes[kClassOffset], data = bytes[kDataOffset];
    elf = Elf{bytes, size, elfClass == 1 ? &kElf32 : elfClass == 2 ? &kElf64 : nullptr, data == 1};
    if (!elf.layout || (data != 1 && data != 2) || size < elf.layout->headerSize)
        return ElfOpen::Damaged;
    return ElfOpen::Open;
}

struct Segment {
    uint64_t type, offset, address, fileSize;
};

// Needs SegmentTableFits to have passed and index to be below the header's phnum. The type is 4
// bytes wide in both classes; the other fields follow wordWidth.
Segment SegmentAt(const Elf& elf, uint64_t index)
{
    const ElfLayout& l = *elf.layout;
    const uint64_t entry = elf.Word(l.phoff) + index * elf.Read(l.phentsize, 2);
    return {elf.Read(entry + l.type, 4), elf.Word(entry + l.offset), elf.Word(entry + l.address),
            elf.Word(entry + l.fileSize)};
}

// True when the segment table lies inside and its entries are large enough.
bool SegmentTableFits(const Elf& elf)
{
    const ElfLayout& l = *elf.layout;
    // An entry must reach to the end of fileSize, the furthest field read: 16 + 4 = 20 bytes for
    // 32-bit, 32 + 8 = 40 for 64-bit. This also keeps the entry size given to Holds above zero.
    return elf.Read(l.phentsize, 2) >= l.fileSize + static_cast<uint64_t>(l.wordWidth) &&
           elf.Holds(elf.Word(l.phoff), elf.Read(l.phnum, 2), elf.Read(l.phentsize, 2));
}

// Where in the file the loaded address `address` comes from; `size` when
// no loadable segment holds it.
uint64_t FileOffsetOf(const Elf& elf, uint64_t address)
{
    const uint64_t count = elf.Read(elf.layout->phnum, 2);
    for (uint64_t i = 0; i < count; ++i) {
        const Segment s = SegmentAt(elf, i);
        // Comparing the difference, not a sum, avoids wrapping near the top of the address range.
        // In a segment of 0x300 bytes at address 0x1000 and offset 0x200, address 0x1010 comes
        // from file offset 0x210.
        if (s.type == kLoadSegment && address >= s.address && address - s.address < s.fileSize)
            return s.offset + (address - s.address);
    }
    return elf.size;
}

}  // namespace

bool CheckLibraryBytes(const uint8_t* bytes, size_t size, std::string& why)
{
    Elf elf{};
    const ElfOpen open = OpenElf(bytes, size, elf);
    if (open == ElfOpen::NotElf)
        return true;  // the loader judges
    if (open == ElfOpen::Damaged) {
        why = "its header is damaged or cut short";
        return false;
    }
    const ElfLayout& l = *elf.layout;
    if (!SegmentTableFits(elf)) {
        why = "it is cut short (its segment table is missing)";
        return false;
    }
    const uint64_t count = elf.Read(l.phnum, 2);
    for (uint64_t i = 0; i < count; ++i) {
        const Segment s = SegmentAt(elf, i);
        // A segment with offset 4096 and fileSize 8192 fails in a file of 10000 bytes, as only
        // 5904 are left there; the message then says its code reaches to 12288.
        if ((s.type == kLoadSegment || s.type == kDynamicSegment) && !elf.Holds(s.offset, s.fileSize, 1)) {
            why = "it is cut short (" + std::to_string(size) + " bytes, its code reaches to " +
                  std::to_string(s.offset + s.fileSize) + ")";
            return false;
        }
    }
    // The section table comes last in a library: whatever is cut, it goes.
    const uint64_t sections = elf.Read(l.shnum, 2);
    // A count of 0 declares no section table, so there is nothing to miss and the file passes.
    if (sections > 0 && !elf.Holds(elf.Word(l.shoff), sections, elf.Read(l.shentsize, 2))) {
        why = "it is cut short (" + std::to_string(size) + " bytes, its section table is missing)";
        return false;
    }
    return true;
}

DynamicNames ReadDynamicNames(const uint8_t* bytes, size_t size)
{
    Elf elf{};
    DynamicNames names;
    if (OpenElf(bytes, size, elf) != ElfOpen::Open || !SegmentTableFits(elf))
        return names;
    const int word = elf.layout->wordWidth;
    const uint64_t entrySize = 2 * static_cast<uint64_t>(word);
    for (uint64_t i = 0, count = elf.Read(elf.layout->phnum, 2); i < count; ++i) {
        const Segment s = SegmentAt(elf, i);
        if (s.type != kDynamicSegment || !elf.Holds(s.offset, s.fileSize, 1))
            continue;
        // With neither string table tag present, these defaults pass the Holds test below but put
        // each name out of range, so no names come out.
        uint64_t strings = elf.size, stringsSize = 0;
        // A name is an offset into the string table, whose own tag may come later in the segment.
        // So offsets are collected first, each with the list it belongs to, and resolved after the
        // loop.
        std::vector<std::pair<uint64_t, std::vector<std::string>*>> wanted;
        // Holds has shown that the segment's end lies in the file, so the sum cannot wrap; a last
        // entry cut short is left out.
        for (uint64_t at = s.offset; at + entrySize <= s.offset + s.fileSize; at += entrySize) {
            const uint64_t tag = elf.Word(at), value = elf.Word(at + static_cast<uint64_t>(word));
            if (tag == kNeededTag)
                wanted.emplace_back(value, &names.needed);
            else if (tag == kRunPathOldTag)
                wanted.emplace_back(value, &names.rpath);
            else if (tag == kRunPathTag)
                wanted.emplace_back(value, &names.runpath);
            else if (tag == kStringTableTag)
                strings = FileOffsetOf(elf, value);
            else if (tag == kStringTableSizeTag)
                stringsSize = value;
        }
        // FileOffsetOf gives elf.size for an address that no segment holds, and a nonzero
        // stringsSize then fails here. Names from earlier dynamic segments are dropped as well.
        if (!elf.Holds(strings, stringsSize, 1))
            return DynamicNames{};
        for (const auto& [name, list] : wanted) {
            if (name >= stringsSize)
                continue;
            const char* start = reinterpret_cast<const char*>(bytes + strings + name);
            // strnlen stops at the end of the table, so a name without a closing zero is cut there
            // instead of being read on past it.
            list->emplace_back(start, strnlen(start, static_cast<size_t>(stringsSize - name)));
        }
    }
    return names;
}

std::vector<std::string> NeededLibraries(const uint8_t* bytes, size_t size)
{
    return ReadDynamicNames(bytes, size).needed;
}

std::vector<std::string> LibrarySearchFolders(const DynamicNames& names, const std::string& folder,
                                              const char* libraryPath)
{
    std::vector<std::string> folders;
    // Splits at colons and fills in the origin: "/a::$ORIGIN/lib" with folder /opt/game gives /a,
    // "." and /opt/game/lib.
    const auto addList = [&](const std::string& list) {
        size_t from = 0;
        while (true) {
            const size_t colon = list.find(':', from);
            std::string entry = list.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
            for (const char* origin : {"${ORIGIN}", "$ORIGIN"})
                for (size_t at; (at = entry.find(origin)) != std::string::npos;)
                    entry.replace(at, std::strlen(origin), folder);
            folders.push_back(entry.empty() ? "." : entry);  // an empty entry is the working folder
            if (colon == std::string::npos)
                break;
            from = colon + 1;
        }
    };
    if (names.runpath.empty())
        for (const std::string& list : names.rpath)
            addList(list);
    // An empty libraryPath must be skipped here, as addList would turn it into the working folder.
    if (libraryPath && *libraryPath)
        addList(libraryPath);
    for (const std::string& list : names.runpath)
        addList(list);
    return folders;
}

namespace {

bool CheckLibraryFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why)
{
    std::string cause;
    // Both steps report through cause, so it holds the reason of whichever failed. On success
    // bytes stays filled, and the caller reads the dynamic names from it.
    if (ReadPlainFile(path, kLargestLibraryBytes, bytes, cause) && CheckLibraryBytes(bytes.data(), bytes.size(), cause))
        return true;
    why = path + ": " + cause;
    return false;
}

// Where the loader finds `name`, needed by a library in `folder` with the
// dynamic names `names`: the first of its search folders that holds it.
// Empty when none does (the system's own folders, which are not looked at
// here, or no file at all, which the loader refuses).
std::string FoundLibrary(const std::string& name, const DynamicNames& names, const std::string& folder)
{
    // "", "." and ".." name no file at all.
    if (name.empty() || name == "." || name == "..")
        return std::string();
    // Errors go to ec instead of being thrown; a path that cannot be examined counts as not found.
    std::error_code ec;
    // A name with a slash is a path of its own, which the loader takes without searching any
    // folders.
    if (name.find('/') != std::string::npos)
        return std::filesystem::exists(name, ec) ? name : std::string();
    for (const std::string& candidate : LibrarySearchFolders(names, folder, std::getenv("LD_LIBRARY_PATH"))) {
        const std::filesystem::path file = std::filesystem::path(candidate) / name;
        if (std::filesystem::exists(file, ec))
            return file.string();
    }
    return std::string();
}

}  // namespace

bool IsCompleteLibraryFile(const std::string& path, std::string& why)
{
    std::vector<uint8_t> bytes;
    if (!CheckLibraryFile(path, bytes, why))
        return false;
    // Each library the loader would map for this one from the folders it
    // searches, and those they need in turn, once each.
    std::set<std::string> seen{path};
    // Files that passed the check but whose own needs are still to be followed. Their bytes travel
    // along, so no file is read again for its names.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> pending;
    pending.emplace_back(path, std::move(bytes));
    while (!pending.empty()) {
        // Moved out first, because pop_back destroys the entry.
        const auto [file, contents] = std::move(pending.back());
        pending.pop_back();
        const DynamicNames names = ReadDynamicNames(contents.data(), contents.size());
        const std::string folder = std::filesystem::path(file).parent_path().string();
        for (const std::string& name : names.needed) {
            const std::string found = FoundLibrary(name, names, folder.empty() ? "." : folder);
            // A library not found in the search folders is left to the loader. A path already seen
            // is skipped, so two libraries that need each other under the same paths do not keep
            // the loop going.
            if (found.empty() || !seen.insert(found).second)
                continue;
            std::vector<uint8_t> needed;
            if (!CheckLibraryFile(found, needed, why)) {
                // why arrives as the needed file's path and cause and gains the file that asked
                // for it: "a.so needs ./b.so: its header is damaged or cut short".
                why = file + " needs " + why;
                return false;
            }
            pending.emplace_back(found, std::move(needed));
        }
    }
    return true;
}
