#include "mainwindow/orient_commands.h"

#include "foundation/number_format.h"
#include "mainwindow/options.h"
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

void Transform(const TTranslation& t) {
    auto mol = GetCurMolData();
    mol->MoveRotateCoords(t);
    ApplyMolData(*mol);
}

void MoveAllBy(const TVect& shift) {
    auto mol = GetCurMolData();
    mol->AddCoordForAllAtoms(shift);
    ApplyMolDataCoords(*mol);
}

} // namespace

void AlignTwoSelectedAtomsAlongAxis(TMainWindowCore& core, int axis) {
    TPicture& pic = core.Picture;
    if (selected.selnum != 2) {
        Refuse("Two atoms must be selected");
        return;
    }
    const int a1 = selected.AtomsFrom0(0), a2 = selected.AtomsFrom0(1);
    const TVect dir = SubstrVects(atoms[a2]->pos, atoms[a1]->pos);
    if (dir.VectRad() < 1e-10) {
        Refuse("The two selected atoms lie at one place, so they give no direction. Nothing was changed.");
        return;
    }
    static const char* const names[3] = {"Align the atoms along X axis", "Align the atoms along Y axis",
                                         "Align the atoms along Z axis"};
    const TVect target = axis == 0 ? Vector(1, 0, 0) : axis == 1 ? Vector(0, 1, 0) : Vector(0, 0, 1);
    TTranslation t;
    t.pos = MinVect(atoms[a1]->pos);
    t.rotmatrix = MatrixToRotateVect(dir, target);
    auto mol = GetCurMolData();
    mol->MoveRotateCoords(t);
    ApplyMolDataCoords(*mol);
    pic.RotationPoint = NilVect();
    CurMolState.MolLog.SetLastModificationName(names[std::clamp(axis, 0, 2)]);
    Status(core, "");
    core.GenerateScene();
    selected.DeselectAll();
    FitViewToMolecule(pic);
    AddSelected(a1, true, false);
    AddSelected(a2, true, false);
    UpdateAtomsSelectionProps(true);
    core.OrderDrawing(true);
    pic.RotationPoint = MidOfAll();
}

void Movecoordinatecentertoselectedatom1Click(TMainWindowCore& core) {
    if (selected.selnum != 1) {
        Refuse("One atom must be selected");
        return;
    }
    MoveAllBy(MinVect(atoms[selected.AtomsFrom0(0)]->pos));
    CurMolState.MolLog.SetLastModificationName("Move coordinates center to selected atom");
    RebuildAndOrder(core);
}

void Movecoordinatecentertothecenterofmassofallorselectedatoms1Click(TMainWindowCore& core) {
    if (AtomsCount == 0) return;
    const TVect centre = GetSelectedOrAllMolData()->MassCenter();
    MoveAllBy(MinVect(centre));
    RebuildAndOrder(core);
}

void MoveXYZaxesto3selectedatoms1Click(TMainWindowCore& core) {
    TPicture& pic = core.Picture;
    if (selected.selnum != 3) {
        Refuse("Three atoms must be selected");
        return;
    }
    SetZmatOrient(selected.AtomsFrom0(0), selected.AtomsFrom0(1), selected.AtomsFrom0(2));
    pic.RotationPoint = NilVect();
    CurMolState.MolLog.SetLastModificationName("Set Z-matrix orientation");
    Status(core, "");
    core.GenerateScene();
    FitViewToMolecule(pic);
    core.OrderDrawing(true);
    pic.RotationPoint = MidOfAll();
}

void Rotatethemoleculesothattheplaneliesonxy1Click(TMainWindowCore& core) {
    TScene& scene = core.Scene;
    const TShownPlane* plane = SoundOnlyPlane(scene);
    if (!plane) return;
    const TShownPlane& p = *plane;
    Transform(FrameToZ(p.GetCentCoord(), p.GetNormal()));
    scene.ShownVectors.Clear();
    RebuildAndOrder(core);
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
    Transform(FrameToZ(v.pos1, v.vect));
    shown.Clear();
    RebuildAndOrder(core);
}

void Setprincipalaxes1Click(TMainWindowCore& core) {
    auto mol = GetCurMolDataAsWithA();
    TTranslation t;
    TVect moments;
    try {
        moments = mol->SetPrincipalAxes(t);
    } catch (const std::exception&) {
        Refuse("Failed to set principal axes.");
        return;
    }
    ApplyMolData(*mol);
    Status(core, Format("Ixx=%.4f;  Iyy=%.4f;  Izz=%.4f  (AMU-angs^2)", {moments.x, moments.y, moments.z}));
    CurMolState.MolLog.SetLastModificationName("Set principal axes");
    RebuildAndOrder(core);
    if (Options.FShowPrAxesAfterSetting) core.Show(TPrAxesNote{t.pos, t.rotmatrix, moments});
}

void Superposeselectedfragments1Click(TMainWindowCore& core) {
    if (selected.selnum < 2) {
        Refuse("At least 2 atoms must be selected.");
        return;
    }
    const int last = selected.AtomsFrom0(selected.selnum - 1);
    std::vector<int> b = AllBondedAtoms(last, true);
    if (std::find(b.begin(), b.end(), last) == b.end()) b.push_back(last);
    std::vector<char> inb(static_cast<size_t>(AtomsCount), 0);
    for (int a : b) inb[static_cast<size_t>(a)] = 1;
    TVect c1, c2;
    int n1 = 0, n2 = 0;
    for (int a : selected.GetAsIntArray()) {
        if (inb[static_cast<size_t>(a)]) {
            c2 = SumVects(c2, atoms[a]->pos);
            ++n2;
        } else {
            c1 = SumVects(c1, atoms[a]->pos);
            ++n1;
        }
    }
    if (n1 == 0) {
        Status(core, "Two bonded fragments must be selected.");
        return;
    }
    const TVect shift = SubstrVects(MultVect(c1, 1.0 / n1), MultVect(c2, 1.0 / n2));
    MoveGroup(b, shift);
    AtomsChanged(false, "Add fragment");
    RebuildAndOrder(core);
}

void Unitetwogroups1Click(TMainWindowCore& core) {
    const char* const text = "2 H or X atoms belonging to different bonded groups must be selected.";
    if (selected.selnum != 2) {
        Refuse(text);
        return;
    }
    const int a1 = selected.AtomsFrom0(0), a2 = selected.AtomsFrom0(1);
    const auto hx = [](int a) { return atoms[a]->typ == 0 || atoms[a]->typ == 1; };
    const std::vector<int> group = AllBondedAtoms(a1, false);
    if (!hx(a1) || !hx(a2) || std::find(group.begin(), group.end(), a2) != group.end()) {
        Refuse(text);
        return;
    }
    auto mol = GetCurMolDataAsAdvData();
    mol->UniteTwoGroups();
    ApplyMolData(*mol);
    CurMolState.MolLog.SetLastModificationName("Unite two groups");
    RebuildAndOrder(core);
}
