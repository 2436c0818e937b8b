/*
 * Hands the total of a composite run to the job's final structure as its energy and shows the
 * printed block below a note that names the method. Energy, block text and source lines go to the
 * structure, while the job takes the same note, a strip of the block and the thermochemistry.
 */
#include "readers/composite_totals.h"

#include "foundation/number_format.h"
#include "results/parser_list.h"
#include "results/step_geometry.h"

namespace compositetotals {

// "G4 total at 0 K (the result of the whole run), its components and totals below; the
// energy of this structure's own step was -78.4123."
std::string TotalNote(const TCompositeTotal& t, const TStepGeometry& g) {
    std::string note = t.Method + " total at 0 K (the result of the whole run), its components and totals below";
    if (g.FHasEnergy) note += "; the energy of this structure's own step was " + FloatToStr(g.FEnergy);
    return note + ".";
}

void TakeThermo(TThermochemRec& into, const TThermochemRec& from) {
    // A field that tests false in from is skipped, so what the job already holds there stays.
    for (auto field : {&TThermochemRec::Temper, &TThermochemRec::Pressure, &TThermochemRec::ZPE,
                       &TThermochemRec::ThermCorrToEn, &TThermochemRec::ThermCorrToEnth,
                       &TThermochemRec::ThermCorrToG, &TThermochemRec::TotalG, &TThermochemRec::TotalSCal})
        if (from.*field) into.*field = from.*field;
}

} // namespace compositetotals

void TakeCompositeTotal(TJobData& job, const TParserList& list, const TCompositeTotal& total) {
    using namespace compositetotals;
    TStepGeometry* g = job.GetMainGeometry();
    if (!g) return;
    // Built before FEnergy is overwritten, since the note quotes the structure's own energy.
    const std::string note = TotalNote(total, *g);
    g->FHasEnergy = true;
    g->FEnergy = total.Total;
    g->Description.Add("");
    g->Description.Add(note);
    job.fdescription.Add("");
    job.fdescription.Add(note);
    for (int l = total.First; l <= total.Last; ++l) {
        g->Description.Add(list.GetLine(l));
        g->AddSourceLine(l, list);
    }
    job.AddConspectStrip(list, total.First, total.Last, 0);
    TakeThermo(job.FThermochemData, total.Thermo);
}
