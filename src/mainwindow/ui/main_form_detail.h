#pragma once
// Helpers shared by the main window's source files.
#include <QString>

#include <chrono>
#include <cstdint>
#include <string>

namespace mainform_detail {

inline QString QS(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

inline std::int64_t MainFormNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace mainform_detail
