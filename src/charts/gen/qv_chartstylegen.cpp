// Writes the shipped chart styles from their readable sources:
//   qv_chartstylegen SOURCE_DIR OUTPUT_DIR
// Each style of the four chart kinds is read from SOURCE_DIR/<name>.txt, written
// as OUTPUT_DIR/<name>.bin by the program's own style writer and read back to check it.
#include "charts/chart_style.h"
#include "charts/chart_style_source.h"
#include "charts/mo_diagram_style.h"
#include "foundation/streams.h"
#include "foundation/simple_helpers.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;

// Returns 2 for a wrong argument count, 1 after a failure reported on stderr, and 0 when every
// style was written and compared equal. The first failure ends the run; files written before it
// stay in the output directory.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qv_chartstylegen SOURCE_DIR OUTPUT_DIR\n";
        return 2;
    }
    const fs::path src = argv[1], out = argv[2];
    try {
        fs::create_directories(out);
        for (int kind = 0; kind < 4; ++kind) {
            const std::string bin = ChartStyleFileName(kind);
            // Cuts the last four characters, so the name from ChartStyleFileName must end in a
            // four-character extension such as ".bin".
            const std::string txt = bin.substr(0, bin.size() - 4) + ".txt";
            std::ifstream f(src / txt, std::ios::binary);
            if (!f) throw std::runtime_error("cannot read " + (src / txt).string());
            const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
            TChartPrefs style;
            try {
                ReadChartStyleSource(text, style);
            } catch (const EQuorvantaError& e) {
                throw std::runtime_error(txt + ": " + e.what());
            }
            style.SaveToFile((out / bin).string());
            // A fresh object is loaded, so its equality with style can come only from the file.
            // LoadFromFile reports a missing or refused file by returning false, hence the two
            // tests.
            TChartPrefs reread;
            if (!reread.LoadFromFile((out / bin).string()) || !(reread == style))
                throw std::runtime_error(bin + " does not read back");
        }
        // The MO diagram's own style.
        std::ifstream f(src / "modiagramstyle1.txt", std::ios::binary);
        if (!f) throw std::runtime_error("cannot read " + (src / "modiagramstyle1.txt").string());
        const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        TMODiagramStyle mo = CreateMoDiagramStyle();
        try {
            // The fields are stored straight into mo. A failure can leave it half filled, but the
            // exception ends the run before anything is saved from it.
            ReadStyleSourceFields(text, MoDiagramStyleFields(mo));
        } catch (const EQuorvantaError& e) {
            throw std::runtime_error(std::string("modiagramstyle1.txt: ") + e.what());
        }
        const std::string mobin = (out / MoDiagramStyleFileName).string();
        SaveMoDiagramStyle(mo, mobin);
        // Loaded into a second style for the same comparison as above.
        TMODiagramStyle moreread = CreateMoDiagramStyle();
        if (!LoadMoDiagramStyle(moreread, mobin) || !(moreread == mo))
            throw std::runtime_error("modiagramstyle1.bin does not read back");
    } catch (const std::exception& e) {
        std::cerr << "qv_chartstylegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
