/*
 * Runs the three progress windows for a long operation. Prepare resets the stop flag and the
 * clock, marks the program busy and shows the view; the operation then calls OutProc again and
 * again, and Finish hides the view and ends the busy state. OutProc redraws only when an interval
 * has passed and lets the event pump run, so that a button handler can set the flag that OutProc
 * returns. A true result asks the operation to stop; it must still reach Finish.
 */
#include "foundation/progress_windows.h"

#include "platform/clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>

std::string FormatPercent(double overall, int digits) {
    digits = std::clamp(digits, 0, 15);
    // Room for the longest case: a double has up to 309 digits before the point, and a sign, the
    // point and 15 decimals are added.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, overall * 100, std::chars_format::fixed, digits);
    std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
    return s + "%";
}

namespace outproc_detail {
// Bar position of a fraction: halves go to the even neighbour; the value is
// kept within the integer range.
inline int BarPosition(double overall, int barmax) {
    // With a bar of 100, 0.125 gives 12.5 and so position 12.
    const double v = std::nearbyint(overall * barmax);
    // Only NaN differs from itself; it would pass through the clamp, and its cast to int is
    // undefined.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}
} // namespace outproc_detail

// FView takes the address of FHeadless before that member is constructed, so nothing may be called
// through it until the body runs.
TProgressWindowBase::TProgressWindowBase(const std::string& caption, const std::string& buttoncaption)
    : FView(&FHeadless) {
    FHeadless.caption = caption;
    FHeadless.buttonCaption = buttoncaption;
}

// Null selects the recording view, so FView is never null. Captions and labels already set are not
// carried over to the new view.
void TProgressWindowBase::SetView(TProgressView* view) { FView = view ? view : &FHeadless; }

// For example, lasttime 4294967290 and now 94 differ by 100, so an interval of 100 ms has passed.
bool TProgressWindowBase::TimePassed(std::uint32_t now, std::uint32_t lasttime, std::uint32_t intervalms) {
    // Unsigned difference: stays right when the tick counter wraps.
    return static_cast<std::uint32_t>(now - lasttime) >= intervalms;
}

// ---------------------------------------------------------------- TOutProcForm

TOutProcForm::TOutProcForm() : TProgressWindowBase("Building 3-dimensional maps", "Cancel") {}

void TOutProcForm::Prepare(const std::string& formcaption) { Prepare(formcaption, 1, false); }

void TOutProcForm::Prepare(const std::string& formcaption, int numofprocesses) {
    Prepare(formcaption, numofprocesses, false);
}

void TOutProcForm::Prepare(const std::string& formcaption, int numofprocesses, bool showcancelbuttonasskip) {
    FOldCaption = FView->Caption();
    FView->SetCaption(formcaption);
    FView->SetButtonCaption(showcancelbuttonasskip ? "Skip" : "Cancel");
    Canceled = false;
    FCancel = false;
    FLastTime = qv::GetTickCount();
    // Each sub-process gets an equal share of the bar, and a count below 1 is taken as 1. AddCoef
    // starts at 0, and the caller raises it between sub-processes.
    MultCoef = 1.0 / std::max(numofprocesses, 1);
    AddCoef = 0;
    BeginBusy();
    FView->Show();
}

// Despite its name, percentfinished is a fraction from 0 to 1. With MultCoef 0.25 and AddCoef 0.5,
// a value of 0.5 gives 0.625, shown as 62.50%.
bool TOutProcForm::OutProc(double percentfinished) {
    if (FProgramStopped) return true;
    if (qv::GetEventPump().Terminating()) return true;
    const std::uint32_t now = qv::GetTickCount();
    // Calls between updates return false without looking at FCancel, so the caller must act on
    // true when it gets it.
    if (!TimePassed(now, FLastTime, 100)) return false;
    const double overall = percentfinished * MultCoef + AddCoef;
    FView->SetLabel(FormatPercent(overall, 2));
    FView->SetBarPosition(outproc_detail::BarPosition(overall, FView->BarMax()));
    // FCancel is read after this call, so a click handled here is reported at once.
    qv::GetEventPump().ProcessMessages();
    FLastTime = now;
    return FCancel;
}

void TOutProcForm::CloseWindow() {
    FView->Hide();
    // An empty FOldCaption means nothing is left to restore. Clearing it lets Finish follow
    // FormClose without setting the caption twice.
    if (!FOldCaption.empty()) {
        FView->SetCaption(FOldCaption);
        FOldCaption.clear();
    }
}

void TOutProcForm::Finish() {
    CloseWindow();
    EndBusy();
}

// FCancel is what OutProc returns; Canceled is public and can still be read after Finish, until
// the next Prepare clears both.
void TOutProcForm::CancelButtonClick() {
    FCancel = true;
    Canceled = true;
}

// Hides the window but leaves the program busy, since the operation is still running until it
// calls Finish.
void TOutProcForm::FormClose() {
    CancelButtonClick();
    CloseWindow();
}

// ----------------------------------------------------------- TProgressShowForm

TProgressShowForm::TProgressShowForm() : TProgressWindowBase("Progress", "Stop") {}

void TProgressShowForm::Prepare(int numofprocesses) { Prepare(numofprocesses, 1); }

void TProgressShowForm::Prepare(int numofprocesses, int digitscountafterpoint) {
    // Returns before anything is changed, which also keeps the division below from a zero count.
    if (numofprocesses <= 0) return;
    FView->Place(0, -0.9);
    Canceled = false;
    FCancel = false;
    FLastTime = qv::GetTickCount();
    FMultCoef = 1.0 / numofprocesses;
    FCurAddCoef = 0;
    FDigitsCountAfterPoint = digitscountafterpoint;
    FView->SetLabel(FormatPercent(0, FDigitsCountAfterPoint));
    FView->SetBarPosition(0);
    BeginBusy();
    FView->Show();
}

void TProgressShowForm::PrepareWithCaption(int numofprocesses, const std::string& newcaption,
                                           const std::string& buttoncaption) {
    Prepare(numofprocesses);
    SetTempCaption(newcaption, buttoncaption);
}

// Call it once per run: a second call would save the temporary captions as the old ones, and
// CloseWindow would put those back.
void TProgressShowForm::SetTempCaption(const std::string& tempcaption, const std::string& buttoncaption) {
    FOldCaption = FView->Caption();
    FOldButtonCaption = FView->ButtonCaption();
    FView->SetCaption(tempcaption);
    FView->SetButtonCaption(buttoncaption);
}

bool TProgressShowForm::OutProc(double progress) {
    if (FProgramStopped) return true;
    const std::uint32_t now = qv::GetTickCount();
    if (!TimePassed(now, FLastTime, 100)) return false;
    // FCurAddCoef is the share of the finished processes, which NextProcess raises by one
    // FMultCoef each time.
    const double overall = progress * FMultCoef + FCurAddCoef;
    FView->SetLabel(FormatPercent(overall, FDigitsCountAfterPoint));
    FView->SetBarPosition(outproc_detail::BarPosition(overall, FView->BarMax()));
    qv::GetEventPump().ProcessMessages();
    FLastTime = now;
    return FCancel;
}

void TProgressShowForm::CloseWindow() {
    FView->Hide();
    // The window caption stands for both: the button caption is restored only when a non-empty
    // window caption was saved.
    if (!FOldCaption.empty()) {
        FView->SetCaption(FOldCaption);
        FView->SetButtonCaption(FOldButtonCaption);
        FOldCaption.clear();
        FOldButtonCaption.clear();
    }
}

void TProgressShowForm::Finish() {
    CloseWindow();
    EndBusy();
}

void TProgressShowForm::SpeedButton1Click() {
    FCancel = true;
    Canceled = true;
}

void TProgressShowForm::FormClose() {
    SpeedButton1Click();
    CloseWindow();
}

// ------------------------------------------------------- TOutProcNoPercentForm

TOutProcNoPercentForm::TOutProcNoPercentForm() : TProgressWindowBase("Processing", "Cancel") {
    HeadlessView().label = "Reading the file...";
}

void TOutProcNoPercentForm::Prepare(const std::string& labeltext) { Prepare(labeltext, cbcCancel); }

void TOutProcNoPercentForm::Prepare(const std::string& labeltext, TCancelButtonCaption cancelbuttoncaption) {
    static const char* const captions[] = {"Cancel", "Skip", "Stop"};
    // Keeps a value outside the enum within the table, whose order must follow
    // TCancelButtonCaption.
    const int idx = std::clamp(static_cast<int>(cancelbuttoncaption), 0, 2);
    FView->SetButtonCaption(captions[idx]);
    FLabelText = labeltext;
    FView->SetLabel(labeltext);
    // Leaves 100 pixels beside the text but never goes below MinWidth: a text of 200 gives 333,
    // and the button starts at 166 - 50 = 116.
    const int width = std::max(FView->TextWidth(labeltext) + 100, MinWidth);
    FWidth = width;
    FView->SetWidth(width);
    FView->SetButtonLeft(width / 2 - 50);
    FView->Place(0, -0.5);
    FStopped = false;
    FLastTime = qv::GetTickCount();
    FLastTimeForProcMess = FLastTime;
    FPointsCount = 0;
    BeginBusy();
    FView->Show();
}

void TOutProcNoPercentForm::SetLabelText(const std::string& labeltext) {
    // OutProc builds the dotted label from this copy, so the text must be kept here as well as
    // sent to the view.
    FLabelText = labeltext;
    FView->SetLabel(labeltext);
    const int width = std::max(FView->TextWidth(labeltext) + 100, MinWidth);
    // The window only grows during a run, so changing texts do not make it jump; Prepare sets the
    // width afresh.
    if (width > FWidth) {
        FWidth = width;
        FView->SetWidth(width);
        FView->SetButtonLeft(width / 2 - 50);
    }
}

void TOutProcNoPercentForm::PrepareNoCancelButton(const std::string& labeltext) {
    // Disabled before Prepare shows the window, so the button cannot be clicked in between; the
    // flag tells Finish to enable it again.
    FView->SetButtonEnabled(false);
    FCancelButtonDisabled = true;
    Prepare(labeltext);
}

bool TOutProcNoPercentForm::OutProc() {
    if (FProgramStopped) return true;
    if (qv::GetEventPump().Terminating()) return true;
    const std::uint32_t now = qv::GetTickCount();
    // Messages have their own, shorter interval, so the button answers quickly while the dots
    // change only about every 0.8 seconds.
    if (TimePassed(now, FLastTimeForProcMess, 21)) {
        qv::GetEventPump().ProcessMessages();
        FLastTimeForProcMess = now;
    }
    if (!TimePassed(now, FLastTime, 801)) return FStopped;
    // The count runs 1, 2, 3, 0, so the dots grow to three and then vanish.
    if (++FPointsCount > 3) FPointsCount = 0;
    FView->SetLabel(FLabelText + std::string(static_cast<std::size_t>(FPointsCount), '.'));
    FLastTime = now;
    return FStopped;
}

void TOutProcNoPercentForm::Finish() {
    if (FCancelButtonDisabled) {
        FView->SetButtonEnabled(true);
        FCancelButtonDisabled = false;
    }
    FView->Hide();
    EndBusy();
}

// ------------------------------------------------------------------- accessors

TOutProcForm& OutProcForm() {
    // The same object serves every run, so an installed view stays in place from one Prepare to
    // the next.
    static TOutProcForm form;
    return form;
}

TProgressShowForm& ProgressShowForm() {
    static TProgressShowForm form;
    return form;
}

TOutProcNoPercentForm& OutProcNoPercentForm() {
    static TOutProcNoPercentForm form;
    return form;
}
