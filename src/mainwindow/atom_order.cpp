#include "mainwindow/atom_order.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "mainwindow/caption_commands.h"
#include "mainwindow/command_helpers.h"
#include "mainwindow/main_window_core.h"
#include "molecule/current_molecule.h"

using namespace structcmd;

void SelectAtomsWithinRange(TMainWindowCore& core, double xbeg, double xlast, double ybeg, double ylast, double zbeg, double zlast) {
    TMolecule& mol = core.Doc.Molecule;
    std::vector<int> list;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        const TVect& p = mol.atoms[i]->pos;
        if (p.x >= xbeg && p.x <= xlast && p.y >= ybeg && p.y <= ylast && p.z >= zbeg && p.z <= zlast) list.push_back(i);
    }
    mol.selected.AddSelectedCheckAlready(list);
    mol.UpdateAtomsSelectionProps(true);
}

void Selectatomswithinarangeofcoordinates1Click(TMainWindowCore& core) {
    TMainWindowQuestion q = TRangeQuestion{};
    if (!core.Ask(q)) return;
    const TRangeQuestion& r = std::get<TRangeQuestion>(q);
    SelectAtomsWithinRange(core, r.XBeg, r.XLast, r.YBeg, r.YLast, r.ZBeg, r.ZLast);
}

void Showthenumbersofselectedatomsorselectatomsbyasetofnumbers1Click(TMainWindowCore& core) {
    core.Show(TSelectedNumbersNote{});
}

static bool CaptionFilled(const std::string& s) {
    for (unsigned char c : s)
        if (c > 32) return true;
    return false;
}

void Setatomicsequencebylabels1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    const int n = mol.AtomsCount;
    std::vector<int> place(static_cast<size_t>(n), -1);
    std::vector<char> labelled(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        const std::string& cap = mol.atoms[k]->caption.ftext;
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
        types.push_back(mol.atoms[a]->typ);
        coords.push_back(mol.atoms[a]->pos);
    }
    TMolData reordered(types, coords);
    reordered.CountBonds(false, true, false);
    mol.ApplyMolData(reordered);
    SetAtomNumbersAsCaptions(mol);
    mol.RecordStep("Update atomic sequence");
}

bool UpdateAtSeqFromOtherMol(TMainWindowCore& core, TMolData& other) {
    TMolecule& mol = core.Doc.Molecule;
    if (other.FAtomsCount == 0) return Refuse("No structure found in other Quorvanta window"), false;
    std::unique_ptr<TMolData> mine = mol.GetCurMolData();
    if (!mine->BruttosEqual(other)) return Refuse("Atoms in two molecules must be equal."), false;
    if (!mine->UpdateAtomicSequenceFromAnotherMol(other)) return false;
    mol.ApplyMolData(*mine);
    SetAtomNumbersAsCaptions(mol);
    mol.RecordStep("Update atomic sequence");
    return true;
}

void Dividecurrentstructurebyresidiusesbondedgroupsofatoms1Click(TMainWindowCore& core) {
    auto moldata = core.Doc.Molecule.GetCurMolData();
    core.Show(TResiduesNote{moldata.get()});
}
