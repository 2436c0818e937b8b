#pragma once
// "Jobs archive": the jobs of a catalogue as a tree grouped by a hierarchy, with
// filters, a 3D preview, the description and the source lines of the selected
// job, "View job" (a new copy of the program at that job), job properties and
// deletion.
#include "jobs/jobs_group_tree.h"
#include "results/parser_list.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TSourceView;
class TMolecule;

enum TViewState { vsViewMol = 0, vsViewInfo = 1, vsViewSource = 2 };

// The custom hierarchy of the archive window.
extern TSortParams CustomSParams;
// An OK/Cancel question of the archive: true for OK.
bool AskArchiveQuestion(const std::string& text, const std::string& caption);

class Tjobsbaseform : public QDialog {
    Q_OBJECT
public:
    // Previews jobs with the main renderer, putting each into mol.
    Tjobsbaseform(QWidget* parent, TMolecule& mol);
    ~Tjobsbaseform() override;

    // Shows the archive (not owned) or a scan's temporary catalogue (owned until the window closes).
    void ShowData(TJobsDataBase& jobsbase);
    void ShowData(std::unique_ptr<TJobsDataBase> jobsbase);
    TJobsDataBase* JobsBase() const { return FJobsBase; }

    // The job of the only selected node when it is a job; nullptr otherwise.
    TJobInfo* CurJob() const;
    // The jobs under the selected nodes, each once.
    std::vector<TJobInfo*> CurSubItems() const;

    void UpdateTree();
    // Makes the job's leaf the only chosen node (nothing when the tree does not show it).
    void SelectJob(const TJobInfo* job);
    void SetTreeCategory(TJobsTreeCategory category);
    TJobsTreeCategory TreeCategory() const { return CurTreeCategory; }
    void EditCustomHierarchy();
    void RunFilter(TFilterCategory category);
    void RestoreFilter();
    void SwitchView(TViewState view);
    TViewState ViewState() const { return CurViewState; }
    void UpdateComponents();
    void ViewJob();
    void DeleteSelected();
    void EditProperties();
    void FindNext();
    void FindPrevious();
    void FindCommand();

    void PreparePreview();
    void EndPreview();
    // Whether the molecule shows this window's preview (another window's claim or the main
    // picture's drawing ends it).
    bool PreviewEnabled() const;
    void DrawPreview();
    void TurnPreview(int dx, int dy);

    QTreeWidget* jobstree;
    QToolButton* SortBtn;
    QToolButton* FilterBtn;
    QToolButton* OpenBtn;
    QToolButton* PropsBtn;
    QToolButton* DelBtn;
    QToolButton* ImageBtn;
    QToolButton* InfoBtn;
    QToolButton* SourceBtn;
    QStackedWidget* Views;
    QLabel* MolImg;
    QWidget* InfoEd;
    TSourceView* SourceEd;
    QLineEdit* SearchEdit;
    QMenu* SortPmn;
    QMenu* FilterPmn;
    std::vector<QAction*> SortActions;   // by TJobsTreeCategory
    std::vector<QAction*> FilterActions; // by TFilterCategory

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void BuildTreeItems(QTreeWidgetItem* parent, const TJobsTreeNode& node);
    void UpdateFilterChecks();
    void SaveIfMainArchive();
    // This window or a window of its own (a dialog opened over it) is the active window.
    bool OwnsActiveWindow() const;
    // The preview is drawn while this window or one of its own is active, and ends otherwise.
    void FollowActiveWindow();
    void ShowSource(const TJobInfo* job);
    void ReleaseTemporaryBase();

    TJobsDataBase* FJobsBase = nullptr;
    std::unique_ptr<TJobsDataBase> FOwnedBase;
    TJobsTreeCategory CurTreeCategory = jtcStandard;
    TViewState CurViewState = vsViewMol;
    bool FDragging = false;
    QMetaObject::Connection FActivationWatch;
    int lastx = 0, lasty = 0;
    TParserList FSourceList;
    std::string FSourceFile;
    std::vector<bool> FSourceSel;

private:
    TMolecule& FMolecule;
};

// The archive window owner keeps, previewing jobs in pic through mol.
Tjobsbaseform& JobsBaseForm(QWidget& owner, TMolecule& mol);
// The one owner keeps already, or null.
Tjobsbaseform* ExistingJobsBaseForm(QWidget& owner);
