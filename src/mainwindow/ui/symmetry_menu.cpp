#include "mainwindow/ui/symmetry_menu.h"
#include "mainwindow/atom_order.h"

#include <QAction>
#include <functional>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>

#include "charts/ui/chart_dialogs.h"
#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "results/options.h"
#include "mainwindow/running_copies.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/results_dock.h"
#include "mainwindow/ui/running_copies_sockets.h"
#include "molecule/superposition_rmsd.h"
#include "molecule/undo_history.h"
#include "molecule/current_molecule.h"
#include "molecule/structures_combiner.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/ui/structures_combiner_form.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "render/camera_lighting.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "tools/ui/structures_comparer_window.h"
#include "tools/ui/orientation_choice_form.h"
#include "molecule/mol_data.h"
#include "scene/molecule_view.h"
#include "scene/molecule_display.h"

namespace symmetrycmds_detail {

// Cleared with the menu that holds them.
QPointer<QAction> StandardModeItem;
QPointer<QAction> IronManItem;

void Say(const std::string& text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information); }

// The one other running copy, or empty after the message that says why not.
std::string PeerCheck(bool merging) {
    std::vector<std::string> peers = GetOtherQVHandles(RunningCopies());
    if (peers.empty()) {
        Say(std::string("Only one copy of Quorvanta is currently active. You must launch 2 Quorvanta applications (at "
                        "one computer) to ") +
            (merging ? "merge the structures in them." : "compare the structures in them."));
        return {};
    }
    if (peers.size() > 1) {
        Say(std::to_string(peers.size() + 1) +
            " copies of Quorvanta are currently active. For using this utility only 2 copies of the program must be "
            "launched.");
        return {};
    }
    return peers[0];
}

// Runs a command; a failure it raises is shown as the application's handler would.
void Guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

} // namespace symmetrycmds_detail

void UpdatePointGroupsSearchMode() {
    using namespace symmetrycmds_detail;
    if (StandardModeItem && StandardModeItem->isChecked()) GroupsListForm().FSearchMode() = smstan;
    else if (IronManItem && IronManItem->isChecked()) GroupsListForm().FSearchMode() = smironman;
}

TComparer& MainComparer() {
    static TComparer comparer;
    return comparer;
}

void ApplyGroup(TMolecule& mol, TPicture& pic, TScene& scene, int tag) {
    using namespace symmetrycmds_detail;
    if (mol.AtomsCount == 0 || qv::RefuseWhileBusy()) return;
    UpdatePointGroupsSearchMode();
    const std::string name = tag == -1 ? "Auto" : AllPointGroups[tag];
    TPointGroup group;
    TNumsGroup nums;
    TTranslation translation;
    if (!GroupsListForm().ShowGroupsListForNums(mol, pic, scene, name, false, group, nums, translation)) return;
    std::unique_ptr<TMolData> moldata = mol.GetCurMolData();
    moldata->MoveRotateCoords(translation);
    moldata->ApplyPointGroup(group, nums);
    mol.ApplyMolData(*moldata);
    pic.RotationPoint = mol.MidOfAll();
    UpdateShownKoordinates(pic, mol);
    mol.CurMolState.FLastAppliedPointGroup = true;
    mol.CurMolState.FLastPointGroupName = group.FName;
    // One snapshot of the symmetrised molecule, so that Undo returns to the molecule as it was.
    mol.AtomsChanged(false, "Set point group");
}

void GetRMSDByStructComparer(TMolecule& mol) {
    using namespace symmetrycmds_detail;
    if (mol.AtomsCount == 0) return;
    const std::string peer = PeerCheck(false);
    if (peer.empty()) return;
    std::unique_ptr<TMolData> other = GetStructureInQVWindow(RunningCopies(), peer);
    if (!other) return;
    if (other->FAtomsCount == 0) return Say("No structure found in other Quorvanta window");
    TComparer& c = MainComparer();
    c.Clear();
    c.AddStructure(*mol.GetCurMolData());
    c.AddStructure(*other);
    if (c.FStructures[0].FAtomsCount != c.FStructures[1].FAtomsCount)
        return Say("The number of atoms in compared structures must be equal.");
    ShowCompStructForm().CompareStructures(c);
}

void UpdateAtSeqFromOtherStruct(TMainWindowCore& core) {
    using namespace symmetrycmds_detail;
    if (core.Doc.Molecule.AtomsCount == 0 || qv::RefuseWhileBusy()) return;
    const std::string peer = PeerCheck(false);
    if (peer.empty()) return;
    std::unique_ptr<TMolData> other = GetStructureInQVWindow(RunningCopies(), peer);
    if (!other) return;
    UpdateAtSeqFromOtherMol(core, *other);
}

void ShowTogetherTwoStructures(TMolecule& mol, TPicture& pic, TScene& scene, TMainForm* form) {
    using namespace symmetrycmds_detail;
    if (mol.AtomsCount == 0 || qv::RefuseWhileBusy()) return;
    const std::string peer = PeerCheck(false);
    if (peer.empty()) return;
    std::unique_ptr<TMolData> other = GetStructureInQVWindow(RunningCopies(), peer);
    if (!other) return;
    if (other->FAtomsCount == 0) return Say("No structure found in other Quorvanta window");
    other->CountBonds(false, true, false);
    std::unique_ptr<TMolData> mine = mol.GetCurMolData();
    TMultyComparer mc;
    mc.AddStructure(*mine);
    mc.AddStructure(*other);
    if (!mc.AllStructuresAreEqual()) return Say("The numbers of atoms and atom types in both structures must be equal.");
    const std::vector<int> sel = mol.selected.GetAsIntArray();
    if (sel.empty())
        return Say("At least one atom must be selected in this window (selecting several atoms is better, the program "
                   "will try to rotate the structures to maximally superpose the selected atoms in them). Note that "
                   "the numbers of atoms, atom types and atomic sequences in both structures must be equal. It is not "
                   "necessary to select the atoms in the second window as the atoms selected in this one will be "
                   "combined with atoms with same numbers in the second one.");
    mc.SetSelectedAtoms(sel);
    mc.MergeStructures();
    const int n = mine->FAtomsCount;
    TMolData both = mc.FStructures[0];
    const TMolData& second = mc.FStructures[1];
    both.ClearBonds();
    for (int i = 0; i < n; ++i) both.AddAtom(second.FAtoms[i].AtomType, second.FAtoms[i].Pos);
    for (int b = 0; b < mine->BondsCount(); ++b)
        both.AddBondCheck(mine->FBonds[b].bondtype, mine->FBonds[b].atom1, mine->FBonds[b].atom2, false);
    for (int b = 0; b < other->BondsCount(); ++b)
        both.AddBondCheck(other->FBonds[b].bondtype, other->FBonds[b].atom1 + n, other->FBonds[b].atom2 + n, false);
    if (form) form->Core.ClearAll();
    mol.ApplyMolData(both);
    const int kind = Options.MergeStructuresVisualizationType;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        TAtom& a = *mol.atoms[i];
        const bool secondhalf = i >= mol.AtomsCount / 2;
        TAtomTypeInfo style;
        style.Assign(GetSourceStyle(pic, a));
        if (kind == 4) {
            style.FWithEllipse = true;
            a.caption.ftext = secondhalf ? '2' : '1';
        } else if (kind == 5) {
            // "Numbers": every atom shows its number within its own structure.
            a.caption.ftext = std::to_string(i % n + 1);
            continue;
        } else if (!secondhalf || kind < 1 || kind > 3) {
            continue;
        } else if (kind == 1) {
            style.Surf = InvertAlterSurface1(style.Surf);
        } else if (kind == 2) {
            style.Surf = InvertAlterSurface2(style.Surf);
        } else {
            style.Surf.transparent = !style.Surf.transparent;
        }
        a.SetNewStyle(style);
        a.StyleChanged();
    }
    for (int s : sel) {
        mol.AddSelected(s, true, false);
        mol.AddSelected(s + n, true, false);
    }
}

void MergeTwoStructuresBySelectedSubunits(TMolecule& mol, TPicture& pic, TScene& scene) {
    using namespace symmetrycmds_detail;
    if (mol.AtomsCount == 0 || qv::RefuseWhileBusy()) return;
    const std::string peer = PeerCheck(true);
    if (peer.empty()) return;
    std::unique_ptr<TMolData> other;
    std::vector<int> othersel;
    if (!GetStructureAndSelAtomsInQVWindow(RunningCopies(), peer, other, othersel)) return;
    if (other->FAtomsCount == 0) return Say("No structure found in other Quorvanta window");
    other->CountBonds(true, true, false);
    std::unique_ptr<TMolData> mine = mol.GetCurMolData();
    const std::vector<int> sel = mol.selected.GetAsIntArray();
    if (sel.empty()) return Say("For using this utility, several atoms must be selected in each window.");
    TMolData suba = mine->GetSubUnitByAtomsArray(sel);
    TMolData subb = other->GetSubUnitByAtomsArray(othersel);
    if (sel.size() != othersel.size() || !suba.AtomsEqual(subb))
        return Say("For using this utility, equal groups of atoms must be selected in each window.");
    TTranslation t;
    double rmsd = 0;
    // The translation that carries the other subunit onto this one, applied to the whole structure.
    if (!subb.MergeWithOtherMolData(suba, t, rmsd)) return;
    TMolData b = *other;
    b.MoveRotateCoords(t);
    if (StructuresCombinerForm().Proceed(mol, *mine, b, sel, othersel))
        mol.AtomsChanged(true, "Merging the structures");
}

void MergeStructuresFromMultipleXYZ(TMolecule& mol, TPicture& pic, TScene& scene, TResultData& results, TMainForm* form) {
    using namespace symmetrycmds_detail;
    if (qv::RefuseWhileBusy()) return;
    if (results.fjobscount == 0) return Say("A file with multiple structures must be opened.");
    std::vector<std::unique_ptr<TMolData>> mols;
    std::vector<TStepGeometry*> geoms;
    if (results.fjobscount == 1) {
        TJobData* j = results.Job(0);
        for (int i = 0; i < j->GeometriesCount(); ++i) geoms.push_back(j->Step(i));
    } else {
        for (int q = 0; q < results.fjobscount; ++q)
            if (TStepGeometry* g = results.Job(q)->GetMainGeometry()) geoms.push_back(g);
    }
    if (geoms.size() < 2) return Say("A file with multiple structures must be opened.");
    TMultyComparer mc;
    for (TStepGeometry* g : geoms) {
        std::unique_ptr<TMolData> m(g->GetMolData_WithoutBonds());
        mc.AddStructure(*m);
    }
    if (!mc.AllStructuresAreEqual())
        return Say("The number of atoms and atom types in all structures must be equal.");
    const std::vector<int> sel = mol.selected.GetAsIntArray();
    if (sel.empty())
        return Say("At least one atom must be selected (selecting several atoms is better, the program will try to "
                   "rotate the structures to maximally superpose these atoms in them).");
    mc.SetSelectedAtoms(sel);
    mc.MergeStructures();
    TMolData all;
    for (const TMolData& m : mc.FStructures) all.AddMolData(m);
    all.ClearBonds();
    const int n = mc.FStructures[0].FAtomsCount;
    TJobData* job = results.AddSimpleGeomJob(all, "Merged structure", false, false);
    if (!job) return;
    // Every copy gets the bonds of its own structure.
    TStepGeometry& main = *job->GetMainGeometry();
    for (std::size_t k = 0; k < geoms.size(); ++k)
        for (int b = 0; b < geoms[k]->BondsCount(); ++b) {
            TBondRec r = geoms[k]->FBonds[b];
            r.atom1 += int(k) * n;
            r.atom2 += int(k) * n;
            main.FBonds.push_back(r);
        }
    main.DublicateBriefBonds();
    if (form && form->ResultsDock()) form->ResultsDock()->ShowResults(results.fjobscount - 1);
}

void BuildPointGroupMenu(TMainForm* form, QMenu* edit) {
    using namespace symmetrycmds_detail;
    QMenu* m = edit->addMenu("Set point group...");
    m->setObjectName("Setpointgroup1");
    auto item = [form](QMenu* into, const QString& caption, int tag) {
        QAction* a = into->addAction(caption);
        a->setData(tag);
        QObject::connect(a, &QAction::triggered, form,
                         [form, tag] {
                             symmetrycmds_detail::Guarded(
                                 [form, tag] { ApplyGroup(form->Core.Doc.Molecule, form->Core.Picture, form->Core.Scene, tag); });
                         });
    };
    item(m, "Ci", 0);
    item(m, "Cs", 1);
    QMenu* cn = m->addMenu("Cn");
    for (int n = 2; n <= 16; ++n) item(cn, QStringLiteral("C%1").arg(n), n);
    QMenu* s2n = m->addMenu("S2n");
    item(s2n, "S2 (or Ci)", 17);
    for (int i = 0; i < 7; ++i) item(s2n, QStringLiteral("S%1").arg(4 + 2 * i), 18 + i);
    struct Family {
        const char* menu;
        const char* suffix;
        const char* letter;
        int first, last, tag;
    };
    for (const Family& f : {Family{"Cnv", "v", "C", 2, 16, 25}, Family{"Cnh", "h", "C", 2, 16, 40},
                            Family{"Dn", "", "D", 2, 16, 55}, Family{"Dnd", "d", "D", 2, 8, 70},
                            Family{"Dnh", "h", "D", 2, 16, 77}}) {
        QMenu* sub = m->addMenu(f.menu);
        for (int n = f.first; n <= f.last; ++n)
            item(sub, QStringLiteral("%1%2%3").arg(f.letter).arg(n).arg(f.suffix), f.tag + n - f.first);
    }
    int tag = 92;
    for (const char* n : {"T", "Td", "Th", "O", "Oh", "I", "Ih"}) item(m, n, tag++);
    item(m, "Auto", -1);
    QMenu* mode = m->addMenu("Group identification mode");
    auto* pair = new QActionGroup(m);
    StandardModeItem = mode->addAction("Standard mode");
    StandardModeItem->setObjectName("Randomrotationsfortestingmode1");
    IronManItem = mode->addAction("Iron man mode (very slow but reliable)");
    IronManItem->setObjectName("Ironmanmode1");
    for (QAction* a : {StandardModeItem, IronManItem}) {
        a->setCheckable(true);
        pair->addAction(a);
    }
    StandardModeItem->setChecked(true);
}

void BuildStructuresCombinerMenu(TMainForm* form, QMenu* tools) {
    TMolecule& mol = form->Core.Doc.Molecule;
    InstallRunningCopies(mol);
    TPicture& pic = form->Core.Picture;
    TScene& scene = form->Core.Scene;
    QMenu* m = tools->addMenu("Structures combiner");
    m->setObjectName("Structurescomparer1");
    auto add = [form, m](const char* name, const QString& caption, std::function<void()> fn) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, form, [fn] { symmetrycmds_detail::Guarded(fn); });
        return a;
    };
    add("GetRMSDByStructComparerMenu", "Get RMSD of two structures from two Quorvanta windows",
        [&mol] { GetRMSDByStructComparer(mol); });
    add("UpdateAtSeqFromOtherStructMenu",
        "Update atomic sequence for best match with the structure from another Quorvanta window",
        [form] { UpdateAtSeqFromOtherStruct(form->Core); });
    add("ShowTogetherTwoStructuresMenu", "Show together two structures from two Quorvanta windows",
        [form, &mol, &pic, &scene] { ShowTogetherTwoStructures(mol, pic, scene, form); });
    add("MergetwostructuresfromtwoQuorvantawindowsbyselectedsubunits1",
        "Merge two structures from two Quorvanta windows by selected subunits",
        [&mol, &pic, &scene] { MergeTwoStructuresBySelectedSubunits(mol, pic, scene); });
    add("ComparestructuresfrommultipleXYZfile1", "Merge structures from XYZ file with multiple structures",
        [form, &mol, &pic, &scene] { MergeStructuresFromMultipleXYZ(mol, pic, scene, form->Core.Doc.Results, form); });
    QAction* copy = add("CopyCurStructWithSelToClipboardItem", "Copy current structure to Clipboard",
                        [form] { CopyCurStructWithSelToClipboard(form->Core.Doc.Molecule); });
    QObject::connect(m, &QMenu::aboutToShow, m, [copy] { copy->setEnabled(false); });
}
