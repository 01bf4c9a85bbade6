/*
 * Turns a texture's sides and level count into Glide's log2 terms, refusing shapes that Glide
 * cannot take.
 */
#include "plugins/glide/texture_description.h"

#include <algorithm>

namespace {

// log2 of a power of two from 1 to 256; -1 otherwise.
int SideLog2(int side)
{
    for (int lod = GR_LOD_LOG2_1; lod <= GR_LOD_LOG2_256; ++lod)
        if (side == (1 << lod))
            return lod;
    return -1;
}

}  // namespace

bool DescribeTexture(int width, int height, int levels, GrTexInfo& info)
{
    const int wLog = SideLog2(width), hLog = SideLog2(height);
    if (wLog < 0 || hLog < 0)
        return false;
    const int aspect = wLog - hLog;  // log2(width / height)
    if (aspect < GR_ASPECT_LOG2_1x8 || aspect > GR_ASPECT_LOG2_8x1)
        return false;
    info.aspectRatioLog2 = aspect;
    info.largeLodLog2 = std::max(wLog, hLog);
    // A 64 x 16 texture with 4 levels has logs 6 and 4, aspect 2, and levels from 6 down to 3. A
    // count below 1 is taken as 1, and surplus levels stop at side 1.
    info.smallLodLog2 = std::max(0, info.largeLodLog2 - (std::max(levels, 1) - 1));
    info.format = GR_TEXFMT_ARGB_1555;
    return true;
}
