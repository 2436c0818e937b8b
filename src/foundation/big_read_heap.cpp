#include "foundation/big_read_heap.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define QV_BIGREADHEAP 1
#endif

namespace bigreadheap {

#if defined(QV_BIGREADHEAP) && defined(MADV_HUGEPAGE)
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kMaxMargin = std::size_t(1) << 30;
constexpr int kDefaultTopPad = 128 * 1024;  // glibc's own default
constexpr std::size_t kProbeSize = 64 * 1024;  // below the mmap threshold: served by the heap
constexpr int kMaxProbes = 64;

// One guard at a time sets the margin (loads may nest).
std::atomic<bool> Busy{false};

char* HeapEnd() { return static_cast<char*>(sbrk(0)); }

// Grows the heap now by about `margin` bytes: small blocks are taken until
// the heap end moves, then given back (they join the free top of the heap).
bool GrowHeap(std::size_t margin, char*& from, char*& to) {
    mallopt(M_TOP_PAD, static_cast<int>(margin));
    from = HeapEnd();
    void* probes[kMaxProbes];
    int n = 0;
    while (n < kMaxProbes && HeapEnd() == from) {
        probes[n] = std::malloc(kProbeSize);
        if (!probes[n]) break;
        ++n;
    }
    to = HeapEnd();
    for (int k = 0; k < n; ++k) std::free(probes[k]);
    return to > from;
}
#endif

} // namespace bigreadheap

TBigReadHeap::TBigReadHeap(std::int64_t filesize) {
#if defined(QV_BIGREADHEAP) && defined(MADV_HUGEPAGE)
    using namespace bigreadheap;
    if (filesize < MinFileSize) return;
    if (Busy.exchange(true)) return;
    FActive = true;
    const std::size_t margin =
        std::min(kMaxMargin, (static_cast<std::size_t>(filesize) + kHugePage - 1) / kHugePage * kHugePage);
    char* from = nullptr;
    char* to = nullptr;
    if (!GrowHeap(margin, from, to)) return;
    const auto b = (reinterpret_cast<std::uintptr_t>(from) + kHugePage - 1) / kHugePage * kHugePage;
    const auto e = reinterpret_cast<std::uintptr_t>(to) / kHugePage * kHugePage;
    if (e > b) madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
#else
    (void)filesize;
#endif
}

void TBigReadHeap::AdviseThreadHeap() {
#if defined(QV_BIGREADHEAP) && defined(MADV_HUGEPAGE)
    using namespace bigreadheap;
    if (!Busy.load(std::memory_order_relaxed)) return;
    // The heaps of other threads are mapped apart, aligned to their largest size.
    constexpr std::uintptr_t kThreadHeapSize = std::uintptr_t(64) << 20;
    void* probe = std::malloc(kProbeSize);
    if (!probe) return;
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    if (at < reinterpret_cast<std::uintptr_t>(HeapEnd())) return;  // the main heap: marked by the guard
    madvise(reinterpret_cast<void*>(at / kThreadHeapSize * kThreadHeapSize), kThreadHeapSize, MADV_HUGEPAGE);
#endif
}

TBigReadHeap::~TBigReadHeap() {
#if defined(QV_BIGREADHEAP) && defined(MADV_HUGEPAGE)
    if (!FActive) return;
    mallopt(M_TOP_PAD, bigreadheap::kDefaultTopPad);
    bigreadheap::Busy = false;
#endif
}
