#include "foundation/universal_arrays.h"

#include "foundation/arrays.h"
#include "foundation/keyed_pointer_arrays.h"
#include "foundation/simple_helpers.h"

void TXYPointsArray::SortByX() {
    if (FCount < 2) return;
    TDoubleWithPointerArray keys;
    keys.SetCapacity(FCount);
    for (int k = 0; k < FCount; ++k) keys.Add(FItems[k].x, &FItems[k]);
    keys.QSort(true);
    TXYPointsArray sorted;
    sorted.SetCapacity(FCount);
    for (int k = 0; k < keys.Count(); ++k) sorted.Add(*static_cast<const TXYPoint*>(keys.GetValue(k).point));
    Assign(sorted);
}

void TXYPointsArray::MultX(double multcoef) {
    for (int k = 0; k < FCount; ++k) FItems[k].x *= multcoef;
}

void TXYPointsArray::MultY(double multcoef) {
    for (int k = 0; k < FCount; ++k) FItems[k].y *= multcoef;
}

void TXYPointsArray::RemovePointsWithSmallY(double miny) {
    TXYPointsArray kept;
    for (int k = 0; k < FCount; ++k)
        if (FItems[k].y > miny) kept.Add(FItems[k]);
    Assign(kept);
}

int TXYPointsArray::FindX(double xval) const {
    for (int k = 0; k < FCount; ++k)
        if (Equal(FItems[k].x, xval)) return k;
    return -1;
}

void TIntWithBoolArray::AddVal(int intval, bool boolval) {
    AddElement();
    Last() = TIntWithBool{intval, boolval};
}

int TIntWithBoolArray::GetTrueValsCount() const {
    int n = 0;
    for (const auto& item : *this)
        if (item.boolval) ++n;
    return n;
}

void TDoubleWithBoolArray::AddVal(double doubleval, bool boolval) {
    AddElement();
    Last() = TDoubleWithBool{doubleval, boolval};
}

int TDoubleWithBoolArray::GetTrueValsCount() const {
    int n = 0;
    for (const auto& item : *this)
        if (item.boolval) ++n;
    return n;
}
