#include "readers/xtboutreader_u.h"

void ReadFromxtbOutList(TJobData& /*job*/, const TParserList& /*list*/, int /*begline*/, int /*lastline*/) {}
