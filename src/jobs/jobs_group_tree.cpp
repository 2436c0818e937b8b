/*
 * Turns the filtered jobs of a catalogue into a tree and converts the custom hierarchy between
 * stored entries and dialog lines. BuildJobsTree asks JobTreeLevels for the texts of a job from
 * the top level down, and TTreeBuilder makes groups of them with the job as a leaf. In the stored
 * form addnext joins an entry to the following one; in the dialog form joined entries share one
 * TSortLine.
 */
#include "jobs/jobs_group_tree.h"

#include "foundation/date_time.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

// The position of a name is its item number and must agree with the cases of SortItemValue.
const char* const SortItemNames[SortItemsCount] = {"Brutto", "Structure name", "Charge,multiplicity", "Method",
                                                    "Basis",  "Job type",       "Job name"};

TSortParams DefaultSortParams() {
    TSortParams p;
    // Entry 3 is joined to entry 4, which gives one level of the form "Method/Basis"; the others
    // are levels of their own.
    for (int i = 0; i < SortItemsCount; ++i) p[static_cast<size_t>(i)] = {static_cast<std::uint8_t>(i), true, i == 3};
    return p;
}

// The first enabled entry must begin a line. If entry 0 is disabled but joined to an enabled entry
// 1, the result is false, as it is when nothing is enabled.
bool SortParamsUsable(const TSortParams& params) {
    for (int i = 0; i < SortItemsCount; ++i)
        if (params[static_cast<size_t>(i)].enabled) return i == 0 || !params[static_cast<size_t>(i) - 1].addnext;
    return false;
}

std::string SortItemValue(const TJobInfo& job, int item) {
    switch (item) {
    case 0: return job.BruttoText;
    case 1: return job.StructureName;
    case 2: return job.ChargeSpinText;
    case 3: return job.MethString;
    case 4: return job.BasString;
    case 5: return job.FilterData[fcType];
    default: return job.Name;
    }
}

namespace jobstree_detail {

// Both kinds of slash separate, and empty parts are dropped: "/a//b.log" with JobNum 0 gives "a"
// and "b.log (job 1)".
std::vector<std::string> PathLevels(const TJobInfo& job) {
    std::vector<std::string> r;
    std::string part;
    for (char c : job.SourceFile) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) r.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) r.push_back(part);
    // An empty path still needs one level to carry the job number.
    if (r.empty()) r.emplace_back();
    r.back() += " (job " + std::to_string(job.JobNum + 1) + ")";
    return r;
}

std::vector<std::string> CustomLevels(const TJobInfo& job, const TSortParams& custom) {
    std::vector<std::string> r;
    bool linestarted = false;
    for (int i = 0; i < SortItemsCount; ++i) {
        const TSortParam& p = custom[static_cast<size_t>(i)];
        // An entry not joined to the one before starts a new level.
        if (i == 0 || !custom[static_cast<size_t>(i) - 1].addnext) linestarted = false;
        if (!p.enabled) continue;
        const std::string v = SortItemValue(job, p.item);
        // A job without a basis shows "HF", not "HF/".
        if (p.item == 4 && v.empty()) continue;
        if (linestarted) {
            // A level exists here, because linestarted is set only after a push_back.
            r.back() += "/" + v;
        } else {
            r.push_back(v);
            linestarted = true;
        }
    }
    // TTreeBuilder::Add takes the last level as the leaf, so the list must not be empty.
    if (r.empty()) r.push_back(job.Name);
    return r;
}

// Lowers letters the same way as CompareTextNoCase, so grouping and sorting agree on which texts
// are equal.
std::string LowerKey(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Groups a level's equal texts into one node (sorted, letter case ignored unless exactcase); every
// job has a leaf of its own.
class TTreeBuilder {
public:
    TTreeBuilder(bool sorted, bool exactcase) : FSorted(sorted), FExactCase(exactcase) {}

    void Add(TJobsTreeNode& root, const std::vector<std::string>& levels, TJobInfo* job) {
        TJobsTreeNode* cur = &root;
        // The last level is excluded, so jobs with equal names still get separate leaves.
        for (size_t l = 0; l + 1 < levels.size(); ++l) cur = Group(*cur, levels[l]);
        const std::string& leaf = levels.back();
        auto node = std::make_unique<TJobsTreeNode>();
        node->Text = leaf;
        node->Job = job;
        cur->Children.push_back(std::move(node));
    }

    void Finish(TJobsTreeNode& node) const {
        if (!FSorted) return;
        // Stable, so leaves with equal texts keep the order in which the jobs were added.
        std::stable_sort(node.Children.begin(), node.Children.end(), [](const auto& a, const auto& b) {
            return CompareTextNoCase(a->Text, b->Text) < 0;
        });
        for (auto& c : node.Children) Finish(*c);
    }

private:
    TJobsTreeNode* Group(TJobsTreeNode& parent, const std::string& text) {
        const std::string key = FExactCase ? text : LowerKey(text);
        if (FSorted) {
            // Looked up per parent, so the same method under two structures makes two groups. The
            // first spelling met becomes the group's text.
            auto& groups = FGroups[&parent];
            auto it = groups.find(key);
            if (it != groups.end()) return it->second;
        }
        auto node = std::make_unique<TJobsTreeNode>();
        node->Text = text;
        TJobsTreeNode* g = node.get();
        parent.Children.push_back(std::move(node));
        if (FSorted) FGroups[&parent].emplace(key, g);
        return g;
    }

    bool FSorted, FExactCase;
    // Keyed by node address. Child nodes live on the heap and stay put while Children grows; the
    // root must not be moved while jobs are being added.
    std::unordered_map<const TJobsTreeNode*, std::unordered_map<std::string, TJobsTreeNode*>> FGroups;
};

} // namespace jobstree_detail

std::vector<std::string> JobTreeLevels(const TJobInfo& job, TJobsTreeCategory category, const TSortParams& custom) {
    switch (category) {
    case jtcStandard:
        return {job.BruttoText, job.StructureName, job.ChargeSpinText, job.MethodString, job.FilterData[fcType],
                job.Name};
    case jtcDateTime: return {job.Name + "  -  " + DateTimeToStr(job.DateTime)};
    case jtcName: return {job.Name};
    case jtcPath: return jobstree_detail::PathLevels(job);
    case jtcCustom: return jobstree_detail::CustomLevels(job, custom);
    }
    return {job.Name};
}

TJobsTreeNode BuildJobsTree(const TJobsDataBase& base, TJobsTreeCategory category, const TSortParams& custom) {
    TJobInfoList jobs = category == jtcDateTime ? base.FilteredBaseSortedByDateTime()
                        : category == jtcName   ? base.FilteredBaseSortedByName()
                                                : base.FilteredBase();
    // Lists by date or name arrive in order; sorting their texts again would put dates in the
    // order of the job names that precede them.
    const bool sorted = category != jtcDateTime && category != jtcName;
    // Folders and files are told apart by letter case, as the file system does.
    jobstree_detail::TTreeBuilder builder(sorted, category == jtcPath);
    // The leaves point to records owned by the catalogue, so the tree must not be used after those
    // are deleted.
    TJobsTreeNode root;
    for (TJobInfo* job : jobs) builder.Add(root, JobTreeLevels(*job, category, custom), job);
    builder.Finish(root);
    return root;
}

// ---- Lines of the hierarchy dialog

std::vector<TSortLine> SortParamsToLines(const TSortParams& params) {
    std::vector<TSortLine> lines;
    // The default parameters give six lines, the fourth holding items 3 and 4. Where joined
    // entries differ in their enabled flag, the last one decides.
    for (int i = 0; i < SortItemsCount; ++i) {
        const TSortParam& p = params[static_cast<size_t>(i)];
        if (i == 0 || !params[static_cast<size_t>(i) - 1].addnext) lines.emplace_back();
        lines.back().Items.push_back(p.item);
        lines.back().Checked = p.enabled;
    }
    return lines;
}

TSortParams SortLinesToParams(const std::vector<TSortLine>& lines) {
    // Entries the lines do not fill stay zero, which means disabled. Items {3, 4} in a checked
    // line become two enabled entries, the first with addnext set; items beyond the array's size
    // are ignored.
    TSortParams params{};
    size_t k = 0;
    for (const TSortLine& line : lines)
        for (size_t j = 0; j < line.Items.size() && k < params.size(); ++j, ++k)
            params[k] = {static_cast<std::uint8_t>(line.Items[j]), line.Checked, j + 1 < line.Items.size()};
    return params;
}

std::string SortLineText(const TSortLine& line) {
    std::string r;
    for (size_t j = 0; j < line.Items.size(); ++j) {
        if (j) r += "/";
        const int item = line.Items[j];
        r += item >= 0 && item < SortItemsCount ? SortItemNames[item] : "?";
    }
    return r;
}

// There must be a line below and it must be checked; the upper line's own mark is not looked at.
bool CanJoinSortLines(const std::vector<TSortLine>& lines, int index) {
    return index >= 0 && index + 1 < static_cast<int>(lines.size()) && lines[static_cast<size_t>(index) + 1].Checked;
}

void JoinSortLines(std::vector<TSortLine>& lines, int index) {
    if (!CanJoinSortLines(lines, index)) return;
    TSortLine& line = lines[static_cast<size_t>(index)];
    const TSortLine& below = lines[static_cast<size_t>(index) + 1];
    // Copied before the erase, which would invalidate the reference to the line below. The joined
    // line keeps the upper line's mark.
    line.Items.insert(line.Items.end(), below.Items.begin(), below.Items.end());
    lines.erase(lines.begin() + index + 1);
}

bool CanSplitSortLine(const std::vector<TSortLine>& lines, int index) {
    return index >= 0 && index < static_cast<int>(lines.size()) && lines[static_cast<size_t>(index)].Items.size() > 1;
}

void SplitSortLine(std::vector<TSortLine>& lines, int index) {
    if (!CanSplitSortLine(lines, index)) return;
    std::vector<int> items = lines[static_cast<size_t>(index)].Items;
    lines[static_cast<size_t>(index)].Items = {items[0]};
    for (size_t j = 1; j < items.size(); ++j)
        lines.insert(lines.begin() + index + static_cast<std::ptrdiff_t>(j), TSortLine{{items[j]}, true});
}
