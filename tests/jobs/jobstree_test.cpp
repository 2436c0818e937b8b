/*
 * Checks three linked things: element-count templates against formulas, the trees that group a job
 * database, and the conversion between sort parameters and the lines shown for them. The tree
 * tests fill a database, then pass it with a category and a TSortParams to BuildJobsTree, and walk
 * the nodes by child index. JobTreeLevels gives the same path for a single job as plain strings,
 * so a level rule can be checked without a tree. TSortParams is the shared currency: the custom
 * tree reads it, and the line functions turn it into editable lines and back.
 */
#include "jobs_test_helpers.h"
#include "foundation/simple_helpers.h"
#include "jobs/jobs_filter.h"
#include "jobs/jobs_group_tree.h"

#include <gtest/gtest.h>

namespace jobstree_test {

// A template has to account for the whole formula: "C2H4-*" rejects C2H4O because it names no O. A
// bare * includes zero, so "N*O*" takes both N2 and O2, while CO2 fails on its C. "*-2" leaves the
// lower end open but still caps the count, so C3H8 fails "C*-2H*". Symbols may be written in lower
// case.
TEST(BruttoTemplate, RangesCheckFormulas) {
    const struct {
        const char* templ;
        const char* formula;
        bool matches;
    } cases[] = {
        {"C2H4-*", "C2H4", true},  {"C2H4-*", "C2H6", true},   {"C2H4-*", "C2H4O", false},
        {"C2H4-*", "C3H8", false}, {"C2H4-*", "C2H2", false},  {"N*O*", "N2", true},
        {"N*O*", "NO2", true},     {"N*O*", "O2", true},       {"N*O*", "CO2", false},
        {"C2H4", "C2H4", true},    {"C2H4", "C2H6", false},    {"C1-3H*", "CH4", true},
        {"C*-2H*", "C3H8", false}, {"n*o*", "N2O", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadBruttoTemplate(c.templ).Matches(c.formula), c.matches) << c.templ << " " << c.formula;
}

// Formulas as the archive writes them are templates too: an element without a count is one.
TEST(BruttoTemplate, AnElementWithoutACountIsOne) {
    // "CH4-*" reads as one C and at least four H, so CH6 fits and C2H6 fails on carbon. The order
    // of elements does not matter, which lets "MoOCl4" match "Cl4MoO", and spaces inside a
    // template are skipped.
    const struct {
        const char* templ;
        const char* formula;
        bool matches;
    } cases[] = {
        {"H2O", "H2O", true},        {"H2O", "H2O2", false},  {"H2O", "H4O2", false},      {"MoOCl4", "Cl4MoO", true},
        {"MoOCl4", "Cl4Mo", false},  {"CH4-*", "CH4", true},  {"CH4-*", "CH6", true},      {"CH4-*", "C2H6", false},
        {" C2 H6 ", "C2H6", true},   {"C1-3H*", "CH4", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadBruttoTemplate(c.templ).Matches(c.formula), c.matches) << c.templ << " " << c.formula;
}

// A template that cannot be read names the part it could not read.
TEST(BruttoTemplate, APartThatCannotBeReadIsNamed) {
    // The quoted part is the symbol together with the count text that follows it, and it stops
    // before the next element: "C2.5H4" reports "C2.5", and "C2H4-" reports "H4-" because the C2
    // was fine. A well-formed part with an unknown symbol gets the shorter message, which quotes
    // the symbol without its count.
    const struct {
        const char* templ;
        const char* message;
    } cases[] = {
        {"C2.5H4", "The template cannot be read at \"C2.5\": an element takes a count (2), a range (2-4, 2-*), * for "
                   "any count, or nothing for one."},
        {"C2H4-", "The template cannot be read at \"H4-\": an element takes a count (2), a range (2-4, 2-*), * for "
                  "any count, or nothing for one."},
        {"CH--2", "The template cannot be read at \"H--2\": an element takes a count (2), a range (2-4, 2-*), * for "
                  "any count, or nothing for one."},
        {"2H2O", "The template cannot be read at \"2\": it begins with an element symbol."},
        {"Q2", "\"Q\" is not an element symbol."},
        {"X2H*", "\"X\" is not an element symbol."},
        {"Jk*", "\"Jk\" is not an element symbol."},
    };
    for (const auto& c : cases) {
        try {
            ReadBruttoTemplate(c.templ);
            // Without this line a template that is accepted by mistake would leave the loop body
            // quietly and the test would pass.
            ADD_FAILURE() << c.templ << " was read";
        } catch (const EQuorvantaError& e) {
            // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
            EXPECT_STREQ(e.what(), c.message) << c.templ;
        }
    }
}

// Four jobs in a fixed order that the tests rely on by index: 0 ethylene, 1 water, 2 water with
// PM6 and no basis, 3 a second ethylene in a subfolder. They give two formulas, two ethylene
// structures and one shared water structure.
class JobsTree : public ::testing::Test {
protected:
    void SetUp() override {
        jobstest::UseFolders("jobstree");
        TJobInfoFields hf = jobstest::Water(1);
        hf.MethodString = "PM6"; // no basis
        hf.Name = "water.out";   // the same name as job 0
        TJobInfoFields eth2 = jobstest::Ethylene(1, 0.13);
        eth2.Name = "Ethylene.log";
        eth2.SourceFile = "/data/sub/ethylene2.log";
        // Dates count days from 1899-12-30, so 1 is shown as 1899-12-31 00:00:00 in the date
        // hierarchy.
        eth2.DateTime = 1;
        jobstest::AddAndFinish(base, {jobstest::Ethylene(), jobstest::Water(), hf, eth2});
    }
    TJobsDataBase base;
};

// Texts of the direct children in tree order, so comparing the result checks the sorting as well
// as the grouping.
std::vector<std::string> Texts(const TJobsTreeNode& n) {
    std::vector<std::string> r;
    for (const auto& c : n.Children) r.push_back(c->Text);
    return r;
}

// A node counts as a leaf when it carries a Job; group nodes add nothing themselves. The sum over
// the subtree is therefore the number of job entries, and a job that was lost or listed twice
// changes it.
int CountLeaves(const TJobsTreeNode& n) {
    int c = n.Job ? 1 : 0;
    for (const auto& k : n.Children) c += CountLeaves(*k);
    return c;
}

TEST_F(JobsTree, EveryHierarchyListsEveryJob) {
    // The loop walks the enum by number, so it covers whatever lies between jtcStandard and
    // jtcCustom. The number is printed on failure because the assertion is the same for each
    // category.
    for (int c = jtcStandard; c <= jtcCustom; ++c) {
        const TJobsTreeNode root = BuildJobsTree(base, static_cast<TJobsTreeCategory>(c), DefaultSortParams());
        EXPECT_EQ(CountLeaves(root), 4) << c;
    }
}

TEST_F(JobsTree, StandardGroupsByFormulaStructureChargeMethodTypeName) {
    const TJobsTreeNode root = BuildJobsTree(base, jtcStandard, DefaultSortParams());
    EXPECT_EQ(Texts(root), (std::vector<std::string>{"C2H4", "H2O"}));
    const TJobsTreeNode& h2o = *root.Children[1];
    EXPECT_EQ(Texts(h2o), (std::vector<std::string>{"H2O (1)"}));
    // Two levels down from the formula: the structure node, then its charge and multiplicity.
    const TJobsTreeNode& cs = *h2o.Children[0]->Children[0];
    EXPECT_EQ(cs.Text, "0,1");
    EXPECT_EQ(Texts(cs), (std::vector<std::string>{"PM6", "RHF/STO-3G"}));
    // Children[1] is the RHF/STO-3G node, since PM6 sorts before it; below it come the job type
    // and then the name.
    const TJobsTreeNode& leaf = *cs.Children[1]->Children[0]->Children[0];
    EXPECT_EQ(leaf.Text, "water.out");
    // Compares with the database's own item, so the two jobs named water.out cannot be mistaken
    // for each other.
    EXPECT_EQ(leaf.Job, base.Item(1));
    EXPECT_EQ(Texts(*root.Children[0]), (std::vector<std::string>{"C2H4 (1)", "C2H4 (2)"}));
}

TEST_F(JobsTree, CustomDefaultJoinsMethodAndBasisAndSkipsAnEmptyBasis) {
    const TJobsTreeNode root = BuildJobsTree(base, jtcCustom, DefaultSortParams());
    const TJobsTreeNode& cs = *root.Children[1]->Children[0]->Children[0];
    EXPECT_EQ(Texts(cs), (std::vector<std::string>{"PM6", "RHF/STO-3G"}));
    // Seven sort keys give six levels here, because method and basis share one.
    EXPECT_EQ(JobTreeLevels(*base.Item(0), jtcCustom, DefaultSortParams()),
              (std::vector<std::string>{"C2H4", "C2H4 (1)", "0,1", "B3LYP/6-31G(d)", "Optimization", "ethylene.log"}));
    // Basis before method, joined: an empty basis never joins the level before.
    TSortParams p = DefaultSortParams();
    p[3] = {4, true, true};
    p[4] = {3, true, false};
    EXPECT_EQ(JobTreeLevels(*base.Item(2), jtcCustom, p),
              (std::vector<std::string>{"H2O", "H2O (1)", "0,1", "PM6", "Single point", "water.out"}));
    // Only the basis as a level, and a job without basis: the job still gets its node.
    TSortParams only{};
    // An entry holds the key number, whether it is enabled, and whether it is joined to the next.
    // Here entry i keeps key i and key 4, the basis, is the one enabled.
    for (int i = 0; i < SortItemsCount; ++i) only[static_cast<size_t>(i)] = {static_cast<std::uint8_t>(i), i == 4, false};
    // The PM6 job has an empty basis, which would leave it with no level at all, so its name
    // stands in.
    EXPECT_EQ(JobTreeLevels(*base.Item(2), jtcCustom, only), std::vector<std::string>{"water.out"});
    EXPECT_EQ(CountLeaves(BuildJobsTree(base, jtcCustom, only)), 4);
}

TEST_F(JobsTree, SameNamesGiveTwoLeavesAndOrdersFollowTheSortedJobs) {
    // Two waters of the same name in different groups, two leaves in the name order.
    const TJobsTreeNode byname = BuildJobsTree(base, jtcName, DefaultSortParams());
    EXPECT_EQ(Texts(byname), (std::vector<std::string>{"Ethylene.log", "ethylene.log", "water.out", "water.out"}));
    const TJobsTreeNode bydate = BuildJobsTree(base, jtcDateTime, DefaultSortParams());
    EXPECT_EQ(bydate.Children.size(), 4u);
    // The node text joins the name and the date, and this job comes last of the four.
    EXPECT_EQ(bydate.Children[3]->Text, "Ethylene.log  -  1899-12-31 00:00:00");
    // Same custom levels for both waters but the last: two leaves side by side.
    TSortParams p = DefaultSortParams();
    // With method and basis switched off, nothing but the method had told the two waters apart, so
    // they now share each level down to the name. The join is cleared too, so that the disabled
    // pair does not stay linked.
    p[3].addnext = false;
    p[3].enabled = p[4].enabled = false;
    const TJobsTreeNode root = BuildJobsTree(base, jtcCustom, p);
    const TJobsTreeNode& cs = *root.Children[1]->Children[0]->Children[0];
    ASSERT_EQ(Texts(cs), (std::vector<std::string>{"Single point"}));
    EXPECT_EQ(Texts(*cs.Children[0]), (std::vector<std::string>{"water.out", "water.out"}));
}

TEST_F(JobsTree, PathHierarchySplitsTheFileNameAndNumbersTheJob) {
    const TJobsTreeNode root = BuildJobsTree(base, jtcPath, DefaultSortParams());
    ASSERT_EQ(Texts(root), std::vector<std::string>{"data"});
    // The leading slash makes no empty level, and the folder "sub" is sorted in among the files.
    // The second water has the same path as the first and differs by its job number.
    EXPECT_EQ(Texts(*root.Children[0]),
              (std::vector<std::string>{"ethylene.log (job 1)", "sub", "water.out (job 1)", "water.out (job 2)"}));
    TJobInfo win;
    // Backslashes split a path as slashes do, and the drive becomes the first level. JobNum counts
    // from zero, so 2 is shown as job 3.
    win.SourceFile = "C:\\calc\\a.log";
    win.JobNum = 2;
    EXPECT_EQ(JobTreeLevels(win, jtcPath, DefaultSortParams()),
              (std::vector<std::string>{"C:", "calc", "a.log (job 3)"}));
}

// "By file path" gives every record its leaf: files of one folder whose names differ in letter
// case only (two files here), folders that differ so, and two records of one file and job (they
// showed as one leaf).
TEST(JobsTreeByPath, EveryRecordHasALeafOfItsOwn) {
    jobstest::UseFolders("jobstree_path");
    // Takes the fields by value, so the changed path stays in the returned copy.
    auto at = [](TJobInfoFields j, const std::string& file) {
        j.SourceFile = file;
        return j;
    };
    TJobsDataBase base;
    jobstest::AddAndFinish(base, {at(jobstest::Water(), "/calc/Water.log"), at(jobstest::Water(), "/calc/water.log"),
                                  at(jobstest::Ethylene(), "/calc/water.log"), at(jobstest::Water(), "/Calc/water.log")});
    const TJobsTreeNode root = BuildJobsTree(base, jtcPath, DefaultSortParams());
    EXPECT_EQ(CountLeaves(root), 4);
    ASSERT_EQ(Texts(root), (std::vector<std::string>{"calc", "Calc"}));
    // The last two leaves have the same text but belong to different records, a water and an
    // ethylene. Text alone therefore cannot serve as the key for merging leaves.
    EXPECT_EQ(Texts(*root.Children[0]),
              (std::vector<std::string>{"Water.log (job 1)", "water.log (job 1)", "water.log (job 1)"}));
    EXPECT_EQ(Texts(*root.Children[1]), std::vector<std::string>{"water.log (job 1)"});
}

TEST_F(JobsTree, FilteredJobsAreLeftOut) {
    // The tree reads the filter at the moment it is built, so unchecking an item is enough before
    // the next build. Removing C2H4 leaves the two waters.
    base.FFilter.Items[fcBrutto].Items[0].checked = false; // C2H4
    EXPECT_EQ(CountLeaves(BuildJobsTree(base, jtcStandard, DefaultSortParams())), 2);
    base.FFilter.Items[fcBrutto].Items[1].checked = false;
    // With both formulas unchecked no job is left, and no empty folder nodes remain either.
    EXPECT_TRUE(BuildJobsTree(base, jtcPath, DefaultSortParams()).Children.empty());
}

TEST(SortLines, DefaultHierarchyLinesJoinsAndSplits) {
    const TSortParams def = DefaultSortParams();
    std::vector<TSortLine> lines = SortParamsToLines(def);
    std::vector<std::string> texts;
    for (const TSortLine& l : lines) texts.push_back(SortLineText(l));
    EXPECT_EQ(texts, (std::vector<std::string>{"Brutto", "Structure name", "Charge,multiplicity", "Method/Basis",
                                               "Job type", "Job name"}));
    for (const TSortLine& l : lines) EXPECT_TRUE(l.Checked);
    // Converting to lines and back must return the same parameters, or opening and closing an
    // editor of these lines would alter the hierarchy.
    EXPECT_EQ(SortLinesToParams(lines), def);

    // Split Method/Basis: entry 3 loses its join.
    EXPECT_FALSE(CanSplitSortLine(lines, 2));
    ASSERT_TRUE(CanSplitSortLine(lines, 3));
    // Splitting turns one line into two, so the six lines become seven and Basis takes index 4 as
    // a line of its own.
    SplitSortLine(lines, 3);
    EXPECT_EQ(lines.size(), 7u);
    TSortParams split = SortLinesToParams(lines);
    EXPECT_FALSE(split[3].addnext);
    EXPECT_EQ(split[4].item, 4);

    // An unchecked line below cannot be joined.
    lines[1].Checked = false;
    EXPECT_FALSE(CanJoinSortLines(lines, 0));
    EXPECT_FALSE(CanJoinSortLines(lines, 6));
    ASSERT_TRUE(CanJoinSortLines(lines, 1));
    JoinSortLines(lines, 1); // Structure name/Charge,multiplicity, unchecked
    EXPECT_EQ(SortLineText(lines[1]), "Structure name/Charge,multiplicity");
    const TSortParams joined = SortLinesToParams(lines);
    EXPECT_TRUE(joined[1].addnext);
    EXPECT_FALSE(joined[1].enabled);
    EXPECT_FALSE(joined[2].enabled);
    // The join flag links an entry to the one after it, so the last key of a joined line must not
    // carry it, or the next line would be drawn in as well.
    EXPECT_FALSE(joined[2].addnext);

    // A joined line shows the check of its last key.
    TSortParams p = def;
    p[4].enabled = false;
    EXPECT_FALSE(SortParamsToLines(p)[3].Checked);
}

// An enabled key counts as a start when it is not attached to a disabled key before it. Basis
// alone fails because the default entry 3 still has its join; Job type passes, as nothing joins it
// to Basis.
TEST(SortLines, AHierarchyNeedsAFirstLevelOfItsOwn) {
    TSortParams p = DefaultSortParams();
    EXPECT_TRUE(SortParamsUsable(p));
    for (auto& e : p) e.enabled = false;
    EXPECT_FALSE(SortParamsUsable(p));
    p[4].enabled = true; // Basis, joined to the disabled Method before it
    EXPECT_FALSE(SortParamsUsable(p));
    p[5].enabled = true;
    p[4].enabled = false;
    EXPECT_TRUE(SortParamsUsable(p));
}

} // namespace jobstree_test
