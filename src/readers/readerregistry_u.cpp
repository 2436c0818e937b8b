#include "readers/readerregistry_u.h"

#include "orbitals/orbitalhooks_u.h"
#include "readers/gromacsgro_u.h"
#include "readers/mfjresults_u.h"
#include "readers/multxyz_u.h"
#include "readers/tinker_u.h"
#include "readers/turbomolegradient_u.h"
#include "readers/turbomolemultxyz_u.h"
#include "readers/vaspmovie_u.h"
#include "readers/xdatcar_u.h"
#include "readers/moldenreader_u.h"
#include "readers/nbo31reader_u.h"
#include "readers/xtboutreader_u.h"
#include "results/gamessreader_u.h"
#include "results/gaussreader_u.h"
#include "results/resultdata_u.h"

void RegisterAllReaders() {
    static bool done = false;
    if (done) return;
    done = true;
    InstallOrbitalsHooks();
    RegisterGaussianReaders();
    RegisterGamessReaders();
    // Each reader adds its line here, e.g.
    //   RegisterJobReader(jftOrca, ReadFromOrcaList);
    // and the molecule-text reader installs StringsToMolArrayHook.
    StringsToMolArrayHook = StringsToMolArrayForResults;
    StringsToMolDataHook = StringsToMolDataForResults;
    RegisterContainerReader(jftMFJ, AddMFJStructuresFromList);
    RegisterJobReader(jftMolden, ReadMolDen);
    RegisterJobReader(jftNBO31, ReadFromNBO31List);
    RegisterJobReader(jftxtbout, ReadFromxtbOutList);
    RegisterContainerReader(jftMultyStructXYZ, AddMultXYZFromListReader);
    RegisterContainerReader(jftMultXYZTurbomole, AddMultXYZTurbomoleFromList);
    RegisterContainerReader(jftTurbomoleGradient, AddMultXYZWithGradientFromTurbomoleList);
    RegisterContainerReader(jftTinker, AddTinkerMultXYZFromList);
    RegisterContainerReader(jftVaspMovie, ReadFromVaspMovieList);
    RegisterContainerReader(jftVaspXDatCar, AddVaspXDatCarMultXYZFromList);
    RegisterContainerReader(jftGromacsgro, AddMultXYZFromGromacsList);
}
