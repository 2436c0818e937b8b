#include "foundation/arrays.h"
#include "foundation/keyed_pointer_arrays.h"

#include "foundation/streams.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace {

std::vector<int> ArrItems(const TIntArray& a) { return {a.begin(), a.end()}; }
std::vector<double> ArrItems(const TDoubleArray& a) { return {a.begin(), a.end()}; }
std::vector<bool> ArrItems(const TBoolArray& a) {
    std::vector<bool> v;
    for (int k = 0; k < a.Count(); ++k) v.push_back(a.GetItem(k));
    return v;
}
TIntArray ArrInts(std::initializer_list<int> values) {
    TIntArray a;
    for (int v : values) a.Add(v);
    return a;
}
TDoubleArray ArrDoubles(std::initializer_list<double> values) {
    TDoubleArray a;
    for (double v : values) a.Add(v);
    return a;
}

template <class TArray, class TValue>
std::vector<int> ArrCapacitySteps(TArray& a, TValue value, int adds) {
    std::vector<int> steps;
    for (int k = 0; k < adds; ++k) {
        const int before = a.Capacity();
        a.Add(value);
        if (a.Capacity() != before) steps.push_back(a.Capacity());
    }
    return steps;
}

}  // namespace

TEST(TypedArrays, GrowTo1000ThenDouble) {
    TIntArray i;
    EXPECT_THAT(ArrCapacitySteps(i, 1, 2001), testing::ElementsAre(1000, 2000, 4000));
    TBoolArray b;
    EXPECT_THAT(ArrCapacitySteps(b, true, 1001), testing::ElementsAre(1000, 2000));
    TVectsArray v;
    EXPECT_THAT(ArrCapacitySteps(v, TVect{1, 2, 3}, 1001), testing::ElementsAre(1000, 2000));
    TDoubleWithPointerArray dp;
    EXPECT_THAT(ArrCapacitySteps(dp, TDoubleWithPointer{}, 1001), testing::ElementsAre(1000, 2000));
    TIntWithPointerArray ip;
    EXPECT_THAT(ArrCapacitySteps(ip, TIntWithPointer{}, 1001), testing::ElementsAre(1000, 2000));
    TDoubleArray d;
    EXPECT_THAT(ArrCapacitySteps(d, 0.5, 201), testing::ElementsAre(100, 200, 400));

    // SetCount above the capacity sets it exactly.
    TIntArray s;
    s.SetCount(1500);
    EXPECT_EQ(s.Capacity(), 1500);
}

TEST(TypedArrays, SetCountClearsOnlyIntegersAndFlags) {
    TIntArray i = ArrInts({7, 8, 9});
    i.SetCount(1);
    i.SetCount(3);
    EXPECT_THAT(ArrItems(i), testing::ElementsAre(7, 0, 0));
    TIntArray e;
    e.SetCount(5);
    EXPECT_THAT(ArrItems(e), testing::ElementsAre(0, 0, 0, 0, 0));
    TBoolArray b;
    b.Add(true);
    b.Add(true);
    b.SetCount(1);
    b.SetCount(2);
    EXPECT_THAT(ArrItems(b), testing::ElementsAre(true, false));
    EXPECT_EQ(b.GetTruesCount(), 1);
    EXPECT_EQ(b.GetFalsesCount(), 1);
}

TEST(TypedArrays, DoubleArrayRefusesCapacityBelowCount) {
    TDoubleArray d = ArrDoubles({1, 2, 3});
    try {
        d.SetCapacity(2);
        ADD_FAILURE() << "no error";
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "NewCapacity=2");
    }
    EXPECT_THAT(ArrItems(d), testing::ElementsAre(1, 2, 3));
    EXPECT_EQ(d.Capacity(), 100);
}

TEST(TypedArrays, FindAndAddNew) {
    TIntArray i = ArrInts({5, 6, 5});
    EXPECT_EQ(i.Find(5), 0);
    EXPECT_EQ(i.Find(4), -1);
    EXPECT_EQ(TIntArray().Find(0), -1);
    i.AddNew(6);
    i.AddNew(7);
    EXPECT_THAT(ArrItems(i), testing::ElementsAre(5, 6, 5, 7));
    EXPECT_TRUE(i.TryFindDelete(5));
    EXPECT_FALSE(i.TryFindDelete(42));
    EXPECT_THAT(ArrItems(i), testing::ElementsAre(6, 5, 7));
    EXPECT_EQ(i.CalculateNumberOfSpecifiedValues(5), 1);

    TDoubleArray d = ArrDoubles({0.5, 1.0});
    EXPECT_EQ(d.Find(1.00000000005), 1);
    EXPECT_EQ(d.Find(1.0 + 2e-10), -1);
    EXPECT_EQ(TDoubleArray().Find(0), -1);
    EXPECT_FALSE(d.AddNew(1.00000000005));
    EXPECT_TRUE(d.AddNew(2.0));
    EXPECT_EQ(d.Count(), 3);
    double v = 0;
    EXPECT_FALSE(d.TryGetItem(3, v));
    EXPECT_TRUE(d.TryGetItem(2, v));
    EXPECT_EQ(v, 2.0);
    EXPECT_EQ(d.SafeGetItem(-1, -7.0), -7.0);
}

TEST(TypedArrays, InsertMoveAndFill) {
    TIntArray a = ArrInts({1, 2, 3});
    a.Insert(3, 9);
    a.Insert(0, 8);
    EXPECT_THAT(ArrItems(a), testing::ElementsAre(8, 1, 2, 3, 9));
    TIntArray m = ArrInts({10, 11, 12, 13});
    m.MoveItemToTheFirst(2);
    EXPECT_THAT(ArrItems(m), testing::ElementsAre(12, 10, 11, 13));
    TIntArray f;
    f.InitAndFillWithIncrValues(3, 2);
    EXPECT_EQ(f.Count(), 0);
    f.InitAndFillWithIncrValues(2, 4);
    EXPECT_THAT(ArrItems(f), testing::ElementsAre(2, 3, 4));
    f.sfAddIncrIndex(5);
    f.sfAddIncrIndex(5);
    EXPECT_THAT(ArrItems(f), testing::ElementsAre(2, 3, 4, 0, 0, 2));
}

TEST(TypedArrays, DeduplicationAndSetOperations) {
    const TIntArray a = ArrInts({4, 7, 4, 9, 7, 1});
    EXPECT_THAT(ArrItems(*a.GetUniqueValsArray()), testing::ElementsAre(4, 7, 9, 1));
    EXPECT_THAT(ArrItems(*a.GetUniqueValsNumbers()), testing::ElementsAre(0, 1, 0, 2, 1, 3));
    TIntArray d = a;
    d.DeleteNonUnique();
    EXPECT_THAT(ArrItems(d), testing::ElementsAre(4, 7, 9, 1));
    TIntArray x = a;
    x.ExcludeOtherArray(ArrInts({7, 1}));
    EXPECT_THAT(ArrItems(x), testing::ElementsAre(4, 4, 9));
    TIntArray k = a;
    k.KeepOtherArray(ArrInts({7, 1}));
    EXPECT_THAT(ArrItems(k), testing::ElementsAre(7, 7, 1));
    TIntArray n = a;
    n.AddNewValuesFromArray(ArrInts({1, 2, 2, 3}));
    EXPECT_THAT(ArrItems(n), testing::ElementsAre(4, 7, 4, 9, 7, 1, 2, 3));
    TIntArray self = ArrInts({1, 2});
    self.AddArray(self);
    EXPECT_THAT(ArrItems(self), testing::ElementsAre(1, 2, 1, 2));

    // Inverse of a numbering.
    TIntArray back;
    back.SetCount(4);
    back.SetBackPointers(ArrInts({2, 0, 3}));
    EXPECT_THAT(ArrItems(back), testing::ElementsAre(1, -1, 0, 2));
}

TEST(TypedArrays, IntegerSorts) {
    TIntArray s = ArrInts({3, 1, 2, 1});
    s.Sort(true);
    EXPECT_THAT(ArrItems(s), testing::ElementsAre(1, 1, 2, 3));
    s.Sort(false);
    EXPECT_THAT(ArrItems(s), testing::ElementsAre(3, 2, 1, 1));
    // QSort sorts every count, not only pairs.
    TIntArray q = ArrInts({3, 1, 2});
    q.QSort(true);
    EXPECT_THAT(ArrItems(q), testing::ElementsAre(1, 2, 3));
    q.QSort(false);
    EXPECT_THAT(ArrItems(q), testing::ElementsAre(3, 2, 1));
    TIntArray two = ArrInts({2, 1});
    two.QSort(true);
    EXPECT_THAT(ArrItems(two), testing::ElementsAre(1, 2));
    EXPECT_TRUE(two.ValuesEqual(ArrInts({1, 2})));
    EXPECT_FALSE(two.ValuesEqual(ArrInts({1, 2, 3})));
}

TEST(TypedArrays, RoundAssignRoundsHalvesToEven) {
    TIntArray i;
    i.RoundAssign(ArrDoubles({0.5, 1.5, 2.5, -0.5, -1.5, 2.4, 2.6}));
    EXPECT_THAT(ArrItems(i), testing::ElementsAre(0, 2, 2, 0, -2, 2, 3));
    EXPECT_TRUE(ArrDoubles({0, 2, 2}).ValuesEqual(ArrInts({0, 2, 2})));
    EXPECT_FALSE(ArrDoubles({0, 2, 2.0000001}).ValuesEqual(ArrInts({0, 2, 2})));
}

TEST(TypedArrays, RandomFills) {
    qv::GetRandom().Seed(5);
    TIntArray r;
    r.FillWithRandomValues(200, -3, 3);
    EXPECT_EQ(r.Count(), 200);
    EXPECT_EQ(*std::min_element(r.begin(), r.end()), -3);
    EXPECT_EQ(*std::max_element(r.begin(), r.end()), 3);
    TIntArray u;
    u.FillWithRandomUniqueValues(10, 5, 14);
    EXPECT_EQ(std::set<int>(u.begin(), u.end()), (std::set<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    u.FillWithRandomUniqueValues(50, 0, 4);  // no more than the range holds
    EXPECT_EQ(u.Count(), 5);
}

TEST(TypedArrays, SortedIndexesAndSelectionSort) {
    const TDoubleArray d = ArrDoubles({3, 1, 2});
    EXPECT_THAT(ArrItems(*d.GetSortedNums(true)), testing::ElementsAre(1, 2, 0));
    EXPECT_THAT(ArrItems(*d.GetSortedNums(false)), testing::ElementsAre(0, 2, 1));
    EXPECT_THAT(ArrItems(d), testing::ElementsAre(3, 1, 2));
    EXPECT_EQ(TDoubleArray().GetSortedNums(true)->Count(), 0);
    TDoubleArray s = ArrDoubles({0.5, -2, 7, 0.5});
    s.SortByGrowing();
    EXPECT_THAT(ArrItems(s), testing::ElementsAre(-2, 0.5, 0.5, 7));
}

TEST(TypedArrays, SectionSortTerminatesAndSorts) {
    qv::Random rnd(11);
    std::vector<std::vector<double>> inputs;
    std::vector<double> random;
    for (int k = 0; k < 20000; ++k) random.push_back(rnd.Next() * 1000 - 500);
    inputs.push_back(random);
    inputs.push_back(std::vector<double>(5000, 3.25));                       // all equal
    inputs.push_back(std::vector<double>(5000, 1e300));                      // equal, huge
    std::vector<double> mostlyEqual(5000, 1.0);
    mostlyEqual[17] = -4;
    mostlyEqual[4000] = 9;
    inputs.push_back(mostlyEqual);
    std::vector<double> exponential;
    for (int k = 0; k < 3000; ++k) exponential.push_back(std::pow(1.2, k % 1500) * (k % 2 ? 1 : -1));
    inputs.push_back(exponential);                                           // lopsided spread
    std::vector<double> few;
    for (int k = 0; k < 250; ++k) few.push_back(double((k * 37) % 101));
    inputs.push_back(few);                                                   // below 300: quicksort
    for (const auto& in : inputs) {
        TDoubleArray d;
        for (double v : in) d.Add(v);
        d.QSort10Sections();
        std::vector<double> want = in;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(ArrItems(d), want) << "input of " << in.size() << " values starting " << in[0];
    }
}

TEST(TypedArrays, InterpolationAndSequences) {
    const TDoubleArray lin = ArrDoubles({0, 4, 8});
    EXPECT_DOUBLE_EQ(lin.LinInterValue(1.25), 5);
    EXPECT_EQ(lin.LinInterValue(2.0), 0);
    EXPECT_EQ(lin.LinInterValue(-1.5), 0);
    EXPECT_EQ(lin.LinInterValue(1e300), 0);

    TDoubleArray sq;
    for (int k = 0; k < 6; ++k) sq.Add(k * k);
    EXPECT_NEAR(sq.LagrInterpValue(3, 2.5), 6.25, 1e-12);
    EXPECT_NEAR(sq.LagrInterpValue(4, 2.5), 6.25, 1e-12);
    EXPECT_NEAR(sq.LagrInterpValue(2, 2.5), 6.5, 1e-12);  // linear between 4 and 9
    EXPECT_EQ(sq.LagrInterpValue(3, 5.0), 0);

    double beg = 0, step = 0;
    EXPECT_TRUE(ArrDoubles({1, 3, 5.00000000001}).ValuesAreSubsequent(beg, step));
    EXPECT_EQ(beg, 1);
    EXPECT_EQ(step, 2);
    EXPECT_FALSE(ArrDoubles({1, 3, 6}).ValuesAreSubsequent(beg, step));
    EXPECT_FALSE(TDoubleArray().ValuesAreSubsequent(beg, step));
    EXPECT_TRUE(ArrDoubles({4}).ValuesAreSubsequent(beg, step));
    EXPECT_EQ(step, 1);

    TDoubleArray sm = ArrDoubles({1, 2, 3, 4, 5});
    sm.SmoothAdjacentAveraging(3);
    EXPECT_THAT(ArrItems(sm), testing::ElementsAre(1.5, 2, 3, 4, 4.5));
}

TEST(TypedArrays, DoubleArrayAggregates) {
    TDoubleArray d = ArrDoubles({-3, -1, -2});
    EXPECT_EQ(d.MaxValue(), -1);
    EXPECT_EQ(d.SumValues(), -6);
    EXPECT_EQ(TDoubleArray().MaxValue(), 0);
    EXPECT_FALSE(ArrDoubles({0, 5e-11}).HasNonZeroValues());
    EXPECT_TRUE(ArrDoubles({0, 1e-9}).HasNonZeroValues());
    d.SetBlankValues(2, 7);
    EXPECT_THAT(ArrItems(d), testing::ElementsAre(7, 7));
    d.AddArray(d);
    EXPECT_EQ(d.Count(), 4);
}

TEST(TypedArrays, VectorArrays) {
    TVectsArray v;
    EXPECT_EQ(v.CentCoord().x, 0);
    EXPECT_EQ(v.MaxRad(), 0);
    v.Add({-5, -1, -2});
    EXPECT_EQ(v.MaxAbs(), 0);
    v.Clear();
    v.Add({1, -7, 3});
    EXPECT_EQ(v.MaxAbs(), 3);
    v.Add({3, 7, 0});
    EXPECT_DOUBLE_EQ(v.MaxRad(), std::sqrt(59.0));
    EXPECT_EQ(v.CentCoord().x, 2);
    EXPECT_EQ(v.CentCoord().y, 0);
    v.MultVects(2);
    EXPECT_EQ(v[1].y, 14);
    v.RotateVects(ZAxisRotationMatrix(M_PI / 2));  // (6, 14, 0) turns to (-14, 6, 0)
    EXPECT_NEAR(v[1].x, -14, 1e-12);
    EXPECT_NEAR(v[1].y, 6, 1e-12);
    v.RemoveLast();
    EXPECT_EQ(v.Count(), 1);
}

TEST(TypedArrays, StreamFormsAndCorruptCounts) {
    TMemoryStream s;
    ArrInts({1, -1}).AddToStream(s);
    const std::vector<std::uint8_t> want{2, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(s.Bytes(), want);
    TVectsArray v;
    v.Add({1, 2, 3});
    v.AddToStream(s);
    EXPECT_EQ(s.Size(), 12 + 4 + 24);
    s.SetPosition(0);
    TIntArray i = ArrInts({9, 9, 9});
    i.ReadFromStream(s);
    EXPECT_THAT(ArrItems(i), testing::ElementsAre(1, -1));
    TVectsArray back;
    back.ReadFromStream(s);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back[0].z, 3);

    const std::vector<std::vector<std::uint8_t>> corrupt{
        {3, 0, 0, 0, 1, 0, 0, 0},              // 3 items, 1 present
        {0xFF, 0xFF, 0xFF, 0x7F},              // huge count
        {0xFE, 0xFF, 0xFF, 0xFF},              // negative count
        {1, 0},                                // count cut short
    };
    for (const auto& bytes : corrupt) {
        TMemoryStream c(bytes);
        EXPECT_THROW(TIntArray().ReadFromStream(c), EQuorvantaError);
        c.SetPosition(0);
        EXPECT_THROW(TVectsArray().ReadFromStream(c), EQuorvantaError);
    }
}

TEST(PointerArrays, MeanSplitSortCarriesPointers) {
    int tags[6];
    TDoubleWithPointerArray a;
    const double keys[] = {3, 1, 2, 1, 5, 2};
    for (int k = 0; k < 6; ++k) a.Add(keys[k], &tags[k]);
    a.QSort(true);
    std::vector<std::pair<double, void*>> got;
    for (int k = 0; k < a.Count(); ++k) got.emplace_back(a.GetValue(k).val, a.GetValue(k).point);
    // Equal keys keep their order.
    EXPECT_THAT(got, testing::ElementsAre(testing::Pair(1, &tags[1]), testing::Pair(1, &tags[3]),
                                          testing::Pair(2, &tags[2]), testing::Pair(2, &tags[5]),
                                          testing::Pair(3, &tags[0]), testing::Pair(5, &tags[4])));
    a.QSort(false);
    std::vector<double> vals;
    for (int k = 0; k < a.Count(); ++k) vals.push_back(a.GetValue(k).val);
    EXPECT_THAT(vals, testing::ElementsAre(5, 3, 2, 2, 1, 1));

    // Values whose sum overflows, and many equal values, are still sorted.
    TDoubleWithPointerArray big;
    for (double v : {1e308, -1e308, 1.5e308, 1e308, 0.0}) big.Add(v, nullptr);
    big.QSort(true);
    vals.clear();
    for (int k = 0; k < big.Count(); ++k) vals.push_back(big.GetValue(k).val);
    EXPECT_THAT(vals, testing::ElementsAre(-1e308, 0, 1e308, 1e308, 1.5e308));
    TDoubleWithPointerArray same;
    for (int k = 0; k < 5000; ++k) same.Add(k % 3 == 0 ? 1.0 : 0.1 + 0.2, nullptr);
    same.QSort(true);
    bool sorted = true;
    for (int k = 1; k < same.Count(); ++k) sorted = sorted && same.GetValue(k - 1).val <= same.GetValue(k).val;
    EXPECT_TRUE(sorted);
}

TEST(PointerArrays, IntegerKeySortAndRepeatRemoval) {
    TIntWithPointerArray a;
    for (int v : {4, 7, 4, 4}) a.Add(v, nullptr);
    const TDoubleArray kr = ArrDoubles({2.0, 1.0, 0.5, 3.0});
    EXPECT_THAT(ArrItems(*a.QQRemoveRepeatingValues(10, kr, true, nullptr, 0, 1)),
                testing::ElementsAre(true, false, false, true));
    // Keeping the largest criterion instead.
    EXPECT_THAT(ArrItems(*a.QQRemoveRepeatingValues(10, kr, false, nullptr, 0, 1)),
                testing::ElementsAre(true, false, true, false));
    EXPECT_EQ(TIntWithPointerArray().QQRemoveRepeatingValues(5, kr, true, nullptr, 0, 1)->Count(), 0);

    std::vector<double> reported;
    auto progress = [&](double f) { reported.push_back(f); return f > 0.5; };
    EXPECT_EQ(a.QQRemoveRepeatingValues(10, kr, true, progress, 0, 1), nullptr);
    EXPECT_FALSE(reported.empty());

    TIntWithPointerArray s;
    int tags[4];
    const int keys[] = {3, 1, 3, 0};
    for (int k = 0; k < 4; ++k) s.Add(keys[k], &tags[k]);
    s.Sort(true);
    EXPECT_EQ(s.GetValue(0).val, 0);
    // Selection sort is not stable: the swap that brings 0 to the front moves the first 3 last.
    EXPECT_EQ(s.GetValue(2).point, &tags[2]);
    EXPECT_EQ(s.GetValue(3).point, &tags[0]);
}
