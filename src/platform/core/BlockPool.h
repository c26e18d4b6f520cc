#pragma once

#include <cstddef>

namespace bl {

// Small blocks carved in order from large slabs, one free list per size (a multiple of 16
// bytes). Components and the frames of timed sequences live here: a frame's calls walk them in
// the order they were made, and packed together they stay in the cache, where blocks from the
// general heap lie scattered among objects, names and lists. Freed blocks are kept for the next
// of their size; slabs are never handed back. Main thread only, like the handle table. Under the
// address sanitizer every block comes from the general heap, so stale reads are still caught.
class BlockPool {
public:
    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept;
};

}  // namespace bl
