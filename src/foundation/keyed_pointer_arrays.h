#pragma once
// Key-with-pointer pairs, used to sort or de-duplicate objects by a key: the pointer travels
// with its key and is never owned.
#include "foundation/arrays.h"

#include <memory>

struct TDoubleWithPointer {
    double val = 0;
    void* point = nullptr;  // not owned
};

TDoubleWithPointer GetDoubleWithPointer(double doubl, void* point);

class TDoubleWithPointerArray {
public:
    qvarrays::TItemBlock<TDoubleWithPointer> fvalues;
    int fcount = 0;
    int fcapacity = 0;

    int Count() const { return fcount; }
    int Capacity() const { return fcapacity; }
    TDoubleWithPointer GetValue(int index) const { return fvalues[index]; }
    void SetValue(int index, const TDoubleWithPointer& value) { fvalues[index] = value; }

    void SetCount(int newcount);
    void SetCapacity(int newcapacity);
    void Clear();
    void Grow();

    void Add(const TDoubleWithPointer& value);
    void Add(double val, void* point);
    // Mean-split quicksort by val, carrying point along; equal keys keep their order
    // except where a two-item range is swapped.
    void QSort(bool Ascending);
};

struct TIntWithPointer {
    int val = 0;
    void* point = nullptr;  // not owned
};

class TIntWithPointerArray {
public:
    qvarrays::TItemBlock<TIntWithPointer> fvalues;
    int fcount = 0;
    int fcapacity = 0;

    int Count() const { return fcount; }
    int Capacity() const { return fcapacity; }
    TIntWithPointer GetValue(int index) const { return fvalues[index]; }
    void SetValue(int index, const TIntWithPointer& value) { fvalues[index] = value; }

    void SetCount(int newcount);
    void SetCapacity(int newcapacity);
    void Clear();
    void Grow();

    void Add(const TIntWithPointer& value);
    void Add(int val, void* point);
    // Selection sort by val; the first of equal keys is kept in front.
    void Sort(bool Ascending);
    void QSort(bool Ascending) { Sort(Ascending); }
    // Flags (true = remove) all but one item of each group of equal keys: the one with the
    // smallest criterion (removebiggerkriterias) or the largest. Null when the callback stops.
    std::unique_ptr<TBoolArray> QQRemoveRepeatingValues(int intervalscount, const TDoubleArray& kriterias,
                                                        bool removebiggerkriterias,
                                                        const TPercentOutProc& progressshowproccancel,
                                                        double begperc, double allperc) const;
};
