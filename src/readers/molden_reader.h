#pragma once
// Molden files (and the Molden part of other outputs): the structure, the
// optimisation steps of [GEOMETRIES], SCF energies, vibrational modes, the
// basis set and the molecular orbitals, read into one job.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadMolDen(TJobData& job, const TParserList& list, int begline, int lastline);

bool FileIsMoldenFile(const TFileHead& head);
// The file kind of Molden files: its recognition, reader and orbital tables.
TFileKind MoldenFileKind();
