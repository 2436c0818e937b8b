#pragma once
// Heap growth in huge pages while a big file is read. Reading a big output
// keeps tens of megabytes of small arrays (coordinates, forces, source
// references); touched page by page they cost a page fault each, which is
// most of the time of a fresh open on many systems. While a TBigReadHeap
// lives, the heap grows by a margin of about the file's size at once and that
// margin is marked for huge pages, so the kept data faults in 2 MB pieces.
// Untouched parts of the margin take no memory; the margin setting is put
// back when the guard ends. Without glibc on Linux it does nothing.
#include <cstdint>

class TBigReadHeap {
public:
    // Files below this size read as they are.
    static constexpr std::int64_t MinFileSize = 16 << 20;

    explicit TBigReadHeap(std::int64_t filesize);
    ~TBigReadHeap();
    TBigReadHeap(const TBigReadHeap&) = delete;
    TBigReadHeap& operator=(const TBigReadHeap&) = delete;

    // True when a margin was set up (tests and benchmarks).
    bool Active() const { return FActive; }

    // While a guard is active, marks the heap that serves the calling thread for
    // huge pages when it is not the main heap (threads that read steps of a big
    // file keep their data in heaps of their own).
    static void AdviseThreadHeap();

private:
    bool FActive = false;
};
