// Input texts of a finished Z-matrix: Gaussian, GAMESS (ZMT), Molpro and KCED.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "foundation/number_format.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/gamess_input.h"
#include "molecule/ged_structure.h"
#include "molecule/zmatrix.h"

namespace zmatwriters_detail {

std::string F(const char* fmt, double v) { return Format(fmt, {v}); }
std::string Left(const std::string& s, int w) { return AddSubstr("", s, w); }
std::string Right(const std::string& s, int w) { return AddSubstrRight("", s, w); }
std::string At(const std::string& line, int col, const std::string& s) { return InsertDigitToStr(line, s, col); }
std::string At(const std::string& line, int col, int n) { return At(line, col, std::to_string(n)); }

// The values tested here are in degrees. At 0 and at 180 either way a dihedral means the same with
// or without a minus, so callers use this test to leave the sign out and avoid texts such as
// "-0.000000".
bool NearZeroOr180(double v) { return std::fabs(v) < 1e-5 || std::fabs(std::fabs(v) - 180) < 1e-5; }

// A line has one reference and one parameter for each line before it, up to three: 0, 1, 2, 3, 3
// and so on. For N lines, N at least 3, the sum is 3N-6, which is the NZVAR value the GAMESS text
// declares.
int Positions(int line) { return std::min(line, 3); }

// The element of the atom of line i (0 when it is outside the molecule).
int LineElement(const TZmat& z, const TMolData& mol, int i) {
    int a = z.fItems[i].AtomNum;
    return a >= 0 && a < mol.FAtomsCount ? mol.FAtoms[a].AtomType : 0;
}

// The value text of position j of line i: the number of a fixed value, else the name, with the
// minus sign of a negative dihedral.
std::string ValueText(const TZmat& z, int i, int j) {
    const TZmatItem& it = z.fItems[i];
    int m = it.ParamNums[j];
    const TZmatParam& p = z.fParams[m];
    double v = z.GetStParamValue(m);
    std::string s = p.inzmat ? F("%.6f", v) : p.Name;
    // The sign belongs to the line and not to the parameter, so two lines can share one dihedral
    // with opposite signs. A parameter D1 of 120 degrees reads "D1" or, with lastCode set, "-D1";
    // as a fixed value it reads "-120.000000". For a second angle lastCode goes into SideFlag
    // instead.
    if (it.lastCode && p.code == pcangle2 && !NearZeroOr180(v)) s = "-" + s;
    return s;
}

// Reads the third parameter, which is in use from the fourth line on, so callers must check i >= 3
// first. A dihedral gets an empty text because ValueText has already put its sign into the line.
std::string SideFlag(const TZmat& z, int i) {
    const TZmatItem& it = z.fItems[i];
    if (z.fParams[it.ParamNums[2]].code >= pcangle2) return "";
    return it.lastCode ? "   1" : "  -1";
}

// Fixed values are skipped because their numbers already stand in the lines. The values are listed
// without the lastCode sign, since the lines carry it in front of the name; adding it here too
// would cancel it.
void VariablesList(const TZmat& z, std::vector<std::string>& out) {
    for (int m = 0; m < z.FParamsCount; ++m) {
        const TZmatParam& p = z.fParams[m];
        if (p.inzmat) continue;
        out.push_back(Left(p.Name, 12) + "  =" + std::string(8, ' ') + F("%.8f", z.GetStParamValue(m)));
    }
}

// GAMESS $ZMAT has no dummy atoms: a Z-matrix with them is written as the Cartesian $DATA of
// its real atoms, with a comment line that says so.
std::vector<std::string> GamessCartesianText(const TZmat& z, const TMolData& mol) {
    std::vector<std::string> out{"! The Z-matrix holds dummy atoms, which GAMESS $ZMAT cannot take: Cartesian coordinates.",
                                 GamessContrlLine("COORD=UNIQUE", z.FCharge, z.FMultiplicity), " $DATA",
                                 z.GetBrutto(), "C1"};
    for (int i = 0; i < z.FItemsCount; ++i) {
        const int el = LineElement(z, mol, i);
        // A nonzero element also proves that AtomNum lies inside mol.FAtoms, which the next
        // statement relies on when it takes the position. Moving this check below it would index
        // out of range for dummies that have no atom.
        if (el == 0) continue;
        const TVect& p = mol.FAtoms[z.fItems[i].AtomNum].Pos;
        std::string s = At(Left(AtomTypeName(el), 3), 8, F("%.1f", el));
        s = At(s, 20, F("%.10f", p.x));
        s = At(s, 38, F("%.10f", p.y));
        s = At(s, 56, F("%.10f", p.z));
        out.push_back(s);
    }
    out.push_back(" $END");
    return out;
}
// The number of parameters up to and including m that are not fixed (of one code when code >= 0).
int CountFree(const TZmat& z, int m, int code) {
    // Parameter m itself is counted, so a free parameter gets a number starting at 1. With free
    // parameters of codes range, angle, range, dihedral, m = 2 gives 2 for code 0 and 3 for code
    // -1. For a fixed m the result is merely the count before it, so callers sort those out first.
    int n = 0;
    for (int k = 0; k <= m; ++k)
        if (!z.fParams[k].inzmat && (code < 0 || z.fParams[k].code == code)) ++n;
    return n;
}

// The name is a letter for the code plus the parameter's number among free ones of that code, so
// the second free distance is "R2". It ignores the parameter's own Name. Padding to four
// characters keeps the PARA columns aligned.
std::string KcedParName(const TZmat& z, int m, bool padded) {
    static const char letters[3] = {'R', 'A', 'D'};
    int c = std::clamp(int(z.fParams[m].code), 0, 2);
    std::string s = letters[c] + std::to_string(CountFree(z, m, c));
    if (padded && s.size() < 4) s.resize(4, ' ');
    return s;
}

std::string UpperCase(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string LowerCase(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The columns of a PARA row after its number and name.
std::string ParaTail(std::string s, const std::string& mult, const std::string& start, const std::string& value,
                     const std::string& step, int line1, int line2) {
    s = At(s, 11, line1);
    s = At(s, 13, line2);
    s = At(s, 16, mult);
    s = At(s, 18, start);
    s = At(s, 30, value);
    s = At(s, 37, step);
    s = At(s, 48, "0.0");
    s = At(s, 58, "0.0");
    for (int col : {69, 72, 75, 78}) s = At(s, col, "0");
    return s;
}

// The distance terms of the structure the Z-matrix describes, placed from its own values; the
// molecule's positions where the lines cannot be placed.
std::vector<TGEDTerm> KcedDistanceTerms(const TZmat& z) {
    TGEDStruct ged;
    ged.AssignZmat(z);
    // The placing is tried on a copy, so a failed RecountZmatCoords cannot leave ged with partly
    // changed coordinates. The copy replaces ged on success; otherwise the terms are counted from
    // what AssignZmat set up.
    if (TGEDStruct placed = ged; placed.RecountZmatCoords()) ged = std::move(placed);
    ged.CountTermsByConstruction(1e-6);
    return ged.FTerms;
}

} // namespace zmatwriters_detail

std::vector<std::string> TZmat::GetTextZmatGauss() const {
    using namespace zmatwriters_detail;
    TMolData mol = GetMolecule();
    std::vector<std::string> out{"#P B3LYP/6-31G(D,P) OPT(Z-Matrix)", "", GetBrutto(), "",
                                 std::to_string(FCharge) + " " + std::to_string(FMultiplicity)};
    for (int i = 0; i < FItemsCount; ++i) {
        const TZmatItem& it = fItems[i];
        std::string s = Left(AtomTypeName(LineElement(*this, mol, i)), 3);
        if (it.ParamsCartesian) {
            s = At(s, 6, "0");
            for (int j = 0; j < 3; ++j) s += Right(fParams[it.ParamNums[j]].Name, 6);
        } else {
            for (int j = 0; j < Positions(i); ++j) {
                // Atoms holds line numbers counted from 0 once FinishAll has run, while the text
                // counts from 1. The max turns every negative reference into 0 in the text,
                // whatever its size.
                s += Left(" " + std::to_string(std::max(it.Atoms[j], -1) + 1), 4);
                s += Left(" " + ValueText(*this, i, j), 14);
            }
            if (i >= 3) s += SideFlag(*this, i);
        }
        out.push_back(s);
    }
    out.push_back("Variables:");
    VariablesList(*this, out);
    // Gaussian ends the geometry section with a blank line.
    out.push_back("");
    return out;
}

std::vector<std::string> TZmat::GetTextZmatGAMESSS() {
    using namespace zmatwriters_detail;
    TMolData mol = GetMolecule();
    for (int i = 0; i < FItemsCount; ++i)
        if (LineElement(*this, mol, i) == 0) return GamessCartesianText(*this, mol);
    std::vector<std::string> out{
        GamessContrlLine("NZVAR=" + std::to_string(3 * FItemsCount - 6) + " COORD=ZMT", FCharge, FMultiplicity),
        " $DATA", GetBrutto(), "C1"};
    int renamed = 0;
    for (int i = 0; i < FItemsCount; ++i) {
        const TZmatItem& it = fItems[i];
        std::string s = Left(AtomTypeName(LineElement(*this, mol, i)), 3);
        for (int j = 0; j < Positions(i); ++j) {
            s += Left(" " + std::to_string(std::max(it.Atoms[j], -1) + 1), 4);
            // Taken by reference because a long name is replaced in fParams itself, which is why
            // this method is not const. The change must come before ValueText so that this line,
            // later lines sharing the parameter and VariablesList agree on the name. It also stays
            // in force for texts written afterwards.
            TZmatParam& p = fParams[it.ParamNums[j]];
            // GAMESS reads variable names of at most 8 characters.
            if (!p.inzmat && p.Name.size() > 8) p.Name = (p.code == pcangle2 ? "Dn" : "Pn") + std::to_string(++renamed);
            s += Left(" " + ValueText(*this, i, j), 14);
        }
        if (i >= 3) s += SideFlag(*this, i);
        out.push_back(s);
    }
    out.push_back("");
    VariablesList(*this, out);
    out.push_back(" $END");
    out.push_back(" $ZMAT   IZMAT(1)=");
    for (int i = 0; i < FItemsCount; ++i) {
        const TZmatItem& it = fItems[i];
        for (int j = 0; j < Positions(i); ++j) {
            int c = std::clamp(int(fParams[it.ParamNums[j]].code), 0, 2);
            std::string s = Right(std::to_string(c + 1), 10) + "," + Right(std::to_string(i + 1), 4) + ",";
            for (int k = 0; k <= c; ++k) {
                int a = (k == 1 && c < j) ? it.Atoms[2] : it.Atoms[k];
                s += Right(std::to_string(std::max(a, -1) + 1), 4) + ",";
            }
            out.push_back(s);
        }
    }
    out.push_back(" $END");
    return out;
}

std::vector<std::string> TZmat::GetTextZmatMolpro() const {
    using namespace zmatwriters_detail;
    TMolData mol = GetMolecule();
    std::vector<std::string> out;
    // The outer loop groups the definitions by code: distances, then angles, then dihedrals. They
    // come ahead of the geometry block, whose lines refer to them by name.
    for (int code = pcrange; code <= pcangle2; ++code)
        for (int m = 0; m < FParamsCount; ++m) {
            const TZmatParam& p = fParams[m];
            if (p.inzmat || p.code != code) continue;
            out.push_back(p.Name + "=" + F("%.8f", GetStParamValue(m)) + (code == pcrange ? " ang" : " degree"));
        }
    out.push_back("geometry={");
    std::vector<std::string> labels(FItemsCount);
    std::vector<int> counts(256, 0);
    for (int i = 0; i < FItemsCount; ++i) {
        int el = LineElement(*this, mol, i);
        // Element 255 is treated like 0, so both are labelled Q and share one counter. Labels
        // number the atoms within each element: O, H, H becomes O1, H1, H2, which keeps each
        // reference unambiguous.
        if (el == 255) el = 0;
        labels[i] = (el == 0 ? std::string("Q") : AtomTypeName(el)) + std::to_string(++counts[el]);
    }
    for (int i = 0; i < FItemsCount; ++i) {
        const TZmatItem& it = fItems[i];
        std::string s = labels[i];
        for (int j = 0; j < Positions(i); ++j) {
            int r = it.Atoms[j];
            s += "," + (r >= 0 && r < FItemsCount ? LowerCase(labels[r]) : std::string("0")) + "," + ValueText(*this, i, j);
        }
        if (i >= 3 && fParams[it.ParamNums[2]].code == pcangle) s += it.lastCode ? ",1" : ",-1";
        out.push_back(s);
    }
    out.push_back("}");
    return out;
}

std::vector<std::string> TZmat::GetTextZmatKced() const {
    using namespace zmatwriters_detail;
    TMolData mol = GetMolecule();
    std::vector<std::string> out{"", "ZMAT"};
    const int valuecols[3] = {11, 32, 51};
    for (int i = 0; i < FItemsCount; ++i) {
        const TZmatItem& it = fItems[i];
        std::string s = At("", 4, i + 1);
        for (int r = 0; r < Positions(i); ++r) {
            int m = it.ParamNums[r];
            const TZmatParam& p = fParams[m];
            bool negdihedral = r == 2 && it.lastCode && p.code == pcangle2;
            double v = GetStParamValue(m);
            s = At(s, 7 + 19 * r, std::max(it.Atoms[r], -1) + 1);
            std::string vt = F("%.2f", v);
            if (negdihedral && !NearZeroOr180(v)) vt = "-" + vt;
            s = At(s, valuecols[r], vt);
            // The number refers to a row of the PARA section, which counts the free parameters in
            // the same order, so both must skip the same ones. A fixed value has no row and gets
            // 0. A negative dihedral that uses the fourth free parameter is written as -4, even
            // where its value near 0 or 180 has no minus.
            int num = p.inzmat ? 0 : CountFree(*this, m, -1);
            if (negdihedral) num = -num;
            s = At(s, 20 + 19 * r, num);
            if (r == 2) {
                // A second angle gives 1 or -1 for its side and a dihedral gives 0. Adding 5 marks
                // a line whose second parameter is a distance, so such lines end up with 4, 5 or 6
                // and the two facts can be told apart.
                int flag = p.code < pcangle2 ? (it.lastCode ? 1 : -1) : 0;
                if (fParams[it.ParamNums[1]].code == pcrange) flag += 5;
                s = At(s, 64, flag);
            }
        }
        out.push_back(s);
    }
    out.push_back("");
    out.push_back("PARA");
    int n = 0;
    for (int m = 0; m < FParamsCount; ++m) {
        const TZmatParam& p = fParams[m];
        if (p.inzmat) continue;
        std::string s = At("", 4, ++n) + " " + KcedParName(*this, m, true);
        s = ParaTail(s, p.code == pcrange ? "1" : "0", "0.0", F("%.4f", GetStParamValue(m)), "0.0", 0, 0);
        out.push_back(s);
    }
    // Distance terms: the distances of the structure this text describes, grouped where they are
    // equal by construction.
    for (const TGEDTerm& t : KcedDistanceTerms(*this)) {
        // The numbering runs on from the parameters above, because n is not reset. The term's atom
        // indices count from 0, hence the + 1 for the two line columns.
        std::string s = At("", 4, ++n) + " " + GetTermName(t.at1, t.at2, true);
        s = ParaTail(s, std::to_string(t.num), "1.0", F("%.4f", t.value), "0.1", t.n1 + 1, t.n2 + 1);
        out.push_back(s);
    }
    out.push_back("");
    out.push_back("");
    out.push_back(" Old atoms numeration:");
    out.push_back("  New number    Old number     Atom type");
    for (int i = 0; i < FItemsCount; ++i) {
        std::string s = At("", 9, i + 1);
        s = At(s, 23, fItems[i].AtomNum + 1);
        s = At(s, 38, LineElement(*this, mol, i));
        out.push_back(s);
    }
    out.push_back("");
    out.push_back("Comments to parameter names (z-matrix numeration):");
    for (int m = 0; m < FParamsCount; ++m) {
        if (fParams[m].inzmat) continue;
        // Unpadded names, but the same numbering as in the PARA rows. FVaries is used rather than
        // FOrigVaries because this text speaks of Z-matrix lines, not of the molecule's atoms.
        out.push_back(" " + KcedParName(*this, m, false) + "=" + UpperCase(VariName(FVaries[m])));
    }
    return out;
}

// Not const, because the GAMESS branch may shorten parameter names in place. An unknown format
// falls back to the Gaussian text.
std::vector<std::string> TZmat::GetText() {
    switch (FFormat) {
    case zfKced: return GetTextZmatKced();
    case zfGamess: return GetTextZmatGAMESSS();
    case zfMolpro: return GetTextZmatMolpro();
    case zfGaussian:
    default: return GetTextZmatGauss();
    }
}
