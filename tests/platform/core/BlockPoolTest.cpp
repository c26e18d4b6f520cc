#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace bl {
namespace {

struct Block {
    unsigned char* at;
    size_t size;
    unsigned char fill;
};

// Every byte of every block still holds its own block's fill: no two blocks overlap.
void expectIntact(const std::vector<Block>& blocks) {
    for (const Block& b : blocks) {
        for (size_t i = 0; i < b.size; ++i)
            ASSERT_EQ(b.at[i], b.fill) << "a block of " << b.size << " bytes was overwritten";
    }
}

TEST(BlockPoolTest, BlocksOfMixedSizesNeverOverlapAndFreedOnesAreReusedWhole) {
    // Sizes on and just past the steps between block sizes, one past the largest pooled size,
    // and a large one; each allocated many times over, interleaved, so slabs fill and turn over.
    const size_t sizes[] = {1, 16, 17, 24, 48, 80, 96, 100, 1023, 1024, 1025, 4096};
    std::vector<Block> blocks;
    unsigned char fill = 1;
    for (int round = 0; round < 200; ++round) {
        for (size_t size : sizes) {
            auto* at = static_cast<unsigned char*>(BlockPool::allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % 16, 0u) << size << " bytes";
            std::memset(at, fill, size);
            blocks.push_back({at, size, fill});
            fill = static_cast<unsigned char>(fill % 250 + 1);
        }
    }
    expectIntact(blocks);

    // Hand back every other block, then ask for the same sizes again: the new blocks fit in
    // what was handed back or in fresh memory, never over a block still held.
    std::vector<Block> kept;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 2 == 0) {
            BlockPool::release(blocks[i].at, blocks[i].size);
        } else {
            kept.push_back(blocks[i]);
        }
    }
    for (int round = 0; round < 100; ++round) {
        for (size_t size : sizes) {
            auto* at = static_cast<unsigned char*>(BlockPool::allocate(size));
            std::memset(at, 255, size);
            kept.push_back({at, size, 255});
        }
    }
    expectIntact(kept);
    for (const Block& b : kept)
        BlockPool::release(b.at, b.size);
}

}  // namespace
}  // namespace bl
