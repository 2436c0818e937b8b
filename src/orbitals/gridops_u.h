#pragma once
// Point-by-point arithmetic on grids of one layout.
#include <memory>
#include <string>

class TSurfGeometry;
class TResultData;

enum TCubeOperationType : int { cosum, comin, comult, codiv, cosqrmin, cominsqr, coave, comultby, codivby, coAbs };
constexpr int CubeOperationsCount = 10;

struct TCubeOperation {
    TCubeOperationType operationtype = cosum;
    double value = 0;
};

extern const char* const CubeOperationName[CubeOperationsCount];
extern const char* const FullCubeOperationComment[CubeOperationsCount];

TCubeOperation StandSumOperation();
TCubeOperation StandMinOperation();
TCubeOperation StandMultOperation();

// A new grid of this grid's job: a copy of `first` whose values are `first`
// op `second` (`second` is not read by comultby, codivby and coAbs).
std::unique_ptr<TSurfGeometry> PerformOperation(const TSurfGeometry& first, const TSurfGeometry* second,
                                                const TCubeOperation& operation);
// Whether two grids can be combined: equal counts and origins within 1e-4 A.
bool CubesHaveSameLayout(const TSurfGeometry& a, const TSurfGeometry& b);
// The text that refuses grids of different layouts.
inline constexpr const char* CubeSizesMessage = "The cube sizes must be identical!";
// The text that refuses dividing by the number 0.
inline constexpr const char* DivideByZeroMessage = "A grid cannot be divided by 0.";

// The operation on grid jobs n1 and n2 of the container appended as a new
// grid job; the message when it is refused (empty when done).
std::string AddCubeOperationJob(TResultData& data, int n1, int n2, const TCubeOperation& operation);
