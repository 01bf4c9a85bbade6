/*
 * Keeps textures resident in the memory of the board's texture units and programs the combine and
 * blend state for each drawing kind. CreateTextures makes the texture slots and one heap per unit,
 * and PrepareTexture fills a slot's description. MakeTextureCurrent then places the texture on
 * first use, evicting the least recently used ones when no unit has room. The chosen unit and the
 * drawing kind are tracked separately, so texture and kind may be set in either order;
 * DrawingBlocked reports when a textured kind has no usable texture.
 */
#include "plugins/glide/glide_textures.h"

#include <new>

#include "plugins/glide/texture_description.h"

bool GlideTextures::CreateTextures(int textureCount)
{
    try {
        textures.assign(static_cast<size_t>(textureCount), GlideTexture{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    FxI32 units = 0;
    if (grGet(GR_NUM_TMU, 4, &units) == 0 || units <= 0)
        return false;
    try {
        tmuHeaps.assign(static_cast<size_t>(units), TmuHeap{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Each heap manages its own unit's address range as Glide reports it, so an address means
    // something only together with its unit number.
    for (int unit = 0; unit < units; ++unit) {
        TmuHeap& heap = tmuHeaps[static_cast<size_t>(unit)];
        if (!heap.Init(static_cast<int32_t>(grTexMinAddress(unit)), static_cast<int32_t>(grTexMaxAddress(unit))))
            return false;
    }
    return true;
}

// The slot keeps a pointer into file.texels instead of a copy, and downloads read through it
// later, again after each eviction. The file's texels must therefore stay in place for as long as
// the texture may be used.
bool GlideTextures::PrepareTexture(int index, const TextureFile& file, char*)
{
    GlideTexture& texture = textures[static_cast<size_t>(index)];
    texture = GlideTexture{};
    if (!DescribeTexture(file.width, file.height, file.levels, texture.info))
        return false;
    // Only as many levels as the file holds texels for.
    texture.info.data = const_cast<uint16_t*>(file.texels.data());
    // Texels are 2 bytes each: a single 64 x 64 level needs 8192 bytes, so the file must hold at
    // least 4096 texels. Otherwise the download would read past the end of the vector.
    if (grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &texture.info) > file.texels.size() * 2)
        return false;
    return true;
}

const GlideTexture* GlideTextures::Texture(int index) const
{
    return index >= 0 && index < static_cast<int>(textures.size()) ? &textures[static_cast<size_t>(index)] : nullptr;
}

bool GlideTextures::MakeTextureCurrent(int index, const TextureFile& file)
{
    GlideTexture& texture = textures[static_cast<size_t>(index)];
    // MakeResident comes last in the chain, so a texture that is not loaded or has no data never
    // takes memory or evicts another. A false result is kept in textureReady and blocks textured
    // drawing until a later call succeeds.
    textureReady = file.loaded && texture.info.data != nullptr && MakeResident(index, texture);
    if (textureReady) {
        currentUnit = texture.tmu;
        grTexSource(texture.tmu, static_cast<FxU32>(texture.address), GR_MIPMAPLEVELMASK_BOTH, &texture.info);
        // The combine depends on which unit holds the texture, so it is redone when that unit
        // changes. Under an untextured kind it can wait, as SetUpKind sets it when a textured kind
        // is chosen.
        if (IsTexturedKind(currentKind) && combineUnit != currentUnit)
            SetUpTextureCombine();
    }
    return textureReady;
}

// Returns true with the texture in some unit's memory and at the front of the LRU list. An address
// of -1 means not resident; a resident texture is just moved to the front, without another
// download.
bool GlideTextures::MakeResident(int index, GlideTexture& texture)
{
    if (texture.address != -1) {
        lruList.MoveToFront(texture.lruNode);
        return true;
    }
    const uint32_t size = grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &texture.info);
    const int32_t blocks = BlocksFor(size);
    // A texture larger than every unit can never be placed: fail at once
    // rather than evict everything first.
    bool fitsSomeUnit = false;
    for (const TmuHeap& heap : tmuHeaps)
        fitsSomeUnit = fitsSomeUnit || blocks <= heap.blockCount;
    if (!fitsSomeUnit)
        return false;
    // Each pass tries the units in order and, if none has a free run long enough, evicts one
    // texture. The list shrinks by one each time, so the loop ends with a placement or a failure.
    // The victim is the oldest over all units, whichever unit it lies in.
    for (;;) {
        for (size_t unit = 0; unit < tmuHeaps.size(); ++unit) {
            TmuHeap& heap = tmuHeaps[unit];
            const int32_t block = heap.Allocate(blocks);
            if (block < 0)
                continue;
            const int32_t address = heap.AddressOf(block);
            // failNodes forces the path taken when no list node can be had.
            LruNode* node = failNodes ? nullptr : lruList.PushFront(index);
            if (!node) {
                // Give the blocks back: the texture stays not resident and
                // the next use tries again.
                heap.Free(size, address);
                return false;
            }
            texture.tmu = static_cast<int32_t>(unit);
            texture.address = address;
            texture.lruNode = node;
            grTexDownloadMipMap(texture.tmu, static_cast<FxU32>(address), GR_MIPMAPLEVELMASK_BOTH, &texture.info);
            return true;
        }
        // No unit has room: evict the texture used longest ago and look again.
        if (lruList.empty())
            return false;
        Evict(lruList.tail()->texture);
    }
}

// Gives the blocks back and marks the texture not resident, but keeps its description so that it
// can be downloaded again. The size is computed anew from info, which must therefore be the same
// as when the blocks were allocated.
void GlideTextures::Evict(int index)
{
    GlideTexture& texture = textures[static_cast<size_t>(index)];
    if (texture.address == -1)
        return;
    lruList.Remove(texture.lruNode);
    texture.lruNode = nullptr;
    if (texture.tmu >= 0 && texture.tmu < static_cast<int32_t>(tmuHeaps.size()))
        tmuHeaps[static_cast<size_t>(texture.tmu)].Free(
            grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &texture.info), texture.address);
    texture.address = -1;
}

void GlideTextures::ReleaseTexture(int index)
{
    if (index < 0 || index >= static_cast<int>(textures.size()))
        return;
    // Evict needs the address, list node and description, so it must run before the slot is
    // cleared.
    Evict(index);
    textures[static_cast<size_t>(index)] = GlideTexture{};
}

// Untextured kinds draw whether or not a texture is ready.
bool GlideTextures::DrawingBlocked() const { return IsTexturedKind(currentKind) && !textureReady; }

void GlideTextures::SetUpTextureCombine()
{
    if (currentUnit == GR_TMU0) {
        grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_FUNCTION_LOCAL,
                     GR_COMBINE_FACTOR_NONE, FXFALSE, FXFALSE);
    } else {
        // Unit 0 passes on the texel of the unit that holds the texture.
        grTexCombine(currentUnit, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_FUNCTION_LOCAL,
                     GR_COMBINE_FACTOR_NONE, FXFALSE, FXFALSE);
        grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE,
                     GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, FXFALSE, FXFALSE);
    }
    // Remembered so that MakeTextureCurrent can skip this set-up while textures stay on the same
    // unit.
    combineUnit = currentUnit;
}

// Sets the colour combine and blending for a kind, plus the alpha combine where blending reads
// source alpha. Textured kinds also set the texture combine for the unit of the current texture.
void GlideTextures::SetUpKind(int kind)
{
    const auto opaque = [] { grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO); };
    const auto iteratedAlpha = [] {
        grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                       GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    };
    const auto translucent = [] {
        // Source times alpha plus frame times the rest: at alpha 0.25, 200 over 100 gives 50 + 75
        // = 125.
        grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ZERO, GR_BLEND_ZERO);
    };
    const auto iteratedColour = [] {
        grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                       GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    };
    const auto textureTimesIterated = [] {
        grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                       GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    };
    switch (kind) {
    case kGfxConstantColour:
        grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                       GR_COMBINE_OTHER_CONSTANT, FXFALSE);
        opaque();
        break;
    case kGfxVertexColour:
        iteratedColour();
        opaque();
        break;
    case kGfxVertexTranslucent:
        iteratedColour();
        translucent();
        iteratedAlpha();
        break;
    case kGfxTextureByConstant:
        grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_CONSTANT,
                       GR_COMBINE_OTHER_TEXTURE, FXFALSE);
        SetUpTextureCombine();
        opaque();
        break;
    case kGfxTexturedOpaque:
        textureTimesIterated();
        SetUpTextureCombine();
        opaque();
        break;
    case kGfxTexturedTranslucent:
        textureTimesIterated();
        SetUpTextureCombine();
        iteratedAlpha();
        translucent();
        break;
    case kGfxTextureTimesFrame:
        textureTimesIterated();
        SetUpTextureCombine();
        // The source is multiplied by the colour already in the frame and nothing is added, so
        // white leaves the frame as it is and black turns it black.
        grAlphaBlendFunction(GR_BLEND_DST_COLOR, GR_BLEND_ZERO, GR_BLEND_ZERO, GR_BLEND_ZERO);
        break;
    default:
        return;  // any other kind changes nothing
    }
    // Reached only for the kinds handled above, so an unknown one leaves DrawingBlocked judging by
    // the previous kind.
    currentKind = kind;
}
