// A file kind added from this one file: its number and name, reader, job splitting and
// recognition go into one TFileKind, registered with one line; files of it are then recognised
// and opened as those of any other kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "molecule/chem_data.h"
#include "results/file_kind.h"
#include "results/file_kind_registry.h"
#include "results/job_data.h"
#include "results/job_splitting.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "registered_file_kinds.h"

namespace {

// The last number a kind added after the table may take: the program's added kinds count up
// from FirstAddedFileKind.
constexpr TJobFileType jftToy = TJobFileType(LastAddedFileKind);

// A toy file: molecules, each a "TOY MOLECULE <name>" line and then "symbol x y z" lines.
bool FileIsToy(const TFileHead& head) { return head.Line(0).starts_with("TOY MOLECULE"); }

void ReadFromToyList(TJobData& job, const TParserList& list, int begline, int lastline) {
    job.fname = std::string(CuttenStringView(list.GetLine(begline).substr(12)));
    for (int l = begline + 1; l <= lastline; ++l) {
        const auto f = SeekStringViews(list.GetLine(l));
        if (f.size() != 4) continue;
        job.fatoms.Add(AtomTypeNum(std::string(f[0])));
        job.fMainGeometry->Add(TVect{StrToFloat(f[1]), StrToFloat(f[2]), StrToFloat(f[3])});
    }
    job.fMainGeometry->WatchExisting();
    job.WatchCorrect();
}

// One job per molecule.
void SplitToyMolecules(TResultData& data, const TParserList& list, int begline, int lastline, TJobListReader reader) {
    SplitByStarts(data, list, AllLinesWith(list, "TOY MOLECULE", 1, begline, lastline), lastline, reader);
}

TFileKind ToyFileKind() {
    return {.kind = jftToy,
            .name = "jftToy",
            .extensions = {".toy"},
            .signature = FileIsToy,
            .jobReader = ReadFromToyList,
            .split = SplitToyMolecules};
}

const char* const TwoMolecules = "TOY MOLECULE water\n"
                                 "O 0.0 0.0 0.117\n"
                                 "H 0.0 0.757 -0.467\n"
                                 "H 0.0 -0.757 -0.467\n"
                                 "TOY MOLECULE hydrogen\n"
                                 "H 0.0 0.0 0.0\n"
                                 "H 0.0 0.0 0.74\n";

class ToyKindTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of each test's own: ctest runs the tests side by side.
        dir = std::filesystem::temp_directory_path() /
              (std::string("qv_toy_kind_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        const auto p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::filesystem::path dir;
    // The kinds added here go when the case ends.
    qvtest::TFileKindsKept kinds;
};

TEST_F(ToyKindTest, OneRegistryLineMakesItsFilesRecognisedAndRead) {
    const std::string byext = Write("pair.toy", TwoMolecules);
    const std::string byhead = Write("pair.txt", TwoMolecules);
    EXPECT_EQ(WatchFileType(byext), jftUnknown);
    EXPECT_EQ(WatchFileType(byhead), jftUnknown);

    qvtest::PutFileKind(ToyFileKind());

    EXPECT_STREQ(JobFileTypeName(jftToy), "jftToy");
    for (const std::string& file : {byext, byhead}) {
        ASSERT_EQ(WatchFileType(file), jftToy) << file;
        TResultData data;
        data.ReadFromFile(file, WatchFileType(file));
        EXPECT_EQ(data.fType, jftToy);
        EXPECT_TRUE(data.FLoadMessage.empty()) << data.FLoadMessage;
        ASSERT_EQ(data.fjobscount, 2) << file;
        EXPECT_EQ(data.Job(0)->fname, "water");
        EXPECT_EQ(data.Job(0)->fatoms.fcount, 3);
        EXPECT_EQ(data.Job(0)->fatoms[0], 8);
        EXPECT_NEAR(data.Job(0)->fMainGeometry->GetVect(1).y, 0.757, 1e-12);
        EXPECT_EQ(data.Job(1)->fname, "hydrogen");
        EXPECT_EQ(data.Job(1)->fatoms.fcount, 2);
        EXPECT_EQ(data.Job(1)->SourceSpan().Beg, 4);
        EXPECT_EQ(data.Job(1)->SourceSpan().Last, 6);
    }
}

TEST_F(ToyKindTest, ItsSignatureTakesTheGivenPlaceInTheRecognitionOrder) {
    // A toy file whose text also holds a Gaussian banner: the Gaussian signature claims it
    // unless the toy signature is placed before it.
    const std::string file = Write("banner.txt", std::string(TwoMolecules) + " Entering Gaussian System\n");
    ASSERT_TRUE(FileKindRank(jftGauss) && FileKindRank(jftMolden));
    struct Case {
        int rank;
        TJobFileType expected;
    };
    for (const Case c : {Case{RankAfterSignatures, jftGauss}, Case{*FileKindRank(jftGauss) + 1, jftGauss},
                         Case{*FileKindRank(jftGauss) - 1, jftToy}, Case{*FileKindRank(jftMolden) - 1, jftToy}}) {
        TFileKind toy = ToyFileKind();
        toy.extensions.clear();
        toy.rank = c.rank;
        qvtest::PutFileKind(toy);
        EXPECT_EQ(WatchFileType(file), c.expected) << c.rank;
    }
    // The tests on the name come first.
    qvtest::PutFileKind(ToyFileKind());
    EXPECT_EQ(WatchFileType(Write("pair.xyz", TwoMolecules)), jftxyz);
    // Taken out, the kind leaves the order.
    qvtest::TakeOutFileKind(jftToy);
    EXPECT_EQ(WatchFileType(Write("pair.toy", TwoMolecules)), jftUnknown);
}

TEST_F(ToyKindTest, WithoutASplittingOneJobTakesTheWholeFile) {
    TFileKind toy = ToyFileKind();
    toy.split = nullptr;
    qvtest::PutFileKind(toy);
    TResultData data;
    data.ReadFromFile(Write("pair.toy", TwoMolecules), jftToy);
    ASSERT_EQ(data.fjobscount, 1);
    EXPECT_EQ(data.Job(0)->fatoms.fcount, 5);
}

TEST_F(ToyKindTest, ItsNumberAndNameAreItsOwn) {
    EXPECT_EQ(JobFileTypeFromOrdinal(LastAddedFileKind), jftUnknown);
    EXPECT_FALSE(FileKindNamed("jftToy"));
    qvtest::PutFileKind(ToyFileKind());
    EXPECT_EQ(JobFileTypeFromOrdinal(LastAddedFileKind), jftToy);
    EXPECT_EQ(FileKindNamed("jftToy"), jftToy);
    EXPECT_EQ(FileKindNamed("jftGamessTRJ"), jftGamessTRJ);

    // A number, a name or an extension another kind has, and numbers that are no kind's, are
    // refused with a message naming both kinds.
    const TJobFileType next = TJobFileType(LastAddedFileKind - 1);
    struct Case {
        TJobFileType kind;
        const char* name;
        const char* extension;
        const char* refusal;
    };
    for (const Case c :
         {Case{jftToy, "jftOther", ".other", "File kind 255 is taken by jftToy; jftOther needs a number of its own."},
          Case{next, "jftToy", ".other",
               "The name jftToy is taken by file kind 255; file kind 254 needs a name of its own."},
          Case{next, "jftGauss", ".other",
               "The name jftGauss is taken by file kind 0; file kind 254 needs a name of its own."},
          Case{next, "jftOther", ".toy",
               "The extension .toy is taken by jftToy; jftOther needs extensions of its own."},
          Case{next, "jftOther", ".pdb",
               "The extension .pdb is taken by jftPDB; jftOther needs extensions of its own."},
          Case{next, "", ".other", "File kind 254 has no name."},
          Case{jftGauss, "jftToy", ".other", "File kind 0 is jftGauss of the kind-number table, not jftToy."},
          Case{jftUnknown, "jftToy", ".other", "File kind number 66 is no kind's."},
          Case{TJobFileType(LastAddedFileKind + 1), "jftBig", ".other", "File kind number 256 is no kind's."}}) {
        TFileKind kind = ToyFileKind();
        kind.kind = c.kind;
        kind.name = c.name;
        kind.extensions = {c.extension};
        try {
            qvtest::PutFileKind(kind);
            ADD_FAILURE() << c.name << " registered as " << int(c.kind);
        } catch (const EQuorvantaError& e) {
            EXPECT_STREQ(e.what(), c.refusal);
        }
    }
    // Nothing refused is registered, nor replaces what was.
    EXPECT_EQ(FindFileKind(next), nullptr);
    EXPECT_STREQ(JobFileTypeName(jftToy), "jftToy");
    ASSERT_NE(GetJobReader(jftGauss), nullptr);
    EXPECT_NE(GetJobReader(jftGauss), ReadFromToyList);
}

// A toy molecule by its head, whatever the file's name.
std::optional<TJobFileType> ToyByContent(const TFileToRecognise& file) {
    return file.Head() && FileIsToy(*file.Head()) ? std::optional(jftToy) : std::nullopt;
}

// An extension that a recognition row decides by name alone is its kind's as the kind's own
// extensions are: a kind that names ".xyz", which the XYZ kinds claim, would take every XYZ file
// and read none. A row that looks at the content of such files before them is served.
TEST_F(ToyKindTest, AnExtensionClaimedByNameIsOneKindsWhetherNamedOrClaimed) {
    struct Case {
        std::vector<std::string> extensions, claims;
        const char* refusal;
    };
    for (const Case& c :
         {Case{{".xyz"}, {}, "The extension .xyz is taken by jftxyz; jftToy needs extensions of its own."},
          Case{{".toy", ".mol"}, {}, "The extension .mol is taken by jftMDL; jftToy needs extensions of its own."},
          Case{{".toy"}, {".pdb"}, "The extension .pdb is taken by jftPDB; jftToy needs extensions of its own."},
          Case{{".toy"}, {".cube"}, "The extension .cube is taken by jftCube; jftToy needs extensions of its own."}}) {
        TFileKind toy = ToyFileKind();
        toy.extensions = c.extensions;
        toy.recognition = {{1050, ToyByContent, c.claims}};
        try {
            qvtest::PutFileKind(toy);
            ADD_FAILURE() << c.refusal << " not refused";
        } catch (const EQuorvantaError& e) {
            EXPECT_STREQ(e.what(), c.refusal);
        }
    }
    const std::string methane = Write("methane.xyz", "5\nmethane\nC 0 0 0\nH 0.63 0.63 0.63\nH -0.63 -0.63 0.63\n"
                                                     "H -0.63 0.63 -0.63\nH 0.63 -0.63 -0.63\n");
    EXPECT_EQ(WatchFileType(methane), jftxyz);

    TFileKind toy = ToyFileKind();
    toy.recognition = {{1050, ToyByContent}};
    qvtest::PutFileKind(toy);
    EXPECT_EQ(WatchFileType(Write("pair.xyz", TwoMolecules)), jftToy);
    EXPECT_EQ(WatchFileType(methane), jftxyz);
}

// Toys by the name ".xyz" alone, by the name and what the file holds, and by any name.
std::optional<TJobFileType> ToyByXyzName(const TFileToRecognise& file) {
    return file.Ext() == ".xyz" ? std::optional(jftToy) : std::nullopt;
}
std::optional<TJobFileType> ToyByXyzNameAndContent(const TFileToRecognise& file) {
    return file.Ext() == ".xyz" ? ToyByContent(file) : std::nullopt;
}
std::optional<TJobFileType> ToyByAnyName(const TFileToRecognise&) { return jftToy; }
// The same, reading the file itself.
std::optional<TJobFileType> ToyByXyzNameReadingTheFile(const TFileToRecognise& file) {
    if (file.Ext() != ".xyz") return std::nullopt;
    const std::optional<TFileHead> head = GetFileHead(file.Path());
    return head && FileIsToy(*head) ? std::optional(jftToy) : std::nullopt;
}

// A row that takes files by the name alone claims that name: one that does not is refused, at any
// rank, with the one message naming the kind, the rank and the extension, and ne.xyz stays an XYZ
// file. One claiming a name another kind claims clashes with it; rows that test the content too
// are served.
TEST_F(ToyKindTest, ARowThatTakesFilesByTheNameAloneMustClaimIt) {
    const std::string neon = Write("ne.xyz", "1\nneon\nNe 0.0 0.0 0.0\n");
    struct Case {
        int rank;
        TRecognitionTest test;
        std::vector<std::string> claims;
        const char* refusal;
    };
    for (const Case& c :
         {Case{1050, ToyByXyzName, {},
               "The extension .xyz is taken by name alone by jftToy at rank 1050; jftToy needs it among the claims "
               "of that row."},
          Case{7600, ToyByXyzName, {".toy"},
               "The extension .xyz is taken by name alone by jftToy at rank 7600; jftToy needs it among the claims "
               "of that row."},
          Case{1050, ToyByAnyName, {},
               "A file of any name is taken by name alone by jftToy at rank 1050; jftToy needs that row to test the "
               "content."},
          Case{1050, ToyByXyzName, {".xyz"},
               "The extension .xyz is taken by jftxyz; jftToy needs extensions of its own."}}) {
        TFileKind toy = ToyFileKind();
        toy.recognition = {{c.rank, c.test, c.claims}};
        try {
            qvtest::PutFileKind(toy);
            ADD_FAILURE() << c.refusal << " not refused";
        } catch (const EQuorvantaError& e) {
            EXPECT_STREQ(e.what(), c.refusal);
        }
        EXPECT_EQ(FindFileKind(jftToy), nullptr);
        EXPECT_EQ(WatchFileType(neon), jftxyz);
    }
    for (const TRecognitionTest test : {ToyByXyzNameAndContent, ToyByXyzNameReadingTheFile}) {
        TFileKind toy = ToyFileKind();
        toy.recognition = {{1050, test}};
        qvtest::PutFileKind(toy);
        EXPECT_EQ(WatchFileType(neon), jftxyz);
        EXPECT_EQ(WatchFileType(Write("pair.xyz", TwoMolecules)), jftToy);
    }
}

// The kinds are registered whole: a list in which two kinds clash registers none of it, and the
// message names both kinds, as the program says at start-up.
TEST_F(ToyKindTest, AListOfKindsIsRegisteredWholeOrNotAtAll) {
    const std::vector<TFileKind> before = RegisteredFileKinds();
    const TFileKind toy = ToyFileKind();
    TFileKind second = ToyFileKind();
    second.kind = TJobFileType(LastAddedFileKind - 1);
    second.name = "jftSecondToy";
    struct Case {
        const char* clash;
        void (*make)(TFileKind& second);
        const char* refusal;
    };
    for (const Case& c : {Case{"number", [](TFileKind& k) { k.kind = jftToy; },
                               "File kind 255 is taken by jftToy; jftSecondToy needs a number of its own."},
                          Case{"name", [](TFileKind& k) { k.name = "jftToy"; },
                               "The name jftToy is taken by file kind 255; file kind 254 needs a name of its own."},
                          Case{"extension", [](TFileKind&) {},
                               "The extension .toy is taken by jftToy; jftSecondToy needs extensions of its own."}}) {
        TFileKind clashing = second;
        c.make(clashing);
        std::vector<TFileKind> kinds = before;
        kinds.insert(kinds.begin() + 3, toy);
        kinds.push_back(clashing);
        try {
            RegisterFileKinds(kinds);
            ADD_FAILURE() << "a clash of " << c.clash << " registered";
        } catch (const EQuorvantaError& e) {
            EXPECT_STREQ(e.what(), c.refusal);
        }
        EXPECT_TRUE(RegisteredFileKinds() == before) << c.clash;
    }
    // Without the clash the whole list is registered.
    second.extensions = {".toy2"};
    std::vector<TFileKind> kinds = before;
    kinds.push_back(toy);
    kinds.push_back(second);
    RegisterFileKinds(kinds);
    EXPECT_TRUE(RegisteredFileKinds() == kinds);
    EXPECT_EQ(WatchFileType(Write("two.toy2", TwoMolecules)), second.kind);
}

} // namespace
