// The texture memory of one texture unit, handed out in blocks of 8192 bytes.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t kTextureBlockBytes = 8192;

// Blocks needed for `bytes` of texture: rounded up.
int32_t BlocksFor(uint32_t bytes);

struct TmuHeap {
    int32_t start = 0;       // first address of the unit's memory
    int32_t end = 0;         // end of it
    int32_t blockCount = 0;  // (end - start) / 8192, rounded toward zero
    std::vector<uint8_t> used;  // 0 free, 1 in use

    // False when the block table cannot be allocated.
    bool Init(int32_t startAddress, int32_t endAddress);

    // First fit: the lowest block index at which `blocks` consecutive blocks
    // are free, marked used; -1 when there is no such run.
    int32_t Allocate(int32_t blocks);

    // Address of a block index.
    int32_t AddressOf(int32_t block) const { return start + kTextureBlockBytes * block; }

    // Frees the blocks a texture of `bytes` placed at `address` occupies;
    // indices outside the table are skipped.
    void Free(uint32_t bytes, int32_t address);

    int32_t FreeBlocks() const;
};
