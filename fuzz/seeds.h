#pragma once
// The seeds of the harnesses, cut from real files in one process: each file is read once,
// cut to kSeedBytes and written into the folder of every harness it suits (recognition, the
// kind it is recognised as, and the kinds its content shows whatever its name). Harnesses
// left without a seed then borrow those of the nearest kind, and the own data file gets
// what reading the other seeds wrote.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzztargets.h"
#include "readers/gamess_trj_trajectory.h"
#include "readers/kced_reader.h"
#include "readers/moldraw_reader.h"
#include "readers/turbomole_gradient_reader.h"
#include "readers/vasp_poscar_reader.h"
#include "readers/vasp_xml_reader.h"
#include "results/file_kind_head.h"

namespace qvfuzz {

constexpr std::size_t kSeedBytes = 65536;

// A fort.34 cell: dimension, centring and crystal type, three lattice vectors, then the
// count of symmetry operators.
inline bool LooksLikeCrystalCell(const TFileHead& head) {
    using namespace filetype_detail;
    auto ints = [&](int line, size_t n) {
        const auto f = Fields(head.Line(line));
        return f.size() == n && std::all_of(f.begin(), f.end(), IsIntegerField);
    };
    auto numbers = [&](int line) {
        const auto f = Fields(head.Line(line));
        return f.size() == 3 && std::all_of(f.begin(), f.end(), IsNumericField);
    };
    return ints(0, 3) && numbers(1) && numbers(2) && numbers(3) && ints(4, 1);
}

// The kinds whose reader a file's content suits although the recognition goes by the name
// (or the name decides first): so their harnesses get seeds from files named otherwise.
inline std::vector<TJobFileType> KindsByContent(std::string_view bytes, const TFileHead& head) {
    using namespace filetype_detail;
    std::vector<TJobFileType> kinds;
    auto add = [&](bool test, TJobFileType kind) {
        if (test) kinds.push_back(kind);
    };
    auto starts = [&](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
    const std::string_view first = head.Line(0);
    add(HeadFindAnywhereAnyCase(head, "$grad", 0, 5) >= 0, jftTurbomoleGradient);
    add(FileIsTurbomoleCoord(head), jftxyz);
    add(LooksLikeCrystalCell(head), jftCrystalCell);
    add(FileIsVaspxml(head) && HeadFindAnywhere(head, "<modeling", 0, 10) >= 0, jftVaspXML);
    add(FileHasPoscarLayout(head), jftVaspCar);
    add(FileHasPoscarLayout(head), jftVaspMovie);
    add(HeadFindAnywhere(head, "$orca_hessian_file", 0, 5) >= 0, jftOrcaHess);
    add(HeadFindAnywhere(head, "Basis set information needed for plotting orbitals", 0, 5) >= 0, jftNBO31);
    add(first.substr(0, 3) == "OFF" || first.substr(0, 4) == "COFF", jftOFF);
    add(first.substr(0, 6) == "solid ", jftSTLSurf);
    add(starts(std::string_view("\0\0\x07\xcb", 4)), jftGromacsxtc);
    add(starts(std::string_view("\0\0\x07\xc9", 4)), jftGromacstrr);
    add(TrjFileIsGamessTrj(head), jftGamessTRJ);
    add(XYZfileisMultyStructEmpire(head), jftMultXYZEmpire);
    add(FileIsMDL3000Mol(head), jftMDL3000);
    add(FileIsMDLMol(head), jftMDLMol);
    add(FileIsMoldrawMol(head), jftMoldraw);
    add(FileIsGaussFreqChk(head), jftGaussFreqChk);
    add(FileIsKCED(head), jftkced);
    return kinds;
}

// Where a harness without seeds of its own borrows them.
inline const std::map<TJobFileType, std::vector<TJobFileType>>& NearestKinds() {
    static const std::map<TJobFileType, std::vector<TJobFileType>> near{
        {jftMultXYZTurbomole, {jftMultyStructXYZ, jftxyz}},
        {jftMultXYZEmpire, {jftMultyStructXYZ}},
        {jftVaspMovie, {jftVaspXDatCar, jftVaspCar}},
        {jftMDL3000, {jftMDL, jftSDF}},
        {jftMDLMol, {jftMDL, jftSDF}},
        {jftMoldraw, {jftMDL}},
        {jftGaussFreqChk, {jftFCH}},
        {jftxtbGauss, {jftGauss}},
        {jftGamessBomdIRC, {jftGamess}},
        {jftGamessTRJ, {jftGamess}},
        {jftkced, {jftGamess}},
        {jfthin, {jftxyz}},
        {jftMFJ, {jftxyz}},
        {jftmsi, {jftxyz}},
        {jftt41cube, {jftCube}},
        {jftNBO31, {jftGauss}},
        {jftTurbomoleGradient, {jftTurbomole}},
        {jftCrystalCell, {jftCrystal}},
        {jftVaspXML, {jftVaspOut}},
        {jftOrcaHess, {jftOrca}},
    };
    return near;
}

// Writes the seeds into dir/<harness>/: of each file its first kSeedBytes, named by its path.
class TSeeder {
public:
    explicit TSeeder(std::filesystem::path dir) : FDir(std::move(dir)) {}

    // A file for every harness it suits, or (only given) for that harness alone.
    void AddFile(const std::string& path, const std::string& only) {
        std::string bytes = HeadBytes(path);
        if (!only.empty()) return Put(only, path, bytes);
        Put("recognition", path, bytes);
        std::set<TJobFileType> kinds;
        try {
            kinds.insert(WatchFileType(path));
        } catch (const std::exception&) {
        }
        for (TJobFileType k : KindsByContent(bytes, StringsFromBuff(bytes))) kinds.insert(k);
        for (TJobFileType k : kinds)
            if (k != jftUnknown) Put(JobFileTypeName(k), path, bytes);
    }

    // The borrowed seeds and those of the own data file; the count of seeds of each harness.
    std::map<std::string, size_t> Finish(const std::vector<std::string>& harnesses) {
        for (const auto& [kind, near] : NearestKinds()) {
            const std::string name = JobFileTypeName(kind);
            for (size_t i = 0; i < near.size() && Count(name) == 0; ++i) {
                const std::vector<std::string> paths = FByHarness[JobFileTypeName(near[i])];
                for (const std::string& path : paths) Put(name, path, HeadBytes(path));
            }
        }
        AddOwnDataSeeds();
        std::map<std::string, size_t> counts;
        for (const std::string& h : harnesses) counts[h] = Count(h);
        return counts;
    }

private:
    static std::string HeadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(kSeedBytes, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        return bytes;
    }

    // FNV-1a of the path: the same file keeps its seed name from run to run.
    static std::string SeedName(const std::string& path) {
        std::uint64_t h = 1469598103934665603ull;
        for (unsigned char c : path) h = (h ^ c) * 1099511628211ull;
        char s[17];
        std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(h));
        return s;
    }

    void Put(const std::string& harness, const std::string& path, const std::string& bytes) {
        if (!FSeeded.emplace(harness, path).second) return;
        FByHarness[harness].push_back(path);
        const std::filesystem::path folder = FDir / harness;
        std::filesystem::create_directories(folder);
        // Seeds are made again on every run: written plainly, without the flush to disk of a
        // safe save (a thousand flushes take minutes on a busy disk).
        std::ofstream((folder / SeedName(path)).string(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    size_t Count(const std::string& harness) const {
        const auto it = FByHarness.find(harness);
        return it == FByHarness.end() ? 0 : it->second.size();
    }

    // The own data file as the program writes it, from a few seeds of each kind read back.
    void AddOwnDataSeeds() {
        const std::string own = JobFileTypeName(jftQuorvantaData);
        if (Count(own) > 0) return;
        std::vector<std::pair<std::string, std::string>> made;
        for (const auto& [harness, paths] : FByHarness) {
            const TJobFileType kind = KindByName(harness);
            if (kind == jftUnknown || !HasReader(kind)) continue;
            int taken = 0;
            for (auto it = paths.begin(); it != paths.end() && taken < 2; ++it) {
                TParserList list;
                list.LoadFromBytes(HeadBytes(*it));
                TResultData result;
                try {
                    result.ReadFromList(list, kind, 0, list.Count() - 1);
                } catch (const EQuorvantaError&) {
                    continue;
                }
                if (result.fjobscount == 0) continue;
                std::string qvd = result.QvdText(816);
                if (qvd.size() > kSeedBytes) continue;
                made.emplace_back(*it + "#" + harness, std::move(qvd));
                ++taken;
            }
        }
        for (const auto& [path, bytes] : made) Put(own, path, bytes);
    }

    std::filesystem::path FDir;
    std::map<std::string, std::vector<std::string>> FByHarness;  // the paths seeded, by harness
    std::set<std::pair<std::string, std::string>> FSeeded;
};

// The seeding mode of the harness: reads stdin, one file a line, either a path (classified)
// or "harness<TAB>path" (a seed of that harness only); writes the seeds into dir and prints
// "harness<TAB>count" for every harness.
inline void WriteSeeds(const std::string& dir, const std::vector<std::string>& harnesses) {
    TSeeder seeder(dir);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) seeder.AddFile(line, "");
        else seeder.AddFile(line.substr(tab + 1), line.substr(0, tab));
    }
    for (const auto& [harness, count] : seeder.Finish(harnesses)) std::printf("%s\t%zu\n", harness.c_str(), count);
    qv::GetHeadlessNotifier().Clear();
}

} // namespace qvfuzz
