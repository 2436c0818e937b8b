#include "readers/mfj_jobs.h"

#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_helpers.h"
#include "molecule/mol_data.h"
#include "platform/notifier.h"
#include "readers/mfj_file.h"
#include "readers/molecule_text.h"
#include "results/molecule_series.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

#include <filesystem>
#include <memory>
#include <set>
#include "results/job_splitting.h"

void AddMFJStructuresFromList(TResultData& data, const TParserList& list, int begline, int lastline) {
    std::vector<std::string> lines;
    for (int l = std::max(0, begline); l <= lastline && l < list.Count(); ++l) lines.emplace_back(list.GetLine(l));
    for (const auto& st : ReadMFJStructures(lines)) {
        TIntArray atoms;
        TVectsArray coords;
        for (size_t i = 0; i < st.atoms.size(); ++i) {
            atoms.Add(st.atoms[i]);
            coords.Add(st.coords[i]);
        }
        TJobData* job = data.AddSimpleStructureJob(st.name, atoms, coords);
        if (job && !st.charges.empty()) {
            TDoubleArray values;
            for (double c : st.charges) values.Add(c);
            if (TStepGeometry* g = job->GetMainGeometry()) g->AddPropFromArray("Charges", values);
        }
    }
}

bool SaveAllToMFJFormat(const TResultData& data, const std::string& filename, bool saveprops, int propnum) {
    if (data.fjobscount == 0) return false;
    std::vector<TMFJStructure> structs;
    TStepGeometry* g0 = data.Job(0)->GetMainGeometry();
    bool props = saveprops && g0 && propnum >= 0 && propnum < g0->FPropsCount;
    for (int j = 0; j < data.fjobscount; ++j) {
        TStepGeometry* g = data.Job(j)->GetMainGeometry();
        TMFJStructure st;
        if (g) {
            std::unique_ptr<TMolData> mol(g->GetMolData_WithoutBonds());
            for (int i = 0; i < mol->AtomsCount(); ++i) {
                st.atoms.push_back(mol->Atom(i).AtomType);
                st.coords.push_back(mol->Atom(i).Pos);
            }
            if (props && propnum < g->FPropsCount) st.charges = g->FProps[static_cast<size_t>(propnum)].values;
            st.charges.resize(props ? st.atoms.size() : 0, 0.0);
        }
        structs.push_back(std::move(st));
    }
    std::vector<std::string> lines;
    try {
        lines = MFJLines(structs, props);
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Information);
        return false;
    }
    try {
        SafeSaveLines(filename, lines);
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    return true;
}

void StringsToMolArrayForResults(const std::vector<std::string>& lines, TIntArray& atoms, TVectsArray& coords) {
    TMolTextArrays r;
    stringstomolarray(lines, false, false, false, r);
    for (size_t i = 0; i < r.atoms.size(); ++i) {
        atoms.Add(r.atoms[i]);
        coords.Add(r.coords[i]);
    }
}

std::unique_ptr<TMolData> StringsToMolDataForResults(const std::vector<std::string>& lines) {
    return std::make_unique<TMolData>(StringsToMoldata(lines, false, true, false, true, false));
}

TFileKind MfjFileKind() {
    return {.kind = jftMFJ, .extensions = {".mfj"}, .containerReader = AddMFJStructuresFromList};
}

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
