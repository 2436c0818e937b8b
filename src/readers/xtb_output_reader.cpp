#include "readers/xtb_output_reader.h"

#include "results/job_data.h"

void ReadFromxtbOutList(TJobData& job, const TParserList& /*list*/, int /*begline*/, int /*lastline*/) {
    job.FNothingReadReason = "An xtb output holds no structure to show.";
}
