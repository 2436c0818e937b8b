#pragma once
// What one fuzz input does to a reader or a data file. Shared by the libFuzzer
// harnesses and the replay test of their findings, so a finding replays the
// exact path that failed. Pure logic: no window, no file written or read
// (readers that insist on a path get an in-memory file).
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/line_list.h"
#include "foundation/simple_helpers.h"
#include "results/options.h"
#include "molecule/van_der_waals_radii.h"
#include "molecule/isotopes.h"
#include "molecule/bond_table.h"
#include "molecule/fragment_library.h"
#include "platform/notifier.h"
#include "qvdumptext.h"
#include "orbitals/nbo_plot_files.h"
#include "readers/empire_reader.h"
#include "readers/gamess_reader.h"
#include "readers/gaussian_reader.h"
#include "readers/mdl_file.h"
#include "readers/molden_reader.h"
#include "readers/multi_xyz_reader.h"
#include "readers/own_road_readers.h"
#include "readers/xtb_file.h"
#include "readers/xtc_reader.h"
#include "render/display_scheme.h"
#include "results/file_kind.h"
#include "results/parser_list.h"
#include "results/result_data.h"

namespace qvfuzz {

// The names of the data-file harnesses.
inline const std::vector<std::string>& DataKinds() {
    static const std::vector<std::string> kinds{"bonds",  "fragments", "isotopes", "radii",
                                                "scheme", "options",   "nboplot"};
    return kinds;
}

// Kinds the dispatch reads: its own data file, program inputs and every registered reader.
inline bool HasReader(TJobFileType kind) {
    const TFileKind* entry = FindFileKind(kind);
    return kind == jftQuorvantaData || kind == jftStandInp ||
           (entry && (entry->jobReader || entry->containerReader || entry->moleculeReader));
}

inline TJobFileType KindByName(const std::string& name) { return FileKindNamed(name).value_or(jftUnknown); }

// An in-memory file holding the bytes; its path is /proc/self/fd/<fd>.
class TMemFile {
public:
    explicit TMemFile(std::string_view bytes) : fd_(memfd_create("qvfuzz", 0)) {
        size_t done = 0;
        while (fd_ >= 0 && done < bytes.size()) {
            ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
    }
    ~TMemFile() {
        if (fd_ >= 0) close(fd_);
    }
    TMemFile(const TMemFile&) = delete;
    TMemFile& operator=(const TMemFile&) = delete;
    bool Ok() const { return fd_ >= 0; }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

// The head tests and the whole recognition on the bytes.
inline void RecogniseInput(std::string_view bytes) {
    TFileHead head = StringsFromBuff(bytes);
    (void)FileIsGaussian(head);
    (void)GamessEvidence(head);
    (void)FileIsxtbGauss(head);
    (void)FileIsxtbMultXYZ(head);
    (void)FileIsGamess(head);
    (void)FileIsGamessUK(head);
    (void)FileIsGamPunch(head);
    (void)FileIsMoldenFile(head);
    (void)FileIsMDL3000Mol(head);
    (void)XYZfileisMultyStructEmpire(head);
    TMemFile file(bytes);
    if (!file.Ok()) return;
    try {
        (void)WatchFileType(file.Path());
        (void)XYZfileisMultyStruct(file.Path());
        (void)XYZfileisMultyStructTurbomole(file.Path());
    } catch (const EQuorvantaError&) {
    }
}

// The bytes through the dispatch with the kind forced, then the summary and
// the own data file written and read back.
inline void ReadInput(TJobFileType kind, std::string_view bytes) {
    TParserList list;
    list.LoadFromBytes(bytes);
    TResultData result;
    try {
        result.ReadFromList(list, kind, 0, list.Count() - 1);
    } catch (const EQuorvantaError&) {
        return; // a clear message is a sound outcome
    }
    (void)QvDumpText(result, "input");
    if (result.fjobscount > 0) {
        TParserList back;
        back.LoadFromBytes(result.QvdText(816));
        TResultData reread;
        try {
            reread.ReadFromList(back, jftQuorvantaData, 0, back.Count() - 1);
        } catch (const EQuorvantaError&) {
        }
        (void)QvDumpText(reread, "input");
    }
}

// An NBO plot file of a FILE31 job (water, STO-3G, 7 AOs); the first byte picks the
// kind (plot files with and without occupancies, beta tables, the ".nbo" output).
inline void ReadNboPlotInput(std::string_view bytes) {
    static const char* const file31 = " Water, STO-3G basis, written by hand for the NBO basis-file reader\n Basis set information needed for plotting orbitals\n ---------------------------------------------------------------------------\n      3     7     9\n ---------------------------------------------------------------------------\n    8      0.000000      0.000000      0.117300\n    1      0.000000      0.757200     -0.469200\n    1      0.000000     -0.757200     -0.469200\n      1     1     1     3\n      1\n      1     4     4     3\n      1   101   102   103\n      2     1     7     3\n      1\n      3     1     7     3\n      1\n ----------------------------------------------------------------------\n     1.307093200E+02   2.380886100E+01   6.443608000E+00   5.033151000E+00\n     1.169596000E+00   3.803890000E-01   3.425251000E+00   6.239140000E-01\n     1.688550000E-01\n\n     4.251944145E+00   4.112292677E+00   1.281623824E+00  -2.394124447E-01\n     3.202343492E-01   2.416854118E-01   2.769344190E-01   2.678388674E-01\n     8.347360729E-02\n\n     0.000000000E+00   0.000000000E+00   0.000000000E+00   1.675447108E+00\n     1.053568391E+00   1.669027336E-01   0.000000000E+00   0.000000000E+00\n     0.000000000E+00\n\n     0.000000000E+00   0.000000000E+00   0.000000000E+00   0.000000000E+00\n     0.000000000E+00   0.000000000E+00   0.000000000E+00   0.000000000E+00\n     0.000000000E+00\n\n     0.000000000E+00   0.000000000E+00   0.000000000E+00   0.000000000E+00\n     0.000000000E+00   0.000000000E+00   0.000000000E+00   0.000000000E+00\n     0.000000000E+00\n\n     0.000000000E+00   0.000000000E+00   0.000000000E+00   0.000000000E+00\n     0.000000000E+00   0.000000000E+00   0.000000000E+00   0.000000000E+00\n     0.000000000E+00";
    TParserList f31;
    f31.SetText(file31);
    TResultData result;
    result.ReadFromList(f31, jftNBO31, 0, f31.Count() - 1);
    if (result.fjobscount == 0) return;
    static const int kinds[4] = {6, 1, 13, -1};
    const int kind = kinds[bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 4];
    TParserList list;
    list.LoadFromBytes(bytes.empty() ? bytes : bytes.substr(1));
    (void)AddNBOCubeFromList(result, list, 0, kind);
    (void)QvDumpText(result, "input");
}

// The bytes as one of the data files; false for an unknown name.
inline bool ReadDataInput(const std::string& name, const std::string& bytes) {
    try {
        if (name == "bonds") {
            TPossibleBondsDataList table;
            table.ReadFromBytes(bytes);
            (void)table.WriteToBytes();
        } else if (name == "fragments") {
            TFragments library;
            library.LoadFromBytes(bytes);
            (void)library.SaveToBytes();
        } else if (name == "isotopes") {
            TEAnsiStringList list;
            list.LoadFromBytes(bytes);
            std::vector<std::string> lines;
            for (int i = 0; i < list.Count(); ++i) lines.emplace_back(list.GetLine(i));
            ReadNistIsotopesDataFromLines(lines);
        } else if (name == "scheme") {
            TScheme scheme;
            scheme.LoadFromBytes(bytes);
            (void)scheme.SaveToBytes(816);
        } else if (name == "options") {
            TMemFile file(bytes);
            TOptionsData options;
            if (file.Ok()) options.LoadFromFile(file.Path());
        } else if (name == "nboplot") {
            ReadNboPlotInput(bytes);
        } else if (name == "radii") {
            TMemFile file(bytes);
            TVanRadiiTable table;
            if (file.Ok()) table.LoadFromFile(file.Path());
        } else {
            return false;
        }
    } catch (const EQuorvantaError&) {
    }
    return true;
}

// Kinds the main window reads by readers of their own, fuzzed through those readers.
inline const std::vector<TJobFileType>& OwnRoadKinds() {
    static const std::vector<TJobFileType> kinds{jftGromacsxtc, jftGromacstrr, jftGamessBomdIRC, jftGamessTRJ,
                                                 jftMultXYZEmpire};
    return kinds;
}

// The bytes as a file of one of those kinds, read whole from an in-memory file. An ".xtc"
// goes through its decoder with the atom count of its first frame (no ".gro" is needed).
inline bool ReadOwnRoadInput(const std::string& name, std::string_view bytes) {
    const TJobFileType kind = KindByName(name);
    bool own = false;
    for (TJobFileType k : OwnRoadKinds()) own = own || k == kind;
    if (!own) return false;
    TMemFile file(bytes);
    if (!file.Ok()) return true;
    TResultData result;
    result.FSourceFileSize = static_cast<std::int64_t>(bytes.size());
    try {
        if (kind == jftGromacsxtc) {
            TJobData& job = *result.NewJob();
            const int n = XtcFirstFrameAtomsCount(file.Path());
            if (n <= 1000000) ReadxtcFile(file.Path(), job, n, TTrajectoryFilter{});
        } else {
            ReadOwnRoadKindWhole(result, file.Path(), kind, "");
        }
    } catch (const EQuorvantaError&) {
        return true; // a clear message is a sound outcome
    }
    (void)QvDumpText(result, "input");
    return true;
}

// One input for the harness called name: "recognition", a kind name, or a data file.
// False when the name is none of these.
inline bool RunInput(const std::string& name, std::string_view bytes) {
    if (name == "recognition") {
        RecogniseInput(bytes);
    } else if (ReadOwnRoadInput(name, bytes)) {
    } else if (TJobFileType kind = KindByName(name); kind != jftUnknown && HasReader(kind)) {
        ReadInput(kind, bytes);
    } else if (!ReadDataInput(name, std::string(bytes))) {
        return false;
    }
    qv::GetHeadlessNotifier().Clear();
    return true;
}

} // namespace qvfuzz
