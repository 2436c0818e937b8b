// Handlers of the results window's panels and pop-up menus, without widgets.
#include <algorithm>

#include "explorer/crystal_cell_tools.h"
#include "explorer/results_animation.h"
#include "explorer/results_tree.h"
#include "foundation/text_helpers.h"
#include "molecule/current_molecule.h"
#include "molecule/molecule_stamp.h"
#include "molecule/bond_table.h"
#include "molecule/shown_parameters.h"
#include "orbitals/orbital_list.h"
#include "readers/own_road_readers.h"
#include "results/file_kind.h"
#include "results/load_messages.h"
#include "results/mesh_data.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "results/main_geometry.h"
#include "results/result_data.h"
#include "scene/scene.h"
#include "molecule/mol_data.h"
#include "scene/scheme_list_state.h"
#include "scene/isosurface_figures.h"
#include "scene/shown_vectors.h"
#include "render/camera_lighting.h"
#include "scene/molecule_view.h"

namespace withresultdatahandlers {
// The first job of the container that holds atoms; nullptr when none does.
TJobData* FirstJobWithAtoms(const TResultData& data) {
    for (int i = 0; i < data.fjobscount; ++i)
        if (data.Job(i)->fatoms.fcount > 0) return data.Job(i);
    return nullptr;
}

// Searches the menus in the listed order and returns the first match, so a name present in two
// menus gives the item of the earlier one. The pointer refers to an item owned by the tree, and
// null means that none of these menus has the name.
const TMenuItemState* FindInMenus(const TResultDataTree& t, const std::string& name) {
    for (const TMenuItemState* m :
         {&t.ToolsPopup, &t.JobToolsPopup, &t.ResultDataPopup, &t.OptConvergencePopup, &t.CrystToolsPopup,
          &t.ScanGraphPopup, &t.ShowSpectrumPopup})
        if (const TMenuItemState* r = m->Find(name)) return r;
    return nullptr;
}

} // namespace withresultdatahandlers

void TResultDataTree::NotifyViews() { Molecule.NoteChange({.Views = true}); }

void TResultDataTree::GeometryShown() { Molecule.NoteChange({.Geometry = true}); }

void TResultDataTree::ShowView(const TViewRequest& request) { Molecule.NoteChange({.View = request}); }

// Announces the geometry and the views in one change, where GeometryShown and NotifyViews each
// announce one of them. Handlers call it last, after the scene and the molecule have been updated.
void TResultDataTree::NodeShown() { Molecule.NoteChange({.Geometry = true, .Views = true}); }

// Only Main and Step nodes are cast to TMainNodeData. Any other node gives null just as no
// selection does, so callers test the result before use.
TMainNodeData* TResultDataTree::SelectedGeometryNode() const {
    if (!selectednode) return nullptr;
    const TNodeKind k = selectednode->Kind();
    return k == TNodeKind::Main || k == TNodeKind::Step ? static_cast<TMainNodeData*>(selectednode) : nullptr;
}

// One enabled item is enough to make the menu active. Names that the menu does not contain are
// passed over.
bool TResultDataTree::ToolsMenuActive() const {
    for (const char* n : {"AtomicPropsItem", "RenderOrbitalsItem", "ConvertOrbitalsItem", "ShowTdspectrumItem",
                          "Getdisplacedgeometrybyenergygradient1", "ShowNMRspinspincouplingconstantstable1",
                          "ShowTransDipMomVectMenu", "MODiagramItem"})
        if (const TMenuItemState* m = ToolsPopup.Find(n); m && m->Enabled) return true;
    return false;
}

void TResultDataTree::PropsComboClick() {
    TChargesPanelControls& c = Charges;
    TMainNodeData* g = SelectedGeometryNode();
    if (c.ShowPropsCheck.Checked) {
        // The orientation check runs before the properties are shown, and the node is looked up
        // again after it, so they go to the node that is selected at that point.
        CheckOrientForAtomicProps(c.PropsCombo.ItemIndex);
        g = SelectedGeometryNode();
        if (g && c.PropsCombo.HasItem()) g->ShowProps(c.PropsCombo.ItemIndex);
    } else if (g) {
        g->HideProps();
    }
    // The list can be used only while its box is ticked, and this is set even when no geometry
    // node is selected.
    c.PropsCombo.Enabled = c.ShowPropsCheck.Checked;
    NodeShown();
}

// Compares the stamp kept when captions were shown with that of the present captions. A difference
// means something else has changed them, so the box is unticked. HideProps is not called, which
// leaves the new captions in place.
void TResultDataTree::FollowAtomCaptions() {
    TMainNodeData* g = SelectedGeometryNode();
    if (!g || !g->FPropsCaptions || *g->FPropsCaptions == AtomCaptionsStamp(Molecule)) return;
    // Dropping the stamp makes the next call return at once, until properties are shown again.
    g->FPropsCaptions.reset();
    Charges.ShowPropsCheck.Checked = false;
    Charges.PropsCombo.Enabled = false;
    if (Hooks.PanelsChanged) Hooks.PanelsChanged();
}

// Follows the same course as PropsComboClick for bonds: orientation first, then the node, then the
// values.
void TResultDataTree::BondPropsComboClick() {
    TChargesPanelControls& c = Charges;
    if (c.ShowBondPropsCheck.Checked) {
        CheckOrientForAtomicProps();
        if (TMainNodeData* g = SelectedGeometryNode(); g && c.BondPropsCombo.HasItem())
            g->ShowBondProps(c.BondPropsCombo.ItemIndex);
    } else if (TMainNodeData* g = SelectedGeometryNode()) {
        g->HideBondProps();
    }
    c.BondPropsCombo.Enabled = c.ShowBondPropsCheck.Checked;
    NodeShown();
}

// Gradient and dipole exclude each other, and the one clicked last wins. The other box is cleared
// before its handler is called, so the handler's own test for two ticked boxes fails and the two
// methods do not call each other endlessly.
void TResultDataTree::ShowGradientClick() {
    TChargesPanelControls& c = Charges;
    if (c.ShowDipCheck.Checked && c.ShowGradCheck.Checked) {
        c.ShowDipCheck.Checked = false;
        ShowDipoleClick();
    }
    TMainNodeData* g = SelectedGeometryNode();
    if (g) {
        if (c.ShowGradCheck.Checked) {
            TJobData* job = g->Job();
            // The gradient belongs to the orientation recorded in the job, so the picture is
            // turned to that one before the arrows are drawn. An orientation that already matches
            // is left alone.
            if (job && job->FGradOrient != CurOrient()) SetOrient(job->FGradOrient);
            g->ShowGradient(c.GradValuesCheck.Checked);
        } else {
            g->HideGradient();
        }
    }
    // The controls follow the tick even without a geometry node, while the redraw below needs one.
    c.GradValuesCheck.Enabled = c.ShowGradCheck.Checked;
    c.GradTypeCombo.Enabled = c.ShowGradCheck.Checked;
    if (g) NodeShown();
}

void TResultDataTree::ShowDipoleClick() {
    TChargesPanelControls& c = Charges;
    if (c.ShowGradCheck.Checked && c.ShowDipCheck.Checked) {
        c.ShowGradCheck.Checked = false;
        // The box is already clear here, so this call hides the gradient arrows and disables the
        // gradient controls before the dipole is drawn.
        ShowGradientClick();
    }
    TMainNodeData* g = SelectedGeometryNode();
    if (!g) return;
    if (c.ShowDipCheck.Checked) {
        // The dipole is shown in orientation 0, so a picture in any other orientation is switched
        // first.
        if (CurOrient() != 0) SetOrient(0);
        g->ShowDipole();
    } else {
        g->HideDipole();
    }
    NodeShown();
}

void TResultDataTree::GradTypeComboClick() {
    TMainNodeData* g = SelectedGeometryNode();
    if (!g || !g->FGeom || !Charges.GradTypeCombo.HasItem()) return;
    // The choice is stored in the step's geometry before ShowGradient is called, so the drawing
    // uses the new type and the step keeps it.
    g->FGeom->FGradients.CurGrad = Charges.GradTypeCombo.ItemIndex;
    g->ShowGradient(Charges.GradValuesCheck.Checked);
    NodeShown();
}

void TResultDataTree::ShowPCMspheresButtonClick() {
    TMainNodeData* g = SelectedGeometryNode();
    if (!g) return;
    if (Charges.ShowPCMspheresButton.Checked) g->ShowPCMSpheres();
    else g->HidePCMSpheres();
    // The spheres rebuild the molecule and its arrows: what a ticked box shows comes back.
    TChargesPanelControls& c = Charges;
    // Gradient and dipole are not ticked together, so at most one is restored. The dipole also
    // needs its box to be enabled, since a tick may remain on a disabled box.
    if (c.ShowGradCheck.Checked) g->ShowGradient(c.GradValuesCheck.Checked);
    else if (c.ShowDipCheck.Checked && c.ShowDipCheck.Enabled) g->ShowDipole();
    NodeShown();
}

void TResultDataTree::PDBStyleListClick() {
    // A new style is applied by giving the node the focus again, which repeats what selecting it
    // does.
    if (selectednode) selectednode->GotFocus();
}

void TResultDataTree::ShowCavityButtonClick() {
    if (!OffCtl.ShowCavityButton.Checked) {
        // Unticking clears all the isosurface data of the scene and redraws, whatever kind of node
        // is selected.
        Scene.IsoData.FullClear();
        NodeShown();
        return;
    }
    if (selectednode && selectednode->Kind() == TNodeKind::Cav) {
        auto* cav = static_cast<TCavNodeData*>(selectednode);
        // A mesh without planes is shown as points.
        if (cav->FGeom && cav->FGeom->FOffData && !cav->FGeom->FOffData->FHasPlanes)
            DrawScheme(Picture).CavityStyle.Style = ispoints;
        cav->ShowCavity();
    }
    NodeShown();
}

// Reads the file into a container of its own and copies atoms and coordinates from the first job
// that has atoms. The target job is not changed until such a job is found, so a false result
// leaves its old atoms in place.
bool TResultDataTree::LoadJobAtomsFromFile(TJobData& job, const std::string& filename) {
    TResultData read;
    try {
        ReadFileWhole(read, filename, WatchFileType(filename));
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    TJobData* source = withresultdatahandlers::FirstJobWithAtoms(read);
    if (!source) {
        // The reader's own message is preferred, and the general text is used only when the reader
        // left none.
        const std::string reason = read.FLoadMessage.empty() ? "No structure was found in this file." : read.FLoadMessage;
        qv::GetNotifier().ShowMessage(NothingReadText(filename, reason), qv::MessageKind::Error);
        return false;
    }
    // The loading of the source job is completed before its main geometry is read.
    source->FinishLoad();
    const TMainGeometry& from = *source->fMainGeometry;
    // Atoms and coordinates are emptied together and refilled in pairs below, so that index i
    // means the same atom in both lists.
    job.fatoms.Clear();
    TMainGeometry& mg = *job.fMainGeometry;
    mg.SetCount(0);
    // Stops at the shorter of the two lists: 10 atoms with 8 coordinates give 8 atoms, none of
    // them without a position.
    for (int i = 0; i < source->fatoms.fcount && i < from.Count(); ++i) {
        job.fatoms.Add(source->fatoms[i]);
        mg.Add(from.GetVect(i));
    }
    // These calls follow the copy because they work on the new atoms and coordinates, with the
    // bonds supplied last.
    job.UnderAssignCoords();
    job.SupplyBonds();
    return true;
}

void TResultDataTree::LoadCavAtomsFromFileClick() {
    if (qv::RefuseWhileBusy()) return;
    if (!selectednode || selectednode->Kind() != TNodeKind::Cav || !Hooks.Ask) return;
    TJobData* job = selectednode->Job();
    if (!job) return;
    const std::string filename = Data() ? Data()->fFileName : std::string();
    // The suggestion is the loaded file's name with its extension replaced, so water.log becomes
    // water.xyz. Without a file name it stays empty.
    TAtomsFileQuestion file{filename.empty() ? std::string() : ReplaceExt(filename, ".xyz"), {}};
    if (!Ask(file) || file.FileName.empty()) return;
    if (!LoadJobAtomsFromFile(*job, file.FileName)) return;
    // Applying the geometry changes the molecule and yields a view request, which is then carried
    // out on the picture before the views are told.
    ApplyViewRequest(Picture, Molecule, job->ApplyMainGeometry(Molecule, 0));
    NodeShown();
    // Reached only after a successful load. A cancelled question or a failed read returns earlier
    // and leaves the button as it was.
    OffCtl.LoadCavAtomsFromFile.Enabled = false;
    if (Hooks.PanelsChanged) Hooks.PanelsChanged();
}

void TCavNodeData::ShowCavity() {
    TJobData* job = Job();
    if (!job) return;
    // A job without a cavity mesh draws nothing. What an earlier call has drawn is not cleared
    // here.
    if (const auto mesh = job->fMainGeometry->CavityMesh()) ShowSurfaceMesh(ftree->Picture, ftree->Scene, *mesh);
}

// Adds the optimized parameters of the chosen kinds to those already shown, without clearing
// first. Distances, angles and dihedrals each have a flag. The caller records the undo step.
void TResultDataTree::ShowOptVaries(bool showdist, bool showang, bool showang2) {
    TJobData* job = selectednode ? selectednode->Job() : nullptr;
    if (job && job->FOptParams) {
        for (const TVariInfo& v : *job->FOptParams)
            if ((v.typ == vtRange && showdist) || (v.typ == vtAngle && showang) || (v.typ == vtAngle2 && showang2))
                Molecule.ShownVaries.AddVariToDemonstrate(v);
    }
}

void TResultDataTree::ClearVects() {
    Scene.ShownVectors.Clear();
}

void TResultDataTree::OrbitalCommand(const std::string& name, int tag) {
    TMainNodeData* g = SelectedGeometryNode();
    if (!g || !g->FGeom) return;
    TStepGeometry* geom = g->FGeom;
    // The item is looked up for its caption, which names the command to the user if no window
    // takes the request. The raw name serves when no menu has the item.
    const TMenuItemState* item = withresultdatahandlers::FindInMenus(*this, name);
    const std::string caption = item ? item->Caption : name;
    auto run = [&](const TExplorerWindowRequest& request) {
        if (!OpenWindow(request)) qv::ReportUnhandledCommand(caption);
    };
    // Rendering is requested before the orbitals are tested, while the interpretation and text
    // commands further down need them to exist.
    if (name == "RenderOrbitalsItem") return run(TRenderOrbitalsRequest{geom});
    if (name == "FindOrbitalsBySelItem") {
        if (Molecule.selected.selnum == 0) {
            qv::GetNotifier().ShowMessage("At least one atom must be selected", qv::MessageKind::Information);
            return;
        }
        // With atoms selected but no orbitals the command ends without a message, unlike the empty
        // selection above.
        if (geom->forbitals && geom->forbitals->OrbExisting()) run(TOrbitalsBySelectedAtomsRequest{geom});
        return;
    }
    if (!geom->forbitals || !geom->forbitals->OrbExisting()) return;
    if (name == "InterpretOrbitalsItem") return run(TInterpretOrbitalsRequest{geom});
    // Conversion into input text: the container's or the basis set's orbital error stops it.
    std::string message;
    if (Data() && Data()->GetOrbitalsErrorString(message)) {
        qv::GetNotifier().ShowMessage(message, qv::MessageKind::Error);
        return;
    }
    // Only a TOrbitalsMatrixList is asked for its basis set data. For any other kind of list the
    // cast gives null and the check is skipped.
    if (const auto* list = dynamic_cast<const TOrbitalsMatrixList*>(geom->forbitals.get()))
        if (list->FBasisData && list->FBasisData->GetInternalFuncError(message)) {
            qv::GetNotifier().ShowMessage(message, qv::MessageKind::Error);
            return;
        }
    // The two text format commands share this request, and the tag is passed on with it to tell
    // them apart.
    run(TOrbitalsTextRequest{geom, tag});
}

// Offers the command to the graph, launcher and crystal handlers in that order and stops at the
// first that returns true. What is left is compared with the names below, and g is read only after
// those handlers have run.
void TResultDataTree::MenuItemClick(const std::string& name, int tag) {
    // A command of the tree ends a step animation, as a change of focus does: the step it shows
    // stays, and nothing walks the steps while the command works on them.
    if (FGoingStepsAnimation && Animation) Animation->CancelStepsAnimation();
    if (GraphMenuItemClick(name, tag)) return;
    if (LauncherMenuItemClick(name, tag)) return;
    if (Cryst.MenuItemClick(name, tag)) return;
    TMainNodeData* g = SelectedGeometryNode();
    // The parameters shown are the document's: each change of them is an undo step.
    if (name == "Showdistances1" || name == "Showangles1" || name == "Showdihedrals1" || name == "Showall2") {
        const bool all = name == "Showall2";
        // Showall2 sets all three flags, while each other name sets just its own.
        ShowOptVaries(all || name == "Showdistances1", all || name == "Showangles1", all || name == "Showdihedrals1");
        Molecule.RecordStep("Show the optimized parameters");
        return;
    }
    if (name == "Clearall1") {
        Molecule.ShownVaries.Clear();
        Molecule.RecordStep("Clear shown parameters");
        return;
    }
    if (name == "Clearallbondsreadfromthefile1") {
        // Works on a job node alone and not while other work is running, since it recounts the
        // bonds of the whole job.
        if (!selectednode || selectednode->Kind() != TNodeKind::Job || qv::RefuseWhileBusy()) return;
        const int q = selectednode->fjobnum;
        TJobData* job = selectednode->Job();
        if (!job) return;
        // The start and main geometries are recounted only if present and marked as existing. The
        // loop below then covers every step, and the tree is updated last with the new bonds.
        if (job->fStartGeometry && job->fStartGeometry->existing) job->fStartGeometry->CountBonds();
        if (job->fMainGeometry && job->fMainGeometry->existing) job->fMainGeometry->CountBonds();
        for (int i = 0; i < job->GeometriesCount(); ++i) job->Step(i)->CountBonds();
        return UpdateWithData(q);
    }
    if (name == "ShowTransDM") {
        if (!g) return;
        FShowTDMVect = true;
        // The tag packs two numbers, the spectrum in the millions and the band in the rest:
        // 3000012 gives spectrum 3 and band 12. Band numbers therefore have to stay below 1000000.
        FTDMVectToShowSpecNum = tag / 1000000;
        FTDMVectToShowBandNum = tag % 1000000;
        g->ShowHideTDMVect();
        return NodeShown();
    }
    if (name == "NormalizeTDMVectsLen") {
        // The member holds the setting and the menu tick copies it. The vector is drawn again at
        // once if a geometry node is selected, otherwise the setting waits for the next drawing.
        FNormalizeTDMVects = !FNormalizeTDMVects;
        if (TMenuItemState* m = ToolsPopup.Find("NormalizeTDMVectsLen")) m->Checked = FNormalizeTDMVects;
        if (g) {
            g->ShowHideTDMVect();
            NodeShown();
        }
        return;
    }
    if (name == "ClearTDMVectItem") {
        if (!g) return;
        // This empties the whole list of shown vectors, not just the transition vector. The flag
        // is cleared as well, to record that the vector is no longer wanted.
        Scene.ShownVectors.Clear();
        FShowTDMVect = false;
        return NodeShown();
    }
    if (name == "CalculatebondsbyshortcontactsVDWradii1") {
        TMenuItemState* m = CrystToolsPopup.Find(name);
        m->Checked = !m->Checked;
        // The method is set before CountBonds, so that the recount already uses the new choice.
        PossibleBondsData.UseShortContactsMethod = m->Checked;
        Molecule.CountBonds(true);
        return;
    }
    if (name == "Help2" || name == "Help1" || name == "Hekp1" || name == "Showgallery1") {
        // The last branch needs no test, because the condition above lets only four names through
        // and three are matched here.
        const char* page = name == "Help2"   ? "help/geometrytools.html"
                           : name == "Help1" ? "help/jobtools.html"
                           : name == "Hekp1" ? "help/crystaltools.html"
                                             : "crystalgallery.html";
        OpenWindow(THelpPageRequest{page});
        return;
    }
    if (name == "Lambda11" || name == "Lambda21" || name == "Lambdasc1" || name == "Lambda1") {
        if (!selectednode || selectednode->Kind() != TNodeKind::StepsCommon) return;
    }
    static const char* const trajectory[] = {"SetCommonOrientAction",         "InsertDummiesIntoSelCentersAction",
                                             "AddVectorsBy2AtomsAction",      "AddPlanesBy3AtomsAction",
                                             "AddVectsPerpToPlanePassAction", "AddPlanesPerpToVectPassAction",
                                             "Add2DummiesByVectAction",       "Add4DummiesByPlaneAction",
                                             "ProjectSelAtomsOnVectsAction",  "ProjectSelAtomsOnPlanesAction",
                                             "ClearVectsPlanesAction"};
    if (std::find(std::begin(trajectory), std::end(trajectory), name) != std::end(trajectory))
        return TrajectoryAction(name);
    // True means the name was a frequency tool and has been dealt with. It is asked before the
    // remaining names are compared.
    if (TryFreqToolsItem(name)) return;
    if (name == "ColorAtomsByProp") return ColorAtomsByProp(tag);
    if (name == "Showdifferentlayersindifferentdisplayschemes1") return ShowLayersInDisplaySchemes();
    if (name == "RenderOrbitalsItem" || name == "InterpretOrbitalsItem" || name == "GAMESSUSformat1" ||
        name == "Gaussianformat1" || name == "FindOrbitalsBySelItem")
        return OrbitalCommand(name, tag);
    // Reached when nothing above took the command. An item with an empty caption is reported by
    // its name, and a name found in none of the menus is dropped without a message.
    if (const TMenuItemState* m = withresultdatahandlers::FindInMenus(*this, name))
        qv::ReportUnhandledCommand(m->Caption.empty() ? name : m->Caption);
}
