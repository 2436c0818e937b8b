#include "readers/vasp_xdatcar_reader.h"

#include <algorithm>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "readers/vasp_element_counts.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "results/file_kind_head.h"
#include "results/job_splitting.h"

void AddVaspXDatCarMultXYZFromList(TResultData& data, const TParserList& list, int, int) {
    const int count = list.Count();
    const int cell = list.FindChar('.', 0, count - 1);
    if (cell < 0) return;
    int after = cell;
    while (after < count && list.GetLine(after).find('.') != std::string_view::npos) ++after;
    if (after - cell != 3) return;
    const TVect a = VaspVectorOfWords(list.GetLine(cell)), b = VaspVectorOfWords(list.GetLine(cell + 1)),
                c = VaspVectorOfWords(list.GetLine(cell + 2));
    std::vector<int> atoms;
    const long long room = std::max(0, count - (cell + 5));
    switch (VaspAtomsList(list.GetLine(cell + 3), list.GetLine(cell + 4), room, atoms)) {
    case TVaspAtomsList::Built: break;
    case TVaspAtomsList::CountsMismatch: data.FLoadMessage = VaspCountsMismatchMessage; return;
    case TVaspAtomsList::BeyondFile: data.FLoadMessage = VaspCountsBeyondFileMessage(cell + 4, room); return;
    }
    const int n = static_cast<int>(atoms.size());
    int from = 0, conf = 0;
    while (true) {
        const int l = list.FindCopyFromTo("Direct configuration=", 1, from, count - 1);
        if (l < 0) break;
        TMolData mol;
        for (int i = 0; i < n; ++i) {
            const TVect f = VaspFracTriple(list.GetLine(l + 1 + i));
            mol.AddAtom(atoms[static_cast<size_t>(i)], Vector(f.x * a.x + f.y * b.x + f.z * c.x,
                                                              f.x * a.y + f.y * b.y + f.z * c.y,
                                                              f.x * a.z + f.y * b.z + f.z * c.z));
        }
        ++conf;
        TJobData* job = data.AddSimpleGeomJob(mol, "Direct configuration=" + std::to_string(conf), false, true);
        TMainGeometry& g = *job->fMainGeometry;
        g.AddSourceLineStrip(list, l, l + n);
        g.FHasCrystalData = true;
        g.FCrystalData->flatticevectscount = 3;
        g.FCrystalData->flatticevects.vects = {a, b, c};
        g.FCrystalData->UpdateABCParamsByLatticeVectors();
        from = l + n + 1;
    }
    data.fName = "XDATCAR multiple structures";
    if (data.fjobscount > 1) data.FShowAsUpNode = true;
}

bool fileIsXDatCar(const TFileHead& head) {
    return filetype_detail::HeadHoldsAt(head, {{"Direct configuration=", 1}}, 0, 50);
}

TFileKind VaspXDatCarFileKind() {
    return {.kind = jftVaspXDatCar,
            .signature = fileIsXDatCar,
            .rank = 4980,
            .containerReader = AddVaspXDatCarMultXYZFromList};
}
