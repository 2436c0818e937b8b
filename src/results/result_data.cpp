#include "results/result_data.h"
#include "foundation/streams.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <new>

#include "foundation/big_read_heap.h"
#include "results/load_messages.h"
#include "results/reader_numbers.h"

const char* const CantReadProperlySuffix = " (can't read properly)";

namespace resultdispatch {
std::array<TJobListReader, JobFileTypeCount>& JobReaders() {
    static std::array<TJobListReader, JobFileTypeCount> r{};
    return r;
}
std::array<TContainerListReader, JobFileTypeCount>& ContainerReaders() {
    static std::array<TContainerListReader, JobFileTypeCount> r{};
    return r;
}
bool ValidKind(TJobFileType kind) { return static_cast<int>(kind) >= 0 && static_cast<int>(kind) < JobFileTypeCount; }

// Every line of the range holding `marker` at column `col`, in order.
std::vector<int> AllLinesWith(const TParserList& list, const std::string& marker, int col, int beg, int last) {
    std::vector<int> res;
    int cur = beg;
    while (true) {
        int l = list.FindCopyFromTo(marker, col, cur, last);
        if (l < 0) break;
        res.push_back(l);
        cur = l + 1;
    }
    return res;
}

std::vector<int> AllLinesWithAny(const TParserList& list, const std::vector<std::pair<std::string, int>>& markers,
                                 int beg, int last) {
    std::vector<int> res;
    for (const auto& m : markers) {
        auto v = AllLinesWith(list, m.first, m.second, beg, last);
        res.insert(res.end(), v.begin(), v.end());
    }
    std::sort(res.begin(), res.end());
    res.erase(std::unique(res.begin(), res.end()), res.end());
    return res;
}

bool IsGaussRouteLine(const TParserList& list, int l) {
    std::string_view s = list.GetLine(l);
    if (s.size() < 2 || s[0] != ' ' || s[1] != '#') return false;
    if (l == 0) return true;
    std::string_view p = list.GetLine(l - 1);
    if (p.size() < 2 || p[0] > 32) return false;
    if (p[0] != ' ') return false;
    for (size_t i = 1; i < p.size(); ++i)
        if (p[i] != '-') return false;
    return true;
}

int NextGaussRouteLine(const TParserList& list, int from, int last) {
    int cur = from;
    while (true) {
        int l = list.FindCopyFromTo(" #", 1, cur, last);
        if (l < 0) return -1;
        if (IsGaussRouteLine(list, l)) return l;
        cur = l + 1;
    }
}

std::string KindNotReadableMessage(TJobFileType kind) {
    return std::string("Files of this kind (") + JobFileTypeName(kind) + ") cannot be read by this version yet.";
}

const char* const NoStructureMessage = "No structure was found in this file.";
} // namespace resultdispatch

void RegisterJobReader(TJobFileType kind, TJobListReader reader) {
    if (resultdispatch::ValidKind(kind)) resultdispatch::JobReaders()[static_cast<size_t>(kind)] = reader;
}

void RegisterContainerReader(TJobFileType kind, TContainerListReader reader) {
    if (resultdispatch::ValidKind(kind)) resultdispatch::ContainerReaders()[static_cast<size_t>(kind)] = reader;
}

TJobListReader GetJobReader(TJobFileType kind) {
    return resultdispatch::ValidKind(kind) ? resultdispatch::JobReaders()[static_cast<size_t>(kind)] : nullptr;
}

TContainerListReader GetContainerReader(TJobFileType kind) {
    return resultdispatch::ValidKind(kind) ? resultdispatch::ContainerReaders()[static_cast<size_t>(kind)] : nullptr;
}

bool JobFileTypeIsReadable(TJobFileType kind) {
    switch (kind) {
    case jftStandInp:
    case jftQuorvantaData:
        return true;
    case jftGaussOrGamess:
        return GetJobReader(jftGauss) != nullptr || GetJobReader(jftGamess) != nullptr;
    default:
        return GetJobReader(kind) != nullptr || GetContainerReader(kind) != nullptr;
    }
}

void SanitizeJobAtoms(TJobData& job) {
    bool mended = false;
    auto mend = [&mended](TIntArray& a) {
        for (int i = 0; i < a.fcount; ++i) {
            int v = a.GetItem(i);
            if (v < 0 || v > 105) {
                a.SetItem(i, 0);
                mended = true;
            }
        }
    };
    mend(job.fatoms);
    for (int o = MinOrient; o <= MaxOrient; ++o) mend(job.SourceAtoms(o).atoms);
    if (mended) job.FNonSignificantReadError = true;
}

TResultData* ResultData = nullptr;

namespace {
struct TResultDataGlobalInit {
    TResultDataGlobalInit() {
        ResultData = new TResultData();
        PrepareResultTables();
    }
    ~TResultDataGlobalInit() {
        delete ResultData;
        ResultData = nullptr;
    }
} ResultDataGlobalInitInstance;
} // namespace

TResultData::TResultData() { fjobs.resize(20000); }

TResultData::~TResultData() { Clear(); }

void TResultData::Clear() {
    for (int i = 0; i < fjobscount; ++i) fjobs[static_cast<size_t>(i)].reset();
    fjobscount = 0;
    fName.clear();
    fFileName.clear();
    FShowAsUpNode = false;
    FReadStream.reset();
}

void TResultData::Swap(TResultData& other) {
    std::swap(fName, other.fName);
    std::swap(FShowAsUpNode, other.FShowAsUpNode);
    std::swap(fFileName, other.fFileName);
    std::swap(FSourceFileSize, other.FSourceFileSize);
    std::swap(fjobscount, other.fjobscount);
    std::swap(fjobs, other.fjobs);
    std::swap(fType, other.fType);
    std::swap(fDateTime, other.fDateTime);
    std::swap(FMultipleFiles, other.FMultipleFiles);
    std::swap(FReadStreamPositionBeg, other.FReadStreamPositionBeg);
    std::swap(FReadStreamLinesCount, other.FReadStreamLinesCount);
    std::swap(FReadStream, other.FReadStream);
    std::swap(FDoNotShowSource, other.FDoNotShowSource);
    std::swap(FLoadMessage, other.FLoadMessage);
    std::swap(FNothingReadReason, other.FNothingReadReason);
    for (int i = 0; i < fjobscount; ++i) Job(i)->FParentData = this;
    for (int i = 0; i < other.fjobscount; ++i) other.Job(i)->FParentData = &other;
}

bool TResultData::HasStructure() const {
    for (int i = 0; i < fjobscount; ++i)
        if (Job(i)->JobHasAnything()) return true;
    return false;
}

void TResultData::GrowJobs() {
    ++fjobscount;
    size_t len = fjobs.size();
    while (len < static_cast<size_t>(fjobscount)) len = len * 4 + 50000;
    if (len != fjobs.size()) fjobs.resize(len);
}

TJobData* TResultData::NewJob() {
    GrowJobs();
    auto& slot = fjobs[static_cast<size_t>(fjobscount - 1)];
    slot = std::make_unique<TJobData>(this);
    return slot.get();
}

void TResultData::DeleteJob(int index) {
    if (index < 0 || index >= fjobscount) return;
    fjobs.erase(fjobs.begin() + index);
    fjobs.emplace_back();
    --fjobscount;
    // Later code indexes the container by job number: keep them equal.
    for (int i = index; i < fjobscount; ++i) Job(i)->fjobnum = i;
}

void TResultData::DropLastJob() {
    if (fjobscount <= 0) return;
    TJobData* job = Job(fjobscount - 1);
    if (FNothingReadReason.empty()) FNothingReadReason = job->FNothingReadReason;
    fjobs[static_cast<size_t>(fjobscount - 1)].reset();
    --fjobscount;
}

int TResultData::CorrectJobsCount() const {
    int n = 0;
    for (int i = 0; i < fjobscount; ++i)
        if (Job(i)->fCorrect) ++n;
    return n;
}

void TResultData::ReadFromFile(const std::string& filename, TJobFileType kind) {
    Clear();
    AddFromFile(filename, kind);
    FMultipleFiles = false;
}

void TResultData::AddFromFile(const std::string& filename, TJobFileType kind) {
    std::error_code sizeerror;
    const auto filesize = std::filesystem::file_size(filename, sizeerror);
    const TBigReadHeap heap(sizeerror ? 0 : static_cast<std::int64_t>(filesize));
    TParserList list;
    list.LoadFromFileStand(filename, FSourceFileSize); // raises when the file cannot be read
    AddFromLoadedFile(list, filename, kind);
}

void TResultData::AddFromLoadedFile(const TParserList& list, const std::string& filename, TJobFileType kind) {
    const int before = fjobscount;
    AddFromList(list, kind, 0, list.Count() - 1);
    for (int i = before; i < fjobscount; ++i) {
        TJobData* job = Job(i);
        job->ffulldescr.push_back("Source file: " + filename);
        job->FHasFileName = true;
        job->FFileName = filename;
    }
    namespace fs = std::filesystem;
    if (fName.empty()) fName = fs::path(filename).filename().string();
    fFileName = filename;
    std::error_code ec;
    auto t = fs::last_write_time(filename, ec);
    if (!ec) {
        auto sys = std::chrono::file_clock::to_sys(t);
        double secs = std::chrono::duration<double>(sys.time_since_epoch()).count();
        fDateTime = 25569.0 + secs / 86400.0; // days since 1899-12-30
    }
}

void TResultData::ReadFromList(const TParserList& list, TJobFileType kind, int begline, int lastline) {
    Clear();
    AddFromList(list, kind, begline, lastline);
}

void TResultData::ReadCubesFromList(const TParserList& list) {
    Clear();
    FLoadMessage.clear();
    if (TContainerListReader cubes = GetContainerReader(jftCube))
        cubes(*this, list, 0, list.Count() - 1);
    else
        FLoadMessage = resultdispatch::KindNotReadableMessage(jftCube);
}

TJobData* TResultData::ReadNewJob(TJobListReader reader, const TParserList& list, int begline, int lastline) {
    TJobData* job = NewJob();
    try {
        reader(*job, list, begline, lastline);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // A strict conversion failed: this job only is marked, the file goes on, and what
        // was read before stays (coordinates read so far make their geometries exist).
        if (job->FNothingReadReason.empty())
            job->FNothingReadReason = std::string("The file could not be read: ") + e.what();
        if (job->GetOrientsCount() > 0) job->ApplyOrient(job->GetFirstOrient());
        job->fStartGeometry->WatchExisting();
        job->fMainGeometry->WatchExisting();
        job->FSignificantReadError = true;
        job->fCorrect = false;
        if (job->fname.empty()) job->fname = JobTypeNames[job->ftype];
        const std::string suffix = CantReadProperlySuffix;
        if (job->fname.size() < suffix.size() ||
            job->fname.compare(job->fname.size() - suffix.size(), suffix.size(), suffix) != 0)
            job->fname += suffix;
    }
    SanitizeJobAtoms(*job);
    list.ReleaseLinesBefore(lastline + 1);
    // The job's lines in the file, unless its reader gave them.
    if (job->fsourcebeg < 0 && job->fsourcelast < 0) {
        job->fsourcebeg = begline;
        job->fsourcelast = lastline;
    }
    return job;
}

void TResultData::SplitGauss(const TParserList& list, int begline, int lastline, TJobListReader reader) {
    const int start = fjobscount;
    int cur = resultdispatch::NextGaussRouteLine(list, begline, lastline);
    if (cur < 0) {
        TJobData* job = ReadNewJob(reader, list, begline, lastline);
        if (!job->JobHasAnything()) DropLastJob();
        return;
    }
    while (cur < lastline) {
        int next = resultdispatch::NextGaussRouteLine(list, cur + 1, lastline);
        if (next < 0) next = lastline + 1;
        ReadNewJob(reader, list, cur, next - 1);
        cur = next;
    }
    if (fjobscount - start >= 2)
        for (int i = start; i < fjobscount; ++i)
            Job(i)->fname = "Job " + std::to_string(i - start + 1) + " : " + Job(i)->fname;
}

void TResultData::SplitByStarts(const TParserList& list, const std::vector<int>& starts, int lastline,
                                TJobListReader reader) {
    for (size_t i = 0; i < starts.size(); ++i) {
        int to = i + 1 < starts.size() ? starts[i + 1] - 1 : lastline;
        ReadNewJob(reader, list, starts[i], to);
    }
}

void TResultData::SplitRecords(const TParserList& list, const std::vector<int>& marks, int begline, int lastline,
                               bool markstarts, TJobListReader reader) {
    // Marks end records (markstarts false) or start them; lines outside every record
    // are read only when they hold text.
    std::vector<std::pair<int, int>> records;
    if (markstarts) {
        for (size_t i = 0; i < marks.size(); ++i)
            records.emplace_back(marks[i], i + 1 < marks.size() ? marks[i + 1] - 1 : lastline);
    } else {
        int from = begline;
        for (int m : marks) {
            records.emplace_back(from, m);
            from = m + 1;
        }
        if (from <= lastline) {
            bool text = false;
            for (int l = from; l <= lastline && !text; ++l) text = StringFilled(list.LineView(l));
            if (text) records.emplace_back(from, lastline);
        }
    }
    for (const auto& [from, to] : records) {
        TJobData* job = ReadNewJob(reader, list, from, to);
        if (!job->JobHasAnything()) {
            if (FNothingReadReason.empty()) FNothingReadReason = job->FNothingReadReason;
            DropLastJob();
        }
    }
}

void TResultData::AddFromList(const TParserList& list, TJobFileType kind, int begline, int lastline) {
    FDoNotShowSource = false;
    fName.clear();
    FLoadMessage.clear();
    FNothingReadReason.clear();
    if (list.Count() == 0) {
        FLoadMessage = "The file is empty.";
        return;
    }
    const int start = fjobscount;
    AddFromListOfKind(list, kind, begline, lastline);
    // Every file gives a structure or a message saying why it gives none; damaged lines
    // passed over are named.
    if (!FLoadMessage.empty()) return;
    FLoadMessage = DamagedJobsMessage(*this, start);
    for (int i = start; i < fjobscount; ++i) {
        if (Job(i)->JobHasAnything()) {
            if (FLoadMessage.empty()) FLoadMessage = NoAtomsMessage(*this, start);
            return;
        }
        if (FNothingReadReason.empty()) FNothingReadReason = Job(i)->FNothingReadReason;
    }
    FLoadMessage = !FNothingReadReason.empty() ? FNothingReadReason : resultdispatch::NoStructureMessage;
}

void TResultData::AddFromListOfKind(const TParserList& list, TJobFileType kind, int begline, int lastline) {
    using resultdispatch::AllLinesWith;
    const int start = fjobscount;
    const int listlast = list.Count() - 1;
    if (kind == jftGaussOrGamess) kind = FileIsGaussian(list) ? jftGauss : jftGamess;
    fType = kind;

    auto ruleA = [this, start]() {
        if (fjobscount - start == 1 && !Job(fjobscount - 1)->JobHasAnything()) DropLastJob();
    };
    auto ruleB = [this, start]() {
        if (fjobscount > start && !Job(fjobscount - 1)->JobHasAnything()) DropLastJob();
    };
    // A job that is not read correctly stays when it holds a structure (marked as
    // not read properly); only a job with nothing is dropped.
    auto ruleC = [this, start]() {
        if (fjobscount <= start) return;
        TJobData* job = Job(fjobscount - 1);
        if (job->fCorrect) return;
        if (!job->JobHasAnything()) {
            DropLastJob();
            return;
        }
        const std::string suffix = CantReadProperlySuffix;
        if (job->fname.size() < suffix.size() ||
            job->fname.compare(job->fname.size() - suffix.size(), suffix.size(), suffix) != 0)
            job->fname += suffix;
    };

    if (kind == jftStandInp) {
        AddStandInpFromList(list);
        return;
    }
    if (kind == jftQuorvantaData) {
        AddQVDFile(list);
        return;
    }
    if (TContainerListReader creader = GetContainerReader(kind)) {
        creader(*this, list, begline, lastline);
        return;
    }
    TJobListReader reader = GetJobReader(kind);
    if (!reader) {
        switch (kind) {
        case jftchk:
        case jftSpartanOut:
        case jftMultXYZEmpire:
        case jftGromacsxtc:
        case jftGromacstrr:
        case jftGamessBomdIRC:
        case jftGamessTRJ:
            // Read by the main window itself.
            FLoadMessage = std::string("Files of this kind (") + JobFileTypeName(kind) +
                           ") are not read through the result container.";
            return;
        case jftUnknown:
            FLoadMessage = "The kind of this file is not recognised.";
            return;
        default:
            FLoadMessage = resultdispatch::KindNotReadableMessage(kind);
            return;
        }
    }

    switch (kind) {
    case jftGauss:
        SplitGauss(list, begline, lastline, reader);
        break;
    case jftxtbGauss:
        ReadNewJob(reader, list, begline, lastline);
        break;
    case jftGamess: {
        auto starts = AllLinesWith(list, "EXECUTION OF GAMESS BEGUN", 2, begline, lastline);
        if (starts.empty()) starts.push_back(0);
        SplitByStarts(list, starts, listlast, reader);
        ruleA();
        break;
    }
    case jftGamessUK: {
        auto starts = AllLinesWith(list, "===  G A M E S S - U K    ===", 52, begline, lastline);
        SplitByStarts(list, starts, listlast, reader);
        ruleA();
        break;
    }
    case jftADF: {
        auto starts = resultdispatch::AllLinesWithAny(
            list, {{"R U N   T Y P E", 44}, {"R U N   T Y P E", 39}, {"R U N   T Y P E", 42}, {"R U N   T Y P E", 43}},
            begline, lastline);
        if (starts.empty()) starts.push_back(0);
        SplitByStarts(list, starts, listlast, reader);
        ruleA();
        break;
    }
    case jftCIF: {
        auto starts = AllLinesWith(list, "data_", 1, begline, lastline);
        if (starts.empty()) starts.push_back(0);
        SplitByStarts(list, starts, listlast, reader);
        ruleA();
        break;
    }
    case jftNWChem: {
        auto bounds = AllLinesWith(list, "Task  times  cpu:", 2, begline, lastline);
        if (bounds.empty()) {
            bounds.push_back(lastline);
        } else {
            const int from = bounds.back();
            if (list.FindCopyFromTo("Output coordinates in", 2, from, lastline) >= 0 ||
                list.FindCopyFromTo("Nuclear Dipole moment", 13, from, lastline) >= 0 ||
                list.FindCopyFromTo("Time for solution", 9, from, lastline) >= 0 ||
                list.FindCopyFromTo("atom               coordinates", 5, from, lastline) >= 0 ||
                list.FindCopyFromTo("Atom information", 31, from, lastline) >= 0)
                if (bounds.back() != lastline) bounds.push_back(lastline);
        }
        for (size_t p = 0; p < bounds.size(); ++p) {
            // A task without a structure of its own or of the task before it is left out.
            const TJobData* job = ReadNewJob(reader, list, p == 0 ? 0 : bounds[p - 1] + 1, bounds[p]);
            if (!job->JobHasAnything()) DropLastJob();
        }
        break;
    }
    case jftMolpro: {
        auto ends = AllLinesWith(list, "FILE   NREC   LENGTH", 14, 0, listlast);
        if (ends.empty())
            ends.push_back(listlast);
        else if (ends.back() + 50 < list.Count())
            ends.push_back(listlast);
        int pendbeg = -1, pendlast = -1;
        bool inopt = false;
        for (size_t p = 0; p < ends.size(); ++p) {
            const int sb = p == 0 ? 0 : ends[p - 1];
            const int sl = ends[p];
            int type = -1;
            int found = -1;
            for (int t = 0; t < 3; ++t) {
                static const char* const marks[3] = {"ATOMIC COORDINATES", "Atomic Coordinates", "PROGRAM * OPT"};
                int l = list.FindCopyFromTo(marks[t], 2, sb, sl);
                if (l >= 0 && (found < 0 || l < found)) {
                    found = l;
                    type = t;
                }
            }
            if (type == 2) inopt = true;
            if (inopt && list.FindCopyFromTo("END OF GEOMETRY OPTIMIZATION", 2, sb, sl) >= 0) inopt = false;
            if ((inopt && found >= 0 && type != 2) || found < 0) {
                if (pendbeg < 0) pendbeg = sb;
                pendlast = sl;
            } else {
                if (pendbeg >= 0) ReadNewJob(reader, list, pendbeg, pendlast);
                pendbeg = sb;
                pendlast = sl;
            }
        }
        if (pendbeg >= 0) ReadNewJob(reader, list, pendbeg, pendlast);
        break;
    }
    case jftOrca: {
        auto starts = resultdispatch::AllLinesWithAny(list,
                                                      {{"JOB NUMBER", 36},
                                                       {"TS OPTIMIZATION", 34},
                                                       {"COMPOUND JOB", 33},
                                                       {"Relaxed Surface Scan", 29}},
                                                      0, listlast);
        if (starts.empty()) {
            ReadNewJob(reader, list, 0, listlast);
            break;
        }
        for (size_t i = 0; i < starts.size(); ++i) {
            const int s = starts[i];
            std::string_view line = list.GetLine(s);
            if (line.size() >= 44 && line.compare(32, 12, "COMPOUND JOB") == 0) {
                std::string num(resnum::Columns(line, 45, 47));
                bool digit = false, ok = true;
                bool seendigit = false;
                for (char c : num) {
                    if (static_cast<unsigned char>(c) <= 32) continue;
                    if (c >= '0' && c <= '9') {
                        digit = seendigit = true;
                    } else if (c == '-' && !seendigit) {
                    } else {
                        ok = false;
                    }
                }
                if (!(ok && digit)) continue;
            }
            const int to = i + 1 < starts.size() ? starts[i + 1] : listlast;
            ReadNewJob(reader, list, s, to);
        }
        break;
    }
    case jftQChem: {
        // Every run of a multi-job file prints its own start line ("Q-chem" in old versions).
        auto starts = resultdispatch::AllLinesWithAny(list, {{"Q-Chem begins on", 2}, {"Q-chem begins on", 2}}, 0, listlast);
        if (starts.empty()) starts.push_back(0);
        for (size_t i = 0; i < starts.size(); ++i)
            ReadNewJob(reader, list, starts[i], i + 1 < starts.size() ? starts[i + 1] : listlast);
        break;
    }
    case jftSDF:
        // A record ends at its "$$$$" line; the next one starts on the line after it.
        SplitRecords(list, AllLinesWith(list, "$$$$", 1, begline, lastline), begline, lastline, false, reader);
        if (fjobscount - start > 1) {
            FShowAsUpNode = true;
            fName = "SDF structures";
        }
        break;
    case jftMDLMol2: {
        // One job per "@<TRIPOS>MOLECULE" record, as for SD files.
        auto heads = AllLinesWith(list, "@<TRIPOS>MOLECULE", 1, begline, lastline);
        if (heads.empty()) {
            ReadNewJob(reader, list, begline, lastline);
            ruleB();
            break;
        }
        SplitRecords(list, heads, begline, lastline, true, reader);
        if (fjobscount - start > 1) {
            FShowAsUpNode = true;
            fName = "mol2 structures";
        }
        break;
    }
    case jftGamPunch: {
        ReadNewJob(reader, list, begline, lastline);
        ruleA();
        if (TContainerListReader cubes = GetContainerReader(jftCube)) {
            auto starts = AllLinesWith(list, "$CUBE", 2, begline, lastline);
            for (size_t i = 0; i < starts.size(); ++i) {
                const int limit = i + 1 < starts.size() ? starts[i + 1] : lastline;
                const int end = list.FindCopyFromTo("$END", 2, starts[i] + 1, limit);
                // A block without "$END" reaches its limit.
                cubes(*this, list, starts[i] + 1, end >= 0 ? end : limit);
            }
        }
        break;
    }
    case jftGaussGJF:
    case jftMolden:
    case jftOrcaHess:
        ReadNewJob(reader, list, 0, listlast);
        // An empty job says why in the load message (a ".hess" file of another program).
        if (kind == jftMolden || kind == jftOrcaHess) ruleA();
        break;
    case jftJaguar:
    case jftDalton:
        ReadNewJob(reader, list, 0, listlast);
        ruleC();
        break;
    case jftTurbomole:
        ReadNewJob(reader, list, begline, lastline);
        ruleC();
        break;
    case jftGaussFreqChk:
    case jftMDLMol:
        ReadNewJob(reader, list, begline, lastline);
        ruleB();
        break;
    case jftPDB:
    case jftNEBCrd:
    case jftSTLSurf:
    case jftNBO31:
    case jftxtbout:
        ReadNewJob(reader, list, begline, lastline);
        break;
    default:
        ReadNewJob(reader, list, begline, lastline);
        ruleA();
        break;
    }
}
