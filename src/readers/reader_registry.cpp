#include "readers/reader_registry.h"

#include "orbitals/orbital_services.h"
#include "readers/gamess_reader.h"
#include "readers/gaussian_reader.h"
#include "results/file_kind_registry.h"

// The registry lines: one for each file kind, in the order of registration. Each names the
// function of the kind's reader file that describes it (TFileKind NameFileKind(): its number
// and name, how files of it are recognised and at which place of the recognition order, how
// they are read and cut into jobs); the line declares and registers it, so the reader file
// needs no header for it.
#define QV_FILE_KINDS(KIND)                                         \
    /* Program outputs. */                                          \
    KIND(OrcaFileKind)                                              \
    KIND(OrcaHessFileKind)                                          \
    KIND(NWChemFileKind)                                            \
    KIND(MolproFileKind)                                            \
    KIND(ADFFileKind)                                               \
    KIND(DaltonFileKind)                                            \
    KIND(QChemFileKind)                                             \
    KIND(PsiFileKind)                                               \
    KIND(JaguarFileKind)                                            \
    KIND(TurbomoleFileKind)                                         \
    KIND(CfourFileKind)                                             \
    KIND(MolcasFileKind)                                            \
    KIND(PrirodaFileKind)                                           \
    KIND(KcedFileKind)                                              \
    KIND(CrystalFileKind)                                           \
    KIND(QuantumEspressoFileKind)                                   \
    KIND(VaspOutFileKind)                                           \
    KIND(VaspXMLFileKind)                                           \
    KIND(XtbOutFileKind)                                            \
    KIND(MoldenFileKind)                                            \
    KIND(NBO31FileKind)                                             \
    KIND(NEBCrdFileKind)                                            \
    /* Molecule and crystal files, and the inputs of programs. */   \
    KIND(StandInpFileKind)                                          \
    KIND(QuorvantaDataFileKind)                                     \
    KIND(MDLFileKind)                                               \
    KIND(MDL3000FileKind)                                           \
    KIND(MDLMolFileKind)                                            \
    KIND(Mol2FileKind)                                              \
    KIND(SDFFileKind)                                               \
    KIND(PdbFileKind)                                               \
    KIND(MoldrawFileKind)                                           \
    KIND(OffFileKind)                                               \
    KIND(StlFileKind)                                               \
    KIND(XyzFileKind)                                               \
    KIND(MsiFileKind)                                               \
    KIND(HinFileKind)                                               \
    KIND(MfjFileKind)                                               \
    KIND(CIFFileKind)                                               \
    KIND(ShelxFileKind)                                             \
    KIND(CrystalCellFileKind)                                       \
    KIND(VaspCarFileKind)                                           \
    /* Multi-structure files and trajectories. */                   \
    KIND(MultiXyzFileKind)                                          \
    KIND(EmpireFileKind)                                            \
    KIND(TurbomoleMultiXyzFileKind)                                 \
    KIND(TurbomoleGradientFileKind)                                 \
    KIND(TinkerFileKind)                                            \
    KIND(VaspMovieFileKind)                                         \
    KIND(VaspXDatCarFileKind)                                       \
    KIND(GromacsGroFileKind)                                        \
    KIND(GromacsXtcFileKind)                                        \
    KIND(GromacsTrrFileKind)                                        \
    KIND(GamessIrcFileKind)                                         \
    KIND(GamessTrjFileKind)                                         \
    /* Grids. */                                                    \
    KIND(CubeFileKind)                                              \
    KIND(Tape41FileKind)                                            \
    /* the end of the list: each line above ends with a backslash */

#define QV_DECLARE_FILE_KIND(entry) TFileKind entry();
QV_FILE_KINDS(QV_DECLARE_FILE_KIND)
#undef QV_DECLARE_FILE_KIND

std::vector<TFileKind> ReaderFileKinds() {
    // The families of kinds that share a reader (Gaussian and its relatives, the GAMESS programs).
    std::vector<TFileKind> kinds = GaussianFileKinds();
    for (TFileKind& k : GamessFileKinds()) kinds.push_back(std::move(k));
#define QV_ADD_FILE_KIND(entry) kinds.push_back(entry());
    QV_FILE_KINDS(QV_ADD_FILE_KIND)
#undef QV_ADD_FILE_KIND
    return kinds;
}

void RegisterReaders(const std::vector<TFileKind>& kinds) {
    InstallOrbitalServices();
    RegisterFileKinds(kinds);
}

void RegisterAllReaders() {
    if (!RegisteredFileKinds().empty()) return;
    RegisterReaders(ReaderFileKinds());
}
#undef QV_FILE_KINDS
