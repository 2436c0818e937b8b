#include "jobs/ui/zmatrix_builder_forms.h"

#include "foundation/ui/web_pages.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_helpers.h"
#include "jobs/ui/input_text_boxes.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"

TZmatPictureHooks ZmatPictureHooks;

namespace zmatforms_detail {
void AskPicture(const TZmatPictureRequest& request) {
    if (ZmatPictureHooks.Request) ZmatPictureHooks.Request(request);
}
} // namespace zmatforms_detail

namespace {

const char* KindCaption(TZmatKind k) { return k == zkDistance ? "Distance" : k == zkAngle ? "Angle" : "Dihedral"; }

} // namespace

// ---- Builder window

TZmatParamsForm::TZmatParamsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ZmatParamsForm");
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* l = new QGridLayout(this);
    ParamAtomsLabel = new QLabel("Choose par.", this);
    ParamTypeList = new QListWidget(this);
    ParamTypeList->setObjectName("ParamTypeList");
    SetParamButton = new QPushButton("Ok", this);
    SetParamButton->setToolTip("Apply choice");
    UndoButton = new QPushButton("Undo", this);
    UndoButton->setToolTip("Undo");
    RedoButton = new QPushButton("Redo", this);
    RedoButton->setToolTip("Redo");
    AssignParamLabel = new QLabel("Assign...", this);
    SelectParamList = new QListWidget(this);
    SelectParamList->setObjectName("SelectParamList");
    AutoButton = new QPushButton("Complete automatically", this);
    StopButton = new QPushButton("Stop", this);
    CartesiansButton = new QPushButton("Complete with Cartesians", this);
    FastModeCheck = new QCheckBox("Fast mode", this);
    auto* help = new QPushButton("Help", this);
    ShowButton = new QPushButton("Show", this);
    CloseButton = new QPushButton("Close", this);
    l->addWidget(ParamAtomsLabel, 0, 0, 1, 3);
    l->addWidget(ParamTypeList, 1, 0, 1, 3);
    l->addWidget(SetParamButton, 2, 0);
    l->addWidget(UndoButton, 2, 1);
    l->addWidget(RedoButton, 2, 2);
    l->addWidget(AssignParamLabel, 3, 0, 1, 3);
    l->addWidget(SelectParamList, 4, 0, 1, 3);
    l->addWidget(AutoButton, 5, 0, 1, 2);
    l->addWidget(StopButton, 5, 2);
    l->addWidget(CartesiansButton, 6, 0, 1, 2);
    l->addWidget(FastModeCheck, 6, 2);
    l->addWidget(help, 7, 0);
    l->addWidget(ShowButton, 7, 1);
    l->addWidget(CloseButton, 7, 2);
    UndoButton->setEnabled(false);
    RedoButton->setEnabled(false);
    FAutoTimer = new QTimer(this);
    FAutoTimer->setSingleShot(true);
    connect(FAutoTimer, &QTimer::timeout, this, [this] { AutoTick(); });

    connect(ParamTypeList, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!FRefreshing) Act([this, r] { Builder.ChooseKind(r); });
    });
    connect(SelectParamList, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!FRefreshing) Act([this, r] { Builder.ChooseAssign(r); });
    });
    connect(SetParamButton, &QPushButton::clicked, this, [this] { Act([this] { Builder.Ok(); }); });
    connect(UndoButton, &QPushButton::clicked, this, [this] { Act([this] { Builder.Undo(); }); });
    connect(RedoButton, &QPushButton::clicked, this, [this] { Act([this] { Builder.Redo(); }); });
    connect(AutoButton, &QPushButton::clicked, this, [this] { AutoCompleteClick(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { Builder.StopAutoComplete(); });
    connect(CartesiansButton, &QPushButton::clicked, this, [this] { Act([this] { Builder.CompleteWithCartesians(); }); });
    connect(ShowButton, &QPushButton::clicked, this, [this] { Act([this] { Builder.Show(); }); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
    connect(help, &QPushButton::clicked, this,
            [] { OpenWebPage("https://quorvanta.org/help/zmated.html"); });
}

void TZmatParamsForm::Act(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        ShowChanges();
        throw;
    }
    ShowChanges();
}

void TZmatParamsForm::ShowChanges() {
    const TZmatChanges changes = Builder.TakeChanges();
    if (changes.Picture) {
        RefreshControls();
        ShowAtoms();
    }
    if (changes.Shown) ZmatShowForm().ShowZmat(Builder.Molecule(), *changes.Shown);
}

void TZmatParamsForm::GetZmat(TMolecule& mol, int format, const TChargeMultRec& chargemult) {
    if (FBuilding) EndBuild();
    FBuilding = true;
    Act([&] { Builder.Start(mol, format, chargemult); });
    CartesiansButton->setEnabled(format == zfGaussian);
    zmatforms_detail::AskPicture(TZmatPrepare{[this](int atom) { ZmatAtomClick(atom); }});
    RefreshControls();
    ShowAtoms();
    adjustSize();
    if (QScreen* s = QApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.right() - width() - 10, r.top() + 80);
    }
    show();
    raise();
}

void TZmatParamsForm::EndBuild() {
    if (!FBuilding) return;
    FBuilding = false;
    Builder.StopAutoComplete();
    FAutoTimer->stop();
    Builder.FAutoCompleteMode = false;
    zmatforms_detail::AskPicture(TZmatRestore{});
    zmatforms_detail::AskPicture(TZmatCaption{});
    hide();
}

void TZmatParamsForm::closeEvent(QCloseEvent* e) {
    EndBuild();
    QDialog::closeEvent(e);
}

void TZmatParamsForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Act([this] { Builder.Ok(); });
        return;
    }
    if (e->matches(QKeySequence::Undo)) {
        Act([this] { Builder.Undo(); });
        return;
    }
    if (e->matches(QKeySequence::Redo) || (e->key() == Qt::Key_Y && e->modifiers() & Qt::ControlModifier)) {
        Act([this] { Builder.Redo(); });
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TZmatParamsForm::ZmatAtomClick(int atom) {
    bool taken = false;
    if (FBuilding && !Builder.FAutoCompleteMode) Act([&] { taken = Builder.AtomClick(atom); });
    if (!taken) qv::GetNotifier().Beep();
}

void TZmatParamsForm::RefreshControls() {
    FRefreshing = true;
    setWindowTitle(JiQStr(Builder.ToolCaption()));
    ParamAtomsLabel->setText(Builder.FLastParamFinished ? QString("Choose par.") : JiQStr(Builder.ParamLabel()));
    ParamTypeList->clear();
    for (TZmatKind k : Builder.Kinds) ParamTypeList->addItem(KindCaption(k));
    ParamTypeList->setCurrentRow(Builder.KindIndex);
    AssignParamLabel->setText(JiQStr(Builder.AssignLabel()));
    SelectParamList->clear();
    for (const std::string& s : Builder.AssignItems) SelectParamList->addItem(JiQStr(s));
    SelectParamList->setCurrentRow(Builder.AssignIndex);
    SetParamButton->setEnabled(!Builder.FLastParamFinished);
    UndoButton->setEnabled(Builder.FUndoEnabled);
    RedoButton->setEnabled(Builder.RedoEnabled());
    FRefreshing = false;
    zmatforms_detail::AskPicture(TZmatCaption{Builder.MainCaption()});
    if (Builder.FAllowAtomClick) {
        if (FBuilding) zmatforms_detail::AskPicture(TZmatFocus{});
    } else if (isVisible()) {
        activateWindow();
    }
}

void TZmatParamsForm::ShowAtoms() {
    if (!ZmatPictureHooks.Request || !FBuilding) return;
    TZmatShowAtoms show;
    for (int a : Builder.LineAtoms()) show.Labels.push_back({a, std::to_string(Builder.AtomLabel(a))});
    show.Lines = Builder.ReferenceLines();
    ZmatPictureHooks.Request(show);
}

void TZmatParamsForm::AutoCompleteClick() {
    bool begun = false;
    Act([&] { begun = Builder.BeginAutoComplete(); });
    if (!begun) return;
    AutoTick();
}

void TZmatParamsForm::AutoTick() {
    bool more = false;
    try {
        Act([&] { more = Builder.AutoCompleteStep(); });
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        more = false;
    }
    if (!more) return;
    const bool fast = FastModeCheck->isChecked();
    FAutoTimer->start(fast ? 1 : 500);
}

namespace {
TZmatParamsForm* ZmatParamsFormInstance = nullptr;
} // namespace

TZmatParamsForm& ZmatParamsForm() {
    if (!ZmatParamsFormInstance) ZmatParamsFormInstance = new TZmatParamsForm();
    return *ZmatParamsFormInstance;
}

TZmatParamsForm* ZmatParamsFormIfCreated() { return ZmatParamsFormInstance; }

// ---- Z-matrix view

TZmatShowForm::TZmatShowForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ZmatShowForm");
    setWindowTitle("Z-matrix");
    setModal(false);
    auto* top = new QVBoxLayout(this);
    auto* mid = new QHBoxLayout;
    Memo1 = new QPlainTextEdit(this);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(StandardBoldFont());
    StringGrid1 = new QTableWidget(0, 2, this);
    StringGrid1->setHorizontalHeaderLabels({"Parameter", "Value"});
    StringGrid1->verticalHeader()->hide();
    mid->addWidget(Memo1, 2);
    mid->addWidget(StringGrid1, 1);
    top->addLayout(mid, 1);
    auto* b = new QHBoxLayout;
    AutoCleanCheck = new QCheckBox("Clean angles", this);
    RebuildButton = new QPushButton("Rebuild", this);
    RebuildMoleculeButton = new QPushButton("Rebuild molecule", this);
    RebuildMoleculeButton->setEnabled(false);
    CopyButton = new QPushButton("Copy", this);
    auto* close = new QPushButton("Close", this);
    b->addWidget(AutoCleanCheck);
    b->addStretch(1);
    b->addWidget(RebuildButton);
    b->addWidget(RebuildMoleculeButton);
    b->addWidget(CopyButton);
    b->addWidget(close);
    top->addLayout(b);
    connect(AutoCleanCheck, &QCheckBox::toggled, this, [this] { ReShowLines(); });
    connect(RebuildButton, &QPushButton::clicked, this, [this] { Rebuild(); });
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        Memo1->selectAll();
        qv::GetClipboard().SetText(JiStdStr(Memo1->toPlainText()));
    });
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    AlignResizeForm(this, 0.8, 550);
}

void TZmatShowForm::ShowZmat(TMolecule& mol, const TZmat& zmat) {
    FMol = &mol;
    FZmat.Assign(zmat);
    ReShowLines();
    ShowParams();
    show();
    raise();
}

void TZmatShowForm::ReShowLines() {
    FZmat.FAutoClean = AutoCleanCheck->isChecked();
    JiSetLines(Memo1, FZmat.GetText());
}

void TZmatShowForm::ShowParams() {
    StringGrid1->setRowCount(FZmat.FParamsCount);
    FShownValues.clear();
    for (int p = 0; p < FZmat.FParamsCount; ++p) {
        StringGrid1->setItem(p, 0, new QTableWidgetItem(JiQStr(FZmat.fParams[static_cast<size_t>(p)].Name)));
        FShownValues.push_back(JiQStr(Format("%.4f", {FZmat.GetStParamValue(p)})));
        StringGrid1->setItem(p, 1, new QTableWidgetItem(FShownValues.back()));
    }
}

bool TZmatShowForm::Rebuild() {
    std::vector<double> values;
    for (int p = 0; p < FZmat.FParamsCount; ++p) {
        const QTableWidgetItem* it = StringGrid1->item(p, 1);
        double v = 0;
        if (!it || !TryStrToFloat(JiStdStr(it->text()).c_str(), v) || !std::isfinite(v)) {
            qv::GetNotifier().ShowMessage("\"" + (it ? JiStdStr(it->text()) : std::string()) + "\" is not a valid number.",
                                          qv::MessageKind::Error);
            return false;
        }
        values.push_back(v);
    }
    TZmat z;
    z.Assign(FZmat);
    // A value left as shown keeps its full precision.
    for (int p = 0; p < z.FParamsCount; ++p)
        if (p >= static_cast<int>(FShownValues.size()) || StringGrid1->item(p, 1)->text() != FShownValues[static_cast<size_t>(p)])
            z.SetStParamValue(p, values[static_cast<size_t>(p)]);
    if (!FMol || !RebuildMoleculeFromZmat(*FMol, z)) {
        qv::GetNotifier().ShowMessage("These parameters give no geometry; the molecule is kept.", qv::MessageKind::Error);
        return false;
    }
    FZmat.Assign(z);
    return true;
}

TZmatShowForm& ZmatShowForm() {
    static TZmatShowForm* f = new TZmatShowForm();
    return *f;
}
