#pragma once
// Z-matrices laid over the atoms of a molecule (a fixed record or a live molecule): lines naming
// up to three reference atoms and three parameters, named parameters with values in internal
// units (angstrom, radians), and the input texts for Gaussian, GAMESS, Molpro and KCED.
#include <array>
#include <string>
#include <vector>

#include "molecule/mol_data.h"
#include "molecule/geometric_parameters.h"

class TMolecule;

enum TParamCode { pcrange = 0, pcangle = 1, pcangle2 = 2 };

enum TZmatFormat { zfGaussian = 0, zfKced = 1, zfGamess = 2, zfMolpro = 3 };

struct TZmatItem {
    int AtomNum = 0;                   // the line's atom in the molecule
    std::array<int, 3> Atoms{};        // reference atoms; Z-matrix line numbers after FinishAll
    std::array<int, 3> ParamNums{};    // indices into the parameter list
    bool lastCode = false;             // the dihedral (or the side of a second angle) is negative
    bool ParamsCartesian = false;      // the atom is given by three Cartesian coordinates
};

struct TZmatParam {
    std::string Name;
    double Value = 0;      // angstrom, or radians for angles and dihedrals
    TParamCode code = pcrange;
    bool inzmat = false;   // a fixed value written as a number inside the line
    int itemnum = -1;      // the line of a Cartesian coordinate; -1 for internal parameters
};

// Standard values that fixed parameters snap to: per code, intervals (lower, upper) with their value.
struct TStandardZmatInterval {
    double lower = 0, upper = 0, value = 0;
};
struct TStandardZmatRow {
    int count = 0;
    std::array<TStandardZmatInterval, 11> items{};
};
// Built on first use.
const std::array<TStandardZmatRow, 3>& StandardZmatParams();
bool CleanZmatParam(double& value, TParamCode code);

class TZmat {
public:
    // Lines and parameters grow as needed (no fixed bound).
    std::vector<TZmatItem> fItems;
    std::vector<TZmatParam> fParams;
    std::vector<TVariInfo> FVaries;     // parameter i over Z-matrix line numbers (FinishAll)
    std::vector<TVariInfo> FOrigVaries; // parameter i over atom numbers of the molecule
    int FItemsCount = 0;
    int FParamsCount = 0;
    TZmatFormat FFormat = zfGaussian;
    bool FAutoClean = false;
    // The molecule's charge and multiplicity, as the Gaussian text gives them.
    int FCharge = 0;
    int FMultiplicity = 1;

    // Lays the Z-matrix over the record mol (not owned); nullptr lays it over none.
    void SetMolecule(const TMolData* mol) {
        FMolecule = mol;
        FLiveMolecule = nullptr;
    }
    // Lays the Z-matrix over the atoms mol has when asked (not owned).
    void SetLiveMolecule(const TMolecule* mol) {
        FLiveMolecule = mol;
        FMolecule = nullptr;
    }
    // A copy of the molecule the Z-matrix lies over; empty when it lies over none.
    TMolData GetMolecule() const;

    void AddItem(const TZmatItem& newitem);
    void AddItem(int atomnum, int atom1, int atom2, int atom3, int param1, int param2, int param3, bool lastcode);
    void AddParam(const TZmatParam& newparam, const TVariInfo& newvari);
    const TZmatItem& getitem(int index) const { return fItems[index]; }
    void setitem(int index, const TZmatItem& value) { fItems[index] = value; }
    const TZmatParam& getparam(int index) const { return fParams[index]; }
    void setparam(int index, const TZmatParam& value) { fParams[index] = value; }
    TVariInfo GetVari(int varinum) const { return FVaries[varinum]; }
    TVariInfo GetOrigVari(int varinum) const { return FOrigVaries[varinum]; }
    void SetItemsCount(int value);
    void SetParamsCount(int value);
    void Clear();
    void Assign(const TZmat& zmat);

    int GetZmatLineNum(int atomnum) const;
    double GetParamValue(int paramnum) const;   // internal units, cleaned
    double GetStParamValue(int paramnum) const; // angstrom and degrees, cleaned
    void SetStParamValue(int paramnum, double x);
    void CleanParamsCount();
    void FinishAll();
    TTranslation GetCartToZmatTranslation() const;
    // The formula of the Z-matrix's atoms in Hill order, the title of its input texts.
    std::string GetBrutto() const;

    // Input texts (moldecl_zmatwriters.cpp); expect FinishAll to have run.
    std::vector<std::string> GetTextZmatGauss() const;
    std::vector<std::string> GetTextZmatGAMESSS();
    std::vector<std::string> GetTextZmatMolpro() const;
    std::vector<std::string> GetTextZmatKced() const;
    // The text of FFormat.
    std::vector<std::string> GetText();

private:
    const TMolData* FMolecule = nullptr;
    const TMolecule* FLiveMolecule = nullptr;
};
