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
// The same without raising: false for an unknown symbol.
bool TryMolfileElement(std::string_view symbol, int& element);

// Bonds given by 1-based atom numbers: a bond to an atom the molecule does not
// hold is skipped and remembered; a bond given twice is added once. Atom and bond
// lines that do not convert are passed over and remembered for the job's mark; the
// atoms after a passed-over atom keep their numbers in the file (AddFileAtom).
class TMolfileBonds {
public:
    void Add(TMolData& mol, int atom1, int atom2, TBondType bondtype);
    // The next atom of the file: read (true, the molecule's last atom) or passed over.
    void AddFileAtom(bool read, int molatoms);
    // Numbers of the file are the molecule's as long as no atom was passed over.
    int MolAtomOf(int fileatom) const;
    void Damaged(int line) { FDamagedLines.push_back(line); }
    bool FSkipped = false;
    std::vector<int> FDamagedLines;
    // What the file calls each atom read (its symbol or alias), in the molecule's order.
    std::vector<std::string> FLabels;

private:
    std::unordered_set<std::uint64_t> fseen;
    std::vector<int> ffileatoms; // file atom (0-based) -> molecule atom (1-based), 0 when passed over
    bool fpassed = false;
};

// One atom line: the atom joins the molecule and the line the source lines, or the line is
// remembered as damaged (a position or element that does not convert); either way the atom
// keeps its number in the file.
void AddMolfileAtom(TMolData& mol, TMolfileBonds& bonds, std::string_view x, std::string_view y, std::string_view z,
                    std::string_view symbol, int line, std::vector<int>& sourcelines);

// The alias lines of a V2000 table ("A  nnn", then the alias) from line l up to "M  END": an
// alias that is an element symbol ("Cl") gives its dummy atom that element, any other ("NO2",
// "COOH") becomes the atom's label.
void ApplyMolfileAliases(const TParserList& list, int l, int lastline, TMolData& mol, TMolfileBonds& bonds);

// The job as a single structure with the molecule's own bonds, named jobname;
// the lines read become the geometry's source lines. Skipped bonds mark the job
// " (possible reading problems)", damaged lines " (can't read properly)"; atoms without an
// element are named in the job's note.
void FinishMolfileJob(TJobData& job, const TMolData& mol, const std::string& jobname, const TParserList& list,
                      const std::vector<int>& sourcelines, const TMolfileBonds& bonds);
// Damaged lines of the bonds noted on the job (also when no atom was left).
void NoteMolfileDamage(TJobData& job, const TParserList& list, const TMolfileBonds& bonds);
// The reason a molfile of the kind named ("molfile", "SD file" ...) gave no atoms: its
// first damaged line when it has one.
std::string NoMolfileAtomsReason(const TJobData& job, const std::string& kindname);

// The looser atom-table texts (molfile-like and mol2-like) fill the job directly: a bond
// by 1-based atom numbers (one to a missing atom is skipped and marks the job), then the
// finishing that names the job "mol file" and perceives bonds when the text gave none.
void AddAtomTableBond(TJobData& job, const TParserList& list, int line, int atom1, int atom2);
void FinishAtomTableJob(TJobData& job, bool hasbonds);
