// The seeds of the fuzz harnesses: files of kinds that are recognised by their name seed
// their harness by content under any name; a harness without seeds of its own borrows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_data.h"
#include "seeds.h"

namespace fs = std::filesystem;

namespace {

size_t FilesIn(const fs::path& dir) {
    size_t n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

} // namespace

TEST(FuzzSeeds, NameBoundKindsAreSeededByContent) {
    qv::GetHeadlessNotifier().quiet = true;
    const fs::path in = qvtest::TempDir("fuzzseeds-in"), out = qvtest::TempDir("fuzzseeds-out");
    struct {
        const char* name;
        std::string text;
        const char* harness;
    } files[] = {
        {"step7.txt", "$grad          cartesian gradients\n  cycle =      1    SCF energy =   -76.02   |dE/dxyz| =  0.01\n"
                      "    0.0  0.0  0.22  o\n   -0.001  0.0  0.0\n$end\n", "jftTurbomoleGradient"},
        {"cell.dat", "3 1 1\n  5.43 0.0 0.0\n  0.0 5.43 0.0\n  0.0 0.0 5.43\n1\n  1.0 0.0 0.0\n  0.0 1.0 0.0\n"
                     "  0.0 0.0 1.0\n  0.0 0.0 0.0\n2\n 14 0.0 0.0 0.0\n 14 1.3575 1.3575 1.3575\n", "jftCrystalCell"},
        {"run1.out", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<modeling>\n <generator>\n"
                     "  <i name=\"program\" type=\"string\">vasp </i>\n </generator>\n</modeling>\n", "jftVaspXML"},
        {"geometry", "$coord\n    0.0  0.0  0.0  o\n    0.0  1.43  1.1  h\n    0.0 -1.43  1.1  h\n$end\n", "jftxyz"},
        {"h2o.hessdata", "\n$orca_hessian_file\n\n$act_atom\n  0\n\n$hessian\n3\n", "jftOrcaHess"},
    };
    qvfuzz::TSeeder seeder(out);
    for (const auto& f : files) {
        std::ofstream(in / f.name, std::ios::binary) << f.text;
        seeder.AddFile((in / f.name).string(), "");
    }
    // A file for one harness only, longer than a seed.
    std::ofstream(in / "table.bin", std::ios::binary) << std::string(100000, 'b');
    seeder.AddFile((in / "table.bin").string(), "bonds");
    const std::map<std::string, size_t> counts =
        seeder.Finish({"recognition", "bonds", "jftTurbomoleGradient", "jftCrystalCell", "jftVaspXML", "jftxyz",
                       "jftOrcaHess", "jftMultXYZTurbomole", "jftGamessTRJ"});
    for (const auto& f : files) {
        EXPECT_GE(counts.at(f.harness), 1u) << f.name;
        EXPECT_EQ(FilesIn(out / f.harness), counts.at(f.harness)) << f.name;
    }
    EXPECT_EQ(counts.at("recognition"), std::size(files));
    EXPECT_EQ(counts.at("bonds"), 1u);
    EXPECT_EQ(fs::file_size(*fs::directory_iterator(out / "bonds")), qvfuzz::kSeedBytes);
    // Borrowed from the nearest kind that has seeds (a multi-structure XYZ from the XYZ ones);
    // a harness with nothing near stays empty and is reported so.
    EXPECT_EQ(counts.at("jftMultXYZTurbomole"), counts.at("jftxyz"));
    EXPECT_EQ(counts.at("jftGamessTRJ"), 0u);
}
