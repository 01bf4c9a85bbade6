// Recording the Glide calls into a stream (call_stream.h): with
// GLIDE3X_RECORD=FILE at grGlideInit every call that changes what the board
// draws is written to FILE, until grGlideShutdown. GLIDE3X_RECORD_FRAMES
// (for example "10,150-152") keeps the drawing of those frames only,
// counted from 1 at the first swap; the state and the textures of every
// frame are kept, so that the frames kept draw as they did. Each kept swap
// carries the hash of the picture the board drew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "call_stream.h"
#include "glide.h"

namespace glide3x::record {

extern bool recording;

void Start();
void Stop();

void WriteCall(GlideCall call, std::initializer_list<uint32_t> words, const void* data, size_t bytes);
void WriteVertices(GlideCall call, std::initializer_list<const void*> vertices);
void WriteSwap(FxU32 interval);
void WriteTextureDownload(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd, const GrTexInfo& info);

// The hooks of the entry points: nothing but a test while nothing records.
inline void Call(GlideCall call, std::initializer_list<uint32_t> words, const void* data = nullptr, size_t bytes = 0)
{
    if (recording)
        WriteCall(call, words, data, bytes);
}

inline void Vertices(GlideCall call, std::initializer_list<const void*> vertices)
{
    if (recording)
        WriteVertices(call, vertices);
}

}  // namespace glide3x::record
