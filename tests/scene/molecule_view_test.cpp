// Fitting the camera to the current molecule.
#include <gtest/gtest.h>
#include <utility>

#include "../molecule/cur_mol_test_helpers.h"
#include "render/scene_bitmap.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "scene/molecule_display.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/molecule_view.h"
#include "scene/shown_vectors.h"
#include "installed_picture.h"
#include "installed_molecule.h"

using namespace curmoltest;

namespace {
struct ViewPictureSize {
    ViewPictureSize() {
        TakeSchemeLabels(CurPicture(), CurrentMolecule());
        CurPicture().ImageWidth = 800;
        CurPicture().ImageHeight = 600;
        CurPicture().Scenebegx = 0;
        CurPicture().Scenelastx = 799;
        CurPicture().DrawState.Scenebegy = 0;
        CurPicture().DrawState.Scenelasty = 599;
        CurPicture().xsred = 400;
        CurPicture().ysred = 300;
    }
};
// What the molecule asked of the view is done, as the window's core does.
void ShowPendingView() {
    ApplyViewRequest(CurPicture(), CurrentMolecule(), std::exchange(CurrentMolecule().Changes.View, {}));
}

template <class... A> void LoadShown(A&&... args) {
    LoadCurrent(std::forward<A>(args)...);
    ShowPendingView();
}
} // namespace

TEST(ViewFit, MoleculeIsCentredAndInsideThePicture) {
    ViewPictureSize size;
    LoadShown(moltest::kEthanol); // applying into an empty molecule fits the view
    EXPECT_FALSE(CurPicture().KameraAwaitsMolecule);
    EXPECT_FALSE(HasAtomsOutOfImage(CurPicture(), CurrentMolecule()));
    const TVPos c = CountVPos(CurPicture(), CurrentMolecule().MidOfAll());
    EXPECT_NEAR(c.vx, 400, 40);
    EXPECT_NEAR(c.vy, 300, 40);
    EXPECT_NEAR(CoordsRange(CurPicture().RotationPoint, CurrentMolecule().MidOfAll()), 0, 1e-9);
    EXPECT_GT(CurrentMolecule().MolSize, 5);
}

TEST(ViewFit, PlanarMoleculeIsShownFaceOn) {
    ViewPictureSize size;
    LoadShown(moltest::Benzene(), true);
    TPosition p;
    NewKamPosForBestView(CurPicture(), CurrentMolecule(), p);
    const TPosition saved = CurPicture().Kamera;
    CurPicture().Kamera = p;
    double zmin = 1e9, zmax = -1e9;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        const TVect v = MoveRotate(CurPicture(), CurrentMolecule().atoms[i]->pos);
        zmin = std::min(zmin, v.z);
        zmax = std::max(zmax, v.z);
    }
    EXPECT_LT(zmax - zmin, 1e-6);
    CurPicture().Kamera = saved;
}

TEST(ViewFit, SingleAtomKeepsTheCameraAwayByItsRadiusPlusOne) {
    ViewPictureSize size;
    InitCurrentMolecule();
    CurrentMolecule().AddAtom(TVect{1, 2, 3}, 6);
    InitKamera(CurPicture());
    TVect shift;
    MoveToScale(CurPicture(), CurrentMolecule(), shift);
    MoveKamera(CurPicture(), shift);
    const double r = StyleInForce(CurPicture(), *CurrentMolecule().atoms[0]).Radius;
    EXPECT_GE(MoveRotate(CurPicture(), CurrentMolecule().atoms[0]->pos).z, r + 1 - 1e-9);
}

TEST(ViewFit, IsometricViewUsesTheNarrowAngle) {
    ViewPictureSize size;
    CurPicture().Isometry = true;
    InitKamera(CurPicture());
    const double narrow = CurPicture().kamzx;
    CurPicture().Isometry = false;
    InitKamera(CurPicture());
    EXPECT_NEAR(narrow / CurPicture().kamzx, std::tan(40 / 57.29577951308232) / std::tan(0.5 / 57.29577951308232), 1e-6);
}

// A fit without atoms leaves the view waiting for a molecule; the next fit with atoms ends that.
TEST(ViewFit, AnEmptyFitWaitsForTheNextMolecule) {
    ViewPictureSize size;
    InitCurrentMolecule();
    UpdateShownKoordinates(CurPicture(), CurrentMolecule());
    EXPECT_TRUE(CurPicture().KameraAwaitsMolecule);
    CurrentMolecule().AddAtom(TVect{1, 2, 3}, 6);
    UpdateShownKoordinates(CurPicture(), CurrentMolecule());
    EXPECT_FALSE(CurPicture().KameraAwaitsMolecule);
}

// The fit comes first (a pending one only while the view waits for a molecule), then the camera
// moves as asked. The camera starts at (5, 0, 0) looking down z and turns about (7, 7, 7).
TEST(ViewRequest, EachRequestFitsThenMovesTheCameraAsAsked) {
    ViewPictureSize size;
    LoadShown(moltest::kEthanol);
    UpdateShownKoordinates(CurPicture(), CurrentMolecule());
    const TPosition fitted = CurPicture().Kamera;
    const TVect fittedrotation = CurPicture().RotationPoint;
    const TPosition start{{5, 0, 0}, BlankMatrix()};
    const TVect startrotation{7, 7, 7};
    using R = TViewRequest;
    struct Case {
        const char* name;
        R request;
        bool awaiting;       // the view waits for a molecule before the request
        bool fits;           // the molecule is fitted
        TVect rotation;      // the expected turning point when nothing is fitted
        TVect position;      // the expected camera when nothing is fitted
    };
    const Case cases[] = {
        {"keep", {R::vrKeep, false, {}, R::fitNone}, true, false, startrotation, {5, 0, 0}},
        {"step back", {R::vrStepBack, false, {}, R::fitNone}, false, false, startrotation, {5, 0, -10}},
        {"reset to the camera", {R::vrReset, false, {}, R::fitNone}, false, false, {5, 0, 0}, {5, 0, -10}},
        {"reset to a centre", {R::vrReset, true, {1, 2, 3}, R::fitNone}, false, false, {1, 2, 3}, {1, 2, -7}},
        {"pending fit, view not waiting", {R::vrKeep, false, {}, R::fitIfPending}, false, false, startrotation, {5, 0, 0}},
        {"pending fit, view waiting", {R::vrKeep, false, {}, R::fitIfPending}, true, true, {}, {}},
        {"new molecule", {R::vrKeep, false, {}, R::fitNew}, false, true, {}, {}},
    };
    for (const Case& c : cases) {
        CurPicture().Kamera = start;
        CurPicture().RotationPoint = startrotation;
        CurPicture().KameraAwaitsMolecule = c.awaiting;
        ApplyViewRequest(CurPicture(), CurrentMolecule(), c.request);
        const TVect rotation = c.fits ? fittedrotation : c.rotation;
        const TVect position = c.fits ? fitted.pos : c.position;
        EXPECT_NEAR(CoordsDist(CurPicture().RotationPoint, rotation), 0, 1e-9) << c.name;
        EXPECT_NEAR(CoordsDist(CurPicture().Kamera.pos, position), 0, 1e-9) << c.name;
        const TRotMatrix& m = CurPicture().Kamera.rotmatrix;
        const TRotMatrix& want = c.fits ? fitted.rotmatrix : start.rotmatrix;
        EXPECT_NEAR(m.ax, want.ax, 1e-12) << c.name;
        EXPECT_NEAR(m.cz, want.cz, 1e-12) << c.name;
        EXPECT_EQ(CurPicture().KameraAwaitsMolecule, c.awaiting && !c.fits) << c.name;
    }
}

// A fitted view that also steps back ends 10 further from the molecule than the fit alone.
TEST(ViewRequest, AFitThenAStepBack) {
    ViewPictureSize size;
    LoadShown(moltest::kEthanol);
    UpdateShownKoordinates(CurPicture(), CurrentMolecule());
    const TVect fitted = RotPointToKamera(CurPicture());
    ApplyViewRequest(CurPicture(), CurrentMolecule(), {TViewRequest::vrStepBack, false, {}, TViewRequest::fitNew});
    const TVect after = RotPointToKamera(CurPicture());
    EXPECT_NEAR(after.x, fitted.x, 1e-9);
    EXPECT_NEAR(after.y, fitted.y, 1e-9);
    EXPECT_NEAR(after.z, fitted.z + 10, 1e-9);
}

TEST(ViewFit, AtomsBehindTheCameraAreIgnored) {
    ViewPictureSize size;
    InitCurrentMolecule();
    EXPECT_FALSE(HasAtomsOutOfImage(CurPicture(), CurrentMolecule()));
    InitKamera(CurPicture());
    CurrentMolecule().AddAtom(MinVect(TVect{0, 0, 0}), 6);
    CurPicture().Kamera.pos = TVect{};
    CurPicture().Kamera.rotmatrix = BlankMatrix();
    CurrentMolecule().atoms[0]->pos = TVect{100, 0, -5}; // behind
    EXPECT_FALSE(HasAtomsOutOfImage(CurPicture(), CurrentMolecule()));
    CurrentMolecule().atoms[0]->pos = TVect{100, 0, 5}; // in front, far to the side
    EXPECT_TRUE(HasAtomsOutOfImage(CurPicture(), CurrentMolecule()));
}

TEST(ViewFit, ShownParameterListsStopAtTheirCapacity) {
    LoadShown(kWater);
    std::vector<TValuedVari> many(tshownvaries::MaxShownVaries + 50);
    for (auto& v : many) static_cast<TVariInfo&>(v.vari) = RangeVari(0, 1);
    EXPECT_EQ(CurrentMolecule().InstantVaries.AddVaries(many, int(many.size())), tshownvaries::MaxShownVaries);
    EXPECT_EQ(CurrentMolecule().InstantVaries.Count(), tshownvaries::MaxShownVaries);
    EXPECT_FALSE(CurrentMolecule().InstantVaries.AddVari(RangeVari(1, 2)));
    CurrentMolecule().InstantVaries.Clear();
    EXPECT_TRUE(CurrentMolecule().ShownVaries.AddVari(RangeVari(1, 0)));
    EXPECT_FALSE(CurrentMolecule().ShownVaries.AddVari(RangeVari(0, 1)));
    CurrentMolecule().ShownVaries.AddRemoveVari(RangeVari(0, 1));
    EXPECT_EQ(CurrentMolecule().ShownVaries.Count(), 0);
}

// An insertion at a pixel puts free atoms where the pixel points, records the named step and
// asks to refit a view that held every atom; without a picture free atoms go to the origin and
// the scene is still asked to show them.
TEST(ViewFit, InsertionAtAPixelPlacesRecordsAndRefits) {
    ViewPictureSize size;
    LoadShown(kWater);
    ASSERT_FALSE(HasAtomsOutOfImage(CurPicture(), CurrentMolecule()));
    const TVect there = PosForAtomAddition(CurPicture(), CurrentMolecule(), 700, 100);
    CurrentMolecule().InsertAt("Add atom", InsertionPlace(CurPicture(), CurrentMolecule(), 700, 100), [](const TVect& freepos) {
        CurrentMolecule().AddAtom(freepos, 6);
        CurrentMolecule().AddAtom(SumVects(freepos, TVect{60, 0, 0}), 6); // far outside the picture
    });
    ShowPendingView();
    ASSERT_EQ(CurrentMolecule().AtomsCount, 5);
    EXPECT_NEAR(CoordsRange(CurrentMolecule().atoms[3]->pos, there), 0, 1e-12);
    EXPECT_FALSE(HasAtomsOutOfImage(CurPicture(), CurrentMolecule())) << "the view is refitted";
    const TCoordLog& log = CurrentMolecule().CurMolState.MolLog;
    EXPECT_EQ(log.ModificationName(log.FCurCoord), "Add atom");

    CurrentMolecule().Changes = {};
    CurrentMolecule().InsertAt("Add fragment", TInsertionPlace{700, 100}, [](const TVect& freepos) { CurrentMolecule().AddAtom(freepos, 8); });
    ASSERT_EQ(CurrentMolecule().AtomsCount, 6);
    EXPECT_NEAR(CurrentMolecule().atoms[5]->pos.VectRad(), 0, 1e-12);
    EXPECT_EQ(log.ModificationName(log.FCurCoord), "Add fragment");
}

// "Best view" turns a long chain seen end-on (close, as the fit of that view put the camera) to
// its side: the camera backs off as far as the side view needs. A view from farther away than
// the fit needs keeps its depth.
TEST(ViewFit, BestViewKeepsTheDepthOnlyWhereTheTurnedStructureFits) {
    ViewPictureSize size;
    TPicture& pic = CurPicture();
    const TMolecule& mol = CurrentMolecule();
    // The model axis the fresh camera looks along.
    InitKamera(pic);
    const TVect axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    auto inview = [&pic](const TVect& a) { return SubstrVects(MoveRotate(pic, a), MoveRotate(pic, TVect{})); };
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(inview(axes[i]).z) > std::fabs(inview(axes[k]).z)) k = i;
    const TVect along = axes[k], zig = axes[(k + 1) % 3];
    TMolData chain;
    for (int i = 0; i < 8; ++i) chain.AddAtom(atC, SumVects(MultVect(along, 1.25 * i), MultVect(zig, 0.4 * (i % 2))));
    LoadShown(chain, true);
    // The camera looks along the chain, fitted to that view.
    InitKamera(pic);
    ASSERT_NEAR(std::fabs(inview(along).z), 1, 1e-9);
    FitViewToMolecule(pic, mol);
    const double fitted = MoveRotate(pic, mol.MidOfAll()).z;
    for (const double back : {0.0, 60.0}) {
        SCOPED_TRACE(back);
        const TPosition start = pic.Kamera;
        MoveKamera(pic, 0, 0, -back);
        const double depth = MoveRotate(pic, mol.MidOfAll()).z;
        TPosition best;
        BestViewTarget(pic, mol, best);
        pic.Kamera = best;
        // Side-on now: the chain lies across the picture.
        EXPECT_LT(std::fabs(inview(along).z), 1e-6);
        EXPECT_FALSE(HasAtomsOutOfImage(pic, mol));
        for (int i = 0; i < mol.AtomsCount; ++i) {
            const TVPos v = CountVPos(pic, mol.atoms[i]->pos);
            const double r = StyleInForce(pic, *mol.atoms[i]).Radius * pic.kamzx / v.z;
            EXPECT_TRUE(v.vx - r >= 0 && v.vx + r < 800 && v.vy - r >= 0 && v.vy + r < 600) << "atom " << i;
        }
        const double now = MoveRotate(pic, mol.MidOfAll()).z;
        if (back > 0)
            EXPECT_NEAR(now, depth, 1e-9);
        else
            EXPECT_GT(now, fitted + 1);
        pic.Kamera = start;
    }
}

// A fit of the whole structure takes in the shown cell's edges with the atoms (a fit to the
// selection does not), and keeps the atoms clear of the controls over the picture's right edge.
TEST(ViewFit, AFitTakesInTheShownCellAndLeavesTheCoveredEdgeFree) {
    ViewPictureSize size;
    TPicture& pic = CurPicture();
    TMolecule& mol = CurrentMolecule();
    TMolData chain;
    for (int i = 0; i < 8; ++i) chain.AddAtom(atC, TVect{1.25 * i, 0.4 * (i % 2), 0});
    LoadShown(chain, true);
    TShownVectors& shown = CurScene().ShownVectors;
    shown.Clear();
    const TVect mid = mol.MidOfAll();
    shown.AddVector(pic, mid, TVect{14, 11, 6}, vtCrystCell);
    shown.AddVector(pic, mid, TVect{0, 1, 0}, vtDispl); // not part of the frame
    const std::vector<TVect> frame = ShownFramePoints(CurScene(), mol);
    ASSERT_EQ(frame.size(), 2u);
    ASSERT_TRUE(HasPointsOutOfImage(pic, frame));
    ApplyViewRequest(pic, mol, {.fit = TViewRequest::fitIfOutside}, std::nullopt, frame);
    EXPECT_FALSE(HasPointsOutOfImage(pic, frame));
    EXPECT_FALSE(HasAtomsOutOfImage(pic, mol));
    mol.selected.AddSelected(0, false);
    FitViewToMolecule(pic, mol, frame);
    EXPECT_TRUE(HasPointsOutOfImage(pic, frame)) << "the selection alone is fitted";
    mol.selected.DeselectAll();
    shown.Clear();

    // The right edge of the atoms' discs after a fresh fit.
    auto rightedge = [&] {
        UpdateShownKoordinates(pic, mol);
        double right = 0;
        for (int i = 0; i < mol.AtomsCount; ++i) {
            const TVPos v = CountVPos(pic, mol.atoms[i]->pos);
            right = std::max(right, v.vx + StyleInForce(pic, *mol.atoms[i]).Radius * pic.kamzx / v.z);
        }
        return right;
    };
    ASSERT_GT(rightedge(), 620);
    pic.CoveredRight = 180;
    EXPECT_LE(rightedge(), 620);
    pic.CoveredRight = 0;
}
