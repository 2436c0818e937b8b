#pragma once
// State of the ADF/AMS job reader shared by its parts (header, run type and atoms,
// geometry updates and scans, normal modes).
#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "readers/adf_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"
#include "results/parser_list.h"

namespace adfjob {

using gamtext::Ch;
using gamtext::Cols;

inline std::string_view Chars(std::string_view line, int a, int b) { return Cols(line, a, b - a + 1); }
inline double Strict(std::string_view line, int a, int b) { return StrToFloat(CuttenStringView(Chars(line, a, b))); }
inline double Tolerant(std::string_view line, int a, int b) { return SafeStrToFloat(CuttenStringView(Chars(line, a, b)), 0); }

struct TADFJobReader {
    TJobData& job;
    const TParserList& list;
    int begline;
    int lastline;
    int headertype = -2;
    int header = -1;
    bool band = false;
    bool tssearch = false;
    int N = 0;
    // The fragment list's order: its row k is atom atomorder[k] (the Hirshfeld table follows
    // it); empty when the list is not printed for every atom.
    TIntArray atomorder;

    TADFJobReader(TJobData& j, const TParserList& l, int b, int e)
        : job(j), list(l), begline(std::max(0, b)), lastline(std::min(e, l.Count() - 1)) {}

    std::string_view Line(int i) const { return list.LineView(i); }
    int Find(std::string_view s, int col, int from) const { return list.FindCopyFromTo(s, col, from, lastline); }
    int FindIn(std::string_view s, int col, int from, int to) const {
        return list.FindCopyFromTo(s, col, from, std::min(to, lastline));
    }
    void Describe(int l) {
        job.fdescription.Add(std::string(Line(l)));
        job.AddSourceLine(list, l);
    }

    bool FindHeader();
    void ReadDescription();
    void ReadRunType();
    void ReadMainGeomAndAtoms(TStepGeometry& g, int h);
    bool FindReadOptGeom_Prop(TStepGeometry& g, int first, int last, bool clearsources, bool inputorient, bool energy);
    void FindReadEnergy(TStepGeometry& g, int first, int last);
    void ReadReferenceEnergy(TStepGeometry& g, int from);
    // FindReadOptGeom_Prop that drops a structure whose coordinates do not convert.
    bool ReadLaterStructure(TStepGeometry& g, int first, int last, bool clearsources, bool inputorient, bool energy);
    void ReadSteps(int& cur);
    void ReadScanSections();
    void ReadModes(int cur);
    void ReadChargeMult();
    void Read();
};

} // namespace adfjob
