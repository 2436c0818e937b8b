#include "readers/multi_save.h"

#include <filesystem>
#include <memory>
#include <set>

#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_helpers.h"
#include "molecule/work_molecule.h"
#include "molecule/mol_data.h"
#include "readers/mfj_file.h"
#include "readers/mfj_jobs.h"
#include "readers/molecule_writers.h"
#include "readers/molecule_text.h"
#include "results/molecule_series.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace multisave {

std::string OwnMFJName(const std::string& filetemplate, const std::string& framename) {
    std::filesystem::path folder = std::filesystem::path(filetemplate).parent_path();
    std::string base = std::filesystem::path(framename).filename().string();
    if (base.empty()) return {};
    const std::string ext = ExtractFileExt(base);
    base = base.substr(0, base.size() - ext.size()) + ".mfj";
    return (folder / base).string();
}

TMFJStructure StructureOf(const TMolData& mol) {
    TMFJStructure st;
    for (int a = 0; a < mol.AtomsCount(); ++a) {
        st.atoms.push_back(mol.Atom(a).AtomType);
        st.coords.push_back(mol.Atom(a).Pos);
    }
    return st;
}

} // namespace multisave

std::vector<std::string> ManyMFJFilesNames(const TBasGeomsTrajectory& traj, const std::string& filetemplate,
                                           bool ownnames) {
    std::vector<std::string> names;
    std::set<std::string> used;
    for (int i = 0; i < traj.Count(); ++i) {
        std::string name = ownnames ? multisave::OwnMFJName(filetemplate, traj.Name(i)) : std::string();
        // Two frames of one name would write one file over the other.
        if (name.empty() || used.count(name)) name = InsertDigitIntoFile(ownnames && !name.empty() ? name : filetemplate, i + 1, traj.Count());
        used.insert(name);
        names.push_back(name);
    }
    return names;
}

void SaveToManyMFJFiles(const TBasGeomsTrajectory& traj, const std::string& filetemplate, bool ownnames) {
    const std::vector<std::string> names = ManyMFJFilesNames(traj, filetemplate, ownnames);
    for (int i = 0; i < traj.Count(); ++i)
        SafeSaveLines(names[static_cast<size_t>(i)], MFJSingleLines(multisave::StructureOf(traj.MolData(i))));
}

std::vector<std::string> MultipleMFJFilesNames(const TResultData& data, const std::string& filename,
                                               bool useorignames, bool saveprops) {
    if (data.fjobscount == 0) return {};
    if (saveprops) return {filename};
    return ManyMFJFilesNames(*data.GetDataAsBasMolTrajectory(), filename, useorignames);
}

bool SaveAllToMultipleMFJFiles(const TResultData& data, const std::string& filename, bool useorignames,
                               bool saveprops, int propnum) {
    if (data.fjobscount == 0) return false;
    if (saveprops) return SaveAllToMFJFormat(data, filename, saveprops, propnum);
    std::unique_ptr<TBasGeomsTrajectory> traj = data.GetDataAsBasMolTrajectory();
    if (traj->Count() == 0) return false;
    SaveToManyMFJFiles(*traj, filename, useorignames);
    return true;
}

bool SaveToSDFFormat(const TResultData& data, const std::string& filename, int jobnum, bool saveprops, int propnum) {
    if (jobnum < 0 || jobnum >= data.fjobscount) return false;
    TJobData* job = data.Job(jobnum);
    job->FinishLoad();
    TStepGeometry* g = job->GetMainGeometry();
    if (!g) return false;
    std::unique_ptr<TAdvMolData> mol(g->GetMolData_WithoutBonds());
    mol->CountBonds(false, true, false);
    std::vector<double> values;
    std::string propname;
    const bool props = saveprops && propnum >= 0 && propnum < g->FPropsCount;
    if (props) {
        const TAtomPropRec& p = g->FProps[static_cast<size_t>(propnum)];
        propname = p.name;
        values = p.values;
        values.resize(static_cast<size_t>(mol->AtomsCount()), 0.0);
    }
    SaveToSDFFile(*mol, filename, job->fname, propname, props ? &values : nullptr);
    return true;
}
