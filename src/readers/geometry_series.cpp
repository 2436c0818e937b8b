/*
 * Holds an ordered list of items, each a direct geometry pointer or a job with a step number, and
 * runs the trajectory tools over it. Item gives a step to change, Look one to read, and MolOf
 * builds a temporary molecule on which the geometry is worked out. Vectors and planes are kept
 * with each step, and the tools that build on them use the last one added, so one must be added
 * before. Tools that change coordinates write to orientation 0, flag each changed item and end by
 * marking the jobs as modified.
 */
#include "readers/geometry_series.h"

#include <algorithm>
#include <utility>

#include "foundation/simple_helpers.h"
#include "molecule/work_molecule.h"
#include "molecule/superposition_rmsd.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_constructions.h"
#include "results/step_geometry.h"

namespace geomstraj_detail {
constexpr const char* kModifiedName = "Geometry modified by Quorvanta";

// The position in the results is found by pointer; the job's own number serves only for a job that
// is not in the list.
int JobIndex(const TResultData& results, const TJobData* job) {
    for (int i = 0; i < results.fjobscount; ++i)
        if (results.Job(i) == job) return i;
    return job->fjobnum;
}

TStepConstructions& ConstructionsOf(TStepGeometry& g) {
    if (!g.FConstructions) g.FConstructions = std::make_unique<TStepConstructions>();
    return *g.FConstructions;
}

// Points into the step's own list, so adding another vector there may leave it dangling. Null when
// the step has none.
const TConstructionVector* LastVector(const TStepGeometry& g) {
    return g.FConstructions && !g.FConstructions->vectors.empty() ? &g.FConstructions->vectors.back() : nullptr;
}

const TConstructionPlane* LastPlane(const TStepGeometry& g) {
    return g.FConstructions && !g.FConstructions->planes.empty() ? &g.FConstructions->planes.back() : nullptr;
}
} // namespace geomstraj_detail

void TGeomsTrajectory::Add(TStepGeometry* g) { FItems.push_back({g, g->FParentJob, -1}); }

void TGeomsTrajectory::AddStep(TJobData& job, int step) { FItems.push_back({nullptr, &job, step}); }

// A direct pointer wins over the step number, which Add sets to -1 for such items. The index i is
// not checked against Count().
TStepGeometry* TGeomsTrajectory::Item(int i) const {
    const TItem& t = FItems[static_cast<size_t>(i)];
    return t.geom ? t.geom : t.job->Step(t.step);
}

TPeekedStep TGeomsTrajectory::Look(int i) const {
    const TItem& t = FItems[static_cast<size_t>(i)];
    return t.geom ? TPeekedStep(t.geom) : t.job->PeekStep(t.step);
}

std::unique_ptr<TAdvMolData> TGeomsTrajectory::MolOf(TStepGeometry& g) {
    return std::unique_ptr<TAdvMolData>(g.GetMolData_WithoutBonds());
}

TJobData* TGeomsTrajectory::FirstJobData() const { return FItems.empty() ? nullptr : FItems[0].job; }

std::vector<TJobData*> TGeomsTrajectory::GetUniqueJobs() const {
    std::vector<TJobData*> jobs;
    for (const TItem& t : FItems)
        if (t.job && std::find(jobs.begin(), jobs.end(), t.job) == jobs.end()) jobs.push_back(t.job);
    std::stable_sort(jobs.begin(), jobs.end(), [this](const TJobData* a, const TJobData* b) {
        return geomstraj_detail::JobIndex(*FResults, a) < geomstraj_detail::JobIndex(*FResults, b);
    });
    return jobs;
}

std::vector<int> TGeomsTrajectory::GetUniqueJobDataNums() const {
    std::vector<int> r;
    for (TJobData* j : GetUniqueJobs()) r.push_back(geomstraj_detail::JobIndex(*FResults, j));
    return r;
}

void TGeomsTrajectory::ExpandForAllGeomsInJobs() {
    if (FItems.empty()) return;
    std::vector<TJobData*> jobs = GetUniqueJobs();
    bool rebuild = false;
    // When every job has its main geometry and nothing else, the list stays as it is.
    for (TJobData* j : jobs)
        if (!j->fMainGeometry->existing || j->GeometriesCount() > 0 || j->fStartGeometry->existing) rebuild = true;
    if (!rebuild) return;
    FItems.clear();
    for (TJobData* j : jobs) {
        // A job with a start geometry, a main geometry and 3 steps gives 5 items in this order.
        // The jobs were collected before the list was cleared, since they are found through its
        // items.
        if (j->fStartGeometry->existing) Add(j->fStartGeometry.get());
        if (j->fMainGeometry->existing) Add(j->fMainGeometry.get());
        for (int i = 0; i < j->GeometriesCount(); ++i) AddStep(*j, i);
    }
}

bool TGeomsTrajectory::IsConsistent() const {
    if (Count() < 2) return true;
    // Only the first molecule is kept; each other one is freed after its comparison, so a long run
    // does not fill the memory.
    std::unique_ptr<TAdvMolData> first = GetAdvMolData(0);
    for (int i = 1; i < Count(); ++i)
        if (!GetAdvMolData(i)->AtomsEqual(*first)) return false;
    return true;
}

bool TGeomsTrajectory::CheckAllGeomsHaveOrient0() const {
    for (const TItem& t : FItems)
        if (!t.job || t.job->FCurOrient != 0) return false;
    return true;
}

bool TGeomsTrajectory::StandardCheckForTrajAnalysis(std::string* refusal) const {
    if (FItems.empty()) return false;
    std::string why;
    if (!IsConsistent()) {
        why = "The set of geometries does not contain equal types of atoms";
    } else if (!CheckAllGeomsHaveOrient0()) {
        TJobData* j = FirstJobData();
        why = "For trajectory analysis, the " + (j ? j->SourceAtoms(0).orientname : "") + " must be set.";
    }
    if (refusal) *refusal = why;
    return why.empty();
}

std::unique_ptr<TAdvMolData> TGeomsTrajectory::GetAdvMolData(int index) const { return MolOf(*Look(index)); }

std::unique_ptr<TAdvMolData> TGeomsTrajectory::GetAdvMolDataWithBonds(int index) const {
    // The step is held in g because both the molecule and the bonds are read from it. Bonds are
    // asked for within the molecule's atom count.
    const TPeekedStep g = Look(index);
    std::unique_ptr<TAdvMolData> mol = MolOf(*g);
    mol->AddBondsOnce(std::as_const(*g).BondsWithin(mol->FAtomsCount));
    return mol;
}

void TGeomsTrajectory::ClearVectorsAndPlanes() {
    // A frame still in its file carries none.
    for (const TItem& t : FItems) {
        TStepGeometry* g = t.geom ? t.geom : t.job->StepDecoded(t.step) ? t.job->Step(t.step) : nullptr;
        if (g && g->FConstructions) g->FConstructions->Clear();
    }
}

// A step for which the selection yields no vector gets none, so the lists of the steps can differ
// in length.
void TGeomsTrajectory::AddVectorToEachBySelected(const std::vector<int>& selatoms) {
    for (int i = 0; i < Count(); ++i)
        if (TStepGeometry& g = *Item(i); const auto v = VectorBySelected(*MolOf(g), selatoms))
            geomstraj_detail::ConstructionsOf(g).vectors.push_back(*v);
}

void TGeomsTrajectory::AddPlaneToEachBySelected(const std::vector<int>& selatoms) {
    for (int i = 0; i < Count(); ++i)
        if (TStepGeometry& g = *Item(i); const auto p = PlaneBySelected(*MolOf(g), selatoms))
            geomstraj_detail::ConstructionsOf(g).planes.push_back(*p);
}

// Needs a plane from an earlier call: the last plane of each step is used, and steps without one
// are skipped. The result goes to the vectors, so the plane that p points to stays valid.
void TGeomsTrajectory::AddVectorToEachPerpToPlanePass(int atom) {
    using namespace geomstraj_detail;
    for (int i = 0; i < Count(); ++i)
        if (const TConstructionPlane* p = LastPlane(*Item(i)))
            if (const auto v = VectPerpToPlanePass(*GetAdvMolData(i), atom, *p)) ConstructionsOf(*Item(i)).vectors.push_back(*v);
}

void TGeomsTrajectory::AddPlaneToEachPerpToVectPass(int atom) {
    using namespace geomstraj_detail;
    for (int i = 0; i < Count(); ++i)
        if (const TConstructionVector* v = LastVector(*Item(i)))
            if (const auto p = PlanePerpToVectPass(*GetAdvMolData(i), atom, *v)) ConstructionsOf(*Item(i)).planes.push_back(*p);
}

// Handles each job once, however many of its items changed. Orientation 0 holds the new
// coordinates, so it gets the new name and is made current.
void TGeomsTrajectory::MarkJobsModified() {
    for (TJobData* j : GetUniqueJobs()) {
        j->SourceAtoms(0).orientname = geomstraj_detail::kModifiedName;
        j->FCustomOrientSet = true;
        j->SetOrient(0);
    }
}

// Works in three passes. All positions are computed first, while atom lists and coordinates still
// have their old length. The atoms are then added once per job, since its steps share them, and
// the coordinates once per item. With 10 atoms, 5 steps and k = 2 the job gets 12 atoms and each
// step 12 coordinates.
template <class F>
void TGeomsTrajectory::AddDummyAtoms(int k, F positions) {
    if (FItems.empty()) return;
    std::vector<std::vector<TVect>> added(FItems.size());
    for (int i = 0; i < Count(); ++i) {
        TStepGeometry& g = *Item(i);
        added[i] = positions(*MolOf(g), g);
    }
    for (TJobData* j : GetUniqueJobs())
        for (int n = 0; n < k; ++n) j->SourceAtoms(0).atoms.Add(0);
    for (int i = 0; i < Count(); ++i) {
        TStepGeometry& g = *Item(i);
        TSourceCoordsRec& sc = g.SourceCoords(0);
        std::vector<TVect>& p = added[i];
        // An item without its vector or plane keeps the atom count of its job with origins.
        p.resize(k, TVect{});
        sc.Coords.insert(sc.Coords.end(), p.begin(), p.end());
        g.FOrientNotApplied = true;
    }
    MarkJobsModified();
}

void TGeomsTrajectory::AddDummyAtomsIntoCentersOfSelected(const std::vector<int>& selatoms) {
    AddDummyAtoms(1, [&](TAdvMolData& mol, TStepGeometry&) {
        mol.SetSelectedAtoms(selatoms);
        return std::vector<TVect>{mol.GetMassCenterOfSelectedWithEqualWeights()};
    });
}

// The atoms mark the two ends of the vector: from 1, 0, 0 along 0, 2, 0 they stand at 1, 0, 0 and
// 1, 2, 0.
void TGeomsTrajectory::Add2DummyAtomsToEachByVect() {
    AddDummyAtoms(2, [](TAdvMolData&, TStepGeometry& g) {
        const TConstructionVector* v = geomstraj_detail::LastVector(g);
        if (!v) return std::vector<TVect>{};
        return std::vector<TVect>{v->pos1, SumVects(v->pos1, v->vect)};
    });
}

void TGeomsTrajectory::Add4DummyAtomsToEachByPlane() {
    AddDummyAtoms(4, [](TAdvMolData&, TStepGeometry& g) {
        const TConstructionPlane* p = geomstraj_detail::LastPlane(g);
        if (!p) return std::vector<TVect>{};
        return std::vector<TVect>{p->pos1, p->pos2, p->pos3, p->pos4};
    });
}

// A missing vector and a failed projection both give an empty list, which AddDummyAtoms fills up
// with an origin.
void TGeomsTrajectory::AddProjectedDAtomToEachByVectAndSel(int atom) {
    AddDummyAtoms(1, [atom](TAdvMolData& mol, TStepGeometry& g) {
        const TConstructionVector* v = geomstraj_detail::LastVector(g);
        const std::optional<TVect> r = v ? AtomProjectedOnVector(mol, atom, *v) : std::nullopt;
        return r ? std::vector<TVect>{*r} : std::vector<TVect>{};
    });
}

void TGeomsTrajectory::AddProjectedDAtomToEachByPlaneAndSel(int atom) {
    AddDummyAtoms(1, [atom](TAdvMolData& mol, TStepGeometry& g) {
        const TConstructionPlane* p = geomstraj_detail::LastPlane(g);
        const std::optional<TVect> r = p ? AtomProjectedOnPlane(mol, atom, *p) : std::nullopt;
        return r ? std::vector<TVect>{*r} : std::vector<TVect>{};
    });
}

// Plain differences between steps, not divided by time or mass. The indices are held at the last
// item, so for positions 0, 1, 3 the velocities are 1, 2, 0 and the forces 1, -2, 0.
void TGeomsTrajectory::ComputeVelocitiesAndForcesByCoords() {
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<TAdvMolData> p0 = GetAdvMolData(i);
        std::unique_ptr<TAdvMolData> p1 = GetAdvMolData(std::min(i + 1, n - 1));
        std::unique_ptr<TAdvMolData> p2 = GetAdvMolData(std::min(i + 2, n - 1));
        if (p0->FAtomsCount != p1->FAtomsCount || p1->FAtomsCount != p2->FAtomsCount) throw EQuorvantaError("Error!");
        TGradientsRec& gr = Item(i)->FGradients;
        if (gr.GradsCount > 3) throw EQuorvantaError("Error, array exceeded.");
        TVectsArray vel, force;
        for (int a = 0; a < p0->FAtomsCount; ++a) {
            TVect x0 = p0->FAtoms[a].Pos, x1 = p1->FAtoms[a].Pos, x2 = p2->FAtoms[a].Pos;
            vel.Add(SubstrVects(x1, x0));
            force.Add(SubstrVects(SubstrVects(x2, x1), SubstrVects(x1, x0)));
        }
        gr.Grads[gr.GradsCount] = vel;
        gr.GradNames[gr.GradsCount] = "Computed velocity";
        gr.Grads[gr.GradsCount + 1] = force;
        gr.GradNames[gr.GradsCount + 1] = "Computed force";
        gr.GradsCount += 2;
        gr.ShowGradsAsVectsByDef = true;
        gr.NameGradsAsVects = true;
    }
}

void TGeomsTrajectory::SetCommonOrientForAllGeoms(std::vector<int> selatoms) {
    if (FItems.empty()) return;
    // Fewer than three atoms do not fix an orientation in space, so all atoms of the first item
    // are used.
    if (selatoms.size() < 3) {
        selatoms.clear();
        for (int a = 0; a < int(Look(0)->SourceCoords(0).Coords.size()); ++a) selatoms.push_back(a);
    }
    auto reduced = [&](const TMolData& mol) {
        TMolData r;
        for (int a : selatoms)
            if (a >= 0 && a < mol.FAtomsCount) r.AddAtom(mol.FAtoms[a].AtomType, mol.FAtoms[a].Pos);
        return r;
    };
    // A copy taken before the loop: item 0 is itself rewritten there, and later items must still
    // be fitted to the same reference.
    TMolData reference = reduced(*GetAdvMolData(0));
    for (int i = 0; i < Count(); ++i) {
        TStepGeometry& g = *Item(i);
        std::unique_ptr<TAdvMolData> mol = MolOf(g);
        TComparer c;
        c.AddStructure(reference);
        c.AddStructure(reduced(*mol));
        if (!c.InitWeights()) continue;
        double rmsd = 0;
        TTranslation t;
        if (!c.CompareStructures(0, 1, rmsd, t)) continue;
        // The fit comes from the chosen atoms but moves the whole molecule. An item that could not
        // be fitted was skipped above and keeps its coordinates.
        mol->MoveRotateCoords(t);
        g.SetMolData(*mol, 0); // only when the atom counts agree
        g.FOrientNotApplied = true;
    }
    MarkJobsModified();
}
