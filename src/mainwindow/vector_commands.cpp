#include "mainwindow/vector_commands.h"

#include "mainwindow/command_helpers.h"
#include "mainwindow/main_window_core.h"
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

bool NeedOneSelected(const TMolecule& mol) {
    if (mol.selected.selnum == 1) return true;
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

bool NeedSelected(const TMolecule& mol, int count, const char* text) {
    if (mol.selected.selnum >= count) return true;
    Refuse(text);
    return false;
}

void AddDummies(TMainWindowCore& core, std::initializer_list<TVect> points, const std::string& name) {
    TMolecule& mol = core.Doc.Molecule;
    for (const TVect& p : points) mol.AddAtom(p, 0);
    mol.AtomsChanged(true, name);
}

} // namespace

void Addvectorby2ormoreselectedatoms1Click(TMainWindowCore& core) {
    TPicture& pic = core.Picture;
    TScene& scene = core.Scene;
    TMolecule& mol = core.Doc.Molecule;
    if (!NeedSelected(mol, 2, "At least 2 atoms must be selected.")) return;
    auto moldata = mol.GetCurMolData();
    hfObtainAddVectorBySelected(pic, *moldata, mol.selected.GetAsIntArray(), scene.ShownVectors);
}

void Addplanecomprising3ormoreselectedatoms1Click(TMainWindowCore& core) {
    TPicture& pic = core.Picture;
    TScene& scene = core.Scene;
    TMolecule& mol = core.Doc.Molecule;
    if (!NeedSelected(mol, 3, "At least 3 atoms must be selected.")) return;
    auto moldata = mol.GetCurMolData();
    hfObtainAddPlaneBySelected(pic, *moldata, mol.selected.GetAsIntArray(), scene.ShownVectors);
}

void Addvectorperpendiculartocurrentplane1Click(TMainWindowCore& core) {
    TPicture& pic = core.Picture;
    TScene& scene = core.Scene;
    TMolecule& mol = core.Doc.Molecule;
    if (!NeedPlane(scene) || !NeedOneSelected(mol) || LastPlaneDegenerate(scene)) return;
    auto moldata = mol.GetCurMolData();
    hfObtainAddVectPerpToPlanePass(pic, *moldata, mol.selected.AtomsFrom0(0), scene.ShownVectors);
}

void Addplaneperpendiculartocurrentvector1Click(TMainWindowCore& core) {
    TPicture& pic = core.Picture;
    TScene& scene = core.Scene;
    TMolecule& mol = core.Doc.Molecule;
    if (!NeedVector(scene) || !NeedOneSelected(mol) || LastVectorDegenerate(scene)) return;
    auto moldata = mol.GetCurMolData();
    hfObtainAddPlanePerpToVectPass(pic, *moldata, mol.selected.AtomsFrom0(0), scene.ShownVectors);
}

void Addplanepassingthroughcurrentvectorandperpendiculartocurrentplane1Click(TMainWindowCore& core) {
    TPicture& pic = core.Picture;
    TScene& scene = core.Scene;
    if (!NeedVector(scene) || !NeedPlane(scene) || LastVectorDegenerate(scene) || LastPlaneDegenerate(scene)) return;
    const TShownVector v = LastVector(scene);
    const TShownPlane p = LastPlane(scene);
    hfObtainAddPlanePassThrVectPerpToPlane(pic, v.pos1, v.vect, p.GetNormal(), scene.ShownVectors);
}

void Add2dummyatomsbycurrentvector1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    if (!NeedVector(scene)) return;
    const TShownVector v = LastVector(scene);
    AddDummies(core, {v.pos1, SumVects(v.pos1, v.vect)}, "Add atoms by vector");
}

void Add4dummyatomsbycurrentplane1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    if (!NeedPlane(scene)) return;
    const TShownPlane p = LastPlane(scene);
    AddDummies(core, {p.pos1, p.pos2, p.pos3, p.pos4}, "Add atoms by plane");
}

void Projectselectedatomonvector1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    TMolecule& mol = core.Doc.Molecule;
    if (!NeedVector(scene) || !NeedOneSelected(mol) || LastVectorDegenerate(scene)) return;
    auto moldata = mol.GetCurMolData();
    TVect pos;
    if (!hfObtainAddAtomProjectedOnVector(*moldata, mol.selected.AtomsFrom0(0), scene.ShownVectors, pos)) return;
    AddDummies(core, {pos}, "Project atom on vector");
}

void Projectselectedatomonplane1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    TMolecule& mol = core.Doc.Molecule;
    if (!NeedPlane(scene) || !NeedOneSelected(mol) || LastPlaneDegenerate(scene)) return;
    auto moldata = mol.GetCurMolData();
    TVect pos;
    if (!hfObtainAddAtomProjectedOnPlane(*moldata, mol.selected.AtomsFrom0(0), scene.ShownVectors, pos)) return;
    AddDummies(core, {pos}, "Project atom on plane");
}

void Clearvectorsplanes1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    scene.ShownVectors.Clear();
}

void Changethecoloroflastaddedvector1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    TShownVectors& shown = scene.ShownVectors;
    if (shown.FVectorsCount == 0) return;
    core.Ask(TVectorStyleQuestion{shown.FVectorsCount - 1});
}

void Changethestyleofallvectors1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    if (scene.ShownVectors.FVectorsCount == 0) return;
    core.Ask(TVectorStyleQuestion{-1});
}

void Changethecoloroflastaddedplane1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    TShownVectors& shown = scene.ShownVectors;
    const int p = shown.FPlanesCount;
    if (p == 0) return;
    const int k = std::min(shown.GetLastAddedPlanesCount(), p);
    core.Ask(TPlanesStyleQuestion{p - k, p - 1});
}

void Changethestyleofallplanes1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    const int p = scene.ShownVectors.FPlanesCount;
    if (p == 0) return;
    core.Ask(TPlanesStyleQuestion{0, p - 1});
}

void Addplanewithmultipleedgesbyringspecifiedbyselectedatoms1Click(TMainWindowCore& core) {
    TPicture& pic = core.Picture;
    TScene& scene = core.Scene;
    TMolecule& mol = core.Doc.Molecule;
    TShownVectors& shown = scene.ShownVectors;
    if (!NeedSelected(mol, 3, "At least 3 atoms must be selected.")) return;
    const std::vector<int> sel = mol.selected.GetAsIntArray();
    TVect c;
    for (int a : sel) c = SumVects(c, mol.atoms[a]->pos);
    c = MultVect(c, 1.0 / static_cast<double>(sel.size()));
    for (std::size_t i = 0; i < sel.size(); ++i)
        shown.AddCustomNonStPlane(pic, c, c, mol.atoms[sel[i]]->pos, mol.atoms[sel[(i + 1) % sel.size()]]->pos);
    shown.FLastAddedPlanesCount = static_cast<int>(sel.size());
}

void Releaseallvectorsisosurfacestoobtainapicturewithmultipleobjects1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    TShownVectors& shown = scene.ShownVectors;
    scene.ConstantShownVectors.Append(shown);
    shown.Clear();
}
