#pragma once
// Number conversions of the readers' source fields, on the foundation's
// locale-independent parsers and formatters. Never raise.
#include <string>
#include <string_view>

namespace resnum {
// The ordinary conversion ("." separator, no "," or "D"; outer blanks ignored).
bool TryStrictFloat(std::string_view text, double& value);
bool TryStrictInt(std::string_view text, int& value);
// Tolerant conversion of the readers (trimmed, "E" exponent).
bool TryTolerantFloat(std::string_view text, double& value);
// The text of columns beg..last (1-based, inclusive) of a line; shorter lines give less.
std::string_view Columns(std::string_view line, int beg, int last);
// General form with up to 15 significant digits, "." as separator.
std::string FloatToStrG15(double value);
// "%.Nf".
std::string FormatFixed(double value, int decimals);
} // namespace resnum
