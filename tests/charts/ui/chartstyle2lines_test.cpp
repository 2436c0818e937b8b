// The two-line chart style dialog offscreen: axis columns and their enable rules, the
// font and pen buttons editing the style at once, the line controls, "Save" applying
// before it writes, a bad number, and a chart without two lines left alone.
#include "charts/ui/two_line_chart_style_form.h"
#include "foundation/ui/color_buttons.h"
#include "platform/notifier.h"
#include "platform/paths.h"

#include "modal_answers.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>

namespace {

// The peak-area window's chart in small: two curves and a point series between them.
void TwoLinesChart(TChart& c) {
    TChartSeries& bg = c.AddSeries(skLine, "Background");
    bg.AddXY(0, 0);
    bg.AddXY(1, 0);
    c.AddSeries(skPoint, "Anchors").AddXY(0.5, 0);
    TChartSeries& data = c.AddSeries(skLine, "Data");
    data.AddXY(0, 1);
    data.AddXY(1, 2);
    c.Title.Text = {"Source and background functions"};
}

} // namespace

class ChartStyle2linesDialog : public ::testing::Test {
protected:
    void SetUp() override {
        prev = qv::SetNotifier(&notes);
        notes.quiet = true;
        qv::Paths::SetUserDataDir(qvtest::TempDir("chartstyle2-user"));
        saved = CustomGraphPrefs();
        TwoLinesChart(chart);
        answerer.Answers = {qvtest::PickFont(QFont("Liberation Serif", 17)), qvtest::PickPen(4, 0x0000FF)};
    }
    void TearDown() override {
        form.close();
        CustomGraphPrefs() = saved;
        qv::SetNotifier(prev);
        qv::Paths::SetUserDataDir({});
    }
    TChart chart;
    TChartStyle2linesForm form;
    T2LinesChartPrefs saved;
    qv::HeadlessNotifier notes;
    qv::Notifier* prev = nullptr;
    qvtest::TModalAnswerer answerer; // the font and pen dialogs: 17 points; width 4, red
};

TEST_F(ChartStyle2linesDialog, AxisColumnsFontsPensAndLinesReachTheChartOnApply) {
    chart.LeftAxis().MinorTickCount = 5;
    chart.LeftAxis().LabelsVisible = true;
    chart.BottomAxis().TitleCaption = "X";
    form.Edit2LinesChart(chart, {});
    EXPECT_EQ(form.LeftAxis.MinorCountEdit->text(), "5");
    EXPECT_EQ(form.BottomAxis.TitleEdit->text(), "X");
    form.LeftAxis.MinorCountEdit->setText("2");
    form.BottomAxis.TitleEdit->setText("Energy");
    if (!form.BottomAxis.MajorGridCheck->isChecked()) form.BottomAxis.MajorGridCheck->click();
    ASSERT_TRUE(form.BottomAxis.MajorGridPenButton->isEnabled());
    form.BottomAxis.MajorGridPenButton->click(); // the pen chooser: width 4, red
    ASSERT_TRUE(form.LeftAxis.LabelsFontButton->isEnabled());
    form.LeftAxis.LabelsFontButton->click(); // the font chooser: 17 points
    form.SpeedButton7->click();
    if (!form.Line[1].ShowPointsCheck->isChecked()) form.Line[1].ShowPointsCheck->click();
    if (!form.Line[1].ShowPointsBorderCheck->isChecked()) form.Line[1].ShowPointsBorderCheck->click();
    form.Line[1].PointsBorderPenButton->click();
    form.Line[1].WidthEdit->setText("3");
    form.Line[1].StyleCombo->setCurrentIndex(2);
    // Fonts and pens go into the style at once; the chart sees them at the next apply.
    EXPECT_EQ(CustomGraphPrefs().FBottomAxis.FMajorGridPen.Width, 4);
    EXPECT_EQ(CustomGraphPrefs().FChartNameFont.Size, 17);
    EXPECT_NE(chart.BottomAxis().Grid.Data().Width, 4);
    form.ApplyButton->click();
    EXPECT_EQ(chart.LeftAxis().MinorTickCount, 2);
    EXPECT_EQ(chart.BottomAxis().TitleCaption, "Energy");
    EXPECT_TRUE(chart.BottomAxis().Grid.Visible);
    EXPECT_EQ(chart.BottomAxis().Grid.Data().Width, 4);
    EXPECT_EQ(chart.BottomAxis().Grid.Data().Color, 0x0000FF);
    EXPECT_EQ(chart.LeftAxis().LabelsFont.Size, 17);
    EXPECT_EQ(chart.Title.Font.Size, 17);
    // Line 2 is the second line series; the point series between them is passed over.
    const TChartSeries& data = chart.Series(2);
    EXPECT_EQ(data.LinePen.Width, 3);
    EXPECT_EQ(data.LinePen.Style, psDot);
    EXPECT_TRUE(data.Pointer.Pen.Visible);
    EXPECT_EQ(data.Pointer.Pen.Data().Width, 4);
    EXPECT_EQ(chart.Series(0).Pointer.Pen.Data().Width, CustomGraphPrefs().FLine1PointsBorderPen.Width);
}

TEST_F(ChartStyle2linesDialog, EnableRulesAndPlusMinus) {
    form.Edit2LinesChart(chart, {});
    TAxisStyleControls& y = form.LeftAxis;
    if (!y.ShowCheck->isChecked()) y.ShowCheck->click();
    if (!y.LabelsCheck->isChecked()) y.LabelsCheck->click();
    EXPECT_TRUE(y.DigEdit->isEnabled());
    // Y axis off: its whole column, the values group included, but not its switch.
    y.ShowCheck->click();
    for (QWidget* w : std::initializer_list<QWidget*>{y.TitleEdit, y.TitleFontButton, y.MinorCountEdit, y.LabelsCheck,
                                                      y.LabelsFontButton, y.DigEdit, y.SepEdit, y.MajorTicksPenButton})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(y.ShowCheck->isEnabled());
    EXPECT_TRUE(form.BottomAxis.TitleEdit->isEnabled() == form.BottomAxis.ShowCheck->isChecked());
    // Lines: the line group follows "Show line", the points group "Show points", the border pen both.
    for (TLine2StyleControls& c : form.Line) {
        if (c.ShowLineCheck->isChecked()) c.ShowLineCheck->click();
        EXPECT_FALSE(c.StyleCombo->isEnabled());
        EXPECT_FALSE(c.IncWidthButton->isEnabled());
        if (!c.ShowPointsCheck->isChecked()) c.ShowPointsCheck->click();
        if (c.ShowPointsBorderCheck->isChecked()) c.ShowPointsBorderCheck->click();
        EXPECT_TRUE(c.PointsSizeEdit->isEnabled());
        EXPECT_FALSE(c.PointsBorderPenButton->isEnabled());
        c.ShowPointsBorderCheck->click();
        EXPECT_TRUE(c.PointsBorderPenButton->isEnabled());
        c.ShowPointsCheck->click();
        EXPECT_FALSE(c.PointsBorderPenButton->isEnabled());
        EXPECT_FALSE(c.ShowPointsBorderCheck->isEnabled());
    }
    // "-" keeps a thickness of 1; "+" leaves a text that is no integer.
    TLine2StyleControls& l = form.Line[0];
    l.ShowLineCheck->click();
    l.ShowPointsCheck->click();
    ASSERT_TRUE(l.IncWidthButton->isEnabled() && l.IncPointsSizeButton->isEnabled());
    l.WidthEdit->setText("1");
    l.DecWidthButton->click();
    EXPECT_EQ(l.WidthEdit->text(), "1");
    l.IncWidthButton->click();
    EXPECT_EQ(l.WidthEdit->text(), "2");
    l.PointsSizeEdit->setText("abc");
    l.IncPointsSizeButton->click();
    EXPECT_EQ(l.PointsSizeEdit->text(), "abc");
}

TEST_F(ChartStyle2linesDialog, SaveAppliesFirstAndABadNumberLeavesTheChart) {
    form.Edit2LinesChart(chart, {});
    form.GraphTitleEdit->setText("Saved");
    form.SaveButton->click(); // no "Apply" before it
    EXPECT_EQ(chart.Title.Text, std::vector<std::string>{"Saved"});
    const auto file = qv::Paths::UserFile("customgraphstyle.dat");
    ASSERT_TRUE(std::filesystem::exists(file));
    T2LinesChartPrefs reread;
    ASSERT_TRUE(reread.LoadFromFile(file.string()));
    EXPECT_EQ(reread, CustomGraphPrefs());
    // The X column is read after the title: the title is kept in the style, the chart is left alone.
    form.GraphTitleEdit->setText("Later");
    form.BottomAxis.SepEdit->setText("wide");
    form.ApplyButton->click();
    EXPECT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(CustomGraphPrefs().FChartName, "Later");
    EXPECT_EQ(chart.Title.Text, std::vector<std::string>{"Saved"});
    form.OkButton->click();
    EXPECT_TRUE(form.isVisible()); // "Ok" with the bad number stays open
}

TEST_F(ChartStyle2linesDialog, AChartWithOneLineIsNeitherReadNorChanged) {
    TChart one;
    one.AddSeries(skLine, "Only").AddXY(0, 1);
    one.Title.Text = {"One"};
    CustomGraphPrefs().FChartName = "Kept";
    form.Edit2LinesChart(one, {});
    EXPECT_EQ(form.GraphTitleEdit->text(), "Kept");
    form.GraphTitleEdit->setText("Other");
    form.OkButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(one.Title.Text, std::vector<std::string>{"One"});
}
