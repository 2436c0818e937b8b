#pragma once
// Van der Waals radii tables (VanDerWaalsRadiiTables/tables.txt and the tables it names).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "molecule/chem_data.h"

struct TVanRadiiAtom {
    bool HasRad = false;
    double Rad = 0; // angstrom
};

class TVanRadiiTable {
public:
    std::string Name;
    std::string FileName;
    std::array<TVanRadiiAtom, kElementsCount> Atoms{};

    // Raises "Error readin van-der-waals radii." for a line that is not two words,
    // "Incorrect atom type" for an unknown symbol, and an open error for a missing file.
    void LoadFromFile(const std::string& fname);
    // The built-in set: the VanRadii table of the elements.
    void SetBuiltIn();
};

class TVanRadiiAllData {
public:
    static constexpr int kMaxTables = 21;
    int TablesCount = 0;
    std::vector<std::unique_ptr<TVanRadiiTable>> Tables;
    int CurTableNum = 0;
    TVanRadiiTable* CurTable = nullptr;
    std::string ListFileName;

    // Reads the list file and every table it names; nothing when the list file does not exist.
    void ReadTables(const std::string& listfile);
    // Start-up form: the shipped (or user) list file; when it is missing or broken the built-in
    // table becomes table 0 and the user is told once.
    void ReadTables();
    void SetCurTableNum(int newnum);
    void SaveMainFileWithDef() const;
    void Finalize();
};

extern TVanRadiiAllData VanRadiiTables;

// Fills ShortContactsData from the radii of the current table.
void PrepareShortContactsData();
void PrepareShortContactsDataFrom(const TVanRadiiTable& table);
// Reads the tables once (ReadTables()) when nothing has read them yet.
void EnsureVanRadiiTablesRead();
// The radius in use for an element: the current table's radius, or VanRadii when the table has none.
double CurVanRadius(int atomtype);
