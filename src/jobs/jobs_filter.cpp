/*
 * Keeps lists of checked texts per category, filters job lists by them and tests formulas against
 * ranges of element counts. GetFilterElems gathers the values of a job list, and
 * TFilter::FilterList later looks up each job's value among them. Find and Add use binary search,
 * so Items must stay sorted by CompareTextNoCase.
 */
#include "jobs/jobs_filter.h"

#include "foundation/simple_helpers.h"
#include "molecule/gross_formula.h"
#include "molecule/chem_data.h"

#include <algorithm>
#include <cctype>

int CompareTextNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast matters: std::tolower is undefined for negative char values other than EOF.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With a common beginning the shorter text comes first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace jobsfilter_detail {

std::vector<TCheckedTexts::TEntry>::const_iterator LowerBound(const std::vector<TCheckedTexts::TEntry>& items,
                                                              const std::string& text) {
    return std::lower_bound(items.begin(), items.end(), text, [](const TCheckedTexts::TEntry& e, const std::string& t) {
        return CompareTextNoCase(e.text, t) < 0;
    });
}

} // namespace jobsfilter_detail

int TCheckedTexts::Find(const std::string& text) const {
    auto it = jobsfilter_detail::LowerBound(Items, text);
    if (it == Items.end() || CompareTextNoCase(it->text, text) != 0) return -1;
    return static_cast<int>(it - Items.begin());
}

void TCheckedTexts::Add(const std::string& text, bool checked) {
    auto it = jobsfilter_detail::LowerBound(Items, text);
    // The first spelling and its flag stay: adding "Opt" after "opt" changes nothing.
    if (it != Items.end() && CompareTextNoCase(it->text, text) == 0) return;
    Items.insert(it, TEntry{text, checked});
}

int TCheckedTexts::CheckedCount() const {
    return static_cast<int>(std::count_if(Items.begin(), Items.end(), [](const TEntry& e) { return e.checked; }));
}

void TFilter::FilterList(TJobInfoList& list, TFilterCategory category) const {
    const TCheckedTexts& values = Items[category];
    const int checked = values.CheckedCount();
    // Tested before the case of none checked, so a category without values (0 of 0) lets the list
    // through instead of emptying it.
    if (checked == values.Count()) return;
    if (checked == 0) {
        list.clear();
        return;
    }
    std::erase_if(list, [&](const TJobInfo* job) {
        const int k = values.Find(job->FilterData[category]);
        // A value missing from the category's list drops the job, just as an unchecked one does.
        return k < 0 || !values.Items[static_cast<size_t>(k)].checked;
    });
}

bool TFilter::AllCategoryChecked(TFilterCategory category) const {
    return Items[category].CheckedCount() == Items[category].Count();
}

bool TFilter::AllElemsChecked() const {
    for (int c = 0; c < FilterCategoriesCount; ++c)
        if (!AllCategoryChecked(static_cast<TFilterCategory>(c))) return false;
    return true;
}

void TFilter::Restore() {
    for (TCheckedTexts& t : Items)
        for (TCheckedTexts::TEntry& e : t.Items) e.checked = true;
}

TCheckedTexts GetFilterElems(const TJobInfoList& list, TFilterCategory category) {
    TCheckedTexts r;
    for (const TJobInfo* job : list) r.Add(job->FilterData[category], true);
    return r;
}

TBruttoTemplate ReadBruttoTemplate(const std::string& text) {
    std::vector<std::string> labs, digs;
    DivideAtomsLabels(text, labs, digs);
    // Symbols are checked before the ranges are read, so the message can name the wrong one.
    for (const std::string& lab : labs)
        if (AtomTypeNumSafe(lab) <= 0) throw EQuorvantaError("\"" + lab + "\" is not an element symbol.");
    TBruttoTemplate t;
    StrToBruttoRanges(text, t.MinNums, t.MaxNums);
    return t;
}

bool TBruttoTemplate::Matches(const std::string& formula) const {
    std::vector<int> counts;
    try {
        counts = StrToBrutto(formula);
    } catch (const std::exception&) {
        // A formula that cannot be read is no match, not an error.
        return false;
    }
    // Both limits are inclusive: a range of 2 to 4 accepts 2 and 4 but not 5. Elements beyond the
    // shortest of the three lists are not compared.
    for (size_t e = 0; e < counts.size() && e < MinNums.size() && e < MaxNums.size(); ++e)
        if (counts[e] < MinNums[e] || counts[e] > MaxNums[e]) return false;
    return true;
}
