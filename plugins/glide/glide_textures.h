// The Glide half of the texture manager: describes each texture to Glide,
// downloads it into a texture unit on first use, evicts the least recently
// used textures when memory runs out, and sets up the combine and blend
// functions of each kind.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/common/texture_manager.h"
#include "plugins/glide/glide3x/glide.h"
#include "plugins/glide/lru_list.h"
#include "plugins/glide/tmu_heap.h"

struct GlideTexture {
    int32_t tmu = 0;             // unit holding the texture while resident
    int32_t address = -1;        // start address in that unit; -1 when not resident
    LruNode* lruNode = nullptr;  // while resident
    GrTexInfo info{};
};

class GlideTextures : public TextureBackend {
public:
    bool CreateTextures(int textureCount) override;
    bool PrepareTexture(int index, const TextureFile& file, char* path) override;
    bool MakeTextureCurrent(int index, const TextureFile& file) override;
    void SetUpKind(int kind) override;
    void ReleaseTexture(int index) override;

    // True while the current kind takes a texture that could not be made
    // resident: drawing it would show another texture, so nothing is drawn.
    bool DrawingBlocked() const;

    const GlideTexture* Texture(int index) const;
    const std::vector<TmuHeap>& heaps() const { return tmuHeaps; }
    const LruList& lru() const { return lruList; }

    // For tests: makes list nodes fail to allocate.
    void FailNodeAllocationsForTest(bool fail) { failNodes = fail; }

private:
    bool MakeResident(int index, GlideTexture& texture);
    void Evict(int index);
    void SetUpTextureCombine();
    static bool IsTexturedKind(int kind) { return kind >= kGfxTextureByConstant && kind <= kGfxTextureTimesFrame; }

    std::vector<GlideTexture> textures;
    std::vector<TmuHeap> tmuHeaps;
    LruList lruList;
    int currentKind = -1;
    int currentUnit = 0;       // unit of the texture made current last
    int combineUnit = -1;      // unit the texture combine is set up for; -1 none
    bool textureReady = true;  // the texture made current last is resident
    bool failNodes = false;
};

// The plug-in's own backend (defined with its entry points), for tests that
// link the plug-in's code and look at texture memory.
GlideTextures& GlideTextureBackendForTest();
