#pragma once
// Plugs every file reader of this library into the result container's
// loading dispatch. The program and the dump tool call it once at start-up.
void RegisterAllReaders();
