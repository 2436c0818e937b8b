#include "mainwindow/ui/basic_help_window.h"

#include "foundation/ui/window_placement.h"
#include "results/options.h"

#include <algorithm>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kHelpSite = "https://quorvanta.org/help/qvbasicinfo.html";
} // namespace

std::vector<TBasInterfaceHelpForm::THelpRow> TBasInterfaceHelpForm::HelpRows() {
    return {{"", "When working with the image of molecule (Image mode), the following operations can be used:"},
            {"", ""},
            {"Left-click", "Select/deselect atom."},
            {"Right-click", "Deselect all atoms."},
            {"Right-click+mouse move", "Rotate molecule."},
            {"Ctrl+right-click+mouse move", "Translate molecule in X-Y direction."},
            {"Mouse wheel", "Translate molecule in Z direction (quickly if Ctrl is pressed)."},
            {"Double left-click", "Change the type of atom/bond, caption on it."},
            {"Double right-click", "Change the atom/bond style (size, color, etc)."},
            {"\"Edit/Add atom\" menu item", "Add an atom to the image (via left-click)"},
            {"\"Edit/Add fragment\" menu item", "Add a group of atoms to the image"},
            {"Space", "Translate molecule so it fits the screen (or only selected atoms, if some atoms are selected)"},
            {"Enter", "Translate molecule so it is fully shown if it is planar (or selected atoms)"},
            {"Num5", "If some atoms are selected, the molecule will be rotated around then on mouse move."},
            {"", ""},
            {"", "To rotate a fragment around a bond, you can either select 4 atoms and change the value of the "
                 "dihedral at the bottom textbox, or choose \"Edit/Drag atoms\", then \"Edit/Dragging type/Drag "
                 "fragments\" and then drag the fragment on the screen."},
            {"", ""},
            {"", "You can read a more detailed description of Quorvanta interface at this webpage:"}};
}

std::vector<std::string> TBasInterfaceHelpForm::HelpLines() {
    std::vector<std::string> lines;
    for (const THelpRow& r : HelpRows()) {
        std::string key = r.key;
        if (!key.empty()) key.resize(std::max<size_t>(key.size() + 1, KeyColumn), ' ');
        lines.push_back(key + r.text);
    }
    return lines;
}

namespace basichelp_detail {
// The help text wrapped to the window: a key row's lines go on under its description.
void FillHelpText(QTextEdit* memo) {
    memo->clear();
    QTextCursor cur(memo->document());
    const qreal indent = QFontMetricsF(memo->font()).horizontalAdvance(QString(TBasInterfaceHelpForm::KeyColumn, 'x'));
    const std::vector<std::string> lines = TBasInterfaceHelpForm::HelpLines();
    const std::vector<TBasInterfaceHelpForm::THelpRow> rows = TBasInterfaceHelpForm::HelpRows();
    for (size_t i = 0; i < lines.size(); ++i) {
        QTextBlockFormat f;
        if (*rows[i].key) {
            f.setLeftMargin(indent);
            f.setTextIndent(-indent);
        }
        if (i == 0) cur.setBlockFormat(f);
        else cur.insertBlock(f);
        cur.insertText(QString::fromStdString(lines[i]));
    }
    memo->moveCursor(QTextCursor::Start);
}
} // namespace basichelp_detail

TBasInterfaceHelpForm::TBasInterfaceHelpForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle("Quorvanta basic interface help");
    auto* v = new QVBoxLayout(this);
    Memo1 = new QTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    basichelp_detail::FillHelpText(Memo1);
    v->addWidget(Memo1, 1);
    StaticText1 = new QLabel(kHelpSite, this);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setCursor(Qt::PointingHandCursor);
    v->addWidget(StaticText1);
    auto* row = new QHBoxLayout();
    NotShowOnStartupCheck = new QCheckBox("Do not show this window at startup", this);
    Button1 = new QPushButton("Close", this);
    row->addWidget(NotShowOnStartupCheck);
    row->addStretch(1);
    row->addWidget(Button1);
    v->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    StaticText1->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    StaticText1->setText(QString("<a href=\"%1\">%1</a>").arg(kHelpSite));
    StaticText1->setOpenExternalLinks(true);
    setFixedSize(760, 420);
}

void TBasInterfaceHelpForm::DoShowHelp(bool showoption) {
    NotShowOnStartupCheck->setChecked(!showoption);
    show();
    raise();
}

void TBasInterfaceHelpForm::Closing() {
    // Closing with the check on switches the start-up option off for good.
    if (!NotShowOnStartupCheck->isChecked()) return;
    Options.FShowBasInterfaceHelp = false;
    Options.Save();
}

void TBasInterfaceHelpForm::done(int r) {
    Closing();
    QDialog::done(r);
}

TBasInterfaceHelpForm& BasInterfaceHelpForm() {
    static TBasInterfaceHelpForm* f = [] {
        auto* w = new TBasInterfaceHelpForm();
        AlignForm(w, 1, -1);
        return w;
    }();
    return *f;
}
