#pragma once
// Texts and rules of the hint window (special hints and usage hints) and of
// the warning window; the switches live in the options and are saved at once.
#include <array>
#include <functional>
#include <string>
#include <vector>

constexpr int UsageHintsCount = 40;
extern const std::array<const char*, UsageHintsCount> UsageHints;
// Special hints by number (0..7); hint 0 is shown as ZmatrixHintLines instead.
extern const std::array<const char*, 8> SpecialHintTexts;
extern const std::array<const char*, 2> ZmatrixHintLines;
// Warning texts by number; warning 0 has no fixed text.
extern const std::array<const char*, 3> SpecialWarningTexts;

// The hint window's state without its widgets.
class THintState {
public:
    int FCurHintNum = 0;
    bool FSpecHintMode = false;
    int FCurSpecHintNum = 0;

    // Next and previous usage hint, wrapping around; returns the text.
    std::string NextHint();
    std::string PrevHint();
    std::string CurHint() const;
    // Special hint n: false when it is switched off (nothing to show).
    // Otherwise the memo text and the window height.
    bool SpecialHint(int n, std::string& text, int& height);
    // Closing in special-hint mode with the box "Always show this hint" in that
    // state: the switch follows it and the options are saved when it changed.
    // True when the options were saved.
    bool Close(bool alwaysshow);
};

// The warning window's state: the number shown, and the box "Do not show this
// warning next time" applied on hiding (switch off and save). True when saved.
class TWarningState {
public:
    int FOptionsNotShowNumber = 0;
    bool TryShowWarning(int n, std::string& text); // false when switched off
    bool Hide(bool donotshownexttime);
};

// The text of warning num: the note's own text, else the window's text of that number; empty
// when there is neither (then there is nothing to show).
std::string SpecialWarningText(int num, const std::string& own);

// Hint and warning windows appear only in the interactive program: the
// conversion mode and tests never show them.
extern bool HintWindowsAllowed;
