#pragma once
// Small excerpts of program outputs in tests: lines with texts at 1-based
// columns, read through the dispatch of a file kind.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "source_lines.h"
#include "struct_files_test_helpers.h"

namespace outtest {

// A line with each text starting at its 1-based column.
inline std::string L(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        if (static_cast<int>(s.size()) < col - 1) s.resize(static_cast<size_t>(col - 1), ' ');
        if (s.size() < static_cast<size_t>(col - 1) + text.size()) s.resize(static_cast<size_t>(col - 1) + text.size(), ' ');
        s.replace(static_cast<size_t>(col - 1), text.size(), text);
    }
    return s;
}

inline std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using structtest::ReadLines;
using structtest::ReadPath;

// The lines of a file, to be cut, edited or joined before they are read.
inline std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string s; std::getline(in, s);) lines.push_back(s);
    return lines;
}

// The lines of a fixture ("qchem/fsm.out").
inline std::vector<std::string> FixtureLines(const std::string& name) { return FileLines(qvtest::FixtureFile(name)); }

// The lines of a file below the shared test data ("nwchem/nwchem__sadsmall.out").
inline std::vector<std::string> TestDataLines(const std::string& relative) {
    return FileLines(qvtest::TestDataFile(relative));
}

// A file below the shared test data read through its recognised kind.
inline std::unique_ptr<TResultData> ReadTestData(const std::string& relative) {
    return ReadPath(qvtest::TestDataFile(relative).string());
}

using qvtest::FinalStructure;

// The structure's energy comes from the last line of the file holding `text`: the value,
// the line in its description and a source reference on it.
inline void ExpectEnergyFromLastLine(const TStepGeometry& g, const std::string& path, const std::string& text,
                                     double energy) {
    ASSERT_TRUE(g.FHasEnergy) << text;
    EXPECT_NEAR(g.FEnergy, energy, 1e-9) << text;
    const int line = qvtest::LastLineHolding(path, text);
    ASSERT_GE(line, 0) << text;
    EXPECT_TRUE(qvtest::HasSourceLine(g, line)) << text;
    EXPECT_TRUE(qvtest::DescriptionHolds(g, text)) << text;
}

// The file's one job ends on a structure whose energy is `energy` (within tol), its source line
// holding both `marker` and the printed `value`.
inline void ExpectOneJobEndsOnEnergy(const std::string& file, const std::string& marker, const std::string& value,
                                     double energy, double tol) {
    SCOPED_TRACE(file);
    const auto data = ReadTestData(file);
    ASSERT_EQ(data->fjobscount, 1);
    const TStepGeometry& g = FinalStructure(*data->Job(0));
    ASSERT_TRUE(g.FHasEnergy);
    EXPECT_NEAR(g.FEnergy, energy, tol);
    EXPECT_TRUE(qvtest::ShowsLineHolding(g, qvtest::TestDataFile(file).string(), marker, value));
}

// The file's one job ends on a structure taking its energy from the file's last line holding `text`.
inline void ExpectOneJobEnergyFromLastLine(const std::string& file, const std::string& text, double energy) {
    SCOPED_TRACE(file);
    const auto data = ReadTestData(file);
    ASSERT_EQ(data->fjobscount, 1);
    ExpectEnergyFromLastLine(FinalStructure(*data->Job(0)), qvtest::TestDataFile(file).string(), text, energy);
}

// Saved as a .qvd file and read back, the results save the same text again.
inline void ExpectQvdRoundTrip(const TResultData& data, const std::string& folder) {
    const std::string path = (qvtest::TempDir(folder) / "results.qvd").string();
    data.SaveAllToQvdFile(path, 816);
    TResultData back;
    back.ReadFromFile(path, jftQuorvantaData);
    ASSERT_EQ(back.fjobscount, data.fjobscount);
    EXPECT_EQ(back.QvdText(816), data.QvdText(816));
}

} // namespace outtest
