#include "reference_json.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_data.h"
#include "results/result_data.h"

namespace qvtest {

namespace {

using json = nlohmann::json;
using TDiffs = std::vector<std::string>;

// The reference converts excitation energies from eV with this factor.
constexpr double RefCmPerEV = 8065.54429;

struct TRefFile {
    const json& ref;
    const TResultData& data;
    const TRefProgram& program;
};

json LoadJson(const std::filesystem::path& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot open " + path.string());
    return json::parse(f);
}

bool Covers(const std::string& pattern, const std::string& file) {
    return pattern == file || (!pattern.empty() && pattern.back() == '/' && file.rfind(pattern, 0) == 0);
}

const TRefException* FindException(const TRefProgram& p, const std::string& file, TRefCheck check) {
    for (const TRefException& e : p.exceptions)
        if (e.check == check && Covers(e.file, file)) return &e;
    return nullptr;
}

std::string Text(double v) {
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

// The value under `key`, or a difference naming the missing key.
const json* Key(const json& ref, const std::string& key, TDiffs& d) {
    const auto it = ref.find(key);
    if (it == ref.end() || it->is_null()) {
        d.push_back("the reference has no \"" + key + "\"");
        return nullptr;
    }
    return &*it;
}

// All numbers of a value (a number or nested arrays), flattened; none when
// any entry is not a number.
std::optional<std::vector<double>> Numbers(const json& v) {
    std::vector<double> out;
    std::vector<const json*> todo{&v};
    while (!todo.empty()) {
        const json* x = todo.back();
        todo.pop_back();
        if (x->is_number()) {
            out.push_back(x->get<double>());
        } else if (x->is_array()) {
            for (auto it = x->rbegin(); it != x->rend(); ++it) todo.push_back(&*it);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Lists whose length the reference also gives under "counts" (a value lost
// from a list shows there).
const char* CountName(const std::string& key) {
    static const std::pair<const char*, const char*> names[] = {
        {"atomnos", "atomnos"}, {"scfenergies_hartree", "scfenergies"}, {"vibfreqs", "vibfreqs"},
        {"vibirs", "vibirs"},   {"etenergies_cm-1", "etenergies"},     {"etoscs", "etoscs"}};
    for (const auto& [k, c] : names)
        if (key == k) return c;
    return nullptr;
}

std::optional<std::vector<double>> KeyNumbers(const json& ref, const std::string& key, TDiffs& d) {
    const json* v = Key(ref, key, d);
    if (!v) return std::nullopt;
    auto n = Numbers(*v);
    if (!n) {
        d.push_back("\"" + key + "\" of the reference holds a value that is not a number");
        return n;
    }
    if (const char* c = CountName(key)) {
        const json counts = ref.value("counts", json::object());
        if (!counts.contains(c) || counts[c] != n->size())
            d.push_back("\"" + key + "\" of the reference holds " + std::to_string(n->size()) +
                        " values, its counts say " + (counts.contains(c) ? counts[c].dump() : "nothing"));
    }
    return n;
}

// cclib lists the attributes it filled; such a quantity must be in the file.
bool RefHasAttribute(const json& ref, const std::string& name) {
    const auto it = ref.find("cclib_attributes_present");
    return it != ref.end() && it->is_array() && std::find(it->begin(), it->end(), name) != it->end();
}

const TJobData& LastJob(const TResultData& data) { return *data.Job(data.fjobscount - 1); }

// The structure whose energy is the job's final one: the main geometry when
// it has an energy, else the last step (an optimised structure repeats the
// last step without an energy of its own).
const TStepGeometry* FinalEnergyStructure(const TJobData& job) {
    if (job.fMainGeometry->existing && job.fMainGeometry->FHasEnergy) return job.fMainGeometry.get();
    if (job.GeometriesCount() > 0) return job.Step(job.GeometriesCount() - 1);
    return job.GetMainGeometry();
}

// The job's structure as the program shows it.
const TStepGeometry* LastStructure(const TJobData& job) {
    const TStepGeometry* g = job.GetMainGeometry();
    return g && g->fcount > 0 ? g : nullptr;
}

// Modes of the last job that has any.
const TJobData* JobWithModes(const TResultData& data) {
    for (int j = data.fjobscount - 1; j >= 0; --j)
        if (data.Job(j)->FrequenciesCount() > 0) return data.Job(j);
    return nullptr;
}

std::vector<double> Distances(const TVectsArray& c) {
    std::vector<double> d;
    for (int i = 0; i < c.fcount; ++i)
        for (int j = i + 1; j < c.fcount; ++j) {
            const TVect a = c.GetVect(i), b = c.GetVect(j);
            d.push_back(std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)));
        }
    return d;
}

// Compares two lists entry by entry within `tol` (relative to max(1,|ref|) when `relative`).
void CompareLists(const std::string& what, const std::vector<double>& ours, const std::vector<double>& ref, double tol,
                  TDiffs& d, bool relative = false) {
    if (ours.size() != ref.size()) {
        d.push_back(what + ": we have " + std::to_string(ours.size()) + ", the reference " + std::to_string(ref.size()));
        return;
    }
    for (size_t i = 0; i < ours.size(); ++i) {
        const double lim = relative ? tol * std::max(1.0, std::fabs(ref[i])) : tol;
        if (!(std::fabs(ours[i] - ref[i]) <= lim)) {
            d.push_back(what + " " + std::to_string(i + 1) + ": we have " + Text(ours[i]) + ", the reference " +
                        Text(ref[i]));
            return;
        }
    }
}

void CheckAtoms(const TRefFile& f, TDiffs& d) {
    const auto atoms = KeyNumbers(f.ref, "atomnos", d);
    const json* natom = Key(f.ref, "natom", d);
    if (!atoms || !natom) return;
    if (natom->get<int>() != static_cast<int>(atoms->size())) d.push_back("the reference's natom and atomnos disagree");
    const TJobData& job = LastJob(f.data);
    std::vector<double> ours;
    for (int i = 0; i < job.fatoms.fcount; ++i) ours.push_back(job.fatoms.GetItem(i));
    CompareLists("atoms", ours, *atoms, 0, d);
}

void CheckSteps(const TRefFile& f, TDiffs& d) {
    const json* n = Key(f.ref, "n_geometries", d);
    if (!n) return;
    int ours = 0;
    for (int j = 0; j < f.data.fjobscount; ++j) ours += std::max(1, f.data.Job(j)->GeometriesCount());
    if (ours != n->get<int>())
        d.push_back("we have " + std::to_string(ours) + ", the reference " + std::to_string(n->get<int>()));
}

// The reference's final energy: coupled cluster, else the highest order of
// perturbation theory, else SCF. With one structure its SCF energy is the
// first one: later ones belong to displaced or field-perturbed calculations
// (numerical frequencies, Raman) that print no structure.
std::optional<double> RefFinalEnergy(const json& ref, TDiffs& d) {
    if (RefHasAttribute(ref, "ccenergies")) {
        const auto cc = KeyNumbers(ref, "ccenergies_last_hartree", d);
        return cc && !cc->empty() ? std::optional(cc->back()) : std::nullopt;
    }
    if (RefHasAttribute(ref, "mpenergies")) {
        const auto mp = KeyNumbers(ref, "mpenergies_last_highest_order_hartree", d);
        return mp && !mp->empty() ? std::optional(mp->back()) : std::nullopt;
    }
    const auto scf = KeyNumbers(ref, "scfenergies_hartree", d);
    const json* n = Key(ref, "n_geometries", d);
    if (!scf || !n) return std::nullopt;
    if (scf->empty()) {
        d.push_back("the reference has no SCF energy");
        return std::nullopt;
    }
    return n->get<int>() == 1 ? scf->front() : scf->back();
}

void CheckEnergy(const TRefFile& f, TDiffs& d, double tol) {
    const auto e = RefFinalEnergy(f.ref, d);
    const TStepGeometry* g = FinalEnergyStructure(LastJob(f.data));
    if (!g || !g->FHasEnergy) {
        d.push_back("our last structure has no energy");
        return;
    }
    if (e && !(std::fabs(g->FEnergy - *e) <= tol))
        d.push_back("we have " + Text(g->FEnergy) + ", the reference " + Text(*e));
}

void CheckGeometry(const TRefFile& f, TDiffs& d, double tol) {
    const auto g = KeyNumbers(f.ref, "last_geometry", d);
    const TStepGeometry* last = LastStructure(LastJob(f.data));
    if (!last) {
        d.push_back("we have no structure");
        return;
    }
    if (!g) return;
    if (g->size() != 3 * static_cast<size_t>(f.ref.value("natom", 0)))
        d.push_back("the reference's last geometry holds " + std::to_string(g->size()) + " coordinates for " +
                    std::to_string(f.ref.value("natom", 0)) + " atoms");
    TVectsArray refc;
    for (size_t i = 0; i + 2 < g->size(); i += 3) refc.Add(TVect{(*g)[i], (*g)[i + 1], (*g)[i + 2]});
    CompareLists("interatomic distance", Distances(*last), Distances(refc), tol, d);
}

// Our modes, without the translations and rotations when we keep them and the reference does not.
std::vector<const TFreqGeometry*> OurModes(const TRefFile& f, size_t refcount) {
    std::vector<const TFreqGeometry*> modes;
    if (const TJobData* job = JobWithModes(f.data))
        for (int m = 0; m < job->FrequenciesCount(); ++m) modes.push_back(job->Mode(m));
    const size_t extra = modes.size() - std::min(modes.size(), refcount);
    if (f.program.keepsRigidModes && (extra == 5 || extra == 6)) {
        std::vector<const TFreqGeometry*> bysize = modes;
        std::sort(bysize.begin(), bysize.end(),
                  [](auto a, auto b) { return std::fabs(a->Freq()) < std::fabs(b->Freq()); });
        bysize.resize(extra);
        std::erase_if(modes, [&](auto m) { return std::find(bysize.begin(), bysize.end(), m) != bysize.end(); });
    }
    return modes;
}

void CheckFrequencies(const TRefFile& f, TDiffs& d, double tol) {
    const bool ours = JobWithModes(f.data) != nullptr;
    if (!ours && !RefHasAttribute(f.ref, "vibfreqs") && !f.ref.contains("vibfreqs")) return;
    const auto ref = KeyNumbers(f.ref, "vibfreqs", d);
    if (!ref) return;
    std::vector<double> freqs;
    for (const TFreqGeometry* m : OurModes(f, ref->size())) freqs.push_back(m->Freq());
    CompareLists("frequency", freqs, *ref, tol, d);
}

void CheckIRIntensities(const TRefFile& f, TDiffs& d, double tol) {
    if (!JobWithModes(f.data) && !RefHasAttribute(f.ref, "vibirs")) return;
    const auto ref = KeyNumbers(f.ref, "vibirs", d);
    if (!ref) return;
    std::vector<double> irs;
    bool any = false;
    for (const TFreqGeometry* m : OurModes(f, ref->size())) {
        irs.push_back(m->FIRInten.value_or(0) * f.program.irToKmMol);
        any = any || m->FIRInten.has_value();
    }
    if (!any) {
        d.push_back("we read no IR intensities");
        return;
    }
    CompareLists("IR intensity", irs, *ref, tol, d, true);
}

void CheckStepEnergies(const TRefFile& f, TDiffs& d, double tol) {
    const auto ref = KeyNumbers(f.ref, "scfenergies_hartree", d);
    if (!ref) return;
    const TJobData& job = LastJob(f.data);
    std::vector<double> ours;
    for (int i = 0; i < job.GeometriesCount(); ++i) ours.push_back(job.Step(i)->FEnergy);
    if (ours.empty()) return;  // one structure: its energy is the final one
    if (ours.size() > ref->size()) {
        d.push_back("we have " + std::to_string(ours.size()) + ", the reference " + std::to_string(ref->size()));
        return;
    }
    CompareLists("step energy", ours, std::vector<double>(ref->end() - static_cast<long>(ours.size()), ref->end()),
                 tol, d);
}

// The last structure with a dipole: the reference keeps the last dipole printed.
const TStepGeometry* LastDipole(const TJobData& job) {
    const TStepGeometry* g = LastStructure(job);
    if (g && g->FHasDipole) return g;
    for (int i = job.GeometriesCount() - 1; i >= 0; --i)
        if (job.Step(i)->FHasDipole) return job.Step(i);
    return nullptr;
}

void CheckDipole(const TRefFile& f, TDiffs& d, double tol) {
    const TStepGeometry* last = LastDipole(LastJob(f.data));
    if (!last && !RefHasAttribute(f.ref, "moments")) return;
    const auto ref = KeyNumbers(f.ref, "dipole_debye", d);
    if (!ref) return;
    if (!last) {
        d.push_back("we read no dipole");
        return;
    }
    // A dipole printed in atomic units is as precise as its last printed digit, scaled.
    const double k = f.program.dipoleToDebye;
    CompareLists("dipole component", {last->FDipole.x * k, last->FDipole.y * k, last->FDipole.z * k}, *ref,
                 tol * k, d);
}

void CheckExcitedStates(const TRefFile& f, TDiffs& d, double tol) {
    const TStepGeometry* last = LastStructure(LastJob(f.data));
    const bool ours = last && last->FSpectrum->BandsCount() > 0;
    if (!ours && !RefHasAttribute(f.ref, "etenergies")) return;
    const auto et = KeyNumbers(f.ref, "etenergies_cm-1", d);
    const auto osc = KeyNumbers(f.ref, "etoscs", d);
    if (!et || !osc) return;
    if (!ours) {
        d.push_back("we read no excited states");
        return;
    }
    std::vector<double> ev, strength, refev;
    const TSpectrumData& sp = last->FSpectrum.Read();
    for (int b = 0; b < sp.BandsCount(); ++b) {
        ev.push_back(sp.Energies[static_cast<size_t>(b)].ev);
        strength.push_back(sp.FSpectrums[0].Bands[static_cast<size_t>(b)].val);
    }
    for (double e : *et) refev.push_back(e / RefCmPerEV);
    CompareLists("excitation energy (eV)", ev, refev, tol, d);
    CompareLists("oscillator strength", strength, *osc, 1e-6, d);
}

// The last structure with MO energies: the reference keeps the last orbital set printed.
const TStepGeometry* LastMOEnergies(const TJobData& job) {
    const TStepGeometry* g = LastStructure(job);
    if (g && g->FHasMOEnergies) return g;
    for (int i = job.GeometriesCount() - 1; i >= 0; --i)
        if (job.Step(i)->FHasMOEnergies) return job.Step(i);
    return nullptr;
}

// Printed MO energies are rounded (four or five decimals of hartree, or eV).
void CheckHomoLumo(const TRefFile& f, TDiffs& d, double tol) {
    const TStepGeometry* g = LastMOEnergies(LastJob(f.data));
    const auto it = f.ref.find("moenergies_frontier");
    if (!g || it == f.ref.end() || !it->is_array()) return;
    for (const json& s : *it) {
        const bool beta = s.value("spin", 0) == 1;
        const std::string spin = beta ? "beta" : "alpha";
        double homo = 0, lumo = 0;
        bool haslumo = false;
        if (!g->FMOEnergies->Frontier(beta, homo, lumo, haslumo)) {
            d.push_back("we have no " + spin + " HOMO");
            continue;
        }
        if (s.contains("homo_hartree") && s["homo_hartree"].is_number())
            CompareLists(spin + " HOMO", {homo}, {s["homo_hartree"].get<double>()}, tol, d);
        if (haslumo && s.contains("lumo_hartree") && s["lumo_hartree"].is_number())
            CompareLists(spin + " LUMO", {lumo}, {s["lumo_hartree"].get<double>()}, tol, d);
    }
}

double DefaultTolerance(TRefCheck c) {
    switch (c) {
    case TRefCheck::Energy: return 1e-6;
    case TRefCheck::StepEnergies: return 1e-8;
    case TRefCheck::Geometry:
    case TRefCheck::Dipole: return 1e-5;
    case TRefCheck::Frequencies: return 0.01;
    case TRefCheck::IRIntensities: return 1e-3;
    case TRefCheck::ExcitedStates: return 1e-6;
    case TRefCheck::HomoLumo: return 1e-4;
    default: return 0;
    }
}

TDiffs RunCheck(TRefCheck c, const TRefFile& f, double tol) {
    TDiffs d;
    switch (c) {
    case TRefCheck::HasReference: break;
    case TRefCheck::Atoms: CheckAtoms(f, d); break;
    case TRefCheck::Steps: CheckSteps(f, d); break;
    case TRefCheck::Energy: CheckEnergy(f, d, tol); break;
    case TRefCheck::Geometry: CheckGeometry(f, d, tol); break;
    case TRefCheck::Frequencies: CheckFrequencies(f, d, tol); break;
    case TRefCheck::StepEnergies: CheckStepEnergies(f, d, tol); break;
    case TRefCheck::IRIntensities: CheckIRIntensities(f, d, tol); break;
    case TRefCheck::Dipole: CheckDipole(f, d, tol); break;
    case TRefCheck::ExcitedStates: CheckExcitedStates(f, d, tol); break;
    case TRefCheck::HomoLumo: CheckHomoLumo(f, d, tol); break;
    }
    return d;
}

std::string Joined(const TDiffs& d) {
    std::string s;
    for (const std::string& x : d) s += (s.empty() ? "" : "; ") + x;
    return s;
}

void CompareOneFile(const TRefProgram& p, const std::string& file, const json& ref) {
    const std::filesystem::path path = TestDataFile(file);
    ASSERT_TRUE(std::filesystem::exists(path)) << "test file missing: " << path;
    EXPECT_EQ(ref.value("file", ""), file) << "the reference names another file";
    TResultData data;
    data.ReadFromFile(path.string(), WatchFileType(path.string()));
    ASSERT_GE(data.fjobscount, 1) << "we read no job";
    EXPECT_TRUE(LastJob(data).fCorrect);
    const TRefFile f{ref, data, p};
    for (TRefCheck c : p.checks) {
        const TDiffs d = RunCheck(c, f, DefaultTolerance(c));
        const TRefException* e = FindException(p, file, c);
        if (!e) {
            for (const std::string& x : d) ADD_FAILURE() << RefCheckName(c) << ": " << x;
        } else if (d.empty()) {
            ADD_FAILURE() << RefCheckName(c) << ": agrees now; remove its exception (" << e->reason << ")";
        } else if (e->tolerance > 0) {
            for (const std::string& x : RunCheck(c, f, e->tolerance))
                ADD_FAILURE() << RefCheckName(c) << " (within " << e->tolerance << "): " << x;
        } else if (e->differs.empty() || (d.size() == 1 ? d[0] : Joined(d)).find(e->differs) == std::string::npos) {
            ADD_FAILURE() << RefCheckName(c) << ": differs otherwise than its exception says (\"" << e->differs
                          << "\"): " << Joined(d);
        } else {
            std::cout << "[ known    ] " << file << ": " << RefCheckName(c) << ": " << Joined(d) << "\n";
        }
    }
}

// The reference of a file, or none when the index gives none or the
// reference parser stopped early (its values may then be incomplete).
std::optional<json> UsableReference(const json& entry, std::string& why) {
    if (entry.value("status", "") != "ok") {
        why = entry.value("reason", "");
        return std::nullopt;
    }
    json ref = LoadJson(TestDataFile("reference/" + entry.value("reference", "")));
    if (!ref.is_object()) throw std::runtime_error("not a JSON object");
    if (!ref.at("parse_complete").get<bool>()) {
        why = "the reference parser stopped early";
        return std::nullopt;
    }
    return ref;
}

} // namespace

const char* RefCheckName(TRefCheck check) {
    switch (check) {
    case TRefCheck::HasReference: return "reference";
    case TRefCheck::Atoms: return "atoms";
    case TRefCheck::Steps: return "structure count";
    case TRefCheck::Energy: return "final energy";
    case TRefCheck::Geometry: return "last geometry";
    case TRefCheck::Frequencies: return "frequencies";
    case TRefCheck::StepEnergies: return "step energies";
    case TRefCheck::IRIntensities: return "IR intensities";
    case TRefCheck::Dipole: return "dipole";
    case TRefCheck::ExcitedStates: return "excited states";
    case TRefCheck::HomoLumo: return "HOMO and LUMO";
    }
    return "?";
}

void CompareWithReference(const TRefProgram& p) {
    json index;
    try {
        index = LoadJson(TestDataFile("reference/_index.json"));
    } catch (const std::exception& e) {
        FAIL() << "reference index unreadable: " << e.what();
    }
    ASSERT_TRUE(index.contains("files") && index["files"].is_array()) << "the reference index lists no files";
    int compared = 0;
    std::vector<std::string> seen;
    for (const json& entry : index["files"]) {
        const std::string file = entry.value("file", "");
        const bool ours = std::any_of(p.folders.begin(), p.folders.end(),
                                      [&](const std::string& dir) { return file.rfind(dir + "/", 0) == 0; });
        if (!ours) continue;
        seen.push_back(file);
        SCOPED_TRACE(file);
        const TRefException* none = FindException(p, file, TRefCheck::HasReference);
        std::optional<json> ref;
        std::string why;
        try {
            ref = UsableReference(entry, why);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "reference unreadable: " << e.what();
            continue;
        }
        if (!ref) {
            EXPECT_TRUE(none) << "no reference (" << why << ") and no exception saying why";
            continue;
        }
        EXPECT_FALSE(none) << "has a reference now; remove its exception (" << (none ? none->reason : "") << ")";
        ++compared;
        CompareOneFile(p, file, *ref);
    }
    EXPECT_GT(compared, 0) << "the reference index has no file of " << p.name;
    // No reference file of the program's folders is left out of the index.
    for (const std::string& dir : p.folders) {
        const auto folder = TestDataFile("reference/" + dir);
        if (!std::filesystem::is_directory(folder)) continue;
        // Folders of runs (one subfolder per job folder) hold their references below.
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            const std::filesystem::path rel = std::filesystem::relative(e.path(), folder);
            const std::string file = dir + "/" + (rel.parent_path() / rel.stem()).generic_string();
            EXPECT_NE(std::find(seen.begin(), seen.end(), file), seen.end()) << "reference not in the index: " << file;
        }
    }
    // Every exception names a file of the index.
    for (const TRefException& e : p.exceptions)
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return Covers(e.file, s); }))
            << "exception for a file the index does not list: " << e.file;
}

} // namespace qvtest
