#pragma once
// VASP XML output vasprun.xml, read line by line: species, the initial and final
// structures and the structure of every ionic step, each with its lattice.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadFromVaspXMLList(TJobData& job, const TParserList& list, int begline, int lastline);

bool FileIsVaspxml(const TFileHead& head);
// The file kind of vasprun.xml files: its recognition and reader.
TFileKind VaspXMLFileKind();
