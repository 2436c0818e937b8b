#include "molecule/ui/structures_combiner_form.h"

#include "foundation/ui/web_pages.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/simple_helpers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "platform/event_pump.h"

TStructuresCombinerForm::TStructuresCombinerForm(QWidget* parent) : QDialog(parent) {
    setObjectName("StructuresCombinerForm");
    setWindowTitle("Structures combiner");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel("Show atoms:", this));
    FShowList = new QListWidget(this);
    FShowList->setObjectName("ABShowList");
    FShowList->addItems({"Only structure A", "Only structure B", "Both structures"});
    FShowList->setMaximumHeight(64);
    lay->addWidget(FShowList);
    FRestore = new QPushButton("Restore erased atoms", this);
    FErase = new QPushButton("Erase selected atoms", this);
    FShowErasen = new QCheckBox("Show erased atoms", this);
    FShowErasen->setObjectName("ShowErasenCheck");
    FShowErasen->setChecked(true);
    lay->addWidget(FRestore);
    lay->addWidget(FErase);
    lay->addWidget(FShowErasen);
    auto* buttons = new QHBoxLayout;
    FApply = new QPushButton("Apply", this);
    FCancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help", this);
    buttons->addWidget(FApply);
    buttons->addWidget(FCancel);
    buttons->addWidget(help);
    lay->addLayout(buttons);
    connect(FShowList, &QListWidget::currentRowChanged, this, [this] { Show(); });
    connect(FShowErasen, &QCheckBox::toggled, this, [this] { Show(); });
    connect(FErase, &QPushButton::clicked, this, [this] {
        FCombiner.FShowErasen = FShowErasen->isChecked();
        FCombiner.UpdateErasenBySelected();
    });
    connect(FRestore, &QPushButton::clicked, this, [this] {
        FCombiner.FShowErasen = FShowErasen->isChecked();
        FCombiner.RestoreErasen();
    });
    connect(FApply, &QPushButton::clicked, this, [this] {
        FRes = true;
        {
            QSignalBlocker block(FShowList);
            FShowList->setCurrentRow(csBoth);
        }
        FClosed = true;
    });
    connect(FCancel, &QPushButton::clicked, this, [this] { FClosed = true; });
    connect(help, &QPushButton::clicked, this,
            [] { OpenWebPage("https://quorvanta.org/structurescombiner.html"); });
    AlignForm(this, -0.98, 0);
}

void TStructuresCombinerForm::Show() {
    FCombiner.FShow = TCombinerShow(std::max(FShowList->currentRow(), 0));
    FCombiner.FShowErasen = FShowErasen->isChecked();
    FCombiner.ShowMol(FShowErasen->isChecked());
}

void TStructuresCombinerForm::closeEvent(QCloseEvent* e) {
    FClosed = true;
    QDialog::closeEvent(e);
}

bool TStructuresCombinerForm::Proceed(TMolecule& mol, const TMolData& a, const TMolData& b,
                                      const std::vector<int>& sela, const std::vector<int>& selb) {
    FCombiner.Start(mol, a, b, sela, selb);
    {
        QSignalBlocker block(FShowList);
        FShowList->setCurrentRow(csBoth);
    }
    Show();
    qv::BusyGuard busy;
    for (;;) {
        FRes = false;
        FClosed = false;
        show();
        qv::GetEventPump().WaitWhile([this] { return !FClosed && !FProgramStopped; });
        if (!FRes || FProgramStopped) break;
        if (FCombiner.Apply()) break; // otherwise the window comes back
    }
    if (!FRes || FProgramStopped) {
        FRes = false;
        FCombiner.Cancel();
    }
    hide();
    return FRes;
}

TStructuresCombinerForm& StructuresCombinerForm() {
    static TStructuresCombinerForm* form = new TStructuresCombinerForm();
    return *form;
}
