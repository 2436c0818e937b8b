#pragma once
// The file kinds the program reads. Each reader file describes its kind in a TFileKind:
// how a file of it is recognised (beyond the built-in recognition order of file_kind.cpp),
// how it is read and how it is cut into jobs. The readers library registers them all at
// start-up (RegisterAllReaders); the loading dispatch and the opening road look them up.
#include <optional>
#include <string>
#include <vector>

#include "results/file_kind.h"

class TFileHead;
class TJobData;
class TParserList;
class TResultData;
class TStepOrbitalsBase;
struct TTrajectoryFilter;

// A job reader fills one job from a line range; a container reader adds jobs itself
// (multi-structure files, cubes, molecule files).
using TJobListReader = void (*)(TJobData& job, const TParserList& list, int begline, int lastline);
using TContainerListReader = void (*)(TResultData& data, const TParserList& list, int begline, int lastline);
// Cuts the lines begline..lastline into jobs, each read by `reader` (TResultData::ReadNewJob).
using TJobSplitter = void (*)(TResultData& data, const TParserList& list, int begline, int lastline,
                              TJobListReader reader);
// Reads a file without loading its lines (big multi-structure files, binary trajectories).
// `companion` names a file read along (the ".gro" of a GROMACS trajectory; may be empty);
// showsource := whether the Source view may hold the file.
using TFileReader = void (*)(TResultData& into, const std::string& file, const std::string& companion,
                             const TTrajectoryFilter& filter, bool& showsource);
// Reads the orbital tables that a file of the kind prints in begline..lastline into a step's
// orbital sets.
using TOrbitalsReader = void (*)(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);

struct TFileKind {
    // Its number in the kind-number table of file_kind.h (stored in files: never reused).
    TJobFileType kind = jftUnknown;
    // Its name for messages; empty: the name of the kind-number table.
    std::string name;
    // Recognition of a kind the built-in order does not know. Lower-case extensions with
    // their dot that name the kind alone (tested after the built-in extensions) ...
    std::vector<std::string> extensions;
    // ... and a test on the head of a file, tested just before the built-in signature of
    // `signatureBefore` (jftUnknown: after every built-in signature).
    bool (*signature)(const TFileHead& head) = nullptr;
    TJobFileType signatureBefore = jftUnknown;
    // Reading from the loaded lines: a job reader with its splitting (none: one job over
    // the range, dropped when it is the only one and empty), or a container reader.
    TJobListReader jobReader = nullptr;
    TJobSplitter split = nullptr;
    TContainerListReader containerReader = nullptr;
    // Reading by the file itself on the opening road; with readByParts, a huge file may be
    // read in part.
    TFileReader fileReader = nullptr;
    bool readByParts = false;
    // Reads a file that goes with this one (the NBO plot files beside a FILE31, the NEB
    // output beside its path file) into the container just read; true when it added some.
    bool (*companionReader)(TResultData& data, const std::string& file) = nullptr;
    // The reader of the orbital tables its outputs print, if any (orbitals/); its step reader
    // reads them through ReadOrbitalsOfKind.
    TOrbitalsReader orbitalsReader = nullptr;
};

// Adds the kind, or replaces the entry of its number.
void RegisterFileKind(const TFileKind& kind);
// Removes the entry of that number (tests).
void UnregisterFileKind(TJobFileType kind);
// The entry of that number; nullptr when none is registered.
const TFileKind* FindFileKind(TJobFileType kind);
// The registered kinds, in the order of registration.
const std::vector<TFileKind>& RegisteredFileKinds();

// Swap the job or container reader of a kind (stand-ins in tests and benchmarks); the kind
// keeps its splitting. A kind not registered yet gets an entry.
void RegisterJobReader(TJobFileType kind, TJobListReader reader);
void RegisterContainerReader(TJobFileType kind, TContainerListReader reader);
TJobListReader GetJobReader(TJobFileType kind);
// Reads orbital tables by the kind's orbitals reader; false when the kind has none.
bool ReadOrbitalsOfKind(TJobFileType kind, TStepOrbitalsBase& orbitals, const TParserList& list, int begline,
                        int lastline);
TContainerListReader GetContainerReader(TJobFileType kind);

// Recognition by the registered kinds: the kind named by the extension, or whose
// signature placed before `before` matches the head; nothing when none.
std::optional<TJobFileType> RegisteredKindByExtension(const std::string& ext);
std::optional<TJobFileType> RegisteredKindBySignature(const TFileHead& head, TJobFileType before);
