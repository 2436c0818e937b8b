#pragma once
// Objects and services of libraries above the results core: a step or job
// holds orbital sets, basis sets and Hessians through these small bases, and
// those libraries install the factories and handlers at start-up.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_kind.h"

class TStepGeometry;
class TJobData;
class TMolData;
class TParserList;
class TFCHReader;
class TIntArray;
class TVectsArray;
class TStepConstructions;
struct TTranslation;
class TJobBasisBase;

// One canonical MO set as the step's MO-energy table takes it.
struct TMOSetEnergies {
    std::vector<double> Energies;  // one per MO; empty when the first MO has no energy
    std::vector<std::string> Syms;
    int OccupiedCount = 0;
    int FirstMONum = 0;              // number of the set's first MO (0-based)
    int ROHFBetaOccupiedCount = 0;   // doubly occupied MOs of a restricted open-shell set
};

// A step's molecular-orbital sets.
class TStepOrbitalsBase {
public:
    // An output printed an orbital table but no basis set to read it with
    // (the orbital error text then names the missing basis set).
    bool FTablesWithoutBasis = false;

    virtual ~TStepOrbitalsBase() = default;
    virtual void Clear() = 0;
    virtual bool OrbExisting() const = 0;
    virtual std::string GetName() const { return {}; }
    // Bind the list to its step, atoms and basis set, and finish the sets after the tables
    // were read (by the readers the file kinds name: ReadOrbitalsOfKind). They never raise on
    // bad content.
    virtual void SetSourceData(TStepGeometry* /*parentgeometry*/, const TIntArray& /*atoms*/,
                               TJobBasisBase* /*basisdata*/) {}
    virtual void AssignBasisData() {}
    virtual void AssignFCHBasisData() {}
    // The canonical alpha set (and the beta set when `hasbeta`); false when the list has none.
    virtual bool GetNormalMOSets(TMOSetEnergies& /*alpha*/, TMOSetEnergies& /*beta*/, bool& /*hasbeta*/) const {
        return false;
    }
    virtual bool HasSymmetries() const { return false; }
    virtual int GetSourceBeg() const { return -1; }
    virtual int GetSourceLast() const { return -1; }
};

// A job's basis set.
class TJobBasisBase {
public:
    virtual ~TJobBasisBase() = default;
    virtual void Clear() = 0;
    virtual bool BasisExists() const = 0;
    // An unsupported-function error of the basis set, empty when none.
    virtual std::string GetInternalFuncError() const { return {}; }
    // The readers of the results core (general basis printed by Gaussian, the
    // GAMESS table, formatted checkpoints). They never raise on bad content.
    virtual void ReadFromGaussList(const TParserList& /*list*/, int /*begline*/, int /*lastline*/,
                                   bool /*g03format*/) {}
    virtual void ReadFromGamessList(const TParserList& /*list*/, int /*begline*/) {}
    virtual void ReadFCH(TFCHReader& /*reader*/) {}
};

// Any other object a tool or reader attaches to a job (Hessian, used object).
class TJobAttachment {
public:
    virtual ~TJobAttachment() = default;
};

using TCreateStepOrbitalsFunc = std::unique_ptr<TStepOrbitalsBase> (*)(TStepGeometry* parent);
using TCreateJobBasisFunc = std::unique_ptr<TJobBasisBase> (*)(TJobData* parent);

// A hint, warning or message a reader noted while it read a file (TResultData::FReadNotes).
struct TReadNote {
    bool Warning = false; // special warning `Num`, else special hint `Num`
    int Num = 0;
    std::string Text;     // the warning's own text; empty for the window's text of `Num`
    // Set for a plain message box of this kind showing Text, shown every time: no special
    // hint or warning then.
    std::optional<qv::MessageKind> Message;
};

// The window's side of the notes of a read file (and of any special warning, e.g. a spectrum's):
// it shows each note in order when the user has not switched it off (a hint by a random draw).
// Without it notes are dropped.
using TShowReadNotesFunc = void (*)(const std::vector<TReadNote>& notes);

// The Stop of the analysis of a loaded file (installed by the opening road for big
// files): true once the user stopped. Job readers poll it once per step, long
// searches once per 65,536 lines and the finishing passes every few steps, through
// PollReadingStop, which throws EReadingStopped; that is no std::exception, so a
// reader's own handlers let it pass and the whole reading ends. The hook answers
// on the window's thread only (false on reading threads), so any code may poll it.
using TReadingStoppedFunc = bool (*)();
struct EReadingStopped {};

// Shows the constructions of an applied step (none: clears what was shown); installed by the
// scene on the scene it shows in, unset in programs without a picture.
using TShowStepConstructionsFunc = std::function<void(const TStepConstructions* constructions)>;

// The tolerant molecule-text reader of the structure readers: atoms and
// coordinates from lines of atom coordinates. Installed by the readers
// library; until then a plain "symbol x y z" reader stands in.
using TStringsToMolArrayFunc = void (*)(const std::vector<std::string>& lines, TIntArray& atoms,
                                        TVectsArray& coords);
// The same reader giving a molecule with the text's own bonds (computed when
// the text has none); used by jobs read on demand. Installed by the readers
// library; until then the plain reader stands in and bonds are computed.
using TStringsToMolDataFunc = std::unique_ptr<TMolData> (*)(const std::vector<std::string>& lines);

// The services above, in one place. The orbitals library installs the factories
// (InstallOrbitalsHooks), the readers library the molecule-text readers, the scene the
// constructions and the main window the notes of read files and the Stop of reading.
struct TResultHooks {
    TCreateStepOrbitalsFunc CreateStepOrbitals = nullptr; // without it steps hold no orbitals
    TCreateJobBasisFunc CreateJobBasis = nullptr;         // without it jobs hold no basis set
    TShowReadNotesFunc ShowReadNotes = nullptr;
    TReadingStoppedFunc ReadingStopped = nullptr;
    TShowStepConstructionsFunc ShowStepConstructions;
    TStringsToMolArrayFunc StringsToMolArray = nullptr;
    TStringsToMolDataFunc StringsToMolData = nullptr;
};
extern TResultHooks ResultHooks;

inline void PollReadingStop() {
    if (ResultHooks.ReadingStopped && ResultHooks.ReadingStopped()) throw EReadingStopped{};
}
