#include "readers/readerregistry_u.h"

#include "orbitals/cubefiles_u.h"
#include "orbitals/orbitalhooks_u.h"
#include "orbitals/tape41_u.h"
#include "readers/mfjresults_u.h"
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
    RegisterContainerReader(jftCube, [](TResultData& data, const TParserList& list, int begline, int lastline) {
        // A whole file of 7 lines or fewer holds no grid.
        if (begline == 0 && lastline == list.Count() - 1 && list.Count() <= 7) return;
        AddCubesFromList(data, list, begline, lastline);
    });
    RegisterContainerReader(jftt41cube, AddTape41CubesFromList);
}
