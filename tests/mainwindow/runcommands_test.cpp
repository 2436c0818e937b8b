// The checks of the Tools > Scripts run commands and the Gaussian command line.
#include "mainwindow/run_commands.h"

#include "jobs/batch_files.h"

#include <gtest/gtest.h>

namespace runcommands_test {

// An empty refusal string means the run may start. The file is checked before the other settings:
// the first row has all three empty and still gets the file message.
TEST(RunCommands, PreconditionsInOrder) {
    const std::string orcanotinp = "No .inp  file opened yet.";
    const std::string orcaexe =
        "You need to firstly configure the Orca .bat creator form (specify the location of the Orca .exe file). "
        "Choose \"Generate .bat file for ORCA\" menu item for this.";
    const std::string orcabat = "You need to firstly configure the Orca .bat creator form (set the name of the .bat file).";
    struct Case { std::string file, exe, bat, msg; };
    // The extension test ignores case, so A.INP passes. A script name of one blank counts as not
    // set and is refused like an empty one.
    const Case orca[] = {
        {"", "", "", orcanotinp},
        {"/w/a.out", "/opt/orca/orca", "run.bat", orcanotinp},
        {"/w/my.inp.d/a", "/opt/orca/orca", "run.bat", orcanotinp}, // the folder's "." is not the extension
        {"/w/A.INP", "", "run.bat", orcaexe},
        {"/w/a.inp", "/opt/orca/orca", " ", orcabat},
        {"/w/A.INP", "/opt/orca/orca", "run.bat", ""},
    };
    for (const Case& c : orca) EXPECT_EQ(OrcaRunRefusal(c.file, c.exe, c.bat), c.msg) << c.file;

    EXPECT_EQ(CustomScriptRunRefusal("", "x", "y"), "No input file opened yet.");
    EXPECT_EQ(CustomScriptRunRefusal("/w/a.out", "", "y"),
              "You need to firstly configure the custom script creator form (set the name of the executable file).");
    EXPECT_EQ(CustomScriptRunRefusal("/w/a.out", "x", ""),
              "You need to firstly configure the custom script creator form (set the name of the script file).");
    EXPECT_EQ(CustomScriptRunRefusal("/w/a", "x", "y"), ""); // no extension test

    EXPECT_EQ(GaussianRunRefusal("/w/a.log", "b.bcf", "g16"), "No .gjf file opened yet.");
    EXPECT_EQ(GaussianRunRefusal("/w/a.GJF", "", "g16"),
              "You need to firstly configure the Gaussian batch creator form (specify the location of .bcf file). "
              "Choose \"Generate Gaussian batch file\" menu item for this.");
    EXPECT_EQ(GaussianRunRefusal("/w/a.gjf", "b.bcf", ""),
              "You need to firstly configure the Gaussian batch creator form (set the location of Gaussian exe file).");
    EXPECT_EQ(GaussianRunRefusal("/w/a.gjf", "b.bcf", "g16"), "");
}

TEST(RunCommands, GaussianGetsItsFilesAsWholeArguments) {
    // Blanks and quotes in the names stay inside their arguments: no shell reads them.
    const std::string in = "/home/me/my jobs.v2/a \"b\";rm x.opt.gjf";
    // The last extension alone is replaced, so ".opt.gjf" becomes ".opt.out" and the earlier dots
    // stay.
    const std::string out = "/home/me/my jobs.v2/a \"b\";rm x.opt.out";
    EXPECT_EQ(BatchOutputName(in), out);
    // The dot in "my.dir" belongs to the folder, so the name has no extension to replace and
    // ".out" is appended.
    EXPECT_EQ(BatchOutputName("/w/my.dir/job"), "/w/my.dir/job.out");

    // A program whose name ends in .EXE, in capitals here, gets the switch form: "-run", then the
    // input and output names glued to "-inp=" and "-out=". The blanks and quotes in them need no
    // escaping, as each name is one element of the argument list. The run starts in the input's
    // folder.
    qv::ProcessStart win = GaussianRunStart("/mnt/c/G09W/g09.EXE", in);
    EXPECT_EQ(win.program, "/mnt/c/G09W/g09.EXE");
    EXPECT_EQ(win.arguments, (std::vector<std::string>{"-run", "-inp=" + in, "-out=" + out}));
    EXPECT_EQ(win.workingFolder, "/home/me/my jobs.v2");

    // Without the .exe ending the program gets the two bare names, input first. The blanks around
    // " g16 " are trimmed, since they would otherwise be part of the program name to look up.
    qv::ProcessStart lin = GaussianRunStart(" g16 ", in);
    EXPECT_EQ(lin.program, "g16");
    EXPECT_EQ(lin.arguments, (std::vector<std::string>{in, out}));
}

} // namespace runcommands_test
