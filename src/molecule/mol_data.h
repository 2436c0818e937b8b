#pragma once
// The molecule record with its algorithms: bond perception, connectivity, text form,
// aromatic rings and the bond statistics report.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "molecule/atom_records.h"
#include "molecule/point_group.h"
#include "molecule/cell_parameters.h"

class TMolSectionsOptimizer;
class TMolBondingSecsOptimizer;
class TFragment;

// Tolerances of the atom correspondence search (angstrom) with their squares: a candidate
// pairing lies within MaxPossibleDist, the fallback pairing of an atom left without candidates
// within BaseMaxPossibleDist.
struct TMatchingDistances {
    double MaxPossibleDist = 1.0, MaxPossibleDist2 = 1.0;
    double BaseMaxPossibleDist = 2.0, BaseMaxPossibleDist2 = 4.0;
};
extern TMatchingDistances MatchingDistances;
void SetMaxPossibleDistances(double maxdist, double basemaxdist);

// Weighted helpers of the structure comparer; false when coordscount is 0.
bool GetRmsDisplByStructuresWithWeights(const std::vector<TVect>& coords1, const std::vector<TVect>& coords2,
                                        const std::vector<double>& weights, int coordscount, double& rmsdispl2);
bool TranslateCoordsToCenterWithWeights(std::vector<TVect>& coords, const std::vector<double>& weights,
                                        int coordscount, TVect& MoveVect);

// Stop query of a long operation: gets the finished fraction, answers true to stop.
using TBondsProgress = std::function<bool(double)>;

struct TArCycleData {
    TVect CentPos;
    TVect PlaneNormalOrient;
    double CycleRad = 0;
};

// Bounds of the aromatic ring search, so that big fused systems cannot hang it; the program's
// closing (FProgramStopped, looked at every 4096 steps) ends it too.
struct TRingSearchLimits {
    int MaxRingSize = 8;            // longer rings are not offered
    long long MaxSteps = 10000000;  // walk steps over all start atoms
};

class TMolData : public TMolDataSource {
public:
    TMolData() = default;
    TMolData(const std::vector<int>& atoms, const std::vector<TVect>& coords) { CreateFromAtomsAndCoords(atoms, coords); }
    void CreateFromAtomsAndCoords(const std::vector<int>& atoms, const std::vector<TVect>& coords);

    void SetAtomsCount(int newcount) override { TMolDataSource::SetAtomsCount(newcount); }
    void SetAtomsCapacity(int newcapacity) override { TMolDataSource::SetAtomsCapacity(newcapacity); }
    void Clear() override { TMolDataSource::Clear(); }

    // ---- Coordinates
    void AddRandomCoords(double multmp05by) { AddSomeRandom(multmp05by); }
    void AddCoordForAtoms(const std::vector<int>& addatoms, const TVect& addcoordval);
    void AddCoordForAllAtoms(const TVect& addcoordval);
    void DoTranslationForAtoms(const std::vector<int>& tratoms, const TTranslation& translation);

    // ---- Bond queries
    int BondIsToAtom(int bondnum, int atomnum) const;
    std::vector<int> FirstBondedAtoms(int atomnum, bool withhbonds) const;
    std::vector<int> FirstBondedBonds(int atomnum, bool withhbonds) const;
    int GetFirstBondedAtom(int atomnum, bool withhbonds) const;
    int GetAtomBondedTo(int atomnum) const;
    std::vector<int> BondsInGroup(const std::vector<int>& atomnums, bool bothatomsonly, bool withhbonds) const;
    int GetRealBondsCount() const;
    int GetRealNonSingleBondsCount() const;

    // ---- Editing
    void SetAtomsAndCoords(const std::vector<int>& atoms, const std::vector<TVect>& coords);
    void GetAtomsAndCoords(std::vector<int>& atoms, std::vector<TVect>& coords) const;
    void AddMolData(const TMolData& moldata);
    void DeleteAtomPr(int atomnum);
    virtual void DeleteAtom(int atomnum) { DeleteAtomPr(atomnum); }
    void DeleteBonds(const std::vector<int>& bonds);
    void RemoveDummyAtoms();
    void ReplaceDummiesWithHidrogens();
    TMolData GetSubUnitByAtomsArray(const std::vector<int>& selatoms) const;
    TMolData GetSubUnitByAtomsArrayWithBondsAndNums(const std::vector<int>& selatoms, std::vector<int>& oldnums,
                                                    std::vector<int>& newnums) const;

    // ---- Chemistry values
    double GetMass() const;
    int GetFullNumberOfElectrons() const;
    std::string GetBruttoName() const;
    // The formula in Hill order (GetHillFormula), as titles write it.
    std::string GetHillFormula(bool withx = false) const;
    // Why the molecule's electrons cannot have the multiplicity with the charge; empty when they can
    // (ChargeMultiplicityError).
    std::string ElMultCombinationError(int charge, int mult) const;
    bool CheckElMultCombinationPossible(int charge, int mult, bool showerrmess) const;

    // ---- Bond perception
    void CountBonds(bool foranynumberofatoms, bool slowmode, bool showprogress, const TBondsProgress& progress = {});
    std::unique_ptr<TMolSectionsOptimizer> GetMolSectionsOptimizer(double minseclen) const;
    std::unique_ptr<TMolBondingSecsOptimizer> GetMolBondingSectOptimizer() const;
    bool HasCommonBondedAtom(int atom1, int atom2) const;
    bool HasCommonBondedAtom(int atom1, int atom2, const TMolBondingSecsOptimizer& optimizer) const;
    void RemoveIntramolecularHBonds();
    void RemoveHBondsWithHAttachedToC();
    void RemoveBadBondsByAngleCutoff1(bool checknormalbonds, bool checkhbonds);
    void RemoveBadBondsByAngleCutoff();
    void AdjustBondsByAtomValences(bool setdoublebonds);
    void CropOverlappingAtoms(double mindist, bool showprogress, const TBondsProgress& progress = {});

    // ---- Connectivity
    std::vector<int> AllBondedAtoms(int atomnum, bool counthbondsasreal) const;
    std::vector<int> GetNonBondedAtomsGroups(bool counthbondsasreal) const;
    std::vector<std::vector<int>> GetAllNonBondedFragsAsAtNumbers(bool counthbondsasreal) const;
    std::vector<TMolData> GetAllNonBondedFragmentsByAtGroups(const std::vector<std::vector<int>>& atgroups,
                                                             bool keepbonds) const;
    std::vector<TMolData> GetAllNonBondedFragments(bool counthbondsasreal, bool keepbonds = true) const;
    bool HasMoreThanOneMolecule(bool counthbondsasreal) const;
    bool HasAtomsApart(double mindist) const;
    std::vector<int> GetAtomsFirstBondedToGroup(const std::vector<int>& atomsgroup, bool withhbonds) const;
    std::vector<int> GetAtomsBondedToGroupBySpheres(const std::vector<int>& atomsgroup, double radii) const;
    std::vector<std::string> GetAllBondedFragments() const;
    // Side groups of an atom; false (nothing) when there are none.
    bool GetRadicalFragmentByAtom(int atomnum, int& baseatom, std::vector<int>& res) const;
    std::vector<int> GetBondsConnectionRemValInfo(bool withhbonds) const;
    bool BondsSatisfyPossibleValences() const { return true; }

    // ---- Attaching fragments (mol_fragment.cpp)
    void AddConnectedFragment(const TFragment& fragment, int atomnum);
    void AddFragmentToAtom(const TFragment& fragment, int atomnum) { AddConnectedFragment(fragment, atomnum); }
    void AddFreeFragment(const TMolData& fragment, const TVect& pos);
    void AddCountedFragment(const TMolData& fragment, int bondednum, const std::vector<int>& bondednumsinfrag);
    void AddAtomToAtom(int atomtype, int atomnum);

    // ---- Atom correspondence and superposition (MolData_superposition.cpp). A correspondence
    // res has one entry per atom: res[i] = j means that an operation carries atom j onto atom i.
    std::vector<int> DetermineIdents() const;
    bool FindCompNumsForCoords(const std::vector<TVect>& coords, const std::vector<int>& idents, int transorder,
                               std::vector<int>& res, double& avedispl, double& maxdispl) const;
    // Empty when no correspondence exists.
    std::vector<int> FindCompNumsForRotation(const TRotMatrix& rotmatrix, const std::vector<int>& idents,
                                             double& avedispl, double& maxdispl) const;
    double GetMaxDisplForRotation(const TRotMatrix& rotmatrix, const std::vector<int>& nums) const;
    bool FindCompNumsForOtherMol(const TMolData& othermol, std::vector<int>& nums, double& avedispl) const;
    TVect GetMassCenterWithEqualWeights() const;
    double GetRMSD2ToMolData(const TMolData& othermoldata) const;
    TVect FindBestOrientFromAtom(int atomnum) const;
    void CutOverlappingAtoms(double mindist);
    int FindAtomByCoord(int atomtype, const TVect& coord, double mindist) const;
    int FindAtomByCoord(int atomtype, const TVect& coord, double mindist, const TMolSectionsOptimizer& optimizer) const;
    // rmsd receives the mean squared deviation reached (square angstrom).
    bool MergeWithOtherMolData(const TMolData& othermoldata, TTranslation& res, double& rmsd);
    // Without a callback the progress window "Testing molecular orientations" is shown.
    bool UpdateAtomicSequenceFromAnotherMol(TMolData& othermoldata, const TBondsProgress& progress = {});

    // ---- Symmetry tests and symmetrisation (MolData_symmetry.cpp)
    bool PointGroupMaxDispl(const TPointGroup& group, std::unique_ptr<TNumsGroup>& nums, double& maxdispl,
                            double& avedispl) const;
    void PointGroupMaxDisplWithNums(const TPointGroup& group, const TNumsGroup& nums, double& res,
                                    double& avedispl) const;
    void GetGroupDispl(const TPointGroup& group, const TNumsGroup& nums, const TRotMatrix& firstrotate,
                       double& avedispl, double& maxdispl) const;
    bool CheckPointGroupNums(const TPointGroup& group, bool discardbadbonds, TPointGroupSupplDescr& groupdescr);
    bool BadBondsWithGroup(const TPointGroup& group, const TNumsGroup& nums);
    void RMSFitPointGroupRot(TPointGroup& group, const TNumsGroup& nums, bool finetune) const;
    void ApplyPointGroup(TPointGroup& group, const TNumsGroup& nums);
    // False (molecule unchanged) when some generator has no correspondence.
    bool ApplyPointGroup(TPointGroup& group);
    void QuickApplyPointGroup(const TPointGroup& group, const TNumsGroup& nums);
    void PerformCoordinateAveraging(const TRotMatrix& rotmatrix, const std::vector<int>& nums, int transorder);
    bool IsPointGroup(const std::string& groupname, bool getunatoms, std::vector<int>& unatomsnums) const;
    bool IsPointGroup(const std::string& groupname) const;

    // ---- Crystal cell coordinates (MolData_crystal.cpp); each drops the bonds first.
    void RecountFractionalToCartesianByRotMatrix(const TRotMatrix& mat);
    void RecountCartesianToFractionalByRotMatrix(const TRotMatrix& mat);
    void RecountFractionalToCartesian(const TCrystABCParams& cellabc);
    void RecountCartesianToFractional(const TCrystABCParams& cellabc);
    void RecountFractionalToCartesianByLatVects(const TLatticeVects& latvects);
    void RecountCartesianToFractionalByLatVects(const TLatticeVects& latvects);
    // Wraps the coordinates into the cell; for every atom the first earlier atom it repeats or -1.
    // Empty when the progress callback stops it (the coordinates stay wrapped).
    // Above 5000 atoms without a callback the progress window with "Stop" is shown.
    std::optional<std::vector<int>> GetFracEqualAtomsNums(double mindist, bool checkz,
                                                          const TBondsProgress& progress = {});
    void WrapFracCoordsWithSmartCut(double mindist, bool checkz = true);
    void WrapFracCoordMolsWithSmartCut(double mindist);
    void CropFracCoords();

    // ---- Text form
    std::vector<std::string> WriteToStrings(bool withbonds) const;
    void ReadFromStrings(const std::vector<std::string>& strings, bool canreadbonds, bool CountHBonds);
    void PasteFromClipboard();
    void CopyToClipboard() const;

    // ---- Aromatic rings (change the record; callers pass a copy)
    void KeepOnlyArBonds();
    void KeepOnlyCycledBonds();
    std::vector<std::vector<int>> GetArCycledGroups(const TRingSearchLimits& limits = {});

    // ---- Statistics report (removes the dummy atoms first)
    bool CalcStatisticsOnAtBondTypes(std::vector<std::string>* strlist, bool getdimerstrimerscounts,
                                     std::vector<int>& dimerstrimerscounts);
};

// Molecules owned by value; FTag of each holds its multiplicity after sorting.
class TMolDatasList {
public:
    std::vector<TMolData> Items;
    int Count() const { return int(Items.size()); }
    void Add(TMolData m) { Items.push_back(std::move(m)); }
    void SortBySizeAndMolFormula(bool keeponlyuniquebruttos);
};
