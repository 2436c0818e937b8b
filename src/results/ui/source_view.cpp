#include "results/ui/source_view.h"

#include "foundation/ui/widget_helpers.h"

#include "results/parser_list.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TSourceView::TSourceView(QWidget* parent) : QAbstractScrollArea(parent) {
    const QFont f = FixedTextFont();
    setFont(f);
    viewport()->setFont(f);
    QFontMetrics fm(f);
    FLineHeight = fm.height();
    FCharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
    setFocusPolicy(Qt::StrongFocus);
    UpdateScrollBars();
}

void TSourceView::SetLines(const TParserList* list, const std::vector<bool>* sel) {
    FList = list;
    FSelLines = sel;
    FCaret = {};
    FSel = {};
    // Width from a sample of lines: a full scan of a huge file is not worth it.
    FMaxWidthChars = 80;
    int n = LineCount();
    int step = std::max(1, n / 2000);
    for (int i = 0; i < n; i += step) FMaxWidthChars = std::max(FMaxWidthChars, static_cast<int>(Line(i).size()));
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

int TSourceView::LineCount() const { return FList ? FList->Count() : 0; }

std::string_view TSourceView::Line(int i) const { return FList ? FList->GetLine(i) : std::string_view(); }

int TSourceView::VisibleLines() const { return std::max(1, viewport()->height() / FLineHeight); }

int TSourceView::TopLine() const { return verticalScrollBar()->value(); }

void TSourceView::ScrollToLine(int line) { verticalScrollBar()->setValue(std::max(0, line)); }

void TSourceView::UpdateScrollBars() {
    verticalScrollBar()->setRange(0, std::max(0, LineCount() - VisibleLines()));
    verticalScrollBar()->setPageStep(VisibleLines());
    int w = FMaxWidthChars * FCharWidth - viewport()->width() + 8;
    horizontalScrollBar()->setRange(0, std::max(0, w));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void TSourceView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

void TSourceView::SetCaret(TTextPos p) {
    FCaret = p;
    FSel = {};
    EnsureVisible(p);
    viewport()->update();
    ShowCaret();
}

void TSourceView::ShowCaretIn(QLabel* label) { FCaretLabel = label; }

void TSourceView::ShowCaret() {
    if (FCaretLabel) FCaretLabel->setText(QString("(%1;%2)").arg(FCaret.col + 1).arg(FCaret.line + 1));
}

void TSourceView::SelectSpan(const TTextSpan& span) {
    if (!span.found) return;
    FSel = span;
    FCaret = {span.start.line, span.start.col + span.length};
    EnsureVisible(span.start);
    viewport()->update();
    ShowCaret();
}

void TSourceView::EnsureVisible(TTextPos p) {
    int top = TopLine();
    if (p.line < top || p.line >= top + VisibleLines()) ScrollToLine(p.line - VisibleLines() / 2);
    int x = p.col * FCharWidth;
    auto* h = horizontalScrollBar();
    if (x < h->value() || x > h->value() + viewport()->width() - FCharWidth) h->setValue(std::max(0, x - viewport()->width() / 2));
}

void TSourceView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    int top = TopLine();
    int n = LineCount();
    int xoff = -horizontalScrollBar()->value() + 4;
    int ascent = QFontMetrics(font()).ascent();
    FPaintedLines = 0;
    for (int i = top, y = 0; i < n && y < viewport()->height(); ++i, y += FLineHeight) {
        ++FPaintedLines;
        bool blue = FSelLines && i < static_cast<int>(FSelLines->size()) && (*FSelLines)[static_cast<size_t>(i)];
        std::string_view s = Line(i);
        QString text = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
        text.replace(QLatin1Char('\t'), QLatin1String("        "));
        if (FSel.found && FSel.start.line == i)
            p.fillRect(QRect(xoff + FSel.start.col * FCharWidth, y, FSel.length * FCharWidth, FLineHeight),
                       QColor(255, 220, 120));
        p.setPen(blue ? QColor(0, 0, 220) : Qt::black);
        p.drawText(xoff, y + ascent, text);
        if (i == FCaret.line && hasFocus()) {
            p.setPen(Qt::black);
            int cx = xoff + FCaret.col * FCharWidth;
            p.drawLine(cx, y, cx, y + FLineHeight - 1);
        }
    }
}

void TSourceView::mousePressEvent(QMouseEvent* e) {
    setFocus();
    int line = TopLine() + static_cast<int>(e->position().y()) / FLineHeight;
    int col = (static_cast<int>(e->position().x()) + horizontalScrollBar()->value() - 4 + FCharWidth / 2) / FCharWidth;
    line = std::clamp(line, 0, std::max(0, LineCount() - 1));
    col = std::clamp(col, 0, static_cast<int>(Line(line).size()));
    FCaret = {line, col};
    FSel = {};
    viewport()->update();
    ShowCaret();
}

void TSourceView::keyPressEvent(QKeyEvent* e) {
    TTextPos c = FCaret;
    int n = LineCount();
    switch (e->key()) {
    case Qt::Key_Up: c.line = std::max(0, c.line - 1); break;
    case Qt::Key_Down: c.line = std::min(std::max(0, n - 1), c.line + 1); break;
    case Qt::Key_PageUp: c.line = std::max(0, c.line - VisibleLines()); break;
    case Qt::Key_PageDown: c.line = std::min(std::max(0, n - 1), c.line + VisibleLines()); break;
    case Qt::Key_Left: c.col = std::max(0, c.col - 1); break;
    case Qt::Key_Right: c.col = c.col + 1; break;
    case Qt::Key_Home: c = (e->modifiers() & Qt::ControlModifier) ? TTextPos{} : TTextPos{c.line, 0}; break;
    case Qt::Key_End:
        c = (e->modifiers() & Qt::ControlModifier) ? TTextPos{std::max(0, n - 1), 0} : TTextPos{c.line, static_cast<int>(Line(c.line).size())};
        break;
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    c.col = std::min(c.col, static_cast<int>(Line(c.line).size()));
    SetCaret(c);
}

bool TSourceView::FindDown(const std::string& what) {
    const TTextSpan sel = Selection();
    const TTextPos from = sel.found ? TTextPos{sel.start.line, sel.start.col + sel.length} : Caret();
    const TTextSpan r = SearchDown([this](int i) { return Line(i); }, LineCount(), what, from);
    if (r.found) SelectSpan(r);
    return r.found;
}

bool TSourceView::FindUp(const std::string& what) {
    if (what.empty()) return false;
    auto getter = [this](int i) { return Line(i); };
    const TTextSpan sel = Selection();
    const TTextPos limit = SearchUpLimit(getter, LineCount(), what, sel.start, sel.found ? sel.length : 0, Caret());
    const TTextSpan r = SearchUp(getter, LineCount(), what, limit);
    if (r.found) SelectSpan(r);
    return r.found;
}
