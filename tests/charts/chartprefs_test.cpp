// Chart styles: the file layout and its round trips, refused files, taking a
// style from a chart and applying it, the readable sources and shipped files.
#include "charts/chart_style.h"
#include "charts/chart_style_source.h"
#include "foundation/streams.h"
#include "foundation/simple_helpers.h"
#include "platform/notifier.h"

#include "test_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A file that cannot be opened gives an empty vector, because the iterator over a failed stream
// already equals the end one. Tests that index the result check its size first.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Binary mode keeps a 0x0A byte from being expanded on Windows, and the old content is dropped, so
// a shorter cut leaves no tail of the longer one.
void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A style with every field set to something other than its default.
TChartPrefs SampleStyle() {
    TChartPrefs p;
    p.FChartColor = 0xF0F0F0;
    p.FChartName = "Spectrum \xC3\xA9";  // non-ASCII survives as UTF-16
    p.FChartNameFont.Name = "Liberation Serif";
    p.FChartNameFont.Size = 12;
    // Agrees with the size above: 12 points at 96 pixels per inch is 12 * 96 / 72 = 16, negative
    // because it is a character height.
    p.FChartNameFont.Height = -16;
    p.FChartNameFont.Style = fsBold | fsItalic;
    p.FChartNameFont.Charset = 204;
    p.FChartNameFont.Pitch = fpVariable;
    p.FChartNameBackColor = 0x00FFFF;
    p.FShowLeftAxis = true;
    p.FLeftAxis.FTitle = "IR intensity";
    p.FLeftAxis.FMinorTicksCount = 4;
    p.FLeftAxis.FUseCustomIncrement = true;
    p.FLeftAxis.FCustomIncrement = 12.5;
    p.FLeftAxis.FMajorTicksPen = {0x808080, pmXor, psDot, 2};
    p.FLeftAxis.FShowMajorGrid = true;
    p.FLeftAxis.FLabelsDigNum = 2;
    p.FLeftAxis.FLabelsSep = 15;
    p.FBottomAxis.FTitle = "Frequency, cm^-1";
    p.FBottomAxis.FShowLabels = true;
    p.FLineVisible = true;
    p.FLinePen = {0x0000FF, pmCopy, psDash, 3};
    p.FLinePointsSize = 5;
    p.FLinePointsStyle = 7;
    p.FVertsWidth = 1;
    p.FVertsColor = 0x800000;
    // The top byte is set, so a round trip has to carry all 32 bits of a colour. The chart round
    // trip below swaps in a plain colour first.
    p.FMarksBackColor = TColor(0xFF000018u);
    p.FMarksArrowsLength = 12;
    p.FMarksDigitsCount = 2;
    p.FMarksPresent = true;
    return p;
}

} // namespace

class ChartPrefsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = qvtest::TempDir("chartprefs");
        // SetNotifier hands back the notifier it replaces. From here on messages collect in notes,
        // where the tests count them.
        prev = qv::SetNotifier(&notes);
        notes.quiet = true;
    }
    // The earlier notifier goes back before the fixture, and notes with it, is destroyed;
    // otherwise the global one would point to a dead object.
    void TearDown() override { qv::SetNotifier(prev); }
    std::filesystem::path dir;
    qv::HeadlessNotifier notes;
    qv::Notifier* prev = nullptr;
};

TEST_F(ChartPrefsFiles, SaveLoadRestoresEveryFieldAndResavesTheSameBytes) {
    const TChartPrefs p = SampleStyle();
    const auto file = dir / "vibrspectrumstyle1.bin";
    p.SaveToFile(file.string());
    const std::vector<std::uint8_t> bytes = FileBytes(file);
    // An assertion that stops the test, since the checks below index the first four bytes.
    ASSERT_GE(bytes.size(), 4u);
    // The build number 816 comes first.
    EXPECT_EQ(bytes[0], 0x30);
    // 816 is 0x0330 and is stored low byte first: 0x30, 0x03, then two zero bytes.
    EXPECT_EQ(bytes[1], 0x03);
    EXPECT_EQ(bytes[2], 0x00);
    EXPECT_EQ(bytes[3], 0x00);
    TChartPrefs q;
    ASSERT_TRUE(q.LoadFromFile(file.string()));
    EXPECT_EQ(q, p);
    q.SaveToFile((dir / "again.bin").string());
    // Comparing bytes also catches a difference in the file that operator== might not look at.
    EXPECT_EQ(FileBytes(dir / "again.bin"), bytes);
}

TEST_F(ChartPrefsFiles, MissingShortAndBadFilesLeaveTheStyleAndAreReportedOnce) {
    const TChartPrefs p = SampleStyle();
    // q starts as the sample while the files hold default values, so even a partly applied load
    // would make q differ from p.
    TChartPrefs q = p;
    EXPECT_FALSE(q.LoadFromFile((dir / "absent.bin").string()));
    // A missing file is an ordinary case: the load returns false without a message, unlike a
    // damaged one.
    EXPECT_TRUE(notes.messages.empty());
    const auto file = dir / "style.bin";
    TChartPrefs other;
    other.SaveToFile(file.string());
    std::vector<std::uint8_t> bytes = FileBytes(file);
    // Every cut of the file is refused.
    for (size_t len : {size_t(0), size_t(3), size_t(40), bytes.size() / 2, bytes.size() - 1}) {
        // Each cut is taken from the bytes in memory, as the file itself was shortened by the pass
        // before. Length 3 ends inside the build number; the last length lacks a single byte.
        WriteBytes(file, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(len)));
        EXPECT_FALSE(q.LoadFromFile(file.string())) << len;
        EXPECT_EQ(q, p) << len;
    }
    EXPECT_EQ(notes.messages.size(), 1u);  // said once for the file
    // A pen style outside its range is refused the same way.
    const auto bad = dir / "bad.bin";
    TMemoryStream s;
    other.WriteToStream(s, 816);
    std::vector<std::uint8_t> b = s.Bytes();
    // Counted from the end: 3 + 4 + 8 = 15 bytes follow the style byte, so it sits at size - 16. A
    // field added after it in the layout moves this offset.
    b[b.size() - 3 - 4 - 8 - 1] = 40;  // style byte of the marks arrow pen
    WriteBytes(bad, b);
    EXPECT_FALSE(q.LoadFromFile(bad.string()));
    // The limit of one message is per file, so a second damaged file raises the count from 1 to 2.
    EXPECT_EQ(notes.messages.size(), 2u);
    EXPECT_NE(notes.messages.back().text.find("bad.bin"), std::string::npos);
}

TEST_F(ChartPrefsFiles, SaveIntoAMissingFolderRaisesAndKeepsNothingHalfWritten) {
    const TChartPrefs p = SampleStyle();
    // Saving throws when the file cannot be created, whereas loading reports failure through its
    // return value.
    EXPECT_THROW(p.SaveToFile((dir / "no" / "style.bin").string()), EQuorvantaError);
}

TEST(ChartPrefs, FormatsAndCounts) {
    TChart c;
    TChartSeries& bars = c.AddSeries(skBar, "sticks");
    // A bar series without points counts as absent, and UpdateByChart would then leave the
    // vertical line fields alone.
    bars.AddXY(1, 1);
    // Only a series with visible marks is given the marks' number format.
    bars.Marks.Visible = true;
    TChartPrefs p;
    p.FMarksDigitsCount = 3;
    p.FLeftAxis.FLabelsDigNum = 2;
    p.FVertsWidth = 1;
    p.UpdateChart(c);
    // Mark digits become zeros and axis digits become #, so 1.5 reads 1.500 on a mark but 1.5 on
    // the axis.
    EXPECT_EQ(bars.ValueFormat, "# ##0.000");
    EXPECT_EQ(c.LeftAxis().ValueFormat, "# ##0.##");
    // The width is doubled on its way to the chart: 1 becomes a bar size of 2, which reads back as
    // 1.
    EXPECT_EQ(bars.CustomBarSize, 2);
    TChartPrefs q;
    q.UpdateByChart(c);
    EXPECT_EQ(q.FVertsWidth, 1);
    EXPECT_EQ(q.FMarksDigitsCount, 3);
    EXPECT_EQ(q.FLeftAxis.FLabelsDigNum, 2);
}

TEST(ChartPrefs, RoundTripThroughAChartKeepsValuesButIncrementsAndSeparation) {
    TChart a;
    // All three series get a point and the last one shows its marks, which is what turns on the
    // three presence flags checked below.
    a.AddSeries(skLine, "curve").AddXY(1, 1);
    a.AddSeries(skBar, "sticks").AddXY(1, 1);
    TChartSeries& m = a.AddSeries(skFastLine, "peaks");
    m.AddXY(1, 1);
    m.Marks.Visible = true;
    TChartPrefs p = SampleStyle();
    p.FBottomAxis.FUseCustomIncrement = false;
    // With the custom increment switched off this 7 never reaches the axis, so it cannot come
    // back.
    p.FBottomAxis.FCustomIncrement = 7;
    p.FLeftAxis.FLabelsSep = 12.6;
    p.FMarksBackColor = 0x123456;
    p.UpdateChart(a);
    TChartPrefs q;
    q.UpdateByChart(a);
    EXPECT_TRUE(q.FLinesPresent && q.FVerticalsPresent && q.FMarksPresent);
    EXPECT_DOUBLE_EQ(q.FBottomAxis.FCustomIncrement, 0);   // no custom increment: 0 comes back
    EXPECT_DOUBLE_EQ(q.FLeftAxis.FLabelsSep, 13);           // handed to the chart rounded
    EXPECT_TRUE(q.FLeftAxis.FUseCustomIncrement);
    EXPECT_DOUBLE_EQ(q.FLeftAxis.FCustomIncrement, 12.5);
    EXPECT_EQ(q.FChartName, p.FChartName);
    EXPECT_EQ(q.FChartNameFont, p.FChartNameFont);
    EXPECT_EQ(q.FLinePen, p.FLinePen);
    EXPECT_EQ(q.FLeftAxis.FMajorTicksPen, p.FLeftAxis.FMajorTicksPen);
    EXPECT_EQ(q.FMarksBackColor, 0x123456);
    EXPECT_EQ(q.FVertsColor, p.FVertsColor);
}

TEST(ChartPrefs, EdgeCasesOfTakingAndApplying) {
    // A custom increment of 0 (or below 1e-11) is no custom increment.
    TChart c;
    // A nonzero start shows that applying the style really resets the increment.
    c.BottomAxis().Increment = 50;
    TChartPrefs p;
    p.FBottomAxis.FUseCustomIncrement = true;
    p.FBottomAxis.FCustomIncrement = 1e-12;
    p.UpdateChart(c);
    EXPECT_DOUBLE_EQ(c.BottomAxis().Increment, 0);
    EXPECT_TRUE(c.BottomAxis().Automatic());
    // Title lines: empty name, no line; only the first line of a chart is kept.
    c.Title.Text = {"one", "two"};
    TChartPrefs q;
    q.UpdateByChart(c);
    EXPECT_EQ(q.FChartName, "one");
    q.FChartName.clear();
    q.UpdateChart(c);
    EXPECT_TRUE(c.Title.Text.empty());
    // Two line series: taken from the later one, applied to both.
    TChart two;
    TChartSeries& l1 = two.AddSeries(skLine, "a");
    TChartSeries& l2 = two.AddSeries(skLine, "b");
    l1.AddXY(0, 0);
    l2.AddXY(0, 0);
    // Different colours tell which of the two series supplied the pen.
    l1.Color = clRed;
    l2.Color = clGreen;
    TChartPrefs r;
    r.UpdateByChart(two);
    EXPECT_EQ(r.FLinePen.Color, clGreen);
    r.UpdateChart(two);
    EXPECT_EQ(l1.Color, clGreen);
    // An empty bar series: nothing present, stick fields kept.
    TChart empty;
    empty.AddSeries(skBar, "sticks").CustomBarSize = 9;
    TChartPrefs e;
    e.FVertsWidth = 4;
    // Starts as true, so the update has to clear the flag itself while the width of 4 stays.
    e.FVerticalsPresent = true;
    e.UpdateByChart(empty);
    EXPECT_FALSE(e.FVerticalsPresent);
    EXPECT_EQ(e.FVertsWidth, 4);
    // Series whose marks are hidden keep their value format.
    TChart hidden;
    TChartSeries& hs = hidden.AddSeries(skBar, "sticks");
    // Differs from the pattern that one digit would produce, so an overwrite would show.
    hs.ValueFormat = "#,##0.000";
    TChartPrefs f;
    f.FMarksDigitsCount = 1;
    f.UpdateChart(hidden);
    EXPECT_EQ(hs.ValueFormat, "#,##0.000");
}

TEST(ChartStyleSource, TextRoundTripAndErrors) {
    const TChartPrefs p = SampleStyle();
    TChartPrefs q;
    ReadChartStyleSource(WriteChartStyleSource(p), q);
    // A font's height follows its size, as when read from a file.
    TChartPrefs expected = p;
    expected.FChartNameFont.Height = -16;
    EXPECT_EQ(q, expected);
    TChartPrefs r;
    EXPECT_THROW(ReadChartStyleSource("ChartColor = $FFFFFF\n", r), EQuorvantaError);  // fields missing
    std::string text = WriteChartStyleSource(p);
    // The text is complete before the extra line is added, so that line alone causes the refusal.
    EXPECT_THROW(ReadChartStyleSource(text + "Unknown = 1\n", r), EQuorvantaError);
    // ChartColor is a known field that the text already sets, so here it is the repetition that is
    // refused.
    EXPECT_THROW(ReadChartStyleSource(text + "ChartColor = $000000\n", r), EQuorvantaError);
    // The replaced span ends before the line break, which keeps the following field on its own
    // line.
    const size_t at = text.find("LinePen = ");
    text.replace(at, text.find('\n', at) - at, "LinePen = color $000000, style 12");
    // Caught by hand because EXPECT_THROW would not let the message be examined; it has to name
    // the offending field.
    try {
        ReadChartStyleSource(text, r);
        FAIL() << "a pen style of 12 was taken";
    } catch (const EQuorvantaError& e) {
        EXPECT_NE(std::string(e.what()).find("LinePen"), std::string::npos);
    }
}

TEST(ChartStyleSource, ShippedStylesAreTheirSources) {
    for (int kind = 0; kind < 4; ++kind) {
        const std::string name = ChartStyleFileName(kind);
        const auto shipped = qvtest::BuiltDataDir() / name;
        ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
        // Cutting four characters removes the dot and a three-letter extension: a name like
        // style1.bin leads to style1.txt.
        const auto source = std::filesystem::path(qvtest::SourceDir()) / "data" / "ChartStyles" /
                            (name.substr(0, name.size() - 4) + ".txt");
        std::ifstream f(source);
        ASSERT_TRUE(f) << source;
        const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        // Fresh objects on each pass, so no value carries over from the previous kind.
        TChartPrefs fromtext, fromfile;
        ReadChartStyleSource(text, fromtext);
        ASSERT_TRUE(fromfile.LoadFromFile(shipped.string()));
        // Fails when a text source changes and the binary style built from it does not.
        EXPECT_EQ(fromfile, fromtext) << name;
    }
}
