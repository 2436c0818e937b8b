// Every structure of the test data through every molecule writer of the program: read back by
// our own readers with the same atoms, coordinates within the digits written and the bonds
// written, by Open Babel, where it is installed, with the same atoms and no atom above its
// valence, and (SD files, alone and two joined) by RDKit with the same atoms and data items and
// no atom above the valences RDKit allows. An SD file of a job whose structure carries its file's
// bonds (molecule files) holds those bonds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_output.h"
#include "read_as_opened.h"
#include "test_data.h"
#include "explorer/crystal_view.h"
#include "foundation/geometry.h"
#include "foundation/safe_save.h"
#include "molecule/bond_types.h"
#include "molecule/chem_data.h"
#include "molecule/current_molecule.h"
#include "molecule/connection_table.h"
#include "molecule/mol_data.h"
#include "orbitals/cube_files.h"
#include "readers/mdl_file.h"
#include "readers/mfj_file.h"
#include "readers/molecule_text.h"
#include "readers/pdb_file.h"
#include "readers/sdf_file.h"
#include "readers/tinker_file.h"
#include "readers/xtb_file.h"
#include "results/molecule_series.h"
#include "results/job_data.h"
#include "results/reader_settings.h"
#include "results/result_records.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace structroundtrip {

namespace fs = std::filesystem;

// The files of the test data that may hold a structure (the references are JSON texts).
std::vector<fs::path> TestDataFiles() {
    std::vector<fs::path> files;
    const fs::path root = qvtest::TestDataDir();
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        if (e.is_regular_file() && rel.rfind("reference/", 0) != 0 && rel != "SOURCES.md")
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A structure as written or read back: elements, positions (angstrom) and bonds (atom pairs,
// first the lower, sorted; the bond order where the file carries it).
struct TStructure {
    std::vector<int> elements;
    std::vector<TVect> coords;
    std::set<std::tuple<int, int, int>> bonds;
};

enum class TBonds { None, Covalent, All };

// The bonds of a molecule: Covalent leaves the H-bonds out, and with orders the bonds of order 0,
// as MDL texts do; orders gives each bond's order, none gives 0.
std::set<std::tuple<int, int, int>> BondsOf(const TMolData& m, TBonds kind, const std::vector<int>* orders) {
    std::set<std::tuple<int, int, int>> r;
    if (kind == TBonds::None) return r;
    for (int b = 0; b < m.BondsCount(); ++b) {
        const TBondInfo& i = m.Bond(b);
        const int order = orders ? (*orders)[static_cast<size_t>(b)] : 0;
        if (kind == TBonds::Covalent && (i.bondtype == btHBond || (orders && order == 0))) continue;
        r.insert({std::min(i.atom1, i.atom2), std::max(i.atom1, i.atom2), order});
    }
    return r;
}

// The order of each bond by its type, as texts with bond letters carry it.
std::vector<int> TypeOrders(const TMolData& m) {
    std::vector<int> r;
    for (int b = 0; b < m.BondsCount(); ++b) r.push_back(GetBondOrderFromBondType(m.Bond(b).bondtype));
    return r;
}

TStructure StructureOf(const TMolData& m, TBonds kind = TBonds::None, const std::vector<int>* orders = nullptr) {
    TStructure s;
    for (int i = 0; i < m.AtomsCount(); ++i) {
        s.elements.push_back(m.Atom(i).AtomType);
        s.coords.push_back(m.Atom(i).Pos);
    }
    s.bonds = BondsOf(m, kind, orders);
    return s;
}

// What a file read back holds: each structure of a job of several steps (a multi-structure XYZ
// file of one set of atoms), else each job's main geometry with its bonds.
std::vector<TStructure> StructuresRead(TResultData& data, TBonds kind, bool orders) {
    std::vector<TStructure> r;
    for (int j = 0; j < data.fjobscount; ++j) {
        TJobData& job = *data.Job(j);
        std::vector<TStepGeometry*> geoms;
        if (job.GeometriesCount() > 1)
            for (int i = 0; i < job.GeometriesCount(); ++i) geoms.push_back(job.Step(i));
        else if (job.GetMainGeometry())
            geoms.push_back(job.GetMainGeometry());
        for (TStepGeometry* g : geoms) {
            std::unique_ptr<TMolData> m(g->GetMolData());
            const std::vector<int> o = TypeOrders(*m);
            r.push_back(StructureOf(*m, kind, orders ? &o : nullptr));
        }
    }
    return r;
}

// The first difference between what was written and what came back, empty when none.
std::string Difference(const std::vector<TStructure>& written, const std::vector<TStructure>& read,
                       double tolerance) {
    if (written.size() != read.size())
        return std::to_string(read.size()) + " structures read back of " + std::to_string(written.size());
    for (size_t s = 0; s < written.size(); ++s) {
        const TStructure &w = written[s], &r = read[s];
        const std::string at = written.size() > 1 ? "structure " + std::to_string(s + 1) + ": " : "";
        if (w.elements.size() != r.elements.size())
            return at + std::to_string(r.elements.size()) + " atoms read back of " + std::to_string(w.elements.size());
        for (size_t i = 0; i < w.elements.size(); ++i) {
            const TVect &a = w.coords[i], &b = r.coords[i];
            const double d = std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
            // A value half way between two written ones may round either way.
            const double size = std::max({1.0, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
            if (w.elements[i] != r.elements[i] || d > tolerance * (1 + 1e-9) + 1e-14 * size) {
                char text[200];
                std::snprintf(text, sizeof text, "atom %zu: %s %.10f %.10f %.10f came back %s %.10f %.10f %.10f",
                              i + 1, AtomTypeName(w.elements[i]).c_str(), a.x, a.y, a.z,
                              AtomTypeName(r.elements[i]).c_str(), b.x, b.y, b.z);
                return at + text;
            }
        }
        if (w.bonds != r.bonds)
            return at + std::to_string(r.bonds.size()) + " bonds read back of " + std::to_string(w.bonds.size()) +
                   " (or other atoms or orders)";
    }
    return "";
}

// One structure of the test data as the main window shows it, with the container it came from.
struct TShownJob {
    TResultData& data;
    int jobnum;
    TMolecule& mol;
    std::unique_ptr<TMolData> Shown() const { return mol.GetCurMolData(); }
    // The job's total charge where its file gives it, which the molfiles of the window carry.
    std::optional<int> Charge() const {
        const std::optional<TChargeMultRec>& cm = data.Job(jobnum)->FChargeMult;
        return cm ? std::optional<int>(cm->Charge) : std::nullopt;
    }
    // The charge a closed shell's atoms carry whole (a radical ion's has no atom to go to).
    std::optional<int> ClosedShellCharge() const {
        const std::optional<TChargeMultRec>& cm = data.Job(jobnum)->FChargeMult;
        return cm && cm->Multiplicity == 1 ? std::optional<int>(cm->Charge) : std::nullopt;
    }
};

// A writer of the File menu's "Save as" for the shown structure.
struct TWriter {
    std::string file;       // its extension or name picks the reader
    double tolerance;       // angstrom: half the last digit written (and the rounding after it)
    TBonds bonds;           // the bonds the file carries
    bool orders;            // with their orders
    std::string obabel;     // Open Babel's format of the file; empty: not one Open Babel reads
    // The bonds are checked only where the job's structure carries the bonds its file gave (else
    // they are perceived anew).
    bool filebondsonly = false;
    std::function<void(const TShownJob&, const std::string&)> write;
    // The data item an SD file carries (none: empty).
    std::function<std::string(const TShownJob&)> dataitem = [](const TShownJob&) { return std::string(); };
    // The total charge its atoms carry (none: any).
    std::function<std::optional<int>(const TShownJob&)> charge = [](const TShownJob&) { return std::nullopt; };
};

// The property "Save .sdf file" writes of a job: the first of its main geometry.
std::string FirstPropertyName(const TShownJob& s) {
    const TStepGeometry* g = s.data.Job(s.jobnum)->GetMainGeometry();
    return g && g->PropsCount() > 0 ? g->FProps[0].name : std::string();
}

bool IsSd(const TWriter& w) { return w.obabel == "sdf"; }

constexpr double kBohr = 0.529177210903;

std::vector<TWriter> Writers() {
    auto text = [](bool nums, bool header, bool captions, bool bonds) {
        return [=](const TShownJob& s, const std::string& f) {
            std::string error;
            if (!Savemoleculetofile(s.mol, f, nums, header, captions, bonds, &error)) throw std::runtime_error(error);
        };
    };
    auto shown = [](void (*w)(const TMolData&, const std::string&)) {
        return [w](const TShownJob& s, const std::string& f) { w(*s.Shown(), f); };
    };
    return {
        {"numbers.xyz", 5e-10, TBonds::None, false, "", false, text(true, false, false, false)},
        {"symbols.xyz", 5e-10, TBonds::None, false, "", false, text(false, false, false, false)},
        {"xmol.xyz", 5e-10, TBonds::None, false, "xyz", false, text(false, true, false, false)},
        {"labelled.xyz", 5e-10, TBonds::All, true, "", false, text(false, false, true, true)},
        {"v2000.mol", 5e-5, TBonds::Covalent, true, "mol", false,
         [](const TShownJob& s, const std::string& f) { SaveToMDLFile(*s.Shown(), f, s.Charge()); }},
        {"v3000.mol", 5e-5, TBonds::Covalent, true, "mol", false,
         [](const TShownJob& s, const std::string& f) { SaveToMDL3000File(*s.Shown(), f, s.Charge()); }},
        {"shown.sdf", 5e-5, TBonds::Covalent, true, "sdf", false,
         [](const TShownJob& s, const std::string& f) {
             const std::unique_ptr<TMolData> m = s.Shown();
             SaveToSDFFile(*m, f, m->GetBruttoName(), "", nullptr);
         }},
        {"job.sdf", 5e-5, TBonds::Covalent, true, "sdf", true,
         [](const TShownJob& s, const std::string& f) {
             if (!SaveToSDFFormat(s.data, f, s.jobnum, !FirstPropertyName(s).empty(), 0))
                 throw std::runtime_error("not saved");
         },
         FirstPropertyName, [](const TShownJob& s) { return s.ClosedShellCharge(); }},
        {"shown.pdb", 5e-4, TBonds::None, false, "pdb", false, shown(SaveToPDBFile)},
        {"shown.txyz", 5e-11, TBonds::All, false, "txyz", false,
         [](const TShownJob& s, const std::string& f) {
             const std::unique_ptr<TMolData> m = s.Shown();
             SaveToTinkerFile(*m, f, std::vector<int>(static_cast<size_t>(m->AtomsCount()), 1));
         }},
        {"xtb.xyz", 5e-11, TBonds::None, false, "xyz", false, shown(SaveToxtbXYZFile)},
        {"coord", 5e-15 * kBohr + 1e-12, TBonds::None, false, "", false,
         [](const TShownJob& s, const std::string& f) {
             std::vector<std::string> l;
             SaveToTurbomoleStrings(*s.Shown(), l);
             SafeSaveLines(f, l);
         }},
    };
}

// The files of one writer that other programs read, and what was written in each: Open Babel
// those it is given (ForObabel), RDKit every SD file.
struct TPeerBatch {
    std::vector<std::string> files, names;
    std::vector<TStructure> written;
    std::vector<std::string> dataitems; // the data item each file carries, empty for none
    std::vector<std::optional<int>> charges; // the total charge each file carries, none: any
    std::vector<bool> obabel;
};

// The structures Open Babel is given: up to 1000 atoms, and up to two bonds per atom (the test
// data holds crystals and squeezed test structures whose perceived bonds take Open Babel minutes).
bool ForObabel(const TMolData& m) { return m.AtomsCount() <= 1000 && m.BondsCount() <= 2 * m.AtomsCount(); }

// Writes every writer's file of one shown structure and reads it back; each fault found is added.
void RoundTrip(const TShownJob& s, const std::string& name, const fs::path& dir,
               std::map<std::string, TPeerBatch>& batches, std::vector<std::string>& faults) {
    const std::unique_ptr<TMolData> shown = s.Shown();
    const std::vector<int> orders = ConnectionTableOf(*shown).orders;
    const std::vector<int> perceived = TypeOrders(*shown);
    const TStepGeometry* main = s.data.Job(s.jobnum)->GetMainGeometry();
    const bool filebonds = main && main->FFileBonds;
    for (const TWriter& w : Writers()) {
        const fs::path file = dir / w.file;
        std::string fault;
        try {
            w.write(s, file.string());
            std::unique_ptr<TResultData> back = qvtest::ReadAsOpened(file);
            // Texts with bond letters keep every type; the others take the written orders.
            const std::vector<int>& written = w.bonds == TBonds::All ? perceived : orders;
            const TBonds bonds = w.filebondsonly && !filebonds ? TBonds::None : w.bonds;
            fault = Difference({StructureOf(*shown, bonds, w.orders ? &written : nullptr)},
                               StructuresRead(*back, bonds, w.orders), w.tolerance);
        } catch (const std::exception& e) {
            fault = e.what();
        }
        if (!fault.empty()) faults.push_back(name + " as " + w.file + ": " + fault);
        const bool obabel = !w.obabel.empty() && ForObabel(*shown);
        if (!fault.empty() || !(obabel || IsSd(w))) continue;
        TPeerBatch& batch = batches[w.file];
        const fs::path keep = dir.parent_path() / "peers" / w.file;
        fs::create_directories(keep);
        const std::string copy = std::to_string(batch.files.size()) + fs::path(w.file).extension().string();
        batch.files.push_back((keep / copy).string());
        fs::copy_file(file, batch.files.back(), fs::copy_options::overwrite_existing);
        batch.written.push_back(StructureOf(*shown, TBonds::None));
        batch.names.push_back(name);
        batch.dataitems.push_back(w.dataitem(s));
        batch.charges.push_back(w.charge(s));
        batch.obabel.push_back(obabel);
    }
}

// The atoms of a crystal geometry (but its dummy atoms) in fractional coordinates of its cell.
TStructure FractionalOf(TStepGeometry& g) {
    const TCrystalData& cell = *g.FCrystalData;
    const TRotMatrix tofrac = UnderAnyMatrix(GetFracToCartRotMatrixFromLatVects(cell.flatticevects));
    const std::unique_ptr<TMolData> m(g.GetMolData_WithoutBonds());
    TStructure s;
    for (int i = 0; i < m->AtomsCount(); ++i) {
        if (m->Atom(i).AtomType <= 0) continue;
        s.elements.push_back(m->Atom(i).AtomType);
        s.coords.push_back(RotateVect(SubstrVects(m->Atom(i).Pos, cell.fLatticeOrigin), tofrac));
    }
    return s;
}

// The atoms read back moved by whole cells to the images nearest to the atoms written (a reader
// may fold them into the cell).
TStructure NearestImages(const TStructure& written, TStructure read) {
    for (size_t i = 0; i < read.coords.size() && i < written.coords.size(); ++i) {
        const TVect &w = written.coords[i], r = read.coords[i];
        read.coords[i] = TVect{r.x + std::round(w.x - r.x), r.y + std::round(w.y - r.y), r.z + std::round(w.z - r.z)};
    }
    return read;
}

// The atoms grouped by element, the elements in the order they first appear (as POSCAR files
// hold them).
TStructure ByElement(const TStructure& s) {
    std::vector<size_t> order(s.elements.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto first = [&](size_t i) { return std::find(s.elements.begin(), s.elements.end(), s.elements[i]); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return first(a) < first(b); });
    TStructure r;
    for (size_t i : order) {
        r.elements.push_back(s.elements[i]);
        r.coords.push_back(s.coords[i]);
    }
    return r;
}

// A geometry with a cell of three vectors that span a volume.
bool HasCell(const TStepGeometry* g) {
    if (!g || !g->FHasCrystalData || g->FCrystalData->flatticevectscount != 3) return false;
    const auto& v = g->FCrystalData->flatticevects.vects;
    return std::fabs(ScalMult(VectMult(v[0], v[1]), v[2])) > 1e-6;
}

// The atoms the CIF reader keeps: of atoms of one element closer than its threshold (nearest
// periodic image), the first.
TStructure DistinctSites(const TStructure& frac, const TLatticeVects& cell) {
    if (!ReaderSettings.CutCoordsForCifFiles) return frac;
    TStructure r;
    auto near = [&](const TVect& a, const TVect& b) {
        auto d = [](double f) { return f - std::round(f); };
        const TVect f{d(a.x - b.x), d(a.y - b.y), d(a.z - b.z)};
        const TRotMatrix tocart = GetFracToCartRotMatrixFromLatVects(cell);
        return CoordsDist(RotateVect(f, tocart), TVect{0, 0, 0}) < ReaderSettings.CutCoordsCifThreshold;
    };
    for (size_t i = 0; i < frac.elements.size(); ++i) {
        bool seen = false;
        for (size_t k = 0; k < r.elements.size() && !seen; ++k)
            seen = r.elements[k] == frac.elements[i] && near(r.coords[k], frac.coords[i]);
        if (seen) continue;
        r.elements.push_back(frac.elements[i]);
        r.coords.push_back(frac.coords[i]);
    }
    return r;
}

// The cell of a crystal geometry as a P1 CIF file (when the cell has its a, b, c and angles) and
// as a POSCAR file, read back: the same atoms at the same fractional positions (the files write
// ten decimals of them), but for the dummy atoms, which have no element to write, and for the
// atoms that the CIF reader takes as one site with another (the two parts of a disordered atom).
void RoundTripCrystal(TStepGeometry& g, const std::string& name, const fs::path& dir,
                      std::vector<std::string>& faults) {
    if (FractionalOf(g).elements.empty()) return; // refused: nothing to write
    for (const auto& [file, format] : {std::pair{"cell.cif", 0}, std::pair{"POSCAR", 1}}) {
        if (format == 0 && !g.FCrystalData->fhasabc) continue;
        std::string fault;
        try {
            const std::string path = (dir / file).string();
            SafeSaveBytes(path, CrystalGeometryFileText(g, format));
            std::unique_ptr<TResultData> back = qvtest::ReadAsOpened(path);
            TStepGeometry* read = back->fjobscount > 0 ? back->Job(0)->GetMainGeometry() : nullptr;
            const TStructure written = format == 1 ? ByElement(FractionalOf(g))
                                                   : DistinctSites(FractionalOf(g), g.FCrystalData->flatticevects);
            fault = HasCell(read) ? Difference({written}, {NearestImages(written, FractionalOf(*read))}, 5e-11)
                                  : "no cell read back";
        } catch (const std::exception& e) {
            fault = e.what();
        }
        if (!fault.empty()) faults.push_back(name + " as " + file + ": " + fault);
    }
}

// The main geometry of every job, as the writers of whole files take it (an empty one for a job
// without).
std::vector<TStructure> MainGeometries(TResultData& data) {
    std::vector<TStructure> r;
    for (int j = 0; j < data.fjobscount; ++j) {
        TStepGeometry* g = data.Job(j)->GetMainGeometry();
        r.push_back(g ? StructureOf(*std::unique_ptr<TMolData>(g->GetMolData_WithoutBonds())) : TStructure{});
    }
    return r;
}

// A writer of all structures of the results at once: the files it wrote (none when it refuses)
// and what they hold.
struct TResultsWriter {
    std::string file;
    double tolerance;
    std::function<std::vector<std::string>(TResultData&, const std::string&)> write;
    std::function<std::vector<TStructure>(TResultData&)> written = MainGeometries;
};

// The structures the writers of one file per structure take.
std::vector<TStructure> TrajectoryOf(TResultData& data) {
    std::vector<TStructure> r;
    const std::unique_ptr<TBasGeomsTrajectory> traj = data.GetDataAsBasMolTrajectory();
    for (int i = 0; i < traj->Count(); ++i) r.push_back(StructureOf(traj->MolData(i)));
    return r;
}

bool ScanOfOneJob(const TResultData& data) { return data.fjobscount == 1 && data.Job(0)->fScanCount > 1; }

std::vector<TResultsWriter> ResultsWriters() {
    auto first = [](TResultData& data) { return data.fjobscount > 0 && data.Job(0)->GetMainGeometry(); };
    auto props = [](TResultData& data) { return data.Job(0)->GetMainGeometry()->PropsCount() > 0; };
    return {
        {"frames.xyz", 5e-8,
         [](TResultData& data, const std::string& f) -> std::vector<std::string> {
             if (ScanOfOneJob(data)) return {};
             data.SaveAllToMultXYZFormat(f);
             return {f};
         }},
        {"each.xyz", 5e-8,
         [](TResultData& data, const std::string& f) {
             data.SaveAllToMultipleXYZFiles(f);
             return data.MultipleXYZFilesNames(f);
         },
         TrajectoryOf},
        {"all.mfj", 5e-8,
         [=](TResultData& data, const std::string& f) -> std::vector<std::string> {
             if (!first(data)) return {};
             std::string refusal; // the atoms of the structures differ
             if (!SaveAllToMFJFormat(data, f, props(data), 0, &refusal)) return {};
             return {f};
         }},
        {"each.mfj", 5e-8,
         [](TResultData& data, const std::string& f) -> std::vector<std::string> {
             if (!SaveAllToMultipleMFJFiles(data, f, false, false, 0)) return {};
             return MultipleMFJFilesNames(data, f, false, false);
         },
         TrajectoryOf},
        {"grids.cube", 5e-7 * kBohr,
         [](TResultData& data, const std::string& f) -> std::vector<std::string> {
             if (SaveAllCubesToFile(data, f).size() > 0 || std::filesystem::file_size(f) == 0) return {};
             return {f};
         },
         [](TResultData& data) {
             std::vector<TStructure> r;
             for (int j = 0; j < data.fjobscount && r.empty(); ++j)
                 if (data.Job(j)->ftype == jtcube) r.push_back(MainGeometries(data)[static_cast<size_t>(j)]);
             return r;
         }},
    };
}

// Writes the results' files and reads them back; each fault found is added.
void RoundTripResults(TResultData& data, const std::string& name, const fs::path& dir,
                      std::vector<std::string>& faults) {
    for (const TResultsWriter& w : ResultsWriters()) {
        std::string fault;
        try {
            const std::vector<std::string> files = w.write(data, (dir / w.file).string());
            if (files.empty()) continue;
            std::vector<TStructure> read;
            for (const std::string& f : files) {
                std::vector<TStructure> back = StructuresRead(*qvtest::ReadAsOpened(f), TBonds::None, false);
                if (w.file == "grids.cube") back.resize(std::min<size_t>(back.size(), 1));
                read.insert(read.end(), back.begin(), back.end());
            }
            fault = Difference(w.written(data), read, w.tolerance);
        } catch (const std::exception& e) {
            fault = e.what();
        }
        if (!fault.empty()) faults.push_back(name + " as " + w.file + ": " + fault);
    }
}

// One molecule as another program read it: its atoms (symbol, position), per atom the sum of its
// bond orders and its number of bonds (Open Babel), and its data items (RDKit).
struct TPeerMolecule {
    std::vector<std::string> symbols;
    std::vector<TVect> coords;
    std::vector<int> valence, bonds;
    std::vector<std::string> dataitems;
    int charge = 0; // the sum of its atoms' formal charges
};

// The molecules of Open Babel's V3000 output.
std::vector<TPeerMolecule> ObabelMolecules(const std::string& sdf) {
    std::vector<TPeerMolecule> r;
    std::istringstream in(sdf);
    bool atoms = false, bonds = false;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("M  V30 BEGIN CTAB", 0) == 0) r.emplace_back();
        if (l.rfind("M  V30 BEGIN ATOM", 0) == 0) atoms = true;
        if (l.rfind("M  V30 END ATOM", 0) == 0) atoms = false;
        if (l.rfind("M  V30 BEGIN BOND", 0) == 0) bonds = true;
        if (l.rfind("M  V30 END BOND", 0) == 0) bonds = false;
        if (l.find("BEGIN") != std::string::npos || l.find("END") != std::string::npos) continue;
        std::istringstream w(l.substr(std::min<size_t>(7, l.size())));
        if (atoms) {
            TPeerMolecule& m = r.back();
            int n;
            std::string symbol;
            TVect p{};
            w >> n >> symbol >> p.x >> p.y >> p.z;
            m.symbols.push_back(symbol);
            m.coords.push_back(p);
            m.valence.push_back(0);
            m.bonds.push_back(0);
            if (const size_t chg = l.find("CHG="); chg != std::string::npos) m.charge += std::stoi(l.substr(chg + 4));
        } else if (bonds) {
            TPeerMolecule& m = r.back();
            int n, order, a, b;
            if (!(w >> n >> order >> a >> b) || a < 1 || b < 1 || a > static_cast<int>(m.symbols.size()) ||
                b > static_cast<int>(m.symbols.size()))
                continue;
            for (int atom : {a - 1, b - 1}) {
                m.valence[static_cast<size_t>(atom)] += order;
                ++m.bonds[static_cast<size_t>(atom)];
            }
        }
    }
    return r;
}

// Open Babel's reading of files of one format as V3000 SD text: the formats without bond orders
// unbonded or with single bonds (its own perception is no part of our files).
std::vector<TPeerMolecule> ObabelReading(const std::string& format, const std::vector<std::string>& files) {
    std::string names;
    for (const std::string& f : files) names += " '" + f + "'";
    const std::string options = format == "xyz" || format == "pdb" ? " -ab" : format == "txyz" ? " -as" : "";
    return ObabelMolecules(qvtest::CommandOutput("obabel -i" + format + names + options + " -osdf -x3"));
}

// An atom above its valence: more in bond orders than its element allows (carbon and nitrogen
// four, oxygen two, hydrogen one) and than its bonds counted single (which the bond perception
// gave it, not the file's orders).
bool AboveValence(const std::string& symbol, int valence, int bonds) {
    static const std::map<std::string, int> limits = {{"H", 1}, {"C", 4}, {"N", 4}, {"O", 2}};
    const auto limit = limits.find(symbol);
    return limit != limits.end() && valence > std::max(limit->second, bonds);
}

// The faults of another program's reading of a written structure (orders: the bond orders are
// checked against the valences).
std::string PeerFault(const TPeerMolecule& m, const TStructure& written, double tolerance, bool orders) {
    if (m.symbols.size() != written.elements.size())
        return std::to_string(m.symbols.size()) + " atoms read of " + std::to_string(written.elements.size());
    for (size_t i = 0; i < m.symbols.size(); ++i) {
        const std::string ours = written.elements[i] > 0 ? AtomTypeName(written.elements[i]) : "*";
        const TVect &a = written.coords[i], &b = m.coords[i];
        const double d = std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
        if (m.symbols[i] != ours || d > tolerance + 1e-4)
            return "atom " + std::to_string(i + 1) + " " + ours + " read as " + m.symbols[i];
        if (orders && m.valence.size() == m.symbols.size() && AboveValence(m.symbols[i], m.valence[i], m.bonds[i]))
            return "atom " + std::to_string(i + 1) + " " + ours + " of bond orders " + std::to_string(m.valence[i]);
    }
    return "";
}

// The files of a batch joined two by two (cat a.sdf b.sdf; an odd last one with the first), each
// with the numbers of the two files in it.
struct TJoinedFile {
    std::string path;
    size_t first, second;
};

std::vector<TJoinedFile> JoinedFiles(const TPeerBatch& b, const std::vector<size_t>& which, const std::string& tag) {
    std::vector<TJoinedFile> r;
    for (size_t k = 0; k + 1 < which.size() + (which.size() % 2); k += 2) {
        const size_t first = which[k], second = which[(k + 1) % which.size()];
        const std::string path = fs::path(b.files[first]).parent_path() / (tag + "-" + std::to_string(k) + ".sdf");
        std::ofstream out(path, std::ios::binary);
        out << std::ifstream(b.files[first], std::ios::binary).rdbuf()
            << std::ifstream(b.files[second], std::ios::binary).rdbuf();
        r.push_back({path, first, second});
    }
    return r;
}

// Open Babel reads each batch of files in one run, and the SD files joined two by two in another;
// each fault found is added.
void ObabelReadsBack(const std::map<std::string, TPeerBatch>& batches, std::vector<std::string>& faults) {
    for (const TWriter& w : Writers()) {
        const auto batch = batches.find(w.file);
        if (batch == batches.end()) continue;
        const TPeerBatch& b = batch->second;
        std::vector<size_t> which;
        for (size_t i = 0; i < b.files.size(); ++i)
            if (b.obabel[i]) which.push_back(i);
        // Each file alone, then (SD files) two in one: the molecules read and the file each is of.
        std::vector<std::vector<std::string>> runs(1);
        std::vector<std::vector<size_t>> expected(1);
        for (size_t i : which) {
            runs[0].push_back(b.files[i]);
            expected[0].push_back(i);
        }
        if (IsSd(w)) {
            runs.emplace_back();
            expected.emplace_back();
            for (const TJoinedFile& j : JoinedFiles(b, which, "obabel")) {
                runs[1].push_back(j.path);
                expected[1].insert(expected[1].end(), {j.first, j.second});
            }
        }
        const bool orders = w.obabel == "mol" || w.obabel == "sdf";
        for (size_t run = 0; run < runs.size(); ++run) {
            if (runs[run].empty()) continue;
            const std::string how = run == 0 ? " as " : " joined to another as ";
            const std::vector<TPeerMolecule> read = ObabelReading(w.obabel, runs[run]);
            if (read.size() != expected[run].size()) {
                // Which files gave other molecules than written, each read alone.
                const size_t per = run == 0 ? 1 : 2;
                for (size_t f = 0; f < runs[run].size(); ++f) {
                    const size_t alone = ObabelReading(w.obabel, {runs[run][f]}).size();
                    if (alone != per)
                        faults.push_back(b.names[expected[run][f * per]] + how + w.file + ": Open Babel reads " +
                                         std::to_string(alone) + " molecules of " + std::to_string(per));
                }
                continue;
            }
            for (size_t i = 0; i < read.size(); ++i) {
                const size_t of = expected[run][i];
                const std::string fault = PeerFault(read[i], b.written[of], w.tolerance, orders);
                if (!fault.empty()) faults.push_back(b.names[of] + how + w.file + ", by Open Babel: " + fault);
            }
        }
    }
}

// Whether RDKit is installed for the system's Python.
bool RdkitInstalled() { return std::system("/usr/bin/python3 -c 'import rdkit' > /dev/null 2>&1") == 0; }

// RDKit's reading of files (tests/explorer/rdkit_sd_reading.py, one run): per file its records,
// a record it refused or with an atom above its valence with RDKit's message.
std::vector<std::vector<std::pair<TPeerMolecule, std::string>>> RdkitReading(const std::vector<std::string>& files,
                                                                             const fs::path& list) {
    {
        std::ofstream out(list);
        for (const std::string& f : files) out << f << '\n';
    }
    const std::string script = std::string(qvtest::SourceDir()) + "/tests/explorer/rdkit_sd_reading.py";
    std::istringstream in(qvtest::CommandOutput("/usr/bin/python3 '" + script + "' < '" + list.string() + "'"));
    std::vector<std::vector<std::pair<TPeerMolecule, std::string>>> r;
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string what;
        w >> what;
        if (what == "FILE") r.emplace_back();
        if (r.empty()) continue;
        if (what == "MOL") r.back().emplace_back();
        if (what == "REFUSED") r.back().push_back({{}, l.substr(8)});
        if (r.back().empty()) continue;
        TPeerMolecule& m = r.back().back().first;
        if (what == "A") {
            std::string symbol;
            TVect p{};
            w >> symbol >> p.x >> p.y >> p.z;
            m.symbols.push_back(symbol);
            m.coords.push_back(p);
        }
        if (what == "P") m.dataitems.push_back(l.substr(2));
        if (what == "CHARGE") w >> m.charge;
        if (what == "VALENCE") r.back().back().second = l.substr(8);
    }
    return r;
}

// RDKit reads every SD file, alone and joined to another, in one run; each fault found is added.
void RdkitReadsBack(const std::map<std::string, TPeerBatch>& batches, const fs::path& dir,
                    std::vector<std::string>& faults) {
    for (const TWriter& w : Writers()) {
        const auto batch = batches.find(w.file);
        if (!IsSd(w) || batch == batches.end()) continue;
        const TPeerBatch& b = batch->second;
        std::vector<size_t> all(b.files.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = i;
        const std::vector<TJoinedFile> joined = JoinedFiles(b, all, "rdkit");
        std::vector<std::string> files = b.files;
        std::vector<std::vector<size_t>> of;
        for (size_t i : all) of.push_back({i});
        for (const TJoinedFile& j : joined) {
            files.push_back(j.path);
            of.push_back({j.first, j.second});
        }
        const auto read = RdkitReading(files, dir / (w.file + ".list"));
        if (read.size() != files.size()) {
            faults.push_back(w.file + ": RDKit read " + std::to_string(read.size()) + " files of " +
                             std::to_string(files.size()));
            continue;
        }
        for (size_t f = 0; f < files.size(); ++f) {
            const std::string how = of[f].size() == 1 ? " as " : " joined to another as ";
            const std::string name = b.names[of[f][0]] + how + w.file + ", by RDKit: ";
            if (read[f].size() != of[f].size()) {
                faults.push_back(name + std::to_string(read[f].size()) + " records read of " +
                                 std::to_string(of[f].size()));
                continue;
            }
            for (size_t k = 0; k < of[f].size(); ++k) {
                const auto& [m, refusal] = read[f][k];
                const size_t i = of[f][k];
                std::string fault = refusal.empty() ? PeerFault(m, b.written[i], w.tolerance, false) : refusal;
                const std::string& item = b.dataitems[i];
                if (fault.empty() && !item.empty() &&
                    std::find(m.dataitems.begin(), m.dataitems.end(), item) == m.dataitems.end())
                    fault = "no data item <" + item + ">";
                const std::optional<int>& charge = b.charges[i];
                if (fault.empty() && charge && m.charge != *charge)
                    fault = "total charge " + std::to_string(m.charge) + " of " + std::to_string(*charge);
                if (!fault.empty()) faults.push_back(name + fault);
            }
        }
    }
}

// A fresh folder for the thousands of files the test writes, removed at its end: in memory where
// the system has one, since every save waits for the disk.
class TWorkFolder {
public:
    TWorkFolder() {
        const fs::path memory = "/dev/shm";
        if (::access(memory.c_str(), W_OK) == 0) {
            top = memory / ("qvtest-" + std::to_string(::getpid()));
            path = top / "structure-roundtrip";
            fs::remove_all(path);
            fs::create_directories(path);
        } else {
            path = top = qvtest::TempDir("structure-roundtrip");
        }
    }
    ~TWorkFolder() {
        std::error_code ec;
        fs::remove_all(top, ec);
    }
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;
    fs::path path;

private:
    fs::path top;
};

bool HasAtoms(TResultData& data) {
    for (int j = 0; j < data.fjobscount; ++j)
        if (data.Job(j)->GetMainGeometry() && data.Job(j)->GetMainGeometry()->fcount > 0) return true;
    return false;
}

// Charged structures saved with their total charge: "Save .sdf file" of the NWChem run of
// trifluoroacetate (charge -1), and methylammonium (+1) and the glycine zwitterion (0) as SD and
// V2000 files with the charge of their job. RDKit and Open Babel read each with that charge and
// no atom above its valence (the carboxylate's oxygen of one bond was an OH: CF3COOH).
TEST(StructureFilesRoundTrip, ChargedStructuresReadWithTheirCharge) {
    const fs::path dir = qvtest::TempDir("structure-charges");
    struct TCharged {
        std::string name;
        std::vector<int> atoms;
        std::vector<TVect> coords;
        int charge;
    };
    const std::vector<TCharged> molecules = {
        {"methylammonium", {6, 7, 1, 1, 1, 1, 1, 1},
         {{-0.749, 0.079, -0.014}, {0.718, -0.076, 0.013}, {-1.145, -0.620, -0.753}, {-0.970, 1.111, -0.291},
          {-1.127, -0.149, 0.984}, {0.989, -1.034, 0.270}, {1.150, 0.561, 0.696}, {1.134, 0.127, -0.905}},
         1},
        {"glycine", {7, 6, 6, 8, 8, 1, 1, 1, 1, 1},
         {{-1.140, -0.016, -0.084}, {0.266, -0.565, -0.202}, {1.269, 0.507, 0.284}, {0.627, 1.549, 0.647},
          {2.481, 0.216, 0.253}, {-1.710, -0.492, 0.615}, {-1.602, 0.130, -0.980}, {-0.926, 0.941, 0.305},
          {0.424, -0.809, -1.255}, {0.311, -1.462, 0.419}},
         0},
    };
    std::vector<std::string> sdfiles, molfiles;
    std::vector<int> charges;
    for (const TCharged& c : molecules) {
        TMolData m(c.atoms, c.coords);
        m.CountBonds(false, true, false);
        sdfiles.push_back((dir / (c.name + ".sdf")).string());
        SaveToSDFFile(m, sdfiles.back(), c.name, "", nullptr, c.charge);
        molfiles.push_back((dir / (c.name + ".mol")).string());
        SaveToMDLFile(m, molfiles.back(), c.charge);
        charges.push_back(c.charge);
    }
    const auto anion = qvtest::ReadAsOpened(qvtest::FixtureFile("nwchem/trifluoroacetate_anion.out"));
    sdfiles.push_back((dir / "trifluoroacetate.sdf").string());
    ASSERT_TRUE(SaveToSDFFormat(*anion, sdfiles.back(), 0, false, 0));
    charges.push_back(-1);

    QV_REQUIRE_PROGRAM(RdkitInstalled(), "RDKit (Debian package python3-rdkit)");
    const auto read = RdkitReading(sdfiles, dir / "sd.list");
    ASSERT_EQ(read.size(), sdfiles.size());
    for (size_t f = 0; f < sdfiles.size(); ++f) {
        SCOPED_TRACE(sdfiles[f] + ", by RDKit");
        ASSERT_EQ(read[f].size(), 1u);
        EXPECT_EQ(read[f][0].second, "") << "refused or above a valence";
        EXPECT_EQ(read[f][0].first.charge, charges[f]);
    }
    QV_REQUIRE_PROGRAM(qvtest::ProgramOnPath("obabel"), "obabel (Debian package openbabel)");
    for (const auto& [format, files] : {std::pair{"sdf", sdfiles}, std::pair{"mol", molfiles}})
        for (size_t f = 0; f < files.size(); ++f) {
            SCOPED_TRACE(files[f] + ", by Open Babel");
            const std::vector<TPeerMolecule> peer = ObabelReading(format, {files[f]});
            ASSERT_EQ(peer.size(), 1u);
            EXPECT_EQ(peer[0].charge, charges[f]);
            for (size_t a = 0; a < peer[0].symbols.size(); ++a)
                EXPECT_FALSE(AboveValence(peer[0].symbols[a], peer[0].valence[a], peer[0].bonds[a])) << a + 1;
        }
}

// Every structure of the test data (the main geometry of every job, shown as the window shows it)
// saved by every writer: proteins, porphyrins, crystals, charged and open-shell jobs, trajectories.
TEST(StructureFilesRoundTrip, EveryStructureThroughEveryWriter) {
    QV_REQUIRE_TESTDATA("pdb/chemfiles__hemo.pdb");
    const TWorkFolder work;
    const fs::path& dir = work.path;
    fs::create_directories(dir / "one");
    std::vector<std::string> faults;
    std::map<std::string, TPeerBatch> batches;
    int structures = 0;
    for (const fs::path& file : TestDataFiles()) {
        std::unique_ptr<TResultData> data;
        try {
            data = qvtest::ReadAsOpened(file);
        } catch (const std::exception&) {
            continue;
        }
        const std::string rel = fs::relative(file, qvtest::TestDataDir()).string();
        if (!HasAtoms(*data)) continue;
        fs::remove_all(dir / "all");
        fs::create_directories(dir / "all");
        RoundTripResults(*data, rel, dir / "all", faults);
        for (int j = 0; j < data->fjobscount; ++j) {
            TMolecule mol;
            (void)data->Job(j)->ApplyMainGeometry(mol, 0);
            if (mol.AtomsCount == 0) continue;
            ++structures;
            const std::string name = rel + " job " + std::to_string(j + 1);
            RoundTrip({*data, j, mol}, name, dir / "one", batches, faults);
            if (HasCell(data->Job(j)->GetMainGeometry()))
                RoundTripCrystal(*data->Job(j)->GetMainGeometry(), name, dir / "one", faults);
        }
    }
    EXPECT_GT(structures, 700);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    faults.clear();
    QV_REQUIRE_PROGRAM(qvtest::ProgramOnPath("obabel"), "obabel (Debian package openbabel)");
    ObabelReadsBack(batches, faults);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    faults.clear();
    QV_REQUIRE_PROGRAM(RdkitInstalled(), "RDKit (Debian package python3-rdkit)");
    RdkitReadsBack(batches, dir, faults);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

} // namespace structroundtrip
