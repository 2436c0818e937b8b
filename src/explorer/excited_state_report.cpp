/*
 * Turns the excited states of a spectrum record into lines of text. Both functions take energies
 * from sp.Energies and transitions from the one spectrum that NumOfSpectrumWithTransitions
 * selects, whose Bands are indexed by the same state number. States count from 0 in the code and
 * from 1 in the text.
 */
#include "explorer/excited_state_report.h"

#include "foundation/number_format.h"

namespace {
// A state's energy in eV to the decimals energies are shown with (converted ones carry 15 digits).
std::string StateEnergyText(const TSpectrumData& sp, int state) {
    // The index is not checked here: the caller keeps it within sp.Energies.
    return ShownValueText(sp.Energies[static_cast<size_t>(state)].ev, TShownQuantity::EnergyUnits);
}
} // namespace

std::vector<std::string> ExcitedStatesChoiceLines(const TSpectrumData& sp) {
    std::vector<std::string> lines;
    const int t = sp.NumOfSpectrumWithTransitions;
    // An index outside FSpectrums, such as -1, leaves rec null; the states are then still listed,
    // each with 0 transitions.
    const TSpectrumRec* rec =
        t >= 0 && t < static_cast<int>(sp.FSpectrums.size()) ? &sp.FSpectrums[static_cast<size_t>(t)] : nullptr;
    for (int i = 0; i < sp.BandsCount(); ++i) {
        const int count =
            rec && i < static_cast<int>(rec->Bands.size()) ? rec->Bands[static_cast<size_t>(i)].GetTransitionsCount() : 0;
        lines.push_back("Excited state " + std::to_string(i + 1) + ": E=" +
                        StateEnergyText(sp, i) + " eV, " + std::to_string(count) +
                        " transitions.");
    }
    return lines;
}

std::vector<std::string> ExcitedStatesReport(const TSpectrumData& sp, const std::vector<int>& states) {
    auto ABStr = [](bool beta) { return beta ? "B" : "A"; };
    std::vector<std::string> lines;
    const int t = sp.NumOfSpectrumWithTransitions;
    const TSpectrumRec* rec =
        t >= 0 && t < static_cast<int>(sp.FSpectrums.size()) ? &sp.FSpectrums[static_cast<size_t>(t)] : nullptr;
    for (int s : states) {
        // An out-of-range state gets no line, so the result can be shorter than states; order and
        // repeats are kept.
        if (s < 0 || s >= static_cast<int>(sp.Energies.size())) continue;
        std::string line = "For excited state " + std::to_string(s + 1) + " (E=" +
                           StateEnergyText(sp, s) + " eV)" +
                           " the transitions enlisted in file are: ";
        // Without a band the line still goes out, ending after its heading.
        if (rec && s < static_cast<int>(rec->Bands.size())) {
            const TTransDataRec& band = rec->Bands[static_cast<size_t>(s)];
            bool first = true;
            for (int k : band.GetSortedListOfTransitions()) {
                const TTdTransitionRec& tr = (*band.Transitions)[static_cast<size_t>(k)];
                if (!first) line += "; ";
                first = false;
                // Orbital numbers are printed as stored, with no 1 added: begorb 12 alpha to
                // finorb 14 beta starts "12A->14B (".
                line += std::to_string(tr.begorb) + ABStr(tr.begorbbeta) + "->" + std::to_string(tr.finorb) +
                        ABStr(tr.finorbbeta) + " (" + FloatToStr(tr.transcoef) + ")";
            }
        }
        lines.push_back(line);
    }
    return lines;
}

