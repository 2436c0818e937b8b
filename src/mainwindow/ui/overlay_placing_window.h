#pragma once
// Placing lines, pointers and text labels on the picture by dragging, with the rubber band drawn
// over the picture, and the dialogs that restyle or edit a placed object.
#include "mainwindow/overlay_placing.h"

#include <QObject>
#include <QPoint>

class QToolButton;
class QWidget;
class TPutingFigure;

class TOverlayPlacingUi : public QObject {
    Q_OBJECT
public:
    TOverlayPlacingUi(TPicture& picture, TScene& scene, QWidget* widget, QObject* parent);

    // A toolbar button was pressed: the next drag on the picture places the object.
    void Begin(TPlacingKind kind, QToolButton* button);
    TOverlayPlacing Placing;

    // A right click on an object: its style (font of a label, pen of a line or arc).
    void EditObjectStyle(TPutingFigure* obj);
    // A double click on an object: its text (label) or pen (line, arc).
    void EditObjectContent(TPutingFigure* obj);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where a label's text is typed: the picture position of its top-left corner, width, font.
    struct TEditPlace {
        QPoint topleft;
        int width = 0;
        TFont font;
    };
    // The label text editor: the text typed in place over the label.
    bool EditLabelText(std::string& text, const TEditPlace& place);
    QWidget* FPicture;
    QWidget* FBand;
    QToolButton* FButton = nullptr;
    QPoint FCursor;
    friend class TPlacingBand;
};
