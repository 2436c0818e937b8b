// Our readers against an independent reading of the same real files
// (reference/*.json of the test data). One row per program; its exceptions
// are the differences we examined in the files and explained.
#include <gtest/gtest.h>

#include "ReferenceJson.h"
#include "TestData.h"

namespace {

using qvtest::TRefCheck;
using qvtest::TRefProgram;
using C = TRefCheck;

// Compares what the readers extract from output files of seven quantum-chemistry programs with
// JSON results of an independent parser, and keeps the known disagreements as data. The constants
// name files that more than one exception refers to; the Programs table joins each program's
// directories, checks, unit factors and exceptions. gtest makes one test per row, and its body
// hands the row to CompareWithReference, so a new disagreement is recorded in the table and not in
// test code. An exception quotes the expected difference, often with the figures of both sides,
// and then gives the reason.
const char* const GaussBomd = "gaussian/cclib__dvb_bomd.out";
// Two of the three exceptions for this run follow from one surplus step. With 64 structures here
// and 63 there, the last structure is the 64th on one side and the 63rd on the other, hence
// distances of 0.972219209 and 0.9718234733, about 0.0004 apart. The dipole differs because the
// reference keeps the block of step 1 while ours belongs to a later step. A change in how steps
// are counted means looking at all three again.
const char* const GaussLinearBend = "gaussian/custodian__linear_bend.out";
// The count of 6 is 2 optimisation steps plus one structure for each of the 4 later jobs. The
// energies belong to different methods, MP2 here and CCSD(T) there, so the gap between
// -40.40422568 and -40.35974925, about 0.0445 hartree, is no rounding matter and a wider limit
// would be the wrong way to cover it.
const char* const GaussCbsQb3 = "gaussian/obabel__methane-pointgroup.g09";
// The two energies, -380.3889407 and -380.4802884, are about 0.0913 hartree apart, but that gap
// mixes an excitation with a change of method (EOM-CCSD against MP4(SDQ)) and must not be read as
// an excitation energy. The second exception expects no states at all from us. If the reader
// learned to take EOM-CCSD roots its text would no longer hold, and the reference's CIS guesses
// would still be no target for them.
const char* const GaussEomCcsd = "gaussian/cclib__dvb_eomccsd.log";
// Two kinds of exception meet on this file. The one for frequencies quotes no difference but
// carries a limit of 1.5 cm-1, which leaves room above the 0.1 to 0.5 cm-1 between the two printed
// tables. The one for intensities quotes a text without figures, because our side has no list to
// set against the reference.
const char* const UkIr = "gamess-uk/cclib__basicGAMESS-UK7.0--dvb_ir.out";

// The step energies are matched from the last entry backwards, so our 7 meet entries 2 to 8 of the
// reference's 8. Our step 1 (-679.8885262) is set against its entry 2 (-679.9100288), although the
// first 7 entries of both lists agree. One extra structure thus causes both exceptions, and
// counting the converged structure as a step would change both at once.
const char* const OrcaKoffein = "orca/avo1__koffein_orca.out";
// The same shift on a shorter run: 3 cycles against 4 entries, so our step 1 meets the reference's
// entry 2. Here the paired energies, -382.0551086 and -382.0551263, are only 0.0000177 hartree
// apart, which shows that a mismatch this small can come from the pairing and not from a misread
// number.
const char* const OrcaDvbGopt = "orca/cclib__basicORCA5.0--dvb_gopt.out";
// The quoted text for the excited states joins two differences with a semicolon, one for the
// excitation energy and one for the oscillator strength. Both zeros on the reference side are its
// root 0, the ground state, so its first entry is no excitation at all. The energy exception is a
// gap of about 0.1488 hartree, -379.7360443 against -379.5872414, between a corrected final energy
// and a plain SCF total.
const char* const OrcaRocis = "orca/cclib__basicORCA5.0--dvb_rocis.out";

// Both exceptions come from the way the run is split into tasks. Each of the three becomes a job
// with a structure, which gives 3 where the reference has 1. The energy is looked for on the last
// structure, which belongs to a dplot task, so the quoted text tells of a missing value on our
// side and not of two differing numbers.
const char* const NwWaterDft = "generated/nwchem/water_dft_cubes/water_dft.out";
// The first two exceptions quote keys absent from the reference's JSON, so they say nothing about
// whether our modes are right. The third is a matter of conversion factors: 0.8651100681 times
// 2.541746 is about 2.198890, while the printed value is 2.198907 in magnitude, a difference of
// 0.000017. The limit of 2e-5 lies just above that and leaves almost no room for any further
// error.
const char* const NwWaterOpt = "generated/nwchem/water_scf_opt_freq/water_opt.out";

// Rows are filled by position: name, directories, checks, IR intensity factor, a flag, exceptions
// and, for Orca alone, a dipole factor. All seven rows list the same nine checks; HasReference
// appears only in exceptions, for files without a usable reference. A path ending in a slash, such
// as dalton/, names a directory instead of a file. Where an exception ends in a numeric limit its
// difference text is empty: the BOMD energies -382.2187629 and -382.218765208 are 0.0000023 apart,
// within their 1e-5.
const TRefProgram Programs[] = {
    {"Gaussian",
     {"gaussian", "gaussian-fchk"},
     {C::Atoms, C::Steps, C::Energy, C::Geometry, C::Frequencies, C::StepEnergies, C::IRIntensities, C::Dipole,
      C::ExcitedStates},
     1,
     false,
     {
         {"gaussian-fchk/", C::HasReference, "", "the reference parser has no reader of formatted checkpoints"},
         {"gaussian/obabel__gauss-truncated-orientation.g09", C::HasReference, "",
          "a 15-line fragment (one orientation table and a cut one) without the program's banner: the reference "
          "parser does not recognise it"},
         {"gaussian/avo1__methane.g03", C::HasReference, "",
          "the input orientation starts with a ghost atom (atomic number 0); the reference parser stops there "
          "at an 'unexpected end' and keeps only natom, charge and multiplicity"},
         {"gaussian/cclib__basicGaussian16--dvb_td.out", C::Energy, "we have -382.1122053, the reference -382.3082666",
          "TD-DFT: we take the total energy of the followed excited state ('Total Energy, E(TD-HF/TD-DFT) = "
          "-382.112205281'), the reference the ground-state SCF energy"},
         {GaussEomCcsd, C::Energy, "we have -380.3889407, the reference -380.4802884",
          "EOM-CCSD: we take the total energy of the followed root ('Total Energy, E(EOM-CCSD) = "
          "-380.388940686'); the reference has no CCSD energy and gives the MP4(SDQ) energy printed before the "
          "CCSD iterations"},
         {GaussEomCcsd, C::ExcitedStates, "we read no excited states",
          "EOM-CCSD: the file's 'Excited State' lines are the CIS start guess, which the reference takes; we read "
          "excited states of TD, TDA, CIS and ZINDO routes only"},
         {GaussBomd, C::Steps, "we have 38, the reference 35",
          "BOMD: we keep one structure per computed point (38 SCF energies: the start and 37 step summaries, "
          "steps 17 and 33 recomputed); the reference keeps the 35 distinct step numbers"},
         {GaussBomd, C::StepEnergies, "we have 38, the reference 35",
          "BOMD: one energy per computed point, as for the structures"},
         {GaussBomd, C::Geometry, "interatomic distance 1: we have 1.390785953, the reference 2.628203024",
          "BOMD: the reference's structures are the step summaries' coordinates, printed in bohr but stored as "
          "angstrom (scaled by 0.529177 they agree with ours within 2e-4)"},
         {GaussBomd, C::Energy, "",
          "BOMD: the reference takes the potential energy of the last step summary (EPot = -382.2187629, 7 "
          "digits), we the SCF energy of that structure (-382.218765208)",
          1e-5},
         {GaussLinearBend, C::Steps, "we have 64, the reference 63",
          "64 complete steps (64 orientations and SCF energies) before 'Bend failed' ends the run; the reference "
          "trims its structures to the 63 'Step number' lines"},
         {GaussLinearBend, C::Geometry, "interatomic distance 1: we have 0.972219209, the reference 0.9718234733",
          "the reference's last structure is the 63rd (see the structure count); ours is the 64th"},
         {GaussLinearBend, C::Dipole, "dipole component 1: we have -14.75846515, the reference -17.8962",
          "the only Debye dipole block is that of the first structure (ours for step 1 is the same -17.8962 "
          "11.5863 1.2805), which the reference keeps; our later dipoles come from the 'Dipole =' lines (au) of "
          "the force output"},
         {GaussCbsQb3, C::Steps, "we have 6, the reference 3",
          "CBS-QB3, 5 linked jobs: we keep one structure per SCF energy (2 optimisation steps and the structure "
          "of each of the 4 later jobs); the reference trims its structures to its 3 optimisation states"},
         {GaussCbsQb3, C::Energy, "we have -40.40422568, the reference -40.35974925",
          "CBS-QB3, 5 linked jobs: our final energy is the MP2 energy of the last job (the reference's last MP "
          "energy); the reference's coupled-cluster energy is the CCSD(T) of job 3"},
     }},
    {"Gamess",
     {"gamess", "gamess-uk", "gamess-punch"},
     {C::Atoms, C::Steps, C::Energy, C::Geometry, C::Frequencies, C::StepEnergies, C::IRIntensities, C::Dipole,
      C::ExcitedStates},
     // GAMESS (US) prints IR intensities in Debye^2/(amu A^2).
     42.255,
     true,
     {
         {"gamess-punch/", C::HasReference, "", "the reference parser does not read punch files"},
         {"gamess/mda__surf2wat.gms", C::HasReference, "",
          "the reference parser fails on this file (AttributeError: no attribute 'scftargets')"},
         {"gamess/mda__c1opt.gms", C::Steps, "we have 21, the reference 22",
          "optimisation stopped by 'TOO MANY STEPS TAKEN': the structure printed after it has no energy; we keep "
          "it as the main geometry ('Non-optimized geometry'), not as a 22nd step"},
         {UkIr, C::Frequencies, "",
          "GAMESS-UK prints its modes twice: we read the normal-coordinate table, the reference the intensity "
          "table after projection (0.1 to 0.5 cm-1 apart)",
          1.5},
         {UkIr, C::IRIntensities, "we read no IR intensities",
          "GAMESS-UK prints IR intensities only in its 'transition dipole ... intensity' table, which our reader "
          "does not read"},
         {"gamess-uk/cclib__basicGAMESS-UK8.0--dvb_raman.out", C::IRIntensities, "we read no IR intensities",
          "GAMESS-UK prints IR intensities only in its 'transition dipole ... intensity' table, which our reader "
          "does not read"},
         {"gamess-uk/cclib__basicGAMESS-UK7.0--water_mp2.out", C::Energy,
          "we have -74.96432879, the reference -2039.921266",
          "the reference adds the MP2 correlation energy in hartree to the SCF energy in eV; its SCF energy is "
          "ours (-74.9643287912: we read the SCF total, not 'total energy (mp2)')"},
     }},
    {"Orca",
     {"orca", "nbo"},
     {C::Atoms, C::Steps, C::Energy, C::Geometry, C::Frequencies, C::StepEnergies, C::IRIntensities, C::Dipole,
      C::ExcitedStates},
     1,
     true,
     {
         {"nbo/cclib__dvb_sp.nbo.out", C::HasReference, "",
          "the NBO program's own output (no ORCA or Gaussian banner): the reference parser does not read it"},
         {"orca/cclib__basicORCA6.0--dvb_ir.out", C::HasReference, "",
          "ORCA 6 layout: the reference parser fails on it (IndexError in its ORCA parser)"},
         {"orca/cclib__basicORCA6.0--dvb_nmr.out", C::HasReference, "",
          "ORCA 6 layout: the reference parser fails on it (IndexError in its ORCA parser)"},
         {"orca/cclib__basicORCA6.0--dvb_raman.out", C::HasReference, "",
          "ORCA 6 layout: the reference parser fails on it (IndexError in its ORCA parser)"},
         {"orca/cclib__basicORCA6.0--dvb_scan_unrelaxed.out", C::HasReference, "",
          "ORCA 6 parameter scan: the reference parser fails on its '{B1}' parameter line"},
         {"orca/cclib__basicORCA6.0--dvb_td.out", C::HasReference, "",
          "ORCA 6 layout: the reference parser fails on it (IndexError in its ORCA parser)"},
         {"orca/cclib__dvb_sp_dft.out", C::HasReference, "",
          "the reference parser fails on it (IndexError in its ORCA parser)"},
         {"orca/cclib__basicORCA6.1--dvb_coupling_nmr.out", C::HasReference, "",
          "ORCA 6 layout: the reference parser fails on it (IndexError in its ORCA parser)"},
         {OrcaKoffein, C::Steps, "we have 7, the reference 8",
          "7 optimisation cycles; the structure printed after 'THE OPTIMIZATION HAS CONVERGED' (E=-679.916863753) "
          "is our job's main geometry, the reference counts it as an 8th structure"},
         {OrcaKoffein, C::StepEnergies, "step energy 1: we have -679.8885262, the reference -679.9100288",
          "the reference's list ends with the energy of the final structure (our main geometry), so matched from "
          "the last one back every step is one off; our 7 cycle energies are its first 7"},
         {OrcaDvbGopt, C::Steps, "we have 3, the reference 4",
          "3 optimisation cycles; the structure after 'THE OPTIMIZATION HAS CONVERGED' is our main geometry, the "
          "reference's 4th structure"},
         {OrcaDvbGopt, C::StepEnergies, "step energy 1: we have -382.0551086, the reference -382.0551263",
          "the reference's list ends with the final structure's energy (our main geometry): one off from the end"},
         {OrcaRocis, C::Energy, "we have -379.7360443, the reference -379.5872414",
          "we take 'FINAL SINGLE POINT ENERGY -379.736044285855' (with the ROCIS correction), the reference the SCF "
          "'Total Energy' of the ground state"},
         {OrcaRocis, C::ExcitedStates,
          "excitation energy (eV) 1: we have 287.2921442, the reference 0; oscillator strength 1: we have "
          "0.030671364, the reference 0",
          "the reference keeps the last of its four spectrum tables (spin-orbit corrected, with the ground state "
          "as root 0); we read the first table 'ABSORPTION SPECTRUM VIA TRANSITION ELECTRIC DIPOLE MOMENTS'"},
     },
     // ORCA prints dipoles in atomic units.
     2.541746473},
    {"NWChem",
     {"nwchem", "generated/nwchem/water_dft_cubes", "generated/nwchem/water_scf_opt_freq"},
     {C::Atoms, C::Steps, C::Energy, C::Geometry, C::Frequencies, C::StepEnergies, C::IRIntensities, C::Dipole,
      C::ExcitedStates},
     1,
     true,
     {
         {"generated/nwchem/water_dft_cubes/water_density.cube", C::HasReference, "", "not an NWChem output (input, cube, vectors or data file of the run)"},
         {"generated/nwchem/water_dft_cubes/water_dft.movecs", C::HasReference, "", "not an NWChem output (input, cube, vectors or data file of the run)"},
         {"generated/nwchem/water_dft_cubes/water_dft.nw", C::HasReference, "", "not an NWChem output (input, cube, vectors or data file of the run)"},
         {"generated/nwchem/water_dft_cubes/water_homo.cube", C::HasReference, "", "not an NWChem output (input, cube, vectors or data file of the run)"},
         {"generated/nwchem/water_scf_opt_freq/water.fd_ddipole", C::HasReference, "", "not an NWChem output (input, cube, vectors or data file of the run)"},
         {"generated/nwchem/water_scf_opt_freq/water.hess", C::HasReference, "", "not an NWChem output (input, cube, vectors or data file of the run)"},
         {"generated/nwchem/water_scf_opt_freq/water.molden", C::HasReference, "", "not an NWChem output (input, cube, vectors or data file of the run)"},
         {"generated/nwchem/water_scf_opt_freq/water.movecs", C::HasReference, "", "not an NWChem output (input, cube, vectors or data file of the run)"},
         {"generated/nwchem/water_scf_opt_freq/water.nmode", C::HasReference, "", "not an NWChem output (input, cube, vectors or data file of the run)"},
         {"generated/nwchem/water_scf_opt_freq/water_opt.nw", C::HasReference, "", "not an NWChem output (input, cube, vectors or data file of the run)"},
         {"nwchem/avo1__methanol.nwo", C::HasReference, "", "the reference parser fails on it (UnboundLocalError 'gmax')"},
         {"nwchem/nwchem__benzene_nics.out", C::HasReference, "", "the reference parser fails on it (no attribute 'shells')"},
         {"nwchem/nwchem__h2co_zts_par.out", C::HasReference, "", "the reference parser fails on it (IndexError)"},
         {"nwchem/nwchem__h2o-td.out", C::HasReference, "", "the reference parser fails on it (no attribute 'shells')"},
         {"nwchem/nwchem__mep-test.out", C::HasReference, "", "the reference parser fails on it (ValueError: too many values to unpack)"},
         {"nwchem/nwchem__sadsmall.out", C::HasReference, "", "the reference parser fails on it (no attribute 'shells')"},
         {"nwchem/nwchem__water_md.out", C::HasReference, "", "the reference parser fails on it (no attribute 'atomnos'); the MD run prints no geometry"},
         {"nwchem/cclib__basicNWChem6.5--dvb_gopt_ks.out", C::Steps, "we have 4, the reference 6",
          "4 optimisation steps with energies; the reference also counts the starting geometry and the final "
          "geometry printed after 'Optimization converged' (6 structures, 4 SCF energies: its own note)"},
         {"nwchem/cclib__basicNWChem7.0--dvb_gopt_hf.out", C::Steps, "we have 5, the reference 7",
          "5 optimisation steps; the reference also counts the starting and the final geometry"},
         {NwWaterDft, C::Steps, "we have 3, the reference 1",
          "three tasks (DFT energy and two dplot tasks): the two property tasks print no geometry and show the "
          "first task's structure as 'Geometry from previous job'"},
         {NwWaterDft, C::Energy, "our last structure has no energy",
          "the last task is a dplot task without an energy; the DFT energy -76.408731344 is the first job's"},
         {NwWaterOpt, C::Frequencies, "the reference has no \"vibfreqs\"",
          "the reference reads no modes from the frequency task; we read the projected ones"},
         {NwWaterOpt, C::IRIntensities, "the reference has no \"vibirs\"",
          "the reference reads no modes from the frequency task"},
         {NwWaterOpt, C::Dipole, "",
          "we take the Debye value printed by NWChem (-2.1989070806, its factor 2.541766); the reference converts "
          "the atomic-unit value 0.8651100681 with its own factor 2.541746",
          2e-5},
     }},
    {"Molpro",
     {"molpro"},
     {C::Atoms, C::Steps, C::Energy, C::Geometry, C::Frequencies, C::StepEnergies, C::IRIntensities, C::Dipole,
      C::ExcitedStates},
     1,
     true,
     {
         {"molpro/cclib__basicMolpro2018--dvb_gopt.log", C::HasReference, "",
          "the optimiser's companion log, of no known kind; the reference parser fails on it (its Molcas parser)"},
         {"molpro/cclib__basicMolpro2018--dvb_sphf.out", C::HasReference, "",
          "the reference parser fails on it (UnboundLocalError 'offset' in its Molpro parser)"},
         {"molpro/cclib__basicMolpro2012--dvb_gopt.out", C::Energy, "we have -382.0483563, the reference -382.0293691",
          "the file prints neither optimisation points nor coordinates per step, so the whole run is one structure: "
          "the input coordinates with the last ground-state energy '!RKS STATE 1.1 Energy -382.048356257733'; the "
          "reference keeps the first SCF energy with the input geometry"},
         {"molpro/cclib__basicMolpro2012--dvb_ir.out", C::Steps, "we have 2, the reference 1",
          "two jobs: the single point and the frequency job with its own 'Atomic Coordinates' table"},
         {"molpro/cclib__basicMolpro2012--dvb_ir.out", C::Energy, "our last structure has no energy",
          "the frequency job prints no energy of its own; the single point's -382.050711195855 is the first job's"},
         {"molpro/cclib__basicMolpro2012--dvb_ir.out", C::Geometry,
          "interatomic distance 1: we have 1.422694711, the reference 2.871637672",
          "the frequency job's 'Atomic Coordinates' list the atoms in another order (atom 1 of the first table is "
          "its atom 4); the reference keeps the first table"},
         {"molpro/cclib__basicMolpro2012--dvb_ir.out", C::Dipole, "we read no dipole",
          "the frequency job prints no dipole; the first job's is 0 0 0"},
         {"molpro/cclib__basicMolpro2018--h2o_ccsdt.out", C::Energy, "we have -76.0248899, the reference -76.24083806",
          "we take the last ground-state line '!RHF STATE  1.1 Energy -76.024889896268'; the reference the CCSD(T) "
          "total energy, which is printed on no STATE line"},
         {"molpro/cclib__basicMolpro2018--h2o_ccsdt.out", C::StepEnergies, "the reference has no \"scfenergies_hartree\"",
          "the reference keeps only the coupled-cluster energies of this file"},
     }},
    {"ADF",
     {"adf"},
     {C::Atoms, C::Steps, C::Energy, C::Geometry, C::Frequencies, C::StepEnergies, C::IRIntensities, C::Dipole,
      C::ExcitedStates},
     1,
     false,
     {
         {"adf/cclib__basicADF2007.01--dvb_sp.adfin", C::HasReference, "", "an ADF input, of no known kind"},
         {"adf/cclib__basicADF2013.01--dvb_gopt.adfout", C::Steps, "we have 5, the reference 6",
          "5 geometry updates are our steps; the reference also counts the input structure (our start geometry)"},
         {"adf/cclib__basicADF2013.01--dvb_gopt.adfout", C::StepEnergies,
          "step energy 1: we have -5.14151886, the reference -5.16036934",
          "each of our steps takes the 'current energy' printed after its coordinates (-5.14151886 after step 1); "
          "the reference pairs every energy with the structure before it, one off from the end"},
         {"adf/cclib__basicADF2013.01--dvb_ir.adfout", C::Steps, "we have 1, the reference 62",
          "the reference counts the 61 displaced structures of the numerical frequencies; we keep the structure of "
          "the run"},
         {"adf/cclib__basicADF2013.01--dvb_ir.adfout", C::Energy, "the reference has no \"scfenergies_hartree\"",
          "a frequency run prints no bonding-energy summary: neither side has a final energy"},
         {"adf/cclib__basicADF2013.01--dvb_ir.adfout", C::Energy, "our last structure has no energy",
          "a frequency run prints no bonding-energy summary"},
         {"adf/cclib__basicADF2013.01--dvb_ir.adfout", C::StepEnergies, "the reference has no \"scfenergies_hartree\"",
          "a frequency run has no steps and the reference no energies"},
         {"adf/cclib__basicADF2013.01--dvb_ir.adfout", C::Dipole, "we read no dipole",
          "the file prints a dipole only in the atomic fragment runs before the frequency run"},
         {"adf/cclib__basicADF2013.01--dvb_td.adfout", C::ExcitedStates,
          "excitation energy (eV) 1: we have 4.64885, the reference 4.6488",
          "we read the 'All SINGLET-SINGLET excitation energies' table (4.64885 eV, f 0.6757); the reference the "
          "oscillator-strength table before it (4.6488 eV, f 0.67572): the same bands to the digits printed"},
     }},
    {"Dalton",
     {"dalton"},
     {C::Atoms, C::Steps, C::Energy, C::Geometry, C::Frequencies, C::StepEnergies, C::IRIntensities, C::Dipole,
      C::ExcitedStates},
     1,
     false,
     {
         {"dalton/cclib__basicDALTON-2015--dvb_gopt_ks.out", C::Steps, "we have 3, the reference 5",
          "3 optimisation steps ('Next geometry'); the reference also counts the starting and the final geometry"},
         {"dalton/cclib__basicDALTON-2015--dvb_ir.out", C::Frequencies,
          "frequency 1: we have 3546.72, the reference 46.75",
          "we keep the file's order (highest first); the reference sorts them upward"},
         {"dalton/cclib__basicDALTON-2015--dvb_ir.out", C::IRIntensities,
          "IR intensity 1: we have 0, the reference 0.027",
          "we keep the file's order of the modes (highest first); the reference sorts them upward"},
         {"dalton/cclib__basicDALTON-2015--dvb_td.out", C::Steps, "we have 1, the reference 0",
          "the molecule is echoed inside the '.dal' input listing, which we read; the reference reads no structure"},
         {"dalton/cclib__basicDALTON-2015--dvb_td.out", C::Geometry, "the reference has no \"last_geometry\"",
          "the reference reads no structure from this file"},
         {"dalton/cclib__basicDALTON-2015--dvb_td.out", C::Dipole, "the reference has no \"dipole_debye\"",
          "neither side reads a dipole here"},
         {"dalton/cclib__basicDALTON-2015--dvb_td.out", C::ExcitedStates, "we read no excited states",
          "the Dalton reader reads no excitations"},
         {"dalton/", C::Dipole, "we read no dipole",
          "these Dalton versions print 'Dipole moment components' at column 30 with the debye values from column 32; "
          "the layout we read has it at column 26 with the values from column 38"},
     }},
};

} // namespace

// The fixture holds no state; it exists to give the test a TRefProgram through GetParam(), and
// gtest builds a new object for each row. Unlike the table it stands outside the unnamed
// namespace, so a different class called Reference in another source linked into the same test
// program would break the one-definition rule.
class Reference : public testing::TestWithParam<TRefProgram> {};

// One body serves every row, so a failure is reported under the name of its program and the other
// programs still run. A new program needs a row in Programs and no new test code. A disagreement
// that has been examined belongs in an exception with its reason; dropping the check from the row
// would also stop it for the files that agree.
TEST_P(Reference, ReadersAgree) {
    // The index is looked for in each program's test and not once for the suite, since gtest can
    // run a single program by filter and no test may count on another having run before it. It has
    // to stay ahead of the comparison, which needs the reference data.
    QV_REQUIRE_TESTDATA("reference/_index.json");
    // The row is the only input, so whatever varies between programs has to be a field of
    // TRefProgram. GetParam() returns a const reference, which keeps the comparison from altering
    // the row. No result is used here and no assertion follows, so differences must be reported as
    // gtest failures from inside the call.
    qvtest::CompareWithReference(GetParam());
}

// The lambda replaces gtest's default numeric suffix with the row's name, giving
// Programs/Reference.ReadersAgree/Gaussian instead of ReadersAgree/0, so a filter stays valid when
// rows are reordered. gtest requires these names to be unique, not empty and made of letters,
// digits and underscores: a row called "Gamess-UK" or a second "Orca" would stop the test program
// at start-up.
INSTANTIATE_TEST_SUITE_P(Programs, Reference, testing::ValuesIn(Programs),
                         [](const testing::TestParamInfo<TRefProgram>& p) { return p.param.name; });
