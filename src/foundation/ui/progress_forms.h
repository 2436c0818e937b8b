#pragma once
// On-screen forms of the three progress windows. InstallProgressForms()
// creates them (a QApplication must exist) and hands them to OutProcForm(),
// ProgressShowForm() and OutProcNoPercentForm().
#include "foundation/progress_windows.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QAbstractButton;

class TProgressFormView : public QDialog, public TProgressView {
    Q_OBJECT
public:
    enum class Kind { OutProc, ProgressShow, NoPercent };
    TProgressFormView(Kind kind, std::function<void()> onbutton, std::function<void()> onclose);

    void Show() override;
    void Hide() override;
    bool Visible() const override { return isVisible(); }
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    void SetLabel(const std::string& text) override;
    int BarMax() const override;
    void SetBarPosition(int position) override;
    std::string ButtonCaption() const override;
    void SetButtonCaption(const std::string& caption) override;
    void SetButtonEnabled(bool enabled) override;
    int TextWidth(const std::string& text) const override;
    void SetWidth(int width) override;
    void SetButtonLeft(int left) override;
    void Place(double kx, double ky) override;

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QAbstractButton* CancelButton = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Kind FKind;
    std::function<void()> FOnClose;
};

// Creates the forms once and installs them; later calls do nothing.
void InstallProgressForms();
// The installed forms (nullptr before InstallProgressForms).
TProgressFormView* OutProcFormView();
TProgressFormView* ProgressShowFormView();
TProgressFormView* OutProcNoPercentFormView();
// Escape while a progress window is shown: presses its button (Cancel, Skip or Stop) when
// it is enabled. False when no such window is shown.
bool PressShownProgressButton();
