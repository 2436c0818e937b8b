#include "mainwindow/atom_order.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "mainwindow/caption_commands.h"
#include "mainwindow/selection_status.h"
#include "mainwindow/structure_hooks.h"
#include "molecule/current_molecule.h"

using namespace structcmd;

void SelectAtomsWithinRange(double xbeg, double xlast, double ybeg, double ylast, double zbeg, double zlast) {
    std::vector<int> list;
    for (int i = 0; i < AtomsCount; ++i) {
        const TVect& p = atoms[i]->pos;
        if (p.x >= xbeg && p.x <= xlast && p.y >= ybeg && p.y <= ylast && p.z >= zbeg && p.z <= zlast) list.push_back(i);
    }
    selected.AddSelectedCheckAlready(list);
    UpdateAtomsSelectionProps(true);
    watchselected(true);
    RebuildAndOrder();
}

void Selectatomswithinarangeofcoordinates1Click() {
    double xb = 0, xl = 0, yb = 0, yl = 0, zb = 0, zl = 0;
    if (!StructHooks.GetRange || !StructHooks.GetRange(xb, xl, yb, yl, zb, zl)) return;
    SelectAtomsWithinRange(xb, xl, yb, yl, zb, zl);
}

void Showthenumbersofselectedatomsorselectatomsbyasetofnumbers1Click() {
    if (StructHooks.ShowSelectedNumbers) StructHooks.ShowSelectedNumbers();
}

static bool CaptionFilled(const std::string& s) {
    for (unsigned char c : s)
        if (c > 32) return true;
    return false;
}

void Setatomicsequencebylabels1Click() {
    const int n = AtomsCount;
    std::vector<int> place(static_cast<size_t>(n), -1);
    std::vector<char> labelled(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        const std::string& cap = atoms[k]->caption.ftext;
        if (!CaptionFilled(cap)) continue;
        const int m = StrToInt(CuttenString(cap)) - 1;
        if (m < 0 || m >= n) {
            Refuse("Atomic number is out of range.");
            return;
        }
        if (place[static_cast<size_t>(m)] >= 0) {
            Refuse("Two equal atomic numbers found.");
            return;
        }
        place[static_cast<size_t>(m)] = k;
        labelled[static_cast<size_t>(k)] = 1;
    }
    std::vector<int> types;
    std::vector<TVect> coords;
    int nextfree = 0;
    for (int m = 0; m < n; ++m) {
        int a = place[static_cast<size_t>(m)];
        if (a < 0) {
            while (labelled[static_cast<size_t>(nextfree)]) ++nextfree;
            a = nextfree++;
        }
        types.push_back(atoms[a]->typ);
        coords.push_back(atoms[a]->pos);
    }
    TMolData mol(types, coords);
    mol.CountBonds(false, true, false);
    ApplyMolData(mol);
    CurMolState.MolLog.SetLastModificationName("Update atomic sequence");
    RebuildAndOrder();
    SetAtomNumbersAsCaptions();
    RebuildAndOrder();
}

bool UpdateAtSeqFromOtherMol(TMolData& other) {
    if (other.FAtomsCount == 0) return Refuse("No structure found in other Quorvanta window"), false;
    std::unique_ptr<TMolData> mol = GetCurMolData();
    if (!mol->BruttosEqual(other)) return Refuse("Atoms in two molecules must be equal."), false;
    if (!mol->UpdateAtomicSequenceFromAnotherMol(other)) return false;
    ApplyMolData(*mol);
    RebuildAndOrder();
    SetAtomNumbersAsCaptions();
    RebuildAndOrder();
    return true;
}

void Dividecurrentstructurebyresidiusesbondedgroupsofatoms1Click() {
    auto mol = GetCurMolData();
    if (StructHooks.DivideByResidues) StructHooks.DivideByResidues(*mol);
}
