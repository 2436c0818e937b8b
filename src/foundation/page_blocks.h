#pragma once
// Raw memory for big arrays that are filled at once. A block of 2 MB or more is mapped apart and
// marked for huge pages where the system allows, so filling it costs a page fault per 2 MB
// rather than one per 4 kB page; smaller blocks come from the heap.
#include <cstddef>
#include <memory>

struct TPageBlockFree {
    std::size_t size = 0;
    void operator()(void* p) const;
};
using TPageBlock = std::unique_ptr<void, TPageBlockFree>;

// At least `size` bytes, aligned for any object type; raises std::bad_alloc when out of memory.
TPageBlock AllocatePageBlock(std::size_t size);
