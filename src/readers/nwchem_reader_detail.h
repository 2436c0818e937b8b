#pragma once
// The reader of one NWChem task, shared by the reader's source files.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "molecule/chem_data.h"
#include "readers/nwchem_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"

namespace nwjob {

using gamtext::Ch;
using gamtext::Cols;

constexpr double BohrOutput = 0.5291772488820865;
constexpr double BohrAtomic = 0.529177249;

inline std::string_view Chars(std::string_view line, int a, int b) { return Cols(line, a, b - a + 1); }

struct TNWChemJobReader {
    TJobData& job;
    const TParserList& list;
    int begline;
    int lastline;
    int N1 = 0;
    int N2 = 0;
    int header = -1;  // the first geometry header
    int kind = -1;
    std::string pathname;  // the job's name when a path names it otherwise than its type

    TNWChemJobReader(TJobData& j, const TParserList& l, int b, int e)
        : job(j), list(l), begline(std::max(0, b)), lastline(std::min(e, l.Count() - 1)) {}

    std::string_view Line(int i) const { return list.LineView(i); }
    int Find(std::string_view s, int col, int from) const { return list.FindCopyFromTo(s, col, from, lastline); }
    int FindIn(std::string_view s, int col, int from, int to) const {
        return list.FindCopyFromTo(s, col, from, std::min(to, lastline));
    }
    // The first line with "." at column c within the 7 lines after h and the
    // line count of the table from there.
    int TableStart(int h, int c, int within = 7) const { return FindIn(".", c, h + 1, h + within); }
    int TableLength(int start, int c) const {
        const int absent = list.FindCharAbsense('.', c, start, lastline);
        return (absent < 0 ? lastline + 1 : absent) - start;
    }
    void Describe(int l) {
        job.fdescription.Add(std::string(Line(l)));
        job.AddSourceLine(list, l);
    }
    static int RoundedElement(std::string_view text) {
        return static_cast<int>(std::lround(StrToFloat(CuttenStringView(text))));
    }
    int SymbolElement(std::string_view text) {
        // Ghosts ("Bq") and unknown symbols are dummy atoms.
        const int e = AtomTypeNumSafe(std::string(CuttenStringView(text)));
        return e < 0 ? 0 : e;
    }
    // The tag of an atom line: its first word holding a letter ("bqH", "Bq", "C").
    static std::string AtomTag(std::string_view line) {
        for (const std::string& w : SeekStrings(line))
            if (std::any_of(w.begin(), w.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }))
                return w;
        return {};
    }

    // A counterpoise correction ("BSSE Energy Correction", "BSSE Hessian Correction") prints
    // the coordinates of each fragment up to its "Corrected energy =" line: not the task's
    // structure. The corrections of the task (first and last line), found once; the header
    // found from `from` that lies outside them.
    std::vector<std::pair<int, int>> counterpoise;
    void FindCounterpoiseCorrections();
    int FindStructureHeader(const TMarkerSet& headers, int from, int to, int& num) const;

    void ReadTitle();
    void ReadChargeMult();
    bool ReadAtoms();
    bool TakePreviousGeometry();
    void RunStepReaders(TStepGeometry& g, int beg, int last) {
        int b = beg, l = last;
        FindReadEnergyFromNWChemList(g, list, b, l);
        FindReadPropFromNWChemList(g, list, beg, last);
    }
    bool FindReadGeom(TStepGeometry* geometry, int beg, int last, int coordbeg);
    bool StoreCoords(TStepGeometry*& geometry, int orient, const TVectsArray& coords, int first, int count);
    bool FindReadQMMMGeom(TStepGeometry& geometry, int beg, int last);
    void ReadSteps(std::vector<int>& starts);
    void ReadStructures();
    bool ReadDynamics();
    bool ReadStringPath();
    bool ReadMinimumEnergyPath();
    void ReadDynamicsBlock(TStepGeometry& g, int block);
    void ReadModes();
    void ReadTDDFT();
    void Read();
};

} // namespace nwjob
