// The [MO] section of a Molden file.
#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "orbitals/orbital_list.h"
#include "results/gamess_columns.h"
#include "results/parser_list.h"
#include "results/step_geometry.h"

namespace moldenorbs {

// Reads the MO section of a Molden file into the matrices of the list. ReadMoldenMOs first parses
// every MO into a TMoldenMO, and ReadMolden then decides from the whole set whether it is one set,
// an alpha and a beta set or a mix of spins, and whether coefficients are complete or sparse. Only
// then are the matrices sized and filled. AssignMoldenBasisData comes afterwards, once the basis
// is known, and is where the MOs get their names.
struct TMoldenMO {
    bool HasEnergy = false;
    double Energy = 0;
    bool HasSpin = false;
    bool Beta = false;
    bool HasOcc = false;
    double Occ = 0;
    std::vector<double> Coefs;
    std::vector<int> Index;  // the AO number each coefficient line gives
};

// A coefficient line: exactly an integer and a number.
bool CoefLine(std::string_view line, int& index, double& value) {
    const std::vector<std::string_view> w = SeekStringViews(line, 4);
    return w.size() == 2 && TryStrToInt(w[0], index) && TryStrToFloatFree(w[1], value);
}

// True when some MO leaves out AO numbers (a producer that writes only the
// non-zero coefficients): its coefficients then go to the AOs they name.
bool SparseMOs(const std::vector<TMoldenMO>& mos) {
    // AO numbers 1, 2, 3 match their positions and are complete; with 1, 3 the second entry should
    // be 2, so the file counts as sparse. One such MO is enough to switch all of them to placement
    // by number.
    for (const TMoldenMO& mo : mos)
        for (size_t i = 0; i < mo.Index.size(); ++i)
            if (mo.Index[i] != int(i) + 1) return true;
    return false;
}

// Column (1-based) where the line's first word starts, 0 for a blank line.
int FirstWordColumn(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (!IsBlankChar(line[i])) return int(i) + 1;
    return 0;
}

// Collects the MOs between the section heading at begline and the next line with a "[". The header
// keys may come in different orders, so whatever word opens the first line, at its column, is
// taken as the mark where each MO begins.
std::vector<TMoldenMO> ReadMoldenMOs(const TParserList& list, int begline, int lastline, TStepGeometry* step) {
    std::vector<TMoldenMO> mos;
    const int first = begline + 1;
    const std::string_view fl = list.LineView(first);
    const int col = FirstWordColumn(fl);
    if (col == 0) return mos;
    const std::string word = FirstString(fl);
    std::vector<int> starts;
    for (int l = first; l <= lastline; ++l) {
        const std::string_view s = list.LineView(l);
        if (s.find('[') != std::string_view::npos) break;
        if (LineHoldsAt(s, word, col)) starts.push_back(l);
    }
    for (size_t k = 0; k < starts.size(); ++k) {
        TMoldenMO mo;
        const int st = starts[k];
        int coefbeg = st;
        // The header is read until a line starts with an integer, which is the first coefficient,
        // and for at most 11 lines. Lines are lowered first so that the case of the keys does not
        // matter.
        for (int l = st; l <= st + 10 && l <= lastline; ++l) {
            const std::string s = gamtext::Lower(list.LineView(l));
            int n = 0;
            if (TryStrToInt(FirstString(s), n)) {
                coefbeg = l;
                break;
            }
            // Tested before the other keys so that nothing in a symmetry label is taken for an
            // energy, spin or occupation.
            if (s.find("sym=") != std::string::npos) continue;
            if (s.find("ene=") != std::string::npos) {
                mo.Energy = FreeStrToFloat(LastString(s));
                mo.HasEnergy = true;
            } else if (s.find("spin=") != std::string::npos) {
                mo.HasSpin = true;
                mo.Beta = s.find("beta") != std::string::npos;
            } else if (s.find("occup=") != std::string::npos) {
                std::string t = s;
                // With no blank after the sign, "occup=2.0" would be one word; as "occup 2.0" its
                // last word is the number.
                for (char& c : t)
                    if (c == '=') c = ' ';
                mo.Occ = FreeStrToFloat(LastString(t));
                mo.HasOcc = true;
            }
        }
        int l = coefbeg;
        double v = 0;
        int index = 0;
        for (; l <= lastline && CoefLine(list.LineView(l), index, v); ++l) {
            mo.Coefs.push_back(v);
            mo.Index.push_back(index);
        }
        // After the loop l is the first line past the coefficients, so l - 1 ends the MO. The
        // maximum keeps the range valid when there were no coefficients.
        if (step) step->AddSourceLineStrip(list, st, std::max(st, l - 1));
        mos.push_back(std::move(mo));
    }
    return mos;
}

void NameMoldenMOs(TOrbitalsMatrix& m, int setcount) {
    for (int i = 0; i < m.FXCount; ++i) {
        TMolOrbitalRec& r = m.MO(i);
        std::string prefix = "Molecular orbital ";
        // With two sets the spin belongs to the matrix; in a single mixed set it is stored per MO,
        // so each name is chosen from its own record.
        if (setcount == 2)
            prefix = m.FIsBeta ? "Beta molecular orbital " : "Alpha molecular orbital ";
        else if (r.HasMixedSpinData)
            prefix = r.MixedSpinDataBeta ? "Beta molecular orbital " : "Alpha molecular orbital ";
        std::string brief = prefix;
        brief[0] = LowerAsciiChar(brief[0]);
        const std::string n = UniformNumberString(i + 1, m.FXCount);
        const std::string tail = std::string(r.occupied ? " (Occ." : " (Unocc.") + ", E=" + Format("%.4f", {r.Energy}) + ")";
        r.name = prefix + n + tail;
        r.briefname = brief + n + tail;
    }
}

} // namespace moldenorbs

// Replaces the sets in the list by those of the file. A number that cannot be parsed empties the
// list and marks the job, while a lack of memory is passed on, as it says nothing about the file.
void TOrbitalsMatrixList::ReadMolden(const TParserList& list, int begline, int lastline) {
    using namespace moldenorbs;
    if (lastline >= list.Count()) lastline = list.Count() - 1;
    std::vector<TMoldenMO> mos;
    try {
        mos = ReadMoldenMOs(list, begline, lastline, FParentGeometry);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // An energy or occupation that is not a number: no orbitals, the job marked.
        SetCount(0);
        UpdateExisting();
        MarkJobReadError();
        return;
    }
    SetCount(0);
    if (mos.empty()) {
        UpdateExisting();
        return;
    }
    bool anybeta = false, mixed = false;
    size_t firstbeta = mos.size();
    // A non-beta MO after a beta one means the spins are interleaved. The order a, a, b, b gives
    // two sets with firstbeta 2; a, b, a, b gives one set whose MOs carry their own spin.
    for (size_t k = 0; k < mos.size(); ++k) {
        if (mos[k].Beta) {
            anybeta = true;
            firstbeta = std::min(firstbeta, k);
        } else if (anybeta) {
            mixed = true;
        }
    }
    const bool two = anybeta && !mixed;
    SetCount(two ? 2 : 1);
    const bool sparse = SparseMOs(mos);
    int aocount = static_cast<int>(mos[0].Coefs.size());
    if (sparse) {
        aocount = 0;
        size_t lines = 0;
        for (const TMoldenMO& mo : mos) {
            for (int i : mo.Index) aocount = std::max(aocount, i);
            lines += mo.Index.size();
        }
        // AO numbers beyond every coefficient line written are not a table.
        if (size_t(aocount) > lines) {
            SetCount(0);
            UpdateExisting();
            MarkJobReadError();
            return;
        }
    }
    for (const TMoldenMO& mo : mos) {
        // Uneven lengths, or AO numbers that are below 1 or not rising, mark the job but do not
        // stop the read. The bounds in the copy below therefore have to hold for such data.
        if (!sparse && static_cast<int>(mo.Coefs.size()) != aocount) MarkJobReadError();
        if (sparse)
            for (size_t i = 0; i < mo.Index.size(); ++i)
                if (mo.Index[i] < 1 || (i > 0 && mo.Index[i] <= mo.Index[i - 1])) MarkJobReadError();
    }
    for (int s = 0; s < FCount; ++s) {
        // The alpha set takes the MOs before firstbeta and the beta set the rest; a single set
        // takes them all.
        const size_t beg = two && s == 1 ? firstbeta : 0;
        const size_t end = two && s == 0 ? firstbeta : mos.size();
        TOrbitalsMatrix& m = *GetMatrix(s);
        m.SetCount(static_cast<int>(end - beg), aocount);
        for (size_t k = beg; k < end; ++k) {
            const TMoldenMO& src = mos[k];
            TMolOrbitalRec& r = m.MO(int(k - beg));
            // The number is the position in the file, so it runs on through the beta set: with 7
            // alpha MOs the first beta one has orbnum 7.
            r.orbnum = int(k);
            r.HasEnergy = src.HasEnergy;
            r.Energy = src.Energy;
            r.HasOccupiedVal = src.HasOcc;
            r.OccupiedVal = src.Occ;
            // Occupations may be fractional, and one of 0.5 counts as unoccupied. Without an
            // occupation line the record keeps its default.
            if (src.HasOcc) r.occupied = src.Occ > 0.9;
            if (mixed) {
                r.HasMixedSpinData = true;
                r.MixedSpinDataBeta = src.Beta;
            }
            if (sparse) {
                for (size_t i = 0; i < src.Coefs.size(); ++i)
                    if (src.Index[i] >= 1 && src.Index[i] <= aocount) m.Coef(src.Index[i] - 1, int(k - beg)) = src.Coefs[i];
            } else {
                const size_t n = std::min(src.Coefs.size(), size_t(aocount));
                for (size_t i = 0; i < n; ++i) m.Coef(int(i), int(k - beg)) = src.Coefs[i];
            }
        }
        m.FSecName = s == 0 ? "ALPHA SET" : "BETA SET";
        m.FIsBeta = s == 1;
        m.FIsNormal = true;
        m.MatExisting = true;
        m.FOutputType = ootElse;
    }
    UpdateExisting();
    FName = "\"Molecular Orbital Coefficients\"";
}

// Completes the matrices after ReadMolden, which leaves the MOs unnamed. Atom numbers are derived
// from the basis data, so the basis must be assigned first; naming waits until UpdateExisting has
// settled whether there are orbitals at all.
void TOrbitalsMatrixList::AssignMoldenBasisData() {
    for (int i = 0; i < FCount; ++i) {
        TOrbitalsMatrix& m = *GetMatrix(i);
        // The matrix brings Molden's Cartesian f order into the program's once.
        m.AssignMoldenBasisData();
        m.AssignAtomNumsFromBasisData();
    }
    UpdateExisting();
    if (!FOrbExisting) return;
    for (int i = 0; i < FCount; ++i) moldenorbs::NameMoldenMOs(*GetMatrix(i), FCount);
}
