// Reading a recorded stream of Glide calls (plugins/glide/glide3x/call_stream.h)
// record by record, every length checked against what the stream holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plugins/glide/glide3x/call_stream.h"

namespace glide_stream {

struct StreamCall {
    glide3x::GlideCall call = glide3x::GlideCall::kCount;
    std::vector<uint32_t> words;     // kCallWords of them
    std::span<const uint8_t> data;   // the rest of the payload
    size_t offset = 0;               // where the record starts in the stream
};

// The name of a call in messages ("grDrawTriangle").
const char* CallName(glide3x::GlideCall call);

class CallStreamReader {
public:
    // The bytes must outlive the reader.
    explicit CallStreamReader(std::span<const uint8_t> stream);

    // The next call; false at the end of the stream or at a damaged record,
    // when error() says what is wrong and where (empty at a clean end).
    bool Next(StreamCall& out);
    const std::string& error() const { return failure; }

private:
    bool Fail(size_t at, const std::string& why);
    // The data's size fits the call: whole vertices, a fog table.
    bool DataFits(const StreamCall& call);

    std::span<const uint8_t> bytes;
    size_t at = 0;
    std::string failure;
};

}  // namespace glide_stream
