// The parts of an arranged song rendered one at a time by the module player,
// and the levels that tell how they sit against each other: the snare's hits
// against the kick's, the lead against the parts under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/audiogen/xm_writer.h"

namespace audiogen {

// One pass of the module with only `channels` sounding, as interleaved
// stereo at `rate` (libxmp at full volume). Empty when it does not load.
std::vector<int16_t> RenderStem(const xm::Module& module, const std::vector<int>& channels, int rate);

// The frames of one pass at which a note starts on `channel` (the module
// keeps one speed and tempo throughout).
std::vector<size_t> NoteFrames(const xm::Module& module, int channel, int rate);

// How loud a drum's hits are: over the hits, the median of the loudest
// 10 ms RMS within the first 50 ms of each, in dBFS.
double HitLevelDb(const std::vector<int16_t>& stem, const std::vector<size_t>& hits, int rate);

// The whole seconds in which a stem sounds (louder than kSilentDbfs).
std::vector<bool> SoundingSeconds(const std::vector<int16_t>& stem, int rate);

// RMS level of a stem, in dBFS, over the seconds marked in `seconds`.
double LevelOverSecondsDb(const std::vector<int16_t>& stem, const std::vector<bool>& seconds, int rate);

}  // namespace audiogen
