// Damaged copies of valid files, made the same way every run: a small
// seeded generator and the kinds of damage that files meet in practice
// (cut short, bits flipped, a size or count field overwritten, bytes
// replaced, garbage appended, or nothing of the original at all).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// xorshift64*: small, fast and the same on every platform.
class TestRandom {
public:
    explicit TestRandom(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // 0 .. bound - 1 (0 when bound is 0).
    size_t Below(size_t bound) { return bound ? static_cast<size_t>(Next() % bound) : 0; }
    bool OneIn(size_t n) { return Below(n) == 0; }

private:
    uint64_t state;
};

using Bytes = std::vector<uint8_t>;

// A field of the format whose value makes the reader size or count things:
// `offset` into the file, `width` in bytes (little-endian).
struct SizeField {
    size_t offset;
    int width;
};

enum class Damage { Truncate, FlipBits, CorruptField, ReplaceBytes, AppendGarbage, RandomBytes, Count };
const char* DamageName(Damage damage);

// One damaged copy of `original`. `fields` may be empty; CorruptField then
// writes into a random place. `description` says what was done, for
// failure messages.
Bytes Mutate(const Bytes& original, const std::vector<SizeField>& fields, TestRandom& random, Damage damage,
             std::string& description);

// The kinds in turn, so every kind is met equally often.
inline Damage DamageForRound(size_t round)
{
    return static_cast<Damage>(round % static_cast<size_t>(Damage::Count));
}

Bytes ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const Bytes& bytes);
