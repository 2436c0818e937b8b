/*
 * Computes orbital values and densities on a regular grid by reducing three-dimensional Gaussians
 * to one-dimensional tables. EvaluateMO and AddDensity both pick the AOs whose coefficients
 * matter, let BuildPlan turn them into a TPlan of axis tables and shared contractions, and give
 * RunColumns a maker of per-column workers. A worker takes the strips listed for its x-plane, sums
 * each radial part along z once and multiplies it into the AOs of that strip. The plan is complete
 * before the first column starts and only read afterwards, while each worker owns its buffers.
 */
#include "orbitals/grid_engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "orbitals/orbital_matrix.h"
#include "orbitals/volume_grid.h"

// The column loops are written for the vectoriser, which -O2 of this compiler runs only
// for loops of known length: the engine asks for it. Elementwise loops give the same
// values vectorised or not.
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize")

namespace gridengine {

// Grid and atom positions are in angstrom while the exponents are per square bohr, so
// displacements are converted once, in BuildPlan's axis tables.
constexpr double BohrPerAngstrom = 1.8897259885789232;
// exp(-50) is about 1.9e-22: a factor beyond it is 0.
constexpr double FactorCut = 50;
// Grids below this many points are evaluated on the calling thread.
constexpr std::int64_t ThreadedPoints = 32768;

// One distinct exponent on one centre; its index picks the row in xf, yf and zf and the entry in
// zlo and zhi.
struct TExpEntry {
    double exp = 0;
    int centre = 0;
};

struct TStripPrim {
    int e = 0;
    double coef = 0;
};

// One Cartesian function: a, b and c are the powers of x, y and z relative to its centre.
struct TAORec {
    int ao = 0;        // index in the matrix
    int centre = 0;
    int a = 0, b = 0, c = 0;
    double norm = 0;   // AdditionNormCoef (times the MO coefficient for one MO)
};

// One contraction with the AOs that use it. The three components of a p shell have equal
// primitives, so their radial sum is computed once instead of three times.
struct TStrip {
    std::vector<TStripPrim> prims;
    std::vector<int> aos;  // indexes into TPlan::aos
};

// Everything that depends on one coordinate only, and the shared contractions.
struct TPlan {
    int nx = 0, ny = 0, nz = 0;
    std::vector<TExpEntry> exps;
    std::vector<TStrip> strips;
    std::vector<TAORec> aos;
    int ncentres = 0;
    // Highest power needed on each centre. The power tables have six rows per centre, for powers 0
    // to 5, so no entry may exceed 5.
    std::vector<int> maxdeg;
    std::vector<double> xf, yf, zf;  // [e * n + line]
    std::vector<int> zlo, zhi;       // per exponent: z lines where its factor is not 0, [lo, hi)
    std::vector<double> px, py, pz;  // [(centre * 6 + power) * n + line]
    // Per x-plane: the strips with a primitive whose x factor is not 0.
    std::vector<std::vector<int>> planestrips;
};

// Builds the plan for the listed AOs of a Cartesian matrix; `norms` holds the
// factor of each listed AO besides its AdditionNormCoef.
bool BuildPlan(const TOrbitalsMatrix& m, const std::vector<int>& aolist, const std::vector<double>& norms,
               const TSurfGeometry& g, TPlan& p) {
    const TBasisData* basis = m.FBasisData;
    const TVectsArray* centres = m.FCenters;
    if (!basis || !centres) return false;
    p.nx = g.fcountx;
    p.ny = g.fcounty;
    p.nz = g.fcountz;
    p.ncentres = centres->fcount;
    p.maxdeg.assign(size_t(p.ncentres), 0);
    // The key only narrows the search: an s and a p shell may share exponents but not
    // coefficients, and must then become two strips.
    std::map<std::pair<int, size_t>, std::vector<int>> stripindex;  // (first exponent, length) -> strips
    std::vector<int> stripofao;
    for (size_t n = 0; n < aolist.size(); ++n) {
        const int ao = aolist[n];
        const TAtomOrbitalRec& rec = m.AO(ao);
        // AOs without a usable shell or centre, and internal ones, are dropped. Positions in p.aos
        // therefore need not match those in aolist, and callers find coefficients through
        // TAORec::ao.
        if (rec.basisfunc < 0 || rec.basisfunc >= basis->FuncsCount()) continue;
        if (rec.atomnum < 0 || rec.atomnum >= p.ncentres || rec.orbtype.Internal) continue;
        const TBasisShell& shell = basis->Func(rec.basisfunc);
        TAORec a;
        a.ao = ao;
        a.centre = rec.atomnum;
        GetOrbTypePowers(rec.orbtype, a.a, a.b, a.c);
        a.norm = norms[n] * AdditionNormCoef(rec.orbtype);
        int& md = p.maxdeg[size_t(a.centre)];
        md = std::max(md, int(rec.orbtype.typenum));
        // Exponents: equal ones on one centre are one entry.
        std::vector<TStripPrim> prims;
        for (int k = 0; k < shell.primscount && k < int(shell.prims.size()); ++k) {
            const TBasisPrim& pr = shell.prims[size_t(k)];
            int found = -1;
            // Looks back only through the trailing run of entries for this centre. If a centre's
            // AOs were not consecutive, an exponent could get a second entry: repeated rows, but
            // the same values.
            for (int q = int(p.exps.size()) - 1; q >= 0 && p.exps[size_t(q)].centre == a.centre; --q)
                if (std::fabs(p.exps[size_t(q)].exp - pr.exponent) < 1e-10) {
                    found = q;
                    break;
                }
            if (found < 0) {
                p.exps.push_back({pr.exponent, a.centre});
                found = int(p.exps.size()) - 1;
            }
            prims.push_back({found, pr.coef});
        }
        if (prims.empty()) continue;
        // Contractions: the components of one shell share one strip.
        auto& same = stripindex[{prims[0].e, prims.size()}];
        int strip = -1;
        for (int s : same) {
            const auto& sp = p.strips[size_t(s)].prims;
            bool eq = true;
            for (size_t k = 0; k < sp.size() && eq; ++k) eq = sp[k].e == prims[k].e && sp[k].coef == prims[k].coef;
            if (eq) {
                strip = s;
                break;
            }
        }
        if (strip < 0) {
            p.strips.push_back({prims, {}});
            strip = int(p.strips.size()) - 1;
            same.push_back(strip);
        }
        p.aos.push_back(a);
        p.strips[size_t(strip)].aos.push_back(int(p.aos.size()) - 1);
    }
    // Axis tables.
    const int ne = int(p.exps.size());
    // Fills one axis: f gets exp(-a d^2) per exponent and grid line, pw the powers of d per centre
    // and line. On a 100 by 100 by 100 grid an exponent costs 300 evaluations instead of a
    // million.
    auto axis = [&](int n, double beg, double step, int comp, std::vector<double>& f, std::vector<double>& pw) {
        f.assign(size_t(ne) * size_t(n), 0.0);
        pw.assign(size_t(p.ncentres) * 6 * size_t(n), 0.0);
        std::vector<double> d(size_t(p.ncentres) * size_t(n));
        for (int c = 0; c < p.ncentres; ++c) {
            const TVect& v = (*centres)[c];
            const double cc = comp == 0 ? v.x : comp == 1 ? v.y : v.z;
            for (int i = 0; i < n; ++i) {
                const double dd = (beg + i * step - cc) * BohrPerAngstrom;
                d[size_t(c) * size_t(n) + size_t(i)] = dd;
                double pv = 1;
                // For dd = 3 the rows get 1, 3, 9 and so on; row 0 is 1 even where dd is 0.
                for (int k = 0; k <= p.maxdeg[size_t(c)]; ++k) {
                    pw[(size_t(c) * 6 + size_t(k)) * size_t(n) + size_t(i)] = pv;
                    pv *= dd;
                }
            }
        }
        for (int e = 0; e < ne; ++e) {
            const TExpEntry& x = p.exps[size_t(e)];
            for (int i = 0; i < n; ++i) {
                const double dd = d[size_t(x.centre) * size_t(n) + size_t(i)];
                // With exponent 2, d = 4 gives t = 32 and is kept, while d = 5 gives t = 50 and
                // becomes 0. The exact 0 matters: the z ranges, planestrips and StripRadial test
                // for it.
                const double t = x.exp * dd * dd;
                f[size_t(e) * size_t(n) + size_t(i)] = t >= FactorCut ? 0.0 : std::exp(-t);
            }
        }
    };
    axis(p.nx, g.fxbeg, g.fxstep, 0, p.xf, p.px);
    axis(p.ny, g.fybeg, g.fystep, 1, p.yf, p.py);
    axis(p.nz, g.fzbeg, g.fzstep, 2, p.zf, p.pz);
    p.zlo.assign(size_t(ne), 0);
    p.zhi.assign(size_t(ne), 0);
    // The factor falls with distance from the centre, so its non-zero lines form one unbroken run
    // and trimming both ends finds it. If no line is left, lo and hi both end at nz, an empty
    // range.
    for (int e = 0; e < ne; ++e) {
        const double* f = p.zf.data() + size_t(e) * size_t(p.nz);
        int lo = 0, hi = p.nz;
        while (lo < hi && f[lo] == 0) ++lo;
        while (hi > lo && f[hi - 1] == 0) --hi;
        p.zlo[size_t(e)] = lo;
        p.zhi[size_t(e)] = hi;
    }
    p.planestrips.assign(size_t(p.nx), {});
    // One primitive that reaches the plane is enough to list the strip; the break keeps it from
    // being listed twice.
    for (int i = 0; i < p.nx; ++i)
        for (int s = 0; s < int(p.strips.size()); ++s)
            for (const TStripPrim& pr : p.strips[size_t(s)].prims)
                if (p.xf[size_t(pr.e) * size_t(p.nx) + size_t(i)] != 0) {
                    p.planestrips[size_t(i)].push_back(s);
                    break;
                }
    return true;
}

// The radial sum of one strip over the z lines [lo, hi) of column (i, j);
// false when the strip is 0 on the whole column.
inline bool StripRadial(const TPlan& p, const TStrip& s, int i, int j, double* r, int& lo, int& hi) {
    // The range starts empty and stays so unless some primitive has a non-zero x and y factor
    // here. Otherwise it grows to cover the contributing primitives: [3, 9) and [5, 12) give [3,
    // 12).
    lo = p.nz;
    hi = 0;
    for (const TStripPrim& pr : s.prims) {
        const double q = p.xf[size_t(pr.e) * size_t(p.nx) + size_t(i)] * p.yf[size_t(pr.e) * size_t(p.ny) + size_t(j)];
        if (q != 0) {
            lo = std::min(lo, p.zlo[size_t(pr.e)]);
            hi = std::max(hi, p.zhi[size_t(pr.e)]);
        }
    }
    if (lo >= hi) return false;
    // Only [lo, hi) is cleared; outside it r keeps numbers from earlier columns, so callers must
    // stay within the returned range.
    std::fill(r + lo, r + hi, 0.0);
    for (const TStripPrim& pr : s.prims) {
        const double q = p.xf[size_t(pr.e) * size_t(p.nx) + size_t(i)] * p.yf[size_t(pr.e) * size_t(p.ny) + size_t(j)];
        if (q == 0) continue;
        const double cq = q * pr.coef;
        const double* zf = p.zf.data() + size_t(pr.e) * size_t(p.nz);
        for (int k = lo; k < hi; ++k) r[k] += cq * zf[k];
    }
    return true;
}

// out[k] += value of AO `a` (its norm included) times r[k] over [lo, hi).
inline void AddAO(const TPlan& p, const TAORec& a, int i, int j, const double* r, int lo, int hi, double* out) {
    // Norm, x power and y power do not change along z, so they are multiplied once per column.
    const double mxy = a.norm * p.px[(size_t(a.centre) * 6 + size_t(a.a)) * size_t(p.nx) + size_t(i)] *
                       p.py[(size_t(a.centre) * 6 + size_t(a.b)) * size_t(p.ny) + size_t(j)];
    if (a.c == 0) {
        for (int k = lo; k < hi; ++k) out[k] += mxy * r[k];
    } else {
        const double* pz = p.pz.data() + (size_t(a.centre) * 6 + size_t(a.c)) * size_t(p.nz);
        for (int k = lo; k < hi; ++k) out[k] += mxy * pz[k] * r[k];
    }
}

// Runs `worker(i, j)` over every column; see the header for threads and the callback.
template <class MakeWorker>
bool RunColumns(int nx, int ny, std::int64_t points, MakeWorker make, const TPercentOutProc& outproc) {
    // A 32 by 32 by 32 grid has exactly 32768 points and is already threaded. A whole x-plane is
    // the unit of work, so threads beyond nx would have none.
    int threads = points < ThreadedPoints ? 1 : std::min(GridThreads(), nx);
    // The fraction follows the column index: with nx = 10 and ny = 20, column (5, 10) gives 110 /
    // 200 = 0.55. Without a callback the result is false and nothing stops.
    auto report = [&](int i, int j) {
        return outproc && outproc((double(ny) * i + j) / nx / ny);
    };
    if (threads <= 1) {
        auto w = make();
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                w(i, j);
                if (report(i, j)) return false;
            }
        return true;
    }
    // Workers are made before a thread starts, and each thread uses the one at its own index, so
    // the vector does not move and scratch buffers are not shared.
    std::vector<decltype(make())> workers;
    workers.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t) workers.push_back(make());
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::vector<char> done(size_t(nx), 0);
    std::mutex mu;
    std::condition_variable cv;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            auto& w = workers[size_t(t)];
            for (;;) {
                const int i = next.fetch_add(1);
                // A plane claimed after a stop stays unmarked; this cannot hang the loop below,
                // which waits for no further plane once it has set stop.
                if (i >= nx || stop.load(std::memory_order_relaxed)) break;
                for (int j = 0; j < ny && !stop.load(std::memory_order_relaxed); ++j) w(i, j);
                {
                    // The flag is set under the mutex that the waiting thread holds while testing
                    // it; otherwise the notification could fall between its test and its sleep and
                    // be lost.
                    std::lock_guard<std::mutex> lock(mu);
                    done[size_t(i)] = 1;
                }
                cv.notify_all();
            }
        });
    bool stopped = false;
    // The calling thread computes no columns here. It waits for the planes in order, so the
    // callback sees rising fractions even when planes finish in another order.
    for (int i = 0; i < nx && !stopped; ++i) {
        {
            std::unique_lock<std::mutex> lock(mu);
            cv.wait(lock, [&] { return done[size_t(i)] != 0; });
        }
        for (int j = 0; j < ny; ++j)
            if (report(i, j)) {
                stopped = true;
                stop = true;
                break;
            }
    }
    // The threads refer to locals of this function, so they must end before it returns, stopped or
    // not.
    for (auto& th : pool) th.join();
    return !stopped;
}

bool EvaluateMO(const TOrbitalsMatrix& m, int mo, TSurfGeometry& geom, const TPercentOutProc& outproc) {
    std::vector<int> aos;
    std::vector<double> norms;
    const double* c = m.MOCoefs(mo);
    for (int ao = 0; ao < m.FYCount; ++ao)
        if (std::fabs(c[ao]) > 1e-10) {
            aos.push_back(ao);
            // The coefficient ends up in TAORec::norm, so AddAO adds the finished contribution and
            // no separate pass over coefficients is needed.
            norms.push_back(c[ao]);
        }
    TPlan p;
    BuildPlan(m, aos, norms, geom, p);
    const int nz = p.nz;
    auto make = [&] {
        return [&p, &geom, nz, r = std::vector<double>(size_t(std::max(nz, 1)))](int i, int j) mutable {
            double* out = geom.Column(i, j);
            // AddAO accumulates, so the column must start from 0; one that no strip reaches stays
            // 0.
            std::fill(out, out + nz, 0.0);
            int lo, hi;
            for (int s : p.planestrips[size_t(i)]) {
                const TStrip& st = p.strips[size_t(s)];
                if (!StripRadial(p, st, i, j, r.data(), lo, hi)) continue;
                for (int a : st.aos) AddAO(p, p.aos[size_t(a)], i, j, r.data(), lo, hi, out);
            }
        };
    };
    return RunColumns(p.nx, p.ny, geom.PointsCount(), make, outproc);
}

bool AddDensity(const std::vector<TGridMO>& mos, TSurfGeometry& geom, const TPercentOutProc& outproc) {
    if (mos.empty()) return true;
    // The first matrix supplies basis and centres for the plan; the others give only coefficients,
    // which is why the AO layouts have to agree.
    const TOrbitalsMatrix& m = *mos[0].matrix;
    // AOs that take part in any of the MOs.
    std::vector<int> aos;
    std::vector<double> norms;
    for (int ao = 0; ao < m.FYCount; ++ao) {
        bool any = false;
        for (const TGridMO& g : mos)
            if (ao < g.matrix->FYCount && std::fabs(g.matrix->MOCoefs(g.mo)[ao]) > 1e-10) {
                any = true;
                break;
            }
        if (any) {
            aos.push_back(ao);
            // A norm of 1 keeps the AO values independent of the MOs, so one set serves them all.
            norms.push_back(1.0);
        }
    }
    TPlan p;
    BuildPlan(m, aos, norms, geom, p);
    const int nz = p.nz, na = int(p.aos.size());
    // The coefficients of every MO over the plan's AOs.
    std::vector<double> coefs(size_t(mos.size()) * size_t(na));
    // Row q is an MO, column a a position in p.aos rather than a matrix index. An AO beyond the
    // end of an MO's matrix counts as 0.
    for (size_t q = 0; q < mos.size(); ++q)
        for (int a = 0; a < na; ++a) {
            const int ao = p.aos[size_t(a)].ao;
            const double c = ao < mos[q].matrix->FYCount ? mos[q].matrix->MOCoefs(mos[q].mo)[ao] : 0.0;
            // As for one MO, coefficients up to 1e-10 are left out.
            coefs[q * size_t(na) + size_t(a)] = std::fabs(c) > 1e-10 ? c : 0.0;
        }
    // Buffers of one worker: phi has a row of nz values per AO, psi four rows for a group of MOs.
    // lo and hi are current only for the AOs listed in slot.
    struct TScratch {
        std::vector<double> r, phi, psi;
        std::vector<int> slot, lo, hi;
    };
    auto make = [&] {
        TScratch s;
        s.r.resize(size_t(std::max(nz, 1)));
        s.phi.resize(size_t(std::max(na, 1)) * size_t(std::max(nz, 1)));
        s.psi.resize(4 * size_t(std::max(nz, 1)));
        s.slot.reserve(size_t(na));
        s.lo.resize(size_t(std::max(na, 1)));
        s.hi.resize(size_t(std::max(na, 1)));
        return [&p, &geom, &mos, &coefs, nz, na, s = std::move(s)](int i, int j) mutable {
            // AO values of the column, each over its own z range.
            s.slot.clear();
            int clo = nz, chi = 0;
            int lo, hi;
            for (int st : p.planestrips[size_t(i)]) {
                const TStrip& strip = p.strips[size_t(st)];
                if (!StripRadial(p, strip, i, j, s.r.data(), lo, hi)) continue;
                clo = std::min(clo, lo);
                chi = std::max(chi, hi);
                for (int a : strip.aos) {
                    double* phi = s.phi.data() + size_t(a) * size_t(nz);
                    // The rest of the row is left from earlier columns, so the MO loops must keep
                    // to the stored lo and hi.
                    std::fill(phi + lo, phi + hi, 0.0);
                    AddAO(p, p.aos[size_t(a)], i, j, s.r.data(), lo, hi, phi);
                    s.lo[size_t(a)] = lo;
                    s.hi[size_t(a)] = hi;
                    s.slot.push_back(a);
                }
            }
            if (clo >= chi) return;
            // Strips need not come in AO order. Sorting fixes the sequence of floating-point
            // additions, and with it the rounding.
            std::sort(s.slot.begin(), s.slot.end());
            double* out = geom.Column(i, j);
            // Four MOs at a time share the loads of the AO values; each MO's sum runs
            // over the AOs in the same order as for one MO alone.
            const size_t nmo = mos.size();
            size_t q = 0;
            // Ten MOs take two rounds here, and the last two go through the single loop below.
            for (; q + 4 <= nmo; q += 4) {
                double* p0 = s.psi.data();
                double* p1 = p0 + nz;
                double* p2 = p1 + nz;
                double* p3 = p2 + nz;
                std::fill(p0 + clo, p0 + chi, 0.0);
                std::fill(p1 + clo, p1 + chi, 0.0);
                std::fill(p2 + clo, p2 + chi, 0.0);
                std::fill(p3 + clo, p3 + chi, 0.0);
                const double* c0 = coefs.data() + q * size_t(na);
                const double* c1 = c0 + na;
                const double* c2 = c1 + na;
                const double* c3 = c2 + na;
                for (int a : s.slot) {
                    const double a0 = c0[a], a1 = c1[a], a2 = c2[a], a3 = c3[a];
                    const double* phi = s.phi.data() + size_t(a) * size_t(nz);
                    const int lo = s.lo[size_t(a)], hi = s.hi[size_t(a)];
                    for (int k = lo; k < hi; ++k) {
                        const double f = phi[k];
                        p0[k] += a0 * f;
                        p1[k] += a1 * f;
                        p2[k] += a2 * f;
                        p3[k] += a3 * f;
                    }
                }
                const double f0 = mos[q].factor, f1 = mos[q + 1].factor, f2 = mos[q + 2].factor,
                             f3 = mos[q + 3].factor;
                // The squares are added one MO after another, in the sequence of the single loop
                // below, rather than summed first.
                for (int k = clo; k < chi; ++k) {
                    double o = out[k];
                    o += f0 * (p0[k] * p0[k]);
                    o += f1 * (p1[k] * p1[k]);
                    o += f2 * (p2[k] * p2[k]);
                    o += f3 * (p3[k] * p3[k]);
                    out[k] = o;
                }
            }
            for (; q < nmo; ++q) {
                double* psi = s.psi.data();
                const double* c = coefs.data() + q * size_t(na);
                std::fill(psi + clo, psi + chi, 0.0);
                for (int a : s.slot) {
                    const double ca = c[a];
                    const double* phi = s.phi.data() + size_t(a) * size_t(nz);
                    for (int k = s.lo[size_t(a)]; k < s.hi[size_t(a)]; ++k) psi[k] += ca * phi[k];
                }
                const double f = mos[q].factor;
                for (int k = clo; k < chi; ++k) out[k] += f * (psi[k] * psi[k]);
            }
        };
    };
    return RunColumns(p.nx, p.ny, geom.PointsCount(), make, outproc);
}

} // namespace gridengine

#pragma GCC pop_options
