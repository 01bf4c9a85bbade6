// Writes the small seed inputs of the fuzzing targets that the game's own
// writers make (fuzz/make_corpus.sh adds those taken from the built data):
//   vorna_fuzz_seeds CORPUS_FOLDER
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/keys/replay_file.h"
#include "app/saved/score_table.h"
#include "app/saved/settings_file.h"
#include "kernel/virtual_keys.h"
#include "plugins/glide/glide3x/glide.h"
#include "plugins/common/mip_file.h"
#include "tools/audiogen/wav_writer.h"
#include "tools/audiogen/xm_writer.h"
#include "tools/texgen/image_files.h"

namespace {

namespace fs = std::filesystem;

// Set by main before any writer runs; every output path is built from it.
fs::path corpus;

// Creates the target's folder if needed and replaces a file of the same name, so the tool can be
// run again over an old corpus. A failed open also leaves the stream in a failed state, so the one
// test after the write covers both. Failure ends the program with status 1.
void Write(const std::string& target, const std::string& name, const void* data, size_t size)
{
    fs::create_directories(corpus / target);
    std::ofstream out(corpus / target / name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "vorna_fuzz_seeds: cannot write %s/%s\n", target.c_str(), name.c_str());
        std::exit(1);
    }
}

// Passes the length along, so zero bytes inside the text are written too; the command-line seeds
// need that.
void Write(const std::string& target, const std::string& name, const std::string& text)
{
    Write(target, name, text.data(), text.size());
}

void Write(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    Write(target, name, bytes.data(), bytes.size());
}

void WriteMips()
{
    // Each tuple is file name, width, height and levels: a square, a strip one texel high and a
    // tall one.
    for (const auto& [name, width, height, levels] :
         {std::tuple{"square_3_levels.mip", 8, 8, 3}, std::tuple{"strip_1_level.mip", 16, 1, 1},
          std::tuple{"tall_2_levels.mip", 2, 8, 2}}) {
        MipImage image{levels, width, height, {}};
        image.texels.resize(MipTexelCount(width, height, levels));
        // Gives a repeatable pattern without random numbers: texel 7 gets 1, 259 % 256 = 3, 77 and
        // 200.
        for (size_t i = 0; i < image.texels.size(); ++i)
            image.texels[i] = PackArgb1555(i % 2, static_cast<int>(i * 37 % 256), static_cast<int>(i * 11 % 256), 200);
        Write("mip", name, EncodeMip(image));
    }
}

// A square wave of 32 samples, eight up and eight down in turn. Both the 16-bit and the 8-bit data
// are filled, and `sixteenBit` tells which kind the sample is.
xm::Sample Tone(bool sixteenBit, xm::LoopType loop)
{
    xm::Sample s;
    s.sixteenBit = sixteenBit;
    for (int i = 0; i < 32; ++i) {
        const int v = (i % 16 < 8) ? 1 : -1;
        s.data16.push_back(static_cast<int16_t>(v * 12000));
        s.data8.push_back(static_cast<int8_t>(v * 90));
    }
    s.loop = loop;
    // The loop covers samples 8 to 23, exactly one period of 16, so it repeats without a jump in
    // the wave.
    s.loopStart = 8;
    s.loopLength = loop == xm::LoopType::None ? 0 : 16;
    return s;
}

// The first module spreads the format's features over two instruments: a 16-bit sample with a
// forward loop, volume envelope and fadeout, and an 8-bit one with a ping-pong loop, panning
// envelope and vibrato.
void WriteModules()
{
    xm::Module m;
    m.name = "seed";
    m.channels = 4;
    // Indexes into the patterns made below: pattern 0 plays, then 1, then 0 again.
    m.orders = {0, 1, 0};
    for (int p = 0; p < 2; ++p) {
        xm::Pattern pattern(16, m.channels);
        // A cell holds note, instrument, volume column, effect and effect parameter. Rows must
        // stay below 16 and channels below `m.channels`.
        pattern.At(0, 0, m.channels) = {49, 1, xm::VolumeColumn(48), 0, 0};
        pattern.At(4, 1, m.channels) = {61, 2, 0, 0x0A, 0x04};  // volume slide
        pattern.At(8, 2, m.channels) = {37, 1, 0, 0x03, 0x20};  // portamento to note
        pattern.At(12, 0, m.channels) = {xm::kKeyOff, 0, 0, 0, 0};
        // In XM, effect F sets the speed for values below 0x20 and the tempo from there on, so
        // pattern 0 sets speed 3 and pattern 1 sets 144 bpm.
        pattern.At(15, 3, m.channels) = {0, 0, 0, 0x0F, static_cast<uint8_t>(p ? 0x90 : 0x03)};  // speed, bpm
        m.patterns.push_back(pattern);
    }
    xm::Instrument lead;
    lead.name = "lead";
    lead.samples.push_back(Tone(true, xm::LoopType::Forward));
    lead.volumeEnvelope = {{{0, 64}, {8, 40}, {32, 0}}, true, true, false, 1, 0, 0};
    lead.fadeout = 0x200;
    xm::Instrument pad;
    pad.name = "pad";
    pad.samples.push_back(Tone(false, xm::LoopType::PingPong));
    pad.panningEnvelope = {{{0, 16}, {16, 48}}, true, false, true, 0, 0, 1};
    pad.vibratoDepth = 4;
    pad.vibratoRate = 8;
    // The order matters: cells number instruments from 1, so 1 is the lead and 2 the pad.
    m.instruments = {lead, pad};
    Write("xm", "two_instruments.xm", xm::WriteXm(m));

    // The other extreme: one row, one channel and no instrument at all.
    xm::Module silent;
    silent.name = "silent";
    silent.channels = 1;
    silent.orders = {0};
    silent.patterns.push_back(xm::Pattern(1, 1));
    Write("xm", "no_instruments.xm", xm::WriteXm(silent));
}

void WriteWavs()
{
    // Twenty samples a period make 400 Hz at 8000 samples a second, for 0.05 seconds.
    std::vector<int16_t> mono(400);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = static_cast<int16_t>((i % 20 < 10 ? 1 : -1) * 8000);
    Write("wav", "mono_8000.wav", audiogen::WriteWav16(mono, 1, 8000));
    // The same 400 values serve as two interleaved channels, thus 200 frames; their number must
    // stay even for that.
    Write("wav", "stereo_44100.wav", audiogen::WriteWav16(mono, 2, 44100));
}

// WriteBmp() opens the path itself instead of going through Write(), so main makes the folder
// first.
void WriteBitmaps()
{
    // At three bytes a pixel, a row of five takes 15 bytes, which the BMP format pads to 16.
    Image image(5, 3, Rgb{0.2f, 0.5f, 0.9f});
    image.At(1, 1) = Rgb{1.0f, 0.0f, 0.0f};
    image.AlphaAt(2, 2) = 0.5f;
    for (const auto& [name, alpha] : {std::pair{"rgb_5x3.bmp", false}, std::pair{"rgba_5x3.bmp", true}})
        if (!WriteBmp((corpus / "bitmap" / name).string(), image, alpha)) {
            std::fprintf(stderr, "vorna_fuzz_seeds: cannot write bitmap/%s\n", name);
            std::exit(1);
        }
}

void WriteSettings()
{
    const KeptSettings defaults;
    Write("settings", "defaults.ini", SettingsText(defaults));
    KeptSettings changed;
    // The two volumes sit at the ends of the allowed range, 100 and 0.
    changed.effectsVolume = 100;
    changed.musicVolume = 0;
    changed.nearCamera = true;
    changed.startup.rendererIndex = kOpenGLRenderer;
    changed.startup.resolutionIndex = 2;
    changed.startup.windowed = true;
    // A key the game does not know: such lines are kept and written back.
    changed.otherLines = {"future_key = 7"};
    Write("settings", "changed.ini", SettingsText(changed));
}

void WriteScores()
{
    Write("scores", "empty.txt", ScoreTableText({}));
    std::vector<ScoreEntry> table;
    // Enters one score more than the table keeps, so it is full and has had to turn one away.
    // Scores repeat every fourth entry (1000, 1137, 1274, 1411), which gives ties. The month stays
    // within 1 to 9 and the day within 10 to 19, so each date is a real one.
    for (int i = 0; i < kKeptScores + 1; ++i)
        EnterScore(table, ScoreEntry{1000 + 137 * (i % 4), 1 + i % 5, "2026-0" + std::to_string(1 + i % 9) + "-1" +
                                                                    std::to_string(i % 10)});
    Write("scores", "full.txt", ScoreTableText(table));
}

void WriteTexts()
{
    // Mixes in a comment line and one line that ends in \r\n.
    Write("key_script", "menu.script", "# into the first level\n2 Down down\n3 Down up\n6 Enter down\n7 Enter up\n"
                                       "20 Space down\r\n21 Space up\n30 F1 down\n31 F1 up\n40 quit\n");
    // Names keys in different ways: a letter, a digit, a word and a plain number.
    Write("key_script", "codes.script", "1 A down\n2 A up\n3 9 down\n4 Esc down\n5 Tab up\n6 Left down\n7 200 down\n");
    const std::vector<std::vector<std::string>> commandLines = {
        {"--no-setup", "--renderer", "opengl", "--resolution", "800x600", "--windowed"},
        {"--data", "/tmp/data", "--plugin", "/tmp/vorna_glide.so", "--seed", "42", "--fixed-step", "0.02"},
        {"--frames", "100", "--script", "a.script", "--screenshot", "50:shot.png", "--record", "r.replay"},
        {"--replay", "r.replay", "--scores", "--help", "--version"},
    };
    int n = 0;
    for (const std::vector<std::string>& words : commandLines) {
        std::string arguments;  // each ended by a zero byte
        // Adds the zero byte that the command_line entry splits at: "--seed" and "42" become 7 and
        // 3 bytes.
        for (const std::string& word : words)
            arguments += word + '\0';
        Write("command_line", "options_" + std::to_string(++n), arguments);
    }
    Write("user_dirs", "user-dirs.dirs",
          "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
          "XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_MUSIC_DIR=\"/srv/music\"\n");
    Write("user_dirs", "absolute.dirs", "XDG_PICTURES_DIR=\"/data/pictures\"\n XDG_PICTURES_DIR = \"$HOME\"\n");
    // The stick values are the two ends of the signed 16-bit range.
    Write("virtual_controller", "pad.script",
          "1 attach\n4 dpdown down\n5 dpdown up # a comment\n8 leftx -32768\n9 lefty 32767\n10 a down\n11 a up\n"
          "12 start down\n13 detach\n");
}

// The smallest library files the check takes as whole: an ELF header and a
// table of one loadable segment that spans the file, 64-bit little-endian
// and 32-bit big-endian.
void WriteLibraryImages()
{
    for (const bool wide : {true, false}) {
        // The ELF header and segment entry sizes for each class, giving files of 64 + 56 = 120 and
        // 52 + 32 = 84 bytes.
        const size_t headerSize = wide ? 64 : 52, entrySize = wide ? 56 : 32;
        std::vector<uint8_t> file(headerSize + entrySize, 0);
        const bool little = wide;
        // Writes the low `width` bytes of `value` in the file's byte order: put(16, 3, 2) gives 03
        // 00 when little-endian and 00 03 when big-endian.
        auto put = [&](size_t offset, uint64_t value, int width) {
            for (int i = 0; i < width; ++i)
                file[offset + static_cast<size_t>(little ? i : width - 1 - i)] =
                    static_cast<uint8_t>(value >> (8 * i));
        };
        // The literal is split because E is a hex digit and would otherwise be read as part of the
        // \x7F escape.
        std::memcpy(file.data(), "\x7F" "ELF", 4);
        // The class byte (2 for 64-bit, 1 for 32-bit) and the byte-order byte (1 little, 2 big)
        // decide how all later fields are read, so they must agree with `wide` and `little`.
        file[4] = wide ? 2 : 1;
        file[5] = little ? 1 : 2;
        file[6] = 1;                                      // version
        put(16, 3, 2);                                    // a shared object
        put(wide ? 32 : 28, headerSize, wide ? 8 : 4);    // where the segment table starts
        put(wide ? 54 : 42, entrySize, 2);
        put(wide ? 56 : 44, 1, 2);                        // one entry
        put(headerSize, 1, 4);                            // a loadable segment
        // The segment's file offset stays zero from the initial fill, so a size equal to the
        // file's makes it span everything, headers included.
        put(headerSize + (wide ? 32 : 16), file.size(), wide ? 8 : 4);  // of the whole file
        Write("library_file", wide ? "whole_elf64.so" : "whole_elf32_big_endian.so", file);
    }
}

// Builds the text with the same line writers the replay entry uses. `version` must be the one that
// entry reads with.
void WriteReplays(const std::string& version)
{
    Replay start;
    start.seed = 1714567890;
    start.resolutionIndex = 1;
    start.effectsVolume = 50;
    start.musicVolume = 30;
    std::string text = ReplayHeaderText(start, version);
    const int keys[] = {Vk::Enter, Vk::Down, Vk::Space, 'Q', Vk::F1 + 2};
    // Frames 1, 4, 7 and 10 get a key line, written before the frame's own line: Enter down, Down
    // up, Space down, Q up.
    for (long frame = 1; frame <= 12; ++frame) {
        if (frame % 3 == 1)
            text += ReplayKeyLine(frame, keys[frame / 3 % 5], frame % 2 == 1);
        // Times such as 16.333... have no short decimal form, so they test how exactly a time is
        // written and read.
        text += ReplayFrameLine(frame, 16.0 + 1.0 / static_cast<double>(frame));
    }
    text += ReplayRankLine(4);
    Write("replay", "short.replay", text);
}

}  // namespace

// A stream of every kind of Glide call the game makes, recorded by the
// Glide layer: a texture, a fog table, a line and a triangle in one frame.
void WriteGlideStream()
{
    // The folder has to exist before recording starts, as the Glide layer is given only a file
    // path.
    fs::create_directories(corpus / "glide_stream");
    // The variable is set only around grGlideInit(), so that call is the one that must see it.
    setenv("GLIDE3X_RECORD", (corpus / "glide_stream" / "one_frame.vgls").c_str(), 1);
    grGlideInit();
    unsetenv("GLIDE3X_RECORD");
    const GrContext_t context = grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                                             GR_ORIGIN_LOWER_LEFT, 2, 1);
    // The offsets describe the five floats of each vertex below: x and y at byte 0, Q at 8, s and
    // t at 12. A change to either needs the same change in the other.
    grVertexLayout(GR_PARAM_XY, 0, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_Q, 8, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_ST0, 12, GR_PARAM_ENABLE);
    uint16_t texels[4 * 4];
    // The largest product, 15 * 2047 = 30705, stays below 0x8000, so the top bit, alpha in ARGB
    // 1555, is set in every texel and the rest is colour.
    for (int i = 0; i < 16; ++i)
        texels[i] = static_cast<uint16_t>(0x8000 | i * 2047);
    GrTexInfo info{GR_LOD_LOG2_4, GR_LOD_LOG2_4, GR_ASPECT_LOG2_1x1, GR_TEXFMT_ARGB_1555, texels};
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexSource(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    GrFog_t fog[64];
    guFogGenerateLinear(fog, 1.0f, 20.0f);
    grFogTable(fog);
    grFogMode(GR_FOG_WITH_TABLE_ON_Q);
    grBufferClear(0x00203040, 0, 0xFFFF);
    // Q is one over the depth, so these corners lie at depths 1, 2 and 4, within the fog's range
    // of 1 to 20.
    const float a[5] = {10, 10, 1, 0, 0}, b[5] = {100, 20, 0.5f, 128, 0}, c[5] = {50, 90, 0.25f, 64, 64};
    grDrawTriangle(a, b, c);
    grDrawLine(a, c);
    grBufferSwap(0);
    grSstWinClose(context);
    grGlideShutdown();
}

int main(int argc, char** argv)
{
    // Wrong usage returns 2, apart from the 1 of a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorna_fuzz_seeds CORPUS_FOLDER\n");
        return 2;
    }
    corpus = argv[1];
    WriteMips();
    WriteModules();
    WriteWavs();
    fs::create_directories(corpus / "bitmap");
    WriteBitmaps();
    WriteSettings();
    WriteScores();
    WriteTexts();
    WriteReplays(VORNA_VERSION);
    WriteLibraryImages();
    WriteGlideStream();
    return 0;
}
