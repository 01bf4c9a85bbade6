/*
 * Records triangles as commands, sorts a batch's commands into bands of rows, and draws one band
 * at a time. MakeTriangleCommand sets only kind, corners and rows, so pipeline and clip have to be
 * filled in before Execute. Build must run after the last command is added and before DrawBand,
 * because the bins hold indices into the command vector.
 */
#include "raster_batch.h"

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

void Execute(const RasterCommand& command, Framebuffer& fb, RowRange rows)
{
    if (command.kind == RasterCommand::ClearBuffers) {
        ClearRect(command.clear, fb, rows);
        return;
    }
    Triangle triangle;
    if (SetUpTriangle(command.corners[0], command.corners[1], command.corners[2], triangle))
        RasterizeTriangle(triangle, *command.pipeline, command.clip, fb, rows);
}

namespace {

// The bands [first, last) a command's rows fall in; empty when none.
void BandsOf(const RasterCommand& command, int bandCount, int& first, int& last)
{
    const RowRange rows = command.Rows();
    first = std::max(rows.begin, 0) / kBandRows;
    // Rows [5, 17) give first 0 and last 16 / 8 + 1 = 3, so bands 0, 1 and 2.
    last = rows.end <= rows.begin ? first : std::min(bandCount, (rows.end - 1) / kBandRows + 1);
}

}  // namespace

void BandBins::Build(const std::vector<RasterCommand>& commands, int height)
{
    const int bandCount = (height + kBandRows - 1) / kBandRows;
    offsets.assign(static_cast<size_t>(bandCount) + 1, 0);
    for (const RasterCommand& c : commands) {
        int first, last;
        BandsOf(c, bandCount, first, last);
        // Counts go one slot ahead, so the running sum leaves each band's start in its own slot:
        // counts 2, 0, 3 become offsets 0, 2, 2, 5.
        for (int band = first; band < last; ++band)
            ++offsets[static_cast<size_t>(band) + 1];
    }
    for (size_t i = 1; i < offsets.size(); ++i)
        offsets[i] += offsets[i - 1];
    indices.resize(offsets.back());
    // Write positions, advanced separately so that offsets keeps the band starts.
    std::vector<uint32_t> fill(offsets.begin(), offsets.end() - 1);
    for (size_t i = 0; i < commands.size(); ++i) {
        int first, last;
        BandsOf(commands[i], bandCount, first, last);
        for (int band = first; band < last; ++band)
            indices[fill[static_cast<size_t>(band)]++] = static_cast<uint32_t>(i);
    }
}

void RasterBatch::DrawBand(int band, Framebuffer& fb) const
{
    // The last band can reach past the picture's height; the commands' clip and clear rectangles
    // keep drawing inside it.
    const RowRange rows{band * kBandRows, (band + 1) * kBandRows};
    for (const uint32_t* i = bins.begin(band); i != bins.end(band); ++i)
        Execute(commands[*i], fb, rows);
}

}  // namespace glide3x
