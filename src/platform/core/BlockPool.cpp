#include "platform/core/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define BL_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BL_POOL_OFF 1
#endif
#endif

namespace bl {

#ifndef BL_POOL_OFF
namespace {

constexpr std::size_t kGranule = 16;
// Larger blocks are rare (a few big managers) and come from the general heap.
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kSlabBytes = std::size_t{64} * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* fresh = nullptr;  // the uncarved rest of the newest slab
    char* end = nullptr;
};

// Never destroyed: blocks may be handed back by static objects dying after this file's statics.
SizeClass* classes() {
    static SizeClass* c = new SizeClass[kClasses];
    return c;
}

constexpr std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

}  // namespace
#endif

void* BlockPool::allocate(std::size_t size) {
#ifndef BL_POOL_OFF
    if (size <= kLargest) {
        const std::size_t c = classOf(size);
        SizeClass& sc = classes()[c];
        if (FreeBlock* b = sc.free) {
            sc.free = b->next;
            return b;
        }
        const std::size_t bytes = (c + 1) * kGranule;
        if (sc.fresh == sc.end) {
            sc.fresh = static_cast<char*>(::operator new(kSlabBytes));
            sc.end = sc.fresh + kSlabBytes / bytes * bytes;
        }
        void* b = sc.fresh;
        sc.fresh += bytes;
        return b;
    }
#endif
    return ::operator new(size);
}

void BlockPool::release(void* block, [[maybe_unused]] std::size_t size) noexcept {
    if (!block) return;
#ifndef BL_POOL_OFF
    if (size <= kLargest) {
        auto* b = static_cast<FreeBlock*>(block);
        SizeClass& sc = classes()[classOf(size)];
        b->next = sc.free;
        sc.free = b;
        return;
    }
#endif
    ::operator delete(block);
}

}  // namespace bl
