/*
 * Provides what readers of dynamics trajectories share: cutting numbers out of fixed columns,
 * finding where a run of marked lines ends, and completing steps and job. FinishJob comes after
 * the last frame is added, since it computes bonds from the first step and passes them on to the
 * rest.
 */
#include "readers/gamess_dynamics.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/big_file_lines.h"
#include "results/result_data.h"

namespace gamessdyn {

std::string_view Cols(std::string_view line, int col, int count) {
    const size_t b = static_cast<size_t>(col - 1);
    // A column beyond the line's end gives an empty field, not an exception from substr.
    if (col < 1 || b >= line.size()) return {};
    return line.substr(b, static_cast<size_t>(count));
}

double Num(std::string_view line, int col, int count) { return StrToFloat(CuttenStringView(Cols(line, col, count))); }

bool TryNum(std::string_view line, int col, int count, double& v) {
    return TryStrToFloat(Cols(line, col, count), v);
}

std::int64_t RunEnd(TBigFilesParser& parser, std::int64_t first, char ch, int col) {
    const std::int64_t absent = parser.FindCharAbsense(ch, col, first + 1, TBigFilesParser::ToEnd);
    if (absent < 0) return first; // not reached: an open end always ends with a failed fetch
    return absent - 1;
}

void SetVelocitySet(TStepGeometry& g, const TVectsArray& vel, const char* name) {
    TGradientsRec& gr = g.FGradients;
    gr.Grads[0].Assign(vel);
    gr.GradNames[0] = name;
    gr.GradsCount = 1;
    gr.ShowGradsAsVectsByDef = true;
    gr.NameGradsAsVects = true;
}

void NameByEnergy(TJobData& job, std::int64_t framenum) {
    TStepGeometry* g = job.Step(job.GeometriesCount() - 1);
    // Frames are counted from 0 and shown from 1: frame 0 is named "1: Energy = ...".
    if (g->FHasEnergy) g->Name = std::to_string(framenum + 1) + ": Energy = " + FloatToStr(g->FEnergy);
}

void FinishJob(TJobData& job, const char* sectionname, const char* jobname, bool failed) {
    job.ftype = jtBOMD;
    job.WatchCorrect();
    job.UnderAssignCoords();
    // Bonds are perceived once, on the first step, and handed to the others.
    if (job.GeometriesCount() > 0) job.Step(0)->CountBonds();
    job.SupplyBonds(true);
    job.SetStandScanBorders();
    job.fScanBorders[0].name = sectionname;
    job.fname = jobname;
    if (failed) {
        job.fCorrect = false;
        job.fname += CantReadProperlySuffix;
    }
}

} // namespace gamessdyn
