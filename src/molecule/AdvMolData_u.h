#pragma once
// Working copies of a molecule: TAdvMolData adds an ordered selection and one data record per
// atom (its number in the source molecule, a caption and a value); TMolDataWithRads one radius
// per atom.
#include <string>
#include <vector>

#include "molecule/MolData_principalaxes.h"
#include "molecule/MolFragment_u.h"

struct TAtomsAddDataRec {
    int OldNum = -1; // number in the source molecule, -1 when none
    std::string caption;
    double value = 0;
    void SetCaption(const std::string& newcaption) { caption = newcaption; }
    void SetValue(double newvalue) { value = newvalue; }
};

class TAdvMolData : public TMoldataWithA {
public:
    std::vector<TAtomsAddDataRec> FAtomsAddData; // kept at the atom count
    std::vector<int> fselected;                  // selected atoms in selection order (0-based)

    TAdvMolData() = default;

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
};
