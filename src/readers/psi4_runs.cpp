// The markers of PSI4 outputs shared by the job splitting and the reader, and the run
// whose structure stands for a calculation.
#include "readers/psi4_runs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "readers/molecule_text.h"
#include "results/line_match.h"
#include "results/parser_list.h"

namespace psi4out {

namespace {

bool Holds(std::string_view line, std::string_view s) { return line.find(s) != std::string_view::npos; }

// The number that is the first word after `marker`; false without either.
bool NumberAfterMarker(std::string_view line, std::string_view marker, double& v) {
    const size_t at = line.find(marker);
    if (at == std::string_view::npos) return false;
    const std::string_view word = GetSubStringViewByNumInString(line.substr(at + marker.size()), 0);
    return !word.empty() && TryStrToFloat(word, v);
}

// A line of dashes only: the line between two fragments of a structure table.
bool DashesOnly(std::string_view line) {
    const std::string_view t = CuttenStringView(line);
    return !t.empty() && t.find_first_not_of("- ") == std::string_view::npos;
}

// "C(Gh)" and "Gh(C)" name a ghost of carbon.
std::string SymbolOf(std::string_view label, bool& ghost) {
    ghost = false;
    if (label.size() > 4 && label.substr(label.size() - 4) == "(Gh)") {
        ghost = true;
        label.remove_suffix(4);
    } else if (label.size() > 4 && (label.substr(0, 3) == "Gh(" || label.substr(0, 3) == "GH(") && label.back() == ')') {
        ghost = true;
        label = label.substr(3, label.size() - 4);
    }
    return std::string(label);
}

// The order of PSI4's (Abelian) point groups; 0 for a name it does not use.
int PointGroupOrder(std::string_view name) {
    if (name == "c1") return 1;
    if (name == "ci" || name == "cs" || name == "c2") return 2;
    if (name == "c2v" || name == "c2h" || name == "d2") return 4;
    if (name == "d2h") return 8;
    return 0;
}

// The point group printed in the run's structure block.
int RunPointGroupOrder(const TParserList& list, const TScfRun& run) {
    for (int l = run.begin; l < run.table; ++l) {
        const std::string_view s = list.LineView(l);
        const size_t at = s.find("Molecular point group:");
        if (at != std::string_view::npos)
            return PointGroupOrder(GetSubStringViewByNumInString(s.substr(at + 22), 0));
    }
    return 0;
}

int RealAtoms(const std::vector<TTableAtom>& atoms) {
    return static_cast<int>(std::count_if(atoms.begin(), atoms.end(), [](const TTableAtom& a) { return !a.ghost; }));
}

// Of the runs `cand`, the one with the smallest sum of distances to all the others (the
// structure every displacement starts from); ties go to the more symmetric, then the first.
int NearestToAll(const TParserList& list, const std::vector<TScfRun>& runs, const std::vector<int>& cand, int last) {
    std::vector<std::vector<TTableAtom>> atoms;
    for (int r : cand) atoms.push_back(TableAtoms(list, runs[static_cast<size_t>(r)].table, last));
    const size_t n = cand.size();
    std::vector<double> sums(n, 0.0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            if (atoms[i].size() != atoms[j].size()) {
                sums[i] = std::numeric_limits<double>::infinity();
                break;
            }
            double d2 = 0;
            for (size_t a = 0; a < atoms[i].size(); ++a) {
                const TVect p = atoms[i][a].position, q = atoms[j][a].position;
                d2 += (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z);
            }
            sums[i] += std::sqrt(d2);
        }
    size_t best = 0;
    int bestorder = -1;
    for (size_t i = 0; i < n; ++i) {
        const double tie = 1e-9 * std::max(1.0, std::abs(sums[best]));
        if (bestorder < 0 || sums[i] < sums[best] - tie) {
            best = i;
            bestorder = RunPointGroupOrder(list, runs[static_cast<size_t>(cand[i])]);
        } else if (std::abs(sums[i] - sums[best]) <= tie) {
            const int order = RunPointGroupOrder(list, runs[static_cast<size_t>(cand[i])]);
            if (order > bestorder) {
                best = i;
                bestorder = order;
            }
        }
    }
    return cand[best];
}

} // namespace

bool TableHeader(std::string_view line) { return LineHoldsAt(line, "Center              X", 8); }

bool ScfIterationEnergy(std::string_view line, double& e) {
    if (line.find("iter") == std::string_view::npos) return false;
    const std::vector<std::string_view> w = SeekStringViews(line);
    if (w.size() < 4 || w[0].size() < 2 || w[0][0] != '@' || w[1] != "iter" || w[2].back() != ':') return false;
    // An SCF's iterations ("@DF-RHF", "@UKS"); the local correlation methods ("@LMP2",
    // "@PNO-LMP2", "@LCCSD") print correlation energies in the same form.
    if (!w[0].ends_with("HF") && !w[0].ends_with("KS")) return false;
    int n = 0;
    return TryStrToInt(w[2].substr(0, w[2].size() - 1), n) && n >= 1 && TryStrToFloat(w[3], e);
}

bool FinalEnergyLine(std::string_view line, double& e) {
    const std::string_view t = CuttenStringView(line);
    const size_t k = t.find(" Final Energy:");
    if (t.empty() || t[0] != '@' || k == std::string_view::npos) return false;
    return NumberAfterMarker(t, " Final Energy:", e);
}

bool OptimiserBanner(std::string_view line) {
    return LineHoldsAt(line, "geometry optimizations", 22) ||
           (Holds(line, "OPTKING") && Holds(line, "for geometry optimizations"));
}

bool OptimisationEnd(std::string_view line) {
    return Holds(line, "Optimization is complete!") || Holds(line, "Optimization has failed!") ||
           Holds(line, "Final optimized geometry and variables:") ||
           Holds(line, "Could not converge geometry optimization");
}

bool DisplacementLine(std::string_view line, int& k, int& n) {
    const size_t at = line.find("Loading displacement");
    if (at == std::string_view::npos) return false;
    const std::vector<std::string_view> w = SeekStringViews(line.substr(at + 20));
    return w.size() >= 3 && w[1] == "of" && TryStrToInt(w[0], k) && TryStrToInt(w[2], n);
}

bool FindifComputations(std::string_view line) { return Holds(line, "FiniteDifference Computations"); }
bool FindifResults(std::string_view line) { return Holds(line, "FiniteDifference Results"); }

bool CbsSetup(std::string_view line) { return Holds(line, "CBS Setup:"); }
bool CbsResults(std::string_view line) { return Holds(line, "CBS Results"); }

bool CbsTotalLine(std::string_view line, double& e) {
    const std::vector<std::string_view> w = SeekStringViews(line);
    return w.size() == 3 && w[0] == "total" && w[1] == "CBS" && TryStrToFloat(w[2], e);
}

bool NBodyStart(std::string_view line) {
    return Holds(line, "N-Body Interaction Abacus") || Holds(line, "ManyBody Setup:");
}

// "==> N-Body: Counterpoise Corrected (CP)  energies <==" (and the tables of other treatments).
bool NBodyEnd(std::string_view line) { return Holds(line, "==> N-Body:") && Holds(line, "energies <=="); }

bool VibrationalAnalysis(std::string_view line) {
    return LineHoldsAt(line, "Harmonic Frequency", 15) || Holds(line, "==> Harmonic Vibrational Analysis <==");
}

bool ProjectionCheck(std::string_view line) { return Holds(line, "recommend projecting"); }

std::vector<TScfRun> ScfRuns(const TParserList& list, int first, int last) {
    last = std::min(last, list.Count() - 1);
    std::vector<TScfRun> runs;
    int table = -1;
    bool sad = false;  // in the atomic computations of a SAD guess, whose tables hold one atom each
    for (int l = std::max(0, first); l <= last; ++l) {
        const std::string_view s = list.LineView(l);
        if (TableHeader(s)) {
            if (!sad) table = l;
            continue;
        }
        if (Holds(s, "Performing Atomic UHF Computations")) sad = true;
        double e = 0;
        if (table < 0 || s.find('@') == std::string_view::npos) continue;
        if (!ScfIterationEnergy(s, e) && !FinalEnergyLine(s, e)) continue;
        sad = false;
        TScfRun run{table - 2, table};
        for (int b = table - 1; b >= std::max(first, table - 10); --b)
            if (list.LineView(b).find("==> Geometry <==") != std::string_view::npos) {
                run.begin = b;
                break;
            }
        run.begin = std::max({run.begin, first, runs.empty() ? first : runs.back().table + 1});
        runs.push_back(run);
        table = -1;
    }
    return runs;
}

std::vector<TScfRun> StructureRuns(const TParserList& list, int first, int last) {
    std::vector<TScfRun> runs = ScfRuns(list, first, last);
    if (!runs.empty()) return runs;
    const int table = list.FindCopyFromTo("Center              X", 8, std::max(0, first), std::min(last, list.Count() - 1));
    if (table >= 0) runs.push_back({std::max(first, table - 2), table});
    return runs;
}

std::optional<TChargeMultRec> RunChargeMult(const TParserList& list, const TScfRun& run, int last) {
    last = std::min(last, list.Count() - 1);
    std::optional<int> charge, mult;
    auto value = [](std::string_view s, std::optional<int>& v) {
        int n = 0;
        const size_t eq = s.find('=');
        if (TryStrToInt(GetSubStringViewByNumInString(s.substr(eq + 1), 0), n)) v = n;
    };
    for (int l = run.table + 1; l <= last && !(charge && mult); ++l) {
        const std::string_view s = list.LineView(l);
        double e = 0;
        if (TableHeader(s) || ScfIterationEnergy(s, e)) break;
        if (LineHoldsAt(s, "Charge       =", 3)) value(s, charge);
        if (LineHoldsAt(s, "Multiplicity =", 3)) value(s, mult);
    }
    if (!charge || !mult) return std::nullopt;
    return TChargeMultRec{*charge, *mult};
}

bool RuleLine(std::string_view line) {
    const std::string_view t = CuttenStringView(line);
    return t.size() >= 20 && t.find_first_not_of('-') == std::string_view::npos;
}

double TableToAngstrom(const TParserList& list, int table) {
    return table >= 2 && list.LineView(table - 2).find("Geometry (in Bohr)") != std::string_view::npos ? BohrToAngs : 1.0;
}

std::vector<TTableAtom> TableAtoms(const TParserList& list, int table, int last) {
    last = std::min(last, list.Count() - 1);
    std::vector<TTableAtom> atoms;
    for (int l = table + 2; l <= last; ++l) {
        const std::string_view s = list.LineView(l);
        if (!StringFilled(s)) break;
        if (DashesOnly(s)) continue;
        const std::vector<std::string_view> w = SeekStringViews(s);
        TTableAtom a;
        if (w.size() < 4 || !TryStrToFloat(w[1], a.position.x) || !TryStrToFloat(w[2], a.position.y) ||
            !TryStrToFloat(w[3], a.position.z))
            break;
        a.symbol = SymbolOf(w[0], a.ghost);
        a.line = l;
        atoms.push_back(std::move(a));
    }
    return atoms;
}

int MainRun(const TParserList& list, const std::vector<TScfRun>& runs, int first, int last) {
    if (runs.empty()) return -1;
    last = std::min(last, list.Count() - 1);
    bool opt = false, nbody = false, counted = false, banner = false;
    int series = -1, lastloaded = -1;
    for (int l = std::max(0, first); l <= last && !opt; ++l) {
        const std::string_view s = list.LineView(l);
        int k = 0, n = 0;
        opt = OptimiserBanner(s);
        nbody = nbody || NBodyStart(s);
        counted = counted || (series < 0 && Holds(s, "(including reference)"));
        banner = banner || (series < 0 && CuttenStringView(s) == "FINDIF");
        const bool displacement = DisplacementLine(s, k, n);
        if (series < 0 && ((displacement && k == 1) || FindifComputations(s))) series = l;
        if (displacement && k == n) lastloaded = l;
    }
    const int count = static_cast<int>(runs.size());
    if (opt) return count - 1;
    if (nbody) {
        int best = 0, most = -1;
        for (int r = 0; r < count; ++r) {
            const int real = RealAtoms(TableAtoms(list, runs[static_cast<size_t>(r)].table, last));
            if (real >= most) {
                most = real;
                best = r;
            }
        }
        return best;
    }
    if (series >= 0 && counted && (banner || lastloaded >= 0)) {
        // The module under the FINDIF banner computes the reference first, the one before it last.
        const int after = banner ? series : lastloaded;
        for (int r = 0; r < count; ++r)
            if (runs[static_cast<size_t>(r)].table > after) return r;
    }
    if (series >= 0) {
        std::vector<int> displaced;
        for (int r = 0; r < count; ++r)
            if (runs[static_cast<size_t>(r)].table > series) displaced.push_back(r);
        if (!displaced.empty()) return NearestToAll(list, runs, displaced, last);
    }
    return 0;
}

} // namespace psi4out
