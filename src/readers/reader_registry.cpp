#include "readers/mfj_file.h"
#include "readers/molecule_text.h"
#include "readers/reader_registry.h"

#include "orbitals/cube_files.h"
#include "orbitals/orbital_services.h"
#include "readers/cfour_reader.h"
#include "readers/adf_reader.h"
#include "readers/dalton_reader.h"
#include "readers/cif_reader.h"
#include "readers/crystal_reader.h"
#include "readers/crystal_cell_reader.h"
#include "readers/gromacs_gro_reader.h"
#include "readers/jaguar_reader.h"
#include "readers/kced_reader.h"
#include "readers/mdl_file.h"
#include "orbitals/adf_tape41.h"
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
#include "readers/pdb_file.h"
#include "readers/psi4_reader.h"
#include "readers/qchem_reader.h"
#include "readers/plain_molecule_files.h"
#include "readers/priroda_reader.h"
#include "readers/quantum_espresso_reader.h"
#include "readers/sdf_file.h"
#include "readers/shelx_reader.h"
#include "readers/standard_input_reader.h"
#include "readers/stl_reader.h"
#include "readers/tinker_file.h"
#include "readers/turbomole_gradient_reader.h"
#include "readers/turbomole_reader.h"
#include "readers/turbomole_multi_xyz_reader.h"
#include "readers/vasp_poscar_reader.h"
#include "readers/vasp_movie_reader.h"
#include "readers/vasp_outcar_reader.h"
#include "readers/vasp_xml_reader.h"
#include "readers/vasp_xdatcar_reader.h"
#include "readers/xtb_file.h"
#include "readers/empire_reader.h"
#include "readers/gamess_irc_trajectory.h"
#include "readers/gamess_reader.h"
#include "readers/gamess_trj_trajectory.h"
#include "readers/gaussian_reader.h"
#include "readers/gromacs_trajectory.h"
#include "results/result_data.h"
#include "results/result_services.h"

// The registry lines: one for each file kind (or family of kinds) the program reads. Each
// entry comes from its reader file (XxxFileKind) and holds how files of the kind are recognised
// and at which place of the recognition order, how they are read and cut into jobs.
void RegisterAllReaders() {
    static bool done = false;
    if (done) return;
    done = true;
    InstallOrbitalServices();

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
    RegisterFileKind(PsiFileKind());
    RegisterFileKind(JaguarFileKind());
    RegisterFileKind(TurbomoleFileKind());
    RegisterFileKind(CfourFileKind());
    RegisterFileKind(MolcasFileKind());
    RegisterFileKind(PrirodaFileKind());
    RegisterFileKind(KcedFileKind());
    RegisterFileKind(CrystalFileKind());
    RegisterFileKind(QuantumEspressoFileKind());
    RegisterFileKind(VaspOutFileKind());
    RegisterFileKind(VaspXMLFileKind());
    RegisterFileKind(XtbOutFileKind());
    RegisterFileKind(MoldenFileKind());
    RegisterFileKind(NBO31FileKind());
    RegisterFileKind(NEBCrdFileKind());

    // Molecule and crystal files, and the inputs of computational programs.
    RegisterFileKind(StandInpFileKind());
    RegisterFileKind(QuorvantaDataFileKind());
    RegisterFileKind(MDLFileKind());
    RegisterFileKind(MDL3000FileKind());
    RegisterFileKind(MDLMolFileKind());
    RegisterFileKind(Mol2FileKind());
    RegisterFileKind(SDFFileKind());
    RegisterFileKind(PdbFileKind());
    RegisterFileKind(MoldrawFileKind());
    RegisterFileKind(OffFileKind());
    RegisterFileKind(StlFileKind());
    RegisterFileKind(XyzFileKind());
    RegisterFileKind(MsiFileKind());
    RegisterFileKind(HinFileKind());
    RegisterFileKind(MfjFileKind());
    RegisterFileKind(CIFFileKind());
    RegisterFileKind(ShelxFileKind());
    RegisterFileKind(CrystalCellFileKind());
    RegisterFileKind(VaspCarFileKind());

    // Multi-structure files and trajectories.
    RegisterFileKind(MultiXyzFileKind());
    RegisterFileKind(EmpireFileKind());
    RegisterFileKind(TurbomoleMultiXyzFileKind());
    RegisterFileKind(TurbomoleGradientFileKind());
    RegisterFileKind(TinkerFileKind());
    RegisterFileKind(VaspMovieFileKind());
    RegisterFileKind(VaspXDatCarFileKind());
    RegisterFileKind(GromacsGroFileKind());
    RegisterFileKind(GromacsXtcFileKind());
    RegisterFileKind(GromacsTrrFileKind());
    RegisterFileKind(GamessIrcFileKind());
    RegisterFileKind(GamessTrjFileKind());

    // Grids.
    RegisterFileKind(CubeFileKind());
    RegisterFileKind(Tape41FileKind());
}
