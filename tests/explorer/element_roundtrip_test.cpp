// Every element of the table through every writer that can carry it: the file read back
// gives the same elements, and the same coordinates within the writer's printed precision.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_data.h"
#include "explorer/crystal_view.h"
#include "foundation/safe_save.h"
#include "molecule/cell_parameters.h"
#include "molecule/chem_data.h"
#include "molecule/mol_data.h"
#include "readers/mdl_file.h"
#include "readers/mfj_file.h"
#include "readers/molecule_text.h"
#include "readers/pdb_file.h"
#include "readers/sdf_file.h"
#include "readers/tinker_file.h"
#include "results/job_data.h"
#include "results/molecule_series.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace {

constexpr double kCell = 40.0;

// Elements 1..105 on a 5 x 5 grid of layers, 3 angstrom apart, at coordinates with more
// digits than any writer prints.
struct TElementSet {
    std::vector<int> elements;
    std::vector<TVect> coords;
};

TElementSet AllElements() {
    TElementSet s;
    for (int el = 1; el < kElementsCount; ++el) {
        const int i = el - 1;
        s.elements.push_back(el);
        s.coords.push_back(TVect{2.123456789 + 3.0 * (i % 5), 2.987654321 + 3.0 * ((i / 5) % 5),
                                 2.555555555 + 3.0 * (i / 25)});
    }
    return s;
}

TMolData MolOf(const TElementSet& s) { return TMolData(s.elements, s.coords); }

std::unique_ptr<TResultData> DataOf(const TElementSet& s) {
    auto data = std::make_unique<TResultData>();
    TIntArray atoms;
    TVectsArray coords;
    for (size_t i = 0; i < s.elements.size(); ++i) {
        atoms.Add(s.elements[i]);
        coords.Add(s.coords[i]);
    }
    data->AddSimpleStructureJob("all elements", atoms, coords);
    return data;
}

struct TWriterCase {
    std::string name;      // file name: its extension picks the reader
    double tolerance;      // angstrom, from the printed decimals
    std::function<void(const TElementSet&, const std::string&)> write;
};

std::vector<TWriterCase> Writers() {
    TLatticeVects cell;
    cell.vects = {TVect{kCell, 0, 0}, TVect{0, kCell, 0}, TVect{0, 0, kCell}};
    auto crystal = [cell](int format) {
        return [cell, format](const TElementSet& s, const std::string& f) {
            SafeSaveBytes(f, CrystFileText(s.elements, s.coords, cell, TCrystABCParams{}, false, format, "elements"));
        };
    };
    return {
        {"all.mfj", 2e-7, [](const TElementSet& s, const std::string& f) { ASSERT_TRUE(SaveAllToMFJFormat(*DataOf(s), f, false, 0)); }},
        {"all.qvd", 1e-12, [](const TElementSet& s, const std::string& f) { DataOf(s)->SaveAllToQvdFile(f, 816); }},
        {"all.xyz", 2e-7, [](const TElementSet& s, const std::string& f) { SaveToXYZFile(MolOf(s), f); }},
        {"frames.xyz", 2e-7,
         [](const TElementSet& s, const std::string& f) {
             TBasGeomsTrajectory t;
             t.Add(std::make_unique<TMolData>(MolOf(s)), "first");
             t.Add(std::make_unique<TMolData>(MolOf(s)), "second");
             t.SaveToMultXYZFile(f, nullptr);
         }},
        {"all.mol", 2e-4, [](const TElementSet& s, const std::string& f) { SaveToMDLFile(MolOf(s), f); }},
        {"all3000.mol", 2e-4, [](const TElementSet& s, const std::string& f) { SaveToMDL3000File(MolOf(s), f); }},
        {"all.sdf", 2e-4, [](const TElementSet& s, const std::string& f) { SaveToSDFFile(MolOf(s), f, "all", "", nullptr); }},
        {"all.pdb", 2e-3, [](const TElementSet& s, const std::string& f) { SaveToPDBFile(MolOf(s), f); }},
        {"all.txyz", 2e-7,
         [](const TElementSet& s, const std::string& f) {
             SaveToTinkerFile(MolOf(s), f, std::vector<int>(s.elements.size(), 1));
         }},
        {"all.cif", 1e-8 * kCell, crystal(0)},
        {"POSCAR", 1e-8 * kCell, crystal(1)},
    };
}

TEST(ElementRoundTrip, EveryWriterReadsBackItsElementsAndCoordinates) {
    const TElementSet all = AllElements();
    const auto dir = qvtest::TempDir("element-roundtrip");
    for (const TWriterCase& w : Writers()) {
        SCOPED_TRACE(w.name);
        const std::string path = (dir / w.name).string();
        w.write(all, path);
        TResultData back;
        back.ReadFromFile(path, WatchFileType(path));
        ASSERT_GE(back.fjobscount, 1) << back.FLoadMessage;
        const TJobData& job = *back.Job(0);
        EXPECT_FALSE(job.FSignificantReadError) << job.fname;
        ASSERT_EQ(job.fatoms.fcount, static_cast<int>(all.elements.size()));
        const TStepGeometry* g = job.GetMainGeometry();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->fcount, static_cast<int>(all.coords.size()));
        int wrongelements = 0;
        for (int i = 0; i < job.fatoms.fcount; ++i) {
            const size_t k = static_cast<size_t>(i);
            if (job.fatoms.GetItem(i) != all.elements[k] && ++wrongelements <= 5)
                ADD_FAILURE() << "atom " << i + 1 << ": element " << all.elements[k] << " came back as " << job.fatoms.GetItem(i);
            const TVect v = g->GetVect(i);
            EXPECT_NEAR(v.x, all.coords[k].x, w.tolerance) << "atom " << i + 1;
            EXPECT_NEAR(v.y, all.coords[k].y, w.tolerance) << "atom " << i + 1;
            EXPECT_NEAR(v.z, all.coords[k].z, w.tolerance) << "atom " << i + 1;
        }
        EXPECT_EQ(wrongelements, 0);
    }
}

} // namespace
