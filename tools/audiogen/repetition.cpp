/*
 * Walks one pass of the module in play order, cuts each pattern into bars of kRowsPerBar rows, and
 * counts the bars whose notes are already in the set of bars heard so far.
 */
#include "tools/audiogen/repetition.h"

#include <algorithm>
#include <set>
#include <utility>

namespace audiogen {

double RepeatedBarShare(const xm::Module& module, const std::vector<int>& channels) {
    using Bar = std::vector<std::pair<int, int>>;  // (row, note), in order
    std::set<Bar> heard;
    int bars = 0, repeats = 0;
    for (const uint8_t order : module.orders) {
        const xm::Pattern& pattern = module.patterns.at(order);
        for (int start = 0; start + kRowsPerBar <= pattern.rows; start += kRowsPerBar) {
            Bar bar;
            for (int row = start; row < start + kRowsPerBar; ++row)
                for (const int channel : channels) {
                    if (pattern.cells.empty()) continue;
                    const xm::Cell& c = pattern.cells[static_cast<size_t>(row) * module.channels + channel];
                    if (c.note != xm::kNoNote && c.note != xm::kKeyOff) bar.emplace_back(row - start, c.note);
                }
            // Sorting by row and then pitch lets a chord match even when its notes swap channels.
            std::sort(bar.begin(), bar.end());
            ++bars;
            // Silent bars match each other too; bars A A B A give 2 / 4 = 0.5.
            if (!heard.insert(bar).second) ++repeats;
        }
    }
    return bars > 0 ? static_cast<double>(repeats) / bars : 0.0;
}

}  // namespace audiogen
