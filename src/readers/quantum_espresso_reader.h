#pragma once
// Quantum ESPRESSO pw.x outputs: species, and for a single point the structure, for an
// optimisation or a dynamics run the start, every ionic step and the final structure;
// each with its lattice, total energy (hartree), energy block and forces as gradients.
class TJobData;
class TParserList;

void ReadFromQuantumEspressoList(TJobData& job, const TParserList& list, int begline, int lastline);
