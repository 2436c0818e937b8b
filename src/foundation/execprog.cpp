#include "foundation/execprog.h"

#include "foundation/runprogram.h"

bool ExecProg(const std::string& exefile, const std::vector<std::string>& arguments, std::string& error) {
    qv::ProcessStart start;
    start.program = exefile;
    start.arguments = arguments;
    return StartProgramDetached(start, error);
}
