// Music modules whose headers claim far more sample data than the file
// holds. The player is given the file's bytes, never the file; what it
// allocates and plays from stays within them, however much the headers
// claim, and the game refuses them as cut short.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <xmp.h>

#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "tests/support/mutator.h"

namespace {

void Put(Bytes& b, uint32_t v, int width)
{
    for (int i = 0; i < width; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

constexpr size_t kXmHeaderEnd = 60;
constexpr uint32_t kXmHeaderSize = 276;
constexpr uint32_t kInstrumentHeaderSize = 263;
constexpr uint32_t kSampleHeaderSize = 40;
constexpr uint8_t kSixteenBits = 0x10;

// An XM of one pattern and `instruments` instruments of `samples`
// 16-bit samples each, every one claiming `claimed` sample frames, followed
// by `data` bytes of sample data in all.
Bytes ClaimingModule(int instruments, int samples, uint32_t claimed, size_t data)
{
    const std::string id = "Extended Module: ";
    Bytes b(id.begin(), id.end());
    b.resize(b.size() + 20, ' ');
    b.push_back(0x1A);
    b.resize(b.size() + 20, ' ');
    Put(b, 0x0104, 2);
    Put(b, kXmHeaderSize, 4);
    for (uint32_t field : {1u, 0u, 2u, 1u, static_cast<uint32_t>(instruments), 1u, 6u, 125u})
        Put(b, field, 2);  // length, restart, channels, patterns, instruments, flags, tempo, bpm
    b.resize(kXmHeaderEnd + kXmHeaderSize, 0);
    // The pattern: header size, packing, one row that plays the first
    // instrument's note on the first channel.
    Put(b, 9, 4);
    b.push_back(0);
    Put(b, 1, 2);
    Put(b, 10, 2);
    b.insert(b.end(), {49, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 0; i < instruments; ++i) {
        const size_t start = b.size();
        Put(b, kInstrumentHeaderSize, 4);
        b.resize(b.size() + 22, ' ');
        b.push_back(0);
        Put(b, static_cast<uint32_t>(samples), 2);
        Put(b, kSampleHeaderSize, 4);
        b.resize(start + kInstrumentHeaderSize, 0);
        for (int s = 0; s < samples; ++s) {
            const size_t header = b.size();
            Put(b, claimed, 4);
            Put(b, 0, 4);
            Put(b, 0, 4);
            b.insert(b.end(), {64, 0, kSixteenBits, 128, 0, 0});
            b.resize(header + kSampleHeaderSize, ' ');
        }
    }
    b.resize(b.size() + data, 0x11);
    return b;
}

// The most this process has had resident so far, in bytes.
int64_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

// Loads the module from its bytes and plays it for a while; false when the
// player refuses it.
bool LoadAndPlay(const Bytes& module)
{
    xmp_context context = xmp_create_context();
    const bool loaded = xmp_load_module_from_memory(context, module.data(), static_cast<long>(module.size())) == 0;
    if (loaded) {
        if (xmp_start_player(context, 44100, 0) == 0) {
            std::vector<int16_t> buffer(4096);
            for (int i = 0; i < 200; ++i)
                xmp_play_buffer(context, buffer.data(), static_cast<int>(buffer.size() * 2), 0);
            xmp_end_player(context);
        }
        xmp_release_module(context);
    }
    xmp_free_context(context);
    return loaded;
}

TEST(ModuleSampleBounds, ClaimedSampleDataIsNeitherAllocatedNorPlayedFromBeyondTheBytes)
{
    // What an honest load of the largest claim below would need at least.
    constexpr int64_t kMostGrowth = int64_t{64} << 20;
    struct Claim {
        int instruments, samples;
        uint32_t frames;
        size_t data;
    } const claims[] = {
        {1, 1, 1000, 2000},         // honest: all there
        {1, 16, 0x0FFFFFFF, 100},   // 16 x 512 MB claimed
        {8, 16, 0x7FFFFFFF, 1000},  // over the player's own sample limit
        {16, 16, 0x00FFFFFF, 20000},
    };
    for (const Claim& c : claims) {
        SCOPED_TRACE(std::to_string(c.instruments) + " x " + std::to_string(c.samples) + " x " +
                     std::to_string(c.frames));
        const Bytes module = ClaimingModule(c.instruments, c.samples, c.frames, c.data);
        const int64_t before = PeakResidentBytes();
        const bool loaded = LoadAndPlay(module);
        EXPECT_LT(PeakResidentBytes() - before, kMostGrowth);
        // The game's own loader takes only what holds all it claims.
        std::string why;
        audio_device::Module* m = audio_device::LoadModuleBytes(module.data(), module.size(), &why);
        const bool whole = uint64_t{c.frames} * static_cast<uint64_t>(c.instruments * c.samples) <= c.data;
        EXPECT_EQ(m != nullptr, loaded && whole) << why;
        EXPECT_TRUE(whole || why.find("it is cut short (") == 0) << why;
        audio_device::FreeModule(m);
    }
}

TEST(ModuleSampleBounds, WhatIsNoModuleIsRefusedWithItsReason)
{
    const Bytes text = {'n', 'o', ' ', 'm', 'u', 's', 'i', 'c'};
    std::string why;
    EXPECT_EQ(audio_device::LoadModuleBytes(text.data(), text.size(), &why), nullptr);
    EXPECT_EQ(why, "it is no module the player knows");
    EXPECT_EQ(audio_device::LoadModuleBytes(nullptr, 0, &why), nullptr);
    EXPECT_FALSE(why.empty());
}

}  // namespace
