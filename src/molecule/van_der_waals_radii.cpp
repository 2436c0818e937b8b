/*
 * Loads sets of atomic radii from text tables, keeps one of them current and derives the
 * short-contact limits from it. A list file names the tables and stars the default; ReadTables
 * loads them into VanRadiiTables, and SetCurTableNum picks one and refills ShortContactsData. The
 * start-up form of ReadTables falls back to the built-in radii when loading fails. CurVanRadius
 * triggers that read on first use, whereas PrepareShortContactsData does nothing until a table is
 * current.
 */
#include "molecule/van_der_waals_radii.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/bond_table.h"
#include "platform/notifier.h"
#include "platform/paths.h"

TVanRadiiAllData VanRadiiTables;

namespace vanradii_detail {

std::vector<std::string> ReadLines(const std::string& fname) {
    std::ifstream f(fname, std::ios::binary);
    if (!f) throw EQuorvantaError("Cannot open file \"" + fname + "\".");
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(f, l)) {
        // The file is opened in binary mode, so the carriage return of a CRLF line end is still
        // there and has to be removed by hand.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// A number with a decimal point or comma and an optional E or D exponent.
double ReadRadius(std::string s) {
    for (char& c : s) {
        if (c == ',') c = '.';
        if (c == 'D' || c == 'd') c = 'E';
    }
    double v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    // std::from_chars does not accept a leading plus sign.
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    // Requiring r.ptr to reach the end rejects trailing text such as "1.7x"; the finiteness test
    // is needed because from_chars also parses "inf" and "nan".
    if (s.empty() || r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
        throw EQuorvantaError("'" + s + "' is not a valid floating point value");
    return v;
}

} // namespace vanradii_detail

void TVanRadiiTable::LoadFromFile(const std::string& fname) {
    using namespace vanradii_detail;
    std::vector<std::string> lines = ReadLines(fname);
    // Start from empty records so that a reload keeps no radius of the previous file; elements the
    // file does not list stay at HasRad false.
    Atoms = {};
    Name = lines.empty() ? "" : lines[0];
    FileName = fname;
    bool bohr = lines.size() > 1 && CuttenString(lines[1]).size() == 4;
    if (bohr) {
        std::string u = CuttenString(lines[1]);
        for (char& c : u) c = char(std::tolower(static_cast<unsigned char>(c)));
        bohr = u == "bohr";
    }
    for (size_t i = 2; i < lines.size(); ++i) {
        std::string l = CuttenString(lines[i]);
        if (l.size() >= 2 && l[0] == '/' && l[1] == '/') continue;
        std::vector<std::string> w = SeekStrings(l);
        if (w.size() != 2) throw EQuorvantaError("Error readin van-der-waals radii.");
        int el = AtomTypeNum(w[0]);
        std::string r = w[1];
        // A radius may stand in square brackets: "[1.70]" is read as 1.70.
        if (!r.empty() && r.front() == '[') r.erase(0, 1);
        if (!r.empty() && r.back() == ']') r.pop_back();
        double rad = ReadRadius(r);
        // Radii are stored in angstrom, so 3.2 bohr becomes about 1.693. If an element is listed
        // twice, the later line wins.
        if (bohr) rad *= 0.529177249;
        Atoms[el].HasRad = true;
        Atoms[el].Rad = rad;
    }
}

void TVanRadiiTable::SetBuiltIn() {
    Name = "Built-in radii";
    FileName.clear();
    for (int i = 0; i < kElementsCount; ++i) Atoms[i] = TVanRadiiAtom{true, VanRadii[i]};
}

// The old tables are dropped before the existence test, so a missing list leaves TablesCount at 0,
// which the start-up form checks. An exception from a table file passes to the caller with the
// tables loaded so far still in place and CurTable null.
void TVanRadiiAllData::ReadTables(const std::string& listfile) {
    using namespace vanradii_detail;
    Finalize();
    std::error_code ec;
    if (listfile.empty() || !std::filesystem::exists(listfile, ec)) return;
    ListFileName = listfile;
    std::filesystem::path folder = std::filesystem::path(listfile).parent_path();
    std::vector<std::string> lines = ReadLines(listfile);
    int cur = 0;
    for (const std::string& raw : lines) {
        std::string l = CuttenString(raw);
        if (l.empty()) continue;
        if (TablesCount >= kMaxTables) break;
        // The star marks the default table. cur takes the index this table is about to get, and
        // with several stars the last one counts.
        if (l.back() == '*') {
            l = CuttenString(l.substr(0, l.size() - 1));
            cur = TablesCount;
        }
        auto t = std::make_unique<TVanRadiiTable>();
        std::filesystem::path p = qv::FindCaseInsensitive(folder, l);
        // When no entry of the folder matches, the name is used as written, so that the open error
        // of LoadFromFile names the path.
        t->LoadFromFile((p.empty() ? folder / l : p).string());
        Tables.push_back(std::move(t));
        ++TablesCount;
    }
    if (TablesCount > 0) SetCurTableNum(cur);
}

void TVanRadiiAllData::ReadTables() {
    std::string why;
    try {
        std::filesystem::path p = qv::Paths::FindDataFile("VanDerWaalsRadiiTables/tables.txt");
        ReadTables(p.string());
        if (TablesCount == 0) why = "the list VanDerWaalsRadiiTables/tables.txt was not found";
    } catch (const std::exception& e) {
        why = e.what();
    }
    // A failure halfway through leaves TablesCount above 0, so the reason text is tested too; a
    // partly loaded set is replaced by the built-in table.
    if (TablesCount > 0 && why.empty()) return;
    Finalize();
    auto t = std::make_unique<TVanRadiiTable>();
    t->SetBuiltIn();
    Tables.push_back(std::move(t));
    TablesCount = 1;
    SetCurTableNum(0);
    qv::GetNotifier().ShowMessage("The van der Waals radii tables could not be read (" + why +
                                      "); the built-in radii are used.",
                                  qv::MessageKind::Warning);
}

// CurTable borrows a pointer owned by Tables. An index out of range changes nothing.
void TVanRadiiAllData::SetCurTableNum(int newnum) {
    if (newnum < 0 || newnum >= TablesCount) return;
    CurTableNum = newnum;
    CurTable = Tables[newnum].get();
    PrepareShortContactsDataFrom(*CurTable);
}

void TVanRadiiAllData::SaveMainFileWithDef() const {
    std::string target = ListFileName.empty() ? qv::Paths::UserFile("VanDerWaalsRadiiTables/tables.txt").string()
                                              : ListFileName;
    SafeSaveFile(target, [&](std::ostream& f) {
        for (int i = 0; i < TablesCount; ++i) {
            // Only the file name is written, because ReadTables looks the tables up in the folder
            // of the list file.
            f << std::filesystem::path(Tables[i]->FileName).filename().string();
            if (i == CurTableNum) f << "  *";
            f << "\n";
        }
    });
}

void TVanRadiiAllData::Finalize() {
    Tables.clear();
    TablesCount = 0;
    CurTableNum = 0;
    CurTable = nullptr;
}

void PrepareShortContactsData() {
    if (VanRadiiTables.CurTable) PrepareShortContactsDataFrom(*VanRadiiTables.CurTable);
}

void PrepareShortContactsDataFrom(const TVanRadiiTable& table) {
    const TVanRadiiTable* t = &table;
    for (int i = 0; i < kElementsCount; ++i)
        for (int j = 0; j < kElementsCount; ++j) {
            // HasRad is not consulted: an element without a radius adds 0. The squared limit
            // carries a margin of 0.001, so radii 1.7 and 1.5 give s = 3.2 and maxvalue2 = 10.241.
            double s = t->Atoms[i].Rad + t->Atoms[j].Rad;
            TPossibleBondData& p = ShortContactsData.Bonds(i, j);
            p = TPossibleBondData{};
            p.typescount = 1;
            p.types[0] = TPossibleBondTypeData{btSingle, s, s * s + 0.001};
            p.maxvalue = s;
            p.maxvalue2 = s * s + 0.001;
        }
}

void EnsureVanRadiiTablesRead() {
    static bool tried = false;
    if (tried || VanRadiiTables.TablesCount > 0) return;
    // The flag is set before reading, so there is one automatic attempt; after a later Finalize
    // the radii come from VanRadii instead.
    tried = true;
    VanRadiiTables.ReadTables();
}

// An atom type outside the element range gives 0 and is never used as an index.
double CurVanRadius(int atomtype) {
    EnsureVanRadiiTablesRead();
    const TVanRadiiTable* t = VanRadiiTables.CurTable;
    if (t && atomtype >= 0 && atomtype < kElementsCount && t->Atoms[atomtype].HasRad) return t->Atoms[atomtype].Rad;
    return (atomtype >= 0 && atomtype < kElementsCount) ? VanRadii[atomtype] : 0.0;
}
