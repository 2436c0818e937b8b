// Entry point of the windowed program: the main window, and conversions that write a picture.
// The program's own entry (main.cpp) starts it for everything it does not do itself.
#include "mainwindow/ui/start_up.h"
#include "readers/reader_registry.h"
#include "results/file_kind_registry.h"

int main(int argc, char** argv) { return RunQuorvanta(argc, argv, ReaderFileKinds()); }
