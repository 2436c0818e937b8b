#pragma once
// The file kinds the program reads. Each reader file describes its kind in a TFileKind: how a
// file of it is recognised and at which place of the recognition order, how it is read and
// how it is cut into jobs. The readers library registers them all at start-up
// (RegisterAllReaders); recognition (WatchFileType), the loading dispatch and the opening road
// look them up.
#include <optional>
#include <string>
#include <vector>

#include "results/file_kind.h"

class TFCHReader;
class TJobData;
class TParserList;
class TResultData;
class TStepOrbitalsBase;
struct TMoleculeFileRead;
struct TTrajectoryFilter;

// A file as recognition sees it: its path, its file name and extension in lower case, and the
// head of the file (read once, on first use).
class TFileToRecognise {
public:
    explicit TFileToRecognise(std::string path);
    // A file read from `path` under another name, with its head given, read or not (the probes of
    // the tests at registration: "/dev/null" named "empty.xyz").
    TFileToRecognise(std::string path, const std::string& name, std::optional<TFileHead> head);
    const std::string& Path() const { return FPath; }
    const std::string& Name() const { return FName; }
    // With its dot (".xyz"); empty when the name has none.
    const std::string& Ext() const { return FExt; }
    // Nullptr when the file cannot be opened or read.
    const TFileHead* Head() const;

private:
    std::string FPath, FName, FExt;
    mutable bool FHeadRead = false;
    mutable std::optional<TFileHead> FHead;
};

// The recognition order. Tests are tried by rising rank; the first that names a kind decides.
// Below RankHeadRead the tests go by the name (they may read the head themselves); from it
// on every test has the head, and a file whose head cannot be read is of no kind.
constexpr int RankExtensions = 1000;  // TFileKind::extensions
constexpr int RankHeadRead = 2000;
// The place of a signature that names no other (after the signatures of the program outputs).
constexpr int RankAfterSignatures = 6000;

// A test of recognition: the kind the file is, or nothing to let the next test decide.
using TRecognitionTest = std::optional<TJobFileType> (*)(const TFileToRecognise& file);
struct TRecognitionRow {
    int rank = RankAfterSignatures;
    TRecognitionTest test = nullptr;
    // The extensions (lower case, with the dot) whose every file the test decides by its name
    // alone: they are its kind's as its own extensions are, and no other kind may name them. A
    // test that takes a file holding nothing (below RankHeadRead, also one whose head is unread)
    // claims its extension: the registration tries every test so and refuses one that does not.
    std::vector<std::string> claims{};
    bool operator==(const TRecognitionRow&) const = default;
};

// A job reader fills one job from a line range; a container reader adds jobs itself
// (multi-structure files, cubes, molecule files).
using TJobListReader = void (*)(TJobData& job, const TParserList& list, int begline, int lastline);
using TContainerListReader = void (*)(TResultData& data, const TParserList& list, int begline, int lastline);
// Cuts the lines begline..lastline into jobs, each read by `reader` (TResultData::ReadNewJob).
using TJobSplitter = void (*)(TResultData& data, const TParserList& list, int begline, int lastline,
                              TJobListReader reader);
// Whether a job's lines begline..lastline show that the job ended, well or not (the line its
// program prints at its end).
using TJobEndTest = bool (*)(const TParserList& list, int begline, int lastline);
// Reads the one molecule of a molecule file (XYZ-like texts, MSI, HIN; results/molecule_file.h).
using TMoleculeFileReader = TMoleculeFileRead (*)(const TParserList& list, int begline, int lastline);
// Reads a file without loading its lines (big multi-structure files, binary trajectories).
// `companion` names a file read along (the ".gro" of a GROMACS trajectory; may be empty);
// showsource := whether the Source view may hold the file.
using TFileReader = void (*)(TResultData& into, const std::string& file, const std::string& companion,
                             const TTrajectoryFilter& filter, bool& showsource);
// Reads the orbital tables that a file of the kind prints in begline..lastline into a step's
// orbital sets.
using TOrbitalsReader = void (*)(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);
// Reads the orbitals of a parsed formatted checkpoint into a step's orbital sets.
using TFchOrbitalsReader = void (*)(TStepOrbitalsBase& orbitals, TFCHReader& reader);

// Files read along with a file of a kind, which the user chooses among those proposed (the opening
// road asks; without a window every file proposed is taken).
struct TCompanionFiles {
    // What the choice is labelled ("Supplementary NBO files:").
    const char* label = nullptr;
    // The files proposed for a file of the kind: those that exist, in this order.
    std::vector<std::string> (*proposed)(const std::string& file) = nullptr;
    // Only the first chosen is read.
    bool one = false;
    // A file of the kind is not opened without one, and this says so.
    const char* needed = nullptr;

    bool operator==(const TCompanionFiles&) const = default;
};

struct TFileKind {
    // Its number (stored in the jobs archive: never moved or reused): one of the kind-number
    // table of file_kind.h, or for a kind added since, one of its own from FirstAddedFileKind to
    // LastAddedFileKind, declared in its reader file.
    TJobFileType kind = jftUnknown;
    // Its name ("jftDemo"), which a kind added since must give; the table's kinds leave it empty.
    std::string name{};
    // Recognition. Lower-case extensions with their dot that name the kind alone (at
    // RankExtensions; no two kinds name or claim one extension) ...
    std::vector<std::string> extensions{};
    // ... a test on the head of a file at its place `rank` in the recognition order ...
    bool (*signature)(const TFileHead& head) = nullptr;
    int rank = RankAfterSignatures;
    // ... and tests of their own (by name and content together, or naming another kind), each
    // at its own place.
    std::vector<TRecognitionRow> recognition{};
    // Reading from the loaded lines: a job reader with its splitting (none: one job over
    // the range, dropped when it is the only one and empty), a container reader, or the reader of
    // a molecule file, whose molecule the main window shows as the molecule and the result
    // container reads as a job (AddMoleculeFileJob).
    TJobListReader jobReader = nullptr;
    TJobSplitter split = nullptr;
    // Whether a job read ended; one that holds anything and did not is marked unfinished
    // (TJobData::MarkUnfinished). None: the kind's jobs are not judged.
    TJobEndTest jobEnded = nullptr;
    TContainerListReader containerReader = nullptr;
    TMoleculeFileReader moleculeReader = nullptr;
    // Reading by the file itself on the opening road; with readByParts, a huge file may be
    // read in part. A binary file keeps no text for the Source view.
    TFileReader fileReader = nullptr;
    bool readByParts = false;
    bool binary = false;
    // Files read along with this one: one given to its fileReader as the companion (the ".gro"
    // of a GROMACS trajectory), or, once the file is read, each read by the companionReader into
    // the container just read (the NBO plot files beside a FILE31, the NEB output beside its path
    // file; true when it added some).
    TCompanionFiles companions{};
    bool (*companionReader)(TResultData& data, const std::string& file) = nullptr;
    // What the opening road says when a file of the kind gives no structure (an xtb text output
    // names the files xtb wrote beside it); none: the reason its reading gave.
    std::string (*nothingReadText)(const std::string& file) = nullptr;
    // The readers of the orbital tables its outputs print, if any (orbitals/): the canonical
    // tables, the natural orbitals printed for each state (GAMESS QDPT) and the sections of a
    // formatted checkpoint. Its step readers read them through ReadOrbitalsOfKind,
    // ReadStateOrbitalsOfKind and ReadFchOrbitalsOfKind.
    TOrbitalsReader orbitalsReader = nullptr;
    TOrbitalsReader stateOrbitalsReader = nullptr;
    TFchOrbitalsReader fchOrbitalsReader = nullptr;

    bool operator==(const TFileKind&) const = default;
};

// The kinds become the registered ones, whole (RegisterAllReaders at start-up): the table is
// built first and replaces the registered one only when every entry is sound. Raises
// EQuorvantaError, changing nothing, on the first entry whose number is no kind's (jftUnknown,
// beyond LastAddedFileKind), whose number beyond the table comes without a name, or whose number,
// name or one of whose claimed extensions (its own and its rows' claims) is an earlier kind's; the
// message names both kinds. So too on an entry with a recognition row that takes files by a name
// alone which the entry does not claim: one of an extension that an entry names or claims, or one
// that none does; the message names the kind, the row's rank and the extension.
void RegisterFileKinds(const std::vector<TFileKind>& kinds);
// The entry of that number; nullptr when none is registered.
const TFileKind* FindFileKind(TJobFileType kind);
// The registered kinds, in the order of registration.
const std::vector<TFileKind>& RegisteredFileKinds();

TJobListReader GetJobReader(TJobFileType kind);
// Read orbitals by the kind's readers of them; false when the kind has none.
bool ReadOrbitalsOfKind(TJobFileType kind, TStepOrbitalsBase& orbitals, const TParserList& list, int begline,
                        int lastline);
bool ReadStateOrbitalsOfKind(TJobFileType kind, TStepOrbitalsBase& orbitals, const TParserList& list, int begline,
                             int lastline);
bool ReadFchOrbitalsOfKind(TJobFileType kind, TStepOrbitalsBase& orbitals, TFCHReader& reader);
TContainerListReader GetContainerReader(TJobFileType kind);

// The rank of the kind's signature; nothing when the kind is not registered.
std::optional<int> FileKindRank(TJobFileType kind);
// The kind of the file by the recognition tests of the registered kinds, in their order;
// jftUnknown when none names one (WatchFileType).
TJobFileType RecogniseFileKind(const TFileToRecognise& file);

// The kind the result container reads itself: the program's own data files (qvd_file.cpp).
TFileKind QuorvantaDataFileKind();
