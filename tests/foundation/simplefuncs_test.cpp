/*
 * Exercises small numeric, angle, file and window-placement helpers by calling each with inputs at
 * its limits and comparing the results with fixed values. The tests are independent of each other,
 * but some touch state shared by the whole program: the current notifier, the command-line
 * arguments and the clipboard. Those tests install their own object or value and put a neutral one
 * back before they end. The file tests build a small directory tree first, query it, and empty it
 * last.
 */
#include "foundation/screen_area.h"
#include "foundation/simple_helpers.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

#include "test_data.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"

namespace simplefuncs_test {

// Binary mode keeps line-break bytes as they are, and the length comes from the string, so
// embedded zero bytes are written too. The stream closes on return, so the size on disk is final
// before the next call looks at it.
void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}
} // namespace simplefuncs_test
using simplefuncs_test::WriteBytes;

TEST(SimpleFuncs, EqualAndSafeTolerances) {
    // The tolerance lies between the two offsets: 5e-11 still counts as equal, 2e-10 does not.
    EXPECT_TRUE(Equal(1.0, 1.0 + 5e-11));
    EXPECT_FALSE(Equal(1.0, 1.0 + 2e-10));
    EXPECT_TRUE(Equal(1.0L, 1.0L + 5e-11L));
    EXPECT_EQ(Safe(0.0), 1e-10);
    // Values too close to zero are pushed out to 1e-10 with their sign kept, so they can be
    // divided by; zero itself counts as positive.
    EXPECT_EQ(Safe(-1e-12), -1e-10);
    EXPECT_EQ(Safe(1e-5), 1e-5);
    EXPECT_EQ(Safe(0.0L), 1e-10L);
    EXPECT_EQ(SafeSqrt(-4.0), 0.0);
    EXPECT_EQ(SafeSqrt(4.0), 2.0);
    EXPECT_DOUBLE_EQ(SafeFrac(-0.25), 0.75);
    // The exact fraction is 1 - 1e-20, which rounds to 1.0 in a double. The result must still stay
    // below 1, hence the check of both ends.
    EXPECT_GE(SafeFrac(-1e-20), 0.0);
    EXPECT_LT(SafeFrac(-1e-20), 1.0);
}

TEST(SimpleFuncs, TruncAndSign) {
    // Unlike a ceiling, truncup moves on from a whole number: 2.0 gives 3 and -2.0 gives -1, while
    // 2.5 also gives 3.
    EXPECT_EQ(truncup(2.0), 3);
    EXPECT_EQ(truncup(-2.0), -1);
    EXPECT_EQ(truncup(-2.5), -2);
    EXPECT_EQ(truncup(2.5), 3);
    EXPECT_EQ(truncdown(-2.5), -3);
    EXPECT_EQ(truncdown(1e300), 2147483647); // held in range, no overflow
    // The lower limit is -2147483647, the mirror of the upper one, and not the smallest int.
    EXPECT_EQ(truncup(-1e300), -2147483647);
    EXPECT_EQ(Sgn(0.0), 1);
    EXPECT_EQ(Sgn(-0.1), -1);
}

TEST(SimpleFuncs, GetIntervalClampsToUnit) {
    double v1[] = {-5, 0.2, 3};
    double mn, mx;
    // The smallest and largest values, -5 and 3, are cut to -1 and 1; the second array lies within
    // the unit range and keeps its own limits.
    GetInterval(v1, 3, 0, mn, mx);
    EXPECT_EQ(mn, -1);
    EXPECT_EQ(mx, 1);
    double v2[] = {0.2, 0.3};
    GetInterval(v2, 2, 0, mn, mx);
    EXPECT_EQ(mn, 0.2);
    EXPECT_EQ(mx, 0.3);
    // With no elements the starting values come back uncut, with the minimum above the maximum, so
    // a caller can tell an empty interval.
    GetInterval(v2, 0, 0, mn, mx);
    EXPECT_EQ(mn, 1e9);
    EXPECT_EQ(mx, -1e9);
}

TEST(SimpleFuncs, FloatKeptInTwoIntegers) {
    for (double v : {0.0, -1.5, 3.141592653589793, 1e-300, 6.02e23}) {
        // The flag picks one 32-bit half of the double. The comparison is exact, so neither half
        // may lose a bit, even for 1e-300.
        int lo = FloatToIntWithRegistry(v, false), hi = FloatToIntWithRegistry(v, true);
        EXPECT_EQ(IntToFloatWithRegistry(lo, hi), v);
    }
}

TEST(SimpleFuncs, RandomIntegerInRange) {
    for (int i = 0; i < 1000; ++i) {
        int r = RandomInteger(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
    }
}

TEST(SimpleFuncs, AngleArithmetic) {
    // The difference is second minus first, brought into the range above -pi up to pi: -6 becomes
    // about 0.283.
    EXPECT_NEAR(AngleDiff(3.0, -3.0), -6.0 + 2 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(AngleDiff(0, 4.0), 4.0 - 2 * std::numbers::pi, 1e-12);
    // A half turn has two equal answers; +pi is the one chosen, and -pi is mapped to it as well.
    EXPECT_DOUBLE_EQ(AngleDiff(0, std::numbers::pi), std::numbers::pi);
    EXPECT_DOUBLE_EQ(StandardAngle(-std::numbers::pi), std::numbers::pi);
    EXPECT_NEAR(StandardAngle(7 * std::numbers::pi), std::numbers::pi, 1e-12);
    // The middle is taken along the shorter arc, which crosses pi here. A plain average of 3 and
    // -3 would give 0, the opposite side.
    EXPECT_NEAR(MidAngle(3.0, -3.0), 3.0 + (2 * std::numbers::pi - 6.0) / 2, 1e-12);
    // Huge and non-finite angles must not hang.
    EXPECT_LE(std::fabs(StandardAngle(1e18)), std::numbers::pi);
    EXPECT_TRUE(std::isnan(StandardAngle(NAN)));
}

TEST(SimpleFuncs, AngleInRangeUsesShorterArc) {
    struct Case { double a1, a2, ang; bool inside; };
    // Swapping the two limits does not change the arc, and a limit itself counts as outside, as
    // 0.1 shows. The arc from 3 to -3 runs through pi, not through 0.
    const Case cases[] = {
        {0.1, -0.1, 0, true},  {0.1, -0.1, std::numbers::pi, false}, {0.1, -0.1, 0.1, false},
        {-0.1, 0.1, 0.05, true}, {3.0, -3.0, std::numbers::pi, true}, {3.0, -3.0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AngleInRange(c.a1, c.a2, c.ang), c.inside) << c.a1 << " " << c.a2 << " " << c.ang;
}

TEST(SimpleFuncs, VersionAndConstants) {
    EXPECT_EQ(GetQuorvantaFullVerNum(), "816a");
    EXPECT_EQ(csqrt9, 3.0);
    // The exact comparisons need the constants to agree to the last bit, while those checked
    // against std::sqrt are allowed a rounding error.
    EXPECT_EQ(csqrt5_7d3, csqrt5 * csqrt7 / csqrt3);
    EXPECT_EQ(cr5, 4 * cr6);
    EXPECT_EQ(csqrt3_5d4, csqrt3_5 / 2);
    EXPECT_NEAR(cr7, 3 / std::sqrt(5.0), 1e-15);
    EXPECT_NEAR(csqrt5d8, std::sqrt(5.0 / 8.0), 1e-15);
    EXPECT_DOUBLE_EQ(CRadToDegCoef * CDegToRadCoef, 1.0);
}

TEST(SimpleFuncs, AssertionIsReportedNotThrown) {
    // The notifier is declared before the scope object, so it is destroyed after it and is still
    // alive while installed.
    qv::HeadlessNotifier n;
    n.quiet = true;
    qv::ScopedNotifier scope(n);
    EXPECT_NO_THROW(MyAssertProc("bad count", "arrays.cpp", 42));
    ASSERT_EQ(n.assertions.size(), 1u);
    EXPECT_EQ(n.assertions[0], "Algorithm assert error: bad count arrays.cpp, line 42");
    QV_ASSERT(1 + 1 == 3, "arith");
    ASSERT_EQ(n.assertions.size(), 2u);
    // Only the start of the message is looked for, since the rest holds the source position, which
    // shifts when the file is edited.
    EXPECT_NE(n.assertions[1].find("Algorithm assert error: arith "), std::string::npos);
}

TEST(SimpleFuncs, FileSizeName) {
    EXPECT_EQ(GetFileSizeName(999), "999B");
    EXPECT_EQ(GetFileSizeName(1000), "1KB");
    // The units step by 1000, not 1024, and the quotient is cut, not rounded: 1536 / 1000 gives 1,
    // and 2500000 gives 2MB.
    EXPECT_EQ(GetFileSizeName(1536), "1KB");
    EXPECT_EQ(GetFileSizeName(2500000), "2MB");
    EXPECT_EQ(GetFileSizeName(3000000000LL), "3GB");
    EXPECT_EQ(GetFileSizeName(5000000000000LL), "5TB");
}

TEST(SimpleFuncs, FileHelpers) {
    auto dir = qvtest::TempDir("simplefuncs_files");
    WriteBytes(dir / "x.out", "hello");
    // The explicit length 4 keeps the final zero byte, which a plain literal would lose. FF FE is
    // the UTF-16 little-endian byte order mark; one.txt has just its first byte and must not pass
    // for Unicode.
    WriteBytes(dir / "y.log", std::string("\xFF\xFEh\0", 4));
    WriteBytes(dir / "one.txt", "\xFF");
    std::filesystem::create_directories(dir / "sub");
    WriteBytes(dir / "sub" / "z.OUT", "zz");

    EXPECT_EQ(GetFileSize((dir / "x.out").string()), 5);
    EXPECT_EQ(GetFileSize((dir / "missing").string()), -1);
    EXPECT_EQ(GetFileSize(dir.string()), -1);
    // A mask is accepted in place of a name and finds x.out with its 5 bytes. A mask without a
    // match gives -1, like a missing file or a directory.
    EXPECT_EQ(GetFileSize((dir / "x.o*").string()), 5);
    EXPECT_EQ(GetFileSize((dir / "*.none").string()), -1);

    EXPECT_TRUE(FileIsInUnicodeFormat((dir / "y.log").string()));
    EXPECT_FALSE(FileIsInUnicodeFormat((dir / "x.out").string()));
    EXPECT_FALSE(FileIsInUnicodeFormat((dir / "one.txt").string()));
    EXPECT_THROW(FileIsInUnicodeFormat((dir / "missing").string()), EQuorvantaError);

    // A trailing separator is not doubled; files of subfolders come first.
    auto flat = GetFilesInDir(dir.string() + "/", "*.out", false);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0], dir.string() + "/x.out");
    auto deep = GetFilesInDir(dir.string(), "*.out", true);
    ASSERT_EQ(deep.size(), 2u);
    EXPECT_EQ(deep[0], dir.string() + "/sub/z.OUT");
    EXPECT_EQ(deep[1], dir.string() + "/x.out");
    // The check function gets the bare name, not the path. Of the three files at the top level it
    // turns down x.out, which leaves two.
    auto checked = GetFilesInDirWithChekcFunc(dir.string(), "*.*", false,
                                              [](const std::string& name) { return name[0] != 'x'; });
    EXPECT_EQ(checked.size(), 2u);
    EXPECT_TRUE(GetFilesInDir("", "*.*", true).empty());
    EXPECT_TRUE(GetFilesInDir((dir / "nowhere").string(), "*.*", true).empty());

    DeleteAllFilesFromDir(dir.string(), true);
    EXPECT_TRUE(GetFilesInDir(dir.string(), "*.*", true).empty());
    // Files in subfolders are deleted as well, but the folders themselves stay.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
}

TEST(SimpleFuncs, FileMasks) {
    // The mask *.* also takes names without a point, as on Windows; otherwise the whole name must
    // fit, regardless of case.
    EXPECT_TRUE(MatchesFileMask("noext", "*.*"));
    EXPECT_TRUE(MatchesFileMask("a.b.out", "*.out"));
    EXPECT_TRUE(MatchesFileMask("A.OUT", "*.out"));
    EXPECT_FALSE(MatchesFileMask("a.outx", "*.out"));
    EXPECT_TRUE(MatchesFileMask("ab1.log", "ab?.log"));
}

TEST(SimpleFuncs, CommandLineAndClipboard) {
    SetCommandLineArgs({});
    EXPECT_EQ(CommandLineFile(), "");
    SetCommandLineArgs({"mol.xyz", "2"});
    EXPECT_EQ(CommandLineFile(), "mol.xyz");
    SetCommandLineArgs({});

    qv::MemoryClipboard clip;
    qv::SetClipboard(&clip);
    CopyStringToClipboard("C 0 0 0");
    // The clipboard is held by pointer, so it is detached before the local object goes out of
    // scope.
    qv::SetClipboard(nullptr);
    EXPECT_EQ(clip.text, "C 0 0 0");
}

TEST(SimpleFuncs, WindowsStayInsideTheAvailableArea) {
    // A 1920 x 1080 screen with a 40-pixel panel at the bottom and a 30-pixel title bar.
    const TScreenArea screen{0, 0, 1920, 1040};
    // Place fields are left, top, width and height, and the height leaves out the title bar. In
    // the second case the top becomes 1040 - 30 - 600 = 410, in the fourth the left becomes 1920 -
    // 800 = 1120, and in the last the height is cut to 1040 - 30 = 1010.
    const struct {
        TFormPlace p;
        TFormPlace in;
    } cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},   // inside: as it was
        {{100, 600, 800, 600}, {100, 410, 800, 600}},   // bottom below the panel: moved up
        {{-40, -5, 800, 600}, {0, 0, 800, 600}},        // above and left of the screen
        {{1500, 100, 800, 600}, {1120, 100, 800, 600}}, // right of the screen
        {{0, 0, 1728, 1080}, {0, 0, 1728, 1010}},       // taller than the area: shrunk to it
    };
    for (const auto& c : cases) {
        const TFormPlace r = KeepInsideArea(c.p, screen, 0, 30);
        EXPECT_EQ(r.left, c.in.left);
        EXPECT_EQ(r.top, c.in.top);
        EXPECT_EQ(r.width, c.in.width);
        EXPECT_EQ(r.height, c.in.height);
        EXPECT_LE(r.top + r.height + 30, 1040);
    }
    // A graph window at 90 % of the area, kept with its title bar.
    const TFormPlace g = AlignResizeFormPlace(1920, 1040, 600, 560, 0.9, 600);
    const TFormPlace in = KeepInsideArea(g, screen, 0, 30);
    EXPECT_LE(in.top + in.height + 30, 1040);
    // An area that does not start at the screen's corner (a panel at the top, a second screen).
    const TFormPlace off = KeepInsideArea({0, 0, 200, 100}, {1920, 32, 1280, 992}, 0, 30);
    EXPECT_EQ(off.left, 1920);
    EXPECT_EQ(off.top, 32);
}

TEST(SimpleFuncs, FormPlacement) {
    // An alignment runs from -1 (left or top) to 1 (right or bottom) and shares out the free
    // space: (1000 - 200) * (1 - 0.6) / 2 = 160. Zero centres, giving (1920 - 200) / 2 = 860.
    auto p = AlignFormPlace(1920, 1000, 200, 200, 0, -0.6);
    EXPECT_EQ(p.top, 160);
    EXPECT_EQ(p.left, 860);
    EXPECT_EQ(AlignFormPlace(1000, 800, 400, 300, -1, 1).left, 0);
    EXPECT_EQ(AlignFormPlace(1000, 800, 400, 300, -1, 1).top, 500);
    // Centring a window of 900 in 800 would give -50; the top is held at -5.
    EXPECT_EQ(AlignFormPlace(1000, 800, 401, 900).top, -5);
    EXPECT_EQ(AlignFormPlace(1001, 800, 400, 300).left, 300);
    // Half the area is 500 x 400. The 2:1 shape fills the width first, so the height is 250. At
    // 0.05 the width would be 50; the minimum of 100 wins and the height follows the shape.
    auto r = AlignResizeFormPlace(1000, 800, 400, 200, 0.5, 100); // wide window: width-limited
    EXPECT_EQ(r.width, 500);
    EXPECT_EQ(r.height, 250);
    auto small = AlignResizeFormPlace(1000, 800, 400, 200, 0.05, 100);
    EXPECT_EQ(small.width, 100);
    EXPECT_EQ(small.height, 50);
}
