#include "tools_test_helpers.h"

#include <memory>

#include "test_data.h"
#include "foundation/line_list.h"
#include "results/result_data.h"

std::unique_ptr<TMolData> LoadTestMolecule(const std::string& relative) {
    const std::string path = qvtest::TestDataFile(relative).string();
    if (relative.size() > 4 && relative.substr(relative.size() - 4) == ".xyz") {
        // A plain XYZ file: count, title, then "symbol x y z" lines.
        TEAnsiStringList list;
        list.LoadFromFile(path);
        std::vector<std::string> lines;
        for (int i = 2; i < list.Count(); ++i) lines.push_back(list.Get(i));
        auto res = std::make_unique<TMolData>();
        res->ReadFromStrings(lines, false, false);
        return res->AtomsCount() > 0 ? std::move(res) : nullptr;
    }
    TResultData data;
    data.ReadFromFile(path, WatchFileType(path));
    if (data.fjobscount < 1 || !data.Job(0)->GetMainGeometry()) return nullptr;
    const std::unique_ptr<TAdvMolData> m(data.Job(0)->GetMainGeometry()->GetMolData());
    if (!m || m->AtomsCount() == 0) return nullptr;
    auto res = std::make_unique<TMolData>();
    res->Assign(*m);
    return res;
}

std::unique_ptr<TMolDataWithRads> WithVanRadii(const TMolData& mol) {
    auto r = std::make_unique<TMolDataWithRads>();
    r->AssignMolData(mol);
    r->SetStandRadiiAsVanRadii1(false);
    return r;
}
