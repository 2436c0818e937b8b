#pragma once
// The program's generic arrays.
//
//   TAnyStandardArray<T>     class: count and capacity, grows to capacity * 4 + 1000; base of list classes
//   TRiAnyStandardArray<T>   the same as a value, with custom growth, Remove, Initialize/Finalize
//   TAnySimpleArray<T>       class whose storage length always equals its count
//   TRiAnySimpleArray<T>     the same as a value
//   TSimple2dArray<T>        class of FHeight rows of FWidth items, item (x, y) = FItems[y][x]
//   TRiAnySimple2dArray<T>   the same as a value, with transposition
//
// No operation checks an index or a count; callers keep 0 <= count <= capacity and indexes
// in range. New slots are value-initialised (zero for plain records). Slots beyond the count
// keep their last contents until overwritten. Copies of the value forms are deep copies.
// No array frees objects its items point to, except FreeAllObjects of TRiAnyStandardArray.
#include <climits>
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace arrays_detail {
// Capacity after one growth step: minstep when below it, else double.
inline int GrownCapacity(int capacity, int minstep) {
    if (capacity < minstep) return minstep;
    if (capacity > INT_MAX / 2) return INT_MAX;
    return capacity * 2;
}
} // namespace arrays_detail

namespace qvarrays {

// A block of exactly Length() items (no spare room), value-initialised when grown.
template <class T>
class TItemBlock {
public:
    TItemBlock() = default;
    TItemBlock(const TItemBlock& other) : FLength(other.FLength) {
        if (FLength > 0) {
            FData.reset(new T[std::size_t(FLength)]());
            std::copy(other.FData.get(), other.FData.get() + FLength, FData.get());
        }
    }
    TItemBlock(TItemBlock&& other) noexcept
        : FData(std::move(other.FData)), FLength(std::exchange(other.FLength, 0)) {}
    TItemBlock& operator=(const TItemBlock& other) {
        if (this != &other) {
            TItemBlock copy(other);
            swap(copy);
        }
        return *this;
    }
    TItemBlock& operator=(TItemBlock&& other) noexcept {
        FData = std::move(other.FData);
        FLength = std::exchange(other.FLength, 0);
        return *this;
    }
    void swap(TItemBlock& other) noexcept {
        FData.swap(other.FData);
        std::swap(FLength, other.FLength);
    }

    int Length() const { return FLength; }
    // Keeps the first min(old, new) items; new items are value-initialised.
    void SetLength(int newlength) {
        if (newlength == FLength) return;
        if (newlength <= 0) {
            FData.reset();
            FLength = 0;
            return;
        }
        std::unique_ptr<T[]> p(new T[std::size_t(newlength)]());
        std::move(FData.get(), FData.get() + std::min(FLength, newlength), p.get());
        FData = std::move(p);
        FLength = newlength;
    }
    T& operator[](int i) { return FData[std::size_t(i)]; }
    const T& operator[](int i) const { return FData[std::size_t(i)]; }
    T* Data() { return FData.get(); }
    const T* Data() const { return FData.get(); }

private:
    std::unique_ptr<T[]> FData;
    int FLength = 0;
};

// Fields and operations shared by the class and the value form of the standard array.
template <class T>
class TStandardArrayCore {
public:
    int FCount = 0;
    int FCapacity = 0;  // always FItems.Length()
    TItemBlock<T> FItems;

    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }

    // Items brought into the count are not cleared; the capacity grows to exactly newcount.
    void SetCount(int newcount) {
        if (newcount == FCount) return;
        if (newcount > FCapacity) SetCapacity(newcount);
        FCount = newcount;
    }
    // The count is not touched.
    void SetCapacity(int newcapacity) {
        FItems.SetLength(newcapacity);
        FCapacity = newcapacity;
    }
    void SetCapacity(int newcapacity, const std::string& /*comment*/) { SetCapacity(newcapacity); }

    void Grow() { SetCapacity(FCapacity * 4 + 1000); }

    // Appends a copy of value (which may be an item of this array).
    void Add(const T& value) {
        T copy(value);
        while (FCount + 1 > FCapacity) Grow();
        SetCount(FCount + 1);
        FItems[FCount - 1] = std::move(copy);
    }
    // Appends one slot without writing it.
    void AddElement() {
        while (FCount + 1 > FCapacity) Grow();
        SetCount(FCount + 1);
    }

    T GetItem(int index) const { return FItems[index]; }
    void SetItem(int index, const T& value) { FItems[index] = value; }
    T& operator[](int index) { return FItems[index]; }
    const T& operator[](int index) const { return FItems[index]; }
    T& Last() { return FItems[FCount - 1]; }

    T* begin() { return FItems.Data(); }
    T* end() { return FItems.Data() + FCount; }
    const T* begin() const { return FItems.Data(); }
    const T* end() const { return FItems.Data() + FCount; }

    void Clear() {
        SetCount(0);
        SetCapacity(0);
    }

protected:
    // Items itemnum + 1 .. count - 1 move down one place; the count falls by one.
    void ShiftDown(int itemnum) {
        for (int k = itemnum + 1; k < FCount; ++k) FItems[k - 1] = FItems[k];
        FCount -= 1;
    }
};

}  // namespace qvarrays

template <class T>
class TAnyStandardArray : public qvarrays::TStandardArrayCore<T> {
    using Core = qvarrays::TStandardArrayCore<T>;

public:
    TAnyStandardArray() = default;
    TAnyStandardArray(const TAnyStandardArray&) = delete;
    TAnyStandardArray& operator=(const TAnyStandardArray&) = delete;
    virtual ~TAnyStandardArray() = default;

    // Capacity becomes the other count.
    void Assign(const TAnyStandardArray& otherarray) {
        if (&otherarray == this) {
            Core::SetCapacity(Core::FCount);
            return;
        }
        Core::SetCapacity(otherarray.FCount);
        Core::SetCount(otherarray.FCount);
        for (int k = 0; k < Core::FCount; ++k) Core::FItems[k] = otherarray.FItems[k];
    }
    void DeleteItem(int itemnum) { Core::ShiftDown(itemnum); }
};

template <class T>
class TRiAnyStandardArray : public qvarrays::TStandardArrayCore<T> {
    using Core = qvarrays::TStandardArrayCore<T>;

public:
    void Remove(int itemnum) { Core::ShiftDown(itemnum); }

    void GrowCustom(int addcount, int multcount) {
        Core::SetCapacity(Core::FCapacity * multcount + addcount);
    }
    void sfAddCustomGrow(const T& value, int addcount, int multcount) {
        T copy(value);
        GrowTo(Core::FCount + 1, addcount, multcount);
        Core::SetCount(Core::FCount + 1);
        Core::FItems[Core::FCount - 1] = std::move(copy);
    }
    void sfAddElementCustomGrow(int addcount, int multcount) {
        GrowTo(Core::FCount + 1, addcount, multcount);
        Core::SetCount(Core::FCount + 1);
    }
    // Makes index a valid index; a count already above it stays.
    void CheckElementGrow(int index) {
        while (Core::FCapacity <= index) Core::Grow();
        if (Core::FCount <= index) Core::SetCount(index + 1);
    }

    void Initialize() {
        Core::FCount = 0;
        Core::FCapacity = 0;
        Core::FItems.SetLength(0);
    }
    void InitAndSetCount(int newcount) {
        Initialize();
        if (newcount > 0) Core::SetCapacity(newcount);
        Core::FCount = newcount;
    }
    void InitAndSetCapacity(int newcapacity) {
        Core::SetCapacity(newcapacity);
        Core::FCount = 0;
    }
    void InitAndSetCapacity(int newcapacity, const std::string& /*comment*/) {
        InitAndSetCapacity(newcapacity);
    }
    // The capacity is only raised when needed, never lowered.
    void Assign_varrec(const TRiAnyStandardArray& otherarray) {
        if (&otherarray == this) return;
        Core::SetCount(otherarray.FCount);
        for (int k = 0; k < Core::FCount; ++k) Core::FItems[k] = otherarray.FItems[k];
    }
    void Finalize() { Core::Clear(); }

    // Frees the objects the items point to (nil items are passed over); the count,
    // capacity and the pointers themselves stay.
    void FreeAllObjects()
        requires std::is_pointer_v<T>
    {
        for (int k = 0; k < Core::FCount; ++k) delete Core::FItems[k];
    }
    // The same for items that are records holding the object pointer in `field`.
    template <class TField>
        requires std::is_member_object_pointer_v<TField>
    void FreeAllObjects(TField field) {
        for (int k = 0; k < Core::FCount; ++k) delete (Core::FItems[k].*field);
    }

private:
    void GrowTo(int needed, int addcount, int multcount) {
        while (needed > Core::FCapacity) {
            const int before = Core::FCapacity;
            GrowCustom(addcount, multcount);
            if (Core::FCapacity <= before) Core::SetCapacity(needed);  // growth that makes no room
        }
    }
};

namespace qvarrays {

template <class T>
class TSimpleArrayCore {
public:
    int FCount = 0;
    TItemBlock<T> FItems;  // length always FCount

    int Count() const { return FCount; }
    T GetItem(int index) const { return FItems[index]; }
    void SetItem(int index, const T& value) { FItems[index] = value; }
    T& operator[](int index) { return FItems[index]; }
    const T& operator[](int index) const { return FItems[index]; }
    T* begin() { return FItems.Data(); }
    T* end() { return FItems.Data() + FCount; }
    const T* begin() const { return FItems.Data(); }
    const T* end() const { return FItems.Data() + FCount; }

    // Items up to the smaller length kept, new items zero, items beyond released.
    void SetCount(int newcount) {
        FItems.SetLength(newcount);
        FCount = newcount;
    }
};

}  // namespace qvarrays

template <class T>
class TAnySimpleArray : public qvarrays::TSimpleArrayCore<T> {
public:
    TAnySimpleArray() = default;
    TAnySimpleArray(const TAnySimpleArray&) = delete;
    TAnySimpleArray& operator=(const TAnySimpleArray&) = delete;
    virtual ~TAnySimpleArray() = default;
};

template <class T>
class TRiAnySimpleArray : public qvarrays::TSimpleArrayCore<T> {
    using Core = qvarrays::TSimpleArrayCore<T>;

public:
    void InitAndSetCount(int newcount) { Core::SetCount(newcount); }
    void InitAndSetCount(int newcount, const std::string& /*comment*/) { Core::SetCount(newcount); }
    void Initialize() {
        Core::FCount = 0;
        Core::FItems.SetLength(0);
    }
    void Assign(const TRiAnySimpleArray& otherarray) {
        if (&otherarray == this) return;
        Core::SetCount(otherarray.FCount);
        for (int k = 0; k < Core::FCount; ++k) Core::FItems[k] = otherarray.FItems[k];
    }
    void Finalize() { Core::SetCount(0); }
};

namespace qvarrays {

template <class T>
class TSimple2dArrayCore {
public:
    int FWidth = 0;
    int FHeight = 0;
    TItemBlock<TItemBlock<T>> FItems;  // FHeight rows of FWidth items

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Every item is zero afterwards, also when the size did not change.
    void SetCount(int newwidth, int newheight) {
        FItems.SetLength(0);
        FItems.SetLength(newheight);
        for (int y = 0; y < newheight; ++y) FItems[y].SetLength(newwidth);
        FHeight = newheight;
        FWidth = newwidth;
    }
    T GetItem(int x, int y) const { return FItems[y][x]; }
    void SetItem(int x, int y, const T& value) { FItems[y][x] = value; }
    T& At(int x, int y) { return FItems[y][x]; }
    const T& At(int x, int y) const { return FItems[y][x]; }
    void Clear() {
        FItems.SetLength(0);
        FHeight = 0;
        FWidth = 0;
    }

protected:
    void CopyItemsFrom(const TSimple2dArrayCore& other) {
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) FItems[y][x] = other.FItems[y][x];
    }
};

}  // namespace qvarrays

template <class T>
class TSimple2dArray : public qvarrays::TSimple2dArrayCore<T> {
    using Core = qvarrays::TSimple2dArrayCore<T>;

public:
    TSimple2dArray() = default;
    TSimple2dArray(int newwidth, int newheight) { Core::SetCount(newwidth, newheight); }
    TSimple2dArray(const TSimple2dArray&) = delete;
    TSimple2dArray& operator=(const TSimple2dArray&) = delete;
    virtual ~TSimple2dArray() = default;

    static std::unique_ptr<TSimple2dArray> CreateAndSetCount(int newwidth, int newheight) {
        return std::make_unique<TSimple2dArray>(newwidth, newheight);
    }
    // Resized (and cleared) only when the size differs; then every item copied.
    void Assign(const TSimple2dArray& otherarray) {
        if (&otherarray == this) return;
        if (Core::FWidth != otherarray.FWidth || Core::FHeight != otherarray.FHeight)
            Core::SetCount(otherarray.FWidth, otherarray.FHeight);
        Core::CopyItemsFrom(otherarray);
    }
};

template <class T>
class TRiAnySimple2dArray : public qvarrays::TSimple2dArrayCore<T> {
    using Core = qvarrays::TSimple2dArrayCore<T>;

public:
    void InitAndSetCount(int newwidth, int newheight) {
        Initialize();
        Core::SetCount(newwidth, newheight);
    }
    // Width and height exchange; the item at (x, y) becomes the old item at (y, x).
    void ExchangeRowsAndCols() {
        TRiAnySimple2dArray tmp;
        tmp.InitAndSetCount(Core::FHeight, Core::FWidth);
        for (int y = 0; y < Core::FHeight; ++y)
            for (int x = 0; x < Core::FWidth; ++x) tmp.FItems[x][y] = Core::FItems[y][x];
        Core::FItems.swap(tmp.FItems);
        std::swap(Core::FWidth, tmp.FWidth);
        std::swap(Core::FHeight, tmp.FHeight);
    }
    // Always resized (so cleared) first, then every item copied.
    void Assign(const TRiAnySimple2dArray& otherarray) {
        if (&otherarray == this) return;
        Core::SetCount(otherarray.FWidth, otherarray.FHeight);
        Core::CopyItemsFrom(otherarray);
    }
    void Initialize() {
        Core::FItems.SetLength(0);
        Core::FWidth = 0;
        Core::FHeight = 0;
    }
    void Finalize() { Core::Clear(); }
};

// ---- Element records and list classes of this unit ----

struct TXYPoint {
    double x = 0;
    double y = 0;
};

struct TIntWithBool {
    int intval = 0;
    bool boolval = false;
};

struct TDoubleWithBool {
    double doubleval = 0;
    bool boolval = false;
};

class TXYPointsArray : public TAnyStandardArray<TXYPoint> {
public:
    // Ascending x, through the quicksort of TDoubleWithPointerArray; capacity = count afterwards.
    void SortByX();
    void MultX(double multcoef);
    void MultY(double multcoef);
    // Keeps, in order, only the points with y > miny; capacity = count afterwards.
    void RemovePointsWithSmallY(double miny);
    // First point whose x is Equal to xval (1e-10), -1 when none.
    int FindX(double xval) const;
};

class TIntWithBoolArray : public TAnyStandardArray<TIntWithBool> {
public:
    void AddVal(int intval, bool boolval);
    int GetTrueValsCount() const;
};

class TDoubleWithBoolArray : public TAnyStandardArray<TDoubleWithBool> {
public:
    void AddVal(double doubleval, bool boolval);
    int GetTrueValsCount() const;
};
