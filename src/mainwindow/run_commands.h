#pragma once
// "Run currently opened file in Orca / with custom script / in Gaussian": the
// checks before each command and the Gaussian command as an argument list.
#include <string>

#include "platform/process_runner.h"

// The message that refuses the command, empty when it may run.
std::string OrcaRunRefusal(const std::string& openedfile, const std::string& exe, const std::string& batfile);
std::string CustomScriptRunRefusal(const std::string& openedfile, const std::string& exe, const std::string& script);
std::string GaussianRunRefusal(const std::string& openedfile, const std::string& bcffile, const std::string& exe);

// Gaussian started on the input in the input's folder: a Windows program (".exe") gets
// "-run", "-inp=INPUT" and "-out=OUTPUT", a Linux one the input and output as two arguments.
qv::ProcessStart GaussianRunStart(const std::string& exe, const std::string& inputfile);
