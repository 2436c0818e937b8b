#include "readers/shelx_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/chem_data.h"
#include "molecule/crystal_sites.h"
#include "readers/symmetry_operations.h"
#include "results/damaged_lines.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/file_kind_head.h"

namespace shelxread {

struct TShelxAtom {
    int attype = 0;
    TVect coord{};
};

// The instructions of a SHELX file; a line beginning with one of them holds no atom.
bool IsShelxInstruction(std::string_view word) {
    static constexpr std::string_view names[] = {
        "TITL", "CELL", "ZERR", "LATT", "SYMM", "SFAC", "UNIT", "DISP", "LAUE", "REM",  "MORE", "TIME", "END",
        "HKLF", "OMIT", "SHEL", "BASF", "TWIN", "EXTI", "SWAT", "HOPE", "MERG", "SPEC", "RESI", "MOVE", "ANIS",
        "AFIX", "HFIX", "FRAG", "FEND", "EXYZ", "EADP", "EQIV", "CONN", "PART", "BIND", "FREE", "DFIX", "DANG",
        "BUMP", "SAME", "SADI", "CHIV", "FLAT", "DELU", "SIMU", "DEFS", "ISOR", "NCSY", "SUMP", "L.S.", "CGLS",
        "BLOC", "DAMP", "STIR", "WGHT", "FVAR", "BOND", "CONF", "MPLA", "RTAB", "HTAB", "LIST", "ACTA", "SIZE",
        "TEMP", "WPDB", "FMAP", "GRID", "PLAN", "MOLE", "ABIN", "ANSC", "ANSR", "NOTR", "NEUT", "TWST", "PRIG",
        "XNPD", "RIGU", "BEDE", "LONE", "FLAP", "WIGL", "DISP", "STAG", "INIT", "ANIS"};
    std::string up;
    for (char c : word) up += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    for (std::string_view n : names)
        if (up == n) return true;
    return false;
}

// An atom of the atom section: a name that is no instruction, an element index of the
// SFAC list and at least five "." (coordinates, occupancy, displacement).
bool IsAtomSectionLine(std::string_view line, int sfaccount) {
    if (line.empty() || IsBlankChar(line[0])) return false;
    if (CharsCountInString(line, '.') < 5) return false;
    const auto w = SeekStringViews(line);
    if (w.size() < 5 || IsShelxInstruction(w[0])) return false;
    int idx = 0;
    return TryStrToIntStd(w[1], idx) && idx >= 1 && idx <= sfaccount;
}

// An atom of its line; false when the line has too few words or a coordinate does not convert.
bool TryAtomOfLine(std::string_view line, const std::vector<int>& sfac, bool peak, TShelxAtom& a) {
    const auto w = SeekStrings(line);
    if (w.size() < 5) return false;
    if (!peak) {
        int idx = 0;
        if (TryStrToIntStd(w[1], idx) && idx >= 1 && static_cast<size_t>(idx) <= sfac.size())
            a.attype = sfac[static_cast<size_t>(idx - 1)];
    }
    return TryFloatWords(w[2], w[3], w[4], a.coord.x, a.coord.y, a.coord.z);
}

// The atom of a line joins the list, or the line is noted as damaged.
void AddAtomOfLine(TJobData& job, const TParserList& list, int l, const std::vector<int>& sfac, bool peak,
                   std::vector<TShelxAtom>& atoms) {
    TShelxAtom a;
    if (!TryAtomOfLine(list.LineView(l), sfac, peak, a)) {
        NoteDamagedLine(job, list, l);
        return;
    }
    atoms.push_back(a);
    job.fMainGeometry->AddSourceLine(l, list);
}

// The operations that the lattice type adds: the inversion of every operation for a
// positive type, then the centring translations of |type|.
void ApplyLatt(std::vector<TSymOpRec>& ops, int latt) {
    if (latt > 0) {
        const size_t n = ops.size();
        for (size_t i = 0; i < n; ++i) {
            TSymOpRec inv = ops[i];
            inv.multx = TVect{-inv.multx.x, -inv.multx.y, -inv.multx.z};
            inv.multy = TVect{-inv.multy.x, -inv.multy.y, -inv.multy.z};
            inv.multz = TVect{-inv.multz.x, -inv.multz.y, -inv.multz.z};
            inv.addx = -inv.addx, inv.addy = -inv.addy, inv.addz = -inv.addz;
            ops.push_back(inv);
        }
    }
    std::vector<TVect> centring;
    switch (std::abs(latt)) {
    case 2: centring = {{0.5, 0.5, 0.5}}; break;
    case 3: centring = {{2.0 / 3, 1.0 / 3, 1.0 / 3}, {1.0 / 3, 2.0 / 3, 2.0 / 3}}; break;
    case 4: centring = {{0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}}; break;
    case 5: centring = {{0, 0.5, 0.5}}; break;
    case 6: centring = {{0.5, 0, 0.5}}; break;
    case 7: centring = {{0.5, 0.5, 0}}; break;
    default: break;
    }
    const size_t n = ops.size();
    for (const TVect& t : centring)
        for (size_t i = 0; i < n; ++i) {
            TSymOpRec op = ops[i];
            op.addx += t.x, op.addy += t.y, op.addz += t.z;
            ops.push_back(op);
        }
}

// An operation given again adds only images that coincide with its later copy's, which the
// folding drops: the earlier copies go (the identity, first, stays), and the atoms are the same.
void DropRepeatedOps(std::vector<TSymOpRec>& ops) {
    // Compared bit for bit: equal bits give equal images.
    auto bits = [](const TSymOpRec& op) {
        const double v[12] = {op.multx.x, op.multx.y, op.multx.z, op.multy.x, op.multy.y, op.multy.z,
                              op.multz.x, op.multz.y, op.multz.z, op.addx,    op.addy,    op.addz};
        std::array<std::uint64_t, 12> b{};
        std::memcpy(b.data(), v, sizeof v);
        return b;
    };
    std::set<std::array<std::uint64_t, 12>> seen;
    std::vector<bool> keep(ops.size(), true);
    for (size_t o = ops.size(); o-- > 1;) keep[o] = seen.insert(bits(ops[o])).second;
    size_t n = 0;
    for (size_t o = 0; o < ops.size(); ++o)
        if (keep[o]) ops[n++] = ops[o];
    ops.resize(n);
}

// Images of the unique atoms by every operation after the first (the identity), all folded
// into the cell; of coinciding sites the later atom is kept.
void ExpandAndFold(std::vector<TShelxAtom>& atoms, const std::vector<TSymOpRec>& ops, std::vector<bool>& keep) {
    const size_t nunique = atoms.size();
    for (size_t o = 1; o < ops.size(); ++o)
        for (size_t i = 0; i < nunique; ++i) {
            const TSymOpRec& s = ops[o];
            const TVect p = atoms[i].coord;
            atoms.push_back({atoms[i].attype, TVect{ScalMult(s.multx, p) + s.addx, ScalMult(s.multy, p) + s.addy,
                                                    ScalMult(s.multz, p) + s.addz}});
        }
    for (TShelxAtom& a : atoms) a.coord = TVect{PosFrac(a.coord.x), PosFrac(a.coord.y), PosFrac(a.coord.z)};
    keep.assign(atoms.size(), true);
    TCrystalSiteGrid sites(TRotMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1}, 0.0001);
    for (size_t i = atoms.size(); i-- > 0;) {
        if (sites.Find(atoms[i].coord, 0) >= 0) keep[i] = false;
        else sites.Add(atoms[i].coord, 0);
    }
}

} // namespace shelxread

void ReadFromShellxOutList(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    using namespace shelxread;
    TMainGeometry& g = *job.fMainGeometry;
    std::string title = "ShellX output";
    g.FHasCrystalData = true;
    std::vector<TSymOpRec> ops{IdentitySymOp()};
    std::vector<int> sfac;
    bool hascell = false;
    int latt = 0;
    bool haslatt = false;
    const int count = list.Count();

    for (int l = 0; l < count; ++l) {
        const std::string_view line = list.LineView(l);
        if (line.starts_with("REM")) continue;
        if (line.starts_with("TITL")) {
            // A bare TITL line keeps the title there is.
            if (line.size() > 5 && StringFilled(line.substr(5))) title = std::string(line.substr(5));
            job.AddSourceLine(list, l);
        } else if (line.starts_with("CELL")) {
            const auto w = SeekStrings(line);
            double c[6];
            if (w.size() < 8 || !TryFloatWords(w[2], w[3], w[4], c[0], c[1], c[2]) ||
                !TryFloatWords(w[5], w[6], w[7], c[3], c[4], c[5])) {
                NoteDamagedLine(job, list, l);
                job.FNothingReadReason = UnreadCellMessage(job);
                return;
            }
            const double k = std::numbers::pi / 180.0;
            g.FCrystalData->fhasabc = true;
            g.FCrystalData->fcellabc = TCrystABCParams{c[0], c[1], c[2], c[3] * k, c[4] * k, c[5] * k};
            g.FCrystalData->CellABCChanged();
            g.FCrystalData->fLatticeOrigin = TVect{0, 0, 0};
            hascell = true;
            g.AddSourceLine(l, list);
        } else if (line.starts_with("SYMM")) {
            TSymOpRec op;
            // An operation without three components would map every atom to the origin.
            if (ReadSymOpComponents(line.size() > 5 ? line.substr(5) : std::string_view(), op))
                ops.push_back(op);
            else
                job.FSignificantReadError = true;
            g.AddSourceLine(l, list);
        } else if (line.starts_with("SFAC")) {
            const auto w = SeekStrings(line.size() > 5 ? line.substr(5) : std::string_view());
            // The long form gives one element and its scattering factors, one line per
            // element, and adds it to the list; the short form lists all and replaces it.
            const bool longform = w.size() > 1 && StringCanBeDigit(w[1]) && !StringCanBeIntDigit(w[1]);
            if (!longform) sfac.clear();
            for (size_t i = 0; i < w.size() && !(longform && i > 0); ++i) sfac.push_back(GetAtomCharge(w[i]));
            g.AddSourceLine(l, list);
        } else if (line.starts_with("LATT")) {
            const auto w = SeekStrings(line);
            if (w.size() >= 2 && TryStrToIntStd(w[1], latt) && latt >= -7 && latt <= 7) haslatt = true;
        }
    }
    if (haslatt) ApplyLatt(ops, latt);
    DropRepeatedOps(ops);

    // Atoms: after FVAR up to HKLF or END, and the lines after MOLE (mode 1) and the
    // peaks after WGHT (mode 2).
    std::vector<TShelxAtom> atoms;
    int mode = 0;
    bool atomsection = false;
    const int sfaccount = static_cast<int>(sfac.size());
    for (int l = 0; l < count; ++l) {
        const std::string_view line = list.LineView(l);
        if (line.starts_with("REM")) continue;
        if (!StringFilled(line)) {
            mode = 0;
            continue;
        }
        if (line.starts_with("FVAR")) atomsection = true;
        else if (line.starts_with("HKLF") || line.starts_with("END")) atomsection = false;
        if (mode == 0) {
            if (line.starts_with("MOLE")) {
                mode = 1;
                g.AddSourceLine(l, list);
                continue;
            }
            if (line.starts_with("WGHT")) {
                mode = 2;
                g.AddSourceLine(l, list);
                continue;
            }
        } else if (mode == 2) {
            if (line.starts_with("Q")) {
                AddAtomOfLine(job, list, l, sfac, true, atoms);
                continue;
            }
            mode = 0;
            continue;
        }
        if (atomsection) {
            if (IsAtomSectionLine(line, sfaccount)) AddAtomOfLine(job, list, l, sfac, false, atoms);
        } else if (mode == 1 && CharsCountInString(line, '.') >= 5) {
            AddAtomOfLine(job, list, l, sfac, false, atoms);
        }
    }

    // Expansion, folding and coinciding sites (the later atom is kept). A file asking for more
    // images than any crystal has is not expanded beyond that.
    const size_t nunique = atoms.size();
    constexpr size_t MaxExpandedAtoms = 5000000;
    if (nunique > 0 && ops.size() > MaxExpandedAtoms / nunique) {
        job.FSignificantReadError = true;
        ops.resize(std::max<size_t>(1, MaxExpandedAtoms / nunique));
    }
    std::vector<bool> keep;
    const std::vector<TShelxAtom> unique = atoms;
    ExpandAndFold(atoms, ops, keep);
    // Operations that pack the cell denser than any solid are not a crystal's: the
    // asymmetric unit stays alone and the job is marked.
    if (hascell && atoms.size() > nunique &&
        RefuseDenseExpansion(job, size_t(std::count(keep.begin(), keep.end(), true)), g.FCrystalData->fcellabc)) {
        atoms = unique;
        ExpandAndFold(atoms, {IdentitySymOp()}, keep);
    }
    TMolData mol;
    for (size_t i = 0; i < atoms.size(); ++i)
        if (keep[i]) mol.AddAtom(atoms[i].attype, atoms[i].coord);
    if (hascell) mol.RecountFractionalToCartesian(g.FCrystalData->fcellabc);

    job.fatoms.Clear();
    g.SetCount(0);
    for (int i = 0; i < mol.FAtomsCount; ++i) {
        job.fatoms.Add(job.ElementOrDummy(mol.FAtoms[static_cast<size_t>(i)].AtomType));
        g.Add(mol.FAtoms[static_cast<size_t>(i)].Pos);
    }
    job.ftype = jtsingle;
    g.WatchExisting();
    if (mol.FAtomsCount == 0) job.FNothingReadReason = "No atom lines were found in this SHELX file.";
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.FRole = TJobRole::Structure;
    job.fname = title;
    g.Name = title;
    job.AddReadErrorStringToName();
}

bool FileIsShellxOutput(const TFileHead& head) {
    // TITL and CELL among the first lines that are not REM lines (SHELXL writes the file name
    // and date in REM lines above them).
    bool titl = false, cell = false;
    int seen = 0;
    for (int i = 0; i < head.Count() && seen < 10; ++i) {
        const std::string_view line = head.Line(i);
        if (line.starts_with("REM") || line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        ++seen;
        titl = titl || line.starts_with("TITL");
        cell = cell || line.starts_with("CELL");
    }
    return titl && cell;
}

namespace {

std::optional<TJobFileType> ShelxByName(const TFileToRecognise& file) {
    if (file.Ext() != ".res" || !FileIsShellxOutput(*file.Head())) return std::nullopt;
    return jftShellxOut;
}

} // namespace

TFileKind ShelxFileKind() {
    return {.kind = jftShellxOut, .recognition = {{4300, ShelxByName}}, .jobReader = ReadFromShellxOutList};
}
