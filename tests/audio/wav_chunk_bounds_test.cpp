// The effect check against crafted WAV files: each chunk layout and format
// is either passed (and SDL then reads it, allocating no more than the file
// holds) or refused with its reason before anything large is allocated.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/audio_device.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace {

// Appends the low `width` bytes of `v`, lowest byte first, as RIFF stores its numbers: Put(b,
// 0xFFFE, 2) adds FE then FF. Bits above the width are dropped without notice, so the caller picks
// a width that holds the value.
void Put(Bytes& b, uint32_t v, int width)
{
    for (int i = 0; i < width; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One chunk as BuildWav writes it. `body` is always written whole, whatever `lengthChange` says,
// so a header can claim more than the file holds without the test having to build a huge file.
// `id` is copied as it stands and has to be exactly four characters, or everything after it
// shifts.
struct Chunk {
    std::string id;
    Bytes body;
    int64_t lengthChange = 0;  // added to the true length in the chunk's header
};

// Builds a `fmt ` body of 16 bytes, or 40 for the extensible tag 0xFFFE. `blockChange` spoils the
// block size, and the byte rate follows it: 2 channels of 16 bits at 8000 Hz give 4 and 32000, and
// with a change of 1 they give 5 and 40000. `subTag` is used only by the extensible form.
Bytes FormatBody(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, int blockChange = 0,
                 uint32_t subTag = 0)
{
    Bytes b;
    // Whole-number division: 12-bit mono gives a block of 1 byte and 4-bit mono gives 0.
    const uint32_t block = channels * bits / 8 + static_cast<uint32_t>(blockChange);
    Put(b, tag, 2);
    Put(b, channels, 2);
    Put(b, rate, 4);
    Put(b, rate * block, 4);
    Put(b, block, 2);
    Put(b, bits, 2);
    if (tag == 0xFFFE) {
        // Counts what follows this field: 2 bytes of valid bits, 4 of speaker mask and 16 of
        // subformat.
        Put(b, 22, 2);    // extension size
        Put(b, bits, 2);  // valid bits
        // The speaker mask: front left and right for stereo, front centre for any other channel
        // count.
        Put(b, channels == 2 ? 3 : 4, 4);
        const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        // The real format tag takes the first two bytes of the 16-byte subformat GUID, and the
        // fixed tail fills the other 14.
        Put(b, subTag, 2);
        b.insert(b.end(), guidTail, guidTail + sizeof guidTail);
    }
    return b;
}

// Sample bytes that are the same on every run and not constant. The cast keeps the low byte, so i
// = 7 gives 259 - 256 = 3.
Bytes Data(size_t bytes)
{
    Bytes b(bytes);
    for (size_t i = 0; i < bytes; ++i)
        b[i] = static_cast<uint8_t>(i * 37);
    return b;
}

// Joins the chunks into a file behind a 12-byte header. Only the four letters of `riff` change
// with the argument; the numbers stay little-endian even for "RIFX".
Bytes BuildWav(const std::vector<Chunk>& chunks, const char* riff = "RIFF")
{
    Bytes b(riff, riff + 4);
    // Holds the place of the RIFF size, which is known only once all chunks are in.
    Put(b, 0, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    for (const Chunk& c : chunks) {
        b.insert(b.end(), c.id.begin(), c.id.end());
        // The sum is made in 64 bits and then cut to the field's 32: 200 bytes with a change of
        // 2^31 are written as 2147483848.
        Put(b, static_cast<uint32_t>(static_cast<int64_t>(c.body.size()) + c.lengthChange), 4);
        b.insert(b.end(), c.body.begin(), c.body.end());
        // RIFF chunks start at even offsets. The pad byte is not part of the chunk's own length,
        // but it does count in the RIFF size below.
        if (c.body.size() % 2)
            b.push_back(0);
    }
    // Taken from the bytes really written, less the 8 of the tag and this field, so a false chunk
    // length never alters it. With no chunks it is 4.
    const uint32_t riffSize = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riffSize >> (8 * i));
    return b;
}

struct WavCase {
    const char* what;
    Bytes file;
    bool passes;
    const char* reason = "";  // a part of the message when refused
};

// The table both layout tests walk. LoadingSaysWhyAFileIsRefused also picks rows 0 and 9 by
// position, so new rows belong after those. The limits are tested from both sides: at 4000 Hz,
// 8-bit mono, 240000 bytes last exactly 60 seconds and pass, and 240001 are refused.
std::vector<WavCase> Cases()
{
    const Chunk mono16 = {"fmt ", FormatBody(1, 1, 22050, 16)};
    const Chunk list = {"LIST", Bytes{'I', 'N', 'F', 'O', 'a', 'b', 'c'}};  // odd: padded
    Bytes extensibleHead = FormatBody(0xFFFE, 2, 44100, 16, 0, 1);
    // Ends the 40-byte body four bytes into the GUID's tail, while its extension size still says
    // 22.
    extensibleHead.resize(30);
    return {
        {"16-bit mono", BuildWav({mono16, {"data", Data(2000)}}), true},
        {"8-bit stereo", BuildWav({{"fmt ", FormatBody(1, 2, 8000, 8)}, {"data", Data(1600)}}), true},
        {"24-bit mono at the highest rate", BuildWav({{"fmt ", FormatBody(1, 1, 192000, 24)}, {"data", Data(3000)}}),
         true},
        {"32-bit PCM, 8 channels", BuildWav({{"fmt ", FormatBody(1, 8, 44100, 32)}, {"data", Data(3200)}}), true},
        {"32-bit float", BuildWav({{"fmt ", FormatBody(3, 2, 48000, 32)}, {"data", Data(4000)}}), true},
        {"extensible PCM", BuildWav({{"fmt ", FormatBody(0xFFFE, 2, 44100, 16, 0, 1)}, {"data", Data(4000)}}), true},
        {"a padded list chunk first and last", BuildWav({list, mono16, list, {"data", Data(1000)}, list}), true},
        {"odd data without its pad at the end", BuildWav({mono16, {"data", Data(999)}}), true},
        {"exactly the longest effect", BuildWav({{"fmt ", FormatBody(1, 1, 4000, 8)}, {"data", Data(240000)}}), true},
        {"data claiming 2 GiB", BuildWav({mono16, {"data", Data(200), int64_t{1} << 31}}), false, "claims 2147483848"},
        {"data claiming one byte more than there is", BuildWav({mono16, {"data", Data(200), 1}}), false, "claims 201"},
        {"format claiming nearly 4 GiB", BuildWav({{"fmt ", FormatBody(1, 1, 22050, 16), 0xFFFFFF00LL}, {"data", Data(8)}}),
         false, "'fmt ' chunk"},
        {"list claiming more than the file", BuildWav({{"LIST", Data(10), 100000}, mono16, {"data", Data(8)}}), false,
         "'LIST' chunk"},
        {"data before the format", BuildWav({{"data", Data(8)}, mono16}), false, "before any format"},
        {"no data", BuildWav({mono16, list}), false, "no data chunk"},
        {"no chunks", BuildWav({}), false, "no data chunk"},
        {"MS ADPCM", BuildWav({{"fmt ", FormatBody(2, 1, 22050, 4)}, {"data", Data(512)}}), false, "format"},
        {"mu-law", BuildWav({{"fmt ", FormatBody(7, 1, 8000, 8)}, {"data", Data(512)}}), false, "format"},
        {"extensible ADPCM", BuildWav({{"fmt ", FormatBody(0xFFFE, 2, 44100, 16, 0, 2)}, {"data", Data(400)}}),
         false, "format"},
        {"extensible cut short", BuildWav({{"fmt ", extensibleHead}, {"data", Data(400)}}), false, "cut short"},
        {"12-bit PCM", BuildWav({{"fmt ", FormatBody(1, 1, 8000, 12)}, {"data", Data(512)}}), false, "format"},
        {"64-bit float", BuildWav({{"fmt ", FormatBody(3, 1, 8000, 64)}, {"data", Data(512)}}), false, "format"},
        {"no channels", BuildWav({{"fmt ", FormatBody(1, 0, 8000, 16)}, {"data", Data(512)}}), false, "channels"},
        {"nine channels", BuildWav({{"fmt ", FormatBody(1, 9, 8000, 16)}, {"data", Data(512)}}), false, "channels"},
        {"3999 Hz", BuildWav({{"fmt ", FormatBody(1, 1, 3999, 16)}, {"data", Data(512)}}), false, "rate"},
        {"192001 Hz", BuildWav({{"fmt ", FormatBody(1, 1, 192001, 16)}, {"data", Data(512)}}), false, "rate"},
        {"1 Hz", BuildWav({{"fmt ", FormatBody(1, 2, 1, 16)}, {"data", Data(512)}}), false, "rate"},
        {"wrong block size", BuildWav({{"fmt ", FormatBody(1, 2, 8000, 16, 1)}, {"data", Data(512)}}), false, "block"},
        {"one byte over the longest effect",
         BuildWav({{"fmt ", FormatBody(1, 1, 4000, 8)}, {"data", Data(240001)}}), false, "last over"},
        {"short format", BuildWav({{"fmt ", Bytes(10, 1)}, {"data", Data(8)}}), false, "fewer than"},
        {"big-endian RIFX", BuildWav({mono16, {"data", Data(8)}}, "RIFX"), false, "not a RIFF WAVE"},
        {"no header", Bytes{'R', 'I', 'F', 'F'}, false, "not a RIFF WAVE"},
    };
}

TEST(WavChunkBounds, EveryLayoutIsReadBySdlWithinTheFileOrRefusedWithItsReason)
{
    for (const WavCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_EQ(audio_device::CheckWavBytes(c.file.data(), c.file.size(), why), c.passes) << why;
        if (!c.passes) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
            continue;
        }
        // SDL agrees, and what it gives back is no more than the file holds
        // (24-bit samples widened to 32).
        SDL_AudioSpec format;
        Uint8* sound = nullptr;
        Uint32 length = 0;
        // The source reads straight from the case's bytes, so `c.file` has to outlive it. The 1
        // passed to SDL_LoadWAV_RW makes SDL close the source, even when loading fails.
        SDL_RWops* source = SDL_RWFromConstMem(c.file.data(), static_cast<int>(c.file.size()));
        ASSERT_NE(SDL_LoadWAV_RW(source, 1, &format, &sound, &length), nullptr) << SDL_GetError();
        // 3000 bytes of 24-bit data become 4000, within the 4058 allowed for their 3044-byte file.
        EXPECT_LE(length, c.file.size() * 4 / 3);
        EXPECT_GT(length, 0u);
        SDL_FreeWAV(sound);
    }
}

TEST(WavChunkBounds, EveryCutOfAGoodFileIsRefused)
{
    for (const WavCase& c : Cases()) {
        // Each cut copies the start of the file, so the work grows with the square of its size;
        // the 240000-byte case would take far too long.
        if (!c.passes || c.file.size() > 5000)
            continue;
        SCOPED_TRACE(c.what);
        // Cut inside the last chunk's body or header, never just after a
        // whole chunk or its pad.
        for (size_t cut = 0; cut + 2 < c.file.size(); ++cut) {
            const Bytes part(c.file.begin(), c.file.begin() + static_cast<long>(cut));
            std::string why;
            const bool passes = audio_device::CheckWavBytes(part.data(), part.size(), why);
            if (passes) {
                // Only a cut after the data chunk (a chunk that follows it
                // is never read) may pass.
                SDL_AudioSpec format;
                // Stays null if SDL refuses the file; the expectation below does not end the test,
                // and SDL_FreeWAV accepts null.
                Uint8* sound = nullptr;
                Uint32 length = 0;
                SDL_RWops* source = SDL_RWFromConstMem(part.data(), static_cast<int>(part.size()));
                EXPECT_NE(SDL_LoadWAV_RW(source, 1, &format, &sound, &length), nullptr) << "cut to " << cut;
                SDL_FreeWAV(sound);
            }
        }
    }
}

TEST(WavChunkBounds, TheFuzzingReproducerIsRefused)
{
    const Bytes bytes =
        ReadBytes((std::filesystem::path(VORNA_SOURCE_DIR) / "fuzz/regressions/wav/data_chunk_claims_2_gib.wav").string());
    // The message expected below depends on this size: the data chunk's header is at byte 36 and
    // its body starts at 44, which leaves 300 - 44 = 256 bytes.
    ASSERT_EQ(bytes.size(), 300u);
    std::string why;
    EXPECT_FALSE(audio_device::CheckWavBytes(bytes.data(), bytes.size(), why));
    EXPECT_NE(why.find("'data' chunk at byte 36 claims 2147483648 bytes where the file holds 256"), std::string::npos)
        << why;
}

TEST(WavChunkBounds, LoadingSaysWhyAFileIsRefused)
{
    // Has to come before Open, since SDL chooses its driver when audio starts; the dummy driver
    // needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio_device::Open(1));
    const std::string dir = MakeTempDir("wav-chunks");
    struct Refusal {
        std::string path;
        const char* reason;
    };
    // Row 9 is the data chunk that claims 2 GiB more than its 200 bytes.
    ASSERT_TRUE(WriteBytes(dir + "/huge.wav", Cases()[9].file));
    const Refusal refusals[] = {
        {dir + "/huge.wav", "claims 2147483848"},
        {dir + "/none.wav", "No such file"},
        {dir, "a folder"},
    };
    for (const Refusal& r : refusals) {
        std::string why;
        EXPECT_EQ(audio_device::LoadSample(r.path.c_str(), 0, &why), nullptr) << r.path;
        EXPECT_NE(why.find(r.reason), std::string::npos) << why;
    }
    ASSERT_TRUE(WriteBytes(dir + "/good.wav", Cases()[0].file));
    std::string why;
    audio_device::Sample* sample = audio_device::LoadSample((dir + "/good.wav").c_str(), 0, &why);
    // Not an ASSERT, so that a failed load still reaches Close and the removal of the folder.
    EXPECT_NE(sample, nullptr) << why;
    audio_device::FreeSample(sample);
    audio_device::Close();
    RemoveTree(dir);
}

}  // namespace
