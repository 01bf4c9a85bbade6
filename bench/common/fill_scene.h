// The quads both fill benchmarks draw, so the Glide layer and the OpenGL
// plug-in are measured on the same pixels: full-screen quads layer over
// layer, and layers of 4 x 4 quads covering the screen (the game's balls and
// discs are many such small triangles). Each benchmark brings its own
// DrawQuad(x0, y0, x1, y1, qNear, qFar).
#pragma once

namespace fill_scene {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLargeQuadsPerFrame = 16;
constexpr int kSmallSide = 4;
constexpr int kSmallLayersPerFrame = 2;
constexpr int kTrianglesPerQuad = 2;
// Depth of the farthest layer and how much nearer each next one is.
constexpr float kFarthestDepth = 10000.0f;
constexpr float kDepthStep = 0.8f;

// Draws one frame of full-screen quads; returns the pixels drawn.
template <class DrawQuad>
double DrawLargeQuads(DrawQuad drawQuad)
{
    float depth = kFarthestDepth;
    for (int i = 0; i < kLargeQuadsPerFrame; ++i, depth *= kDepthStep)
        drawQuad(0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight), 1.0f / depth,
                 1.0f / (depth * 1.5f));
    return static_cast<double>(kLargeQuadsPerFrame) * kWidth * kHeight;
}

// Draws one frame of small quads over the whole screen; returns the
// triangles drawn.
template <class DrawQuad>
double DrawSmallQuads(DrawQuad drawQuad)
{
    float depth = kFarthestDepth;
    for (int layer = 0; layer < kSmallLayersPerFrame; ++layer, depth *= kDepthStep) {
        const float q = 1.0f / depth;
        for (int y = 0; y < kHeight; y += kSmallSide)
            for (int x = 0; x < kWidth; x += kSmallSide)
                drawQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kSmallSide),
                         static_cast<float>(y + kSmallSide), q, q);
    }
    return static_cast<double>(kSmallLayersPerFrame) * (kWidth / kSmallSide) * (kHeight / kSmallSide) *
           kTrianglesPerQuad;
}

}  // namespace fill_scene
