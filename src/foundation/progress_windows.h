#pragma once
// The three progress windows through which long operations report progress
// and learn that they must stop. Each window is a headless object that talks
// to its on-screen form through TProgressView; the Qt library installs its
// forms (ui/OutProcForms.h), and without them a recording view is used.
#include "foundation/simple_helpers.h"
#include "platform/event_pump.h"

#include <cstdint>
#include <optional>
#include <algorithm>
#include <string>
#include <vector>

enum TCancelButtonCaption { cbcCancel = 0, cbcSkip = 1, cbcStop = 2 };

// What a progress window shows.
class TProgressView {
public:
    virtual ~TProgressView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetLabel(const std::string& text) = 0;
    virtual int BarMax() const { return 100; }
    virtual void SetBarPosition(int position) = 0;
    virtual std::string ButtonCaption() const = 0;
    virtual void SetButtonCaption(const std::string& caption) = 0;
    virtual void SetButtonEnabled(bool enabled) = 0;
    // Width of a label text at its natural size (its widest line), in pixels.
    virtual int TextWidth(const std::string& text) const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetButtonLeft(int left) = 0;
    // Places the window on the screen (AlignForm factors).
    virtual void Place(double kx, double ky) = 0;
};

// Records what a window would show; used headless and by tests.
class THeadlessProgressView final : public TProgressView {
public:
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& c) override { caption = c; }
    void SetLabel(const std::string& t) override { label = t; ++labelChanges; }
    void SetBarPosition(int p) override { bar = p; }
    std::string ButtonCaption() const override { return buttonCaption; }
    void SetButtonCaption(const std::string& c) override { buttonCaption = c; }
    void SetButtonEnabled(bool e) override { buttonEnabled = e; }
    int TextWidth(const std::string& t) const override {
        size_t widest = 0;
        for (size_t from = 0; from <= t.size();) {
            const size_t end = std::min(t.find('\n', from), t.size());
            widest = std::max(widest, end - from);
            from = end + 1;
        }
        return static_cast<int>(widest) * charWidth;
    }
    void SetWidth(int w) override { width = w; }
    void SetButtonLeft(int l) override { buttonLeft = l; }
    void Place(double kx, double ky) override { placements.push_back({kx, ky}); }

    bool visible = false;
    std::string caption;
    std::string label = "Label1";
    int labelChanges = 0;
    int bar = 0;
    std::string buttonCaption;
    bool buttonEnabled = true;
    int charWidth = 6;
    int width = 0;
    int buttonLeft = 0;
    struct Placement { double kx, ky; };
    std::vector<Placement> placements;
};

// Shared by the three windows: the view and the guard that marks the
// program busy from Prepare to Finish.
class TProgressWindowBase {
public:
    explicit TProgressWindowBase(const std::string& caption, const std::string& buttoncaption);
    virtual ~TProgressWindowBase() = default;
    TProgressWindowBase(const TProgressWindowBase&) = delete;
    TProgressWindowBase& operator=(const TProgressWindowBase&) = delete;

    // Installs the on-screen form (not owned); nullptr returns to the recording view.
    void SetView(TProgressView* view);
    TProgressView& View() { return *FView; }
    THeadlessProgressView& HeadlessView() { return FHeadless; }

protected:
    void BeginBusy() { FBusy.emplace(); }
    void EndBusy() { FBusy.reset(); }
    // True once an update is due (at least intervalms since lasttime).
    static bool TimePassed(std::uint32_t now, std::uint32_t lasttime, std::uint32_t intervalms);

    TProgressView* FView;

private:
    THeadlessProgressView FHeadless;
    std::optional<qv::BusyGuard> FBusy;
};

// Percent label, bar and a "Cancel" or "Skip" button; several sub-processes
// can share one bar (AddCoef, MultCoef).
class TOutProcForm final : public TProgressWindowBase {
public:
    TOutProcForm();
    void Prepare(const std::string& formcaption);
    void Prepare(const std::string& formcaption, int numofprocesses);
    void Prepare(const std::string& formcaption, int numofprocesses, bool showcancelbuttonasskip);
    bool OutProc(double percentfinished);
    void Finish();
    // The button or the close box of the form.
    void CancelButtonClick();
    void FormClose();
    TPercentOutProc AsOutProc() { return [this](double p) { return OutProc(p); }; }

    bool Canceled = false;
    double AddCoef = 0;
    double MultCoef = 1;

private:
    void CloseWindow();
    std::uint32_t FLastTime = 0;
    bool FCancel = false;
    std::string FOldCaption;
};

// Percent label with a chosen number of decimals, bar and a "Stop" button
// whose caption and the window caption can be replaced for one run.
class TProgressShowForm final : public TProgressWindowBase {
public:
    TProgressShowForm();
    void Prepare(int numofprocesses);
    void Prepare(int numofprocesses, int digitscountafterpoint);
    void PrepareWithCaption(int numofprocesses, const std::string& newcaption, const std::string& buttoncaption);
    void SetTempCaption(const std::string& tempcaption, const std::string& buttoncaption);
    void NextProcess() { FCurAddCoef += FMultCoef; }
    bool OutProc(double progress);
    void Finish();
    void SpeedButton1Click();
    void FormClose();
    TPercentOutProc AsOutProc() { return [this](double p) { return OutProc(p); }; }

    bool Canceled = false;

private:
    void CloseWindow();
    std::uint32_t FLastTime = 0;
    bool FCancel = false;
    std::string FOldCaption;
    std::string FOldButtonCaption;
    double FCurAddCoef = 0;
    double FMultCoef = 1;
    int FDigitsCountAfterPoint = 1;
};

// Busy window without a percentage: a text with cycling dots and a button
// "Cancel", "Skip" or "Stop", or a disabled button.
class TOutProcNoPercentForm final : public TProgressWindowBase {
public:
    TOutProcNoPercentForm();
    void Prepare(const std::string& labeltext);
    void Prepare(const std::string& labeltext, TCancelButtonCaption cancelbuttoncaption);
    void PrepareNoCancelButton(const std::string& labeltext);
    bool OutProc();
    // A new text while the window is shown (it grows to fit, lines included).
    void SetLabelText(const std::string& labeltext);
    void Finish();
    void CancelButtonClick() { FStopped = true; }
    TSimpleOutProc AsOutProc() { return [this]() { return OutProc(); }; }

    static constexpr int MinWidth = 333;

private:
    bool FStopped = false;
    std::string FLabelText;
    std::uint32_t FLastTime = 0;
    std::uint32_t FLastTimeForProcMess = 0;
    bool FCancelButtonDisabled = false;
    int FPointsCount = 0;
    int FWidth = 0;
};

// Calls Finish of a progress window when the scope ends, also when an
// exception leaves it.
template <class TForm>
class TFinishGuard {
public:
    explicit TFinishGuard(TForm& form) : FForm(form) {}
    ~TFinishGuard() { FForm.Finish(); }
    TFinishGuard(const TFinishGuard&) = delete;
    TFinishGuard& operator=(const TFinishGuard&) = delete;

private:
    TForm& FForm;
};

// Label text of a fraction: overall * 100 with the given decimals and "%".
std::string FormatPercent(double overall, int digits);

// The single instances, created on first use.
TOutProcForm& OutProcForm();
TProgressShowForm& ProgressShowForm();
TOutProcNoPercentForm& OutProcNoPercentForm();
