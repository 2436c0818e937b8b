/*
 * Stores the outcomes of a sweep as a tab-separated table and compares a later sweep with it.
 * WriteBaseline saves the rows, LoadBaseline reads them back into a map by path, and
 * CompareWithBaseline looks up each new row there and sorts the differences into the report's
 * lists. MessageWords shortens a message to fit the last column. An empty message is "-" both
 * there and on loading, so stored and fresh rows compare equal.
 */
#include "sweepbaseline.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qvsweep {

namespace {

// read above clear error above empty (jobs without a single atom); faults below all.
int Standing(const std::string& outcome) {
    // Only the order of these numbers matters. A clear error ranks above empty, so a file that
    // goes from an error to no atoms counts as worse.
    if (outcome == "read") return 2;
    if (outcome == "clear-error") return 1;
    if (outcome == "empty") return 0;
    return -1;
}

std::string Counts(const BaselineRow& r) {
    return std::to_string(r.jobs) + " jobs, " + std::to_string(r.atoms) + " atoms";
}

std::string Describe(const BaselineRow& r) {
    std::string s = r.outcome + " (" + Counts(r) + ")";
    if (r.words != "-") s += " \"" + r.words + "\"";
    return s;
}

} // namespace

std::string MessageWords(const std::string& message) {
    std::istringstream in(message);
    std::string word, res;
    // Reading by words also turns tabs and line breaks into single spaces, so the result fits one
    // column of one row. The count is tested first, so a ninth word is never read.
    for (int n = 0; n < 8 && in >> word; ++n) {
        // "/some/folder/file.out" becomes "file.out"; quotes and brackets before it stay.
        const size_t slash = word.rfind('/');
        if (slash != std::string::npos) {
            // For "/work/x/y.out" in quotes, start is 1 and the last slash is at 7, which keeps
            // the opening quote and y.out with its closing quote.
            const size_t start = word.find_first_not_of("\"'([<");
            word = word.substr(0, std::min(start, slash)) + word.substr(slash + 1);
        }
        if (!res.empty()) res += ' ';
        res += word;
    }
    if (res.size() > 100) res = res.substr(0, 100);
    return res.empty() ? "-" : res;
}

bool LoadBaseline(const std::string& file, std::map<std::string, BaselineRow>& rows, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the baseline " + file;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts comments and blank lines too, so the number in an error is the line in the file.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::istringstream row(line);
        std::string col;
        while (std::getline(row, col, '\t')) cols.push_back(col);
        // Five columns are enough, because std::getline yields no column after a last tab when the
        // message is empty.
        if (cols.size() < 5) {
            error = file + ":" + std::to_string(number) + ": expected path, outcome, jobs, atoms, kind, message";
            return false;
        }
        BaselineRow r;
        r.path = cols[0];
        r.outcome = cols[1];
        r.jobs = std::atoi(cols[2].c_str());
        r.atoms = std::atol(cols[3].c_str());
        r.kind = cols[4];
        r.words = cols.size() > 5 && !cols[5].empty() ? cols[5] : "-";
        // A later row with the same path replaces the earlier one.
        rows[r.path] = r;
    }
    return true;
}

bool WriteBaseline(const std::string& file, std::vector<BaselineRow> rows) {
    // `rows` is a copy, so the caller's order stays as it was.
    std::sort(rows.begin(), rows.end(), [](const BaselineRow& a, const BaselineRow& b) { return a.path < b.path; });
    std::ofstream out(file);
    out << "# Sweep baseline: the outcome of every file of the shared test data, sorted by path.\n"
           "# Rewrite: cmake --build build --target sweep-baseline (then review the diff like code).\n"
           "# path\toutcome\tjobs\tatoms\tkind\tmessage\n";
    for (const BaselineRow& r : rows)
        out << r.path << '\t' << r.outcome << '\t' << r.jobs << '\t' << r.atoms << '\t' << r.kind << '\t' << r.words
            << '\n';
    // Flushing first brings out write errors still held in the buffer; a file that could not be
    // opened gives false as well.
    return bool(out.flush());
}

BaselineReport CompareWithBaseline(const std::map<std::string, BaselineRow>& baseline,
                                   const std::vector<BaselineRow>& now,
                                   const std::function<bool(const std::string&)>& isfailure) {
    BaselineReport rep;
    std::map<std::string, bool> seen;
    for (const BaselineRow& n : now) {
        const auto it = baseline.find(n.path);
        if (it == baseline.end()) {
            rep.added.push_back(n.path + ": " + Describe(n));
            continue;
        }
        // Marked before the failure check, or a file that now crashes would also be listed as
        // missing.
        seen[n.path] = true;
        const BaselineRow& b = it->second;
        if (isfailure(n.outcome)) continue;
        const int was = Standing(b.outcome), is = Standing(n.outcome);
        const std::string line = n.path + ": was " + Describe(b) + ", now " + Describe(n);
        // The first difference found decides, so a file lands in one list at most: standing, then
        // counts, then kind, then message. With equal standing, 3 atoms becoming 4 is worse, not
        // changed.
        if (is < was) rep.worse.push_back(line);
        else if (is > was) rep.better.push_back(line);
        else if (n.outcome != "clear-error" && (n.jobs != b.jobs || n.atoms != b.atoms))
            rep.worse.push_back(n.path + ": " + n.outcome + " with other counts: was " + Counts(b) + ", now " +
                                Counts(n));
        else if (n.kind != b.kind)
            rep.changed.push_back(line + ", kind " + b.kind + " -> " + n.kind);
        else if (n.words != b.words)
            rep.changed.push_back(line);
    }
    // Runs after the loop, when `seen` is complete, and follows the map's order by path.
    for (const auto& [path, b] : baseline)
        if (!seen.count(path)) rep.missing.push_back(path + ": was " + Describe(b));
    return rep;
}

} // namespace qvsweep
