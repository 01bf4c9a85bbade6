/*
 * Boils the board's combine, texture, depth, fog and blend settings down to one Pipeline, so that
 * choices are settled before any pixel is drawn. The colour and alpha combines each become a texel
 * flag and a source that is either constant or iterated with a scale. SourceUnit then picks the
 * one texture unit whose texel and sampling settings are used. The fog table is widened separately
 * by BuildFogLut, and fog stays off until the render state holds its result.
 */
#include "setup_pipeline.h"

#include <cmath>

namespace glide3x {

namespace {

float Channel(GrColor_t c, int shift) { return static_cast<float>((c >> shift) & 0xFF); }

void SetConstant(ChannelSource& src, GrColor_t c, float scale)
{
    src.iterated = false;
    // Packed colours hold alpha in the top byte, then red, green and blue; sources keep red,
    // green, blue, alpha. Constants stay on the 0 to 255 scale, while the scales of iterated
    // sources run from 0 to 1.
    src.constant[0] = Channel(c, 16) * scale;
    src.constant[1] = Channel(c, 8) * scale;
    src.constant[2] = Channel(c, 0) * scale;
    src.constant[3] = Channel(c, 24) * scale;
}

void SetIterated(ChannelSource& src, GrColor_t scaleColour, bool scaled)
{
    src.iterated = true;
    for (int i = 0; i < 4; ++i)
        src.scale[i] = 1.0f;
    if (scaled) {
        src.scale[0] = Channel(scaleColour, 16) / 255.0f;
        src.scale[1] = Channel(scaleColour, 8) / 255.0f;
        src.scale[2] = Channel(scaleColour, 0) / 255.0f;
        src.scale[3] = Channel(scaleColour, 24) / 255.0f;
    }
}

// A source that is the product of `a` (local) and `b` (other) where neither
// is the texture: constant x constant, iterated x constant, or iterated.
void SetProduct(ChannelSource& src, bool aIterated, bool bIterated, GrColor_t constant)
{
    // Both operands are the same constant colour, so the product is its square brought back to
    // 255: 128 gives 64.25.
    if (!aIterated && !bIterated) {
        SetConstant(src, constant, 1.0f);
        for (int i = 0; i < 4; ++i)
            src.constant[i] = src.constant[i] * src.constant[i] / 255.0f;
    } else {
        SetIterated(src, constant, aIterated != bIterated);
    }
}

// One combine unit (colour or alpha) reduced to "texel x source": returns
// whether the texel takes part and fills the source.
bool ReduceCombine(const CombineSetting& c, GrColor_t constant, ChannelSource& src)
{
    // Any local other than the constant counts as iterated.
    const bool localIterated = c.local != GR_COMBINE_LOCAL_CONSTANT;
    switch (c.function) {
    case GR_COMBINE_FUNCTION_ZERO:
        SetConstant(src, 0, 0.0f);
        return false;
    case GR_COMBINE_FUNCTION_LOCAL:
    case GR_COMBINE_FUNCTION_LOCAL_ALPHA:
        if (localIterated)
            SetIterated(src, constant, false);
        else
            SetConstant(src, constant, 1.0f);
        return false;
    default:
        break;
    }
    // SCALE_OTHER: factor x other.
    if (c.factor == GR_COMBINE_FACTOR_ZERO) {
        SetConstant(src, 0, 0.0f);
        return false;
    }
    const bool factorIsLocal = c.factor == GR_COMBINE_FACTOR_LOCAL || c.factor == GR_COMBINE_FACTOR_LOCAL_ALPHA;
    if (c.other == GR_COMBINE_OTHER_TEXTURE) {
        // A factor that is neither zero nor local is taken as one: the source becomes 255 in each
        // channel, leaving the texel as it is.
        if (!factorIsLocal)
            SetConstant(src, 0xFFFFFFFFu, 1.0f);
        else if (localIterated)
            SetIterated(src, constant, false);
        else
            SetConstant(src, constant, 1.0f);
        return true;
    }
    const bool otherIterated = c.other == GR_COMBINE_OTHER_ITERATED;
    if (!factorIsLocal) {
        if (otherIterated)
            SetIterated(src, constant, false);
        else
            SetConstant(src, constant, 1.0f);
    } else {
        SetProduct(src, localIterated, otherIterated, constant);
    }
    return false;
}

BlendMode ClassifyBlend(GrAlphaBlendFnc_t src, GrAlphaBlendFnc_t dst)
{
    if (src == GR_BLEND_ONE && dst == GR_BLEND_ZERO)
        return BlendMode::Opaque;
    if (src == GR_BLEND_SRC_ALPHA && dst == GR_BLEND_ONE_MINUS_SRC_ALPHA)
        return BlendMode::Alpha;
    if (src == GR_BLEND_DST_COLOR && dst == GR_BLEND_ZERO)
        return BlendMode::Multiply;
    // Pairs without a case of their own, such as one and one, end here; BuildPipeline passes the
    // two factors along as well.
    return BlendMode::General;
}

}  // namespace

int SourceUnit(const TextureUnit (&units)[kTmuCount])
{
    const TextureUnitState& u0 = units[0].state;
    const TextureUnitState& u1 = units[1].state;
    // Both conditions are needed: unit 0 must pass its input on unscaled and unit 1 must deliver
    // its own texel. Just the colour settings of the units decide, even for a texel used for
    // alpha.
    const bool passesOn = u0.rgbFunction == GR_COMBINE_FUNCTION_SCALE_OTHER && u0.rgbFactor == GR_COMBINE_FACTOR_ONE;
    return passesOn && u1.rgbFunction == GR_COMBINE_FUNCTION_LOCAL ? 1 : 0;
}

Pipeline BuildPipeline(const RenderState& s, const TextureUnit (&units)[kTmuCount])
{
    Pipeline p;
    p.texelRgb = ReduceCombine(s.colourCombine, s.constantColour, p.colour);
    ChannelSource alpha;
    p.texelAlpha = ReduceCombine(s.alphaCombine, s.constantColour, alpha);
    p.alpha = alpha;
    p.textured = p.texelRgb || p.texelAlpha;

    const int unit = SourceUnit(units);
    const TextureUnit& tmu = units[unit];
    if (units[0].state.rgbFunction == GR_COMBINE_FUNCTION_ZERO) {
        // Unit 0 delivers black: the texel is a constant.
        p.texture = TextureSource{};
    } else {
        p.texture = tmu.source();
    }
    // The second coordinate set is used when unit 1 supplies the texel and the vertex layout has
    // such a set; a negative st1 means it has none, and unit 1 then shares the first.
    p.texCoordSet = unit == 1 && s.layout.st1 >= 0 ? 1 : 0;
    p.bilinearMin = tmu.state.minFilter == GR_TEXTUREFILTER_BILINEAR;
    p.bilinearMag = tmu.state.magFilter == GR_TEXTUREFILTER_BILINEAR;
    p.mipmap = tmu.state.mipMapMode != GR_MIPMAP_DISABLE;
    p.clampS = tmu.state.clampS;
    p.clampT = tmu.state.clampT;

    // The key is compared with the combine's other input, without the top byte. A texel varies by
    // pixel, so the key goes along in the pipeline; a constant is settled here for the whole draw:
    // 0xFF00FF00 matches key 0x00FF00 and discards everything. An iterated input sets neither.
    if (s.chromaKey) {
        const uint32_t key = s.chromaValue & 0xFFFFFF;
        if (s.colourCombine.other == GR_COMBINE_OTHER_TEXTURE && p.texelRgb) {
            p.chromaKey = true;
            p.chromaRgb = key;
        } else if (s.colourCombine.other == GR_COMBINE_OTHER_CONSTANT) {
            p.discardAll = (s.constantColour & 0xFFFFFF) == key;
        }
    }

    p.depthTest = s.depthMode != GR_DEPTHBUFFER_DISABLE;
    p.depthFunction = s.depthFunction;
    // With the depth test disabled nothing is written to depth either, whatever the mask says.
    p.depthWrite = p.depthTest && s.depthMask;

    p.fog = s.fogMode == GR_FOG_WITH_TABLE_ON_Q && s.fogLut != nullptr;
    if (p.fog) {
        p.fogLut = s.fogLut;
        p.fogRgb[0] = static_cast<int>((s.fogColour >> 16) & 0xFF);
        p.fogRgb[1] = static_cast<int>((s.fogColour >> 8) & 0xFF);
        p.fogRgb[2] = static_cast<int>(s.fogColour & 0xFF);
    }

    p.blend = ClassifyBlend(s.srcFactor, s.dstFactor);
    p.srcFactor = s.srcFactor;
    p.dstFactor = s.dstFactor;
    return p;
}

std::shared_ptr<const FogLut> BuildFogLut(const GrFog_t* table)
{
    auto lut = std::make_shared<FogLut>();
    for (int k = 0; k < kFogCodes; ++k) {
        // Depth code k * 16 lies at k / 64 entries along the table.
        const int i = k >> 6;
        const double frac = (k & 63) / 64.0;
        // Interpolates between neighbouring entries: code 100 lies 36/64 past entry 1, so entries
        // of 10 and 26 give 19. The last entry has no neighbour and holds its value to the end.
        const double a = table[i];
        const double b = i + 1 < kFogTableEntries ? table[i + 1] : table[i];
        const double v = a + (b - a) * frac;
        // Stretches 255 to 256, so that full fog is a whole power of two.
        lut->amount[k] = static_cast<uint16_t>(std::lround(v * 256.0 / 255.0));
    }
    return lut;
}

}  // namespace glide3x
