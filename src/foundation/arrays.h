#pragma once
// Growable typed arrays: integers, doubles, vectors and flags (key-with-pointer pairs are in
// keyed_pointer_arrays.h).
//
// Add grows the capacity to 1000 when it is below 1000, else doubles it (TDoubleArray: 100);
// SetCount above the capacity sets the capacity to exactly the count. Only TIntArray and
// TBoolArray clear the items SetCount adds. GetItem/SetItem (and the other plain accessors)
// do not check the index; SafeGetItem and TryGetItem do.
//
// Stream form of TIntArray: Integer count, then count Integers. Reading checks the count
// against the bytes left.
#include "foundation/universal_arrays.h"
#include "foundation/geometry.h"
#include "foundation/vects_array.h"
#include "foundation/simple_helpers.h"

#include <memory>

class TStream;
class TDoubleArray;
class TBoolArray;

class TIntArray {
public:
    qvarrays::TItemBlock<int> fitems;
    int fcount = 0;
    int fcapacity = 0;

    TIntArray() = default;
    static std::unique_ptr<TIntArray> CreateAndSetCapacity(int newcapacity);

    int Count() const { return fcount; }
    int Capacity() const { return fcapacity; }
    int GetItem(int index) const { return fitems[index]; }
    void SetItem(int index, int value) { fitems[index] = value; }
    int& operator[](int index) { return fitems[index]; }
    int operator[](int index) const { return fitems[index]; }
    const int* begin() const { return fitems.Data(); }
    const int* end() const { return fitems.Data() + fcount; }

    // New items are 0.
    void SetCount(int newcount);
    void SetCapacity(int newcapacity);
    void Clear();
    void Grow();

    void Add(int value);
    void AddNew(int value);
    void AddArray(const TIntArray& otherarray);
    void AddNewValuesFromArray(const TIntArray& otherarray);
    void Assign(const TIntArray& otherarray);
    // Each value rounded to the nearest integer, halves to the even neighbour.
    void RoundAssign(const TDoubleArray& othervalarray);
    int Find(int value) const;
    bool TryFindDelete(int value);
    int CalculateNumberOfSpecifiedValues(int value) const;
    void Delete(int index);
    void Insert(int ind, int value);
    void MoveItemToTheFirst(int itemnum);
    void ExcludeOtherArray(const TIntArray& otherarray);
    void KeepOtherArray(const TIntArray& otherarray);
    // Distinct values in order of first occurrence.
    std::unique_ptr<TIntArray> GetUniqueValsArray() const;
    // For each item, the index of its value in GetUniqueValsArray.
    std::unique_ptr<TIntArray> GetUniqueValsNumbers() const;
    void DeleteNonUnique();
    void IncValues(int add);
    void FillWithValues(int val);
    void InitAndFillWithIncrValues(int valuesbeg, int valueslast);
    // item[otherarray[v]] := v, others -1; this array must already be long enough.
    void SetBackPointers(const TIntArray& otherarray);
    // Histogram counter: appends zeros until index ind exists, then increments it.
    void sfAddIncrIndex(int ind);
    // Selection sort (first of equal values wins each pass).
    void Sort(bool ascending);
    void QSort(bool ascending);
    void SwapPoints(int pointnum1, int pointnum2);
    bool ValuesEqual(const TIntArray& otherarray) const;
    void FillWithRandomValues(int valuescount, int valsmin, int valsmax);
    void FillWithRandomUniqueValues(int valuescount, int valsmin, int valsmax);

    void AddToStream(TStream& stream) const;
    void WriteToStream(TStream& stream) const { AddToStream(stream); }
    void ReadFromStream(TStream& stream);
};

class TDoubleArray {
public:
    int fcount = 0;
    int fcapacity = 0;
    qvarrays::TItemBlock<double> fitems;

    TDoubleArray() = default;

    int Count() const { return fcount; }
    int Capacity() const { return fcapacity; }
    double GetItem(int index) const { return fitems[index]; }
    void SetItem(int index, double value) { fitems[index] = value; }
    double& operator[](int index) { return fitems[index]; }
    double operator[](int index) const { return fitems[index]; }
    const double* begin() const { return fitems.Data(); }
    const double* end() const { return fitems.Data() + fcount; }
    double* FirstPointer() { return fitems.Data(); }

    void SetCount(int newcount);
    // Raises EQuorvantaError "NewCapacity=<n>" when n is below the count.
    void SetCapacity(int newcapacity);
    void Clear();
    void Grow();

    void Add(double value);
    bool AddNew(double newval);
    void AddArray(const TDoubleArray& otherarray);
    void Assign(const TDoubleArray& otherarray);
    void AddValues(double val);
    void MultValues(double val);
    // First item Equal (1e-10) to val, -1 when none.
    int Find(double val) const;
    bool HasNonZeroValues() const;
    double SumValues() const;
    double MaxValue() const;
    double SafeGetItem(int ind, double errval) const;
    bool TryGetItem(int ind, double& value) const;
    // Indexes 0 .. count - 1 in the order that sorts the values; the array is unchanged.
    std::unique_ptr<TIntArray> GetSortedNums(bool ascending) const;
    void SortByGrowing();
    // Ascending sort for large arrays: value sections, then quicksort.
    void QSort10Sections();
    bool ValuesAreSubsequent(double& beg, double& step) const;
    double LinInterValue(double kx) const;
    double LagrInterpValue(int polnum, double kx) const;
    void SmoothAdjacentAveraging(int numpoints);
    void SetBlankValues(int newcount, double newval);
    void SetZeroValues(int newcount) { SetBlankValues(newcount, 0.0); }
    void CopyToSimpleArray(double* arr) const;
    // Same count as the integer array and each item exactly equal to its integer.
    bool ValuesEqual(const TIntArray& otherarray) const;
    void SwapPoints(int pointnum1, int pointnum2);
};

class TBoolArray {
public:
    qvarrays::TItemBlock<bool> fitems;
    int fcount = 0;
    int fcapacity = 0;

    TBoolArray() = default;

    int Count() const { return fcount; }
    int Capacity() const { return fcapacity; }
    bool GetItem(int index) const { return fitems[index]; }
    void SetItem(int index, bool value) { fitems[index] = value; }
    bool& operator[](int index) { return fitems[index]; }
    bool operator[](int index) const { return fitems[index]; }

    // New items are false.
    void SetCount(int newcount);
    void SetCapacity(int newcapacity);
    void Clear();
    void Grow();

    void Add(bool value);
    void Assign(const TBoolArray& otherarray);
    int GetTruesCount() const;
    int GetFalsesCount() const;
};

// Scratch targets for array out-parameters a caller does not need.
extern TIntArray UnusedIntArray;
extern TBoolArray UnusedBoolArray;
