/*
 * Moves the explorer from one result node to another: the focused payload becomes the selection,
 * opens its panel, puts its geometry on the shared molecule and publishes its description and
 * source range in the tree's views. Control runs from GotFocus through the base class, which sets
 * the selection, to ApplyGeom, which shows the structure and records an undo step, and then to the
 * displays that draw on that structure. LostFocus closes the panel and takes back what was drawn,
 * while several tick boxes keep their state so that the next node can redraw the same display. The
 * nodes work through one tree object holding molecule, picture, scene, panels and menus, so an
 * outgoing node has to lose the focus before the next one gets it. While the tree's FKeepStructure
 * flag is set, the ApplyGeom methods leave the structure on the molecule alone.
 */
#include "explorer/results_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "explorer/results_animation.h"
#include "foundation/number_format.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/graph_points.h"
#include "results/kced_analyser.h"
#include "results/main_geometry.h"
#include "results/missing_structure.h"
#include "results/pdb_residues.h"
#include "results/result_data.h"
#include "scene/isosurface_figures.h"
#include "render/camera_lighting.h"
#include "scene/molecule_view.h"
#include "scene/scene.h"

namespace withresultdataimpl {
constexpr const char* ApplyGeometryUndoName = "Apply geometry from file";
// Makes owned strings of the list's lines, so the views do not depend on the list's storage
// afterwards. An empty list gives an empty vector.
std::vector<std::string> ListLines(const TParserList& list) {
    std::vector<std::string> r;
    r.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) r.emplace_back(list.LineView(i));
    return r;
}
// A name that is not in the menu is skipped silently, so renaming an item where the menu is built
// leaves its enabled state unmanaged here.
void SetEnabled(TMenuItemState& root, const char* name, bool enabled) {
    if (TMenuItemState* m = root.Find(name)) m->Enabled = enabled;
}
// The atoms of a KCED fit are told apart by their numbers.
bool AtomsShownByNumber(const TJobData& job) {
    // A job without a used object gives false, since dynamic_cast of a null pointer is null.
    return dynamic_cast<const TKCEDAnalizer*>(job.FUsedObject.get()) != nullptr;
}
} // namespace withresultdataimpl

// Counts the ancestors: a root gives 0, a child of a root 1, a grandchild 2.
int TTreeNode::Level() const {
    int n = 0;
    for (const TTreeNode* p = Parent; p; p = p->Parent) ++n;
    return n;
}

// ---- payloads -------------------------------------------------------------

TNodeData::TNodeData(TResultDataTree& tree, TTreeNode* node) : fnode(node), ftree(&tree) {
    // Links node and payload in both directions. A node carries one payload pointer, so a second
    // payload built on the same node would replace the first one there.
    if (node) node->Data = this;
}

// The job is looked up by number at each call and no pointer is kept, so callers have to test the
// result. It is null without data and for a number outside 0..fjobscount-1; with 3 jobs, -1 and 3
// both give null.
TJobData* TNodeData::Job() const {
    TResultData* d = ftree->Data();
    if (!d || fjobnum < 0 || fjobnum >= d->fjobscount) return nullptr;
    return d->Job(fjobnum);
}

void TResultDataTree::SetSelectedNode(TNodeData* node) {
    selectednode = node;
    // The data's selected job follows the node, and -1 stands for no selection. Setting
    // selectednode directly would let the two drift apart.
    if (fdata) fdata->SelectedJob = node ? node->fjobnum : -1;
}

// The derived GotFocus methods call this first, so the tree already names this node when their
// handlers run. The tree view's selection is set silently because the change handler would
// otherwise start another change of focus.
void TNodeData::GotFocus() {
    ftree->SetSelectedNode(this);
    ftree->SelectSilently(fnode);
}

void TNodeData::RecordAppliedGeometry() {
    // Call it once the geometry is on the molecule. The node record passed along is what lets Undo
    // and Redo find the node that the structure was shown from.
    ftree->Molecule.AtomsChanged(true, withresultdataimpl::ApplyGeometryUndoName, ftree->NodeRecord(*this));
}

// ---- the file node ----------------------------------------------------------

void TResultNodeData::ApplyGeom() {
    TResultData* d = ftree->Data();
    // With FKeepStructure set, the molecule already holds the structure of an undo snapshot;
    // applying a geometry would overwrite it and add a new undo step.
    if (!d || d->fjobscount == 0 || ftree->FKeepStructure) return;
    // The file node stands for its last job: with 3 jobs, the main geometry of job 2 is shown.
    TJobData* job = d->Job(d->fjobscount - 1);
    ftree->ShowView(job->ApplyMainGeometry(ftree->Molecule, ftree->CurOrient()));
    ftree->Cryst.WrapShownCellContent(job->GetMainGeometry());
    RecordAppliedGeometry();
}

void TResultNodeData::GotFocus() {
    TNodeData::GotFocus();
    ftree->Panels.ResultDataPanel = true;
    withresultdataimpl::SetEnabled(ftree->ResultDataPopup, "BOMDgraph2", ftree->Data()->HasBOMDResDataJobs());
    // The file node has no source range of its own, so the range and marks left by the node before
    // it are cleared.
    ftree->Views.SourceBeg = ftree->Views.SourceLast = 0;
    ftree->Views.SourceRefs = nullptr;
    ApplyGeom();
    ftree->NodeShown();
}

void TResultNodeData::LostFocus() { ftree->Panels.ResultDataPanel = false; }

// ---- job nodes ----------------------------------------------------------------

void TJobNodeData::ApplyGeom() {
    TJobData* job = Job();
    if (!job || ftree->FKeepStructure) return;
    ftree->ShowView(job->ApplyMainGeometry(ftree->Molecule, ftree->CurOrient()));
    // The wrap works on the shown structure, so it follows the geometry. The undo step is recorded
    // after both and so covers the wrapped positions too.
    ftree->Cryst.WrapShownCellContent(job->GetMainGeometry());
    RecordAppliedGeometry();
}

void TJobNodeData::GotFocus() {
    TMolecule& mol = ftree->Molecule;
    using withresultdataimpl::SetEnabled;
    TNodeData::GotFocus();
    TJobData* job = Job();
    if (job) {
        ftree->Views.CurFile = job->FFileName.value_or("");
        ftree->Views.SourceBeg = job->SourceSpan().Beg;
        ftree->Views.SourceLast = job->SourceSpan().Last;
        // This points into the job and is not a copy, so it has to be replaced before the job is
        // destroyed.
        ftree->Views.SourceRefs = &job->fSourceLines;
        ftree->Views.Description = withresultdataimpl::ListLines(job->fdescription);
    }
    ApplyGeom();
    ftree->Panels.JobPanel = true;
    // Without a job the panel still opens and the views are told, but the buttons and menu items
    // below, which are all derived from the job, keep their state.
    if (!job) {
        ftree->NodeShown();
        return;
    }
    ftree->JobCtl.ShowSpectrumButton.Visible = job->JobHasFreq();
    // The button is switched on here but not off; LostFocus hides it again before another job node
    // is focused.
    if (job->JobTypeHasScan()) ftree->JobCtl.ViewScanGraphButton.Visible = true;
    TMenuItemState& m = ftree->JobToolsPopup;
    const bool scan = job->JobTypeHasScan();
    SetEnabled(m, "Savescananimation1", scan);
    SetEnabled(m, "SavescanstepsasmultipleXYZfile1", scan);
    // The first scanned parameter decides: the item needs a scan, a non-empty parameter list and a
    // variable known for entry 0. The empty() test has to come before the access to that entry.
    SetEnabled(m, "Showscannedparameteronimage1",
               scan && !job->FScanParams.FParams.empty() && job->FScanParams.FParams[0].Vari.has_value());
    SetEnabled(m, "Showinternalparametersusedinoptimization1", job->FOptParams.has_value());
    SetEnabled(m, "Clearallbondsreadfromthefile1", job->JobHasExtractedBonds());
    SetEnabled(m, "SearchFreqsItem", job->FrequenciesCount() > 0);
    SetEnabled(m, "ComputeenthropyandGibbsenergywithoutlowfrequencies1", job->JobHasFreq());
    SetEnabled(m, "FrequenciescalculatorItem", job->FHessian != nullptr);
    if (ftree->RemoveTrRotOption) m.Find("PerfTrRotModesElimCheck")->Checked = *ftree->RemoveTrRotOption;
    SetEnabled(m, "JobTrajAnalysisMenu", job->GeometriesCount() > 0);
    SetEnabled(m, "TrajGraphEnergyAction", TrajectoryHasEnergies(*job));
    ftree->JobCtl.JobToolsButton.Enabled = true;
    if (withresultdataimpl::AtomsShownByNumber(*job)) {
        // Each atom is labelled with its number.
        ftree->NotifyViews();
        for (int i = 0; i < mol.AtomsCount; ++i) mol.atoms[static_cast<size_t>(i)]->caption.ftext = std::to_string(i + 1);
    } else {
        ftree->NodeShown();
    }
}

void TJobNodeData::LostFocus() {
    ftree->Panels.JobPanel = false;
    ftree->JobCtl.ShowSpectrumButton.Visible = false;
    ftree->JobCtl.ViewScanGraphButton.Visible = false;
}

// ---- geometry and step nodes ------------------------------------------------------

TMainNodeData::TMainNodeData(TResultDataTree& tree, TTreeNode* node, TStepGeometry* geom)
    : TNodeData(tree, node), FGeom(geom) {}

// FKeepStructure skips just the structure and its undo step here. Atom numbers and the surface
// mesh are still put on, because they are displays on top of whatever structure is shown.
void TMainNodeData::ApplyGeom() {
    TMolecule& mol = ftree->Molecule;
    TJobData* job = Job();
    if (!job || !FGeom) return;
    if (!ftree->FKeepStructure) {
        ApplyViewRequest(ftree->Picture, ftree->Molecule, job->ApplyGeometry(ftree->Molecule, FGeom, ftree->CurOrient()));
        ftree->Cryst.WrapShownCellContent(FGeom);
        RecordAppliedGeometry();
    }
    // Runs after the geometry so that the numbers land on the atoms now shown. They start at 1:
    // atoms[0] is labelled 1.
    if (const TMenuItemState* num = ftree->CrystToolsPopup.Find("Numberincell1"); num && num->Checked)
        for (int i = 0; i < mol.AtomsCount; ++i) {
            TAtom& a = *mol.atoms[static_cast<size_t>(i)];
            a.caption.ftext = std::to_string(i + 1);
            a.StyleChanged();
        }
    if (const auto mesh = FGeom->StlMesh()) ShowSurfaceMesh(ftree->Picture, ftree->Scene, *mesh);
}

void TMainNodeData::ShowCrystData(bool autoupdatekamera) { ftree->Cryst.ShowCrystData(*this, autoupdatekamera); }

// The tick boxes carry over from the geometry node before. ApplyGeom comes first because the
// displays draw on the molecule it sets up. Then each box is checked against what this geometry
// holds: a ticked box without data is unticked through its handler, and a ticked box with data is
// drawn again for this node.
void TMainNodeData::GotFocus() {
    TNodeData::GotFocus();
    TChargesPanelControls& c = ftree->Charges;
    if (FGeom) ftree->Views.Description = withresultdataimpl::ListLines(FGeom->Description);
    ftree->Panels.chargespanel = true;
    ApplyGeom();
    TJobData* job = Job();
    // A point whose structure the output does not hold shows nothing; the status line says why.
    if (job && FGeom && HoldsNoStructure(*job, *FGeom)) ftree->OpenWindow(TStatusTextRequest{NoStructureText(*FGeom)});
    if (job && FGeom) {
        // Vectors and the dipole.
        c.ShowGradCheck.Enabled = FGeom->HasGrad() && FGeom->HasOrient(job->FGradOrient) && !job->FCustomOrientSet;
        // The same panel serves forces and general vector sets; this flag of the gradients record
        // picks the wording.
        const bool asvects = FGeom->FGradients.NameGradsAsVects;
        c.ShowGradCheck.Caption = asvects ? "Show vectors" : "Show forces";
        c.GradValuesCheck.Caption = asvects ? "Label vect. values" : "Label force values";
        c.GradTypeCombo.Clear();
        // The list stops at MaxGrads even when GradsCount is larger. Each item carries its index
        // in GradNames.
        for (int i = 0; i < FGeom->FGradients.GradsCount && i < TGradientsRec::MaxGrads; ++i)
            c.GradTypeCombo.Add(FGeom->FGradients.GradNames[i], i);
        // The remembered vector set is kept when it still fits: with 3 entries, a CurGrad of 5
        // becomes 2. The count is tested first because std::clamp needs its lower bound not above
        // the upper one, and an empty list would give the bounds 0 and -1.
        c.GradTypeCombo.ItemIndex = c.GradTypeCombo.Count() > 0
                                        ? std::clamp(FGeom->FGradients.CurGrad, 0, c.GradTypeCombo.Count() - 1)
                                        : -1;
        c.ShowDipCheck.Enabled = FGeom->FHasDipole && !job->FCustomOrientSet;
        c.ShowPCMspheresButton.Enabled = FGeom->FHasSpheresData;
        c.PCMSpheresStyleButton.Enabled = FGeom->FHasSpheresData;
        // The box is cleared before the handler is called, so the handler sees the unticked state.
        // This also has to come before the two lines below that copy the tick to the dependent
        // controls.
        if (!c.ShowGradCheck.Enabled && c.ShowGradCheck.Checked) {
            c.ShowGradCheck.Checked = false;
            ftree->ShowGradientClick();
        }
        c.GradValuesCheck.Enabled = c.ShowGradCheck.Checked;
        c.GradTypeCombo.Enabled = c.ShowGradCheck.Checked;
        if (c.ShowGradCheck.Checked) ShowGradient(c.GradValuesCheck.Checked);
        if (c.ShowDipCheck.Enabled && c.ShowDipCheck.Checked) ShowDipole();
        // Atomic properties.
        c.ShowPropsCheck.Enabled = FGeom->PropsCount() > 0;
        // Same order as for the vectors: untick, then run the handler, and only then refill the
        // list for this geometry.
        if (!c.ShowPropsCheck.Enabled && c.ShowPropsCheck.Checked) {
            c.ShowPropsCheck.Checked = false;
            ftree->PropsComboClick();
        }
        c.PropsCombo.Clear();
        for (int i = 0; i < FGeom->PropsCount(); ++i)
            c.PropsCombo.Add(FGeom->FProps[static_cast<size_t>(i)].name, i);
        // The choice starts again at the first property on every focus, since an index from
        // another geometry's list need not mean the same property here. An empty list gives -1.
        c.PropsCombo.ItemIndex = c.PropsCombo.Count() > 0 ? 0 : -1;
        c.PropsCombo.Enabled = c.ShowPropsCheck.Checked;
        if (c.ShowPropsCheck.Checked && c.PropsCombo.HasItem()) ShowProps(c.PropsCombo.ItemIndex);
        // Bond properties.
        c.ShowBondPropsCheck.Enabled = FGeom->BondPropsCount() > 0;
        if (!c.ShowBondPropsCheck.Enabled && c.ShowBondPropsCheck.Checked) {
            c.ShowBondPropsCheck.Checked = false;
            ftree->BondPropsComboClick();
        }
        c.BondPropsCombo.Clear();
        for (int i = 0; i < FGeom->BondPropsCount(); ++i)
            c.BondPropsCombo.Add(FGeom->FBondProps[static_cast<size_t>(i)].name, i);
        c.BondPropsCombo.ItemIndex = c.BondPropsCombo.Count() > 0 ? 0 : -1;
        c.BondPropsCombo.Enabled = c.ShowBondPropsCheck.Checked;
        if (c.ShowBondPropsCheck.Checked && c.BondPropsCombo.HasItem()) ShowBondProps(c.BondPropsCombo.ItemIndex);
        // Orientations.
        c.OrientsCombo.Enabled = job->FHasOrients;
        // With orientations in the file the list comes from the geometry; otherwise a single
        // standard entry is offered and chosen, so the combo is not left empty.
        if (job->FHasOrients) {
            ftree->SetPossibleOrients(FGeom);
        } else {
            c.OrientsCombo.Clear();
            c.OrientsCombo.Add("Standard orientation", 0);
            c.OrientsCombo.ItemIndex = 0;
        }
        c.ShowSCFGraphButton.Enabled = FGeom->FHasSCFCycles;
        UpdateToolsMenu();
        c.CrystToolsButton.Enabled = FGeom->FHasCrystalData;
        // This branch relies on FHasCrystalData meaning that both FCrystalData and FAddCrystalData
        // are set; they are dereferenced without a further test. Code that sets the flag has to
        // fill both.
        if (FGeom->FHasCrystalData) {
            TMenuItemState& m = ftree->CrystToolsPopup;
            // Cells and duplication need lattice vectors. Crystal data with a count of 0 leaves
            // those items disabled, while "show all atoms" stays available.
            const bool lat = FGeom->FCrystalData->flatticevectscount > 0;
            for (const char* n : {"Showlatticevectors1", "Showcrystalcell1", "Showduplicated2cell1", "Showduplicated3cell1",
                                  "Showcustomsubcells1", "Showsubcellwithfloatingboundaries1"})
                withresultdataimpl::SetEnabled(m, n, lat);
            withresultdataimpl::SetEnabled(m, "Showuniqueatoms1", FGeom->FAddCrystalData->CIFUniqueatoms != nullptr);
            withresultdataimpl::SetEnabled(m, "Showallatoms1", true);
            withresultdataimpl::SetEnabled(m, "Usenormalizedcoordinatesforduplication1", lat);
            withresultdataimpl::SetEnabled(m, "Shownonnormalizedcoordinates1",
                                           FGeom->FAddCrystalData->CIFDuplicatedAtoms != nullptr);
            withresultdataimpl::SetEnabled(m, "Showstructuralparametersfromthefile1",
                                           FGeom->FAddCrystalData->HasStructParams);
            // The caption is rebuilt on every focus so that it quotes the distance threshold in
            // force; the number in the item's name is just part of its identifier.
            if (TMenuItemState* cut = m.Find("Increasethedistancecutoffsotherewillbenooverlappingatomscloserthen05A1")) {
                cut->Enabled = true;
                cut->Caption = "Increase the distance cutoff so there will be no overlapping atoms (closer than " +
                               FloatToStr(ftree->Cryst.CutCoordsCifBigThreshold()) + " Angs)";
            }
        }
        ftree->Views.CurFile = job->FFileName.value_or("");
    }
    if (FGeom) {
        ftree->Views.SourceBeg = FGeom->sourcebeg;
        ftree->Views.SourceLast = FGeom->sourcelast;
        ftree->Views.SourceRefs = &FGeom->sourcelines;
    }
    ftree->NodeShown();
    // The crystal view is built last, on top of the geometry already applied and reported as
    // shown.
    if (FGeom && FGeom->FHasCrystalData) ftree->Cryst.ShowCrystData(*this, true, true);
}

// Takes the displays off the molecule but leaves the property, bond, vector and dipole boxes
// ticked, which is how the next geometry node knows to show them again.
void TMainNodeData::LostFocus() {
    TChargesPanelControls& c = ftree->Charges;
    ftree->Panels.chargespanel = false;
    if (c.ShowPropsCheck.Checked) HideProps();
    if (c.ShowBondPropsCheck.Checked) HideBondProps();
    if (c.ShowGradCheck.Checked) HideGradient();
    if (c.ShowDipCheck.Checked) HideDipole();
    // Unlike the boxes above, this button is released, so the spheres do not come back with the
    // next node. It is released before the spheres are hidden.
    if (c.ShowPCMspheresButton.Checked) {
        c.ShowPCMspheresButton.Checked = false;
        HidePCMSpheres();
    }
    // Captions written by any other display of this node go back as well.
    RestoreCaptions();
}

// Empties the saved texts so that a later restore finds nothing to do. Otherwise the captions of
// the replaced molecule would be written over the atoms of the undo snapshot.
void TMainNodeData::ForgetMoleculeEdits() {
    FPropsCaptions.reset();
    fOldCaptions.clear();
    fOldBondCaptions.clear();
    FOldAtomsCount = 0;
}

void TMainNodeData::RememberCaptions() {
    TMolecule& mol = ftree->Molecule;
    // The first save wins. If a second display starts while one is on, saving again would store
    // the first display's labels as if they were the original ones.
    if (!fOldCaptions.empty()) return;
    for (int i = 0; i < mol.AtomsCount; ++i) fOldCaptions.push_back(mol.atoms[static_cast<size_t>(i)]->caption.ftext);
}

void TMainNodeData::RestoreCaptions() {
    TMolecule& mol = ftree->Molecule;
    if (fOldCaptions.empty()) return;
    // The number of atoms may differ from the time of saving: with 10 saved texts and 8 atoms, the
    // first 8 are restored and the rest dropped.
    const int n = std::min(static_cast<int>(fOldCaptions.size()), mol.AtomsCount);
    for (int i = 0; i < n; ++i) {
        TAtom& a = *mol.atoms[static_cast<size_t>(i)];
        a.caption.ftext = fOldCaptions[static_cast<size_t>(i)];
        a.IgnoreSmallDigsForCaption = false;
        a.StyleChanged();
    }
    // An empty list means "nothing saved", which allows the next RememberCaptions to save afresh.
    fOldCaptions.clear();
}

void TMainNodeData::RememberBondCaptions() {
    TMolecule& mol = ftree->Molecule;
    // As with the atoms, an existing save is kept so that captions written by a display are not
    // taken for the original ones.
    if (!fOldBondCaptions.empty()) return;
    for (int i = 0; i < mol.BondsCount; ++i) fOldBondCaptions.push_back(mol.bonds[static_cast<size_t>(i)]->Caption().ftext);
}

void TMainNodeData::RestoreBondCaptions() {
    TMolecule& mol = ftree->Molecule;
    if (fOldBondCaptions.empty()) return;
    if (static_cast<int>(fOldBondCaptions.size()) != mol.BondsCount) {
        // The bonds changed since: their captions are cleared, the saved texts kept.
        for (int i = 0; i < mol.BondsCount; ++i) mol.bonds[static_cast<size_t>(i)]->caption.SetText({});
        return;
    }
    // The geometry is applied before the texts are written, so that the captions end up on the
    // bonds it leaves. The bond count is read again below because it may not be the one tested
    // above.
    ApplyGeom();
    const int n = std::min(static_cast<int>(fOldBondCaptions.size()), mol.BondsCount);
    for (int i = 0; i < n; ++i) mol.bonds[static_cast<size_t>(i)]->caption.SetText(fOldBondCaptions[static_cast<size_t>(i)]);
    fOldBondCaptions.clear();
}

// Fetches the step at first use and keeps the pointer in FGeom. It stays null when the job is gone
// or has too few geometries: with 5 geometries, step number 5 gives null.
TStepGeometry* TStepNodeData::Geom() {
    if (!FGeom)
        if (TJobData* job = Job(); job && fstepnum < job->GeometriesCount()) FGeom = job->Step(fstepnum);
    return FGeom;
}

void TStepNodeData::ApplyGeom() {
    // FGeom has to be resolved first, because the base method returns without showing anything
    // while it is null.
    Geom();
    TMainNodeData::ApplyGeom();
}

void TStepNodeData::GotFocus() {
    Geom();
    TMainNodeData::GotFocus();
}

void TStepNodeData::LostFocus() {
    TMainNodeData::LostFocus();
    ftree->Panels.OptPanel = false;
    ftree->Panels.chargespanel = false;
}

void TStepNodeData::SafeGotFocus() {
    TJobData* shownjob = Job();
    // True when the node has no step yet and the job holds it undecoded. Calling Geom() then would
    // make the job decode the frame and the node keep it, for every frame the animation passes.
    const bool look = !FGeom && shownjob && fstepnum < shownjob->GeometriesCount() && !shownjob->StepDecoded(fstepnum);
    if (look) FGeom = &ftree->LookedSteps->Look(*shownjob, fstepnum);
    else Geom();
    if (FGeom) ftree->Views.Description = withresultdataimpl::ListLines(FGeom->Description);
    if (TJobData* job = Job()) {
        ApplyViewRequest(ftree->Picture, ftree->Molecule, job->ApplyGeometry(ftree->Molecule, FGeom, ftree->CurOrient()));
        ftree->Cryst.WrapShownCellContent(FGeom);
        ftree->Views.CurFile = job->FFileName.value_or("");
    }
    if (FGeom) {
        ftree->Views.SourceBeg = FGeom->sourcebeg;
        ftree->Views.SourceLast = FGeom->sourcelast;
        ftree->Views.SourceRefs = &FGeom->sourcelines;
    }
    ftree->NodeShown();
    if (FGeom && FGeom->FHasCrystalData) ftree->Cryst.ShowCrystData(*this, true, true);
    // The looked step belongs to the tree's LookedSteps, so the node lets go of it. It was set
    // until now because the crystal view reads the geometry through the node.
    if (look) FGeom = nullptr;
}

// ---- section nodes ----------------------------------------------------------------

void TStepsCommonNodeData::ApplyGeom() {
    TJobData* job = Job();
    if (!job || ftree->FKeepStructure) return;
    ApplyViewRequest(ftree->Picture, ftree->Molecule, job->ApplyGeometry(ftree->Molecule, flastgeometry, ftree->CurOrient()));
    // Step() is asked only for an index the job has: with 5 geometries, 0 to 4.
    if (flastgeometry >= 0 && flastgeometry < job->GeometriesCount()) ftree->Cryst.WrapShownCellContent(job->Step(flastgeometry));
    RecordAppliedGeometry();
}

void TStepsCommonNodeData::GotFocus() {
    TNodeData::GotFocus();
    ftree->Panels.OptPanel = true;
    TJobData* job = Job();
    if (job) {
        ftree->Views.CurFile = job->FFileName.value_or("");
        // Null when the section's last geometry is not among the job's; the source range and
        // description are then left as they were.
        TStepGeometry* g = flastgeometry >= 0 && flastgeometry < job->GeometriesCount() ? job->Step(flastgeometry) : nullptr;
        if (g) {
            ftree->Views.SourceBeg = g->sourcebeg;
            ftree->Views.SourceLast = g->sourcelast;
            ftree->Views.SourceRefs = &g->sourcelines;
            ftree->Views.Description = withresultdataimpl::ListLines(g->Description);
        }
        TComboState& o1 = ftree->OptCtl.OrientsCombo1;
        o1.Enabled = job->FHasOrients;
        if (job->FHasOrients && g) {
            // SetPossibleOrients fills the combo of the charges panel, so this panel's list is
            // copied from there afterwards.
            ftree->SetPossibleOrients(g);
            o1.Items = ftree->Charges.OrientsCombo.Items;
            o1.Objects = ftree->Charges.OrientsCombo.Objects;
        } else {
            o1.Clear();
            o1.Add("Standard orientation", 0);
        }
        o1.ItemIndex = ftree->Charges.OrientsCombo.ItemIndex;
        withresultdataimpl::SetEnabled(ftree->OptConvergencePopup, "OptBOMDGraphMenu", job->HasBomdData(fscannum));
    }
    ApplyGeom();
    ftree->NodeShown();
}

void TStepsCommonNodeData::LostFocus() {
    ftree->Panels.OptPanel = false;
}

// ---- mode nodes ---------------------------------------------------------------------

void TFreqNodeData::GotFocus() {
    TNodeData::GotFocus();
    TJobData* job = Job();
    TComboState& o2 = ftree->FreqCtl.OrientsCombo2;
    // The choice is offered only when the job has orientations and its modes are given in several
    // of them.
    o2.Enabled = job && job->FHasOrients && job->FSeveralOrientsForFrequencies;
    ftree->Panels.FreqPanel = true;
    if (job && ffreqnum >= 0 && ffreqnum < job->FrequenciesCount()) {
        const TFreqGeometry* mode = job->Mode(ffreqnum);
        ftree->Views.Description = withresultdataimpl::ListLines(mode->Description);
        ftree->Views.CurFile = job->FFileName.value_or("");
        ftree->Views.SourceBeg = mode->sourcebeg;
        ftree->Views.SourceLast = mode->sourcelast;
        ftree->Views.SourceRefs = &mode->sourcelines;
        // Only the views are told, as this method applies no geometry itself; showing the mode is
        // left to the animation at the end.
        ftree->NotifyViews();
        TStepGeometry* mg = job->GetMainGeometry();
        if (mg) {
            // Without a choice of orientation for the modes, a different one left by an earlier
            // node is set back to 0. The possible orientations are loaded first so that the switch
            // works on this job's list.
            if (!o2.Enabled && ftree->CurOrient() != 0) {
                ftree->SetPossibleOrients(mg);
                ftree->SetOrient(0);
            } else if (o2.Enabled) {
                ftree->SetPossibleOrients(mg);
                o2.Items = ftree->Charges.OrientsCombo.Items;
                o2.Objects = ftree->Charges.OrientsCombo.Objects;
                o2.ItemIndex = ftree->Charges.OrientsCombo.ItemIndex;
            }
        }
    }
    // Comes after the orientation is settled, so the animation starts from the one the mode is to
    // be shown in.
    if (ftree->Animation) ftree->Animation->FreqGotFocus(*this);
}

void TFreqNodeData::LostFocus() {
    if (ftree->Animation) ftree->Animation->FreqLostFocus(*this);
    ftree->Panels.FreqPanel = false;
}

// ---- cube nodes -----------------------------------------------------------------------

void TSurfNodeData::ApplyGeom() {
    TJobData* job = Job();
    if (!job || !FGeom || ftree->FKeepStructure) return;
    // Cube nodes use orientation 0, whatever orientation is in force for the geometry nodes.
    ApplyViewRequest(ftree->Picture, ftree->Molecule, job->ApplyGeometry(ftree->Molecule, FGeom, 0));
    RecordAppliedGeometry();
}

void TSurfNodeData::GotFocus() {
    TNodeData::GotFocus();
    TResultDataTree& t = *ftree;
    t.Panels.surfpanel = true;
    if (FGeom) t.Views.Description = withresultdataimpl::ListLines(FGeom->Description);
    TSurfPanelControls& c = t.SurfCtl;
    const TResultData& data = *t.Data();
    c.OtherCubsCombo.Enabled = data.fjobscount > 1;
    c.OtherCubsCombo.Clear();
    // The first item is blank, so the other cubes start at item 1.
    c.OtherCubsCombo.Add("");
    c.OtherCubsText.clear();
    // Numbers the cube jobs from 1 in job order and leaves out this node's own, whose number is
    // still used up. With jobs cube, other, cube, cube and the node on the third job, the list
    // offers 1 and 3.
    for (int n = 0, q = 0; q < data.fjobscount; ++q) {
        if (data.Job(q)->ftype != jtcube) continue;
        ++n;
        if (q != fjobnum) c.OtherCubsCombo.Add(std::to_string(n));
    }
    TJobData* job = Job();
    // Loading atoms from a molecule file is offered only for a cube that came without any.
    c.LoadAtomsButton.Enabled = job && job->fatoms.Count() == 0;
    if (job) t.Views.CurFile = job->FFileName.value_or("");
    if (FGeom) {
        t.Views.SourceBeg = FGeom->sourcebeg;
        t.Views.SourceLast = FGeom->sourcelast;
        t.Views.SourceRefs = &FGeom->sourcelines;
    }
    ApplyGeom();
    // LostFocus cleared the drawn surfaces but not the buttons, so whatever is still pressed is
    // drawn again from this node's grid, after its atoms are in place.
    if (c.ShowSurfaceButton.Checked) ShowSurface();
    if (c.ShowBearButton.Checked) ShowBear();
    if (c.ShowPlaneButton.Checked) ShowPlane();
    t.NodeShown();
}

void TSurfNodeData::LostFocus() {
    ftree->Panels.surfpanel = false;
    ftree->Scene.IsoData.FullClear();
}

// ---- PDB nodes ----------------------------------------------------------------------------

void TPDBNodeData::ApplyGeom() {
    TJobData* job = Job();
    if (!job || ftree->FKeepStructure) return;
    ftree->ShowView(job->ApplyMainGeometry(ftree->Molecule, 0));
    RecordAppliedGeometry();
}

void TPDBNodeData::GotFocus() {
    TMolecule& mol = ftree->Molecule;
    TNodeData::GotFocus();
    ftree->Panels.PDBPanel = true;
    if (TJobData* job = Job()) {
        ApplyGeom();
        // Has to follow ApplyGeom so that it acts on the bonds of the structure now shown.
        if (job->FPDBDataHasModel) mol.ClearBonds();
        ftree->Views.CurFile = job->FFileName.value_or("");
        if (TStepGeometry* g = job->GetMainGeometry()) {
            ftree->Views.SourceBeg = g->sourcebeg;
            ftree->Views.SourceLast = g->sourcelast;
            ftree->Views.SourceRefs = &g->sourcelines;
        }
    }
    ftree->NodeShown();
}

void TPDBNodeData::LostFocus() {
    ftree->Panels.PDBPanel = false;
    ftree->Scene.IsoData.FullClear();
}

void TPDBItemNodeData::GotFocus() {
    TMolecule& mol = ftree->Molecule;
    TNodeData::GotFocus();
    ftree->Panels.PDBPanel = true;
    if (TJobData* job = Job()) {
        // Style 1 shows just the atoms of this item; any other style shows the whole structure and
        // selects the item's atoms in it.
        if (ftree->PDBCtl.PDBStyleList.ItemIndex == 1) {
            if (!ftree->FKeepStructure)
                job->ApplyGeometryWithAtomsInterval(ftree->Molecule, job->GetMainGeometry(), FAtomsBeg, FAtomsLast);
        } else {
            if (!ftree->FKeepStructure) {
                ftree->ShowView(job->ApplyMainGeometry(mol, 0));
                RecordAppliedGeometry();
            }
            mol.DeselectAll();
            std::vector<int> sel;
            // Both ends are included, and the range is cut to the atoms present: 3 to 6 in a
            // molecule of 5 atoms selects 3 and 4. The default range 0 to -1 selects nothing.
            for (int i = std::max(FAtomsBeg, 0); i <= FAtomsLast && i < mol.AtomsCount; ++i) sel.push_back(i);
            for (int i : sel) mol.AddSelected(i, true, false);
        }
    }
    ftree->NodeShown();
}

void TPDBItemNodeData::LostFocus() {
    ftree->Panels.PDBPanel = false;
    // Style 1 makes no selection in GotFocus, so there is none to take back for it.
    if (ftree->PDBCtl.PDBStyleList.ItemIndex == 0) ftree->Molecule.DeselectAll();
}

// ---- cavity nodes ------------------------------------------------------------------------

void TCavNodeData::ApplyGeom() {
    TJobData* job = Job();
    if (!job || ftree->FKeepStructure) return;
    // Cavities, like cubes, are shown in orientation 0.
    ApplyViewRequest(ftree->Picture, ftree->Molecule, job->ApplyMainGeometry(ftree->Molecule, 0));
    RecordAppliedGeometry();
}

void TCavNodeData::GotFocus() {
    TNodeData::GotFocus();
    if (FGeom) ftree->Views.Description = withresultdataimpl::ListLines(FGeom->Description);
    ftree->Panels.OffDataPanel = true;
    TJobData* job = Job();
    ftree->OffCtl.LoadCavAtomsFromFile.Enabled = job && job->fatoms.Count() == 0;
    if (job) ftree->Views.CurFile = job->FFileName.value_or("");
    if (FGeom) {
        ftree->Views.SourceBeg = FGeom->sourcebeg;
        ftree->Views.SourceLast = FGeom->sourcelast;
        ftree->Views.SourceRefs = &FGeom->sourcelines;
    }
    ApplyGeom();
    // The button keeps its state from one cavity node to the next, while LostFocus clears the
    // drawing; running the handler draws the cavity of the node now selected.
    if (ftree->OffCtl.ShowCavityButton.Checked) ftree->ShowCavityButtonClick();
    ftree->NodeShown();
}

void TCavNodeData::LostFocus() {
    ftree->Panels.OffDataPanel = false;
    ftree->Scene.IsoData.FullClear();
}
