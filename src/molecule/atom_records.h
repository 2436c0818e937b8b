#pragma once
// The data layer of the molecule record: atoms (element, position) and bonds.
#include <span>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "molecule/gross_formula.h"
#include "molecule/chem_data.h"

struct TAtomInfo {
    TVect Pos;              // angstrom
    TAtomType AtomType = 0; // element index
};

struct TBondInfo {
    int atom1 = 0; // 0-based atom numbers
    int atom2 = 0;
    TBondType bondtype = btSingle;
};

// Which bonds of the list are the first to join their pair of atoms (either way round): false
// for each later bond of the same pair. Linear in the list length and the largest atom number.
std::vector<bool> FirstBondOfEachPair(std::span<const TBondInfo> bonds);

class TMolDataSource {
public:
    int FAtomsCount = 0;
    int FAtomsCapacity = 0;
    std::vector<TAtomInfo> FAtoms; // length FAtomsCapacity
    int FBondsCount = 0;
    int FBondsCapacity = 0;
    std::vector<TBondInfo> FBonds; // length FBondsCapacity
    int FTag = 0;

    TMolDataSource() = default;
    TMolDataSource(const TMolDataSource&) = default;
    TMolDataSource& operator=(const TMolDataSource&) = default;
    virtual ~TMolDataSource() = default;

    virtual void SetAtomsCount(int newcount);
    virtual void SetAtomsCapacity(int newcapacity);
    virtual void Clear();

    int AtomsCount() const { return FAtomsCount; }
    int BondsCount() const { return FBondsCount; }
    TAtomInfo& Atom(int i) { return FAtoms[i]; }
    const TAtomInfo& Atom(int i) const { return FAtoms[i]; }
    TBondInfo& Bond(int i) { return FBonds[i]; }
    const TBondInfo& Bond(int i) const { return FBonds[i]; }

    // Storage.
    void SetBondsCount(int newcount);
    void SetBondsCapacity(int newcapacity);
    void GrowAtoms();
    void GrowBonds();
    void AddAtom(int atomtype, const TVect& pos);
    void AddBondCheck(TBondType bondtype, int atom1, int atom2, bool checkalreadyexist);
    void AddBond(TBondType bondtype, int atom1, int atom2) { AddBondCheck(bondtype, atom1, atom2, true); }
    bool BondExists(int atom1, int atom2) const;
    // Adds the bonds in turn, each unless its pair of atoms is bonded already (as AddBond does
    // one by one), in time linear in the bond count.
    void AddBondsOnce(std::span<const TBondInfo> bonds);
    void ClearBonds() { FBondsCount = 0; }
    void Assign(const TMolDataSource& othermol);
    void RemoveAtoms(const std::vector<bool>& atomstoberemovedlist);

    // Comparisons and derived values.
    bool AtomsEqual(const TMolDataSource& othermoldata) const;
    bool BondsEqual(const TMolDataSource& othermoldata) const;
    bool BondsAlmostEqual(const TMolDataSource& othermoldata) const;
    bool BruttosEqual(const TMolDataSource& othermoldata) const;
    TBruttoArrayBig GetBruttoArray() const;
    TBruttoArrayCompact GetBruttoArrayCompact() const;
    std::vector<int> GetAtomTypesArray() const;
    std::string GetName(bool withdummy) const;
    TVect CoordCenter() const;
    TVect MassCenter() const;
    TVect MassCenterWithCustomAtMasses(const std::vector<double>& atommasses) const; // raises "Error"
    double MaxRad() const;
    void CountMolInterval(double& begx, double& lastx, double& begy, double& lasty, double& begz,
                          double& lastz) const;

    // Coordinates.
    void MoveCoords(const TVect& addvect);
    void RotateCoords(const TRotMatrix& rotmatrix);
    void MoveRotateCoords(const TTranslation& translation);
    void AddSomeRandom(double displval);

    // Text form (MolData_text.cpp).
    void ReadCoordsFromStrings(const std::vector<std::string>& strings, int begline, int lastline);
    void ReadBondsFromStrings(const std::vector<std::string>& strings, int begline, int lastline);
};
