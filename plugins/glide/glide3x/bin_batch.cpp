/*
 * Bins a batch's commands into bands of rows by a counting sort: one pass counts each band's
 * commands, a second writes their indices into one shared array. A command that spans several
 * bands is listed in each.
 */
#include "bin_batch.h"

#include <algorithm>


namespace glide3x {

RowRange RasterCommand::Rows() const
{
    if (kind == ClearBuffers)
        return {clear.rect.y0, clear.rect.y1};
    return {std::max(rows.begin, clip.y0), std::min(rows.end, clip.y1)};
}

bool MakeTriangleCommand(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, RasterCommand& out)
{
    if (!TriangleRows(a, b, c, out.rows))
        return false;
    out.kind = RasterCommand::DrawTriangle;
    out.corners[0] = a;
    out.corners[1] = b;
    out.corners[2] = c;
    return true;
}

namespace {

// The bands [first, last) a command's rows fall in; empty when none.
void BandsOf(const RasterCommand& command, int bandCount, int& first, int& last)
{
    const RowRange rows = command.Rows();
    first = std::max(rows.begin, 0) / kBandRows;
    // rows.end is exclusive, so a command ending exactly on a band edge stays out of the next
    // band.
    last = rows.end <= rows.begin ? first : std::min(bandCount, (rows.end - 1) / kBandRows + 1);
}

}  // namespace

void BandBins::Build(const std::vector<RasterCommand>& commands, int height)
{
    const int bandCount = (height + kBandRows - 1) / kBandRows;
    offsets.assign(static_cast<size_t>(bandCount) + 1, 0);
    ranges.resize(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        BandRange& range = ranges[i];
        BandsOf(commands[i], bandCount, range.first, range.last);
        for (int band = range.first; band < range.last; ++band)
            ++offsets[static_cast<size_t>(band) + 1];
    }
    // Counts sit one slot up, so this sum turns counts 2, 0, 3 into offsets 0, 2, 2, 5: each
    // band's start, then the total.
    for (size_t i = 1; i < offsets.size(); ++i)
        offsets[i] += offsets[i - 1];
    indices.resize(offsets.back());
    fill.assign(offsets.begin(), offsets.end() - 1);
    // Going through the commands in order keeps each band's indices ascending, so later commands
    // draw over earlier ones.
    for (size_t i = 0; i < commands.size(); ++i)
        for (int band = ranges[i].first; band < ranges[i].last; ++band)
            indices[fill[static_cast<size_t>(band)]++] = static_cast<uint32_t>(i);
}

}  // namespace glide3x
