/*
 * Hands out raw blocks that free themselves; the deleter keeps the size because munmap needs it
 * and because it tells how the block was obtained.
 */
#include "foundation/page_blocks.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr std::size_t kMappedBlock = std::size_t(2) << 20;
}

void TPageBlockFree::operator()(void* p) const {
#if defined(__linux__)
    // Must stay the same test as in AllocatePageBlock, or a mapping would reach operator delete.
    if (size >= kMappedBlock) {
        munmap(p, size);
        return;
    }
#endif
    ::operator delete(p);
}

TPageBlock AllocatePageBlock(std::size_t size) {
    if (size == 0) size = 1;
#if defined(__linux__)
    if (size >= kMappedBlock) {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
        madvise(p, size, MADV_HUGEPAGE);
#endif
        return TPageBlock(p, TPageBlockFree{size});
    }
#endif
    return TPageBlock(::operator new(size), TPageBlockFree{size});
}
