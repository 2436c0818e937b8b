#include "readers/plain_molecule_files.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "molecule/mol_data.h"
#include "readers/molecule_text.h"
#include "readers/msi_hin_reader.h"
#include "results/result_data.h"

namespace plainmol {

std::vector<std::string> ListLines(const TParserList& list, int begline, int lastline) {
    std::vector<std::string> lines;
    for (int l = std::max(begline, 0); l <= lastline && l < list.Count(); ++l) lines.emplace_back(list.LineView(l));
    return lines;
}

// The molecule as a job named by its gross formula, with its own bonds; none for a text without atoms.
void AddMoleculeJob(TResultData& data, const TMolData* mol) {
    if (!mol || mol->AtomsCount() == 0) return;
    data.AddSimpleGeomJob(*mol, mol->GetName(false), true, false);
}

} // namespace plainmol

void AddXyzMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline) {
    const TMolData mol = StringsToMoldata(plainmol::ListLines(list, begline, lastline), false, true, true, true, true);
    plainmol::AddMoleculeJob(data, &mol);
}

void AddMsiMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline) {
    const auto mol = MsiStringsToMolData(plainmol::ListLines(list, begline, lastline));
    plainmol::AddMoleculeJob(data, mol.get());
}

void AddHinMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline) {
    const auto mol = HinStringsToMolData(plainmol::ListLines(list, begline, lastline));
    plainmol::AddMoleculeJob(data, mol.get());
}
