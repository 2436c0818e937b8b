#include "readers/standard_input_reader.h"

#include "readers/molecule_text.h"
#include "results/result_data.h"

namespace standinpread {

void ReadInputFile(TResultData& data, const TParserList& list, int /*begline*/, int /*lastline*/) {
    data.AddStandInpFromList(list, StringsToMolArrayForResults);
}

} // namespace standinpread

TFileKind StandInpFileKind() {
    return {.kind = jftStandInp,
            .extensions = {".inp", ".com", ".nw", ".in"},
            .containerReader = standinpread::ReadInputFile};
}
