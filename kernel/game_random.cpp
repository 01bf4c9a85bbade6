#include "kernel/game_random.h"

#include <array>

namespace {

constexpr int kDegree = 31;     // words of state
constexpr int kShortLag = 3;    // the second tap, kDegree - kShortLag words behind the first
constexpr int kWarmUp = 310;    // numbers drawn and dropped after seeding
constexpr int32_t kLehmerModulus = 2147483647;
constexpr int32_t kLehmerMultiplier = 16807;
// Schrage's split of the modulus: kLehmerModulus = multiplier * quotient + remainder.
constexpr int32_t kSchrageQuotient = 127773;
constexpr int32_t kSchrageRemainder = 2836;

struct State {
    std::array<uint32_t, kDegree> words{};
    int front = kShortLag;  // the word that takes the sum
    int rear = 0;           // the word added to it
};

State state;

uint32_t Step()
{
    state.words[state.front] += state.words[state.rear];
    const uint32_t result = state.words[state.front] >> 1;
    state.front = (state.front + 1) % kDegree;
    state.rear = (state.rear + 1) % kDegree;
    return result;
}

}  // namespace

void SeedGameRandom(unsigned seed)
{
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    state.words[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kDegree; ++i) {
        // word * multiplier mod modulus without overflow, signed as seeded.
        const int32_t hi = word / kSchrageQuotient;
        const int32_t lo = word % kSchrageQuotient;
        word = kLehmerMultiplier * lo - kSchrageRemainder * hi;
        if (word < 0)
            word += kLehmerModulus;
        state.words[i] = static_cast<uint32_t>(word);
    }
    state.front = kShortLag;
    state.rear = 0;
    for (int i = 0; i < kWarmUp; ++i)
        Step();
}

int GameRandom()
{
    return static_cast<int>(Step());
}
