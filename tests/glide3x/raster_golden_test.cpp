// Pinned pictures of the rasterizer: scenes of many overlapping triangles
// under each state combination the layer supports. Drawn by the scalar
// kernels on one thread, each must give exactly the colour and depth
// buffers it gave when the hashes were taken; drawn by every other kernel
// set (GLIDE3X_SIMD: SSE2, AVX2, AVX-512; a set the processor lacks falls
// back to a lesser one) and with 1 and 7 threads, each must give exactly the
// buffers of the scalar one-thread drawing. Any change of any pixel shows
// here, and an intended change of the picture is re-pinned in one place.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "plugins/glide/glide3x/span_kernels.h"
#include "tests/glide3x/board_fixture.h"

namespace {

using glide3x::KernelSet;
using glide3x::KernelSetName;
using glide3x::KernelSetNamed;
using glide3x::kKernelSetNames;

// A small fixed generator, so the scenes are the same on every platform.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state(seed) {}
    uint32_t Next()
    {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The low 8 bits
        // are dropped because they repeat after short periods. Seed 1 gives state 1015568748 and
        // returns 3967065.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() & 0xFFFF) / 65535.0f; }

private:
    uint32_t state;
};

// Hashes 16-bit words byte by byte. Passing an earlier result as the starting hash chains several
// buffers into one number, which then depends on their order.
uint64_t Fnv1a(const std::vector<uint16_t>& words, uint64_t hash = 1469598103934665603ull)
{
    for (uint16_t w : words) {
        // The low byte goes first by arithmetic, not by memory layout, so the hash is the same
        // whatever the machine's byte order.
        hash = (hash ^ (w & 0xFF)) * 1099511628211ull;
        hash = (hash ^ (w >> 8)) * 1099511628211ull;
    }
    return hash;
}

// 256 x 256 with all 9 levels: a pattern with black (chroma key) texels and
// translucent ones, different on every level so the level choice shows.
std::vector<uint16_t> PatternTexture()
{
    std::vector<uint16_t> texels;
    // Levels are appended from the largest to the smallest with no gaps, the order in which the
    // mipmap download reads them: 65536 texels, then 16384, down to 1, together 87381.
    for (int side = 256, level = 0; side >= 1; side /= 2, ++level) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // The ramp is scaled to the side, so it spans the same range on each level, and
                // the level shifts it. Halfway across, level 0 has 128 * 31 / 256 = 15 and level 1
                // has 15 + 5 = 20; the mask wraps larger values into 5 bits.
                const int r = (x * 31 / side + level * 5) & 31;
                const int g = (y * 31 / side + level * 3) & 31;
                const int b = ((x ^ y) + level * 7) & 31;
                // Black comes in 4 x 4 blocks along diagonals, while opacity changes from texel to
                // texel, so black texels occur both with and without the alpha bit. On level 0,
                // (0, 0) is 0x0000 and (4, 0) is 0x8004.
                const bool black = ((x / 4 + y / 4 + level) % 7) == 0;
                const bool opaque = ((x + y) % 3) != 0;
                texels.push_back(black ? Texel(0, 0, 0, opaque) : Texel(r, g, b, opaque));
            }
        }
    }
    return texels;
}

// Declared ahead because the fixture takes GoldenCase as its parameter type while GoldenCase holds
// a function that takes the fixture. DrawCase needs the complete type and is therefore defined
// further down.
struct GoldenCase;

// Both buffers of a drawing.
struct Picture {
    std::vector<uint16_t> color, depth;
};

// The drawing helpers are public so that the lambdas in Cases, which are not members, can call
// them on the fixture.
class RasterGolden : public BoardTest, public ::testing::WithParamInterface<GoldenCase> {
public:
    void TearDown() override
    {
        BoardTest::TearDown();
        // DrawCase leaves the variable set, and the environment is shared by the whole process, so
        // it is removed before another test runs.
        unsetenv("GLIDE3X_SIMD");
    }

    // The case drawn on a board opened anew with the kernel set and the
    // raster helper threads.
    Picture DrawCase(const GoldenCase& c, const char* kernelSet, int helpers);

    // Big perspective triangles across the screen, then small ones.
    void DrawScene(uint32_t seed, int count, float maxSize)
    {
        // The generator starts again from the seed on each call, so a scene depends only on its
        // arguments. Adding, removing or reordering a draw from it changes everything after that
        // point, and with it the pinned hashes.
        Lcg rng(seed);
        for (int i = 0; i < count; ++i) {
            const float cx = rng.Uniform(-40, kWidth + 40), cy = rng.Uniform(-40, kHeight + 40);
            std::vector<Vertex> v(3);
            for (Vertex& p : v) {
                // maxSize is the farthest a corner lies from the centre along each axis, so a
                // triangle can be twice that wide: 24 pixels for 12, and 600 for 300. With centres
                // up to 40 pixels off the board, many triangles cross its edges.
                p.x = cx + rng.Uniform(-maxSize, maxSize);
                p.y = cy + rng.Uniform(-maxSize, maxSize);
                // Each corner gets its own q, which makes the texture mapping perspective. The
                // lower bound keeps q above zero, since the coordinates are divided by it.
                p.q = rng.Uniform(0.0005f, 1.2f);
                p.r = rng.Uniform(0, 255);
                p.g = rng.Uniform(0, 255);
                p.b = rng.Uniform(0, 255);
                p.a = rng.Uniform(0, 255);
                p.s = rng.Uniform(-300, 600);
                p.t = rng.Uniform(-300, 600);
            }
            Draw(v);
        }
    }

    void DrawLines(uint32_t seed, int count)
    {
        Lcg rng(seed);
        for (int i = 0; i < count; ++i) {
            // Braced initialisers are evaluated from left to right, so the random numbers are
            // drawn in a fixed order. As arguments of a function call their order would be up to
            // the compiler.
            Vertex a{rng.Uniform(0, kWidth), rng.Uniform(0, kHeight), 1, 255, rng.Uniform(0, 255), 40, 255, 0, 0};
            Vertex b{rng.Uniform(0, kWidth), rng.Uniform(0, kHeight), 1, 30, 200, rng.Uniform(0, 255), 255, 256, 0};
            // This bypasses Draw and its scaling of s and t by q, which makes no difference here
            // because q is 1 at both ends.
            grDrawLine(&a, &b);
        }
    }

    void UsePattern(GrTextureFilterMode_t filter, bool mipmap, bool clamp)
    {
        UseTexture(texture, GR_LOD_LOG2_256, GR_LOD_LOG2_1, GR_ASPECT_LOG2_1x1);
        // UseTexture has just set point sampling, no mip mapping and wrapping, so the choices of
        // the case must come after it.
        grTexFilterMode(GR_TMU0, filter, filter);
        grTexMipMapMode(GR_TMU0, mipmap ? GR_MIPMAP_NEAREST : GR_MIPMAP_DISABLE, FXFALSE);
        const GrTextureClampMode_t mode = clamp ? GR_TEXTURECLAMP_CLAMP : GR_TEXTURECLAMP_WRAP;
        grTexClampMode(GR_TMU0, mode, mode);
    }

    void UseDepth(bool write)
    {
        // The nearer pixel wins, as a smaller w passes the test. With write off, pixels are still
        // tested but leave the stored depth as it was.
        grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
        grDepthBufferFunction(GR_CMP_LESS);
        grDepthMask(write ? FXTRUE : FXFALSE);
    }

    void UseFog()
    {
        std::vector<GrFog_t> table(64);
        // The fog grows linearly from w = 0 to w = 600. The scenes' q goes down to 0.0005, a w of
        // 2000, so they reach from almost clear to fully fogged.
        guFogGenerateLinear(table.data(), 0.0f, 600.0f);
        grFogTable(table.data());
        grFogColorValue(0x615A5B);
        grFogMode(GR_FOG_WITH_TABLE_ON_Q);
    }

    void UseTranslucent()
    {
        // The alpha is the texel's alpha times the vertex alpha. Texels without the alpha bit
        // therefore add nothing, and the others blend by the vertex alpha.
        grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                       GR_COMBINE_OTHER_TEXTURE, FXFALSE);
        grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ZERO, GR_BLEND_ZERO);
    }


    // Kept for the life of the fixture because DrawCase reopens the board for each drawing and the
    // case then downloads the texture again.
    std::vector<uint16_t> texture = PatternTexture();
};

// The name serves both failure messages and, through CaseName, the test's own name, so names must
// still differ once their punctuation is replaced. The hash covers the colour buffer followed by
// the depth buffer.
struct GoldenCase {
    const char* name;
    std::function<void(RasterGolden&)> draw;
    uint64_t hash;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Each case sets only what differs from the state DrawCase prepares, then draws scenes from its
// own seeds. Changing a state, a seed, a count or the order of the calls changes the picture, so
// its hash must be pinned again.
std::vector<GoldenCase> Cases()
{
    return {
        {"gouraud, depth", [](RasterGolden& t) {
             t.UseDepth(true);
             t.DrawScene(1, 120, 300);
             t.DrawScene(2, 600, 12);
         }, 0x56cdb864809d2f73ull},
        {"constant colour", [](RasterGolden& t) {
             // The constant colour passes through unscaled, so the random vertex colours of the
             // scene do not show.
             grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                            GR_COMBINE_OTHER_CONSTANT, FXFALSE);
             grConstantColorValue(0xFF3080C0u);
             t.UseDepth(true);
             t.DrawScene(3, 120, 300);
         }, 0x1fdf960dc5f04aa4ull},
        {"point, wrap", [](RasterGolden& t) {
             t.UsePattern(GR_TEXTUREFILTER_POINT_SAMPLED, false, false);
             t.UseDepth(true);
             t.DrawScene(4, 120, 300);
             t.DrawScene(5, 600, 12);
         }, 0x6cbca955da43e822ull},
        {"bilinear, mipmap, wrap", [](RasterGolden& t) {
             t.UsePattern(GR_TEXTUREFILTER_BILINEAR, true, false);
             t.UseDepth(true);
             t.DrawScene(6, 120, 300);
             t.DrawScene(7, 600, 12);
         }, 0x20ef0c7bd87650cdull},
        // Spans the whole width of the board, longer than the span set-up
        // takes in one chunk of segments, with levels changing along them.
        {"bilinear, mipmap, spans across the board", [](RasterGolden& t) {
             t.UsePattern(GR_TEXTUREFILTER_BILINEAR, true, false);
             t.UseDepth(true);
             t.DrawScene(25, 40, 900);
         }, 0x1af19ad85fe70202ull},
        {"bilinear, clamp", [](RasterGolden& t) {
             t.UsePattern(GR_TEXTUREFILTER_BILINEAR, false, true);
             t.UseDepth(true);
             t.DrawScene(8, 120, 300);
         }, 0x26eb12ea2b7eb4e7ull},
        {"point mipmap, chroma key", [](RasterGolden& t) {
             t.UsePattern(GR_TEXTUREFILTER_POINT_SAMPLED, true, false);
             grChromakeyMode(GR_CHROMAKEY_ENABLE);
             // Zero is the colour of the black blocks in PatternTexture, so the key cuts holes
             // along their diagonals.
             grChromakeyValue(0);
             t.UseDepth(true);
             t.DrawScene(9, 120, 300);
         }, 0xc6caa61082d4c274ull},
        {"bilinear, chroma key, fog", [](RasterGolden& t) {
             t.UsePattern(GR_TEXTUREFILTER_BILINEAR, true, false);
             grChromakeyMode(GR_CHROMAKEY_ENABLE);
             grChromakeyValue(0);
             t.UseFog();
             t.UseDepth(true);
             t.DrawScene(10, 120, 300);
             t.DrawScene(11, 600, 12);
         }, 0x8f1ae43c91de2768ull},
        {"fog, untextured", [](RasterGolden& t) {
             t.UseFog();
             t.UseDepth(true);
             t.DrawScene(12, 120, 300);
         }, 0xa8bbfee28b8c7061ull},
        {"translucent textured, depth write off", [](RasterGolden& t) {
             t.UseDepth(true);
             // An opaque scene goes first, so the blended one has varied colours to mix with and
             // depths to be tested against.
             t.DrawScene(13, 40, 300);
             t.UsePattern(GR_TEXTUREFILTER_BILINEAR, true, false);
             t.UseTranslucent();
             t.UseDepth(false);
             t.DrawScene(14, 120, 300);
         }, 0x2aacb0c7711af2f9ull},
        {"translucent untextured", [](RasterGolden& t) {
             t.UseDepth(true);
             t.DrawScene(15, 40, 300);
             grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                            GR_COMBINE_OTHER_CONSTANT, FXFALSE);
             // Depth writing stays on here, unlike in the textured case above, so a translucent
             // triangle hides those drawn later behind it.
             grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ZERO, GR_BLEND_ZERO);
             t.DrawScene(16, 120, 300);
         }, 0xdcec78101d374278ull},
        {"multiply", [](RasterGolden& t) {
             t.UseDepth(true);
             t.DrawScene(17, 40, 300);
             t.UsePattern(GR_TEXTUREFILTER_POINT_SAMPLED, true, false);
             // The result is source times destination: the picture below is darkened by the
             // texture, and black texels turn it black.
             grAlphaBlendFunction(GR_BLEND_DST_COLOR, GR_BLEND_ZERO, GR_BLEND_ZERO, GR_BLEND_ZERO);
             t.DrawScene(18, 120, 300);
         }, 0xc4a198b3f69b298cull},
        {"additive", [](RasterGolden& t) {
             t.DrawScene(19, 40, 300);
             t.UsePattern(GR_TEXTUREFILTER_BILINEAR, false, false);
             grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ZERO);
             t.DrawScene(20, 60, 300);
         }, 0x3fd833eb02fe41b3ull},
        {"no depth test, clipped, lines", [](RasterGolden& t) {
             grClipWindow(37, 21, 611, 433);
             t.DrawScene(21, 120, 300);
             t.UsePattern(GR_TEXTUREFILTER_POINT_SAMPLED, false, false);
             t.DrawLines(22, 200);
         }, 0x9aa497b1355ab00aull},
        {"clear inside a clip window", [](RasterGolden& t) {
             t.UseDepth(true);
             t.DrawScene(23, 60, 300);
             grClipWindow(100, 50, 500, 400);
             // The clear is confined to the clip window, so the first scene survives around it.
             // Inside, depth starts at 0x8000 instead of the farthest value, and only pixels
             // nearer than that pass in the next scene.
             grBufferClear(0x123456, 0, 0x8000);
             t.UsePattern(GR_TEXTUREFILTER_BILINEAR, true, false);
             t.DrawScene(24, 120, 300);
         }, 0x61ab73923f9bf6c6ull},
    };
}

Picture RasterGolden::DrawCase(const GoldenCase& c, const char* kernelSet, int helpers)
{
    // A board is already open, from SetUp or from the previous drawing. It is closed first so that
    // the variable is in place before Glide starts again; the board opened here stays open for the
    // next call or for TearDown.
    BoardTest::TearDown();
    setenv("GLIDE3X_SIMD", kernelSet, 1);
    BoardTest::SetUp();
    grRasterThreads(helpers);
    grClipWindow(0, 0, kWidth, kHeight);
    grBufferClear(0x203040, 0, 0xFFFF);
    // From here to the chroma key the common starting state is set, which must happen before the
    // case's own draw function changes it.
    UseIteratedColour();
    grDepthBufferMode(GR_DEPTHBUFFER_DISABLE);
    grDepthMask(FXTRUE);
    grFogMode(GR_FOG_DISABLE);
    grChromakeyMode(GR_CHROMAKEY_DISABLE);
    c.draw(*this);
    // Waits for the drawing to be done before the buffers are read. The two reads follow the field
    // order of Picture, colour and then depth.
    grFinish();
    return {ReadAll(), ReadAll(GR_BUFFER_AUXBUFFER)};
}

// Where two buffers first differ, as (x, y) from the bottom.
std::string FirstDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int width)
{
    // The index counts whole rows from the bottom: at a width of 640, index 1283 is reported as
    // (3, 2).
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return "first at (" + std::to_string(i % static_cast<size_t>(width)) + ", " +
                   std::to_string(i / static_cast<size_t>(width)) + ")";
    return a.size() == b.size() ? "none" : "the sizes";
}

TEST_P(RasterGolden, ScalarOneThreadKeepsThePinnedPictureAndEverySetAndThreadCountDrawsIt)
{
    const GoldenCase& c = GetParam();
    const Picture reference = DrawCase(c, "scalar", 0);
    const uint64_t hash = Fnv1a(reference.depth, Fnv1a(reference.color));
    // Not fatal, so the other kernel sets are still compared with the scalar drawing when the
    // pinned hash is out of date. The message prints the new hash in hexadecimal, ready for the
    // table in Cases.
    EXPECT_EQ(hash, c.hash) << c.name << ", scalar kernels, one thread: 0x" << std::hex << hash;
    for (const KernelSetName& set : kKernelSetNames) {
        // Helpers work beside the calling thread, so 0 and 6 mean 1 and 7 threads. Scalar without
        // helpers is skipped because it is the reference itself.
        for (int helpers : {0, 6}) {
            if (set.set == KernelSet::Scalar && helpers == 0)
                continue;
            const Picture picture = DrawCase(c, set.name, helpers);
            // Comparing inside EXPECT_TRUE keeps GoogleTest from printing the contents of two
            // large vectors; FirstDifference names the first pixel instead, and runs only on
            // failure.
            EXPECT_TRUE(picture.color == reference.color)
                << c.name << ", " << set.name << " with " << helpers
                << " helper threads: colour differs from scalar one-thread, "
                << FirstDifference(picture.color, reference.color, kWidth);
            EXPECT_TRUE(picture.depth == reference.depth)
                << c.name << ", " << set.name << " with " << helpers
                << " helper threads: depth differs from scalar one-thread, "
                << FirstDifference(picture.depth, reference.depth, kWidth);
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<GoldenCase>& info)
{
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in these names: "gouraud, depth"
    // becomes "gouraud__depth". The cast matters because isalnum is undefined for negative
    // character values.
    for (const char* ch = info.param.name; *ch; ++ch)
        name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(States, RasterGolden, ::testing::ValuesIn(Cases()), CaseName);

// Every kernel set has one name, and GLIDE3X_SIMD takes exactly those.
TEST(KernelSetNames, EverySetIsNamedOnceAndOnlyItsNameIsTaken)
{
    // This counts on Avx512 being the last set and on the values running from 0 without gaps. A
    // set added after it must take its place here, or the range assertion below fails.
    constexpr int kSets = static_cast<int>(KernelSet::Avx512) + 1;
    bool named[kSets] = {};
    for (const KernelSetName& entry : kKernelSetNames) {
        KernelSet set = KernelSet::Scalar;
        ASSERT_TRUE(KernelSetNamed(entry.name, set)) << entry.name;
        EXPECT_EQ(set, entry.set) << entry.name;
        const int index = static_cast<int>(entry.set);
        ASSERT_LT(index, kSets);
        // A set listed twice fails here, and one left out of the table fails in the loop that
        // follows.
        EXPECT_FALSE(named[index]) << entry.name;
        named[index] = true;
    }
    for (bool n : named)
        EXPECT_TRUE(n);
    // Near misses: wrong case, a shortened or lengthened name and a trailing space show that the
    // match must be exact.
    for (const char* other : {"", "AVX2", "avx", "avx5120", "sse", "scalar "}) {
        KernelSet set = KernelSet::Avx2;
        EXPECT_FALSE(KernelSetNamed(other, set)) << '"' << other << '"';
    }
}

}  // namespace
