/*
 * Makes damaged copies of byte buffers for feeding to file readers, and loads and saves such
 * buffers. Mutate works on its own copy and takes every choice from the caller's generator, so the
 * same seed and the same sequence of calls give the same bytes and the same description. Adding,
 * removing or reordering a draw changes every case that follows it.
 */
#include "tests/support/mutator.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Values that trip readers: zero, one, all bits, the sign bit, just past
// common limits, and a random one.
uint64_t InterestingValue(TestRandom& random, int width)
{
    // Width 8 is handled apart because shifting a 64-bit value by 64 is undefined. For width 2,
    // all is 0xFFFF and sign is 0x8000.
    const uint64_t all = width >= 8 ? ~0ull : (1ull << (8 * width)) - 1;
    const uint64_t sign = 1ull << (8 * width - 1);
    const uint64_t choices[] = {0, 1, 2, all, sign, sign - 1, 0x100, 0x101, 0x8000, 0x10000, 0x7FFF, 255, 257,
                                random.Next()};
    // The mask cuts wide choices down to the field: at width 1, 0x101 becomes 1 and 0x100 becomes
    // 0.
    return choices[random.Below(std::size(choices))] & all;
}

void WriteLittleEndian(Bytes& bytes, size_t offset, int width, uint64_t value)
{
    // The end is checked for each byte, so a field that straddles it is written in part and one
    // beyond it not at all. The low byte goes first: 0x1234 is stored as 34 12.
    for (int i = 0; i < width && offset + static_cast<size_t>(i) < bytes.size(); ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

const char* DamageName(Damage damage)
{
    switch (damage) {
    case Damage::Truncate: return "truncated";
    case Damage::FlipBits: return "bit-flipped";
    case Damage::CorruptField: return "size field corrupted";
    case Damage::ReplaceBytes: return "bytes replaced";
    case Damage::AppendGarbage: return "garbage appended";
    case Damage::RandomBytes: return "random bytes";
    case Damage::Count: break;
    }
    return "?";
}

Bytes Mutate(const Bytes& original, const std::vector<SizeField>& fields, TestRandom& random, Damage damage,
             std::string& description)
{
    Bytes bytes = original;
    description = DamageName(damage);
    switch (damage) {
    case Damage::Truncate: {
        // Mostly near the start, where the headers are.
        const size_t limit = random.OneIn(2) ? std::min<size_t>(bytes.size(), 256) : bytes.size();
        // Below stays under its bound, so a non-empty file loses at least one byte; an empty one
        // stays empty.
        bytes.resize(random.Below(limit));
        description += " to " + std::to_string(bytes.size()) + " bytes";
        break;
    }
    case Damage::FlipBits: {
        const size_t flips = 1 + random.Below(8);
        // One to eight flips; the same bit may be drawn twice, which restores it.
        for (size_t i = 0; i < flips && !bytes.empty(); ++i) {
            const size_t span = random.OneIn(2) ? std::min<size_t>(bytes.size(), 512) : bytes.size();
            const size_t at = random.Below(span);
            bytes[at] ^= static_cast<uint8_t>(1u << random.Below(8));
            description += " @" + std::to_string(at);
        }
        break;
    }
    case Damage::CorruptField: {
        // The fallback place is drawn even when fields are given, so it uses up random numbers
        // either way. Its width is 1, 2 or 4, and its offset may equal the file length, where
        // nothing gets written.
        SizeField field{random.Below(std::min<size_t>(bytes.size() + 1, 512)), 1 << random.Below(3)};
        if (!fields.empty())
            field = fields[random.Below(fields.size())];
        const uint64_t value = InterestingValue(random, field.width);
        WriteLittleEndian(bytes, field.offset, field.width, value);
        description += " @" + std::to_string(field.offset) + " = " + std::to_string(value);
        if (random.OneIn(3)) {
            // The + 1 lets the cut keep the full length as well as any shorter one.
            bytes.resize(random.Below(bytes.size() + 1));
            description += ", cut to " + std::to_string(bytes.size());
        }
        break;
    }
    case Damage::ReplaceBytes: {
        if (bytes.empty())
            break;
        const size_t at = random.Below(bytes.size());
        // Limited to what is left after the start: in a 10-byte file, starting at 8 replaces at
        // most two bytes.
        const size_t count = std::min(bytes.size() - at, 1 + random.Below(32));
        const uint8_t fill = random.OneIn(2) ? static_cast<uint8_t>(random.Next()) : 0xFF;
        for (size_t i = 0; i < count; ++i)
            bytes[at + i] = random.OneIn(2) ? fill : static_cast<uint8_t>(random.Next());
        description += " @" + std::to_string(at) + " x" + std::to_string(count);
        break;
    }
    case Damage::AppendGarbage: {
        const size_t count = 1 + random.Below(300);
        for (size_t i = 0; i < count; ++i)
            bytes.push_back(static_cast<uint8_t>(random.Next()));
        description += " x" + std::to_string(count);
        break;
    }
    case Damage::RandomBytes: {
        // Keep the first few bytes (a magic) now and then, so the reader
        // goes past its first check.
        const size_t keep = random.OneIn(2) ? std::min<size_t>(bytes.size(), 4 + random.Below(16)) : 0;
        // With 100 original bytes, keep is 0 or 4 to 19, and up to 599 random bytes follow, so the
        // result can be longer than the original.
        const size_t size = keep + random.Below(600);
        bytes.resize(size);
        for (size_t i = keep; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(random.Next());
        description += " keeping " + std::to_string(keep) + ", " + std::to_string(size) + " bytes";
        break;
    }
    // Count only marks the number of kinds; passing it returns the copy unchanged, described as
    // "?".
    case Damage::Count: break;
    }
    return bytes;
}

Bytes ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty buffer, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here as false, because writing to a failed stream leaves it failed.
    return static_cast<bool>(out);
}
