/*
 * Splits a line list into structures by finding runs of lines that hold exactly three decimal
 * points; the line just before a run is its header. A run becomes atoms with positions and
 * force-field types first, and then its neighbour columns become bonds. Each structure is added to
 * the result data as a job of its own, with its types, source lines and header attached.
 */
#include "readers/tinker_reader.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/chem_data.h"
#include "results/parser_list.h"
#include "results/result_data.h"

#include <cstdint>
#include <unordered_set>

namespace tinker {

bool HasThreePoints(std::string_view s) { return CharsCountInString(s, '.') == 3; }

} // namespace tinker

void AddTinkerMultXYZFromList(TResultData& data, const TParserList& list, int, int) {
    const int count = list.Count();
    int from = 0;
    while (true) {
        int beg = from;
        while (beg < count && !tinker::HasThreePoints(list.GetLine(beg))) ++beg;
        if (beg >= count) break;
        int last = beg;
        while (last + 1 < count && tinker::HasThreePoints(list.GetLine(last + 1))) ++last;
        const int n = last - beg + 1;
        TMolData mol;
        TIntArray types;
        // The split lines are kept because bonds are added in a second pass, when both ends of
        // each bond are already atoms of the molecule.
        std::vector<std::vector<std::string>> words;
        for (int l = beg; l <= last; ++l) {
            words.push_back(SeekStrings(list.GetLine(l)));
            const auto& w = words.back();
            auto word = [&](size_t k) { return k < w.size() ? std::string_view(w[k]) : std::string_view(); };
            mol.AddAtom(GetAtomCharge(std::string(word(1))),
                        Vector(StrToFloat(word(2)), StrToFloat(word(3)), StrToFloat(word(4))));
            types.Add(StrToInt(word(5)));
        }
        // Each bond is listed at both atoms and is added once; a number outside the
        // structure is passed over.
        std::unordered_set<std::uint64_t> added;
        for (int i = 0; i < n; ++i) {
            const auto& w = words[static_cast<size_t>(i)];
            for (size_t k = 6; k < w.size(); ++k) {
                const int other = StrToInt(w[k]) - 1;
                if (other < 0 || other >= n || other == i) continue;
                // The smaller index goes into the high half, so both listings of a bond give one
                // key: atoms 1 and 3 give (0 << 32) | 2 from either side.
                const std::uint64_t key = (std::uint64_t(std::min(i, other)) << 32) | std::uint32_t(std::max(i, other));
                if (added.insert(key).second) mol.AddBondCheck(btSingle, i, other, false);
            }
        }
        const std::string header = beg > 0 ? std::string(list.GetLine(beg - 1)) : std::string();
        TJobData* job = data.AddSimpleGeomJob(mol, header, true, false);
        TMainGeometry& g = *job->fMainGeometry;
        g.AddPropFromIntArray("Atom type in the force field", types, false);
        g.AddSourceLineStrip(list, beg, last);
        g.Description.Add(header);
        from = last + 1;
    }
    data.FShowAsUpNode = data.fjobscount > 1;
    data.fName = "Tinker xyz files";
}
