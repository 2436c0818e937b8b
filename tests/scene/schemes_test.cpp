// Display schemes: defaults, the scheme file, the shipped schemes and the scheme list.
#include "scene_test_helpers.h"

#include "foundation/simple_helpers.h"
#include "platform/notifier.h"
#include "scene/scheme_source.h"
#include "installed_picture.h"
#include "installed_scene.h"
#include "installed_molecule.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Copies the leading 8 bytes as a 64-bit integer in the machine's own byte order. The string must
// hold at least 8 bytes; memcpy is used because the buffer need not be aligned for an integer.
std::int64_t FirstField(const std::string& bytes) {
    std::int64_t v = 0;
    std::memcpy(&v, bytes.data(), 8);
    return v;
}

// Creates the parent folders first, because opening a stream does not. Binary mode writes the
// bytes exactly as given, which matters for both scheme files and the "\r\n" of index lines.
void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// The scheme comes from GetBuiltinScheme and not from a file, so tests that start from it need no
// data folder and no filled scheme list.
TScheme ShippedBallAndStick() {
    TScheme s;
    GetBuiltinScheme(s);
    return s;
}

} // namespace

// The template draws nothing by itself, with bonds of style notexist and radius 0, yet its vector
// and parameter styles already carry defaults. The custom vector is an exception with length 0,
// which a scheme has to fill in.
TEST(Scheme, NewSchemeIsABlankTemplate) {
    const TScheme s;
    EXPECT_FALSE(s.Is2dStyle());
    EXPECT_EQ(s.bondsinfo[btSingle].Style, notexist);
    EXPECT_EQ(s.atomsinfo[6].Radius, 0);
    EXPECT_EQ(s.VectsStyle[vtDispl].Length, 1.4);
    EXPECT_TRUE(s.VectsStyle[vtDipole].LengthRelToMolSize);
    EXPECT_EQ(s.VectsStyle[vtcustom].Length, 0);
    EXPECT_EQ(s.IntParamsStyle.Pen.width, 3);
    EXPECT_EQ(s.StructParamsStyle.Pen.style, qv::PenStyle::Dot);
    EXPECT_EQ(s.StructParamsStyle.DigNumAng, 2);
    EXPECT_EQ(s.isostyle.Color2, InvertIntColor(0x781464));
    EXPECT_TRUE(s.SymPlaneTransp);
}

TEST(Scheme, VectorWidthsAndLengths) {
    TScheme s;
    s.VectsStyle[vtAxes].Thickness = 0.001;
    // Taken relative to the size 5, a thickness of 0.001 would be far below the floor, so 0.02
    // comes back. The force vector below has the same thickness but returns it unscaled and
    // without a floor.
    EXPECT_DOUBLE_EQ(s.GetVectFinalWidth(vtAxes, 5), 0.02) << "relative width has a floor";
    s.VectsStyle[vtForce].Thickness = 0.001;
    EXPECT_DOUBLE_EQ(s.GetVectFinalWidth(vtForce, 5), 0.001);
    s.VectsStyle[vtCrystAxes].Thickness = s.VectsStyle[vtCrystCell].Thickness = 0.03;
    // With this flag two thicknesses of 0.03 give 0.06 for the crystal axes, while the cell keeps
    // its 0.03. The size 5 affects neither result.
    s.FAddThicknessToCrystVect = true;
    EXPECT_DOUBLE_EQ(s.GetVectFinalWidth(vtCrystAxes, 5), 0.06);
    EXPECT_DOUBLE_EQ(s.GetVectFinalWidth(vtCrystCell, 5), 0.03);
    EXPECT_DOUBLE_EQ(s.GetVectFinalLengthCoef(vtDipole, 10), 7.0);
}

// The target's fields are first set to values that differ from the source, so one that Assign
// overwrote would show. The kept file name means that copying a scheme's look does not redirect
// where the target is stored; AssignWithSourceFileName is the variant that takes the name over
// too.
TEST(Scheme, AssignKeepsTheTargetsOwnFields) {
    TScheme a = ShippedBallAndStick(), b;
    b.sourcefilename = "/x/b.bin";
    b.SymPlaneTransp = false;
    b.AxesLabelDraggable = true;
    b.IntParamsStyle.DigNumLen = 7;
    b.CavityStyle.Col = 0x123456;
    b.Assign(a);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.atomsinfo[8].Radius, a.atomsinfo[8].Radius);
    EXPECT_EQ(b.sourcefilename, "/x/b.bin");
    EXPECT_FALSE(b.SymPlaneTransp);
    EXPECT_TRUE(b.AxesLabelDraggable);
    EXPECT_EQ(b.IntParamsStyle.DigNumLen, 7);
    EXPECT_EQ(b.CavityStyle.Col, 0x123456u);
    b.AssignWithSourceFileName(a);
    EXPECT_EQ(b.sourcefilename, a.sourcefilename);
}

TEST(Scheme, RandomColoursChangeOnlyMaterials) {
    TScheme s = ShippedBallAndStick();
    const TScheme before = s;
    s.SetRandomColors();
    EXPECT_EQ(s.atomsinfo[6].Radius, before.atomsinfo[6].Radius);
    EXPECT_EQ(s.bondsinfo[2].Number, before.bondsinfo[2].Number);
    EXPECT_EQ(s.mainlight.ambint, before.mainlight.ambint);
    // Equal sizes show that no text or list of variable length changed; the differing bytes on the
    // next line show that the materials did.
    EXPECT_EQ(s.SaveToBytes(816).size(), before.SaveToBytes(816).size());
    EXPECT_NE(s.SaveToBytes(816), before.SaveToBytes(816));
}

TEST(SchemeFile, SaveLoadSaveIsByteIdenticalWithBuildNumberFirst) {
    TScheme s = ShippedBallAndStick();
    // The three lists are of variable length and would otherwise stay untested. The non-ASCII
    // letter checks that the text encoding survives the round trip.
    s.AddAtomToLabelsTypes = {1, 9};
    s.CertainCaptionsOnAtomsToHide = {"C", "Ü-label"};
    s.CertainFrasgmentsToHide = {"CH3"};
    const std::string first = s.SaveToBytes(SchemeBuildNum);
    EXPECT_EQ(FirstField(first), 816);
    TScheme r;
    r.LoadFromBytes(first);
    EXPECT_EQ(r.SaveToBytes(SchemeBuildNum), first);
    EXPECT_EQ(r.OldCCBuildNum, 816);
    EXPECT_EQ(r.CertainCaptionsOnAtomsToHide, s.CertainCaptionsOnAtomsToHide);
    EXPECT_EQ(r.atomsinfo[6].Surf.ambient.red, s.atomsinfo[6].Surf.ambient.red);
    // A file of another build number reads the same way.
    r.LoadFromBytes(s.SaveToBytes(123));
    EXPECT_EQ(r.OldCCBuildNum, 123);
    // The number read is kept in OldCCBuildNum only; the writer uses its argument. So a scheme
    // read from a file of build 123 saves to the same bytes as one read from build 816.
    EXPECT_EQ(r.SaveToBytes(SchemeBuildNum), first);
}

TEST(SchemeFile, FixedPartEndsWhereTheLabelStyleBegins) {
    TScheme a;
    TScheme b;
    b.captionstyle.ffont.name = a.captionstyle.ffont.name + "XYZ";
    const std::string ba = a.SaveToBytes(816), bb = b.SaveToBytes(816);
    // The sum is 14736, the offset of the font name's length. The two schemes differ only in that
    // name, so the bytes before it must agree and the byte at it must differ.
    EXPECT_EQ(ba.substr(0, 14715 + 8 + 1 + 4 + 8), bb.substr(0, 14715 + 8 + 1 + 4 + 8));
    EXPECT_NE(ba[14715 + 8 + 1 + 4 + 8], bb[14715 + 8 + 1 + 4 + 8]) << "the font name's length";
    // Three more characters add six bytes, so the name is stored with two bytes per character.
    EXPECT_EQ(bb.size(), ba.size() + 6);
    EXPECT_EQ(ba.back(), 0) << "SelectAtomsWithBorder is the last byte";
}

TEST(SchemeFile, ReadingRulesOfLineTypeBackgroundAndDerivedStyles) {
    TScheme s;
    s.bondsinfo[0].F2dStyle = false;
    s.bondsinfo[0].F2dLineType = 3;
    s.bondsinfo[1].F2dStyle = true;
    s.bondsinfo[1].F2dLineType = 4;
    s.backcolor = 0xAB102030;
    s.isostyle.Transp = true;
    TScheme r;
    r.LoadFromBytes(s.SaveToBytes(816));
    // A line type is kept only for a bond in 2D style: the 3 of bond type 0 is dropped to 0, while
    // the 4 of bond type 1 stays.
    EXPECT_EQ(r.bondsinfo[0].F2dLineType, 0);
    EXPECT_EQ(r.bondsinfo[1].F2dLineType, 4);
    // Only the low three bytes of the background colour survive reading, so 0xAB102030 becomes
    // 0x102030.
    EXPECT_EQ(r.backcolor, 0x102030u);
    // The cavity and PCM sphere styles were not set on the saved scheme. After loading, both
    // follow the transparency of isostyle, and the spheres also take the colour of its Surf1.
    EXPECT_EQ(r.CavityStyle.Col, FColorToInt(GreenSurface().ambient));
    EXPECT_TRUE(r.CavityStyle.Transp);
    EXPECT_TRUE(r.PCMSpheresStyle.surf.transparent);
    EXPECT_EQ(r.PCMSpheresStyle.surf.ambient.red, s.isostyle.Surf1.ambient.red);
}

TEST(SchemeFile, ShortOrDamagedFilesAreRefusedAndChangeNothing) {
    const std::string good = ShippedBallAndStick().SaveToBytes(816);
    TScheme target;
    target.name = "kept";
    target.atomsinfo[6].Radius = 0.77;
    // The cuts fall at nothing at all, inside the 8-byte build number, within the fixed part, past
    // its end at 14736, and one byte short of the whole file.
    for (std::size_t cut : {std::size_t(0), std::size_t(7), std::size_t(5000), std::size_t(14715), std::size_t(14800),
                            good.size() - 1}) {
        // Refusing is not enough: the radius and name set above must survive. The reader therefore
        // may not touch the target before the whole input has proved readable.
        EXPECT_THROW(target.LoadFromBytes(good.substr(0, cut)), EQuorvantaError) << cut;
        EXPECT_EQ(target.atomsinfo[6].Radius, 0.77);
        EXPECT_EQ(target.name, "kept");
    }
    // A list count far beyond the bytes left is refused, not allocated.
    std::string bad = good;
    // The count is positive as a signed 32-bit number, so a test for negative values alone would
    // let it through. Its position, 16 bytes from the end, depends on what follows it: a new
    // trailing field or longer lists would move it.
    const std::int32_t huge = 0x7FFFFFF0;
    std::memcpy(bad.data() + bad.size() - 16, &huge, 4); // the count of label types
    EXPECT_THROW(target.LoadFromBytes(bad), EQuorvantaError);
    EXPECT_THROW(target.LoadFromFile("/nonexistent/folder/x.bin"), EQuorvantaError);
}

TEST(ShippedSchemes, EveryFileReadsBackAndTheVectorStylesHaveLength) {
    scenetest::UseShippedSchemes("shipped_schemes_user");
    ASSERT_EQ(SchemesData.SchemesCount, 5);
    for (const char* name : {"Ball and stick", "Sticks", "Space filling", "Wire", "Structural formula"})
        EXPECT_GE(scenetest::SchemeNumByName(name), 0) << name;
    // The addresses are compared, not the contents: the scheme drawn with is the list's own entry,
    // so an edit through DrawScheme changes the list.
    EXPECT_EQ(&DrawScheme(CurPicture()), SchemesData.schemes[scenetest::SchemeNumByName("Ball and stick")].get());
    for (int i = 0; i < SchemesData.SchemesCount; ++i) {
        const TScheme& s = *SchemesData.schemes[i];
        std::ifstream f(s.sourcefilename, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), {});
        // Saving with 816 must reproduce the file byte for byte, so a change of the format or of
        // the build number in the shipped files fails here.
        EXPECT_EQ(s.SaveToBytes(816), bytes) << s.name;
        // A blank template leaves the custom vector with length 0, so a shipped file that forgot
        // these styles would draw vectors that cannot be seen.
        for (TVectType k : {vtCrystAxes, vtCrystCell, vtcustom}) {
            EXPECT_GT(s.VectsStyle[k].Length, 0) << s.name;
            EXPECT_GT(s.VectsStyle[k].Thickness, 0) << s.name;
        }
        EXPECT_EQ(s.captionstyle.ffont.name, "Courier New");
        EXPECT_TRUE(s.captionstyle.ffont.bold);
        EXPECT_EQ(s.mainlight.ambint, 0.7);
        // Space filling draws no hydrogen bonds, a 2D scheme uses normalcylinder, and the
        // remaining schemes draw them fragmented.
        EXPECT_EQ(s.bondsinfo[btHBond].Style, s.name == "Space filling" ? notexist : s.Is2dStyle() ? normalcylinder : fragmented);
    }
    const TScheme& sf = *SchemesData.schemes[scenetest::SchemeNumByName("Space filling")];
    EXPECT_DOUBLE_EQ(sf.atomsinfo[6].Radius, 1.70);
    const TScheme& twod = *SchemesData.schemes[scenetest::SchemeNumByName("Structural formula")];
    EXPECT_TRUE(twod.Is2dStyle());
    EXPECT_EQ(twod.backcolor, 0xFFFFFFu);
    EXPECT_EQ(twod.bondsinfo[btDouble].F2dLineType, 2);
}

TEST(SchemeSource, ErrorsNameTheSourceAndLine) {
    TScheme s;
    TSchemeSourceInfo info;
    // A reader that fails for whatever name it is asked, so the sources below have nothing to fall
    // back on.
    const TSchemeSourceReader none = [](const std::string& n) -> std::string { throw EQuorvantaError("no " + n); };
    try {
        ReadSchemeSource("name \"A\"\nlighting maybe\n", "a.txt", none, s, info);
        FAIL();
    } catch (const EQuorvantaError& e) {
        EXPECT_NE(std::string(e.what()).find("a.txt:2"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ReadSchemeSource("name \"A\"\n", "b.txt", none, s, info), EQuorvantaError) << "no palette";
}

// ---- The scheme list

namespace {

// Gives a test an empty scheme list and fresh folders for reading and for the user. The list is
// global and no destructor clears it, so the tests that use this struct end with RemoveAllSchemes.
struct SchemeFolder {
    fs::path dir;
    explicit SchemeFolder(const std::string& name) : dir(qvtest::TempDir(name)) {
        qv::Paths::SetUserDataDir(qvtest::TempDir(name + "_user"));
        RemoveAllSchemes(CurPicture());
        SchemesData.mainscheme = -1;
        // ReadSchemeFromString receives only an index line with a bare file name, so the folder
        // has to be set here.
        SchemesData.SchemesReadDir = dir;
    }
    // The carbon radius serves as a mark to tell the files apart. The name inside the file stays
    // that of the built-in scheme; the tests see the names given by the index lines instead.
    void Scheme(const std::string& file, double carbonradius) {
        TScheme s = ShippedBallAndStick();
        s.atomsinfo[6].Radius = carbonradius;
        WriteFile(dir / file, s.SaveToBytes(816));
    }
};

} // namespace

TEST(SchemeList, IndexLinesAreReadAsWritten) {
    SchemeFolder f("schemelist_lines");
    f.Scheme("ballandstick.bin", 0.3);
    EXPECT_TRUE(ReadSchemeFromString("\"Ball and stick\"   ballandstick.bin   *"));
    ASSERT_EQ(SchemesData.SchemesCount, 1);
    EXPECT_EQ(SchemesData.schemes[0]->name, "Ball and stick");
    EXPECT_EQ(fs::path(SchemesData.schemes[0]->sourcefilename).filename(), "ballandstick.bin");
    EXPECT_EQ(SchemesIndexLine("Ball and stick", "ballandstick.bin", true), "\"Ball and stick\"   ballandstick.bin   *");
    // None of these lines adds an entry: text that is no index line, an empty line, blanks only,
    // and a well-formed line whose file does not exist.
    for (const char* skipped : {"abcde", "", "          ", "\"Missing\"   nofile.bin"}) EXPECT_FALSE(ReadSchemeFromString(skipped));
    EXPECT_EQ(SchemesData.SchemesCount, 1);
    // Without quotes the name is the line without its first and last character.
    EXPECT_TRUE(ReadSchemeFromString("xballandstick.bin"));
    EXPECT_EQ(SchemesData.schemes[1]->name, "ballandstick.bi");
    RemoveAllSchemes(CurPicture());
}

TEST(SchemeList, SkippedLinesDoNotShiftTheCurrentScheme) {
    SchemeFolder f("schemelist_index");
    f.Scheme("b.bin", 0.31);
    f.Scheme("c.bin", 0.32);
    // There is no a.bin, so its line is skipped. The star stands on the third line, but C becomes
    // the second entry, and the current index must be 1 and not 2.
    WriteFile(f.dir / "schemdat.txt", "\"A\"   a.bin\r\n\"B\"   b.bin\r\n\"C\"   c.bin   *\r\n");
    EXPECT_EQ(ReadSchemesFromDir(f.dir), 2);
    EXPECT_EQ(SchemesData.schemes[0]->name, "B");
    EXPECT_EQ(SchemesData.curscheme, 1);
    ApplyCurScheme(CurPicture(), CurScene(), CurrentMolecule());
    EXPECT_EQ(DrawScheme(CurPicture()).atomsinfo[6].Radius, 0.32);
    RemoveAllSchemes(CurPicture());
}

TEST(SchemeList, ListStopsAtFiftyOneSchemes) {
    SchemeFolder f("schemelist_full");
    f.Scheme("s.bin", 0.3);
    std::string index;
    // All 60 lines name the same file, which is allowed, so only the limit on the list can stop
    // the reading.
    for (int i = 0; i < 60; ++i) index += "\"S" + std::to_string(i) + "\"   s.bin\r\n";
    WriteFile(f.dir / "schemdat.txt", index);
    EXPECT_EQ(ReadSchemesFromDir(f.dir), 51);
    EXPECT_FALSE(CloneScheme("One too many"));
    EXPECT_EQ(SchemesData.SchemesCount, 51);
    RemoveAllSchemes(CurPicture());
}

TEST(SchemeList, FileNamesForNewSchemesAvoidTakenOnes) {
    SchemeFolder f("schemelist_names");
    f.Scheme("ball.bin", 0.3);
    ASSERT_TRUE(ReadSchemeFromString("\"Ball\"   ball.bin   *"));
    EXPECT_EQ(ProposedCloneName(), "Ball 1");
    // The plain ball.bin already belongs to the listed scheme, so a number is appended, starting
    // at 1. Once ball1.bin exists in the user's folder, though no scheme lists it, the next
    // proposal is ball2.bin.
    EXPECT_EQ(fs::path(GetSchemeFileByName("Ball")).filename(), "ball1.bin");
    WriteFile(SchemesWriteDir() / "ball1.bin", "x");
    EXPECT_EQ(fs::path(GetSchemeFileByName("Ball")).filename(), "ball2.bin");
    // None of these characters may appear in a file name made from a scheme name, so the stem is
    // empty. The numbering still works on it: when ".bin" is taken, "1.bin" follows.
    EXPECT_EQ(fs::path(GetSchemeFileByName("?! .,")).filename(), ".bin");
    WriteFile(SchemesWriteDir() / ".bin", "x");
    EXPECT_EQ(fs::path(GetSchemeFileByName("?! .,")).filename(), "1.bin");
    ASSERT_TRUE(CloneScheme("Ball 1"));
    EXPECT_EQ(SchemesData.curscheme, 1);
    EXPECT_EQ(fs::path(SchemesData.schemes[1]->sourcefilename).filename(), "ball2.bin");
    // The clone is now the current scheme, so its new name is the base of the proposal. A trailing
    // number is raised by one, whereas "Ball" without a number got " 1" appended.
    SchemesData.schemes[1]->name = "Scheme 2";
    EXPECT_EQ(ProposedCloneName(), "Scheme 3");
    RemoveAllSchemes(CurPicture());
}

TEST(SchemeList, MovingAndRemovingKeepTheCurrentSchemeValid) {
    SchemeFolder f("schemelist_remove");
    f.Scheme("a.bin", 0.31);
    f.Scheme("b.bin", 0.32);
    f.Scheme("c.bin", 0.33);
    WriteFile(f.dir / "schemdat.txt", "\"A\"   a.bin   *\r\n\"B\"   b.bin\r\n\"C\"   c.bin\r\n");
    ReadSchemesFromDir(f.dir);
    ApplyCurScheme(CurPicture(), CurScene(), CurrentMolecule());
    EXPECT_FALSE(MoveCurSchemeUp()) << "first scheme";
    // The order A, B, C becomes B, A, C, and curscheme moves from 0 to 1 to stay with A.
    EXPECT_TRUE(MoveCurSchemeDown());
    EXPECT_EQ(SchemesData.schemes[1]->name, "A");
    EXPECT_EQ(SchemesData.curscheme, 1);
    // The slot drawn with now holds B's content.
    EXPECT_EQ(DrawScheme(CurPicture()).name, "B");
    // Removing the scheme drawn with applies the selected one.
    SchemesData.curscheme = 0;
    ASSERT_TRUE(RemoveCurScheme(CurPicture(), CurScene(), CurrentMolecule()));
    EXPECT_EQ(SchemesData.SchemesCount, 2);
    EXPECT_EQ(&DrawScheme(CurPicture()), SchemesData.schemes[SchemesData.curscheme].get());
    // C is now the last entry at index 1. Removing it leaves that index past the end, so curscheme
    // has to fall back to 0.
    SchemesData.curscheme = 1;
    ASSERT_TRUE(RemoveCurScheme(CurPicture(), CurScene(), CurrentMolecule()));
    ASSERT_EQ(SchemesData.SchemesCount, 1);
    EXPECT_EQ(SchemesData.curscheme, 0);
    EXPECT_EQ(&DrawScheme(CurPicture()), SchemesData.schemes[0].get());
    EXPECT_FALSE(RemoveCurScheme(CurPicture(), CurScene(), CurrentMolecule())) << "the last scheme stays";
    // Save all writes the index and the file into the user's folder.
    SaveAllSchemes();
    // The index is read in binary so that its "\r\n" is compared as written. The one remaining
    // scheme is the current one and so carries the star.
    std::ifstream idx(SchemesWriteDir() / "schemdat.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(idx)), {});
    EXPECT_EQ(text, "\"" + SchemesData.schemes[0]->name + "\"   " +
                        fs::path(SchemesData.schemes[0]->sourcefilename).filename().string() + "   *\r\n");
    RemoveAllSchemes(CurPicture());
}

TEST(SchemeList, MissingIndexGivesTheBuiltInSchemeAndSaysSo) {
    qv::HeadlessNotifier n;
    n.quiet = true;
    // Declared after the notifier it installs, so it is destroyed first and the notifier outlives
    // its use.
    qv::ScopedNotifier scoped(n);
    qv::Paths::SetDataDir(qvtest::TempDir("schemelist_nodata"));
    qv::Paths::SetUserDataDir(qvtest::TempDir("schemelist_nodata_user"));
    // The result counts the schemes read from files, so it is 0 although the list then holds the
    // built-in one.
    EXPECT_EQ(ReadSchemes(CurPicture(), CurScene(), CurrentMolecule()), 0);
    ASSERT_EQ(SchemesData.SchemesCount, 1);
    EXPECT_EQ(DrawScheme(CurPicture()).name, "Ball and stick");
    // A blank template has radius 0 here, so this shows that the built-in scheme was really filled
    // in.
    EXPECT_GT(DrawScheme(CurPicture()).atomsinfo[6].Radius, 0.2);
    ASSERT_EQ(n.messages.size(), 1u);
    EXPECT_NE(n.messages[0].text.find("built-in"), std::string::npos);
    RemoveAllSchemes(CurPicture());
}

TEST(SchemeRules, ShadowsFollowLightingAndTheAtomLimit) {
    scenetest::UseShippedSchemes("shadow_rule_user");
    InitCurrentMolecule();
    TScheme& s = DrawScheme(CurPicture());
    s.enablelighting = true;
    s.drawshadows = true;
    // The limit is inclusive: exactly 200 atoms still cast shadows, and the one added below makes
    // 201 and turns them off. Clearing the flag lifts the limit, but without lighting there are no
    // shadows whatever drawshadows says.
    for (int i = 0; i < 200; ++i) CurrentMolecule().AddAtom(i * 2.0, 0, 0, 1);
    SchemesData.FHideShadowsIfNumberOfAtomsBigger200 = true;
    EXPECT_TRUE(infodata.GetDrawShadows(CurPicture(), CurrentMolecule())) << "200 atoms";
    CurrentMolecule().AddAtom(500, 0, 0, 1);
    EXPECT_FALSE(infodata.GetDrawShadows(CurPicture(), CurrentMolecule()));
    SchemesData.FHideShadowsIfNumberOfAtomsBigger200 = false;
    EXPECT_TRUE(infodata.GetDrawShadows(CurPicture(), CurrentMolecule()));
    s.enablelighting = false;
    EXPECT_FALSE(infodata.GetDrawShadows(CurPicture(), CurrentMolecule()));
    InitCurrentMolecule();
    // The scheme was edited in place in the global list, so the list is read again for the tests
    // that follow.
    ReadSchemes(CurPicture(), CurScene(), CurrentMolecule());
}
