/*
 * Hands out a texture unit's memory in whole blocks, tracked by one used flag per block. Init must
 * run before Allocate, and Free must get the byte size the blocks were allocated for.
 */
#include "plugins/glide/tmu_heap.h"

#include <cstddef>
#include <new>

int32_t BlocksFor(uint32_t bytes)
{
    return static_cast<int32_t>((bytes + kTextureBlockBytes - 1) / kTextureBlockBytes);
}

bool TmuHeap::Init(int32_t startAddress, int32_t endAddress)
{
    start = startAddress;
    end = endAddress;
    // A partial block at the end is left out: a range of 20000 bytes gives 2 blocks. An empty or
    // reversed range gives none, and Allocate then returns -1.
    blockCount = end > start ? (end - start) / kTextureBlockBytes : 0;
    try {
        used.assign(static_cast<size_t>(blockCount), 0);
    } catch (const std::bad_alloc&) {
        used.clear();
        blockCount = 0;
        return false;
    }
    return true;
}

int32_t TmuHeap::Allocate(int32_t blocks)
{
    if (blocks <= 0 || blocks > blockCount)
        return -1;
    int32_t run = 0;
    for (int32_t i = 0; i < blockCount; ++i) {
        // A used block restarts the count. With flags 1 0 1 0 0 and 2 blocks wanted, the run
        // reaches 2 at i = 4, so first is 3.
        run = used[static_cast<size_t>(i)] ? 0 : run + 1;
        if (run == blocks) {
            const int32_t first = i - blocks + 1;
            for (int32_t b = first; b <= i; ++b)
                used[static_cast<size_t>(b)] = 1;
            return first;
        }
    }
    return -1;
}

void TmuHeap::Free(uint32_t bytes, int32_t address)
{
    const int32_t first = (address - start) / kTextureBlockBytes;
    const int32_t blocks = BlocksFor(bytes);
    for (int32_t b = first; b < first + blocks; ++b)
        if (b >= 0 && b < blockCount)
            used[static_cast<size_t>(b)] = 0;
}

int32_t TmuHeap::FreeBlocks() const
{
    int32_t n = 0;
    for (uint8_t u : used)
        n += u ? 0 : 1;
    return n;
}
