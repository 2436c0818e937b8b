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
#include "readers/gamess_reader.h"
#include "readers/gaussian_reader.h"
#include "results/result_data.h"

void RegisterAllReaders() {
    static bool done = false;
    if (done) return;
    done = true;
    InstallOrbitalsHooks();
    RegisterGaussianReaders();
    RegisterGamessReaders();
    RegisterOrcaReaders();
    RegisterNWChemReaders();
    RegisterJobReader(jftPSI, ReadFromPsiList);
    RegisterJobReader(jftQChem, ReadFromQChemList);
    RegisterJobReader(jftJaguar, ReadFromJaguarList);
    RegisterJobReader(jftTurbomole, ReadFromTurbomoleList);
    RegisterJobReader(jftCfour, ReadFromCFourList);
    RegisterJobReader(jftMolcas, ReadFromMolcasList);
    RegisterJobReader(jftpriroda, ReadFromPrirodaList);
    RegisterMolproReaders();
    RegisterADFReaders();
    RegisterDaltonReaders();
    // Each reader adds its line here, e.g.
    //   RegisterJobReader(jftOrca, ReadFromOrcaList);
    // and the molecule-text reader installs StringsToMolArrayHook.
    StringsToMolArrayHook = StringsToMolArrayForResults;
    StringsToMolDataHook = StringsToMolDataForResults;
    RegisterContainerReader(jftMFJ, AddMFJStructuresFromList);
    RegisterJobReader(jftMolden, ReadMolDen);
    RegisterJobReader(jftNBO31, ReadFromNBO31List);
    RegisterJobReader(jftxtbout, ReadFromxtbOutList);
    RegisterJobReader(jftMDL, ReadMDL);
    RegisterJobReader(jftMDL3000, ReadMDL3000);
    RegisterJobReader(jftMDLMol, ReadMDLMol);
    RegisterJobReader(jftMDLMol2, ReadMDLMol2);
    RegisterJobReader(jftSDF, ReadFromSDFList);
    RegisterJobReader(jftPDB, ReadPDB);
    RegisterJobReader(jftMoldraw, ReadMol);
    RegisterJobReader(jftOFF, ReadFromOffList);
    RegisterJobReader(jftSTLSurf, ReadFromstlList);
    RegisterJobReader(jftkced, ReadKced);
    RegisterContainerReader(jftxyz, AddXyzMoleculeFromList);
    RegisterContainerReader(jftmsi, AddMsiMoleculeFromList);
    RegisterContainerReader(jfthin, AddHinMoleculeFromList);
    RegisterContainerReader(jftMultyStructXYZ, AddMultXYZFromListReader);
    RegisterContainerReader(jftMultXYZTurbomole, AddMultXYZTurbomoleFromList);
    RegisterContainerReader(jftTurbomoleGradient, AddMultXYZWithGradientFromTurbomoleList);
    RegisterContainerReader(jftTinker, AddTinkerMultXYZFromList);
    RegisterContainerReader(jftVaspMovie, ReadFromVaspMovieList);
    RegisterContainerReader(jftVaspXDatCar, AddVaspXDatCarMultXYZFromList);
    RegisterContainerReader(jftGromacsgro, AddMultXYZFromGromacsList);
    RegisterContainerReader(jftCube, [](TResultData& data, const TParserList& list, int begline, int lastline) {
        // A whole file of 7 lines or fewer holds no grid.
        if (begline == 0 && lastline == list.Count() - 1 && list.Count() <= 7) return;
        AddCubesFromList(data, list, begline, lastline);
    });
    RegisterContainerReader(jftt41cube, AddTape41CubesFromList);
    RegisterJobReader(jftCIF, ReadFromCIFList);
    RegisterJobReader(jftShellxOut, ReadFromShellxOutList);
    RegisterJobReader(jftCrystalCell, ReadCrystCellFromList);
    RegisterJobReader(jftVaspCar, ReadFromVaspCarList);
    RegisterJobReader(jftVaspOut, ReadFromVaspOutList);
    RegisterJobReader(jftVaspXML, ReadFromVaspXMLList);
    RegisterJobReader(jftCrystal, ReadFromCrystalList);
    RegisterJobReader(jftQuantumEspresso, ReadFromQuantumEspressoList);
    RegisterJobReader(jftNEBCrd, ReadFromNEBCRDList);
}
