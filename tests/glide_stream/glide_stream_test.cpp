// The recording of the Glide calls (GLIDE3X_RECORD) and its replayer: what
// the game draws replays to the same pictures with every kernel set and
// thread count, and a damaged stream is said to be damaged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/glide/glide3x/glide.h"
#include "tests/glide3x/board_fixture.h"
#include "tests/support/run_vorna.h"
#include "tools/glide_stream/call_stream_reader.h"

namespace {

using glide3x::GlideCall;
using Bytes = std::vector<uint8_t>;

// Exit codes the tests expect from glide_stream_play: 1 when the stream is well formed but a frame
// comes out different, 2 when the stream is damaged or cannot be read at all.
constexpr int kReplayDiffers = 1;
constexpr int kStreamDamaged = 2;

// A file that cannot be opened gives an empty result and no error of its own; CallsOf then reports
// it.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces a file that is already there. The temporary stream closes at the end of the statement,
// so the bytes are on file before a replay is started on them.
void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Replays `stream` in a process of its own, so `env` touches only that run. The exit code is not
// checked here, because some callers expect a failure.
ProcessResult Play(const std::string& stream, std::vector<std::pair<std::string, std::string>> env = {})
{
    RunOptions o;
    o.args = {stream};
    o.env = std::move(env);
    return RunProcess(BuildPath("glide_stream_play"), o);
}

struct Recording {
    std::string name;
    std::string frames;  // kept, as GLIDE3X_RECORD_FRAMES lists them
    int frameCount = 0;  // in the stream
    std::vector<std::string> args;
};

// The runs of the game that the tests record (recordings.txt).
std::vector<Recording> Recordings()
{
    std::ifstream in(std::string(VORNA_TEST_SOURCE_DIR) + "/glide_stream/recordings.txt");
    std::vector<Recording> recordings;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Recording r;
        // A line whose first three words do not read as name, frames and count is skipped like a
        // blank one or a comment, so a mistyped line quietly drops its run.
        if (line.empty() || line[0] == '#' || !(words >> r.name >> r.frames >> r.frameCount))
            continue;
        // The rest of the line is the game's arguments, split at white space. A leading '@' stands
        // for the test source folder: "@/a/b" becomes that folder followed by "/a/b", so the slash
        // has to be written.
        for (std::string arg; words >> arg;)
            r.args.push_back(arg[0] == '@' ? VORNA_TEST_SOURCE_DIR + arg.substr(1) : arg);
        recordings.push_back(r);
    }
    return recordings;
}

// The run, its Glide calls recorded into `stream`.
void Record(const Recording& recording, const std::string& stream)
{
    RunOptions o;
    o.args = recording.args;
    o.env = {{"GLIDE3X_RECORD", stream}, {"GLIDE3X_RECORD_FRAMES", recording.frames}};
    const ProcessResult r = RunVorna(o);
    // ASSERT leaves only this function; the caller still goes on to replay whatever `stream`
    // holds.
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

class GlideStreamTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir("glide-stream"); }
    void TearDown() override { RemoveTree(dir); }
    std::string dir;
};

// Each run is recorded once and replayed eight times, four kernel sets by two thread counts,
// always against the pictures of that one recording.
TEST_F(GlideStreamTest, TheGamesFramesReplayAsDrawnWithEveryKernelSetAndThreadCount)
{
    const std::vector<Recording> recordings = Recordings();
    ASSERT_FALSE(recordings.empty());
    for (const Recording& recording : recordings) {
        const std::string stream = dir + "/" + recording.name + ".vgls";
        Record(recording, stream);
        for (const char* kernels : {"scalar", "sse2", "avx2", "avx512"}) {
            for (const char* threads : {"1", "4"}) {
                SCOPED_TRACE(recording.name + ", " + kernels + ", " + threads + " threads");
                const ProcessResult r = Play(stream, {{"GLIDE3X_SIMD", kernels}, {"GLIDE3X_THREADS", threads}});
                EXPECT_EQ(r.exitCode, 0) << r.output;
                // The exit code alone would also accept a stream that holds too few frames, so the
                // count from recordings.txt is looked for as well.
                EXPECT_NE(r.output.find(std::to_string(recording.frameCount) + " frames, all as recorded"),
                          std::string::npos)
                    << r.output;
            }
        }
    }
}

// A small stream of every kind of record: a texture, fog, lines and
// triangles over two frames.
void RecordSmallScene(const std::string& path)
{
    // Records in the test's own process. The path is set only around grGlideInit, so that a later
    // start of the layer in this process does not record over the file.
    setenv("GLIDE3X_RECORD", path.c_str(), 1);
    // A frame list inherited from the environment could leave out frames that the tests count on.
    unsetenv("GLIDE3X_RECORD_FRAMES");
    grGlideInit();
    unsetenv("GLIDE3X_RECORD");
    const GrContext_t context = OpenBoardInMemory();
    ASSERT_NE(context, 0u);
    std::vector<uint16_t> texels(8 * 8);
    // The products reach 63 * 977 = 61551, which still fits 16 bits; OR-ing 0x8000 sets the alpha
    // bit of every texel, so the texture is opaque throughout.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint16_t>(0x8000 | (i * 977));
    GrTexInfo info{GR_LOD_LOG2_8, GR_LOD_LOG2_8, GR_ASPECT_LOG2_1x1, GR_TEXFMT_ARGB_1555, texels.data()};
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexSource(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    GrFog_t fog[64];
    guFogGenerateLinear(fog, 1.0f, 50.0f);
    grFogTable(fog);
    grFogColorValue(0x00406080);
    grFogMode(GR_FOG_WITH_TABLE_ON_Q);
    for (int frame = 0; frame < 2; ++frame) {
        grBufferClear(0x00102030, 0, 0xFFFF);
        // The depth 1/q is 1 in the first frame and 20 in the second, so with fog running from 1
        // to 50 the two pictures differ. The texture coordinates are multiplied by q because Glide
        // takes them already divided by depth.
        const float q = frame == 0 ? 1.0f : 0.05f;
        const Vertex a{20, 20, q, 255, 200, 100, 255, 0, 0}, b{600, 60, q, 100, 255, 200, 255, 256 * q, 0},
            c{300, 460, q, 200, 100, 255, 255, 128 * q, 256 * q};
        grDrawTriangle(&a, &b, &c);
        grDrawLine(&a, &c);
        grBufferSwap(1);
    }
    // Callers read the file as soon as this returns, so the board is closed and the layer shut
    // down first.
    grSstWinClose(context);
    grGlideShutdown();
}

// Next returning false ends the loop without saying why, so the error text is checked to tell a
// clean end from a stream that broke off.
std::vector<glide_stream::StreamCall> CallsOf(const Bytes& stream)
{
    glide_stream::CallStreamReader reader(stream);
    std::vector<glide_stream::StreamCall> calls;
    glide_stream::StreamCall call;
    while (reader.Next(call))
        calls.push_back(call);
    EXPECT_EQ(reader.error(), "");
    return calls;
}

// Where the first record of `call` starts.
size_t FirstRecordOf(const Bytes& stream, GlideCall call)
{
    for (const glide_stream::StreamCall& c : CallsOf(stream))
        if (c.call == call)
            return c.offset;
    // The 0 returned after this is no record's place; the test is already marked as failed by
    // then.
    ADD_FAILURE() << "no record of call " << static_cast<int>(call);
    return 0;
}

// Overwrites four bytes in place, lowest first: 5000 (0x1388) becomes 88 13 00 00. The four bytes
// must already exist.
void PutWord(Bytes& bytes, size_t at, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
}

// Removes [from, to). Everything behind moves down, so offsets past `from` taken earlier no longer
// hold.
void Erase(Bytes& bytes, size_t from, size_t to)
{
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// Drops `count` bytes of a record's payload at its end, its length told so.
void ShortenRecord(Bytes& bytes, size_t record, uint32_t count)
{
    // A record is a one-byte call code, a four-byte length and the payload. The length sits at an
    // odd place, hence memcpy. `count` must not exceed it.
    uint32_t length = 0;
    std::memcpy(&length, &bytes[record + 1], 4);
    PutWord(bytes, record + 1, length - count);
    // `length` is still the old value here, so `end` is where the record ended before it was
    // shortened.
    const size_t end = record + glide3x::kCallRecordHeaderBytes + length;
    Erase(bytes, end - count, end);
}

TEST_F(GlideStreamTest, ASmallSceneReplaysAsRecordedUntilAVertexIsChanged)
{
    const std::string stream = dir + "/scene.vgls";
    RecordSmallScene(stream);
    const ProcessResult played = Play(stream);
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("2 frames, all as recorded"), std::string::npos) << played.output;

    Bytes changed = ReadBytes(stream);
    const size_t triangle = FirstRecordOf(changed, GlideCall::kTriangle);
    // Past the header, 4 skips the word giving the vertex size and 3 reaches the top byte of a
    // little-endian float. For x = 20 (0x41A00000) that byte goes from 0x41 to 0x01, which moves
    // the corner to almost 0 while the record stays well formed.
    changed[triangle + glide3x::kCallRecordHeaderBytes + 4 + 3] ^= 0x40;  // the first vertex's x, its exponent
    WriteBytes(dir + "/changed.vgls", changed);
    const ProcessResult r = Play(dir + "/changed.vgls");
    EXPECT_EQ(r.exitCode, kReplayDiffers) << r.output;
    EXPECT_NE(r.output.find("frame 1: 640x480"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("DIFFERS from the recording"), std::string::npos) << r.output;
    // Only the first frame's triangle was changed, and the second frame starts with a clear, so it
    // must still match.
    EXPECT_NE(r.output.find("frame 2: 640x480 "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 of 2 frames differ"), std::string::npos) << r.output;
}

// Each case breaks one thing in a good stream and expects exit code 2, the file's name and a text
// that pins down the fault.
TEST_F(GlideStreamTest, ADamagedStreamIsSaidToBeDamagedWhereItIs)
{
    const std::string recorded = dir + "/scene.vgls";
    RecordSmallScene(recorded);
    const Bytes stream = ReadBytes(recorded);
    const size_t triangle = FirstRecordOf(stream, GlideCall::kTriangle);
    const size_t download = FirstRecordOf(stream, GlideCall::kTexDownload);
    const size_t fog = FirstRecordOf(stream, GlideCall::kFogTable);
    const size_t open = FirstRecordOf(stream, GlideCall::kSstWinOpen);
    struct Damage {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::string said;
    };
    // The numbers follow from the layout. Cutting at triangle + 15 leaves the 5 header bytes and
    // 10 of the 112 in the payload, which is a size word and three vertices of 36 bytes. The word
    // at triangle + 5 is that size. Length 0xFFFFFFF0 is so near 2^32 that a 32-bit sum with an
    // offset could wrap. grSstWinOpen has six 4-byte arguments, 24 bytes, so losing 8 leaves 16.
    const std::vector<Damage> damages = {
        {"empty", [](Bytes& b) { b.clear(); }, "not a recording of Glide calls"},
        {"another file", [](Bytes& b) { b[0] = 'P'; }, "not a recording of Glide calls"},
        {"a later version", [](Bytes& b) { PutWord(b, 4, 9); }, "at byte 4: a recording of version 9, not 1"},
        {"cut inside a record", [&](Bytes& b) { b.resize(triangle + 15); },
         "at byte " + std::to_string(triangle) + ": grDrawTriangle of 112 bytes, but only 10 remain (truncated?)"},
        {"cut inside a header", [&](Bytes& b) { b.resize(triangle + 2); },
         "at byte " + std::to_string(triangle) + ": the stream ends inside a record's header"},
        {"an unknown call", [&](Bytes& b) { b[triangle] = 200; }, "unknown call code 200"},
        {"a record longer than the stream", [&](Bytes& b) { PutWord(b, triangle + 1, 0xFFFFFFF0u); },
         "grDrawTriangle of 4294967280 bytes"},
        {"vertices longer than any layout", [&](Bytes& b) { PutWord(b, triangle + 5, 5000); },
         "vertices of 5000 bytes, more than any layout spans"},
        {"part of a vertex missing", [&](Bytes& b) { ShortenRecord(b, triangle, 4); }, "not 108"},
        {"too short for its arguments", [&](Bytes& b) { ShortenRecord(b, open, 8); },
         "grSstWinOpen of 16 bytes, too short for its 6 arguments"},
        {"texels missing", [&](Bytes& b) { ShortenRecord(b, download, 2); },
         "grTexDownloadMipMap with 126 bytes of texels for a texture of 128"},
        {"a short fog table", [&](Bytes& b) { ShortenRecord(b, fog, 1); }, "grFogTable of 63 entries, not 64"},
        {"drawing before the board is open", [&](Bytes& b) { Erase(b, open, triangle); },
         "grDrawTriangle before the board is open"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // A fresh copy each time keeps the offsets found in the undamaged stream valid for every
        // case.
        Bytes damaged = stream;
        d.damage(damaged);
        const std::string path = dir + "/damaged.vgls";
        WriteBytes(path, damaged);
        const ProcessResult r = Play(path);
        EXPECT_EQ(r.exitCode, kStreamDamaged) << r.output;
        EXPECT_NE(r.output.find(path + " is damaged"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(d.said), std::string::npos) << r.output;
    }
    // A missing file shares the exit code of a damaged one; only the message tells them apart.
    const ProcessResult missing = Play(dir + "/nothing.vgls");
    EXPECT_EQ(missing.exitCode, kStreamDamaged);
    EXPECT_NE(missing.output.find("cannot read " + dir + "/nothing.vgls"), std::string::npos) << missing.output;
}

}  // namespace
