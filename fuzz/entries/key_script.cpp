// The key script of --script.
#include "app/keys/key_script.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

#include <string>

// A refusal must leave `events` empty, so no half-read script can be played. An accepted script
// may have several events in one frame, hence <= between neighbours.
void fuzz_entry::key_script(const uint8_t* data, size_t size)
{
    std::vector<ScriptEvent> events;
    std::string error;
    if (!ParseKeyScript(std::string(reinterpret_cast<const char*>(data), size), events, error)) {
        FuzzRequire(events.empty() && !error.empty(), "a refused script gives no events and says why");
        return;
    }
    // Neighbours in order from frame 1 put the whole list in order.
    for (size_t i = 0; i < events.size(); ++i) {
        FuzzRequire(events[i].frame >= 1, "events happen from frame 1");
        FuzzRequire(i == 0 || events[i - 1].frame <= events[i].frame, "events come in frame order");
    }
}
