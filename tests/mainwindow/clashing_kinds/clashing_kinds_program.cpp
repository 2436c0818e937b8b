// The windowed program started as the real one is, with one file kind beside the readers' that
// names ".xyz", which the XYZ kinds claim by name: its start-up must stop on the clash.
#include "mainwindow/ui/start_up.h"
#include "readers/reader_registry.h"
#include "results/file_kind_registry.h"

#include <vector>

int main(int argc, char** argv) {
    std::vector<TFileKind> kinds = ReaderFileKinds();
    kinds.push_back({.kind = TJobFileType(LastAddedFileKind), .name = "jftClash", .extensions = {".xyz"}});
    return RunQuorvanta(argc, argv, kinds);
}
