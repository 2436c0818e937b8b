#pragma once
// An ordered set of step geometries of one or more jobs of the results (the steps of a run, or
// the final structures of many jobs) and the trajectory tools that change them all at once.
// The geometries belong to their jobs; the trajectory never frees them. A step is held as its
// number: the tools that only look at it leave a frame in its file, those that change it have
// its job keep it.
#include <memory>
#include <string>
#include <vector>

class TStepGeometry;
class TJobData;
class TAdvMolData;
class TPeekedStep;
class TResultData;

class TGeomsTrajectory {
public:
    // The items are geometries of jobs of results (they give the jobs' order).
    explicit TGeomsTrajectory(const TResultData& results) : FResults(&results) {}
    int Count() const { return int(FItems.size()); }
    void Add(TStepGeometry* g);
    void AddStep(TJobData& job, int step);
    // Item i to change: its job keeps it from then on.
    TStepGeometry* Item(int i) const;
    // Item i to look at.
    TPeekedStep Look(int i) const;
    static std::unique_ptr<TAdvMolData> MolOf(TStepGeometry& g);

    TJobData* FirstJobData() const;
    // The jobs owning at least one item, in the order of the results (job pointers, so that a
    // job number that no longer matches its index cannot mislead).
    std::vector<TJobData*> GetUniqueJobs() const;
    std::vector<int> GetUniqueJobDataNums() const;
    void ExpandForAllGeomsInJobs();
    bool IsConsistent() const;
    bool CheckAllGeomsHaveOrient0() const;
    // Refuses an empty set, unequal atoms and a job not in orientation 0; *refusal says why
    // in words for the user (empty for an empty set).
    bool StandardCheckForTrajAnalysis(std::string* refusal = nullptr) const;
    std::unique_ptr<TAdvMolData> GetAdvMolData(int index) const;
    std::unique_ptr<TAdvMolData> GetAdvMolDataWithBonds(int index) const;

    void ClearVectorsAndPlanes();
    void AddVectorToEachBySelected(const std::vector<int>& selatoms);
    void AddPlaneToEachBySelected(const std::vector<int>& selatoms);
    void AddVectorToEachPerpToPlanePass(int atom);
    void AddPlaneToEachPerpToVectPass(int atom);
    void AddDummyAtomsIntoCentersOfSelected(const std::vector<int>& selatoms);
    void Add2DummyAtomsToEachByVect();
    void Add4DummyAtomsToEachByPlane();
    void AddProjectedDAtomToEachByVectAndSel(int atom);
    void AddProjectedDAtomToEachByPlaneAndSel(int atom);
    // Velocity and force per atom from the neighbouring steps, as two new vector sets per item.
    void ComputeVelocitiesAndForcesByCoords();
    // Every item superposed on the first by the selected atoms (all atoms with fewer than 3).
    void SetCommonOrientForAllGeoms(std::vector<int> selatoms);

private:
    // Appends per item the positions that positions(item molecule, item) gives (k of them, or
    // none for an item whose positions are missing) as dummy atoms of every job.
    template <class F>
    void AddDummyAtoms(int k, F positions);
    void MarkJobsModified();

    struct TItem {
        TStepGeometry* geom; // null for a step held by its number
        TJobData* job;
        int step;
    };
    const TResultData* FResults;
    std::vector<TItem> FItems;
};
