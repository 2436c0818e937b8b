#pragma once
// Pieces shared by the molecule-file readers (MDL, SD, mol2): element fields
// with alias atoms, bonds whose atom numbers are checked, and the finishing of
// a job read into a molecule.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "molecule/chem_data.h"

class TJobData;
class TMolData;
class TParserList;

// The element of a molfile's atom field. Alias and query atoms ("*", "R#", "Q",
// "A", "L", "LP", "R1" ...) are dummies; an unknown symbol raises the conversion error.
int MolfileElement(std::string_view symbol);

// Bonds given by 1-based atom numbers: a bond to an atom the molecule does not
// hold is skipped and remembered; a bond given twice is added once.
class TMolfileBonds {
public:
    void Add(TMolData& mol, int atom1, int atom2, TBondType bondtype);
    bool FSkipped = false;

private:
    std::unordered_set<std::uint64_t> fseen;
};

// The job as a single structure with the molecule's own bonds, named jobname;
// the lines read become the geometry's source lines. Skipped bonds mark the job
// " (possible reading problems)".
void FinishMolfileJob(TJobData& job, const TMolData& mol, const std::string& jobname, const TParserList& list,
                      const std::vector<int>& sourcelines, bool skippedbonds);

// The looser atom-table texts (molfile-like and mol2-like) fill the job directly: a bond
// by 1-based atom numbers (one to a missing atom is skipped and marks the job), then the
// finishing that names the job "mol file" and perceives bonds when the text gave none.
void AddAtomTableBond(TJobData& job, const TParserList& list, int line, int atom1, int atom2);
void FinishAtomTableJob(TJobData& job, bool hasbonds);
