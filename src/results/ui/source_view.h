#pragma once
// The Source view: the lines of the loaded file painted straight from the line
// list (only the visible ones), highlighted lines in blue, a caret and one
// selected span for searches. Files of hundreds of MB stay cheap to show.
#include "results/source_search.h"

#include <QAbstractScrollArea>
#include <QPointer>

class QLabel;
class TParserList;

class TSourceView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TSourceView(QWidget* parent = nullptr);
    // The list and its highlight flags (not owned; either may be null).
    void SetLines(const TParserList* list, const std::vector<bool>* sel);
    int LineCount() const;
    std::string_view Line(int i) const;

    TTextPos Caret() const { return FCaret; }
    void SetCaret(TTextPos p);
    // Selects a span and scrolls it into view.
    void SelectSpan(const TTextSpan& span);
    TTextSpan Selection() const { return FSel; }
    int TopLine() const;
    void ScrollToLine(int line);
    int VisibleLines() const;
    int PaintedLines() const { return FPaintedLines; }
    // The next occurrence of the text after the selection (or the caret), letter case
    // ignored, becomes the selection; false when there is none.
    bool FindDown(const std::string& what);
    // The same backwards, before the selection (or the caret).
    bool FindUp(const std::string& what);
    // The label shows the caret as "(column;line)" each time it moves (not owned).
    void ShowCaretIn(QLabel* label);
protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
private:
    void UpdateScrollBars();
    void EnsureVisible(TTextPos p);
    void ShowCaret();
    const TParserList* FList = nullptr;
    const std::vector<bool>* FSelLines = nullptr;
    TTextPos FCaret;
    TTextSpan FSel;
    int FLineHeight = 14;
    int FCharWidth = 8;
    int FMaxWidthChars = 200;
    int FPaintedLines = 0;
    QPointer<QLabel> FCaretLabel;
};
