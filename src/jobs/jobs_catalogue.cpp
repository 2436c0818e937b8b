/*
 * Holds a catalogue of jobs, reads and writes it as one binary stream, and finds duplicates and
 * structure names in it. Reading runs from LoadFromFile through LoadFromStream to Finish, which
 * numbers the records and renews their texts and the filter lists. Duplicate searches share an
 * index from a text key to record positions and compare coordinates among the records of one key.
 * Appends extend that index, while a deletion marks it out of date and the next search rebuilds
 * it. After AddList the caller still has to run Finish; AddJob numbers its record and renews its
 * texts itself.
 */
#include "jobs/jobs_catalogue.h"

#include "foundation/streams.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "platform/notifier.h"
#include "platform/paths.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>


namespace jobsdatabase_detail {

std::string EqualKey(const TJobInfoFields& j) {
    return std::to_string(j.JobNum) + '|' + std::to_string(j.SourceBeg) + '|' + std::to_string(j.SourceLast) + '|' +
           std::to_string(static_cast<int>(j.JobType)) + '|' + std::to_string(j.Atoms.size()) + '|' + j.RouteSection;
}

bool CoordsEqual(const TJobInfoFields& a, const TJobInfoFields& b) {
    if (a.Coords.size() != b.Coords.size()) return false;
    for (size_t i = 0; i < a.Coords.size(); ++i)
        if (!Equal(a.Coords[i].x, b.Coords[i].x) || !Equal(a.Coords[i].y, b.Coords[i].y) ||
            !Equal(a.Coords[i].z, b.Coords[i].z))
            return false;
    return true;
}

// The number n of a name "formula (n)"; -1 when the name is not of that form.
int BracketNumber(const std::string& name, const std::string& formula) {
    const std::string prefix = formula + " (";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    // For "C2H4 (12)" and the formula "C2H4" the prefix takes 6 of the 9 characters, so 9 - 6 - 1
    // = 2 characters are cut out: "12".
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 1);
    // Nine digits at most keep std::stoi below within the range of an int.
    if (middle.empty() || middle.size() > 9) return -1;
    for (char c : middle)
        if (c < '0' || c > '9') return -1;
    return std::stoi(middle);
}

// When the question itself fails, for instance for lack of access, the file counts as present, so
// a record is not moved to another file on a mere error.
bool FileIsGone(const std::string& file) {
    std::error_code ec;
    return !std::filesystem::exists(file, ec) && !ec;
}

// The record is what the job read from its file now is (within the compared fields).
bool SameJob(const TJobInfoFields& record, const TJobInfoFields& job) {
    return EqualKey(record) == EqualKey(job) && CoordsEqual(record, job);
}

// A date-time of the file other than the one the record was read at: a second apart or more.
bool OtherTime(double recorded, double now) { return std::fabs(recorded - now) * 86400 >= 1; }

// A free name beside the file for a damaged copy: NAME.damaged, NAME.damaged2 ...
std::filesystem::path SetAsideName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path p = file.string() + ".damaged" + (n > 1 ? std::to_string(n) : std::string());
        if (!std::filesystem::exists(p, ec)) return p;
    }
}

} // namespace jobsdatabase_detail

std::filesystem::path ArchiveFilePath() { return qv::Paths::UserDataDir() / ArchiveFileName; }

TJobsDataBase& MainJobsBase() {
    static TJobsDataBase base;
    return base;
}

void SaveJobsArchiveIfChanged() {
    TJobsDataBase& base = MainJobsBase();
    // A base that was never loaded or changed has the mark unset, so it neither replaces nor
    // deletes the file on disk.
    if (!base.FChanged) return;
    try {
        base.Save();
        // Reached only when Save has returned; after an exception the records still count as
        // unsaved.
        base.FChanged = false;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(std::string(e.what()) + " The jobs archive was not saved.",
                                      qv::MessageKind::Error);
    }
}

// ---- File

void TJobsDataBase::Load() { LoadFromFile(ArchiveFilePath()); }

void TJobsDataBase::LoadFromFile(const std::filesystem::path& file) {
    Clear();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        try {
            std::ifstream f(file, std::ios::binary);
            if (!f) throw EQuorvantaError("Cannot open file \"" + file.string() + "\".");
            TMemoryStream s(std::string(std::istreambuf_iterator<char>(f), {}));
            LoadFromStream(s);
        } catch (const std::exception& e) {
            // LoadFromStream may also fail in Finish, after the records were taken over, so the
            // catalogue is emptied again. The file stream went out of scope with the try block, so
            // the file is closed before it is renamed.
            Clear();
            const std::filesystem::path aside = jobsdatabase_detail::SetAsideName(file);
            std::filesystem::rename(file, aside, ec);
            qv::GetNotifier().ShowMessage("The jobs archive file \"" + file.string() + "\" could not be read (" +
                                              e.what() + ")" +
                                              (ec ? std::string() : " and was set aside as \"" + aside.string() + "\"") +
                                              ". The jobs archive starts empty.",
                                          qv::MessageKind::Warning);
        }
    }
    // Clear has set this mark, but nothing needs saving yet. Left set, it would make the saving at
    // program end act on a file that was just read or could not be read.
    FChanged = false;
    FLoaded = true;
}

void TJobsDataBase::LoadFromStream(TStream& s) {
    const std::int32_t n = s.hfReadInteger();
    // A record takes at least 74 bytes.
    s.CheckCountFits(n, 74, "jobs");
    // Records gather in a local list first, so an exception halfway leaves FItems and FCount as
    // they were.
    std::vector<std::unique_ptr<TJobInfo>> items;
    items.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto job = std::make_unique<TJobInfo>();
        job->ReadFromStream(s);
        items.push_back(std::move(job));
    }
    // Bytes left over mean that the count and the contents disagree, which is treated as damage
    // like a truncated file.
    if (s.BytesLeft() != 0) throw EQuorvantaError("Unexpected data after the last job in " + s.Name() + ".");
    FItems = std::move(items);
    FCount = n;
    // The positions in the index belong to the replaced records.
    FEqualIndexValid = false;
    Finish();
    FChanged = false;
}

void TJobsDataBase::Save() const { SaveToFile(ArchiveFilePath()); }

void TJobsDataBase::SaveToFile(const std::filesystem::path& file) const {
    std::error_code ec;
    // No file stands for an empty catalogue: LoadFromFile starts empty when it finds none.
    if (FCount == 0) {
        std::filesystem::remove(file, ec);
        return;
    }
    std::filesystem::create_directories(file.parent_path(), ec);
    // The whole catalogue is written to memory first, so an exception from a record leaves the old
    // file untouched.
    TMemoryStream s;
    SaveToStream(s);
    SafeSaveBytes(file.string(), s.Bytes());
}

// The count and then the records in catalogue order, the layout that LoadFromStream expects.
void TJobsDataBase::SaveToStream(TStream& s) const {
    s.hfWriteInteger(FCount);
    for (int i = 0; i < FCount; ++i) Item(i)->AddToStream(s);
}

// ---- Records

void TJobsDataBase::SetNumbers() {
    for (int i = 0; i < FCount; ++i) Item(i)->Number = i;
}

// The filter lists come last because they are gathered from the FilterData of the records.
// Rebuilding them checks every value again, so a choice made in the filter is lost here.
void TJobsDataBase::Finish() {
    SetNumbers();
    for (int i = 0; i < FCount; ++i) Item(i)->UpdateAll();
    UpdateFilterData();
}

void TJobsDataBase::Clear() {
    FItems.clear();
    FCount = 0;
    FEqualIndex.clear();
    // An empty index is right for an empty catalogue, so later appends can extend it without a
    // rebuild.
    FEqualIndexValid = true;
    UpdateFilterData();
    FChanged = true;
}

void TJobsDataBase::EnsureEqualIndex() const {
    if (FEqualIndexValid) return;
    FEqualIndex.clear();
    // Set before the loop, since AppendToEqualIndex does nothing while the index is marked
    // invalid.
    FEqualIndexValid = true;
    for (int i = 0; i < FCount; ++i) AppendToEqualIndex(i);
}

// Skipping an invalid index loses nothing, as the rebuild covers every record. Positions must be
// appended in ascending order: the searches stop at the first one that reaches their limit.
void TJobsDataBase::AppendToEqualIndex(int index) const {
    if (!FEqualIndexValid) return;
    FEqualIndex[jobsdatabase_detail::EqualKey(*Item(index))].push_back(index);
}

int TJobsDataBase::FindEqualBelow(const TJobInfoFields& job, int limit) const {
    EnsureEqualIndex();
    auto it = FEqualIndex.find(jobsdatabase_detail::EqualKey(job));
    if (it == FEqualIndex.end()) return -1;
    // Positions ascend within a key, so the first match is the earliest equal record.
    for (int i : it->second) {
        if (i >= limit) break;
        if (jobsdatabase_detail::CoordsEqual(*Item(i), job)) return i;
    }
    return -1;
}

int TJobsDataBase::FindEqual(const TJobInfoFields& job) const { return FindEqualBelow(job, FCount); }

int TJobsDataBase::FindKnownBelow(const TJobInfoFields& job, int limit) const {
    using namespace jobsdatabase_detail;
    EnsureEqualIndex();
    auto it = FEqualIndex.find(EqualKey(job));
    if (it == FEqualIndex.end()) return -1;
    // Say records 3, 8 and 12 equal the job. If 12 has the job's file, 12 is returned; otherwise 8
    // if it is the first whose file is gone; otherwise 3. The disk is no longer asked once a gone
    // file is found.
    int first = -1, gone = -1;
    for (int i : it->second) {
        if (i >= limit) break;
        const TJobInfo& rec = *Item(i);
        if (!CoordsEqual(rec, job)) continue;
        if (rec.SourceFile == job.SourceFile) return i;
        if (first < 0) first = i;
        if (gone < 0 && FileIsGone(rec.SourceFile)) gone = i;
    }
    return gone >= 0 ? gone : first;
}

// Compares addresses, not contents; a copy of a record is not found.
int TJobsDataBase::Find(const TJobInfo* job) const {
    for (int i = 0; i < FCount; ++i)
        if (Item(i) == job) return i;
    return -1;
}

void TJobsDataBase::AddList(const std::vector<TJobInfoFields>& list, int& already) {
    already = 0;
    // Searches stop at the old count, so two equal jobs within the list are both appended when the
    // catalogue held neither. FCount also keeps this value during the loop, so an index built
    // there covers just the old records.
    const int old = FCount;
    FItems.reserve(static_cast<size_t>(old) + list.size());
    for (const TJobInfoFields& job : list) {
        if (const int known = FindKnownBelow(job, old); known >= 0) {
            ++already;
            // A moved folder: the record follows its job to the file read now.
            TJobInfo& rec = *Item(known);
            if (rec.SourceFile != job.SourceFile && jobsdatabase_detail::FileIsGone(rec.SourceFile) &&
                !jobsdatabase_detail::FileIsGone(job.SourceFile)) {
                // The file is not part of the key, so the index stays right.
                rec.SourceFile = job.SourceFile;
                rec.DateTime = job.DateTime;
            }
            continue;
        }
        auto rec = std::make_unique<TJobInfo>();
        rec->AssignFields(job);
        FItems.push_back(std::move(rec));
    }
    FCount = static_cast<int>(FItems.size());
    // Adds the new positions once, after FCount has grown; if the index is still invalid, the next
    // rebuild takes them in.
    for (int i = old; i < FCount; ++i) AppendToEqualIndex(i);
    FChanged = true;
}

int TJobsDataBase::RenewChangedFileRecords(const std::string& file, double datetime,
                                           const std::vector<TJobInfoFields>& jobs, int below) {
    using namespace jobsdatabase_detail;
    int deleted = 0;
    // Runs downwards because DeleteJob shifts the records behind the deleted one. With below = 5
    // and records 3 and 1 deleted, the result is 2 and the caller's first five records are now the
    // first three.
    for (int i = std::min(below, FCount) - 1; i >= 0; --i) {
        TJobInfo& rec = *Item(i);
        if (rec.SourceFile != file || !OtherTime(rec.DateTime, datetime)) continue;
        const auto now = std::find_if(jobs.begin(), jobs.end(), [&](const TJobInfoFields& j) { return SameJob(rec, j); });
        if (now == jobs.end()) {
            DeleteJob(i);
            ++deleted;
            continue;
        }
        // The names the user may have given stay.
        const std::string name = rec.Name, structure = rec.StructureName;
        // SameJob has shown that the key fields agree, so the record keeps its place in the index.
        rec.AssignFields(*now);
        rec.Name = name;
        rec.StructureName = structure;
        FChanged = true;
    }
    return deleted;
}

bool TJobsDataBase::AddJob(const TJobInfo& job) {
    if (FindEqual(job) >= 0) return false;
    auto rec = std::make_unique<TJobInfo>();
    rec->Assign(job);
    rec->Number = FCount;
    rec->UpdateAll();
    FItems.push_back(std::move(rec));
    ++FCount;
    // FindEqual has already made the index valid, so this append takes effect. The filter lists
    // are not renewed here.
    AppendToEqualIndex(FCount - 1);
    FChanged = true;
    return true;
}

void TJobsDataBase::DeleteJob(const TJobInfo* job) {
    const int i = Find(job);
    if (i >= 0) DeleteJob(i);
}

// Destroys the record, so pointers to it from earlier lists become invalid. An index out of range
// is ignored.
void TJobsDataBase::DeleteJob(int index) {
    if (index < 0 || index >= FCount) return;
    FItems.erase(FItems.begin() + index);
    --FCount;
    // Later records move down by one, so their stored positions no longer hold. Several deletions
    // in a row cost a single rebuild at the next search.
    FEqualIndexValid = false;
    SetNumbers();
    FChanged = true;
}

// ---- Lists

TJobInfoList TJobsDataBase::CopyToList() const {
    TJobInfoList r;
    r.reserve(static_cast<size_t>(FCount));
    for (int i = 0; i < FCount; ++i) r.push_back(Item(i));
    return r;
}

TJobInfoList TJobsDataBase::FilteredBase() const {
    TJobInfoList r = CopyToList();
    // Each pass narrows the list left by the one before, so a job must pass the filters of all
    // these categories.
    for (int c = fcBrutto; c <= fcType; ++c) FFilter.FilterList(r, static_cast<TFilterCategory>(c));
    return r;
}

TCheckedTexts ActualFilterValues(const TJobsDataBase& base, TFilterCategory category) {
    TJobInfoList list = base.CopyToList();
    // The category's own filter is left out; otherwise its unchecked values would vanish from the
    // list and could not be chosen again.
    for (int c = fcBrutto; c <= fcType; ++c)
        if (c != category) base.FFilter.FilterList(list, static_cast<TFilterCategory>(c));
    return GetFilterElems(list, category);
}

void SortJobsByDateTime(TJobInfoList& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const TJobInfo* a, const TJobInfo* b) { return a->DateTime < b->DateTime; });
}

void SortJobsByName(TJobInfoList& list) {
    std::stable_sort(list.begin(), list.end(), [](const TJobInfo* a, const TJobInfo* b) { return a->Name < b->Name; });
}

TJobInfoList TJobsDataBase::FilteredBaseSortedByDateTime() const {
    TJobInfoList r = FilteredBase();
    SortJobsByDateTime(r);
    return r;
}

TJobInfoList TJobsDataBase::FilteredBaseSortedByName() const {
    TJobInfoList r = FilteredBase();
    SortJobsByName(r);
    return r;
}

void TJobsDataBase::UpdateFilterData() {
    const TJobInfoList all = CopyToList();
    for (int c = 0; c < FilterCategoriesCount; ++c)
        FFilter.Items[static_cast<size_t>(c)] = GetFilterElems(all, static_cast<TFilterCategory>(c));
}

// ---- Structure names

int TJobsDataBase::FindMaxBruttoDigit(const std::string& text) const {
    // Starting from 0 hides the -1 that BracketNumber returns for other names.
    int m = 0;
    for (int i = 0; i < FCount; ++i)
        if (Item(i)->ComplexBruttoText == text)
            m = std::max(m, jobsdatabase_detail::BracketNumber(Item(i)->StructureName, text));
    return m;
}

// A record takes the name of the first earlier record of the same combined formula with a similar
// structure, or else the next free number. With "C2H4 (1)" and "C2H4 (3)" present, a new structure
// becomes "C2H4 (4)", and a later similar one shares that name. ComplexBruttoText must be filled
// beforehand.
void TJobsDataBase::UpdateStructureNames(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, FCount - 1);
    if (first > last) return;
    // Old names in the range must go first, or they would raise the largest number found below.
    for (int k = first; k <= last; ++k) Item(k)->StructureName.clear();
    // Records by combined formula, in catalogue order; the largest number per formula.
    std::unordered_map<std::string, std::vector<int>> byformula;
    for (int i = 0; i < FCount; ++i) byformula[Item(i)->ComplexBruttoText].push_back(i);
    std::unordered_map<std::string, int> maxdigit;
    for (int k = first; k <= last; ++k) {
        TJobInfo& rec = *Item(k);
        const std::vector<int>& same = byformula[rec.ComplexBruttoText];
        bool named = false;
        for (int j : same) {
            // Only earlier records lend their names; those of the range already have theirs, as k
            // ascends.
            if (j >= k) break;
            const TJobInfo& other = *Item(j);
            if (other.StructureName.empty() || !other.StructSimilar(rec.OrigAtoms, rec.OrigCoords)) continue;
            rec.StructureName = other.StructureName;
            named = true;
            break;
        }
        if (named) continue;
        auto it = maxdigit.find(rec.ComplexBruttoText);
        if (it == maxdigit.end()) {
            int m = 0;
            // Records behind the range count here too, so a number they use is not given out
            // again. The search runs once per formula; afterwards the stored number is counted up.
            for (int j : same) m = std::max(m, jobsdatabase_detail::BracketNumber(Item(j)->StructureName, rec.ComplexBruttoText));
            it = maxdigit.emplace(rec.ComplexBruttoText, m).first;
        }
        ++it->second;
        rec.StructureName = rec.ComplexBruttoText + " (" + std::to_string(it->second) + ")";
    }
}
