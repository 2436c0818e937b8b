// An NWChem task's normal modes with IR intensities and its TDDFT roots.
#include <string>

#include "foundation/text_numbers.h"
#include "readers/nwchem_reader_detail.h"

namespace nwjob {

// Reads the eigenvector blocks of one section, adding a mode for each printed column, then matches
// the rows of the IR table to those modes by position. N1 and header must be set before the call;
// when no block can be read the job keeps its type.
void TNWChemJobReader::ReadModes() {
    const int first = Find("NORMAL MODE EIGENVECTORS IN CARTESIAN COORDINATES", 11, header);
    if (first < 0 || N1 <= 0) return;
    const int second = Find("NORMAL MODE EIGENVECTORS IN CARTESIAN COORDINATES", 11, first + 1);
    const bool projected = second >= 0;
    // When the heading occurs twice only the second section is read, and its modes are labelled as
    // projected.
    const int section = projected ? second : first;
    const char* marker = projected ? "P.Frequency" : "Frequency";
    // Makes C + 3 * N1 equal to section + 5, where the search begins. With N1 = 3 the first search
    // covers section + 5 to section + 25; later C = b moves it to b + 9, by the end of the block
    // just read.
    int C = section - 3 * N1 + 5;
    int modes = 0;
    while (true) {
        const int b = FindIn(marker, 2, C + 3 * N1, C + 3 * N1 + 20);
        // The rows of a block run from b + 2 to b + 3 * N1 + 1, so a block cut off by the end of
        // the task adds no mode.
        if (b < 0 || b + 3 * N1 + 1 > lastline) break;
        if (Ch(Line(b + 2), 19) != '.' || Ch(Line(b + 3 * N1 + 1), 19) != '.') break;
        // The line two above the frequencies holds one word per column, which also gives the width
        // of a narrower last block.
        const int count = static_cast<int>(SeekStrings(Line(b - 2)).size());
        for (int m = 0; m < count; ++m) {
            const int col = 13 + 12 * m;
            TFreqGeometry* g = job.AddMode();
            ++modes;
            const std::string text(CuttenStringView(Cols(Line(b), col, 12)));
            double f = 0;
            if (TryStrToFloat(text, f)) {
                g->FFreq = f;
                g->Name = "Frequency " + text;
                g->Description.Add((projected ? "Proj. frequency     " : "Frequency     ") + text + " cm-1");
            } else {
                g->Name = "Frequency ???";
            }
            if (projected) g->Name = "P. " + g->Name;
            for (int i = 0; i < N1; ++i) {
                auto v = [&](int r) { return SafeStrToFloat(Cols(Line(r), col, 12), 0); };
                // Each atom takes three successive rows, x, y and z: atom 1 (0-based) uses b + 5,
                // b + 6 and b + 7.
                g->Add({v(b + 3 * i + 2), v(b + 3 * i + 3), v(b + 3 * i + 4)});
            }
            g->AddSourceLine(b, col, col + 12);
            g->AddSourceSection(list, b + 2, b + 3 * N1 + 1, col, col + 12);
        }
        C = b;
    }
    if (modes == 0) return;
    // The intensities in km/mol, the third column after "||" (atomic units, (debye/angs)**2, km/mol,
    // arbitrary), as every other program gives them.
    const int ir = Find("Mode   [cm**-1]  || [atomic units] [(debye/angs)**2] [(KM/mol)] [arbitrary]", 3, section);
    const int t = ir >= 0 ? FindIn(".", 27, ir, ir + 3) : -1;
    if (t >= 0)
        for (int s = 0; s < modes && t + s <= lastline; ++s) {
            TFreqGeometry* g = job.Mode(s);
            const std::string_view row = Line(t + s);
            const size_t bars = row.find("||");
            const std::vector<std::string> w =
                bars == std::string_view::npos ? std::vector<std::string>{} : SeekStrings(row.substr(bars + 2));
            double v = 0;
            g->FIRInten = w.size() >= 3 && TryStrToFloat(w[2], v) ? std::optional(v) : std::nullopt;
            if (!g->FIRInten) continue;
            g->Description.Add((projected ? "Proj. IR intensity  " : "IR intensity  ") + w[2] + " km/mol (" + w[0] +
                               " a.u.)");
            g->AddSourceLine(t + s, list);
        }
    job.ftype = job.ftype == jtopt ? jtoptfreq : jtfreq;
}

// Makes one band per "Root " line found after the Davidson heading. An unreadable energy or
// strength flags the job, but the remaining roots are still read.
void TNWChemJobReader::ReadTDDFT() {
    const int dav = Find("Entering Davidson iterations", 3, begline);
    if (dav < 0) return;
    const TIntArray roots = list.FindAllCopiesFromTo("Root ", 3, dav, lastline);
    if (roots.fcount == 0) return;
    TMainGeometry& main = *job.fMainGeometry;
    TSpectrumData& sd = *main.FSpectrum;
    if (sd.SpectrumsCount() >= 7) return;
    sd.SetBandsCount(roots.fcount);
    sd.AddSpectrum("TD spectrum");
    TSpectrumRec& spec = sd.FSpectrums.back();
    spec.HasVects = true;
    for (int i = 0; i < roots.fcount; ++i) {
        const int r = roots[i];
        const std::string_view s = Line(r);
        double e = 0, ev = 0;
        const bool au = Chars(s, 47, 50) == "a.u.";
        // The unit's position tells the two line layouts apart: with "a.u." in columns 47-50 the
        // energy stands in 32-45, otherwise in 22-35.
        if (!TryStrToFloat(au ? Chars(s, 32, 45) : Chars(s, 22, 35), e)) job.FSignificantReadError = true;
        if (Ch(s, 42) == '(') {
            if (!TryStrToFloat(Chars(s, 43, 53), ev)) job.FSignificantReadError = true;
        } else {
            ev = e * 27.2114214632408;
        }
        TBandEnergyRec& en = sd.Energies[static_cast<size_t>(i)];
        en.ev = ev;
        // An energy of 0.1 a.u. gives about 21947.5 cm-1 and 455.6 nm; a zero energy gets 0 nm
        // instead of a division by zero.
        en.cmm1 = e * 2625.499748 * 1000 / 6.0221367e23 / 1.986447461038579e-25 * 0.01;
        en.nm = e != 0 ? 1e7 / en.cmm1 : 0;
        main.AddSourceLine(r, list);
        TTransDataRec& band = spec.Bands[static_cast<size_t>(i)];
        // Stops before the next root, so that a root without its own strength or moment lines
        // can't take those of its neighbour.
        const int to = std::min(r + 10, i + 1 < roots.fcount ? roots[i + 1] - 1 : lastline);
        int n2 = -1;
        const int osc = list.FindCopiesFromTo({{"Oscillator Strength", 6}, {"Oscillator Strength", 13}}, r + 1, to, n2);
        // A spin-forbidden root (triplet) has no strength and no transition moment.
        const bool forbidden = osc >= 0 && Line(osc).find("Spin forbidden") != std::string_view::npos;
        const int tm = list.FindCopyFromTo("Transition Moments    X", 6, r + 1, to);
        if (tm >= 0 && !forbidden) {
            const std::unique_ptr<TDoubleArray> d = ExtractFloatDigitsFromStringByPoint(Line(tm));
            if (d->fcount == 3)
                band.vect = {d->GetItem(0), d->GetItem(1), d->GetItem(2)};
            else
                spec.HasVects = false;
            main.AddSourceLine(tm, list);
        } else if (!forbidden) {
            // HasVects covers the whole spectrum: one allowed root without three readable
            // components turns it off for every root.
            spec.HasVects = false;
        }
        if (osc >= 0) {
            const std::vector<std::string> w = SeekStrings(Line(osc));
            double v = 0;
            if (forbidden)
                band.val = 0;
            else if (!w.empty() && TryStrToFloat(w.back(), v))
                band.val = v;
            else
                job.FSignificantReadError = true;
            main.AddSourceLine(osc, list);
        }
    }
}

} // namespace nwjob
