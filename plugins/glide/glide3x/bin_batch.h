// A batch of drawing work: the commands in order, the pipelines they refer
// to, and the commands binned into bands of rows. Each band is drawn by one
// thread, its commands in order, so no two threads touch the same pixel and
// the picture does not depend on how the bands are shared out.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "pipeline.h"
#include "raster_band.h"

namespace glide3x {

// A triangle is recorded as its corners; each band that it touches sets it
// up itself (the same way every time), so set-up runs on the raster
// threads rather than on the caller.
struct RasterCommand {
    enum Kind { DrawTriangle, ClearBuffers } kind = DrawTriangle;
    RasterVertex corners[3];
    RowRange rows;  // rows the triangle may cover, before clipping
    const Pipeline* pipeline = nullptr;
    ClipRect clip;
    ClearRequest clear;

    // The rows the command may touch.
    RowRange Rows() const;
};

// A triangle command for the corners, or false when no pixel centre can
// lie inside (a position not finite or out of range).
bool MakeTriangleCommand(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, RasterCommand& out);

// Indices of the commands that touch each band, in command order.
class BandBins {
public:
    void Build(const std::vector<RasterCommand>& commands, int height);
    int bandCount() const { return static_cast<int>(offsets.size()) - 1; }
    const uint32_t* begin(int band) const { return indices.data() + offsets[static_cast<size_t>(band)]; }
    const uint32_t* end(int band) const { return indices.data() + offsets[static_cast<size_t>(band) + 1]; }

private:
    struct BandRange {
        int first, last;
    };
    std::vector<uint32_t> offsets{0};
    std::vector<uint32_t> indices;
    // Kept between batches so that building takes no allocation.
    std::vector<BandRange> ranges;  // each command's bands
    std::vector<uint32_t> fill;     // where each band's next index goes
};

struct RasterBatch {
    std::vector<RasterCommand> commands;
    std::deque<Pipeline> pipelines;  // stable addresses for the commands
    BandBins bins;

    bool empty() const { return commands.empty(); }
    void Clear()
    {
        commands.clear();
        pipelines.clear();
    }
};

}  // namespace glide3x
