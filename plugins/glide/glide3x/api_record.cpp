/*
 * Turns the entry points' calls into a file: a short header, then one record per call, made of the
 * call number, the payload length and the payload. A single Recorder holds the file, the wanted
 * frames, the current frame number and the reused buffers. Start opens the file, the Write
 * functions add to it, and Stop closes it at shutdown or after a failed write. WriteSwap advances
 * the frame number, which decides whether drawing is kept. Nothing here locks, so calls must not
 * overlap.
 */
#include "api_record.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board.h"
#include "texture_unit.h"

namespace glide3x::record {

// True only once the header has been written and until Stop. The Write functions use the file
// without testing it, so they must be called only while this is true.
bool recording = false;

namespace {

// Both ends belong to the range; a single frame has first equal to last.
struct FrameRange {
    uint32_t first, last;
};

struct Recorder {
    std::FILE* file = nullptr;
    std::string path;
    std::vector<FrameRange> frames;  // empty: every frame
    uint32_t frame = 1;              // the frame being drawn, from 1
    // Both buffers live here so that their memory is reused from call to call.
    std::vector<uint8_t> record;
    std::vector<uint16_t> picture;
};

Recorder& TheRecorder()
{
    static Recorder recorder;
    return recorder;
}

// Lowest byte first, whatever the machine's own order: 0x280 is written as 80 02 00 00.
void PutWord(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(word >> shift));
}

// "10,150-152": frames 10, 150, 151 and 152. False for anything else.
bool ParseFrames(const char* text, std::vector<FrameRange>& out)
{
    const std::string s(text);
    size_t at = 0;
    // The test is <= so that a trailing comma yields one more, empty item: "10," is refused, and
    // so is an empty text.
    while (at <= s.size()) {
        const size_t end = std::min(s.find(',', at), s.size());
        const std::string item = s.substr(at, end - at);
        char* rest = nullptr;
        const unsigned long first = std::strtoul(item.c_str(), &rest, 10);
        unsigned long last = first;
        if (*rest == '-')
            last = std::strtoul(rest + 1, &rest, 10);
        // On failure the ranges read so far stay in out, so the caller has to clear it. The last
        // test matters where unsigned long has 64 bits and the casts below would cut the number.
        if (item.empty() || *rest != '\0' || first == 0 || last < first || last > UINT32_MAX)
            return false;
        out.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(last)});
        at = end + 1;
    }
    return !out.empty();
}

bool FrameKept(const Recorder& r)
{
    return r.frames.empty() || std::any_of(r.frames.begin(), r.frames.end(), [&](const FrameRange& range) {
               return r.frame >= range.first && r.frame <= range.last;
           });
}

// Drawing and the swaps are kept for the frames asked for only.
bool KeptInEveryFrame(GlideCall call)
{
    return call != GlideCall::kTriangle && call != GlideCall::kLine && call != GlideCall::kBufferClear &&
           call != GlideCall::kBufferSwap;
}

void Write(GlideCall call, const std::vector<uint8_t>& payload)
{
    Recorder& r = TheRecorder();
    // The length is stored lowest byte first: a payload of 300 bytes gives 2C 01 00 00.
    const uint8_t head[kCallRecordHeaderBytes] = {
        static_cast<uint8_t>(call), static_cast<uint8_t>(payload.size()), static_cast<uint8_t>(payload.size() >> 8),
        static_cast<uint8_t>(payload.size() >> 16), static_cast<uint8_t>(payload.size() >> 24)};
    if (std::fwrite(head, 1, sizeof head, r.file) != sizeof head ||
        (!payload.empty() && std::fwrite(payload.data(), 1, payload.size(), r.file) != payload.size())) {
        std::fprintf(stderr, "glide3x: cannot write the recording %s; recording stops\n", r.path.c_str());
        // Clears both the flag and r.file, so code that goes on to use the file after a Write has
        // to test it again.
        Stop();
    }
}

// The bytes a vertex of the current layout spans.
uint32_t VertexExtent()
{
    const VertexLayout& l = TheBoard().state.layout;
    // Where each component ends: its offset plus its size in bytes. With xy at 0 and rgb at 8 the
    // ends are 8 and 20, so the vertex spans 20 bytes. Absent components are skipped below, as -1
    // plus a size would pass for a real end.
    const int ends[] = {l.xy + 8, l.q + 4, l.rgb + 12, l.a + 4, l.st0 + 8, l.st1 + 8};
    const int offsets[] = {l.xy, l.q, l.rgb, l.a, l.st0, l.st1};
    int extent = 0;
    for (size_t i = 0; i < std::size(ends); ++i)
        if (offsets[i] >= 0)
            extent = std::max(extent, ends[i]);
    return static_cast<uint32_t>(extent);
}

}  // namespace

void Start()
{
    // Closes a recording still open from an earlier grGlideInit; the reset below would otherwise
    // lose its file handle.
    Stop();
    const char* path = std::getenv("GLIDE3X_RECORD");
    if (!path || !*path)
        return;
    Recorder& r = TheRecorder();
    r = Recorder{};
    r.path = path;
    if (const char* frames = std::getenv("GLIDE3X_RECORD_FRAMES"); frames && !ParseFrames(frames, r.frames)) {
        std::fprintf(stderr,
                     "glide3x: GLIDE3X_RECORD_FRAMES=%s is not a list of frames (such as 10,150-152); "
                     "recording every frame\n",
                     frames);
        // An empty list means every frame, so ranges accepted before the faulty item must go too.
        r.frames.clear();
    }
    r.file = std::fopen(path, "wb");
    if (!r.file) {
        std::fprintf(stderr, "glide3x: cannot create the recording %s; nothing is recorded\n", path);
        return;
    }
    std::vector<uint8_t> header(kCallStreamMagic, kCallStreamMagic + 4);
    PutWord(header, kCallStreamVersion);
    recording = std::fwrite(header.data(), 1, header.size(), r.file) == header.size();
}

void Stop()
{
    Recorder& r = TheRecorder();
    recording = false;
    // The result of fclose matters because buffered data may reach the disk only now. With no file
    // open this does nothing, so Stop can be called repeatedly.
    if (r.file && std::fclose(r.file) != 0)
        std::fprintf(stderr, "glide3x: cannot write the recording %s\n", r.path.c_str());
    r.file = nullptr;
}

void WriteCall(GlideCall call, std::initializer_list<uint32_t> words, const void* data, size_t bytes)
{
    Recorder& r = TheRecorder();
    if (!KeptInEveryFrame(call) && !FrameKept(r))
        return;
    r.record.clear();
    for (uint32_t word : words)
        PutWord(r.record, word);
    const uint8_t* begin = static_cast<const uint8_t*>(data);
    if (begin)
        r.record.insert(r.record.end(), begin, begin + bytes);
    Write(call, r.record);
}

void WriteVertices(GlideCall call, std::initializer_list<const void*> vertices)
{
    Recorder& r = TheRecorder();
    if (!FrameKept(r))
        return;
    // Uses the layout in force at this call and puts the size first, so a reader can split the
    // bytes: a triangle of 20-byte vertices is 4 + 60 = 64 bytes.
    const uint32_t extent = VertexExtent();
    r.record.clear();
    PutWord(r.record, extent);
    for (const void* vertex : vertices) {
        const uint8_t* begin = static_cast<const uint8_t*>(vertex);
        r.record.insert(r.record.end(), begin, begin + extent);
    }
    Write(call, r.record);
}

void WriteTextureDownload(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd, const GrTexInfo& info)
{
    // Without texels no bytes follow, and the last word of the record is 0 to say so.
    const uint32_t bytes = info.data ? TextureBytes(info) : 0;
    WriteCall(GlideCall::kTexDownload,
              {static_cast<uint32_t>(tmu), startAddress, evenOdd, static_cast<uint32_t>(info.smallLodLog2),
               static_cast<uint32_t>(info.largeLodLog2), static_cast<uint32_t>(info.aspectRatioLog2),
               static_cast<uint32_t>(info.format), info.data ? 1u : 0u},
              info.data, bytes);
}

// After the swap: the picture it made the front buffer, by its hash.
void WriteSwap(FxU32 interval)
{
    Recorder& r = TheRecorder();
    if (FrameKept(r)) {
        const Framebuffer& fb = TheBoard().framebuffer();
        r.picture.assign(static_cast<size_t>(fb.width) * static_cast<size_t>(fb.height), 0);
        const auto width = static_cast<FxU32>(fb.width), height = static_cast<FxU32>(fb.height);
        // The stride is in bytes, two for each 16-bit pixel.
        grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, width, height, width * 2, r.picture.data());
        const uint64_t hash = FrameHash(r.picture.data(), r.picture.size());
        WriteCall(GlideCall::kBufferSwap,
                  {interval, static_cast<uint32_t>(r.frame), width, height, static_cast<uint32_t>(hash),
                   static_cast<uint32_t>(hash >> 32)}, nullptr,
                  0);
        // The write may just have failed and closed the file. Flushing at each kept swap hands the
        // finished frames to the system even if the program later ends without a shutdown.
        if (r.file)
            std::fflush(r.file);
    }
    // Counts frames that are not kept as well, or the ranges would no longer match; drawing after
    // this swap belongs to the next number.
    ++r.frame;
}

}  // namespace glide3x::record
