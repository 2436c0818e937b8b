#include "mainwindow/vector_commands.h"

#include "mainwindow/structure_hooks.h"
#include "mainwindow/vector_measures.h"
#include "molecule/current_molecule.h"
#include "scene/construction_helpers.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"

#include <algorithm>

using namespace structcmd;

namespace {

constexpr const char* NeedVectorText = "The scene must contain 1 or more vectors.";
constexpr const char* NeedPlaneText = "The scene must contain 1 or more planes.";
constexpr const char* NeedOneSelectedText = "The scene must contain one selected atom.";

bool NeedVector(const TScene& scene) {
    if (scene.ShownVectors.FVectorsCount > 0) return true;
    Refuse(NeedVectorText);
    return false;
}

bool NeedPlane(const TScene& scene) {
    if (scene.ShownVectors.FPlanesCount > 0) return true;
    Refuse(NeedPlaneText);
    return false;
}

bool NeedOneSelected() {
    if (selected.selnum == 1) return true;
    Refuse(NeedOneSelectedText);
    return false;
}

const TShownVector& LastVector(const TScene& scene) { return scene.ShownVectors.Vector(scene.ShownVectors.FVectorsCount - 1); }
const TShownPlane& LastPlane(const TScene& scene) { return scene.ShownVectors.Plane(scene.ShownVectors.FPlanesCount - 1); }

// The last vector or plane gives no direction: say so and stop.
bool LastVectorDegenerate(const TScene& scene) {
    const std::string t = DegenerateVectorText(LastVector(scene), "The last vector");
    if (!t.empty()) Refuse(t);
    return !t.empty();
}

bool LastPlaneDegenerate(const TScene& scene) {
    const std::string t = DegeneratePlaneText(LastPlane(scene), "The last plane");
    if (!t.empty()) Refuse(t);
    return !t.empty();
}

bool NeedSelected(int count, const char* text) {
    if (selected.selnum >= count) return true;
    Refuse(text);
    return false;
}

void AddDummies(std::initializer_list<TVect> points, const std::string& name) {
    for (const TVect& p : points) AddAtom(p, 0);
    AtomsChanged(true, name);
    RebuildAndOrder();
}

} // namespace

void Addvectorby2ormoreselectedatoms1Click(TPicture& pic, TScene& scene) {
    if (!NeedSelected(2, "At least 2 atoms must be selected.")) return;
    auto mol = GetCurMolData();
    hfObtainAddVectorBySelected(pic, *mol, selected.GetAsIntArray(), scene.ShownVectors);
    RebuildAndOrder();
}

void Addplanecomprising3ormoreselectedatoms1Click(TPicture& pic, TScene& scene) {
    if (!NeedSelected(3, "At least 3 atoms must be selected.")) return;
    auto mol = GetCurMolData();
    hfObtainAddPlaneBySelected(pic, *mol, selected.GetAsIntArray(), scene.ShownVectors);
    RebuildAndOrder();
}

void Addvectorperpendiculartocurrentplane1Click(TPicture& pic, TScene& scene) {
    if (!NeedPlane(scene) || !NeedOneSelected() || LastPlaneDegenerate(scene)) return;
    auto mol = GetCurMolData();
    hfObtainAddVectPerpToPlanePass(pic, *mol, selected.AtomsFrom0(0), scene.ShownVectors);
    RebuildAndOrder();
}

void Addplaneperpendiculartocurrentvector1Click(TPicture& pic, TScene& scene) {
    if (!NeedVector(scene) || !NeedOneSelected() || LastVectorDegenerate(scene)) return;
    auto mol = GetCurMolData();
    hfObtainAddPlanePerpToVectPass(pic, *mol, selected.AtomsFrom0(0), scene.ShownVectors);
    RebuildAndOrder();
}

void Addplanepassingthroughcurrentvectorandperpendiculartocurrentplane1Click(TPicture& pic, TScene& scene) {
    if (!NeedVector(scene) || !NeedPlane(scene) || LastVectorDegenerate(scene) || LastPlaneDegenerate(scene)) return;
    const TShownVector v = LastVector(scene);
    const TShownPlane p = LastPlane(scene);
    hfObtainAddPlanePassThrVectPerpToPlane(pic, v.pos1, v.vect, p.GetNormal(), scene.ShownVectors);
    RebuildAndOrder();
}

void Add2dummyatomsbycurrentvector1Click(TScene& scene) {
    if (!NeedVector(scene)) return;
    const TShownVector v = LastVector(scene);
    AddDummies({v.pos1, SumVects(v.pos1, v.vect)}, "Add atoms by vector");
}

void Add4dummyatomsbycurrentplane1Click(TScene& scene) {
    if (!NeedPlane(scene)) return;
    const TShownPlane p = LastPlane(scene);
    AddDummies({p.pos1, p.pos2, p.pos3, p.pos4}, "Add atoms by plane");
}

void Projectselectedatomonvector1Click(TScene& scene) {
    if (!NeedVector(scene) || !NeedOneSelected() || LastVectorDegenerate(scene)) return;
    auto mol = GetCurMolData();
    TVect pos;
    if (!hfObtainAddAtomProjectedOnVector(*mol, selected.AtomsFrom0(0), scene.ShownVectors, pos)) return;
    AddDummies({pos}, "Project atom on vector");
}

void Projectselectedatomonplane1Click(TScene& scene) {
    if (!NeedPlane(scene) || !NeedOneSelected() || LastPlaneDegenerate(scene)) return;
    auto mol = GetCurMolData();
    TVect pos;
    if (!hfObtainAddAtomProjectedOnPlane(*mol, selected.AtomsFrom0(0), scene.ShownVectors, pos)) return;
    AddDummies({pos}, "Project atom on plane");
}

void Clearvectorsplanes1Click(TScene& scene) {
    scene.ShownVectors.Clear();
    RebuildAndOrder();
}

void Changethecoloroflastaddedvector1Click(TScene& scene) {
    TShownVectors& shown = scene.ShownVectors;
    if (shown.FVectorsCount == 0) return;
    if (StructHooks.EditVectors && StructHooks.EditVectors(shown.FVectorsCount - 1)) RebuildAndOrder();
}

void Changethestyleofallvectors1Click(TScene& scene) {
    if (scene.ShownVectors.FVectorsCount == 0) return;
    if (StructHooks.EditVectors && StructHooks.EditVectors(-1)) RebuildAndOrder();
}

void Changethecoloroflastaddedplane1Click(TScene& scene) {
    TShownVectors& shown = scene.ShownVectors;
    const int p = shown.FPlanesCount;
    if (p == 0) return;
    const int k = std::min(shown.GetLastAddedPlanesCount(), p);
    if (StructHooks.EditPlanesStyles && StructHooks.EditPlanesStyles(p - k, p - 1)) RebuildAndOrder();
}

void Changethestyleofallplanes1Click(TScene& scene) {
    const int p = scene.ShownVectors.FPlanesCount;
    if (p == 0) return;
    if (StructHooks.EditPlanesStyles && StructHooks.EditPlanesStyles(0, p - 1)) RebuildAndOrder();
}

void Addplanewithmultipleedgesbyringspecifiedbyselectedatoms1Click(TPicture& pic, TScene& scene) {
    TShownVectors& shown = scene.ShownVectors;
    if (!NeedSelected(3, "At least 3 atoms must be selected.")) return;
    const std::vector<int> sel = selected.GetAsIntArray();
    TVect c;
    for (int a : sel) c = SumVects(c, atoms[a]->pos);
    c = MultVect(c, 1.0 / static_cast<double>(sel.size()));
    for (std::size_t i = 0; i < sel.size(); ++i)
        shown.AddCustomNonStPlane(pic, c, c, atoms[sel[i]]->pos, atoms[sel[(i + 1) % sel.size()]]->pos);
    shown.FLastAddedPlanesCount = static_cast<int>(sel.size());
    Generate();
    Order(false);
}

void Releaseallvectorsisosurfacestoobtainapicturewithmultipleobjects1Click(TScene& scene) {
    TShownVectors& shown = scene.ShownVectors;
    scene.ConstantShownVectors.Append(shown);
    shown.Clear();
    RebuildAndOrder();
}
