#pragma once
// Small value types of the results model: scan parameters of a job, excited
// states of a step, the cell of a periodic structure and CIF-only data.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/arrays.h"
#include "foundation/geometry.h"
#include "molecule/cell_parameters.h"
#include "molecule/work_molecule.h"
#include "molecule/mol_data.h"
#include "molecule/geometric_parameters.h"

class TScanParamsData;

struct TScanParamRec {
    std::string ParamName;
    int ParamNum = 0;
    std::optional<TVariInfo> Vari; // the atoms the parameter is measured between, when the file names them
};

class TScanParamsData {
public:
    std::vector<TScanParamRec> FParams;
    int ParamsCount() const { return static_cast<int>(FParams.size()); }
    // Appends a parameter; as many as the file names.
    bool AddParam(const std::string& name);
    void Clear() { FParams.clear(); }
};

struct TTdTransitionRec {
    int begorb = 0;
    bool begorbbeta = false;
    int finorb = 0;
    bool finorbbeta = false;
    double transcoef = 0;
    bool IsDeExcitation = false;
};

struct TTransDataRec {
    double val = 0;
    TVect vect{};
    std::unique_ptr<std::vector<TTdTransitionRec>> Transitions; // none until a reader adds some

    TTransDataRec() = default;
    TTransDataRec(const TTransDataRec& o);
    TTransDataRec& operator=(const TTransDataRec& o);
    TTransDataRec(TTransDataRec&&) noexcept = default;
    TTransDataRec& operator=(TTransDataRec&&) noexcept = default;

    int GetTransitionsCount() const { return Transitions ? static_cast<int>(Transitions->size()) : 0; }
    // Indexes of the transitions that are not de-excitations, by decreasing |coefficient|.
    std::vector<int> GetSortedListOfTransitions() const;
    double F() const { return val; }
};

// What the values (`val`) of an excited-state set are: oscillator strengths f, or rotatory
// strengths R in 10^-40 erg-esu-cm/Gauss (signed), as the files print them.
enum class TBandValueKind { OscillatorStrength, RotatoryStrength };

struct TSpectrumRec {
    std::string Name;
    std::vector<TTransDataRec> Bands;
    bool HasVects = false;
    bool HasFVals = false;
    bool ReadError = false;
    TBandValueKind ValueKind = TBandValueKind::OscillatorStrength;
};

struct TBandEnergyRec {
    double ev = 0;
    double nm = 0;
    double cmm1 = 0;
};

struct TSpectrumData {
    std::vector<TSpectrumRec> FSpectrums;
    std::vector<TBandEnergyRec> Energies; // one per band; each spectrum has as many bands
    int NumOfSpectrumWithTransitions = 0;

    int BandsCount() const { return static_cast<int>(Energies.size()); }
    void SetBandsCount(int newbandscount);
    // Adds a spectrum (always true).
    bool AddSpectrum(const std::string& spectrumname);
    int SpectrumsCount() const { return static_cast<int>(FSpectrums.size()); }
    bool HasSpectrum() const { return !FSpectrums.empty(); }
    bool HasTransitions() const;
    bool CheckIfHasBadDeescitations(double& maxabddeex) const;
    void Clear();
};

struct TCrystalData {
    bool fhasabc = false;
    TCrystABCParams fcellabc{};
    bool fCellLatVectsNonStandardForabc = false;
    int flatticevectscount = 0; // the vectors of flatticevects in use (its three slots always exist)
    TLatticeVects flatticevects{};
    TVect fLatticeOrigin{};
    int fCrystalOrient = 0;
    bool fNoNeedToCutOverl = false;

    void Assign(const TCrystalData& other);
    void UpdateABCParamsByLatticeVectors();
    void CellABCChanged();
    TRotMatrix GetFracToCartRotMatrix() const;
    TRotMatrix GetCartToFracRotMatrix() const;
};

struct TCIFAtomsPropsRec {
    std::vector<double> Occs;
    std::vector<bool> HasOccs;
    std::vector<int> DisordGroups;
    std::vector<bool> HasDisordGroups;
    std::string DisordGroupsNames;
};

// A bond length, angle or torsion of a CIF block: the atoms are indices into StructParamsAtoms,
// -1 for the places the type does not use and for an atom the file names wrongly (a label of no
// atom, an operation beyond the list); users of the parameters skip those with such atoms.
struct TStructParamRec {
    TVariInfo vary{};
    std::string textvalue;
};

struct TSymOpRec {
    TVect multx{}, multy{}, multz{};
    double addx = 0, addy = 0, addz = 0;
};

struct TAddCrystalData {
    std::unique_ptr<TMolData> CIFUniqueatoms;
    std::unique_ptr<TCIFAtomsPropsRec> CIFUnAtomsProps;
    // The expanded atoms (fractional coordinates), each knowing its unique atom (OldNum).
    std::unique_ptr<TAdvMolData> CIFDuplicatedAtoms;
    bool HasStructParams = false;
    std::vector<TStructParamRec> StructParams;
    std::unique_ptr<TMolData> StructParamsAtoms;
    std::vector<TSymOpRec> symops;

    void Clear();
    int StructParamsCount() const { return static_cast<int>(StructParams.size()); }
    int SymOpsCount() const { return static_cast<int>(symops.size()); }
    void AssignSymops(const TAddCrystalData& other);
};
