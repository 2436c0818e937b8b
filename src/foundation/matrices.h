#pragma once
// Square matrices of Double with the Jacobi eigenvalue method for symmetric ones.
// The element in row i, column j is FItems[i][j]. An eigenvector matrix holds
// eigenvector j in column j, paired with diagonal element [j][j].
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry.h"
#include "foundation/universal_arrays.h"
#include "foundation/simple_helpers.h"

class TSqMatrix : public TSimple2dArray<double> {
public:
    TSqMatrix() = default;
    explicit TSqMatrix(int newsize) { SetSize(newsize); }

    // newsize x newsize matrix of zeros.
    static std::unique_ptr<TSqMatrix> CreateAndSetSize(int newsize);
    // Identity with [p][p] = [q][q] = cos(angrad), [p][q] = sin(angrad), [q][p] = -sin(angrad).
    static std::unique_ptr<TSqMatrix> CreateJacRotMatrix(int newsize, int p, int q, double angrad);

    int Size() const { return FHeight; }
    double& Elem(int row, int col) { return FItems[row][col]; }
    double Elem(int row, int col) const { return FItems[row][col]; }

    void SetSize(int newsize); // every element becomes 0
    void SetBlankMatrix();
    void Transponate();
    // self := othermatrix x self.
    void MultByMatrix(const TSqMatrix& othermatrix);
    void MultRow(int rownum, double val);
    // Raises EQuorvantaError for a zero row.
    void NormalizeRow(int rownum);
    double ScalMultRows(int row1, int row2) const;

    // Diagonalises self (a symmetric matrix) by Jacobi rotations under the busy
    // window, which can stop it: then false, and self stays as it was. On
    // success rotations receives the eigenvector matrix. Raises EQuorvantaError
    // "JACOBI DIAGONALIZATION FAILS" when it does not converge.
    bool JacDiagonalize(std::unique_ptr<TSqMatrix>& rotations);
    bool JacDiagonalize(std::unique_ptr<TSqMatrix>& rotations, bool dosort, bool sortascending);
    // Sorts diagonal elements beg..last by signed value and reorders those
    // columns of eigenvects to match.
    void SortDiagValsWithEigenVects(TSqMatrix& eigenvects, bool ascending, int beg, int last);
};

// The Jacobi rotations on plain row-major storage. a (n x n) becomes diagonal,
// v (n x n, identity on entry) collects the rotations. stop is called before
// every rotation; true stops (the result is then false and a, v are partly
// rotated). rotationcount receives the number of rotations made.
bool JacobiRotateDense(std::vector<double>& a, std::vector<double>& v, int n, const TSimpleOutProc& stop,
                       std::int64_t& rotationcount);
// Rotations allowed before a slow convergence counts as a failure: grows with
// the number of off-diagonal pairs, never below 100000.
std::int64_t JacobiRotationLimit(int n);

// ---- 3x3 symmetric eigenvalue problem (Jacobi). The eigenvector matrix holds the
// eigenvectors as columns; both are sorted by absolute eigenvalue.
// Raises EQuorvantaError("JACOBI DIAGONALIZATION FAILS") when it does not converge.
TRotMatrix JacDiagonalizeMatrix(const TRotMatrix& matrix, TVect& eigen, bool sortascend);
TRotMatrix JacRotMatrix(int p, int q, double ang);
// F holds the lower triangle row by row: a11, a21, a22, a31, a32, a33.
bool GAMJACDIA(const std::array<double, 6>& F, TRotMatrix& res, TVect& eigen, bool sortascend);
