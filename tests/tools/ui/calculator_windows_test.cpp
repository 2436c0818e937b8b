// The calculator windows offscreen: each reproduces its worked examples from its controls,
// Enter calculates and Ctrl+C copies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/number_format.h"
#include "foundation/ui/table_grid.h"
#include "molecule/isotopes.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "tools/ui/long_line_form.h"
#include "tools/ui/mass_forms.h"
#include "tools/ui/occupancies_table_forms.h"
#include "tools/ui/reaction_energy_form.h"

namespace {
void Type(QLineEdit* e, const QString& text) { e->setText(text); }
} // namespace

TEST(ReactionWindow, WorkedExampleEnterCopyAndHomologues) {
    qv::GetHeadlessNotifier().quiet = true;
    TReactCalculatorForm& f = ReactCalculatorForm();
    f.Proceed();
    // Defaults: 0.
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(f.ResEdit->text(), "0");
    Type(f.Lines[0][0].NumEdit, "2");
    Type(f.Lines[0][0].EnergyEdit, "-76.0");
    Type(f.Lines[1][0].EnergyEdit, "-152,1");
    f.OutputEnUnitsCombo->setCurrentIndex(0);
    QTest::keyClick(&f, Qt::Key_Return);
    // Shown to the four decimals of kcal/mol.
    EXPECT_NEAR(f.ResEdit->text().toDouble(), -62.75095, 1e-4);
    EXPECT_LE(f.ResEdit->text().size() - f.ResEdit->text().indexOf('.') - 1, 4);
    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QString::fromStdString(qv::GetClipboard().GetText()), f.ResEdit->text());
    // Divide by 2 (with its "+" button) and multiply by -1.
    f.DivPlus->click();
    EXPECT_EQ(f.DivideByNumEdit->text(), "2");
    f.MultByMin1Check->setChecked(true);
    f.CalculateButton->click();
    EXPECT_EQ(f.ResEdit->text(), "31.3755");
    // A line's "-" never goes below 1; a side's "-" hides lines down to none.
    f.Lines[0][0].NumMinus->click();
    f.Lines[0][0].NumMinus->click();
    EXPECT_EQ(f.Lines[0][0].NumEdit->text(), "1");
    Type(f.Lines[0][0].NumEdit, "2");
    f.SidePlus[0]->click();
    EXPECT_EQ(f.LinesCount(0), 2);
    f.SideMinus[0]->click();
    EXPECT_FALSE(f.Lines[0][1].Row->isVisibleTo(&f));

    // The homologues table gets the same reaction; its factor edit is not read back.
    f.CalcManyButton->click();
    TMultMolsReactEnCalcForm& m = MultMolsReactEnCalcForm();
    ASSERT_TRUE(m.isVisible());
    EXPECT_EQ(m.OriginGrid1->Cells(0, 0), "R1 (2)");
    EXPECT_EQ(m.OriginGrid1->Cells(2, 0), "E");
    EXPECT_EQ(m.OriginGrid1->Cells(2, 1), "31.3755");
    m.OriginGrid1->SetCells(0, 2, "-1");
    m.OriginGrid1->SetCells(1, 2, "-2.5");
    m.EnRecUnitsEdit->setText("1");
    m.CalculateButton->click();
    EXPECT_EQ(m.OriginGrid1->Cells(2, 2), "156.8774"); // -0.5 * 627.5095 / 2 * -1 = 156.877375
    EXPECT_EQ(m.OriginGrid1->Cells(2, 3), "");
    m.CopyCalcButton->click();
    EXPECT_EQ(qv::GetClipboard().GetText(), m.OriginGrid1->Cells(2, 1) + "\r\n" + m.OriginGrid1->Cells(2, 2) + "\r\n");
    m.ShowFormula(false);
    EXPECT_EQ(ShowLongStringForm().Memo1->toPlainText(), "(B2-2*A2)*" + QString::fromStdString(FloatToStr(m.FEnRecUnits)));
    EXPECT_EQ(ShowLongStringForm().windowTitle(), "Formula for Excel");
    m.ShowFormula(true);
    EXPECT_EQ(ShowLongStringForm().windowTitle(), "Formula for Origin");
    EXPECT_TRUE(ShowLongStringForm().Memo1->toPlainText().startsWith("(col(B)-2*col(A))*"));
    // A bad count stops with the number error.
    Type(f.Lines[0][0].NumEdit, "two");
    qv::GetHeadlessNotifier().Clear();
    f.CalculateButton->click();
    ASSERT_EQ(qv::GetHeadlessNotifier().messages.size(), 1u);
    m.close();
    f.close();
    ShowLongStringForm().close();
}

TEST(OccupanciesWindow, WorkedExampleDegeneracyAndCelsius) {
    TOccsCalculatorForm& f = OccsCalculatorForm();
    f.show();
    f.EnergiesGrid->ClearCells();
    f.EnergiesGrid->SetCells(0, 1, "0");
    f.EnergiesGrid->SetCells(0, 2, "0.001");
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(f.TempLabel->text(), "T = 298.15 K (25 C)");
    // Shown to their quantity's decimals: the energy in hartree to 8, occupancies to 4.
    EXPECT_EQ(f.OccsGrid->Cells(0, 2), "0.001");
    EXPECT_EQ(f.OccsGrid->Cells(2, 1), "0.7425");
    EXPECT_EQ(f.OccsGrid->Cells(2, 2), "0.2575");
    EXPECT_EQ(f.OccsGrid->Cells(1, 2), "0.3468");
    EXPECT_EQ(f.OccsGrid->Cells(0, 3), "");
    // Degeneracies: "1.0" comes into the rows with energies.
    f.UseDegLevelsCheck->click();
    EXPECT_EQ(f.EnergiesGrid->ColCount(), 2);
    EXPECT_EQ(f.EnergiesGrid->Cells(1, 2), "1.0");
    EXPECT_EQ(f.EnergiesGrid->Cells(1, 3), "");
    f.EnergiesGrid->SetCells(1, 2, "2");
    f.TempEdit->setText("25");
    f.TempUnitsCombo->setCurrentIndex(1);
    f.CalculateButton->click();
    EXPECT_EQ(f.TempLabel->text(), "T = 298.15 K (25 C)");
    EXPECT_EQ(f.OccsGrid->Cells(1, 2), "0.6935");  // twice exp(-0.001 Eh / kT)
    // In kcal/mol the relative energy carries 4 decimals.
    f.OutputEnUnitsCombo->setCurrentIndex(0);
    f.CalculateButton->click();
    EXPECT_EQ(f.OccsGrid->Cells(0, 2), "0.6275");
    f.OutputEnUnitsCombo->setCurrentIndex(3);
    f.UseDegLevelsCheck->click();
    f.TempUnitsCombo->setCurrentIndex(0);
    f.TempEdit->setText("298.15");
    f.close();
}

TEST(TableFormatterWindow, PasteConvertAndCopy) {
    TTableFormatterForm& f = TableFormatterForm();
    f.show();
    qv::GetClipboard().SetText("1.5\t123.25\r\nabc\t1.23456\r\n");
    f.PasteButton->click();
    EXPECT_EQ(f.SourceGrid->ColCount(), 2);
    EXPECT_EQ(f.SourceGrid->RowCount(), 2);
    f.DecSeparatorCombo->setCurrentIndex(0);
    f.FixedSepPosCheck->setChecked(true);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(f.DestGrid->Cells(0, 0), "  1,50");
    EXPECT_EQ(f.DestGrid->Cells(1, 0), "123,25");
    EXPECT_EQ(f.DestGrid->Cells(0, 1), "*");
    EXPECT_EQ(f.DestGrid->Cells(1, 1), "  1,23");
    f.CopyButton->click();
    EXPECT_EQ(qv::GetClipboard().GetText(), "  1,50\t123,25\r\n*\t  1,23\r\n");
    // Transposing disables the digits and writes general numbers.
    f.ExchangeColsRowsCheck->click();
    EXPECT_FALSE(f.DigCountEdit->isEnabled());
    f.FixedSepPosCheck->setChecked(false);
    f.ConvertButton->click();
    EXPECT_EQ(f.DestGrid->Cells(1, 0), "*");
    EXPECT_EQ(f.DestGrid->Cells(1, 1), "1,23456");
    f.ExchangeColsRowsCheck->click();
    // The digit buttons never go below 0.
    f.DigCountEdit->setText("0");
    f.DigMinus->click();
    EXPECT_EQ(f.DigCountEdit->text(), "0");
    f.DigPlus->click();
    EXPECT_EQ(f.DigCountEdit->text(), "1");
    f.close();
}

TEST(MassWindows, CalculatorReportAndIsotopeClicks) {
    EnsureIsotopesDataLoaded();
    TMassCalculatorForm& f = MassCalculatorForm();
    TMolData m;
    for (int z : {6, 6, 1, 1, 1, 1, 1, 1}) m.AddAtom(z, TVect{});
    f.CalculateMass(m, 0);
    EXPECT_TRUE(f.Memo1->toPlainText().contains("C: C12 (98.930%), C13 (1.070%)"));
    EXPECT_FALSE(f.CheckListBox1->isEnabled());
    f.CalculateMass(m, 1);
    ASSERT_TRUE(f.CheckListBox1->isEnabled());
    ASSERT_GT(f.CheckListBox1->count(), 1);
    const auto found = f.CheckListBox1->findItems("13C (m=", Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    const int row = f.CheckListBox1->row(found[0]);
    ASSERT_TRUE(f.CheckListBox1->item(row - 1)->text().startsWith("12C"));
    found[0]->setCheckState(Qt::Unchecked);
    QApplication::processEvents();
    EXPECT_TRUE(f.Memo1->toPlainText().contains("13C  (m=13.0033548378)")) << f.Memo1->toPlainText().toStdString();
    EXPECT_EQ(f.CheckListBox1->item(row - 1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.CheckListBox1->item(row)->checkState(), Qt::Checked);
    EXPECT_EQ(f.CheckListBox1->item(0)->checkState(), Qt::Checked) << "hydrogen keeps its isotopes";
    f.CheckAllButton->click();
    EXPECT_TRUE(f.Memo1->toPlainText().contains("------"));
    f.Button3->click();
    EXPECT_TRUE(AtomicMassesFileEditForm().isVisible());
    EXPECT_EQ(AtomicMassesFileEditForm().ToAlterLabel->text(), "To alter these masses, edit this file in any text editor");
    AtomicMassesFileEditForm().close();
    f.close();
}

TEST(MassWindows, OptionsDialogClampsNonSingleBonds) {
    qv::GetHeadlessNotifier().quiet = true;
    qv::GetHeadlessNotifier().Clear();
    TMassSpecEnumOptionsForm& d = MassSpecEnumOptionsForm();
    d.Proceed();
    d.SingleEdit->setText("3");
    d.OtherEdit->setText("5");
    d.OkButton->click();
    ASSERT_EQ(qv::GetHeadlessNotifier().messages.size(), 1u);
    EXPECT_EQ(MassSpecFragsEnumeratorOptions.MaxNumbefOfOtherBondsToRem, 3);
    EXPECT_FALSE(d.isVisible());
    MassSpecFragsEnumeratorOptions = TMassSpecFragsEnumeratorOptions();
}
