// Batch files and scripts, compared byte for byte with golden files (QV_UPDATE_GOLDEN=1 rewrites
// them); Windows files are saved with CR LF, the custom and shell scripts with LF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_data.h"
#include "foundation/safe_save.h"
#include "jobs/batch_files.h"
#include "molecule/chem_data.h"
#include "platform/paths.h"
#include "qvdumptext.h"
#include "results/file_kind.h"

namespace batchtest {

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Saves the lines as the windows save them and compares the file with its golden copy.
void ExpectSavedGolden(const std::vector<std::string>& lines, const std::string& name, const char* eol = "\r\n") {
    const auto tmp = qvtest::TempDir("batchgolden") / name;
    SafeSaveLines(tmp.string(), lines, eol);
    const std::string bytes = ReadBytes(tmp);
    const auto golden = std::filesystem::path(qvtest::SourceDir()) / "tests/jobs/golden/batch" / name;
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << bytes;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << "missing golden file " << golden;
    EXPECT_EQ(bytes, ReadBytes(golden)) << name;
}

} // namespace batchtest

TEST(BatchFiles, GaussianBcfKeepsTheFileNamesOwnExtension) {
    const std::vector<std::string> list = {"C:\\jobs\\water.gjf", "job", "C:\\my.dir\\job", "", "/home/u/x.opt.gjf"};
    batchtest::ExpectSavedGolden(GaussBcfLines(list), "gaussian.bcf");
    EXPECT_EQ(GaussBcfLines({"C:\\my.dir\\job"})[0], "C:\\my.dir\\job , C:\\my.dir\\job.out");
    EXPECT_TRUE(GaussBcfLines({}).empty());
}

TEST(BatchFiles, GaussianRunsOneFileWithArgumentsNotAShellText) {
    EXPECT_EQ(GaussianRunOneFileArguments("C:\\G16W\\g16.exe", "C:\\w\\a b.gjf"),
              (std::vector<std::string>{"-run", "-inp=C:\\w\\a b.gjf", "-out=C:\\w\\a b.out"}));
    EXPECT_EQ(GaussianRunOneFileArguments("/opt/g16/g16", "/w/my dir/a.gjf"),
              (std::vector<std::string>{"/w/my dir/a.gjf", "/w/my dir/a.out"}));
    EXPECT_TRUE(IsWindowsProgramFile("C:\\ORCA\\ORCA.EXE"));
    EXPECT_FALSE(IsWindowsProgramFile("/opt/orca/orca"));
}

TEST(BatchFiles, FireflyDriveAndFolderLines) {
    batchtest::ExpectSavedGolden(FireflyBatLines("D:\\Firefly\\firefly.exe", {"C:\\w\\a.inp", "C:\\w\\b.inp"}),
                                 "firefly.bat");
    struct Case {
        const char* exe;
        std::vector<std::string> head;
    };
    const Case cases[] = {
        {"k:\\ff\\firefly.exe", {"cd /d \"k:\\ff\\\""}},                     // no drive line beyond H
        {"\\\\server\\ff\\firefly.exe", {"cd /d \"\\\\server\\ff\\\""}},     // network path
        {"e:\\ff\\firefly.exe", {"E:", "cd /d \"e:\\ff\\\""}},               // upper-cased drive
        {"firefly.exe", {}},                                               // folder part too short
        {"/opt/firefly/firefly", {"cd /d \"/opt/firefly/\""}},
    };
    for (const Case& c : cases) EXPECT_EQ(FireflyBatLines(c.exe, {}), c.head) << c.exe;
    EXPECT_TRUE(FireflyBatLines("C:firefly.exe", {"a.inp"}).empty());
}

TEST(BatchFiles, WinGamessLinesWithInjectedStamp) {
    const TWinGamessStamp stamp{"VERYLONGCOMPUTERNAME", "2026-12-13", "05:40:00"};
    batchtest::ExpectSavedGolden(
        WinGamessBatLines("06", "C:\\WinGAMESS\\", {"C:\\w\\a.inp", "D:\\calc\\x.opt.inp"}, stamp), "wingamess.bat");
    EXPECT_EQ(WinGamessBatLines("06", "", {}, stamp),
              (std::vector<std::string>{"@echo off", "echo Gamess runs on VERYLONGCOMPUTE using 1 CPU", "@echo off",
                                        "echo All jobs processed."}));
}

// Windows scripts with blanks in every path, on drives other than the one the script starts on:
// every path stands in double quotes (a blank cuts an unquoted one: the output would go to "C:\My",
// "del" would remove every "opt.*"), and every change of folder changes the drive too ("cd /d").
TEST(BatchFiles, WindowsScriptsQuoteEveryPathAndChangeTheDrive) {
    const std::string input = "C:\\My Jobs\\water opt.inp";
    TConversionScript conversion;
    conversion.ProgramPath = "C:\\Program Files\\Quorvanta\\quorvanta.exe";
    conversion.SourceDirs = {"D:\\My Data\\", "E:\\More Data"};
    conversion.Extensions = {"out"};
    conversion.Kind = ckXyz;
    conversion.DestDir = "F:\\My Pics";
    struct Case {
        const char* script;
        std::vector<std::string> lines;
        std::vector<std::string> folders; // the "cd /d" lines' folders, in order
        std::vector<std::string> expected; // lines the script must hold
    };
    const Case cases[] = {
        {"Firefly",
         FireflyBatLines("I:\\Fire Fly\\firefly.exe", {input}),
         {"I:\\Fire Fly\\"},
         {"SET \"INPUT=C:\\My Jobs\\water opt.inp\"", "\"firefly.exe\" -f >\"C:\\My Jobs\\water opt.out\""}},
        {"WinGAMESS",
         WinGamessBatLines("06", "E:\\Win GAMESS\\", {input}, {"PC", "2026-12-13", "05:40:00"}),
         {"E:\\Win GAMESS\\temp", "E:\\Win GAMESS\\scratch", "E:\\Win GAMESS\\"},
         {"del \"water opt.*\"", "copy \"C:\\My Jobs\\water opt.inp\" \"E:\\Win GAMESS\\scratch\\water opt.F05\"",
          "csh -f runscript.csh \"water opt\" 06 1 \"E:\\Win GAMESS\" PC 2026-12-13 05:40:00 > \"C:\\My Jobs\\water opt.out\""}},
        {"conversion",
         ConversionBatLines(conversion),
         {"D:\\My Data\\", "E:\\More Data"},
         {"\"C:\\Program Files\\Quorvanta\\quorvanta.exe\" -c \"%%~i\" \"F:\\My Pics\\%%~ni.xyz\")"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> folders;
        for (const std::string& line : c.lines) {
            if (line.rfind("echo ", 0) == 0 || line == "@echo off") continue; // messages, not paths
            // What stands outside the quotes holds no part of a path.
            std::string outside;
            bool quoted = false;
            for (char ch : line) {
                if (ch == '"') quoted = !quoted;
                else if (!quoted) outside += ch;
            }
            EXPECT_FALSE(quoted) << c.script << ": " << line;
            for (const char* part : {"\\", "My", "Jobs", "water", "Fly", "GAMESS", "Data", "Pics", "Files"})
                EXPECT_EQ(outside.find(part), std::string::npos) << c.script << ": " << line;
            if (line.rfind("cd", 0) != 0) continue;
            ASSERT_EQ(line.rfind("cd /d \"", 0), 0u) << c.script << ": " << line;
            folders.push_back(line.substr(7, line.size() - 8));
        }
        EXPECT_EQ(folders, c.folders) << c.script;
        for (const std::string& e : c.expected)
            EXPECT_NE(std::find(c.lines.begin(), c.lines.end(), e), c.lines.end()) << c.script << " lacks " << e;
    }
}

TEST(BatchFiles, CarriageReturnsAreRemovedOnlyWhereFound) {
    const auto dir = qvtest::TempDir("badchars");
    const std::string crlf = (dir / "crlf.inp").string(), lf = (dir / "lf.inp").string();
    SafeSaveBytes(crlf, std::string(" $CONTRL\r\n $END\r\n\r\nx\r"));
    SafeSaveBytes(lf, std::string(" $CONTRL\n $END\n"));
    EXPECT_FALSE(FileHasBadChar(lf));
    EXPECT_TRUE(FilesContainBadChar({lf, crlf}));
    const auto lftime = std::filesystem::last_write_time(lf);
    RemoveBadCharsInFilesList({lf, crlf});
    EXPECT_EQ(batchtest::ReadBytes(crlf), " $CONTRL\n $END\n\nx");
    EXPECT_EQ(std::filesystem::last_write_time(lf), lftime);
    EXPECT_FALSE(FilesContainBadChar({lf, crlf}));
    EXPECT_THROW(FileHasBadChar((dir / "missing.inp").string()), std::exception);
}

TEST(BatchFiles, OrcaAndCustomScripts) {
    // Quoted paths: a blank in a folder name would cut the line.
    EXPECT_EQ(OrcaBatLine("C:\\Program Files\\orca\\orca.exe", "D:\\my jobs\\mol.inp"),
              "\"C:\\Program Files\\orca\\orca.exe\" \"D:\\my jobs\\mol.inp\" > \"D:\\my jobs\\mol.out\"");
    const std::vector<std::string> list = {"D:\\x\\mol.inp", "", "C:\\my.dir\\job"};
    batchtest::ExpectSavedGolden(OrcaBatLines("C:\\orca\\orca.exe", list), "orca.bat");
    // The custom script is for Linux machines: LF line ends.
    batchtest::ExpectSavedGolden(CustomScriptLines("/opt/prog/run", " <", " >  ", {"/w/a.gjf", "/w/b"}), "custom.sh",
                                 "\n");
    EXPECT_EQ(CustomScriptLines("prog", " ", " > ", {"/w/my jobs/a b.inp", " "}),
              std::vector<std::string>{"prog '/w/my jobs/a b.inp' > '/w/my jobs/a b.out'"});
    EXPECT_TRUE(CustomScriptLines("prog", " ", " ", {}).empty());
    const qv::ProcessStart orca = OrcaRunOneFile("/opt/orca/orca", "/w/my job/mol.inp");
    EXPECT_EQ(orca.arguments, std::vector<std::string>{"/w/my job/mol.inp"});
    EXPECT_EQ(orca.outputFile, "/w/my job/mol.out");
    EXPECT_EQ(orca.workingFolder, "/w/my job");
}

TEST(BatchFiles, ConversionScripts) {
    TConversionScript s;
    s.ProgramPath = "C:\\Program Files\\Quorvanta\\quorvanta.exe";
    s.SourceDirs = {"C:\\calc\\", "D:\\more\\"};
    s.Extensions = {"out", "log"};
    s.Kind = ckMfj;
    s.SaveProps = true;
    s.PropNum = 2;
    s.DestDir = "D:\\pics";
    const std::vector<std::string> bat = ConversionBatLines(s);
    EXPECT_EQ(bat.size(), 11u);
    batchtest::ExpectSavedGolden(bat, "conversion.bat");
    s.ProgramPath = "/opt/my apps/quorvanta";
    s.SourceDirs = {"/data/it's here", ""};
    s.DestDir = "/pics";
    batchtest::ExpectSavedGolden(ConversionShLines(s), "conversion.sh", "\n");

    // Away from MFJ the property goes; an empty or one-character destination gets no separator.
    struct Case {
        int kind;
        const char* dest;
        const char* runline;
    };
    const Case cases[] = {
        {ckJpg, "", "\"q\" -c \"%%~i\" \"%%~ni.jpg\")"},
        {ckXyz, "X", "\"q\" -c \"%%~i\" \"X%%~ni.xyz\")"},
        {ckMfj, "D:\\p\\", "\"q\" -c \"%%~i\" \"D:\\p\\%%~ni.mfj\" p2)"},
    };
    for (const Case& c : cases) {
        TConversionScript t;
        t.ProgramPath = "q";
        t.SourceDirs = {"C:\\calc\\"};
        t.Extensions = {"out"};
        t.Kind = c.kind;
        t.SaveProps = true;
        t.PropNum = 2;
        t.DestDir = c.dest;
        EXPECT_EQ(ConversionBatLines(t).back(), c.runline) << c.kind;
    }
}

TEST(BatchFiles, PreferencesRoundTrip) {
    qv::Paths::SetUserDataDir(qvtest::TempDir("batchprefs"));
    std::vector<std::string> v;
    EXPECT_FALSE(ReadBatchPrefs("gaussbatpos.txt", v));
    SaveBatchPrefs("gaussbatpos.txt", {"/w/jobs.bcf", ""});
    ASSERT_TRUE(ReadBatchPrefs("gaussbatpos.txt", v));
    EXPECT_EQ(PrefValue(v, 0), "/w/jobs.bcf");
    EXPECT_EQ(PrefValue(v, 1), "");
    EXPECT_EQ(PrefValue(v, 5), "");
    EXPECT_EQ(batchtest::ReadBytes(BatchPrefsPath("gaussbatpos.txt")), "/w/jobs.bcf\r\n\r\n");
}

// The shell script of the conversion window, run over the Gaussian outputs with the built program:
// every .xyz file holds the atoms that qvdump lists for a job of its output.
TEST(BatchFiles, ShellConversionScriptWritesTheAtomsQvdumpReads) {
    QV_REQUIRE_TESTDATA("gaussian");
    EnsureChemDataReady();
    const auto dest = qvtest::TempDir("conversion-run");
    TConversionScript s;
    s.ProgramPath = QV_PROGRAM_EXE;
    s.SourceDirs = {qvtest::TestDataFile("gaussian").string()};
    s.Extensions = {"out", "log"};
    s.Kind = ckXyz;
    s.DestDir = dest.string();
    const auto script = dest / "convert.sh";
    SafeSaveLines(script.string(), ConversionShLines(s), "\n");
    const std::string cmd = "/bin/sh '" + script.string() + "' >/dev/null 2>&1";
    std::system(cmd.c_str()); // a file the program cannot convert ends that one line, not the script

    int compared = 0;
    for (const auto& e : std::filesystem::directory_iterator(qvtest::TestDataFile("gaussian"))) {
        const std::string ext = e.path().extension().string();
        if (ext != ".out" && ext != ".log") continue;
        const auto xyz = dest / (e.path().stem().string() + ".xyz");
        TResultData data;
        data.ReadFromFile(e.path().string(), WatchFileType(e.path().string()));
        const std::string dump = QvDumpText(data, e.path().filename().string());
        if (!data.HasStructure()) {
            EXPECT_FALSE(std::filesystem::exists(xyz)) << xyz;
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(xyz)) << "not converted: " << e.path();
        std::vector<std::string> symbols;
        std::ifstream in(xyz);
        for (std::string line; std::getline(in, line);) {
            std::istringstream w(line);
            std::string sym;
            if (w >> sym) symbols.push_back(sym);
        }
        // "atoms N: z1 z2 ..." of the job the program shows.
        bool matched = false;
        std::istringstream d(dump);
        for (std::string line; std::getline(d, line) && !matched;) {
            const size_t at = line.find("  atoms ");
            if (at != 0) continue;
            std::istringstream a(line.substr(line.find(':') + 1));
            std::vector<int> z;
            for (int n; a >> n;) z.push_back(n);
            if (z.size() != symbols.size()) continue;
            matched = true;
            for (size_t i = 0; i < z.size(); ++i) matched = matched && ElementSymbolMatchesNoCase(symbols[i], z[i]);
        }
        EXPECT_TRUE(matched) << xyz << " does not hold the atoms of any job qvdump lists";
        ++compared;
    }
    EXPECT_GT(compared, 10);
}
