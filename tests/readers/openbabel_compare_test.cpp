// Our molecule-file readers beside Open Babel: every file is converted by `obabel -osdf`,
// that SD text is read by a small parser of its own here, and atoms (elements and
// coordinates within 1e-4 A) and bonds are compared. Differences that follow from the
// two programs' rules are named in the table.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>

#include "struct_files_test_helpers.h"
#include "molecule/chem_data.h"
#include "test_data.h"

namespace {

using namespace structtest;

struct TObRecord {
    std::vector<int> atoms;
    std::vector<TVect> coords;
    std::set<std::pair<int, int>> bonds;
    std::vector<std::array<int, 3>> orders; // atom1, atom2, order
};

std::string RunObabel(const std::string& path) {
    const std::string cmd = "obabel \"" + path + "\" -osdf 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
    return out;
}

bool ObabelPresent() { return std::system("obabel -V >/dev/null 2>&1") == 0; }

// V2000 records of Open Babel's output (its own writer: fixed columns).
std::vector<TObRecord> ParseSdf(const std::string& text) {
    std::vector<TObRecord> recs;
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    size_t i = 0;
    while (i + 3 < lines.size()) {
        const std::string& c = lines[i + 3];
        TObRecord r;
        if (c.find("V3000") != std::string::npos) {
            // Open Babel writes large molecules as V3000: "M  V30 n sym x y z ..." and "M  V30 n order a1 a2".
            size_t l = i + 4;
            int block = 0;
            for (; l < lines.size() && lines[l].rfind("M  END", 0) != 0; ++l) {
                std::istringstream w(lines[l]);
                std::string m, v30, a, b;
                w >> m >> v30 >> a >> b;
                if (a == "BEGIN") block = b == "ATOM" ? 1 : b == "BOND" ? 2 : 0;
                if (a == "BEGIN" || a == "END") continue;
                if (block == 1) {
                    double x, y, z;
                    w >> x >> y >> z;
                    int zz = 0;
                    if (!TryGetAtomCharge(b, zz)) zz = 0;
                    r.atoms.push_back(zz);
                    r.coords.push_back(TVect{x, y, z});
                } else if (block == 2) {
                    int a1, a2;
                    w >> a1 >> a2;
                    --a1;
                    --a2;
                    r.bonds.insert({std::min(a1, a2), std::max(a1, a2)});
                    r.orders.push_back({std::min(a1, a2), std::max(a1, a2), std::stoi(b)});
                }
            }
            recs.push_back(std::move(r));
            while (l < lines.size() && lines[l].rfind("$$$$", 0) != 0) ++l;
            i = l + 1;
            continue;
        }
        const int na = std::stoi(c.substr(0, 3)), nb = std::stoi(c.substr(3, 3));
        size_t l = i + 4;
        for (int a = 0; a < na; ++a, ++l) {
            const std::string& s = lines[l];
            r.coords.push_back(TVect{std::stod(s.substr(0, 10)), std::stod(s.substr(10, 10)), std::stod(s.substr(20, 10))});
            std::string sym = s.substr(31, 3);
            sym.erase(sym.find_last_not_of(' ') + 1);
            int z = 0;
            if (!TryGetAtomCharge(sym, z)) z = 0;
            r.atoms.push_back(z);
        }
        for (int b = 0; b < nb; ++b, ++l) {
            const std::string& s = lines[l];
            const int a1 = std::stoi(s.substr(0, 3)) - 1, a2 = std::stoi(s.substr(3, 3)) - 1, o = std::stoi(s.substr(6, 3));
            r.bonds.insert({std::min(a1, a2), std::max(a1, a2)});
            r.orders.push_back({std::min(a1, a2), std::max(a1, a2), o});
        }
        recs.push_back(std::move(r));
        while (l < lines.size() && lines[l].rfind("$$$$", 0) != 0) ++l;
        i = l + 1;
    }
    return recs;
}

// What each file's comparison leaves out, and why.
enum class TObMode {
    Full,        // atoms, bonds and bond orders
    NoOrders,    // molfile aromatic bonds (order 4) are single here, Kekule in Open Babel
    ObDummies,   // lower-case force-field types ("ca", "nb", "n3"): Open Babel writes "*" or takes them
                 // as symbols (calcium, niobium); here the element comes from the atom name
    AtomsOnly,   // PDB: bonds are perceived by each program by its own rules
    Models,      // PDB models: the first model and a step per model here, a molecule per model in Open Babel
    CountsDiffer // Open Babel expands alias groups into atoms; an alias atom is a dummy here
};

struct TCompared {
    const char* file;
    TObMode mode = TObMode::Full;
};

class OpenBabelCompareTest : public ::testing::TestWithParam<TCompared> {};

TEST_P(OpenBabelCompareTest, AtomsAndBondsAgree) {
    const TCompared& f = GetParam();
    QV_REQUIRE_TESTDATA(f.file);
    QV_REQUIRE_PROGRAM(ObabelPresent(), "Open Babel (obabel, Debian package openbabel)");
    const std::string path = qvtest::TestDataFile(f.file).string();
    auto ob = ParseSdf(RunObabel(path));
    const auto data = ReadPath(path);
    if (f.mode == TObMode::CountsDiffer) {
        ASSERT_EQ(data->fjobscount, static_cast<int>(ob.size())) << data->FLoadMessage;
        EXPECT_LT(data->Job(0)->fatoms.fcount, static_cast<int>(ob[0].atoms.size()));
        return;
    }
    if (f.mode == TObMode::Models && ob.size() > 1) {
        // Our job holds the first model and every model as a step.
        ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
        EXPECT_EQ(data->Job(0)->GeometriesCount(), static_cast<int>(ob.size()));
        ob.resize(1);
    }
    ASSERT_EQ(data->fjobscount, static_cast<int>(ob.size())) << data->FLoadMessage;
    for (int j = 0; j < data->fjobscount; ++j) {
        const TJobData& job = *data->Job(j);
        const TObRecord& r = ob[static_cast<size_t>(j)];
        ASSERT_EQ(job.fatoms.fcount, static_cast<int>(r.atoms.size())) << "record " << j;
        for (int a = 0; a < job.fatoms.fcount; ++a) {
            const int theirs = r.atoms[static_cast<size_t>(a)];
            if (f.mode != TObMode::ObDummies) { EXPECT_EQ(job.fatoms[a], theirs) << "record " << j << " atom " << a; }
            const TVect p = job.fMainGeometry->GetVect(a), q = r.coords[static_cast<size_t>(a)];
            EXPECT_NEAR(p.x, q.x, 1e-4);
            EXPECT_NEAR(p.y, q.y, 1e-4);
            EXPECT_NEAR(p.z, q.z, 1e-4);
        }
        if (f.mode == TObMode::AtomsOnly || f.mode == TObMode::Models) continue;
        const TStepGeometry& g = *job.fMainGeometry;
        std::set<std::pair<int, int>> ours;
        for (int b = 0; b < g.BondsCount(); ++b) {
            const TBondRec& x = g.FBonds[static_cast<size_t>(b)];
            ours.insert({std::min(x.atom1, x.atom2), std::max(x.atom1, x.atom2)});
        }
        EXPECT_EQ(ours, r.bonds) << "record " << j;
        if (f.mode == TObMode::NoOrders) continue;
        // Orders agree where our bond is not aromatic (mol2 "ar" bonds stay aromatic here;
        // Open Babel writes them in Kekule form).
        for (const auto& [a1, a2, o] : r.orders) {
            const int t = BondType(g, a1, a2);
            if (t == btAromatic || t < 0) continue;
            const int ourorder = t == btDouble ? 2 : t == btTriple ? 3 : 1;
            EXPECT_EQ(ourorder, o) << "record " << j << " bond " << a1 + 1 << "-" << a2 + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenBabelCompareTest,
    ::testing::Values(TCompared{"mdl-mol/obabel__alanine.mol"},
                      TCompared{"mdl-mol/obabel__alias.mol", TObMode::CountsDiffer},
                      TCompared{"mdl-mol/obabel__cubane.mdl"}, TCompared{"sdf/chemfiles__kinases.sdf"},
                      TCompared{"sdf/chemfiles__aspirin.sdf"},
                      TCompared{"sdf/chemfiles__aspirin_charged.sdf", TObMode::NoOrders},
                      TCompared{"sdf/iodata__molv3000.sdf"}, TCompared{"generated/openbabel/ethanol_out.sdf"},
                      TCompared{"mol2/iodata__caffeine.mol2"},
                      TCompared{"mol2/chemfiles__imatinib.mol2", TObMode::ObDummies},
                      TCompared{"mol2/chemfiles__status-bits.mol2"},
                      TCompared{"generated/openbabel/ethanol_out.mol2"},
                      TCompared{"pdb/chemfiles__4hhb.pdb", TObMode::AtomsOnly},
                      TCompared{"pdb/iodata__water_trajectory.pdb", TObMode::Models},
                      TCompared{"generated/openbabel/ethanol_out.pdb", TObMode::AtomsOnly}));

} // namespace
