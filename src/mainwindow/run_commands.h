#pragma once
// "Run currently opened file in Orca / with custom script / in Gaussian": the
// checks before each command and the Gaussian command as an argument list.
#include <functional>
#include <string>

#include "platform/process_runner.h"

// The settings of the batch-file windows that the run commands read, and their way to
// run one file; the windows install them. Unset settings read as empty.
struct TScriptRunHooks {
    std::function<std::string()> OrcaExe;      // ORCA program location
    std::function<std::string()> OrcaBatFile;  // name of the ORCA batch file
    std::function<void(const std::string&)> OrcaRunOne;
    std::function<std::string()> CustomExe;    // program of the custom script
    std::function<std::string()> CustomScript; // name of the custom script file
    std::function<void(const std::string&)> CustomRunOne;
    std::function<std::string()> GaussBcf;     // the Gaussian batch (.bcf) file
    std::function<std::string()> GaussExe;     // Gaussian program location
};
extern TScriptRunHooks ScriptRunHooks;

// The message that refuses the command, empty when it may run.
std::string OrcaRunRefusal(const std::string& openedfile, const std::string& exe, const std::string& batfile);
std::string CustomScriptRunRefusal(const std::string& openedfile, const std::string& exe, const std::string& script);
std::string GaussianRunRefusal(const std::string& openedfile, const std::string& bcffile, const std::string& exe);

// Gaussian started on the input in the input's folder: a Windows program (".exe") gets
// "-run", "-inp=INPUT" and "-out=OUTPUT", a Linux one the input and output as two arguments.
qv::ProcessStart GaussianRunStart(const std::string& exe, const std::string& inputfile);
