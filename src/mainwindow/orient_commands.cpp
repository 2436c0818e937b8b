#include "mainwindow/orient_commands.h"

#include "foundation/number_format.h"
#include "results/options.h"
#include "mainwindow/selection_status.h"
#include "mainwindow/command_helpers.h"
#include "mainwindow/main_window_core.h"
#include "mainwindow/vector_measures.h"
#include "molecule/work_molecule.h"
#include "molecule/mol_data_principal_axes.h"
#include "molecule/current_molecule.h"
#include "render/camera_lighting.h"
#include "scene/molecule_view.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"

#include <algorithm>

using namespace structcmd;

namespace {

void Transform(TMolecule& mol, const TTranslation& t) {
    auto moldata = mol.GetCurMolData();
    moldata->MoveRotateCoords(t);
    mol.ApplyMolData(*moldata);
}

void MoveAllBy(TMolecule& mol, const TVect& shift) {
    auto moldata = mol.GetCurMolData();
    moldata->AddCoordForAllAtoms(shift);
    mol.ApplyMolDataCoords(*moldata);
}

} // namespace

void AlignTwoSelectedAtomsAlongAxis(TMainWindowCore& core, int axis) {
    TPicture& pic = core.Picture;
    TMolecule& mol = core.Doc.Molecule;
    if (mol.selected.selnum != 2) {
        Refuse("Two atoms must be selected");
        return;
    }
    const int a1 = mol.selected.AtomsFrom0(0), a2 = mol.selected.AtomsFrom0(1);
    const TVect dir = SubstrVects(mol.atoms[a2]->pos, mol.atoms[a1]->pos);
    if (dir.VectRad() < 1e-10) {
        Refuse("The two selected atoms lie at one place, so they give no direction. Nothing was changed.");
        return;
    }
    static const char* const names[3] = {"Align the atoms along X axis", "Align the atoms along Y axis",
                                         "Align the atoms along Z axis"};
    const TVect target = axis == 0 ? Vector(1, 0, 0) : axis == 1 ? Vector(0, 1, 0) : Vector(0, 0, 1);
    TTranslation t;
    t.pos = MinVect(mol.atoms[a1]->pos);
    t.rotmatrix = MatrixToRotateVect(dir, target);
    auto moldata = mol.GetCurMolData();
    moldata->MoveRotateCoords(t);
    mol.ApplyMolDataCoords(*moldata);
    mol.RecordStep(names[std::clamp(axis, 0, 2)]);
    pic.RotationPoint = NilVect();
    Status(core, "");
    mol.selected.DeselectAll();
    FitViewToMolecule(pic, mol);
    mol.AddSelected(a1, true, false);
    mol.AddSelected(a2, true, false);
    mol.UpdateAtomsSelectionProps(true);
    pic.RotationPoint = mol.MidOfAll();
}

void Movecoordinatecentertoselectedatom1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    if (mol.selected.selnum != 1) {
        Refuse("One atom must be selected");
        return;
    }
    MoveAllBy(mol, MinVect(mol.atoms[mol.selected.AtomsFrom0(0)]->pos));
    mol.RecordStep("Move coordinates center to selected atom");
}

void Movecoordinatecentertothecenterofmassofallorselectedatoms1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    if (mol.AtomsCount == 0) return;
    const TVect centre = mol.GetSelectedOrAllMolData()->MassCenter();
    MoveAllBy(mol, MinVect(centre));
    mol.RecordStep("Move coordinates center to the center of mass");
}

void MoveXYZaxesto3selectedatoms1Click(TMainWindowCore& core) {
    TPicture& pic = core.Picture;
    TMolecule& mol = core.Doc.Molecule;
    if (mol.selected.selnum != 3) {
        Refuse("Three atoms must be selected");
        return;
    }
    mol.SetZmatOrient(mol.selected.AtomsFrom0(0), mol.selected.AtomsFrom0(1), mol.selected.AtomsFrom0(2));
    mol.RecordStep("Set Z-matrix orientation");
    pic.RotationPoint = NilVect();
    Status(core, "");
    FitViewToMolecule(pic, mol);
    pic.RotationPoint = mol.MidOfAll();
}

void Rotatethemoleculesothattheplaneliesonxy1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    const TShownPlane* plane = SoundOnlyPlane(scene);
    if (!plane) return;
    const TShownPlane& p = *plane;
    Transform(core.Doc.Molecule, FrameToZ(p.GetCentCoord(), p.GetNormal()));
    core.Doc.Molecule.RecordStep("Rotate the molecule so that the plane lies on XY");
    scene.ShownVectors.Clear();
}

void Rotatethemoleculesothatthevectorliesonz1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    TShownVectors& shown = scene.ShownVectors;
    if (shown.FVectorsCount != 1) {
        Refuse("The scene must contain one vector.");
        return;
    }
    const TShownVector& v = shown.Vector(0);
    if (const std::string t = DegenerateVectorText(v, "The vector"); !t.empty()) {
        Refuse(t);
        return;
    }
    Transform(core.Doc.Molecule, FrameToZ(v.pos1, v.vect));
    core.Doc.Molecule.RecordStep("Rotate the molecule so that the vector lies on Z");
    shown.Clear();
}

void Setprincipalaxes1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    auto moldata = mol.GetCurMolDataAsWithA();
    TTranslation t;
    TVect moments;
    try {
        moments = moldata->SetPrincipalAxes(t);
    } catch (const std::exception&) {
        Refuse("Failed to set principal axes.");
        return;
    }
    mol.ApplyMolData(*moldata);
    mol.RecordStep("Set principal axes");
    Status(core, Format("Ixx=%.4f;  Iyy=%.4f;  Izz=%.4f  (AMU-angs^2)", {moments.x, moments.y, moments.z}));
    if (Options.FShowPrAxesAfterSetting) core.Show(TPrAxesNote{t.pos, t.rotmatrix, moments});
}

void Superposeselectedfragments1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    if (mol.selected.selnum < 2) {
        Refuse("At least 2 atoms must be selected.");
        return;
    }
    const int last = mol.selected.AtomsFrom0(mol.selected.selnum - 1);
    std::vector<int> b = mol.AllBondedAtoms(last, true);
    if (std::find(b.begin(), b.end(), last) == b.end()) b.push_back(last);
    std::vector<char> inb(static_cast<size_t>(mol.AtomsCount), 0);
    for (int a : b) inb[static_cast<size_t>(a)] = 1;
    TVect c1, c2;
    int n1 = 0, n2 = 0;
    for (int a : mol.selected.GetAsIntArray()) {
        if (inb[static_cast<size_t>(a)]) {
            c2 = SumVects(c2, mol.atoms[a]->pos);
            ++n2;
        } else {
            c1 = SumVects(c1, mol.atoms[a]->pos);
            ++n1;
        }
    }
    if (n1 == 0) {
        Status(core, "Two bonded fragments must be selected.");
        return;
    }
    const TVect shift = SubstrVects(MultVect(c1, 1.0 / n1), MultVect(c2, 1.0 / n2));
    mol.MoveGroup(b, shift);
    mol.AtomsChanged(false, "Add fragment");
}

void Unitetwogroups1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    const char* const text = "2 H or X atoms belonging to different bonded groups must be selected.";
    if (mol.selected.selnum != 2) {
        Refuse(text);
        return;
    }
    const int a1 = mol.selected.AtomsFrom0(0), a2 = mol.selected.AtomsFrom0(1);
    const auto hx = [&mol](int a) { return mol.atoms[a]->typ == 0 || mol.atoms[a]->typ == 1; };
    const std::vector<int> group = mol.AllBondedAtoms(a1, false);
    if (!hx(a1) || !hx(a2) || std::find(group.begin(), group.end(), a2) != group.end()) {
        Refuse(text);
        return;
    }
    auto moldata = mol.GetCurMolDataAsAdvData();
    moldata->UniteTwoGroups();
    mol.ApplyMolData(*moldata);
    mol.RecordStep("Unite two groups");
}
