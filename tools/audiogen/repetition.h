// How much of a piece repeats itself note for note: the share of the bars of
// one pass whose notes (row and pitch, on the given channels) are those of a
// bar heard earlier in the pass.
#pragma once

#include <vector>

#include "tools/audiogen/xm_writer.h"

namespace audiogen {

constexpr int kRowsPerBar = 16;

double RepeatedBarShare(const xm::Module& module, const std::vector<int>& channels);

}  // namespace audiogen
