// The Z-matrix of a Molpro input echoed at the head of its output, and the structures it
// gives for the variables of an optimisation point.
#include "readers/molpro_zmatrix.h"

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "molecule/chem_data.h"
#include "readers/reader_text.h"
#include "results/parser_list.h"

namespace molprozmat {

constexpr double BohrInAngstrom = 0.529177249;
constexpr double DegreeInRadians = 3.14159265358979323846 / 180;

// "C1", "h", "x2": an element symbol or a dummy, then digits. Options such as "nosym"
// and "angstrom" are no labels.
bool LabelElement(std::string_view label, int& element) {
    size_t letters = 0;
    while (letters < label.size() && std::isalpha(static_cast<unsigned char>(label[letters]))) ++letters;
    if (letters == 0 || letters > 2) return false;
    for (size_t k = letters; k < label.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(label[k])) && label[k] != '_') return false;
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(label[0])));
    if (letters == 1 && (first == 'x' || first == 'q')) {
        element = 0;
        return true;
    }
    return TryGetAtomCharge(std::string(label.substr(0, letters)), element) && element > 0;
}

// The 0-based row a reference names: its 1-based number or its label.
int ReferenceRow(const std::string& ref, const std::vector<TMolproZmatRow>& rows) {
    int n = 0;
    if (TryStrToInt(ref, n)) return n >= 1 && n <= static_cast<int>(rows.size()) ? n - 1 : -1;
    const std::string lower = gamtext::Lower(ref);
    for (size_t r = 0; r < rows.size(); ++r)
        if (gamtext::Lower(rows[r].label) == lower) return static_cast<int>(r);
    return -1;
}

bool AddRow(const std::vector<std::string>& w, TMolproZmatrix& z) {
    TMolproZmatRow row;
    if (!LabelElement(w[0], row.element)) return false;
    const size_t n = z.rows.size();
    // Row n names min(n, 3) references, each with its value; a fourth number (a code) is not read.
    const size_t need = 1 + 2 * std::min<size_t>(n, 3);
    if (w.size() < need) return false;
    row.label = w[0];
    for (size_t k = 0; 1 + 2 * k + 1 < need; ++k) {
        row.refs[k] = ReferenceRow(w[1 + 2 * k], z.rows);
        if (row.refs[k] < 0) return false;
        row.params[k] = w[2 + 2 * k];
    }
    z.rows.push_back(row);
    return true;
}

// Entries of the block: options ("nosym", "angstrom") and rows.
bool ReadEntries(const std::vector<std::string>& entries, TMolproZmatrix& z) {
    for (const std::string& e : entries) {
        const std::vector<std::string> w = SeekStringsSeparatedBy(e, " ,\t");
        if (w.empty()) continue;
        int element = 0;
        if (!LabelElement(w[0], element)) {
            if (!z.rows.empty()) return false;
            for (const std::string& o : w) {
                const std::string lower = gamtext::Lower(o);
                if (lower.rfind("ang", 0) == 0) z.angstrom = true;
                if (lower == "bohr") z.angstrom = false;
            }
            continue;
        }
        if (!AddRow(w, z)) return false;
    }
    return !z.rows.empty();
}

// "r1=1.43", "a=120 deg", "r=2.7 bohr": the variables set on one input line.
void ReadAssignments(std::string_view line, TMolproZmatrix& z) {
    for (const std::string& piece : SplitAtAnyOf(line, ",;")) {
        const size_t eq = piece.find('=');
        if (eq == std::string::npos || piece.find('=', eq + 1) != std::string::npos) continue;
        const std::vector<std::string> name = SeekStrings(piece.substr(0, eq));
        const std::vector<std::string> value = SeekStrings(piece.substr(eq + 1));
        double v = 0;
        if (name.size() != 1 || value.empty() || value.size() > 2 || !TryStrToFloat(value[0], v)) continue;
        if (value.size() == 2) {
            const std::string unit = gamtext::Lower(value[1]);
            if (unit.rfind("ang", 0) == 0 && !z.angstrom) v /= BohrInAngstrom;
            if (unit == "bohr" && z.angstrom) v *= BohrInAngstrom;
        }
        z.inputs[gamtext::Lower(name[0])] = v;
    }
}

} // namespace molprozmat

bool FindMolproInputZmatrix(const TParserList& list, int upto, TMolproZmatrix& z) {
    using namespace molprozmat;
    z = TMolproZmatrix();
    upto = std::min(upto, list.Count() - 1);
    int start = -1;
    for (int l = 0; l <= upto; ++l) {
        const std::string lower = gamtext::Lower(CuttenStringView(list.LineView(l)));
        if (lower.rfind("geom", 0) == 0 && lower.find('{') != std::string::npos) start = l;
        if (lower.find("program *") != std::string::npos) break;
    }
    if (start < 0) return false;
    std::vector<std::string> entries;
    int close = -1;
    for (int l = start; l <= upto && close < 0; ++l) {
        std::string_view s = list.LineView(l);
        if (l == start) s.remove_prefix(s.find('{') + 1);
        const size_t brace = s.find('}');
        if (brace != std::string_view::npos) {
            s = s.substr(0, brace);
            close = l;
        }
        for (const std::string& e : SplitAtAnyOf(s, ";")) entries.push_back(e);
    }
    if (close < 0 || !ReadEntries(entries, z)) return false;
    for (int l = close + 1; l <= upto; ++l) {
        const std::string_view s = list.LineView(l);
        if (gamtext::Lower(s).find("program *") != std::string::npos) break;
        ReadAssignments(s, z);
    }
    return true;
}

bool BuildMolproZmatrix(const TMolproZmatrix& z, const std::map<std::string, double>& values,
                        std::vector<TVect>& positions, std::vector<int>& elements) {
    using namespace molprozmat;
    positions.clear();
    elements.clear();
    // A value in ångström or degrees; distances of the input follow its unit.
    auto value = [&](const std::string& p, bool distance, double& v) {
        if (TryStrToFloat(p, v)) {
            if (distance && !z.angstrom) v *= BohrInAngstrom;
            return true;
        }
        const bool minus = !p.empty() && p[0] == '-';
        const std::string name = gamtext::Lower(!p.empty() && (p[0] == '-' || p[0] == '+') ? p.substr(1) : p);
        if (const auto it = values.find(name); it != values.end()) {
            v = it->second;
        } else if (const auto in = z.inputs.find(name); in != z.inputs.end()) {
            v = in->second;
            if (distance && !z.angstrom) v *= BohrInAngstrom;
        } else {
            return false;
        }
        if (minus) v = -v;
        return true;
    };
    std::vector<TVect> all;
    for (size_t i = 0; i < z.rows.size(); ++i) {
        const TMolproZmatRow& row = z.rows[i];
        double r = 0, a = 0, d = 0;
        if (i >= 1 && !value(row.params[0], true, r)) return false;
        if (i >= 2 && !value(row.params[1], false, a)) return false;
        if (i >= 3 && !value(row.params[2], false, d)) return false;
        a *= DegreeInRadians;
        d *= DegreeInRadians;
        TVect p{};
        if (i == 1) {
            p = {0, 0, r};
        } else if (i == 2) {
            const TVect c = all[static_cast<size_t>(row.refs[0])];
            const TVect u = NormalizedVect(SubstrVects(all[static_cast<size_t>(row.refs[1])], c));
            const TVect t = std::fabs(u.x) < 0.9 ? TVect{1, 0, 0} : TVect{0, 1, 0};
            const TVect q = NormalizedVect(SubstrVects(t, MultVect(u, ScalMult(t, u))));
            p = SumVects(c, SumVects(MultVect(u, r * std::cos(a)), MultVect(q, r * std::sin(a))));
        } else if (i >= 3) {
            // Atom D bonded to C, angle D-C-B, dihedral D-C-B-A.
            const TVect c = all[static_cast<size_t>(row.refs[0])];
            const TVect b = all[static_cast<size_t>(row.refs[1])];
            const TVect an = all[static_cast<size_t>(row.refs[2])];
            const TVect bc = NormalizedVect(SubstrVects(c, b));
            TVect n = VectMult(SubstrVects(b, an), bc);
            if (n.VectRad() < 1e-10) {
                const TVect t = std::fabs(bc.x) < 0.9 ? TVect{1, 0, 0} : TVect{0, 1, 0};
                n = VectMult(t, bc);
            }
            n = NormalizedVect(n);
            const TVect m = VectMult(n, bc);
            const double x = -r * std::cos(a), y = r * std::sin(a) * std::cos(d), w = r * std::sin(a) * std::sin(d);
            p = SumVects(c, SumVects(MultVect(bc, x), SumVects(MultVect(m, y), MultVect(n, w))));
        }
        all.push_back(p);
        if (row.element > 0) {
            positions.push_back(p);
            elements.push_back(row.element);
        }
    }
    return true;
}
