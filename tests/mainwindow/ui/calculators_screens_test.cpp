// Screenshots of the collision-diameter window with its box over divinylbenzene and of the mass
// spectrum analyser with an ion's isotope pattern, for docs/ (tools/calculators-screenshots runs
// them under Xvfb).
#include <gtest/gtest.h>

#include "main_form_fixture.h"
#include "test_data.h"
#include "charts/ui/spectrum_window.h"
#include "molecule/current_molecule.h"
#include "tools/ui/size_area_forms.h"
#include "tools/ui/mass_forms.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include "real_display.h"

namespace {

// Two windows side by side in one picture.
QImage SideBySide(const QPixmap& a, const QPixmap& b) {
    QImage img(a.width() + b.width() + 10, std::max(a.height(), b.height()), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPixmap(0, 0, a);
    p.drawPixmap(a.width() + 10, 0, b);
    return img;
}
} // namespace

TEST(CalculatorsScreens, CollisionDiameterBoxAndMassSpectrum) {
    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(!dir.isEmpty());
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_gopt.out");
    auto form = mwtest::ShowFreshMainForm(QSize(900, 680));
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_gopt.out").string()));
    mwtest::Settle();
    TCollDiamForm& c = CollDiamForm(*form, form->Core.Doc.Molecule, form->Core.Picture, form->Core.Scene);
    c.ComputeAndShowDiam();
    mwtest::Settle();
    SideBySide(form->grab(), c.grab()).save(QString::fromUtf8(dir) + "/calculators-colldiam.png");
    c.close();

    TMassSpecAnalyzerForm& m = MassSpecAnalyzerForm();
    TMolData benz;
    for (int i = 0; i < 6; ++i) benz.AddAtom(6, TVect{double(i), 0, 0});
    for (int i = 0; i < 6; ++i) benz.AddAtom(1, TVect{double(i), 1, 0});
    m.ShowByMolData(benz);
    m.CalculateButton->click();
    m.FragmentsList->setCurrentRow(0);
    m.PeakNormTypeCombo->setCurrentIndex(1);
    m.ShowFragmentMassSpecButton->click();
    SpectrumForm().resize(700, 480);
    mwtest::Settle();
    SideBySide(m.grab(), SpectrumForm().grab()).save(QString::fromUtf8(dir) + "/calculators-massspec.png");
    SpectrumForm().close();
    m.close();
}
