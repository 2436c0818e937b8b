#pragma once
// The interactive Z-matrix builder without its window: a state machine over atom clicks on the
// molecule of the build (a line atom, then its references, each confirmed with a kind and an
// assignment), undo and redo of lines, automatic completion played as the same clicks one
// action at a time, completion with Cartesian lines, and the dummy atoms offered for nearly
// linear atoms. The window shows its prompts and lists and paces the automatic completion.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "molecule/zmatrix.h"
#include "results/job_data.h"

class TMolecule;

enum TZmatKind { zkDistance, zkAngle, zkDihedral };

// What the actions of a build changed since the window last looked, for the window to show.
struct TZmatChanges {
    bool Molecule = false;      // dummy atoms were added
    bool Picture = false;       // labels, selection and lines
    std::optional<TZmat> Shown; // a finished copy for the Z-matrix view
};

class TZmatBuilder {
public:
    TZmatBuilder();

    TZmat FZmat;
    bool FAvoidLinearAngles = true;
    int FLastZmatItemsCount = 0;
    bool FAtomChoosing = true;
    int FParChoosing = 3;
    TZmatItem FCurItem;
    bool FCurItemFinished = true;
    bool FLastParamFinished = true;
    int FFormat = 0;
    bool FAllowAtomClick = true;
    bool FAutoCompleteMode = false;
    bool FAutoCompleteStopped = false;
    bool FUndoEnabled = false;

    // The choice of the waiting parameter.
    std::vector<TZmatKind> Kinds;
    int KindIndex = -1;
    std::vector<std::string> AssignItems;
    int AssignIndex = -1;

    // A build on mol starts: the dummy-atom check, then an empty Z-matrix of the format for the
    // molecule's charge and multiplicity.
    void Start(TMolecule& mol, int format, const TChargeMultRec& chargemult = {});
    // The molecule of the build (after Start).
    TMolecule& Molecule() const { return *FMol; }
    // Dummy atoms beside atoms whose two bonds make more than 179.5 degrees (asked once);
    // they are added as one undo step.
    void CheckAddDummyAtoms();

    // A click on atom (0-based); false when refused (the window beeps).
    bool AtomClick(int atom);
    void ChooseKind(int index);
    void ChooseAssign(int index);
    void Ok();
    void Undo();
    void Redo();
    bool RedoEnabled() const { return FLastZmatItemsCount > FZmat.FItemsCount; }
    // What changed since the last call; the window shows it after each action.
    TZmatChanges TakeChanges();

    // Finishes what is pending and leaves a finished copy in the changes.
    void Show();
    // False (after its message) when fewer than three lines are complete.
    bool CompleteWithCartesians();

    // Automatic completion, one played action per step: BeginAutoComplete prepares (false when
    // a run goes on already); AutoCompleteStep plays the next action and returns false when the
    // run has ended (completed, stopped, or after "Unknown error.", which it raises).
    bool BeginAutoComplete();
    bool AutoCompleteStep();
    void StopAutoComplete() { FAutoCompleteStopped = true; }
    // The whole run at once.
    void AutoComplete();

    // Prompts and picture feedback.
    std::string ToolCaption() const;
    std::string MainCaption() const;
    std::string ParamLabel() const;
    std::string AssignLabel() const;
    // 1-based line number of an atom in the Z-matrix (pending line included); 0 when none.
    int AtomLabel(int atom) const;
    std::vector<int> LineAtoms() const;
    std::vector<std::pair<int, int>> ReferenceLines() const; // line atom to ref 0, ref to next ref

private:
    TMolecule* FMol = nullptr;      // the molecule of the build
    std::vector<int> FAssignParams; // parameter of each assignment item past the first two
    TZmat FRedoZmat;                // the Z-matrix before the first undo of a run
    std::vector<bool> FBadForLinearity;
    std::deque<std::function<void()>> FAutoActions;
    TZmatChanges FChanges;

    bool InZmat(int atom) const;
    int RefsNeeded() const;
    TVariInfo GetCurVari() const;
    TZmatParam CurParam() const;
    double CurValue() const;
    std::string CurName() const;
    void RefillKinds();
    void ShowAvailParams();
    void FinishCurParam();
    void FinishCurItem();
    void NewAction();
    void AfterUndoRedo();
    void Changed();
    bool PlanNextLine();
    double CurDihedral() const;
};

// Places the atoms of mol on the Z-matrix's lines where its parameters put them, keeping the frame of
// the molecule (line 1's atom stays, line 2 keeps its direction, line 3 its plane); Cartesian
// lines are read in the frame of the Gaussian writer. False (nothing changed) when the
// parameters give no geometry. One undo step.
bool RebuildMoleculeFromZmat(TMolecule& mol, const TZmat& zmat);
