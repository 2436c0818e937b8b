#pragma once
// The text summary of a jobs archive that "qvdump --archive" prints: per record
// its place, kind and values with the texts derived from them. Charges, atoms
// and energies read as in the result summary of qvdumptext.
#include <string>

class TJobsDataBase;

std::string ArchiveDumpText(const TJobsDataBase& base);
