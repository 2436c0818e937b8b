#include "mainwindow/ui/save_menu.h"

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "results/options.h"
#include "mainwindow/save_commands.h"
#include "scene/ui/image_capture_form.h"
#include "mainwindow/ui/save_picture_dialog.h"
#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "readers/mfj_file.h"
#include "readers/sdf_file.h"
#include "readers/tinker_file.h"
#include "render/draw_frame.h"
#include "render/picture_exports.h"
#include "render/figures.h"
#include "foundation/stl_triangles.h"
#include "results/missing_structure.h"
#include "results/reader_settings.h"
#include "results/result_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>

std::string SaveCommandsChooseFile(QWidget* parent, const TResultData& results, const std::string& filter,
                                   const std::string& preset) {
    QString dir;
    if (!results.fFileName.empty())
        dir = QString::fromStdString(std::filesystem::path(results.fFileName).parent_path().string()) + "/";
    QString n = QFileDialog::getSaveFileName(parent, "Save", dir + QString::fromStdString(preset),
                                             QString::fromStdString(filter), nullptr,
                                             QFileDialog::DontConfirmOverwrite);
    return n.toStdString();
}

namespace savecmdui {

std::string ChooseFile(QWidget* parent, const TResultData& results, const std::string& filter, const std::string& preset) {
    return SaveCommandsChooseFile(parent, results, filter, preset);
}

void ShowError(const std::exception& e) { qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error); }

// Why a writer wrote nothing, when it said so.
void ShowRefusal(const std::string& refusal) {
    if (!refusal.empty()) qv::GetNotifier().ShowMessage(refusal, qv::MessageKind::Information);
}

bool HaveJobs(const TResultData& results) {
    if (results.fjobscount > 0) return true;
    qv::GetNotifier().ShowMessage("There are no structures in Data Explorer to save.");
    return false;
}

// Jobs whose structures hold atoms (holds: what the save asks); else the message, and nothing is written.
bool HaveStructures(const TResultData& results, bool holds) {
    if (!HaveJobs(results)) return false;
    if (!holds) qv::GetNotifier().ShowMessage(std::string(NoStructuresToSaveText));
    return holds;
}

} // namespace savecmdui

bool HaveAtomsToSave(const TMolecule& mol) {
    if (mol.AtomsCount > 0) return true;
    qv::GetNotifier().ShowMessage(std::string(EmptyStructureText));
    return false;
}

bool ConfirmOverwriteFiles(const std::vector<std::string>& names) {
    const std::string q = OverwriteQuestion(ExistingFiles(names));
    return q.empty() || qv::GetNotifier().AskYesNo(q, false);
}

// ---- The multiple-structure window

TSaveMFJForm& SaveMFJForm() {
    static TSaveMFJForm* f = new TSaveMFJForm();
    return *f;
}

TSaveMFJForm::TSaveMFJForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Save multiple structures");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Memo = new QPlainTextEdit(this));
    Memo->setReadOnly(true);
    Memo->setMaximumHeight(70);
    lay->addWidget(SavePropsCheck = new QCheckBox("Save atomic properties (charges)", this));
    lay->addWidget(PropsList = new QComboBox(this));
    lay->addWidget(OrigNamesCheck = new QCheckBox("Save with original file names", this));
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(SaveButton = new QPushButton("Save", this));
    auto* cancel = new QPushButton("Cancel", this);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(SavePropsCheck, &QCheckBox::toggled, PropsList, &QWidget::setEnabled);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SaveButton, &QPushButton::clicked, this, &QDialog::accept);
}

bool TSaveMFJForm::Prepare(const TResultData& results, int savetype, int jobnum) {
    FSaveType = savetype == 2 ? 1 : 0;
    setWindowTitle(FSaveType == 1 ? "Save SDF file" : "Save MFJ file");
    Memo->setPlainText(QString::fromStdString(
        FSaveType == 1 ? SdfSaveDescription(results, jobnum)
                       : "If you have several structures, you can open them at once via \"File/Open multiple "
                         "files\" and then save as one .mfj file."));
    SavePropsCheck->setChecked(false);
    SavePropsCheck->setEnabled(false);
    PropsList->clear();
    PropsList->addItem("Mulliken atomic charges");
    PropsList->setCurrentIndex(0);
    PropsList->setEnabled(false);
    const auto kind = savetype == 0 ? TMFJSaveKind::OneFile : savetype == 1 ? TMFJSaveKind::ManyFiles : TMFJSaveKind::SDF;
    const auto names = MFJPropertyChoices(results, kind, jobnum);
    if (!names.empty()) {
        PropsList->clear();
        for (const auto& n : names) PropsList->addItem(QString::fromStdString(n));
        PropsList->setCurrentIndex(0);
        SavePropsCheck->setEnabled(true);
        SavePropsCheck->setChecked(true);
        PropsList->setEnabled(true);
    }
    OrigNamesCheck->setEnabled(savetype == 1);
    if (savetype != 1) OrigNamesCheck->setChecked(false);
    return exec() == QDialog::Accepted;
}

std::string TSaveMFJForm::ChooseName(TMolecule& mol, const TResultData& results, const std::string& ext, const std::string& filter) {
    std::string name = savecmdui::ChooseFile(this, results, filter, mol.GetCurMolName());
    if (name.empty()) return {};
    name = AddExt(name, ext);
    return name;
}

void TSaveMFJForm::ProceedSavingMFJ(TMolecule& mol, TResultData& results) {
    if (results.fjobscount == 0 && !HaveAtomsToSave(mol)) return;
    if (!Prepare(results, 0, 0)) return;
    if (results.fjobscount == 0) {
        std::unique_ptr<TMolData> moldata = mol.GetCurMolData();
        results.AddSimpleGeomJob(*moldata, mol.GetCurMolName(), true, false);
    }
    const std::string name = ChooseName(mol, results, "mfj", "MFJ files (*.mfj);;All files (*)");
    if (name.empty() || !ConfirmOverwriteFiles({name})) return;
    try {
        std::string refusal;
        SaveAllToMFJFormat(results, name, SavePropsCheck->isChecked(), PropsList->currentIndex(), &refusal);
        savecmdui::ShowRefusal(refusal);
    } catch (const std::exception& e) {
        savecmdui::ShowError(e);
    }
}

void TSaveMFJForm::ProceedSavingMultipleMFJs(TMolecule& mol, const TResultData& results) {
    if (!savecmdui::HaveStructures(results, results.fjobscount > 0 && results.TrajectoryHoldsStructures()) ||
        !Prepare(results, 1, 0))
        return;
    const std::string name = ChooseName(mol, results, "mfj", "MFJ files (*.mfj);;All files (*)");
    if (name.empty()) return;
    const bool orig = OrigNamesCheck->isChecked(), props = SavePropsCheck->isChecked();
    // Every file of the series is checked, not only the name typed.
    if (!ConfirmOverwriteFiles(MultipleMFJFilesNames(results, name, orig, props))) return;
    try {
        std::string refusal;
        SaveAllToMultipleMFJFiles(results, name, orig, props, PropsList->currentIndex(), &refusal);
        savecmdui::ShowRefusal(refusal);
    } catch (const std::exception& e) {
        savecmdui::ShowError(e);
    }
}

void TSaveMFJForm::ProceedSavingSDF(TMolecule& mol, const TResultData& results, int jobnum) {
    if (!Prepare(results, 2, jobnum)) return;
    const std::string name = ChooseName(mol, results, "sdf", "SDF files (*.sdf);;All files (*)");
    if (name.empty() || !ConfirmOverwriteFiles({name})) return;
    try {
        if (results.fjobscount > 0) {
            std::string refusal;
            SaveToSDFFormat(results, name, jobnum, SavePropsCheck->isChecked(), PropsList->currentIndex(), &refusal);
            savecmdui::ShowRefusal(refusal);
        } else {
            std::unique_ptr<TMolData> moldata = mol.GetCurMolData();
            SaveToSDFFile(*moldata, name, moldata->GetHillFormula(), "", nullptr);
        }
    } catch (const std::exception& e) {
        savecmdui::ShowError(e);
    }
}

// ---- Tinker atom types

TTinkerAtomTypesForm& TinkerAtomTypesForm() {
    static TTinkerAtomTypesForm* f = new TTinkerAtomTypesForm();
    return *f;
}

TTinkerAtomTypesForm::TTinkerAtomTypesForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Tinker atom types");
    auto* lay = new QVBoxLayout(this);
    auto* memos = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel("Atoms", this));
    left->addWidget(AtomsMemo = new QPlainTextEdit(this));
    AtomsMemo->setReadOnly(true);
    auto* right = new QVBoxLayout();
    right->addWidget(new QLabel("Types", this));
    right->addWidget(TypesMemo = new QPlainTextEdit(this));
    memos->addLayout(left);
    memos->addLayout(right);
    lay->addLayout(memos);
    auto* row = new QHBoxLayout();
    auto* copy = new QPushButton("Copy", this);
    auto* paste = new QPushButton("Paste", this);
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    for (QPushButton* b : {copy, paste, ok, cancel}) row->addWidget(b);
    lay->addLayout(row);
    connect(copy, &QPushButton::clicked, this, [this] {
        TypesMemo->selectAll();
        qv::GetClipboard().SetText(TypesMemo->toPlainText().toStdString());
    });
    connect(paste, &QPushButton::clicked, this, [this] {
        TypesMemo->setPlainText(QString::fromStdString(qv::GetClipboard().GetText()));
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<std::vector<int>> TTinkerAtomTypesForm::Proceed(TMolecule& mol) {
    std::unique_ptr<TMolData> moldata = mol.GetCurMolData();
    QString atoms;
    for (int i = 0; i < moldata->AtomsCount(); ++i)
        atoms += (i ? "\n" : "") + QString::fromStdString(AtomTypeName(moldata->Atom(i).AtomType));
    AtomsMemo->setPlainText(atoms);
    TypesMemo->setPlainText(QString::fromStdString(DefaultTinkerTypesText(moldata->AtomsCount())));
    if (exec() != QDialog::Accepted) return std::nullopt;
    std::vector<int> types;
    std::string error;
    if (!ParseTinkerTypes(TypesMemo->toPlainText().toStdString(), moldata->AtomsCount(), types, error)) {
        qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
        return std::nullopt;
    }
    return types;
}

// ---- STL preferences

TChooseSTLParamsForm& ChooseSTLParamsForm() {
    static TChooseSTLParamsForm* f = new TChooseSTLParamsForm();
    return *f;
}

TChooseSTLParamsForm::TChooseSTLParamsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Choose .stl file parameters");
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    form->addRow("Real mm per molecule angstrom", mmperangstromedit = new QLineEdit(this));
    form->addRow("Triangles size in mm", triangmmsizeedit = new QLineEdit(this));
    lay->addLayout(form);
    lay->addWidget(SavePrefsCheck = new QCheckBox("Save preferences", this));
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] {
        double a, t;
        if (ReadFields(a, t)) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TChooseSTLParamsForm::ReadFields(double& mmperangs, double& trianglemm) {
    auto read = [](QLineEdit* e, double& v) {
        std::string s = e->text().trimmed().toStdString();
        for (char& c : s)
            if (c == 'D' || c == 'd') c = 'E';
        return TryStrToFloatStd(s, v);
    };
    if (!read(mmperangstromedit, mmperangs) || !read(triangmmsizeedit, trianglemm)) {
        qv::GetNotifier().ShowMessage("Please enter numbers.", qv::MessageKind::Error);
        return false;
    }
    // Triangles far below a hundredth of an angstrom would make meshes of millions of facets per atom.
    if (mmperangs <= 0 || trianglemm <= 0 || trianglemm / mmperangs < 0.01) {
        qv::GetNotifier().ShowMessage(
            "Both values must be positive, and the triangles not smaller than 0.01 angstrom.", qv::MessageKind::Error);
        return false;
    }
    return true;
}

bool TChooseSTLParamsForm::DoEditPrefs() {
    mmperangstromedit->setText(QString::fromStdString(FloatToStr(Options.FStlAngsTommCoef)));
    triangmmsizeedit->setText(QString::fromStdString(FloatToStr(Options.FStlTrianglesSizemm)));
    if (exec() != QDialog::Accepted) return false;
    double a = 0, t = 0;
    if (!ReadFields(a, t)) return false;
    Options.FStlAngsTommCoef = a;
    Options.FStlTrianglesSizemm = t;
    Options.FillReaderSettings(ReaderSettings); // reading STL files follows the new scale
    if (SavePrefsCheck->isChecked()) Options.Save();
    return true;
}

// ---- Commands

void SaveMultipleStructuresXYZCommand(TMolecule& mol, QWidget* parent, const TResultData& results) {
    if (!savecmdui::HaveStructures(results, results.fjobscount > 0 && results.MultXYZHoldsStructures())) return;
    std::string name = savecmdui::ChooseFile(parent, results, "xyz files (*.xyz);;All files (*)", mol.GetCurMolName());
    if (name.empty()) return;
    name = AddExt(name, "xyz");
    if (!ConfirmOverwriteFiles({name})) return;
    try {
        results.SaveAllToMultXYZFormat(name);
    } catch (const std::exception& e) {
        savecmdui::ShowError(e);
    }
}

void SaveMultipleXYZFilesCommand(TMolecule& mol, QWidget* parent, const TResultData& results) {
    if (!savecmdui::HaveStructures(results, results.fjobscount > 0 && results.TrajectoryHoldsStructures())) return;
    std::string name = savecmdui::ChooseFile(parent, results, "xyz files (*.xyz);;All files (*)", mol.GetCurMolName());
    if (name.empty()) return;
    name = AddExt(name, "xyz");
    if (!ConfirmOverwriteFiles(results.MultipleXYZFilesNames(name))) return;
    try {
        results.SaveAllToMultipleXYZFiles(name);
    } catch (const std::exception& e) {
        savecmdui::ShowError(e);
    }
}

void SaveSdfCommand(TMolecule& mol, QWidget*, TResultData& results, int jobnum) {
    if (results.fjobscount <= 0) {
        if (!HaveAtomsToSave(mol)) return;
        results.UpdateFromCurrentMol(mol);
    }
    if (jobnum < 0 || jobnum >= results.fjobscount) jobnum = 0;
    // The chosen job's structure, said before a name is asked for.
    if (const std::string why = MainStructureRefusal(*results.Job(jobnum)); !why.empty())
        return qv::GetNotifier().ShowMessage(why);
    SaveMFJForm().ProceedSavingSDF(mol, results, jobnum);
}

void SaveTinkerCommand(TMolecule& mol, QWidget* parent, const TResultData& results) {
    if (!HaveAtomsToSave(mol)) return;
    std::optional<std::vector<int>> types = TinkerAtomTypesForm().Proceed(mol);
    if (!types) return;
    std::string name = savecmdui::ChooseFile(parent, results, "Tinker files (*.tnk);;All files (*)", mol.GetCurMolName());
    if (name.empty()) return;
    name = AddExt(name, "tnk");
    if (!ConfirmOverwriteFiles({name})) return;
    try {
        std::unique_ptr<TMolData> moldata = mol.GetCurMolData();
        SaveToTinkerFile(*moldata, name, *types);
    } catch (const std::exception& e) {
        savecmdui::ShowError(e);
    }
}

void SaveStlCommand(TMolecule& mol, QWidget* parent, const TResultData& results, TPicture& pic) {
    if (!ChooseSTLParamsForm().DoEditPrefs()) return;
    std::string name = savecmdui::ChooseFile(parent, results, ".stl files (*.stl)", mol.GetCurMolName());
    if (name.empty()) return;
    name = AddOrReplaceExt(name, "stl");
    if (std::filesystem::exists(name) &&
        !qv::GetNotifier().AskYesNo("File " + std::filesystem::path(name).filename().string() + " exists. Overwrite?",
                                    false))
        return;
    pic.StlAngsTommCoef = Options.FStlAngsTommCoef;
    pic.StlTrianglesSizeAngs = Options.GetStlTrianglesSizeAngs();
    try {
        TStlSurface mesh;
        if (!DrawSceneOnSTL(pic, mesh)) return;
        if (mesh.FCount() == 0) return qv::GetNotifier().ShowMessage(EmptyPictureText);
        mesh.WriteToFile(name);
    } catch (const std::exception& e) {
        savecmdui::ShowError(e);
    }
}

void SaveAllDataToQvdCommand(TMolecule& mol, QWidget* parent, const TResultData& results) {
    std::string name = savecmdui::ChooseFile(parent, results, ".qvd files (*.qvd)", mol.GetCurMolName());
    if (name.empty()) return;
    name = AddOrReplaceExt(name, "qvd");
    // The name typed may have had another extension: the ".qvd" file is checked itself.
    if (std::filesystem::exists(name) &&
        !qv::GetNotifier().AskYesNo("File " + std::filesystem::path(name).filename().string() + " exists. Overwrite?",
                                    false))
        return;
    try {
        results.SaveAllToQvdFile(name, 816);
    } catch (const std::exception& e) {
        savecmdui::ShowError(e);
    }
}

void SaveMultipleImagesCommand(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol, TResultData& results, QSize picturesize) {
    TSavepicturedialog& d = Savepicturedialog(owner, pic, scene, mol, results);
    d.formwidth = picturesize.width();
    d.formheight = picturesize.height();
    d.ExecMultFileSaving();
}

void CopyImageCommand(QWidget& owner, TPicture& pic, QSize picturesize) {
    ImCapForm(owner, pic).Execute(picturesize.width(), picturesize.height());
}
