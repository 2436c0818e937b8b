#pragma once
// A catalogue of archived jobs: the program's jobs archive (MainJobsBase, kept
// in Archivedata.bin in the user data folder) or the temporary catalogue of a
// directory scan. Duplicates are found and structures named through indexes,
// with the results of plain searches in catalogue order.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "jobs/archived_job.h"
#include "jobs/jobs_filter.h"

class TStream;

// The archive file's name in the user data folder.
constexpr const char* ArchiveFileName = "Archivedata.bin";

class TJobsDataBase {
public:
    int FCount = 0;
    TFilter FFilter;
    bool FChanged = false; // differs from the file
    bool FLoaded = false;  // Load has run
    std::vector<std::unique_ptr<TJobInfo>> FItems; // the first FCount are the records

    TJobsDataBase() = default;
    TJobsDataBase(const TJobsDataBase&) = delete;
    TJobsDataBase& operator=(const TJobsDataBase&) = delete;

    TJobInfo* Item(int i) const { return FItems[static_cast<size_t>(i)].get(); }

    // Empties the catalogue and reads the archive file when it exists. A file that
    // cannot be read whole is set aside (renamed, never overwritten later), the
    // catalogue starts empty and the user is told once. Loaded afterwards in any case.
    void Load();
    void LoadFromFile(const std::filesystem::path& file);
    // Raises EQuorvantaError on a damaged or truncated catalogue; nothing changes then.
    void LoadFromStream(TStream& s);
    // Writes the records (through a temporary file renamed over the old one); an empty
    // catalogue deletes the file.
    void Save() const;
    void SaveToFile(const std::filesystem::path& file) const;
    void SaveToStream(TStream& s) const;

    void SetNumbers();
    // Numbers, derived texts of every record, filter lists.
    void Finish();
    void Clear();

    // Appends copies of the jobs not in the catalogue before the call; already counts the
    // others. A known job read from a file at a new place, where its record's file is gone (a
    // moved folder), takes the new place. The new records get their derived texts from Finish.
    void AddList(const std::vector<TJobInfoFields>& list, int& already);
    // Before the jobs of a file read again are added: the records of the file among the first
    // `below` that were read before it changed (their date-time is not the file's `datetime`, a
    // calculation run again at the same path) take the fields of the job they equal now, their
    // names kept, or are deleted when the file holds no such job. Returns how many were deleted.
    int RenewChangedFileRecords(const std::string& file, double datetime, const std::vector<TJobInfoFields>& jobs,
                                int below);
    // False (nothing changes) when an equal job is in the catalogue.
    bool AddJob(const TJobInfo& job);
    int Find(const TJobInfo* job) const;
    // First record equal to the job (same job number, line range, type, route, atom count
    // and coordinates within 1e-10; the file is not compared); -1 when none.
    int FindEqual(const TJobInfoFields& job) const;
    void DeleteJob(const TJobInfo* job);
    void DeleteJob(int index);

    // The records in catalogue order (owned by the catalogue).
    TJobInfoList CopyToList() const;
    TJobInfoList FilteredBase() const;
    TJobInfoList FilteredBaseSortedByDateTime() const;
    TJobInfoList FilteredBaseSortedByName() const;
    void UpdateFilterData();

    // Names the structures of records first..last (see FindMaxBruttoDigit).
    void UpdateStructureNames(int first, int last);
    // The largest n of the names "formula (n)" of the records with that combined formula; 0 when none.
    int FindMaxBruttoDigit(const std::string& text) const;

private:
    // Record indexes by the compared fields; built on demand, kept up to date by appends.
    mutable std::unordered_map<std::string, std::vector<int>> FEqualIndex;
    mutable bool FEqualIndexValid = false;
    void EnsureEqualIndex() const;
    void AppendToEqualIndex(int index) const;
    int FindEqualBelow(const TJobInfoFields& job, int limit) const;
    // The record below limit equal to the job that it is known by: the one of the same file, else
    // one whose file is gone, else the first; -1 when none.
    int FindKnownBelow(const TJobInfoFields& job, int limit) const;
};

// The values of the category among the jobs that the other categories' filters let through.
TCheckedTexts ActualFilterValues(const TJobsDataBase& base, TFilterCategory category);

// Ascending by date-time, by name (code-unit order); ties keep catalogue order.
void SortJobsByDateTime(TJobInfoList& list);
void SortJobsByName(TJobInfoList& list);

// The program's archive.
TJobsDataBase& MainJobsBase();
std::filesystem::path ArchiveFilePath();
// Saves the archive when it changed (program end); a failure is reported to the user.
void SaveJobsArchiveIfChanged();
