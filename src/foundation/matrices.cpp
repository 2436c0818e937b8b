/*
 * Diagonalises symmetric matrices with Jacobi rotations, once for any size and once for 3x3, and
 * offers the small row and product operations around that. Both solvers repeatedly pick the
 * largest off-diagonal element and rotate it to zero until none reaches 1e-11, collecting the
 * rotations as eigenvectors. JacDiagonalize works on flat copies through JacobiRotateDense, writes
 * the result back only on success, and then sorts. The dense path sorts by signed value, the 3x3
 * path by magnitude.
 */
#include "foundation/matrices.h"

#include <algorithm>
#include <cmath>

#include "foundation/arrays.h"
#include "foundation/keyed_pointer_arrays.h"
#include "foundation/progress_windows.h"

std::unique_ptr<TSqMatrix> TSqMatrix::CreateAndSetSize(int newsize) { return std::make_unique<TSqMatrix>(newsize); }

std::unique_ptr<TSqMatrix> TSqMatrix::CreateJacRotMatrix(int newsize, int p, int q, double angrad) {
    auto m = CreateAndSetSize(newsize);
    m->SetBlankMatrix();
    // This is the J that the solvers apply in place: multiplying by it from the right turns column
    // p into cos * column p - sin * column q.
    m->FItems[p][p] = m->FItems[q][q] = std::cos(angrad);
    m->FItems[p][q] = std::sin(angrad);
    m->FItems[q][p] = -std::sin(angrad);
    return m;
}

void TSqMatrix::SetSize(int newsize) { SetCount(std::max(newsize, 0), std::max(newsize, 0)); }

// Blank means the identity here, not zeros.
void TSqMatrix::SetBlankMatrix() {
    for (int i = 0; i < FHeight; ++i)
        for (int j = 0; j < FWidth; ++j) FItems[i][j] = i == j ? 1.0 : 0.0;
}

// Visits only the elements above the diagonal; running over the whole square would swap each pair
// twice and change nothing.
void TSqMatrix::Transponate() {
    for (int i = 0; i < FHeight; ++i)
        for (int j = i + 1; j < FWidth; ++j) std::swap(FItems[i][j], FItems[j][i]);
}

// Row i of the product is the sum over k of othermatrix[i][k] times row k of self. It is gathered
// in tmp because the rows of self are needed until the last product row is done, which also lets
// othermatrix be self. othermatrix must be at least as large as self.
void TSqMatrix::MultByMatrix(const TSqMatrix& othermatrix) {
    const int n = Size();
    std::vector<double> tmp(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            double o = othermatrix.FItems[i][k];
            if (o == 0) continue;
            for (int j = 0; j < n; ++j) tmp[static_cast<std::size_t>(i) * n + j] += o * FItems[k][j];
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) FItems[i][j] = tmp[static_cast<std::size_t>(i) * n + j];
}

void TSqMatrix::MultRow(int rownum, double val) {
    for (int j = 0; j < FWidth; ++j) FItems[rownum][j] *= val;
}

// Divides the row by its length: (3, 4) has a square sum of 25, is scaled by 0.2 and becomes (0.6,
// 0.8).
void TSqMatrix::NormalizeRow(int rownum) {
    double s = 0;
    for (int j = 0; j < FWidth; ++j) s += FItems[rownum][j] * FItems[rownum][j];
    if (s == 0) throw EQuorvantaError("Floating point division by zero");
    MultRow(rownum, 1 / std::sqrt(s));
}

double TSqMatrix::ScalMultRows(int row1, int row2) const {
    double s = 0;
    for (int j = 0; j < FWidth; ++j) s += FItems[row1][j] * FItems[row2][j];
    return s;
}

std::int64_t JacobiRotationLimit(int n) {
    // Largest-element Jacobi needs a few dozen rotations per off-diagonal pair at most.
    const std::int64_t pairs = static_cast<std::int64_t>(n) * (n - 1) / 2;
    // The floor holds up to n = 58 (1653 pairs, 99180); from n = 59 (1711 pairs, 102660) the pair
    // count decides.
    return std::max<std::int64_t>(100000, 60 * pairs);
}

namespace matrices_detail {

// Column of the first largest off-diagonal |a[i][j]| of row i.
int RowMaxColumn(const double* row, int i, int n) {
    // The start column is never the diagonal, and bestval below zero lets even a row of zeros pick
    // its first off-diagonal column. Needs n of at least 2.
    int best = i == 0 ? 1 : 0;
    double bestval = -1;
    for (int j = 0; j < n; ++j)
        if (j != i && std::fabs(row[j]) > bestval) {
            bestval = std::fabs(row[j]);
            best = j;
        }
    return best;
}

} // namespace matrices_detail

// Both triangles of a must be filled in symmetrically, since the row maxima are taken over whole
// rows. Apart from row rescans, a rotation costs O(n).
bool JacobiRotateDense(std::vector<double>& a, std::vector<double>& v, int n, const TSimpleOutProc& stop,
                       std::int64_t& rotationcount) {
    using matrices_detail::RowMaxColumn;
    rotationcount = 0;
    // A 1 x 1 matrix is already diagonal, and its only row has no off-diagonal column for
    // RowMaxColumn to return.
    if (n < 2) return true;
    auto A = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i) * n + j]; };
    // The rotations are collected transposed (vt row j = column j of V) so that each
    // one touches two contiguous rows.
    std::vector<double> vt(v.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) vt[static_cast<std::size_t>(j) * n + i] = v[static_cast<std::size_t>(i) * n + j];
    // Runs on both normal ways out, finished or stopped. When the failure is thrown, v still holds
    // its entry values while a is already rotated.
    auto copyBack = [&]() {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) v[static_cast<std::size_t>(i) * n + j] = vt[static_cast<std::size_t>(j) * n + i];
    };
    // rowmax[i] is the column of the first largest off-diagonal element of row i and
    // rowmaxval[i] its magnitude, so that the first largest element of the whole
    // matrix (rows in order, then columns) is found in O(n).
    std::vector<int> rowmax(n);
    std::vector<double> rowmaxval(n);
    auto rescan = [&](int k) {
        rowmax[k] = RowMaxColumn(&A(k, 0), k, n);
        rowmaxval[k] = std::fabs(A(k, rowmax[k]));
    };
    for (int i = 0; i < n; ++i) rescan(i);
    const std::int64_t limit = JacobiRotationLimit(n);
    for (;;) {
        int p = 0;
        double curmax = -1;
        for (int i = 0; i < n; ++i)
            if (rowmaxval[i] > curmax) {
                curmax = rowmaxval[i];
                p = i;
            }
        const int q = rowmax[p];
        // Convergence is tested before stop, so a finished matrix is not reported as stopped.
        if (curmax < 1e-11) {
            copyBack();
            return true;
        }
        if (stop && stop()) {
            copyBack();
            return false;
        }
        // This angle makes the new A(p, q) zero. With both diagonal elements 2 and A(p, q) = 1,
        // atan2(2, 0) gives 90 degrees, the angle is 45, and the diagonal becomes 1 and 3. atan2
        // also copes with equal diagonal elements, where a quotient would divide by zero.
        const double ang = 0.5 * std::atan2(2 * A(p, q), A(q, q) - A(p, p));
        const double c = std::cos(ang), s = std::sin(ang);
        const int lo = std::min(p, q), hi = std::max(p, q);
        // A := J^T A J, V := V J: only rows and columns p and q change. Rows other
        // than p and q change in columns p and q only, so their maxima are updated
        // as those two elements change.
        for (int k = 0; k < n; ++k) {
            double akp = A(k, p), akq = A(k, q);
            double nkp = c * akp - s * akq, nkq = s * akp + c * akq;
            A(k, p) = nkp;
            A(k, q) = nkq;
            // Rows p and q change in full in the next loop, so their maxima are found again after
            // it.
            if (k == p || k == q) continue;
            int m = rowmax[k];
            // The row's maximum sat in a changed column and may have shrunk, so any other column
            // could now hold the largest element and only a full scan can tell.
            if (m == p || m == q) {
                rescan(k);
                continue;
            }
            double best = rowmaxval[k];
            double vlo = std::fabs(lo == p ? nkp : nkq), vhi = std::fabs(hi == p ? nkp : nkq);
            // On equal magnitudes the lower column wins, which keeps the cached choice the same as
            // a full scan by RowMaxColumn.
            if (vlo > best || (vlo == best && lo < m)) {
                best = vlo;
                m = lo;
            }
            if (vhi > best || (vhi == best && hi < m)) {
                best = vhi;
                m = hi;
            }
            rowmax[k] = m;
            rowmaxval[k] = best;
        }
        for (int k = 0; k < n; ++k) {
            double apk = A(p, k), aqk = A(q, k);
            A(p, k) = c * apk - s * aqk;
            A(q, k) = s * apk + c * aqk;
        }
        rescan(p);
        rescan(q);
        double* vp = &vt[static_cast<std::size_t>(p) * n];
        double* vq = &vt[static_cast<std::size_t>(q) * n];
        for (int k = 0; k < n; ++k) {
            double vkp = vp[k], vkq = vq[k];
            vp[k] = c * vkp - s * vkq;
            vq[k] = s * vkp + c * vkq;
        }
        ++rotationcount;
        // curmax is the largest element before this last rotation. At the limit, a matrix that is
        // nearly diagonal (below 1e-9) still counts as done.
        if (rotationcount > limit) {
            if (curmax < 1e-9) {
                copyBack();
                return true;
            }
            throw EQuorvantaError("JACOBI DIAGONALIZATION FAILS");
        }
    }
}

bool TSqMatrix::JacDiagonalize(std::unique_ptr<TSqMatrix>& rotations) { return JacDiagonalize(rotations, true, true); }

bool TSqMatrix::JacDiagonalize(std::unique_ptr<TSqMatrix>& rotations, bool dosort, bool sortascending) {
    const int n = Size();
    std::vector<double> a(static_cast<std::size_t>(n) * n), v(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(i) * n + j] = FItems[i][j];
        v[static_cast<std::size_t>(i) * n + i] = 1;
    }
    auto& form = OutProcNoPercentForm();
    form.Prepare("Diagonalizing the matrix using the Jacobi algorithm", cbcStop);
    std::int64_t count = 0;
    bool done;
    // The busy window must be closed on every way out, so an exception closes it before travelling
    // on.
    try {
        done = JacobiRotateDense(a, v, n, [&form]() { return form.OutProc(); }, count);
    } catch (...) {
        form.Finish();
        throw;
    }
    if (!done) {
        form.Finish();
        return false;
    }
    // self is first written here, so a stop or a thrown failure leaves it untouched.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) FItems[i][j] = a[static_cast<std::size_t>(i) * n + j];
    auto vm = CreateAndSetSize(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) vm->FItems[i][j] = v[static_cast<std::size_t>(i) * n + j];
    if (dosort && n > 0) SortDiagValsWithEigenVects(*vm, sortascending, 0, n - 1);
    rotations = std::move(vm);
    form.Finish();
    return true;
}

// Only the diagonal of self is rewritten, so self should already be diagonal. The range is cut to
// the matrix, and an empty one does nothing.
void TSqMatrix::SortDiagValsWithEigenVects(TSqMatrix& eigenvects, bool ascending, int beg, int last) {
    beg = std::max(beg, 0);
    last = std::min(last, Size() - 1);
    if (last < beg) return;
    TDoubleWithPointerArray pairs;
    // Sized once and never grown, because pairs keeps pointers into it.
    std::vector<int> indexes(last - beg + 1);
    for (int i = beg; i <= last; ++i) {
        indexes[i - beg] = i;
        pairs.Add(FItems[i][i], &indexes[i - beg]);
    }
    pairs.QSort(ascending);
    const int n = eigenvects.Size();
    std::vector<double> oldcols(static_cast<std::size_t>(n) * (last - beg + 1));
    for (int k = 0; k < n; ++k)
        for (int j = beg; j <= last; ++j) oldcols[static_cast<std::size_t>(k) * (last - beg + 1) + (j - beg)] = eigenvects.FItems[k][j];
    // Values and columns move together: a diagonal of 3, 1, 2 sorted ascending takes its columns
    // from 1, 2, 0. oldcols is needed because columns are overwritten while later ones may still
    // have to read them.
    for (int j = beg; j <= last; ++j) {
        auto pr = pairs.GetValue(j - beg);
        int from = *static_cast<int*>(pr.point);
        FItems[j][j] = pr.val;
        for (int k = 0; k < n; ++k)
            eigenvects.FItems[k][j] = oldcols[static_cast<std::size_t>(k) * (last - beg + 1) + (from - beg)];
    }
}

// ---- 3x3 Jacobi

TRotMatrix JacRotMatrix(int p, int q, double ang) {
    TRotMatrixAsArr a = MatToMatAsArr(BlankMatrix());
    a[p][p] = a[q][q] = std::cos(ang);
    a[p][q] = std::sin(ang);
    a[q][p] = -std::sin(ang);
    return MatAsArrToMat(a);
}

// With six off-diagonal elements a full search before each rotation is cheap, so no row maxima are
// cached as in JacobiRotateDense.
TRotMatrix JacDiagonalizeMatrix(const TRotMatrix& matrix, TVect& eigen, bool sortascend) {
    TRotMatrixAsArr a = MatToMatAsArr(matrix);
    TRotMatrixAsArr v = MatToMatAsArr(BlankMatrix());
    int rotations = 0;
    for (;;) {
        int p = 0, q = 1;
        double curmax = -1;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (j != i && std::fabs(a[i][j]) > curmax) {
                    curmax = std::fabs(a[i][j]);
                    p = i;
                    q = j;
                }
        if (curmax < 1e-11) break;
        double ang = 0.5 * std::atan2(2 * a[p][q], a[q][q] - a[p][p]);
        double c = std::cos(ang), s = std::sin(ang);
        // A := J^T A J and V := V J with J the rotation of (p, q, ang).
        for (int k = 0; k < 3; ++k) {
            double akp = a[k][p], akq = a[k][q];
            a[k][p] = c * akp - s * akq;
            a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
            double apk = a[p][k], aqk = a[q][k];
            a[p][k] = c * apk - s * aqk;
            a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
            double vkp = v[k][p], vkq = v[k][q];
            v[k][p] = c * vkp - s * vkq;
            v[k][q] = s * vkp + c * vkq;
        }
        ++rotations;
        // Same looser acceptance as in the dense solver, here after 1000 rotations.
        if (rotations > 1000) {
            if (curmax < 1e-9) break;
            throw EQuorvantaError("JACOBI DIAGONALIZATION FAILS");
        }
    }
    double e[3] = {a[0][0], a[1][1], a[2][2]};
    for (int i = 0; i < 2; ++i)
        for (int j = i + 1; j < 3; ++j) {
            // Compares magnitudes, so -3, 1, 2 ascending becomes 1, 2, -3. Each swap exchanges the
            // eigenvector columns too, which flips the sign of the determinant: an odd number of
            // swaps leaves v with determinant -1.
            bool swap = sortascend ? std::fabs(e[j]) < std::fabs(e[i]) : std::fabs(e[j]) > std::fabs(e[i]);
            if (!swap) continue;
            std::swap(e[i], e[j]);
            for (int k = 0; k < 3; ++k) std::swap(v[k][i], v[k][j]);
        }
    eigen = {e[0], e[1], e[2]};
    return MatAsArrToMat(v);
}

// The result is always true; a failure to converge arrives as an exception from
// JacDiagonalizeMatrix. F[1], F[3] and F[4] are each placed twice to fill both triangles.
bool GAMJACDIA(const std::array<double, 6>& F, TRotMatrix& res, TVect& eigen, bool sortascend) {
    TRotMatrixAsArr a = {{{F[0], F[1], F[3]}, {F[1], F[2], F[4]}, {F[3], F[4], F[5]}}};
    res = JacDiagonalizeMatrix(MatAsArrToMat(a), eigen, sortascend);
    return true;
}
