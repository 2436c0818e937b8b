/*
 * Builds the controls of the material editor and maps lightness and shininess to slider steps and
 * back. A user's edit of a colour or track ends in RecomputeSurface, which the derived template
 * implements by reading the controls into the material and signalling the change. The other
 * direction, RefreshControls, must set the tracks through SetTrackQuietly so that showing a
 * material does not start that path. Since both are pure virtual here, the constructor must not
 * trigger either one.
 */
#include "foundation/ui/color_group_box.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>

int LightnessTrackPosition(double kmult) {
    // Each step is 0.2 of kmult: 1.0 lands on 5, and 0.5 gives 2.5, which rounds to the even 2 in
    // the default rounding mode.
    const double v = std::nearbyint(15 * kmult / 3);
    return static_cast<int>(std::clamp(v, 0.0, 15.0));
}

int ShininessTrackPosition(double shininess) {
    // Written as a negation so that NaN goes to the last position along with zero and negative
    // values, for which the logarithm has no usable result.
    if (!(shininess > 0)) return 15;
    // Inverse of ShininessFromTrack, rounded to a step: 50 gives 1.73 and so position 2, which
    // reads back as about 44.9.
    const double v = std::nearbyint(std::log(shininess / 100) * (-15) / 6);
    return static_cast<int>(std::clamp(v, 0.0, 15.0));
}

double LightnessFromTrack(int position) { return position * 3.0 / 15; }

double ShininessFromTrack(int position) { return std::exp(position * (-6.0) / 15) * 100; }

TColorGroupBoxBase::TColorGroupBoxBase(QWidget* parent) : QGroupBox(parent) {
    setTitle("Color selection");
    setFont(QFont("Tahoma", 10));
    const QFont tahoma("Tahoma", 8);
    auto label = [&](const char* text, int x, int y, bool visible) {
        auto* l = new QLabel(text, this);
        l->setFont(tahoma);
        l->move(x, y);
        l->adjustSize();
        l->setVisible(visible);
        return l;
    };
    auto button = [&](int x, int y, int w, int h, bool visible) {
        auto* b = new TColorButton(this);
        b->setGeometry(x, y, w, h);
        b->setColor(0x008080); // olive
        b->setVisible(visible);
        connect(b, &TColorButton::clicked, this, [this, b] { ColorButtonClick(b); });
        return b;
    };
    auto track = [&](int x, int y) {
        auto* t = new QSlider(Qt::Horizontal, this);
        // The range is set before the connection below, so no valueChanged can reach
        // RecomputeSurface while the derived object does not exist yet.
        t->setRange(0, 15);
        t->setGeometry(x, y, 95, 30);
        connect(t, &QSlider::valueChanged, this, [this] { RecomputeSurface(); });
        return t;
    };
    fcheck = new QCheckBox("Define complex color", this);
    fcheck->setFont(tahoma);
    fcheck->setGeometry(25, 20, 140, 17);
    // clicked is emitted for user action and not for setChecked, so the setChecked call in
    // SetEditComplexColor does not come back here.
    connect(fcheck, &QCheckBox::clicked, this, [this](bool on) { SetEditComplexColor(on); });
    falabel = label("To ambient light:", 7, 45, false);
    fAButton = button(98, 42, 53, 21, false);
    fdlabel = label("To diffuse light:", 7, 65, false);
    fDButton = button(98, 62, 53, 21, false);
    fslabel = label("To specular light:", 7, 85, false);
    fSButton = button(98, 82, 53, 21, false);
    // This swatch covers the same area as the three rows above, so only one of the two sets may be
    // visible at a time.
    fCButton = button(12, 45, 137, 40, true);
    fspowerlabel = label("Lightness:", 15, 109, true);
    fspowertrack = track(65, 105);
    fshinlabel = label("Shininess:", 15, 137, true);
    fshintrack = track(65, 135);
    ApplySize();
}

void TColorGroupBoxBase::ApplySize() { setFixedSize(170, fshinedit ? 168 : 140); }

void TColorGroupBoxBase::SetEditShininess(bool v) {
    if (v == fshinedit) return;
    fshinedit = v;
    fshintrack->setVisible(v);
    fshinlabel->setVisible(v);
    ApplySize();
}

void TColorGroupBoxBase::SetEditComplexColor(bool v) {
    fcomplcol = v;
    fcheck->setChecked(v);
    fCButton->setVisible(!v);
    for (QWidget* w : {static_cast<QWidget*>(falabel), static_cast<QWidget*>(fAButton),
                       static_cast<QWidget*>(fdlabel), static_cast<QWidget*>(fDButton),
                       static_cast<QWidget*>(fslabel), static_cast<QWidget*>(fSButton)})
        w->setVisible(v);
    RefreshControls();
}

// Track steps are coarser than the material's values. If this sent valueChanged, merely showing a
// shininess of 50 would write 44.9 back. The earlier blocking state is restored, so nested use
// works.
void TColorGroupBoxBase::SetTrackQuietly(QSlider* track, int position) {
    const bool old = track->blockSignals(true);
    track->setValue(position);
    track->blockSignals(old);
}

void TColorGroupBoxBase::changeEvent(QEvent* e) {
    QGroupBox::changeEvent(e);
    // This sets each direct child explicitly, so a child disabled on its own becomes enabled again
    // together with the box.
    if (e->type() == QEvent::EnabledChange)
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(isEnabled());
}

void TColorGroupBoxBase::UserChanged() { emit UserChange(); }

void TColorGroupBoxBase::ColorButtonClick(TColorButton* b) {
    TColor c = b->color();
    if (!ChooseColor(c, this)) return;
    b->setColor(c);
    RecomputeSurface();
}
