/*
 * Fits a straight line to the X and Y columns of one grid and lists the parameters and error
 * statistics in another. The constructor lays out both grids; Calculate reads the columns, passes
 * the pairs to a TStatProcessor and writes the value column last, so an early return leaves the
 * previous results in place.
 */
#include "charts/mad_calculator.h"

#include "foundation/arrays.h"
#include "foundation/number_format.h"
#include "foundation/numerics.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "platform/notifier.h"

TMAECalculatorCore::TMAECalculatorCore() {
    SourceDataGrid.SetColCount(2);
    SourceDataGrid.SetRowCount(11);
    SourceDataGrid.SetFixedCols(0);
    SourceDataGrid.SetFixedRows(1);
    SourceDataGrid.SetEditing(true);
    SourceDataGrid.SetAddRowsOnPaste(true);
    SourceDataGrid.SetCells(0, 0, "X");
    SourceDataGrid.SetCells(1, 0, "Y");
    ResultsGrid.SetColCount(2);
    ResultsGrid.SetRowCount(11);
    ResultsGrid.SetFixedCols(1);
    ResultsGrid.SetFixedRows(1);
    ResultsGrid.SetCells(0, 0, "Params");
    ResultsGrid.SetCells(1, 0, "Values");
    // These names fill rows 1 to 10 under the heading, and Calculate writes its values by the same
    // positions, so both lists must keep one order and length.
    const char* const names[] = {"N points", "A",        "B",        "R",          "R^2",
                                 "SD(y)",    "RMSD (y)", "MAD (y)", "CI y (95%)", "CI y (99%)"};
    for (int i = 0; i < 10; ++i) ResultsGrid.SetCells(0, i + 1, names[i]);
}

void TMAECalculatorCore::Calculate() {
    auto say = [](const std::string& text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Error); };
    std::unique_ptr<TDoubleArray> xs = SourceDataGrid.ExtractValuesFree(0, 1);
    std::unique_ptr<TDoubleArray> ys = SourceDataGrid.ExtractValuesFree(1, 1);
    if (xs->Count() != ys->Count()) return say("The sizes of X and Y tables are different.");
    const int n = xs->Count();
    if (n < 2) return say("No data provided.");
    TStatProcessor p;
    for (int i = 0; i < n; ++i) p.AddPoint((*xs)[i], (*ys)[i]);
    const bool fixb = FixBCheck.Checked;
    // Converted before the try block, so text that is not a number leaves Calculate as an
    // exception and is not reported as equal X values.
    const double fixed = fixb ? StrToFloat(FixedbvalEdit.Text) : 0;
    double a = 0, b = 0, r = 0, sd = 0, rmsd = 0, mad = 0, ci95 = 0, ci99 = 0;
    bool ok = false;
    try {
        ok = p.BuildAnyLinearFit(fixb, fixed, a, b, r, sd, rmsd, mad, ci95, ci99);
    } catch (const EQuorvantaError&) {
        // All X equal: the slope is undefined; the results stay as they were.
        return say("All X values are equal: the slope cannot be fitted.");
    }
    if (!ok) return say("Problems with calculation.");
    // With a fixed slope, R, R^2, SD and both confidence intervals show a dash; N, A, B, RMSD and
    // MAD are still given.
    const std::string vals[] = {IntToStr(n),
                                FloatToStr(a),
                                FloatToStr(b),
                                fixb ? "-" : FloatToStr(r),
                                fixb ? "-" : FloatToStr(r * r),
                                fixb ? "-" : FloatToStr(sd),
                                FloatToStr(rmsd),
                                FloatToStr(mad),
                                fixb ? "-" : FloatToStr(ci95),
                                fixb ? "-" : FloatToStr(ci99)};
    for (int i = 0; i < 10; ++i) ResultsGrid.SetCells(1, i + 1, vals[i]);
}
