// The trajectory tools of the results window: the set of geometries of the focused node and the
// commands that change all of them at once.
#include "explorer/results_tree.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "readers/geometry_series.h"
#include "results/job_data.h"
#include "results/missing_structure.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"

// Gathers the geometries that belong to the selected node. Null means there is no node, no data or
// a node kind without a set; an empty trajectory means the kind fits but nothing could be added.
// Callers have to handle both.
std::unique_ptr<TGeomsTrajectory> TResultDataTree::GetCurTrajectoryForSelNode() const {
    if (!selectednode || !fdata) return nullptr;
    auto traj = std::make_unique<TGeomsTrajectory>(*fdata);
    switch (selectednode->Kind()) {
    case TNodeKind::StepsCommon: {
        const auto* sec = static_cast<const TStepsCommonNodeData*>(selectednode);
        TJobData* job = sec->Job();
        if (!job || !sec->ffirststep) return traj;
        // The node's stored range may reach past the geometries the job has: with flastgeometry 12
        // and 10 geometries, last becomes 9. If the first step lies beyond last, the loop adds
        // nothing.
        const int last = std::min(sec->flastgeometry, job->GeometriesCount() - 1);
        // Points the output holds no structure for are no members of the set.
        for (int i = sec->ffirststep->fstepnum; i <= last; ++i)
            if (StepHoldsStructure(*job, i)) traj->AddStep(*job, i);
        return traj;
    }
    case TNodeKind::Result:
        // A result node contributes at most one geometry per job, its main one, in job order. Jobs
        // whose main geometry is null or not marked existing are skipped.
        for (int q = 0; q < fdata->fjobscount; ++q)
            if (TStepGeometry* g = fdata->Job(q)->GetMainGeometry(); g && g->existing) traj->Add(g);
        return traj;
    case TNodeKind::Job: {
        TJobData* job = selectednode->Job();
        if (!job) return traj;
        // For a job the start geometry goes in first, then the main one, then the steps that hold
        // a structure, so the set follows this order.
        if (job->fStartGeometry->existing) traj->Add(job->fStartGeometry.get());
        if (job->fMainGeometry->existing) traj->Add(job->fMainGeometry.get());
        for (int i = 0; i < job->GeometriesCount(); ++i)
            if (StepHoldsStructure(*job, i)) traj->AddStep(*job, i);
        return traj;
    }
    default:
        return nullptr;
    }
}

// Returns a trajectory only if it passes the standard check. A refusal text is shown to the user;
// a node without a trajectory leaves the text empty, so null then comes back without a message.
std::unique_ptr<TGeomsTrajectory> TResultDataTree::CurTrajectoryForAnalysis() const {
    std::unique_ptr<TGeomsTrajectory> traj = GetCurTrajectoryForSelNode();
    std::string refusal;
    if (traj && traj->StandardCheckForTrajAnalysis(&refusal)) return traj;
    if (!refusal.empty()) qv::GetNotifier().ShowMessage(refusal, qv::MessageKind::Information);
    return nullptr;
}

// Runs one command, chosen by name, on the whole trajectory. Preconditions on the selection and
// the scene are tested first, so a refused command changes no geometry. Afterwards the view is
// refreshed in one of two ways, depending on rebuild.
void TResultDataTree::TrajectoryAction(const std::string& name) {
    TShownVectors& shown = Scene.ShownVectors;
    // Returns void, so "return fail(...)" shows the message and leaves the method in one
    // statement.
    auto fail = [](const std::string& text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information); };
    const int sel = Molecule.selected.selnum;
    const bool planes = shown.FPlanesCount > 0, vects = shown.FVectorsCount > 0;
    if (name == "AddVectorsBy2AtomsAction" && sel < 2) return fail("At least 2 atoms must be selected.");
    if (name == "AddPlanesBy3AtomsAction" && sel < 3) return fail("At least 3 atoms must be selected.");
    if (name == "AddVectsPerpToPlanePassAction" || name == "Add4DummiesByPlaneAction" ||
        name == "ProjectSelAtomsOnPlanesAction") {
        if (!planes) return fail("The scene must contain 1 or more planes.");
    }
    if (name == "AddPlanesPerpToVectPassAction" || name == "Add2DummiesByVectAction" ||
        name == "ProjectSelAtomsOnVectsAction") {
        if (!vects) return fail("The scene must contain 1 or more vectors.");
    }
    // These four work from a single atom, so two selected atoms are refused just as none are.
    if ((name == "AddVectsPerpToPlanePassAction" || name == "AddPlanesPerpToVectPassAction" ||
         name == "ProjectSelAtomsOnVectsAction" || name == "ProjectSelAtomsOnPlanesAction") &&
        sel != 1)
        return fail("The scene must contain one selected atom.");

    std::unique_ptr<TGeomsTrajectory> traj = CurTrajectoryForAnalysis();
    if (!traj) return;
    const std::vector<int> selection = Molecule.selected.GetAsIntArray();
    if ((name == "AddPlanesBy3AtomsAction" || name == "InsertDummiesIntoSelCentersAction") && selection.empty())
        return fail("No atoms are selected.");
    // Comes after the analysis check, which has therefore judged only the set of the selected
    // node.
    traj->ExpandForAllGeomsInJobs();
    // The fallback 0 only fills the variable: the four commands that use atom have already
    // required exactly one selected atom.
    const int atom = selection.empty() ? 0 : selection[0];
    bool rebuild = false;
    if (name == "SetCommonOrientAction") {
        // Fewer than three selected atoms are passed on as an empty list, so a selection of two
        // has the same effect as none.
        traj->SetCommonOrientForAllGeoms(selection.size() < 3 ? std::vector<int>{} : selection);
        rebuild = true;
    } else if (name == "AddVectorsBy2AtomsAction") {
        traj->AddVectorToEachBySelected(selection);
    } else if (name == "AddPlanesBy3AtomsAction") {
        traj->AddPlaneToEachBySelected(selection);
    } else if (name == "AddVectsPerpToPlanePassAction") {
        traj->AddVectorToEachPerpToPlanePass(atom);
    } else if (name == "AddPlanesPerpToVectPassAction") {
        traj->AddPlaneToEachPerpToVectPass(atom);
    } else if (name == "Add2DummiesByVectAction") {
        traj->Add2DummyAtomsToEachByVect();
        rebuild = true;
    } else if (name == "Add4DummiesByPlaneAction") {
        traj->Add4DummyAtomsToEachByPlane();
        rebuild = true;
    } else if (name == "ProjectSelAtomsOnVectsAction") {
        traj->AddProjectedDAtomToEachByVectAndSel(atom);
    } else if (name == "ProjectSelAtomsOnPlanesAction") {
        traj->AddProjectedDAtomToEachByPlaneAndSel(atom);
    } else if (name == "InsertDummiesIntoSelCentersAction") {
        traj->AddDummyAtomsIntoCentersOfSelected(selection);
    } else if (name == "ClearVectsPlanesAction") {
        traj->ClearVectorsAndPlanes();
    }
    // The trajectory was built from fdata, so it is released before the tree is updated.
    traj.reset();
    if (rebuild) {
        // The job number is read before UpdateWithData, so the code below does not depend on
        // selectednode staying the same through the update.
        const int q = selectednode ? selectednode->fjobnum : 0;
        UpdateWithData(q);
        if (q < fdata->fjobscount) {
            // The possible orientations are set from the job's main geometry before SetOrient
            // picks number 0.
            if (TStepGeometry* g = fdata->Job(q)->GetMainGeometry()) SetPossibleOrients(g);
            SetOrient(0);
        }
        return;
    }
    // Commands that leave rebuild false only apply the selected node's geometry again and refresh
    // its display, without updating the tree.
    if (selectednode) selectednode->ApplyGeom();
    NodeShown();
}
