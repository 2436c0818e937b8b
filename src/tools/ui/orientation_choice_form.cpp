/*
 * Lets the user pick one of several orientations of a point group while the selected one is drawn
 * over the molecule. ShowGroupsListForNums runs the search in FCore, fills the list and then pumps
 * events until Finish sets FHide or the program stops, so it returns a result like a modal dialog
 * although the window is modeless. The scene pointers are set just for that time. List row numbers
 * serve as indices into FCore.FGroups, so the list must be refilled after every sort.
 */
#include "tools/ui/orientation_choice_form.h"

#include "foundation/ui/web_pages.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/simple_helpers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "platform/event_pump.h"
#include "scene/scheme_list_state.h"
#include "scene/scene.h"
#include "molecule/mol_data.h"
#include "scene/shown_vectors.h"

TGroupsListForm::TGroupsListForm(QWidget* parent) : QDialog(parent) {
    setObjectName("GroupsListForm");
    setWindowTitle("Choose orientation");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    FSortTypeList = new QListWidget(this);
    FSortTypeList->setObjectName("SortTypeList");
    FSortTypeList->addItems({"Sort by group order", "Sort by displacement"});
    FSortTypeList->setCurrentRow(0);
    FSortTypeList->setMaximumHeight(48);
    FGroupsList = new QListWidget(this);
    FGroupsList->setObjectName("GroupsList");
    lay->addWidget(FSortTypeList);
    lay->addWidget(FGroupsList);
    auto* buttons = new QHBoxLayout;
    FChoose = new QPushButton("Choose", this);
    FCancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help", this);
    buttons->addWidget(FChoose);
    buttons->addWidget(FCancel);
    buttons->addWidget(help);
    lay->addLayout(buttons);
    connect(FChoose, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(FCancel, &QPushButton::clicked, this, [this] { Finish(false); });
    connect(help, &QPushButton::clicked, this,
            [] { OpenWebPage("https://quorvanta.org/setpointgroupwindow.html"); });
    connect(FGroupsList, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    connect(FGroupsList, &QListWidget::itemDoubleClicked, this, [this] { Finish(true); });
    // Row 1 means sorting by displacement. Sorting changes which group a row stands for, so the
    // list is rebuilt at once.
    connect(FSortTypeList, &QListWidget::currentRowChanged, this, [this](int row) {
        FCore.FSortByDispl = row == 1;
        FCore.SortGroups();
        FillList();
    });
    resize(320, 360);
}

void TGroupsListForm::FillList() {
    // Without the block, clearing and filling would each report row changes and draw groups
    // halfway through. The explicit ShowSelected at the end draws the final selection once.
    QSignalBlocker block(FGroupsList);
    FGroupsList->clear();
    for (const std::string& l : FCore.GroupLines()) FGroupsList->addItem(QString::fromStdString(l));
    if (FGroupsList->count() > 0) FGroupsList->setCurrentRow(0);
    ShowSelected();
}

void TGroupsListForm::ShowSelected() {
    // Row changes can arrive while no search is being shown; there is no scene to draw in then.
    if (!FScene) return;
    FCore.ShowGroupOnMol(*FPicture, FGroupsList->currentRow(), FScene->ShownVectors, DrawScheme(*FPicture).SymPlaneSize);
}

void TGroupsListForm::Finish(bool chosen) {
    // Choosing with no row selected counts as a cancel. FHide is what ends the wait in
    // ShowGroupsListForNums.
    FRes = chosen && FGroupsList->currentRow() >= 0;
    FHide = true;
    hide();
}

void TGroupsListForm::keyPressEvent(QKeyEvent* e) {
    // Both keys are handled here and not passed on, so that QDialog doesn't close the window by
    // its own rules and leave the wait running.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return Finish(true);
    if (e->key() == Qt::Key_Escape) return Finish(false);
    QDialog::keyPressEvent(e);
}

void TGroupsListForm::closeEvent(QCloseEvent* e) {
    // Closing by the title bar has to end the wait as well, and counts as a cancel.
    Finish(false);
    QDialog::closeEvent(e);
}

bool TGroupsListForm::ShowGroupsListForNums(TMolecule& mol, TPicture& pic, TScene& scene, const std::string& groupname,
                                            bool /*stupidfix*/, TPointGroup& group, TNumsGroup& nums,
                                            TTranslation& translation) {
    std::unique_ptr<TMolData> data = mol.GetCurMolData();
    // Leaves before any member pointer or the window is touched, so on failure the caller's group,
    // nums and translation stay as they were.
    if (!FCore.InitAll(*data, groupname)) return false;
    FMol = &mol;
    FPicture = &pic;
    FScene = &scene;
    const bool isauto = FCore.FGroupUndefined;
    {
        // The handler would sort and refill too early, so signals are blocked and FSortByDispl is
        // set by hand to agree with the row. With an undefined group the user may change the
        // order; otherwise it is fixed to displacement.
        QSignalBlocker block(FSortTypeList);
        FSortTypeList->setCurrentRow(isauto ? 0 : 1);
        FCore.FSortByDispl = !isauto;
    }
    FSortTypeList->setEnabled(isauto);
    FCore.SortGroups();
    FillList();
    AlignForm(this, 0, 0.98);
    FRes = false;
    FHide = false;
    {
        qv::BusyGuard busy;
        show();
        FGroupsList->setFocus();
        // Events keep being handled here, so clicks and keys reach Finish. FProgramStopped also
        // ends the wait, which lets the program quit with the list open.
        qv::GetEventPump().WaitWhile([this] { return !FHide && !FProgramStopped; });
    }
    hide();
    // The row and the copies of the chosen group are taken before FCore and the list are cleared
    // below.
    const int row = FGroupsList->currentRow();
    const bool res = FRes && !FProgramStopped && row >= 0 && row < int(FCore.FGroups.size());
    if (res) {
        group.Assign(FCore.FGroups[row].Group);
        nums.Assign(FCore.FGroups[row].nums);
        translation = FCore.FPrAxesTranslation;
    }
    FCore.Clear();
    FGroupsList->clear();
    FMol = nullptr;
    FPicture = nullptr;
    FScene = nullptr;
    // Removes the drawn symmetry elements whether a group was chosen or not, and comes last so
    // that nothing drawn while the list was being emptied remains.
    scene.ShownVectors.ClearVectors();
    scene.ShownVectors.ClearPlanes();
    return res;
}

TGroupsListForm& GroupsListForm() {
    static TGroupsListForm* form = new TGroupsListForm();
    return *form;
}
