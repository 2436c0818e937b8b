#include "jobs/ui/property_extraction_form.h"

#include "foundation/ui/web_pages.h"
#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/widget_helpers.h"
#include "jobs/property_extraction.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "results/ui/hint_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace extractpropsform {
TExtractPropsFromSerieForm* gForm = nullptr;
}

TExtractPropsFromSerieForm& ExtractPropsFromSerieForm() {
    if (!extractpropsform::gForm) extractpropsform::gForm = new TExtractPropsFromSerieForm();
    return *extractpropsform::gForm;
}

TExtractPropsFromSerieForm::TExtractPropsFromSerieForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Extract energies or other properties from a series of output files");
    setModal(false);
    OutFilesMemo = new QPlainTextEdit(this);
    OutFilesMemo->setObjectName("OutFilesMemo");
    OutFilesMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    LinesCountLabel = new QLabel("0 lines", this);
    outfileextedit = new QLineEdit("out", this);
    outfileextedit->setObjectName("outfileextedit");
    WhatToExtractCombo = new QComboBox(this);
    for (const char* c : ExtractPropsCaptions) WhatToExtractCombo->addItem(c);
    IncreaseFreqsCheck = new QCheckBox("Increase small frequencies to ", this);
    FreqsIncreaseThresholdEdit = new QLineEdit("100", this);
    FreqsIncreaseThresholdEdit->setMaximumWidth(70);
    EnergiesMemo = new QPlainTextEdit(this);
    EnergiesMemo->setObjectName("EnergiesMemo");
    EnergiesMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    Button10 = new QPushButton("Add files", this);
    AddFilesPopup = new QMenu(this);
    const char* adds[] = {"Add file to list", "Add file with multiple calculations to list", "Add multiple files to list",
                          "Add all files from subfolders of chosen folder"};
    const char* addnames[] = {"Addfiletolist1", "Addfilewithmultiplecalculationstolist1", "Addmultiplefilestolist1",
                              "Addallfilesfromsubfoldersofchosenfolder1"};
    for (int i = 0; i < 4; ++i) {
        QAction* a = AddFilesPopup->addAction(adds[i]);
        a->setObjectName(addnames[i]);
        connect(a, &QAction::triggered, this, [this, i] { AddFiles(i); });
    }
    connect(Button10, &QPushButton::clicked, this, [this] { TPopupSimpleHelper::hfExecPopup(*AddFilesPopup, *Button10); });
    auto* clearlist = new QPushButton("Clear", this);
    auto* copylist = new QPushButton("Copy", this);
    auto* pastelist = new QPushButton("Paste", this);
    Button5 = new QPushButton("Process files", this);
    auto* copyres = new QPushButton("Copy", this);
    auto* clearres = new QPushButton("Clear", this);
    auto* help = new QPushButton("Help", this);
    auto* close = new QPushButton("Close", this);
    for (QPushButton* b : {Button10, clearlist, copylist, pastelist, Button5, copyres, clearres, help, close})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Output files list", this), 0, 0);
    grid->addWidget(LinesCountLabel, 0, 1, Qt::AlignRight);
    grid->addWidget(OutFilesMemo, 1, 0, 1, 2);
    auto* listbuttons = new QHBoxLayout();
    for (QPushButton* b : {Button10, clearlist, copylist, pastelist}) listbuttons->addWidget(b);
    grid->addLayout(listbuttons, 2, 0, 1, 2);
    auto* ext = new QHBoxLayout();
    ext->addWidget(new QLabel("Output files extension", this));
    ext->addWidget(outfileextedit);
    ext->addStretch();
    grid->addLayout(ext, 3, 0, 1, 2);
    auto* what = new QHBoxLayout();
    what->addWidget(new QLabel("What to extract:", this));
    what->addWidget(WhatToExtractCombo, 1);
    grid->addLayout(what, 4, 0, 1, 2);
    auto* freqs = new QHBoxLayout();
    freqs->addWidget(IncreaseFreqsCheck);
    freqs->addWidget(FreqsIncreaseThresholdEdit);
    freqs->addWidget(new QLabel("cm-1", this));
    freqs->addStretch();
    grid->addLayout(freqs, 5, 0, 1, 2);
    grid->addWidget(Button5, 6, 0, 1, 2);
    grid->addWidget(EnergiesMemo, 7, 0, 1, 2);
    auto* resbuttons = new QHBoxLayout();
    for (QPushButton* b : {copyres, clearres}) resbuttons->addWidget(b);
    resbuttons->addStretch();
    resbuttons->addWidget(help);
    resbuttons->addWidget(close);
    grid->addLayout(resbuttons, 8, 0, 1, 2);
    resize(560, 640);

    connect(OutFilesMemo, &QPlainTextEdit::textChanged, this, [this] {
        LinesCountLabel->setText(QString::number(OutFilesMemo->document()->lineCount() -
                                                 (OutFilesMemo->toPlainText().isEmpty() ? 1 : 0)) +
                                 " lines");
    });
    connect(WhatToExtractCombo, &QComboBox::currentIndexChanged, this, [this] { WatchCompsEnabled(); });
    connect(IncreaseFreqsCheck, &QCheckBox::toggled, this, [this] { WatchCompsEnabled(); });
    connect(clearlist, &QPushButton::clicked, this, [this] { OutFilesMemo->clear(); });
    connect(copylist, &QPushButton::clicked, this, [this] { qv::GetClipboard().SetText(OutFilesMemo->toPlainText().toStdString()); });
    connect(pastelist, &QPushButton::clicked, this, [this] {
        OutFilesMemo->clear();
        OutFilesMemo->setPlainText(QString::fromStdString(qv::GetClipboard().GetText()));
    });
    connect(Button5, &QPushButton::clicked, this, [this] { ProcessFiles(); });
    connect(copyres, &QPushButton::clicked, this, [this] { qv::GetClipboard().SetText(EnergiesMemo->toPlainText().toStdString()); });
    connect(clearres, &QPushButton::clicked, this, [this] { EnergiesMemo->clear(); });
    connect(help, &QPushButton::clicked, this,
            [] { OpenWebPage("https://quorvanta.org/gallerscriptmagic.html"); });
    connect(close, &QPushButton::clicked, this, [this] { hide(); });

    WatchCompsEnabled();
}

QStringList TExtractPropsFromSerieForm::ChooseFiles(const QString& title, const QString& filter, bool multiple) {
    if (multiple) return QFileDialog::getOpenFileNames(this, title, {}, filter);
    const QString f = QFileDialog::getOpenFileName(this, title, {}, filter);
    return f.isEmpty() ? QStringList() : QStringList{f};
}

QString TExtractPropsFromSerieForm::ChooseFolder() {
    const QString d = QFileDialog::getExistingDirectory(this, "Choose a folder");
    return d.isEmpty() || d.endsWith('/') ? d : d + '/';
}

void TExtractPropsFromSerieForm::WatchCompsEnabled() {
    const bool gibbs = WhatToExtractCombo->currentIndex() == 16;
    IncreaseFreqsCheck->setEnabled(gibbs);
    FreqsIncreaseThresholdEdit->setEnabled(gibbs && IncreaseFreqsCheck->isChecked());
}

void TExtractPropsFromSerieForm::AppendLines(const QStringList& lines) {
    QString text = OutFilesMemo->toPlainText();
    for (const QString& l : lines) {
        if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
        text += l;
    }
    OutFilesMemo->setPlainText(text);
}

void TExtractPropsFromSerieForm::AddFiles(int how) {
    const QString ext = outfileextedit->text();
    const QString filter = "\"." + ext + "\" (*." + ext + ")";
    switch (how) {
    case 0:
    case 1: {
        const QStringList f = ChooseFiles("Choose a file to add", filter, false);
        if (!f.isEmpty()) AppendLines({how == 1 ? f.first() + "*" : f.first()});
        break;
    }
    case 2:
        for (;;) {
            const QStringList f = ChooseFiles("Press Cancel to finish the files list", filter, true);
            if (f.isEmpty()) break;
            AppendLines(f);
        }
        break;
    default: {
        const QString dir = ChooseFolder();
        if (dir.isEmpty()) return;
        QStringList found;
        for (const std::string& f : GetFilesInDir(dir.toStdString(), "*." + ext.toStdString(), true))
            found << QString::fromStdString(f);
        AppendLines(found);
    }
    }
}

void TExtractPropsFromSerieForm::ProcessFiles() {
    EnergiesMemo->clear();
    TExtractPropsSettings s;
    s.Property = WhatToExtractCombo->currentIndex();
    s.IncreaseFreqs = IncreaseFreqsCheck->isChecked();
    try {
        // The threshold is read whether or not it is used, so a bad text stops here.
        if (s.Property == 16) s.FreqsThreshold = FreeStrToFloat(FreqsIncreaseThresholdEdit->text().toStdString());
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    std::vector<std::string> list;
    for (const QString& l : OutFilesMemo->toPlainText().split('\n')) list.push_back(l.toStdString());
    TProgressShowForm& progress = ProgressShowForm();
    progress.PrepareWithCaption(1, "Extracting properties", "Stop");
    TExtractPropsResult res;
    {
        TFinishGuard<TProgressShowForm> finish(progress);
        res = ExtractPropsFromFiles(list, s, progress.AsOutProc());
    }
    QStringList out;
    for (const std::string& l : res.Lines) out << QString::fromStdString(l);
    EnergiesMemo->setPlainText(out.join('\n'));
    ShowReadNotes(res.Notes);
    if (!res.Message.empty()) qv::GetNotifier().ShowMessage(res.Message);
}
