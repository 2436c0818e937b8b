#pragma once
// Small molecules and helpers shared by the molecule tests.
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "molecule/mol_data.h"
#include "molecule/bond_table_source.h"
#include "molecule/builtin_data.h"
#include "molecule/bond_table.h"

namespace moltest {

// Atoms from lines "Symbol x y z".
inline TMolData MolFromText(const std::string& text) {
    TMolData m;
    std::istringstream in(text);
    std::string sym;
    double x, y, z;
    while (in >> sym >> x >> y >> z) m.AddAtom(AtomTypeNum(sym), TVect{x, y, z});
    return m;
}

// Bonds as a set of (smaller, larger) atom pairs of the given type (-1: any but H-bonds).
inline std::set<std::pair<int, int>> BondPairs(const TMolData& m, int type = -1) {
    std::set<std::pair<int, int>> s;
    for (int i = 0; i < m.FBondsCount; ++i) {
        const TBondInfo& b = m.FBonds[i];
        if (type == -1 ? b.bondtype == btHBond : b.bondtype != type) continue;
        s.insert({std::min(b.atom1, b.atom2), std::max(b.atom1, b.atom2)});
    }
    return s;
}

inline int CountType(const TMolData& m, TBondType t) {
    int n = 0;
    for (int i = 0; i < m.FBondsCount; ++i)
        if (m.FBonds[i].bondtype == t) ++n;
    return n;
}

// Puts the authored table (data/bonds5.txt, as compiled into the program) into PossibleBondsData,
// whatever table files the machine has.
inline void UseShippedBondTable() {
    std::string err;
    ReadBondsSourceText(BuiltinBondsSourceText(), PossibleBondsData, err);
    FinishPossibleBondsData();
}

// A reader of the atom and bond sections of a Tripos mol2 file, for comparisons with real files.
inline bool ReadMol2(const std::string& path, TMolData& m, std::set<std::pair<int, int>>& filebonds) {
    std::ifstream f(path);
    if (!f) return false;
    std::string line;
    int section = 0, molecules = 0;
    while (std::getline(f, line)) {
        if (line.rfind("@<TRIPOS>MOLECULE", 0) == 0 && ++molecules > 1) break;
        if (line.rfind("@<TRIPOS>ATOM", 0) == 0) { section = 1; continue; }
        if (line.rfind("@<TRIPOS>BOND", 0) == 0) { section = 2; continue; }
        if (line.rfind("@<TRIPOS>", 0) == 0) { section = 0; continue; }
        std::istringstream in(line);
        if (section == 1) {
            int id; std::string name, type; double x, y, z;
            if (!(in >> id >> name >> x >> y >> z >> type)) continue;
            std::string el = type.substr(0, type.find('.'));
            m.AddAtom(AtomTypeNum(el), TVect{x, y, z});
        } else if (section == 2) {
            int id, a, b;
            if (in >> id >> a >> b) filebonds.insert({std::min(a, b) - 1, std::max(a, b) - 1});
        }
    }
    return true;
}

// The first record of an MDL V2000 file: atoms and bonds.
inline bool ReadSdf(const std::string& path, TMolData& m, std::set<std::pair<int, int>>& filebonds) {
    std::ifstream f(path);
    if (!f) return false;
    std::string line;
    for (int i = 0; i < 4 && std::getline(f, line); ++i) {}
    int na = std::stoi(line.substr(0, 3)), nb = std::stoi(line.substr(3, 3));
    for (int i = 0; i < na && std::getline(f, line); ++i) {
        std::istringstream in(line);
        double x, y, z;
        std::string el;
        in >> x >> y >> z >> el;
        m.AddAtom(AtomTypeNum(el), TVect{x, y, z});
    }
    for (int i = 0; i < nb && std::getline(f, line); ++i) {
        int a = std::stoi(line.substr(0, 3)), b = std::stoi(line.substr(3, 3));
        filebonds.insert({std::min(a, b) - 1, std::max(a, b) - 1});
    }
    return true;
}

constexpr const char* kWaterDimer = R"(
O -1.551007 -0.114520 0.000000
H -1.934259 0.762503 0.000000
H -0.599677 0.040712 0.000000
O 1.350625 0.111469 0.000000
H 1.680398 -0.373741 -0.758561
H 1.680398 -0.373741 0.758561
)";

constexpr const char* kEthanol = R"(
C 1.1879 -0.3829 0.0000
C 0.0000 0.5526 0.0000
O -1.1867 -0.2472 0.0000
H -1.9237 0.3850 0.0000
H 2.0985 0.2306 0.0000
H 1.1184 -1.0093 0.8869
H 1.1184 -1.0093 -0.8869
H 0.0227 1.1812 0.8852
H 0.0227 1.1812 -0.8852
)";

// A planar hexagon of carbons (C-C 1.39 A) with hydrogens (C-H 1.09 A).
inline TMolData Benzene() {
    TMolData m;
    for (int k = 0; k < 6; ++k) {
        double a = k * 3.14159265358979 / 3;
        m.AddAtom(atC, TVect{1.39 * std::cos(a), 1.39 * std::sin(a), 0});
    }
    for (int k = 0; k < 6; ++k) {
        double a = k * 3.14159265358979 / 3;
        m.AddAtom(atH, TVect{2.48 * std::cos(a), 2.48 * std::sin(a), 0});
    }
    return m;
}

constexpr const char* kAcetylene = R"(
C 0 0 0.6015
C 0 0 -0.6015
H 0 0 1.6635
H 0 0 -1.6635
)";

// Eclipsed ferrocene: Fe at the origin, two Cp rings 1.66 A above and below (Fe-C 2.05 A).
inline TMolData Ferrocene() {
    TMolData m;
    m.AddAtom(26, TVect{0, 0, 0});
    for (int side : {-1, 1})
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * 3.14159265358979 / 5;
            m.AddAtom(atC, TVect{1.208 * std::cos(a), 1.208 * std::sin(a), side * 1.66});
        }
    for (int side : {-1, 1})
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * 3.14159265358979 / 5;
            m.AddAtom(atH, TVect{2.288 * std::cos(a), 2.288 * std::sin(a), side * 1.70});
        }
    return m;
}

} // namespace moltest
