// Fill rate of the Glide-3 layer for large textured triangles: bilinear or
// point-sampled, depth-tested with writes, Gouraud-shaded, perspective
// correct. Each screen-filling quad lies a little nearer than the one
// before, so every pixel passes the depth test and is written.
//
//   glide_fill [seconds per measurement]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "glide.h"

namespace {

struct Vertex {
    float x, y, q, r, g, b, a, s, t;
};

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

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

// One quad over the whole screen at depth about `depth`, slanted so that
// perspective correction does real work.
void DrawQuad(float depth)
{
    const float qNear = 1.0f / depth, qFar = 1.0f / (depth * 1.5f);
    Vertex v[4] = {
        {0, 0, qNear, 255, 200, 160, 255, 0, 0},
        {kWidth, 0, qNear, 160, 255, 200, 255, 512, 0},
        {kWidth, kHeight, qFar, 200, 160, 255, 255, 512, 384},
        {0, kHeight, qFar, 255, 255, 255, 255, 0, 384},
    };
    for (Vertex& p : v) {
        p.s *= p.q;
        p.t *= p.q;
    }
    grDrawVertexArrayContiguous(GR_POLYGON, 4, v, sizeof(Vertex));
}

double Measure(double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long quads = 0;
    double elapsed = 0;
    do {
        grBufferClear(0, 0, 0xFFFF);
        float depth = 10000.0f;
        for (int i = 0; i < 16; ++i, depth *= 0.8f, ++quads)
            DrawQuad(depth);
        grFinish();
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return static_cast<double>(quads) * kWidth * kHeight / elapsed / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    std::vector<uint16_t> texels = MakeTexture(256, 9);
    SetUp(texels);
    const struct {
        const char* name;
        GrTextureFilterMode_t filter;
    } filters[] = {{"bilinear", GR_TEXTUREFILTER_BILINEAR}, {"point-sampled", GR_TEXTUREFILTER_POINT_SAMPLED}};
    const int threaded = 3;
    for (const auto& f : filters) {
        grTexFilterMode(GR_TMU0, f.filter, f.filter);
        grRasterThreads(0);
        std::printf("%-14s 1 thread : %7.1f Mpixels/s\n", f.name, Measure(seconds));
        grRasterThreads(threaded);
        std::printf("%-14s %d threads: %7.1f Mpixels/s\n", f.name, threaded + 1, Measure(seconds));
    }
    grSstWinClose(1);
    grGlideShutdown();
    return 0;
}
