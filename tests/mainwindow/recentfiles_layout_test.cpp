/*
 * Checks the window's helper logic without opening a window: the list of recent files, window
 * placement, view modes, the caption, text search, search presets and file associations. Most
 * checks call a function with plain values and compare the result. The recent files and the
 * associations are also written to temporary folders and read back as raw text, so their exact
 * format is part of what is held fixed. A recent entry is one string, the path and the molecule
 * parted by a tab, and the menu text and the path are both derived from it.
 */
#include "mainwindow/main_layout.h"
#include "mainwindow/recent_files.h"
#include "results/source_search.h"

#include "test_data.h"

#include <fstream>

namespace {

TEST(RecentFiles, KeepsTheThirtyNewestAndMovesRepeatsToTheEnd) {
    TLastOpenedFiles r;
    // 31 entries go into a list that holds 30, so "/f/0" drops out and "/f/1" becomes the first.
    // The newest entry is at the end.
    for (int i = 0; i < 31; ++i) r.AddLastOpenedFile("/f/" + std::to_string(i), "H2O");
    ASSERT_EQ(r.Items.size(), 30u);
    EXPECT_EQ(TLastOpenedFiles::PathOfEntry(r.Items.front()), "/f/1");
    r.AddLastOpenedFile("/F/5", "h2o"); // same entry, other letter case
    EXPECT_EQ(r.Items.size(), 30u);
    // The repeat replaces the old entry and brings its own spelling, so the letter case of the
    // latest opening is the one kept.
    EXPECT_EQ(r.Items.back(), "/F/5\th2o");
    r.AddLastOpenedFile("/F/5", "CH4"); // another molecule: a second entry
    // The added entry makes 31 again, so one has to leave and the size stays at 30.
    EXPECT_EQ(r.Items.size(), 30u);
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(r.FLastFileOpened, "/F/5");
}

TEST(RecentFiles, MenuTextAndPaths) {
    EXPECT_EQ(TLastOpenedFiles::MenuText("/a/b.out\tC2H6O"), "/a/b.out\t[C2H6O]");
    EXPECT_EQ(TLastOpenedFiles::MenuText("/no/tab"), "/no/tab");
    std::string longpath = "/" + std::string(149, 'x');
    std::string t = TLastOpenedFiles::MenuText(longpath);
    // The path has 150 bytes. The text is two dots and the last 108 bytes, 110 in all, so the file
    // name at the end stays readable.
    EXPECT_EQ(t.size(), 110u);
    EXPECT_EQ(t.substr(0, 2), "..");
    EXPECT_EQ(t.substr(2), longpath.substr(longpath.size() - 108));
    // A cut never splits a character: the 108 bytes from the end begin inside the two
    // bytes of "\u00fc", so the text starts after it.
    const std::string accented = "/" + std::string(20, 'a') + "\xC3\xBC" + std::string(107, 'b');
    EXPECT_EQ(TLastOpenedFiles::MenuText(accented), ".." + std::string(107, 'b'));
    // One byte shorter than the case above, so the last 108 bytes begin exactly at the first byte
    // of the character and nothing more is cut.
    const std::string whole = "/" + std::string(20, 'a') + "\xC3\xBC" + std::string(106, 'b');
    EXPECT_EQ(TLastOpenedFiles::MenuText(whole), ".." + whole.substr(whole.size() - 108)) << "starts at the character";
    EXPECT_EQ(TLastOpenedFiles::PathOfEntry("/hand/written"), "/hand/written");
    // The last tab parts path and molecule, so a path may contain a tab itself.
    EXPECT_EQ(TLastOpenedFiles::PathOfEntry("/p\tq\tH2"), "/p\tq");
}

TEST(RecentFiles, ReopenIndexAndFileRoundTrip) {
    TLastOpenedFiles r;
    EXPECT_EQ(r.ReopenIndex(0, false), -1);
    r.AddLastOpenedFile("/a", "X");
    r.AddLastOpenedFile("/b", "Y");
    // The index counts back from the newest entry: of two entries, 0 gives position 1. With the
    // flag set the newest is skipped, which gives position 0, and a count past the oldest gives
    // -1.
    EXPECT_EQ(r.ReopenIndex(0, false), 1);
    EXPECT_EQ(r.ReopenIndex(0, true), 0);
    EXPECT_EQ(r.ReopenIndex(5, true), -1);
    auto dir = qvtest::TempDir("recent_rt");
    std::string f = (dir / "~last.tmp").string();
    ASSERT_TRUE(r.SaveToFile(f));
    // A successful save clears the mark. The failed save further down must leave it set, or the
    // new entry would be lost without notice.
    EXPECT_FALSE(r.Changed);
    TLastOpenedFiles s;
    s.LoadFromFile(f);
    EXPECT_EQ(s.Items, r.Items);
    // Read in binary mode so that the carriage returns show. Every entry ends with CR LF, the last
    // one too.
    std::ifstream in(f, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "/a\tX\r\n/b\tY\r\n");
    TLastOpenedFiles m;
    m.LoadFromFile((dir / "missing").string());
    EXPECT_TRUE(m.Items.empty());
    std::string error;
    r.AddLastOpenedFile("/c", "Z");
    EXPECT_FALSE(r.SaveToFile((dir / "no" / "such" / "dir" / "f").string(), &error));
    EXPECT_NE(error.find("Cannot save the file"), std::string::npos) << error;
    EXPECT_TRUE(r.Changed) << "still to be saved";
}

// Screen width, screen height and minimum window height, with the expected rectangle as left, top,
// width and height.
struct SizeCase {
    int sw, sh, minh;
    TWindowRect expect;
};

TEST(WindowPlacement, SizingTable) {
    // On the large screens the width is 80 per cent and the window is centred: 1280 gives 1024
    // with (1280 - 1024) / 2 = 128 at the left, and (1024 - 840) / 2 = 92 at the top. The 800 x
    // 600 screen is a case of its own, with 96 per cent both ways.
    const SizeCase cases[] = {
        {1280, 1024, 500, {128, 92, 1024, 840}},
        {800, 600, 500, {16, 1, 768, 576}},
        {1920, 1080, 500, {192, 97, 1536, 886}},
        // A tall minimum height widens b; a narrow screen widens a.
        {1000, 700, 650, {100, 25, 800, 650}},
        {450, 700, 300, {25, 63, 400, 574}},
    };
    for (const auto& c : cases) {
        TWindowRect r = WatchWindowsPosition(c.sw, c.sh, c.minh);
        EXPECT_EQ(r, c.expect) << c.sw << "x" << c.sh << ": " << r.Left << "," << r.Top << "," << r.Width << ","
                               << r.Height;
    }
}

TEST(WindowPlacement, MoveWindowsToFree) {
    // The window gets 80 wider and moves 40 left, so its centre stays at 640. In the next case the
    // left edge stays and only the width grows. A window of 1200 would reach the full 1280, so it
    // is left alone. Top and height do not change.
    EXPECT_EQ(MoveWindowsToFree({128, 92, 1024, 840}, 1280), (TWindowRect{88, 92, 1104, 840}));
    EXPECT_EQ(MoveWindowsToFree({50, 0, 600, 500}, 1280), (TWindowRect{50, 0, 680, 500}));
    EXPECT_EQ(MoveWindowsToFree({50, 0, 1200, 500}, 1280), (TWindowRect{50, 0, 1200, 500}));
}

TEST(ViewModes, AllowedModesAndPictureVisibility) {
    TPossibleModes xyz{true, false, true, true};
    EXPECT_FALSE(xyz.Allows(vmAbstract));
    // The combined mode needs both of its parts, so it is refused along with the abstract one.
    EXPECT_FALSE(xyz.Allows(vmImageAbstract));
    EXPECT_TRUE(xyz.Allows(vmSource));
    EXPECT_TRUE(BasicModeEnabled(vmImageAbstract, vmImage));
    EXPECT_TRUE(BasicModeEnabled(vmImageAbstract, vmAbstract));
    EXPECT_FALSE(BasicModeEnabled(vmSource, vmImage));
}

TEST(Caption, BeforeAndAfterAFileWasOpened) {
    EXPECT_EQ(MainWindowCaption(false, "", "H2O"), "[H2O] - Quorvanta");
    EXPECT_EQ(MainWindowCaption(true, "/d/w.out", "H2O"), "/d/w.out - Quorvanta");
    // Once a file was opened the molecule is no longer shown, even when the path is empty.
    EXPECT_EQ(MainWindowCaption(true, "", "H2O"), "Quorvanta");
}

TEST(SourceSearch, DownUpAndFromTheBeginningIgnoreCase) {
    std::vector<std::string> lines = {"alpha Beta", "gamma", "BETA delta beta"};
    // Returns views into lines, so the vector must outlive the searches and stay unchanged during
    // them.
    auto get = [&](int i) { return std::string_view(lines[static_cast<size_t>(i)]); };
    TTextSpan d = SearchDown(get, 3, "beta", {0, 0});
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.start, (TTextPos{0, 6}));
    d = SearchDown(get, 3, "beta", {0, 10});
    EXPECT_EQ(d.start, (TTextPos{2, 0}));
    EXPECT_FALSE(SearchDown(get, 3, "zeta", {0, 0}).found);
    // Up from the very start searches the whole text and takes the last occurrence.
    TTextPos lim = SearchUpLimit(get, 3, "beta", {}, 0, {0, 0});
    TTextSpan u = SearchUp(get, 3, "beta", lim);
    ASSERT_TRUE(u.found);
    EXPECT_EQ(u.start, (TTextPos{2, 11}));
    // Up from a selection finds the occurrence before it.
    lim = SearchUpLimit(get, 3, "beta", {2, 11}, 4, {2, 15});
    u = SearchUp(get, 3, "beta", lim);
    EXPECT_EQ(u.start, (TTextPos{2, 0}));
    // An empty search text finds nothing, rather than matching everywhere.
    EXPECT_FALSE(SearchUp(get, 3, "", lim).found);
}

TEST(SourceSearch, BlueLineNavigationSkipsTheCurrentBlock) {
    std::vector<bool> sel = {false, true, true, false, false, true, true, true, false};
    EXPECT_EQ(NextBlueLine(sel, 0), 1);
    EXPECT_EQ(NextBlueLine(sel, 1), 5); // skips the rest of its own block
    EXPECT_EQ(NextBlueLine(sel, 6), -1);
    EXPECT_EQ(PrevBlueLine(sel, 8), 5); // the first line of the previous block
    EXPECT_EQ(PrevBlueLine(sel, 6), 1);
    EXPECT_EQ(PrevBlueLine(sel, 2), -1);
}

TEST(SearchPresets, DefaultsAddRemoveSorted) {
    TSearchStrings s;
    s.LoadOrDefaults((qvtest::TempDir("presets") / "missing.txt").string());
    // A missing file is no error: the list falls back to its six defaults.
    ASSERT_EQ(s.Items.size(), 6u);
    EXPECT_EQ(s.Items[0], "EXCITED STATES");
    // Entries are compared without regard to letter case, both when adding and when removing, so
    // this one is already there.
    EXPECT_FALSE(s.Add("excited states"));
    EXPECT_TRUE(s.Add("SCF Done"));
    EXPECT_TRUE(s.Remove("scf done"));
    EXPECT_FALSE(s.Remove("scf done"));
    auto sorted = s.Sorted();
    // Items begins with "EXCITED STATES", so the defaults are not stored in alphabetical order and
    // the order comes from Sorted.
    EXPECT_EQ(sorted.front(), "ABSORPTION SPECTRUM");
    EXPECT_EQ(sorted.back(), "Thermal correction to");
}

} // namespace

#include "mainwindow/file_associations.h"

namespace {

TEST(FileAssociations, DesktopEntryAndMimeGlobs) {
    auto dir = qvtest::TempDir("assoc");
    EXPECT_EQ(NormalizeExtension(" .OUT "), "out");
    EXPECT_EQ(NormalizeExtension("."), "");
    // Extensions are later written between quotes in the MIME file, so one that contains a quote
    // is refused as a whole and becomes empty.
    EXPECT_EQ(NormalizeExtension("x\"y"), "");
    // Five inputs give three types: ".XYZ" and "xyz" normalize to the same extension and are
    // written once, and the empty one is dropped.
    ASSERT_TRUE(RegisterExtensions({"out", ".XYZ", "xyz", "", "31"}, "/opt/q v/quorvanta", dir));
    std::ifstream d(dir / "applications" / "quorvanta.desktop");
    std::string desk((std::istreambuf_iterator<char>(d)), {});
    // The program path contains a space, so it has to be quoted or the launcher would split it. %f
    // stands for the file to open.
    EXPECT_NE(desk.find("Exec=\"/opt/q v/quorvanta\" %f"), std::string::npos);
    EXPECT_NE(desk.find("MimeType=application/x-quorvanta-out;application/x-quorvanta-xyz;application/x-quorvanta-31;"),
              std::string::npos);
    std::ifstream m(dir / "mime" / "packages" / "quorvanta.xml");
    std::string mime((std::istreambuf_iterator<char>(m)), {});
    EXPECT_NE(mime.find("<glob pattern=\"*.xyz\"/>"), std::string::npos);
    EXPECT_EQ(DefaultAssociatedExtensions().size(), 16u);
}

} // namespace
