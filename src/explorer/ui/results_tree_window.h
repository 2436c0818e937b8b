#pragma once
// The results window: a dockable tree of jobs, structures, steps and modes
// over the headless tree model, with the panel of the selected node below it.
// The window mirrors the model's nodes, panels and controls and hands the
// user's clicks back to it.
#include <QPointer>
#include <QWidget>
#include <unordered_map>

#include "explorer/results_tree.h"

class QCheckBox;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TResultAnimation;

class Tresultdataform : public QWidget {
    Q_OBJECT
public:
    Tresultdataform(TResultData& data, TMolecule& molecule, TPicture& picture, TScene& scene, QWidget* parent = nullptr);
    ~Tresultdataform() override;

    TResultDataTree Tree;

    // Rebuilding and clearing (the tree model's operations, mirrored).
    void UpdateWithData(int jobnum = 0);
    // The entry after a file was opened: rebuild, then show the window when hidden.
    void UpdateWithDataCheckingWindows(int jobnum);
    void UpdateWithDataRestoringSelection();
    void ClearAll();
    void ClearAllSavingSelection();
    // Selects a node as a click of the user would.
    void ClickNode(TTreeNode* node);
    // The tree item of a model node.
    QTreeWidgetItem* ItemOf(const TTreeNode* node) const;
    QTreeWidget* datatree() const { return FTree; }

    // Docking: the window lives in the main window's dock panel, which the user
    // may float and dock again. AttachToDock connects the panel's events; the main
    // window, which owns the panel, sizes it.
    void AttachToDock(QDockWidget* dock);
    QDockWidget* Dock() const;
    bool IsDocked() const;
    // A docking drag starts or ends (the tree is emptied and rebuilt with the same node).
    void FormStartDock();
    void FormEndDock();
    bool FStartedDocking = false;
    // The panel is closed: the node takes back what it drew, a step animation ends.
    void FormClose();
    bool FTempCleared = false;

    // The panels below the tree.
    QWidget* Panel(const char* name) const;
    // The animation's controls in the frequency and optimisation panels, synchronised with them.
    void AddAnimationPanels(TResultAnimation& anim);
    // Controls reached by tests.
    QCheckBox* ShowPropsCheck() const { return FShowPropsCheck; }
    QComboBox* PropsCombo() const { return FPropsCombo; }
    QComboBox* OrientsCombo() const { return FOrientsCombo; }
    QToolButton* ToolsButton() const { return FToolsButton; }
    class TCubePanel* CubePanel() const { return FCubePanel; }
    // The pop-up menu a tools button would open, built from the model.
    QMenu* BuildPopup(const TMenuItemState& root);

    // Mirrors the model: panels and controls, and the selection.
    void MirrorPanels();
    void MirrorSelection();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void BuildWindow();
    QWidget* AddPanel(const char* name, int height);
    void MirrorTree();
    void CurrentItemChanged(QTreeWidgetItem* item);
    void PopupAt(QToolButton* button, const TMenuItemState& root);
    void AfterControl();

    QPointer<QDockWidget> FDock;
    QTreeWidget* FTree = nullptr;
    QVBoxLayout* FPanelsLayout = nullptr;
    QVBoxLayout* FFreqLayout = nullptr;
    QVBoxLayout* FOptLayout = nullptr;
    class TFreqAnimPanel* FFreqAnimPanel = nullptr;
    class TStepsAnimPanel* FStepsAnimPanel = nullptr;
    std::unordered_map<const TTreeNode*, QTreeWidgetItem*> FItems;
    std::vector<QWidget*> FPanels;
    bool FUpdating = false;

    QComboBox* FOrientsCombo = nullptr;
    QCheckBox* FShowPropsCheck = nullptr;
    QComboBox* FPropsCombo = nullptr;
    QCheckBox* FShowBondPropsCheck = nullptr;
    QComboBox* FBondPropsCombo = nullptr;
    QCheckBox* FShowGradCheck = nullptr;
    QCheckBox* FGradValuesCheck = nullptr;
    QComboBox* FGradTypeCombo = nullptr;
    QCheckBox* FShowDipCheck = nullptr;
    QPushButton* FShowSCFGraphButton = nullptr;
    QToolButton* FShowPCMspheresButton = nullptr;
    QToolButton* FPCMSpheresStyleButton = nullptr;
    QToolButton* FToolsButton = nullptr;
    QToolButton* FCrystToolsButton = nullptr;
    QToolButton* FShowSpectrumButton = nullptr;
    QToolButton* FViewScanGraphButton = nullptr;
    QToolButton* FJobToolsButton = nullptr;
    QToolButton* FResultDataToolsButton = nullptr;
    QToolButton* FOptToolsButton = nullptr;
    QComboBox* FOrientsCombo1 = nullptr;
    QComboBox* FOrientsCombo2 = nullptr;
    QComboBox* FPDBStyleList = nullptr;
    QToolButton* FShowCavityButton = nullptr;
    QToolButton* FCavStyleButton = nullptr;
    QToolButton* FLoadCavAtomsButton = nullptr;
    class TCubePanel* FCubePanel = nullptr;
};

// The one results window (null before it is created).
Tresultdataform* resultdataform();
