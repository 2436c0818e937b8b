#pragma once
// Sorting and searching of string lists (vectors of UTF-8 strings, optionally with a
// parallel vector of attached objects).
#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Case-insensitive comparison of UTF-8 texts: negative, 0 or positive.
// Letters of the Latin-1 and Cyrillic ranges compare by their lower-case forms.
int CompareTextIgnoringCase(std::string_view a, std::string_view b);

struct TStringsHelper {
    // Sorts case-insensitively (equal texts keep their order); with ascending false the
    // sorted items are then put in reverse order.
    static void hfAnySort(std::vector<std::string>& list, bool ascending);
    // The same, moving each item's attached object along (objects[i] belongs to list[i]).
    template <class TObject>
    static void hfAnySort(std::vector<std::string>& list, std::vector<TObject>& objects, bool ascending);
    // Index of the first item exactly equal to str (case-sensitive), -1 when none.
    static int hfFind(const std::vector<std::string>& list, std::string_view str);

    // The order in which hfAnySort puts the items: a permutation of 0 .. count - 1.
    static std::vector<std::size_t> SortedOrder(const std::vector<std::string>& list, bool ascending);
};

template <class TObject>
void TStringsHelper::hfAnySort(std::vector<std::string>& list, std::vector<TObject>& objects, bool ascending) {
    const std::vector<std::size_t> order = SortedOrder(list, ascending);
    std::vector<std::string> sorted;
    std::vector<TObject> sortedObjects;
    sorted.reserve(list.size());
    sortedObjects.reserve(objects.size());
    for (std::size_t k : order) {
        sorted.push_back(std::move(list[k]));
        if (k < objects.size()) sortedObjects.push_back(std::move(objects[k]));
    }
    list = std::move(sorted);
    objects = std::move(sortedObjects);
}
