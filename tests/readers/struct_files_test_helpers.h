#pragma once
// Reading small texts and files of the structure-file readers in tests.
#include <memory>
#include <string>
#include <vector>

#include "test_data.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace structtest {

inline TParserList Lines(const std::vector<std::string>& lines) {
    TParserList l;
    for (const std::string& s : lines) l.Add(s);
    return l;
}

inline std::unique_ptr<TResultData> ReadLines(const std::vector<std::string>& lines, TJobFileType kind) {
    const TParserList l = Lines(lines);
    auto data = std::make_unique<TResultData>();
    data->AddFromList(l, kind, 0, l.Count() - 1);
    return data;
}

inline std::unique_ptr<TResultData> ReadPath(const std::string& path) {
    auto data = std::make_unique<TResultData>();
    data->ReadFromFile(path, WatchFileType(path));
    return data;
}

// The texts of the warning messages the readers noted on data for the user, in order.
inline std::vector<std::string> NotedWarnings(const TResultData& data) {
    std::vector<std::string> r;
    for (const TReadNote& n : data.FReadNotes)
        if (n.Message == qv::MessageKind::Warning) r.push_back(n.Text);
    return r;
}

inline std::string Fixture(const std::string& name) {
    return std::string(qvtest::SourceDir()) + "/tests/fixtures/structfiles/" + name;
}

inline int BondType(const TStepGeometry& g, int a1, int a2) {
    for (int b = 0; b < g.BondsCount(); ++b) {
        const TBondRec& r = g.FBonds[static_cast<size_t>(b)];
        if ((r.atom1 == a1 && r.atom2 == a2) || (r.atom1 == a2 && r.atom2 == a1)) return r.bondtype;
    }
    return -1;
}

} // namespace structtest
