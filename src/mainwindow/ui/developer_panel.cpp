#include "mainwindow/ui/developer_panel.h"

#include "foundation/number_format.h"
#include "mainwindow/ui/compute_menu.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_widget.h"
#include "mainwindow/ui/results_dock.h"
#include "molecule/fragment_library.h"
#include "platform/notifier.h"
#include "render/camera_lighting.h"

#include <QAction>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QString CameraPositionCaption(const TPicture& pic) {
    return QString::fromStdString("(" + FloatToStr(pic.Kamera.pos.x) + ";" + FloatToStr(pic.Kamera.pos.y) + ";" +
                                  FloatToStr(pic.Kamera.pos.z) + ")");
}

TDeveloperPanel::TDeveloperPanel(TMainForm* form) : QDockWidget(form), FForm(form) {
    setObjectName("rightpanel");
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setTitleBarWidget(new QWidget(this));
    // The buttons scroll, so the panel never makes the window taller.
    auto* scroll = new QScrollArea(this);
    scroll->setFixedWidth(231);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(4, 4, 4, 4);
    scroll->setWidget(body);
    setWidget(scroll);
    FBody = body;

    connect(AddButton("SpeedButton5", "watchkampos"), &QPushButton::clicked, this,
            [this] { FForm->setWindowTitle(CameraPositionCaption(FForm->Core.Picture)); });
    connect(AddButton("SpeedButton6", "Show fps"), &QPushButton::clicked, this, [this] {
        if (QAction* a = FForm->Action("showfpsaction")) a->trigger();
    });
    connect(AddButton("SpeedButton12", "Load fragments"), &QPushButton::clicked, this, [] {
        try {
            fragments.LoadFromFile();
        } catch (const std::exception& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
    });
    connect(AddButton("SpeedButton15", "Save fragments"), &QPushButton::clicked, this, [] {
        try {
            fragments.SaveToFile();
        } catch (const std::exception& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
    });
    connect(AddButton("SpeedButton17", "800*600"), &QPushButton::clicked, this, [this] { FForm->resize(800, 600); });
    connect(AddButton("SpeedButton19", "pic 600*450"), &QPushButton::clicked, this, [this] {
        QWidget* pic = FForm->Picture();
        FForm->resize(600 + FForm->width() - pic->width(), 450 + FForm->height() - pic->height());
    });
    connect(AddButton("SpeedButton20", "all 800*600"), &QPushButton::clicked, this, [this] {
        QWidget* results = FForm->ResultsDock() ? FForm->ResultsDock()->ResultDataPanel() : nullptr;
        const int rw = results && results->isVisible() ? results->width() : 0;
        FForm->resize(800 - rw, 600);
    });
    connect(AddButton("SpeedButton34", "800*800"), &QPushButton::clicked, this, [this] { FForm->resize(800, 800); });
    connect(AddButton("SpeedButton27", "Molecular mechanics form"), &QPushButton::clicked, this,
            [this] { RunMolecularMechanics(FForm, true); });
    connect(AddButton("SpeedButton26", "Molecular mechanics"), &QPushButton::clicked, this,
            [this] { RunMolecularMechanics(FForm, false); });
    AddButton("SpeedButton1", "Test orbitals"); // does nothing
    AddDeveloperTestButtons(FForm, body, lay, euleranglesmemo);
    lay->addStretch(1);
    hide();
}

QPushButton* TDeveloperPanel::AddButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, FBody);
    b->setObjectName(name);
    FBody->layout()->addWidget(b);
    return b;
}

void TDeveloperPanel::ToggleVisible() { setVisible(!isVisible()); }
