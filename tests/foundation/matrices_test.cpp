/*
 * Exercises a square matrix class and the Jacobi eigenvalue routine behind it, on inputs small
 * enough to verify by hand and on generated ones. Helpers build matrices from literals or from a
 * seeded generator, and a seed used twice supplies the untouched original that in-place
 * diagonalization would otherwise destroy. Results are judged by known eigenvalues, by the
 * residual of M V = V D, or against a slow reference Jacobi that must match bit for bit. Stopped
 * and failed runs must leave the input matrix and the eigenvector pointer as they were.
 */
#include "foundation/matrices.h"

#include <cmath>

#include <gtest/gtest.h>

#include "foundation/progress_windows.h"
#include "platform/random.h"

namespace matrices_test {
// The number of rows alone fixes the size, so each inner list must hold no more values than there
// are rows.
std::unique_ptr<TSqMatrix> FromRows(std::initializer_list<std::initializer_list<double>> rows) {
    auto m = TSqMatrix::CreateAndSetSize(static_cast<int>(rows.size()));
    int i = 0;
    for (const auto& r : rows) {
        int j = 0;
        for (double v : r) m->Elem(i, j++) = v;
        ++i;
    }
    return m;
}

// A symmetric matrix shaped like a Hessian: strong diagonal, coupling that fades with distance.
std::unique_ptr<TSqMatrix> HessianLike(int n, std::uint64_t seed) {
    qv::Random rnd(seed);
    auto m = TSqMatrix::CreateAndSetSize(n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            // A diagonal element consumes two random draws, this one being discarded. Skipping it
            // would shift the sequence and change the matrix that a given seed produces.
            double v = (rnd.Next() - 0.5) / (1 + std::abs(i - j));
            if (i == j) v = 0.5 + rnd.Next();
            m->Elem(i, j) = m->Elem(j, i) = v;
        }
    return m;
}

// Largest |M V - V D| over the matrix.
double EigenResidual(const TSqMatrix& m, const TSqMatrix& d, const TSqMatrix& v) {
    // Eigenvectors are the columns of V, so column j is scaled by d(j, j). Off-diagonal elements
    // of D are never read, so a caller must check separately that they vanish.
    const int n = m.Size();
    double worst = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double mv = 0;
            for (int k = 0; k < n; ++k) mv += m.Elem(i, k) * v.Elem(k, j);
            worst = std::max(worst, std::fabs(mv - v.Elem(i, j) * d.Elem(j, j)));
        }
    return worst;
}
} // namespace matrices_test
using matrices_test::FromRows;

TEST(SqMatrix, RowOperationsAndProducts) {
    auto m = FromRows({{1, 2}, {3, 4}});
    auto o = FromRows({{0, 1}, {1, 0}});
    // The product is {{3, 4}, {1, 2}}. The opposite order would swap columns instead and put 2 at
    // (0, 0).
    m->MultByMatrix(*o); // other x self swaps the rows
    EXPECT_EQ(m->Elem(0, 0), 3);
    EXPECT_EQ(m->Elem(1, 1), 2);
    m->Transponate();
    EXPECT_EQ(m->Elem(0, 1), 1);
    EXPECT_EQ(m->Elem(1, 0), 4);
    EXPECT_EQ(m->ScalMultRows(0, 1), 3 * 4 + 1 * 2);
    m->MultRow(0, 2);
    EXPECT_EQ(m->Elem(0, 0), 6);
    auto r = FromRows({{3, 4}, {0, 0}});
    r->NormalizeRow(0);
    EXPECT_DOUBLE_EQ(r->Elem(0, 0), 0.6);
    // A zero row has no length to divide by, so normalizing it must raise.
    EXPECT_THROW(r->NormalizeRow(1), EQuorvantaError);
    m->SetBlankMatrix();
    EXPECT_EQ(m->Elem(0, 0), 1);
    EXPECT_EQ(m->Elem(0, 1), 0);
    // Resizing discards the identity set just above: element (0, 0) reads 0 again, not 1.
    m->SetSize(3);
    EXPECT_EQ(m->Size(), 3);
    EXPECT_EQ(m->Elem(0, 0), 0);
    auto j = TSqMatrix::CreateJacRotMatrix(3, 0, 2, 0.3);
    EXPECT_DOUBLE_EQ(j->Elem(0, 2), std::sin(0.3));
    EXPECT_DOUBLE_EQ(j->Elem(2, 0), -std::sin(0.3));
    EXPECT_EQ(j->Elem(1, 1), 1);
}

TEST(SqMatrix, JacobiDiagonalInputSortedBySignedValue) {
    auto m = FromRows({{1, 0, 0}, {0, -3, 0}, {0, 0, 2}});
    std::unique_ptr<TSqMatrix> v;
    // The input is already diagonal, so only the sorting is at work. Ordering by magnitude would
    // give 1, 2, -3 instead of -3, 1, 2.
    ASSERT_TRUE(m->JacDiagonalize(v));
    EXPECT_EQ(m->Elem(0, 0), -3);
    EXPECT_EQ(m->Elem(1, 1), 1);
    EXPECT_EQ(m->Elem(2, 2), 2);
    EXPECT_EQ(v->Elem(1, 0), 1); // eigenvector of -3 is the y axis
    EXPECT_EQ(v->Elem(0, 1), 1);
    EXPECT_EQ(v->Elem(2, 2), 1);
    auto d = FromRows({{1, 0, 0}, {0, -3, 0}, {0, 0, 2}});
    // The second argument turns sorting on and the third selects ascending order, so this call
    // yields 2, 1, -3.
    ASSERT_TRUE(d->JacDiagonalize(v, true, false));
    EXPECT_EQ(d->Elem(0, 0), 2);
    EXPECT_EQ(d->Elem(2, 2), -3);
    auto u = FromRows({{1, 0, 0}, {0, -3, 0}, {0, 0, 2}});
    // With sorting off, the values stay in place and the eigenvector matrix keeps its 1 at (1, 1).
    ASSERT_TRUE(u->JacDiagonalize(v, false, false));
    EXPECT_EQ(u->Elem(1, 1), -3);
    EXPECT_EQ(v->Elem(1, 1), 1);
}

TEST(SqMatrix, JacobiTwoByTwoInOneRotation) {
    auto m = FromRows({{2, 1}, {1, 2}});
    std::vector<double> a{2, 1, 1, 2}, v{1, 0, 0, 1};
    std::int64_t count = 0;
    ASSERT_TRUE(JacobiRotateDense(a, v, 2, nullptr, count));
    EXPECT_EQ(count, 1);
    std::unique_ptr<TSqMatrix> vec;
    ASSERT_TRUE(m->JacDiagonalize(vec));
    EXPECT_NEAR(m->Elem(0, 0), 1, 1e-14);
    EXPECT_NEAR(m->Elem(1, 1), 3, 1e-14);
    // An eigenvector is defined only up to its sign, so the components are compared with each
    // other, not with fixed values.
    EXPECT_NEAR(vec->Elem(0, 0), -vec->Elem(1, 0), 1e-14); // along (1, -1)
    EXPECT_NEAR(vec->Elem(0, 1), vec->Elem(1, 1), 1e-14);  // along (1, 1)
    EXPECT_NEAR(std::fabs(vec->Elem(0, 1)), std::sqrt(0.5), 1e-14);
}

TEST(SqMatrix, JacobiDiagonalisesALargeHessian) {
    // The rotation limit grows with the matrix: a 300 x 300 Hessian needs far
    // more than 100000 rotations.
    const int n = 300;
    auto m = matrices_test::HessianLike(n, 7);
    // JacDiagonalize overwrites m with the eigenvalues, so the same seed is used again to keep the
    // original for the residual.
    auto orig = matrices_test::HessianLike(n, 7);
    std::vector<double> a(n * n), v(n * n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) a[i * n + j] = m->Elem(i, j);
        // The rotations accumulate in v, which therefore has to start as the identity.
        v[i * n + i] = 1;
    }
    std::int64_t count = 0;
    ASSERT_TRUE(JacobiRotateDense(a, v, n, nullptr, count));
    EXPECT_GT(count, 100000);
    EXPECT_LT(count, JacobiRotationLimit(n));

    std::unique_ptr<TSqMatrix> vec;
    ASSERT_TRUE(m->JacDiagonalize(vec));
    for (int i = 0; i + 1 < n; ++i) ASSERT_LE(m->Elem(i, i), m->Elem(i + 1, i + 1));
    double off = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j) off = std::max(off, std::fabs(m->Elem(i, j)));
    EXPECT_LT(off, 1e-11);
    EXPECT_LT(matrices_test::EigenResidual(*orig, *m, *vec), 1e-9);
    EXPECT_NEAR(vec->ScalMultRows(0, 0), 1, 1e-12); // rows of an orthogonal matrix
    EXPECT_NEAR(vec->ScalMultRows(0, 1), 0, 1e-12);
}

TEST(SqMatrix, JacobiStopLeavesMatrixUntouched) {
    auto m = matrices_test::HessianLike(20, 3);
    auto orig = matrices_test::HessianLike(20, 3);
    FProgramStopped = true; // every progress callback answers "stop"
    std::unique_ptr<TSqMatrix> vec;
    bool ok = m->JacDiagonalize(vec);
    // Clear the global flag before any assertion can leave the test, or later tests would also be
    // told to stop.
    FProgramStopped = false;
    EXPECT_FALSE(ok);
    EXPECT_EQ(vec, nullptr);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) ASSERT_EQ(m->Elem(i, j), orig->Elem(i, j));

    std::vector<double> a{2, 1, 1, 2}, v{1, 0, 0, 1};
    int calls = 0;
    std::int64_t count = 0;
    // The callback answers true from its first call. This matrix needs one rotation, so a count of
    // 0 shows that the stop took effect before it.
    EXPECT_FALSE(JacobiRotateDense(a, v, 2, [&] { return ++calls > 0; }, count));
    EXPECT_EQ(count, 0);
}

TEST(SqMatrix, JacobiNonConvergenceRaises) {
    // A non-symmetric rotation-like pattern never loses its off-diagonal elements.
    auto m = FromRows({{0, 1}, {-1, 0}});
    std::unique_ptr<TSqMatrix> vec;
    try {
        m->JacDiagonalize(vec);
        FAIL() << "expected a failure";
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "JACOBI DIAGONALIZATION FAILS");
    }
    EXPECT_EQ(m->Elem(0, 1), 1);
    EXPECT_EQ(vec, nullptr);
}

TEST(SqMatrix, SortKeepsColumnsOutsideTheRange) {
    auto d = FromRows({{5, 0, 0}, {0, 3, 0}, {0, 0, 1}});
    auto v = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // The range 1 to 2 is inclusive. The 5 stays first although it is the largest, while 3 and 1
    // change places together with columns 1 and 2 of v.
    d->SortDiagValsWithEigenVects(*v, true, 1, 2);
    EXPECT_EQ(d->Elem(0, 0), 5);
    EXPECT_EQ(d->Elem(1, 1), 1);
    EXPECT_EQ(d->Elem(2, 2), 3);
    EXPECT_EQ(v->Elem(0, 0), 1);
    EXPECT_EQ(v->Elem(0, 1), 3);
    EXPECT_EQ(v->Elem(0, 2), 2);
    EXPECT_EQ(v->Elem(2, 1), 9);
}

namespace matrices_test {
// Plain Jacobi with a full scan for the first largest element, as the reference.
std::int64_t NaiveJacobi(std::vector<double>& a, int n) {
    std::int64_t count = 0;
    for (;;) {
        int p = 0, q = 1;
        // Starting below zero lets even an all-zero matrix select a pair. The strict comparison
        // below keeps the first of equal elements in row order, which decides the pivot on ties.
        double curmax = -1;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (j != i && std::fabs(a[i * n + j]) > curmax) {
                    curmax = std::fabs(a[i * n + j]);
                    p = i;
                    q = j;
                }
        if (curmax < 1e-11 || count > 100000) return count;
        // This angle makes the element (p, q) vanish. For {{2, 1}, {1, 2}} it is 0.5 * atan2(2,
        // 0), or 45 degrees, leaving 1 and 3 on the diagonal; atan2 also copes with equal diagonal
        // elements.
        const double ang = 0.5 * std::atan2(2 * a[p * n + q], a[q * n + q] - a[p * n + p]);
        const double c = std::cos(ang), s = std::sin(ang);
        for (int k = 0; k < n; ++k) {
            double akp = a[k * n + p], akq = a[k * n + q];
            a[k * n + p] = c * akp - s * akq;
            a[k * n + q] = s * akp + c * akq;
        }
        // The rows are turned after the columns, on the values already updated, which completes
        // the two-sided product and keeps a symmetric matrix symmetric up to rounding.
        for (int k = 0; k < n; ++k) {
            double apk = a[p * n + k], aqk = a[q * n + k];
            a[p * n + k] = c * apk - s * aqk;
            a[q * n + k] = s * apk + c * aqk;
        }
        ++count;
    }
}
} // namespace matrices_test

TEST(SqMatrix, JacobiPicksTheFirstLargestElementLikeAFullScan) {
    // Small integer entries give many ties between equal elements.
    qv::Random rnd(11);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 2 + trial % 7;
        std::vector<double> a(n * n);
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j) a[i * n + j] = a[j * n + i] = rnd.NextInt(5) - 2;
        // The copy must be taken before the call below, which rotates a in place.
        std::vector<double> ref = a, v(n * n, 0.0);
        for (int i = 0; i < n; ++i) v[i * n + i] = 1;
        std::int64_t count = 0;
        ASSERT_TRUE(JacobiRotateDense(a, v, n, nullptr, count));
        EXPECT_EQ(count, matrices_test::NaiveJacobi(ref, n)) << "trial " << trial;
        // Exact equality of doubles holds only if both routines choose the same pivots and round
        // alike, so reordering the arithmetic in either one can break this.
        EXPECT_EQ(a, ref) << "trial " << trial;
    }
}
