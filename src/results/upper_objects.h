#pragma once
// Objects of libraries above the results core: a step or job holds orbital sets,
// basis sets and Hessians through these small bases; the libraries that make them
// install their factories at start-up (result_services.h).
#include <string>
#include <vector>

class TStepGeometry;
class TJobData;
class TParserList;
class TFCHReader;
class TIntArray;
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
