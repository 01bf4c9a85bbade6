// The board: render state set by the API calls, the buffers, the texture
// units, and the queue of drawing work that the raster threads carry out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "glide.h"
#include "pipeline.h"
#include "plugins/common/frame_pacer.h"
#include "raster_band.h"
#include "raster_threads.h"
#include "texture_unit.h"

namespace glide3x {

class Presenter;

struct VertexLayout {
    int xy = -1, q = -1, rgb = -1, a = -1, st0 = -1, st1 = -1;  // byte offsets, -1 when off
};

struct CombineSetting {
    GrCombineFunction_t function = GR_COMBINE_FUNCTION_LOCAL;
    GrCombineFactor_t factor = GR_COMBINE_FACTOR_NONE;
    GrCombineLocal_t local = GR_COMBINE_LOCAL_ITERATED;
    GrCombineOther_t other = GR_COMBINE_OTHER_CONSTANT;
    bool invert = false;
};

struct RenderState {
    VertexLayout layout;
    CombineSetting colourCombine;
    CombineSetting alphaCombine;
    GrAlphaBlendFnc_t srcFactor = GR_BLEND_ONE;
    GrAlphaBlendFnc_t dstFactor = GR_BLEND_ZERO;
    GrColor_t constantColour = 0xFFFFFFFFu;
    GrDepthBufferMode_t depthMode = GR_DEPTHBUFFER_DISABLE;
    GrCmpFnc_t depthFunction = GR_CMP_LESS;
    bool depthMask = true;
    GrFogMode_t fogMode = GR_FOG_DISABLE;
    GrColor_t fogColour = 0;
    std::shared_ptr<const FogLut> fogLut;
    bool chromaKey = false;
    GrColor_t chromaValue = 0;
    ClipRect clip;
};

class Board {
public:
    Board();
    ~Board();

    bool initialized = false;
    int selected = 0;
    int screenScale = 1;  // the next board's size: its resolution's times this

    // Context.
    bool Open(void* window, int width, int height, GrOriginLocation_t origin);
    void Close();
    bool isOpen() const { return open; }
    GrOriginLocation_t origin = GR_ORIGIN_LOWER_LEFT;
    bool passThrough = true;

    RenderState state;
    TextureUnit units[kTmuCount];
    void StateChanged() { pipelineDirty = true; }

    // Drawing: recorded into a batch that the raster threads draw while the
    // next one is recorded; Flush returns when everything is drawn.
    void DrawTriangle(const unsigned char* a, const unsigned char* b, const unsigned char* c);
    void DrawLine(const unsigned char* a, const unsigned char* b);
    void Clear(uint16_t colour, uint16_t depth);
    // The frame becomes the front buffer; it is shown at once or, by
    // default, at the next swap while the raster threads draw that one.
    // The swap hands the frame's last batch to the raster threads and
    // returns without waiting for it; the next batch waits. Into the
    // window's surface, the raster threads widen the frame after drawing
    // it, and the next swap only puts it on the window.
    // With an interval the swap then waits for that many retraces.
    void Swap(FxU32 interval = 0);
    void SetRetraceRate(int perSecond) { retrace.SetRate(perSecond); }
    void Flush();
    // Flush, and show the swapped frame still waiting to be shown.
    void Finish();

    // Read back after every queued command is done.
    bool Read(GrBuffer_t buffer, int x, int y, int width, int height, int strideBytes, void* dst);

    void SetThreadCount(int count);

    const Framebuffer& framebuffer() const { return fb; }

private:
    RasterVertex Fetch(const unsigned char* vertex, int coordinateSet) const;
    const Pipeline& CurrentPipeline();
    // With the current pipeline, or one taken from the recording batch since
    // the last command was recorded (recording may hand the batch over).
    void Submit(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
    void Submit(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const Pipeline& pipeline);
    void Record(const RasterCommand& command);
    // Hands the recorded batch to the raster threads and starts a new one.
    // With `widen`, the batch is the frame's last: it is handed over even
    // when empty, and the threads widen each of its bands into the window's
    // surface once drawn, after the frame swapped before is put there.
    void Dispatch(bool widen = false);
    RasterBatch& recording() { return batches[recordingIndex]; }
    // Shows the front buffer if a swap left it waiting to be shown, once
    // it is drawn (and widened).
    void ShowWaitingFrame();
    // Returns when no batch in flight draws into the front buffer.
    void WaitForFront();

    bool open = false;
    Framebuffer fb;
    std::unique_ptr<Presenter> presenter;
    bool presentAtNextSwap = true;
    // The front buffer is a swapped frame not shown yet: nothing may draw
    // into it until it is.
    bool frameWaiting = false;
    // The raster threads may still be widening the frame they draw last.
    bool widening = false;
    // What the threads do after each band of a frame they widen.
    RasterThreads::BandRows widenBand;
    bool pipelineDirty = true;
    // One batch recorded while the other one may be drawn.
    RasterBatch batches[2];
    int recordingIndex = 0;
    RasterThreads threads;
    // The colour buffer the batch handed over last draws into.
    int drawnInto = 1;
    FramePacer retrace;
};

Board& TheBoard();

}  // namespace glide3x
