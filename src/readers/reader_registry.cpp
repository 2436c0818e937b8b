#include "readers/reader_registry.h"

#include "orbitals/cube_files.h"
#include "orbitals/orbital_hooks.h"
#include "readers/cfour_reader.h"
#include "readers/adf_reader.h"
#include "readers/dalton_reader.h"
#include "readers/cif_reader.h"
#include "readers/crystal_reader.h"
#include "readers/crystal_cell_reader.h"
#include "readers/gromacs_gro_reader.h"
#include "readers/jaguar_reader.h"
#include "readers/kced_reader.h"
#include "readers/mdl_reader.h"
#include "orbitals/adf_tape41.h"
#include "readers/mfj_reader.h"
#include "readers/mol2_reader.h"
#include "readers/molcas_reader.h"
#include "readers/molden_reader.h"
#include "readers/moldraw_reader.h"
#include "readers/molpro_reader.h"
#include "readers/multi_xyz_reader.h"
#include "readers/nbo31_reader.h"
#include "readers/neb_crd_reader.h"
#include "readers/nwchem_reader.h"
#include "readers/off_reader.h"
#include "readers/orca_reader.h"
#include "readers/pdb_reader.h"
#include "readers/psi4_reader.h"
#include "readers/qchem_reader.h"
#include "readers/plain_molecule_files.h"
#include "readers/priroda_reader.h"
#include "readers/quantum_espresso_reader.h"
#include "readers/sdf_reader.h"
#include "readers/shelx_reader.h"
#include "readers/stl_reader.h"
#include "readers/tinker_reader.h"
#include "readers/turbomole_gradient_reader.h"
#include "readers/turbomole_reader.h"
#include "readers/turbomole_multi_xyz_reader.h"
#include "readers/vasp_poscar_reader.h"
#include "readers/vasp_movie_reader.h"
#include "readers/vasp_outcar_reader.h"
#include "readers/vasp_xml_reader.h"
#include "readers/vasp_xdatcar_reader.h"
#include "readers/xtb_output_reader.h"
#include "readers/empire_reader.h"
#include "readers/gamess_irc_trajectory.h"
#include "readers/gamess_reader.h"
#include "readers/gamess_trj_trajectory.h"
#include "readers/gaussian_reader.h"
#include "readers/gromacs_trajectory.h"
#include "results/job_splitting.h"
#include "results/result_data.h"
#include "orbitals/orbital_table_readers.h"

// The registry lines: one for each file kind (or family of kinds) the program reads. A kind
// whose reader file needs more than a reader (its own job splitting, its own road) describes
// itself in a XxxFileKind() function of that file.
void RegisterAllReaders() {
    static bool done = false;
    if (done) return;
    done = true;
    InstallOrbitalsHooks();
    StringsToMolArrayHook = StringsToMolArrayForResults;
    StringsToMolDataHook = StringsToMolDataForResults;

    // Program outputs.
    RegisterGaussianReaders();
    RegisterGamessReaders();
    RegisterFileKind(OrcaFileKind());
    RegisterFileKind(OrcaHessFileKind());
    RegisterFileKind(NWChemFileKind());
    RegisterFileKind(MolproFileKind());
    RegisterFileKind(ADFFileKind());
    RegisterFileKind(DaltonFileKind());
    RegisterFileKind(QChemFileKind());
    RegisterFileKind({.kind = jftPSI, .jobReader = ReadFromPsiList});
    RegisterFileKind({.kind = jftJaguar, .jobReader = ReadFromJaguarList, .split = ReadWholeListKeepMisread});
    RegisterFileKind({.kind = jftTurbomole, .jobReader = ReadFromTurbomoleList, .split = ReadRangeKeepMisread});
    RegisterFileKind({.kind = jftCfour, .jobReader = ReadFromCFourList});
    RegisterFileKind({.kind = jftMolcas, .jobReader = ReadFromMolcasList});
    RegisterFileKind({.kind = jftpriroda, .jobReader = ReadFromPrirodaList});
    RegisterFileKind({.kind = jftkced, .jobReader = ReadKced});
    RegisterFileKind({.kind = jftCrystal, .jobReader = ReadFromCrystalList});
    RegisterFileKind({.kind = jftQuantumEspresso, .jobReader = ReadFromQuantumEspressoList});
    RegisterFileKind({.kind = jftVaspOut, .jobReader = ReadFromVaspOutList});
    RegisterFileKind({.kind = jftVaspXML, .jobReader = ReadFromVaspXMLList});
    RegisterFileKind({.kind = jftxtbout, .jobReader = ReadFromxtbOutList, .split = ReadRangeKeep});
    RegisterFileKind({.kind = jftMolden,
                      .jobReader = ReadMolDen,
                      .split = ReadWholeListDropEmpty,
                      .orbitalsReader = ReadMoldenOrbitalTables});
    RegisterFileKind(NBO31FileKind());
    RegisterFileKind(NEBCrdFileKind());

    // Molecule and crystal files.
    RegisterFileKind({.kind = jftMDL, .jobReader = ReadMDL});
    RegisterFileKind({.kind = jftMDL3000, .jobReader = ReadMDL3000});
    RegisterFileKind({.kind = jftMDLMol, .jobReader = ReadMDLMol});
    RegisterFileKind(Mol2FileKind());
    RegisterFileKind(SDFFileKind());
    RegisterFileKind({.kind = jftPDB, .jobReader = ReadPDB, .split = ReadRangeKeep});
    RegisterFileKind({.kind = jftMoldraw, .jobReader = ReadMol});
    RegisterFileKind({.kind = jftOFF, .jobReader = ReadFromOffList});
    RegisterFileKind({.kind = jftSTLSurf, .jobReader = ReadFromstlList, .split = ReadRangeKeep});
    RegisterFileKind({.kind = jftxyz, .containerReader = AddXyzMoleculeFromList});
    RegisterFileKind({.kind = jftmsi, .containerReader = AddMsiMoleculeFromList});
    RegisterFileKind({.kind = jfthin, .containerReader = AddHinMoleculeFromList});
    RegisterFileKind({.kind = jftMFJ, .containerReader = AddMFJStructuresFromList});
    RegisterFileKind(CIFFileKind());
    RegisterFileKind({.kind = jftShellxOut, .jobReader = ReadFromShellxOutList});
    RegisterFileKind({.kind = jftCrystalCell, .jobReader = ReadCrystCellFromList});
    RegisterFileKind({.kind = jftVaspCar, .jobReader = ReadFromVaspCarList});

    // Multi-structure files and trajectories.
    RegisterFileKind(MultiXyzFileKind());
    RegisterFileKind(EmpireFileKind());
    RegisterFileKind({.kind = jftMultXYZTurbomole, .containerReader = AddMultXYZTurbomoleFromList});
    RegisterFileKind({.kind = jftTurbomoleGradient, .containerReader = AddMultXYZWithGradientFromTurbomoleList});
    RegisterFileKind({.kind = jftTinker, .containerReader = AddTinkerMultXYZFromList});
    RegisterFileKind({.kind = jftVaspMovie, .containerReader = ReadFromVaspMovieList});
    RegisterFileKind({.kind = jftVaspXDatCar, .containerReader = AddVaspXDatCarMultXYZFromList});
    RegisterFileKind({.kind = jftGromacsgro, .containerReader = AddMultXYZFromGromacsList});
    RegisterFileKind(GromacsXtcFileKind());
    RegisterFileKind(GromacsTrrFileKind());
    RegisterFileKind(GamessIrcFileKind());
    RegisterFileKind(GamessTrjFileKind());

    // Grids.
    RegisterFileKind({.kind = jftCube,
                      .containerReader = [](TResultData& data, const TParserList& list, int begline, int lastline) {
                          // A whole file of 7 lines or fewer holds no grid.
                          if (begline == 0 && lastline == list.Count() - 1 && list.Count() <= 7) return;
                          AddCubesFromList(data, list, begline, lastline);
                      }});
    RegisterFileKind({.kind = jftt41cube, .containerReader = AddTape41CubesFromList});
}
