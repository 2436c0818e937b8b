#include "readers/xtboutreader_u.h"

#include "results/jobdata_u.h"

void ReadFromxtbOutList(TJobData& job, const TParserList& /*list*/, int /*begline*/, int /*lastline*/) {
    job.FNothingReadReason = "An xtb output holds no structure to show.";
}
