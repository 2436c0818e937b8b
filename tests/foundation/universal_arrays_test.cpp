/*
 * Pins down the storage rules of the dynamic arrays, then the copying rules of the lazy holder and
 * the shared list. For the arrays, Count is the number of items in use and Capacity the room
 * allocated; the tests follow both, because some calls allocate exactly, some leave spare room and
 * some keep old contents in slots beyond Count. The later tests check when an object is allocated,
 * copied or shared, and that a write through one copy does not show in another.
 */
#include "foundation/lazy_holder.h"
#include "foundation/shared_list.h"
#include "foundation/universal_arrays.h"

#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>

// Each growth gives four times the old capacity plus 1000: 0, 1000, 5000, 21000, 85000. The loop
// adds 21001 items because the last one no longer fits in 21000 and forces the fourth step.
TEST(UniversalArrays, StandardArrayGrowsByFourTimesPlus1000) {
    TAnyStandardArray<int> a;
    std::vector<int> capacities;
    for (int k = 0; k < 21001; ++k) {
        const int before = a.Capacity();
        a.Add(k);
        if (a.Capacity() != before) capacities.push_back(a.Capacity());
    }
    EXPECT_THAT(capacities, testing::ElementsAre(1000, 5000, 21000, 85000));
    EXPECT_EQ(a.Count(), 21001);
    EXPECT_EQ(a[21000], 21000);

    TAnyStandardArray<int> b;
    b.SetCount(2500);  // exactly, no extra room
    EXPECT_EQ(b.Capacity(), 2500);
    EXPECT_EQ(b[2499], 0);

    TRiAnyStandardArray<int> r;
    // The argument is an index, not a count: slot 1500 needs 1501 items. The first step of the
    // growth rule, 1000, is too small, so the capacity ends at 5000.
    r.CheckElementGrow(1500);
    EXPECT_EQ(r.Capacity(), 5000);
    EXPECT_EQ(r.Count(), 1501);
    r.SetCount(10);
    // Index 3 already lies within the 10 items, so the count must not shrink to 4.
    r.CheckElementGrow(3);
    EXPECT_EQ(r.Count(), 10);
}

TEST(UniversalArrays, CustomGrowthAlwaysMakesRoom) {
    TRiAnyStandardArray<double> r;
    // The numbers after the item are the amount added and the factor. From empty this gives 0 * 2
    // + 10 = 10; the loop's tenth add finds those 10 slots full and grows to 10 * 2 + 10 = 30.
    r.sfAddCustomGrow(1.5, 10, 2);
    EXPECT_EQ(r.Capacity(), 10);
    for (int k = 0; k < 10; ++k) r.sfAddElementCustomGrow(10, 2);
    EXPECT_EQ(r.Capacity(), 30);
    EXPECT_EQ(r[0], 1.5);
    // A growth rule that adds nothing still makes room for the item.
    TRiAnyStandardArray<int> z;
    // Here the rule gives 0 * 1 + 0 = 0, so the array has to make room beyond what the rule
    // yields, or the item would be written outside the storage.
    z.sfAddCustomGrow(7, 0, 1);
    EXPECT_EQ(z.Count(), 1);
    EXPECT_EQ(z[0], 7);
}

// Deleting moves the later items down and lowers the count but does not clear the slot left at the
// end. Code that raises the count again must therefore set the new slots itself if it needs fresh
// values.
TEST(UniversalArrays, RemovedAndHiddenSlotsKeepTheirContents) {
    TAnyStandardArray<std::string> a;
    for (const char* s : {"a", "b", "c", "d"}) a.Add(s);
    a.DeleteItem(1);
    EXPECT_THAT(std::vector<std::string>(a.begin(), a.end()), testing::ElementsAre("a", "c", "d"));
    a.AddElement();
    EXPECT_EQ(a[3], "d");  // the old last item shows again

    TRiAnyStandardArray<int> r;
    for (int v : {1, 2, 3}) r.Add(v);
    r.Remove(0);
    EXPECT_EQ(r.Count(), 2);
    r.SetCount(1);
    r.SetCount(3);
    // After the removal the storage holds 2, 3, 3. Lowering the count to 1 and raising it to 3
    // neither clears nor reallocates, so the old values reappear.
    EXPECT_THAT(std::vector<int>(r.begin(), r.end()), testing::ElementsAre(2, 3, 3));
}

TEST(UniversalArrays, AddCopiesAnItemOfTheSameArray) {
    TAnyStandardArray<std::string> a;
    a.Add(std::string(100, 'x'));
    // With the first string this makes 1000 items, exactly the capacity, so the next Add must
    // reallocate while its argument still refers to an item in the old storage.
    for (int k = 0; k < 999; ++k) a.Add("y");
    ASSERT_EQ(a.Capacity(), 1000);
    a.Add(a[0]);  // storage moves while the value is appended
    EXPECT_EQ(a.Capacity(), 5000);
    EXPECT_EQ(a[1000], std::string(100, 'x'));
}

TEST(UniversalArrays, AssignForms) {
    TAnyStandardArray<int> src, dst;
    for (int v : {4, 5, 6}) src.Add(v);
    for (int k = 0; k < 10; ++k) dst.Add(k);
    dst.Assign(src);
    EXPECT_EQ(dst.Count(), 3);
    // Assign fits the storage to the source, so the 1000 slots dst had are reduced to 3, and to 0
    // for an empty source. Assign_varrec below copies the items but keeps the larger storage.
    EXPECT_EQ(dst.Capacity(), 3);
    EXPECT_EQ(dst[2], 6);
    TAnyStandardArray<int> empty;
    dst.Assign(empty);
    EXPECT_EQ(dst.Capacity(), 0);

    TRiAnyStandardArray<int> r, big;
    for (int v : {1, 2}) r.Add(v);
    for (int k = 0; k < 5; ++k) big.Add(k);
    ASSERT_EQ(big.Capacity(), 1000);
    big.Assign_varrec(r);
    EXPECT_EQ(big.Count(), 2);
    EXPECT_EQ(big.Capacity(), 1000);  // never lowered

    // A copy of a value form is independent of its source.
    TRiAnyStandardArray<int> copy = r;
    copy[0] = 99;
    EXPECT_EQ(r[0], 1);
}

TEST(UniversalArrays, InitialiseAndFinalise) {
    TRiAnyStandardArray<int> r;
    r.InitAndSetCount(5);
    EXPECT_EQ(r.Count(), 5);
    EXPECT_EQ(r.Capacity(), 5);
    r.InitAndSetCapacity(50, "work table");
    // Preparing the array anew drops its five items: only room is reserved, and the count starts
    // at 0.
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(r.Capacity(), 50);
    r.Finalize();
    EXPECT_EQ(r.Capacity(), 0);

    TRiAnySimpleArray<bool> s;
    s.InitAndSetCount(3);
    s[1] = true;
    TRiAnySimpleArray<bool> t;
    t.Assign(s);
    // The slot added by the larger count reads as false, while the three copied values stay.
    t.SetCount(4);
    EXPECT_THAT(std::vector<bool>(t.begin(), t.end()), testing::ElementsAre(false, true, false, false));
    t.Finalize();
    EXPECT_EQ(t.Count(), 0);
}

namespace {
// Counts living objects through its constructor and destructor, so a test can see whether an array
// really freed what its pointers refer to.
struct UaCounted {
    static int alive;
    UaCounted() { ++alive; }
    ~UaCounted() { --alive; }
};
int UaCounted::alive = 0;
struct UaHoldsCounted {
    UaCounted* obj = nullptr;
    int tag = 0;
};
}  // namespace

// The arrays store plain pointers, so freeing the objects is a separate, explicit step. Null
// entries are allowed and skipped, and the slots themselves remain: the count is still 3 after the
// objects are gone.
TEST(UniversalArrays, OnlyFreeAllObjectsFreesObjects) {
    {
        TRiAnyStandardArray<UaCounted*> r;
        r.Add(new UaCounted);
        r.Add(nullptr);
        r.Add(new UaCounted);
        EXPECT_EQ(UaCounted::alive, 2);
        r.FreeAllObjects();
        EXPECT_EQ(UaCounted::alive, 0);
        EXPECT_EQ(r.Count(), 3);
    }
    TRiAnyStandardArray<UaHoldsCounted> h;
    h.Add({new UaCounted, 1});
    h.Add({nullptr, 2});
    // When the items are records, the member pointer names the field that holds the object to
    // free.
    h.FreeAllObjects(&UaHoldsCounted::obj);
    EXPECT_EQ(UaCounted::alive, 0);
}

TEST(UniversalArrays, TwoDimensionalArrays) {
    TSimple2dArray<double> m(3, 2);
    EXPECT_EQ(m.Width(), 3);
    EXPECT_EQ(m.Height(), 2);
    m.SetItem(2, 1, 5.0);
    EXPECT_EQ(m.GetItem(2, 1), 5.0);
    m.SetCount(3, 2);  // same size still clears
    EXPECT_EQ(m.GetItem(2, 1), 0.0);

    TRiAnySimple2dArray<int> t;
    t.InitAndSetCount(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) t.SetItem(x, y, 10 * y + x);
    // Swaps the roles of x and y: the value 12 at (2, 1) moves to (1, 2). An item at (x, y) thus
    // reads 10 * x + y, where it was filled as 10 * y + x.
    t.ExchangeRowsAndCols();
    EXPECT_EQ(t.Width(), 2);
    EXPECT_EQ(t.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(t.GetItem(x, y), 10 * x + y);

    TRiAnySimple2dArray<int> e;
    e.Initialize();
    // Exchanging an array without items must work too and leave both sizes at 0.
    e.ExchangeRowsAndCols();
    EXPECT_EQ(e.Width(), 0);
    EXPECT_EQ(e.Height(), 0);

    auto c = TSimple2dArray<double>::CreateAndSetCount(3, 2);
    c->SetItem(0, 0, 1.0);
    m.SetItem(1, 1, 2.0);
    c->Assign(m);
    // Assign replaces every item, zeros included, so the 1.0 set before does not survive.
    EXPECT_EQ(c->GetItem(0, 0), 0.0);
    EXPECT_EQ(c->GetItem(1, 1), 2.0);
}

TEST(XYPointsArray, SortRemoveAndFind) {
    TXYPointsArray p;
    p.Add({1.0, 0.5});
    p.SortByX();
    // With fewer than two points there is nothing to sort, and the spare room is left as it was;
    // the longer sort below trims the capacity to the count.
    EXPECT_EQ(p.Capacity(), 1000);  // one point: untouched

    for (auto pt : {TXYPoint{3, 1}, TXYPoint{-1, 2}, TXYPoint{1.0, 3}, TXYPoint{2, 4}}) p.Add(pt);
    p.SortByX();
    std::vector<std::pair<double, double>> got;
    for (const auto& pt : p) got.emplace_back(pt.x, pt.y);
    // Two points share x = 1. They keep the order in which they were added, (1, 0.5) before (1,
    // 3).
    EXPECT_THAT(got, testing::ElementsAre(testing::Pair(-1, 2), testing::Pair(1, 0.5), testing::Pair(1, 3),
                                          testing::Pair(2, 4), testing::Pair(3, 1)));
    EXPECT_EQ(p.Capacity(), p.Count());

    TXYPointsArray q;
    EXPECT_EQ(q.FindX(1.0), -1);
    for (auto pt : {TXYPoint{0, 0.0}, TXYPoint{1.0, 1e-300}, TXYPoint{2, -1}, TXYPoint{3, 2}}) q.Add(pt);
    // The search allows a small difference in x: 5e-11 still matches the point at index 1, 2e-10
    // does not. A value that is not found gives -1, as does an empty array.
    EXPECT_EQ(q.FindX(1.0 + 5e-11), 1);
    EXPECT_EQ(q.FindX(1.0 + 2e-10), -1);
    q.MultY(2);
    // After doubling, y is 0, 2e-300, -2 and 4. The comparison is signed and drops a value equal
    // to the limit, so 0 and -2 go while the tiny positive one stays; the storage is then trimmed
    // to the two points left.
    q.RemovePointsWithSmallY(0);
    ASSERT_EQ(q.Count(), 2);
    EXPECT_EQ(q[0].x, 1.0);
    EXPECT_EQ(q[1].y, 4.0);
    EXPECT_EQ(q.Capacity(), 2);
}

TEST(ValueWithBoolArrays, AddValAndCountTrues) {
    TIntWithBoolArray a;
    a.AddVal(1, true);
    a.AddVal(2, false);
    a.AddVal(3, true);
    // Counts the items whose flag is true, here the first and third; the flag does not affect
    // which items are stored.
    EXPECT_EQ(a.GetTrueValsCount(), 2);
    EXPECT_EQ(a[2].intval, 3);
    TDoubleWithBoolArray d;
    d.AddVal(0.5, false);
    EXPECT_EQ(d.GetTrueValsCount(), 0);
    EXPECT_EQ(d[0].doubleval, 0.5);
}

// The cases of a lazy holder: a record written through ->, and an array through [].
struct TLazyRecordCase {
    struct TRec {
        // A default other than zero shows that reading an unwritten holder gives the record's own
        // initial values, not just cleared memory.
        int count = 7;
        std::string name;
    };
    using THolder = TLazyHolder<TRec>;
    // The holder is not const here, so this access allocates the object before the write; Get
    // takes it as const and reads the default without allocating.
    static void Write(THolder& h, const std::string& s) { h->name = s; }
    static std::string Get(const THolder& h) { return h->name; }
};
struct TLazyArrayCase {
    using THolder = TLazyHolder<std::array<std::string, 3>>;
    static void Write(THolder& h, const std::string& s) { h[1] = s; }
    static std::string Get(const THolder& h) { return h[1]; }
};

template <class TCase>
class LazyHolderTest : public ::testing::Test {};
using TLazyHolderCases = ::testing::Types<TLazyRecordCase, TLazyArrayCase>;
// Runs the test below once for each case struct, so the record and array forms of access must obey
// the same rules.
TYPED_TEST_SUITE(LazyHolderTest, TLazyHolderCases);

// A lazy holder is one pointer and reads as the default until written; writing allocates;
// copies copy the object or its absence; Reset forgets it.
TYPED_TEST(LazyHolderTest, DefaultsUntilWrittenDeepCopiesAndReset) {
    using TCase = TypeParam;
    using THolder = typename TCase::THolder;
    static_assert(sizeof(THolder) == sizeof(void*));
    THolder a;
    const THolder& ca = a;
    EXPECT_EQ(TCase::Get(ca), "");
    EXPECT_FALSE(a.Allocated()); // reading did not allocate

    THolder none = a;
    EXPECT_FALSE(none.Allocated());
    TCase::Write(a, "cell");
    EXPECT_TRUE(a.Allocated());
    // A copy of an allocated holder gets its own object, so writing box into b leaves cell in a.
    THolder b = a;
    TCase::Write(b, "box");
    EXPECT_EQ(TCase::Get(ca), "cell");
    none = b;
    EXPECT_EQ(TCase::Get(none), "box");
    // Assigning an empty holder over a written one drops the object; it does not store a default
    // one in its place.
    none = THolder();
    EXPECT_FALSE(none.Allocated());
    b = none;
    EXPECT_FALSE(b.Allocated());

    a.Reset();
    EXPECT_FALSE(a.Allocated());
    EXPECT_EQ(TCase::Get(ca), "");
}

// Every way of reading the default object leaves the holder unallocated: const access to a
// record or an item, Read() of a non-const holder, a walk over a const array.
TEST(LazyHolderReadTest, ReadingTheDefaultDoesNotAllocate) {
    TLazyRecordCase::THolder r;
    const TLazyRecordCase::THolder& cr = r;
    EXPECT_EQ(cr->count, 7);
    EXPECT_EQ((*cr).name, "");
    EXPECT_EQ(r.Read().count, 7);
    EXPECT_FALSE(r.Allocated());

    TLazyArrayCase::THolder a;
    const TLazyArrayCase::THolder& ca = a;
    EXPECT_EQ(ca[2], "");
    EXPECT_EQ(a.Read()[0], "");
    int seen = 0;
    // Counts the empty items; walking over the const array must reach all three without allocating
    // it.
    for (const std::string& s : *ca) seen += s.empty() ? 1 : 0;
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(a.Allocated());
}

TEST(SharedListTest, CopiesShareUntilWrittenAndTheLastHolderFrees) {
    TSharedList<int> a{1, 2, 3};
    TSharedList<int> b = a;
    EXPECT_TRUE(b.SharesWith(a));
    b[0] = 9; // the writer gets its own items; the other list keeps its own
    EXPECT_FALSE(b.SharesWith(a));
    // std::as_const selects the reading access. Plain indexing of a list that is not const counts
    // as a write and would separate it from lists sharing its items.
    EXPECT_EQ(std::as_const(a)[0], 1);
    EXPECT_EQ(std::as_const(b)[0], 9);

    TSharedList<int> c = a;
    a = TSharedList<int>(); // the items live on in c
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(c.size(), 3u);
    TSharedList<int> d = std::move(c);
    EXPECT_TRUE(c.empty());
    // If the old items were released before the new ones were taken, self-assignment would lose
    // them, as d is their only holder by now.
    d = d; // assigning a list to itself keeps its items
    EXPECT_EQ(std::as_const(d)[2], 3);

    // Equal items are taken over from the other list; unequal ones are kept.
    TSharedList<int> e{1, 2, 3};
    // e was built on its own with the same values; the call drops its items and shares those of d,
    // so equal lists take up memory once.
    e.ShareIfEqual(d);
    EXPECT_TRUE(e.SharesWith(d));
    // b holds 9, 2, 3 since the write above, so it differs from d and must keep its own items.
    b.ShareIfEqual(d);
    EXPECT_FALSE(b.SharesWith(d));
    // Two empty lists have no items in common, so they do not count as sharing.
    EXPECT_FALSE(TSharedList<int>().SharesWith(TSharedList<int>()));
}
