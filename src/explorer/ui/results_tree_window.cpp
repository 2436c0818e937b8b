/*
 * Shows a TResultDataTree as a Qt window, with its nodes in a tree view and the controls for the
 * selected node in panels below. The Tree member holds the state and the widgets only mirror it: a
 * user action writes the new value into Tree, calls its handler, and AfterControl copies the
 * outcome back to the widgets. FItems links each node to its view item, so MirrorTree has to run
 * after the nodes change and before MirrorSelection looks one up. FUpdating marks changes made by
 * the mirroring itself, which must not be taken for the user's choice.
 */
#include "explorer/ui/results_tree_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "explorer/results_animation.h"
#include "explorer/ui/animation_panels.h"
#include "explorer/ui/cube_panel.h"
#include "foundation/ui/queued_menu.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "scene/scheme_list_state.h"
#include "scene/ui/surface_style_forms.h"

namespace withresultdataform {
// Set by the constructor and reset by the destructor; resultdataform() returns null while there is
// no window.
Tresultdataform* Instance = nullptr;

QString QS(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Safe to call from a handler of the same box: the boxes are connected to clicked, which
// setChecked does not emit, so mirroring can't start the command again.
void MirrorCheck(QCheckBox* box, const TCheckState& s) {
    box->setText(QS(s.Caption));
    box->setEnabled(s.Enabled);
    box->setChecked(s.Checked);
    box->setVisible(s.Visible);
}

void MirrorButton(QAbstractButton* b, const TCheckState& s) {
    b->setText(QS(s.Caption));
    b->setEnabled(s.Enabled);
    if (b->isCheckable()) b->setChecked(s.Checked);
    b->setVisible(s.Visible);
}

void MirrorCombo(QComboBox* box, const TComboState& s) {
    // The items go first, because ItemIndex refers to the new list. The combos listen to
    // activated, which only the user's choice emits, so setting the index here runs no handler.
    MirrorComboItems(box, s);
    box->setCurrentIndex(s.ItemIndex);
}

// The view of the results tree: a press chooses the item under it, and the item chosen is the
// one highlighted. Choosing an item shows and hides the panels below the view, whose rows then move
// under the held button: Qt's press would select the row that came under the pointer, and the held
// button's moves would choose again; a release over no item would leave none highlighted.
class TResultsTreeView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        QTreeWidget::mousePressEvent(e);
        // The base class has already made the pressed item current, and through currentItemChanged
        // the panels may have moved the rows. The selection is then put back on the current item.
        SelectCurrentOnly();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QTreeWidget::mouseReleaseEvent(e);
        SelectCurrentOnly();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Moves with a button held are dropped, so dragging across the rows can't choose other
        // nodes. Plain hovering still reaches the base class.
        if (e->buttons() == Qt::NoButton) QTreeWidget::mouseMoveEvent(e);
    }

private:
    // The selection is the current item alone (none without one); the current item stays.
    void SelectCurrentOnly() {
        const QModelIndex cur = currentIndex();
        const QModelIndexList sel = selectionModel()->selectedIndexes();
        // Nothing is done when the selection already fits, which saves a needless selection
        // signal. The calls below change the selection only, not the current item, so they don't
        // choose a node again.
        if (cur.isValid() ? sel.size() == 1 && sel.front() == cur : sel.isEmpty()) return;
        if (cur.isValid()) selectionModel()->select(cur, QItemSelectionModel::ClearAndSelect);
        else selectionModel()->clearSelection();
    }
};

// One icon per kind of node, made once: a style icon made per node loads its images anew
// for each of them (seconds and gigabytes for a tree of many steps).
const QIcon& NodeIcon(int image) {
    static QIcon icons[5];
    static const QStyle* made = nullptr;
    QStyle* st = QApplication::style();
    // The icons are made on the first call and again when the application's style object is a
    // different one. The returned references stay valid, but their icons are then replaced.
    if (made != st) {
        icons[0] = st->standardIcon(QStyle::SP_FileIcon);
        icons[1] = st->standardIcon(QStyle::SP_ArrowRight);
        icons[2] = st->standardIcon(QStyle::SP_DirIcon);
        icons[3] = st->standardIcon(QStyle::SP_BrowserReload);
        icons[4] = st->standardIcon(QStyle::SP_FileDialogDetailedView);
        made = st;
    }
    switch (image) {
    case niFile: return icons[0];
    case niStep: return icons[1];
    case niStructure: return icons[2];
    case niMode: return icons[3];
    default: return icons[4];
    }
}
} // namespace withresultdataform

Tresultdataform* resultdataform() { return withresultdataform::Instance; }

// The window builds its widgets before it installs the PanelsChanged hook, because AfterControl
// uses those widgets.
Tresultdataform::Tresultdataform(TResultData& data, TMolecule& molecule, TPicture& picture, TScene& scene, QWidget* parent)
    : QWidget(parent), Tree(data, molecule, picture, scene) {
    withresultdataform::Instance = this;
    setObjectName("resultdataform");
    setWindowTitle("Data Explorer");
    BuildWindow();
    // The node icons load their images with the window, not in the first open's tree.
    withresultdataform::NodeIcon(niFile);
    Tree.Hooks.PanelsChanged = [this] { AfterControl(); };
}

// Can only be called once BuildWindow has made the two layouts. Until then AfterControl finds no
// animation panels and skips their Sync.
void Tresultdataform::AddAnimationPanels(TResultAnimation& anim) {
    FFreqAnimPanel = new TFreqAnimPanel(Tree, anim);
    FFreqLayout->addWidget(FFreqAnimPanel);
    FStepsAnimPanel = new TStepsAnimPanel(anim);
    FOptLayout->addWidget(FStepsAnimPanel);
}

Tresultdataform::~Tresultdataform() {
    // The hooks go first: clearing the tree could otherwise call PanelsChanged and mirror into a
    // window that is being destroyed.
    Tree.Hooks = TExplorerHooks{};
    Tree.ClearAllSimple();
    // If a newer window has taken over Instance in the meantime, its pointer is kept.
    if (withresultdataform::Instance == this) withresultdataform::Instance = nullptr;
}

QWidget* Tresultdataform::AddPanel(const char* name, int height) {
    auto* p = new QWidget(this);
    p->setObjectName(name);
    // The minimum is 60 pixels or the full height if that is less: a panel of 326 can shrink to
    // 60, while one of 41 has a fixed height. Panels start hidden, and MirrorPanels shows those
    // the tree asks for.
    p->setMinimumHeight(std::min(height, 60));
    p->setMaximumHeight(height);
    p->hide();
    FPanelsLayout->addWidget(p);
    FPanels.push_back(p);
    return p;
}

// Finds a panel by the object name given to AddPanel, null if there is none. MirrorPanels uses the
// result unchecked, so a renamed panel has to be renamed in its table as well.
QWidget* Tresultdataform::Panel(const char* name) const {
    for (QWidget* p : FPanels)
        if (p->objectName() == name) return p;
    return nullptr;
}

void Tresultdataform::AttachToDock(QDockWidget* dock) {
    if (!dock) return;
    FDock = dock;
    dock->installEventFilter(this);
    connect(dock, &QDockWidget::topLevelChanged, this, [this] {
        // Dragging the window out or back: the tree is emptied and rebuilt with the same node.
        FormStartDock();
        FormEndDock();
    });
}

bool Tresultdataform::eventFilter(QObject* watched, QEvent* event) {
    // The close is only observed here: the event goes on, and the dock closes as usual.
    if (watched == Dock() && event->type() == QEvent::Close) FormClose();
    return QWidget::eventFilter(watched, event);
}

void Tresultdataform::BuildWindow() {
    using withresultdataform::QS;
    QWidget* body = this;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(2, 2, 2, 2);
    FTree = new withresultdataform::TResultsTreeView(body);
    FTree->setObjectName("datatree");
    FTree->setHeaderHidden(true);
    FTree->setColumnCount(1);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(FTree, 1);
    FPanelsLayout = new QVBoxLayout();
    lay->addLayout(FPanelsLayout);
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* cur) {
        // Clearing and refilling the view also change the current item; FUpdating keeps those
        // changes from reaching Tree as a choice.
        if (!FUpdating) CurrentItemChanged(cur);
    });
    connect(FTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!Tree.selectednode) return;
        // exec() returns once the menu has closed: the command runs after it.
        QMenu menu(this);
        QAction* del = menu.addAction("Delete selected item from data tree");
        // Tests from left to right: the job is deleted only if the menu returned this action, and
        // a dismissed menu returns null. The widgets are rebuilt only if something was deleted,
        // and the tree comes first because the selection needs the new items.
        if (menu.exec(FTree->viewport()->mapToGlobal(pos)) == del && Tree.DeleteSelectedJob()) {
            MirrorTree();
            MirrorPanels();
            MirrorSelection();
        }
    });
    // Makes a check box tied to one state in Tree. The state is captured by reference, so it must
    // live as long as the box. The new value is stored before the handler runs, so that the
    // handler can read it, and AfterControl then shows whatever the handler changed.
    auto check = [this](QWidget* parent, QLayout* l, TCheckState& state, auto handler) {
        auto* b = new QCheckBox(withresultdataform::QS(state.Caption), parent);
        l->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this, b, &state, handler](bool on) {
            state.Checked = on;
            (Tree.*handler)();
            AfterControl();
            (void)b;
        });
        return b;
    };
    // The same scheme for a list. activated also fires when the user picks the entry that is
    // already shown, so choosing it again runs the handler again.
    auto combo = [this](QWidget* parent, QLayout* l, TComboState& state, auto handler) {
        auto* c = new QComboBox(parent);
        l->addWidget(c);
        connect(c, &QComboBox::activated, this, [this, &state, handler](int i) {
            state.ItemIndex = i;
            (Tree.*handler)();
            AfterControl();
        });
        return c;
    };
    auto button = [this](QWidget* parent, QLayout* l, const QString& caption, bool toggle) {
        auto* b = new QToolButton(parent);
        b->setText(caption);
        b->setCheckable(toggle);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        l->addWidget(b);
        return b;
    };

    // Geometry panel.
    TChargesPanelControls& c = Tree.Charges;
    QWidget* charges = AddPanel("chargespanel", 326);
    auto* cl = new QVBoxLayout(charges);
    cl->setContentsMargins(2, 2, 2, 2);
    FOrientsCombo = combo(charges, cl, c.OrientsCombo, &TResultDataTree::OrientsComboClick);
    FOrientsCombo->setObjectName("OrientsCombo");
    // The check box and the list below share one handler, which therefore runs both when the
    // properties are switched on or off and when another one is chosen.
    FShowPropsCheck = check(charges, cl, c.ShowPropsCheck, &TResultDataTree::PropsComboClick);
    FShowPropsCheck->setObjectName("ShowPropsCheck");
    FPropsCombo = combo(charges, cl, c.PropsCombo, &TResultDataTree::PropsComboClick);
    FPropsCombo->setObjectName("PropsCombo");
    FShowBondPropsCheck = check(charges, cl, c.ShowBondPropsCheck, &TResultDataTree::BondPropsComboClick);
    FBondPropsCombo = combo(charges, cl, c.BondPropsCombo, &TResultDataTree::BondPropsComboClick);
    FShowGradCheck = check(charges, cl, c.ShowGradCheck, &TResultDataTree::ShowGradientClick);
    FGradValuesCheck = check(charges, cl, c.GradValuesCheck, &TResultDataTree::ShowGradientClick);
    FGradTypeCombo = combo(charges, cl, c.GradTypeCombo, &TResultDataTree::GradTypeComboClick);
    FShowDipCheck = check(charges, cl, c.ShowDipCheck, &TResultDataTree::ShowDipoleClick);
    FShowSCFGraphButton = new QPushButton(QS(c.ShowSCFGraphButton.Caption), charges);
    cl->addWidget(FShowSCFGraphButton);
    connect(FShowSCFGraphButton, &QPushButton::clicked, this, [this] {
        // The node is looked up at the click, not when the button is made, because the selection
        // changes. Without a geometry node nothing opens.
        TMainNodeData* g = Tree.SelectedGeometryNode();
        if (g) Tree.OpenWindow(TSCFConvergenceGraphRequest{g->fjobnum, g->FGeom});
    });
    auto* pcm = new QHBoxLayout();
    cl->addLayout(pcm);
    FShowPCMspheresButton = button(charges, pcm, QS(c.ShowPCMspheresButton.Caption), true);
    connect(FShowPCMspheresButton, &QToolButton::clicked, this, [this](bool down) {
        Tree.Charges.ShowPCMspheresButton.Checked = down;
        Tree.ShowPCMspheresButtonClick();
        AfterControl();
    });
    FPCMSpheresStyleButton = button(charges, pcm, QS(c.PCMSpheresStyleButton.Caption), false);
    FPCMSpheresStyleButton->setToolTip("Isosurface style");
    connect(FPCMSpheresStyleButton, &QToolButton::clicked, this, [this] {
        // After a confirmed style the show button's handler runs with its Checked state unchanged,
        // so the spheres are brought up to date without being switched on or off. A cancelled
        // dialog leaves everything alone.
        if (!PCMSpheresStyleForm(*this).EditStyle(DrawScheme(Tree.Picture).PCMSpheresStyle)) return;
        Tree.ShowPCMspheresButtonClick();
        AfterControl();
    });
    auto* tools = new QHBoxLayout();
    cl->addLayout(tools);
    FToolsButton = button(charges, tools, "Tools", false);
    FToolsButton->setObjectName("ToolsButton");
    connect(FToolsButton, &QToolButton::clicked, this, [this] { PopupAt(FToolsButton, Tree.ToolsPopup); });
    FCrystToolsButton = button(charges, tools, QS(c.CrystToolsButton.Caption), false);
    FCrystToolsButton->setObjectName("CrystToolsButton");
    connect(FCrystToolsButton, &QToolButton::clicked, this, [this] { PopupAt(FCrystToolsButton, Tree.CrystToolsPopup); });
    cl->addStretch(1);

    // Job panel.
    QWidget* job = AddPanel("JobPanel", 184);
    auto* jl = new QVBoxLayout(job);
    jl->setContentsMargins(2, 2, 2, 2);
    FShowSpectrumButton = button(job, jl, "Show spectrum", false);
    FShowSpectrumButton->setObjectName("ShowSpectrumButton");
    // The spectrum popup opens 20 pixels left of and above the button; it is also the right-click menu
    // of both graph buttons.
    auto spectrumpopup = [this](QWidget* at, const QPoint& pos) {
        // Refreshes the menu's state before BuildPopup copies it into actions; in the other order
        // the menu would show the previous state.
        Tree.ShowSpectrumPopupPopup();
        QMenu* menu = BuildPopup(Tree.ShowSpectrumPopup);
        menu->setObjectName("ShowSpectrumPopup");
        menu->popup(at->mapToGlobal(pos));
    };
    connect(FShowSpectrumButton, &QToolButton::clicked, this,
            [this, spectrumpopup] { spectrumpopup(FShowSpectrumButton, QPoint(-20, -20)); });
    FViewScanGraphButton = button(job, jl, "View scan graph", false);
    FViewScanGraphButton->setObjectName("ViewScanGraphButton");
    connect(FViewScanGraphButton, &QToolButton::clicked, this, [this] {
        Tree.ScanGraphPopupPopup();
        QMenu* menu = BuildPopup(Tree.ScanGraphPopup);
        const QPoint corner = FViewScanGraphButton->mapToGlobal(QPoint(0, 0));
        menu->popup(corner - QPoint(20, 20));
    });
    for (QToolButton* b : {FShowSpectrumButton, FViewScanGraphButton}) {
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        // The button is captured by value, since the loop variable is gone by the time of the
        // click. The position is relative to that button, and spectrumpopup maps it to the screen.
        connect(b, &QWidget::customContextMenuRequested, this,
                [b, spectrumpopup](const QPoint& pos) { spectrumpopup(b, pos); });
    }
    FJobToolsButton = button(job, jl, "Tools", false);
    FJobToolsButton->setObjectName("JobToolsButton");
    connect(FJobToolsButton, &QToolButton::clicked, this, [this] { PopupAt(FJobToolsButton, Tree.JobToolsPopup); });
    jl->addStretch(1);

    // File panel.
    QWidget* res = AddPanel("ResultDataPanel", 41);
    auto* rl = new QHBoxLayout(res);
    rl->setContentsMargins(2, 2, 2, 2);
    FResultDataToolsButton = button(res, rl, "Tools", false);
    FResultDataToolsButton->setObjectName("ResultDataToolsButton");
    connect(FResultDataToolsButton, &QToolButton::clicked, this,
            [this] { PopupAt(FResultDataToolsButton, Tree.ResultDataPopup); });
    rl->addStretch(1);

    // Section panel: its tools, the orientation list; the step animation adds its controls.
    QWidget* opt = AddPanel("OptPanel", 152);
    FOptLayout = new QVBoxLayout(opt);
    FOptLayout->setContentsMargins(2, 2, 2, 2);
    FOptToolsButton = button(opt, FOptLayout, "Tools", false);
    FOptToolsButton->setObjectName("OptToolsButton");
    connect(FOptToolsButton, &QToolButton::clicked, this, [this] {
        TNodeData* n = Tree.selectednode;
        // The kind is tested before the cast, and the cast before ffirststep is read, so this
        // order matters. No menu opens for another kind of node or for a section without a first
        // step.
        if (!n || n->Kind() != TNodeKind::StepsCommon || !static_cast<TStepsCommonNodeData*>(n)->ffirststep) return;
        Tree.OptConvergencePopupPopup();
        PopupAt(FOptToolsButton, Tree.OptConvergencePopup);
    });
    FOrientsCombo1 = combo(opt, FOptLayout, Tree.OptCtl.OrientsCombo1, &TResultDataTree::OrientsCombo1Click);

    // Mode panel: the orientation list; the mode animation adds its controls.
    QWidget* freq = AddPanel("FreqPanel", 255);
    FFreqLayout = new QVBoxLayout(freq);
    FFreqLayout->setContentsMargins(2, 2, 2, 2);
    FOrientsCombo2 = combo(freq, FFreqLayout, Tree.FreqCtl.OrientsCombo2, &TResultDataTree::OrientsCombo2Click);

    // Cube panel.
    QWidget* surf = AddPanel("surfpanel", 335);
    auto* sl = new QVBoxLayout(surf);
    sl->setContentsMargins(0, 0, 0, 0);
    FCubePanel = new TCubePanel(*this, Tree, surf);
    sl->addWidget(FCubePanel);
    // The cube panel reports its own commands here, so the rest of the window is mirrored after
    // them too.
    FCubePanel->AfterControl = [this] { AfterControl(); };

    // PDB panel.
    QWidget* pdb = AddPanel("PDBPanel", 58);
    auto* pl = new QVBoxLayout(pdb);
    pl->setContentsMargins(2, 2, 2, 2);
    FPDBStyleList = combo(pdb, pl, Tree.PDBCtl.PDBStyleList, &TResultDataTree::PDBStyleListClick);

    // Cavity panel.
    QWidget* off = AddPanel("OffDataPanel", 184);
    auto* ol = new QVBoxLayout(off);
    ol->setContentsMargins(2, 2, 2, 2);
    FShowCavityButton = button(off, ol, QS(Tree.OffCtl.ShowCavityButton.Caption), true);
    connect(FShowCavityButton, &QToolButton::clicked, this, [this](bool down) {
        // Qt has already toggled the button; its state is copied to Tree first, because the
        // handler works on Tree and not on the widget.
        Tree.OffCtl.ShowCavityButton.Checked = down;
        Tree.ShowCavityButtonClick();
        AfterControl();
    });
    FCavStyleButton = button(off, ol, "Style...", false);
    FCavStyleButton->setToolTip("Isosurface style");
    connect(FCavStyleButton, &QToolButton::clicked, this, [this] { CavStyleForm(*this, Tree.Picture, Tree.Scene, Tree.Molecule).EditStyle(); });
    FLoadCavAtomsButton = button(off, ol, QS(Tree.OffCtl.LoadCavAtomsFromFile.Caption), false);
    connect(FLoadCavAtomsButton, &QToolButton::clicked, this, [this] {
        Tree.LoadCavAtomsFromFileClick();
        AfterControl();
    });
    ol->addStretch(1);
    resize(265, 746);
}

// The common end of a command: panels first, then the selection, since showing or hiding panels
// changes the height of the view that has to scroll to the selected item.
void Tresultdataform::AfterControl() {
    MirrorPanels();
    MirrorSelection();
    // A command may have stopped an animation: its panel says so.
    if (FFreqAnimPanel) FFreqAnimPanel->Sync();
    if (FStepsAnimPanel) FStepsAnimPanel->Sync();
}

QMenu* Tresultdataform::BuildPopup(const TMenuItemState& root) {
    auto* menu = new QMenu(this);
    // Each popup is built for one showing and deletes itself on closing, so callers must not keep
    // the pointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Walks the menu state recursively: an entry with Items becomes a submenu and is filled in
    // turn, another one becomes an action. Invisible entries are left out together with everything
    // below them.
    std::function<void(QMenu*, const TMenuItemState&)> fill = [&](QMenu* m, const TMenuItemState& item) {
        for (const TMenuItemState& i : item.Items) {
            if (!i.Visible) continue;
            const QString cap = withresultdataform::QS(i.Caption);
            if (!i.Items.empty()) {
                QMenu* sub = m->addMenu(cap);
                sub->setEnabled(i.Enabled);
                sub->menuAction()->setObjectName(withresultdataform::QS(i.Name));
                fill(sub, i);
                continue;
            }
            QAction* a = m->addAction(cap);
            a->setObjectName(withresultdataform::QS(i.Name));
            a->setEnabled(i.Enabled);
            a->setCheckable(i.Checkable);
            a->setChecked(i.Checked);
            // Name and tag are copied because the command runs later, when the state that i refers
            // to may have changed.
            const std::string name = i.Name;
            const int tag = i.Tag;
            connect(a, &QAction::triggered, this, [this, name, tag] {
                // The job count is taken before the command for comparison: going from 3 to 4
                // means new nodes, so the view is rebuilt. The two commands named below rebuild it
                // whatever the count.
                const int jobs = Tree.Data() ? Tree.Data()->fjobscount : 0;
                Tree.MenuItemClick(name, tag);
                // Commands that add a job (the crystal tools) rebuild the tree.
                if (name == "Clearallbondsreadfromthefile1" || name == "Computefrequenciesbyhessian1" ||
                    (Tree.Data() && Tree.Data()->fjobscount != jobs))
                    MirrorTree();
                AfterControl();
            });
        }
    };
    fill(menu, root);
    // A command may rebuild this panel or fly the camera: it runs once the menu has closed.
    QueueMenuCommands(menu);
    return menu;
}

void Tresultdataform::PopupAt(QToolButton* button, const TMenuItemState& root) {
    QMenu* menu = BuildPopup(root);
    // Opens level with the button's top edge, 5 pixels to its right: for a button 60 wide, at x =
    // 65 from its left edge.
    menu->popup(button->mapToGlobal(QPoint(button->width() + 5, 0)));
}

// Makes the view's items anew from Tree's nodes. The items hold bare node addresses and own
// nothing, so this must run whenever nodes are added or removed, or a click would use an old
// address. The selection is not set here; that is MirrorSelection's part.
void Tresultdataform::MirrorTree() {
    FUpdating = true;
    FTree->clear();
    FItems.clear();
    // The items are built apart from the view and handed to it at once: the view then lays
    // out its rows once, not once per item.
    QList<QTreeWidgetItem*> tops;
    FItems.reserve(Tree.Nodes().size());
    for (const TTreeNode* n : Tree.Nodes()) {
        auto* item = new QTreeWidgetItem();
        item->setText(0, withresultdataform::QS(n->Text));
        item->setIcon(0, withresultdataform::NodeIcon(n->ImageIndex));
        item->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(n)));
        // Needs every parent to come before its children in Nodes(); at() throws for a parent that
        // has no item yet.
        if (n->Parent) FItems.at(n->Parent)->addChild(item);
        else tops.push_back(item);
        FItems[n] = item;
    }
    FTree->addTopLevelItems(tops);
    // Expansion takes a second pass because setExpanded has no effect on an item that is not in a
    // view yet.
    for (const TTreeNode* n : Tree.Nodes())
        if (n->Expanded) FItems.at(n)->setExpanded(true);
    const QString caption = Tree.Views.Caption.empty() ? QString("Data Explorer") : withresultdataform::QS(Tree.Views.Caption);
    setWindowTitle(caption);
    if (QDockWidget* d = Dock()) d->setWindowTitle(caption);
    FUpdating = false;
}

// Returns null for a node without an item, a null node included; MirrorSelection then leaves the
// view with no current item.
QTreeWidgetItem* Tresultdataform::ItemOf(const TTreeNode* node) const {
    auto it = FItems.find(node);
    return it == FItems.end() ? nullptr : it->second;
}

void Tresultdataform::MirrorSelection() {
    // Guards setCurrentItem, which would otherwise report the tree's own selection back to it as a
    // new choice. FUpdating is a plain flag, not a counter: calling this in the middle of
    // MirrorTree would lift that method's guard too early.
    FUpdating = true;
    QTreeWidgetItem* item = ItemOf(Tree.Selected);
    if (FTree->currentItem() != item) FTree->setCurrentItem(item);
    if (item) FTree->scrollToItem(item);
    FUpdating = false;
}

// Copies the panels' visibility and the state of their controls from Tree, changing nothing in
// Tree. Controls of hidden panels are set as well, so they are right when their panel appears.
void Tresultdataform::MirrorPanels() {
    using namespace withresultdataform;
    const TExplorerPanels& p = Tree.Panels;
    const std::pair<const char*, bool> shown[] = {
        {"chargespanel", p.chargespanel}, {"JobPanel", p.JobPanel},   {"ResultDataPanel", p.ResultDataPanel},
        {"OptPanel", p.OptPanel},         {"FreqPanel", p.FreqPanel}, {"surfpanel", p.surfpanel},
        {"PDBPanel", p.PDBPanel},         {"OffDataPanel", p.OffDataPanel}};
    for (const auto& [name, on] : shown) Panel(name)->setVisible(on);
    const TChargesPanelControls& c = Tree.Charges;
    MirrorCombo(FOrientsCombo, c.OrientsCombo);
    MirrorCheck(FShowPropsCheck, c.ShowPropsCheck);
    MirrorCombo(FPropsCombo, c.PropsCombo);
    MirrorCheck(FShowBondPropsCheck, c.ShowBondPropsCheck);
    MirrorCombo(FBondPropsCombo, c.BondPropsCombo);
    MirrorCheck(FShowGradCheck, c.ShowGradCheck);
    MirrorCheck(FGradValuesCheck, c.GradValuesCheck);
    MirrorCombo(FGradTypeCombo, c.GradTypeCombo);
    MirrorCheck(FShowDipCheck, c.ShowDipCheck);
    MirrorButton(FShowSCFGraphButton, c.ShowSCFGraphButton);
    MirrorButton(FShowPCMspheresButton, c.ShowPCMspheresButton);
    MirrorButton(FPCMSpheresStyleButton, c.PCMSpheresStyleButton);
    MirrorButton(FToolsButton, c.ToolsButton);
    MirrorButton(FCrystToolsButton, c.CrystToolsButton);
    MirrorButton(FShowSpectrumButton, Tree.JobCtl.ShowSpectrumButton);
    MirrorButton(FViewScanGraphButton, Tree.JobCtl.ViewScanGraphButton);
    MirrorButton(FJobToolsButton, Tree.JobCtl.JobToolsButton);
    MirrorCombo(FOrientsCombo1, Tree.OptCtl.OrientsCombo1);
    MirrorCombo(FOrientsCombo2, Tree.FreqCtl.OrientsCombo2);
    MirrorCombo(FPDBStyleList, Tree.PDBCtl.PDBStyleList);
    MirrorButton(FShowCavityButton, Tree.OffCtl.ShowCavityButton);
    MirrorButton(FLoadCavAtomsButton, Tree.OffCtl.LoadCavAtomsFromFile);
    // The cube panel is the exception: it is mirrored only while shown, and showing it passes
    // through here again.
    if (p.surfpanel) FCubePanel->Mirror();
}

// Handles a choice in the view: the item's stored address is turned back into its node, or null
// for no item, and given to Tree. MirrorSelection then follows Tree.Selected, so the view moves
// again if Tree settled on another node.
void Tresultdataform::CurrentItemChanged(QTreeWidgetItem* item) {
    TTreeNode* node = item ? reinterpret_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
    Tree.datatreeChange(node);
    MirrorPanels();
    MirrorSelection();
}

// Runs without the FUpdating guard, so it acts like a user's click and reaches CurrentItemChanged.
// If the node is already current, Qt sends no signal and nothing happens.
void Tresultdataform::ClickNode(TTreeNode* node) { FTree->setCurrentItem(ItemOf(node)); }

// Rebuilds the nodes and view, then gives the focus to one job. With 3 jobs, jobnum 0 to 2 is
// accepted; -1, a larger number or a job without a node focuses none. Tree.Data() must not be null
// when jobnum is 0 or more.
void Tresultdataform::UpdateWithData(int jobnum) {
    Tree.UpdateWithData(-1);
    // Comes before GotFocus, so that the new nodes already have items if the focus change triggers
    // the PanelsChanged hook.
    MirrorTree();
    if (jobnum >= 0 && jobnum < Tree.Data()->fjobscount && Tree.fJobsNodes[static_cast<size_t>(jobnum)])
        Tree.fJobsNodes[static_cast<size_t>(jobnum)]->Data->GotFocus();
    MirrorPanels();
    MirrorSelection();
}

void Tresultdataform::UpdateWithDataCheckingWindows(int jobnum) {
    UpdateWithData(jobnum);
    // Inside a dock it is the dock that was closed and has to be shown; showing this widget alone
    // would not bring it back.
    QWidget* w = Dock() ? static_cast<QWidget*>(Dock()) : this;
    if (!w->isVisible()) w->show();
}

void Tresultdataform::UpdateWithDataRestoringSelection() {
    Tree.UpdateWithData(-1);
    MirrorTree();
    Tree.UpdateWithDataRestoringSelection();
    // A second rebuild, because restoring works on Tree alone: this picks up what it changed in
    // the nodes, including which are expanded.
    MirrorTree();
    MirrorPanels();
    MirrorSelection();
}

void Tresultdataform::ClearAll() {
    Tree.ClearAll();
    // The old items hold addresses of the cleared nodes, so they must go before the user can click
    // one.
    MirrorTree();
    MirrorPanels();
}

void Tresultdataform::ClearAllSavingSelection() {
    Tree.ClearAllSavingSelection();
    MirrorTree();
    MirrorPanels();
}

QDockWidget* Tresultdataform::Dock() const { return FDock; }

// False for a floating window and also when no dock was attached.
bool Tresultdataform::IsDocked() const { return FDock && !FDock->isFloating(); }

// First half of a pair with FormEndDock: the selection is saved while the tree is emptied, and
// FormEndDock rebuilds the tree and restores it. Calling only this one leaves the window empty.
void Tresultdataform::FormStartDock() {
    ClearAllSavingSelection();
    FStartedDocking = true;
}

void Tresultdataform::FormEndDock() {
    UpdateWithDataRestoringSelection();
    FStartedDocking = false;
}

// Ends what the selected node was doing and cancels a running step animation, which would
// otherwise go on with its controls out of sight. The nodes and the selection stay for the next
// showing.
void Tresultdataform::FormClose() {
    if (Tree.selectednode) Tree.selectednode->LostFocus();
    if (Tree.FGoingStepsAnimation && Tree.Animation) Tree.Animation->CancelStepsAnimation();
    MirrorPanels();
}

void Tresultdataform::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (FTempCleared) {
        // Reset before the refill, so another show event during UpdateWithData can't start a
        // second one. The refill focuses the first job.
        FTempCleared = false;
        UpdateWithData(0);
    }
}
