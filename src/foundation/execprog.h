#pragma once
// Starts a program (or this program again) with an argument list and returns at once.
#include <string>
#include <vector>

// False with error "Failed to execute program NAME: REASON." when it cannot be started.
bool ExecProg(const std::string& exefile, const std::vector<std::string>& arguments, std::string& error);
