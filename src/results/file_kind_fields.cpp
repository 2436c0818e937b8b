// Field tests of recognition: numeric, integer and element words.
#include "results/file_kind_head.h"

#include "foundation/text_numbers.h"
#include "molecule/chem_data.h"

namespace filetype_detail {

bool IsNumericField(std::string_view field) { return StringCanBeDigit(field); }

bool IsIntegerField(std::string_view field) { return StringCanBeIntDigit(field); }

bool IsElementField(std::string_view field) { return StringCanBeAtom(std::string(field)); }

bool IsKnownElementSymbol(std::string_view field) {
    return AtomTypeNumSafe(std::string(field)) >= 1;
}

} // namespace filetype_detail
