#include "readers/turbomole_gradient_reader.h"

#include <string>
#include <vector>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "readers/reader_text.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "results/file_kind_head.h"

namespace turbomolegrad {

constexpr double BohrToAngstrom = 0.529177249;

// The energy of a cycle is the number after "energy =", not the gradient norm at
// the line's end.
bool CycleEnergy(std::string_view caption, double& e) {
    const size_t p = caption.find("energy =");
    if (p == std::string_view::npos) return false;
    const std::vector<std::string> w = SeekStrings(caption.substr(p + 8));
    return !w.empty() && TryStrToFloat(w[0], e);
}

// An atom line: three numbers in bohr and the element symbol.
bool AtomLine(std::string_view s, std::vector<std::string>& w) {
    if (CharsCountInString(s, '.') != 3) return false;
    w = SeekStrings(s);
    return w.size() >= 4;
}

// Drops a cycle that is cut or lists other atoms; the atoms go with the first cycle.
void DropCycle(TJobData& job) {
    readertext::DropLastStep(job);
    job.FSignificantReadError = true;
    if (job.GeometriesCount() == 0) job.fatoms.Clear();
}

} // namespace turbomolegrad

// The cycles of the file are the steps of one optimisation, each with its
// structure and the SCF energy of its "cycle =" line.
void AddMultXYZWithGradientFromTurbomoleList(TResultData& data, const TParserList& list, int, int) {
    using namespace turbomolegrad;
    const int count = list.Count();
    TJobData* job = nullptr;
    TStepGeometry* step = nullptr;
    int first = 0;
    std::vector<std::string> w;
    for (int l = 0; l <= count; ++l) {
        const std::string_view s = l < count ? list.GetLine(l) : std::string_view();
        if (!step) {
            if (s.find("cycle =") == std::string_view::npos) continue;
            if (!job) {
                job = data.NewJob();
                job->ftype = jtopt;
            }
            step = job->AddStep();
            step->Name.assign(s);
            step->Description.Add(std::string(s));
            double e = 0;
            step->FHasEnergy = CycleEnergy(s, e);
            if (step->FHasEnergy) step->FEnergy = e;
            first = l + 1;
            continue;
        }
        TVect v{};
        if (AtomLine(s, w) && TryStrToFloat(w[0], v.x) && TryStrToFloat(w[1], v.y) && TryStrToFloat(w[2], v.z)) {
            // The atoms are those of the first cycle.
            if (job->GeometriesCount() == 1) {
                const int el = AtomTypeNumSafe(w[3]);
                job->fatoms.Add(job->ElementOrDummy(el < 0 ? 0 : el));
            }
            step->Add(v.GetMultVect(BohrToAngstrom));
            continue;
        }
        if (l > first) step->AddSourceLineStrip(list, first, l - 1);
        if (step->fcount == 0 || step->fcount != job->fatoms.fcount) DropCycle(*job);
        step = nullptr;
    }
    if (!job) return;
    job->SetStandScanBorders();
    job->UpdateOptGeometriesNames();
    readertext::FinishProgramJob(*job);
}

bool FileIsTurbomoleCoord(const TFileHead& head) {
    const std::string_view first = filetype_detail::FirstTextLine(head);
    return first.size() >= 6 && filetype_detail::StartsWithLower(first, "$coord") &&
           (first.size() == 6 || IsBlankChar(first[6]));
}

bool FileIsTurbomoleGradient(const TFileHead& head) {
    const std::string_view first = filetype_detail::FirstTextLine(head);
    return filetype_detail::StartsWithLower(first, "$grad") && filetype_detail::HeadFindAnywhere(head, "cycle =", 0, 5) >= 0;
}

namespace {

// Turbomole's data groups, under any name.
std::optional<TJobFileType> TurbomoleGradientByContent(const TFileToRecognise& file) {
    const TFileHead& head = *file.Head();
    if ((CuttenStringView(file.Name()) == "gradient" &&
         filetype_detail::HeadFindAnywhereAnyCase(head, "$grad", 0, 5) >= 0) ||
        FileIsTurbomoleGradient(head))
        return jftTurbomoleGradient;
    return std::nullopt;
}

// A "$coord" group holds one structure.
std::optional<TJobFileType> TurbomoleCoordByContent(const TFileToRecognise& file) {
    return FileIsTurbomoleCoord(*file.Head()) ? std::optional(jftxyz) : std::nullopt;
}

} // namespace

TFileKind TurbomoleGradientFileKind() {
    return {.kind = jftTurbomoleGradient,
            .recognition = {{7000, TurbomoleGradientByContent}, {7100, TurbomoleCoordByContent}},
            .containerReader = AddMultXYZWithGradientFromTurbomoleList};
}
