/*
 * Puts the progress of a long operation on screen and passes the user's presses back to it. One
 * dialog class serves three layouts, chosen by Kind in the constructor; the layout without a bar
 * leaves ProgressBar1 null, so the bar methods test for it. The operation drives a window through
 * the TProgressView methods, while the button, Escape and the close box lead to the two callbacks
 * given at construction. InstallProgressForms has to run first, since it creates the global views
 * and attaches them to the forms those callbacks call.
 */
#include "foundation/ui/progress_forms.h"

#include "foundation/ui/window_placement.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

// Lays the window out at fixed coordinates and leaves it hidden. Each kind has to set
// CancelButton, because the connect at the end and the button methods use it without a null test.
TProgressFormView::TProgressFormView(Kind kind, std::function<void()> onbutton, std::function<void()> onclose)
    : QDialog(nullptr), FKind(kind), FOnClose(std::move(onclose)) {
    setModal(false);
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowStaysOnTopHint;
    if (kind == Kind::NoPercent)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint; // no system menu, no close box
    setWindowFlags(flags);
    Label1 = new QLabel(this);
    switch (kind) {
    case Kind::OutProc: {
        setWindowTitle("Building 3-dimensional maps");
        setFixedSize(473, 58);
        Label1->setText("Label1");
        Label1->move(8, 10);
        ProgressBar1 = new QProgressBar(this);
        ProgressBar1->setGeometry(56, 8, 401, 18);
        auto* b = new QToolButton(this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setText("Cancel");
        b->setGeometry(184, 30, 105, 25);
        CancelButton = b;
        AlignForm(this, 0, -0.8);
        break;
    }
    case Kind::ProgressShow: {
        setWindowTitle("Progress");
        setFixedSize(473, 70);
        Label1->setText("Label1");
        Label1->move(8, 10);
        ProgressBar1 = new QProgressBar(this);
        ProgressBar1->setGeometry(72, 8, 385, 18);
        auto* b = new QToolButton(this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setText("Stop");
        // The top is 70 - 34 + 6 = 42 and the height 24, so the button ends at 66, four pixels
        // above the bottom edge.
        b->setGeometry(189, 70 - 34 + 6, 97, 24);
        CancelButton = b;
        AlignForm(this);
        break;
    }
    case Kind::NoPercent: {
        setWindowTitle("Processing");
        setFixedSize(327, 58);
        Label1->setText("Reading the file...");
        Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        Label1->setGeometry(0, 0, 327, 19);
        auto* b = new QPushButton("Cancel", this);
        b->setGeometry(120, 28, 75, 25);
        CancelButton = b;
        AlignForm(this, 0, -0.7);
        break;
    }
    }
    if (ProgressBar1) {
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(0);
        ProgressBar1->setTextVisible(false);
    }
    // The handler keeps its own copy of onbutton; an empty function is allowed and makes the press
    // do nothing.
    connect(CancelButton, &QAbstractButton::clicked, this, [onbutton] { if (onbutton) onbutton(); });
}

void TProgressFormView::Show() {
    show();
    raise();
    repaint(); // the operation may run a while before it lets events run
}

void TProgressFormView::Hide() { hide(); }

std::string TProgressFormView::Caption() const { return windowTitle().toStdString(); }

void TProgressFormView::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TProgressFormView::SetLabel(const std::string& text) {
    Label1->setText(QString::fromStdString(text));
    if (FKind != Kind::NoPercent) {
        Label1->adjustSize();
        return;
    }
    // Every line of the text shows; the button moves below them.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // At a line spacing of 15, one line gives h = 19, the button at y 28 and a height of 19 + 9 +
    // 25 + 5 = 58, the same as in the constructor. Three lines give h = 49, the button at 58 and a
    // height of 88.
    const int h = std::max(19, lines * QFontMetrics(Label1->font()).lineSpacing() + 4);
    Label1->setGeometry(0, 0, width(), h);
    CancelButton->move(CancelButton->x(), h + 9);
    setFixedSize(width(), h + 9 + CancelButton->height() + 5);
}

// Without a bar the answer is still 100, so a caller that scales its position by the maximum needs
// no special case.
int TProgressFormView::BarMax() const { return ProgressBar1 ? ProgressBar1->maximum() : 100; }

void TProgressFormView::SetBarPosition(int position) {
    // QProgressBar ignores a value outside its range, so without the clamp a position of 130 would
    // leave the bar where it was instead of filling it.
    if (ProgressBar1)
        ProgressBar1->setValue(std::clamp(position, ProgressBar1->minimum(), ProgressBar1->maximum()));
}

std::string TProgressFormView::ButtonCaption() const { return CancelButton->text().toStdString(); }

void TProgressFormView::SetButtonCaption(const std::string& caption) {
    CancelButton->setText(QString::fromStdString(caption));
}

void TProgressFormView::SetButtonEnabled(bool enabled) { CancelButton->setEnabled(enabled); }

int TProgressFormView::TextWidth(const std::string& text) const {
    const QFontMetrics fm(Label1->font());
    int widest = 0;
    for (const QString& line : QString::fromStdString(text).split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The centred label has to span the new width to stay in the middle. The button keeps its x;
// SetButtonLeft moves it separately.
void TProgressFormView::SetWidth(int width) {
    setFixedSize(width, height());
    if (FKind == Kind::NoPercent) Label1->setGeometry(0, 0, width, Label1->height());
}

void TProgressFormView::SetButtonLeft(int left) { CancelButton->move(left, CancelButton->y()); }

void TProgressFormView::Place(double kx, double ky) { AlignForm(this, kx, ky); }

void TProgressFormView::closeEvent(QCloseEvent* e) {
    // Code hides the forms; a close comes from the user (the close box).
    if (FKind == Kind::NoPercent) {
        // A window system can ask for a close even without a close box; ignoring it keeps the
        // window up until code hides it.
        e->ignore();
        return;
    }
    if (FOnClose) FOnClose();
    QDialog::closeEvent(e);
}

void TProgressFormView::keyPressEvent(QKeyEvent* e) {
    // Escape presses the button (the dialog itself must not close behind the operation's back).
    if (e->key() == Qt::Key_Escape) {
        // With the button disabled, Escape is still consumed, so it neither presses nor closes.
        if (CancelButton->isEnabled()) CancelButton->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace outprocforms_detail {
TProgressFormView* g_outproc = nullptr;
TProgressFormView* g_progressshow = nullptr;
TProgressFormView* g_nopercent = nullptr;
} // namespace outprocforms_detail

void InstallProgressForms() {
    using namespace outprocforms_detail;
    // g_outproc is the first view set, so it stands for the whole installation.
    if (g_outproc) return;
    g_outproc = new TProgressFormView(
        TProgressFormView::Kind::OutProc, [] { OutProcForm().CancelButtonClick(); },
        [] { OutProcForm().FormClose(); });
    g_progressshow = new TProgressFormView(
        TProgressFormView::Kind::ProgressShow, [] { ProgressShowForm().SpeedButton1Click(); },
        [] { ProgressShowForm().FormClose(); });
    // No close callback is needed here, since closeEvent returns before using it for this kind.
    g_nopercent = new TProgressFormView(
        TProgressFormView::Kind::NoPercent, [] { OutProcNoPercentForm().CancelButtonClick(); }, nullptr);
    OutProcForm().SetView(g_outproc);
    ProgressShowForm().SetView(g_progressshow);
    OutProcNoPercentForm().SetView(g_nopercent);
}

TProgressFormView* OutProcFormView() { return outprocforms_detail::g_outproc; }
TProgressFormView* ProgressShowFormView() { return outprocforms_detail::g_progressshow; }
TProgressFormView* OutProcNoPercentFormView() { return outprocforms_detail::g_nopercent; }

bool PressShownProgressButton() {
    using namespace outprocforms_detail;
    // Presses at most one button, in this order; a shown window whose button is disabled is passed
    // over and the next one is tried.
    for (TProgressFormView* v : {g_outproc, g_progressshow, g_nopercent})
        if (v && v->isVisible() && v->CancelButton->isEnabled()) {
            v->CancelButton->click();
            return true;
        }
    return false;
}
