#pragma once
// Small pieces shared by the calculator windows: a labelled edit, the main window's centring flight,
// text conversion at the window boundary, and
// Enter / Ctrl+C keys.
#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class TMolecule;
struct TPicture;
struct TScene;
class QLineEdit;
class QLabel;
class QGridLayout;
class QAbstractButton;

// The main picture's camera flies to fit the molecule, as its "Center" does: recorded in the
// molecule's change record, flown once the scene is built.
void ToolsCenterView(TMolecule& mol);

inline QString QStr(const std::string& s) { return QString::fromUtf8(s.data(), int(s.size())); }
inline std::string StdStr(const QString& s) { return s.toUtf8().toStdString(); }

// Runs an action and shows a raised error ("'x' is not a valid ...") in a message box.
void RunReportingErrors(const std::function<void()>& action);

// A tool window: Enter clicks its default button; Ctrl+C runs its copy action.
class TCalcWindow : public QDialog {
    Q_OBJECT
public:
    explicit TCalcWindow(QWidget* parent = nullptr);
    std::function<void()> OnEnter;
    std::function<void()> OnCopy;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
