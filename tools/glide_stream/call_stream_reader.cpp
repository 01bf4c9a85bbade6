/*
 * Walks a recorded stream forward one record at a time: a code byte, a payload length, the
 * argument words, then whatever data is left. The constructor accepts the header, and Next checks
 * each length before it reads what the length covers. Every failure goes through Fail, which keeps
 * the message and moves the position to the end, so later calls of Next return false as well. The
 * data of a StreamCall is a view into the caller's bytes, not a copy.
 */
#include "call_stream_reader.h"

#include <cstring>

namespace glide_stream {

using glide3x::GlideCall;

namespace {

// Indexed by the value of GlideCall, so the names must stay in the order of the enum.
constexpr const char* kCallNames[static_cast<size_t>(GlideCall::kCount)] = {
    "grGlideInit",         "grGlideShutdown",     "grSstSelect",       "grSstWinOpen",
    "grSstWinClose",       "grSstScreenScaleExt", "grVertexLayout",    "grDrawTriangle",
    "grDrawLine",          "grBufferClear",       "grBufferSwap",      "grClipWindow",
    "grColorCombine",      "grAlphaCombine",      "grAlphaBlendFunction", "grConstantColorValue",
    "grTexCombine",        "grTexFilterMode",     "grTexMipMapMode",   "grTexClampMode",
    "grTexDownloadMipMap", "grTexSource",         "grDepthBufferMode", "grDepthBufferFunction",
    "grDepthMask",         "grFogMode",           "grFogColorValue",   "grFogTable",
    "grChromakeyMode",     "grChromakeyValue",    "grEnable",          "grDisable",
};

// Puts the word together low byte first, whatever the host's byte order or the alignment: 01 02 00
// 00 gives 513. Callers make sure that four bytes are there.
uint32_t WordAt(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

size_t VerticesOf(GlideCall call)
{
    return call == GlideCall::kTriangle ? 3 : call == GlideCall::kLine ? 2 : 0;
}

}  // namespace

const char* CallName(GlideCall call)
{
    const auto index = static_cast<size_t>(call);
    return index < std::size(kCallNames) ? kCallNames[index] : "an unknown call";
}

CallStreamReader::CallStreamReader(std::span<const uint8_t> stream) : bytes(stream)
{
    // The length comes first, since the comparison and the version word below need the header's
    // bytes.
    if (bytes.size() < glide3x::kCallStreamHeaderBytes ||
        std::memcmp(bytes.data(), glide3x::kCallStreamMagic, sizeof glide3x::kCallStreamMagic) != 0) {
        Fail(0, "not a recording of Glide calls (it does not start with \"VGLS\")");
        return;
    }
    if (const uint32_t version = WordAt(bytes, 4); version != glide3x::kCallStreamVersion) {
        Fail(4, "a recording of version " + std::to_string(version) + ", not " +
                    std::to_string(glide3x::kCallStreamVersion));
        return;
    }
    at = glide3x::kCallStreamHeaderBytes;
}

bool CallStreamReader::Fail(size_t where, const std::string& why)
{
    failure = "at byte " + std::to_string(where) + ": " + why;
    // Returning false as well lets the checks end with "return Fail(...)".
    at = bytes.size();
    return false;
}

bool CallStreamReader::DataFits(const StreamCall& call)
{
    const size_t vertices = VerticesOf(call.call);
    if (vertices > 0) {
        const uint32_t vertexBytes = call.words[0];
        // The limit keeps the product below small and lets a replay copy vertices into buffers of
        // fixed size. A triangle with vertices of 40 bytes must then carry exactly 120.
        if (vertexBytes > glide3x::kLargestVertexBytes)
            return Fail(call.offset, std::string(CallName(call.call)) + " with vertices of " +
                                         std::to_string(vertexBytes) + " bytes, more than any layout spans");
        if (call.data.size() != vertices * vertexBytes)
            return Fail(call.offset, std::string(CallName(call.call)) + " holds " +
                                         std::to_string(call.data.size()) + " bytes of vertices, not " +
                                         std::to_string(vertices * vertexBytes));
        return true;
    }
    // The sizes of these two depend on the state of Glide, so they pass here and the replay
    // compares them.
    const bool carriesData = call.call == GlideCall::kTexDownload || call.call == GlideCall::kFogTable;
    if (!carriesData && !call.data.empty())
        return Fail(call.offset, std::string(CallName(call.call)) + " carries " + std::to_string(call.data.size()) +
                                     " bytes more than its arguments");
    return true;
}

bool CallStreamReader::Next(StreamCall& out)
{
    if (at == bytes.size())
        return false;
    const size_t start = at;
    if (bytes.size() - at < glide3x::kCallRecordHeaderBytes)
        return Fail(start, "the stream ends inside a record's header (truncated?)");
    const uint8_t code = bytes[at];
    if (code >= static_cast<uint8_t>(GlideCall::kCount))
        return Fail(start, "unknown call code " + std::to_string(code));
    const size_t payload = WordAt(bytes, at + 1);
    at += glide3x::kCallRecordHeaderBytes;
    // Filled before the remaining checks, so after a false return the caller must not use the
    // call.
    out.call = static_cast<GlideCall>(code);
    out.offset = start;
    // Compared with what remains rather than added to the position, a sum that could wrap around
    // where size_t has 32 bits.
    if (payload > bytes.size() - at)
        return Fail(start, std::string(CallName(out.call)) + " of " + std::to_string(payload) + " bytes, but only " +
                               std::to_string(bytes.size() - at) + " remain (truncated?)");
    const size_t wordBytes = 4u * glide3x::kCallWords[code];
    if (payload < wordBytes)
        return Fail(start, std::string(CallName(out.call)) + " of " + std::to_string(payload) +
                               " bytes, too short for its " + std::to_string(wordBytes / 4) + " arguments");
    out.words.clear();
    for (size_t i = 0; i < wordBytes; i += 4)
        out.words.push_back(WordAt(bytes, at + i));
    // With two argument words, a payload of 128 bytes leaves 120 bytes of data.
    out.data = bytes.subspan(at + wordBytes, payload - wordBytes);
    at += payload;
    return DataFits(out);
}

}  // namespace glide_stream
