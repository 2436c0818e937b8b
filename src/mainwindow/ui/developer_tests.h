#pragma once
// The developer panel's test buttons: styles, Euler rotation, job creation, the exception
// handler, a generated 3 GB file, file comparison, point group, captions, atom reordering,
// bond-table experiments, a sort benchmark and the tuning run of the built-in optimiser.
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

class QPlainTextEdit;
class QVBoxLayout;
class QWidget;
class TMainForm;

// The dialogs of the test buttons; tests answer them. False: cancelled.
struct TDevSaveFileQuestion { QString File; };                   // a file name to write ("Button16")
struct TDevOpenFilesQuestion { int Count = 0; QStringList Files; }; // Count files to read
struct TDevTextQuestion { QString Text; };                       // the text of "All captions"
using TDeveloperQuestion = std::variant<TDevSaveFileQuestion, TDevOpenFilesQuestion, TDevTextQuestion>;

// The panel's own dialogs: the buttons ask them and nothing else; tests answer instead.
struct TDeveloperDialogs {
    std::function<bool(TDeveloperQuestion&)> Ask; // the file and input dialogs when not set
};

// Adds the buttons (and the memo of Euler angles) to the panel's layout.
void AddDeveloperTestButtons(TMainForm* form, QWidget* panel, QVBoxLayout* lay, TDeveloperDialogs& dialogs,
                             QPlainTextEdit*& euleranglesmemo);
// The tuning run of the built-in optimiser on a structure file; lines of "tmpoutdata.txt" go
// to outfile after every run.
void RunOptimiserTuning(TMainForm* form, const QString& structurefile, const QString& outfile, int rounds, int runs);
