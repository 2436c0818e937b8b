#include "mainwindow/ui/developer_tests.h"


#include "foundation/random_test_file.h"
#include "foundation/streams.h"
#include "foundation/arrays.h"
#include "foundation/text_numbers.h"
#include "foundation/number_format.h"
#include "foundation/geometry.h"
#include "foundation/progress_windows.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/small_dialogs.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/compute_menu.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_widget.h"
#include "molecule/current_molecule.h"
#include "molecule/point_group_search.h"
#include "molecule/point_group.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/bond_table.h"
#include "platform/clock.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "render/draw_frame.h"
#include "render/display_scheme.h"
#include "results/result_data.h"
#include "tools/xtb_optimiser.h"

#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace devtests {

void Say(const std::string& text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information); }

QPushButton* Add(QWidget* panel, QVBoxLayout* lay, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(name);
    lay->addWidget(b);
    return b;
}

void Guard(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

// count files, each in an open dialog; fewer when one is cancelled.
QStringList AskOpenFiles(QWidget* panel, int count) {
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString f = QFileDialog::getOpenFileName(panel);
        if (f.isEmpty()) break;
        files << f;
    }
    return files;
}

// The text of "All captions"; false when cancelled.
bool AskText(QWidget* panel, QString& text) {
    bool ok = false;
    text = QInputDialog::getText(panel, "Quorvanta", "Inputquery", QLineEdit::Normal, "", &ok);
    return ok;
}

} // namespace devtests

void RunOptimiserTuning(TMainForm* form, const QString& structurefile, const QString& outfile, int rounds, int runs) {
    TStandTableShowForm& table = StandTableShowForm();
    table.DataGrid->SetFixedCols(0);
    table.DataGrid->SetFixedRows(0);
    table.DataGrid->SetColCount(110);
    table.DataGrid->SetRowCount(110);
    for (int r = 1; r <= 101; ++r) table.DataGrid->SetCells(0, r - 1, std::to_string(r));
    table.show();
    std::vector<std::string> lines;
    const double keepcoef = TMolMechProcessor::CStandStepRAngDecrCoef;
    const double keepang = TMolMechProcessor::StartStepRAng;
    for (int round = 0; round < rounds; ++round) {
        TMolMechProcessor::CStandStepRAngDecrCoef = 0.99996;
        for (int run = 0; run < runs; ++run) {
            if (!form->Core.OpenFile(structurefile.toStdString())) break;
            PerformcomputationusingQuorvantaoptimizerslow1Click(form);
            double e = 0;
            TJobData* job = form->Core.Doc.Results.fjobscount ? form->Core.Doc.Results.Job(0) : nullptr;
            if (job && job->GeometriesCount() > 0) e = job->Step(job->GeometriesCount() - 1)->FEnergy;
            table.DataGrid->SetCells(round + 2, run, FloatToStr(e));
            table.DataGrid->SetCells(1, run, FloatToStr(TMolMechProcessor::CStandStepRAngDecrCoef));
            std::string l = std::to_string(run);
            while (l.size() < 3) l += ' ';
            std::string c = FloatToStr(TMolMechProcessor::CStandStepRAngDecrCoef), en = FloatToStr(e);
            while (c.size() < 20) c += ' ';
            while (en.size() < 20) en += ' ';
            lines.push_back(l + std::string(9, ' ') + c + std::string(4, ' ') + en);
            SafeSaveLines(outfile.toStdString(), lines);
            TMolMechProcessor::CStandStepRAngDecrCoef *= 0.99996;
            TMolMechProcessor::StartStepRAng *= 0.7;
            if (FProgramStopped) break;
        }
    }
    TMolMechProcessor::CStandStepRAngDecrCoef = keepcoef;
    TMolMechProcessor::StartStepRAng = keepang;
}

void AddDeveloperTestButtons(TMainForm* form, QWidget* panel, QVBoxLayout* lay, QPlainTextEdit*& euleranglesmemo) {
    using namespace devtests;

    QObject::connect(Add(panel, lay, "Button10", "Smaller atoms"), &QPushButton::clicked, panel, [form] {
        TScheme& info = DrawScheme(form->Core.Picture);
        for (auto& a : info.atomsinfo) a.Surf.transparent = true;
        for (auto& b : info.bondsinfo) b.surf.transparent = true;
    });
    euleranglesmemo = new QPlainTextEdit("0\n0\n0", panel);
    euleranglesmemo->setObjectName("euleranglesmemo");
    euleranglesmemo->setFixedHeight(60);
    lay->addWidget(euleranglesmemo);
    QPlainTextEdit* memo = euleranglesmemo;
    QObject::connect(Add(panel, lay, "Button11", "Rotate"), &QPushButton::clicked, panel, [form, memo] {
        Guard([&] {
            const QStringList l = memo->toPlainText().split('\n');
            double a[3] = {0, 0, 0};
            for (int i = 0; i < 3 && i < l.size(); ++i) a[i] = StrToFloat(l[i].trimmed().toStdString()) * std::numbers::pi / 180;
            TMolecule& mol = form->Core.Doc.Molecule;
            const std::unique_ptr<TMolData> moldata = mol.GetCurMolData();
            moldata->RotateCoords(EulerMatrix(a[0], a[1], a[2]));
            mol.ApplyMolData(*moldata);
        });
    });
    QObject::connect(Add(panel, lay, "Button14", "JOBCr"), &QPushButton::clicked, panel,
                     [form] { TJobData job(&form->Core.Doc.Results); });
    QObject::connect(Add(panel, lay, "Button15", "Exception"), &QPushButton::clicked, panel,
                     [] { Guard([] { throw EQuorvantaError("Ошибка!"); }); });
    QObject::connect(Add(panel, lay, "Button16", "Button16"), &QPushButton::clicked, panel, [panel] {
        const QString f = QFileDialog::getSaveFileName(panel);
        if (f.isEmpty()) return;
        Guard([&] {
            if (CreateEncodeFile(f.toStdString(), 3000000000LL)) Say("Finished");
        });
    });
    QObject::connect(Add(panel, lay, "Button17", "CompareFiles"), &QPushButton::clicked, panel, [panel] {
        const QStringList f = AskOpenFiles(panel, 2);
        if (f.size() < 2) return;
        Guard([&] {
            TQuickFileStream a(f[0].toStdString(), fmOpenRead), b(f[1].toStdString(), fmOpenRead);
            if (a.OtherStreamEqual(b)) Say("The files are equal.");
        });
    });
    QObject::connect(Add(panel, lay, "Button18", "Point gr"), &QPushButton::clicked, panel, [form] {
        const std::unique_ptr<TMolData> moldata = form->Core.Doc.Molecule.GetCurMolData();
        form->setWindowTitle(QString::fromStdString(GetAnyPointGroupName(QuickPointGroupNum(*moldata))));
    });
    QObject::connect(Add(panel, lay, "Button2", "All captions"), &QPushButton::clicked, panel, [form, panel] {
        QString text;
        if (!AskText(panel, text)) return;
        const std::string t = text.toStdString();
        TMolecule& mol = form->Core.Doc.Molecule;
        for (int i = 0; i < mol.AtomsCount; ++i) mol.atoms[size_t(i)]->caption.ftext = t;
        for (int i = 0; i < mol.BondsCount; ++i) mol.bonds[size_t(i)]->caption.SetText(t);
    });
    QObject::connect(Add(panel, lay, "Button31", "ProblCycTest"), &QPushButton::clicked, panel, [form] {
        TMolecule& mol = form->Core.Doc.Molecule;
        std::unique_ptr<TMolData> moldata = mol.GetCurMolData();
        const int n = moldata->AtomsCount();
        if (n == 0) return;
        qv::Random& r = qv::GetRandom();
        for (int k = 0; k < 1001; ++k) {
            const int i = r.NextInt(n), j = r.NextInt(n);
            if (i != j) std::swap(moldata->Atom(i), moldata->Atom(j));
        }
        moldata->ClearBonds();
        moldata->CountBonds(true, true, false);
        mol.ApplyMolData(*moldata);
    });
    QObject::connect(Add(panel, lay, "Button32", "Pu"), &QPushButton::clicked, panel, [] {
        for (int i = 1; i <= 105; ++i) {
            TPossibleBondTypeData& pu = PossibleBondsData.Bonds(i, 94).types[0];
            const TPossibleBondTypeData& np = PossibleBondsData.Bonds(i, 93).types[0];
            const TPossibleBondTypeData& am = PossibleBondsData.Bonds(i, 95).types[0];
            pu.standardvalue = (np.standardvalue + am.standardvalue) / 2;
            pu.maxvalue2 = (np.maxvalue2 + am.maxvalue2) / 2;
            PossibleBondsData.Bonds(94, i) = PossibleBondsData.Bonds(i, 94);
        }
    });
    QObject::connect(Add(panel, lay, "Button5", "Draw line"), &QPushButton::clicked, panel, [form] {
        TPictureWidget* pic = form->Picture();
        if (!pic) return;
        QImage img(form->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 10, Qt::DashLine));
        p.drawLine(10, 10, img.width() - 10, img.height() - 10);
        p.end();
        pic->DrawOverFrame(img);
    });
    QObject::connect(Add(panel, lay, "Button7", "Bonds 2d"), &QPushButton::clicked, panel, [] {
        for (int i = 0; i < kElementsCount; ++i)
            for (int j = 0; j < kElementsCount; ++j) {
                TPossibleBondData& d = PossibleBondsData.Bonds(i, j);
                for (int k = 0; k < d.typescount; ++k)
                    if (d.types[size_t(k)].typ == 0) d.types[size_t(k)].maxvalue2 *= 1.42;
            }
        FinishPossibleBondsData();
    });
    QObject::connect(Add(panel, lay, "Button9", "Bench"), &QPushButton::clicked, panel, [form] {
        const std::uint32_t t0 = qv::GetTickCount();
        qv::Random& r = qv::GetRandom();
        for (int k = 0; k < 81; ++k) {
            TDoubleArray a;
            for (int i = 0; i < 100000; ++i) a.Add(r.Next());
            a.QSort10Sections();
        }
        form->setWindowTitle(QString::number(qv::GetTickCount() - t0));
    });
    QObject::connect(Add(panel, lay, "Button30", "OptRStepTest"), &QPushButton::clicked, panel, [form, panel] {
        const QStringList f = AskOpenFiles(panel, 1);
        if (f.isEmpty()) return;
        RunOptimiserTuning(form, f[0], QString::fromStdString(qv::Paths::UserFile("tmpoutdata.txt").string()), 6, 31);
    });
    Add(panel, lay, "Button20", "Test cryst abc rand");
    Add(panel, lay, "Button33", "Range");
}
