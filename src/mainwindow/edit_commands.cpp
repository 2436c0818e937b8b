#include "mainwindow/edit_commands.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "mainwindow/selection_status.h"
#include "mainwindow/command_helpers.h"
#include "mainwindow/main_window_core.h"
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

TEditState EditState;

namespace editcmd_detail {

// The message, status line and redraw of the structure commands serve the editing ones too.
using structcmd::RebuildAndOrder;
using structcmd::Refuse;
using structcmd::Status;

// The atoms' selection flags, the bar and the status line follow a new selection.
void SelectionChanged(const TMainWindowCore& core) {
    CurrentMolecule().UpdateAtomsSelectionProps(true);
    watchselected(core, true);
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

void AddBondActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    if (CurrentMolecule().selected.selnum != 2) {
        Refuse(NeedTwoAtomsText);
        return;
    }
    const int a1 = CurrentMolecule().selected.AtomsFrom0(0), a2 = CurrentMolecule().selected.AtomsFrom0(CurrentMolecule().selected.selnum - 1);
    const int b = CurrentMolecule().FindBond(a1, a2);
    if (b < 0) {
        CurrentMolecule().AddBond(a1, a2, 0);
        Status(core, "Hint: to alter the type of a bond (e.g. to make it dotted), double-click on it.");
    } else {
        CurrentMolecule().RemoveBond(b);
    }
    CurrentMolecule().AtomsChanged(false, "Add/remove bond");
    RebuildAndOrder(core);
}

void CopyFragmentActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    if (CurrentMolecule().selected.selnum == 0) {
        Refuse(NeedOneAtomText);
        return;
    }
    std::unique_ptr<TFragment> f = CurrentMolecule().GetFragmentFromSelected();
    f->CopyToClipboard();
    Status(core, "Fragment " + f->GetFragmentName() + " copied into clipboard");
}

void InsertFragmentActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    TFragment f;
    if (!ReadClipboardFragment(f)) {
        Refuse(NoFragmentInClipboardText);
        return;
    }
    Status(core, "Left-click on the molecule to insert " + f.GetFragmentName() + " fragment (right-click for cancel)");
    EditState.FPastingFragment = true;
}

void PasteFragmentClick(TMainWindowCore& core, int atomnum, int vx, int vy) {
    TPicture& pic = core.Picture;
    using namespace editcmd_detail;
    if (!EditState.FPastingFragment) return;
    TFragment f;
    const bool read = editcmd_detail::ReadClipboardFragment(f);
    EditState.FPastingFragment = false;
    if (!read) {
        Refuse(NoFragmentInClipboardText);
        return;
    }
    const bool wereallinside = !HasAtomsOutOfImage(pic, CurrentMolecule());
    CurrentMolecule().AddFragmentToAtomOrScreen(f, atomnum, PosForAtomAddition(pic, CurrentMolecule(), vx, vy));
    Status(core, "Added " + f.GetFragmentName() + " fragment");
    CurrentMolecule().AtomsChanged(true, "Paste fragment");
    if (wereallinside && CurrentMolecule().AtomsCount > 0 && HasAtomsOutOfImage(pic, CurrentMolecule())) FitViewToMolecule(pic, CurrentMolecule());
    RebuildAndOrder(core);
    // As after inserting a fragment: the camera turns about the middle of all atoms.
    pic.RotationPoint = CurrentMolecule().MidOfAll();
}

bool CancelFragmentPasting(TMainWindowCore& core) {
    if (!EditState.FPastingFragment) return false;
    EditState.FPastingFragment = false;
    editcmd_detail::Status(core, "");
    return true;
}

void RememberFragmentActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    if (CurrentMolecule().selected.selnum == 0) {
        Refuse(NeedOneAtomText);
        return;
    }
    TFragmentData data;
    if (!GetSelectedFragment(data)) return;
    core.Ask(TFragmentToLibraryQuestion{&data});
}

void DelActionExecute(TMainWindowCore& core) {
    TPicture& pic = core.Picture;
    TScene& scene = core.Scene;
    using namespace editcmd_detail;
    if (pic.SelectedObject) {
        TPutingFigure* obj = pic.SelectedObject;
        const int n = FindObject(scene, obj);
        if (n >= 0) {
            RemoveObject(pic, scene, n);
        } else {
            if (auto* lab = dynamic_cast<TFigureLabel*>(obj)) {
                const TMoleculeFigures& figures = MoleculeFigures(scene);
                for (int i = 0; i < CurrentMolecule().AtomsCount; ++i)
                    if (TSphere* s = figures.AtomSphere(CurrentMolecule(), i); s && static_cast<T3dfigure*>(s) == lab->ffigure)
                        CurrentMolecule().atoms[i]->caption.ftext.clear();
                for (int i = 0; i < CurrentMolecule().BondsCount; ++i)
                    if (TCylinder* c = figures.BondCylinder(CurrentMolecule(), i); c && static_cast<T3dfigure*>(c) == lab->ffigure)
                        CurrentMolecule().bonds[i]->caption.SetText({});
            }
            int v = CurrentMolecule().ShownVaries.FindVariFromFigure(obj);
            if (v >= 0) CurrentMolecule().ShownVaries.Delete(v);
            v = CurrentMolecule().InstantVaries.FindVariFromFigure(obj);
            if (v >= 0) CurrentMolecule().InstantVaries.Delete(v);
        }
        pic.SelectedObject = nullptr;
    } else {
        const bool hadselection = CurrentMolecule().selected.selnum > 0;
        CurrentMolecule().RemoveSelectedAtoms();
        watchselected(core, true);
        if (hadselection) Status(core, "");
    }
    RebuildAndOrder(core);
    CurrentMolecule().AtomsChanged(true, "Delete");
}

void RemoveBondsInvolvingSelectedAtoms(TMainWindowCore& core) {
    using namespace editcmd_detail;
    if (CurrentMolecule().selected.selnum > 0) {
        std::vector<char> sel(static_cast<size_t>(CurrentMolecule().AtomsCount), 0);
        for (int a : CurrentMolecule().selected.GetAsIntArray())
            if (a >= 0 && a < CurrentMolecule().AtomsCount) sel[static_cast<size_t>(a)] = 1;
        int i = 0;
        while (i < CurrentMolecule().BondsCount) {
            if (sel[static_cast<size_t>(CurrentMolecule().bonds[i]->Atom1)] || sel[static_cast<size_t>(CurrentMolecule().bonds[i]->Atom2)])
                CurrentMolecule().RemoveBond(i); // the next bond moved into place i
            else
                ++i;
        }
    }
    CurrentMolecule().AtomsChanged(false, "Remove bonds");
    RebuildAndOrder(core);
}

void ClearBondsCommand(TMainWindowCore& core) {
    CurrentMolecule().ClearBonds();
    editcmd_detail::RebuildAndOrder(core);
}

void RebondCommand(TMainWindowCore& core) {
    using namespace editcmd_detail;
    const bool saved = PossibleBondsData.CalculateBonds;
    PossibleBondsData.CalculateBonds = true;
    try {
        CurrentMolecule().CountBonds(true);
    } catch (...) {
        PossibleBondsData.CalculateBonds = saved;
        throw;
    }
    PossibleBondsData.CalculateBonds = saved;
    CurrentMolecule().AtomsChanged(false, "Rebond");
    Status(core, "Bonds recounted");
    core.GenerateScene();
    core.DrawOnImage(true);
}

void CleanCommand(TMainWindowCore& core, TCleanKind kind) {
    using namespace editcmd_detail;
    std::string name;
    switch (kind) {
    case TCleanKind::Lengths:
        CurrentMolecule().SetStandardLengths();
        name = "Clean (set standard bond lengths)";
        break;
    case TCleanKind::Angles:
        CurrentMolecule().SetStandardAngles();
        name = "Clean (set standard angles)";
        break;
    case TCleanKind::All:
        CurrentMolecule().SetLengthsAndAngles();
        name = "Clean (set standard bond lengths/angles)";
        break;
    }
    EditState.FVariesAreTmp = true;
    UpdateShownKoordinates(core.Picture, core.Doc.Molecule);
    RebuildAndOrder(core);
    core.Picture.RotationPoint = CurrentMolecule().MidOfAll();
    CurrentMolecule().AtomsChanged(false, name);
}

void CutOverlappingAtomsCommand(TMainWindowCore& core, double defaultdistance) {
    using namespace editcmd_detail;
    if (CurrentMolecule().AtomsCount == 0) return;
    TMainWindowQuestion q = TInputQuestion{"Minimum allowed distance between atoms, Angs:", FloatToStr(defaultdistance)};
    if (!core.Ask(q)) return;
    const double d = StrToFloat(std::get<TInputQuestion>(q).Text);
    const int before = CurrentMolecule().AtomsCount;
    CurrentMolecule().CutOverlappingAtoms(d, false);
    core.GenerateScene();
    core.OrderDrawing(false);
    const int removed = before - CurrentMolecule().AtomsCount;
    if (removed == 0)
        Refuse("No overlapping atoms found in this structure.");
    else if (removed == 1)
        Refuse("1 overlapping atom has been found and removed in this structure.");
    else
        Refuse(IntToStr(removed) + " overlapping atoms have been found and removed in this structure.");
}

void InsertDummyAtomIntoCenter(TMainWindowCore& core) {
    using namespace editcmd_detail;
    if (CurrentMolecule().selected.selnum == 0) {
        Refuse(NeedOneAtomText);
        return;
    }
    CurrentMolecule().AddAtom(CurrentMolecule().MidOfSelected(), 0);
    CurrentMolecule().AtomsChanged(true, "Add atom");
    RebuildAndOrder(core);
}

void ExpandSelectedActionExecute(TMainWindowCore& core) {
    CurrentMolecule().ExpandSelectionSimple();
    editcmd_detail::SelectionChanged(core);
    editcmd_detail::RebuildAndOrder(core);
}

void SelectAllCommand(TMainWindowCore& core) {
    CurrentMolecule().selected.AddSelectedCheckAlready(CurrentMolecule().GetAllAtomsArray());
    editcmd_detail::SelectionChanged(core);
    editcmd_detail::RebuildAndOrder(core);
}

void DeselectAllCommand(TMainWindowCore& core) {
    CurrentMolecule().selected.DeselectAll();
    CurrentMolecule().UpdateAtomsSelectionProps(true);
    core.GenerateScene();
    core.OrderDrawing(true);
    watchselected(core, true);
}

void ExpandSelectionFullyCommand(TMainWindowCore& core) {
    std::vector<int> all;
    std::vector<char> seen(static_cast<size_t>(CurrentMolecule().AtomsCount), 0);
    for (int a : CurrentMolecule().selected.GetAsIntArray()) {
        std::vector<int> group = CurrentMolecule().AllBondedAtoms(a, false);
        if (std::find(group.begin(), group.end(), a) == group.end()) group.insert(group.begin(), a);
        for (int g : group)
            if (g >= 0 && g < CurrentMolecule().AtomsCount && !seen[static_cast<size_t>(g)]) {
                seen[static_cast<size_t>(g)] = 1;
                all.push_back(g);
            }
    }
    CurrentMolecule().selected.selnum = 0;
    CurrentMolecule().selected.AddSelected(all);
    editcmd_detail::SelectionChanged(core);
    editcmd_detail::RebuildAndOrder(core);
}

void SelectAtomsOfType(TMainWindowCore& core, int atomtype) {
    std::vector<int> list;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i)
        if (CurrentMolecule().atoms[i]->typ == atomtype) list.push_back(i);
    CurrentMolecule().selected.AddSelectedCheckAlready(list);
    editcmd_detail::SelectionChanged(core);
    editcmd_detail::RebuildAndOrder(core);
}

void UndoActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    Status(core, "");
    if (!CurrentMolecule().CurMolState.MolLog.GoToPrevCoord()) return;
    Status(core, "Modification undone: " + CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord + 1));
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord();
    if (CurrentMolecule().MoleculeHooks.UpdateMolCaption) CurrentMolecule().MoleculeHooks.UpdateMolCaption();
    RebuildAndOrder(core);
    watchselected(core, false);
}

void RedoActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    Status(core, "");
    if (!CurrentMolecule().CurMolState.MolLog.GoToNextCoord()) return;
    Status(core, "Modification redone: " + CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord));
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord();
    if (CurrentMolecule().MoleculeHooks.UpdateMolCaption) CurrentMolecule().MoleculeHooks.UpdateMolCaption();
    RebuildAndOrder(core);
    watchselected(core, false);
}

void ShowVariButtonClick(TMainWindowCore& core) {
    if (!CurrentMolecule().hascurvari) return;
    CurrentMolecule().ShownVaries.AddRemoveVari(VariInfo(CurrentMolecule().curvari));
    editcmd_detail::RebuildAndOrder(core);
}
