#pragma once
// Shared pieces of the orbital tests: reading a real file with every reader
// registered, the analytic AO overlap (Obara-Saika, written here apart from
// the program's code) and the orthonormality of MO sets, and a small reader
// of the reference values of the independent parser.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "test_data.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "orbitals/orbital_list.h"
#include "qvdumptext.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace orbtest {

inline std::unique_ptr<TResultData> ReadFile(const std::string& relative) {
    const std::string path = qvtest::TestDataFile(relative).string();
    auto data = std::make_unique<TResultData>();
    data->ReadFromFile(path, WatchFileType(path));
    return data;
}

inline std::string DumpOf(const std::string& relative) {
    const auto data = ReadFile(relative);
    return QvDumpText(*data, qvtest::TestDataFile(relative).string());
}

inline TParserList ListOf(std::initializer_list<std::string> lines) {
    TParserList l;
    for (const std::string& s : lines) l.Add(s);
    return l;
}

inline TParserList LoadList(const std::string& path) {
    TParserList l;
    l.LoadFromFile(path);
    return l;
}

inline std::string Fmt(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// A Gaussian table of `aos` AOs (an s row, then p rows) and `mos` MOs, five
// per block, three header lines, after the given section header.
inline TParserList GaussTable(int aos, int mos, const std::string& header = "     Molecular Orbital Coefficients:",
                              TParserList l = TParserList()) {
    l.Add(header);
    for (int b = 0; b * 5 < mos; ++b) {
        std::string nums = std::string(21, ' '), syms = std::string(21, ' '), ev = "     Eigenvalues --  ";
        for (int j = b * 5; j < std::min(mos, b * 5 + 5); ++j) {
            nums += Fmt("%10.0f", j + 1);
            syms += j < 3 ? "   (A1)--O" : "   (B2)--V";
            ev += Fmt("%10.5f", -1.0 + 0.1 * j);
        }
        l.Add(nums);
        l.Add(syms);
        l.Add(ev);
        for (int i = 0; i < aos; ++i) {
            std::string row = i == 0 ? "   1 1   C  1S       " : Fmt("%4.0f", i + 1) + "        2PX      ";
            for (int j = b * 5; j < std::min(mos, b * 5 + 5); ++j) row += Fmt("%10.5f", 0.01 * (i + 1) + j);
            l.Add(row);
        }
    }
    return l;
}

// A GAMESS table of `aos` AOs (s rows) and `mos` MOs, `cols` per block,
// after the given marker lines.
inline void AddGamessTable(TParserList& l, int aos, int mos, int cols, double shift = 0) {
    for (int b = 0; b * cols < mos; ++b) {
        l.Add("");
        std::string nums(15, ' '), ev(15, ' '), syms(15, ' ');
        for (int j = b * cols; j < std::min(mos, b * cols + cols); ++j) {
            nums += Fmt("%8.0f   ", j + 1);
            ev += Fmt("%11.4f", -1.0 + 0.1 * j + shift);
            syms += "      A    ";
        }
        l.Add(nums);
        l.Add(ev);
        l.Add(syms);
        for (int i = 0; i < aos; ++i) {
            std::string row = Fmt("%5.0f", i + 1) + "  H" + Fmt("%3.0f", i + 1) + "  S";
            for (int j = b * cols; j < std::min(mos, b * cols + cols); ++j)
                row += Fmt("%11.6f", (i == j ? 1.0 : 0.0) + 0.001 * j + shift);
            l.Add(row);
        }
    }
}

inline TOrbitalsMatrixList* Orbitals(const TStepGeometry& g) {
    return dynamic_cast<TOrbitalsMatrixList*>(g.forbitals.get());
}

inline TBasisData* Basis(const TJobData& j) { return dynamic_cast<TBasisData*>(j.FBasisData.get()); }

struct TOrcaRun {
    std::unique_ptr<TResultData> data = std::make_unique<TResultData>();
    TJobData* job = nullptr;
    TStepGeometry* step = nullptr;
    TParserList list;
};

// The ORCA pieces as the ORCA job reader will call them: atoms, the basis
// listing, the orbital tables of the step, binding and the sign correction.
// With `lasttable` the last basis listing and orbital table of the file are read.
inline std::unique_ptr<TOrcaRun> RunOrca(const std::string& relative, bool lasttable = false) {
    auto r = std::make_unique<TOrcaRun>();
    r->list = LoadList(qvtest::TestDataFile(relative).string());
    const TParserList& l = r->list;
    r->job = r->data->NewJob();
    r->step = r->job->fMainGeometry.get();
    auto find = [&](const char* marker) {
        const TIntArray all = l.FindAllCopiesFromTo(marker, 1, 0, l.Count() - 1);
        return all.fcount == 0 ? -1 : lasttable ? all[all.fcount - 1] : all[0];
    };
    const int mo = find("MOLECULAR ORBITALS");
    const int basisline = find("BASIS SET INFORMATION");
    int c = l.FindCopyFromTo("CARTESIAN COORDINATES (ANGSTROEM)", 1, 0, l.Count() - 1);
    if (lasttable) c = l.FindCopyFromToUD("CARTESIAN COORDINATES (ANGSTROEM)", 1, mo, 0);
    for (int k = c + 2; k < l.Count() && StringFilled(l.LineView(k)); ++k) {
        const std::vector<std::string> w = SeekStrings(l.LineView(k));
        r->job->fatoms.Add(GetAtomCharge(w[0]));
        r->step->Add({StrToFloat(w[1]), StrToFloat(w[2]), StrToFloat(w[3])});
    }
    TBasisData* basis = Basis(*r->job);
    basis->ReadFromOrcaList(l, basisline, l.Count() - 1);
    TOrbitalsMatrixList* orbs = Orbitals(*r->step);
    orbs->FindReadOrca(l, mo, l.Count() - 1);
    orbs->SetSourceData(r->step, r->job->fatoms, basis);  // the step reader
    orbs->UpdateExisting();
    orbs->SetSourceData(r->step, r->job->fatoms, basis);  // the job reader, once the job is read
    orbs->AssignBasisData();
    orbs->AlterCoefsForOrcaFGHFuncs();
    return r;
}

// ---- Analytic overlap of Cartesian Gaussian primitives (Obara-Saika)

// One-dimensional overlap factors S[i][j] for i <= la, j <= lb.
inline double OS1D(int la, int lb, double pa, double pb, double p, int i, int j) {
    double s[8][8] = {};
    s[0][0] = 1;
    const double h = 1 / (2 * p);
    for (int a = 0; a <= la; ++a)
        for (int b = 0; b <= lb; ++b) {
            if (a == 0 && b == 0) continue;
            if (a > 0) {
                s[a][b] = pa * s[a - 1][b];
                if (a > 1) s[a][b] += h * (a - 1) * s[a - 2][b];
                if (b > 0) s[a][b] += h * b * s[a - 1][b - 1];
            } else {
                s[a][b] = pb * s[a][b - 1];
                if (b > 1) s[a][b] += h * (b - 1) * s[a][b - 2];
            }
        }
    return s[i][j];
}

// One term of an AO: coef * x^a y^b z^c exp(-alpha r^2) around a centre (bohr).
struct TTerm {
    double coef;
    int pw[3];
    double alpha;
    double c[3];
};

inline double TermOverlap(const TTerm& u, const TTerm& v) {
    const double p = u.alpha + v.alpha, mu = u.alpha * v.alpha / p;
    double r = std::pow(M_PI / p, 1.5);
    for (int k = 0; k < 3; ++k) {
        const double d = u.c[k] - v.c[k];
        r *= std::exp(-mu * d * d);
        const double P = (u.alpha * u.c[k] + v.alpha * v.c[k]) / p;
        r *= OS1D(u.pw[k], v.pw[k], P - u.c[k], P - v.c[k], p, u.pw[k], v.pw[k]);
    }
    return u.coef * v.coef * r;
}

// The AO as the program defines it: normalised contracted primitives, the
// component factor, and for a spherical AO its expansion in Cartesian ones.
inline std::vector<TTerm> AOTerms(const TOrbitalsMatrix& m, int ao) {
    std::vector<TTerm> terms;
    const TAtomOrbitalRec& a = m.AO(ao);
    const TBasisShell& s = m.FBasisData->Func(a.basisfunc);
    const TVect c = (*m.FCenters)[s.AtomNum];
    const double b = 1.8897259885789232;
    auto add = [&](int cart, double w) {
        TOrbitalType t{static_cast<TOrbitalTypeNum>(s.PrimType), cart, false};
        int x, y, z;
        GetOrbTypePowers(t, x, y, z);
        for (const TBasisPrim& p : s.prims)
            terms.push_back({w * AdditionNormCoef(t) * p.coef, {x, y, z}, p.exponent, {c.x * b, c.y * b, c.z * b}});
    };
    if (a.orbtype.Internal && s.PrimType >= 2) {
        for (int k = 0; k < OrbDegs[0][s.PrimType]; ++k) {
            const double w = QuantMechTables().GaussInternalFuncsCoefs[s.PrimType][a.orbtype.subnum][k];
            if (w != 0) add(k, w);
        }
    } else {
        add(a.orbtype.subnum, 1);
    }
    return terms;
}

inline std::vector<double> AOOverlap(const TOrbitalsMatrix& m) {
    const int n = m.FYCount;
    std::vector<std::vector<TTerm>> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) t[size_t(i)] = AOTerms(m, i);
    std::vector<double> s(size_t(n) * size_t(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            double v = 0;
            for (const TTerm& u : t[size_t(i)])
                for (const TTerm& w : t[size_t(j)]) v += TermOverlap(u, w);
            s[size_t(i) * size_t(n) + size_t(j)] = s[size_t(j) * size_t(n) + size_t(i)] = v;
        }
    return s;
}

// Largest |C^T S C - 1| over the set's MOs.
inline double OrthonormalityError(const TOrbitalsMatrix& m) {
    const int n = m.FYCount, k = m.FXCount;
    const std::vector<double> s = AOOverlap(m);
    std::vector<double> sc(size_t(n) * size_t(k), 0.0);  // S C, column per MO
    for (int mo = 0; mo < k; ++mo)
        for (int i = 0; i < n; ++i) {
            double v = 0;
            for (int j = 0; j < n; ++j) v += s[size_t(i) * size_t(n) + size_t(j)] * m.Coef(j, mo);
            sc[size_t(mo) * size_t(n) + size_t(i)] = v;
        }
    double worst = 0;
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b) {
            double v = 0;
            for (int i = 0; i < n; ++i) v += m.Coef(i, a) * sc[size_t(b) * size_t(n) + size_t(i)];
            worst = std::max(worst, std::fabs(v - (a == b ? 1.0 : 0.0)));
        }
    return worst;
}

// ---- Reference values of the independent parser (one JSON file per test file)

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The number after "key": at or after `from` (NaN when absent).
inline double JsonNumber(const std::string& text, const std::string& key, size_t from = 0) {
    const size_t k = text.find("\"" + key + "\":", from);
    if (k == std::string::npos) return NAN;
    return std::strtod(text.c_str() + k + key.size() + 3, nullptr);
}

struct TFrontier {
    int homo_index = -1;
    double homo = NAN, lumo = NAN;
};

// The per-spin frontier records of "moenergies_frontier".
inline std::vector<TFrontier> JsonFrontiers(const std::string& text) {
    std::vector<TFrontier> r;
    size_t p = text.find("\"moenergies_frontier\"");
    if (p == std::string::npos) return r;
    const size_t end = text.find(']', p);
    while (true) {
        const size_t o = text.find('{', p);
        if (o == std::string::npos || o > end) break;
        const size_t c = text.find('}', o);
        const std::string obj = text.substr(o, c - o);
        TFrontier f;
        f.homo_index = static_cast<int>(JsonNumber(obj, "homo_index"));
        f.homo = JsonNumber(obj, "homo_hartree");
        f.lumo = JsonNumber(obj, "lumo_hartree");
        r.push_back(f);
        p = c;
    }
    return r;
}

} // namespace orbtest
