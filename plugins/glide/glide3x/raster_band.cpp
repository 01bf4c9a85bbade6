/*
 * Carries out a band's commands in the order its bin lists them, since later commands draw over
 * earlier ones. Clears are cut to the band's rows here, while triangles are set up whole and
 * passed on with the same row range. Bands cover separate rows, which lets several threads work on
 * one target at once.
 */
#include "raster_band.h"

#include <algorithm>
#include <cstddef>

#include "bin_batch.h"
#include "span_kernels.h"
#include "span_setup.h"

namespace glide3x {

uint16_t PackPixel(int r, int g, int b)
{
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void ClearRect(const ClearRequest& request, const RasterTarget& target, RowRange rows)
{
    const ClipRect& r = request.rect;
    const int rowEnd = std::min(r.y1, rows.end);
    // The rectangle is cut to the band: a clear of rows 10 to 19 reaching band 2 (rows 16 to 23)
    // fills 16 to 19. Without overlap the loop does not run.
    for (int row = std::max(r.y0, rows.begin); row < rowEnd; ++row) {
        const size_t offset = static_cast<size_t>(row) * static_cast<size_t>(target.width);
        std::fill(target.color + offset + r.x0, target.color + offset + r.x1, request.color);
        std::fill(target.depth + offset + r.x0, target.depth + offset + r.x1, request.depth);
    }
}

void DrawBand(const RasterBatch& batch, int band, const RasterTarget& target)
{
    const RowRange rows{band * kBandRows, (band + 1) * kBandRows};
    // Runs of commands share a pipeline: its kernels are chosen once a run.
    const Pipeline* chosenFor = nullptr;
    KernelChoice shade{};
    for (const uint32_t* i = batch.bins.begin(band); i != batch.bins.end(band); ++i) {
        const RasterCommand& command = batch.commands[*i];
        if (command.kind == RasterCommand::ClearBuffers) {
            ClearRect(command.clear, target, rows);
            continue;
        }
        // Pipelines are compared by address, and a clear in between leaves the choice standing.
        if (command.pipeline != chosenFor) {
            shade = ChooseSpanKernels(*command.pipeline);
            chosenFor = command.pipeline;
        }
        Triangle triangle;
        if (SetUpTriangle(command.corners[0], command.corners[1], command.corners[2], triangle))
            RasterizeTriangle(triangle, *command.pipeline, shade, command.clip, target, rows);
    }
}

}  // namespace glide3x
