/*
 * Enlarges the molecule with mirrored, inverted or turned copies of its atoms. Each command first
 * checks the selection or the scene and stops if it does not fit, then adds the copies under a
 * bulk-adding guard and ends in FinishCopies. Reflection and rotation move an atom into a frame
 * where the plane or axis is simple, change it there and move it back.
 */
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
void FinishCopies(TMolecule& mol, const std::string& name) {
    // An atom on the plane, axis or centre gets a copy on top of itself, so merging must come
    // before the bonds are counted. The change is recorded last, when atoms and bonds are final.
    mol.CleanSuperimposedAtoms();
    mol.CountBonds(true);
    mol.AtomsChanged(true, name);
}

} // namespace

void Duplicateatomsinvertingthemalongtheselectedatom1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    if (mol.selected.selnum != 1) {
        Refuse("One atom must be selected.");
        return;
    }
    const int c = mol.selected.AtomsFrom0(0);
    const TVect cp = mol.atoms[c]->pos;
    // The count is taken before adding, because the copies join the same list and must not be
    // copied in turn.
    const int n = mol.AtomsCount;
    {
        TBulkAddingGuard guard(mol);
        // The image is 2 * cp - pos: with the centre at x = 1, an atom at x = 3 goes to x = -1.
        // The centre is its own image and is skipped.
        for (int i = 0; i < n; ++i)
            if (i != c) mol.AddAtom(SubstrVects(MultVect(cp, 2), mol.atoms[i]->pos), mol.atoms[i]->typ);
    }
    FinishCopies(mol, "Invert molecule along selected atom");
}

void Duplicateatomsreflectingthemfromplane1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    const TScene& scene = core.Scene;
    const TShownPlane* plane = SoundOnlyPlane(scene);
    if (!plane) return;
    const TShownPlane& p = *plane;
    // In this frame the plane is z = 0, so changing the sign of z is the whole reflection.
    const TTranslation f = FrameToZ(p.pos1, p.GetNormal());
    const TTranslation back = UnderTranslation(f);
    const int n = mol.AtomsCount;
    {
        TBulkAddingGuard guard(mol);
        for (int i = 0; i < n; ++i) {
            TVect q = MoveRotateVect(mol.atoms[i]->pos, f);
            q.z = -q.z;
            mol.AddAtom(MoveRotateVect(q, back), mol.atoms[i]->typ);
        }
    }
    FinishCopies(mol, "Reflect molecule off a plane");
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

// Checks the axis itself, since it can be called without the dialog command.
bool DuplicateAtomsRotatingAroundVector(TMolecule& mol, const TScene& scene, double angle, int mult) {
    if (!RotationAxisReady(scene)) return false;
    const TShownVector& v = scene.ShownVectors.Vector(0);
    const TTranslation f = FrameToZ(v.pos1, v.vect);
    const TTranslation back = UnderTranslation(f);
    const double a = angle * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
    const int n = mol.AtomsCount;
    {
        TBulkAddingGuard guard(mol);
        for (int i = 0; i < n; ++i) {
            TVect q = MoveRotateVect(mol.atoms[i]->pos, f);
            const int typ = mol.atoms[i]->typ;
            for (int k = 0; k < mult; ++k) {
                // q carries over between passes, so the turns add up: angle 120 and mult 2 give
                // copies at 120 and 240 degrees, which with the original make a threefold set.
                q = Vector(q.x * ca - q.y * sa, q.x * sa + q.y * ca, q.z);
                mol.AddAtom(MoveRotateVect(q, back), typ);
            }
        }
    }
    FinishCopies(mol, "Rotate molecule along a vector");
    return true;
}

void Duplicateatomsrotatingthemaroundaxis1Click(TMainWindowCore& core) {
    const TScene& scene = core.Scene;
    // Checked before the question, so that the user is not asked for an angle that cannot be used.
    if (!RotationAxisReady(scene)) return;
    TMainWindowQuestion q = TAngMultQuestion{180, 1};
    if (!core.Ask(q)) return;
    const TAngMultQuestion& a = std::get<TAngMultQuestion>(q);
    DuplicateAtomsRotatingAroundVector(core.Doc.Molecule, scene, a.Angle, a.Mult);
}
