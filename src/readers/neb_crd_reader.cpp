#include "readers/neb_crd_reader.h"

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/chem_data.h"
#include "readers/path_points.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/job_splitting.h"
#include "results/result_data.h"

namespace nebcrdread {

constexpr double NEBBohrToAngs = 0.529177249;
constexpr double NEBEVPerHartree = 27.2114214632408;

} // namespace nebcrdread

void ReadFromNEBCRDList(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    using namespace nebcrdread;
    const int count = list.Count();
    const TIntArray starts = list.FindAllCopiesFromTo("ATOMIC_POSITIONS (", 1, 0, count - 1);
    for (int i = 0; i < starts.fcount; ++i) {
        const int b = starts.GetItem(i), e = i + 1 < starts.fcount ? starts.GetItem(i + 1) - 1 : count - 1;
        const std::string_view unit = list.LineView(b);
        // Positions in bohr are converted; alat and crystal units need a cell the file lacks.
        const double k = unit.find("bohr") != std::string_view::npos ? NEBBohrToAngs : 1.0;
        if (unit.find("alat") != std::string_view::npos || unit.find("crystal") != std::string_view::npos)
            job.FNonSignificantReadError = true;
        TMolData mol;
        int last = b;
        for (int l = b + 1; l <= e; ++l) {
            const std::string_view t = list.LineView(l);
            if (CharsCountInString(t, '.') != 3) continue;
            const auto w = SeekStrings(t);
            if (w.size() < 4) continue;
            const int z = AtomTypeNumSafe(w[0]);
            mol.AddAtom(z < 0 ? 0 : z, TVect{SafeStrToFloat(w[1], 0) * k, SafeStrToFloat(w[2], 0) * k,
                                             SafeStrToFloat(w[3], 0) * k});
            last = l;
        }
        if (i == 0)
            for (int a = 0; a < mol.FAtomsCount; ++a) job.fatoms.Add(job.ElementOrDummy(mol.FAtoms[static_cast<size_t>(a)].AtomType));
        TStepGeometry* st = job.AddStep();
        st->AssignCoordsFromMolData(mol);
        st->existing = true;
        if (last > b) st->AddSourceLineStrip(list, b + 1, last);
        // An image with another atom count than the first cannot be shown with its atoms.
        if (mol.FAtomsCount != job.fatoms.fcount) job.FSignificantReadError = true;
    }
    // The images are the points of the path, from the first image to the last.
    std::vector<double> values;
    std::vector<std::string> names;
    for (int i = 1; i <= job.GeometriesCount(); ++i) {
        values.push_back(i);
        names.push_back("image " + std::to_string(i));
    }
    readerpaths::SetPointSections(job, jtirc, "image", values, names);
    job.UpdateOptGeometriesNames();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.fname = "NEB CRD file";
    if (starts.fcount == 0) job.FNothingReadReason = "The NEB path file holds no ATOMIC_POSITIONS block.";
}

void AddDataFromNEBOutList(TJobData& job, const TParserList& list) {
    using namespace nebcrdread;
    int head = -1;
    for (int l = list.Count() - 1; l >= 0; --l)
        if (CuttenStringView(list.LineView(l)).starts_with("image        energy (eV)")) {
            head = l;
            break;
        }
    if (head < 0) return;
    TDoubleArray energies;
    int l = head + 1;
    while (l < list.Count() && !StringFilled(list.LineView(l))) ++l;
    for (; l < list.Count(); ++l) {
        const auto w = SeekStrings(list.LineView(l));
        double e = 0;
        int n = 0;
        if (w.size() < 2 || !TryStrToIntStd(w[0], n) || !TryStrToFloatStd(w[1], e)) break;
        energies.Add(e / NEBEVPerHartree);
    }
    if (energies.fcount == 0 || energies.fcount != job.GeometriesCount()) return;
    for (int i = 0; i < job.GeometriesCount(); ++i) {
        job.Step(i)->FEnergy = energies.GetItem(i);
        job.Step(i)->FHasEnergy = true;
    }
    job.UpdateScanLastGeometriesHavingEnergies();
    job.UpdateOptGeometriesNames();
}

std::vector<std::string> NEBCompanionCandidates(const std::string& crdfile) {
    std::filesystem::path p(crdfile);
    p.replace_extension(".out");
    std::error_code ec;
    if (p != std::filesystem::path(crdfile) && std::filesystem::is_regular_file(p, ec)) return {p.string()};
    return {};
}

TFileKind NEBCrdFileKind() {
    return {.kind = jftNEBCrd,
            .extensions = {".crd"},
            .jobReader = ReadFromNEBCRDList,
            .split = ReadRangeKeep,
            .companions = {.label = "NEB output file", .proposed = NEBCompanionCandidates, .one = true},
            .companionReader = [](TResultData& data, const std::string& file) {
                if (data.fjobscount == 0) return false;
                TParserList out;
                out.LoadFromFileStand(file);
                AddDataFromNEBOutList(*data.Job(data.fjobscount - 1), out);
                return true;
            }};
}
