// Pictures of molecules in each shipped scheme, written as PNG files for a reviewer to look at
// (into the folder named by QV_PICTURE_DIR, else a temporary folder) and checked by their pixels.
#include "../scene_test_helpers.h"
#include "scene_image.h"

#include "render/scene_bitmap.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A folder named by the variable is created if it is missing and keeps the pictures where the
// caller wants them.
std::filesystem::path PictureDir() {
    if (const char* d = std::getenv("QV_PICTURE_DIR")) {
        std::filesystem::create_directories(d);
        return d;
    }
    return qvtest::TempDir("scheme_pictures");
}

// The classes overlap: a black pixel counts as dark and as non-white, so the numbers do not add up
// to the size of the image.
struct ColourCounts {
    int nonwhite = 0, reddish = 0, dark = 0, bluish = 0;
};

ColourCounts Count(const QImage& img) {
    ColourCounts c;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if ((p & 0xFFFFFF) != 0xFFFFFF) ++c.nonwhite;
            if (r > 150 && g < 90 && b < 90) ++c.reddish;
            if (r < 60 && g < 60 && b < 60) ++c.dark;
            if (b > 150 && r < 120) ++c.bluish;
        }
    return c;
}

// Applies the scheme before rendering, since the frame is drawn with the current one. The returned
// image is the frame itself, not the file read back. The scheme check is an EXPECT because gtest's
// ASSERT cannot be used in a function that returns a value.
QImage Picture(const std::string& scheme, const std::string& file) {
    EXPECT_TRUE(scenetest::ApplySchemeByName(scheme)) << scheme;
    scenetest::RenderCurrent(640, 480);
    QImage img = SceneImage();
    img.save(QString::fromStdString((PictureDir() / file).string()));
    return img;
}

} // namespace

TEST(SchemePictures, DivinylbenzeneInEveryShippedScheme) {
    scenetest::UseShippedSchemes("scheme_pictures_user");
    // The four names below and the structural formula of the next test.
    ASSERT_GE(SchemesData.SchemesCount, 5);
    scenetest::LoadCurrent(scenetest::kDivinylbenzene);
    ASSERT_EQ(CurrentMolecule().AtomsCount, 20);
    for (const char* name : {"Ball and stick", "Sticks", "Space filling", "Wire"}) {
        std::string file = name;
        // Keeps spaces out of the file name: "Ball and stick" is saved as
        // divinylbenzene_Ball_and_stick.png.
        for (char& ch : file)
            if (ch == ' ') ch = '_';
        const QImage img = Picture(name, "divinylbenzene_" + file + ".png");
        const ColourCounts c = Count(img);
        EXPECT_GT(c.nonwhite, 4000) << name;
        // The pixel near the corner has to lie outside the molecule for this to show the
        // background.
        EXPECT_EQ(qRed(img.pixel(2, 2)), 255) << name << ": white background";
    }
}

TEST(SchemePictures, StructuralFormulaHasLabelsLinesAndRingCircle) {
    scenetest::UseShippedSchemes("scheme_pictures_user2d");
    scenetest::LoadCurrent(scenetest::kDivinylbenzene);
    const QImage img = Picture("Structural formula", "divinylbenzene_structural_formula.png");
    EXPECT_TRUE(CurScene().CurrentMoleculeHasAromaticCycles);
    const ColourCounts c = Count(img);
    EXPECT_GT(c.dark, 500) << "black lines and labels";
}

TEST(SchemePictures, ShownDistanceAngleAndDihedral) {
    scenetest::UseShippedSchemes("scheme_pictures_params");
    scenetest::LoadCurrent(scenetest::kDivinylbenzene);
    // Parameters left on the shared molecule would add to the overlay count checked below.
    CurrentMolecule().ShownVaries.Clear();
    TVariInfo d, a, t;
    d.typ = vtRange;
    d.num1 = 0;
    d.num2 = 3;
    a.typ = vtAngle;
    // Atom 0 is the vertex: the angle runs 1-0-10, with bonds 1-0 and 0-10 as its arms. The
    // dihedral 1-0-10-11 extends it and turns about the bond 0-10.
    a.num1 = 1;
    a.num2 = 0;
    a.num3 = 10;
    t.typ = vtAngle2;
    t.num1 = 1;
    t.num2 = 0;
    t.num3 = 10;
    t.num4 = 11;
    for (const TVariInfo& v : {d, a, t}) CurrentMolecule().ShownVaries.AddVari(v);
    const QImage img = Picture("Ball and stick", "divinylbenzene_parameters.png");
    // Distance: line and label; angle: arc and label (both arms are bonds); dihedral: arc,
    // label and two arms (the central bond exists).
    EXPECT_EQ(CurPicture().numberofputingpointers, 2 + 2 + 4);
    EXPECT_GT(Count(img).dark, 200) << "value labels";
    // Leaves the shared molecule without shown parameters for later tests.
    CurrentMolecule().ShownVaries.Clear();
}
