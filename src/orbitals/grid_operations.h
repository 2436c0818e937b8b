#pragma once
// Point-by-point arithmetic on grids of one layout.
#include <memory>
#include <string>
#include <vector>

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

// What the dialog "Cubes operation" shows and decides, apart from its window.
struct TChooseOpState {
    std::vector<std::string> names;  // the grid jobs' names, in container order
    std::vector<int> jobs;           // their job indices
    int first = -1, second = -1;     // selected rows
    int operation = 0;
    std::string value = "1.0";
    std::string valuelabel = "Multiply by:";
    bool valueenabled = false;
    bool secondenabled = true;

    // Lists the container's grid jobs and restores the selections (first row
    // by default; the second list's second row when there are two grids or more).
    void Fill(const TResultData& data);
    // The rules of the operation list: the number for the two "by value"
    // operations, no second grid for those and the absolute value.
    void OperationChanged(int op);
    // On "Ok": the job indices (-1 for none) and the operation; false with
    // the refusal (dividing by the number 0) or when a grid is missing.
    bool Result(int& n1, int& n2, TCubeOperation& op, std::string& refusal) const;
};
