#pragma once
// The windowed program's run: its application, then the conversion mode without a window, or the
// main window with its splash.
#include <vector>

struct TFileKind;

// Runs the program on its command line with the file kinds given (the readers' ReaderFileKinds());
// returns its exit code. Without a screen (the offscreen or minimal platform) nothing waits for an
// answer: a conversion runs headless, and the window is not made (a message, exit code 1).
int RunQuorvanta(int argc, char** argv, const std::vector<TFileKind>& kinds);
