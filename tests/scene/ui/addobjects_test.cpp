/*
 * Drives the window that turns typed lines into vectors, planes and labels, and reads the result
 * from the scene's ShownVectors after the button clicks. Memo holds the text, Apply and OK parse
 * it into objects, and "update from shown" writes the objects back as text. The scene is shared by
 * the tests, so both clear its two lists before opening the window.
 */
#include "molecule/current_molecule.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/shown_vectors.h"
#include "scene/ui/custom_vectors_form.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace addobjects_test {

TEST(AddObjectsWindow, ExampleAppliesAndClearAllRemovesEverything) {
    CurScene().ShownVectors.Clear();
    CurScene().ConstantShownVectors.Clear();
    QWidget owner;
    TAddObjectsForm& f = AddObjectsForm(owner, CurPicture(), CurScene(), CurrentMolecule());
    f.Proceed();
    f.ExampleButton->click();
    // One object per line: 5 vectors, 1 plane and 1 label make the 7 lines.
    EXPECT_EQ(f.Memo->toPlainText().split('\n').size(), 7);
    f.ApplyButton->click();
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 5);
    EXPECT_EQ(CurScene().ShownVectors.FPlanesCount, 1);
    EXPECT_EQ(CurScene().ShownVectors.FLabelsCount, 1);
    TVect s, e;
    CurScene().ShownVectors.GetVectorCoords(CurPicture(), 0, s, e);
    EXPECT_NEAR(s.x, 0.375694278124729, 1e-9);
    // The first four arrows close a quadrilateral: each starts where the one before ended.
    TVect s1, e1;
    CurScene().ShownVectors.GetVectorCoords(CurPicture(), 1, s1, e1);
    EXPECT_NEAR(s1.x, -2.37915765477098, 1e-9);
    EXPECT_NEAR(s1.y, -1.46708306959339, 1e-9);

    // Update from shown gives text that applies to the same objects.
    f.UpdateFromShownButton->click();
    // An empty line at the end must neither add an object nor stop the apply.
    f.Memo->appendPlainText("");
    f.ApplyButton->click();
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 5);
    EXPECT_EQ(CurScene().ShownVectors.FPlanesCount, 1);

    f.ClearAllButton->click();
    EXPECT_TRUE(CurScene().ShownVectors.Empty());
    EXPECT_TRUE(f.isVisible());
    f.CloseButton->click();
    EXPECT_FALSE(f.isVisible());
}

TEST(AddObjectsWindow, BadLineIsReportedAndConstantsStay) {
    CurScene().ShownVectors.Clear();
    CurScene().ConstantShownVectors.Clear();
    CurScene().ConstantShownVectors.UpdateFromText(CurPicture(), {"Label 0 0 0 0.2 \"kept\""});
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.quiet = true;
    n.Clear();
    QWidget owner;
    TAddObjectsForm& f = AddObjectsForm(owner, CurPicture(), CurScene(), CurrentMolecule());
    f.Proceed();
    // The second line breaks off at "x". The first is still applied, one message is given, and the
    // window stays open for a correction.
    f.Memo->setPlainText("Label 1 1 1 0.2 \"a\"\nLabel 1 x");
    f.OkButton->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(n.messages.size(), 1u);
    EXPECT_EQ(CurScene().ShownVectors.FLabelsCount, 1);
    EXPECT_EQ(CurScene().ConstantShownVectors.FLabelsCount, 1);
    f.close();
}

} // namespace addobjects_test
