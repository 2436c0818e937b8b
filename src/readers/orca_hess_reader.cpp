// ORCA ".hess" files: atoms (bohr), the Cartesian force constants in column
// blocks, the harmonic frequencies and the normal modes.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "molecule/chem_data.h"
#include "readers/orca_reader.h"
#include "readers/reader_text.h"
#include "results/hessian.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace orcahess {

using readertext::FirstContaining;

struct TOrcaHessReader {
    TJobData& job;
    const TParserList& list;
    int begline;
    int lastline;

    TOrcaHessReader(TJobData& j, const TParserList& l, int b, int e)
        : job(j), list(l), begline(std::max(0, b)), lastline(std::min(e, l.Count() - 1)) {}

    int Keyword(std::string_view s) const { return list.FindCopyFromTo(s, 1, begline, lastline); }
    int SectionEnd(int header) const {
        const int blank = list.FindFreeString(header + 1, lastline);
        return blank >= 0 && blank <= lastline ? blank : lastline + 1;
    }
    // The rows of a block: from the first line with "." after `cursor` to the
    // line before the next line without "."; false when it lies past `secend`.
    bool Block(int cursor, int secend, int& first, int& last) const {
        first = FirstContaining(list, '.', cursor + 1, lastline);
        if (first < 0 || first >= secend) return false;
        const int absent = list.FindCharAbsenseInAnyPosition('.', first, lastline);
        last = absent < 0 ? lastline : absent - 1;
        return last < secend;
    }
    static int Dots(std::string_view s) { return static_cast<int>(std::count(s.begin(), s.end(), '.')); }
    // A square matrix of n rows fits the file only when the file has lines for it
    // (a full block layout needs about n * n / 6 lines).
    bool MatrixFits(int n) const {
        return n > 0 && static_cast<long long>(n) * n <= 10LL * list.Count() + 10000;
    }

    std::vector<double> masses;
    void ReadAtoms(int atoms);
    void ReadHessian(int hes);
    void ReadModes(int vf, int nm);
    void Read();
};

void TOrcaHessReader::ReadAtoms(int atoms) {
    const int first = FirstContaining(list, '.', atoms + 1, lastline);
    if (first < 0) return;
    const int absent = list.FindCharAbsenseInAnyPosition('.', first, lastline);
    const int last = absent < 0 ? lastline : absent - 1;
    TMainGeometry& g = *job.fMainGeometry;
    for (int l = first; l <= last; ++l) {
        const std::vector<std::string> w = SeekStrings(list.LineView(l));
        if (w.size() < 5) throw EQuorvantaError("Invalid atom line in the \"$atoms\" section.");
        const int element = AtomTypeNumSafe(w[0]);
        job.fatoms.Add(element < 0 ? job.ElementOrDummy(-1) : element);
        masses.push_back(StrToFloat(w[1]));
        g.Add({StrToFloat(w[2]) * 0.529177249, StrToFloat(w[3]) * 0.529177249, StrToFloat(w[4]) * 0.529177249});
        g.AddSourceLine(l, list);
    }
}

void TOrcaHessReader::ReadHessian(int hes) {
    const int secend = SectionEnd(hes);
    const int d = StrToInt(CuttenStringView(list.LineView(hes + 1)));
    const int n = 3 * job.fatoms.fcount;
    if (d != n) job.FSignificantReadError = true;
    if (!MatrixFits(n)) {
        job.FSignificantReadError = true;
        return;
    }
    auto hessian = std::make_unique<THessian>();
    hessian->CreateByData(job.fatoms);
    int cursor = hes + 1, colsread = 0, first = 0, last = 0;
    while (Block(cursor, secend, first, last)) {
        cursor = last;
        const int cols = Dots(list.LineView(first));
        const std::vector<std::string> header = SeekStrings(list.LineView(first - 1));
        int firstcol = -1;
        if (static_cast<int>(header.size()) != cols || !TryStrToInt(header.front(), firstcol) || firstcol != colsread)
            job.FSignificantReadError = true;
        // d rows, but never past the section.
        for (int r = 0; r < d && first + r < secend; ++r) {
            const std::unique_ptr<TDoubleArray> v = SeekDigits(list.LineView(first + r), 12);
            if (v->fcount != cols + 1) job.FSignificantReadError = true;
            for (int q = 1; q < v->fcount; ++q) {
                const int col = colsread + q - 1;
                if (r < n && col < n) hessian->Value(r, col) = v->GetItem(q);
            }
            job.AddSourceLine(list, first + r);
        }
        colsread += cols;
    }
    hessian->FAtomsIsotopesData.SetAtomMassesBaseType(ambExplicVals);
    for (int i = 0; i < hessian->FAtomsIsotopesData.FExplicMasses.fcount && i < static_cast<int>(masses.size()); ++i)
        hessian->FAtomsIsotopesData.FExplicMasses[i] = masses[static_cast<size_t>(i)];
    if (colsread != d) job.FSignificantReadError = true;
    job.FHessian = std::move(hessian);
}

void TOrcaHessReader::ReadModes(int vf, int nm) {
    auto* hessian = dynamic_cast<THessian*>(job.FHessian.get());
    if (!hessian) return;
    const int n = hessian->FCoordsCount;
    std::vector<double> freqs;
    const int ff = FirstContaining(list, '.', vf, lastline);
    if (ff >= 0) {
        const int absent = list.FindCharAbsenseInAnyPosition('.', ff, lastline);
        const int fl = absent < 0 ? lastline : absent - 1;
        for (int l = ff; l <= fl; ++l) {
            const std::unique_ptr<TDoubleArray> d = ExtractFloatDigitsFromStringByPoint(list.LineView(l));
            freqs.push_back(d->fcount > 0 ? d->GetItem(0) : 0.0);
        }
    }
    const int secend = SectionEnd(nm);
    const std::vector<std::string> dims = SeekStrings(list.LineView(nm + 1));
    int rows = 0, cols = 0;
    if (dims.size() < 2 || !TryStrToInt(dims[0], rows) || !TryStrToInt(dims[1], cols))
        job.FSignificantReadError = true;
    else if (rows != cols || rows != n)
        job.FSignificantReadError = true;
    std::vector<double> m(static_cast<size_t>(n) * n, 0.0);
    int cursor = nm + 2, colsread = 0, first = 0, last = 0;
    while (Block(cursor, secend, first, last)) {
        cursor = last;
        if (last - first + 1 != n) job.FSignificantReadError = true;
        const int bcols = Dots(list.LineView(first));
        for (int r = 0; r <= last - first; ++r) {
            const std::unique_ptr<TDoubleArray> v = ExtractFloatDigitsFromStringByPoint(list.LineView(first + r));
            for (int p = 0; p < bcols && p < v->fcount; ++p) {
                const int col = colsread + p;
                if (r < n && col < n) m[static_cast<size_t>(r) * n + col] = v->GetItem(p);
            }
        }
        colsread += bcols;
    }
    if (colsread != n) job.FSignificantReadError = true;
    const int atoms = hessian->FAtoms.fcount;
    for (int j = 0; j < n; ++j) {
        TFreqGeometry* mode = job.AddMode();
        for (int i = 0; i < atoms; ++i)
            mode->Add({m[static_cast<size_t>(3 * i) * n + j], m[static_cast<size_t>(3 * i + 1) * n + j],
                       m[static_cast<size_t>(3 * i + 2) * n + j]});
        mode->FFreq = j < static_cast<int>(freqs.size()) ? freqs[static_cast<size_t>(j)] : 0.0;
        mode->Description.Add("Frequency: " + FloatToStr(mode->Freq()));
    }
    job.ftype = jtfreq;
    job.FZeroFrequenciesCount = 6;
    job.UpdateFreqsNames();
}

void TOrcaHessReader::Read() {
    job.ftype = jtsingle;
    const int atoms = Keyword("$atoms");
    const int hes = Keyword("$hessian");
    const int vf = Keyword("$vibrational_frequencies");
    const int nm = Keyword("$normal_modes");
    if (atoms < 0 || FirstContaining(list, '.', atoms + 1, lastline) < 0) {
        // Not an ORCA Hessian (other programs write ".hess" files too).
        job.FNothingReadReason = "This file has no \"$atoms\" section of an ORCA Hessian file.";
        return;
    }
    ReadAtoms(atoms);
    if (hes >= 0) ReadHessian(hes);
    if (vf >= 0 && nm >= 0) ReadModes(vf, nm);
    job.fMainGeometry->WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.fname = "Orca Hessian";
    job.AddReadErrorStringToName();
}

} // namespace orcahess

void ReadFromOrcaHessList(TJobData& job, const TParserList& list, int begline, int lastline) {
    orcahess::TOrcaHessReader(job, list, begline, lastline).Read();
}
