// The Glide-3 layer: a software Voodoo-class board.
//
// One board with two texture units of 2 MiB each, a pair of 16-bit RGB 565
// colour buffers (4 x 4 ordered dithering) and a 16-bit W-buffer. It draws
// screen-space triangles, polygons and lines with perspective-correct
// texturing from premultiplied texture coordinates and q (1/w), and presents
// the front buffer into the SDL window handed to grSstWinOpen at every
// grBufferSwap. Without a window it renders into memory only, which is how
// its tests run; grLfbReadRegion reads any buffer back.
//
// All calls are made from one thread. Only the functions and constants the
// renderer plug-in needs are provided; the notes on each say what the layer
// does with arguments it does not model.
#pragma once

#include <cstdint>

#if defined(GLIDE3X_BUILDING)
#define GLIDE_API extern "C" __attribute__((visibility("default")))
#else
#define GLIDE_API extern "C"
#endif

// ---------------------------------------------------------------- plain types
typedef uint8_t FxU8;
typedef uint16_t FxU16;
typedef uint32_t FxU32;
typedef int32_t FxI32;
typedef int32_t FxBool;
typedef float FxFloat;

#define FXFALSE 0
#define FXTRUE 1

typedef uintptr_t GrContext_t;  // 0: no context
typedef FxU32 GrColor_t;        // 0xAARRGGBB
typedef FxU8 GrAlpha_t;
typedef FxU8 GrFog_t;           // one fog table entry, 0 (none) .. 255 (full fog)
typedef FxI32 GrChipID_t;
typedef FxI32 GrLOD_t;
typedef FxI32 GrAspectRatio_t;
typedef FxI32 GrTextureFormat_t;
typedef FxU32 GrMipMapMode_t;
typedef FxI32 GrTextureFilterMode_t;
typedef FxI32 GrTextureClampMode_t;
typedef FxI32 GrCombineFunction_t;
typedef FxI32 GrCombineFactor_t;
typedef FxI32 GrCombineLocal_t;
typedef FxI32 GrCombineOther_t;
typedef FxI32 GrAlphaBlendFnc_t;
typedef FxI32 GrCmpFnc_t;
typedef FxI32 GrDepthBufferMode_t;
typedef FxU32 GrFogMode_t;
typedef FxI32 GrChromakeyMode_t;
typedef FxU32 GrEnableMode_t;
typedef FxU32 GrCoordinateSpaceMode_t;
typedef FxI32 GrScreenResolution_t;
typedef FxI32 GrScreenRefresh_t;
typedef FxI32 GrColorFormat_t;
typedef FxI32 GrOriginLocation_t;
typedef FxI32 GrBuffer_t;
typedef FxU32 GrEvenOdd_t;

// Description of a texture: its levels from largeLodLog2 down to
// smallLodLog2, stored largest first, each row after row, row 0 at t = 0.
struct GrTexInfo {
    GrLOD_t smallLodLog2;
    GrLOD_t largeLodLog2;
    GrAspectRatio_t aspectRatioLog2;  // log2(width / height)
    GrTextureFormat_t format;
    void* data;
};

// ---------------------------------------------------------------- grGet
#define GR_NUM_BOARDS 0x01         // FxI32: boards present (1)
#define GR_NUM_TMU 0x02            // FxI32: texture units of the selected board (2)
#define GR_WDEPTH_MIN_MAX 0x03     // FxI32[2]: smallest and largest W-buffer value
#define GR_FOG_TABLE_ENTRIES 0x04  // FxI32: entries of a fog table (64)
#define GR_MEMORY_TMU 0x05         // FxI32: bytes of memory of one texture unit
#define GR_MAX_TEXTURE_SIZE 0x06   // FxI32: longest texture side (256)

// ---------------------------------------------------------------- window
#define GR_RESOLUTION_640x480 0x07
#define GR_RESOLUTION_800x600 0x08
#define GR_RESOLUTION_1024x768 0x0C
#define GR_REFRESH_60Hz 0x00
#define GR_COLORFORMAT_ARGB 0x00  // GrColor_t values are 0xAARRGGBB
#define GR_ORIGIN_UPPER_LEFT 0x00
#define GR_ORIGIN_LOWER_LEFT 0x01

#define GR_BUFFER_FRONTBUFFER 0x00
#define GR_BUFFER_BACKBUFFER 0x01
#define GR_BUFFER_AUXBUFFER 0x02  // the W-buffer

// ---------------------------------------------------------------- vertices
#define GR_WINDOW_COORDS 0x00
#define GR_CLIP_COORDS 0x01  // not modelled: treated as window coordinates

#define GR_PARAM_XY 0x01   // two floats: x, y in pixels
#define GR_PARAM_Q 0x02    // one float: q = 1/w (perspective and W-buffer)
#define GR_PARAM_RGB 0x03  // three floats 0..255
#define GR_PARAM_A 0x04    // one float 0..255
#define GR_PARAM_ST0 0x05  // two floats: s*q, t*q for unit 0
#define GR_PARAM_ST1 0x06  // two floats: s*q, t*q for unit 1
#define GR_PARAM_DISABLE 0x00
#define GR_PARAM_ENABLE 0x01

#define GR_TRIANGLES 0x03
#define GR_TRIANGLE_STRIP 0x04
#define GR_TRIANGLE_FAN 0x05
#define GR_POLYGON 0x07  // a convex polygon, drawn as a fan

// ---------------------------------------------------------------- textures
#define GR_TMU0 0x00
#define GR_TMU1 0x01

#define GR_LOD_LOG2_1 0x0
#define GR_LOD_LOG2_2 0x1
#define GR_LOD_LOG2_4 0x2
#define GR_LOD_LOG2_8 0x3
#define GR_LOD_LOG2_16 0x4
#define GR_LOD_LOG2_32 0x5
#define GR_LOD_LOG2_64 0x6
#define GR_LOD_LOG2_128 0x7
#define GR_LOD_LOG2_256 0x8

#define GR_ASPECT_LOG2_8x1 3
#define GR_ASPECT_LOG2_4x1 2
#define GR_ASPECT_LOG2_2x1 1
#define GR_ASPECT_LOG2_1x1 0
#define GR_ASPECT_LOG2_1x2 -1
#define GR_ASPECT_LOG2_1x4 -2
#define GR_ASPECT_LOG2_1x8 -3

#define GR_TEXFMT_RGB_565 0x0A
#define GR_TEXFMT_ARGB_1555 0x0B
#define GR_TEXFMT_ARGB_4444 0x0C

#define GR_MIPMAPLEVELMASK_EVEN 0x1
#define GR_MIPMAPLEVELMASK_ODD 0x2
#define GR_MIPMAPLEVELMASK_BOTH 0x3  // the layer always handles both

#define GR_TEXTUREFILTER_POINT_SAMPLED 0x0
#define GR_TEXTUREFILTER_BILINEAR 0x1

#define GR_MIPMAP_DISABLE 0x0  // the largest level only
#define GR_MIPMAP_NEAREST 0x1  // the level nearest the texel footprint

#define GR_TEXTURECLAMP_WRAP 0x0
#define GR_TEXTURECLAMP_CLAMP 0x1

// ---------------------------------------------------------------- combine
// Colour and alpha combine: result = function(factor, local, other).
// "other" is the texture (or a constant, or the iterated value), "local" the
// iterated or constant value. The layer models the forms
//   ZERO, LOCAL, LOCAL_ALPHA, and SCALE_OTHER with factors ONE, LOCAL,
//   LOCAL_ALPHA, NONE/ZERO;
// others draw as SCALE_OTHER with factor ONE.
#define GR_COMBINE_FUNCTION_ZERO 0x0
#define GR_COMBINE_FUNCTION_NONE GR_COMBINE_FUNCTION_ZERO
#define GR_COMBINE_FUNCTION_LOCAL 0x1
#define GR_COMBINE_FUNCTION_LOCAL_ALPHA 0x2
#define GR_COMBINE_FUNCTION_SCALE_OTHER 0x3

#define GR_COMBINE_FACTOR_ZERO 0x0
#define GR_COMBINE_FACTOR_NONE GR_COMBINE_FACTOR_ZERO
#define GR_COMBINE_FACTOR_LOCAL 0x1
#define GR_COMBINE_FACTOR_OTHER_ALPHA 0x2
#define GR_COMBINE_FACTOR_LOCAL_ALPHA 0x3
#define GR_COMBINE_FACTOR_ONE 0x8

#define GR_COMBINE_LOCAL_ITERATED 0x0
#define GR_COMBINE_LOCAL_CONSTANT 0x1

#define GR_COMBINE_OTHER_ITERATED 0x0
#define GR_COMBINE_OTHER_TEXTURE 0x1
#define GR_COMBINE_OTHER_CONSTANT 0x2

// ---------------------------------------------------------------- blending
// result = source * srcFactor + frame * dstFactor (colour); the alpha pair is
// accepted and ignored, the board keeps no alpha buffer (frame alpha is 1).
#define GR_BLEND_ZERO 0x0
#define GR_BLEND_SRC_ALPHA 0x1
#define GR_BLEND_SRC_COLOR 0x2  // as a destination factor
#define GR_BLEND_DST_COLOR 0x2  // as a source factor
#define GR_BLEND_DST_ALPHA 0x3
#define GR_BLEND_ONE 0x4
#define GR_BLEND_ONE_MINUS_SRC_ALPHA 0x5
#define GR_BLEND_ONE_MINUS_SRC_COLOR 0x6  // as a destination factor
#define GR_BLEND_ONE_MINUS_DST_COLOR 0x6  // as a source factor
#define GR_BLEND_ONE_MINUS_DST_ALPHA 0x7

// ---------------------------------------------------------------- depth, fog, keys
#define GR_DEPTHBUFFER_DISABLE 0x0
#define GR_DEPTHBUFFER_WBUFFER 0x2

#define GR_CMP_NEVER 0x0
#define GR_CMP_LESS 0x1
#define GR_CMP_EQUAL 0x2
#define GR_CMP_LEQUAL 0x3
#define GR_CMP_GREATER 0x4
#define GR_CMP_NOTEQUAL 0x5
#define GR_CMP_GEQUAL 0x6
#define GR_CMP_ALWAYS 0x7

#define GR_FOG_DISABLE 0x0
#define GR_FOG_WITH_TABLE_ON_Q 0x2  // fog from the table, indexed by W = 1/q

#define GR_CHROMAKEY_DISABLE 0x0
#define GR_CHROMAKEY_ENABLE 0x1

// grEnable / grDisable. GR_PASSTHRU on: the board's picture passes through
// to the window at each swap (the start state); off: the window is left alone.
#define GR_PASSTHRU 0x3

// ---------------------------------------------------------------- functions
GLIDE_API FxU32 grGet(FxU32 pname, FxU32 plength, FxI32* params);  // bytes written, 0 if unknown or too short
GLIDE_API void grGlideInit(void);
GLIDE_API void grGlideShutdown(void);
GLIDE_API void grSstSelect(int board);

// window: the SDL_Window* to present into, or null to render into memory.
// Returns 0 when the resolution is unknown or the buffers cannot be made.
GLIDE_API GrContext_t grSstWinOpen(void* window, GrScreenResolution_t resolution, GrScreenRefresh_t refresh,
                                   GrColorFormat_t format, GrOriginLocation_t origin, int colorBuffers,
                                   int auxBuffers);
GLIDE_API FxBool grSstWinClose(GrContext_t context);

GLIDE_API void grCoordinateSpace(GrCoordinateSpaceMode_t mode);
GLIDE_API void grVertexLayout(FxU32 param, FxI32 offset, FxU32 mode);
GLIDE_API void grDrawVertexArrayContiguous(FxU32 mode, FxU32 count, void* vertices, FxU32 stride);
GLIDE_API void grDrawTriangle(const void* a, const void* b, const void* c);
GLIDE_API void grDrawLine(const void* a, const void* b);

GLIDE_API void grBufferClear(GrColor_t color, GrAlpha_t alpha, FxU32 depth);
// swapInterval 0: at once; n > 0: at the n-th retrace from the last one, the
// retraces coming at the rate of grRetraceRateExt (60 a second until it is
// called), timed by a sleep.
GLIDE_API void grBufferSwap(FxU32 swapInterval);
GLIDE_API void grClipWindow(FxU32 minX, FxU32 minY, FxU32 maxX, FxU32 maxY);

GLIDE_API void grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                              GrCombineOther_t other, FxBool invert);
GLIDE_API void grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                              GrCombineOther_t other, FxBool invert);
GLIDE_API void grAlphaBlendFunction(GrAlphaBlendFnc_t rgbSrc, GrAlphaBlendFnc_t rgbDst, GrAlphaBlendFnc_t alphaSrc,
                                    GrAlphaBlendFnc_t alphaDst);
GLIDE_API void grConstantColorValue(GrColor_t color);  // 0xFFFFFFFF at start

// Texture combine of one unit: "local" is the unit's own texel, "other" what
// the next unit passes on (unit 1 passes on to unit 0; nothing passes on to
// unit 1). Unit 0's result is the texture colour of the colour combine.
GLIDE_API void grTexCombine(GrChipID_t tmu, GrCombineFunction_t rgbFunction, GrCombineFactor_t rgbFactor,
                            GrCombineFunction_t alphaFunction, GrCombineFactor_t alphaFactor, FxBool rgbInvert,
                            FxBool alphaInvert);
GLIDE_API void grTexFilterMode(GrChipID_t tmu, GrTextureFilterMode_t minFilter, GrTextureFilterMode_t magFilter);
GLIDE_API void grTexMipMapMode(GrChipID_t tmu, GrMipMapMode_t mode, FxBool lodBlend);  // lodBlend not modelled
GLIDE_API void grTexClampMode(GrChipID_t tmu, GrTextureClampMode_t sMode, GrTextureClampMode_t tMode);
GLIDE_API FxU32 grTexMinAddress(GrChipID_t tmu);  // first byte of the unit's memory
GLIDE_API FxU32 grTexMaxAddress(GrChipID_t tmu);  // one past its last byte
GLIDE_API FxU32 grTexTextureMemRequired(FxU32 evenOdd, GrTexInfo* info);
GLIDE_API void grTexDownloadMipMap(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd, GrTexInfo* info);
GLIDE_API void grTexSource(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd, GrTexInfo* info);

GLIDE_API void grDepthBufferMode(GrDepthBufferMode_t mode);
GLIDE_API void grDepthBufferFunction(GrCmpFnc_t function);
GLIDE_API void grDepthMask(FxBool enable);

GLIDE_API void grFogMode(GrFogMode_t mode);
GLIDE_API void grFogColorValue(GrColor_t color);
GLIDE_API void grFogTable(const GrFog_t* table);  // GR_FOG_TABLE_ENTRIES entries
GLIDE_API float guFogTableIndexToW(int index);      // the W that a fog table entry stands for
GLIDE_API void guFogGenerateLinear(GrFog_t* table, float nearW, float farW);

GLIDE_API void grChromakeyMode(GrChromakeyMode_t mode);
GLIDE_API void grChromakeyValue(GrColor_t color);  // texels of this RGB are not drawn

GLIDE_API void grEnable(GrEnableMode_t mode);
GLIDE_API void grDisable(GrEnableMode_t mode);

// Reads a rectangle of a buffer: RGB 565 pixels of a colour buffer, or the
// 16-bit W values of GR_BUFFER_AUXBUFFER. Rows come in increasing y of the
// context's origin (bottom row first with GR_ORIGIN_LOWER_LEFT); dstStride is
// in bytes. False when there is no context or the rectangle is outside.
GLIDE_API FxBool grLfbReadRegion(GrBuffer_t buffer, FxU32 x, FxU32 y, FxU32 width, FxU32 height, FxU32 dstStride,
                                 void* dst);

// The number of threads that rasterize beside the caller (0: the caller
// draws everything itself). The picture does not depend on it. At
// grSstWinOpen the environment variable GLIDE3X_THREADS=N sets N threads in
// all, the caller's included; without it one helper per usable core but one (at
// least one), and the caller draws too while it waits for them.
GLIDE_API void grRasterThreads(int count);
// Waits until every call made so far has reached the buffers.
GLIDE_API void grFinish(void);

// ------------------------------------------------ extensions of this layer
// The board that the next grSstWinOpen opens is `scale` times the size of
// its resolution in each direction (1 to 4; 1 until this is called), its
// buffers as many times larger. Any other scale is refused (FXFALSE) and the
// last one holds.
GLIDE_API FxBool grSstScreenScaleExt(FxU32 scale);
// The retraces a second that a swap with an interval waits for (1 to 1000);
// 0 and anything larger are refused and the last rate holds.
GLIDE_API FxBool grRetraceRateExt(FxU32 perSecond);
