/*
 * Checks the catalogue of job records: finding duplicates, naming structures, filtering, sorting,
 * and saving to and loading from the archive file. Each test first selects its own user folder,
 * because the archive file lives there, and then fills a catalogue with small hand-made molecules.
 * Two slow linear searches restate the rules for equal jobs and for structure names, and the large
 * test at the end compares the indexed results with them. The damage tests patch saved bytes by
 * position, so they depend on the layout of the archive stream.
 */
#include "jobs_test_helpers.h"
#include "foundation/streams.h"
#include "foundation/simple_helpers.h"
#include "platform/notifier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <algorithm>
#include <random>
#include <set>

namespace jobsdatabase_test {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk for exact comparison. A file that cannot be
// opened gives an empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Replaces whatever the file held. The stream closes on return, so a Load that follows sees the
// complete bytes.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

// The plain searches of the catalogue, as a reference for the indexed ones.
int LinearFindEqual(const TJobsDataBase& base, const TJobInfoFields& job) {
    // Going upwards returns the lowest index among equal records. This matters because one list
    // may store equal jobs side by side, and FindEqual must choose the same one.
    for (int i = 0; i < base.FCount; ++i) {
        const TJobInfo& r = *base.Item(i);
        // Path, name and energy take no part in equality, and atoms are compared by number, not by
        // element. The check on the coordinate counts also keeps the indexing of job.Coords below
        // in range.
        if (r.JobNum != job.JobNum || r.SourceBeg != job.SourceBeg || r.SourceLast != job.SourceLast ||
            r.JobType != job.JobType || r.Atoms.size() != job.Atoms.size() || r.RouteSection != job.RouteSection ||
            r.Coords.size() != job.Coords.size())
            continue;
        bool same = true;
        for (size_t a = 0; a < r.Coords.size() && same; ++a)
            same = Equal(r.Coords[a].x, job.Coords[a].x) && Equal(r.Coords[a].y, job.Coords[a].y) &&
                   Equal(r.Coords[a].z, job.Coords[a].z);
        if (same) return i;
    }
    return -1;
}

void LinearStructureNames(TJobsDataBase& base, int first, int last) {
    // Old names in the range must go first, or they would raise the highest number found and shift
    // the new ones.
    for (int k = first; k <= last; ++k) base.Item(k)->StructureName.clear();
    for (int k = first; k <= last; ++k) {
        TJobInfo& rec = *base.Item(k);
        bool named = false;
        // Searches from record 0, not from first, so a new record can take the name of a structure
        // named before the range. The earliest similar record wins.
        for (int j = 0; j < k && !named; ++j) {
            const TJobInfo& o = *base.Item(j);
            if (!o.StructureName.empty() && o.ComplexBruttoText == rec.ComplexBruttoText &&
                o.StructSimilar(rec.OrigAtoms, rec.OrigCoords)) {
                rec.StructureName = o.StructureName;
                named = true;
            }
        }
        // A new structure gets the highest number in use for its formula plus one: with "C2H4 (1)"
        // present the next is "C2H4 (2)", and a formula without numbered names starts at 1.
        if (!named)
            rec.StructureName = rec.ComplexBruttoText + " (" +
                                std::to_string(base.FindMaxBruttoDigit(rec.ComplexBruttoText) + 1) + ")";
    }
}

TEST(JobsDataBase, DuplicatesIgnoreThePathAndJobsOfOneListAreNotCompared) {
    jobstest::UseFolders("jobsdb_dups");
    TJobsDataBase base;
    // The two equal ethylenes arrive in one list, so both are stored and none is reported as
    // already present.
    EXPECT_EQ(jobstest::AddAndFinish(base, {jobstest::Ethylene(0), jobstest::Ethylene(0), jobstest::Water()}), 0);
    EXPECT_EQ(base.FCount, 3);
    TJobInfoFields moved = jobstest::Ethylene(0);
    moved.SourceFile = "/elsewhere/copy.log";
    moved.Name = "copy.log";
    TJobInfoFields other = jobstest::Ethylene(1);
    TJobInfoFields nudged = jobstest::Ethylene(0);
    // Coordinates are compared with a tolerance: a shift of 1e-9 makes another job, while the
    // 1e-11 below still counts as the same.
    nudged.Coords[3].y += 1e-9;
    TJobInfoFields tiny = jobstest::Ethylene(0);
    tiny.Coords[3].y += 1e-11;
    EXPECT_EQ(base.FindEqual(moved), 0);
    EXPECT_EQ(base.FindEqual(tiny), 0);
    EXPECT_EQ(base.FindEqual(other), -1);
    EXPECT_EQ(base.FindEqual(nudged), -1);
    // moved and the water are already there, which gives 2; other differs in JobNum and becomes
    // the fourth record.
    EXPECT_EQ(jobstest::AddAndFinish(base, {moved, other, jobstest::Water()}), 2);
    EXPECT_EQ(base.FCount, 4);
    EXPECT_TRUE(base.FChanged);
    // AddJob refuses an equal job; a deleted one can be added again.
    TJobInfo w;
    w.AssignFields(jobstest::Water());
    EXPECT_FALSE(base.AddJob(w));
    base.DeleteJob(base.Item(2));
    EXPECT_EQ(base.FCount, 3);
    // Deleting the water at index 2 moves the last record down from 3 to 2, and its Number must
    // follow its index.
    EXPECT_EQ(base.Item(2)->Number, 2);
    EXPECT_EQ(base.FindEqual(jobstest::Water()), -1);
    EXPECT_TRUE(base.AddJob(w));
    // AddJob leaves the bare formula as the name; the bracketed number comes from
    // UpdateStructureNames, which is not called here.
    EXPECT_EQ(base.Item(3)->StructureName, "H2O");
}

TEST(JobsDataBase, StructuresAreNamedByFormulaAndSimilarity) {
    jobstest::UseFolders("jobsdb_names");
    TJobsDataBase base;
    // The carbons lie at plus and minus 0.665, so they are 1.33 apart. A stretch of 0.13 makes
    // that 1.59, a different structure, while 0.02 makes it 1.37, still similar to the first.
    jobstest::AddAndFinish(base, {jobstest::Ethylene(0), jobstest::Ethylene(1, 0.13), jobstest::Ethylene(2, 0.02),
                                  jobstest::Water()});
    EXPECT_EQ(base.Item(0)->StructureName, "C2H4 (1)");
    EXPECT_EQ(base.Item(1)->StructureName, "C2H4 (2)");
    EXPECT_EQ(base.Item(2)->StructureName, "C2H4 (1)");
    EXPECT_EQ(base.Item(3)->StructureName, "H2O (1)");
    // An edited name whose bracket holds no whole number does not count.
    base.Item(1)->StructureName = "C2H4 (twisted)";
    base.Item(0)->StructureName = "C2H4 (7";
    EXPECT_EQ(base.FindMaxBruttoDigit("C2H4"), 1);
    base.Item(2)->StructureName = "C2H4 (12)";
    EXPECT_EQ(base.FindMaxBruttoDigit("C2H4"), 12);
    TJobInfoFields wide = jobstest::Ethylene(3);
    // Atoms from index 2 on are the hydrogens. Moving their y from 0.92 to 1.104 makes the shape
    // similar to no stored record, so it takes a new number, 12 + 1.
    for (size_t a = 2; a < wide.Coords.size(); ++a) wide.Coords[a].y *= 1.2;
    jobstest::AddAndFinish(base, {wide});
    EXPECT_EQ(base.Item(4)->StructureName, "C2H4 (13)");
}

TEST(JobsDataBase, FiltersKeepCheckedValuesAllOrNone) {
    jobstest::UseFolders("jobsdb_filter");
    TJobsDataBase base;
    TJobInfoFields cation = jobstest::Water(1);
    cation.Charge = 1;
    cation.Spin = 2;
    jobstest::AddAndFinish(base, {jobstest::Ethylene(), jobstest::Water(), cation});
    TCheckedTexts& cs = base.FFilter.Items[fcChargeSpin];
    // Three records give two entries, since ethylene and water share charge 0 and multiplicity 1.
    ASSERT_EQ(cs.Count(), 2);
    EXPECT_EQ(cs.Items[0].text, "0,1");
    EXPECT_EQ(base.FilteredBase().size(), 3u);
    cs.Items[1].checked = false;
    EXPECT_FALSE(base.FFilter.AllCategoryChecked(fcChargeSpin));
    EXPECT_TRUE(base.FFilter.AllCategoryChecked(fcBrutto));
    EXPECT_EQ(base.FilteredBase().size(), 2u);
    // With each entry unticked nothing passes; this must not be taken for a category without a
    // restriction.
    cs.Items[0].checked = false;
    EXPECT_TRUE(base.FilteredBase().empty());
    base.FFilter.Restore();
    EXPECT_TRUE(base.FFilter.AllElemsChecked());
    EXPECT_EQ(base.FilteredBase().size(), 3u);
    // A category without entries restricts nothing.
    TJobsDataBase empty;
    EXPECT_TRUE(empty.FFilter.AllCategoryChecked(fcType));
    TJobInfoList list = base.CopyToList();
    empty.FFilter.FilterList(list, fcType);
    EXPECT_EQ(list.size(), 3u);
}

TEST(JobsDataBase, SortsByDateTimeAndNameKeepTiesInOrder) {
    jobstest::UseFolders("jobsdb_sort");
    TJobsDataBase base;
    std::vector<TJobInfoFields> jobs = {jobstest::Water(0), jobstest::Water(1), jobstest::Ethylene(0)};
    // Records 0 and 2 share the time 5, and their names "b" and "a" run against the catalogue
    // order, so a sort that broke ties by name would show up.
    jobs[0].DateTime = 5;
    jobs[1].DateTime = 3;
    jobs[2].DateTime = 5;
    jobs[0].Name = "b";
    jobs[1].Name = "B";
    jobs[2].Name = "a";
    jobstest::AddAndFinish(base, jobs);
    const TJobInfoList bydate = base.FilteredBaseSortedByDateTime();
    EXPECT_EQ(bydate[0]->JobNum, 1);
    EXPECT_EQ(bydate[1]->Name, "b");
    EXPECT_EQ(bydate[2]->Name, "a");
    const TJobInfoList byname = base.FilteredBaseSortedByName();
    EXPECT_EQ(byname[0]->Name, "B"); // code-unit order: upper case first
    EXPECT_EQ(byname[1]->Name, "a");
    EXPECT_EQ(byname[2]->Name, "b");
}

TEST(JobsArchiveFile, SavedArchiveReloadsEqualExceptDescriptionsAndEmptyDeletesTheFile) {
    const fs::path user = jobstest::UseFolders("jobsdb_file");
    TJobsDataBase base;
    TJobInfoFields w = jobstest::Water();
    w.Description = {"Source file: /data/water.out", "", "SCF Done"};
    jobstest::AddAndFinish(base, {jobstest::Ethylene(), w});
    base.Save();
    const fs::path file = user / "Archivedata.bin";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    TJobsDataBase back;
    back.Load();
    EXPECT_TRUE(back.FLoaded);
    EXPECT_FALSE(back.FChanged);
    ASSERT_EQ(back.FCount, 2);
    EXPECT_TRUE(back.Item(1)->Description.empty());
    EXPECT_EQ(back.Item(0)->StructureName, "C2H4 (1)");
    EXPECT_EQ(back.Item(1)->ChargeSpinText, "0,1");
    EXPECT_EQ(back.Item(1)->Number, 1);
    TMemoryStream a, b;
    // base still holds the water's description and back does not, so equal bytes show that
    // descriptions leave no trace in the stream, and that the other written fields survived the
    // reload.
    base.SaveToStream(a);
    back.SaveToStream(b);
    EXPECT_EQ(a.Bytes(), b.Bytes());

    back.Clear();
    back.Save();
    EXPECT_FALSE(fs::exists(file));
    back.Save(); // nothing to delete: no error
    // A missing file is an empty archive, said to nobody.
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.Clear();
    TJobsDataBase none;
    none.Load();
    EXPECT_TRUE(none.FLoaded);
    EXPECT_EQ(none.FCount, 0);
    EXPECT_TRUE(n.messages.empty());
}

TEST(JobsArchiveFile, DamagedFilesAreSetAsideNeverOverwrittenAndToldOnce) {
    const fs::path user = jobstest::UseFolders("jobsdb_damaged");
    TJobsDataBase base;
    jobstest::AddAndFinish(base, {jobstest::Ethylene(), jobstest::Water()});
    base.Save();
    const fs::path file = user / "Archivedata.bin";
    const std::string good = ReadBytes(file);
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.quiet = true;
    // The file begins with a four-byte record count. These bytes set it to 2147483647 with the two
    // real records behind it, so the loader must not rely on the count.
    const std::string huge_count = std::string("\xff\xff\xff\x7f", 4) + good.substr(4);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 5)},
        {"count beyond the data", huge_count},
        {"negative count", std::string("\xfe\xff\xff\xff", 4)},
        {"trailing bytes", good + "zz"},
        {"three bytes", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder so that the aside name is free again; otherwise the second case would
        // go to ".damaged2".
        for (const auto& e : fs::directory_iterator(user)) fs::remove(e.path());
        WriteBytes(file, c.bytes);
        n.Clear();
        TJobsDataBase loaded;
        loaded.Load();
        EXPECT_TRUE(loaded.FLoaded);
        // Holds for the truncated file too, whose first record is still whole: a damaged archive
        // is not loaded in part.
        EXPECT_EQ(loaded.FCount, 0);
        ASSERT_EQ(n.messages.size(), 1u);
        EXPECT_NE(n.messages[0].text.find("set aside"), std::string::npos);
        const fs::path aside = file.string() + ".damaged";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadBytes(aside), c.bytes);
        EXPECT_FALSE(fs::exists(file));
        // The next save writes a new archive beside the damaged copy.
        jobstest::AddAndFinish(loaded, {jobstest::Water()});
        loaded.Save();
        EXPECT_EQ(ReadBytes(aside), c.bytes);
        EXPECT_TRUE(fs::exists(file));
    }
    // A second damaged file goes to the next free name.
    WriteBytes(file, "abc");
    TJobsDataBase again;
    again.Load();
    EXPECT_TRUE(fs::exists(file.string() + ".damaged2"));
    // The notifier is shared with other tests, so its state is put back.
    n.quiet = false;
    n.Clear();
}

TEST(JobsArchiveFile, ElementNumbersAndKindsOutOfRangeAreDamage) {
    jobstest::UseFolders("jobsdb_ranges");
    TJobInfo j;
    j.AssignFields(jobstest::Water());
    TMemoryStream s;
    s.hfWriteInteger(1);
    j.AddToStream(s);
    std::vector<std::uint8_t> bytes = s.Bytes();
    // The job type byte: after count, JobNum, two strings, DateTime, a string, Zipped, ZipFile,
    // two integers and the file kind.
    const size_t name = 4 + 2 * j.Name.size(), src = 4 + 2 * j.SourceFile.size();
    // A string takes four bytes of length and two per character, so "water.out" takes 22 and an
    // empty one 4. The sum here is 90.
    const size_t jobtype = 4 + 4 + name + 4 + 8 + src + 1 + 4 + 8 + 1;
    // Stops the test if the layout has changed, before a wrong byte is patched.
    ASSERT_EQ(bytes[jobtype], jtsingle);
    bytes[jobtype] = 40;
    TMemoryStream bad(std::string(bytes.begin(), bytes.end()));
    TJobsDataBase base;
    EXPECT_THROW(base.LoadFromStream(bad), EQuorvantaError);
    EXPECT_EQ(base.FCount, 0);
}

// A large archive: the indexes give what the plain searches give, and it loads back.
TEST(JobsDataBase, HundredThousandRecordsDeduplicateAndNameAsThePlainSearches) {
    const fs::path user = jobstest::UseFolders("jobsdb_big");
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> pick(0, 49), stretch(0, 3);
    std::vector<TJobInfoFields> jobs;
    jobs.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        // Small ranges force many repeats: water has 50 x 50 combinations of JobNum and SourceBeg
        // for about 33000 jobs. Job 0 is a water, which the checks on names[0] and jobs[0] below
        // rely on.
        TJobInfoFields j = i % 3 ? jobstest::Ethylene(pick(gen), 0.065 * stretch(gen)) : jobstest::Water(pick(gen));
        j.SourceBeg = pick(gen);
        j.SourceFile = "/data/f" + std::to_string(i) + ".log";
        jobs.push_back(std::move(j));
    }
    constexpr int kFirst = 98000;
    TJobsDataBase base;
    int already = 0;
    base.AddList(std::vector<TJobInfoFields>(jobs.begin(), jobs.begin() + kFirst), already);
    EXPECT_EQ(already, 0); // jobs of one list are not compared with each other
    base.Finish();
    base.UpdateStructureNames(0, base.FCount - 1);

    // Duplicates of the last jobs against the catalogue, as the plain search finds them.
    int expected = 0;
    // Counted before the second AddList, so these jobs are looked up among the first 98000 only,
    // just as AddList treats jobs of one list.
    for (size_t i = kFirst; i < jobs.size(); ++i) {
        const int f = LinearFindEqual(base, jobs[i]);
        ASSERT_EQ(base.FindEqual(jobs[i]), f) << i;
        expected += f >= 0;
    }
    EXPECT_GT(expected, 0);
    base.AddList(std::vector<TJobInfoFields>(jobs.begin() + kFirst, jobs.end()), already);
    EXPECT_EQ(already, expected);
    EXPECT_EQ(base.FCount, 100000 - expected);
    base.Finish();
    // The first list was stored whole, so the new records start at index kFirst.
    base.UpdateStructureNames(kFirst, base.FCount - 1);
    std::vector<std::string> names;
    // The names are copied because the linear naming overwrites them in the same records.
    for (int i = 0; i < base.FCount; ++i) names.push_back(base.Item(i)->StructureName);
    LinearStructureNames(base, 0, base.FCount - 1);
    for (int i = 0; i < base.FCount; ++i) ASSERT_EQ(base.Item(i)->StructureName, names[i]) << i;
    EXPECT_EQ(names[0], "H2O (1)");
    EXPECT_GE(std::set<std::string>(names.begin(), names.end()).size(), 3u);

    base.Save();
    TJobsDataBase back;
    back.Load();
    ASSERT_EQ(back.FCount, base.FCount);
    EXPECT_EQ(back.Item(back.FCount - 1)->StructureName, base.Item(base.FCount - 1)->StructureName);
    EXPECT_EQ(back.FindEqual(jobs[0]), 0);
    fs::remove_all(user);
}

} // namespace jobsdatabase_test
