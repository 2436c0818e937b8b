// The main window's text panes: the source file with its search, and the coordinates as text.
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/main_form_detail.h"

#include "explorer/ui/results_tree_window.h"
#include "mainwindow/coordinate_formats.h"
#include "results/options.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/shell_menus.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "results/result_data.h"
#include "results/source_search.h"
#include "results/ui/source_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>

using mainform_detail::MainFormNowMs;
using mainform_detail::QS;

// Fills the Source pane with the loaded file and its marked lines, searches it, and writes or
// pastes the text of the Coord pane. The lines and their marks live in Core, while FSourceLineNums
// keeps the shown job's line numbers so they can be marked again after another file is read.
// Clearing FSourceShownFor makes the next UpdateSourceMemo refill the pane, now or when the Source
// view is next updated. For the Coord pane, FCoordText must always describe the text in the memo,
// because it is used to read that text back.
void TMainForm::AssignSourceLines(const std::vector<int>& lines) {
    if (Core.Doc.Results.FDoNotShowSource) return;
    FSourceLineNums = lines;
    auto& sel = Core.FTempSourceListSelLines;
    std::fill(sel.begin(), sel.end(), false);
    // Numbers outside the loaded file are skipped: with 100 lines, 0 to 99 are accepted.
    for (int l : lines)
        if (l >= 0 && l < static_cast<int>(sel.size())) sel[static_cast<size_t>(l)] = true;
    FSourceShownFor.clear();
    if (Core.FViewMode == vmSource) UpdateSourceMemo();
}

void TMainForm::UpdateSourceMemo() {
    if (Core.Doc.Results.FDoNotShowSource) {
        FSourceFileLabel->setText("No source file available");
        return;
    }
    // ReadTempFile stands last, so a file is read only when several are open and the current one
    // is not the one loaded.
    if (Core.Doc.Results.FMultipleFiles && !Core.FCurFile.empty() && Core.FCurFile != Core.FTempSourceFile &&
        Core.ReadTempFile(Core.FCurFile)) {
        // Another file of the several open: its lines, with the shown job's lines marked.
        auto& sel = Core.FTempSourceListSelLines;
        for (int l : FSourceLineNums)
            if (l >= 0 && l < static_cast<int>(sel.size())) sel[static_cast<size_t>(l)] = true;
        FSourceShownFor.clear();
    }
    // When both names match the loaded file the pane is left alone, which keeps the user's scroll
    // position and caret.
    if (Core.FMemoSourceFile != Core.FTempSourceFile || FSourceShownFor != Core.FTempSourceFile) {
        FSourceView->SetLines(Core.FTempSourceList.get(), &Core.FTempSourceListSelLines);
        int first = -1;
        for (size_t i = 0; i < Core.FTempSourceListSelLines.size(); ++i)
            if (Core.FTempSourceListSelLines[i]) {
                first = static_cast<int>(i);
                break;
            }
        if (first >= 0) FSourceView->ScrollToLine(first - 5);
        Core.FMemoSourceFile = Core.FTempSourceFile;
        FSourceShownFor = Core.FTempSourceFile;
    }
    FSourceFileLabel->setText(QS(Core.FMemoSourceFile));
}

void TMainForm::SearchDownClick() {
    // Focus moves to the source only on a hit; after a miss it stays where it was, so the search
    // text can be corrected at once.
    if (FSourceView->FindDown(FSearchEdit->text().toStdString())) FSourceView->setFocus();
}

void TMainForm::SearchFromBeginningClick() {
    auto getter = [this](int i) { return FSourceView->Line(i); };
    // Starts from a default position and not from the caret, so the first match in the file is
    // found wherever the user is.
    TTextSpan r = SearchDown(getter, FSourceView->LineCount(), FSearchEdit->text().toStdString(), TTextPos{});
    if (r.found) {
        FSourceView->setFocus();
        FSourceView->SelectSpan(r);
    }
}

void TMainForm::SearchUpClick() {
    if (FSourceView->FindUp(FSearchEdit->text().toStdString())) FSourceView->setFocus();
}

void TMainForm::NextBlueLineClick() {
    // The blue lines are those marked in Core. A negative result means there is none further down,
    // and the caret stays.
    int l = NextBlueLine(Core.FTempSourceListSelLines, FSourceView->Caret().line);
    if (l >= 0) {
        FSourceView->setFocus();
        FSourceView->SetCaret({l, 0});
    }
}

void TMainForm::PrevBlueLineClick() {
    int l = PrevBlueLine(Core.FTempSourceListSelLines, FSourceView->Caret().line);
    if (l >= 0) {
        FSourceView->setFocus();
        FSourceView->SetCaret({l, 0});
    }
}

// Rebuilds the whole menu from the sorted list. Add and Remove change only the list in memory;
// "Save the list" is what writes it to the user's file.
void TMainForm::SaveSearchPresetsMenu() {
    QMenu* m = FSearchPresetsMenu;
    m->clear();
    for (const auto& s : Core.SearchStrings.Sorted()) {
        QString t = QS(s);
        connect(m->addAction(t), &QAction::triggered, this, [this, t] { FSearchEdit->setText(t); });
    }
    m->addSeparator();
    connect(m->addAction("Add current string to the list"), &QAction::triggered, this, [this] {
        QString t = FSearchEdit->text();
        // Trimming serves only this test. The string is stored as typed, so leading spaces that
        // matter to a search are kept.
        if (t.trimmed().isEmpty()) {
            qv::GetNotifier().ShowMessage("String not filled!", qv::MessageKind::Information);
            return;
        }
        Core.SearchStrings.Add(t.toStdString());
    });
    connect(m->addAction("Remove current string from the list"), &QAction::triggered, this, [this] {
        QString t = FSearchEdit->text();
        if (t.trimmed().isEmpty()) {
            qv::GetNotifier().ShowMessage("String not filled!", qv::MessageKind::Information);
            return;
        }
        Core.SearchStrings.Remove(t.toStdString());
    });
    connect(m->addAction("Save the list"), &QAction::triggered, this, [this] {
        std::string error;
        if (!Core.SearchStrings.SaveToFile(qv::Paths::UserFile("searchstrings.txt").string(), &error))
            qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
    });
    m->addSeparator();
    connect(m->addAction("Extract table by current caret position (up and down)"), &QAction::triggered, this,
            [this] { FShell->ExtractTableByPosMenuClick(); });
}

void TMainForm::SetCurCoordFormat(int format) {
    // Out-of-range values are pulled to the nearest end: -1 becomes 0. The Coord text is not
    // rewritten here; ShowCoordInCurFormat does that.
    Core.FCurCoordFormat = std::clamp(format, 0, CoordFormatsCount - 1);
    for (QAction* a : FCoordFormatMenu->actions()) a->setChecked(a->data().toInt() == Core.FCurCoordFormat);
}

void TMainForm::ShowCoordInCurFormat() {
    TCoordViewSwitches sw{FCoordsType->currentIndex() == 1, FShowSeq->isChecked(), FUseBonds->isChecked()};
    // Must come before ShowCoordUnitHint, which reads the hint from the new FCoordText.
    FCoordText = CoordTextInFormat(Core.Doc.Molecule, Core.FCurCoordFormat, sw, Core.ChargeMult());
    QStringList l;
    for (const auto& s : FCoordText.Lines) l << QS(s);
    FCoordMemo->setPlainText(l.join('\n'));
    FBruttoLabel->setText(QS(Core.Doc.Molecule.GetCurMolName()));
    ShowCoordUnitHint();
}

void TMainForm::ShowCoordUnitHint() {
    // The unit box is for the texts it applies to; another format says in its hint which unit it is.
    FCoordsType->setEnabled(FCoordText.UnitHint.empty());
    FCoordsType->setToolTip(QS(FCoordText.UnitHint));
}

// The first press pastes, and a second within 3000 ms of that paste switches to the image. After a
// paste at 10000 ms, a press at 12000 switches, while one at 13500 pastes again. Zero in
// FLastPasteMs means nothing has been pasted yet.
void TMainForm::PasteMolButtonClick() {
    std::int64_t now = MainFormNowMs();
    if (FLastPasteMs != 0 && now - FLastPasteMs < 3000) {
        Core.SetViewMode(vmImage);
        return;
    }
    FLastPasteMs = now;
    FCoordMemo->clear();
    FCoordMemo->selectAll();
    FCoordMemo->paste();
    // Replaces the description of the earlier text, which no longer matches what the memo holds.
    FCoordText = PastedCoordText(FCoordsType->currentIndex() == 1);
    ShowCoordUnitHint(); // a pasted text is read in the unit chosen
}
