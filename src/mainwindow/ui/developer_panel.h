#pragma once
// The hidden developer panel at the right edge of the main window (Shift+Ctrl+V): camera
// position, frame statistics, fragment library reload and save, and fixed window sizes.
#include "mainwindow/ui/developer_tests.h"

#include <QDockWidget>

class TMainForm;
struct TPicture;
class QPushButton;
class QPlainTextEdit;

class TDeveloperPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit TDeveloperPanel(TMainForm* form);
    // Shows the panel when hidden and hides it when shown.
    void ToggleVisible();
    QPlainTextEdit* euleranglesmemo = nullptr;

private:
    QPushButton* AddButton(const QString& name, const QString& caption);
    TMainForm* FForm;
    QWidget* FBody = nullptr;
};

// The window caption of the "watchkampos" button: "(x;y;z)" of the camera position.
QString CameraPositionCaption(const TPicture& pic);
