// Prints the broadened curve of the spectrum window as "Export values" gives it,
// for the independent check of tests/charts/broadening_check.py:
//   qvspectrum FILE gauss|lorentz [WIDTH]       IR spectrum of the file's first job
//   qvspectrum --given X:Y,X:Y,... gauss|lorentz [WIDTH]
// Output: the export table (titles, then x and height per grid point, tab-separated),
// then a line "peaks" followed by the grid indices of the curve's peaks.
#include "charts/spectrum_core.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "readers/reader_registry.h"
#include "render/picture.h"
#include "results/file_kind.h"
#include "results/result_data.h"

#include <cmath>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: qvspectrum FILE|--given X:Y,... gauss|lorentz [WIDTH]\n";
        return 2;
    }
    // The spectrum takes its colours from the scheme the picture is drawn with.
    TPicture picture;
    TResultData results;
    try {
        TSpectrumCore s;
        int a = 1;
        if (std::string(argv[a]) == "--given") {
            TDoubleArray x, y;
            for (const std::string& pair : SeekStrings(argv[a + 1], ',', 8)) {
                const auto colon = pair.find(':');
                if (colon == std::string::npos) throw EQuorvantaError("X:Y expected, not " + pair);
                x.Add(StrToFloat(pair.substr(0, colon)));
                y.Add(StrToFloat(pair.substr(colon + 1)));
            }
            s.ViewSpectrum(x, y, "X", "Y", "Given", true);
            a += 2;
        } else {
            RegisterAllReaders();
            const std::string path = argv[a];
            results.ReadFromFile(path, WatchFileType(path));
            if (results.fjobscount < 1) throw EQuorvantaError("no job read from " + path);
            s.ViewVibrSpectrum(results, picture, 0, true);
            a += 1;
        }
        s.C.BroadCheck.Checked = true;
        s.BroadCheckClick();
        if (a < argc) {
            s.C.BroadList.ItemIndex = std::string(argv[a]) == "lorentz" ? 0 : 1;
            s.BroadListChange();
        }
        if (a + 1 < argc) {
            s.C.BandWidthEdit.Text = argv[a + 1];
            if (!s.SetBandWidthClick()) return 1;
        }
        s.C.ShowPeaksCheck.Checked = true;
        s.ShowPeaksCheckClick();
        TOriginGridCells table;
        s.FillExportTable(table);
        for (int r = 0; r < table.RowCount(); ++r) std::cout << table.Cells(0, r) << '\t' << table.Cells(1, r) << '\n';
        std::cout << "peaks";
        const TChartSeries& peaks = s.Chart1.Series(SpecPeaksSeries);
        for (int i = 0; i < peaks.Count(); ++i)
            std::cout << '\t' << std::lround((peaks.XValue(i) - s.FInterpValuesBeg) / s.FInterpValuesStep);
        std::cout << '\n';
    } catch (const std::exception& e) {
        std::cerr << "qvspectrum: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
