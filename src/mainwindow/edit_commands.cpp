/*
 * Carries out the editing commands on core.Doc.Molecule. Most check the selection or the
 * clipboard, change the molecule through its own methods and then hand AtomsChanged or RecordStep
 * the name of the undo step. Pasting a fragment takes two calls: InsertFragmentActionExecute arms
 * EditState.FPastingFragment, and PasteFragmentClick or CancelFragmentPasting disarms it. The
 * selection commands finish by renewing the atoms' selection flags, while undo and redo move
 * through the molecule's log and apply the entry reached.
 */
#include "mainwindow/edit_commands.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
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

// One instance serves the whole process, so a paste armed through one core is pending for every
// other core as well.
TEditState EditState;

namespace editcmd_detail {

// The message, status line and redraw of the structure commands serve the editing ones too.
using structcmd::Refuse;
using structcmd::Status;

// The atoms' selection flags follow a new selection (the bar and the status line follow it
// themselves).
void SelectionChanged(TMainWindowCore& core) { core.Doc.Molecule.UpdateAtomsSelectionProps(true); }

// False when the clipboard holds no fragment (no atoms or a text that is not one).
bool ReadClipboardFragment(TFragment& f) {
    // An exception from the paste counts the same as an empty clipboard, so the callers need one
    // refusal text for both.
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
    TMolecule& mol = core.Doc.Molecule;
    if (mol.selected.selnum != 2) {
        Refuse(NeedTwoAtomsText);
        return;
    }
    // With exactly two atoms selected the indices are 0 and selnum - 1 = 1, which gives both ends
    // of the bond.
    const int a1 = mol.selected.AtomsFrom0(0), a2 = mol.selected.AtomsFrom0(mol.selected.selnum - 1);
    // The command is a toggle: a negative index means that the two atoms have no bond yet, so one
    // is added; otherwise the bond found is removed. Both ways end in the same undo step name.
    const int b = mol.FindBond(a1, a2);
    if (b < 0) {
        mol.AddBond(a1, a2, 0);
        Status(core, "Hint: to alter the type of a bond (e.g. to make it dotted), double-click on it.");
    } else {
        mol.RemoveBond(b);
    }
    mol.AtomsChanged(false, "Add/remove bond");
}

void CopyFragmentActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    TMolecule& mol = core.Doc.Molecule;
    if (mol.selected.selnum == 0) {
        Refuse(NeedOneAtomText);
        return;
    }
    // The fragment is an object of its own, owned here; it ends with this function, after the
    // clipboard has been written.
    std::unique_ptr<TFragment> f = mol.GetFragmentFromSelected();
    f->CopyToClipboard();
    Status(core, "Fragment " + f->GetFragmentName() + " copied into clipboard");
}

void InsertFragmentActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    // This fragment only proves that the clipboard holds one and supplies the name for the hint.
    // It is dropped on return; the click reads the clipboard again.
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
    TMolecule& mol = core.Doc.Molecule;
    if (!EditState.FPastingFragment) return;
    TFragment f;
    // Read afresh, so the fragment inserted is the one the clipboard holds at the click, which
    // need not be the one named in the hint.
    const bool read = editcmd_detail::ReadClipboardFragment(f);
    // Disarmed before the result is looked at: a failed read ends the paste too, and a further
    // click returns at the test above.
    EditState.FPastingFragment = false;
    if (!read) {
        Refuse(NoFragmentInClipboardText);
        return;
    }
    // Taken before the insertion. The view is refitted only when the paste itself pushed atoms out
    // of a picture that held them all; where atoms were already outside, the view keeps its place.
    const bool wereallinside = !HasAtomsOutOfImage(pic, mol);
    mol.AddFragmentToAtomOrScreen(f, atomnum, PosForAtomAddition(pic, mol, vx, vy));
    Status(core, "Added " + f.GetFragmentName() + " fragment");
    mol.AtomsChanged(true, "Paste fragment");
    if (wereallinside && mol.AtomsCount > 0 && HasAtomsOutOfImage(pic, mol)) FitViewToMolecule(pic, mol);
    // As after inserting a fragment: the camera turns about the middle of all atoms.
    pic.RotationPoint = mol.MidOfAll();
}

bool CancelFragmentPasting(TMainWindowCore& core) {
    if (!EditState.FPastingFragment) return false;
    EditState.FPastingFragment = false;
    // The empty text takes away the hint that arming the paste put into the status line.
    editcmd_detail::Status(core, "");
    return true;
}

void RememberFragmentActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    if (core.Doc.Molecule.selected.selnum == 0) {
        Refuse(NeedOneAtomText);
        return;
    }
    TFragmentData data;
    if (!GetSelectedFragment(core.Doc.Molecule, data)) return;
    // The question carries a pointer to the local data, which ends with this function, so whoever
    // answers must be finished with it before Ask returns.
    core.Ask(TFragmentToLibraryQuestion{&data});
}

void DelActionExecute(TMainWindowCore& core) {
    TPicture& pic = core.Picture;
    TScene& scene = core.Scene;
    using namespace editcmd_detail;
    TMolecule& mol = core.Doc.Molecule;
    // A figure picked in the picture goes before the selected atoms: when there is one, only it is
    // dealt with and the selected atoms stay.
    if (pic.SelectedObject) {
        TPutingFigure* obj = pic.SelectedObject;
        // A figure in the scene's own list is removed by its index. For one that is not found
        // there, the molecule's data is changed instead: the caption of an atom or bond, or an
        // entry of the two lists of varies.
        const int n = FindObject(scene, obj);
        if (n >= 0) {
            RemoveObject(pic, scene, n);
        } else {
            if (auto* lab = dynamic_cast<TFigureLabel*>(obj)) {
                const TMoleculeFigures& figures = MoleculeFigures(scene);
                // The label knows only the figure it belongs to, so its atom is found by comparing
                // that pointer with the sphere of each atom; the bonds are matched through their
                // cylinders in the same way.
                for (int i = 0; i < mol.AtomsCount; ++i)
                    if (TSphere* s = figures.AtomSphere(mol, i); s && static_cast<T3dfigure*>(s) == lab->ffigure)
                        mol.atoms[i]->caption.ftext.clear();
                for (int i = 0; i < mol.BondsCount; ++i)
                    if (TCylinder* c = figures.BondCylinder(mol, i); c && static_cast<T3dfigure*>(c) == lab->ffigure)
                        mol.bonds[i]->caption.SetText({});
            }
            // Each list has its own numbering, so the figure is looked up again for the second
            // list instead of reusing the first index.
            int v = mol.ShownVaries.FindVariFromFigure(obj);
            if (v >= 0) mol.ShownVaries.Delete(v);
            v = mol.InstantVaries.FindVariFromFigure(obj);
            if (v >= 0) mol.InstantVaries.Delete(v);
        }
        // Cleared whichever branch ran, because the figure may be gone by now and the pointer must
        // not outlive it.
        pic.SelectedObject = nullptr;
    } else {
        // Noted before the removal, since the selection's count may differ after it.
        const bool hadselection = mol.selected.selnum > 0;
        mol.RemoveSelectedAtoms();
        if (hadselection) Status(core, "");
    }
    mol.AtomsChanged(true, "Delete");
}

void RemoveBondsInvolvingSelectedAtoms(TMainWindowCore& core) {
    using namespace editcmd_detail;
    TMolecule& mol = core.Doc.Molecule;
    if (mol.selected.selnum > 0) {
        // One flag per atom makes the test of a bond two lookups instead of two searches through
        // the selection. The range check below keeps an index outside the molecule from writing
        // past the end.
        std::vector<char> sel(static_cast<size_t>(mol.AtomsCount), 0);
        for (int a : mol.selected.GetAsIntArray())
            if (a >= 0 && a < mol.AtomsCount) sel[static_cast<size_t>(a)] = 1;
        int i = 0;
        // The index advances only past a bond that stays. With bonds 0-1, 1-2, 2-3 and atom 1
        // selected, i remains 0 while the first two go, then becomes 1 once 2-3 is kept, and the
        // loop ends.
        while (i < mol.BondsCount) {
            if (sel[static_cast<size_t>(mol.bonds[i]->Atom1)] || sel[static_cast<size_t>(mol.bonds[i]->Atom2)])
                mol.RemoveBond(i); // the next bond moved into place i
            else
                ++i;
        }
    }
    mol.AtomsChanged(false, "Remove bonds");
}

void ClearBondsCommand(TMainWindowCore& core) {
    core.Doc.Molecule.ClearBonds();
    core.Doc.Molecule.RecordStep("Clear bonds");
}

void RebondCommand(TMainWindowCore& core) {
    using namespace editcmd_detail;
    TMolecule& mol = core.Doc.Molecule;
    // CountBonds has to run with CalculateBonds on, whatever the setting is. The setting outlives
    // this command, so the old value is put back on the normal path and, before the exception goes
    // on, on the failing one.
    const bool saved = PossibleBondsData.CalculateBonds;
    PossibleBondsData.CalculateBonds = true;
    try {
        mol.CountBonds(true);
    } catch (...) {
        PossibleBondsData.CalculateBonds = saved;
        throw;
    }
    PossibleBondsData.CalculateBonds = saved;
    mol.AtomsChanged(false, "Rebond");
    Status(core, "Bonds recounted");
}

void CleanCommand(TMainWindowCore& core, TCleanKind kind) {
    using namespace editcmd_detail;
    TMolecule& mol = core.Doc.Molecule;
    std::string name;
    switch (kind) {
    case TCleanKind::Lengths:
        mol.SetStandardLengths();
        name = "Clean (set standard bond lengths)";
        break;
    case TCleanKind::Angles:
        mol.SetStandardAngles();
        name = "Clean (set standard angles)";
        break;
    case TCleanKind::All:
        mol.SetLengthsAndAngles();
        name = "Clean (set standard bond lengths/angles)";
        break;
    }
    EditState.FVariesAreTmp = true;
    // The clean-up moved atoms, so the shown coordinates are renewed and the rotation point is set
    // to the centre as it is now; otherwise the camera would go on turning about the former one.
    UpdateShownKoordinates(core.Picture, core.Doc.Molecule, SurfaceCentre(core.Scene));
    core.Picture.RotationPoint = ShownCentre(core.Scene, mol);
    mol.AtomsChanged(false, name);
}

void CutOverlappingAtomsCommand(TMainWindowCore& core, double defaultdistance) {
    using namespace editcmd_detail;
    TMolecule& mol = core.Doc.Molecule;
    if (mol.AtomsCount == 0) return;
    // The answer comes back inside the question, which is why it is a named variable whose text is
    // read after Ask. A false result leaves the molecule untouched.
    TMainWindowQuestion q = TInputQuestion{"Minimum allowed distance between atoms, Angs:", FloatToStr(defaultdistance)};
    if (!core.Ask(q)) return;
    const double d = StrToFloat(std::get<TInputQuestion>(q).Text);
    // The number removed is the difference of the atom counts: 12 before and 9 after report 3. The
    // boxes below give the outcome, not a refusal.
    const int before = mol.AtomsCount;
    mol.CutOverlappingAtoms(d, false);
    const int removed = before - mol.AtomsCount;
    if (removed == 0)
        Refuse("No overlapping atoms found in this structure.");
    else if (removed == 1)
        Refuse("1 overlapping atom has been found and removed in this structure.");
    else
        Refuse(IntToStr(removed) + " overlapping atoms have been found and removed in this structure.");
}

void InsertDummyAtomIntoCenter(TMainWindowCore& core) {
    using namespace editcmd_detail;
    TMolecule& mol = core.Doc.Molecule;
    if (mol.selected.selnum == 0) {
        Refuse(NeedOneAtomText);
        return;
    }
    // Type 0 makes it a dummy atom. The midpoint is worked out before AddAtom runs, so the new
    // atom has no part in it.
    mol.AddAtom(mol.MidOfSelected(), 0);
    mol.AtomsChanged(true, "Add atom");
}

void ExpandSelectedActionExecute(TMainWindowCore& core) {
    core.Doc.Molecule.ExpandSelectionSimple();
    editcmd_detail::SelectionChanged(core);
}

void SelectAllCommand(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    mol.selected.AddSelectedCheckAlready(mol.GetAllAtomsArray());
    editcmd_detail::SelectionChanged(core);
}

void DeselectAllCommand(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    mol.selected.DeselectAll();
    mol.UpdateAtomsSelectionProps(true);
}

void ExpandSelectionFullyCommand(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    std::vector<int> all;
    // Two selected atoms of one bonded group yield the same group twice; seen lets each atom into
    // the list once. In a chain 0-1-2 with 0 and 2 selected, the list is 0, 1, 2 without repeats.
    std::vector<char> seen(static_cast<size_t>(mol.AtomsCount), 0);
    for (int a : mol.selected.GetAsIntArray()) {
        std::vector<int> group = mol.AllBondedAtoms(a, false);
        // Makes sure that the starting atom is in its own group, so that an atom without bonds
        // does not drop out of the selection.
        if (std::find(group.begin(), group.end(), a) == group.end()) group.insert(group.begin(), a);
        for (int g : group)
            if (g >= 0 && g < mol.AtomsCount && !seen[static_cast<size_t>(g)]) {
                seen[static_cast<size_t>(g)] = 1;
                all.push_back(g);
            }
    }
    // The merged list already contains the old selection, so the count goes back to zero and the
    // list is added whole. As it has no duplicates, the plain AddSelected is enough.
    mol.selected.selnum = 0;
    mol.selected.AddSelected(all);
    editcmd_detail::SelectionChanged(core);
}

void SelectAtomsOfType(TMainWindowCore& core, int atomtype) {
    TMolecule& mol = core.Doc.Molecule;
    std::vector<int> list;
    for (int i = 0; i < mol.AtomsCount; ++i)
        if (mol.atoms[i]->typ == atomtype) list.push_back(i);
    // The matches join the present selection; unlike ExpandSelectionFullyCommand, nothing is
    // deselected first.
    mol.selected.AddSelectedCheckAlready(list);
    editcmd_detail::SelectionChanged(core);
}

void UndoActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    TMolecule& mol = core.Doc.Molecule;
    // Cleared before the attempt, so that no earlier message stays when there is nothing to undo.
    Status(core, "");
    if (!mol.CurMolState.MolLog.GoToPrevCoord()) return;
    // FCurCoord has already moved back, so the name of the undone change stands one entry further
    // on: going from entry 3 to entry 2 shows the name of entry 3.
    Status(core, "Modification undone: " + mol.CurMolState.MolLog.ModificationName(mol.CurMolState.MolLog.FCurCoord + 1));
    mol.CurMolState.MolLog.ApplyCurCoord(mol);
    // NoteChange makes the views follow without a step name; AtomsChanged would record the undo
    // itself as a new step.
    mol.NoteChange({.Formula = true, .History = true});
}

void RedoActionExecute(TMainWindowCore& core) {
    using namespace editcmd_detail;
    TMolecule& mol = core.Doc.Molecule;
    Status(core, "");
    if (!mol.CurMolState.MolLog.GoToNextCoord()) return;
    // Here FCurCoord has moved forward onto the redone change, so its name is read without the
    // offset that undo needs.
    Status(core, "Modification redone: " + mol.CurMolState.MolLog.ModificationName(mol.CurMolState.MolLog.FCurCoord));
    mol.CurMolState.MolLog.ApplyCurCoord(mol);
    mol.NoteChange({.Formula = true, .History = true});
}

void ShowVariButtonClick(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    if (!mol.hascurvari) return;
    const TVariInfo vari = VariInfo(mol.curvari);
    // Asked before AddRemoveVari flips the entry, because the step's name depends on the state
    // before the change.
    const bool shown = mol.ShownVaries.VariNum(vari) >= 0;
    mol.ShownVaries.AddRemoveVari(vari);
    mol.RecordStep((shown ? "Hide parameter " : "Show parameter ") + VariName(mol.curvari, false));
}
