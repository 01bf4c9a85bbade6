// The recorded stream of Glide calls: what the layer writes when
// GLIDE3X_RECORD names a file (api_record.h) and what
// tools/glide_stream/glide_stream_play replays into the board.
//
// The stream is the four bytes "VGLS", a u32 version, then one record per
// call: a u8 call code, a u32 count of payload bytes, the payload. The
// payload is the call's integer arguments as u32 words (kCallWords), then its
// data:
//   kTriangle, kLine  three or two vertices of the word's size each (the
//                     extent of the vertex layout at the call)
//   kTexDownload      the texture's levels, as handed to grTexDownloadMipMap
//   kFogTable         the fog table's entries, one byte each
//   kBufferSwap       none; its words are the interval, the frame's number
//                     (from 1 at the first swap), the board's width and height
//                     and the 64-bit hash of the front buffer after the swap
//                     (FrameHash, low word first)
// All numbers are little-endian. Calls that change nothing the board draws
// (queries, thread counts, retrace rates) are not recorded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glide3x {

inline constexpr char kCallStreamMagic[4] = {'V', 'G', 'L', 'S'};
inline constexpr uint32_t kCallStreamVersion = 1;
inline constexpr size_t kCallStreamHeaderBytes = 8;
inline constexpr size_t kCallRecordHeaderBytes = 5;

enum class GlideCall : uint8_t {
    kGlideInit,
    kGlideShutdown,
    kSstSelect,
    kSstWinOpen,       // resolution, refresh, format, origin, colour buffers, aux buffers
    kSstWinClose,      // context
    kScreenScale,      // scale
    kVertexLayout,     // param, offset, mode
    kTriangle,         // vertex bytes
    kLine,             // vertex bytes
    kBufferClear,      // colour, alpha, depth
    kBufferSwap,       // interval, frame, width, height, hash low, hash high
    kClipWindow,       // min x, min y, max x, max y
    kColorCombine,     // function, factor, local, other, invert
    kAlphaCombine,     // function, factor, local, other, invert
    kAlphaBlend,       // rgb source, rgb destination, alpha source, alpha destination
    kConstantColor,    // colour
    kTexCombine,       // unit, rgb function, rgb factor, alpha function, alpha factor, rgb invert, alpha invert
    kTexFilterMode,    // unit, min filter, mag filter
    kTexMipMapMode,    // unit, mode, lod blend
    kTexClampMode,     // unit, s mode, t mode
    kTexDownload,      // unit, address, even/odd, small lod, large lod, aspect, format, has data
    kTexSource,        // unit, address, even/odd, small lod, large lod, aspect, format
    kDepthBufferMode,  // mode
    kDepthFunction,    // function
    kDepthMask,        // enable
    kFogMode,          // mode
    kFogColor,         // colour
    kFogTable,         // (the entries)
    kChromakeyMode,    // mode
    kChromakeyValue,   // colour
    kEnable,           // mode
    kDisable,          // mode
    kCount
};

// The argument words of each call, by code.
inline constexpr uint8_t kCallWords[static_cast<size_t>(GlideCall::kCount)] = {
    0, 0, 1, 6, 1, 1, 3, 1, 1, 3, 6, 4, 5, 5, 4, 1, 7, 3, 3, 3, 8, 7, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1,
};

// The longest vertex a layout can describe: an offset below 1024 (what
// grVertexLayout accepts) and the widest parameter, three floats.
inline constexpr uint32_t kLargestVertexBytes = 1024 + 12;

// FNV-1a over the pixels' bytes, little-endian: the fingerprint of a frame.
inline uint64_t FrameHash(const uint16_t* pixels, size_t count)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < count; ++i) {
        for (int shift : {0, 8}) {
            hash ^= static_cast<uint8_t>(pixels[i] >> shift);
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

}  // namespace glide3x
