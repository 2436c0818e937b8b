/*
 * Connects file kinds to the functions that read them, all from RegisterAllReaders. Job readers
 * fill one TJobData from a range of lines, while container readers get the whole TResultData and
 * can add jobs to it themselves. Several program families bring their own registration function,
 * and the other kinds are registered here one by one under their jft number. Two hook variables
 * are set as well, which give the results core its conversion of molecule text. The function has
 * to run before a file is loaded through these registrations.
 */
#include "readers/readerregistry_u.h"

#include "orbitals/cubefiles_u.h"
#include "orbitals/orbitalhooks_u.h"
#include "readers/cfourreader_u.h"
#include "readers/adfreader_u.h"
#include "readers/daltonreader_u.h"
#include "readers/cifreader_u.h"
#include "readers/crystalreader_u.h"
#include "readers/crystcellreader_u.h"
#include "readers/gromacsgro_u.h"
#include "readers/jaguarreader_u.h"
#include "readers/kcedreader_u.h"
#include "readers/mdlreader_u.h"
#include "orbitals/tape41_u.h"
#include "readers/mfjresults_u.h"
#include "readers/mol2reader_u.h"
#include "readers/molcasreader_u.h"
#include "readers/moldenreader_u.h"
#include "readers/moldrawreader_u.h"
#include "readers/molproreader_u.h"
#include "readers/multxyz_u.h"
#include "readers/nbo31reader_u.h"
#include "readers/nebcrd_u.h"
#include "readers/nwchemreader_u.h"
#include "readers/offreader_u.h"
#include "readers/orcareader_u.h"
#include "readers/pdbreader_u.h"
#include "readers/psi4reader_u.h"
#include "readers/qchemreader_u.h"
#include "readers/plainmolfiles_u.h"
#include "readers/prirodareader_u.h"
#include "readers/qereader_u.h"
#include "readers/sdfreader_u.h"
#include "readers/shelxreader_u.h"
#include "readers/stlreader_u.h"
#include "readers/tinker_u.h"
#include "readers/turbomolegradient_u.h"
#include "readers/turbomolereader_u.h"
#include "readers/turbomolemultxyz_u.h"
#include "readers/vaspcar_u.h"
#include "readers/vaspmovie_u.h"
#include "readers/vaspout_u.h"
#include "readers/vaspxml_u.h"
#include "readers/xdatcar_u.h"
#include "readers/xtboutreader_u.h"
#include "results/gamessreader_u.h"
#include "results/gaussreader_u.h"
#include "results/resultdata_u.h"

// The static flag lets the work run once per process, so tools and tests can call this freely
// before they load anything; later calls return at once.
void RegisterAllReaders() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made from inside one of them returns instead of
    // starting over. It also means that an exception out of a registration leaves the remaining
    // kinds unregistered, and a later call does not resume the work.
    done = true;
    InstallOrbitalsHooks();
    RegisterGaussianReaders();
    RegisterGamessReaders();
    RegisterOrcaReaders();
    RegisterNWChemReaders();
    // A job reader is handed the job to fill and the first and last line of its text, both
    // inclusive; ReadFromSDFList shows the form.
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
    // Both hooks are plain assignments, so whatever was installed in them before is replaced.
    StringsToMolDataHook = StringsToMolDataForResults;
    // Registered as a container reader: it receives the TResultData and not a single job, so one
    // call may add several structures.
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
    // The lambda captures nothing and only puts a length test in front of AddCubesFromList.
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
