// The Glide board's WebAssembly SIMD span kernels against its scalar ones,
// which define the pixels: every pipeline state the vector kernels take
// (each blend, fog, dither, depth test and write, chroma key, clamping and
// texel use) with each sampler, on random runs in random pieces at every
// alignment up to a row's end. The colour and depth rows (and what lies
// past the row), and the cursor each kernel leaves, must be the same.
//
// Built for WebAssembly and run under node (tools/web/build.sh builds it);
// it prints each difference and exits 1 on any.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "span_kernels.h"

namespace {

using glide3x::BlendMode;
using glide3x::FogLut;
using glide3x::Pipeline;
using glide3x::SampledLevel;
using glide3x::SpanCursor;
using glide3x::SpanKernel;
using glide3x::SpanKernels;
using glide3x::SpanRun;
using glide3x::SpanTarget;
using glide3x::TexelPiece;

constexpr int kRowWidth = 61;   // not a whole number of groups: the last group is cut
constexpr int kPastRow = 8;     // pixels after the row that no kernel may touch
constexpr int kRunsPerState = 12;
constexpr int kMostPieces = 3;
constexpr uint32_t kKey = 0x40A0C0;  // the chroma key, and some of the texels
constexpr int kLevelWidthShift = 4, kLevelHeightShift = 3;

const char* const kSamplers[] = {"flat", "point", "bilinear"};
const char* const kBlends[] = {"opaque", "alpha", "multiply"};

struct Texture {
    std::vector<uint32_t> texels;
    SampledLevel level;
};

Texture MakeTexture(std::mt19937& random)
{
    Texture t;
    t.texels.resize(size_t{1} << (kLevelWidthShift + kLevelHeightShift));
    for (uint32_t& texel : t.texels)
        texel = random() % 5 == 0 ? (random() & 0xFF000000u) | kKey : static_cast<uint32_t>(random());
    t.level.texels = t.texels.data();
    t.level.widthShift = kLevelWidthShift;
    t.level.heightShift = kLevelHeightShift;
    t.level.widthMask = (1 << kLevelWidthShift) - 1;
    t.level.heightMask = (1 << kLevelHeightShift) - 1;
    return t;
}

std::shared_ptr<const FogLut> MakeFog(std::mt19937& random)
{
    auto fog = std::make_shared<FogLut>();
    for (uint16_t& amount : fog->amount)
        amount = static_cast<uint16_t>(random() % 257);
    return fog;
}

// A channel from one 0..255 value to another over n pixels, in 16.16.
void Channel(std::mt19937& random, int n, int32_t& value, int32_t& step)
{
    const int32_t from = static_cast<int32_t>(random() % (256 << 16));
    const int32_t to = static_cast<int32_t>(random() % (256 << 16));
    value = from;
    step = (to - from) / n;
}

// One run: where it lies, its cursor, its pieces, and the row it draws into.
struct RunCase {
    int x, n, row;
    SpanCursor cursor;
    TexelPiece pieces[kMostPieces];
    int count;
    std::vector<uint16_t> color, depth;
};

RunCase MakeRun(std::mt19937& random)
{
    RunCase c;
    c.x = static_cast<int>(random() % kRowWidth);
    c.n = 1 + static_cast<int>(random() % static_cast<uint32_t>(kRowWidth - c.x));
    c.row = static_cast<int>(random() % 8);
    Channel(random, c.n, c.cursor.r, c.cursor.dr);
    Channel(random, c.n, c.cursor.g, c.cursor.dg);
    Channel(random, c.n, c.cursor.b, c.cursor.db);
    Channel(random, c.n, c.cursor.a, c.cursor.da);
    // q from near the eye to far away; now and then it crosses zero.
    std::uniform_real_distribution<float> q(-0.05f, 1.5f), dq(-0.03f, 0.03f);
    c.cursor.q = q(random);
    c.cursor.dq = dq(random);
    c.count = 0;
    for (int left = c.n; left > 0; ++c.count) {
        TexelPiece& piece = c.pieces[c.count];
        piece.n = c.count + 1 == kMostPieces ? left : 1 + static_cast<int>(random() % static_cast<uint32_t>(left));
        piece.s = static_cast<int32_t>(random() % (80 << 16)) - (40 << 16);
        piece.t = static_cast<int32_t>(random() % (80 << 16)) - (40 << 16);
        piece.ds = static_cast<int32_t>(random() % (4 << 16)) - (2 << 16);
        piece.dt = static_cast<int32_t>(random() % (4 << 16)) - (2 << 16);
        left -= piece.n;
    }
    c.color.resize(kRowWidth + kPastRow);
    c.depth.resize(kRowWidth + kPastRow);
    for (size_t i = 0; i < c.color.size(); ++i) {
        c.color[i] = static_cast<uint16_t>(random());
        c.depth[i] = random() % 7 == 0 ? 0xFFFF : static_cast<uint16_t>(random());
    }
    return c;
}

struct Drawn {
    std::vector<uint16_t> color, depth;
    SpanCursor cursor;
};

Drawn Draw(SpanKernel kernel, const Pipeline& p, const SampledLevel& level, const RunCase& c)
{
    Drawn d{c.color, c.depth, c.cursor};
    const SpanTarget target{d.color.data(), d.depth.data(), c.x, c.n, c.row, kRowWidth};
    kernel(p, level, target, SpanRun{c.pieces, c.count}, d.cursor);
    return d;
}

bool SameCursor(const SpanCursor& a, const SpanCursor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && std::memcmp(&a.q, &b.q, sizeof a.q) == 0;
}

int FirstDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return static_cast<int>(i);
    return -1;
}

// Pipeline states as bits: the blend and eight switches.
constexpr int kSwitches = 8;
Pipeline MakePipeline(int blend, int bits, const std::shared_ptr<const FogLut>& fog)
{
    Pipeline p;
    p.blend = static_cast<BlendMode>(blend);
    p.fog = bits & 1;
    p.dither = bits & 2;
    p.depthTest = bits & 4;
    p.depthWrite = bits & 8;
    p.chromaKey = bits & 16;
    p.clampS = bits & 32;
    p.clampT = bits & 64;
    // Colour alone or colour and alpha from the texel; alpha blending reads
    // the alpha either way.
    p.texelRgb = true;
    p.texelAlpha = bits & 128;
    p.textured = true;
    p.chromaRgb = kKey;
    p.fogLut = fog;
    p.fogRgb[0] = 200, p.fogRgb[1] = 90, p.fogRgb[2] = 17;
    return p;
}

std::string StateName(int blend, int bits)
{
    static const char* const names[kSwitches] = {"fog",        "dither",  "depth test", "depth write",
                                                 "chroma key", "clamp s", "clamp t",    "texel alpha"};
    std::string name = kBlends[blend];
    for (int i = 0; i < kSwitches; ++i)
        if (bits & (1 << i))
            name += std::string(", ") + names[i];
    return name;
}

}  // namespace

int main()
{
    std::mt19937 random(19);
    const Texture texture = MakeTexture(random);
    const std::shared_ptr<const FogLut> fog = MakeFog(random);
    int runs = 0, differences = 0;
    for (int blend = 0; blend < 3; ++blend)
        for (int bits = 0; bits < (1 << kSwitches); ++bits) {
            const Pipeline p = MakePipeline(blend, bits, fog);
            const SpanKernels scalar = glide3x::ScalarSpanKernels(p);
            const SpanKernels wasm = glide3x::WasmSpanKernels(p);
            const SpanKernel pairs[3][2] = {
                {scalar.flat, wasm.flat}, {scalar.point, wasm.point}, {scalar.bilinear, wasm.bilinear}};
            for (int sampler = 0; sampler < 3; ++sampler) {
                if (!pairs[sampler][1]) {
                    std::printf("%s, %s: no WebAssembly kernel\n", StateName(blend, bits).c_str(), kSamplers[sampler]);
                    ++differences;
                    continue;
                }
                for (int i = 0; i < kRunsPerState; ++i, ++runs) {
                    const RunCase c = MakeRun(random);
                    const Drawn expected = Draw(pairs[sampler][0], p, texture.level, c);
                    const Drawn got = Draw(pairs[sampler][1], p, texture.level, c);
                    const int colorAt = FirstDifference(got.color, expected.color);
                    const int depthAt = FirstDifference(got.depth, expected.depth);
                    if (colorAt < 0 && depthAt < 0 && SameCursor(got.cursor, expected.cursor))
                        continue;
                    if (++differences <= 20)
                        std::printf("%s, %s, pixels %d..%d in %d pieces (row %d): colour differs at %d, depth at %d, "
                                    "cursor %s\n",
                                    StateName(blend, bits).c_str(), kSamplers[sampler], c.x, c.x + c.n - 1, c.count,
                                    c.row, colorAt, depthAt,
                                    SameCursor(got.cursor, expected.cursor) ? "the same" : "differs");
                }
            }
        }
    std::printf("%d runs in %d pipeline states: %d differ from the scalar kernels\n", runs, 3 * (1 << kSwitches),
                differences);
    return differences == 0 ? 0 : 1;
}
