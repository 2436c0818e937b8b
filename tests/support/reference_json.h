#pragma once
// Comparison of what our readers read with the values an independent parser
// read from the same files (reference/<file>.json beside the test data, listed
// in reference/_index.json). A program joins with one TRefProgram row.
#include <ostream>
#include <string>
#include <vector>

namespace qvtest {

// What one comparison checks, with its tolerance.
enum class TRefCheck {
    HasReference,   // the file has a complete reference (exceptions only)
    Atoms,          // element numbers in order
    Steps,          // structures of the file: the steps of each job, else its one structure
    Energy,         // final energy, 1e-6 hartree
    Geometry,       // last structure by its distance matrix, 1e-5 angstrom
    Frequencies,    // vibrational frequencies in order, 0.01 cm-1
    StepEnergies,   // energy of every step, matched from the last one back, 1e-8 hartree
    IRIntensities,  // IR intensity of every mode, 0.1 % (of at least 1 km/mol)
    Dipole,         // last dipole read, 1e-5 debye
    ExcitedStates,  // excitation energies (1e-6 eV) and oscillator strengths (1e-6)
    HomoLumo,       // HOMO and LUMO energies of each spin where both sides have MO energies, 1e-4 hartree
};

const char* RefCheckName(TRefCheck check);

// An explained difference between our reading and the reference. With a
// tolerance the check is made with it; without one the check must report
// exactly one difference containing `differs`. Either way the check must
// still differ at its own tolerance, so an exception no longer needed fails.
struct TRefException {
    std::string file;  // below the test-data folder; "folder/" covers all its files
    TRefCheck check;
    std::string differs;
    std::string reason;
    double tolerance = 0;
};

struct TRefProgram {
    std::string name;
    std::vector<std::string> folders;  // test-data folders of the program's outputs
    std::vector<TRefCheck> checks;
    // Factor from our IR intensities to the reference's km/mol.
    double irToKmMol = 1;
    // Our modes keep the translations and rotations that the reference drops.
    bool keepsRigidModes = false;
    std::vector<TRefException> exceptions;
    // Factor from our dipole to debye (programs that print atomic units).
    double dipoleToDebye = 1;
};

// Shown by the test framework in place of the row's bytes.
inline void PrintTo(const TRefProgram& p, std::ostream* os) { *os << p.name; }

// Reads every file of the program's folders that has a reference (through the
// readers the program registers) and reports each difference as a test
// failure; a value missing from the reference is a failure too. Files without
// a complete reference need a HasReference exception.
void CompareWithReference(const TRefProgram& program);

} // namespace qvtest
