// A recorded stream of Glide calls (GLIDE3X_RECORD), read as
// glide_stream_play reads it before replaying each call.
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"
#include "tools/glide_stream/call_stream_reader.h"

// Reads calls until the reader stops, then checks how it stopped.
void fuzz_entry::glide_stream(const uint8_t* data, size_t size)
{
    glide_stream::CallStreamReader reader(std::span<const uint8_t>(data, size));
    glide_stream::StreamCall call;
    while (reader.Next(call)) {
        FuzzRequire(call.words.size() == glide3x::kCallWords[static_cast<size_t>(call.call)],
                    "each call comes with its arguments");
        // `call.data` must be a view into the input itself, not a copy; an empty one is let
        // through first, as its pointer need not point there.
        FuzzRequire(call.data.empty() || (call.data.data() >= data && call.data.data() + call.data.size() <= data + size),
                    "a call's data lies inside the stream");
    }
    // rfind with position 0 tests only whether the error begins with this text.
    FuzzRequire(reader.error().empty() || reader.error().rfind("at byte ", 0) == 0, "a damaged stream says where");
    FuzzRequire(!reader.Next(call), "nothing is read after the end or the damage");
}
