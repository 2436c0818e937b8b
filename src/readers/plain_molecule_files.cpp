#include "readers/plain_molecule_files.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "molecule/mol_data.h"
#include "readers/molecule_text.h"
#include "readers/msi_hin_reader.h"
#include "results/damaged_lines.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "readers/empire_reader.h"
#include "readers/tinker_file.h"

namespace plainmol {

std::vector<std::string> ListLines(const TParserList& list, int begline, int lastline) {
    std::vector<std::string> lines;
    for (int l = std::max(begline, 0); l <= lastline && l < list.Count(); ++l) lines.emplace_back(list.LineView(l));
    return lines;
}

// The molecule as a job named by its gross formula, with its own bonds; none for a text without atoms.
TJobData* AddMoleculeJob(TResultData& data, const TMolData* mol) {
    if (!mol || mol->AtomsCount() == 0) return nullptr;
    return data.AddSimpleGeomJob(*mol, mol->GetName(false), true, false);
}

// The atom lines of an XYZ block (count, caption, that many atom lines) whose numbers do not
// convert; the tolerant reading passes them over.
std::vector<int> DamagedXyzLines(const TParserList& list, int begline, int lastline) {
    std::vector<int> damaged;
    int count = 0;
    if (begline + 1 > lastline || !TryStrToIntStd(CuttenStringView(list.LineView(begline)), count)) return damaged;
    for (int l = begline + 2; l <= lastline && l < begline + 2 + count; ++l) {
        const auto w = SeekStrings(list.LineView(l));
        double x = 0, y = 0, z = 0;
        if (w.size() >= 4 && !TryFloatWords(w[1], w[2], w[3], x, y, z)) damaged.push_back(l);
    }
    return damaged;
}

// The job of the molecule marked for its damaged lines (0-based from line begline of the list);
// without a job they are the reason nothing was read.
void MarkDamagedLines(TResultData& data, TJobData* job, const TParserList& list, std::vector<int> damaged,
                      int begline) {
    for (int& l : damaged) l += begline;
    if (job) MarkDamagedJob(*job, list, damaged);
    else if (!damaged.empty()) data.NoteNothingReadReason(DamagedLinesMessage(list, damaged));
}

} // namespace plainmol

std::vector<std::string> XyzLinesWithoutDamage(const TParserList& list, int begline, int lastline,
                                               std::vector<int>& damaged) {
    std::vector<std::string> lines = plainmol::ListLines(list, begline, lastline);
    damaged = plainmol::DamagedXyzLines(list, begline, lastline);
    for (int l : damaged) lines[static_cast<size_t>(l - std::max(begline, 0))].clear();
    return lines;
}

void AddXyzMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline) {
    std::vector<int> damaged;
    const std::vector<std::string> lines = XyzLinesWithoutDamage(list, begline, lastline, damaged);
    // A Turbomole "$coord" group gives its positions in bohr.
    const TMolData mol = StringsToMoldata(lines, TextStartsWithCoordGroup(lines), true, true, true, true);
    plainmol::MarkDamagedLines(data, plainmol::AddMoleculeJob(data, &mol), list, damaged, 0);
}

void AddMsiMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline) {
    std::vector<int> damaged;
    const auto mol = MsiStringsToMolData(plainmol::ListLines(list, begline, lastline), &damaged);
    plainmol::MarkDamagedLines(data, plainmol::AddMoleculeJob(data, mol.get()), list, damaged, std::max(begline, 0));
}

void AddHinMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline) {
    std::vector<int> damaged;
    const auto mol = HinStringsToMolData(plainmol::ListLines(list, begline, lastline), &damaged);
    plainmol::MarkDamagedLines(data, plainmol::AddMoleculeJob(data, mol.get()), list, damaged, std::max(begline, 0));
}

namespace {

// ".xyz": Tinker atom lines, a Turbomole trajectory, one structure, or several (Empire writes
// its energies in the title lines).
std::optional<TJobFileType> XyzByName(const TFileToRecognise& file) {
    if (file.Ext() != ".xyz") return std::nullopt;
    const std::string& path = file.Path();
    if (file.Head() && FileIsTinkerXyz(*file.Head())) return jftTinker;
    if (XYZfileisMultyStructTurbomole(path)) return jftMultXYZTurbomole;
    if (!XYZfileisMultyStruct(path)) return jftxyz;
    return file.Head() && XYZfileisMultyStructEmpire(*file.Head()) ? jftMultXYZEmpire : jftMultyStructXYZ;
}

} // namespace

TFileKind XyzFileKind() {
    return {.kind = jftxyz, .recognition = {{1130, XyzByName}}, .containerReader = AddXyzMoleculeFromList};
}

TFileKind MsiFileKind() { return {.kind = jftmsi, .extensions = {".msi"}, .containerReader = AddMsiMoleculeFromList}; }

TFileKind HinFileKind() { return {.kind = jfthin, .extensions = {".hin"}, .containerReader = AddHinMoleculeFromList}; }
