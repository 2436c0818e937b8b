#pragma once
// State of the ORCA job reader shared by its parts (kind and atoms, structures and scans,
// normal modes and thermochemistry).
#include <string>
#include <string_view>

#include "readers/orca_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"
#include "results/parser_list.h"

namespace orcajob {

struct TOrcaJobReader {
    TJobData& job;
    const TParserList& list;
    int begline;
    int lastline;
    int banner = -1;
    int coordtype = 0;
    int reached = -1;  // the last line the reading reached (run time search)
    bool conical = false;

    TOrcaJobReader(TJobData& j, const TParserList& l, int b, int e)
        : job(j), list(l), begline(std::max(0, b)), lastline(std::min(e, l.Count() - 1)) {}

    std::string_view Line(int i) const { return list.LineView(i); }
    int Find(std::string_view s, int col, int from) const { return list.FindCopyFromTo(s, col, from, lastline); }
    int FindIn(std::string_view s, int col, int from, int to) const {
        return list.FindCopyFromTo(s, col, from, std::min(to, lastline));
    }
    void Describe(int line) {
        job.fdescription.Add(std::string(Line(line)));
        job.AddSourceLine(list, line);
    }

    // One structure through the step reader; a bad number drops what it read.
    bool ReadStep(TStepGeometry& step, int from, int to) {
        list.PollReadingStop();
        try {
            FindReadFromOrcaList(step, list, from, to, coordtype);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            step.Clear();
            job.FSignificantReadError = true;
            return false;
        }
        return step.fcount > 0;
    }
    TStepGeometry* NewStep(int from, int to, bool keepempty) {
        TStepGeometry* g = job.AddStep();
        if (!ReadStep(*g, from, to) && !keepempty) {
            readertext::DropLastStep(job);
            return nullptr;
        }
        return g;
    }

    bool WatchBanner();
    int FindDynamicsBanner() const;
    bool ReadAtoms();
    void ReadSCFSettings(int firstcoord);
    void ReadOptParams();
    void ReadOpt(int geomlimit, int freqline, bool freqfirst);
    void ReadRelaxedScan();
    void ReadParamScan();
    void ReadDynamics();
    void ReadIrcPath();
    void ReadModes(int freqline);
    void ReadThermo(int freqline);
    void ReadFrequencyData(int freqline);
    void ReadChargeMult();
    void Finish();
    void Read();
};

} // namespace orcajob
