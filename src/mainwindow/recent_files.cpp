/*
 * Keeps the recently opened files as text entries, normally a path, a tab and a molecule name,
 * with the newest last. Adding a repeated entry moves it to the end, and the oldest go first when
 * the list is over its limit. Changed is set by an addition and cleared by a load or a successful
 * save.
 */
#include "mainwindow/recent_files.h"

#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"

#include <algorithm>
#include <fstream>

namespace {
bool RecentSameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

void TLastOpenedFiles::AddLastOpenedFile(const std::string& path, const std::string& molname) {
    std::string entry = path + "\t" + molname;
    // Path and name are compared together, ignoring case, so one path with two molecule names
    // keeps two entries.
    Items.erase(std::remove_if(Items.begin(), Items.end(),
                               [&](const std::string& s) { return RecentSameText(s, entry); }),
                Items.end());
    Items.push_back(entry);
    while (static_cast<int>(Items.size()) > MaxLastOpenedFiles) Items.erase(Items.begin());
    Changed = true;
    FLastFileOpened = path;
}

void TLastOpenedFiles::LoadFromFile(const std::string& filename) {
    std::ifstream f(filename, std::ios::binary);
    // A file that cannot be opened leaves the present list as it is.
    if (!f) return;
    Items.clear();
    std::string line;
    while (std::getline(f, line)) {
        // Binary mode keeps the carriage return of a CRLF line, which would otherwise become part
        // of the name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Items.push_back(line);
    }
    Changed = false;
}

bool TLastOpenedFiles::SaveToFile(const std::string& filename, std::string* error) {
    try {
        SafeSaveLines(filename, Items);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    Changed = false;
    return true;
}

std::string TLastOpenedFiles::PathOfEntry(const std::string& entry) {
    // The last tab divides the entry; without one the whole entry is the path.
    size_t p = entry.rfind('\t');
    return p == std::string::npos ? entry : entry.substr(0, p);
}

std::string TLastOpenedFiles::MenuText(const std::string& entry) {
    std::string s;
    size_t p = entry.rfind('\t');
    if (p == std::string::npos)
        s = entry;
    else
        s = entry.substr(0, p) + "\t[" + entry.substr(p + 1) + "]";
    // The end is kept because it holds the file and molecule names; two dots and a tail of 108
    // stay within 110 bytes.
    if (s.size() > 110) s = ".." + std::string(Utf8Tail(s, 108));
    return s;
}

int TLastOpenedFiles::ReopenIndex(int tag, bool hastag) const {
    if (Items.empty()) return -1;
    // Without a tag the newest entry is taken.
    int idx = hastag ? tag : static_cast<int>(Items.size()) - 1;
    if (idx < 0 || idx >= static_cast<int>(Items.size())) return -1;
    return idx;
}
