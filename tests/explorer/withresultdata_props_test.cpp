// What geometry nodes draw on the molecule (property captions, bond captions,
// vectors, the dipole) and the orientation rules, on real and hand-made results.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "installed_scene.h"
#include "test_data.h"
#include "explorer/results_tree.h"
#include "foundation/number_format.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/main_geometry.h"
#include "results/result_data.h"
#include "scene/shown_vectors.h"
#include "installed_picture.h"
#include "installed_molecule.h"

namespace {

void PreparePropsMolecule() {
    InitCurrentMolecule();
}

TTreeNode* FindNode(const TResultDataTree& tree, TNodeKind kind, int skip = 0) {
    for (TTreeNode* n : tree.Nodes())
        if (n->Data->Kind() == kind && skip-- == 0) return n;
    return nullptr;
}

// A single-point job of three atoms (O, H, H) with orientation-0 data.
TJobData* AddWaterJob(TResultData& data) {
    TJobData* job = data.NewJob();
    job->ftype = jtsingle;
    job->fname = "Water";
    for (int z : {8, 1, 1}) job->fatoms.Add(z);
    TMainGeometry& g = *job->fMainGeometry;
    g.Add(TVect{0, 0, 0});
    g.Add(TVect{0.96, 0, 0});
    g.Add(TVect{-0.24, 0.93, 0});
    g.existing = true;
    g.Name = "Water geometry";
    job->UnderAssignCoords();
    return job;
}

std::vector<std::string> Captions() {
    std::vector<std::string> r;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) r.push_back(CurrentMolecule().atoms[static_cast<size_t>(i)]->caption.ftext);
    return r;
}

void Tick(TCheckState& c, bool on) { c.Checked = on; }

} // namespace

TEST(PropertyDisplay, MullikenChargesOfARealOptimisationAndTheirRestoring) {
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    PreparePropsMolecule();
    TResultData data;
    const std::string path = qvtest::TestDataFile("gaussian/obabel__methane-pointgroup.g09").string();
    data.ReadFromFile(path, WatchFileType(path));
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    tree.UpdateWithData(0);
    TTreeNode* opt = nullptr;
    for (TTreeNode* n : tree.Nodes())
        if (n->Text == "Optimized geometry") opt = n;
    ASSERT_NE(opt, nullptr);
    tree.datatreeChange(opt);
    auto* node = static_cast<TMainNodeData*>(opt->Data);
    ASSERT_GT(node->FGeom->PropsCount(), 0);
    EXPECT_TRUE(tree.Charges.ShowPropsCheck.Enabled);
    ASSERT_EQ(tree.Charges.PropsCombo.Count(), node->FGeom->PropsCount());
    int mulliken = -1;
    for (int i = 0; i < tree.Charges.PropsCombo.Count(); ++i)
        if (tree.Charges.PropsCombo.Items[static_cast<size_t>(i)] == "Total atomic charges" && mulliken < 0)
            mulliken = i;
    std::string names;
    for (const auto& n : tree.Charges.PropsCombo.Items) names += n + "; ";
    ASSERT_GE(mulliken, 0) << "no Mulliken charges among the properties: " << names;
    // Captions the user had put on the atoms before.
    ASSERT_EQ(CurrentMolecule().AtomsCount, 5);
    const std::vector<std::string> before = {"C1", "", "H*", "", "x"};
    for (int i = 0; i < 5; ++i) CurrentMolecule().atoms[static_cast<size_t>(i)]->caption.ftext = before[static_cast<size_t>(i)];
    tree.Charges.PropsCombo.ItemIndex = mulliken;
    Tick(tree.Charges.ShowPropsCheck, true);
    tree.PropsComboClick();
    EXPECT_TRUE(tree.Charges.PropsCombo.Enabled);
    const TAtomPropRec& prop = node->FGeom->FProps[static_cast<size_t>(mulliken)];
    std::vector<std::string> want;
    for (int i = 0; i < 5; ++i) want.push_back(Format("%.3f", {prop.values[static_cast<size_t>(i)]}));
    EXPECT_EQ(Captions(), want);
    EXPECT_EQ(want[0], "-0.437"); // the file prints -0.437198 and 0.109299 for the final structure
    EXPECT_EQ(want[1], "0.109");
    EXPECT_TRUE(CurrentMolecule().atoms[0]->IgnoreSmallDigsForCaption);
    // Leaving for a mode node (which does not replace the molecule) restores the captions exactly.
    tree.datatreeChange(FindNode(tree, TNodeKind::Freq));
    EXPECT_EQ(Captions(), before);
    EXPECT_FALSE(CurrentMolecule().atoms[0]->IgnoreSmallDigsForCaption);
    EXPECT_TRUE(node->fOldCaptions.empty());
    // The tick stays with the window: the next geometry shows its own first property.
    EXPECT_TRUE(tree.Charges.ShowPropsCheck.Checked);
    TTreeNode* step = FindNode(tree, TNodeKind::Step);
    tree.datatreeChange(step);
    auto* stepnode = static_cast<TMainNodeData*>(step->Data);
    ASSERT_GT(stepnode->FGeom->PropsCount(), 0);
    EXPECT_EQ(tree.Charges.PropsCombo.ItemIndex, 0);
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, Format("%." + std::to_string(stepnode->FGeom->FProps[0].digitscount) + "f",
                                              {stepnode->FGeom->FProps[0].values[0]}));
}

TEST(PropertyDisplay, SelectionMissingValuesAndWholeNumberProperties) {
    PreparePropsMolecule();
    TResultData data;
    TJobData* job = AddWaterJob(data);
    TStepGeometry& g = *job->fMainGeometry;
    TDoubleArray charges;
    for (double v : {-0.8123, 0.4061, NoAtomPropValue}) charges.Add(v);
    ASSERT_TRUE(g.AddPropFromArray("Charges", charges));
    TIntArray layers;
    for (int v : {1, 2, 3}) layers.Add(v);
    ASSERT_TRUE(g.AddPropFromIntArray("Layers", layers, true));
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    tree.UpdateWithData(0);
    tree.datatreeChange(tree.fJobsNodes[0]->Children[0]);
    auto* node = static_cast<TMainNodeData*>(tree.selectednode);
    ASSERT_EQ(node->Kind(), TNodeKind::Main);
    ASSERT_EQ(g.FProps[0].digitscount, 3);
    node->ShowProps(0);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"-0.812", "0.406", ""}));
    node->HideProps();
    CurrentMolecule().AddSelected(1, true, false);
    node->ShowProps(0);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"", "0.406", ""}));
    node->HideProps();
    EXPECT_EQ(CurrentMolecule().selected.selnum, 0);
    node->ShowProps(1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"L", "M", "H"}));
    node->HideProps();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", ""}));
}

TEST(PropertyDisplay, BondCaptionsJoinDuplicatesAndMarkNonPositiveValues) {
    struct Case {
        TJobFileType type;
        int prop;
        std::vector<double> values;
        std::string want;
    };
    const std::vector<Case> cases = {
        {jftGauss, 0, {-0.123, 0.5}, "0.12*|0.50"},
        {jftGamess, 0, {-0.123, 0.5}, "-0.12|0.50"},
        {jftGauss, 1, {0.95, 0.97}, "0.950|0.970"},
    };
    for (const Case& c : cases) {
        PreparePropsMolecule();
        TResultData data;
        data.fType = c.type;
        TJobData* job = AddWaterJob(data);
        TStepGeometry& g = *job->fMainGeometry;
        // The O-H bond is listed twice by the file, the other once.
        g.SetBondsCount(3);
        g.FBonds[0] = {0, 1, 1, false};
        g.FBonds[1] = {0, 1, 1, false};
        g.FBonds[2] = {0, 2, 1, false};
        g.FBriefBonds = {0, 2};
        g.FHasDuplicatedBonds = true;
        g.SetBondPropsCount(2, {"Orders", "Lengths"});
        g.FBondProps[static_cast<size_t>(c.prop)].values = {c.values[0], c.values[1], 1.0};
        TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
        tree.UpdateWithData(0);
        tree.datatreeChange(tree.fJobsNodes[0]->Children[0]);
        auto* node = static_cast<TMainNodeData*>(tree.selectednode);
        const std::vector<std::string> texts = node->WatchBondTexts(c.prop);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], c.want) << c.prop;
    }
}

TEST(PropertyDisplay, VectorsRelativeOrWithValuesAndTheDipoleUnticksThem) {
    PreparePropsMolecule();
    TResultData data;
    TJobData* job = AddWaterJob(data);
    TStepGeometry& g = *job->fMainGeometry;
    g.FGradients.GradsCount = 1;
    g.FGradients.GradNames[0] = "Energy gradient";
    for (const TVect& v : {TVect{0.0123, 0, 0}, TVect{0, 0.002, 0}, TVect{0, 0, 0}}) g.FGradients.Grads[0].Add(v);
    g.FHasDipole = true;
    g.FDipole = TVect{0, 0, 2};
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    tree.UpdateWithData(0);
    tree.datatreeChange(tree.fJobsNodes[0]->Children[0]);
    TChargesPanelControls& c = tree.Charges;
    EXPECT_TRUE(c.ShowGradCheck.Enabled);
    EXPECT_EQ(c.ShowGradCheck.Caption, "Show forces");
    EXPECT_TRUE(c.ShowDipCheck.Enabled);
    // The tools menu: four items of the vector set.
    const TMenuItemState* atomic = tree.ToolsPopup.Find("AtomicPropsItem");
    ASSERT_EQ(atomic->Items.size(), 4u);
    EXPECT_EQ(atomic->Items[3].Caption, "Energy gradient (T)");
    EXPECT_EQ(atomic->Items[1].Tag, -1001);
    EXPECT_TRUE(c.ToolsButton.Enabled);
    // Without values: the longest arrow 1/0.7 long, bonds hidden, atoms small, zero vectors skipped.
    c.GradValuesCheck.Checked = false;
    c.ShowGradCheck.Checked = true;
    tree.ShowGradientClick();
    ASSERT_EQ(CurScene().ShownVectors.FVectorsCount, 2);
    EXPECT_NEAR(CurScene().ShownVectors.FVectors[0].vect.VectRad(), 1.4285714285714286, 1e-12);
    EXPECT_FALSE(CurrentMolecule().SceneParams.ShowBonds);
    EXPECT_TRUE(CurrentMolecule().SceneParams.SmallAtoms);
    // With values: unit arrows, captions in the exponent form, bonds again.
    c.GradValuesCheck.Checked = true;
    tree.ShowGradientClick();
    EXPECT_NEAR(CurScene().ShownVectors.FVectors[1].vect.VectRad(), 1.0, 1e-12);
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "1.23E-002");
    EXPECT_TRUE(CurrentMolecule().SceneParams.ShowBonds);
    // The dipole unticks the vectors, whose captions go back.
    c.ShowDipCheck.Checked = true;
    tree.ShowDipoleClick();
    EXPECT_FALSE(c.ShowGradCheck.Checked);
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "");
    ASSERT_EQ(CurScene().ShownVectors.FVectorsCount, 1);
    EXPECT_NEAR(CurScene().ShownVectors.FVectors[0].vect.z, 1.0, 1e-12);
    // Leaving the node takes the arrow away; the tick stays.
    tree.datatreeChange(tree.fJobsNodes[0]);
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 0);
    EXPECT_TRUE(c.ShowDipCheck.Checked);
}

TEST(PropertyDisplay, TransitionVectorItemsAndSpinSpinToolsButton) {
    PreparePropsMolecule();
    TResultData data;
    TJobData* job = AddWaterJob(data);
    TStepGeometry& g = *job->fMainGeometry;
    g.FSpectrum->AddSpectrum("Singlets");
    g.FSpectrum->SetBandsCount(45);
    g.FSpectrum->FSpectrums[0].HasVects = true;
    for (int i = 0; i < 45; ++i) g.FSpectrum->FSpectrums[0].Bands[static_cast<size_t>(i)].vect = TVect{i % 3 == 0 ? 0.0 : 1.0 * i, 0, 0};
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    tree.UpdateWithData(0);
    tree.datatreeChange(tree.fJobsNodes[0]->Children[0]);
    const TMenuItemState* tdm = tree.ToolsPopup.Find("ShowTransDipMomVectMenu");
    EXPECT_TRUE(tdm->Enabled);
    ASSERT_EQ(tdm->Items.size(), 3u); // the spectrum, normalisation, clear
    ASSERT_EQ(tdm->Items[0].Items.size(), 31u);
    EXPECT_EQ(tdm->Items[0].Items[0].Caption, "Transition 1 (zero)");
    EXPECT_EQ(tdm->Items[0].Items[29].Caption, "Transition 30");
    EXPECT_EQ(tdm->Items[0].Items[30].Caption, "Show all vectors");
    EXPECT_EQ(tdm->Items[0].Items[30].Tag, 99999);
    // All vectors, normalised: the longest is half the molecule's size; zero vectors are skipped.
    tree.MenuItemClick("ShowTransDM", 99999);
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 30);
    // A geometry with only spin-spin couplings still offers its tools.
    TResultData data2;
    TJobData* job2 = AddWaterJob(data2);
    job2->fMainGeometry->FSpinSpinCoupConstants = std::make_unique<std::vector<TConnectionData>>();
    TResultDataTree tree2(data2, CurrentMolecule(), CurPicture(), CurScene());
    tree2.UpdateWithData(0);
    tree2.datatreeChange(tree2.fJobsNodes[0]->Children[0]);
    EXPECT_TRUE(tree2.Charges.ToolsButton.Enabled);
    EXPECT_FALSE(tree2.ToolsPopup.Find("AtomicPropsItem")->Enabled);
}

TEST(Orientations, GaussianOptimisationUsesTheInputOrientationUntilTheDipoleAsksForTheStandardOne) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_gopt.out");
    PreparePropsMolecule();
    TResultData data;
    const std::string path = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_gopt.out").string();
    data.ReadFromFile(path, WatchFileType(path));
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    tree.UpdateWithData(0);
    EXPECT_EQ(tree.CurOrient(), 1);
    TTreeNode* step = FindNode(tree, TNodeKind::Step);
    tree.datatreeChange(step);
    auto* node = static_cast<TMainNodeData*>(step->Data);
    TChargesPanelControls& c = tree.Charges;
    if (node->Job()->FHasOrients) {
        EXPECT_TRUE(c.OrientsCombo.Enabled);
        EXPECT_GE(c.OrientsCombo.Count(), 1);
    }
    EXPECT_EQ(tree.CurOrient(), node->FGeom->HasOrient(1) ? 1 : c.OrientsCombo.CurObject());
    ASSERT_TRUE(c.ShowDipCheck.Enabled && node->FGeom->HasOrient(0) && node->FGeom->HasOrient(1))
        << "the step has a dipole in both orientations";
    c.ShowDipCheck.Checked = true;
    tree.ShowDipoleClick();
    EXPECT_EQ(tree.CurOrient(), 0);
    // The centrosymmetric molecule has a zero dipole: no arrow.
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, node->FGeom->FDipole.VectRad() < 1e-10 ? 0 : 1);
    // Choosing the input orientation again unticks the dipole.
    EXPECT_TRUE(tree.SetOrient(1));
    EXPECT_FALSE(c.ShowDipCheck.Checked);
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 0);
    EXPECT_FALSE(tree.SetOrient(3)); // not in the list: nothing changes
    EXPECT_EQ(tree.CurOrient(), 1);
}

TEST(Orientations, TrajectoryActionsCheckTheSelectionFirst) {
    PreparePropsMolecule();
    TResultData data;
    AddWaterJob(data);
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    tree.UpdateWithData(0);
    tree.datatreeChange(tree.fJobsNodes[0]->Children[0]);
    qv::HeadlessNotifier notes;
    qv::ScopedNotifier scope(notes);
    CurrentMolecule().AddSelected(0, true, false);
    CurrentMolecule().AddSelected(1, true, false);
    tree.MenuItemClick("AddPlanesBy3AtomsAction", 0);
    tree.MenuItemClick("Add2DummiesByVectAction", 0);
    tree.MenuItemClick("ProjectSelAtomsOnVectsAction", 0);
    ASSERT_EQ(notes.messages.size(), 3u);
    EXPECT_EQ(notes.messages[0].text, "At least 3 atoms must be selected.");
    EXPECT_EQ(notes.messages[1].text, "The scene must contain 1 or more vectors.");
    EXPECT_EQ(notes.messages[2].text, "The scene must contain 1 or more vectors.");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3); // nothing changed
}
