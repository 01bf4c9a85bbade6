#include "board.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "setup_pipeline.h"
#include "presenter.h"
#include "span_kernels.h"

namespace glide3x {

namespace {

constexpr int kStartRetraceRate = 60;
// Swaps wait for no more retraces than this.
constexpr FxU32 kLongestSwapInterval = 4;

// Commands per batch: the threads start on a batch this long while the
// caller records the next one. Long enough that even a batch of small
// triangles spreads over many bands, so many threads share it.
constexpr size_t kBatchLimit = 16384;
constexpr int kMaxHelpers = 256;

float ReadFloat(const unsigned char* vertex, int offset, float fallback)
{
    if (offset < 0)
        return fallback;
    float v;
    std::memcpy(&v, vertex + offset, sizeof v);
    return v;
}

}  // namespace

Board& TheBoard()
{
    static Board board;
    return board;
}

Board::Board() : widenBand([this](int first, int end) { presenter->WidenBufferRows(first, end); })
{
    retrace.SetRate(kStartRetraceRate);
}
Board::~Board() { Close(); }

bool Board::Open(void* window, int width, int height, GrOriginLocation_t originLocation)
{
    Close();
    fb.width = width;
    fb.height = height;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    fb.color[0].assign(pixels, 0);
    fb.color[1].assign(pixels, 0);
    fb.depth.assign(pixels, 0xFFFF);
    fb.back = 1;
    origin = originLocation;
    // A new context starts from the board's start state.
    state = RenderState{};
    state.clip = ClipRect{0, 0, width, height};
    for (TextureUnit& unit : units)
        unit.Reset();
    passThrough = true;
    presenter.reset(Presenter::Create(static_cast<SDL_Window*>(window), width, height));
    presentAtNextSwap = Presenter::PresentsAtNextSwap();
    frameWaiting = false;
    widening = false;
    threads.Resize(DefaultRasterHelpers());
    SelectKernelSet();
    pipelineDirty = true;
    open = true;
    return true;
}

void Board::Close()
{
    if (!open)
        return;
    Finish();
    threads.Resize(0);
    presenter.reset();
    for (RasterBatch& batch : batches)
        batch.Clear();
    fb = Framebuffer{};
    open = false;
}

void Board::SetThreadCount(int count)
{
    Flush();
    threads.Resize(std::clamp(count, 0, kMaxHelpers));
}

RasterVertex Board::Fetch(const unsigned char* v, int coordinateSet) const
{
    const VertexLayout& l = state.layout;
    RasterVertex out;
    out.x = ReadFloat(v, l.xy, 0.0f);
    out.y = ReadFloat(v, l.xy >= 0 ? l.xy + 4 : -1, 0.0f);
    out.q = ReadFloat(v, l.q, 1.0f);
    out.r = ReadFloat(v, l.rgb, 0.0f);
    out.g = ReadFloat(v, l.rgb >= 0 ? l.rgb + 4 : -1, 0.0f);
    out.b = ReadFloat(v, l.rgb >= 0 ? l.rgb + 8 : -1, 0.0f);
    out.a = ReadFloat(v, l.a, 255.0f);
    const int st = coordinateSet == 1 ? l.st1 : l.st0;
    out.s = ReadFloat(v, st, 0.0f);
    out.t = ReadFloat(v, st >= 0 ? st + 4 : -1, 0.0f);
    return out;
}

const Pipeline& Board::CurrentPipeline()
{
    std::deque<Pipeline>& pipelines = recording().pipelines;
    if (pipelineDirty || pipelines.empty()) {
        pipelines.push_back(BuildPipeline(state, units));
        pipelineDirty = false;
    }
    return pipelines.back();
}

void Board::Submit(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c)
{
    Submit(a, b, c, CurrentPipeline());
}

void Board::Submit(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const Pipeline& pipeline)
{
    RasterCommand command;
    if (!MakeTriangleCommand(a, b, c, command))
        return;
    command.pipeline = &pipeline;
    command.clip = state.clip;
    Record(command);
}

void Board::Record(const RasterCommand& command)
{
    recording().commands.push_back(command);
    if (recording().commands.size() >= kBatchLimit)
        Dispatch();
}

void Board::DrawTriangle(const unsigned char* a, const unsigned char* b, const unsigned char* c)
{
    if (!open || !a || !b || !c)
        return;
    // One command: the pipeline stays the recording batch's until it is recorded.
    const Pipeline& pipeline = CurrentPipeline();
    const int set = pipeline.texCoordSet;
    Submit(Fetch(a, set), Fetch(b, set), Fetch(c, set), pipeline);
}

void Board::DrawLine(const unsigned char* a, const unsigned char* b)
{
    if (!open || !a || !b)
        return;
    // A line is a quad one pixel across its minor axis: it covers one pixel
    // centre per column (or row) from a up to, not including, b.
    const int set = CurrentPipeline().texCoordSet;
    const RasterVertex va = Fetch(a, set), vb = Fetch(b, set);
    const float dx = vb.x - va.x, dy = vb.y - va.y;
    if (!(dx != 0.0f || dy != 0.0f))
        return;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float ox = xMajor ? 0.0f : 0.5f, oy = xMajor ? 0.5f : 0.0f;
    RasterVertex a0 = va, a1 = va, b0 = vb, b1 = vb;
    a0.x -= ox, a0.y -= oy, a1.x += ox, a1.y += oy;
    b0.x -= ox, b0.y -= oy, b1.x += ox, b1.y += oy;
    Submit(a0, a1, b1);
    Submit(a0, b1, b0);
}

void Board::Clear(uint16_t colour, uint16_t depth)
{
    if (!open)
        return;
    RasterCommand command;
    command.kind = RasterCommand::ClearBuffers;
    command.clear.rect = state.clip;
    command.clear.color = colour;
    command.clear.depth = depth;
    Record(command);
}

void Board::Dispatch(bool widen)
{
    RasterBatch& batch = recording();
    if (batch.empty() && !widen)
        return;
    batch.bins.Build(batch.commands, fb.height);
    // Start waits for the batch before this one: the only wait of a frame
    // on the drawing of the one before (and the widening of the frame
    // before, which went with its last batch).
    threads.Start(batch, RasterTarget{fb.color[fb.back].data(), fb.depth.data(), fb.width},
                  widen ? &widenBand : nullptr);
    widening = false;
    if (widen) {
        // While the threads draw, the frame swapped before goes on the
        // window; then they may widen this one into the same surface.
        ShowWaitingFrame();
        widening = presenter->PrepareSurface(fb.color[fb.back].data(), origin == GR_ORIGIN_LOWER_LEFT);
        threads.ReleaseAfterBand();
    }
    drawnInto = fb.back;
    recordingIndex = 1 - recordingIndex;
    // The batch drawn before this one is done (Start waited for it).
    recording().Clear();
    pipelineDirty = true;
}

void Board::Flush()
{
    Dispatch();
    threads.Wait();
    widening = false;
}

void Board::Finish()
{
    Flush();
    ShowWaitingFrame();
}

void Board::WaitForFront()
{
    if (drawnInto == fb.front())
        threads.Wait();
}

void Board::ShowWaitingFrame()
{
    if (!frameWaiting)
        return;
    frameWaiting = false;
    if (!presenter->IntoSurface()) {
        WaitForFront();
        presenter->Present(fb.color[fb.front()].data(), origin == GR_ORIGIN_LOWER_LEFT);
        return;
    }
    if (widening) {
        threads.Wait();
        widening = false;
    }
    presenter->PutSurface();
}

void Board::Swap(FxU32 interval)
{
    if (!open)
        return;
    // The swap does not wait for this frame: the raster threads go on
    // drawing its last batch into what becomes the front buffer while the
    // caller records the next frame into the other one, whose frame has
    // been shown. Into the window's surface the threads also widen each band
    // of the frame once it is drawn; the swap puts the frame swapped last on
    // the window first, and the next swap puts this one. Through SDL's
    // renderer the frame swapped last is shown here on the caller's thread,
    // while the threads draw this one (nothing draws into that front buffer
    // until the flip). Whatever needs this frame's pixels waits for them:
    // the next batch handed over, a read-back, showing it.
    const bool shown = presenter && passThrough;
    if (shown && presenter->IntoSurface()) {
        Dispatch(true);
    } else {
        Dispatch();
        ShowWaitingFrame();
    }
    fb.back = fb.front();
    frameWaiting = shown;
    if (!presentAtNextSwap)
        ShowWaitingFrame();
    // Last, so that the swap returns at the retrace's time, steadily.
    for (FxU32 i = 0; i < std::min(interval, kLongestSwapInterval); ++i)
        retrace.WaitForFrameTime();
}

bool Board::Read(GrBuffer_t buffer, int x, int y, int width, int height, int strideBytes, void* dst)
{
    if (!open || !dst || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > fb.width ||
        y + height > fb.height || strideBytes < width * 2)
        return false;
    const std::vector<uint16_t>* source = nullptr;
    if (buffer == GR_BUFFER_FRONTBUFFER)
        source = &fb.color[fb.front()];
    else if (buffer == GR_BUFFER_BACKBUFFER)
        source = &fb.color[fb.back];
    else if (buffer == GR_BUFFER_AUXBUFFER)
        source = &fb.depth;
    else
        return false;
    Flush();
    for (int row = 0; row < height; ++row)
        std::memcpy(static_cast<uint8_t*>(dst) + static_cast<size_t>(row) * static_cast<size_t>(strideBytes),
                    source->data() + static_cast<size_t>(y + row) * static_cast<size_t>(fb.width) + x,
                    static_cast<size_t>(width) * 2);
    return true;
}

}  // namespace glide3x
