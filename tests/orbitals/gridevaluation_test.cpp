// Orbitals and densities on grids: exact small cases, the progress contract,
// threads against one thread, and real wave functions against independent
// facts (psi4's own cubes, normalisation, electron counts, an independent
// evaluator of the file's own basis).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "grid_test_helpers.h"
#include "orbitals_test_helpers.h"
#include "orbitals/cube_files.h"
#include "orbitals/volume_grid.h"
#include "test_data.h"

namespace {

using gridtest::Bohr;
using gridtest::GridOf;

// One atom at the origin with one shell of one primitive (coefficient 1) and
// one MO made of the listed AOs of that shell.
struct TOneShell {
    TBasisData basis{nullptr};
    TVectsArray centres;
    TOrbitalsMatrix m;
    TOneShell(int l, double alpha, const std::vector<std::pair<int, double>>& aos) {
        TBasisShell& s = basis.AddFunc(1);
        s.PrimType = l;
        s.AtomNum = 0;
        s.prims[0].exponent = alpha;
        s.prims[0].origcoef = 1;
        s.prims[0].coef = OrbitalNormCoef(l, alpha);
        basis.Existing = true;
        centres.Add(TVect{0, 0, 0});
        m.SetCount(1, OrbDegs[0][l]);
        for (int i = 0; i < m.FYCount; ++i) {
            m.AO(i).basisfunc = 0;
            m.AO(i).atomnum = 0;
            m.AO(i).orbtype = {static_cast<TOrbitalTypeNum>(l), i, false};
        }
        for (auto [ao, c] : aos) m.Coef(ao, 0) = c;
        m.FBasisData = &basis;
        m.FCenters = &centres;
        m.MatExisting = true;
    }
};

double OnePoint(const TOrbitalsMatrix& m, double x, double y, double z) {
    TSurfGeometry g(nullptr);
    g.SetCubeCoords(x, y, z, 1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(m.GetCube(0, g, {}));
    return g.V(0, 0, 0);
}

TOrbitalsMatrixList* MainOrbitals(const TResultData& d) {
    if (d.fjobscount == 0) return nullptr;
    return orbtest::Orbitals(*d.Job(0)->fMainGeometry);
}

std::unique_ptr<TResultData> ReadCube(const std::string& relative) {
    auto d = std::make_unique<TResultData>();
    AddCubesFromFile(*d, qvtest::TestDataFile(relative).string());
    return d;
}

// A grid of the same layout as `g`, zero-filled.
std::unique_ptr<TSurfGeometry> SameLayout(const TSurfGeometry& g) {
    auto r = std::make_unique<TSurfGeometry>(nullptr);
    r->SetCubeCoords(g.fxbeg, g.fybeg, g.fzbeg, g.fxstep, g.fystep, g.fzstep, g.fcountx, g.fcounty, g.fcountz);
    return r;
}

// The points of a cube file read back in bohr as the file gives them (the
// reader's factor 0.529177249 is not quite the inverse of the evaluation's).
std::unique_ptr<TSurfGeometry> CubeFilePoints(const TSurfGeometry& g) {
    const double k = 1 / 0.529177249 / Bohr;
    auto r = std::make_unique<TSurfGeometry>(nullptr);
    r->SetCubeCoords(g.fxbeg * k, g.fybeg * k, g.fzbeg * k, g.fxstep * k, g.fystep * k, g.fzstep * k, g.fcountx,
                     g.fcounty, g.fcountz);
    return r;
}

struct TThreads {
    explicit TThreads(int n) { SetGridThreads(n); }
    ~TThreads() { SetGridThreads(0); }
};

} // namespace

TEST(GridEvaluation, SmallCasesHaveTheirExactValues) {
    TOneShell s(0, 1.0, {{0, 1.0}});
    EXPECT_NEAR(OnePoint(s.m, 0, 0, 0), 0.71270547, 1e-8);
    TOneShell p(1, 1.0, {{0, 1.0}});
    EXPECT_NEAR(OnePoint(p.m, 1 / Bohr, 0, 0), 0.52438, 1e-5);
    EXPECT_NEAR(OnePoint(p.m, 1 / Bohr, 0, 0), OrbitalNormCoef(1, 1.0) * std::exp(-1.0), 1e-14);
    EXPECT_EQ(OnePoint(p.m, 0, 1 / Bohr, 0), 0.0);
    // Beyond a d^2 >= 50 along one axis every factor is 0.
    EXPECT_EQ(OnePoint(s.m, 7.5 / Bohr, 0, 0), 0.0);
    EXPECT_GT(OnePoint(s.m, 7.0 / Bohr, 0, 0), 0.0);
    // An MO of coefficients up to 1e-10 fills the grid with zeros.
    TOneShell tiny(1, 1.0, {{0, 1e-10}, {1, -5e-11}});
    TSurfGeometry g(nullptr);
    g.SetCubeCoords(-1, -1, -1, 0.5, 0.5, 0.5, 5, 5, 5);
    for (double& v : g.fValues) v = 3;
    ASSERT_TRUE(tiny.m.GetCube(0, g, {}));
    for (double v : g.fValues) EXPECT_EQ(v, 0.0);
    // One point agrees with the direct sum over AOs.
    TOneShell d(2, 0.8, {{0, 0.3}, {3, -0.7}, {5, 0.2}});
    EXPECT_NEAR(OnePoint(d.m, 0.3, -0.2, 0.4), d.m.GetValue1(0, 0.3, -0.2, 0.4), 1e-15);
}

TEST(GridEvaluation, ProgressReportsColumnsInOrderAndStopLeavesTheGridUnused) {
    TOneShell s(0, 1.0, {{0, 1.0}});
    TSurfGeometry g(nullptr);
    g.SetCubeCoords(-0.5, -0.5, -0.5, 1, 1, 0.5, 2, 2, 3);
    std::vector<double> seen;
    g.Tag = -5;
    ASSERT_TRUE(s.m.GetCube(0, g, [&](double f) {
        seen.push_back(f);
        return false;
    }));
    EXPECT_EQ(seen, (std::vector<double>{0, 0.25, 0.5, 0.75}));
    EXPECT_EQ(g.Tag, 0);
    for (double& v : g.fValues) v = 7;
    g.Tag = -5;
    EXPECT_FALSE(s.m.GetCube(0, g, [](double) { return true; }));
    EXPECT_EQ(g.Tag, -5);
    for (int k = 0; k < 3; ++k) EXPECT_NE(g.V(0, 0, k), 7);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (i || j) {
                for (int k = 0; k < 3; ++k) EXPECT_EQ(g.V(i, j, k), 7);
            }
}

TEST(GridEvaluation, ThreadsGiveTheValuesOfOneThreadBitForBit) {
    const char* file = "gaussian-fchk/cclib__basicGaussian16--dvb_un_sp.fchk";
    QV_REQUIRE_TESTDATA(file);
    auto d = orbtest::ReadFile(file);
    TOrbitalsMatrixList* l = MainOrbitals(*d);
    ASSERT_TRUE(l && l->FOrbExisting);
    TSurfGeometry base(nullptr);
    base.SetAtoms(d->Job(0)->fatoms, *d->Job(0)->fMainGeometry);
    base.SetCubeForAtoms(2.0, 0.25);
    ASSERT_GT(base.PointsCount(), 40000);
    const int homo = l->GetMatrix(0)->GetOccupiedCount() - 1;
    auto run = [&](int threads, bool density) {
        TThreads t(threads);
        auto g = SameLayout(base);
        std::vector<double> fractions;
        auto cb = [&](double f) {
            fractions.push_back(f);
            return false;
        };
        const bool ok = density ? l->GetAlBetDiffDensity(*g, cb) : l->GetMatrix(0)->GetCube(homo, *g, cb);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
        EXPECT_EQ(fractions.size(), size_t(g->fcountx) * size_t(g->fcounty));
        return g;
    };
    for (bool density : {false, true}) {
        auto one = run(1, density);
        auto four = run(4, density);
        ASSERT_EQ(one->fValues.size(), four->fValues.size());
        EXPECT_EQ(std::memcmp(one->fValues.data(), four->fValues.data(), one->fValues.size() * sizeof(double)), 0)
            << (density ? "density" : "orbital");
    }
    // Stop during a threaded run returns at once and leaves Tag alone.
    TThreads t(4);
    auto g = SameLayout(base);
    g->Tag = -3;
    int calls = 0;
    EXPECT_FALSE(l->GetMatrix(0)->GetCube(homo, *g, [&](double) { return ++calls == 10; }));
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(g->Tag, -3);
}

TEST(GridEvaluation, SphericalShellsEqualTheirCartesianForm) {
    const char* file = "gaussian-fchk/cclib__basicGaussian09--C_bigbasis.fchk";  // spherical d, f, g
    QV_REQUIRE_TESTDATA(file);
    auto d = orbtest::ReadFile(file);
    TOrbitalsMatrixList* l = MainOrbitals(*d);
    ASSERT_TRUE(l && l->FOrbExisting);
    const TOrbitalsMatrix& m = *l->GetMatrix(0);
    ASSERT_TRUE(m.HasInternalFuncs());
    auto cart = m.DublicateWithoutInternalFuncs();
    auto cartbasis = m.FBasisData->DublicateWithoutInternalFuncs();
    cart->FBasisData = cartbasis.get();
    TSurfGeometry g(nullptr);
    g.SetCubeCoords(-1.3, -1.1, -0.9, 0.37, 0.41, 0.43, 8, 7, 6);
    for (int mo = 0; mo < m.FXCount; mo += 7) {
        ASSERT_TRUE(m.GetCube(mo, g, {}));
        double scale = 0;
        for (double v : g.fValues) scale = std::max(scale, std::fabs(v));
        for (int i = 0; i < g.fcountx; ++i)
            for (int j = 0; j < g.fcounty; ++j)
                for (int k = 0; k < g.fcountz; ++k) {
                    const double direct = cart->GetValue1(mo, g.fxbeg + i * g.fxstep, g.fybeg + j * g.fystep,
                                                          g.fzbeg + k * g.fzstep);
                    ASSERT_NEAR(g.V(i, j, k), direct, 1e-12 * scale) << "MO " << mo;
                }
    }
}

TEST(GridEvaluation, OrbitalsAndDensityEqualPsi4sCubes) {
    const std::string dir = "generated/psi4/water_scf_cubes/";
    QV_REQUIRE_TESTDATA(dir + "water_scf.molden");
    auto d = orbtest::ReadFile(dir + "water_scf.molden");
    TOrbitalsMatrixList* l = MainOrbitals(*d);
    ASSERT_TRUE(l && l->FOrbExisting);
    struct TCase {
        const char* cube;
        int mo;  // -1: the total density
        double absolute;
    } cases[] = {{"Psi_a_5_1-B1.cube", 4, 1e-9},
                 // The LUMO differs from psi4's by up to 1.2e-7 (4e-7 of its largest value) at 4 of
                 // its 16275 points, next to the oxygen nucleus, and by up to 1.2e-8 at 34 more.
                 {"Psi_a_6_4-A1.cube", 5, 2e-7},
                 {"Dt.cube", -1, 1e-9}};
    for (const TCase& c : cases) {
        auto ref = ReadCube(dir + c.cube);
        ASSERT_EQ(ref->fjobscount, 1) << c.cube;
        const TSurfGeometry& r = GridOf(*ref);
        auto g = CubeFilePoints(r);
        if (c.mo >= 0)
            ASSERT_TRUE(l->GetMatrix(0)->GetCube(c.mo, *g, {}));
        else
            ASSERT_TRUE(l->GetSumDensity(*g, {}));
        int bad = 0;
        for (size_t i = 0; i < g->fValues.size(); ++i) {
            const double want = r.fValues[i], got = g->fValues[i];
            if (std::fabs(got - want) > 1e-5 * std::fabs(want) + c.absolute) {
                if (++bad < 5) ADD_FAILURE() << c.cube << " point " << i << ": " << got << " psi4 " << want;
            }
        }
        EXPECT_EQ(bad, 0) << c.cube;
    }
}

TEST(GridEvaluation, NormalisationAndElectronCounts) {
    const std::string water = "generated/psi4/water_scf_cubes/water_scf.molden";
    QV_REQUIRE_TESTDATA(water);
    auto d = orbtest::ReadFile(water);
    TOrbitalsMatrixList* l = MainOrbitals(*d);
    ASSERT_TRUE(l && l->FOrbExisting);
    // The HOMO (no tight primitives) on a 0.05 A grid with a 6 A margin.
    TSurfGeometry g(nullptr);
    g.SetAtoms(d->Job(0)->fatoms, *d->Job(0)->fMainGeometry);
    const TSurfGeometry& atoms = g;
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (int a = 0; a < atoms.fcount; ++a) {
        const double c[3] = {atoms[a].x, atoms[a].y, atoms[a].z};
        for (int q = 0; q < 3; ++q) {
            lo[q] = std::min(lo[q], c[q] - 6);
            hi[q] = std::max(hi[q], c[q] + 6);
        }
    }
    const double h = 0.05;
    g.SetCubeCoords(lo[0], lo[1], lo[2], h, h, h, int((hi[0] - lo[0]) / h) + 1, int((hi[1] - lo[1]) / h) + 1,
                    int((hi[2] - lo[2]) / h) + 1);
    const int homo = l->GetMatrix(0)->GetOccupiedCount() - 1;
    ASSERT_EQ(homo, 4);
    ASSERT_TRUE(l->GetMatrix(0)->GetCube(homo, g, {}));
    const double dv = std::pow(h * Bohr, 3);
    double norm = 0;
    for (double v : g.fValues) norm += v * v;
    EXPECT_NEAR(norm * dv, 1.0, 1e-4);
    // On psi4's coarse grid our density sums to what psi4's does; on a fine one to the 10 electrons.
    auto dt = ReadCube("generated/psi4/water_scf_cubes/Dt.cube");
    const TSurfGeometry& r = GridOf(*dt);
    auto ours = CubeFilePoints(r);
    ASSERT_TRUE(l->GetSumDensity(*ours, {}));
    double a = 0, b = 0;
    for (size_t i = 0; i < r.fValues.size(); ++i) {
        a += r.fValues[i];
        b += ours->fValues[i];
    }
    const double dvr = r.fxstep * r.fystep * r.fzstep * std::pow(Bohr, 3);
    EXPECT_NEAR(b, a, 1e-5 * a);
    (void)dvr;
    std::fill(g.fValues.begin(), g.fValues.end(), 0.0);
    ASSERT_TRUE(l->GetSumDensity(g, {}));
    double electrons = 0;
    for (double v : g.fValues) electrons += v;
    // The oxygen core (exponents up to 11720) is what a 0.05 A grid resolves least.
    EXPECT_NEAR(electrons * dv, 10.0, 0.03);
}

TEST(GridEvaluation, DensitiesSumTheOccupiedOrbitals) {
    const char* file = "gaussian-fchk/cclib__basicGaussian16--dvb_un_sp.fchk";  // doublet, 35 alpha, 34 beta
    QV_REQUIRE_TESTDATA(file);
    auto d = orbtest::ReadFile(file);
    TOrbitalsMatrixList* l = MainOrbitals(*d);
    ASSERT_TRUE(l && l->FOrbExisting);
    ASSERT_EQ(l->GetUsualMatrixesCount(), 2);
    const int na = l->GetMatrix(0)->GetOccupiedCount(), nb = l->GetMatrix(1)->GetOccupiedCount();
    EXPECT_EQ(na, 35);
    EXPECT_EQ(nb, 34);
    // The spin density on a 0.15 A grid sums to one unpaired electron.
    TSurfGeometry g(nullptr);
    g.SetAtoms(d->Job(0)->fatoms, *d->Job(0)->fMainGeometry);
    g.SetCubeForAtoms(3.0, 0.15);
    ASSERT_TRUE(l->GetAlBetDiffDensity(g, {}));
    const double dv = std::pow(0.15 * Bohr, 3);
    double spin = 0;
    for (double v : g.fValues) spin += v;
    EXPECT_NEAR(spin * dv, 1.0, 1e-3);
    // Against the squares of each occupied MO evaluated alone, on a coarse grid.
    TSurfGeometry c(nullptr);
    c.SetAtoms(d->Job(0)->fatoms, *d->Job(0)->fMainGeometry);
    c.SetCubeForAtoms(1.0, 0.6);
    auto total = SameLayout(c), spind = SameLayout(c), one = SameLayout(c);
    ASSERT_TRUE(l->GetSumDensity(*total, {}));
    ASSERT_TRUE(l->GetAlBetDiffDensity(*spind, {}));
    std::vector<double> wanttotal(c.fValues.size()), wantspin(c.fValues.size());
    for (int s = 0; s < 2; ++s)
        for (int mo = 0; mo < (s ? nb : na); ++mo) {
            ASSERT_TRUE(l->GetMatrix(s)->GetCube(mo, *one, {}));
            for (size_t i = 0; i < one->fValues.size(); ++i) {
                const double p2 = one->fValues[i] * one->fValues[i];
                wanttotal[i] += p2;
                wantspin[i] += s ? -p2 : p2;
            }
        }
    double scale = 0;
    for (double v : wanttotal) scale = std::max(scale, v);
    for (size_t i = 0; i < wanttotal.size(); ++i) {
        ASSERT_NEAR(total->fValues[i], wanttotal[i], 1e-12 * std::max(wanttotal[i], 1e-3 * scale));
        ASSERT_NEAR(spind->fValues[i], wantspin[i], 1e-12 * std::max(wanttotal[i], 1e-3 * scale));
    }
}

TEST(GridEvaluation, ClosedShellDensityIsTwiceTheOccupiedSquares) {
    const char* file = "gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk";
    QV_REQUIRE_TESTDATA(file);
    auto d = orbtest::ReadFile(file);
    TOrbitalsMatrixList* l = MainOrbitals(*d);
    ASSERT_TRUE(l && l->FOrbExisting);
    ASSERT_EQ(l->GetUsualMatrixesCount(), 1);
    TSurfGeometry c(nullptr);
    c.SetAtoms(d->Job(0)->fatoms, *d->Job(0)->fMainGeometry);
    c.SetCubeForAtoms(1.0, 0.5);
    auto total = SameLayout(c), one = SameLayout(c);
    ASSERT_TRUE(l->GetSumDensity(*total, {}));
    std::vector<double> want(c.fValues.size());
    for (int mo = 0; mo < l->GetMatrix(0)->GetOccupiedCount(); ++mo) {
        ASSERT_TRUE(l->GetMatrix(0)->GetCube(mo, *one, {}));
        for (size_t i = 0; i < want.size(); ++i) want[i] += 2 * one->fValues[i] * one->fValues[i];
    }
    double scale = 0, sum = 0;
    for (double v : want) scale = std::max(scale, v);
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_NEAR(total->fValues[i], want[i], 1e-12 * std::max(want[i], 1e-3 * scale));
        sum += total->fValues[i];
    }
    EXPECT_GT(sum, 0);
}

TEST(GridEvaluation, IndependentEvaluatorOfTheFilesOwnBasis) {
    // Cartesian f (O2 cc-pVTZ, 6d 10f) and spherical g (C, a large basis).
    for (const char* file : {"gaussian-fchk/iodata__o2_cc_pvtz_cart.fchk",
                             "gaussian-fchk/cclib__basicGaussian09--C_bigbasis.fchk"}) {
        QV_REQUIRE_TESTDATA(file);
        auto d = orbtest::ReadFile(file);
        TOrbitalsMatrixList* l = MainOrbitals(*d);
        ASSERT_TRUE(l && l->FOrbExisting) << file;
        const TOrbitalsMatrix& m = *l->GetMatrix(0);
        const TVect c = d->Job(0)->fMainGeometry->CentCoord();
        const double step = 0.29;
        const int n = 7;
        const double x0 = c.x - 3 * step + 0.011, y0 = c.y - 3 * step - 0.017, z0 = c.z - 3 * step + 0.023;
        const std::string out = (qvtest::TempDir("mo_oracle") / "values.txt").string();
        char cmd[2048];
        std::snprintf(cmd, sizeof cmd, "python3 '%s/tests/orbitals/mo_oracle.py' '%s' %.17g %.17g %.17g %.17g %d %d %d > '%s'",
                      qvtest::SourceDir(), qvtest::TestDataFile(file).string().c_str(), x0, y0, z0, step, n, n, n,
                      out.c_str());
        ASSERT_EQ(std::system(cmd), 0) << cmd;
        std::ifstream in(out);
        std::vector<std::vector<double>> oracle(size_t(n * n * n));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            int i, j, k;
            s >> i >> j >> k;
            double v;
            auto& row = oracle[size_t((i * n + j) * n + k)];
            while (s >> v) row.push_back(v);
        }
        ASSERT_EQ(int(oracle[0].size()), m.FXCount) << file;
        TSurfGeometry g(nullptr);
        g.SetCubeCoords(x0, y0, z0, step, step, step, n, n, n);
        for (int mo = 0; mo < m.FXCount; ++mo) {
            ASSERT_TRUE(m.GetCube(mo, g, {}));
            double scale = 0;
            for (const auto& row : oracle) scale = std::max(scale, std::fabs(row[size_t(mo)]));
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    for (int k = 0; k < n; ++k)
                        ASSERT_NEAR(g.V(i, j, k), oracle[size_t((i * n + j) * n + k)][size_t(mo)], 1e-9 * scale + 1e-12)
                            << file << " MO " << mo + 1 << " at " << i << " " << j << " " << k;
        }
    }
}
