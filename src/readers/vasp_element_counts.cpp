/*
 * Turns the symbol and count lines of VASP files into a list of elements, and converts
 * pseudopotential names, coordinate triples and vectors. Counts are checked in full before any
 * atom is added, so a bad count line leaves the list empty.
 */
#include "readers/vasp_element_counts.h"

#include "foundation/geometry.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"

const char* const VaspCountsMismatchMessage =
    "The line of atom counts holds fewer numbers than the line of element symbols; nothing was read.";

TVaspAtomsList VaspAtomsList(std::string_view symbols, std::string_view counts, long long room, std::vector<int>& atoms) {
    atoms.clear();
    const auto syms = SeekStrings(symbols);
    const auto nums = SeekStrings(counts);
    // Surplus counts are ignored: "Fe O" with "2 3 4" gives two Fe and three O.
    if (syms.empty() || nums.size() < syms.size()) return TVaspAtomsList::CountsMismatch;
    std::vector<int> nn;
    // Wider than the int counts, so that large ones cannot overflow the sum before it is compared
    // with room.
    long long total = 0;
    for (size_t k = 0; k < syms.size(); ++k) {
        int n = 0;
        if (!TryStrToInt(nums[k], n) || n < 0) return TVaspAtomsList::CountsMismatch;
        nn.push_back(n);
        total += n;
    }
    // Each atom takes a line of its own: a count the file cannot hold allocates nothing.
    if (total > room) return TVaspAtomsList::BeyondFile;
    for (size_t k = 0; k < syms.size(); ++k) {
        // An unknown symbol raises here, with the atoms of the symbols before it already in the
        // list.
        const int el = GetAtomCharge(syms[k]);
        atoms.insert(atoms.end(), static_cast<size_t>(nn[k]), el);
    }
    return TVaspAtomsList::Built;
}

std::string VaspCountsBeyondFileMessage(int countsline, long long room) {
    return "The atom counts of line " + std::to_string(countsline + 1) + " add up to more atoms than the " +
           std::to_string(room) + " lines after it hold; nothing was read.";
}

int VaspPotcarElement(std::string_view name) {
    // Without "_" the cut is npos and substr keeps the whole name.
    const size_t cut = name.find('_');
    return AtomTypeNumSafe(std::string(name.substr(0, cut)));
}

TVect VaspFracTriple(std::string_view line) {
    // Offsets count from 0, and a field beyond the end becomes an empty view, since substr would
    // throw there.
    auto field = [&](size_t b) { return b < line.size() ? line.substr(b, 12) : std::string_view(); };
    return Vector(StrToFloat(CuttenStringView(field(1))), StrToFloat(CuttenStringView(field(13))),
                  StrToFloat(CuttenStringView(field(25))));
}

TVect VaspVectorOfWords(std::string_view line) {
    const auto w = SeekStrings(line);
    // A missing word goes through the same conversion as a bad one, instead of reading past the
    // end of w.
    auto num = [&](size_t k) { return k < w.size() ? StrToFloat(w[k]) : StrToFloat(""); };
    return Vector(num(0), num(1), num(2));
}
