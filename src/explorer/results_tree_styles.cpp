// The results window's commands that colour atoms by a property and draw ONIOM layers with
// different display schemes.
#include "explorer/results_tree.h"

#include "molecule/work_molecule.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/main_geometry.h"
#include "scene/mixed_schemes.h"

#include <cmath>

namespace withresultdatastyles {
// The value of atom i: property tag, or for tag < 0 component c (x, y, z, else the length) of
// vector set g, where -tag - 1000 = 10 g + c.
double AtomValue(const TStepGeometry& geom, int tag, int i) {
    // A tag past the end of FProps or an atom past the end of the values yields 0, so callers can
    // loop over the atoms without checking sizes.
    if (tag >= 0) {
        if (tag >= static_cast<int>(geom.FProps.size())) return 0;
        const std::vector<double>& v = geom.FProps[static_cast<std::size_t>(tag)].values;
        return i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : 0;
    }
    const int code = -tag - 1000;
    // The last digit picks the component and the rest the vector set: tag -1012 gives code 12, so
    // g = 1 and c = 2, the z component. Tag -1005 gives g = 0 and c = 5, the length.
    const int g = code / 10, c = code % 10;
    if (g < 0 || g >= geom.FGradients.GradsCount || g >= TGradientsRec::MaxGrads) return 0;
    const TVectsArray& a = geom.FGradients.Grads[g];
    if (i >= a.Count()) return 0;
    const TVect v = a[i];
    return c == 0 ? v.x : c == 1 ? v.y : c == 2 ? v.z : v.VectRad();
}
} // namespace withresultdatastyles

void TResultDataTree::ColorAtomsByProp(int tag) {
    TMainNodeData* g = SelectedGeometryNode();
    if (!g || !g->FGeom) return;
    // Runs before the molecule is copied, so the copy is taken after this call has dealt with the
    // orientation.
    CheckOrientForAtomicProps();
    std::unique_ptr<TAdvMolData> m = Molecule.GetCurMolDataAsAdvData();
    for (int i = 0; i < m->AtomsCount(); ++i)
        m->FAtomsAddData[static_cast<std::size_t>(i)].value = withresultdatastyles::AtomValue(*g->FGeom, tag, i);
    // m keeps ownership, so the pointer in the request is valid only until this method returns.
    OpenWindow(TColorAtomsRequest{m.get()});
}

void TResultDataTree::ShowLayersInDisplaySchemes() {
    TJobData* job = selectednode ? selectednode->Job() : nullptr;
    if (!job || !job->fMainGeometry) return;
    const TStepGeometry& geom = *job->fMainGeometry;
    const TAtomPropRec* oniom = nullptr;
    // The first property flagged IsOniom wins; later ones are ignored.
    for (int i = 0; i < geom.PropsCount(); ++i)
        if (geom.FProps[static_cast<std::size_t>(i)].IsOniom) {
            oniom = &geom.FProps[static_cast<std::size_t>(i)];
            break;
        }
    if (!oniom) return;
    if (oniom->Orient) SetOrient(*oniom->Orient);
    // Works on a copy, because the list may be cut below and the stored property must keep its
    // full length.
    std::vector<double> values = oniom->values;
    if (static_cast<int>(values.size()) > Molecule.AtomsCount) values.resize(static_cast<std::size_t>(Molecule.AtomsCount));
    const TOniomLayers layers = OniomLayersFromValues(values);
    if (layers.Count() <= 1) {
        qv::GetNotifier().ShowMessage("Current molecule contains only 1 layer.", qv::MessageKind::Information);
        return;
    }
    // The flags tell the question which of the three layers hold atoms. The chosen schemes are
    // read back from the same object, and a declined question leaves the picture as it was.
    TLayerSchemesQuestion schemes{!layers.atoms[0].empty(), !layers.atoms[1].empty(), !layers.atoms[2].empty()};
    if (!Ask(schemes)) return;
    ApplyOniomLayerSchemes(Picture, Scene, Molecule, layers, schemes.SchemeL, schemes.SchemeM, schemes.SchemeH);
}
