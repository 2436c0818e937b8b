#pragma once
// The developer panel's test buttons: styles, Euler rotation, job creation, the exception
// handler, a generated 3 GB file, file comparison, point group, captions, atom reordering,
// bond-table experiments, a sort benchmark and the tuning run of the built-in optimiser.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QVBoxLayout;
class QWidget;
class TMainForm;

struct TDeveloperTestsHooks {
    // A file name to write ("Button16"); empty: cancelled.
    std::function<QString()> ChooseSaveFile;
    // count files to read; fewer: cancelled.
    std::function<QStringList(int count)> ChooseOpenFiles;
    // The text of "All captions"; nullopt: cancelled.
    std::function<std::optional<QString>()> AskText;
};

// Adds the buttons (and the memo of Euler angles) to the panel's layout.
void AddDeveloperTestButtons(TMainForm* form, QWidget* panel, QVBoxLayout* lay, TDeveloperTestsHooks& hooks,
                             QPlainTextEdit*& euleranglesmemo);
// The tuning run of the built-in optimiser on a structure file; lines of "tmpoutdata.txt" go
// to outfile after every run.
void RunOptimiserTuning(TMainForm* form, const QString& structurefile, const QString& outfile, int rounds, int runs);
