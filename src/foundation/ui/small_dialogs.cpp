/*
 * Small utility windows: a prompt for two strings, two text viewers, a checklist, an editable
 * table and an about box. The prompt and the checklist hold their caller until the user answers,
 * the first by pumping events until a flag is set, the second through exec(). The others show
 * themselves and return at once. Each window is reached through an accessor that creates it on
 * first use and keeps it, so its contents, size and flags carry over from one call to the next
 * unless the show method resets them.
 */
#include "foundation/ui/small_dialogs.h"

#include "foundation/simple_helpers.h"
#include "foundation/ui/window_placement.h"
#include "platform/event_pump.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace smalldialogs_detail {
inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// Replaces the whole text of the memo; an empty list clears it. A string that contains line breaks
// takes up several lines.
inline void SetLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QStringList l;
    l.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& s : lines) l << Q(s);
    memo->setPlainText(l.join('\n'));
}

// A bottom panel with the buttons at the right.
inline QHBoxLayout* BottomPanel(QVBoxLayout* main) {
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    main->addLayout(row);
    return row;
}

inline QPlainTextEdit* NewMemo(QWidget* parent) {
    auto* m = new QPlainTextEdit(parent);
    m->setReadOnly(true);
    // Without wrapping, each source line stays on one row, so text laid out in columns keeps its
    // alignment; long lines scroll sideways.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return m;
}

constexpr Qt::WindowFlags kOnTopSizeable = Qt::Window | Qt::WindowStaysOnTopHint;
constexpr Qt::WindowFlags kOnTopDialog = Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint;
} // namespace smalldialogs_detail

// ------------------------------------------------------------ TGet2StringsForm

TGet2StringsForm::TGet2StringsForm(QWidget* parent) : QDialog(parent, smalldialogs_detail::kOnTopDialog) {
    setWindowTitle("Get2StringsForm");
    setModal(false);
    resize(390, 108);
    auto* main = new QVBoxLayout(this);
    auto* edits = new QHBoxLayout();
    // Takes the member pointers by reference, so the label and edit created here are stored in the
    // form's own fields.
    auto addEdit = [&](QLabel*& label, QLineEdit*& edit) {
        auto* col = new QVBoxLayout();
        label = new QLabel(this);
        edit = new QLineEdit(this);
        edit->setFixedWidth(161);
        col->addWidget(label);
        col->addWidget(edit);
        edits->addLayout(col);
    };
    addEdit(LabeledEdit1Label, LabeledEdit1);
    addEdit(LabeledEdit2Label, LabeledEdit2);
    main->addLayout(edits);
    auto* bottom = smalldialogs_detail::BottomPanel(main);
    Button2 = new QPushButton("Ok", this);
    Button1 = new QPushButton("Cancel", this);
    bottom->addWidget(Button2);
    bottom->addWidget(Button1);
    // The buttons only set flags. Get2Strings is waiting on FClosed, and it reads the edits and
    // hides the form itself.
    connect(Button2, &QPushButton::clicked, this, [this] {
        FRes = true;
        FClosed = true;
    });
    connect(Button1, &QPushButton::clicked, this, [this] { FClosed = true; });
    AlignForm(this, 0, -0.9);
}

void TGet2StringsForm::closeEvent(QCloseEvent* e) {
    // The close box ends the wait with FRes still false, so it counts as Cancel.
    FClosed = true;
    QDialog::closeEvent(e);
}

// Escape arrives here. The base method is not called, because Get2Strings hides the form once its
// wait ends.
void TGet2StringsForm::reject() { FClosed = true; }

bool TGet2StringsForm::Get2Strings(std::string& str1, std::string& str2, const std::string& str1name,
                                   const std::string& str2name, const std::string& capt) {
    using smalldialogs_detail::Q;
    // str1 and str2 are both input and output: they fill the edits first and take the edited text
    // back on Ok.
    setWindowTitle(Q(capt));
    LabeledEdit1Label->setText(Q(str1name));
    LabeledEdit1->setText(Q(str1));
    LabeledEdit2Label->setText(Q(str2name));
    LabeledEdit2->setText(Q(str2));
    // The form is reused, so the flags of the previous call must be cleared before the wait; a
    // leftover FClosed would end it immediately.
    FRes = false;
    FClosed = false;
    show();
    raise();
    // Wait with the event loop running; the program closing ends the wait too.
    qv::GetEventPump().WaitWhile([this] { return !FClosed && !FProgramStopped; });
    // On Cancel, Escape, the close box or the end of the program the caller's strings stay as they
    // were.
    if (FRes) {
        str1 = LabeledEdit1->text().toStdString();
        str2 = LabeledEdit2->text().toStdString();
    }
    hide();
    return FRes;
}

// --------------------------------------------------------------- TShowTextForm

TShowTextForm::TShowTextForm(QWidget* parent) : QDialog(parent, smalldialogs_detail::kOnTopSizeable) {
    setWindowTitle("ShowTextForm");
    resize(662, 403);
    auto* main = new QVBoxLayout(this);
    Memo1 = smalldialogs_detail::NewMemo(this);
    main->addWidget(Memo1, 1);
    Button1 = new QPushButton("Close", this);
    smalldialogs_detail::BottomPanel(main)->addWidget(Button1);
    // Closing hides the form without deleting it, as WA_DeleteOnClose is not set here, so it can
    // be shown again.
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    AlignForm(this, 0, -0.8);
}

// Returns without waiting for the user. A further call while the window is open replaces its text
// and caption and leaves its place and size alone.
void TShowTextForm::ShowText(const std::vector<std::string>& text, const std::string& formcaption) {
    setWindowTitle(smalldialogs_detail::Q(formcaption));
    smalldialogs_detail::SetLines(Memo1, text);
    show();
    raise();
}

void TShowTextForm::ShowText(const std::vector<std::string>& text, int newformwidth, int newformheight,
                             const std::string& formcaption) {
    // The resize comes before AlignForm so that the window is placed by its new size. That size
    // also stays in force for later calls of the overload without one.
    resize(newformwidth, newformheight);
    AlignForm(this, 0, -0.8);
    ShowText(text, formcaption);
}

// ---------------------------------------------------------- TSimpeTextShowForm

TSimpeTextShowForm::TSimpeTextShowForm(QWidget* parent) : QDialog(parent, smalldialogs_detail::kOnTopSizeable) {
    setWindowTitle("SimpeTextShowForm");
    resize(862, 448);
    auto* main = new QVBoxLayout(this);
    Memo1 = smalldialogs_detail::NewMemo(this);
    main->addWidget(Memo1, 1);
    Button2 = new QPushButton("Close", this);
    smalldialogs_detail::BottomPanel(main)->addWidget(Button2);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
}

void TSimpeTextShowForm::ShowText(const std::vector<std::string>& strlist, const std::string& newcaption) {
    smalldialogs_detail::SetLines(Memo1, strlist);
    setWindowTitle(smalldialogs_detail::Q(newcaption));
    // Placed anew on every call, so a position the user dragged the window to is not kept, unlike
    // in TShowTextForm::ShowText.
    AlignForm(this);
    show();
    raise();
}

// ------------------------------------------------ TChooseFromAnyStringListForm

TChooseFromAnyStringListForm::TChooseFromAnyStringListForm(QWidget* parent)
    : QDialog(parent, smalldialogs_detail::kOnTopSizeable) {
    setWindowTitle("ChooseFromAnyStringListForm");
    resize(562, 294);
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    CheckListBox1 = new QListWidget(this);
    top->addWidget(CheckListBox1, 1);
    auto* column = new QVBoxLayout();
    // Adds a button to the column on the right; the order of the calls is the order from top to
    // bottom.
    auto small = [&](const char* text, const char* hint) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(hint);
        column->addWidget(b);
        return b;
    };
    SpeedButton1 = small("+", "Select all orbitals");
    SpeedButton2 = small("-", "Unselect all orbitals");
    SpeedButton3 = small("*", "Invert selection");
    SpeedButton8 = small("[.]", "Select all orbitals in interval of selected ones");
    column->addStretch(1);
    top->addLayout(column);
    main->addLayout(top, 1);
    auto* bottom = smalldialogs_detail::BottomPanel(main);
    Button1 = new QPushButton("Ok", this);
    Button2 = new QPushButton("Cancel", this);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SelectAll(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { UnselectAll(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { InvertSelection(); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { SelectInterval(); });
    // FRes has to be set before accept() ends the exec() in GetChosenItems, which looks at FRes
    // and not at the dialog result. Cancel and Escape leave it false.
    connect(Button1, &QPushButton::clicked, this, [this] {
        FRes = true;
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this);
}

void TChooseFromAnyStringListForm::SelectAll() {
    for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(Qt::Checked);
}

void TChooseFromAnyStringListForm::UnselectAll() {
    for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
}

void TChooseFromAnyStringListForm::InvertSelection() {
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem* it = CheckListBox1->item(i);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// Checks everything between the first and the last checked item: with items 2 and 5 checked, 3 and
// 4 become checked too. A single checked item changes nothing.
void TChooseFromAnyStringListForm::SelectInterval() {
    int first = -1, last = -1;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) {
            if (first < 0) first = i;
            last = i;
        }
    // With nothing checked, first and last are both -1 and i <= last would hold, so the test of
    // first is what keeps item(-1), a null pointer, from being used.
    for (int i = first; first >= 0 && i <= last; ++i) CheckListBox1->item(i)->setCheckState(Qt::Checked);
}

std::unique_ptr<TIntArray> TChooseFromAnyStringListForm::GetChosenItems(const std::vector<std::string>& strlist,
                                                                        const std::string& curcaption,
                                                                        bool allcheckedbydefault) {
    // Deletes the items of the previous call along with their check marks.
    CheckListBox1->clear();
    for (const auto& s : strlist) {
        // Passing the list to the constructor appends the item and makes the list its owner, so it
        // is not deleted here.
        auto* it = new QListWidgetItem(smalldialogs_detail::Q(s), CheckListBox1);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(allcheckedbydefault ? Qt::Checked : Qt::Unchecked);
    }
    setWindowTitle(smalldialogs_detail::Q(curcaption));
    FRes = false;
    // Blocks in a nested event loop until Ok, Cancel or a close, so other events of the program
    // are still handled meanwhile.
    exec();
    // A null result means the user backed out; Ok with nothing checked gives an empty array
    // instead, so callers must tell the two apart.
    if (!FRes) return nullptr;
    auto res = std::make_unique<TIntArray>();
    // Rows were added in the order of strlist, so a row number is also the zero-based index into
    // it, and the result comes out ascending. Checking the first and third of three strings gives
    // 0 and 2.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) res->Add(i);
    return res;
}

// --------------------------------------------------------- TStandTableShowForm

TStandTableShowForm::TStandTableShowForm(QWidget* parent) : QDialog(parent, smalldialogs_detail::kOnTopSizeable) {
    setWindowTitle("Data table");
    resize(915, 440);
    auto* main = new QVBoxLayout(this);
    DataGrid = new TOriginGrid(this);
    DataGrid->SetDefaultColWidth(140);
    DataGrid->SetEditing(true);
    DataGrid->SetAddRowsOnPaste(false);
    DataGrid->SetPasteOnlyByTabs(false);
    main->addWidget(DataGrid, 1);
    auto* bottom = smalldialogs_detail::BottomPanel(main);
    Button1 = new QPushButton("Clear", this);
    Button2 = new QPushButton("Copy", this);
    Button3 = new QPushButton("Paste", this);
    Button4 = new QPushButton("Close", this);
    for (QPushButton* b : {Button1, Button2, Button3, Button4}) {
        // Push buttons in a QDialog are auto-default, so an Enter the grid leaves unhandled could
        // press one of them, for instance Clear.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    connect(Button1, &QPushButton::clicked, this, [this] { ClearTable(); });
    // Selects the whole grid first, so Copy takes the full table whatever the user had selected,
    // and that selection is replaced.
    connect(Button2, &QPushButton::clicked, this, [this] {
        DataGrid->SelectAll();
        DataGrid->CopySelectedToClipboard();
    });
    connect(Button3, &QPushButton::clicked, this, [this] { DataGrid->PasteFromClipboardAdjustingColAndRowCount(); });
    connect(Button4, &QPushButton::clicked, this, &QDialog::close);
    AlignForm(this);
}

void TStandTableShowForm::ClearTable() {
    DataGrid->ClearCells();
    // Cutting the row count down to the fixed rows leaves no data rows; the column count is not
    // touched here.
    DataGrid->SetRowCount(DataGrid->FixedRows());
}

// Sets the caption and shows the window, but does not touch the grid: it appears with whatever
// DataGrid holds at that moment.
void TStandTableShowForm::DoShowTable(const std::string& capt) {
    setWindowTitle(smalldialogs_detail::Q(capt));
    show();
    raise();
}

// ------------------------------------------------------------------ Thelpform

namespace smalldialogs_detail {
// Draws the banner in code, so no image file is needed. The gradient covers the full pixmap, which
// matters because a new QPixmap starts with undefined contents.
inline QPixmap LogoPicture(int w, int h) {
    QPixmap pm(w, h);
    QPainter p(&pm);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(30, 60, 140));
    g.setColorAt(1, QColor(90, 170, 220));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f("Liberation Sans", 20, QFont::Bold);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, "Quorvanta");
    return pm;
}
} // namespace smalldialogs_detail

Thelpform::Thelpform(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle("About program");
    setFixedSize(296, 216);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    // A plain child widget does not paint its own background by default; with this set, the white
    // Window colour below gets filled in.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    outer->addWidget(panel);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(5, 5, 5, 5);
    v->setSpacing(1);
    Image1 = new QLabel(panel);
    // The width is that of the form less the two layout margins: 296 - 5 - 5 = 286.
    Image1->setPixmap(smalldialogs_detail::LogoPicture(286, 56));
    Image1->setScaledContents(true);
    v->addWidget(Image1);
    // Each call appends a label below the previous one, so the order of the calls is the layout of
    // the window. The empty labels serve as blank lines.
    auto label = [&](const QString& text, Qt::Alignment a) {
        auto* l = new QLabel(text, panel);
        l->setAlignment(a);
        v->addWidget(l);
        return l;
    };
    Label3 = label("Version 1.8 (build " + QString::fromStdString(GetQuorvantaFullVerNum()) + ")", Qt::AlignRight);
    Label2 = label("Quorvanta developers", Qt::AlignRight);
    Label1 = label("", Qt::AlignRight);
    // A hidden widget takes no room in the layout, so this label leaves no gap.
    Label1->hide();
    label("", Qt::AlignLeft); // Label5
    Label4 = label("https://quorvanta.org", Qt::AlignHCenter);
    Version = label("support@quorvanta.org", Qt::AlignHCenter);
    label("", Qt::AlignLeft); // Label6
    Label8 = label("Program location:", Qt::AlignLeft);
    ProgLocationLabel = label("", Qt::AlignLeft);
    // The width of the form is fixed, so a long path has to be able to run over several lines.
    ProgLocationLabel->setWordWrap(true);
    v->addStretch(1);
    AlignForm(this);
}

void Thelpform::DoShowWindow() {
    // The path is filled in at each showing, with native separators and one more at the end to
    // mark it as a directory.
    ProgLocationLabel->setText(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator());
    show();
    raise();
}

// ------------------------------------------------------------------ accessors

TGet2StringsForm& Get2StringsForm() {
    // Created on the first call, which therefore needs a running QApplication. The form is held by
    // pointer and not deleted here, so no widget destructor runs during static destruction, when
    // the QApplication may be gone. The accessors below work the same way.
    static auto* f = new TGet2StringsForm();
    return *f;
}

TShowTextForm& ShowTextForm() {
    static auto* f = new TShowTextForm();
    return *f;
}

TSimpeTextShowForm& SimpeTextShowForm() {
    static auto* f = new TSimpeTextShowForm();
    return *f;
}

TChooseFromAnyStringListForm& ChooseFromAnyStringListForm() {
    // One shared instance also means one shared FRes and list, so a second GetChosenItems must not
    // start while the first is still waiting in exec().
    static auto* f = new TChooseFromAnyStringListForm();
    return *f;
}

TStandTableShowForm& StandTableShowForm() {
    // The same grid is handed out each time, so the data of an earlier table stays until it is
    // cleared or overwritten.
    static auto* f = new TStandTableShowForm();
    return *f;
}

Thelpform& helpform() {
    static auto* f = new Thelpform();
    return *f;
}
