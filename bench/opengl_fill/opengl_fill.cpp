// Fill rate of the OpenGL plug-in at 1024 x 768, three cases:
//
// - frame: a typical frame (a sky box behind everything, the ground, the
//   board's textured triangles in front, a translucent water layer and a
//   screen-space text panel, each pixel drawn about four times); frames/s
//   and Mpixels/s.
// - bilinear: the quads of bench/glide_fill, 16 screen-filling slanted
//   perspective quads a frame, each nearer than the one before, with a
//   mipmapped bilinear texture; Mpixels/s.
// - small-quads: the whole screen in 4 x 4-pixel quads, two layers a frame,
//   as bench/glide_fill draws them; Mtriangles/s.
//
//   opengl_fill [frames]      (SDL_VIDEODRIVER=offscreen or an X display)
//
// On Mesa's llvmpipe, LP_NUM_THREADS sets the rasterizer's threads. The
// bilinear and small-quads lines read "CASE THREADS threads VALUE UNIT", as
// bench/glide_fill's do (bench/fill_compare.sh reads both).
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/fill_scene.h"
#include "app/plugin/renderer_plugin.h"
#include "plugins/common/mip_file.h"

namespace {

using fill_scene::kHeight;
using fill_scene::kWidth;

// A 256 x 256 texture of coloured checks (never black), with a 256 x 128
// sky side and a font.
MipImage Checks(int width, int height, int seed)
{
    MipImage image;
    image.levels = 1;
    image.width = width;
    image.height = height;
    image.texels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool on = ((x / 16) + (y / 16)) % 2 == 0;
            image.texels[static_cast<size_t>(y) * width + x] =
                PackArgb1555(1, on ? 200 : 64 + seed * 30, 120, on ? 64 : 200);
        }
    return image;
}

bool LoadFixture(int slot, const std::string& gamePath, const MipImage& image)
{
    if (!WriteMipFile(gamePath.c_str(), image))
        return false;
    std::vector<char> path(gamePath.begin(), gamePath.end());
    path.push_back('\0');
    return gfx.GFXLoadTexture(slot, path.data());
}

// A screen-filling band of triangles at depth q with texture coordinates
// repeating every 256 pixels (premultiplied by q).
void DrawLayer(float y0, float y1, float q, float alpha, int columns)
{
    const float step = static_cast<float>(kWidth) / columns;
    for (int c = 0; c < columns; ++c) {
        const float x0 = c * step;
        const float x1 = x0 + step;
        GfxVertex a{x0, y0, q, 255, 255, 255, alpha, x0 * q, y0 * q};
        GfxVertex b{x1, y0, q, 255, 255, 255, alpha, x1 * q, y0 * q};
        GfxVertex d{x1, y1, q, 255, 255, 255, alpha, x1 * q, y1 * q};
        GfxVertex e{x0, y1, q, 255, 255, 255, alpha, x0 * q, y1 * q};
        GfxVertex t1[3] = {a, b, d};
        GfxVertex t2[3] = {a, d, e};
        gfx.GFXDrawPolygon(t1, 3);
        gfx.GFXDrawPolygon(t2, 3);
    }
}

// One frame; returns the pixels it covered (before depth rejection).
double DrawFrame()
{
    gfx.GFXClearBuffer();
    double pixels = 0;
    gfx.GFXUseTexStyle(16);  // sky side: far, the whole screen
    DrawLayer(0, kHeight, 0.0005f, 255, 8);
    pixels += kWidth * kHeight;
    gfx.GFXUseTexStyle(2);  // ground: the lower two thirds
    DrawLayer(0, kHeight * 2 / 3.0f, 0.002f, 255, 16);
    pixels += kWidth * kHeight * 2 / 3.0;
    gfx.GFXUseTexStyle(9);  // the board, nearer, in front of most of it
    DrawLayer(kHeight / 8.0f, kHeight * 7 / 8.0f, 0.01f, 255, 32);
    pixels += kWidth * kHeight * 3 / 4.0;
    gfx.GFXUseTexStyle(20);  // translucent water over the lower half
    DrawLayer(0, kHeight / 2.0f, 0.012f, 128, 16);
    pixels += kWidth * kHeight / 2.0;
    gfx.GFXWBufferOff();  // a text panel in screen space
    gfx.GFXUseTexStyle(0);
    GfxVertex panel[4] = {{200, 200, 0, 255, 255, 255, 255, 0, 0},
                          {824, 200, 0, 255, 255, 255, 255, 256, 0},
                          {824, 568, 0, 255, 255, 255, 255, 256, 128},
                          {200, 568, 0, 255, 255, 255, 255, 0, 128}};
    gfx.GFXDrawPolygon(panel, -4);
    pixels += 624.0 * 368.0;
    gfx.GFXWBufferOn();
    gfx.GFXSwapBuffer();
    glFinish();  // the frame is really drawn before the clock reads it
    return pixels;
}

// The quads of bench/glide_fill: from (x0, y0) to (x1, y1), q qNear at the
// top and qFar at the bottom, the texture repeating every 512 pixels.
void DrawQuad(float x0, float y0, float x1, float y1, float qNear, float qFar)
{
    GfxVertex v[4] = {{x0, y0, qNear, 255, 200, 160, 255, x0 / 2, y0 / 2},
                      {x1, y0, qNear, 160, 255, 200, 255, x1 / 2, y0 / 2},
                      {x1, y1, qFar, 200, 160, 255, 255, x1 / 2, y1 / 2},
                      {x0, y1, qFar, 255, 255, 255, 255, x0 / 2, y1 / 2}};
    for (GfxVertex& p : v) {
        p.u *= p.q;
        p.v *= p.q;
    }
    gfx.GFXDrawPolygon(v, 4);
}

double LargeQuadFrame()
{
    gfx.GFXClearBuffer();
    gfx.GFXUseTexStyle(9);
    const double pixels = fill_scene::DrawLargeQuads(DrawQuad);
    gfx.GFXSwapBuffer();
    glFinish();
    return pixels;
}

double SmallQuadFrame()
{
    gfx.GFXClearBuffer();
    gfx.GFXUseTexStyle(9);
    const double triangles = fill_scene::DrawSmallQuads(DrawQuad);
    gfx.GFXSwapBuffer();
    glFinish();
    return triangles;
}

// Millions of what `frame` returns per second over `frames` frames, after
// one to warm up.
double Measure(int frames, double (*frame)())
{
    frame();
    double count = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        count += frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return count / seconds / 1e6;
}

// The rasterizer's threads as LP_NUM_THREADS sets them; 0 when it is not set
// (llvmpipe then takes one a CPU).
int RasterThreads()
{
    const char* text = std::getenv("LP_NUM_THREADS");
    return text ? std::atoi(text) : 0;
}

void PrintCases(int frames)
{
    const int threads = RasterThreads();
    const std::string count = threads ? std::to_string(threads) : "all";
    std::printf("%-14s %3s threads %9.2f Mpixels/s\n", "bilinear", count.c_str(), Measure(frames, LargeQuadFrame));
    std::printf("%-14s %3s threads %9.2f Mtriangles/s\n", "small-quads", count.c_str(),
                Measure(std::max(1, frames / 8), SmallQuadFrame));
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
    if (argc > 2 || frames < 1) {
        std::fprintf(stderr, "usage: opengl_fill [FRAMES]  (FRAMES: 1 or more, 120 unless given)\n");
        return 2;
    }
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "opengl_fill: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("Vorna", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    std::string error;
    if (!window || !LoadRendererPlugin(std::string(VORNA_BUILD_DIR) + "/vornaogl.so", error)) {
        std::fprintf(stderr, "opengl_fill: %s\n", window ? error.c_str() : SDL_GetError());
        return 1;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vorna-opengl-fill";
    std::filesystem::create_directories(dir);
    const std::string base = dir.string() + "/";
    bool ok = gfx.GFXInitialize() && gfx.GFXOpenWindow(2, window, true) && gfx.GFXInitTexture(38, 40);
    ok = ok && LoadFixture(0, base + "font.mip", Checks(256, 128, 0)) &&
         LoadFixture(1, base + "water.mip", Checks(256, 256, 1)) &&
         LoadFixture(2, base + "floor.mip", Checks(256, 256, 2)) &&
         LoadFixture(9, base + "checker.mip", Checks(256, 256, 3)) &&
         LoadFixture(16, base + "sky2.mip", Checks(256, 128, 4));
    std::filesystem::remove_all(dir);
    if (!ok) {
        std::fprintf(stderr, "opengl_fill: the plug-in did not start\n");
        return 1;
    }
    for (int s : {0, 2, 9, 16})
        gfx.GFXSetTexStyle(s, s, 5);
    gfx.GFXSetTexStyle(20, 1, 6);
    gfx.GFXSetClearColor(0x405060);

    DrawFrame();  // warm-up: first use of every state
    double pixels = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        pixels += DrawFrame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("OpenGL plug-in, %dx%d, %s, %d frames in %.3f s\n", kWidth, kHeight, SDL_GetCurrentVideoDriver(),
                frames, seconds);
    std::printf("  %.1f frames per second\n", frames / seconds);
    std::printf("  %.1f Mpixels per second (%.2f Mpixels drawn per frame)\n", pixels / seconds / 1e6,
                pixels / frames / 1e6);
    PrintCases(frames);
    gfx.GFXShutdown();
    UnloadRendererPlugin();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
