#include "mainwindow/ui/overlay_placing_window.h"

#include "foundation/ui/font_pen_dialogs.h"
#include "render/draw_frame.h"
#include "render/figures.h"
#include "render/display_scheme.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_lines.h"
#include "scene/ui/label_windows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWidget>

// The rubber band of a placement, drawn over the picture.
class TPlacingBand : public QWidget {
public:
    TPlacingBand(QWidget* parent, TOverlayPlacingUi* owner) : QWidget(parent), FOwner(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1));
        const TPoint a = FOwner->Placing.PressPoint();
        const QPoint start(a.x, a.y);
        if (FOwner->Placing.Kind() == TPlacingKind::Label)
            p.drawRect(QRect(start, FOwner->FCursor).normalized());
        else
            p.drawLine(start, FOwner->FCursor);
    }

private:
    TOverlayPlacingUi* FOwner;
};


TOverlayPlacingUi::TOverlayPlacingUi(TPicture& picture, TScene& scene, QWidget* widget, QObject* parent)
    : QObject(parent), Placing(picture, scene), FPicture(widget) {
    FBand = new TPlacingBand(widget, this);
    widget->installEventFilter(this);
}

bool TOverlayPlacingUi::EditLabelText(std::string& text, const TEditPlace& place) {
    const QPoint g = FPicture->mapToGlobal(place.topleft);
    text = editlabelform(*FPicture->window()).EditString(text, place.font, place.width, g.x(), g.y());
    return true;
}

void TOverlayPlacingUi::Begin(TPlacingKind kind, QToolButton* button) {
    if (FButton) FButton->setDown(false);
    FButton = button;
    if (FButton) FButton->setDown(true);
    Placing.Begin(kind);
}

bool TOverlayPlacingUi::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FPicture || !Placing.Armed()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        Placing.Press(p.x(), p.y());
        FCursor = p;
        FBand->setGeometry(FPicture->rect());
        FBand->show();
        FBand->raise();
        FBand->update();
        return true;
    }
    case QEvent::MouseMove:
        if (Placing.Pressed()) {
            FCursor = static_cast<QMouseEvent*>(event)->position().toPoint();
            FBand->update();
        }
        return true;
    case QEvent::MouseButtonRelease: {
        if (!Placing.Pressed()) return true;
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        FBand->hide();
        if (FButton) FButton->setDown(false);
        FButton = nullptr;
        const TCaptionData& cap = DrawScheme(Placing.Picture()).captionstyle;
        const QPoint a(Placing.PressPoint().x, Placing.PressPoint().y);
        TEditPlace place{QPoint(std::min(a.x(), p.x()), std::min(a.y(), p.y())), std::abs(p.x() - a.x()), cap.ffont};
        place.font.SetHeight(-std::abs(p.y() - a.y()));
        Placing.Release(p.x(), p.y(), cap.flinepen, cap.ffont,
                        [this, &place](std::string& text) { return EditLabelText(text, place); });
        return true;
    }
    case QEvent::MouseButtonDblClick: return true;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void TOverlayPlacingUi::EditObjectStyle(TPutingFigure* obj) {
    if (!obj) return;
    if (auto* label = dynamic_cast<TPutingLabel*>(obj)) {
        TFont f = label->ffont;
        if (ChooseCanvasFont(f, FPicture->window())) SetLabelFontKeepCentre(Placing.Picture(), *label, f);
    } else if (auto* line = dynamic_cast<TPutingLine*>(obj)) {
        TPen pen = line->fpen;
        if (ChooseCanvasPen(pen, FPicture->window())) line->SetPen(pen);
    } else if (auto* arc = dynamic_cast<tputingarc*>(obj)) {
        TPen pen = arc->fpen;
        if (ChooseCanvasPen(pen, FPicture->window())) arc->SetPen(pen);
    }
}

void TOverlayPlacingUi::EditObjectContent(TPutingFigure* obj) {
    if (!obj) return;
    if (auto* label = dynamic_cast<TPutingLabel*>(obj)) {
        std::string text = label->fText;
        const TEditPlace place{QPoint(label->fpos.x, Placing.Picture().ImageHeight - 1 - label->fpos.y), label->fwidth,
                               label->ffont};
        if (EditLabelText(text, place)) {
            label->SetText(Placing.Picture(), text);
            if (label->IsFigureLabel()) static_cast<TFigureLabel*>(label)->UpdateSource();
        }
        return;
    }
    EditObjectStyle(obj);
}
