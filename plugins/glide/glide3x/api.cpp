// The exported Glide entry points: each checks its arguments and hands the
// work to the board.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "api_record.h"
#include "board.h"
#include "glide.h"
#include "setup_pipeline.h"
#include "raster_band.h"
#include "resolution_codes.h"

using namespace glide3x;

namespace {

// The highest value of a 16-bit depth: grGet reports it as the end of the range, and grBufferClear
// limits its depth to it before narrowing.
constexpr FxI32 kMaxDepth = 0xFFFF;

// Guards the indexing of board.units. The texture entry points record first and test after, so a
// call with a unit outside the range stands in the recording but leaves the board as it was.
bool ValidUnit(GrChipID_t tmu) { return tmu >= GR_TMU0 && tmu < kTmuCount; }

// The scale multiplies both sides of the picture, so the limit of 4 already means sixteen times
// the pixels.
constexpr FxU32 kLargestScreenScale = 4;
constexpr FxU32 kLargestRetraceRate = 1000;

// The two tables run in parallel: the code at index i belongs to the size at index i, so an entry
// added to one needs its partner in the other. A 640 x 480 entry at scale 2 gives 1280 x 960. For
// an unknown code w and h keep their values.
bool ResolutionSize(GrScreenResolution_t r, int& w, int& h, int scale)
{
    for (int i = 0; i < kResolutionCount; ++i) {
        if (kResolutionCodes[i] == r) {
            w = kResolutions[i].width * scale, h = kResolutions[i].height * scale;
            return true;
        }
    }
    return false;
}

CombineSetting MakeCombine(GrCombineFunction_t f, GrCombineFactor_t factor, GrCombineLocal_t local,
                           GrCombineOther_t other, FxBool invert)
{
    return CombineSetting{f, factor, local, other, invert != FXFALSE};
}

// Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, the ARGB order that
// grSstWinOpen insists on; the top byte is dropped. 0x00FF8000 becomes red 255, green 128, blue 0
// before packing.
uint16_t ClearPixel(GrColor_t c)
{
    return PackPixel(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF));
}

}  // namespace

// Returns the number of bytes written. The result is 0, with params untouched, for a null pointer,
// a buffer that is too short or a name not listed here.
GLIDE_API FxU32 grGet(FxU32 pname, FxU32 plength, FxI32* params)
{
    if (!params)
        return 0;
    auto put = [&](std::initializer_list<FxI32> values) -> FxU32 {
        const FxU32 bytes = static_cast<FxU32>(values.size() * sizeof(FxI32));
        // plength counts bytes, not values: the depth range needs two values, 8 bytes, so a caller
        // passing 4 gets 0 and no partial answer.
        if (plength < bytes)
            return 0;
        std::copy(values.begin(), values.end(), params);
        return bytes;
    };
    switch (pname) {
    case GR_NUM_BOARDS: return put({1});
    case GR_NUM_TMU: return put({kTmuCount});
    case GR_WDEPTH_MIN_MAX: return put({0, kMaxDepth});
    case GR_FOG_TABLE_ENTRIES: return put({kFogTableEntries});
    case GR_MEMORY_TMU: return put({static_cast<FxI32>(kTmuMemoryBytes)});
    case GR_MAX_TEXTURE_SIZE: return put({256});
    default: return 0;
    }
}

GLIDE_API void grGlideInit(void)
{
    // Recording has to start before the next line, or the hook would find it off and the stream
    // would lack this call.
    record::Start();
    record::Call(GlideCall::kGlideInit, {});
    TheBoard().initialized = true;
}

GLIDE_API void grGlideShutdown(void)
{
    // The mirror of grGlideInit: the call is recorded while the file is still open, and only then
    // is the recording stopped.
    record::Call(GlideCall::kGlideShutdown, {});
    record::Stop();
    TheBoard().Close();
    TheBoard().initialized = false;
}

GLIDE_API void grSstSelect(int board)
{
    record::Call(GlideCall::kSstSelect, {static_cast<uint32_t>(board)});
    // Stored without a check; grSstWinOpen is where a board other than 0 is refused.
    TheBoard().selected = board;
}

// Returns 1, the one context value that grSstWinClose accepts, or 0 on refusal. A refused open is
// in the recording too, because the call is written before the arguments are checked.
GLIDE_API GrContext_t grSstWinOpen(void* window, GrScreenResolution_t resolution, GrScreenRefresh_t refresh,
                                   GrColorFormat_t format, GrOriginLocation_t origin, int colorBuffers,
                                   int auxBuffers)
{
    record::Call(GlideCall::kSstWinOpen, {static_cast<uint32_t>(resolution), static_cast<uint32_t>(refresh),
                                          static_cast<uint32_t>(format), static_cast<uint32_t>(origin),
                                          static_cast<uint32_t>(colorBuffers), static_cast<uint32_t>(auxBuffers)});
    Board& board = TheBoard();
    int w = 0, h = 0;
    // ResolutionSize fills w and h as a side effect of this test, so they hold a size only once
    // the whole condition has let the call through. At least two colour buffers are required,
    // while auxBuffers may be 0.
    if (!board.initialized || board.selected != 0 || !ResolutionSize(resolution, w, h, board.screenScale) ||
        format != GR_COLORFORMAT_ARGB || colorBuffers < 2 || auxBuffers < 0 ||
        (origin != GR_ORIGIN_LOWER_LEFT && origin != GR_ORIGIN_UPPER_LEFT))
        return 0;
    if (!board.Open(window, w, h, origin))
        return 0;
    board.passThrough = true;
    return 1;
}

GLIDE_API FxBool grSstWinClose(GrContext_t context)
{
    record::Call(GlideCall::kSstWinClose, {static_cast<uint32_t>(context)});
    if (context != 1 || !TheBoard().isOpen())
        return FXFALSE;
    TheBoard().Close();
    return FXTRUE;
}

// Accepted and ignored: it touches neither the board nor the recording.
GLIDE_API void grCoordinateSpace(GrCoordinateSpaceMode_t) {}

GLIDE_API void grVertexLayout(FxU32 param, FxI32 offset, FxU32 mode)
{
    record::Call(GlideCall::kVertexLayout, {param, static_cast<uint32_t>(offset), mode});
    Board& board = TheBoard();
    VertexLayout& l = board.state.layout;
    // An offset of -1 marks the component as absent from the vertex. Disabling it gives that, and
    // so does an offset outside 0 to 1023: 1023 is kept, 1024 becomes -1.
    const int value = mode == GR_PARAM_ENABLE && offset >= 0 && offset < 1024 ? offset : -1;
    switch (param) {
    case GR_PARAM_XY: l.xy = value; break;
    case GR_PARAM_Q: l.q = value; break;
    case GR_PARAM_RGB: l.rgb = value; break;
    case GR_PARAM_A: l.a = value; break;
    case GR_PARAM_ST0: l.st0 = value; break;
    case GR_PARAM_ST1: l.st1 = value; break;
    // An unknown parameter leaves by return, not break, so the board is not told of a change that
    // did not happen.
    default: return;
    }
    // Comes after the new value is stored, the same order as in the combine, blend, depth and fog
    // setters below.
    board.StateChanged();
}

// The vertices are plain bytes whose meaning comes from the offsets set with grVertexLayout, so
// the layout has to be in place before drawing, for the recording as well as for the board.
GLIDE_API void grDrawTriangle(const void* a, const void* b, const void* c)
{
    record::Vertices(GlideCall::kTriangle, {a, b, c});
    TheBoard().DrawTriangle(static_cast<const unsigned char*>(a), static_cast<const unsigned char*>(b),
                            static_cast<const unsigned char*>(c));
}

// Breaks the array into single triangles and sends each through grDrawTriangle, which also records
// it; the stream therefore holds triangles and no array calls. Fewer than three vertices, a null
// array or an unknown mode draw nothing.
GLIDE_API void grDrawVertexArrayContiguous(FxU32 mode, FxU32 count, void* vertices, FxU32 stride)
{
    if (!vertices || count < 3)
        return;
    const unsigned char* base = static_cast<const unsigned char*>(vertices);
    // stride is in bytes. The index is widened first so that the product is not cut to 32 bits
    // where size_t is larger.
    auto at = [&](FxU32 i) { return base + static_cast<size_t>(i) * stride; };
    switch (mode) {
    case GR_POLYGON:
    case GR_TRIANGLE_FAN:
        // Vertex 0 is shared by all the triangles: five vertices give (0,1,2), (0,2,3) and
        // (0,3,4).
        for (FxU32 i = 1; i + 1 < count; ++i)
            grDrawTriangle(at(0), at(i), at(i + 1));
        break;
    case GR_TRIANGLES:
        // Vertices left over at the end are dropped: seven give (0,1,2) and (3,4,5), and the last
        // one is not used.
        for (FxU32 i = 0; i + 2 < count; i += 3)
            grDrawTriangle(at(i), at(i + 1), at(i + 2));
        break;
    case GR_TRIANGLE_STRIP:
        // Each vertex after the second closes a triangle with the two before it: five give
        // (0,1,2), (1,2,3) and (2,3,4).
        for (FxU32 i = 0; i + 2 < count; ++i)
            grDrawTriangle(at(i), at(i + 1), at(i + 2));
        break;
    default:
        break;
    }
}

GLIDE_API void grDrawLine(const void* a, const void* b)
{
    record::Vertices(GlideCall::kLine, {a, b});
    TheBoard().DrawLine(static_cast<const unsigned char*>(a), static_cast<const unsigned char*>(b));
}

GLIDE_API void grBufferClear(GrColor_t color, GrAlpha_t alpha, FxU32 depth)
{
    record::Call(GlideCall::kBufferClear, {color, alpha, depth});
    // The depth is limited before the cast, since narrowing alone would wrap: 0x12345 becomes
    // 0xFFFF and not 0x2345. The alpha goes to the recording only.
    TheBoard().Clear(ClearPixel(color), static_cast<uint16_t>(std::min<FxU32>(depth, kMaxDepth)));
}

GLIDE_API void grBufferSwap(FxU32 swapInterval)
{
    // Swaps before recording, unlike the drawing calls, because the record carries a hash of the
    // picture that this swap brings to the front. WriteSwap also moves the recorder on to the next
    // frame.
    TheBoard().Swap(swapInterval);
    if (record::recording)
        record::WriteSwap(swapInterval);
}

// Must be called before grSstWinOpen, which multiplies the chosen resolution by the scale. A value
// outside 1 to 4 returns FXFALSE and keeps the previous scale.
GLIDE_API FxBool grSstScreenScaleExt(FxU32 scale)
{
    record::Call(GlideCall::kScreenScale, {scale});
    if (scale < 1 || scale > kLargestScreenScale)
        return FXFALSE;
    TheBoard().screenScale = static_cast<int>(scale);
    return FXTRUE;
}

// Accepts 1 to 1000 retraces per second and refuses the rest. The call is not recorded.
GLIDE_API FxBool grRetraceRateExt(FxU32 perSecond)
{
    if (perSecond < 1 || perSecond > kLargestRetraceRate)
        return FXFALSE;
    TheBoard().SetRetraceRate(static_cast<int>(perSecond));
    return FXTRUE;
}

GLIDE_API void grClipWindow(FxU32 minX, FxU32 minY, FxU32 maxX, FxU32 maxY)
{
    record::Call(GlideCall::kClipWindow, {minX, minY, maxX, maxY});
    Board& board = TheBoard();
    const Framebuffer& fb = board.framebuffer();
    ClipRect r;
    // The comparison is made unsigned and before the cast, so a huge value such as 0xFFFFFFFF ends
    // at the framebuffer's edge instead of turning negative.
    r.x0 = static_cast<int>(std::min<FxU32>(minX, static_cast<FxU32>(fb.width)));
    r.y0 = static_cast<int>(std::min<FxU32>(minY, static_cast<FxU32>(fb.height)));
    // Keeps the right edge from falling left of the left one. On a framebuffer 640 wide, minX 700
    // and maxX 100 give x0 = 640 and x1 = 640, an empty rectangle and not an inverted one.
    r.x1 = std::max(r.x0, static_cast<int>(std::min<FxU32>(maxX, static_cast<FxU32>(fb.width))));
    r.y1 = std::max(r.y0, static_cast<int>(std::min<FxU32>(maxY, static_cast<FxU32>(fb.height))));
    board.state.clip = r;
}

GLIDE_API void grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                              GrCombineOther_t other, FxBool invert)
{
    record::Call(GlideCall::kColorCombine, {static_cast<uint32_t>(function), static_cast<uint32_t>(factor),
                                    static_cast<uint32_t>(local), static_cast<uint32_t>(other),
                                    static_cast<uint32_t>(invert)});
    TheBoard().state.colourCombine = MakeCombine(function, factor, local, other, invert);
    TheBoard().StateChanged();
}

GLIDE_API void grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                              GrCombineOther_t other, FxBool invert)
{
    record::Call(GlideCall::kAlphaCombine, {static_cast<uint32_t>(function), static_cast<uint32_t>(factor),
                                    static_cast<uint32_t>(local), static_cast<uint32_t>(other),
                                    static_cast<uint32_t>(invert)});
    TheBoard().state.alphaCombine = MakeCombine(function, factor, local, other, invert);
    TheBoard().StateChanged();
}

GLIDE_API void grAlphaBlendFunction(GrAlphaBlendFnc_t rgbSrc, GrAlphaBlendFnc_t rgbDst, GrAlphaBlendFnc_t alphaSrc,
                                    GrAlphaBlendFnc_t alphaDst)
{
    record::Call(GlideCall::kAlphaBlend, {static_cast<uint32_t>(rgbSrc), static_cast<uint32_t>(rgbDst),
                                          static_cast<uint32_t>(alphaSrc), static_cast<uint32_t>(alphaDst)});
    // The state holds one pair of factors, taken from the colour arguments; the alpha pair is only
    // recorded.
    TheBoard().state.srcFactor = rgbSrc;
    TheBoard().state.dstFactor = rgbDst;
    TheBoard().StateChanged();
}

GLIDE_API void grConstantColorValue(GrColor_t color)
{
    record::Call(GlideCall::kConstantColor, {color});
    TheBoard().state.constantColour = color;
    TheBoard().StateChanged();
}

GLIDE_API void grTexCombine(GrChipID_t tmu, GrCombineFunction_t rgbFunction, GrCombineFactor_t rgbFactor,
                            GrCombineFunction_t alphaFunction, GrCombineFactor_t alphaFactor, FxBool rgbInvert,
                            FxBool alphaInvert)
{
    record::Call(GlideCall::kTexCombine,
                 {static_cast<uint32_t>(tmu), static_cast<uint32_t>(rgbFunction), static_cast<uint32_t>(rgbFactor),
                  static_cast<uint32_t>(alphaFunction), static_cast<uint32_t>(alphaFactor),
                  static_cast<uint32_t>(rgbInvert), static_cast<uint32_t>(alphaInvert)});
    if (!ValidUnit(tmu))
        return;
    TextureUnitState& s = TheBoard().units[tmu].state;
    s.rgbFunction = rgbFunction;
    s.rgbFactor = rgbFactor;
    s.alphaFunction = alphaFunction;
    s.alphaFactor = alphaFactor;
    TheBoard().StateChanged();
}

GLIDE_API void grTexFilterMode(GrChipID_t tmu, GrTextureFilterMode_t minFilter, GrTextureFilterMode_t magFilter)
{
    record::Call(GlideCall::kTexFilterMode,
                 {static_cast<uint32_t>(tmu), static_cast<uint32_t>(minFilter), static_cast<uint32_t>(magFilter)});
    if (!ValidUnit(tmu))
        return;
    TheBoard().units[tmu].state.minFilter = minFilter;
    TheBoard().units[tmu].state.magFilter = magFilter;
    TheBoard().StateChanged();
}

GLIDE_API void grTexMipMapMode(GrChipID_t tmu, GrMipMapMode_t mode, FxBool lodBlend)
{
    record::Call(GlideCall::kTexMipMapMode, {static_cast<uint32_t>(tmu), mode, static_cast<uint32_t>(lodBlend)});
    if (!ValidUnit(tmu))
        return;
    TheBoard().units[tmu].state.mipMapMode = mode;
    TheBoard().StateChanged();
}

GLIDE_API void grTexClampMode(GrChipID_t tmu, GrTextureClampMode_t sMode, GrTextureClampMode_t tMode)
{
    record::Call(GlideCall::kTexClampMode,
                 {static_cast<uint32_t>(tmu), static_cast<uint32_t>(sMode), static_cast<uint32_t>(tMode)});
    if (!ValidUnit(tmu))
        return;
    // Reduced to a yes or no: any mode other than GR_TEXTURECLAMP_CLAMP counts as not clamped.
    TheBoard().units[tmu].state.clampS = sMode == GR_TEXTURECLAMP_CLAMP;
    TheBoard().units[tmu].state.clampT = tMode == GR_TEXTURECLAMP_CLAMP;
    TheBoard().StateChanged();
}

GLIDE_API FxU32 grTexMinAddress(GrChipID_t) { return 0; }

// With the minimum of 0 above, the size of the memory in bytes is also its upper limit. A unit
// that does not exist gets 0, which leaves it an empty range.
GLIDE_API FxU32 grTexMaxAddress(GrChipID_t tmu) { return ValidUnit(tmu) ? kTmuMemoryBytes : 0; }

GLIDE_API FxU32 grTexTextureMemRequired(FxU32, GrTexInfo* info) { return info ? TextureBytes(*info) : 0; }

// Copies texels into a unit's memory; it does not select them for drawing, which is the work of
// grTexSource. The recording takes the texels along, so a replay does not depend on the caller's
// memory.
GLIDE_API void grTexDownloadMipMap(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd, GrTexInfo* info)
{
    if (record::recording && info)
        record::WriteTextureDownload(tmu, startAddress, evenOdd, *info);
    if (!ValidUnit(tmu) || !info)
        return;
    Board& board = TheBoard();
    board.Flush();  // queued drawing may still read the memory being replaced
    board.units[tmu].Download(startAddress, *info);
}

// Points the unit at a texture by its address and description. Only the description is recorded
// here, as the texels were written with their download. Without an info nothing is recorded or
// changed.
GLIDE_API void grTexSource(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd, GrTexInfo* info)
{
    if (info)
        record::Call(GlideCall::kTexSource,
                     {static_cast<uint32_t>(tmu), startAddress, evenOdd, static_cast<uint32_t>(info->smallLodLog2),
                      static_cast<uint32_t>(info->largeLodLog2), static_cast<uint32_t>(info->aspectRatioLog2),
                      static_cast<uint32_t>(info->format)});
    if (!ValidUnit(tmu) || !info)
        return;
    TheBoard().units[tmu].SetSource(startAddress, *info);
    TheBoard().StateChanged();
}

GLIDE_API void grDepthBufferMode(GrDepthBufferMode_t mode)
{
    record::Call(GlideCall::kDepthBufferMode, {static_cast<uint32_t>(mode)});
    TheBoard().state.depthMode = mode;
    TheBoard().StateChanged();
}

GLIDE_API void grDepthBufferFunction(GrCmpFnc_t function)
{
    record::Call(GlideCall::kDepthFunction, {static_cast<uint32_t>(function)});
    TheBoard().state.depthFunction = function;
    TheBoard().StateChanged();
}

GLIDE_API void grDepthMask(FxBool enable)
{
    record::Call(GlideCall::kDepthMask, {static_cast<uint32_t>(enable)});
    TheBoard().state.depthMask = enable != FXFALSE;
    TheBoard().StateChanged();
}

GLIDE_API void grFogMode(GrFogMode_t mode)
{
    record::Call(GlideCall::kFogMode, {mode});
    TheBoard().state.fogMode = mode;
    TheBoard().StateChanged();
}

GLIDE_API void grFogColorValue(GrColor_t color)
{
    record::Call(GlideCall::kFogColor, {color});
    TheBoard().state.fogColour = color;
    TheBoard().StateChanged();
}

GLIDE_API void grFogTable(const GrFog_t* table)
{
    if (!table)
        return;
    // The entry count serves as the byte count, which holds because a GrFog_t is a single byte.
    record::Call(GlideCall::kFogTable, {}, table, kFogTableEntries);
    TheBoard().state.fogLut = BuildFogLut(table);
    TheBoard().StateChanged();
}

GLIDE_API float guFogTableIndexToW(int index)
{
    index = std::clamp(index, 0, kFogTableEntries - 1);
    // Neighbouring entries lie 1024 depth steps apart, so index 3 stands for depth 3072. An index
    // outside the table has been moved to its nearest end.
    return WFromDepth(static_cast<uint32_t>(index) << 10);
}

// Fills the table with a ramp from 0 at nearW to 255 at farW, and flat beyond both. With nearW 1
// and farW 5, an entry at w = 2 gets 0.25 x 255 = 63.75, rounded to 64. The table is only
// computed; grFogTable puts it to use.
GLIDE_API void guFogGenerateLinear(GrFog_t* table, float nearW, float farW)
{
    if (!table)
        return;
    const double range = static_cast<double>(farW) - nearW;
    for (int i = 0; i < kFogTableEntries; ++i) {
        const double w = guFogTableIndexToW(i);
        // Without a positive range the division would be by zero or run backwards, so the ramp
        // becomes a step: 0 below farW and 255 from farW on.
        double f = range > 0.0 ? (w - nearW) / range : (w >= farW ? 1.0 : 0.0);
        f = std::clamp(f, 0.0, 1.0);
        table[i] = static_cast<GrFog_t>(std::lround(f * 255.0));
    }
}

GLIDE_API void grChromakeyMode(GrChromakeyMode_t mode)
{
    record::Call(GlideCall::kChromakeyMode, {static_cast<uint32_t>(mode)});
    TheBoard().state.chromaKey = mode == GR_CHROMAKEY_ENABLE;
    TheBoard().StateChanged();
}

GLIDE_API void grChromakeyValue(GrColor_t color)
{
    record::Call(GlideCall::kChromakeyValue, {color});
    TheBoard().state.chromaValue = color;
    TheBoard().StateChanged();
}

// GR_PASSTHRU is the one mode acted on, here and in grDisable; others are recorded without effect
// on the board.
GLIDE_API void grEnable(GrEnableMode_t mode)
{
    record::Call(GlideCall::kEnable, {mode});
    if (mode == GR_PASSTHRU)
        TheBoard().passThrough = true;
}

GLIDE_API void grDisable(GrEnableMode_t mode)
{
    record::Call(GlideCall::kDisable, {mode});
    if (mode == GR_PASSTHRU)
        TheBoard().passThrough = false;
}

GLIDE_API FxBool grLfbReadRegion(GrBuffer_t buffer, FxU32 x, FxU32 y, FxU32 width, FxU32 height, FxU32 dstStride,
                                 void* dst)
{
    // Below these limits the values fit an int, and x + width or y + height stays under 65536.
    constexpr FxU32 kLimit = 1u << 15;
    if (x >= kLimit || y >= kLimit || width >= kLimit || height >= kLimit || dstStride >= (1u << 20))
        return FXFALSE;
    // Not recorded, since reading does not change what is drawn. WriteSwap itself calls this entry
    // point to fetch the picture it hashes.
    return TheBoard().Read(buffer, static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                           static_cast<int>(height), static_cast<int>(dstStride), dst)
               ? FXTRUE
               : FXFALSE;
}

GLIDE_API void grRasterThreads(int count) { TheBoard().SetThreadCount(count); }

GLIDE_API void grFinish(void) { TheBoard().Finish(); }
