/*
 * Checks what leaves the program as bytes: STL text, GIF data with its clipboard copy, and the
 * saved style of a caption, plus the splitting of caption text and the lookup in its edge table.
 * Files go to test folders and are read back whole in binary, so line ends count. The clipboard
 * and the cache folder are global settings, replaced for one test and put back at its end.
 */
#include "render/captions.h"
#include "foundation/stl_triangles.h"
#include "render/gif_writer.h"

#include "test_data.h"
#include "platform/clipboard.h"
#include "platform/paths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

TEST(Stl, IcosahedronRefinementCounts) {
    struct Case {
        double rad, size;
        int facets;
    };
    // The facets grow with the ratio of radius to size, and each refinement splits a facet into
    // four: 20, 20 * 4 = 80, and 20 * 4 * 4 * 4 = 1280.
    for (const Case c : {Case{1, 1, 20}, Case{3, 1, 80}, Case{12, 1, 1280}}) {
        TStlSurface s;
        s.AddSphereBySmoothingIcosahedr({1, 2, 3}, c.rad, c.size);
        EXPECT_EQ(s.FCount(), c.facets) << c.rad;
        const double d = CoordsDist(s.FItems[0].pos1, {1, 2, 3});
        // Without refinement the corners stand outside the sphere, at 1.095 radii; after
        // refinement they lie on it.
        EXPECT_NEAR(d, c.facets == 20 ? 1.095 * c.rad : c.rad, 0.01 * c.rad);
    }
}

TEST(Stl, FileTextAndWinding) {
    const auto dir = qvtest::TempDir("stl");
    TStlSurface empty;
    ASSERT_TRUE(empty.WriteToFile((dir / "e.stl").string()));
    EXPECT_EQ(Slurp(dir / "e.stl"), "solid\r\nendsolid\r\n");
    TStlSurface s;
    // These corners in this order have their normal along +z. The reference points to -z, so the
    // first two are exchanged and pos1 becomes (1, 0, 0).
    s.AddTriangleWithNorm({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    EXPECT_EQ(s.FItems[0].pos1.x, 1) << "swapped to face the reference normal";
    EXPECT_EQ(s.FItems[0].norm.z, -1);
    s.Clear();
    s.AddTriangle({-0.5, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(s.WriteToFile((dir / "t.stl").string()));
    EXPECT_EQ(Slurp(dir / "t.stl"),
              "solid\r\nfacet normal 0.000000000 0.000000000 1.000000000\r\nouter loop\r\nvertex -0.500000000 0.000000000 "
              "0.000000000\r\nvertex 1.000000000 0.000000000 0.000000000\r\nvertex 0.000000000 1.000000000 0.000000000\r\nendloop\r\n"
              "endfacet\r\nendsolid\r\n");
    // Cancel after the first report: the old file stays as it was, no part of the new one is left.
    ASSERT_TRUE(empty.WriteToFile((dir / "c.stl").string()));
    // With the triangle already there this makes 301, enough for the writer to report progress a
    // second time; the callback answers true on that call and so cancels.
    for (int i = 0; i < 300; ++i) s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    int calls = 0;
    EXPECT_FALSE(s.WriteToFile((dir / "c.stl").string(), [&](double) { return ++calls == 2; }));
    EXPECT_EQ(Slurp(dir / "c.stl"), "solid\r\nendsolid\r\n");
    // The three are e.stl, t.stl and c.stl; a temporary file left by the cancelled write would be
    // a fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 3);
}

TEST(Gif, DelayScreenAndEmptySaver) {
    struct Case {
        int ms, delay;
    };
    TBitmap32 a, b;
    // The bitmaps differ in height, so the GIF screen must take the larger one: 100 by 80.
    a.SetSize(100, 50);
    b.SetSize(100, 80);
    // Rounded to hundredths, never under 2 (viewers replace shorter delays by their own).
    for (const Case c : {Case{5, 2}, Case{0, 2}, Case{-40, 2}, Case{20, 2}, Case{24, 2}, Case{25, 3}, Case{1000, 100}, Case{10000000, 0xFFFF}}) {
        // 25 ms is 2.5 hundredths and goes up to 3, 24 ms goes down to 2, and 10000000 ms is cut
        // to 0xFFFF, the largest value the two-byte field holds.
        TGifSaver g;
        g.AddBitmap(a);
        g.AddBitmap(b);
        const auto d = g.EncodeGif(c.ms);
        // The header and screen descriptor take 13 bytes and the loop extension 19; the delay is
        // at bytes 4 and 5 of the graphic control block that follows, low byte first.
        EXPECT_EQ(d[13 + 19 + 4] | (d[13 + 19 + 5] << 8), c.delay) << c.ms;
        EXPECT_EQ(d[6] | (d[7] << 8), 100);
        EXPECT_EQ(d[8] | (d[9] << 8), 80);
    }
    qv::MemoryClipboard clip;
    qv::SetClipboard(&clip);
    TGifSaver none;
    // A saver without frames returns no file name and leaves the clipboard as it was.
    EXPECT_TRUE(none.hfCopyToClipboard(100, gcmFile).empty());
    EXPECT_TRUE(clip.data.empty());
    // Twice within a second: two different files in the cache folder.
    qv::Paths::SetCacheDir(qvtest::TempDir("gifcache"));
    TGifSaver one;
    one.AddBitmap(a);
    const std::string f1 = one.hfCopyToClipboard(100, gcmFile), f2 = one.hfCopyToClipboard(100, gcmFile);
    EXPECT_NE(f1, f2);
    EXPECT_TRUE(std::filesystem::exists(f1));
    EXPECT_EQ(clip.dataType, "text/uri-list");
    qv::Paths::SetCacheDir({});
    // clip is a local object, so the global pointer to it has to be cleared before the test ends.
    qv::SetClipboard(nullptr);
}

TEST(Captions, DigitRunsAndStyleStream) {
    struct Case {
        const char* text;
        bool some;
    };
    // Holding a digit is not what decides: OH- counts without one, while C2H6 and 12 have digits
    // and do not count.
    for (const Case c : {Case{"CH3", true}, Case{"NH4+", true}, Case{"OH-", true}, Case{"SO4-2", true}, Case{"C2H6", false},
                         Case{"12", false}, Case{"Fe", false}, Case{"", false}})
        EXPECT_EQ(StringHasSomeDigChars(c.text), c.some) << c.text;
    // A sign is a piece of its own, which keeps the 4 apart from the 2 behind it.
    EXPECT_EQ(GetSepStrings("SO4-2"), (std::vector<std::string>{"SO", "4", "-", "2"}));
    TCaptionData a;
    a.ffont.name = "Arial";
    a.ffont.italic = true;
    a.fSizeKoef = 0.37;
    a.FSmallDigits = true;
    a.fsurf = RedSurface();
    std::string stream;
    a.WriteStyleToStream(stream);
    // The sum is 185 bytes. Only the font name varies in length: Arial takes two bytes for each of
    // its five letters.
    EXPECT_EQ(stream.size(), 35u + 2 * 5 + 14 + 112 + 1 + 1 + 1 + 8 + 1 + 1 + 1);
    TCaptionData b;
    std::size_t pos = 0;
    ASSERT_TRUE(b.ReadStyleFromStream(stream, pos));
    EXPECT_TRUE(a.StyleEqual(b));
    EXPECT_DOUBLE_EQ(b.fsurf.diffuse.green, 0.5);
    pos = 0;
    // 30 bytes end even before the name, as the part ahead of it counts 35.
    EXPECT_FALSE(b.ReadStyleFromStream(stream.substr(0, 30), pos)) << "a cut stream reads as an error";
}

TEST(Captions, EdgeTableLookup) {
    TFloatArr t;
    // An entry holds a row position, whether its first run is text, and the edges where that
    // flips. In row 0, 0.5 lies between edges 0 and 1 and is text; 1.5 lies between 1 and 2 and is
    // not.
    t.farr = {{-0.5, true, {0, 1, 2}}, {0.5, true, {0, 1, 2}}, {0.5, false, {0, 3}}, {1.5, false, {0, 3}}};
    bool text = false;
    EXPECT_TRUE(t.boolvalue(0.5, 0, text));
    EXPECT_TRUE(text);
    EXPECT_TRUE(t.boolvalue(1.5, 0, text));
    EXPECT_FALSE(text);
    EXPECT_TRUE(t.boolvalue(1, 0.5, text)) << "a row boundary uses the last pair";
    EXPECT_FALSE(text);
    EXPECT_FALSE(t.boolvalue(1, 2, text));
    TFloatArr one;
    // A strip needs two entries as its borders, so a single one can hold no point.
    one.farr = {{0, true, {0, 1}}};
    EXPECT_FALSE(one.boolvalue(0.5, 0, text));
}
