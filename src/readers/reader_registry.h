#pragma once
// Plugs every file reader of this library into the result container's loading dispatch. The
// programs and the test mains call it once at start-up; later calls find the kinds registered.
// The kinds are registered whole or not at all: when two of them share a number, a name or an
// extension it raises EQuorvantaError naming both, and nothing is registered.
void RegisterAllReaders();
