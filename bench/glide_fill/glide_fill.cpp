// Fill rate of the Glide-3 layer, rendering into memory at 1024 x 768:
//
// - bilinear, point-sampled: large screen-filling quads, depth-tested with
//   writes, Gouraud-shaded, perspective correct; each quad lies a little
//   nearer than the one before, so every pixel passes the depth test and is
//   written. Mpixels/s.
// - small-quads: the whole screen in 4 x 4-pixel bilinear quads (two
//   triangles each, like the game's balls and discs), layer over layer.
//   Mtriangles/s.
//
//   glide_fill [--seconds S] [--threads 1,2,4,...] [--cases bilinear,point-sampled,small-quads]
//
// Threads count all that draw, the caller's included; the default runs 1, 2,
// 4, ... up to this process's CPUs. Every result line reads
// "CASE THREADS threads VALUE UNIT" (bench/fill_compare.sh reads them).
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "../common/fill_scene.h"
#include "glide.h"

namespace {

struct Vertex {
    float x, y, q, r, g, b, a, s, t;
};

using fill_scene::kHeight;
using fill_scene::kWidth;

std::vector<uint16_t> MakeTexture(int side, int levels)
{
    std::vector<uint16_t> texels;
    for (int level = 0; level < levels; ++level) {
        const int n = side >> level;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const int r = (x * 31) / n, g = (y * 31) / n, b = ((x ^ y) & 8) ? 31 : 8;
                texels.push_back(static_cast<uint16_t>(0x8000 | (r << 10) | (g << 5) | b));
            }
    }
    return texels;
}

void SetUp(std::vector<uint16_t>& texels)
{
    grGlideInit();
    grSstSelect(0);
    if (!grSstWinOpen(nullptr, GR_RESOLUTION_1024x768, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB, GR_ORIGIN_LOWER_LEFT,
                      2, 1)) {
        std::fprintf(stderr, "glide_fill: cannot open the board\n");
        std::exit(1);
    }
    grVertexLayout(GR_PARAM_XY, 0, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_Q, 8, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_RGB, 12, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_A, 24, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_ST0, 28, GR_PARAM_ENABLE);
    grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
    grDepthBufferFunction(GR_CMP_LESS);
    grDepthMask(FXTRUE);
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_FUNCTION_LOCAL,
                 GR_COMBINE_FACTOR_NONE, FXFALSE, FXFALSE);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, FXFALSE);
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP);
    GrTexInfo info{GR_LOD_LOG2_1, GR_LOD_LOG2_256, GR_ASPECT_LOG2_1x1, GR_TEXFMT_ARGB_1555, texels.data()};
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexSource(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
}

// One quad from (x0, y0) to (x1, y1), depth qNear at the top and qFar at
// the bottom, the texture repeating every 512 pixels (premultiplied by q).
void DrawQuad(float x0, float y0, float x1, float y1, float qNear, float qFar)
{
    Vertex v[4] = {
        {x0, y0, qNear, 255, 200, 160, 255, x0 / 2, y0 / 2},
        {x1, y0, qNear, 160, 255, 200, 255, x1 / 2, y0 / 2},
        {x1, y1, qFar, 200, 160, 255, 255, x1 / 2, y1 / 2},
        {x0, y1, qFar, 255, 255, 255, 255, x0 / 2, y1 / 2},
    };
    for (Vertex& p : v) {
        p.s *= p.q;
        p.t *= p.q;
    }
    grDrawVertexArrayContiguous(GR_POLYGON, 4, v, sizeof(Vertex));
}

// One frame of large quads, slanted so that perspective correction does
// real work; returns the pixels drawn.
double LargeQuadFrame()
{
    return fill_scene::DrawLargeQuads(DrawQuad);
}

// One frame of 4 x 4 quads over the whole screen, layer over layer; returns
// the triangles drawn.
double SmallQuadFrame()
{
    return fill_scene::DrawSmallQuads(DrawQuad);
}

// Millions of what `frame` returns per second.
double Measure(double seconds, double (*frame)())
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double count = 0;
    double elapsed = 0;
    do {
        grBufferClear(0, 0, 0xFFFF);
        count += frame();
        grFinish();
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return count / elapsed / 1e6;
}

int CpuCount()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

std::vector<int> DefaultThreadCounts()
{
    const int cpus = CpuCount();
    std::vector<int> counts;
    for (int n = 1; n < cpus; n *= 2)
        counts.push_back(n);
    counts.push_back(cpus);
    return counts;
}

std::vector<std::string> SplitList(const char* text)
{
    std::vector<std::string> items;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');)
        items.push_back(item);
    return items;
}

bool ParseThreadCounts(const char* text, std::vector<int>& counts)
{
    counts.clear();
    for (const std::string& item : SplitList(text)) {
        const int n = std::atoi(item.c_str());
        if (n < 1 || n > 64)
            return false;
        counts.push_back(n);
    }
    return !counts.empty();
}

struct Options {
    double seconds = 2.0;
    std::vector<int> threads = DefaultThreadCounts();
    std::vector<std::string> cases;  // empty: every case
};

bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--seconds") && hasValue) {
            o.seconds = std::atof(argv[++i]);
            if (!(o.seconds > 0))
                return false;
        } else if (!std::strcmp(argv[i], "--threads") && hasValue) {
            if (!ParseThreadCounts(argv[++i], o.threads))
                return false;
        } else if (!std::strcmp(argv[i], "--cases") && hasValue) {
            o.cases = SplitList(argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: glide_fill [--seconds S] [--threads 1,2,4,...] [--cases NAME,...]  (threads: 1 "
                             "to 64; cases: bilinear, point-sampled, small-quads)\n");
        return 2;
    }
    std::vector<uint16_t> texels = MakeTexture(256, 9);
    SetUp(texels);
    const struct {
        const char* name;
        GrTextureFilterMode_t filter;
        double (*frame)();
        const char* unit;
    } cases[] = {{"bilinear", GR_TEXTUREFILTER_BILINEAR, LargeQuadFrame, "Mpixels/s"},
                 {"point-sampled", GR_TEXTUREFILTER_POINT_SAMPLED, LargeQuadFrame, "Mpixels/s"},
                 {"small-quads", GR_TEXTUREFILTER_BILINEAR, SmallQuadFrame, "Mtriangles/s"}};
    for (const std::string& name : o.cases)
        if (std::none_of(std::begin(cases), std::end(cases), [&](const auto& c) { return name == c.name; })) {
            std::fprintf(stderr, "glide_fill: no case '%s' (bilinear, point-sampled, small-quads)\n", name.c_str());
            return 2;
        }
    std::printf("glide_fill: software Glide layer, %dx%d, %d CPUs\n", kWidth, kHeight, CpuCount());
    for (const auto& c : cases) {
        if (!o.cases.empty() && std::find(o.cases.begin(), o.cases.end(), c.name) == o.cases.end())
            continue;
        grTexFilterMode(GR_TMU0, c.filter, c.filter);
        for (const int n : o.threads) {
            grRasterThreads(n - 1);
            std::printf("%-14s %3d threads %9.2f %s\n", c.name, n, Measure(o.seconds, c.frame), c.unit);
            std::fflush(stdout);
        }
    }
    grSstWinClose(1);
    grGlideShutdown();
    return 0;
}
