#include "foundation/big_read_heap.h"

#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

TEST(BigReadHeap, OnlyBigFilesAndOneGuardAtATime) {
    {
        const TBigReadHeap small(TBigReadHeap::MinFileSize - 1);
        EXPECT_FALSE(small.Active());
    }
    const std::int64_t big = TBigReadHeap::MinFileSize * 2;
#if defined(__linux__) && defined(__GLIBC__)
    {
        const TBigReadHeap outer(big);
        EXPECT_TRUE(outer.Active());
        const TBigReadHeap inner(big);
        EXPECT_FALSE(inner.Active());
    }
    const TBigReadHeap again(big);
    EXPECT_TRUE(again.Active());
#endif
}

TEST(BigReadHeap, MemoryTakenUnderTheGuardIsUsable) {
    std::vector<std::unique_ptr<std::vector<int>>> kept;
    {
        const TBigReadHeap heap(64 << 20);
        for (int k = 0; k < 4000; ++k) {
            kept.push_back(std::make_unique<std::vector<int>>(1000));
            std::iota(kept.back()->begin(), kept.back()->end(), k);
        }
    }
    for (int k = 0; k < 4000; k += 397) {
        EXPECT_EQ(kept[size_t(k)]->front(), k);
        EXPECT_EQ(kept[size_t(k)]->back(), k + 999);
    }
    kept.clear();
    std::vector<char> after(10 << 20, 'x');  // the heap is usable after the guard
    EXPECT_EQ(after.back(), 'x');
}
