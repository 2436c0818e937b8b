// Renders a small real molecule with its overlay (a painted label, a distance
// label and a colour legend) to PNG, JPEG, GIF, EMF, WMF and STL, and checks
// each file by its structure.
#include "../../render/ui/small_molecule.h"
#include "render/picture_exports.h"
#include "scene/scene.h"
#include "installed_scene.h"

#include "test_data.h"
#include "foundation/safe_save.h"
#include "render/metafile_writer.h"
#include "render/picture_files.h"
#include "foundation/stl_triangles.h"
#include "render/gif_writer.h"
#include "scene/overlay_objects.h"
#include "scene/color_scale_legend.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_lines.h"
#include "scene_image.h"
#include "installed_picture.h"

#include <QImage>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Gives the first figure with this id, or null if there is none. The callers below use the result
// unchecked, so the scene must already hold the id.
T3dfigure* FigureWithId(std::uint16_t id) {
    for (int i = 0; i < CurPicture().numberoffigures; ++i)
        if (CurPicture().scene[i]->_id == id) return CurPicture().scene[i];
    return nullptr;
}

// The caption is handed over by address, so it is static and outlives BuildPictureWithOverlay. The
// fields are set again on each call, which undoes changes made by an earlier test.
TCaptionData& OxygenCaption() {
    static TCaptionData c;
    c.ftext = "O1";
    c.ffont.color = 0x800000;
    c.flinepen.color = 0x404040;
    return c;
}

// Common start of the tests below. The molecule comes first, because the caption needs a built
// figure and the line and distance label need atom positions; the overlay objects follow.
void BuildPictureWithOverlay() {
    rendertest::BuildEthanolScene(640, 480, true);
    // The scene is shared, so objects left by the test before would otherwise be drawn and
    // exported too.
    ClearObjects(CurPicture(), CurScene());
    const auto atoms = rendertest::Ethanol();
    GeneratePutingCaption(CurPicture(), FigureWithId(3), &OxygenCaption());
    AddBlackLineToObjects(CurScene(), atoms[1].pos, atoms[2].pos, atoms[1].rad, atoms[2].rad, true);
    auto* dist = new TOverlappingLabel(CurPicture());
    dist->SetText(CurPicture(), "1.43");
    dist->VectPos = MidOfVects(atoms[1].pos, atoms[2].pos);
    dist->AddPos = TPoint{12, 18};
    AddObject(CurScene(), dist);
    TFont f;
    f.SetHeight(-13);
    auto* lo = new TStaticLabel(CurPicture(), "-0.5", f, {0, 0});
    auto* hi = new TStaticLabel(CurPicture(), "+0.5", f, {0, 0});
    AddObject(CurScene(), lo);
    AddObject(CurScene(), hi);
    auto* legend = new TPutingColorMap({460, 30}, {580, 50});
    AddObject(CurScene(), legend);
    // The labels are made at {0, 0} and registered like other objects; this call ties them to the
    // legend as its low and high captions.
    legend->SetCaptions(lo, hi);
    // Comes after the last AddObject, so that the complete list of overlay objects is there to be
    // united.
    UniteOverlays(CurPicture(), CurScene());
    SetSceneIdBuffering(CurPicture());
}

// Counts pixels that differ from white, with alpha masked off. The rectangle is first clipped to
// the image, so one that lies partly or wholly outside is allowed; with no overlap the loops do
// not run and the result is 0.
int CountNonWhite(const QImage& img, QRect r) {
    int n = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
    return n;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector, which the size and decode assertions of the callers catch.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(PictureOutputs, WindowFrameToPngShowsMoleculeAndOverlay) {
    BuildPictureWithOverlay();
    DrawImageScene(CurPicture(), true);
    const QImage img = SceneImage();
    const auto dir = qvtest::TempDir("render_outputs");
    ASSERT_TRUE(img.save(QString::fromStdString((dir / "ethanol.png").string())));
    const QImage back(QString::fromStdString((dir / "ethanol.png").string()));
    ASSERT_EQ(back.size(), QSize(640, 480));
    // The legend's bar: the first column takes the range's first colour (red).
    const QRgb first = back.pixel(461, 480 - 1 - 40);
    // The legend spans x 460 to 580 and y 30 to 50, so the sample at (461, 40) lies just inside
    // its left end. Scene y counts from the bottom and image rows from the top, hence row 480 - 1
    // - 40 = 439.
    EXPECT_GT(qRed(first), 200);
    EXPECT_LT(qGreen(first), 80);
    // The distance label and the oxygen label put dark text pixels somewhere.
    const auto* o = static_cast<TSphere*>(FigureWithId(3));
    EXPECT_GT(CountNonWhite(back, QRect(0, 0, 640, 480)), 20000);
    // The cast relies on the oxygen caption being the first entry of OwnPuting.
    const auto* lbl = static_cast<TFigureLabel*>(CurPicture().OwnPuting[0]);
    ASSERT_TRUE(lbl->Visible);
    // The label's y is flipped to an image row as well, and the rectangle then extends downwards
    // by the label's height.
    EXPECT_GT(CountNonWhite(back, QRect(lbl->fpos.x, 480 - 1 - lbl->fpos.y, lbl->fwidth, lbl->fheight)), 5);
    // The leader line ends inside the oxygen's visible disc.
    EXPECT_LE(std::hypot(lbl->flineto.x - o->_vx, lbl->flineto.y - o->_vy), o->_vr);
    // Lit sphere: the highlight side is brighter than the far rim.
    const QRgb hl = back.pixel(static_cast<int>(o->_vx + o->_vr * 0.35), 479 - static_cast<int>(o->_vy + o->_vr * 0.35));
    // Both samples stay on the disc: 0.35 of the radius along x and y is about 0.49 of it from the
    // centre, and 0.6 along both is about 0.85.
    const QRgb dark = back.pixel(static_cast<int>(o->_vx - o->_vr * 0.6), 479 - static_cast<int>(o->_vy - o->_vr * 0.6));
    EXPECT_GT(qGray(hl), qGray(dark));
}

TEST(PictureOutputs, JpegDecodesToTheSamePicture) {
    BuildPictureWithOverlay();
    DrawSceneOnBitmap(CurPicture(), 400, 300, true, false, false);
    const auto dir = qvtest::TempDir("render_outputs_jpeg");
    SaveBitmapToJpeg(CurPicture().SceneBitmap, (dir / "ethanol.jpg").string());
    TBitmap32 decoded;
    ASSERT_TRUE(DecodeJpeg(ReadAll(dir / "ethanol.jpg"), decoded));
    ASSERT_EQ(decoded.width, 400);
    ASSERT_EQ(decoded.height, 300);
    double err = 0;
    // JPEG is lossy, so the pixels are compared by mean difference. The low byte, blue, stands for
    // the picture. The size assertions above must come first, since one index runs through both
    // pixel arrays.
    for (std::size_t i = 0; i < decoded.pixels.size(); ++i)
        err += std::abs(static_cast<int>(decoded.pixels[i] & 0xFF) - static_cast<int>(CurPicture().SceneBitmap.pixels[i] & 0xFF));
    EXPECT_LT(err / decoded.pixels.size(), 4.0);
    EXPECT_FALSE(QImage(QString::fromStdString((dir / "ethanol.jpg").string())).isNull());
}

namespace {

// A decoded GIF frame against the drawn picture. Median cut gives each pixel
// the colour of its box, the mean of the box's 5-bit bins times 8 plus 4, so
// a channel is off by at most 8 times the box's extent in bins plus 4. The
// boxes are those of our quantiser, so the decoded colours must also be
// exactly the palette colours it chose.
void ExpectGifFrameShowsPicture(const QImage& decoded, const TBitmap32& drawn) {
    // Quantises the drawn bitmap again, so the comparison needs a quantiser that gives the same
    // palette and indices for the same input.
    TGifFrame quantised;
    QuantizeFrame(drawn, quantised);
    // Channel 0 is red, 1 green and 2 blue: the shift is 16, 8 or 0.
    const auto channel = [](IntColor c, int k) { return static_cast<int>((c >> (16 - 8 * k)) & 0xFF); };
    int lo[256][3], hi[256][3];
    // The bounds start at the wrong ends of the 5-bit range, so the first pixel of a palette entry
    // sets both. Entries without pixels keep lo above hi, but they are not looked up, because the
    // loops go through the pixels' own indices.
    for (auto& b : lo) b[0] = b[1] = b[2] = 31;
    for (auto& b : hi) b[0] = b[1] = b[2] = 0;
    for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const int bin = channel(drawn.pixels[i], k) >> 3;
            lo[quantised.indices[i]][k] = std::min(lo[quantised.indices[i]][k], bin);
            hi[quantised.indices[i]][k] = std::max(hi[quantised.indices[i]][k], bin);
        }
    int wrong = 0, outside = 0;
    double err = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * drawn.width + x;
            const QRgb got = decoded.pixel(x, y);
            const int rgb[3] = {qRed(got), qGreen(got), qBlue(got)};
            const int at = quantised.indices[i];
            for (int k = 0; k < 3; ++k) {
                wrong += rgb[k] != quantised.palette[at][k];
                const int off = std::abs(rgb[k] - channel(drawn.pixels[i], k));
                // For a box from bin 10 to bin 12 the bound is 8 * 2 + 4 = 20. Its palette value
                // lies between 84 and 100 and its pixels between 80 and 103, so the largest gap is
                // 100 - 80 = 20.
                outside += off > 8 * (hi[at][k] - lo[at][k]) + 4;
                err += off;
            }
        }
    // Mismatches are summed and tested once here, so a bad frame gives a single failure and not
    // one per channel of each pixel.
    EXPECT_EQ(wrong, 0) << "channels not of the quantised frame";
    EXPECT_EQ(outside, 0) << "channels beyond the median cut's bound";
    EXPECT_LT(err / (3.0 * drawn.pixels.size()), 4.0) << "mean error per channel";
}

} // namespace

TEST(PictureOutputs, AnimatedGifHasLoopBlockLocalTablesAndDelay) {
    BuildPictureWithOverlay();
    TGifSaver gif;
    gif.SetImagesCapacity(3);
    TBitmap32 first;
    for (int i = 0; i < 3; ++i) {
        RotateSceneByy(CurPicture(), 0.2);
        DrawSceneOnBitmap(CurPicture(), 200, 150, false, false, true);
        gif.AddBitmap(CurPicture().SceneBitmap);
        // Copied now, because the next turn of the loop draws over SceneBitmap.
        if (i == 0) first = CurPicture().SceneBitmap;
    }
    const auto dir = qvtest::TempDir("render_outputs_gif");
    gif.SaveMultyGifFileFromBitmaps((dir / "turn.gif").string(), 250);
    const auto d = ReadAll(dir / "turn.gif");
    // The file starts with a 13-byte header and screen descriptor, followed by the 19-byte loop
    // block. This guards the fixed offsets read below, the highest of which is 26.
    ASSERT_GT(d.size(), 13u + 19u);
    EXPECT_EQ(std::string(d.begin(), d.begin() + 6), "GIF89a");
    EXPECT_EQ(d[6] | (d[7] << 8), 200);
    EXPECT_EQ(d[8] | (d[9] << 8), 150);
    // The top bit is clear, so there is no global colour table and the loop block follows directly
    // at offset 13.
    EXPECT_EQ(d[10], 0x70);
    // The name starts after the block's two introducer bytes and its length byte: 13 + 3 = 16.
    EXPECT_EQ(std::string(d.begin() + 16, d.begin() + 27), "NETSCAPE2.0");
    std::size_t at = 13 + 19;
    int frames = 0;
    // One turn per frame: control block, image descriptor, local colour table, code size, then the
    // data. A wrong size anywhere puts the position on the wrong byte, and the next marker check
    // fails.
    while (at < d.size() && d[at] == 0x21) {
        ASSERT_EQ(d[at + 1], 0xF9);
        // GIF delays are in hundredths of a second, stored low byte first: 250 ms gives 25.
        EXPECT_EQ(d[at + 4] | (d[at + 5] << 8), 25) << "delay = interval div 10";
        at += 8;
        ASSERT_EQ(d[at], 0x2C);
        // The high bit announces a local table and the low three bits hold 7, so it has 2^(7 + 1)
        // = 256 entries.
        EXPECT_EQ(d[at + 9], 0x87) << "local 256-colour table";
        // 10 bytes of descriptor and 256 * 3 = 768 bytes of colours.
        at += 10 + 768;
        EXPECT_EQ(d[at], 8) << "LZW minimum code size";
        ++at;
        while (d[at] != 0) at += d[at] + 1;
        // The data is a chain of blocks led by their length, and a length of 0 ends it. Stepping
        // over that zero reaches the next frame or the file's closing byte.
        ++at;
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    ASSERT_LT(at, d.size());
    EXPECT_EQ(d[at], 0x3B);
    // Another reader decodes the first frame to exactly our quantised picture,
    // and that lies within the median cut's bound of the drawn one.
    const QImage q(QString::fromStdString((dir / "turn.gif").string()));
    ASSERT_FALSE(q.isNull());
    ASSERT_EQ(q.size(), QSize(200, 150));
    ExpectGifFrameShowsPicture(q, first);
}

TEST(PictureOutputs, MetafilesCarryPictureAndVectorOverlay) {
    BuildPictureWithOverlay();
    // The picture is exported as a bitmap plus a separate overlay, and both encoders below receive
    // the two parts, so text and lines stay vector records.
    const TMetafileExport m = DrawSceneOnMetafile(CurPicture(), 640, 480, 640, 480, false);
    ASSERT_EQ(m.picture.width, 640);
    const auto emf = EncodeEmf(&m.picture, m.overlay, m.width, m.height);
    const auto recs = ReadEmfRecords(emf);
    ASSERT_FALSE(recs.empty());
    auto has = [&](std::uint32_t t) { return std::any_of(recs.begin(), recs.end(), [t](auto r) { return r.type == t; }); };
    EXPECT_EQ(recs.front().type, EMR_HEADER);
    EXPECT_EQ(recs.back().type, EMR_EOF);
    EXPECT_TRUE(has(EMR_STRETCHDIBITS));
    EXPECT_TRUE(has(EMR_EXTTEXTOUTW)) << "labels are text records";
    EXPECT_TRUE(has(EMR_LINETO)) << "leader and distance lines are strokes";
    const auto wmf = EncodeWmf(&m.picture, m.overlay, m.width, m.height);
    // The WMF is read back by its own reader and asked for record types in the same way as the
    // EMF.
    const auto wrecs = ReadWmfRecords(wmf);
    ASSERT_FALSE(wrecs.empty());
    auto whas = [&](std::uint32_t t) { return std::any_of(wrecs.begin(), wrecs.end(), [t](auto r) { return r.type == t; }); };
    EXPECT_TRUE(whas(0x0F43));
    EXPECT_TRUE(whas(0x0521));
    EXPECT_TRUE(whas(0x0213));
    const auto dir = qvtest::TempDir("render_outputs_met");
    SafeSaveBytes((dir / "ethanol.emf").string(), emf);
    SafeSaveBytes((dir / "ethanol.wmf").string(), wmf);
}

TEST(PictureOutputs, StlFacetsFollowTheIcosahedronRule) {
    BuildPictureWithOverlay();
    CurPicture().StlTrianglesSizeAngs = 0.25 / 3; // hydrogens (0.25 A) get exactly one refinement
    CurPicture().StlAngsTommCoef = 10;
    TStlSurface stl;
    ASSERT_TRUE(DrawSceneOnSTL(CurPicture(), stl));
    int expected = 0;
    // Walks the shown figures, not the whole scene, and adds up the facets the exporter should
    // produce for each sphere and cylinder.
    for (int i = 0; i < CurPicture().numberofshown; ++i) {
        if (CurPicture().shown[i]->IsSphere()) {
            const double r = static_cast<TSphere*>(CurPicture().shown[i])->scrad;
            // Counts how often the edge is halved. A radius of 0.25 gives 0.25 / (0.25 / 3) / 3 =
            // 1, so n = 0 and 20 * 4 = 80 facets; a radius of 0.5 gives n = 1 and 320. A negative
            // n leaves the plain icosahedron of 20.
            const double n = std::nearbyint(std::log(r / CurPicture().StlTrianglesSizeAngs / 3) / std::log(2.0));
            expected += n >= 0 ? 20 * static_cast<int>(std::pow(4, n + 1)) : 20;
        } else if (CurPicture().shown[i]->IsCylinder()) {
            // The side wall is a ring of strips, two triangles each, and no end caps are counted.
            // A radius of 0.1 gives 0.628 / 0.0833 = 7.5, rounded to 8 strips and 16 facets.
            const double r = static_cast<TCylinder*>(CurPicture().shown[i])->scrad;
            expected += 2 * static_cast<int>(std::nearbyint(r * 2 * M_PI / CurPicture().StlTrianglesSizeAngs));
        }
    }
    EXPECT_EQ(stl.FCount(), expected);
    const auto dir = qvtest::TempDir("render_outputs_stl");
    ASSERT_TRUE(stl.WriteToFile((dir / "ethanol.stl").string()));
    std::ifstream in(dir / "ethanol.stl");
    std::string line;
    int facets = 0;
    // Counts the lines that begin with "facet normal "; the search at position 0 is a prefix test,
    // so closing "endfacet" lines do not count.
    while (std::getline(in, line))
        if (line.rfind("facet normal ", 0) == 0) ++facets;
    EXPECT_EQ(facets, expected);
    // The picture is shared, so the two export settings changed above are set again for the tests
    // that follow.
    CurPicture().StlAngsTommCoef = 1;
    CurPicture().StlTrianglesSizeAngs = 0.3;
}
