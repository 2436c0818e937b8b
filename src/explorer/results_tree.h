#pragma once
// The results tree apart from any widget: nodes with one payload each, the
// build from a result container, the focus protocol (ApplyGeom, GotFocus,
// LostFocus), clearing and restoring the selection. The window mirrors this
// model into its tree view and panels.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "explorer/crystal_view.h"
#include "explorer/explorer_requests.h"
#include "explorer/results_tree_controls.h"
#include "foundation/geometry.h"
#include "foundation/view_request.h"
#include "molecule/undo_history.h"

class TResultData;
class TMolecule;
struct TPicture;
struct TScene;
class TDoubleArray;
class TJobData;
class TStepGeometry;
class TResultDataTree;
class TNodeData;
class TResultAnimation;
class TGeomsTrajectory;
class TLookedSteps;
class TMolData;
class THessian;
class TBoolArray;
struct TVariInfo;
class TPointGroup;
class TNumsGroup;

// Pictures of the tree nodes.
enum TNodeImage { niFile = 0, niStep = 1, niStructure = 2, niMode = 3, niSection = 4 };

// Payload kinds, one per payload class.
enum class TNodeKind { Result, Job, Main, Step, StepsCommon, Freq, Surf, PDB, PDBItem, Cav };

class TTreeNode {
public:
    std::string Text;
    int ImageIndex = 0;
    bool Expanded = false;
    TTreeNode* Parent = nullptr;
    std::vector<TTreeNode*> Children;
    TNodeData* Data = nullptr; // owned by the tree
    int Level() const;
};

// Panels below the tree; exactly one belongs to the selected node.
struct TExplorerPanels {
    bool ResultDataPanel = false;
    bool JobPanel = false;
    bool chargespanel = false;
    bool OptPanel = false;
    bool FreqPanel = false;
    bool surfpanel = false;
    bool PDBPanel = false;
    bool OffDataPanel = false;
};

class TNodeData {
public:
    TTreeNode* fnode = nullptr;
    int fjobnum = 0;
    TResultDataTree* ftree = nullptr;

    TNodeData(TResultDataTree& tree, TTreeNode* node);
    virtual ~TNodeData() = default;
    virtual TNodeKind Kind() const = 0;
    virtual void ApplyGeom() {}
    virtual void GotFocus();
    virtual void LostFocus() {}
    // The molecule was replaced by a snapshot of the undo history: what the node wrote on it, and
    // would put back as it loses the focus, went with it.
    virtual void ForgetMoleculeEdits() {}
    TJobData* Job() const;
    // Records the geometry the node applied as one undo step that names the node.
    void RecordAppliedGeometry();
};

class TResultNodeData : public TNodeData {
public:
    using TNodeData::TNodeData;
    TNodeKind Kind() const override { return TNodeKind::Result; }
    void ApplyGeom() override;
    void GotFocus() override;
    void LostFocus() override;
};

class TJobNodeData : public TNodeData {
public:
    using TNodeData::TNodeData;
    TNodeKind Kind() const override { return TNodeKind::Job; }
    void ApplyGeom() override;
    void GotFocus() override;
    void LostFocus() override;
};

class TMainNodeData : public TNodeData {
public:
    std::vector<std::string> fOldCaptions;
    std::vector<std::string> fOldBondCaptions;
    int FOldAtomsCount = 0;
    TStepGeometry* FGeom = nullptr; // owned by the result container
    // The atoms' labels as ShowProps wrote them (AtomCaptionsStamp); none while no property is shown.
    std::optional<std::uint64_t> FPropsCaptions;

    TMainNodeData(TResultDataTree& tree, TTreeNode* node, TStepGeometry* geom);
    TNodeKind Kind() const override { return TNodeKind::Main; }
    void ApplyGeom() override;
    void GotFocus() override;
    void LostFocus() override;
    void ForgetMoleculeEdits() override;

    // Caption texts of the current molecule's atoms and bonds, saved before the
    // node writes its own and put back when it takes them away.
    void RememberCaptions();
    void RestoreCaptions();
    void RememberBondCaptions();
    void RestoreBondCaptions();

    // What the node draws on the molecule; each Hide takes back what its Show wrote.
    void ShowProps(int num);
    void HideProps();
    void ShowBondProps(int num);
    void HideBondProps();
    void ShowGradient(bool withvalues);
    void HideGradient();
    void ShowDipole(bool withvalues = false);
    void HideDipole();
    void ShowPCMSpheres();
    void HidePCMSpheres();
    void RestoreOldAtoms();
    void ShowHideTDMVect();
    void DecAtomsCaptions();
    void DecBondsCaptions();
    // Rebuilds the geometry tools menu for FGeom.
    void UpdateToolsMenu();
    // The crystal in the results window's current view mode (nothing without crystal data).
    void ShowCrystData(bool autoupdatekamera);
    // Bond captions of property num, one per brief bond.
    std::vector<std::string> WatchBondTexts(int num) const;
};

class TStepNodeData : public TMainNodeData {
public:
    TStepNodeData* fnextstep = nullptr;
    int fstepnum = 0;
    bool first = false;

    using TMainNodeData::TMainNodeData;
    TNodeKind Kind() const override { return TNodeKind::Step; }
    // The step of the node: a frame left in its file is decoded when the node first needs it.
    TStepGeometry* Geom();
    void ApplyGeom() override;
    void GotFocus() override;
    void LostFocus() override;
    // Used while animating: the step shown, its node not chosen, no panel changes and no undo
    // record. A frame left in its file is shown from a look of the tree's, not kept by its job or
    // the node.
    void SafeGotFocus();
    void SafeLostFocus() {}
};

class TStepsCommonNodeData : public TNodeData {
public:
    int flastgeometry = 0;
    TStepNodeData* ffirststep = nullptr;
    int fscannum = 0;

    using TNodeData::TNodeData;
    TNodeKind Kind() const override { return TNodeKind::StepsCommon; }
    void ApplyGeom() override;
    void GotFocus() override;
    void LostFocus() override;
};

class TFreqNodeData : public TNodeData {
public:
    int ffreqnum = 0;
    using TNodeData::TNodeData;
    TNodeKind Kind() const override { return TNodeKind::Freq; }
    void GotFocus() override;
    void LostFocus() override;
};

class TSurfGeometry;

class TSurfNodeData : public TNodeData {
public:
    TStepGeometry* FGeom = nullptr;
    using TNodeData::TNodeData;
    TNodeKind Kind() const override { return TNodeKind::Surf; }
    void ApplyGeom() override;
    void GotFocus() override;
    void LostFocus() override;
    // The node's grid; null for a geometry that holds none.
    TSurfGeometry* Grid() const;
    // Each draws into IsoData from the panel's values; false (nothing drawn,
    // the message shown) when a value is not a number.
    bool ShowSurface();
    bool ShowBear();
    bool ShowPlane();
    void SaveToFile(const std::string& filename);
};

class TPDBNodeData : public TNodeData {
public:
    using TNodeData::TNodeData;
    TNodeKind Kind() const override { return TNodeKind::PDB; }
    void ApplyGeom() override;
    void GotFocus() override;
    void LostFocus() override;
};

class TPDBItemNodeData : public TNodeData {
public:
    int FAtomsBeg = 0;
    int FAtomsLast = -1;
    using TNodeData::TNodeData;
    TNodeKind Kind() const override { return TNodeKind::PDBItem; }
    void GotFocus() override;
    void LostFocus() override;
};

class TCavNodeData : public TNodeData {
public:
    TStepGeometry* FGeom = nullptr;
    using TNodeData::TNodeData;
    TNodeKind Kind() const override { return TNodeKind::Cav; }
    void ApplyGeom() override;
    void GotFocus() override;
    void LostFocus() override;
    void ShowCavity();
};

// What the window shows for the selected node; the headless form keeps it.
struct TExplorerViews {
    std::string Caption;            // the window caption
    std::string CurFile;            // file of the focused job
    std::vector<std::string> Description;
    int SourceBeg = 0, SourceLast = 0; // line range of the Source view
    const TDoubleArray* SourceRefs = nullptr; // source references marked in it (not owned)
};

// What the tree tells its own window, and the one way it reaches the windows and choosers above
// the explorer (requests and questions as data, explorer_requests.h). Empty ones are skipped. What
// the tree changes of the shown document (the geometry, the picture, the views that follow the
// focus) it records in the molecule's change record, which the main window takes.
struct TExplorerHooks {
    // Panels or their controls changed: the window mirrors them.
    std::function<void()> PanelsChanged;
    // A colour legend was put on the picture: the picture's mouse picks overlays.
    std::function<void()> LegendAdded;
    // The window named by the request shows it; false when no window took it.
    std::function<bool(const TExplorerWindowRequest& request)> OpenWindow;
    // A chooser answers the question in place; false when cancelled or not asked.
    std::function<bool(TExplorerQuestion& question)> Ask;
};

// The index of the job that is cube `cubenum` (0-based) among the grid jobs; -1 when there are fewer.
int CubeJobNum(const TResultData& data, int cubenum);


class TResultDataTree {
public:
    // The tree shows its results on the molecule, the picture and the scene of the window it belongs to.
    TResultDataTree(TResultData& data, TMolecule& molecule, TPicture& picture, TScene& scene);
    ~TResultDataTree();
    TResultDataTree(const TResultDataTree&) = delete;
    TResultDataTree& operator=(const TResultDataTree&) = delete;

    // Tree state.
    std::vector<TTreeNode*> fJobsNodes;
    int FLastSelectedNodeNum = -1;
    int FLastSelectedNodesCount = 0;
    double FFreqScale = 1;
    double FFreqThreshold = 0;
    bool FNormalizeTDMVects = true;
    bool FGoingStepsAnimation = false;
    // Scan sections are built without their step nodes (a section shows its last geometry).
    bool FHideStepNodes = false;
    // The steps the step animation shows and blends; their jobs do not keep them.
    std::unique_ptr<TLookedSteps> LookedSteps;
    TNodeData* selectednode = nullptr;
    // Makes node (nullptr: none) the selected node, its job the data's selected job.
    void SetSelectedNode(TNodeData* node);
    // Follows Undo and Redo (the molecule's undo history moved to another snapshot): the node the
    // snapshot's structure was shown from becomes the selected node and takes its focus on that
    // structure, applying no geometry of its own; where the snapshot names no node of these
    // results, nothing is selected and the status line says so. A new snapshot changes nothing.
    void FollowUndoHistory();
    // Follows the atoms' labels: when another command replaced the labels of the property shown
    // (a display scheme's, another display's), "Show atomic properties" is unticked, as no
    // property is shown.
    void FollowAtomCaptions();
    // While the tree follows the undo history its nodes apply no geometry: the structure is the
    // snapshot's.
    bool FKeepStructure = false;
    // What the undo history keeps of a node, and the node it names (null when it is gone).
    TShownResultsNode NodeRecord(const TNodeData& node) const;
    TTreeNode* NodeOfRecord(const TShownResultsNode& record) const;
    TTreeNode* Selected = nullptr; // the tree view's selection
    // Transition dipole vectors on the picture.
    bool FShowTDMVect = false;
    int FTDMVectToShowSpecNum = 0;
    int FTDMVectToShowBandNum = 0;
    // Frequency combos: items and chosen indices.
    std::vector<std::string> FreqScaleItems{"0.05", "0.2", "0.5", "1", "2", "5", "10"};
    int FreqScaleIndex = 0;
    std::vector<std::string> FreqThresholdItems;
    int FreqThresholdIndex = -1;
    TExplorerPanels Panels;
    TExplorerViews Views;
    TExplorerHooks Hooks;

    // Controls of the panels and the pop-up menus.
    TChargesPanelControls Charges;
    TJobPanelControls JobCtl;
    TOptPanelControls OptCtl;
    TFreqPanelControls FreqCtl;
    TPDBPanelControls PDBCtl;
    TOffDataPanelControls OffCtl;
    TSurfPanelControls SurfCtl;
    // The plane of "Show mapped plane".
    TVect FPlanePos{0, 0, 0};
    TVect FPlaneNorm{0, 0, 1};
    TMenuItemState ToolsPopup = MakeToolsPopup();
    TMenuItemState JobToolsPopup = MakeJobToolsPopup();
    TMenuItemState ResultDataPopup = MakeResultDataPopup();
    TMenuItemState OptConvergencePopup = MakeOptConvergencePopup();
    TMenuItemState CrystToolsPopup = MakeCrystToolsPopup();
    TMenuItemState ScanGraphPopup = MakeScanGraphPopup();
    TMenuItemState ShowSpectrumPopup = MakeShowSpectrumPopup();
    // Crystal view modes, duplication and the crystal tools' state.
    TCrystView Cryst{*this};

    TMolecule& Molecule;
    TPicture& Picture;
    TScene& Scene;

    TResultData* Data() const { return fdata; }
    // Nodes in tree order.
    const std::vector<TTreeNode*>& Nodes() const { return forder; }
    int NodesCount() const { return static_cast<int>(forder.size()); }
    std::vector<TTreeNode*> RootNodes() const;
    int AbsoluteIndex(const TTreeNode* node) const;

    void UpdateWithData(int jobnum = 0);
    // The geometries of the focused node as a trajectory: a section's steps, a job's
    // geometries, every job's main geometry for the file node; null for other nodes.
    std::unique_ptr<TGeomsTrajectory> GetCurTrajectoryForSelNode() const;
    // That trajectory when it can be analysed; null, with the refusal shown, when it cannot.
    std::unique_ptr<TGeomsTrajectory> CurTrajectoryForAnalysis() const;
    void UpdateWithDataRestoringSelection();
    void ClearAllSimple();
    void ClearAll();
    void ClearAllSavingSelection();
    void ActivateMainNode(int jobnum);
    int GetCurJobNum() const;
    // The change of selection from the tree view.
    void datatreeChange(TTreeNode* node);
    // Removes the job of the selected node and rebuilds; false (refused with a message)
    // while a loop pumps events.
    bool DeleteSelectedJob();
    // The orientation in force.
    int CurOrient() const;
    // Orientation lists.
    void SetPossibleOrients(TStepGeometry* geom);
    bool SetOrient(int neworient);
    bool CanUseInputOrientForAtProps() const;
    void CheckOrientForAtomicProps();
    void CheckOrientForAtomicProps(int propnum);
    void OrientsComboClick();
    void OrientsCombo1Click();
    void OrientsCombo2Click();

    // Panel handlers (a user click, or code that ticks or unticks a box).
    void PropsComboClick();
    void BondPropsComboClick();
    void ShowGradientClick();
    void ShowDipoleClick();
    void GradTypeComboClick();
    void ShowPCMspheresButtonClick();
    void PDBStyleListClick();
    void ShowCavityButtonClick();
    void LoadCavAtomsFromFileClick();
    // Cube panel (the button states are set before the handler runs).
    TSurfNodeData* SelectedSurfNode() const;
    void ShowSurfaceButtonClick();
    void ShowBearButtonClick();
    void ShowPlaneButtonClick();
    void DoubleSignedButtonClick();
    void HideAtomsButtonClick();
    void surfvaleditKeyDown();  // Enter
    void MinValEditKeyDown();   // Enter
    void OtherCubsComboChange();
    void BearScaleComboClick();
    // "Keep this surface"; false (refused with a message) when every slot is used.
    bool SpeedButton1Click();
    void SpeedButton4Click();  // "Clear all"
    void SpeedButton6Click();  // "+"
    void SpeedButton7Click();  // "-"
    void DrawMapButtonClick();
    void ClearSurface();
    // Atoms for a cube written without them, from a molecule file.
    void LoadAtomsForCube(const std::string& filename);
    // Replaces the job's atoms and main geometry by those of the file's first structure, read by
    // the reader of its kind, with shared coordinates and perceived bonds; false (said) when the
    // file cannot be read or holds no structure.
    static bool LoadJobAtomsFromFile(TJobData& job, const std::string& filename);
    // The node's values, x outermost and z innermost.
    std::vector<double> ExportCubeColumn() const;
    // Values for every point of the node's cube; false (the cube unchanged, the message shown) otherwise.
    bool ImportCubeColumn(const std::vector<double>& values);
    // The orbital items of the geometry tools menu.
    void OrbitalCommand(const std::string& name, int tag);
    // A pop-up menu item was chosen (its name and tag).
    void MenuItemClick(const std::string& name, int tag);
    // The spectrum popup's items enabled for the selected node's job (before it opens).
    void ShowSpectrumPopupPopup();
    // The scan graph popup's and the section's convergence popup's graphs enabled where their
    // points have values (before each opens).
    void ScanGraphPopupPopup();
    void OptConvergencePopupPopup();
    // Spectra, excited states, MO diagram and table items; false when the name is none of them.
    bool LauncherMenuItemClick(const std::string& name, int tag);
    // "Show transitions for excited states" on the selected geometry.
    void Showtransitionsforexcitedstates1Click();
    // "Color atoms by" an atomic property (tag >= 0) or a vector set component (tag < 0).
    void ColorAtomsByProp(int tag);
    // "Show different layers in different display schemes" for ONIOM jobs.
    void ShowLayersInDisplaySchemes();
    // Frequency tools of the job and geometry menus (withresultdata_freqtools.cpp).
    void Computefrequenciesbyhessian1Click();
    void ShowHessian(bool masswcoords);
    void ShowHessianInSourceCoords() { ShowHessian(false); }
    void ShowHessianInMassWeightedCoords() { ShowHessian(true); }
    void PerfTrRotModesElimCheckClick();
    void Setcustomisotopesforthefrequenciescomputation1Click();
    void ComputeenthropyandGibbsenergywithoutlowfrequencies1Click();
    void SearchFreqsItemClick();
    void FindAndShowFreqsWithAtoms(int jobnum, const std::vector<int>& atoms);
    void Getdisplacedgeometrybyenergygradient1Click();
    // Runs the frequency tool of a menu item; false when the item is none of them.
    bool TryFreqToolsItem(const std::string& name);
    // Section graph items and parameters of the optimisation.
    void ShowOptVaries(bool showdist, bool showang, bool showang2);
    void ClearVects();
    // Whether the geometry tools menu has anything to offer.
    bool ToolsMenuActive() const;
    // The selected payload when it is a geometry or step node, else null.
    TMainNodeData* SelectedGeometryNode() const;

    // Recorded in the molecule's changes for the main window: its views follow Views (NotifyViews);
    // another geometry is shown (GeometryShown); both (NodeShown). A view request of an applied
    // geometry (ShowView). The picture follows the document by itself; the animations' frames
    // build their scene themselves (BuildFrameScene, results_animation.cpp).
    void NotifyViews();
    void NodeShown();
    void GeometryShown();
    void ShowView(const TViewRequest& request);

    // The window of the request shows it; false without one.
    bool OpenWindow(const TExplorerWindowRequest& request) const {
        return Hooks.OpenWindow && Hooks.OpenWindow(request);
    }
    // The question answered by the window; false when cancelled. Without a window to ask: `unasked`.
    template <class Q> bool Ask(Q& question, bool unasked = false) const {
        if (!Hooks.Ask) return unasked;
        TExplorerQuestion q{std::move(question)};
        const bool answered = Hooks.Ask(q);
        question = std::move(std::get<Q>(q));
        return answered;
    }
    // The frequency tools' option that projects out translations and rotations, kept by the
    // window's options; none: projected, and the menu item's tick is not kept.
    bool* RemoveTrRotOption = nullptr;

    // The mode and step animations (not owned); none in a tree without them.
    TResultAnimation* Animation = nullptr;

    // Selecting a node from code (the change handler does not run).
    void SelectSilently(TTreeNode* node) { Selected = node; }

private:
    friend class TNodeData;
    TResultData* fdata = nullptr;
    // The moves of the undo history the tree has followed.
    std::uint64_t FFollowedMoves = 0;
    std::vector<std::unique_ptr<TTreeNode>> fnodes;
    std::vector<std::unique_ptr<TNodeData>> fpayloads;
    std::vector<TTreeNode*> forder;

    TTreeNode* AddNode(TTreeNode* parent, const std::string& text, int image);
    template <class T, class... A> T* AddPayload(TTreeNode* node, int jobnum, A&&... args);
    void BuildJob(int q, TTreeNode* filenode);
    void CreateModesNodes(int q, TTreeNode* upper, int first, int last);
    void CreateStepsNodes(int q, TTreeNode* upper);
    void FillFreqCombos();
    void RebuildOrder();
    // The node takes its focus on the structure shown (FKeepStructure).
    void FocusKeepingStructure(TNodeData& node);
    // Nothing is selected: the views and the status line say that no node shows the structure.
    void SayNoShownNode();
    void TrajectoryAction(const std::string& name);
    // Graph, step-series and trajectory-analysis items; false when the name is not one of them.
    bool GraphMenuItemClick(const std::string& name, int tag);
    void ProxPointGroupClick(int groupnum);
    void TrajectoryGraph(const std::string& name);
    void TrajectoryClusterCounts();
    void TrajectoryCoordinatesTable();
    void TrajectoryVelocities();
    void SaveStepSeries(const std::string& name);
    void ShowEnergiesOfResData();
    void ShowBOMDGraphOfResData(int graphtype);
};
