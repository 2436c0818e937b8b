/*
 * Writes molecular orbitals as starting-guess input for GAMESS or Gaussian. OrbitalTextRefusal
 * tells beforehand whether a list can be written, and DefaultOrbitalTextOptions proposes the
 * settings. GetMosText then makes a working copy, converted to Cartesian functions where needed
 * and with its AOs in the target program's order, and prints coordinates, basis and coefficients
 * from it. The source list is never altered. The helpers in orbitaltext place numbers in fixed
 * columns, which the layouts rely on.
 */
#include "orbitals/orbital_input_text.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "foundation/text_numbers.h"
#include "molecule/gross_formula.h"
#include "molecule/chem_data.h"
#include "orbitals/ao_components.h"
#include "orbitals/orbital_list.h"

namespace orbitaltext {

std::string SciCoef(double v, int digits) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*E", digits, v);
    std::string s = b;
    const size_t e = s.find('E');
    // Two characters, E and the sign, are subtracted to count the exponent's digits. With three of
    // them the E is dropped, as Fortran does: 1.00000000E-100 becomes 1.00000000-100, the same
    // width as 1.00000000E-99.
    if (e != std::string::npos && s.size() - e - 2 >= 3) s.erase(e, 1);
    return s;
}

// Pads the line so that the decimal point of text falls in the given 1-based column. For "6.0" and
// column 17, lead is 2, the line is filled to 15 characters and the point becomes the 17th. Text
// without a point ends in that column instead.
void PutAtColumn(std::string& line, const std::string& text, int pointcolumn) {
    const size_t dot = text.find('.');
    const size_t lead = dot == std::string::npos ? text.size() : dot + 1;
    // The comparison avoids an unsigned wraparound when the part before the point is wider than
    // the column allows.
    const size_t want = pointcolumn >= static_cast<int>(lead) ? static_cast<size_t>(pointcolumn) - lead : 0;
    if (line.size() < want) line.append(want - line.size(), ' ');
    else if (!line.empty()) line += ' ';  // no room: one blank keeps the numbers apart
    line += text;
}

std::string Fixed(double v, int digits) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

std::string Formula(const TOrbitalsMatrixList& list) {
    // Counts elements 0 to 105; an atom with a number outside that range is missing from the
    // formula.
    std::vector<int> counts(106, 0);
    for (int i = 0; i < list.FAtoms.Count(); ++i)
        if (list.FAtoms[i] >= 0 && list.FAtoms[i] < 106) ++counts[size_t(list.FAtoms[i])];
    return GetHillFormula(counts);
}

// A count edit: its integer within 0 .. the set's MOs (never past the set).
int Count(const std::string& text, int mos) {
    // Text that isn't an integer means no orbitals, as does a negative number.
    int n = 0;
    if (!TryStrToInt(text, n)) return 0;
    return std::clamp(n, 0, mos);
}

// The copy written from: Cartesian when asked, AOs in the program's order.
std::unique_ptr<TOrbitalsMatrixList> WorkingCopy(const TOrbitalsMatrixList& list, ttextmoformat format, bool convert) {
    // Conversion and reordering change the matrices, so they are done on a separate list, which
    // the caller owns.
    auto c = std::make_unique<TOrbitalsMatrixList>(list.FParentGeometry);
    c->Assign(list, convert);
    if (format == tmGAMESS) c->ArrangeAOsInGAMESSOrder();
    else c->ArrangeAOsInGaussOrder();
    return c;
}

bool Converts(const TOrbitalsMatrixList& list, ttextmoformat format, const TOrbitalTextOptions& o) {
    bool d, f, g, h;
    const bool spherical = list.HasInternalFuncs(d, f, g, h);
    // The GAMESS text always uses Cartesian functions, whatever the option says; for Gaussian the
    // user's choice decides.
    return spherical && (format == tmGAMESS || o.converttocart);
}

} // namespace orbitaltext

std::string OrbitalTextRefusal(const TOrbitalsMatrixList* list) {
    // The tests run from general to specific, because the last one needs a first matrix to look
    // at. An empty result means that the list can be written.
    if (!list || !list->OrbExisting()) return "No orbitals found.";
    if (list->GetNormalMatrixesCount() == 0) return "These orbitals can't be converted into input format";
    const TOrbitalsMatrix& m = *list->GetMatrix(0);
    // orbnum is 0-based, so a first record above 0 shows that the lowest orbitals were not in the
    // file.
    if (!m.FMolOrbitalsData.empty() && m.MO(0).orbnum > 0) return "All orbitals must be present in the file";
    return {};
}

std::string SphericalFunctionsCaption(const TOrbitalsMatrixList& list, bool& hasspherical) {
    bool d = false, f = false, g = false, h = false;
    hasspherical = list.HasInternalFuncs(d, f, g, h);
    if (!hasspherical) return "The MOs contain only Cartesian functions ()";
    std::string parts;
    for (const auto& [on, name] : {std::pair{d, "5d"}, {f, "7f"}, {g, "9g"}, {h, "11h"}})
        if (on) parts += (parts.empty() ? "" : ", ") + std::string(name);
    return "The MOs contain spherical functions (" + parts + ")";
}

TOrbitalTextOptions DefaultOrbitalTextOptions(const TOrbitalsMatrixList& list, ttextmoformat format) {
    TOrbitalTextOptions o;
    bool spherical = false;
    SphericalFunctionsCaption(list, spherical);
    o.converttocart = spherical && format == tmGAMESS;
    o.alphacount = list.FCount > 0 ? std::to_string(list.GetMatrix(0)->GetOccupiedCount()) : "0";
    // A beta count is proposed only when there are exactly two canonical sets; otherwise it is
    // "0".
    o.betacount = list.GetNormalMatrixesCount() == 2 ? std::to_string(list.GetMatrix(1)->GetOccupiedCount()) : "0";
    return o;
}

std::vector<std::string> GetGAMESSCoordsAndBasisStrings(const TOrbitalsMatrixList& list, bool printbasis) {
    using orbitaltext::Fixed;
    using orbitaltext::PutAtColumn;
    std::vector<std::string> r;
    const TBasisData* b = list.FBasisData;
    for (int a = 0; a < list.FAtoms.Count() && a < list.FCenters.Count(); ++a) {
        const int el = list.FAtoms[a];
        // An element number outside the name table is written as "X".
        std::string name = el >= 0 && el < static_cast<int>(GamessAtomsNames.size()) ? std::string(GamessAtomsNames[size_t(el)]) : "X";
        // The name takes 11 characters, and the columns below are counted from its end: the point
        // of the nuclear charge falls in column 11 + 17 = 28 of the finished line.
        if (name.size() < 11) name.append(11 - name.size(), ' ');
        std::string field;
        PutAtColumn(field, Fixed(el, 1), 17);
        PutAtColumn(field, Fixed(list.FCenters[a].x, 6), 25);
        PutAtColumn(field, Fixed(list.FCenters[a].y, 6), 39);
        PutAtColumn(field, Fixed(list.FCenters[a].z, 6), 53);
        r.push_back(name + field);
        // With coordinates only, the blank line that closes an atom's shells is skipped too.
        if (!printbasis || !b) continue;
        for (int s = 0; s < b->FuncsCount(); ++s) {
            const TBasisShell& sh = b->Func(s);
            if (sh.AtomNum != a) continue;
            if (s > 0 && b->Func(s - 1).IsSpBeg && b->Func(s - 1).AtomNum == a) continue;  // the P half of an L shell
            // An S shell marked IsSpBeg is printed with the P shell after it as one L shell,
            // sharing exponents. The bound guards against a mark on the last shell; such a shell
            // is printed alone.
            const bool l = sh.IsSpBeg && s + 1 < b->FuncsCount();
            const TBasisShell* p = l ? &b->Func(s + 1) : nullptr;
            // The clamp keeps an unexpected shell type within the letter table.
            r.push_back(" " + std::string(1, l ? 'L' : OrbNames[std::clamp(sh.PrimType, 0, 5)]) + "   " +
                        std::to_string(sh.primscount));
            for (int k = 0; k < sh.primscount && k < static_cast<int>(sh.prims.size()); ++k) {
                char num[12];
                std::snprintf(num, sizeof num, "%3d", k + 1);
                std::string line = num;
                PutAtColumn(line, Fixed(sh.prims[size_t(k)].exponent, 12), 14);
                // Prints origcoef, not the coef that TOrbitalsMatrix::GetValue1 sums. In an L
                // shell the S coefficient comes first and the P coefficient follows in a third
                // column.
                PutAtColumn(line, Fixed(sh.prims[size_t(k)].origcoef, 12), 34);
                if (p && k < static_cast<int>(p->prims.size())) PutAtColumn(line, Fixed(p->prims[size_t(k)].origcoef, 12), 54);
                r.push_back(line);
            }
        }
        r.emplace_back();
    }
    return r;
}

// Writes one block per atom, headed by its 1-based number and closed by " ****", even when the
// atom has no shells. Combined shells are handled as in the GAMESS text but named SP.
std::vector<std::string> GetGaussBasisStrings(const TOrbitalsMatrixList& list, bool printbasis) {
    using orbitaltext::Fixed;
    using orbitaltext::PutAtColumn;
    std::vector<std::string> r;
    const TBasisData* b = list.FBasisData;
    if (!printbasis || !b) return r;
    for (int a = 0; a < list.FAtoms.Count(); ++a) {
        r.push_back(std::to_string(a + 1));
        for (int s = 0; s < b->FuncsCount(); ++s) {
            const TBasisShell& sh = b->Func(s);
            if (sh.AtomNum != a) continue;
            // Skips the P half of a combined shell, already printed with its S half.
            if (s > 0 && b->Func(s - 1).IsSpBeg && b->Func(s - 1).AtomNum == a) continue;
            const bool sp = sh.IsSpBeg && s + 1 < b->FuncsCount();
            const TBasisShell* p = sp ? &b->Func(s + 1) : nullptr;
            std::string line = " " + (sp ? std::string("SP") : std::string(1, OrbNames[std::clamp(sh.PrimType, 0, 5)]));
            if (line.size() < 3) line.append(3 - line.size(), ' ');
            line += "  " + std::to_string(sh.primscount);
            if (line.size() < 7) line.append(7 - line.size(), ' ');
            // The 1.0 is the scale factor on the shell's heading line, so the exponents are used
            // as printed.
            r.push_back(line + " 1.0");
            for (int k = 0; k < sh.primscount && k < static_cast<int>(sh.prims.size()); ++k) {
                std::string pl;
                PutAtColumn(pl, Fixed(sh.prims[size_t(k)].exponent, 12), 8);
                PutAtColumn(pl, Fixed(sh.prims[size_t(k)].origcoef, 12), 29);
                if (p && k < static_cast<int>(p->prims.size())) PutAtColumn(pl, Fixed(p->prims[size_t(k)].origcoef, 12), 49);
                r.push_back(pl);
            }
        }
        r.emplace_back(" ****");
    }
    return r;
}

std::vector<std::string> GetMosText(const TOrbitalsMatrixList& list, ttextmoformat format, const TOrbitalTextOptions& o) {
    using namespace orbitaltext;
    const bool convert = Converts(list, format, o);
    const auto copy = WorkingCopy(list, format, convert);
    // Limits the output to the canonical sets; any others are not written.
    const int n = std::min(copy->GetNormalMatrixesCount(), copy->FCount);
    int counts[2] = {0, 0};
    // Limited by the copy's own orbital count, so the loops below can't run past the matrix.
    for (int k = 0; k < n && k < 2; ++k) counts[k] = Count(k == 0 ? o.alphacount : o.betacount, copy->GetMatrix(k)->FXCount);
    // A basis is written only along with the coordinates, since its blocks refer to the atoms
    // listed there.
    const bool basis = o.printcoords && o.printbasis;
    std::vector<std::string> r;
    if (format == tmGAMESS) {
        r.emplace_back(" $GUESS GUESS=MOREAD $END");
        if (o.printcoords) {
            r.emplace_back(" $DATA");
            r.push_back(" " + Formula(*copy));
            r.emplace_back("C1");
            for (auto& l : GetGAMESSCoordsAndBasisStrings(*copy, basis)) r.push_back(l);
            r.emplace_back(" $END");
        }
        if (n > 0) {
            std::string c = "---  " + std::to_string(counts[0]);
            if (n == 2) c += " alpha, " + std::to_string(counts[1]) + " beta";
            bool occ = true;
            // The word "occupied" appears only if the count of every printed set equals its number
            // of occupied orbitals.
            for (int k = 0; k < n; ++k) occ = occ && counts[k] == copy->GetMatrix(k)->GetOccupiedCount();
            if (occ) c += " occupied";
            c += " orbitals are printed (" + std::to_string(copy->GetMatrix(0)->FYCount) + " AO coefficients in each orbital)  ---";
            r.push_back(c);
        }
        r.emplace_back(" $VEC");
        for (int k = 0; k < n; ++k) {
            const TOrbitalsMatrix& m = *copy->GetMatrix(k);
            for (int mo = 0; mo < counts[k]; ++mo)
                for (int row = 0; row * 5 < m.FYCount; ++row) {
                    char head[16];
                    // The orbital number has two digits and wraps, so orbital 100 is written as 0
                    // and 101 as 1. Rows count from 1 within each orbital: 12 coefficients take
                    // rows 1 to 3 with 5, 5 and 2 values. Numbering starts again at 1 for the
                    // second set.
                    std::snprintf(head, sizeof head, "%2d%3d", (mo + 1) % 100, row + 1);
                    std::string line = head;
                    for (int i = row * 5; i < std::min(m.FYCount, row * 5 + 5); ++i) {
                        const std::string t = SciCoef(m.Coef(i, mo), 8);
                        // A coefficient has at most 15 characters, sign included, because SciCoef
                        // drops the E for long exponents. This keeps the subtraction from wrapping
                        // and a full row at 5 + 5 * 15 = 80 characters.
                        line.append(15 - t.size(), ' ');
                        line += t;
                    }
                    r.push_back(line);
                }
        }
        r.emplace_back(" $END");
        return r;
    }
    // Gaussian.
    std::string route = " #P";
    if (basis) route += " ?/GEN";
    route += " GUESS=(CARDS)";
    bool d5 = false, f7 = false, g9 = false, h11 = false;
    // Asked of the original list, because the working copy may already have lost its spherical
    // functions.
    const bool spherical = list.HasInternalFuncs(d5, f7, g9, h11);
    const int maxtype = copy->MaxFuncType();
    // The keywords must match the functions printed, or the number of coefficients per orbital
    // would not fit the basis. After conversion that means 6d and 10f, whatever the source had.
    if (!spherical || convert) {
        if (maxtype == 2) route += " 6d";
        else if (maxtype == 3 || maxtype == 4) route += " 6d, 10f";
    } else {
        // Without conversion d and f are decided separately: Cartesian d with spherical f gives "
        // 6d, 7f".
        const std::string dk = d5 ? " 5d" : " 6d";
        if (maxtype == 2) route += dk;
        else if (maxtype == 3 || maxtype == 4) route += dk + (f7 ? ", 7f" : ", 10f");
    }
    r.push_back(route);
    r.emplace_back();
    if (o.printcoords) {
        r.push_back(Formula(*copy));
        r.emplace_back();
        r.emplace_back("0,1?");
        for (int a = 0; a < copy->FAtoms.Count() && a < copy->FCenters.Count(); ++a) {
            std::string line = " " + std::to_string(copy->FAtoms[a]);
            PutAtColumn(line, Fixed(copy->FCenters[a].x, 9), 12);
            PutAtColumn(line, Fixed(copy->FCenters[a].y, 9), 29);
            PutAtColumn(line, Fixed(copy->FCenters[a].z, 9), 46);
            // Cuts the leading blank after the columns are set, which moves the whole line one
            // column left.
            const size_t b0 = line.find_first_not_of(' ');
            r.push_back(b0 == std::string::npos ? std::string() : line.substr(b0));
        }
        r.emplace_back();
        if (basis) {
            for (auto& l : GetGaussBasisStrings(*copy, true)) r.push_back(l);
            r.emplace_back();
        }
    }
    if (n > 0) {
        // This Fortran format describes the rows below: four fields of 20 characters each.
        r.emplace_back("(4E20.8)");
        for (int k = 0; k < n; ++k) {
            const TOrbitalsMatrix& m = *copy->GetMatrix(k);
            for (int mo = 0; mo < counts[k]; ++mo) {
                r.push_back(std::to_string(mo + 1));
                for (int row = 0; row * 4 < m.FYCount; ++row) {
                    std::string line;
                    for (int i = row * 4; i < std::min(m.FYCount, row * 4 + 4); ++i) {
                        const std::string t = SciCoef(m.Coef(i, mo), 10);
                        // The values carry ten decimals and are right-aligned in their 20
                        // characters; the min keeps the subtraction from wrapping.
                        line.append(20 - std::min<size_t>(20, t.size()), ' ');
                        line += t;
                    }
                    r.push_back(line);
                }
            }
            // A blank line closes each set, which separates the alpha orbitals from the beta ones,
            // whose numbers start again at 1.
            r.emplace_back();
        }
    }
    return r;
}
