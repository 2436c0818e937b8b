// The graph, step-series and trajectory-analysis commands of the results window: what each
// collects and requests of the graph windows or the export table.
#include "explorer/results_animation.h"
#include "explorer/trajectory_measures.h"
#include "explorer/results_tree.h"
#include "foundation/arrays.h"
#include "foundation/number_format.h"
#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "molecule/work_molecule.h"
#include "molecule/current_molecule.h"
#include "molecule/point_group.h"
#include "molecule/shown_parameters.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "readers/geometry_series.h"
#include "results/graph_points.h"
#include "results/job_data.h"
#include "results/main_geometry.h"
#include "results/missing_structure.h"
#include "results/result_data.h"
#include "results/step_constructions.h"
#include "results/step_geometry.h"

#include <optional>

namespace withresultdatagraphs {

void Message(const std::string& text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information); }

// Returns a borrowed pointer that the step still owns, so it must not outlive the step. It is null
// both for a null step and for a step without constructions, which lets callers test one value for
// both cases.
const TStepConstructions* VectorsOfGeom(const TStepGeometry* g) { return g ? g->FConstructions.get() : nullptr; }
// A step without constructions counts as zero vectors, so the callers' "at least 1" or "at least
// 2" tests need no null check of their own. PlanesCountOf follows the same rule.
int VectorsCountOf(const TStepGeometry* g) {
    const TStepConstructions* v = VectorsOfGeom(g);
    return v ? static_cast<int>(v->vectors.size()) : 0;
}
int PlanesCountOf(const TStepGeometry* g) {
    const TStepConstructions* v = VectorsOfGeom(g);
    return v ? static_cast<int>(v->planes.size()) : 0;
}

} // namespace withresultdatagraphs

// Compares the command name with groups of names in turn. The result says whether the name belongs
// here, not whether something was opened: a known command with an unsuitable selection still
// returns true, so that MenuItemClick does not offer it to the next handler.
bool TResultDataTree::GraphMenuItemClick(const std::string& name, int tag) {
    using withresultdatagraphs::Message;
    TNodeData* sel = selectednode;
    // Kind is what permits the cast on the next line, and a true section also implies that sel is
    // not null, so the branches below can read sel->fjobnum after testing section alone.
    const bool section = sel && sel->Kind() == TNodeKind::StepsCommon;
    const int scannum = section ? static_cast<TStepsCommonNodeData*>(sel)->fscannum : 0;
    // The number beside each name is the graph type carried by the request.
    // OptConvergencePopupPopup asks about the same numbers when it enables the items, so the two
    // must be changed together.
    static const std::pair<const char*, int> optgraphs[] = {
        {"EnergyvsstepN1", 0}, {"MaxforcevsstepN1", 1}, {"RMSforcevsstepN1", 2}, {"Lambda11", 3},
        {"Lambda21", 4},       {"Lambdasc1", 5},        {"Lambda1", 6},          {"DeltaenergyvsstepN1", 7}};
    for (const auto& [item, type] : optgraphs)
        if (name == item) {
            // Without a steps section there is no scan number to send, so the command is taken but
            // opens nothing.
            if (section) OpenWindow(TOptGraphRequest{sel->fjobnum, scannum, type});
            return true;
        }
    static const std::pair<const char*, int> bomd[] = {
        {"OptBOMDKinEnergy1", 0}, {"OptBOMDPotEnergy1", 1}, {"OptBOMDTotEnergy1", 2}};
    for (const auto& [item, type] : bomd)
        if (name == item) {
            if (section) OpenWindow(TBOMDGraphRequest{sel->fjobnum, scannum, type});
            return true;
        }
    if (name == "OptBOMDGeomParam1") {
        if (!section) return true;
        // The count is checked before GetVariOrExcept is called, so a selection of the wrong size
        // ends in a message and no request is built.
        if (Molecule.selected.selnum < 2 || Molecule.selected.selnum > 4) {
            Message("2,3 or 4 atoms should be selected.");
            return true;
        }
        OpenWindow(TBOMDGeomParamGraphRequest{sel->fjobnum, scannum, Molecule.selected.GetVariOrExcept()});
        return true;
    }
    if (name == "ProxPointGroupItem") {
        // The tag of the menu item is the index of the point group. ProxPointGroupClick checks its
        // range.
        ProxPointGroupClick(tag);
        return true;
    }
    // The name is claimed with no action of its own. The calculation is started by
    // ProxPointGroupItem, whose tag tells which group is wanted.
    if (name == "ProximitytosymmetrypointgroupvsstepN1") return true;
    // The scan graph popup of the focused job.
    static const std::pair<const char*, int> scangraphs[] = {
        {"Energyvsscanstep1", 0}, {"RMSgradientvsscanstep1", 1}, {"Maxgradientvsscanstep1", 2}};
    for (const auto& [item, type] : scangraphs)
        if (name == item) {
            // A scan graph is requested for the whole job, so any selected node will do, unlike
            // the section graphs above, which also need a scan number.
            if (sel) OpenWindow(TScanGraphRequest{sel->fjobnum, type});
            return true;
        }
    if (name == "Energyvsparameterspecifiedbyselectedatoms1" || name == "Parameterspecifiedbyselectedatomsvsscanstep1") {
        if (!sel) return true;
        if (Molecule.selected.selnum < 2 || Molecule.selected.selnum > 4) {
            Message("2,3 or 4 atoms must be selected.");
            return true;
        }
        // Both commands use the same measured parameter. They differ in the request: one plots
        // energy against the parameter, the other the parameter against the scan step.
        const TVariInfo vari = Molecule.selected.GetVariOrExcept();
        if (name == "Energyvsparameterspecifiedbyselectedatoms1")
            OpenWindow(TScanFromParamGraphRequest{sel->fjobnum, vari});
        else
            OpenWindow(TScanParamFromStepGraphRequest{sel->fjobnum, vari});
        return true;
    }
    if (name == "N3dscangraph1") {
        // The second field is fixed at 0 here, and the job number is the one thing taken from the
        // selection.
        if (sel) OpenWindow(TScan2dGraphRequest{sel->fjobnum, 0});
        return true;
    }
    // All loaded structures.
    if (name == "ResEnergyvsstepN1") {
        ShowEnergiesOfResData();
        return true;
    }
    if (name == "ResBOMDKinEnergy1" || name == "ResBOMDPotEnergy1" || name == "ResBOMDTotEnergy1") {
        // The names map to 0 for kinetic, 1 for potential and 2 for total energy, the same order
        // as in the table for a section above. ShowBOMDGraphOfResData relies on these numbers when
        // it picks the value to plot.
        ShowBOMDGraphOfResData(name == "ResBOMDKinEnergy1" ? 0 : name == "ResBOMDPotEnergy1" ? 1 : 2);
        return true;
    }
    // Animations and step series.
    if (name == "Saveanimation1" || name == "Savescananimation1" || name == "Saveanimation2") {
        // A refusal still counts as handled, so the command does not travel on to the other
        // handlers while work is in progress.
        if (qv::RefuseWhileBusy()) return true;
        if (Animation) {
            if (name == "Saveanimation1") Animation->Saveanimation1Click();
            else if (name == "Savescananimation1") Animation->Savescananimation1Click();
            else Animation->Saveanimation2Click();
        }
        return true;
    }
    if (name == "SaveoptimizationstepsasmultipleXYZfile1" || name == "SavescanstepsasmultipleXYZfile1" ||
        name == "SavetrajectorystepsasmultipleXYZfile1") {
        SaveStepSeries(name);
        return true;
    }
    if (name == "Showscannedparameteronimage1") {
        TMenuItemState* m = JobToolsPopup.Find(name);
        // The tick is flipped first, and from here on it stands for the state the user wants: a
        // ticked item adds the parameter, an unticked one clears.
        m->Checked = !m->Checked;
        TJobData* job = sel ? sel->Job() : nullptr;
        if (m->Checked) {
            // Only the first scanned parameter is shown, so in a scan over two parameters the
            // second is not added. Vari is tested before it is dereferenced because a parameter
            // may have none.
            if (job && !job->FScanParams.FParams.empty() && job->FScanParams.FParams[0].Vari)
                Molecule.ShownVaries.AddVariToDemonstrate(*job->FScanParams.FParams[0].Vari);
        } else {
            // Clear empties the whole list of shown parameters, including those that other
            // commands added, not just the scanned one.
            Molecule.ShownVaries.Clear();
        }
        // The step is recorded after the list has been changed, with a label that follows the new
        // tick.
        Molecule.RecordStep(m->Checked ? "Show scanned parameter" : "Clear shown parameters");
        return true;
    }
    // Trajectory analysis.
    if (name.rfind("TrajGraph", 0) == 0 && name != "TrajGraphsMenu") {
        // The test above is a prefix match, so all TrajGraph commands arrive here and are told
        // apart by name inside TrajectoryGraph. TrajGraphsMenu starts with the same letters and is
        // excluded by name.
        TrajectoryGraph(name);
        return true;
    }
    if (name == "TrajClustersAction") {
        TrajectoryClusterCounts();
        return true;
    }
    if (name == "TrajCoordsTableAction") {
        TrajectoryCoordinatesTable();
        return true;
    }
    if (name == "TrajVelocitiesAction") {
        TrajectoryVelocities();
        return true;
    }
    // False hands the name on to the next handler in MenuItemClick.
    return false;
}

// Sets the enabled state of the items each time from the selected job. With no job the left side
// of each condition is already false, so all the items are disabled and the job is not
// dereferenced.
void TResultDataTree::ScanGraphPopupPopup() {
    TMenuItemState& m = ScanGraphPopup;
    const TJobData* job = selectednode ? selectednode->Job() : nullptr;
    // The numbers 0, 1 and 2 are the graph types that GraphMenuItemClick puts into
    // TScanGraphRequest for the same three names.
    m.Find("Energyvsscanstep1")->Enabled = job && ScanGraphHasPoints(*job, 0);
    m.Find("RMSgradientvsscanstep1")->Enabled = job && ScanGraphHasPoints(*job, 1);
    m.Find("Maxgradientvsscanstep1")->Enabled = job && ScanGraphHasPoints(*job, 2);
    // The flag selects the graph being asked about: true for energy against the parameter, false
    // for the parameter against the scan step.
    m.Find("Energyvsparameterspecifiedbyselectedatoms1")->Enabled = job && ScanParameterGraphHasPoints(*job, true);
    m.Find("Parameterspecifiedbyselectedatomsvsscanstep1")->Enabled = job && ScanParameterGraphHasPoints(*job, false);
    m.Find("N3dscangraph1")->Enabled = job && job->JobScanHas2d();
}

void TResultDataTree::OptConvergencePopupPopup() {
    TMenuItemState& m = OptConvergencePopup;
    const bool section = selectednode && selectednode->Kind() == TNodeKind::StepsCommon;
    const TJobData* job = section ? selectednode->Job() : nullptr;
    const int scannum = section ? static_cast<TStepsCommonNodeData*>(selectednode)->fscannum : 0;
    // Folds the null test into the question, so without a steps section every item set through it
    // is disabled.
    const auto has = [&](int graphtype) { return job && SectionGraphHasPoints(*job, scannum, graphtype); };
    m.Find("EnergyvsstepN1")->Enabled = has(0);
    m.Find("MaxforcevsstepN1")->Enabled = has(1);
    m.Find("RMSforcevsstepN1")->Enabled = has(2);
    // One item stands for the group of lambda graphs. It is judged by type 3 alone, although the
    // commands in that group use types 3 to 6.
    m.Find("LambdasvsStepN1")->Enabled = has(3);
    m.Find("DeltaenergyvsstepN1")->Enabled = has(7);
    // Measured on the steps' structures.
    m.Find("ProximitytosymmetrypointgroupvsstepN1")->Enabled =
        job && !StepsWithStructures(*job, SectionSteps(*job, scannum)).empty();
}

// Takes one point per job, from the job's main geometry. The graph is all or nothing: the first
// job without an energy ends the method with a message, and no partial graph is opened.
void TResultDataTree::ShowEnergiesOfResData() {
    using withresultdatagraphs::Message;
    if (!fdata || fdata->fjobscount == 0) return Message("No file loaded!");
    TDoubleArray x, y;
    for (int q = 0; q < fdata->fjobscount; ++q) {
        const TStepGeometry* g = fdata->Job(q)->GetMainGeometry();
        if (!g || !g->FHasEnergy) return Message("Energies not found in the file!");
        // Jobs are counted from 0 but numbered from 1 on the axis, so three jobs give x values of
        // 1, 2 and 3.
        x.Add(q + 1);
        y.Add(g->FEnergy);
    }
    OpenWindow(TCustomDataGraphRequest{std::move(x), std::move(y), "Energies", "Step N", "Energy", true});
}

// Works like ShowEnergiesOfResData but plots against time. Each job must have both the energies
// and the time, since either one missing would leave a point without a coordinate.
void TResultDataTree::ShowBOMDGraphOfResData(int graphtype) {
    using withresultdatagraphs::Message;
    if (!fdata || fdata->fjobscount == 0) return Message("No file loaded!");
    TDoubleArray x, y;
    for (int q = 0; q < fdata->fjobscount; ++q) {
        const TStepGeometry* g = fdata->Job(q)->GetMainGeometry();
        if (!g || !g->FHasBOMDKinPotEnergy || !g->FHasBOMDTimeFS) return Message("BOMD energies not found in the file!");
        x.Add(g->FBOMDTimeFS);
        // Any graph type other than 0 and 1 gives the total energy.
        y.Add(graphtype == 0 ? g->FBOMDKinEnergy : graphtype == 1 ? g->FBOMDPotEnergy : g->FBOMDTotEnergy);
    }
    OpenWindow(TCustomDataGraphRequest{std::move(x), std::move(y), "Energies", "Time, fs", "Energy", true});
}

// Measures how far the structure at each step of the job lies from a chosen point group and plots
// the average displacement against the step number. It covers all geometries of the job, not only
// those of the selected section.
void TResultDataTree::ProxPointGroupClick(int groupnum) {
    if (Molecule.AtomsCount <= 0 || !selectednode || selectednode->Kind() != TNodeKind::StepsCommon) return;
    TJobData* job = selectednode->Job();
    if (!job) return;
    TPointGroupQuestion find;
    // An index outside the table, such as -1, becomes "Auto". The range is tested before the
    // conversion to size_t, where a negative number would turn into a huge index.
    find.GroupName =
        groupnum >= 0 && groupnum < kPointGroupsCount ? AllPointGroups[static_cast<size_t>(groupnum)] : std::string("Auto");
    // The answer fills find.Group and find.Nums, which the references below read, so find has to
    // live until the graph is requested. A declined question ends the command.
    if (!Ask(find)) return;
    const TPointGroup& group = find.Group;
    const TNumsGroup& nums = find.Nums;
    // One step's molecule at a time, in the orientation of the last.
    const std::unique_ptr<TAdvMolData> reference = job->CommonOrientReference();
    // Without a reference orientation n is 0, both loops are skipped and the arrays stay empty.
    const int n = reference ? job->GeometriesCount() : 0;
    TDoubleArray x, y;
    {
        OutProcForm().Prepare("Computing");
        // The guard closes the progress window at the end of this block, whether the loop finishes
        // or is cancelled. The block ends before OpenWindow, so the graph does not open while the
        // progress window is still up.
        TFinishGuard<TOutProcForm> finish(OutProcForm());
        const TPercentOutProc progress = OutProcForm().AsOutProc();
        std::vector<double> vals(static_cast<size_t>(n), 0);
        // Points the output holds no structure for have no value.
        std::vector<bool> held(static_cast<size_t>(n), false);
        // Steps are taken from the last to the first, so results go into vals by index and are
        // copied out in rising order afterwards.
        for (int i = n - 1; i >= 0; --i) {
            // A true result means the user cancelled, and no graph is opened. With n = 5 the
            // reported fraction starts at 0 for i = 4 and reaches 4/5 = 0.8 for i = 0.
            if (progress && progress(static_cast<double>(n - 1 - i) / std::max(1, n))) return;
            if (!StepHoldsStructure(*job, i)) continue;
            const std::unique_ptr<TAdvMolData> mol = job->CommonOrientOf(i, *reference);
            // The fit works on a copy, so every step starts from the group the user chose and not
            // from the one fitted to the previous step.
            TPointGroup fitted = group;
            mol->RMSFitPointGroupRot(fitted, nums, true);
            double maxdispl = 0, avedispl = 0;
            // Both the maximum and the average displacement come back, but only the average is
            // plotted.
            mol->PointGroupMaxDisplWithNums(fitted, nums, maxdispl, avedispl);
            vals[static_cast<size_t>(i)] = avedispl;
            held[static_cast<size_t>(i)] = true;
        }
        for (int i = 0; i < n; ++i) {
            if (!held[static_cast<size_t>(i)]) continue;
            // The true step number is kept when steps are skipped: of four steps with the second
            // lacking a structure, x becomes 1, 3, 4.
            x.Add(i + 1);
            y.Add(vals[static_cast<size_t>(i)]);
        }
    }
    OpenWindow(TCustomDataGraphRequest{std::move(x), std::move(y), "Proximity to " + group.FName + " point group", "N",
                                       "RMSD", false});
}

// Checks what the chosen graph needs, settles the names and parameters, then walks the trajectory
// once and collects x, y and a has-value flag for each step. The constructions are checked here on
// the first step only, so a later step may still lack them and is then flagged.
void TResultDataTree::TrajectoryGraph(const std::string& name) {
    using namespace withresultdatagraphs;
    std::unique_ptr<TGeomsTrajectory> traj = CurTrajectoryForAnalysis();
    if (!traj) return;
    // The handle is kept in a named variable because first points to the step it gives access to.
    const TPeekedStep firstlook = traj->Look(0);
    const TStepGeometry* first = &*firstlook;
    // The index counts from 0, as its later use in Atom shows. It is -1 unless exactly one atom is
    // selected, so two selected atoms count as none.
    const int selatom = Molecule.selected.selnum == 1 ? Molecule.selected.GetAsIntArray()[0] : -1;
    const bool needsatom = name == "TrajGraphPlaneAtomDistAction" || name == "TrajGraphVectAtomDistAction";
    if (needsatom && selatom < 0) return Message("The geometries must contain 1 selected atom");
    if (name == "TrajGraphAngle2VectsAction" && VectorsCountOf(first) < 2)
        return Message("The geometries must contain 2 vectors");
    if (name == "TrajGraphAngle2PlanesAction" && PlanesCountOf(first) < 2)
        return Message("The geometries must contain 2 planes");
    if (name == "TrajGraphPlaneVectAngleAction" && (PlanesCountOf(first) < 1 || VectorsCountOf(first) < 1))
        return Message("The geometries must contain 1 plane and 1 vector");
    if (name == "TrajGraphPlaneAtomDistAction" && PlanesCountOf(first) < 1)
        return Message("The geometries must contain 1 plane");
    if (name == "TrajGraphVectAtomDistAction" && VectorsCountOf(first) < 1)
        return Message("The geometries must contain 1 vector");
    TVariInfo vari1{}, vari2{};
    std::string xname = "Step N", yname;
    std::string chart = "Parameter values in trajectory";
    int recounttype = 0;
    // The parameter is fixed once from the selection and then measured on every step, so the atoms
    // keep the same numbers throughout the trajectory.
    if (name == "TrajGraphSelParamAction") {
        if (Molecule.selected.selnum < 2 || Molecule.selected.selnum > 4) return Message("The scene must contain 2-4 selected atoms.");
        vari1 = Molecule.selected.GetVariOrExcept();
        yname = VariName(vari1);
    } else if (name == "TrajGraph2ParamsAction") {
        // The two texts are the initial answers, a distance and an angle. The first parameter goes
        // to the x axis and the second to the y axis.
        TTwoStringsQuestion params{"Geometrical parameters", "r(1-2)", "a(1-2-3)"};
        if (!Ask(params)) return;
        vari1 = VariInfoFromString(params.First);
        vari2 = VariInfoFromString(params.Second);
        xname = VariName(vari1);
        yname = VariName(vari2);
    } else if (name == "TrajGraphEnergyAction") {
        chart = "Energies in trajectory";
        yname = "Energy";
        recounttype = 4;
    } else {
        // The remaining graphs are named by their command: PlaneVectAngle contains "Angle" and
        // gives an angle, while PlaneAtomDist does not and gives a distance.
        yname = name.find("Angle") != std::string::npos ? "Angle" : "Distance";
    }
    TDoubleArray x, y;
    TBoolArray hasy;
    for (int i = 0; i < traj->Count(); ++i) {
        const TPeekedStep look = traj->Look(i);
        TStepGeometry* g = &*look;
        const TStepConstructions* v = VectorsOfGeom(g);
        // The step number is the x value except in the graph of two parameters, which replaces it
        // below.
        double xv = i + 1, yv = 0;
        bool has = true;
        if (name == "TrajGraphEnergyAction") {
            // The energy is copied even when the step has none, and the flag is what marks that
            // point as having no value.
            has = g->FHasEnergy;
            yv = g->FEnergy;
        } else if (name == "TrajGraphSelParamAction" || name == "TrajGraph2ParamsAction") {
            std::unique_ptr<TAdvMolData> mol = TGeomsTrajectory::MolOf(*g);
            if (name == "TrajGraph2ParamsAction") xv = GetVariValue(*mol, vari1) * VariPrintoutRecountCoef(vari1);
            // With two parameters the first has already gone to x, so y takes the second. With the
            // selected atoms' parameter there is only vari1.
            const TVariInfo& yvari = name == "TrajGraph2ParamsAction" ? vari2 : vari1;
            yv = GetVariValue(*mol, yvari) * VariPrintoutRecountCoef(yvari);
        } else if (name == "TrajGraphAngle2VectsAction") {
            // Only the first two vectors count, however many the step has. The size is tested for
            // every step because the check before the loop saw just the first.
            has = v && v->vectors.size() >= 2;
            if (has) yv = DirectionsAngleDeg(v->vectors[0].vect, v->vectors[1].vect);
        } else if (name == "TrajGraphAngle2PlanesAction") {
            has = v && v->planes.size() >= 2;
            if (has) yv = PlanesAngleDeg(v->planes[0].GetNormal(), v->planes[1].GetNormal());
        } else if (name == "TrajGraphPlaneVectAngleAction") {
            has = v && !v->planes.empty() && !v->vectors.empty();
            if (has) yv = PlaneVectorAngleDeg(v->planes[0].GetNormal(), v->vectors[0].vect);
        } else {
            std::unique_ptr<TAdvMolData> mol = TGeomsTrajectory::MolOf(*g);
            // The atom index comes from the current molecule, so a step with fewer atoms may not
            // have it. With 10 atoms the index 9 passes and 10 does not.
            has = mol && selatom < mol->AtomsCount();
            if (has && name == "TrajGraphPlaneAtomDistAction") {
                has = v && !v->planes.empty();
                if (has) yv = PointPlaneDistance(mol->Atom(selatom).Pos, v->planes[0].pos1, v->planes[0].GetNormal());
            } else if (has) {
                has = v && !v->vectors.empty();
                // The vector is treated as a line through pos1 along vect, and the distance is
                // measured from the atom to that line.
                if (has) yv = PointLineDistance(mol->Atom(selatom).Pos, v->vectors[0].pos1, v->vectors[0].vect);
            }
        }
        x.Add(xv);
        y.Add(yv);
        // All three arrays grow by one on every pass, including for a step without a value. This
        // keeps them equal in length and matched by index.
        hasy.Add(has);
    }
    OpenWindow(TCustomGraphRequest{std::move(x), std::move(y), std::move(hasy), chart, xname, yname, recounttype});
}

// Builds a table with one row per step and one column per cluster size. Counting runs first for
// the whole trajectory, because the number of columns is known only when the longest count list
// has been seen.
void TResultDataTree::TrajectoryClusterCounts() {
    std::unique_ptr<TGeomsTrajectory> traj = CurTrajectoryForAnalysis();
    if (!traj) return;
    std::vector<std::vector<int>> counts;
    // Starts at 1 so that the column for the step number exists even when every count list is
    // empty.
    size_t maxsize = 1;
    {
        OutProcForm().Prepare("Computing");
        // The guard ends the progress window with this block, before the table is opened. A cancel
        // inside the loop leaves the method with no table.
        TFinishGuard<TOutProcForm> finish(OutProcForm());
        const TPercentOutProc progress = OutProcForm().AsOutProc();
        for (int i = 0; i < traj->Count(); ++i) {
            if (progress && progress(static_cast<double>(i) / traj->Count())) return;
            std::unique_ptr<TAdvMolData> mol = traj->GetAdvMolDataWithBonds(i);
            std::vector<int> c;
            // A step without a molecule keeps an empty list and shows up as a row of zeros, so row
            // numbers stay equal to step numbers.
            if (mol) mol->CalcStatisticsOnAtBondTypes(nullptr, true, c);
            maxsize = std::max(maxsize, c.size());
            counts.push_back(std::move(c));
        }
    }
    std::vector<std::vector<std::string>> rows;
    // Column 0 holds the step number and has an empty heading. The other headings are the cluster
    // sizes, so lists of length 3 and 5 give the headings 1 to 4.
    std::vector<std::string> head(maxsize, "");
    for (size_t k = 1; k < maxsize; ++k) head[k] = std::to_string(k);
    rows.push_back(head);
    for (size_t i = 0; i < counts.size(); ++i) {
        std::vector<std::string> row(maxsize, "0");
        row[0] = std::to_string(i + 1);
        // Element 0 of the counts is not shown, since that cell holds the step number. Sizes
        // beyond the end of a shorter list keep the "0" set above.
        for (size_t k = 1; k < counts[i].size(); ++k) row[k] = std::to_string(counts[i][k]);
        rows.push_back(std::move(row));
    }
    OpenWindow(TExportTableRequest{std::move(rows), "Monomers, dimers, trimers, etc."});
}

// Writes one row per step with three cells per atom. The first step fixes the number of atoms and
// so the width of the table.
void TResultDataTree::TrajectoryCoordinatesTable() {
    std::unique_ptr<TGeomsTrajectory> traj = CurTrajectoryForAnalysis();
    if (!traj) return;
    std::unique_ptr<TAdvMolData> firstmol = traj->GetAdvMolData(0);
    const int n = firstmol ? firstmol->AtomsCount() : 0;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> head;
    // For two atoms the headings are X1, Y1, Z1, X2, Y2, Z2, the same order in which the rows
    // below are filled.
    for (int a = 1; a <= n; ++a)
        for (const char* c : {"X", "Y", "Z"}) head.push_back(c + std::to_string(a));
    rows.push_back(head);
    for (int i = 0; i < traj->Count(); ++i) {
        std::unique_ptr<TAdvMolData> mol = traj->GetAdvMolData(i);
        std::vector<std::string> row;
        for (int a = 0; a < n; ++a) {
            // An atom that this step lacks is written as a default TVect, which keeps the row as
            // wide as the heading. Atoms beyond the first step's count are left out.
            const TVect p = mol && a < mol->AtomsCount() ? mol->Atom(a).Pos : TVect{};
            for (double v : {p.x, p.y, p.z}) row.push_back(Format("%.12f", {v}));
        }
        rows.push_back(std::move(row));
    }
    OpenWindow(TExportTableRequest{std::move(rows), "Atomic coordinates in trajectory"});
}

void TResultDataTree::TrajectoryVelocities() {
    if (qv::RefuseWhileBusy()) return;
    std::unique_ptr<TGeomsTrajectory> traj = CurTrajectoryForAnalysis();
    if (!traj) return;
    try {
        // A failure is shown as a message and ends the command before the panel or the picture is
        // touched.
        traj->ComputeVelocitiesAndForcesByCoords();
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    // The box is unticked before the geometry is applied again, and the panels are told afterwards
    // so that they show the new state.
    Charges.GradValuesCheck.Checked = false;
    if (selectednode) selectednode->ApplyGeom();
    if (Hooks.PanelsChanged) Hooks.PanelsChanged();
    NodeShown();
}

// Serves three commands with one course: check the selection, check that there are structures to
// write, ask for a file name, then write. Every refusal comes before the question, so the user is
// not asked for a name in vain.
void TResultDataTree::SaveStepSeries(const std::string& name) {
    using withresultdatagraphs::Message;
    if (qv::RefuseWhileBusy()) return;
    TNodeData* sel = selectednode;
    TJobData* job = sel ? sel->Job() : nullptr;
    // The casts of sel to TStepsCommonNodeData further down depend on this Kind test.
    if (name == "SaveoptimizationstepsasmultipleXYZfile1" && (!sel || sel->Kind() != TNodeKind::StepsCommon || !job))
        return;
    if (name == "SavescanstepsasmultipleXYZfile1" && !job) return;
    if (name == "SavetrajectorystepsasmultipleXYZfile1" && (!fdata || fdata->fjobscount == 0))
        return Message("No file loaded!");
    // A series none of whose structures the output holds says so, and nothing is written.
    if (name == "SavetrajectorystepsasmultipleXYZfile1") {
        if (!fdata->MultXYZHoldsStructures()) return Message(std::string(NoStructuresToSaveText));
    } else {
        const std::vector<int> steps = name == "SavescanstepsasmultipleXYZfile1"
                                           ? ScanPointSteps(*job)
                                           : SectionSteps(*job, static_cast<TStepsCommonNodeData*>(sel)->fscannum);
        if (StepsWithStructures(*job, steps).empty()) return Message(NoStructuresText(*job, steps, "save"));
    }
    std::unique_ptr<TMolData> cur = Molecule.GetCurMolData();
    // The suggested name is the formula name of the molecule now on screen, or empty when there is
    // none. It does not come from the series being saved.
    TXyzSaveFileQuestion save{cur ? cur->GetBruttoName() : std::string(), {}};
    if (!Ask(save) || save.FileName.empty()) return;
    const std::string& filename = save.FileName;
    try {
        if (name == "SaveoptimizationstepsasmultipleXYZfile1")
            job->SaveAllOptimizationStepsToMultXYZFormat(static_cast<TStepsCommonNodeData*>(sel)->fscannum, filename);
        else if (name == "SavescanstepsasmultipleXYZfile1")
            job->SaveAllScanStepsToMultXYZFormat(filename);
        else
            fdata->SaveAllToMultXYZFormat(filename);
    } catch (const EQuorvantaError& e) {
        // The error is reported and the method ends normally, so nothing reaches the menu code as
        // an exception.
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}
