// Writes the molecule data files of share/quorvanta from their readable sources:
//   qv_molgen SOURCE_DIR OUTPUT_DIR
// bonds5.bin is written from bonds5.txt by the program's own table writer and read back
// to check it; atomicmasses.txt and the van der Waals radii tables are checked with the
// program's readers and copied.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "foundation/safe_save.h"
#include "molecule/bond_table_source.h"
#include "molecule/van_der_waals_radii.h"
#include "molecule/isotopes.h"
#include "molecule/bond_table.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    SafeSaveBytes(p.string(), bytes);
}

void WriteBondTable(const fs::path& src, const fs::path& out) {
    TPossibleBondsDataList table;
    std::string err;
    if (!ReadBondsSourceText(ReadAll(src / "bonds5.txt"), table, err)) throw std::runtime_error(err);
    PossibleBondsData = table;
    std::string bytes = PossibleBondsData.WriteToBytes();
    WriteAll(out / "bonds5.bin", bytes);
    // Read back: the finished tables of the source and of the file must agree.
    TPossibleBondsDataList reread;
    reread.ReadFromBytes(ReadAll(out / "bonds5.bin"));
    reread.Finish();
    table.Finish();
    if (!reread.PairsEqual(table) || !reread.OptionsEqual(table))
        throw std::runtime_error("bonds5.bin does not read back to its source");
}

void CopyIsotopes(const fs::path& src, const fs::path& out) {
    ReadNistIsotopesData(false, (src / "atomicmasses.txt").string());
    WriteAll(out / "atomicmasses.txt", ReadAll(src / "atomicmasses.txt"));
}

void CopyRadiiTables(const fs::path& src, const fs::path& out) {
    const fs::path from = src / "VanDerWaalsRadiiTables";
    const fs::path to = out / "VanDerWaalsRadiiTables";
    TVanRadiiAllData check;
    check.ReadTables((from / "tables.txt").string());
    if (check.TablesCount == 0) throw std::runtime_error("no van der Waals radii table");
    for (const auto& e : fs::directory_iterator(from))
        if (e.path().extension() == ".txt") WriteAll(to / e.path().filename(), ReadAll(e.path()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qv_molgen SOURCE_DIR OUTPUT_DIR\n";
        return 2;
    }
    try {
        fs::path src = argv[1], out = argv[2];
        CopyIsotopes(src, out);
        CopyRadiiTables(src, out);
        WriteBondTable(src, out);
    } catch (const std::exception& e) {
        std::cerr << "qv_molgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
