#pragma once
// A molecule's parameter table: bond lengths, angles between bonds
// sharing an atom, a frequency job's modes and the average length per element pair.
#include <string>
#include <vector>

class TJobData;
class TMolecule;
class TResultData;

struct TMolPropsRow {
    std::string name, value;
};

struct TMolPropsOptions {
    bool selectedonly = false;
    std::string distdigits = "3", angdigits = "1", freqdigits = "1";
};

// The job whose modes are listed: the only frequency job of a container of at most two
// jobs, else the selected job when it has frequencies (selectedjob -1: none).
const TJobData* MolPropsFreqJob(const TResultData* data, int selectedjob);
std::vector<TMolPropsRow> BuildMolProps(const TMolecule& mol, const TMolPropsOptions& options, const TJobData* freqjob);
