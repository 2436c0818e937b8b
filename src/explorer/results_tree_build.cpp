// Building, clearing and focusing of the results tree.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "explorer/results_animation.h"
#include "explorer/results_tree.h"
#include "foundation/progress_windows.h"
#include "molecule/current_molecule.h"
#include "platform/event_pump.h"
#include "results/main_geometry.h"
#include "results/pdb_residues.h"
#include "results/result_data.h"

namespace withresultdatatree {
// More than this many scan sections, or a first section spanning more than this many geometries,
// makes CreateStepsNodes show progress and let the user stop it.
constexpr int BigBuildSize = 1000;
constexpr int InitialJobsNodes = 20000;
// Said after Undo or Redo brought back a structure that no node shows.
constexpr const char* NoShownNodeNote = "No node of the results tree shows this structure.";

// A calculation has a node of its own; a structure, mesh or addition sits right under its file,
// as do cubes and the models of a PDB file.
bool JobHasOwnNode(const TJobData& job, const TResultData& data) {
    return job.FRole == TJobRole::Calculation && job.ftype != jtcube && data.fType != jftPDB;
}
} // namespace withresultdatatree

// FFollowedMoves starts at the log's present count, so FollowUndoHistory reacts only to moves made
// after the tree exists.
TResultDataTree::TResultDataTree(TResultData& data, TMolecule& molecule, TPicture& picture, TScene& scene)
    : LookedSteps(std::make_unique<TLookedSteps>()), Molecule(molecule), Picture(picture), Scene(scene), fdata(&data),
      FFollowedMoves(molecule.CurMolState.MolLog.Moves()) {
    fJobsNodes.assign(withresultdatatree::InitialJobsNodes, nullptr);
}

TResultDataTree::~TResultDataTree() = default;

// The node is owned by fnodes; the parent's Children hold plain pointers, in order of creation,
// which is also the order shown. forder is not touched here, so RebuildOrder has to run once the
// nodes are in place.
TTreeNode* TResultDataTree::AddNode(TTreeNode* parent, const std::string& text, int image) {
    auto node = std::make_unique<TTreeNode>();
    node->Text = text;
    node->ImageIndex = image;
    node->Parent = parent;
    if (parent) parent->Children.push_back(node.get());
    fnodes.push_back(std::move(node));
    return fnodes.back().get();
}

// The payload is owned by fpayloads, apart from its node. fjobnum is set only after construction,
// so a payload's constructor can't rely on it.
template <class T, class... A> T* TResultDataTree::AddPayload(TTreeNode* node, int jobnum, A&&... args) {
    auto p = std::make_unique<T>(*this, node, std::forward<A>(args)...);
    p->fjobnum = jobnum;
    T* raw = p.get();
    fpayloads.push_back(std::move(p));
    return raw;
}

std::vector<TTreeNode*> TResultDataTree::RootNodes() const {
    std::vector<TTreeNode*> r;
    for (const auto& n : fnodes)
        if (!n->Parent) r.push_back(n.get());
    return r;
}

// Lists the nodes depth first, parents before children, with a stack of its own instead of
// recursion. Roots and children are pushed in reverse so that the first one is popped first: a
// root A with children B and C, where B has a child D, gives A, B, D, C. Positions in this list
// are what AbsoluteIndex returns and what a saved selection refers to.
void TResultDataTree::RebuildOrder() {
    forder.clear();
    std::vector<TTreeNode*> stack;
    auto roots = RootNodes();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        TTreeNode* n = stack.back();
        stack.pop_back();
        forder.push_back(n);
        for (auto it = n->Children.rbegin(); it != n->Children.rend(); ++it) stack.push_back(*it);
    }
}

int TResultDataTree::AbsoluteIndex(const TTreeNode* node) const {
    for (size_t i = 0; i < forder.size(); ++i)
        if (forder[i] == node) return static_cast<int>(i);
    return -1;
}

// Frees every node and payload but leaves the saved selection number alone, which lets
// UpdateWithData call it in the middle of a restore.
void TResultDataTree::ClearAllSimple() {
    // A running step animation walks the nodes about to be freed.
    if (FGoingStepsAnimation && Animation) Animation->CancelStepsAnimation();
    // The focused payload must hear of losing focus while it still exists; fpayloads.clear() below
    // destroys it.
    if (selectednode) selectednode->LostFocus();
    SetSelectedNode(nullptr);
    Selected = nullptr;
    forder.clear();
    fpayloads.clear();
    fnodes.clear();
    // The slots are emptied but the vector keeps its size, since BuildJob writes into it by job
    // number.
    for (auto& n : fJobsNodes) n = nullptr;
    SurfCtl.ShowSurfaceButton.Checked = false;
    Charges.OrientsCombo.Clear();
    OptCtl.OrientsCombo1.Clear();
    FreqCtl.OrientsCombo2.Clear();
    FNormalizeTDMVects = true;
}

// Also forgets the saved position, so a later restoring update falls back to the first job.
void TResultDataTree::ClearAll() {
    ClearAllSimple();
    FLastSelectedNodeNum = -1;
}

// The position and the node count are read first because ClearAllSimple empties both the selection
// and the order they come from. With nothing selected, -1 is stored.
void TResultDataTree::ClearAllSavingSelection() {
    FLastSelectedNodeNum = selectednode ? AbsoluteIndex(selectednode->fnode) : -1;
    FLastSelectedNodesCount = NodesCount();
    ClearAllSimple();
}

// Rebuilds the whole tree from the data and then focuses the node of jobnum. A number outside the
// jobs, such as -1, builds the tree and focuses nothing, leaving that to the caller.
void TResultDataTree::UpdateWithData(int jobnum) {
    if (static_cast<int>(fJobsNodes.size()) < fdata->fjobscount) fJobsNodes.resize(fdata->fjobs.size());
    Views.Caption = fdata->fName;
    Selected = nullptr;
    ClearAllSimple();
    if (fdata->fjobscount == 0) {
        if (Hooks.PanelsChanged) Hooks.PanelsChanged();
        return;
    }
    if (jobnum < 0 || jobnum >= fdata->fjobscount) {
        Charges.GradValuesCheck.Checked = false;
    } else {
        const TStepGeometry* g = fdata->Job(jobnum)->GetMainGeometry();
        // The box ends up checked unless the job's main geometry asks for gradients as vectors by
        // default; a job with no such geometry gets it checked too.
        Charges.GradValuesCheck.Checked = !(g && g->FGradients.ShowGradsAsVectsByDef);
    }
    TTreeNode* filenode = nullptr;
    // Without this node the jobs' nodes get a null parent and become roots themselves.
    if (fdata->FShowAsUpNode) {
        filenode = AddNode(nullptr, fdata->fName, niFile);
        AddPayload<TResultNodeData>(filenode, 0);
    }
    for (int q = 0; q < fdata->fjobscount; ++q) BuildJob(q, filenode);
    // Has to come before anything is focused by position or looked up by record, as those walk
    // forder and not the nodes' links.
    RebuildOrder();
    if (fdata->HasFreqJobs()) FillFreqCombos();
    if (fdata->fjobscount == 1 && fJobsNodes[0]) fJobsNodes[0]->Expanded = true;
    // A slot can still be null here: a job without a node of its own gets one only from a visible
    // main geometry.
    if (jobnum >= 0 && jobnum < fdata->fjobscount && fJobsNodes[static_cast<size_t>(jobnum)])
        fJobsNodes[static_cast<size_t>(jobnum)]->Data->GotFocus();
    Cryst.SetStandCrystMode();
    if (Hooks.PanelsChanged) Hooks.PanelsChanged();
}

// Adds one job's nodes in the order they are shown: start geometry with the first section's modes,
// steps, main geometry, further modes, then cubes. They go under the job's own node if it has one,
// otherwise straight under filenode, which may be null.
void TResultDataTree::BuildJob(int q, TTreeNode* filenode) {
    TJobData& job = *fdata->Job(q);
    TTreeNode* upper = filenode;
    TTreeNode* jobnode = nullptr;
    if (withresultdatatree::JobHasOwnNode(job, *fdata)) {
        jobnode = AddNode(filenode, job.fname, niFile);
        AddPayload<TJobNodeData>(jobnode, q);
        upper = jobnode;
    }
    fJobsNodes[static_cast<size_t>(q)] = jobnode;
    const bool sections = job.JobHasFreq() && job.FFreqSections;
    if (job.fStartGeometry && job.fStartGeometry->existing) {
        TTreeNode* n = AddNode(upper, job.fStartGeometry->Name, niStructure);
        AddPayload<TMainNodeData>(n, q, job.fStartGeometry.get());
        if (sections && !job.FFreqSections->empty())
            CreateModesNodes(q, upper, job.FFreqSections->front().firstmode, job.FFreqSections->front().lastmode);
    }
    // The models of a PDB file are steps too.
    if ((job.JobTypeHasOpt() || job.ftype == jtpdb) && job.GeometriesCount() > 0) CreateStepsNodes(q, upper);
    TMainGeometry* mg = job.fMainGeometry.get();
    if (mg && mg->existing && !mg->fhide) {
        TTreeNode* n = nullptr;
        if (job.ftype == jtcube) {
            n = AddNode(upper, mg->Name, niStructure);
            AddPayload<TSurfNodeData>(n, q)->FGeom = mg;
        } else if (job.ftype == jtpdb) {
            n = AddNode(upper, mg->Name, niStructure);
            AddPayload<TPDBNodeData>(n, q);
            if (const TPDBData* pdb = mg->FPDBData.get()) {
                // A lone molecule gets no "Mol" node; its residues hang directly on the structure
                // node.
                const bool several = pdb->FMols.size() >= 2;
                const int nres = static_cast<int>(pdb->FReses.size());
                for (size_t i = 0; i < pdb->FMols.size(); ++i) {
                    const auto& mol = pdb->FMols[i];
                    TTreeNode* molnode = n;
                    if (several) {
                        molnode = AddNode(n, "Mol " + std::to_string(i + 1), niStructure);
                        auto* item = AddPayload<TPDBItemNodeData>(molnode, q);
                        // The atom range runs from the first residue's first atom to the last
                        // residue's last one. It is filled in only when the residue range is in
                        // order and inside FReses; otherwise the item keeps its default range.
                        if (mol.begres >= 0 && mol.lastres < nres && mol.begres <= mol.lastres) {
                            item->FAtomsBeg = pdb->FReses[static_cast<size_t>(mol.begres)].begatom;
                            item->FAtomsLast = pdb->FReses[static_cast<size_t>(mol.lastres)].lastatom;
                        }
                    }
                    for (int r = std::max(0, mol.begres); r <= mol.lastres && r < nres; ++r) {
                        const auto& res = pdb->FReses[static_cast<size_t>(r)];
                        TTreeNode* rn = AddNode(molnode, res.name, niStructure);
                        auto* item = AddPayload<TPDBItemNodeData>(rn, q);
                        item->FAtomsBeg = res.begatom;
                        item->FAtomsLast = res.lastatom;
                    }
                }
            }
            // Index 1 is the style that shows only the atoms of the chosen subunits, index 0 shows
            // all atoms.
            PDBCtl.PDBStyleList.ItemIndex = job.FPDBDataHasModel ? 1 : 0;
        } else if (mg->FHasOffData) {
            n = AddNode(upper, mg->Name, niStructure);
            AddPayload<TCavNodeData>(n, q)->FGeom = mg;
        } else {
            std::string text = mg->Name;
            if (text.empty())
                text = job.ftype == jtsingle || job.ftype == jtfreq || job.ftype == jtelse ? "Single point geometry"
                                                                                           : "Optimized geometry";
            n = AddNode(upper, text, niStructure);
            AddPayload<TMainNodeData>(n, q, mg);
        }
        // A job without its own node is represented by its main geometry, so that focusing by job
        // number still finds something.
        if (!fJobsNodes[static_cast<size_t>(q)]) fJobsNodes[static_cast<size_t>(q)] = n;
    }
    if (job.JobHasFreq()) {
        if (job.FFreqSections) {
            if (job.FFreqSections->size() > 1)
                CreateModesNodes(q, upper, (*job.FFreqSections)[1].firstmode, (*job.FFreqSections)[1].lastmode);
        } else {
            // With no frequencies the last index is -1 and no node is made.
            CreateModesNodes(q, upper, 0, job.FrequenciesCount() - 1);
        }
    }
    // Cubes read along with the job follow its main structure (frames not decoded yet are none).
    for (int i = 0; i < job.GeometriesCount(); ++i) {
        TStepGeometry* g = job.StepDecoded(i) ? job.Step(i) : nullptr;
        if (!g || !g->FJobGrid) continue;
        TTreeNode* n = AddNode(upper, g->Name, niStructure);
        AddPayload<TSurfNodeData>(n, q)->FGeom = g;
    }
}

// Both ends are inclusive and cut to the modes present: 5 to 12 in a job with 10 frequencies gives
// nodes for modes 5 to 9.
void TResultDataTree::CreateModesNodes(int q, TTreeNode* upper, int first, int last) {
    TJobData& job = *fdata->Job(q);
    first = std::max(first, 0);
    last = std::min(last, job.FrequenciesCount() - 1);
    for (int k = first; k <= last; ++k) {
        TTreeNode* n = AddNode(upper, job.Mode(k)->Name, niMode);
        AddPayload<TFreqNodeData>(n, q)->ffreqnum = k;
    }
}

void TResultDataTree::CreateStepsNodes(int q, TTreeNode* upper) {
    TJobData& job = *fdata->Job(q);
    if (job.fScanCount <= 0) return;
    const auto& b0 = job.fScanBorders[0];
    const bool big = job.fScanCount > withresultdatatree::BigBuildSize ||
                     b0.lastgeometry - b0.firstgeometry > withresultdatatree::BigBuildSize;
    // Engaged only for a big build, and destroyed on leaving the function, whether the loops ran
    // out or were stopped.
    std::optional<TFinishGuard<TOutProcForm>> finish;
    TPercentOutProc progress;
    if (big) {
        OutProcForm().Prepare("Updating the tree");
        finish.emplace(OutProcForm());
        progress = OutProcForm().AsOutProc();
    }
    // Stopping ends both loops but keeps the nodes made so far; the section being filled is still
    // linked up below.
    bool stopped = false;
    for (int i = 0; i < job.fScanCount && !stopped; ++i) {
        const auto& sec = job.fScanBorders[static_cast<size_t>(i)];
        TTreeNode* secnode = upper;
        TStepsCommonNodeData* secdata = nullptr;
        // A point's one step stands for its section.
        if (!job.FOneStepPerScanPoint) {
            secnode = AddNode(upper, sec.name, niSection);
            secdata = AddPayload<TStepsCommonNodeData>(secnode, q);
            secdata->fscannum = i;
            // With its steps hidden the section still shows its last geometry.
            secdata->flastgeometry = sec.lastgeometry;
        }
        // With one step per scan point there is no section node either, so hidden steps then leave
        // nothing for the scan.
        if (FHideStepNodes) continue;
        TStepNodeData* firststep = nullptr;
        TStepNodeData* prev = nullptr;
        // Indices are kept inside the job's steps: a section border beyond them gives no node.
        const int last = std::min(sec.lastgeometry, job.GeometriesCount() - 1);
        for (int j = std::max(sec.firstgeometry, 0); j <= last; ++j) {
            // A frame left in its file is named without decoding it; its node takes the step
            // when it is shown.
            TTreeNode* n = AddNode(secnode, job.StepName(j), niStep);
            auto* step = AddPayload<TStepNodeData>(n, q, job.StepDecoded(j) ? job.Step(j) : nullptr);
            step->fstepnum = j;
            step->first = j == sec.firstgeometry;
            if (prev) prev->fnextstep = step;
            else firststep = step;
            prev = step;
            // Progress is asked at every hundredth step index, and a true answer means stop. In a
            // section from 200 to 1200, step 700 reports 0.5. The border comparison keeps a
            // one-step section from dividing by zero, and testing big first keeps the unset
            // progress from being called.
            if (big && j % 100 == 0 && sec.lastgeometry > sec.firstgeometry &&
                progress(static_cast<double>(j - sec.firstgeometry) / (sec.lastgeometry - sec.firstgeometry))) {
                stopped = true;
                break;
            }
        }
        // Closes the steps into a ring, so following fnextstep from the last one returns to the
        // first; a single step points to itself.
        if (prev) prev->fnextstep = firststep;
        if (secdata && prev) {
            // The borders may have been cut or the build stopped, so the section takes the last
            // step that really got a node.
            secdata->flastgeometry = prev->fstepnum;
            secdata->ffirststep = firststep;
        }
    }
}

// Searches the scale items from the end for one that keeps the largest displacement below 0.5,
// falling back to the first item. With a largest displacement of 0.3, a scale of 2 gives 0.6 and
// is passed over, while 1 gives 0.3 and is taken.
void TResultDataTree::FillFreqCombos() {
    const double m = fdata->MaxFreqDispl();
    FreqScaleIndex = 0;
    for (int i = static_cast<int>(FreqScaleItems.size()) - 1; i >= 0; --i)
        if (std::stod(FreqScaleItems[static_cast<size_t>(i)]) * m < 0.5) {
            FreqScaleIndex = i;
            break;
        }
    FFreqScale = std::stod(FreqScaleItems[static_cast<size_t>(FreqScaleIndex)]);
    FreqThresholdItems.clear();
    // Seven thresholds, each four times the one before. For a largest displacement of 1 they run
    // 0.00010, 0.00040, 0.00160 and so on to 0.40960, and the third is preselected.
    double f = 1;
    for (int i = 0; i < 7; ++i, f *= 4) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.5f", m * 0.0001 * f);
        FreqThresholdItems.emplace_back(buf);
    }
    FreqThresholdIndex = 2;
    // Read back from the text so that the value in use equals the rounded one on show.
    FFreqThreshold = std::stod(FreqThresholdItems[2]);
}

// Expects ClearAllSavingSelection to have run before the data changed. The saved position is used
// only if the new tree has as many nodes as the old one; otherwise the first job gets the focus.
void TResultDataTree::UpdateWithDataRestoringSelection() {
    UpdateWithData(-1);
    if (FLastSelectedNodeNum >= 0 && FLastSelectedNodesCount == NodesCount() &&
        FLastSelectedNodeNum < NodesCount() && forder[static_cast<size_t>(FLastSelectedNodeNum)]->Data) {
        forder[static_cast<size_t>(FLastSelectedNodeNum)]->Data->GotFocus();
    } else if (fdata->fjobscount > 0 && fJobsNodes[0]) {
        fJobsNodes[0]->Data->GotFocus();
    }
}

// Takes the first main or step node of the job in tree order. Only Selected changes; no payload
// gains or loses focus here.
void TResultDataTree::ActivateMainNode(int jobnum) {
    for (TTreeNode* n : forder) {
        const TNodeData* d = n->Data;
        if (d && d->fjobnum == jobnum && (d->Kind() == TNodeKind::Main || d->Kind() == TNodeKind::Step)) {
            Selected = n;
            return;
        }
    }
}

int TResultDataTree::GetCurJobNum() const { return selectednode ? selectednode->fjobnum : -1; }

// An empty order means the tree is cleared or not yet built, and the change is ignored. Otherwise
// the old payload loses focus before the new one gains it.
void TResultDataTree::datatreeChange(TTreeNode* node) {
    if (forder.empty()) return;
    if (FGoingStepsAnimation && Animation) Animation->CancelStepsAnimation();
    Selected = node;
    if (selectednode) selectednode->LostFocus();
    if (node && node->Data) node->Data->GotFocus();
    if (Hooks.PanelsChanged) Hooks.PanelsChanged();
}

// Describes a node without a pointer, so the record outlives a rebuild of the tree. Index counts
// the earlier nodes of the same job and kind: the third step node of job 2 gets Index 2.
TShownResultsNode TResultDataTree::NodeRecord(const TNodeData& node) const {
    TShownResultsNode r{fdata->JobsStamp, node.fjobnum, static_cast<int>(node.Kind()), 0};
    for (const TTreeNode* n : forder) {
        if (n->Data == &node) return r;
        if (n->Data && n->Data->fjobnum == r.Job && static_cast<int>(n->Data->Kind()) == r.Kind) ++r.Index;
    }
    r.Index = -1; // a node of no tree
    return r;
}

// The reverse of NodeRecord. A different JobsStamp means the job numbers may no longer mean the
// same jobs, so such a record finds nothing. index advances only on nodes whose job and kind both
// match, because the comparison comes last in the condition.
TTreeNode* TResultDataTree::NodeOfRecord(const TShownResultsNode& record) const {
    if (record.JobsStamp != fdata->JobsStamp || record.Index < 0) return nullptr;
    int index = 0;
    for (TTreeNode* n : forder)
        if (n->Data && n->Data->fjobnum == record.Job && static_cast<int>(n->Data->Kind()) == record.Kind &&
            index++ == record.Index)
            return n;
    return nullptr;
}

void TResultDataTree::FollowUndoHistory() {
    const TCoordLog& log = Molecule.CurMolState.MolLog;
    if (log.Moves() == FFollowedMoves) return;
    // Noted before the empty-tree return, so a move made while there was no tree is not followed
    // later.
    FFollowedMoves = log.Moves();
    if (forder.empty()) return;
    const std::optional<TShownResultsNode> record = log.CurShownNode();
    TTreeNode* node = record ? NodeOfRecord(*record) : nullptr;
    if (FGoingStepsAnimation && Animation) Animation->CancelStepsAnimation();
    if (selectednode) {
        selectednode->ForgetMoleculeEdits();
        selectednode->LostFocus();
    }
    SetSelectedNode(nullptr);
    Selected = node;
    if (node && node->Data) FocusKeepingStructure(*node->Data);
    else SayNoShownNode();
    if (Hooks.PanelsChanged) Hooks.PanelsChanged();
}

// FKeepStructure is true only while GotFocus runs; the local object's destructor lowers it even if
// GotFocus throws.
void TResultDataTree::FocusKeepingStructure(TNodeData& node) {
    struct TKept {
        bool& Flag;
        ~TKept() { Flag = false; }
    } kept{FKeepStructure};
    FKeepStructure = true;
    node.GotFocus();
}

void TResultDataTree::SayNoShownNode() {
    Views.Description = {withresultdatatree::NoShownNodeNote};
    // The source range and references are emptied along with the new description, so the views
    // don't go on pointing at the previous node's text.
    Views.SourceBeg = Views.SourceLast = 0;
    Views.SourceRefs = nullptr;
    NotifyViews();
    OpenWindow(TStatusTextRequest{withresultdatatree::NoShownNodeNote, true});
}

bool TResultDataTree::DeleteSelectedJob() {
    if (!selectednode || qv::RefuseWhileBusy()) return false;
    // The number is copied first because clearing the tree frees the payload it is read from. The
    // tree goes before the job does, as its nodes hold pointers to the job's geometries.
    const int q = selectednode->fjobnum;
    ClearAllSimple();
    if (q >= 0 && q < fdata->fjobscount) {
        fdata->DeleteJob(q);
        fdata->ReplacedListeners.Notify();
    }
    // Focuses the job that is now first; if none is left, the tree stays empty.
    UpdateWithData(0);
    return true;
}
