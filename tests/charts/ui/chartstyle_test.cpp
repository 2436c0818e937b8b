// The chart style dialog offscreen: filling from a chart, enable rules, the
// "+" and "-" buttons, applying, the update procedure, Close, and Save with its
// file, which reloads equal and re-saves byte for byte; a cut file is refused.
#include "charts/ui/chart_style_form.h"
#include "foundation/ui/color_buttons.h"
#include "platform/notifier.h"
#include "platform/paths.h"

#include "modal_answers.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include "chart_ui_events.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::vector<char> StyleFileBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The spectrum window's chart in small: sticks, a curve and peaks with marks.
void SpectrumLikeChart(TChart& c) {
    TChartSeries& sticks = c.AddSeries(skBar, "Main verticals");
    sticks.CustomBarSize = 2;
    sticks.Color = clBlack;
    sticks.ValueFormat = "#,##0.000";
    sticks.AddXY(1000, 5);
    TChartSeries& peaks = c.AddSeries(skFastLine, "Labels for interp.");
    peaks.Marks.Visible = true;
    peaks.ValueFormat = "#,##0.000";
    peaks.AddXY(1000, 5);
    TChartSeries& curve = c.AddSeries(skLine, "Interp. values");
    curve.Pointer.Visible = false;
    curve.AddXY(900, 0);
    curve.AddXY(1100, 0);
    c.Title.Text = {"Spectrum"};
}

} // namespace

class ChartStyleDialog : public ::testing::Test {
protected:
    void SetUp() override {
        prev = qv::SetNotifier(&notes);
        notes.quiet = true;
        qv::Paths::SetUserDataDir(qvtest::TempDir("chartstyle-user"));
        SpectrumLikeChart(chart);
        answerer.Answers = {qvtest::PickFont(QFont("Liberation Serif", chosenfontsize))};
        form.resize(1000, 800);
    }
    void TearDown() override {
        form.close();
        qv::SetNotifier(prev);
        qv::Paths::SetUserDataDir({});
    }
    TChart chart;
    TChartStyleForm form;
    qv::HeadlessNotifier notes;
    qv::Notifier* prev = nullptr;
    int chosenfontsize = 14;
    qvtest::TModalAnswerer answerer; // the font dialog: chosenfontsize points
};

TEST_F(ChartStyleDialog, MarkDigitsSavedFileReloadsAndResavesTheSameBytes) {
    int updates = 0, repaints = 0;
    form.EditOneLineChart(chart, [&] { ++updates; }, 0, [&] { ++repaints; });
    EXPECT_EQ(form.MarksDigitsEdit->text(), "3");
    EXPECT_TRUE(form.MarksGroup->isEnabled());
    form.MarksDigitsEdit->setText("2");
    form.SaveButton->click();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(chart.Series(1).ValueFormat, "# ##0.00");
    EXPECT_TRUE(form.isVisible());  // "Save" keeps the dialog open
    const auto file = qv::Paths::UserFile("vibrspectrumstyle1.bin");
    const std::vector<char> bytes = StyleFileBytes(file);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<char>(bytes.begin(), bytes.begin() + 4), (std::vector<char>{0x30, 0x03, 0x00, 0x00}));
    TChartPrefs reread;
    ASSERT_TRUE(reread.LoadFromFile(file.string()));
    EXPECT_EQ(reread, form.FChartPrefs);
    reread.SaveToFile((file.parent_path() / "copy.bin").string());
    EXPECT_EQ(StyleFileBytes(file.parent_path() / "copy.bin"), bytes);
    // Changing anything but the digits applies without the update procedure.
    form.GraphTitleEdit->setText("Other");
    form.ApplyButton->click();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(chart.Title.Text, std::vector<std::string>{"Other"});
    // A cut copy of the file is refused and the chart keeps its look.
    const std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(cut.data(), static_cast<std::streamsize>(cut.size()));
    }
    TChartPrefs p = reread;
    EXPECT_FALSE(p.LoadFromFile(file.string()));
    EXPECT_EQ(p, reread);
    EXPECT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(chart.Title.Text, std::vector<std::string>{"Other"});
}

TEST_F(ChartStyleDialog, GroupsFollowTheSeriesAndEnableRules) {
    chart.Series(2).Clear();  // the curve is empty: no "Lines"
    form.EditOneLineChart(chart, {}, 0);
    EXPECT_FALSE(form.LinesGroup->isEnabled());
    EXPECT_FALSE(form.ShowLineCheck->isEnabled());
    EXPECT_TRUE(form.VertsGroup->isEnabled());
    // "Apply" still writes the line settings shown to every line series.
    form.LineWidthEdit->setText("3");
    form.ApplyButton->click();
    EXPECT_EQ(chart.Series(2).LinePen.Width, 3);
    // Y axis off: all its controls off, its switch on.
    form.YAxis.ShowCheck->click();
    EXPECT_FALSE(form.YAxis.ShowCheck->isChecked());
    EXPECT_TRUE(form.YAxis.ShowCheck->isEnabled());
    EXPECT_FALSE(form.YAxis.LabelsCheck->isEnabled());
    EXPECT_FALSE(form.YAxis.TitleEdit->isEnabled());
    form.YAxis.ShowCheck->click();
    if (form.YAxis.LabelsCheck->isChecked()) form.YAxis.LabelsCheck->click();
    EXPECT_TRUE(form.YAxis.LabelsCheck->isEnabled());
    EXPECT_FALSE(form.YAxis.LabelsFontButton->isEnabled());
    EXPECT_FALSE(form.YAxis.DigEdit->isEnabled());
    EXPECT_FALSE(form.YAxis.SepEdit->isEnabled());
    EXPECT_TRUE(form.YAxis.TitleEdit->isEnabled());
    // Grid pens follow their grids; the increment edit its check box.
    if (form.XAxis.MajorGridCheck->isChecked()) form.XAxis.MajorGridCheck->click();
    EXPECT_FALSE(form.XAxis.MajorGridPenButton->isEnabled());
    if (!form.XAxis.CustomIncCheck->isChecked()) form.XAxis.CustomIncCheck->click();
    EXPECT_TRUE(form.XAxis.IncEdit->isEnabled());
    // Stick border pen follows its "With border".
    if (form.VertBorderCheck->isChecked()) form.VertBorderCheck->click();
    EXPECT_FALSE(form.VertBorderPenButton->isEnabled());
}

TEST_F(ChartStyleDialog, PlusMinusKeepTheirFloors) {
    form.EditOneLineChart(chart, {}, 0);
    form.VertWidthEdit->setText("1");
    QToolButton* minus = form.SpinButton(form.VertWidthEdit, -1);
    ASSERT_NE(minus, nullptr);
    minus->click();
    EXPECT_EQ(form.VertWidthEdit->text(), "1");
    form.XAxis.MinorCountEdit->setText("0");
    form.SpinButton(form.XAxis.MinorCountEdit, -1)->click();
    EXPECT_EQ(form.XAxis.MinorCountEdit->text(), "0");
    form.SpinButton(form.XAxis.MinorCountEdit, 1)->click();
    EXPECT_EQ(form.XAxis.MinorCountEdit->text(), "1");
    form.XAxis.MinorCountEdit->setText("many");
    form.SpinButton(form.XAxis.MinorCountEdit, 1)->click();
    EXPECT_EQ(form.XAxis.MinorCountEdit->text(), "many");
    // Applying a text that is not an integer shows the error and leaves the chart.
    const int before = chart.BottomAxis().MinorTickCount;
    form.ApplyButton->click();
    EXPECT_EQ(chart.BottomAxis().MinorTickCount, before);
    EXPECT_FALSE(notes.messages.empty());
}

TEST_F(ChartStyleDialog, CloseAfterAFontLeavesTheChartAndEnterApplies) {
    form.EditOneLineChart(chart, {}, 0);
    const TFontData before = chart.Title.Font;
    form.SpeedButton7->click();  // title font: the chooser picks 14 points
    EXPECT_EQ(form.FChartPrefs.FChartNameFont.Size, 14);
    form.CloseButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(chart.Title.Font, before);
    form.EditOneLineChart(chart, {}, 0);
    EXPECT_EQ(form.FChartPrefs.FChartNameFont, before);
    // Enter in an edit applies it; Escape closes.
    form.GraphTitleEdit->setText("Typed");
    charttest::KeyClick(form.GraphTitleEdit, Qt::Key_Return);
    EXPECT_EQ(chart.Title.Text, std::vector<std::string>{"Typed"});
    charttest::KeyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}
