#pragma once
// Small builders shared by the results tests.
#include <initializer_list>
#include <optional>
#include <string>

#include "readers/gamess_reader.h"
#include "readers/gaussian_reader.h"
#include "readers/orca_reader.h"
#include "readers/qchem_reader.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "registered_file_kinds.h"

namespace restest {

inline void Fill(TParserList& list, std::initializer_list<std::string> lines) {
    for (const auto& l : lines) list.Add(l);
}

// A job with `steps` steps of one atom each, energies as given (NaN: none).
inline TStepGeometry* AddStepWithAtom(TJobData& job, double x, bool hasenergy, double energy) {
    TStepGeometry* g = job.AddStep();
    g->Add(TVect{x, 0, 0});
    g->existing = true;
    g->FHasEnergy = hasenergy;
    g->FEnergy = energy;
    return g;
}

// Puts a stand-in job reader in the place of a kind's reader for the life of a test; the
// kind keeps the job splitting of its reader file.
class TReaderScope {
public:
    TReaderScope(TJobFileType kind, TJobListReader reader) { qvtest::PutJobReader(kind, reader); }

private:
    qvtest::TFileKindsKept FKept;
};

// A reader that takes the first line as the name and reads one hydrogen atom.
inline void OneAtomReader(TJobData& job, const TParserList& list, int begline, int lastline) {
    job.FSourceSpan = TSourceSpanRec{begline, lastline};
    job.fname = std::string(list.GetString(begline));
    job.fatoms.Add(1);
    job.fMainGeometry->Add(TVect{0, 0, static_cast<double>(begline)});
    job.fMainGeometry->WatchExisting();
    job.WatchCorrect();
}

} // namespace restest
