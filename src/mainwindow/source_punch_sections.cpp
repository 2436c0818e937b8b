#include "mainwindow/source_punch_sections.h"

#include "foundation/line_list.h"
#include "foundation/text_numbers.h"

#include <algorithm>
#include <cctype>

namespace sourcepunch {

bool StartsLower(std::string_view line, const char* word) {
    // The first character (usually a blank) is skipped.
    if (line.size() < 2) return false;
    std::string_view rest = line.substr(1);
    size_t n = std::char_traits<char>::length(word);
    if (rest.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(rest[i])) != word[i]) return false;
    return true;
}

} // namespace sourcepunch

std::string TPunchSection::Caption() const {
    const char* head = kind == pskHess ? "$HESS (lines " : kind == pskVec ? "$VEC (lines " : "$GRAD (lines ";
    return head + std::to_string(first + 1) + "-" + std::to_string(last + 1) + ")";
}

std::vector<TPunchSection> FindPunchSections(const TEAnsiStringList& list) {
    std::vector<TPunchSection> r;
    TPunchSectionKind open = pskNone;
    int openline = 0;
    for (int i = 0; i < list.Count(); ++i) {
        std::string_view l = list.GetLine(i);
        if (open != pskNone && sourcepunch::StartsLower(l, "$end")) {
            r.push_back(TPunchSection{open, openline, i});
            open = pskNone;
            continue;
        }
        TPunchSectionKind k = sourcepunch::StartsLower(l, "$hess")  ? pskHess
                              : sourcepunch::StartsLower(l, "$vec") ? pskVec
                              : sourcepunch::StartsLower(l, "$grad") ? pskGrad
                                                                     : pskNone;
        if (k != pskNone) {
            open = k;
            openline = i;
        }
    }
    return r;
}

std::string PunchSectionText(const TEAnsiStringList& list, const TPunchSection& section) {
    std::string s;
    for (int i = std::max(section.first, 0); i <= section.last && i < list.Count(); ++i) {
        s += list.GetLine(i);
        s += "\r\n";
    }
    return s;
}

std::vector<std::vector<std::string>> ExtractTableAroundLine(const TEAnsiStringList& list, int line, int reach) {
    if (line < 0 || line >= list.Count()) return {};
    const int from = std::max(0, line - reach), to = std::min(list.Count() - 1, line + reach);
    std::vector<std::string> part;
    part.reserve(static_cast<size_t>(to - from + 1));
    for (int i = from; i <= to; ++i) part.emplace_back(list.GetLine(i));
    return TryExtractAnyTableFromStrings(part, line - from);
}
