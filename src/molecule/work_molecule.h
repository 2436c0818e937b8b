#pragma once
// Working copies of a molecule: TAdvMolData adds an ordered selection and one data record per
// atom (its number in the source molecule, a caption and a value); TMolDataWithRads one radius
// per atom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/simple_helpers.h"
#include "molecule/isotope_patterns.h"
#include "molecule/mol_data_principal_axes.h"
#include "molecule/mol_fragment.h"

struct TAtomsAddDataRec {
    int OldNum = -1; // number in the source molecule, -1 when none
    std::string caption;
    double value = 0;
    void SetCaption(const std::string& newcaption) { caption = newcaption; }
    void SetValue(double newvalue) { value = newvalue; }
};

// Options of the fragment enumeration of the mass-spectrum analysis.
struct TMassSpecFragsEnumeratorOptions {
    int MaxNumbefOfSingleBondsToRem = 4;
    int MaxNumbefOfOtherBondsToRem = 4;
    bool RecombineFragments = true;
};
extern TMassSpecFragsEnumeratorOptions MassSpecFragsEnumeratorOptions;

class TAdvMolData : public TMoldataWithA {
public:
    std::unique_ptr<TCustomEnumerator> FEnumeratorBoolAt;
    std::unique_ptr<TCustomEnumerator> FEnumeratorIntRemBonds;
    std::vector<TAtomsAddDataRec> FAtomsAddData; // kept at the atom count
    std::vector<int> fselected;                  // selected atoms in selection order (0-based)

    TAdvMolData() = default;
    // Copies atoms, bonds, per-atom records and the selection; enumerations are not copied.
    TAdvMolData(const TAdvMolData& o)
        : TMoldataWithA(o), FAtomsAddData(o.FAtomsAddData), fselected(o.fselected) {}
    TAdvMolData& operator=(const TAdvMolData& o) {
        if (this != &o) {
            TMoldataWithA::operator=(o);
            FAtomsAddData = o.FAtomsAddData;
            fselected = o.fselected;
        }
        return *this;
    }

    void SetAtomsCount(int newcount) override;
    void SetAtomsCapacity(int newcapacity) override;
    void Clear() override;

    // Atoms, bonds and per-atom records; the selection is not copied.
    void Assign(const TAdvMolData& othermoldata);
    void AssignMolData(const TMolData& othermoldata);

    std::vector<int> GetSelectedAtoms() const { return fselected; }
    void SetSelectedAtoms(const std::vector<int>& newselection) { fselected = newselection; }
    void SetSelectedCount(int newcount) { fselected.resize(std::max(0, newcount)); }
    void ClearSelection() { fselected.clear(); }

    void DeleteAtom(int atomnum) override;
    void DeleteSelectedAtoms();
    TAdvMolData ExtractGeomOfSelectedAtoms() const;
    TVect GetMassCenterOfSelectedWithEqualWeights() const;
    int FindAtomByCaption(const std::string& caption) const;
    TFragment GetFragmentFromSelected() const;
    void AddFragmentToSelected(const TFragment& fragment);
    void AddAtomToSelected(int atomtype);
    void UniteTwoGroups();

    // Mean extent along x over 10,000,000 random orientations (van der Waals radii included);
    // false for no atoms or when the callback (fraction done) asks to stop.
    bool CalculateEffMolLen(const TPercentOutProc& progressshowproccancel, double& effmollen) const;

    // Subsets of atoms (2^n variants) and molecules left after removing sets of bonds.
    void StartEnumeratingFragmentsBoolAt(std::int64_t& variantscount);
    TMolData CurEnumFragmentBoolAt() const;
    TMolData NextEnumFragmentBoolAt();
    // Nothing instead of an empty molecule; with excludeifmanymolecules a subset that is not one
    // connected molecule gives an empty one.
    std::unique_ptr<TMolData> NextEnumFragmentBoolAtSafe(bool excludeifmanymolecules);
    void StartEnumeratingFragmentsRemBonds(std::int64_t& variantscount);
    // Nothing after the last bond set.
    std::unique_ptr<TMolDatasList> NextEnumFragmentsRemBonds();

private:
    bool FBoolAtEnded = false;
};

class TMolDataWithRads : public TMoldataWithA {
public:
    std::vector<double> FAtomRads; // angstrom, one per atom

    void AssignMolData(const TMolData& othermoldata);
    void UpdateRadsCount() { FAtomRads.resize(FAtomsCount, 0.0); }
    // Radii from the current van der Waals table; with showerronzero a missing radius is reported.
    void SetStandRadiiAsVanRadii1(bool showerronzero);
    double GetMaxRad() const;
    void RemoveAtom(int atomnum);
    // Atoms whose spheres overlap another; with fastmode and more than 500 atoms the first 500 are
    // examined and every entry tells whether more than 30 % of them overlap.
    std::vector<bool> CheckAtomsIntersect(bool fastmode) const;
    // The box of smallest volume around the spheres over Euler-angle grids (ten refining passes,
    // 1,009,000 orientations): its minimum corner, orientation and edges (a along z, b along y,
    // c along x of the box). The callback receives the fraction done on the calling thread and
    // stops the search by answering true: false is returned and nothing is changed. The
    // orientations of a pass may be shared by `threads` threads (0: one per core); the result is
    // that of one thread (the first of equal minima in serial order).
    bool ComputeCollDiam(TVect& begpos, TRotMatrix& rot, double& a, double& b, double& c,
                         const TPercentOutProc& progress = {}, int threads = 1) const;
    void ComputeCavitySize() {}
    void ComputeMolSize() {}
    void ConvergeSphere() {}
};
