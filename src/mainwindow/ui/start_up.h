#pragma once
// The program's run: the conversion mode without a window, or the main window
// with its splash. A QApplication must exist.
#include <string>
#include <vector>

int RunQuorvanta(const std::vector<std::string>& args);
