#pragma once
// The developer panel's test buttons: styles, Euler rotation, job creation, the exception
// handler, a generated 3 GB file, file comparison, point group, captions, atom reordering,
// bond-table experiments, a sort benchmark and the tuning run of the built-in optimiser.
#include <QString>

class QPlainTextEdit;
class QVBoxLayout;
class QWidget;
class TMainForm;

// Adds the buttons (and the memo of Euler angles) to the panel's layout; the buttons ask their
// files and texts in the file and input dialogs.
void AddDeveloperTestButtons(TMainForm* form, QWidget* panel, QVBoxLayout* lay, QPlainTextEdit*& euleranglesmemo);
// The tuning run of the built-in optimiser on a structure file; lines of "tmpoutdata.txt" go
// to outfile after every run.
void RunOptimiserTuning(TMainForm* form, const QString& structurefile, const QString& outfile, int rounds, int runs);
