// A replay file of --replay (recorded by this version).
#include "app/keys/replay_file.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

namespace {

// What the recorder writes for `replay`: the key events of each frame
// before its line, the ranks at the end.
std::string RecordedText(const Replay& replay)
{
    // `key` runs on through the list and never goes back, so the keys must be sorted by frame and
    // lie within the recorded frames. A key out of place would stop the inner loop for good and
    // drop itself and all keys after it.
    std::string text = ReplayHeaderText(replay, VORNA_VERSION);
    size_t key = 0;
    for (size_t frame = 1; frame <= replay.frameMs.size(); ++frame) {
        for (; key < replay.keys.size() && replay.keys[key].frame == static_cast<long>(frame); ++key)
            text += ReplayKeyLine(static_cast<long>(frame), replay.keys[key].virtualKey,
                                  replay.keys[key].type == ScriptEvent::KeyDownEvent);
        // Frames count from 1 but `frameMs` from 0, so frame 1 takes element 0.
        text += ReplayFrameLine(static_cast<long>(frame), replay.frameMs[frame - 1]);
    }
    for (const int rank : replay.ranks)
        text += ReplayRankLine(rank);
    return text;
}

// Compares just the fields that a key line carries: frame, direction and key.
bool SameKeys(const std::vector<ScriptEvent>& a, const std::vector<ScriptEvent>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].frame != b[i].frame || a[i].type != b[i].type || a[i].virtualKey != b[i].virtualKey)
            return false;
    return true;
}

}  // namespace

void fuzz_entry::replay(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReplayReading reading = ReadReplayText(text, VORNA_VERSION);
    if (reading.outcome != ReplayReading::Read) {
        FuzzRequire(!reading.error.empty(), "a refused replay says why");
        return;
    }
    const Replay& r = reading.replay;
    // Without a final newline the last line counts as cut. Keeping the text up to its last
    // newline, as "ab\n" from "ab\ncd", must give the same replay with nothing lost.
    if (text.back() != '\n') {
        const ReplayReading whole = ReadReplayText(text.substr(0, text.rfind('\n') + 1), VORNA_VERSION);
        FuzzRequire(!reading.lost.empty() && whole.outcome == ReplayReading::Read && whole.lost.empty() &&
                        whole.replay.frameMs == r.frameMs && SameKeys(whole.replay.keys, r.keys) &&
                        whole.replay.ranks == r.ranks,
                    "a recording cut in a line plays its whole lines and says the rest is lost");
    }
    // This has to hold before RecordedText() is used below, which relies on the order and range of
    // the keys.
    for (size_t i = 0; i < r.keys.size(); ++i)
        FuzzRequire(r.keys[i].frame >= 1 && r.keys[i].frame <= static_cast<long>(r.frameMs.size()) &&
                        (i == 0 || r.keys[i - 1].frame <= r.keys[i].frame),
                    "key events belong to recorded frames, in order");
    const ReplayReading again = ReadReplayText(RecordedText(r), VORNA_VERSION);
    FuzzRequire(again.outcome == ReplayReading::Read, "a replay written back reads");
    const Replay& a = again.replay;
    // Frame times are compared exactly, so the writer must print enough digits for each to read
    // back as the same number.
    FuzzRequire(a.seed == r.seed && a.resolutionIndex == r.resolutionIndex && a.effectsVolume == r.effectsVolume &&
                    a.musicVolume == r.musicVolume && a.nearCamera == r.nearCamera && a.frameMs == r.frameMs &&
                    SameKeys(a.keys, r.keys) && a.ranks == r.ranks,
                "a replay written back reads the same");
}
