#pragma once
// Which values of each filter category of a jobs catalogue are shown, and the
// gross-formula templates (C2H4-*, N*O*) that check formulas by ranges.
#include <array>
#include <string>
#include <vector>

#include "jobs/archived_job.h"

// A sorted list of texts without duplicates (letter case ignored), each with a checked flag.
class TCheckedTexts {
public:
    struct TEntry {
        std::string text;
        bool checked = true;
    };
    std::vector<TEntry> Items;

    int Count() const { return static_cast<int>(Items.size()); }
    // Index of the text, -1 when absent.
    int Find(const std::string& text) const;
    // Adds the text in its sorted place unless it is there already.
    void Add(const std::string& text, bool checked);
    int CheckedCount() const;
};

// Ordering of the sorted lists of the archive: letter case ignored.
int CompareTextNoCase(const std::string& a, const std::string& b);

using TJobInfoList = std::vector<TJobInfo*>;

class TFilter {
public:
    std::array<TCheckedTexts, FilterCategoriesCount> Items;

    // Keeps the jobs whose value of the category is checked; all or none checked: all or none.
    void FilterList(TJobInfoList& list, TFilterCategory category) const;
    bool AllCategoryChecked(TFilterCategory category) const;
    bool AllElemsChecked() const;
    // Checks every value of every category.
    void Restore();
};

// The values of one category among the jobs, sorted, each once, all checked.
TCheckedTexts GetFilterElems(const TJobInfoList& list, TFilterCategory category);

// A gross-formula template: per element the allowed range of its count.
struct TBruttoTemplate {
    std::vector<int> MinNums, MaxNums;
    // Whether the formula (as the archive writes it) lies within the ranges.
    bool Matches(const std::string& formula) const;
};
// Reads a template such as C2H4-*, N*O* or H2O (an element without a count is one, as the archive
// writes formulas); raises EQuorvantaError naming the part that is no element symbol or no count.
TBruttoTemplate ReadBruttoTemplate(const std::string& text);
