#include "readers/turbomole_gradient_reader.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/chem_data.h"
#include "results/parser_list.h"
#include "results/result_data.h"

void AddMultXYZWithGradientFromTurbomoleList(TResultData& data, const TParserList& list, int, int) {
    const int count = list.Count();
    const int start = data.fjobscount;
    bool inside = false;
    int first = 0;
    std::string name;
    TMolData mol;
    for (int l = 0; l <= count; ++l) {
        const std::string_view s = l < count ? list.GetLine(l) : std::string_view();
        if (!inside) {
            if (s.find("cycle =") != std::string_view::npos) {
                mol = TMolData();
                name.assign(s);
                inside = true;
                first = l + 1;
            }
            continue;
        }
        const auto w = SeekStrings(s);
        if (CharsCountInString(s, '.') == 3 && w.size() >= 4) {
            int el = AtomTypeNumSafe(w[3]);
            if (el < 0) el = 0;
            mol.AddAtom(el, Vector(StrToFloat(w[0]) * 0.529177249, StrToFloat(w[1]) * 0.529177249,
                                   StrToFloat(w[2]) * 0.529177249));
            continue;
        }
        inside = false;
        mol.CountBonds(true, true, false);
        TJobData* job = data.AddSimpleGeomJob(mol, name, true, false);
        if (l > first) job->fMainGeometry->AddSourceLineStrip(list, first, l - 1);
    }
    // The energy of a cycle is the number after "energy =", not the gradient norm at the
    // line's end.
    for (int j = start; j < data.fjobscount; ++j) {
        TStepGeometry* g = data.Job(j)->GetMainGeometry();
        if (!g || g->FHasEnergy) continue;
        const size_t p = g->Name.find("energy =");
        double e = 0;
        const auto w = p != std::string::npos ? SeekStrings(g->Name.substr(p + 8)) : std::vector<std::string>();
        g->FHasEnergy = !w.empty() && TryStrToFloat(w[0], e);
        if (g->FHasEnergy) g->FEnergy = e;
    }
}
