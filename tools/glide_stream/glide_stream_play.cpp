// Replays a recorded stream of Glide calls (GLIDE3X_RECORD) into the board,
// in memory, and checks each frame's picture against the hash recorded with
// it: the same polygons must draw the same pixels with every kernel set,
// thread count and build (the desktop's, the web's).
//
// Usage: glide_stream_play STREAM
// One line per frame; exit status 0 when every frame is as recorded, 1 when
// one differs, 2 when the stream cannot be read or is damaged.
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "call_stream_reader.h"
#include "glide.h"
#include "resolution_codes.h"

namespace {

using glide3x::GlideCall;
using glide_stream::CallName;
using glide_stream::StreamCall;

constexpr int kUnreadable = 2;

// Feeds calls to Glide and keeps what it needs to judge them: whether the board is open, the size
// of its picture and the accepted scale. Glide's own state is global, so calls must arrive in
// stream order, one replay at a time. The counters are read by main once the stream has ended.
class Replay {
public:
    // Empty when the call was replayed, else what is wrong with it.
    std::string Play(const StreamCall& call);
    int frames = 0;
    // Never above frames: a swap adds at most one to each.
    int differing = 0;

private:
    std::string Open(const StreamCall& call);
    std::string Draw(const StreamCall& call);
    std::string Download(const StreamCall& call);
    std::string FogTable(const StreamCall& call);
    std::string Swap(const StreamCall& call);
    void PlayState(const StreamCall& call);

    // Set by Open, cleared by a window close or a shutdown; Draw and Swap refuse to run while it
    // is false.
    bool open = false;
    int width = 0, height = 0;
    // The last factor that Glide accepted. It enters the picture size only when Open runs, so a
    // later change leaves width and height alone until the next open.
    FxU32 screenScale = 1;
    // Each vertex is copied into one of these, as long as the longest
    // layout, so that a layout and vertices that disagree read no further.
    std::vector<uint8_t> vertices[3] = {std::vector<uint8_t>(glide3x::kLargestVertexBytes),
                                        std::vector<uint8_t>(glide3x::kLargestVertexBytes),
                                        std::vector<uint8_t>(glide3x::kLargestVertexBytes)};
    // Holds the texels as aligned 16-bit values, since their bytes may start at any offset in the
    // stream.
    std::vector<uint16_t> texels;
    std::vector<uint16_t> picture;
};

// Downloads and texture sources keep the shape of the texture in the same words, 3 to 6. The data
// pointer stays null here; Download sets it.
GrTexInfo TexInfo(const std::vector<uint32_t>& w)
{
    GrTexInfo info{};
    info.smallLodLog2 = static_cast<GrLOD_t>(w[3]);
    info.largeLodLog2 = static_cast<GrLOD_t>(w[4]);
    info.aspectRatioLog2 = static_cast<GrAspectRatio_t>(w[5]);
    info.format = static_cast<GrTextureFormat_t>(w[6]);
    return info;
}

// Gives back the sign of an argument that was recorded as an unsigned word: 0xFFFFFFFF becomes -1.
FxI32 Signed(uint32_t word) { return static_cast<FxI32>(word); }

std::string Replay::Open(const StreamCall& call)
{
    const std::vector<uint32_t>& w = call.words;
    open = grSstWinOpen(nullptr, Signed(w[0]), Signed(w[1]), Signed(w[2]), Signed(w[3]), Signed(w[4]),
                        Signed(w[5])) != 0;
    // A refused open is not damage: the replay goes on, and a later draw or swap reports that the
    // board is not open.
    if (!open)
        return {};
    // The position of a code is also the index of its size, so both tables must keep the same
    // order and hold each code that opens.
    const auto code = std::find(std::begin(kResolutionCodes), std::end(kResolutionCodes), Signed(w[0]));
    const Resolution& size = kResolutions[code - std::begin(kResolutionCodes)];
    // A 640x480 mode at scale 2 gives a picture of 1280x960.
    width = size.width * static_cast<int>(screenScale);
    height = size.height * static_cast<int>(screenScale);
    return {};
}

std::string Replay::Draw(const StreamCall& call)
{
    if (!open)
        return std::string(CallName(call.call)) + " before the board is open";
    // Handled before the vertices because the first word of a clear is not a vertex size.
    if (call.call == GlideCall::kBufferClear) {
        grBufferClear(call.words[0], static_cast<GrAlpha_t>(call.words[1]), call.words[2]);
        return {};
    }
    const size_t vertexBytes = call.words[0];
    // The reader has checked that the data is two or three whole vertices, each no longer than a
    // buffer. Size zero passes that check, so it is caught here before the division.
    const size_t count = vertexBytes == 0 ? 0 : call.data.size() / vertexBytes;
    for (size_t i = 0; i < 3; ++i) {
        // Clears what an earlier call left behind, so that a layout reaching past the recorded
        // bytes reads zeros and the picture depends on the stream alone. For a line the third
        // buffer stays zero.
        std::fill(vertices[i].begin(), vertices[i].end(), 0);
        if (i < count)
            std::memcpy(vertices[i].data(), call.data.data() + i * vertexBytes, vertexBytes);
    }
    if (call.call == GlideCall::kTriangle)
        grDrawTriangle(vertices[0].data(), vertices[1].data(), vertices[2].data());
    else
        grDrawLine(vertices[0].data(), vertices[1].data());
    return {};
}

std::string Replay::Download(const StreamCall& call)
{
    const std::vector<uint32_t>& w = call.words;
    GrTexInfo info = TexInfo(w);
    const bool hasData = w[7] != 0;
    // Glide works out the size from the shape and word 2. A call recorded without texels must
    // carry no data at all.
    const size_t needed = hasData ? grTexTextureMemRequired(w[2], &info) : 0;
    if (call.data.size() != needed)
        return "grTexDownloadMipMap with " + std::to_string(call.data.size()) + " bytes of texels for a texture of " +
               std::to_string(needed);
    // Counts 16-bit values: 128 bytes become 64.
    texels.assign(needed / 2, 0);
    if (!texels.empty())
        std::memcpy(texels.data(), call.data.data(), texels.size() * 2);
    // A call recorded without texels is replayed with a null pointer.
    info.data = hasData ? texels.data() : nullptr;
    grTexDownloadMipMap(Signed(w[0]), w[1], w[2], &info);
    return {};
}

std::string Replay::FogTable(const StreamCall& call)
{
    FxI32 entries = 0;
    // Glide tells the length of its table; each entry takes one byte, so it compares directly with
    // the size of the data.
    grGet(GR_FOG_TABLE_ENTRIES, sizeof entries, &entries);
    if (call.data.size() != static_cast<size_t>(entries))
        return "grFogTable of " + std::to_string(call.data.size()) + " entries, not " + std::to_string(entries);
    grFogTable(call.data.data());
    return {};
}

std::string Replay::Swap(const StreamCall& call)
{
    if (!open)
        return "grBufferSwap before the board is open";
    // Retraces do not change the picture: the replay does not wait for them.
    grBufferSwap(0);
    ++frames;
    const std::vector<uint32_t>& w = call.words;
    const uint32_t frame = w[1], recordedWidth = w[2], recordedHeight = w[3];
    // The low half of the hash comes first: words 0x89abcdef and 0x01234567 make
    // 0x0123456789abcdef. Without the cast the shift by 32 would be undefined.
    const uint64_t recorded = static_cast<uint64_t>(w[5]) << 32 | w[4];
    picture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Read after the swap, when the finished frame is in the front buffer. The stride is in bytes,
    // two per pixel: 1280 for a width of 640.
    grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, static_cast<FxU32>(width), static_cast<FxU32>(height),
                    static_cast<FxU32>(width) * 2, picture.data());
    const uint64_t drawn = glide3x::FrameHash(picture.data(), picture.size());
    // The hash is given only the pixels and their number, so the sizes are compared too: 640x480
    // and 320x960 both have 307200 pixels.
    const bool same = drawn == recorded && recordedWidth == static_cast<uint32_t>(width) &&
                      recordedHeight == static_cast<uint32_t>(height);
    // A wrong picture is counted but not returned as an error, so the frames after it are still
    // checked.
    if (!same)
        ++differing;
    std::printf("frame %u: %dx%d %016" PRIx64 " %s\n", frame, width, height, drawn,
                same ? "as recorded" : "DIFFERS from the recording");
    if (!same)
        std::printf("  recorded: %ux%u %016" PRIx64 "\n", recordedWidth, recordedHeight, recorded);
    return {};
}

// Replays the calls that need no check beyond the reader's. The reader supplies as many words as
// kCallWords lists for the call, so a case may index only that far.
void Replay::PlayState(const StreamCall& call)
{
    const std::vector<uint32_t>& w = call.words;
    switch (call.call) {
    case GlideCall::kGlideInit: grGlideInit(); break;
    // The board goes with the library, so drawing needs a new open after this.
    case GlideCall::kGlideShutdown: grGlideShutdown(); open = false; break;
    case GlideCall::kSstSelect: grSstSelect(Signed(w[0])); break;
    case GlideCall::kSstWinClose: grSstWinClose(w[0]); open = false; break;
    case GlideCall::kScreenScale:
        // A refused factor is not kept, or the size worked out in Open would no longer match the
        // board's.
        if (grSstScreenScaleExt(w[0]))
            screenScale = w[0];
        break;
    case GlideCall::kVertexLayout: grVertexLayout(w[0], Signed(w[1]), w[2]); break;
    case GlideCall::kClipWindow: grClipWindow(w[0], w[1], w[2], w[3]); break;
    case GlideCall::kColorCombine:
        grColorCombine(Signed(w[0]), Signed(w[1]), Signed(w[2]), Signed(w[3]), Signed(w[4]));
        break;
    case GlideCall::kAlphaCombine:
        grAlphaCombine(Signed(w[0]), Signed(w[1]), Signed(w[2]), Signed(w[3]), Signed(w[4]));
        break;
    case GlideCall::kAlphaBlend: grAlphaBlendFunction(Signed(w[0]), Signed(w[1]), Signed(w[2]), Signed(w[3])); break;
    case GlideCall::kConstantColor: grConstantColorValue(w[0]); break;
    case GlideCall::kTexCombine:
        grTexCombine(Signed(w[0]), Signed(w[1]), Signed(w[2]), Signed(w[3]), Signed(w[4]), Signed(w[5]), Signed(w[6]));
        break;
    case GlideCall::kTexFilterMode: grTexFilterMode(Signed(w[0]), Signed(w[1]), Signed(w[2])); break;
    case GlideCall::kTexMipMapMode: grTexMipMapMode(Signed(w[0]), w[1], Signed(w[2])); break;
    case GlideCall::kTexClampMode: grTexClampMode(Signed(w[0]), Signed(w[1]), Signed(w[2])); break;
    case GlideCall::kTexSource: {
        // Only the shape matters here: the texels came with earlier downloads, and the data
        // pointer stays null.
        GrTexInfo info = TexInfo(w);
        grTexSource(Signed(w[0]), w[1], w[2], &info);
        break;
    }
    case GlideCall::kDepthBufferMode: grDepthBufferMode(Signed(w[0])); break;
    case GlideCall::kDepthFunction: grDepthBufferFunction(Signed(w[0])); break;
    case GlideCall::kDepthMask: grDepthMask(Signed(w[0])); break;
    case GlideCall::kFogMode: grFogMode(w[0]); break;
    case GlideCall::kFogColor: grFogColorValue(w[0]); break;
    case GlideCall::kChromakeyMode: grChromakeyMode(Signed(w[0])); break;
    case GlideCall::kChromakeyValue: grChromakeyValue(w[0]); break;
    case GlideCall::kEnable: grEnable(w[0]); break;
    case GlideCall::kDisable: grDisable(w[0]); break;
    default: break;
    }
}

// Calls that can be out of place or carry data of the wrong size return a message; the others go
// to PlayState and always succeed. The message has no position, which main adds from the record's
// offset.
std::string Replay::Play(const StreamCall& call)
{
    switch (call.call) {
    case GlideCall::kSstWinOpen: return Open(call);
    case GlideCall::kTriangle:
    case GlideCall::kLine:
    case GlideCall::kBufferClear: return Draw(call);
    case GlideCall::kTexDownload: return Download(call);
    case GlideCall::kFogTable: return FogTable(call);
    case GlideCall::kBufferSwap: return Swap(call);
    default: PlayState(call); return {};
    }
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    // The caller builds its message from errno, so nothing that could change it should come
    // between a failed open and that message.
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: glide_stream_play STREAM (a recording made with GLIDE3X_RECORD=STREAM)\n");
        return kUnreadable;
    }
    const char* path = argv[1];
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        std::fprintf(stderr, "glide_stream_play: cannot read %s: %s\n", path, std::strerror(errno));
        return kUnreadable;
    }
    // The reader and the data of each call point into bytes, which must stay unchanged until the
    // loop ends.
    glide_stream::CallStreamReader reader(bytes);
    Replay replay;
    StreamCall call;
    std::string damage;
    // Stops at the first call that Replay refuses, without reading another record. Declared
    // outside the loop, call can reuse the memory of its words.
    while (damage.empty() && reader.Next(call)) {
        if (std::string why = replay.Play(call); !why.empty())
            damage = "at byte " + std::to_string(call.offset) + ": " + why;
    }
    if (damage.empty())
        damage = reader.error();
    // Runs after damage too, and may follow a shutdown that the stream itself recorded.
    grGlideShutdown();
    // Puts the frame lines out ahead of the message on stderr when both go to the same place.
    std::fflush(stdout);
    // Tested before the differing frames, so a damaged stream gives status 2 even when some of its
    // frames differed.
    if (!damage.empty()) {
        std::fprintf(stderr, "glide_stream_play: %s is damaged %s\n", path, damage.c_str());
        return kUnreadable;
    }
    if (replay.differing > 0) {
        std::printf("%d of %d frames differ from the recording\n", replay.differing, replay.frames);
        return 1;
    }
    // A stream that holds a valid header and no calls also ends here, with 0 frames and status 0.
    std::printf("%d frames, all as recorded\n", replay.frames);
    return 0;
}
