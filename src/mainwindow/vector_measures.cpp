/*
 * Measures angles and distances between shown planes, shown vectors and one selected atom, and
 * adds the structure's own distances and angles to the picture as parameters. Each measuring
 * command takes the same path: check the counts, refuse objects without a direction, build the
 * result lines, show them in the text window. The line builders do no checks of their own, so
 * those tests have to come first. Two planes, two vectors or a plane and a vector are compared by
 * moving one object into a frame fixed to the other, where heights and offsets can be read from
 * single coordinates.
 */
#include "mainwindow/vector_measures.h"

#include "foundation/positions.h"
#include "foundation/number_format.h"
#include "foundation/help_pages.h"
#include "mainwindow/command_helpers.h"
#include "mainwindow/main_window_core.h"
#include "molecule/current_molecule.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"

#include <cmath>

namespace {

using structcmd::PointText;

constexpr double kDeg = 180.0 / M_PI;

// The plural s is left out for exactly one, so 0 gives "0 planes" and 1 gives "1 plane".
std::string Plural(int count, const std::string& word) { return IntToStr(count) + " " + word + (count == 1 ? "" : "s"); }

// Only the outermost brackets are written here. The callers pass a separator that closes one
// bracket and opens the next, which puts each corner in its own pair.
std::string PlaneText(const std::string& label, const TShownPlane& p, const std::string& sep) {
    return label + "[" + PointText(p.pos1) + sep + PointText(p.pos2) + sep + PointText(p.pos3) + sep +
           PointText(p.pos4) + "]";
}

// A shown vector is stored as a start point and an offset, so the printed end point is their sum.
std::string VectorText(const std::string& label, const TShownVector& v) {
    return label + "[" + PointText(v.pos1) + "]; [" + PointText(SumVects(v.pos1, v.vect)) + "]";
}

std::string AngsText(double v) { return ShownValueText(v, TShownQuantity::Angstrom) + " angs."; }

// The frame in which the plane becomes z = 0, so that the z of a transformed point is its signed
// height over the plane. It needs a usable normal, which DegeneratePlaneText checks beforehand.
TTranslation PlaneFrame(const TShownPlane& p) { return structcmd::FrameToZ(p.GetCentCoord(), p.GetNormal()); }

void ShowLines(TMainWindowCore& core, const std::vector<std::string>& lines) {
    core.Show(TTextWindowNote{lines, 500, 400, HelpPageUrl(ParamsHelpPage)});
}

// The first degenerate object's text, or "".
std::string FirstDegenerate(std::initializer_list<std::string> texts) {
    // The order of the list decides which object is named when several are degenerate.
    for (const auto& t : texts)
        if (!t.empty()) return t;
    return {};
}

// True means the refusal has already been shown and the command must return without computing.
bool RefuseDegenerate(std::initializer_list<std::string> texts) {
    const std::string t = FirstDegenerate(texts);
    if (t.empty()) return false;
    structcmd::Refuse(t);
    return true;
}

} // namespace

// The vector count is only quoted for the user; the command that shows this text tests the planes
// and selected atoms alone.
std::string PlaneAtomCountsText(int planes, int vectors, int selatoms) {
    return "Current scene contains " + Plural(planes, "plane") + ", " + Plural(vectors, "vector") + "  and " +
           Plural(selatoms, "selected atom") + ". To compute the distance, the scene must contain one plane and one selected atom.";
}

std::string VectorAtomCountsText(int planes, int vectors, int selatoms) {
    return "Current scene contains " + Plural(planes, "plane") + ", " + Plural(vectors, "vector") + "  and " +
           Plural(selatoms, "selected atom") + ". To compute the distance, the scene must contain one vector and one selected atom.";
}

// Ends without a full stop because each caller appends one together with its own requirement.
static std::string AngleCounts(int planes, int vectors) {
    return "Current scene contains " + Plural(planes, "plane") + " and " + Plural(vectors, "vector");
}

std::string PlaneVectorCountsText(int planes, int vectors) {
    return AngleCounts(planes, vectors) + ". To compute the angle, the scene must contain one plane and one vector.";
}

std::string TwoPlanesCountsText(int planes, int vectors) {
    return AngleCounts(planes, vectors) + ". To compute the angle, the scene must contain two planes.";
}

std::string TwoVectorsCountsText(int planes, int vectors) {
    return AngleCounts(planes, vectors) + ". To compute the angle, the scene must contain two vectors.";
}

// The length of the normal serves as the test, since it vanishes when the corners that span the
// plane are collinear. A NaN length fails the comparison too and is therefore reported as
// degenerate.
std::string DegeneratePlaneText(const TShownPlane& plane, const std::string& name) {
    if (plane.GetNormal().VectRad() >= 1e-10) return {};
    return name + " has no direction: its first three corners lie on one line. Nothing was computed.";
}

// Refuses by itself, so a caller that gets nullptr only has to return. The pointer leads to the
// scene's plane, not to a copy, and should not be kept once the scene's planes may change.
const TShownPlane* SoundOnlyPlane(const TScene& scene) {
    const TShownVectors& shown = scene.ShownVectors;
    if (shown.FPlanesCount != 1) {
        structcmd::Refuse("The scene must contain one plane.");
        return nullptr;
    }
    const TShownPlane& p = shown.Plane(0);
    if (const std::string t = DegeneratePlaneText(p, "The plane"); !t.empty()) {
        structcmd::Refuse(t);
        return nullptr;
    }
    return &p;
}

// The same limit as for a plane's normal, applied to the vector's own length; without a direction
// neither an angle nor a rotation onto an axis is defined.
std::string DegenerateVectorText(const TShownVector& vector, const std::string& name) {
    if (vector.vect.VectRad() >= 1e-10) return {};
    return name + " has no direction: its length is zero. Nothing was computed.";
}

std::vector<std::string> PlaneAtomDistanceLines(const TShownPlane& plane, const TVect& atom) {
    // Any corner would do as the point on the plane. The absolute value drops the side on which
    // the atom lies.
    const double d = std::fabs(DistBetweenPlaneAndCoord(plane.pos1, plane.GetNormal(), atom));
    return {PlaneText("Plane coordinates: ", plane, "]; ["), "Selected atom coordinates: [" + PointText(atom) + "]", "",
            "Distance between the plane and selected atom: " + AngsText(d)};
}

std::vector<std::string> VectorAtomDistanceLines(const TShownVector& vector, const TVect& atom) {
    // The distance function takes two points, so the end point is built from the start and the
    // offset.
    const double d = DistBetweenVectorAndCoord(vector.pos1, SumVects(vector.pos1, vector.vect), atom);
    return {VectorText("Vector coordinates: ", vector), "Selected atom coordinates: [" + PointText(atom) + "]", "",
            "Distance between the vector and selected atom: " + AngsText(d)};
}

// Works in the frame of the plane: s is the vector's start there and d its offset. The offset is
// only rotated, because a direction must not pick up the frame's shift.
std::vector<std::string> PlaneVectorLines(const TShownPlane& plane, const TShownVector& vector) {
    const TTranslation f = PlaneFrame(plane);
    const TVect s = MoveRotateVect(vector.pos1, f);
    const TVect d = RotateVect(vector.vect, f.rotmatrix);
    // The angle to the plane is the complement of the angle to its normal. A vector at 30 degrees
    // to the normal gives 60, and one at 150 gives |90 - 150| = 60 as well, so the sense of the
    // normal does not matter.
    const double a = std::fabs(90 - VectsAngle(vector.vect, plane.GetNormal()) * kDeg);
    std::vector<std::string> r{PlaneText("Plane coordinates: ", plane, "]; ["), VectorText("Vector coordinates: ", vector), "",
                               "Angle between the plane and the vector: " + ShownValueText(a, TShownQuantity::Degrees) + " deg.", ""};
    // Without a z component the whole vector keeps the height of its start, which makes |s.z| the
    // exact distance.
    if (Equal(d.z, 0.0))
        r.push_back("Exact distance between the plane and the vector: " + AngsText(std::fabs(s.z)));
    else
        r.push_back("Exact distance between the plane and the vector: not available (they are not parallel).");
    r.push_back("");
    // The approximate distance is the height of the vector's midpoint: s.z = 1 and d.z = 4 give 1
    // + 2 = 3. A vector along the normal, with no x or y component, gets no such value.
    if (!(Equal(d.x, 0.0) && Equal(d.y, 0.0)))
        r.push_back("Approx distance between the plane and the vector: " + AngsText(std::fabs(s.z + d.z / 2)));
    else
        r.push_back("Approx distance between the plane and the vector: not available (they are perpendicular).");
    return r;
}

std::vector<std::string> TwoPlanesLines(const TShownPlane& plane1, const TShownPlane& plane2) {
    double a = VectsAngle(plane1.GetNormal(), plane2.GetNormal()) * kDeg;
    // Planes have no sense of direction, so the angle is folded into 0 to 90: 150 degrees becomes
    // 30.
    if (a > 90) a = 180 - a;
    const TTranslation f = PlaneFrame(plane1);
    // The corners of the second plane in the frame of the first; their z values are heights over
    // plane 1.
    const TVect q1 = MoveRotateVect(plane2.pos1, f), q2 = MoveRotateVect(plane2.pos2, f), q3 = MoveRotateVect(plane2.pos3, f),
                q4 = MoveRotateVect(plane2.pos4, f);
    const TVect m = RotateVect(NormalizedVect(plane2.GetNormal()), f.rotmatrix);
    std::vector<std::string> r{PlaneText("Plane 1 coordinates: ", plane1, "]; ["), PlaneText("Plane 2 coordinates: ", plane2, "];["),
                               "", "Angle between the planes: " + ShownValueText(a, TShownQuantity::Degrees) + " deg.", ""};
    // The planes count as parallel when all four corners have the same height, and that height is
    // then the distance.
    if (Equal(q2.z, q1.z) && Equal(q3.z, q1.z) && Equal(q4.z, q1.z))
        r.push_back("Exact distance between the planes: " + AngsText(std::fabs(q1.z)));
    else
        r.push_back("Exact distance between the planes: not available (planes are not parallel).");
    r.push_back("");
    // A second plane standing upright in this frame has a normal without z. It has no single
    // height over a point, and the division below would have nothing to divide by.
    if (Equal(m.z, 0.0)) {
        r.push_back("Approx distance between the planes: not available (planes are perpendicular).");
    } else {
        // The midpoint between both centres fixes where the approximate distance is taken; only
        // its x and y are used.
        const TVect c = MidOfVects(MoveRotateVect(plane1.GetCentCoord(), f), MoveRotateVect(plane2.GetCentCoord(), f));
        // Solves the equation of plane 2 for its height at c. With q1 = (0, 0, 2), m = (0.6, 0,
        // 0.8) and c.x = 1, c.y = 0 this gives 2 - 0.6 / 0.8 = 1.25.
        const double v = std::fabs(q1.z - ((c.x - q1.x) * m.x + (c.y - q1.y) * m.y) / Safe(m.z));
        r.push_back("Approx distance between the planes: " + AngsText(v));
    }
    return r;
}

// Works in a frame where vector 1 starts at the origin and runs along x, so its line is the x
// axis. The angle is not folded as it is for planes: opposite vectors show 180 degrees.
std::vector<std::string> TwoVectorsLines(const TShownVector& vector1, const TShownVector& vector2) {
    const double a = VectsAngle(vector1.vect, vector2.vect) * kDeg;
    TTranslation g;
    // The frame shifts by the negated start of vector 1 before it rotates, which brings that start
    // to the origin.
    g.pos = MinVect(vector1.pos1);
    g.rotmatrix = MatrixToRotateVect(vector1.vect, Vector(1, 0, 0));
    const TVect s = MoveRotateVect(vector2.pos1, g);
    const TVect d = RotateVect(vector2.vect, g.rotmatrix);
    const double l = vector1.vect.VectRad();
    std::vector<std::string> r{VectorText("Vector 1 coordinates: ", vector1), VectorText("Vector 2 coordinates: ", vector2), "",
                               "Angle between the vectors: " + ShownValueText(a, TShownQuantity::Degrees) + " deg.", ""};
    // With only an x component vector 2 runs along or against vector 1, and its offset from the x
    // axis is the same everywhere.
    if (Equal(d.y, 0.0) && Equal(d.z, 0.0))
        r.push_back("Exact distance between the vectors: " + AngsText(std::sqrt(s.y * s.y + s.z * s.z)));
    else
        r.push_back("Exact distance between the vectors: not available (vectors are not parallel).");
    r.push_back("");
    if (!Equal(d.x, 0.0)) {
        // The mean of the x positions of both midpoints: s.x = 0, d.x = 4 and l = 2 give (2 + 1) /
        // 2 = 1.5.
        const double c = ((s.x + d.x / 2) + l / 2) / 2;
        const double t = c / d.x;
        const double y = s.y + t * d.y, z = s.z + t * d.z;
        r.push_back("Approx distance between the vectors: " + AngsText(std::sqrt(y * y + z * z)));
    } else {
        r.push_back("Approx distance between the vectors: not available (vectors are perpendicular).");
    }
    return r;
}

void Distancebetweenaplaneandaselectedatom1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    const TScene& scene = core.Scene;
    const TShownVectors& shown = scene.ShownVectors;
    const int p = shown.FPlanesCount, v = shown.FVectorsCount, s = mol.selected.selnum;
    // This test also protects the calls below, which read plane 0 and selected atom 0 without
    // checking that they exist.
    if (p != 1 || s != 1) {
        structcmd::Refuse(PlaneAtomCountsText(p, v, s));
        return;
    }
    if (RefuseDegenerate({DegeneratePlaneText(shown.Plane(0), "The plane")})) return;
    ShowLines(core, PlaneAtomDistanceLines(shown.Plane(0), mol.atoms[mol.selected.AtomsFrom0(0)]->pos));
}

void Distancebetweenavectorandaselectedatom1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    const TScene& scene = core.Scene;
    const TShownVectors& shown = scene.ShownVectors;
    const int p = shown.FPlanesCount, v = shown.FVectorsCount, s = mol.selected.selnum;
    // Planes may be present in any number; their count is only quoted in the refusal.
    if (v != 1 || s != 1) {
        structcmd::Refuse(VectorAtomCountsText(p, v, s));
        return;
    }
    if (RefuseDegenerate({DegenerateVectorText(shown.Vector(0), "The vector")})) return;
    ShowLines(core, VectorAtomDistanceLines(shown.Vector(0), mol.atoms[mol.selected.AtomsFrom0(0)]->pos));
}

void Angleanddistancebetweenaplaneandavector1Click(TMainWindowCore& core) {
    const TScene& scene = core.Scene;
    const TShownVectors& shown = scene.ShownVectors;
    const int p = shown.FPlanesCount, v = shown.FVectorsCount;
    if (p != 1 || v != 1) {
        structcmd::Refuse(PlaneVectorCountsText(p, v));
        return;
    }
    // Both texts are built before the check, and the plane is named first if neither object has a
    // direction.
    if (RefuseDegenerate({DegeneratePlaneText(shown.Plane(0), "The plane"),
                          DegenerateVectorText(shown.Vector(0), "The vector")}))
        return;
    ShowLines(core, PlaneVectorLines(shown.Plane(0), shown.Vector(0)));
}

void Angleanddistancebetweentwoplanes1Click(TMainWindowCore& core) {
    const TScene& scene = core.Scene;
    const TShownVectors& shown = scene.ShownVectors;
    const int p = shown.FPlanesCount, v = shown.FVectorsCount;
    // Vectors do not matter here. Plane 0 is shown to the user as Plane 1, and it supplies the
    // frame for the distances.
    if (p != 2) {
        structcmd::Refuse(TwoPlanesCountsText(p, v));
        return;
    }
    if (RefuseDegenerate({DegeneratePlaneText(shown.Plane(0), "Plane 1"),
                          DegeneratePlaneText(shown.Plane(1), "Plane 2")}))
        return;
    ShowLines(core, TwoPlanesLines(shown.Plane(0), shown.Plane(1)));
}

void Angleanddistancebetweentwovectors1Click(TMainWindowCore& core) {
    const TScene& scene = core.Scene;
    const TShownVectors& shown = scene.ShownVectors;
    const int p = shown.FPlanesCount, v = shown.FVectorsCount;
    // Exactly two are required because nothing tells which pair is meant when there are more.
    if (v != 2) {
        structcmd::Refuse(TwoVectorsCountsText(p, v));
        return;
    }
    if (RefuseDegenerate({DegenerateVectorText(shown.Vector(0), "Vector 1"),
                          DegenerateVectorText(shown.Vector(1), "Vector 2")}))
        return;
    ShowLines(core, TwoVectorsLines(shown.Vector(0), shown.Vector(1)));
}

static void AddInstantVaries(TMainWindowCore& core, const std::vector<TValuedVari>& varies, int count) {
    core.Doc.Molecule.InstantVaries.AddVaries(varies, count);
}

void Showallinteratomicdistances1Click(TMainWindowCore& core) {
    TMolecule& mol = core.Doc.Molecule;
    // The limit applies to the selection when there is one and to the whole molecule otherwise.
    // The largest count let through, 120 atoms, already has 120 * 119 / 2 = 7140 pairs.
    const int n = mol.selected.selnum > 0 ? mol.selected.selnum : mol.AtomsCount;
    if (n >= 121) {
        structcmd::Refuse("Too many atoms!");
        return;
    }
    std::vector<TValuedVari> arr;
    int count = 0;
    mol.GetAllLengthVaries(arr, count);
    AddInstantVaries(core, arr, count);
}

void Showallbondlengths1Click(TMainWindowCore& core) {
    std::vector<TValuedVari> arr;
    int count = 0;
    // The call fills both the array and its count, which are then handed on together. Unlike the
    // command for all distances, this one sets no limit on the atoms.
    core.Doc.Molecule.GetLengthVaries(arr, count, true, true);
    AddInstantVaries(core, arr, count);
}

void Showallbondanges1Click(TMainWindowCore& core) {
    std::vector<TValuedVari> arr;
    int count = 0;
    core.Doc.Molecule.GetAngleVaries(arr, count, true, true);
    AddInstantVaries(core, arr, count);
}

void ShowstatisticsonatomtypesbondtypesnumberofHbondsetc1Click(TMainWindowCore& core) {
    // The note carries a bare pointer, so the owner is kept in a local until Show returns. The
    // receiver must not hold on to the pointer after that.
    auto moldata = core.Doc.Molecule.GetCurMolData();
    core.Show(TStatisticsNote{moldata.get()});
}
