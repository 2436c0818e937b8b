/*
 * Sorts string lists in both directions, with and without a parallel list of objects, and looks
 * strings up by exact text. Sorting ignores case; searching does not.
 */
#include "foundation/string_list_sort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

TEST(StringsHelper, SortIgnoresCaseAndMovesObjects) {
    std::vector<std::string> list{"b", "A", "c"};
    std::vector<int> objects{1, 2, 3};
    // The objects are moved along with their strings; false sorts downwards.
    TStringsHelper::hfAnySort(list, objects, false);
    EXPECT_THAT(list, testing::ElementsAre("c", "b", "A"));
    EXPECT_THAT(objects, testing::ElementsAre(3, 1, 2));
    TStringsHelper::hfAnySort(list, objects, true);
    EXPECT_THAT(list, testing::ElementsAre("A", "b", "c"));
    EXPECT_THAT(objects, testing::ElementsAre(2, 1, 3));

    std::vector<std::string> words{"\xC3\xA9t\xC3\xA9", "Zeta", "\xC3\x89T\xC3\x89", "alpha", "ALPHA2", "\xD0\x91", "\xD0\xB0"};
    TStringsHelper::hfAnySort(words, true);
    // Words equal but for case keep their input order. The Cyrillic а comes before Б, although its
    // code is higher.
    EXPECT_THAT(words, testing::ElementsAre("alpha", "ALPHA2", "Zeta", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89",
                                            "\xD0\xB0", "\xD0\x91"));
    EXPECT_EQ(CompareTextIgnoringCase("abc", "ABC"), 0);
    EXPECT_LT(CompareTextIgnoringCase("ab", "ABC"), 0);
}

TEST(StringsHelper, FindIsCaseSensitive) {
    const std::vector<std::string> list{"ABC", "abc", "abc"};
    // The first of two equal entries is returned.
    EXPECT_EQ(TStringsHelper::hfFind(list, "abc"), 1);
    EXPECT_EQ(TStringsHelper::hfFind(list, "Abc"), -1);
    EXPECT_EQ(TStringsHelper::hfFind({}, ""), -1);
}
