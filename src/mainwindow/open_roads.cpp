#include "mainwindow/open_roads.h"

#include "results/file_kind_registry.h"

bool KindHasOwnReader(TJobFileType kind) {
    const TFileKind* entry = FindFileKind(kind);
    return entry && entry->fileReader;
}

bool KindMayBeReadByParts(TJobFileType kind) {
    const TFileKind* entry = FindFileKind(kind);
    return entry && entry->readByParts;
}

TTrajectoryFilter TrajectoryFilterOf(const TPartReadParams& p) {
    TTrajectoryFilter f;
    f.useconstraints = p.useconstraints;
    f.readindividsteps = p.readindsteps;
    f.indivstepseach = p.indstepseach;
    f.indivstepsstart = p.indstepsstart;
    f.readpart = p.readpart;
    f.partbeg = p.partbeg;
    f.partlast = p.partlast;
    return f;
}
