#pragma once
// The current molecule: the one molecule the picture shows and every editing command changes.
// Its atoms and bonds are scene objects; with them live the ordered selection, the undo history,
// the shown parameters, extraction mode and the scratch positions of geometric operations.
// Edits record no undo snapshot by themselves: the command calls AtomsChanged, which records it.
// The picture follows whatever the molecule shows (molecule/molecule_stamp.h) without asking. What
// the molecule itself tells the window (a new formula, a view to fit) it records in its change
// record (Changes), which the window's core takes; the molecule calls nothing above it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/document_change.h"
#include "molecule/undo_history.h"
#include "molecule/mol_data.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/bond_list.h"
#include "molecule/shown_parameters.h"
#include "molecule/geometric_parameters.h"

class TAdvMolData;
class TMolDataWithRads;
class TMoldataWithA;
class TFragment;
class TMolecule;

// ---- Display switches
struct TSceneParams {
    bool ShowAtoms = true;
    bool ShowBonds = true;
    bool ShowHydrogens = true;
    bool HideHidrogensWithCarbons = false;
    bool ShowDummies = true;
    bool HideCertainAtoms = false;
    bool SmallAtoms = false;
    double AtomSizeCoef = 0.5;
};

// ---- Selection
enum TRectSelMode { rsmMakeSel, rsmAddSel, rsmDeSel, rsmInverseSel, rsmKeepSel };

struct tseltype {
    int atomnum = 0;          // 0-based atom number
    bool whiteselect = true;  // false: gray (secondary) selection
};

// The ordered selection of a molecule; selatoms is used from index 1 to selnum. Changes mark the
// molecule's atoms and renew its current parameter; a selection of no molecule only keeps numbers.
struct TSelected {
    TSelected() = default;
    explicit TSelected(TMolecule* owner) : FOwner(owner) {}
    TSelected(const TSelected&) = default;
    // Takes the entries; stays the selection of its own molecule.
    TSelected& operator=(const TSelected& other);

    int selnum = 0;
    int graynum1 = 0, graynum2 = 0;
    int firstvari = 1, lastvari = 0;
    std::vector<tseltype> selatoms;

    int SelCapacity() const { return int(selatoms.size()); }
    void SetSelCapacity(int newcapacity) { selatoms.resize(std::max(0, newcapacity)); }
    void AddSelected(int atomnum, bool allowdeselect);
    // Appends all numbers (no duplicate check) as white entries.
    void AddSelected(const std::vector<int>& atomnums);
    void AddSelectedCheckAlready(const std::vector<int>& atomnums);
    void AnyAddSelected(const std::vector<int>& atomnums, TRectSelMode addselmode);
    int FindAtomInSelected(int atomnum) const; // 1-based position, or -1
    void DeselectAtom(int atomnum);
    void DeselectAll();
    std::vector<int> GetAsIntArray() const;
    std::vector<int> GetSelectedOrAllAsIntArray() const;
    bool GetVari(TVariInfo& res) const;
    TVariInfo GetVariOrExcept() const; // raises "2,3 or 4 atoms must be selected."
    int AtomsFrom0(int indexfrom0) const { return selatoms[indexfrom0 + 1].atomnum; }
    void WatchVaries();

private:
    friend class TMolecule;
    TMolecule* FOwner = nullptr;
    void SetGrayFlag(int atomnum, bool whiteselect) const;
    void AfterChange();
};

// ---- Extraction mode
struct TExtrMDSelEntry {
    int num = 0;                  // atom number in FSavedBigMol
    bool shownasdummyme = false;  // shown as a dummy border atom
};

struct TExtrMDSelection {
    int atomscount = 0;
    std::vector<TExtrMDSelEntry> atoms;
    void Assign(const TExtrMDSelection& otherselection) { *this = otherselection; }
    void Finalize() {
        atoms.clear();
        atomscount = 0;
    }
};

struct TExtractModeData {
    static constexpr int MaxSelections = 1001;

    std::unique_ptr<TMolData> FSavedBigMol;
    bool ExtractionMode = false;
    bool InvertedMode = false;
    int SelectionsCount = 0;
    std::vector<TExtrMDSelection> Selections = std::vector<TExtrMDSelection>(MaxSelections + 1); // 1-based
    bool HasNonExtractedAtomTypes = false;
    bool ShowBlockedAtomsAsDummies = true;
    std::array<bool, kElementsCount> NonExtractedAtomTypes{};

    // Parks the whole molecule.
    void EnableExtractionMode(std::unique_ptr<TMolData> whole);
    void DisableExtractionMode();
    void GrowSelectionsCount(); // raises "Too big number of extractions!"
    TExtrMDSelection& Current() { return Selections[SelectionsCount]; }
    std::vector<int> GetExtrAtomsAsIntArray() const;
    // In extraction mode, atom `atom` of the shown extraction is drawn as a dummy.
    bool ShownAsDummy(int atom) const;
    std::vector<int> GetExtrAndNotDummyAtomsAsIntArray() const;
    std::vector<bool> GetExtrAtomsBigList() const;
    std::vector<int> GetExtrAtomsBigListAsIntArray() const;
    std::unique_ptr<TMolData> GetCurExtrMoldata() const;
    void AddReverseExtraction();
    void RestoreExtraction();
    void CheckLastExtractionFilled();
    void ClearExtractions();
    void DeleteForbMeAtomsFromIntArray(std::vector<int>& atarray) const;
    void ExpandExtraction(bool withhbonds);
    void ExpandExtraction(bool withhbonds, int expandcount, const TSimpleOutProc& stop = {});
    void ExpandExtractionBySpheres(double radii);

private:
    void AddStep(const std::vector<int>& list, const std::vector<int>& previousnondummy);
};

// The molecule put aside by SaveMolecule.
struct TMoleculeBackup {
    std::vector<std::unique_ptr<TAtom>> atoms;
    TBondList bonds;
    int atomscount = 0, bondscount = 0;
    TSelected selected;
    double molsize = 0;
};

// A frame of an animation that stands still: where it puts the atoms (at), the positions they had
// when it was kept (over), and whether it perceives bonds of its own.
struct TFrozenFrame {
    std::vector<TVect> over, at;
    bool ownbonds = false;
};

// The undo history, caches and flags that go with the current molecule.
struct TCurrentMoleculeState {
    TCoordLog MolLog;
    bool CifMustBeRebuilt = false;
    bool FLastAppliedPointGroup = false;
    std::string FLastPointGroupName;
    // The backup slot, and whether it holds a molecule.
    TMoleculeBackup OldMolecule;
    bool FMoleculeSaved = false;
    // The window whose preview the molecule shows in place of the saved one (scene_preview.h).
    const void* PreviewOwner = nullptr;
    // While a whole structure is added (TBulkAddingGuard), labels are refreshed once at the end
    // instead of per atom.
    int BulkAdding = 0;
    // The shown parameters while those of a moving atom stand in their place.
    tshownvaries ParkedShownVaries;
    bool ShownVariesParked = false;
    // Renewed whenever atoms or bonds are removed, dropped or put aside, so that later ones have new
    // numbers: what is kept by atom or bond number for another value is out of date. Never reset.
    std::uint64_t NumberingStamp = 0;
    // Renewed whenever the molecule is cleared with what is shown over it (ClearMolecule): the
    // shown vectors of the scene belong to the former atoms. Never reset.
    std::uint64_t ClearedStamp = 0;
    // The frame of a frozen animation, shown in place of the structure while the atoms stand where
    // they stood when it was kept (ShownFrozenFrame, molecule/molecule_shot.h).
    std::optional<TFrozenFrame> FrozenFrame;
};

// Snapshots are taken only up to this many atoms.
constexpr int MaxAtomsForUndo = 2000000;

// The rules of automatic labels of the display scheme in force.
struct TAutoLabelRules {
    bool AutoLabelsOnAtoms = false;
    bool AddHydrogensToLabels = false;
    std::vector<int> AddAtomToLabelsTypes; // elements folded into the label of their neighbour
    bool AddHydrogensToCarbonsOnly = false;
    bool HideCertainCaptionsOnAtoms = false;
    std::vector<std::string> CertainCaptionsOnAtomsToHide;
    bool HideCertainFragments = false;
    std::vector<std::string> CertainFrasgmentsToHide;
};

// The label style of atoms and bonds (no text) and the rules of automatic labels of the display
// scheme the molecule is shown with. The scene gives them whenever it takes a scheme or builds
// (TakeSchemeLabels); without a scene atoms keep the default label style and get no automatic labels.
struct TSchemeLabels {
    TCaptionData Style;
    TAutoLabelRules Auto;
};

// Puts atoms into the current molecule; freepos is where a free atom added at the clicked pixel goes.
using TInsertionPut = std::function<void(const TVect& freepos)>;

// Where a click on the picture puts atoms: the pixel (rows from the bottom), where a free atom goes (the origin when the
// molecule is shown nowhere), and whether every atom stood inside the picture before.
struct TInsertionPlace {
    int vx = 0, vy = 0;
    TVect freepos{};
    bool allinside = false;
};

// Whether a molecule has the named point group, with its symmetry-unique atoms.
using TPointGroupCheck = std::function<bool(const std::string& name, std::vector<int>& unique)>;

// A molecule the picture shows and the editing commands change: its atoms and bonds with their
// display objects, the ordered selection, the shown parameters, extraction mode and the undo
// history. The document owns one.
class TMolecule {
public:
    TMolecule();
    TMolecule(const TMolecule&) = delete;
    TMolecule& operator=(const TMolecule&) = delete;

    // ---- The atoms, bonds, selection and shown parameters
    std::vector<std::unique_ptr<TAtom>> atoms; // length = capacity; 0 .. AtomsCount - 1 used
    TBondList bonds;                           // slots 0 .. BondsCount - 1 used
    int AtomsCount = 0;
    int BondsCount = 0;
    TSelected selected{this};
    TSceneParams SceneParams;
    double MolSize = 5.0;
    TExtractModeData ExtractModeData;
    TVariVectsArray AtomsPosArray;
    bool hascurvari = false;
    TFullVari curvari;
    double curvalue = 0;
    tshownvaries ShownVaries{false};
    tshownvaries InstantVaries{true};
    TCurrentMoleculeState CurMolState;

    // What changed since the picture last showed the molecule; the window's core takes it at the
    // end of each user action, and on the event loop's next turn what changed outside one.
    TDocumentChange Changes;
    // Records a change; nothing is shown until the core takes the changes.
    void NoteChange(const TDocumentChange& change);

    TSchemeLabels SchemeLabels;

    // An insertion at a place of the picture: put adds the atoms, then the named undo step is
    // recorded; the change asks for the view to be fitted again when atoms that were all inside the
    // picture now stand outside, and to turn about the centre of all atoms.
    void InsertAt(const std::string& modificationname, const TInsertionPlace& place, const TInsertionPut& put);

    // Back to the start state; the scheme's labels stay, the changes not yet taken are dropped.
    void Reset();

    // ---- Building and removing
    void AddAtom(double X, double Y, double Z, int Zaryad);
    void AddAtom(const TVect& pos, int atomtype);
    void AddBond(int Atom1, int Atom2, int typ, bool checkalreadyexist);
    void AddBond(int Atom1, int Atom2, int typ);
    // AddBond with the check for each bond in turn, in linear time; tells which bonds were added.
    std::vector<bool> AddBondsOnce(std::span<const TBondInfo> list);
    void RemoveBond(int bondnum);
    void CutBond();
    void ClearBonds();
    void RemoveAtom(int atomnum);
    void RemoveAtoms(const std::vector<const TAtom*>& atomslist);
    void RemoveAtoms(const std::vector<int>& atomnums);
    void RemoveAtomsNoCheckSel(const std::vector<int>& atomnums);
    void RemoveSelectedAtoms();
    void ClearMoleculeExceptShownVectors();
    void ClearMolecule();
    int FindAtom(const TAtom* atom);

    // ---- Change notification
    // Records the named undo step; a structure applied from the results names the node it was
    // shown from (shownfrom), an edit keeps the node of the structure it changed.
    void AtomsChanged(bool bruttochange, const std::string& modificationname,
                      const std::optional<TShownResultsNode>& shownfrom = std::nullopt);
    void AtomsChanged_NoLog(bool bruttochange);
    void AtomsChanged_NoAutoLabels(bool bruttochange);
    // Records the named undo step of the molecule as it stands, its labels left as they are: a
    // command that moves atoms, changes bonds or shown parameters or shows another view of its
    // structure (AtomsChanged also gives the labels the scheme's style).
    void RecordStep(const std::string& modificationname, const std::optional<TShownResultsNode>& shownfrom = std::nullopt);

    // ---- Names and captions
    void SetAtomsNames();
    void SetDefaultAtomsCapInfo();
    void SetDefaultBondsCapInfo();
    void SetDefaultCapInfo();
    void ClearCaptions();
    // The label style of the display scheme in force (the default style without one).
    const TCaptionData& CurLabelStyle() const { return SchemeLabels.Style; }
    std::vector<int> GetCurBruttoAsAtomsArr() const;
    std::string GetCurMolName() const;
    // The formula in Hill order (GetHillFormula), as titles write it.
    std::string GetCurMolHillFormula() const;
    TBruttoArrayCompact GetCurBrutto();

    // ---- Copies out (new objects owned by the caller)
    std::unique_ptr<TMolData> GetCurMolData() const;
    std::unique_ptr<TMoldataWithA> GetCurMolDataAsWithA() const;
    std::unique_ptr<TMolDataSource> GetCurMolDataAsSource() const;
    std::unique_ptr<TMolDataWithRads> GetCurMolDataWithVanRadii(bool showerronzero) const;
    std::unique_ptr<TAdvMolData> GetCurMolDataAsAdvData() const;
    std::unique_ptr<TAdvMolData> GetCurVisibleMolData();
    std::unique_ptr<TAdvMolData> GetSelectedMolData();
    std::unique_ptr<TAdvMolData> GetSelectedOrAllMolData();
    std::unique_ptr<TAdvMolData> GetMolDataOfChosenAtoms(const std::vector<int>& atomslist);
    std::unique_ptr<TMolData> GetSelMolDataWithOldNewNumsAndBonds(std::vector<int>& oldnums, std::vector<int>& newnums);
    std::vector<int> GetAllAtomsArray();

    // ---- Copies in
    bool AtomsInMolDataCorrespondToMolecule(const TMolData& moldata);
    bool BondsInMolDataCorrespondToMolecule(const TMolData& moldata);
    void ApplyMolData_NoAutoUpdateKamera(const TMolData& moldata, bool clearvectors);
    void ApplyMolData(const TMolData& moldata);
    void ApplyMolDataCoords(const TMolData& moldata);
    void ApplyMolDataBonds(const TMolData& moldata);

    // ---- Bond perception on the current molecule
    void CountBonds(bool slowmode);
    void CountBonds1(int beg, int last, bool slowmode, bool clearold);
    void CountBondsForAnyNumberOfAtoms(bool showprogress);

    // ---- Backup slot: the molecule put aside while another is shown, and brought back (the view is
    // kept by whoever shows the other one)
    void SaveMolecule();
    void RestoreMolecule();

    // ---- Centres and small measurements
    TVect MidOfAll() const;
    TVect MidOfSelected() const;
    TVect MidOfVisible() const;
    TVect AtomCoord(int atomnum) const;
    double AtomsRange(int Atom1, int Atom2) const;
    double AtomsAngle(int atom1, int centatom, int atom2) const;
    double AtomsAngle2(int atom1, int atom2, int atom3, int atom4) const;
    double GetCurMolSize() const;

    // ---- Selection
    void AddSelected(int atomnum, bool whiteselect, bool allowdeselect);
    std::vector<int> AllSelectedArray();
    std::vector<int> GetSelectedAtomsArray();
    void SetSelectedFromArray(const std::vector<int>& arr);
    void CurSelectedArray(std::vector<int>* branch1, std::vector<int>* midbranch, std::vector<int>* branch2);
    void ExpandSelection();
    void ExpandSelectionSimple();
    void DeselectAll();
    void UpdateAtomsSelectionProps(bool setstylechanged);

    // ---- Geometric parameters of the current molecule
    double GetVariValue(const TVariInfo& vari) const;
    std::string GetVariValueAsText(const TVariInfo& vari, int digcount) const;
    bool VariesSimilar(const TVariInfo& vari1, const TVariInfo& vari2);
    void WatchCurVari();
    TValuedVari GetFullCurVari(double newvalue, bool symmetric);
    // Reads "r(1-2)=1.1" and the like against the current molecule's atom count.
    TValuedVari CurMolVariFromString(const std::string& str);

    // ---- Visibility and extraction
    bool AtomIsVisible_OrNotDrawn(int atomnum) const;
    bool AtomIsVisible(int atomnum) const;
    void HideSelectedAtoms();
    void RestoreHiddenAtoms();
    void EnableExtractionMode();
    void DisableExtractionMode();
    void ApplyExtractedMolecule();

    // ---- Connectivity, clean-up and group moves
    int FindBond(int atom1, int atom2) const;
    bool BondExist(int atom1, int atom2) const;
    std::vector<int> FirstBondedAtoms(int atomnum, bool withhbonds) const;
    std::vector<int> FirstBonds(int atomnum, bool withhbonds);
    int FirstBondedAtom(int atomnum) const;
    bool AtomIsBondedToAtomType(int atomnum, int atomtype) const;
    std::vector<int> AllBondedAtoms(int atomnum, bool withhbonds);
    std::vector<int> BondsInGroup(const std::vector<int>& group, bool bothatomsonly) const;
    std::vector<int> AtomsFirstBondedToGroup(const std::vector<int>& atomsgroup, bool withhbonds, bool excludeselected);
    std::vector<int> AtomsBondedToGroupBySpheres(const std::vector<int>& atomsgroup, double radii, bool excludeselected);
    TVect GetOrientPos(int midbondnum) const;
    void CleanSuperimposedAtoms();
    void CutOverlappingAtoms(double mindist, bool showprogress);
    void CutOverlappingAtoms_NoLog(double mindist, bool showprogress);
    void AddSomeRandom();
    // Turns the group about centpos by value (radians) about the screen's axis; view is the view's
    // turn (model to screen).
    void RotateGroupByx(const TVect& centpos, const std::vector<int>& group, double value, const TRotMatrix& view);
    void RotateGroupByy(const TVect& centpos, const std::vector<int>& group, double value, const TRotMatrix& view);
    void RotateGroupByz(const TVect& centpos, const std::vector<int>& group, double value, const TRotMatrix& view);
    void MoveGroup(const std::vector<int>& group, const TVect& addvect);
    void SetZmatOrient(int atom1, int atom2, int atom3);
    void SetZmatOrient();
    std::unique_ptr<TFragment> GetFragmentFromSelected();
    // Connects the fragment to atom atomnum, or with atomnum -1 puts it free at freepos.
    void AddFragmentToAtomOrScreen(const TFragment& fragment, int atomnum, const TVect& freepos);
    // The point group the last shown job gave, when the molecule still has it (else empty), with the
    // symmetry-unique atoms in nums (all atoms when none); holds checks it, by default
    // TMolData::IsPointGroup on a copy of the current molecule.
    std::string GetCurPointGroupLastSet();
    std::string GetCurPointGroupLastSet(std::vector<int>& nums);
    std::string GetCurPointGroupLastSet(std::vector<int>& nums, const TPointGroupCheck& holds);

    // ---- Shaping selected atoms
    void SetSelectedToLine();
    void SetSelectedToRound();
    void SetSelectedToCi();
    void SetSelectedToC8h();
    void CenterSelected();
    void MultSelected(double kmult);
    void SetSelectedSymToEdge();
    // Moves every atom by shift, then turns the molecule about the X, Y and Z axes by the angles
    // (radians) in that order; records the step "Translate/rotate atomic coordinates".
    void TranslateRotateCurrentMolecule(const TVect& shift, const TVect& angles);
    // Adds (r - 0.5) * displ to every coordinate of every (or every selected) atom, r uniform in
    // [0, 1), records the step; raises "No atoms selected!" for an empty selection.
    void MakeRandomDisplacement(double displ, bool applytoselected);

    // The size of the molecule's box plus 5 angstrom (5 without atoms) into MolSize.
    void WatchMolSize();

    // ---- Automatic labels and labelled fragments
    // Labels by the rules of the display scheme in force (SchemeLabels), or by the given rules.
    void UpdateLabelsOnAtoms_Visibility();
    void UpdateLabelsOnAtoms_Visibility(const TAutoLabelRules& rules);
    void HideRadicalFragments(const std::vector<std::string>& bruttos);
    std::vector<std::vector<int>> FindSubFragmentsInMolecule(const std::string& fragbrutto);

    // ---- Setting parameters by moving branches
    void WatchAtomsPosArray();
    void ApplyArrayToAtoms();
    void GetBranchesWithBonds(TFullVari& vari, bool sym, bool& cycled);
    TValuedVari GetRangeFullVari(int atom1, int atom2, double newvalue, bool symmetric, bool& cycled);
    TValuedVari GetAngleFullVari(int atom1, int atom2, int atom3, double newvalue, bool symmetric, bool& cycled);
    void SetCurVariValue(double newvalue, bool symmetric);
    void SetVariesValue(const std::vector<TValuedVari>& varies, int num, bool symmetric);
    // Sets every parameter (symmetrically, after a tiny random shake that breaks exact symmetry),
    // rebonds when asked, records one undo step "Set parameters" and shows the parameters.
    void SetParameterValues(const std::vector<TValuedVari>& varies, bool rebond);
    void GetAllLengthVaries(std::vector<TValuedVari>& arr, int& count);
    void GetLengthVaries(std::vector<TValuedVari>& arr, int& count, bool addcycled, bool oldonly);
    void GetAngleVaries(std::vector<TValuedVari>& arr, int& count, bool addcycled, bool oldonly);
    void SetStandardLengths();
    void SetStandardAngles();
    void SetLengthsAndAngles();
    void SetVariesForMovingAtom(int atomnum, int baseatom);
    void ResetVariesForMovingAtom();
    int CountElPairs(int atomnum);

private:
    // Slots for at least needed atoms or bonds.
    void GrowAtomsFor(int needed);
    void GrowBondsFor(int needed);
    // Slots and places for count more bonds, taken at once.
    void ReserveMoreBonds(int count);
    // The shown parameters (also those parked) after atoms were removed: newnum[old] is an atom's
    // new number, -1 for a removed one.
    void ShownVariesFollowRemovedAtoms(const std::vector<int>& newnum);
};

// Within its scope atoms added to the molecule do not refresh the automatic labels one
// by one; the caller ends with AtomsChanged or AtomsChanged_NoLog, which refreshes them once.
struct TBulkAddingGuard {
    explicit TBulkAddingGuard(TMolecule& mol);
    ~TBulkAddingGuard();
    TBulkAddingGuard(const TBulkAddingGuard&) = delete;
    TBulkAddingGuard& operator=(const TBulkAddingGuard&) = delete;

private:
    TMolecule& FMol;
};


std::string GetFragNameFromString(const std::string& bruttostr);
// Formula with groups in parentheses and an optional name in brackets: C(CH3)3, CF3[Tf].
TBruttoArrayBig GetBruttoArrayFromString(const std::string& bruttostr);

// Branches of a parameter on a molecule record (H-bonds skipped when asked).
TFullVari GetFullVariFromVariInfo(const TMolData& mol, const TVariInfo& vari, bool skiphbonds, bool& cycled);
// Sets a parameter of a molecule record by moving its branches.
void SetVariValue(TMolData& mol, const TVariInfo& vari, double newval, bool symmetric);
