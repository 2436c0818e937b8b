#pragma once
// Plugs every file reader of this library into the result container's loading dispatch. The
// programs register the readers' kinds once at start-up; the tools and test mains call
// RegisterAllReaders, whose later calls find the kinds registered.
// The kinds are registered whole or not at all: when two of them share a number, a name or an
// extension it raises EQuorvantaError naming both, and nothing is registered.
#include <vector>

struct TFileKind;

// Every file kind of the readers, in the order of registration.
std::vector<TFileKind> ReaderFileKinds();
// The readers' services, and the kinds given as the registered ones.
void RegisterReaders(const std::vector<TFileKind>& kinds);
// The readers' services and kinds, unless kinds are registered already.
void RegisterAllReaders();
