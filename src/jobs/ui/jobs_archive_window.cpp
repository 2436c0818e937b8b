/*
 * Shows a jobs catalogue as a tree and the selected job as a picture, a description or its source
 * text. A catalogue comes in through ShowData, either borrowed or owned by the window, and
 * UpdateTree turns it into items that hold raw pointers to its records; the tree must therefore be
 * cleared or pruned before records go. Selection changes lead to UpdateComponents, which fills the
 * current view. The picture is drawn through a molecule shared with the program, which the window
 * borrows while it or a dialog of its own is active and gives back through EndPreview.
 */
#include "jobs/ui/jobs_archive_window.h"

#include "foundation/run_program.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/ui/window_placement.h"
#include "jobs/jobs_catalogue.h"
#include "jobs/ui/jobs_filter_form.h"
#include "jobs/ui/archive_dialogs.h"
#include "molecule/current_molecule.h"
#include "molecule/scene_preview.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_opener.h"
#include "render/draw_frame.h"
#include "results/load_lines.h"
#include "results/ui/source_view.h"
#include "scene/ui/style_form_helpers.h"

#include <utility>

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <set>

// Global, so the custom hierarchy outlives the window; EditCustomHierarchy replaces it after the
// dialog is accepted.
TSortParams CustomSParams = DefaultSortParams();

// Cancelling or closing the box counts as a refusal. Ok is the default button, so Enter confirms.
bool AskArchiveQuestion(const std::string& text, const std::string& caption) {
    return QMessageBox::question(qv::MessageOpener(), QString::fromStdString(caption), QString::fromStdString(text),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

namespace jobsbaseform_detail {

// Item data role, in column 0, that holds the address of the item's TJobInfo as an integer. Group
// items have no such data, which ItemJob reads as 0 and returns as null; that is how groups and
// jobs are told apart.
constexpr int kJobRole = Qt::UserRole + 1;

TJobInfo* ItemJob(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<TJobInfo*>(item->data(0, kJobRole).value<quintptr>()) : nullptr;
}

// Walks the item and its descendants, adding a job the first time it is met. With a group of three
// jobs selected together with one of those three, the result has three entries, not four.
void CollectJobs(const QTreeWidgetItem* item, std::vector<TJobInfo*>& res, std::set<const TJobInfo*>& seen) {
    if (TJobInfo* job = ItemJob(item))
        if (seen.insert(job).second) res.push_back(job);
    for (int i = 0; i < item->childCount(); ++i) CollectJobs(item->child(i), res, seen);
}

// What the views say of a record whose file is gone.
std::string MissingFileText(const std::string& file) { return "File " + file + " does not exist."; }

// Uses the error_code overload, so a path that cannot be examined gives false instead of an
// exception.
bool FileExists(const std::string& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// The leaf of the job under the item, or null.
QTreeWidgetItem* JobItem(QTreeWidgetItem* item, const TJobInfo* job) {
    // Groups have a null job, so a search for null would stop at the first group, starting with
    // the root. Callers pass a real record.
    if (ItemJob(item) == job) return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = JobItem(item->child(i), job)) return found;
    return nullptr;
}

// Removes the nodes of the jobs and every group left without children.
void RemoveJobNodes(QTreeWidgetItem* item, const std::set<const TJobInfo*>& jobs) {
    // Runs backwards because deleting a child takes it out of its parent and moves the later ones
    // down by one index.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* c = item->child(i);
        // Noted before the recursion, which may empty the group. A group holding two jobs that are
        // both removed has 2 children here and 0 afterwards, so it goes too; an item that had no
        // children to begin with is left alone unless its own job is in the set.
        const bool wasgroup = !ItemJob(c) && c->childCount() > 0;
        RemoveJobNodes(c, jobs);
        if ((ItemJob(c) && jobs.count(ItemJob(c))) || (wasgroup && c->childCount() == 0)) delete c;
    }
}

} // namespace jobsbaseform_detail

// Builds the tool bar and tree on the left and the three views on the right, then wires them to
// the commands. The window stays empty until ShowData gives it a catalogue.
Tjobsbaseform::Tjobsbaseform(QWidget* parent, TMolecule& mol) : QDialog(parent), FMolecule(mol) {
    using namespace jobsbaseform_detail;
    setWindowTitle("Jobs archive");
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    // Left: tool bar and tree.
    auto* left = new QWidget(this);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* lbar = new QToolBar(left);
    auto button = [lbar](const QString& text, const QString& hint) {
        auto* b = new QToolButton(lbar);
        b->setText(text);
        b->setToolTip(hint);
        lbar->addWidget(b);
        return b;
    };
    SortBtn = button("Hierarchy", "Jobs hierarchy");
    FilterBtn = button("Brutto", "Filter");
    OpenBtn = button("View job", "Open");
    PropsBtn = button("Properties", "Job properties");
    DelBtn = button("Delete", "Delete");
    SortPmn = new QMenu(this);
    auto* sortgroup = new QActionGroup(this);
    const char* sortcaps[] = {"Default", "Date/time", "Alphabetically", "By file path", "Custom"};
    // The actions are stored in the order of the category values, since SetTreeCategory and
    // EditCustomHierarchy index SortActions by category. The captions above must follow the same
    // order.
    for (int c = jtcStandard; c <= jtcCustom; ++c) {
        QAction* a = SortPmn->addAction(sortcaps[c]);
        a->setCheckable(true);
        a->setChecked(c == jtcStandard);
        sortgroup->addAction(a);
        SortActions.push_back(a);
        if (c == jtcCustom)
            connect(a, &QAction::triggered, this, [this] { EditCustomHierarchy(); });
        else
            connect(a, &QAction::triggered, this, [this, c] { SetTreeCategory(static_cast<TJobsTreeCategory>(c)); });
    }
    SortBtn->setMenu(SortPmn);
    SortBtn->setPopupMode(QToolButton::InstantPopup);
    FilterPmn = new QMenu(this);
    const struct {
        const char* caption;
        TFilterCategory category;
    } filters[] = {{"Brutto", fcBrutto}, {"Type", fcType}, {"Energy", fcEnergy}, {"Charge, spin", fcChargeSpin},
                   {"Date", fcDate}};
    // Indexed by category value, not by menu position. UpdateFilterChecks dereferences every
    // entry, so a new category needs an action in the table above, even if it is a hidden one like
    // Energy.
    FilterActions.assign(FilterCategoriesCount, nullptr);
    for (const auto& f : filters) {
        QAction* a = FilterPmn->addAction(f.caption);
        a->setCheckable(true);
        a->setVisible(f.category != fcEnergy);
        FilterActions[static_cast<size_t>(f.category)] = a;
        // Copied out of the loop variable, because the handler runs long after the loop has ended.
        const TFilterCategory c = f.category;
        connect(a, &QAction::triggered, this, [this, c] { RunFilter(c); });
    }
    connect(FilterPmn->addAction("Restore"), &QAction::triggered, this, [this] { RestoreFilter(); });
    FilterBtn->setMenu(FilterPmn);
    // The button itself runs the Brutto filter and its arrow opens the menu with the other
    // categories.
    FilterBtn->setPopupMode(QToolButton::MenuButtonPopup);
    connect(FilterBtn, &QToolButton::clicked, this, [this] { RunFilter(fcBrutto); });
    connect(OpenBtn, &QToolButton::clicked, this, [this] { ViewJob(); });
    connect(PropsBtn, &QToolButton::clicked, this, [this] { EditProperties(); });
    connect(DelBtn, &QToolButton::clicked, this, [this] { DeleteSelected(); });
    jobstree = new QTreeWidget(left);
    jobstree->setHeaderHidden(true);
    jobstree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    jobstree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse events of a scrolling view arrive at its viewport, while keys arrive at the tree
    // itself, so eventFilter is installed on both.
    jobstree->viewport()->installEventFilter(this);
    connect(jobstree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateComponents(); });
    // A double click views a job, and on a group it opens the whole branch below.
    connect(jobstree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (ItemJob(item))
            ViewJob();
        else
            jobstree->expandRecursively(jobstree->indexFromItem(item));
    });
    ll->addWidget(lbar);
    ll->addWidget(jobstree, 1);

    // Right: the three views.
    auto* right = new QWidget(this);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    auto* rbar = new QToolBar(right);
    auto* viewgroup = new QButtonGroup(this);
    auto viewbutton = [&](const QString& text, TViewState v) {
        auto* b = new QToolButton(rbar);
        b->setText(text);
        b->setCheckable(true);
        b->setChecked(v == vsViewMol);
        viewgroup->addButton(b);
        rbar->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, v] { SwitchView(v); });
        return b;
    };
    ImageBtn = viewbutton("Image", vsViewMol);
    InfoBtn = viewbutton("Info", vsViewInfo);
    SourceBtn = viewbutton("Source file", vsViewSource);
    // SwitchView uses the view state as the page index, so the pages added below must keep the
    // order picture, description, source.
    Views = new QStackedWidget(right);
    MolImg = new QLabel(Views);
    MolImg->setMinimumSize(40, 40);
    MolImg->setAlignment(Qt::AlignCenter);
    // The label must not ask for the size of its pixmap: DrawPreview renders at the label's size,
    // and a size hint taken from the picture would keep the pane from shrinking.
    MolImg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    MolImg->installEventFilter(this);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* info = new QPlainTextEdit(Views);
    info->setReadOnly(true);
    info->setFont(mono);
    info->setLineWrapMode(QPlainTextEdit::NoWrap);
    InfoEd = info;
    auto* source = new QWidget(Views);
    auto* sl = new QVBoxLayout(source);
    sl->setContentsMargins(0, 0, 0, 0);
    SourceEd = new TSourceView(source);
    auto* findbar = new QHBoxLayout;
    SearchEdit = new QLineEdit(source);
    auto* prev = new QToolButton(source);
    auto* next = new QToolButton(source);
    prev->setText("<");
    prev->setToolTip("Find previous");
    next->setText(">");
    next->setToolTip("Find next");
    auto* findlabel = new QLabel("Find:", source);
    findlabel->setBuddy(SearchEdit);
    findbar->addWidget(findlabel);
    findbar->addWidget(SearchEdit, 1);
    findbar->addWidget(prev);
    findbar->addWidget(next);
    sl->addWidget(SourceEd, 1);
    sl->addLayout(findbar);
    connect(prev, &QToolButton::clicked, this, [this] { FindPrevious(); });
    connect(next, &QToolButton::clicked, this, [this] { FindNext(); });
    connect(SearchEdit, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    Views->addWidget(MolImg);
    Views->addWidget(InfoEd);
    Views->addWidget(source);
    rl->addWidget(rbar);
    rl->addWidget(Views, 1);

    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    auto* ml = new QVBoxLayout(this);
    ml->setContentsMargins(2, 2, 2, 2);
    ml->addWidget(split);

    // Keyboard: Enter views the job, Delete deletes, F2 edits the names (on the tree), Ctrl+F finds.
    jobstree->installEventFilter(this);
    // Activation may go from a dialog of its own to another window, which this window hears nothing of.
    FActivationWatch = connect(qApp, &QApplication::focusChanged, this, [this] { FollowActiveWindow(); });
    resize(820, 520);
    AlignForm(this);
}

// Cuts the window off from outside events first, then gives the shared molecule back.
Tjobsbaseform::~Tjobsbaseform() {
    // The widgets that go after this destructor move the focus: nothing of this window hears it.
    disconnect(FActivationWatch);
    // Needed here because hideEvent of this class can no longer be reached once its destructor has
    // finished and QDialog takes over.
    EndPreview();
    jobstree->clear();
}

// ---- Catalogue and tree

void Tjobsbaseform::ShowData(TJobsDataBase& jobsbase) {
    // The overload for owned catalogues stores its catalogue in FOwnedBase before calling this
    // one, so the comparison keeps it from being freed just as it is to be shown.
    if (&jobsbase != FOwnedBase.get()) ReleaseTemporaryBase();
    FJobsBase = &jobsbase;
    UpdateTree();
    UpdateFilterChecks();
    show();
    raise();
    activateWindow();
    // The warnings and hints a scan opened over this window stay in front of it.
    RaiseOwnedWindows(this);
    // Comes after show() because PreparePreview does nothing while the window is invisible.
    PreparePreview();
}

void Tjobsbaseform::ShowData(std::unique_ptr<TJobsDataBase> jobsbase) {
    if (!jobsbase) return;
    // The old catalogue is released while FOwnedBase still holds it, so that tree items pointing
    // into it are removed before its records are destroyed.
    ReleaseTemporaryBase();
    FOwnedBase = std::move(jobsbase);
    ShowData(*FOwnedBase);
}

// Frees the catalogue the window owns, if there is one. A borrowed catalogue such as the main
// archive is not touched.
void Tjobsbaseform::ReleaseTemporaryBase() {
    if (!FOwnedBase) return;
    if (FJobsBase == FOwnedBase.get()) {
        // The items point into the catalogue, so they go before it. Signals are blocked to keep
        // UpdateComponents from running halfway through.
        const QSignalBlocker block(jobstree);
        jobstree->clear();
        FJobsBase = nullptr;
    }
    FOwnedBase.reset();
}

// Mirrors the catalogue's tree in widget items. A node with a job becomes a leaf carrying the
// record's address; a node without one becomes a folder and is descended into.
void Tjobsbaseform::BuildTreeItems(QTreeWidgetItem* parent, const TJobsTreeNode& node) {
    for (const auto& c : node.Children) {
        auto* item = new QTreeWidgetItem(parent, QStringList{QString::fromStdString(c->Text)});
        if (c->Job) {
            item->setData(0, jobsbaseform_detail::kJobRole, QVariant::fromValue(reinterpret_cast<quintptr>(c->Job)));
            item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        } else {
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            BuildTreeItems(item, *c);
        }
    }
}

void Tjobsbaseform::UpdateTree() {
    {
        // Clearing and refilling would send selection signals while the tree is half built. The
        // inner block ends the blocking before the single UpdateComponents call below.
        const QSignalBlocker block(jobstree);
        jobstree->setUpdatesEnabled(false);
        jobstree->clear();
        if (FJobsBase) {
            const TJobsTreeNode root = BuildJobsTree(*FJobsBase, CurTreeCategory, CustomSParams);
            BuildTreeItems(jobstree->invisibleRootItem(), root);
        }
        if (jobstree->topLevelItemCount() > 0) {
            // Something is selected whenever the tree is not empty. If the first item is a group,
            // CurJob is still null and the views show no job.
            jobstree->setCurrentItem(jobstree->topLevelItem(0));
            jobstree->topLevelItem(0)->setSelected(true);
        }
        jobstree->setUpdatesEnabled(true);
    }
    UpdateComponents();
}

// Null when nothing, several items or a group is selected; the views and the commands for one job
// rely on that.
TJobInfo* Tjobsbaseform::CurJob() const {
    const QList<QTreeWidgetItem*> sel = jobstree->selectedItems();
    return sel.size() == 1 ? jobsbaseform_detail::ItemJob(sel[0]) : nullptr;
}

// Gathers the jobs of the whole selection, with groups standing for the jobs below them and no job
// listed twice.
std::vector<TJobInfo*> Tjobsbaseform::CurSubItems() const {
    std::vector<TJobInfo*> res;
    std::set<const TJobInfo*> seen;
    for (const QTreeWidgetItem* item : jobstree->selectedItems()) jobsbaseform_detail::CollectJobs(item, res, seen);
    return res;
}

void Tjobsbaseform::SetTreeCategory(TJobsTreeCategory category) {
    CurTreeCategory = category;
    // Needed when the category is set from code; setChecked does not emit triggered, so this does
    // not call back into the method.
    SortActions[static_cast<size_t>(category)]->setChecked(true);
    UpdateTree();
}

void Tjobsbaseform::EditCustomHierarchy() {
    // The dialog works on a copy, so cancelling leaves the stored parameters untouched.
    TSortParams p = CustomSParams;
    if (SortChangeForm().EditSParams(p, this)) {
        CustomSParams = p;
        SetTreeCategory(jtcCustom);
    } else {
        // Choosing Custom in the menu has already moved the check mark there; after a cancel it
        // goes back to the category still in use.
        SortActions[static_cast<size_t>(CurTreeCategory)]->setChecked(true);
    }
}

// A check mark means that the category is restricted, that is, not all of its values are ticked in
// the filter. Without a catalogue no mark is set.
void Tjobsbaseform::UpdateFilterChecks() {
    for (int c = 0; c < FilterCategoriesCount; ++c)
        FilterActions[static_cast<size_t>(c)]->setChecked(
            FJobsBase && !FJobsBase->FFilter.AllCategoryChecked(static_cast<TFilterCategory>(c)));
}

void Tjobsbaseform::RunFilter(TFilterCategory category) {
    if (FJobsBase && FilterForm().UpdateFilter(category, *FJobsBase, this)) UpdateTree();
    // Runs even if the dialog was cancelled, because clicking a checkable action has already
    // flipped its mark.
    UpdateFilterChecks();
}

void Tjobsbaseform::RestoreFilter() {
    if (FJobsBase) {
        FJobsBase->FFilter.Restore();
        UpdateTree();
    }
    UpdateFilterChecks();
}

// ---- Views

void Tjobsbaseform::SwitchView(TViewState view) {
    QToolButton* buttons[] = {ImageBtn, InfoBtn, SourceBtn};
    // Done before the early return, so the button is right also when the view was already current,
    // as when FindCommand calls this from the source view.
    buttons[view]->setChecked(true);
    if (view == CurViewState) return;
    CurViewState = view;
    Views->setCurrentIndex(view);
    UpdateComponents();
}

// Refreshes the visible view alone; SwitchView calls this again when another view comes up, so a
// hidden view may hold an older job until then.
void Tjobsbaseform::UpdateComponents() {
    const TJobInfo* job = CurJob();
    switch (CurViewState) {
    case vsViewMol:
        if (!PreviewEnabled()) {
            // Without the preview the shared molecule must not be written to. If this window is
            // active it claims the preview, and PreparePreview then calls back here with
            // PreviewEnabled true.
            if (OwnsActiveWindow()) PreparePreview();
            return;
        }
        if (job)
            job->PutToMolecule(FMolecule);
        else
            FMolecule.ClearMolecule();
        // The preview's renderer fits the view to it.
        FMolecule.NoteChange({.View = {.fit = TViewRequest::fitNew}});
        DrawPreview();
        break;
    case vsViewInfo: {
        std::string text;
        if (job)
            for (const std::string& l : job->Description) text += l + "\n";
        static_cast<QPlainTextEdit*>(InfoEd)->setPlainText(QString::fromStdString(text));
        break;
    }
    case vsViewSource: ShowSource(job); break;
    }
}

void Tjobsbaseform::ShowSource(const TJobInfo* job) {
    if (!job) {
        SourceEd->SetLines(nullptr, nullptr);
        return;
    }
    // The lines of the last file are kept, so moving between jobs of one file does not read it
    // again.
    if (job->SourceFile != FSourceFile) {
        // The name is forgotten first and set again after a full load. A missing file, an error or
        // a stopped load leaves it empty, so choosing a job of that file tries again, and nothing
        // is marked or scrolled to below.
        FSourceFile.clear();
        FSourceList.Clear();
        std::error_code ec;
        const auto size = std::filesystem::file_size(job->SourceFile, ec);
        try {
            if (ec) throw EQuorvantaError(jobsbaseform_detail::MissingFileText(job->SourceFile));
            if (LoadLinesStoppable(FSourceList, job->SourceFile, static_cast<std::int64_t>(size), ProgressFileSize))
                FSourceFile = job->SourceFile;
        } catch (const std::exception& e) {
            FSourceList.Clear();
            FSourceList.Add(e.what());
        }
    }
    FSourceSel.assign(static_cast<size_t>(FSourceList.Count()), false);
    if (!FSourceFile.empty())
        for (int l = std::max(job->SourceBeg, 0); l <= job->SourceLast && l < FSourceList.Count(); ++l)
            FSourceSel[static_cast<size_t>(l)] = true;
    SourceEd->SetLines(&FSourceList, &FSourceSel);
    if (!FSourceFile.empty() && job->SourceBeg >= 0 && job->SourceBeg < FSourceList.Count()) {
        SourceEd->SetCaret({job->SourceBeg, 0});
        SourceEd->ScrollToLine(job->SourceBeg);
    }
    SourceEd->viewport()->update();
}

void Tjobsbaseform::FindNext() { SourceEd->FindDown(SearchEdit->text().toStdString()); }

void Tjobsbaseform::FindPrevious() { SourceEd->FindUp(SearchEdit->text().toStdString()); }

void Tjobsbaseform::FindCommand() {
    // The search field sits on the source page, so that page is brought up before the field gets
    // the focus.
    SwitchView(vsViewSource);
    SearchEdit->setFocus();
    SearchEdit->selectAll();
}

// ---- Commands

void Tjobsbaseform::ViewJob() {
    // Opens the job in a new, detached process of this same program, leaving the archive window as
    // it is.
    const TJobInfo* job = CurJob();
    if (!job) return;
    if (!jobsbaseform_detail::FileExists(job->SourceFile)) {
        qv::GetNotifier().ShowMessage(jobsbaseform_detail::MissingFileText(job->SourceFile), qv::MessageKind::Warning);
        return;
    }
    qv::ProcessStart start;
    start.program = QApplication::applicationFilePath().toStdString();
    // JobNum counts from 0 and the argument from 1, so the first job of a file is passed as 1.
    start.arguments = {job->SourceFile, std::to_string(job->JobNum + 1)};
    std::string error;
    if (!StartProgramDetached(start, error)) qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
}

void Tjobsbaseform::DeleteSelected() {
    if (!FJobsBase || qv::RefuseWhileBusy()) return;
    const std::vector<TJobInfo*> jobs = CurSubItems();
    if (jobs.empty()) return;
    // Counts jobs, not selected items: one selected group with five jobs asks about 5 items.
    const int n = static_cast<int>(jobs.size());
    const std::string q =
        "Do you want do delete this " + std::to_string(n) + " item" + (n > 1 ? "s" : "") + " from the archive?";
    if (!AskArchiveQuestion(q, "Delete confirmation")) return;
    {
        // The nodes are removed before the records, because they hold pointers to them. Blocked
        // signals keep the views from reading a selection that is changing; UpdateComponents
        // follows once the records are gone.
        const QSignalBlocker block(jobstree);
        jobsbaseform_detail::RemoveJobNodes(jobstree->invisibleRootItem(),
                                            std::set<const TJobInfo*>(jobs.begin(), jobs.end()));
    }
    for (TJobInfo* job : jobs) FJobsBase->DeleteJob(job);
    SaveIfMainArchive();
    UpdateComponents();
}

void Tjobsbaseform::SaveIfMainArchive() {
    // The program's archive is saved after each change (a catalogue of a scan is not kept).
    if (FJobsBase == &MainJobsBase()) SaveJobsArchiveIfChanged();
}

void Tjobsbaseform::EditProperties() {
    TJobInfo* job = CurJob();
    if (!job || !FJobsBase) return;
    const bool renamed = JobPropsForm().EditJob(*job, this);
    // Set whatever EditJob returns; the result just decides whether the tree has to be rebuilt.
    FJobsBase->FChanged = true;
    SaveIfMainArchive();
    if (renamed) {
        // The tree shows the new names, the job still chosen.
        UpdateTree();
        // UpdateTree selects the first item, so the edited job has to be chosen again.
        SelectJob(job);
    } else {
        UpdateComponents();
    }
}

void Tjobsbaseform::SelectJob(const TJobInfo* job) {
    QTreeWidgetItem* item = jobsbaseform_detail::JobItem(jobstree->invisibleRootItem(), job);
    // A job that is not in the tree leaves the selection as it is.
    if (!item) return;
    jobstree->clearSelection();
    jobstree->setCurrentItem(item);
    item->setSelected(true);
    jobstree->scrollToItem(item);
}

// ---- Preview of the selected job in the shared scene

void Tjobsbaseform::PreparePreview() {
    // Does nothing if the preview is already held, so it can be called on each activation.
    // Otherwise it claims the shared molecule and, if the picture is the current view, fills it
    // with the selected job.
    if (PreviewEnabled() || !isVisible()) return;
    BeginScenePreview(FMolecule, this);
    if (CurViewState == vsViewMol) UpdateComponents();
}

bool Tjobsbaseform::PreviewEnabled() const { return ScenePreviewOwnedBy(FMolecule, this); }

// Safe to repeat: closing, hiding, losing activation and destruction all come here, and calls
// after the first find the preview already given up.
void Tjobsbaseform::EndPreview() {
    if (!PreviewEnabled()) return;
    // A drag under way ends with the preview, since the button release may go to another window.
    FDragging = false;
    FinishScenePreview(FMolecule, this);
}

void Tjobsbaseform::DrawPreview() {
    if (!PreviewEnabled()) return;
    const int w = MolImg->width(), h = MolImg->height();
    // Below 5 pixels either way, or with no renderer registered in the hooks, the old picture
    // stays.
    if (w < 5 || h < 5 || !MoleculeWindowHooks.PreviewRender) return;
    MolImg->setPixmap(QPixmap::fromImage(MoleculeWindowHooks.PreviewRender(w, h)));
}

void Tjobsbaseform::TurnPreview(int dx, int dy) {
    if (!PreviewEnabled()) return;
    TurnScenePreview(FMolecule, dx, dy, MolImg->height());
    DrawPreview();
}

// ---- Events

bool Tjobsbaseform::OwnsActiveWindow() const {
    // Climbs from the active window through its parents, so a dialog opened over this window
    // counts as its own. With no active window in the program the loop does not run and the result
    // is false.
    for (const QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
        if (w == this) return true;
    return false;
}

void Tjobsbaseform::FollowActiveWindow() {
    // A dialog of its own (a warning of its scan, a filter) leaves the preview drawing.
    if (OwnsActiveWindow())
        PreparePreview();
    else
        EndPreview();
}

void Tjobsbaseform::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) FollowActiveWindow();
    QDialog::changeEvent(e);
}

void Tjobsbaseform::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Find)) {
        FindCommand();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tjobsbaseform::hideEvent(QHideEvent* e) {
    EndPreview();
    QDialog::hideEvent(e);
}

// Closing also frees a scan's catalogue. The preview ends first, while the records are still
// there.
void Tjobsbaseform::closeEvent(QCloseEvent* e) {
    EndPreview();
    ReleaseTemporaryBase();
    QDialog::closeEvent(e);
}

bool Tjobsbaseform::eventFilter(QObject* obj, QEvent* e) {
    if (obj == MolImg) {
        if (e->type() == QEvent::MouseButtonPress) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            // Remembers where the drag starts; later moves are measured from the last position,
            // not from this one.
            FDragging = true;
            lastx = p.x();
            lasty = p.y();
        } else if (e->type() == QEvent::MouseMove && FDragging) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            // A press at (100, 50) and a move to (110, 45) turn by (10, -5). The position is then
            // stored, so the next move adds just its own step.
            TurnPreview(p.x() - lastx, p.y() - lasty);
            lastx = p.x();
            lasty = p.y();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            FDragging = false;
        } else if (e->type() == QEvent::Resize) {
            // The picture is rendered for the label's exact size, so a new size needs a new
            // rendering.
            DrawPreview();
        }
    } else if (obj == jobstree && e->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(e);
        // Key combinations such as Ctrl+Delete are passed on. The keypad flag is let through
        // because Enter on the numeric keypad carries it.
        if (ke->modifiers() & ~Qt::KeypadModifier) return QDialog::eventFilter(obj, e);
        switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: ViewJob(); return true;
        case Qt::Key_Delete: DeleteSelected(); return true;
        case Qt::Key_F2: EditProperties(); return true;
        default: break;
        }
    } else if (obj == jobstree->viewport() && e->type() == QEvent::MouseButtonPress) {
        // A right press makes the item under the pointer current and then goes on to the tree as
        // usual.
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton)
            if (QTreeWidgetItem* it = jobstree->itemAt(me->position().toPoint())) jobstree->setCurrentItem(it);
    }
    return QDialog::eventFilter(obj, e);
}

Tjobsbaseform& JobsBaseForm(QWidget& owner, TMolecule& mol) { return styleforms::FormOf<Tjobsbaseform>(owner, mol); }

// Looks among the owner's direct children without creating anything, and gives null if the window
// was not opened yet.
Tjobsbaseform* ExistingJobsBaseForm(QWidget& owner) {
    return owner.findChild<Tjobsbaseform*>(QString(), Qt::FindDirectChildrenOnly);
}
