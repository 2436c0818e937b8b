#include "mainwindow/edit_commands.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "mainwindow/selection_status.h"
#include "mainwindow/structure_hooks.h"
#include "molecule/mol_fragment.h"
#include "molecule/current_molecule.h"
#include "molecule/bond_table.h"
#include "molecule/fragment_library.h"
#include "platform/notifier.h"
#include "render/camera_lighting.h"
#include "render/figures.h"
#include "scene/atom_bond_figures.h"
#include "scene/overlay_objects.h"
#include "scene/overlay_labels.h"
#include "scene/molecule_view.h"
#include "render/cylinders.h"
#include "render/spheres.h"

#include <algorithm>

TEditCommandHooks EditHooks;
TEditState EditState;

namespace editcmd_detail {

// The message, status line and redraw of the structure commands serve the editing ones too.
using structcmd::Generate;
using structcmd::Order;
using structcmd::RebuildAndOrder;
using structcmd::Refuse;
using structcmd::Status;

// The atoms' selection flags, the bar and the status line follow a new selection.
void SelectionChanged() {
    UpdateAtomsSelectionProps(true);
    watchselected(true);
}

// False when the clipboard holds no fragment (no atoms or a text that is not one).
bool ReadClipboardFragment(TFragment& f) {
    try {
        f.PasteFromClipboard();
    } catch (const std::exception&) {
        return false;
    }
    return f.Exists();
}

} // namespace editcmd_detail

void AddBondActionExecute() {
    using namespace editcmd_detail;
    if (selected.selnum != 2) {
        Refuse(NeedTwoAtomsText);
        return;
    }
    const int a1 = selected.AtomsFrom0(0), a2 = selected.AtomsFrom0(selected.selnum - 1);
    const int b = FindBond(a1, a2);
    if (b < 0) {
        AddBond(a1, a2, 0);
        Status("Hint: to alter the type of a bond (e.g. to make it dotted), double-click on it.");
    } else {
        RemoveBond(b);
    }
    AtomsChanged(false, "Add/remove bond");
    RebuildAndOrder();
}

void CopyFragmentActionExecute() {
    using namespace editcmd_detail;
    if (selected.selnum == 0) {
        Refuse(NeedOneAtomText);
        return;
    }
    std::unique_ptr<TFragment> f = GetFragmentFromSelected();
    f->CopyToClipboard();
    Status("Fragment " + f->GetFragmentName() + " copied into clipboard");
}

void InsertFragmentActionExecute(TPicture& pic) {
    using namespace editcmd_detail;
    TFragment f;
    if (!ReadClipboardFragment(f)) {
        Refuse(NoFragmentInClipboardText);
        return;
    }
    Status("Left-click on the molecule to insert " + f.GetFragmentName() + " fragment (right-click for cancel)");
    EditState.FPastingFragment = true;
    if (EditHooks.SetPictureClick)
        EditHooks.SetPictureClick([&pic](int atomnum, int vx, int vy) { PasteFragmentClick(pic, atomnum, vx, vy); });
}

void PasteFragmentClick(TPicture& pic, int atomnum, int vx, int vy) {
    using namespace editcmd_detail;
    if (!EditState.FPastingFragment) return;
    TFragment f;
    const bool read = editcmd_detail::ReadClipboardFragment(f);
    EditState.FPastingFragment = false;
    if (EditHooks.SetPictureClick) EditHooks.SetPictureClick(nullptr);
    if (!read) {
        Refuse(NoFragmentInClipboardText);
        return;
    }
    const bool wereallinside = !HasAtomsOutOfImage(pic);
    AddFragmentToAtomOrScreen(f, atomnum, PosForAtomAddition(pic, vx, vy));
    Status("Added " + f.GetFragmentName() + " fragment");
    AtomsChanged(true, "Paste fragment");
    if (wereallinside && AtomsCount > 0 && HasAtomsOutOfImage(pic)) FitViewToMolecule(pic);
    RebuildAndOrder();
    // As after inserting a fragment: the camera turns about the middle of all atoms.
    pic.RotationPoint = MidOfAll();
}

bool CancelFragmentPasting() {
    if (!EditState.FPastingFragment) return false;
    EditState.FPastingFragment = false;
    if (EditHooks.SetPictureClick) EditHooks.SetPictureClick(nullptr);
    editcmd_detail::Status("");
    return true;
}

void RememberFragmentActionExecute() {
    using namespace editcmd_detail;
    if (selected.selnum == 0) {
        Refuse(NeedOneAtomText);
        return;
    }
    TFragmentData data;
    if (!GetSelectedFragment(data)) return;
    if (EditHooks.AddFragmentToLibrary) EditHooks.AddFragmentToLibrary(data);
}

void DelActionExecute(TPicture& pic, TScene& scene) {
    using namespace editcmd_detail;
    if (pic.SelectedObject) {
        TPutingFigure* obj = pic.SelectedObject;
        const int n = FindObject(scene, obj);
        if (n >= 0) {
            RemoveObject(pic, scene, n);
        } else {
            if (auto* lab = dynamic_cast<TFigureLabel*>(obj)) {
                const TMoleculeFigures& figures = MoleculeFigures(scene);
                for (int i = 0; i < AtomsCount; ++i)
                    if (TSphere* s = figures.AtomSphere(i); s && static_cast<T3dfigure*>(s) == lab->ffigure)
                        atoms[i]->caption.ftext.clear();
                for (int i = 0; i < BondsCount; ++i)
                    if (TCylinder* c = figures.BondCylinder(i); c && static_cast<T3dfigure*>(c) == lab->ffigure)
                        bonds[i]->caption.SetText({});
            }
            int v = ShownVaries.FindVariFromFigure(obj);
            if (v >= 0) ShownVaries.Delete(v);
            v = InstantVaries.FindVariFromFigure(obj);
            if (v >= 0) InstantVaries.Delete(v);
        }
        pic.SelectedObject = nullptr;
    } else {
        const bool hadselection = selected.selnum > 0;
        RemoveSelectedAtoms();
        watchselected(true);
        if (hadselection) Status("");
    }
    RebuildAndOrder();
    AtomsChanged(true, "Delete");
}

void RemoveBondsInvolvingSelectedAtoms() {
    using namespace editcmd_detail;
    if (selected.selnum > 0) {
        std::vector<char> sel(static_cast<size_t>(AtomsCount), 0);
        for (int a : selected.GetAsIntArray())
            if (a >= 0 && a < AtomsCount) sel[static_cast<size_t>(a)] = 1;
        int i = 0;
        while (i < BondsCount) {
            if (sel[static_cast<size_t>(bonds[i]->Atom1)] || sel[static_cast<size_t>(bonds[i]->Atom2)])
                RemoveBond(i); // the next bond moved into place i
            else
                ++i;
        }
    }
    AtomsChanged(false, "Remove bonds");
    RebuildAndOrder();
}

void ClearBondsCommand() {
    ClearBonds();
    editcmd_detail::RebuildAndOrder();
}

void RebondCommand() {
    using namespace editcmd_detail;
    const bool saved = PossibleBondsData.CalculateBonds;
    PossibleBondsData.CalculateBonds = true;
    try {
        CountBonds(true);
    } catch (...) {
        PossibleBondsData.CalculateBonds = saved;
        throw;
    }
    PossibleBondsData.CalculateBonds = saved;
    AtomsChanged(false, "Rebond");
    Status("Bonds recounted");
    Generate();
    if (EditHooks.DrawOnImage) EditHooks.DrawOnImage(true);
}

void CleanCommand(TPicture& pic, TCleanKind kind) {
    using namespace editcmd_detail;
    std::string name;
    switch (kind) {
    case TCleanKind::Lengths:
        SetStandardLengths();
        name = "Clean (set standard bond lengths)";
        break;
    case TCleanKind::Angles:
        SetStandardAngles();
        name = "Clean (set standard angles)";
        break;
    case TCleanKind::All:
        SetLengthsAndAngles();
        name = "Clean (set standard bond lengths/angles)";
        break;
    }
    EditState.FVariesAreTmp = true;
    UpdateShownKoordinates(pic);
    RebuildAndOrder();
    pic.RotationPoint = MidOfAll();
    AtomsChanged(false, name);
}

void CutOverlappingAtomsCommand(double defaultdistance) {
    using namespace editcmd_detail;
    if (AtomsCount == 0) return;
    std::string text = FloatToStr(defaultdistance);
    if (!EditHooks.InputQuery || !EditHooks.InputQuery("Minimum allowed distance between atoms, Angs:", text)) return;
    const double d = StrToFloat(text);
    const int before = AtomsCount;
    CutOverlappingAtoms(d, false);
    Generate();
    Order(false);
    const int removed = before - AtomsCount;
    if (removed == 0)
        Refuse("No overlapping atoms found in this structure.");
    else if (removed == 1)
        Refuse("1 overlapping atom has been found and removed in this structure.");
    else
        Refuse(IntToStr(removed) + " overlapping atoms have been found and removed in this structure.");
}

void InsertDummyAtomIntoCenter() {
    using namespace editcmd_detail;
    if (selected.selnum == 0) {
        Refuse(NeedOneAtomText);
        return;
    }
    AddAtom(MidOfSelected(), 0);
    AtomsChanged(true, "Add atom");
    RebuildAndOrder();
}

void ExpandSelectedActionExecute() {
    ExpandSelectionSimple();
    editcmd_detail::SelectionChanged();
    editcmd_detail::RebuildAndOrder();
}

void SelectAllCommand() {
    selected.AddSelectedCheckAlready(GetAllAtomsArray());
    editcmd_detail::SelectionChanged();
    editcmd_detail::RebuildAndOrder();
}

void DeselectAllCommand() {
    selected.DeselectAll();
    UpdateAtomsSelectionProps(true);
    editcmd_detail::Generate();
    editcmd_detail::Order(true);
    watchselected(true);
}

void ExpandSelectionFullyCommand() {
    std::vector<int> all;
    std::vector<char> seen(static_cast<size_t>(AtomsCount), 0);
    for (int a : selected.GetAsIntArray()) {
        std::vector<int> group = AllBondedAtoms(a, false);
        if (std::find(group.begin(), group.end(), a) == group.end()) group.insert(group.begin(), a);
        for (int g : group)
            if (g >= 0 && g < AtomsCount && !seen[static_cast<size_t>(g)]) {
                seen[static_cast<size_t>(g)] = 1;
                all.push_back(g);
            }
    }
    selected.selnum = 0;
    selected.AddSelected(all);
    editcmd_detail::SelectionChanged();
    editcmd_detail::RebuildAndOrder();
}

void SelectAtomsOfType(int atomtype) {
    std::vector<int> list;
    for (int i = 0; i < AtomsCount; ++i)
        if (atoms[i]->typ == atomtype) list.push_back(i);
    selected.AddSelectedCheckAlready(list);
    editcmd_detail::SelectionChanged();
    editcmd_detail::RebuildAndOrder();
}

void UndoActionExecute() {
    using namespace editcmd_detail;
    Status("");
    if (!CurMolState.MolLog.GoToPrevCoord()) return;
    Status("Modification undone: " + CurMolState.MolLog.ModificationName(CurMolState.MolLog.FCurCoord + 1));
    CurMolState.MolLog.ApplyCurCoord();
    if (MoleculeHooks.UpdateMolCaption) MoleculeHooks.UpdateMolCaption();
    RebuildAndOrder();
    watchselected(false);
}

void RedoActionExecute() {
    using namespace editcmd_detail;
    Status("");
    if (!CurMolState.MolLog.GoToNextCoord()) return;
    Status("Modification redone: " + CurMolState.MolLog.ModificationName(CurMolState.MolLog.FCurCoord));
    CurMolState.MolLog.ApplyCurCoord();
    if (MoleculeHooks.UpdateMolCaption) MoleculeHooks.UpdateMolCaption();
    RebuildAndOrder();
    watchselected(false);
}

void ShowVariButtonClick() {
    if (!hascurvari) return;
    ShownVaries.AddRemoveVari(VariInfo(curvari));
    editcmd_detail::RebuildAndOrder();
}
