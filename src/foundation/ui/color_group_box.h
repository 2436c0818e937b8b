#pragma once
// Self-building group box that edits one material: one colour, or separate
// ambient, diffuse and specular colours, with a lightness and a shininess
// track. The widget and its rules live here; the material record and its
// colour arithmetic belong to the renderer, which instantiates
// TColorGroupBoxT with its material type and a class of static forwarders
// to its colour helpers (WatchColorAndKoef, FColorToT, mixcolors, TColorToF,
// MultColor, GrayColor), and passes its default material (RedSurface).
#include "foundation/ui/color_buttons.h"

#include <QGroupBox>
#include <QSlider>

class QCheckBox;
class QLabel;

// Track positions (0..15) of the lightness factor kmult (0..3) and of the
// shininess (100 at position 0, 100 * e^-6 at 15), and back.
int LightnessTrackPosition(double kmult);
int ShininessTrackPosition(double shininess);
double LightnessFromTrack(int position);
double ShininessFromTrack(int position);

class TColorGroupBoxBase : public QGroupBox {
    Q_OBJECT
public:
    explicit TColorGroupBoxBase(QWidget* parent = nullptr);

    bool EditShininess() const { return fshinedit; }
    void SetEditShininess(bool v);
    bool EditComplexColor() const { return fcomplcol; }
    void SetEditComplexColor(bool v);

    TColorButton* fAButton;
    TColorButton* fDButton;
    TColorButton* fSButton;
    TColorButton* fCButton;
    QSlider* fspowertrack;
    QSlider* fshintrack;
    QCheckBox* fcheck;
    QLabel* falabel;
    QLabel* fdlabel;
    QLabel* fslabel;
    QLabel* fspowerlabel;
    QLabel* fshinlabel;

signals:
    // After every change made by the user (OnUserChange).
    void UserChange();

protected:
    // Shows the material in the controls / takes it from the controls.
    virtual void RefreshControls() = 0;
    virtual void RecomputeSurface() = 0;
    // Sets a track without running the recomputation.
    static void SetTrackQuietly(QSlider* track, int position);
    void changeEvent(QEvent* e) override;
    void UserChanged();

private:
    void ColorButtonClick(TColorButton* b);
    void ApplySize();
    bool fshinedit = true;
    bool fcomplcol = false;
};

template <class TSurface, class TColorOps>
class TColorGroupBoxT : public TColorGroupBoxBase {
public:
    explicit TColorGroupBoxT(const TSurface& initial, QWidget* parent = nullptr)
        : TColorGroupBoxBase(parent), fsurface(initial) {}

    const TSurface& Surface() const { return fsurface; }
    void SetSurface(const TSurface& s) {
        fsurface = s;
        RefreshControls();
    }

protected:
    void RefreshControls() override {
        auto spcol = fsurface.specular;
        double kmult = 0;
        TColorOps::WatchColorAndKoef(fsurface.specular, spcol, kmult);
        if (EditComplexColor()) {
            fAButton->setColor(TColorOps::FColorToT(fsurface.ambient));
            fDButton->setColor(TColorOps::FColorToT(fsurface.diffuse));
            fSButton->setColor(TColorOps::FColorToT(spcol));
        } else {
            fCButton->setColor(TColorOps::FColorToT(TColorOps::mixcolors(fsurface.ambient, fsurface.diffuse, 0.5)));
        }
        SetTrackQuietly(fspowertrack, LightnessTrackPosition(kmult));
        SetTrackQuietly(fshintrack, ShininessTrackPosition(fsurface.shininess));
    }
    void RecomputeSurface() override {
        const double k = LightnessFromTrack(fspowertrack->value());
        if (EditComplexColor()) {
            fsurface.ambient = TColorOps::TColorToF(fAButton->color());
            fsurface.diffuse = TColorOps::TColorToF(fDButton->color());
            fsurface.specular = TColorOps::MultColor(TColorOps::TColorToF(fSButton->color()), k);
        } else {
            fsurface.ambient = TColorOps::TColorToF(fCButton->color());
            fsurface.diffuse = fsurface.ambient;
            fsurface.specular = TColorOps::GrayColor(k);
        }
        fsurface.shininess = ShininessFromTrack(fshintrack->value());
        UserChanged();
    }

private:
    TSurface fsurface;
};
