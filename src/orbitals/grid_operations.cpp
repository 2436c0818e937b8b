/*
 * Combines cube grids value by value and holds the choices of the dialog that asks for it.
 * TChooseOpState::Fill lists the grid jobs, OperationChanged sets which inputs apply, and Result
 * turns the selected rows into job indices and a TCubeOperation. AddCubeOperationJob takes such
 * indices, checks them, has PerformOperation compute the new grid and appends it as a job of its
 * own. The order of TCubeOperationType ties the parts together: it indexes the text tables and
 * separates two-grid operations from the rest.
 */
#include "orbitals/grid_operations.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "orbitals/volume_grid.h"
#include "results/job_data.h"
#include "results/result_data.h"

// Indexed by TCubeOperationType, so both tables must follow the enum's order. The signs * and /
// occur twice, once for two grids and once for a grid and a number.
const char* const CubeOperationName[CubeOperationsCount] = {"+", "-", "*", "/", "-^", "^-", "ave", "*", "/", "abs"};
const char* const FullCubeOperationComment[CubeOperationsCount] = {"Sum",
                                                                   "Subtract",
                                                                   "Multiply",
                                                                   "Divide",
                                                                   "Square of subtraction",
                                                                   "Subtraction of squares",
                                                                   "Average",
                                                                   "Multiply first cube by value",
                                                                   "Divide first cube by value",
                                                                   "Get absolute value of the first cube"};

TCubeOperation StandSumOperation() { return {cosum, 0}; }
TCubeOperation StandMinOperation() { return {comin, 0}; }
TCubeOperation StandMultOperation() { return {comult, 0}; }

std::unique_ptr<TSurfGeometry> PerformOperation(const TSurfGeometry& first, const TSurfGeometry* second,
                                                const TCubeOperation& operation) {
    auto r = std::make_unique<TSurfGeometry>(first.FParentJob);
    r->AssignSurfGeometry(first);
    const TCubeOperationType t = operation.operationtype;
    // Relies on the enum order: cosum to coave need a second grid, comultby, codivby and coAbs do
    // not. A new two-grid operation has to go before comultby.
    const bool binary = t <= coave;
    if (binary && second)
        r->Name = first.Name + " " + CubeOperationName[t] + " " + second->Name;
    else
        r->Name = first.Name + " " + CubeOperationName[t] + " " + FloatToStr(operation.value);
    const size_t n = r->fValues.size();
    double* v = r->fValues.data();
    const double* a = first.fValues.data();
    // A second grid with fewer values counts as missing, so b is not read past its end; the result
    // then keeps the values copied from first.
    const double* b = second && second->fValues.size() >= n ? second->fValues.data() : nullptr;
    if (binary && !b) return r;
    const double c = operation.value;
    for (size_t i = 0; i < n; ++i) {
        switch (t) {
        case cosum: v[i] = a[i] + b[i]; break;
        case comin: v[i] = a[i] - b[i]; break;
        case comult: v[i] = a[i] * b[i]; break;
        case codiv: v[i] = a[i] / Safe(b[i]); break;
        // The two squared forms differ: for a = 3 and b = 1 this one gives (3 - 1)^2 = 4, while
        // cominsqr gives 9 - 1 = 8.
        case cosqrmin: v[i] = (a[i] - b[i]) * (a[i] - b[i]); break;
        case cominsqr: v[i] = a[i] * a[i] - b[i] * b[i]; break;
        case coave: v[i] = (a[i] + b[i]) * 0.5; break;
        case comultby: v[i] = a[i] * c; break;
        // The divisor is used as it stands; AddCubeOperationJob refuses 0 before it gets here.
        case codivby: v[i] = a[i] / c; break;
        case coAbs: v[i] = std::fabs(a[i]); break;
        }
    }
    return r;
}

bool CubesHaveSameLayout(const TSurfGeometry& a, const TSurfGeometry& b) {
    return a.fcountx == b.fcountx && a.fcounty == b.fcounty && a.fcountz == b.fcountz &&
           std::fabs(a.fxbeg - b.fxbeg) <= 1e-4 && std::fabs(a.fybeg - b.fybeg) <= 1e-4 &&
           std::fabs(a.fzbeg - b.fzbeg) <= 1e-4;
}

std::string AddCubeOperationJob(TResultData& data, int n1, int n2, const TCubeOperation& operation) {
    auto grid = [&](int n) -> const TSurfGeometry* {
        if (n < 0 || n >= data.fjobscount || data.Job(n)->ftype != jtcube) return nullptr;
        return dynamic_cast<const TSurfGeometry*>(data.Job(n)->fMainGeometry.get());
    };
    const TSurfGeometry* a = grid(n1);
    const TSurfGeometry* b = grid(n2);
    const bool binary = operation.operationtype <= coave;
    // The refusals come before NewJob, so a refused operation leaves the container as it was. For
    // one-grid operations n2 may be any number.
    if (!a || (binary && !b)) return "Choose the grids to combine.";
    if (binary && !CubesHaveSameLayout(*a, *b)) return CubeSizesMessage;
    if (operation.operationtype == codivby && operation.value == 0) return DivideByZeroMessage;
    std::unique_ptr<TSurfGeometry> r = PerformOperation(*a, binary ? b : nullptr, operation);
    const TJobData& src = *data.Job(n1);
    TJobData& job = *data.NewJob();
    job.ftype = jtcube;
    job.fatoms.Assign(src.fatoms);
    // PerformOperation gave the result the job of the first grid; it now belongs to the new one.
    r->FParentJob = &job;
    r->existing = true;
    // The name is read before the move below, which leaves r empty.
    job.fname = r->Name;
    job.fMainGeometry = std::move(r);
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    return {};
}

void TChooseOpState::Fill(const TResultData& data) {
    names.clear();
    jobs.clear();
    for (int i = 0; i < data.fjobscount; ++i)
        if (data.Job(i)->ftype == jtcube) {
            names.push_back(data.Job(i)->fMainGeometry->Name);
            jobs.push_back(i);
        }
    const int n = int(names.size());
    if (first < 0 || first >= n) first = n > 0 ? 0 : -1;
    // A lone grid is selected in both lists, because Result wants a second row even for operations
    // that do not use it. No grids give -1, three give row 1.
    if (second < 0 || second >= n) second = n == 0 ? -1 : n < 2 ? 0 : 1;
}

void TChooseOpState::OperationChanged(int op) {
    operation = op;
    if (op == comultby || op == codivby) {
        valueenabled = true;
        valuelabel = op == comultby ? "Multiply by:" : "Divide by:";
        secondenabled = false;
    } else if (op == coAbs) {
        valueenabled = false;
        secondenabled = false;
    } else {
        valueenabled = false;
        secondenabled = true;
    }
}

// The outputs are filled even when the result is false. A missing grid gives false with an empty
// refusal, so the caller can tell it from a division by 0.
bool TChooseOpState::Result(int& n1, int& n2, TCubeOperation& op, std::string& refusal) const {
    refusal.clear();
    n1 = first >= 0 && first < int(jobs.size()) ? jobs[size_t(first)] : -1;
    n2 = second >= 0 && second < int(jobs.size()) ? jobs[size_t(second)] : -1;
    op.operationtype = TCubeOperationType(std::clamp(operation, 0, CubeOperationsCount - 1));
    double v = 0;
    // Text that is not a number counts as 0, so under codivby it is refused like a typed 0.
    if (!TryStrToFloat(value, v)) v = 0;
    op.value = v;
    if (op.operationtype == codivby && v == 0) {
        refusal = DivideByZeroMessage;
        return false;
    }
    return n1 >= 0 && n2 >= 0;
}
