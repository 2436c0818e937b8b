#include "mainwindow/symmetry_copies.h"

#include "foundation/positions.h"
#include "mainwindow/edit_commands.h"
#include "mainwindow/command_helpers.h"
#include "mainwindow/main_window_core.h"
#include "mainwindow/vector_measures.h"
#include "molecule/current_molecule.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"

#include <cmath>

using namespace structcmd;

namespace {

// Merge, rebond and record.
void FinishCopies(const std::string& name) {
    CurrentMolecule().CleanSuperimposedAtoms();
    CurrentMolecule().CountBonds(true);
    CurrentMolecule().AtomsChanged(true, name);
}

void RedrawCopies(TMainWindowCore& core) {
    core.GenerateScene();
    core.DrawOnImage(true);
}

} // namespace

void Duplicateatomsinvertingthemalongtheselectedatom1Click(TMainWindowCore& core) {
    if (CurrentMolecule().selected.selnum != 1) {
        Refuse("One atom must be selected.");
        return;
    }
    const int c = CurrentMolecule().selected.AtomsFrom0(0);
    const TVect cp = CurrentMolecule().atoms[c]->pos;
    const int n = CurrentMolecule().AtomsCount;
    {
        TBulkAddingGuard guard(CurrentMolecule());
        for (int i = 0; i < n; ++i)
            if (i != c) CurrentMolecule().AddAtom(SubstrVects(MultVect(cp, 2), CurrentMolecule().atoms[i]->pos), CurrentMolecule().atoms[i]->typ);
    }
    FinishCopies("Invert molecule along selected atom");
    RedrawCopies(core);
}

void Duplicateatomsreflectingthemfromplane1Click(TMainWindowCore& core) {
    const TScene& scene = core.Scene;
    const TShownPlane* plane = SoundOnlyPlane(scene);
    if (!plane) return;
    const TShownPlane& p = *plane;
    const TTranslation f = FrameToZ(p.pos1, p.GetNormal());
    const TTranslation back = UnderTranslation(f);
    const int n = CurrentMolecule().AtomsCount;
    {
        TBulkAddingGuard guard(CurrentMolecule());
        for (int i = 0; i < n; ++i) {
            TVect q = MoveRotateVect(CurrentMolecule().atoms[i]->pos, f);
            q.z = -q.z;
            CurrentMolecule().AddAtom(MoveRotateVect(q, back), CurrentMolecule().atoms[i]->typ);
        }
    }
    FinishCopies("Reflect molecule off a plane");
    RedrawCopies(core);
}

static bool RotationAxisReady(const TScene& scene) {
    const TShownVectors& shown = scene.ShownVectors;
    if (shown.FVectorsCount != 1) {
        Refuse("The scene must contain one vector.");
        return false;
    }
    if (const std::string t = DegenerateVectorText(shown.Vector(0), "The vector"); !t.empty()) {
        Refuse(t);
        return false;
    }
    return true;
}

bool DuplicateAtomsRotatingAroundVector(const TScene& scene, double angle, int mult) {
    if (!RotationAxisReady(scene)) return false;
    const TShownVector& v = scene.ShownVectors.Vector(0);
    const TTranslation f = FrameToZ(v.pos1, v.vect);
    const TTranslation back = UnderTranslation(f);
    const double a = angle * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
    const int n = CurrentMolecule().AtomsCount;
    {
        TBulkAddingGuard guard(CurrentMolecule());
        for (int i = 0; i < n; ++i) {
            TVect q = MoveRotateVect(CurrentMolecule().atoms[i]->pos, f);
            const int typ = CurrentMolecule().atoms[i]->typ;
            for (int k = 0; k < mult; ++k) {
                q = Vector(q.x * ca - q.y * sa, q.x * sa + q.y * ca, q.z);
                CurrentMolecule().AddAtom(MoveRotateVect(q, back), typ);
            }
        }
    }
    FinishCopies("Rotate molecule along a vector");
    return true;
}

void Duplicateatomsrotatingthemaroundaxis1Click(TMainWindowCore& core) {
    const TScene& scene = core.Scene;
    if (!RotationAxisReady(scene)) return;
    TMainWindowQuestion q = TAngMultQuestion{180, 1};
    if (!core.Ask(q)) return;
    const TAngMultQuestion& a = std::get<TAngMultQuestion>(q);
    if (DuplicateAtomsRotatingAroundVector(scene, a.Angle, a.Mult)) RedrawCopies(core);
}
