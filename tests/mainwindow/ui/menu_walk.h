#pragma once
// The menu walk's machinery. A file is opened in a fresh main window; every command is chosen as
// a person chooses it, through the program's input dispatch (a menu opened, its item made active
// with the keys and chosen with Return; a node of the results tree clicked); the windows a command
// opens are answered with their defaults; and the picture's work is counted for each command, each
// click and each answer: one scene build, one fit and one frame at most, and every loop that shows
// frames within its budget and run once. Each changes the document by one undo step at most.
#include "fresh_frame.h"
#include "history_check.h"
#include "main_form_fixture.h"
#include "recording_runner.h"
#include "explorer/ui/results_tree_window.h"
#include "foundation/ui/progress_forms.h"
#include "molecule/ui/cell_parameters_form.h"
#include "platform/notifier.h"
#include "platform/process_runner.h"
#include "quick_pauses.h"
#include "render/picture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace menuwalk {

class TUrlCatcher; // catches the browser openings of help links (menu_walk_test.cpp)

// The first atoms of the file selected: none, one to four (a distance, an angle and a dihedral
// in the value bar), or all.
enum class TSelection { None, OneAtom, TwoAtoms, ThreeAtoms, FourAtoms, All };

inline const char* SelectionName(TSelection s) {
    switch (s) {
    case TSelection::None: return "no atom selected";
    case TSelection::OneAtom: return "one atom selected";
    case TSelection::TwoAtoms: return "two atoms selected";
    case TSelection::ThreeAtoms: return "three atoms selected";
    case TSelection::FourAtoms: return "four atoms selected";
    case TSelection::All: return "all atoms selected";
    }
    return "";
}

// An item of a menu by its object name (its caption where it has none).
inline QString ItemName(const QAction* a) { return a->objectName().isEmpty() ? a->text() : a->objectName(); }

inline QAction* ItemNamed(const QMenu& m, const QString& name) {
    for (QAction* a : m.actions())
        if (ItemName(a) == name) return a;
    return nullptr;
}

// The enabled items below a menu, each by its path of names. Menus fill or enable their items as
// they open. Of a list of items of one name (point groups, a tag each) the first stands for all:
// they share their handler.
inline void LeafPaths(QMenu* m, const QStringList& prefix, std::vector<QStringList>& out) {
    emit m->aboutToShow();
    std::set<QString> named;
    for (QAction* a : m->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || !named.insert(ItemName(a)).second) continue;
        const QStringList path = QStringList(prefix) << ItemName(a);
        if (a->menu()) LeafPaths(a->menu(), path, out);
        else out.push_back(path);
    }
}

// The unhandled commands reported since the last call.
inline std::vector<std::string> TakeFallThroughs() {
    std::vector<std::string> r;
    for (const std::string& a : qv::GetHeadlessNotifier().assertions)
        if (a.find("has no handler") != std::string::npos) r.push_back(a);
    qv::GetHeadlessNotifier().Clear();
    return r;
}

// The button of a window's default answer: a message box's default button, else its OK, Yes,
// Save or Close, else the button Return presses; null when it has none.
inline QAbstractButton* DefaultAnswerButton(QWidget& w) {
    if (auto* box = qobject_cast<QMessageBox*>(&w); box && box->defaultButton()) return box->defaultButton();
    for (QDialogButtonBox* box : w.findChildren<QDialogButtonBox*>())
        for (auto role : {QDialogButtonBox::Ok, QDialogButtonBox::Yes, QDialogButtonBox::Save, QDialogButtonBox::Close})
            if (QPushButton* b = box->button(role); b && b->isVisible() && b->isEnabled()) return b;
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        const QString t = b->text().remove('&').trimmed().toLower();
        if (b->isVisible() && b->isEnabled() && (t == "ok" || t == "yes" || t == "save" || t == "close")) return b;
    }
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible() && b->isEnabled()) return b;
    return nullptr;
}

// A window whose defaults give its command nothing to work on is filled in before its answer: a
// cell of 10 angstroms with right angles, Miller indices "1 0 0".
inline void FillIn(QWidget& w) {
    if (auto* cell = qobject_cast<TGetCellParamsForm*>(&w)) {
        for (int i = 0; i < 6; ++i) cell->CellGrid->SetCells(1, i + 1, i < 3 ? "10" : "90");
        cell->ShowVectorGrid(false);
    }
    if (auto* in = qobject_cast<QInputDialog*>(&w); in && in->inputMode() == QInputDialog::TextInput && in->textValue().isEmpty())
        in->setTextValue("1 0 0");
}

struct TWalkFile {
    const char* file;
    const char* kind;
    // Walked with three and four atoms selected too (an angle and a dihedral in the value bar).
    bool angles = false;
};

// The buttons of the explorer's panels that open pop-up menus.
inline const char* const kPopupButtons[] = {"ToolsButton",         "CrystToolsButton", "ShowSpectrumButton",
                                            "ViewScanGraphButton", "JobToolsButton",   "ResultDataToolsButton",
                                            "OptToolsButton"};

// Windows with an answer of their own beside the default one, by the caption of its button: the
// walk chooses the item that opened such a window again and gives that answer.
struct TOtherAnswer {
    const char* window; // the window's class
    const char* button;
};
inline const TOtherAnswer kOtherAnswers[] = {{"Tbondpropsform", "Delete bond"}};

inline const TOtherAnswer* OtherAnswerOf(const QWidget& w) {
    for (const TOtherAnswer& a : kOtherAnswers)
        if (w.inherits(a.window)) return &a;
    return nullptr;
}

// Items that leave the test's world: the desktop's file associations and the end of the program.
inline const std::set<QString>& SkippedItems() {
    static const std::set<QString> skipped = {"Exit1", "Associate Quorvanta with files"};
    return skipped;
}

class TMenuWalk : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The file opened anew; what it gives is kept, to tell when a command changed the document.
    void OpenFile(const std::string& file);
    // The document as the file gave it (opened again when a command changed it), with the selection.
    void Restore(TSelection selection);
    void Select(TSelection selection);

    // Every item of the main window's menus.
    void WalkMainMenus(TSelection selection);
    // Every pop-up of the explorer on the first node of each kind.
    void WalkExplorer(TSelection selection);
    // A click on every node of the results tree, a double click on the first of each kind.
    void ClickEveryNode(TSelection selection);

    // The item at the path of the menu that open() shows is chosen with the keys and Return.
    // False when the menu no longer offers it (an earlier item changed what it offers).
    bool Choose(const std::function<QMenu*()>& open, const QStringList& path, const std::string& what);
    // A click (or double click) on a node of the tree, the events it left handled.
    void ClickNode(QTreeWidgetItem* item, bool twice, const std::string& what);
    // The windows the command left open are closed.
    void CloseLeftWindows();

    // The work counted since the last check.
    void StartCounting(const std::string& what);
    void CheckWork(const std::string& when);
    void StopCounting();
    // The picture shows the document: the scene and the frame are those of the document built
    // and drawn anew (while no loop shows frames of its own and no preview runs).
    void CheckPictureShowsTheDocument(const std::string& when);
    // The document changed since the last mark by one undo step at most; the mark is taken anew.
    void CheckHistory(const std::string& when);
    // The closer's turn: popups closed, a window that waits answered.
    void AnswerWaitingWindows();
    void Answer(QWidget& w);

    Tresultdataform* Explorer() const { return resultdataform(); }

    std::unique_ptr<TUrlCatcher> catcher;
    qvtest::RecordingRunner runner;
    mwtest::UserDirScope scope{"menuwalk_user"};
    std::filesystem::path saved;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<qvtest::TQuickPauses> pauses;
    QTimer closer;
    std::string file;
    struct TOpened {
        int atoms = 0, bonds = 0, jobs = 0;
    } opened;
    int chosen = 0, clicks = 0, answers = 0, freshchecks = 0;
    // The item whose work is counted, the counts at the start of its stretch, and its answers.
    std::optional<std::string> counted;
    TWorkCounts since, itemStart;
    // The start of the stretch CheckWork checked last: the loop's turn after it counts with it.
    TWorkCounts stretchStart;
    int answersInItem = 0;
    // The other answer an item's window offered (the item is chosen again to give it), and the one
    // the walk gives now.
    const TOtherAnswer* otherOffered = nullptr;
    const TOtherAnswer* otherGiven = nullptr;
    // The document and its history where the item's stretch began.
    mwtest::THistoryMark historyMark;
    std::set<QWidget*> answeredWindows;
    // The window whose answer is on its way.
    QPointer<QWidget> answering;
};

} // namespace menuwalk
