// Real Gaussian outputs shown end to end: the file's kind is recognised, its jobs are read, the
// main geometry is applied to the current molecule and the scene is built and drawn under each
// shipped scheme. The pictures go to QV_PICTURE_DIR (else a temporary folder) for a reviewer.
#include "../../scene/scene_test_helpers.h"

#include "render/scene_bitmap.h"
#include "results/file_kind.h"
#include "readers/gaussian_reader.h"
#include "results/result_data.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/shown_vectors.h"
#include "render/camera_lighting.h"
#include "scene/molecule_view.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

std::filesystem::path PictureDir() {
    if (const char* d = std::getenv("QV_PICTURE_DIR")) {
        std::filesystem::create_directories(d);
        return d;
    }
    return qvtest::TempDir("gaussian_pictures");
}

QImage SavePicture(const std::string& file) {
    QImage img = QImage(reinterpret_cast<const uchar*>(CurPicture().SceneBitmap.pixels.data()), CurPicture().SceneBitmap.width, CurPicture().SceneBitmap.height,
                        CurPicture().SceneBitmap.width * 4, QImage::Format_RGB32)
                     .copy();
    img.save(QString::fromStdString((PictureDir() / file).string()));
    return img;
}

int CountPixels(const QImage& img, bool (*pred)(int, int, int)) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (pred(qRed(p), qGreen(p), qBlue(p))) ++n;
        }
    return n;
}

TJobData* ReadFirstJob(TResultData& data, const std::string& rel) {
    const std::string path = qvtest::TestDataFile(rel).string();
    const TJobFileType kind = WatchFileType(path);
    EXPECT_EQ(kind, jftGauss);
    data.ReadFromFile(path, kind);
    if (data.fjobscount < 1) return nullptr;
    return data.Job(0);
}

void Show(TJobData& job) {
    InitCurrentMolecule();
    moltest::UseShippedBondTable();
    ApplyViewRequest(CurPicture(), CurrentMolecule(), job.ApplyMainGeometry(CurrentMolecule(), 0));
}

} // namespace

TEST(GaussianPictures, DivinylbenzeneOptimisationInEachScheme) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_gopt.out");
    scenetest::UseShippedSchemes("gaussian_pictures_user");
    TResultData data;
    TJobData* job = ReadFirstJob(data, "gaussian/cclib__basicGaussian16--dvb_gopt.out");
    ASSERT_NE(job, nullptr);
    Show(*job);
    ASSERT_EQ(CurrentMolecule().AtomsCount, 20);
    EXPECT_GE(CurrentMolecule().BondsCount, 20);
    for (const char* scheme : {"Ball and stick", "Sticks", "Space filling", "Wire", "Structural formula"}) {
        ASSERT_TRUE(scenetest::ApplySchemeByName(scheme));
        scenetest::RenderCurrent(640, 480);
        std::string file = scheme;
        for (char& c : file)
            if (c == ' ') c = '_';
        const QImage img = SavePicture("dvb_gopt_" + file + ".png");
        EXPECT_GT(CountPixels(img, [](int r, int g, int b) { return r < 200 || g < 200 || b < 200; }), 3000) << scheme;
        if (DrawScheme(CurPicture()).Is2dStyle()) { EXPECT_TRUE(CurScene().CurrentMoleculeHasAromaticCycles); }
    }
}

TEST(GaussianPictures, FrequencyModeWithDisplacementsAndDipole) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    scenetest::UseShippedSchemes("gaussian_pictures_user_ir");
    TResultData data;
    TJobData* job = ReadFirstJob(data, "gaussian/cclib__basicGaussian16--dvb_ir.out");
    ASSERT_NE(job, nullptr);
    Show(*job);
    ASSERT_GT(job->FrequenciesCount(), 10);
    ASSERT_EQ(CurrentMolecule().AtomsCount, 20);
    // A mode in the middle of the list, scaled so that its largest displacement is 1 A (as the
    // results window shows modes).
    const TFreqGeometry* mode = job->Mode(job->FrequenciesCount() / 2);
    double maxlen = 1e-9;
    for (int i = 0; i < mode->Count(); ++i) maxlen = std::max(maxlen, mode->GetVect(i).VectRad());
    for (int i = 0; i < CurrentMolecule().AtomsCount && i < mode->Count(); ++i)
        CurScene().ShownVectors.AddVector(CurPicture(), CurrentMolecule().atoms[i]->pos, MultVect(mode->GetVect(i), 1 / maxlen), vtDispl);
    const TStepGeometry* main = job->GetMainGeometry();
    TVect dipole{0.6, 0.4, 0.2};
    if (main && main->FHasDipole && main->FDipole.VectRad() > 1e-3) dipole = main->FDipole;
    CurScene().ShownVectors.AddVector(CurPicture(), CurrentMolecule().MidOfAll(), NormalizedVect(dipole), vtDipole, "Dipole", 0.6, 0.08, 0.5);
    ASSERT_TRUE(scenetest::ApplySchemeByName("Ball and stick"));
    scenetest::RenderCurrent(640, 480);
    EXPECT_TRUE(CurPicture().fullzbuffering) << "vectors switch on full depth buffering";
    const QImage img = SavePicture("dvb_ir_mode_vectors.png");
    EXPECT_GT(CountPixels(img, [](int r, int, int b) { return b > 100 && r < 80; }), 300) << "blue vectors";
}
