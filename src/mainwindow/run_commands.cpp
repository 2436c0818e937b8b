#include "mainwindow/run_commands.h"

#include <filesystem>

#include "foundation/text_basic.h"
#include "jobs/batch_files.h"

namespace runcommands {
bool HasExtension(const std::string& file, const char* ext) {
    std::string e = std::filesystem::path(file).extension().string();
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == ext;
}
} // namespace runcommands

std::string OrcaRunRefusal(const std::string& openedfile, const std::string& exe, const std::string& batfile) {
    if (openedfile.empty() || !runcommands::HasExtension(openedfile, ".inp")) return "No .inp  file opened yet.";
    if (CuttenString(exe).empty())
        return "You need to firstly configure the Orca .bat creator form (specify the location of the Orca .exe file). "
               "Choose \"Generate .bat file for ORCA\" menu item for this.";
    if (CuttenString(batfile).empty())
        return "You need to firstly configure the Orca .bat creator form (set the name of the .bat file).";
    return {};
}

std::string CustomScriptRunRefusal(const std::string& openedfile, const std::string& exe, const std::string& script) {
    if (openedfile.empty()) return "No input file opened yet.";
    if (CuttenString(exe).empty())
        return "You need to firstly configure the custom script creator form (set the name of the executable file).";
    if (CuttenString(script).empty())
        return "You need to firstly configure the custom script creator form (set the name of the script file).";
    return {};
}

std::string GaussianRunRefusal(const std::string& openedfile, const std::string& bcffile, const std::string& exe) {
    if (openedfile.empty() || !runcommands::HasExtension(openedfile, ".gjf")) return "No .gjf file opened yet.";
    if (CuttenString(bcffile).empty())
        return "You need to firstly configure the Gaussian batch creator form (specify the location of .bcf file). "
               "Choose \"Generate Gaussian batch file\" menu item for this.";
    if (CuttenString(exe).empty())
        return "You need to firstly configure the Gaussian batch creator form (set the location of Gaussian exe file).";
    return {};
}

qv::ProcessStart GaussianRunStart(const std::string& exe, const std::string& inputfile) {
    qv::ProcessStart s;
    s.program = CuttenString(exe);
    s.arguments = GaussianRunOneFileArguments(s.program, inputfile);
    s.workingFolder = std::filesystem::path(inputfile).parent_path().string();
    return s;
}
