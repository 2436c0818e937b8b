// qvdump [--check-qvd] <file> [kind]: a stable text summary of what the result
// container read from a file, for golden tests of the readers and the sweep.
// qvdump --archive <file>: the records of a jobs archive file with their derived texts.
// qvdump --digest <file> [kind]: the summary followed by digests of everything
// kept per job (every orientation's coordinates, bonds, vector sets, source
// references, descriptions) and of the .qvd bytes, for the golden dumps.
// The kind is a name such as jftGauss or its number; without it the file's
// kind is recognised. --check-qvd also saves what was read as a .qvd file in
// the temporary folder, reads it back and compares what the file carries.
// Exit codes: 0 read, 1 clear error (the message on stderr), 2 usage,
// 3 the .qvd round trip differs, 4 out of memory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <new>
#include <sstream>
#include <unistd.h>
#include <string>
#include <string_view>

#include "jobs/jobs_catalogue.h"
#include "foundation/streams.h"
#include "qvdumparchive.h"
#include "qvdumptext.h"
#include "results/file_kind_registry.h"
#include "readers/own_road_readers.h"
#include "readers/reader_registry.h"
#include "results/result_data.h"

namespace {

TJobFileType ParseKind(const std::string& text, bool& ok) {
    ok = true;
    if (const auto named = FileKindNamed(text)) return *named;
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (end && *end == '\0' && int(JobFileTypeFromOrdinal(n)) == n) return static_cast<TJobFileType>(n);
    ok = false;
    return jftUnknown;
}

// What the own data file carries, by design a part of what readers fill:
// per job its name, charge and multiplicity, atoms, the initial, step and
// final geometries (name, coordinates, energy, dipole) and the modes
// (frequency, intensities, displacements).
std::string QvdCarriedText(const TResultData& data) {
    std::ostringstream o;
    o.precision(10);
    auto geom = [&](const char* what, const TJobData& j, const TStepGeometry& g) {
        o << "  " << what << " \"" << g.Name << "\" coords " << std::min(g.fcount, j.fatoms.fcount);
        if (g.FHasEnergy) o << " E=" << g.FEnergy;
        if (g.FHasDipole) o << " dipole " << g.FDipole.x << " " << g.FDipole.y << " " << g.FDipole.z;
        o << "\n";
        for (int i = 0; i < g.fcount && i < j.fatoms.fcount; ++i) {
            const TVect v = g.GetVect(i);
            o << "    " << v.x << " " << v.y << " " << v.z << "\n";
        }
    };
    o << "Jobs: " << data.fjobscount << "\n";
    for (int n = 0; n < data.fjobscount; ++n) {
        const TJobData& j = *data.Job(n);
        o << "Job " << n + 1 << ": \"" << j.fname << "\"\n";
        const TChargeMultRec cm = j.FChargeMult.value_or(TChargeMultRec{});
        o << "  charge " << cm.Charge << " multiplicity " << cm.Multiplicity << "\n"; // always written
        o << "  atoms " << j.fatoms.fcount << ":";
        for (int i = 0; i < j.fatoms.fcount; ++i) o << " " << j.fatoms.GetItem(i);
        o << "\n";
        // A start or final geometry exists by its coordinates once read back; a step is one
        // with or without them.
        if (j.fStartGeometry->existing && j.fStartGeometry->fcount > 0) geom("start", j, *j.fStartGeometry);
        for (int i = 0; i < j.GeometriesCount(); ++i) geom("step", j, *j.Step(i));
        if (j.fMainGeometry->existing && j.fMainGeometry->fcount > 0) geom("main", j, *j.fMainGeometry);
        if (!j.JobHasFreq()) continue;
        for (int i = 0; i < j.FrequenciesCount(); ++i) {
            const TFreqGeometry& m = *j.Mode(i);
            o << "  mode \"" << m.Name << "\"";
            if (m.FFreq) o << " freq " << m.Freq();
            if (m.FIRInten) o << " IR " << *m.FIRInten;
            if (m.FRamAct) o << " Raman " << *m.FRamAct;
            o << " displacements " << m.fcount << "\n";
        }
    }
    return o.str();
}

// 64-bit FNV-1a over bytes, fed piece by piece.
struct TDigest {
    std::uint64_t h = 14695981039346656037ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Text(std::string_view s) {
        Int(static_cast<int>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Int(int v) { Bytes(&v, sizeof v); }
    void Vects(const TVect* v, int n) {
        Int(n);
        if (n > 0) Bytes(v, sizeof(TVect) * static_cast<std::size_t>(n));
    }
    void Doubles(const TDoubleArray& a) {
        Int(a.fcount);
        if (a.fcount > 0) Bytes(a.begin(), sizeof(double) * static_cast<std::size_t>(a.fcount));
    }
    void Ints(const TIntArray& a) {
        Int(a.fcount);
        if (a.fcount > 0) Bytes(a.begin(), sizeof(int) * static_cast<std::size_t>(a.fcount));
    }
    void Lines(const TParserList& l) {
        Int(l.Count());
        for (int i = 0; i < l.Count(); ++i) Text(l.LineView(i));
    }
    std::string Hex() const {
        char buf[20];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
        return buf;
    }
};

void DigestGeometry(TDigest& coords, TDigest& bonds, TDigest& sources, TDigest& descr, const TStepGeometry& g) {
    coords.Text(g.Name);
    coords.Vects(g.begin(), g.fcount);
    for (int o = MinOrient; o <= MaxOrient; ++o) {
        const TSourceCoordsRec& s = g.SourceCoords(o);
        coords.Int(s.Existing);
        coords.Vects(s.Coords.data(), static_cast<int>(s.Coords.size()));
    }
    coords.Int(g.FGradients.GradsCount);
    for (int i = 0; i < g.FGradients.GradsCount && i < TGradientsRec::MaxGrads; ++i) {
        coords.Text(g.FGradients.GradNames[i]);
        coords.Vects(g.FGradients.Grads[i].begin(), g.FGradients.Grads[i].fcount);
    }
    bonds.Int(g.BondsCount());
    for (int i = 0; i < g.BondsCount(); ++i) {
        const TBondRec& b = g.FBonds[static_cast<std::size_t>(i)];
        bonds.Int(b.atom1);
        bonds.Int(b.atom2);
        bonds.Int(b.bondtype);
        bonds.Int(b.hide);
    }
    bonds.Int(g.BriefBondsCount());
    for (int i = 0; i < g.BriefBondsCount() && i < static_cast<int>(g.FBriefBonds.size()); ++i)
        bonds.Int(g.FBriefBonds[static_cast<std::size_t>(i)]);
    sources.Int(g.sourcebeg);
    sources.Int(g.sourcelast);
    sources.Doubles(g.sourcelines);
    descr.Lines(g.Description);
}

// One line per job with the digests of what it keeps, and one of the .qvd bytes.
std::string DigestText(const TResultData& data) {
    std::ostringstream o;
    for (int n = 0; n < data.fjobscount; ++n) {
        const TJobData& j = *data.Job(n);
        TDigest coords, bonds, sources, descr;
        const auto geom = [&](const TStepGeometry* g) {
            coords.Int(g != nullptr);
            if (g) DigestGeometry(coords, bonds, sources, descr, *g);
        };
        geom(j.fStartGeometry.get());
        for (int i = 0; i < j.GeometriesCount(); ++i) geom(j.Step(i));
        geom(j.fMainGeometry.get());
        for (int i = 0; i < j.FrequenciesCount(); ++i) {
            const TFreqGeometry& m = *j.Mode(i);
            coords.Vects(m.begin(), m.fcount);
        }
        coords.Ints(j.fatoms);
        for (const TSourceAtomsRec& s : j.FSourceAtoms) {
            coords.Int(s.existing);
            coords.Text(s.orientname);
            coords.Ints(s.atoms);
        }
        sources.Int(j.SourceSpan().Beg);
        sources.Int(j.SourceSpan().Last);
        sources.Doubles(j.fSourceLines);
        descr.Lines(j.fdescription);
        // The source file by its name alone, so that the folder of the data does not count.
        for (const std::string& s : j.ffulldescr)
            descr.Text(s.rfind("Source file: ", 0) == 0
                           ? "Source file: " + std::filesystem::path(s.substr(13)).filename().string()
                           : s);
        o << "Digest job " << n + 1 << ": coords " << coords.Hex() << " bonds " << bonds.Hex() << " sources "
          << sources.Hex() << " description " << descr.Hex() << "\n";
    }
    if (data.fjobscount > 0) {
        TDigest qvd;
        qvd.Text(data.QvdText(816));
        o << "Digest qvd: " << qvd.Hex() << "\n";
    }
    return o.str();
}

// Lines equal but for numbers that differ in their last printed digit: the file keeps 15
// significant digits, and a value computed by a reader (a fractional position turned
// Cartesian) may round the other way when printed with 10 after it was read back.
bool SameUpToLastDigit(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string wa, wb;
    while (true) {
        const bool ga = bool(sa >> wa), gb = bool(sb >> wb);
        if (ga != gb) return false;
        if (!ga) return true;
        if (wa == wb) continue;
        char* ea = nullptr;
        char* eb = nullptr;
        const double va = std::strtod(wa.c_str(), &ea), vb = std::strtod(wb.c_str(), &eb);
        if (*ea != 0 || *eb != 0 || ea == wa.c_str() || eb == wb.c_str()) return false;
        if (std::fabs(va - vb) > 1e-9 * std::max(1.0, std::fabs(va))) return false;
    }
}

// Saves, reloads and dumps again; the first differing line goes to stderr.
bool QvdRoundTripEqual(const TResultData& data) {
    namespace fs = std::filesystem;
    const fs::path qvd = fs::temp_directory_path() / ("qvdump-" + std::to_string(getpid()) + ".qvd");
    TResultData back;
    try {
        data.SaveAllToQvdFile(qvd.string(), 816);
        back.ReadFromFile(qvd.string(), jftQuorvantaData);
    } catch (...) {
        std::error_code ec;
        fs::remove(qvd, ec);
        throw;
    }
    std::error_code ec;
    fs::remove(qvd, ec);
    const std::string a = QvdCarriedText(data), b = QvdCarriedText(back);
    if (a == b) return true;
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    int n = 0;
    while (true) {
        ++n;
        const bool ga = bool(std::getline(ia, la)), gb = bool(std::getline(ib, lb));
        if (!ga && !gb) break;
        if (!ga) la = "<end>";
        if (!gb) lb = "<end>";
        if (la != lb && !SameUpToLastDigit(la, lb)) {
            std::cerr << "qvd round trip differs at line " << n << ": \"" << la << "\" became \"" << lb
                      << "\"\n";
            return false;
        }
    }
    return true;
}

// Runs a dump; errors give the exit codes 1 (clear error) and 4 (out of memory).
int Reporting(const std::function<int()>& dump) {
    try {
        return dump();
    } catch (const std::bad_alloc&) {
        std::cerr << "error: out of memory\n";
        return 4;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
}

// The archive file is read as it is: a damaged one is an error here, nothing is set aside.
int DumpArchive(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    if (!f) throw EQuorvantaError("Cannot open file \"" + file + "\".");
    TMemoryStream s(std::string(std::istreambuf_iterator<char>(f), {}));
    TJobsDataBase base;
    base.LoadFromStream(s);
    std::cout << ArchiveDumpText(base) << std::flush;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--archive") return Reporting([&] { return DumpArchive(argv[2]); });
    bool checkqvd = argc > 1 && std::string(argv[1]) == "--check-qvd";
    const bool digest = argc > 1 && std::string(argv[1]) == "--digest";
    if (checkqvd || digest) {
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: qvdump [--check-qvd | --digest] <file> [kind]\n       qvdump --archive <file>\n";
        return 2;
    }
    const std::string file = argv[1];
    return Reporting([&] {
        RegisterAllReaders();
        TJobFileType kind = jftUnknown;
        if (argc == 3) {
            bool ok;
            kind = ParseKind(argv[2], ok);
            if (!ok) {
                std::cerr << "unknown kind: " << argv[2] << "\n";
                return 2;
            }
        } else {
            kind = WatchFileType(file);
        }
        // Kinds the main window reads by their own readers go the same way here, with the
        // companion it proposes (a GROMACS trajectory takes the ".gro" beside it).
        TResultData data;
        ReadFileWhole(data, file, kind);
        const std::string dump = QvDumpText(data, file);
        std::cout << dump;
        if (digest) std::cout << DigestText(data);
        std::cout << std::flush;
        if (checkqvd && data.fjobscount > 0 && !QvdRoundTripEqual(data)) return 3;
        return 0;
    });
}
