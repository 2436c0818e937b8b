#pragma once
// The group tree of the archive window: the jobs of a catalogue grouped by a
// hierarchy (formula, structure, ..., or a custom one), and the custom
// hierarchy's entries with the line model of the hierarchy dialog.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "jobs/jobs_catalogue.h"

enum TJobsTreeCategory { jtcStandard = 0, jtcDateTime = 1, jtcName = 2, jtcPath = 3, jtcCustom = 4 };

// One entry of the custom hierarchy: a key 0..6 (SortItemNames), whether it is a level of
// the tree, and whether the next entry's value joins it on the same level with "/".
struct TSortParam {
    std::uint8_t item = 0;
    bool enabled = true;
    bool addnext = false;
    bool operator==(const TSortParam&) const = default;
};
constexpr int SortItemsCount = 7;
using TSortParams = std::array<TSortParam, SortItemsCount>;

extern const char* const SortItemNames[SortItemsCount];
// Brutto / Structure name / Charge,multiplicity / Method/Basis / Job type / Job name.
TSortParams DefaultSortParams();
// A hierarchy groups by something: some entry is enabled and the first enabled one is
// not joined to an entry before it.
bool SortParamsUsable(const TSortParams& params);
// The job's value of a key (Brutto, Structure name, ... Job name).
std::string SortItemValue(const TJobInfo& job, int item);

// The texts of the tree levels of one job; the last one is the job's own node.
std::vector<std::string> JobTreeLevels(const TJobInfo& job, TJobsTreeCategory category, const TSortParams& custom);

struct TJobsTreeNode {
    std::string Text;
    TJobInfo* Job = nullptr; // the job of a leaf; nullptr for a group
    std::vector<std::unique_ptr<TJobsTreeNode>> Children;
};

// The tree of the filtered jobs: groups and leaves of a level sorted by text (letter case
// ignored, equal texts in job order) except in the date-time and name orders, which list
// the jobs as sorted. Every job has a leaf of its own; a leaf and a group of the same text stay
// apart. The file-path groups are folders, told apart by letter case.
TJobsTreeNode BuildJobsTree(const TJobsDataBase& base, TJobsTreeCategory category, const TSortParams& custom);

// The hierarchy dialog's lines: one per tree level, the keys joined on it, its check.
struct TSortLine {
    std::vector<int> Items;
    bool Checked = true;
    bool operator==(const TSortLine&) const = default;
};
std::vector<TSortLine> SortParamsToLines(const TSortParams& params);
TSortParams SortLinesToParams(const std::vector<TSortLine>& lines);
std::string SortLineText(const TSortLine& line);
bool CanJoinSortLines(const std::vector<TSortLine>& lines, int index);
// The line below joins the line at index.
void JoinSortLines(std::vector<TSortLine>& lines, int index);
bool CanSplitSortLine(const std::vector<TSortLine>& lines, int index);
// One line per key; the new lines are checked.
void SplitSortLine(std::vector<TSortLine>& lines, int index);
