/*
 * Reads and writes MFJ files, which hold one or more structures of the same atoms with an optional
 * charge for each atom. For writing, jobs or trajectory frames become TMFJStructure records,
 * MFJLines turns these into text, and the structures go into one shared file or one file per
 * frame; charges are saved only in the shared file. For reading, ReadMFJStructures parses the
 * lines and each structure becomes a job of its own. MFJAtomLine and the parser must agree on the
 * order of the fields in an atom line.
 */
#include "readers/mfj_file.h"

#include "foundation/number_format.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/gross_formula.h"
#include "molecule/isotopes.h"
#include "molecule/chem_data.h"
#include "molecule/atom_lines.h"
#include "molecule/mol_data.h"
#include "results/job_data.h"
#include "results/job_splitting.h"
#include "results/missing_structure.h"
#include "results/molecule_series.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>
#include <cmath>

namespace mfjfile {

// Mass numbers of the longest-lived isotopes of the elements without natural isotopes
// (IUPAC's bracketed values), so that no atom line carries a mass of 0.
int LongestLivedMassNumber(int element) {
    static const std::array<std::pair<int, int>, 21> table{{{43, 98},   {61, 145},  {84, 209},  {85, 210},
                                                            {86, 222},  {87, 223},  {88, 226},  {89, 227},
                                                            {93, 237},  {94, 244},  {95, 243},  {96, 247},
                                                            {97, 247},  {98, 251},  {99, 252},  {100, 257},
                                                            {101, 258}, {102, 259}, {103, 266}, {104, 267},
                                                            {105, 268}}};
    for (const auto& [el, mass] : table)
        if (el == element) return mass;
    return 0;
}

// The isotope data must be loaded before its size is tested. The average mass is rounded, so
// carbon gives 12; an average that rounds to 0 falls back to the table above, so element 43 gives
// 98. An element outside the data gives 0.
int MassOf(int element) {
    EnsureIsotopesDataLoaded();
    if (element < 0 || element >= static_cast<int>(IsotopesData.size())) return 0;
    const int aver = static_cast<int>(std::nearbyint(IsotopesData[static_cast<size_t>(element)].AverMass()));
    return aver > 0 ? aver : LongestLivedMassNumber(element);
}

// The element a trailing word of an atom line names ("Ca"); -1 when it names none.
// Masses alone do not tell every element (Ar and Ca both round to 40).
int ElementOfWord(std::string_view w) {
    // Refusing a word with any non-letter keeps a charge such as "0.1234" from being taken for a
    // symbol. The search starts at 1, so entry 0 is not returned.
    if (w.empty() || !std::all_of(w.begin(), w.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }))
        return -1;
    for (int i = 1; i < kElementsCount; ++i)
        if (ElementSymbolMatchesNoCase(w, i)) return i;
    return -1;
}

std::string Formula(const std::vector<int>& atoms) {
    std::vector<int> counts(kElementsCount, 0);
    for (int a : atoms)
        if (a >= 0 && a < kElementsCount) ++counts[static_cast<size_t>(a)];
    return GetHillFormula(counts, true);
}

} // namespace mfjfile

// The decimal points are aimed at columns 8, 21 and 34. The mass number is right-aligned to end in
// column 53: for 12 the line is padded to 51 characters first. If the coordinates already reach
// that far, one blank keeps the mass apart from them.
std::string MFJAtomLine(int element, const TVect& pos, bool withprop, double prop) {
    // Coordinates of more than seven characters before the point follow the field before.
    std::string s = InsertDigitToStr("", FixedToStr(pos.x, 7), 8);
    s = InsertDigitApart(s, FixedToStr(pos.y, 7), 21);
    s = InsertDigitApart(s, FixedToStr(pos.z, 7), 34);
    std::string m = std::to_string(mfjfile::MassOf(element));
    int start = 53 - static_cast<int>(m.size());
    if (static_cast<int>(s.size()) < start) s.append(static_cast<size_t>(start - static_cast<int>(s.size())), ' ');
    else s += ' ';
    s += m;
    if (withprop) s += "   " + FixedToStr(prop, 5);
    // The symbol closes the line: MOBCAL reads only the fields before it.
    if (IsTableElement(element) && element > 0) s += "   " + std::string(atomstypenames[static_cast<size_t>(element)]);
    return s;
}

// Writes six header lines, then for each structure its atom lines and a line with the atom count;
// two structures of three atoms make 6 + 2 * 4 = 14 lines. The atoms must be the same in the same
// order, since the header gives one formula and one atom count for all, otherwise EQuorvantaError
// is raised. No structures give no lines.
std::vector<std::string> MFJLines(const std::vector<TMFJStructure>& structs, bool saveprops) {
    std::vector<std::string> lines;
    if (structs.empty()) return lines;
    const auto& first = structs.front();
    for (const auto& st : structs)
        if (st.atoms != first.atoms || st.coords.size() != first.atoms.size())
            throw EQuorvantaError("The atoms in all structures must be identical");
    // Charges are written for all structures or for none: a single structure without a full set
    // turns them off.
    bool props = saveprops && std::all_of(structs.begin(), structs.end(), [&](const TMFJStructure& st) {
                     return st.charges.size() == first.atoms.size();
                 });
    // The header has room for one total charge, so it is summed over the first structure alone;
    // without charges 1.0 is written.
    double sum = 0;
    if (props)
        for (double c : first.charges) sum += c;
    lines.push_back(mfjfile::Formula(first.atoms));
    lines.push_back(std::to_string(structs.size()));
    lines.push_back(std::to_string(first.atoms.size()));
    lines.push_back("ang");
    lines.push_back(props ? "calc" : "none");
    lines.push_back(FixedToStr(props ? sum : 1.0, 4));
    for (const auto& st : structs) {
        for (size_t i = 0; i < first.atoms.size(); ++i)
            lines.push_back(MFJAtomLine(first.atoms[i], st.coords[i], props, props ? st.charges[i] : 0));
        lines.push_back(std::to_string(first.atoms.size()));
    }
    return lines;
}

std::vector<std::string> MFJSingleLines(const TMFJStructure& s) {
    TMFJStructure c = s;
    // Works on a copy, so the caller's structure keeps its charges.
    c.charges.clear();
    return MFJLines({c}, false);
}

std::vector<TMFJStructure> ReadMFJStructures(const std::vector<std::string>& lines) {
    std::vector<TMFJStructure> res;
    if (lines.size() < 6) return res;
    int nstruct = 0, natoms = 0;
    if (!TryStrToInt(CuttenStringOf(lines[1], " \t\r\n"), nstruct) ||
        !TryStrToInt(CuttenStringOf(lines[2], " \t\r\n"), natoms))
        return res;
    std::string unit = CuttenStringOf(lines[3], " \t\r\n");
    for (auto& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Any unit word but "ang", in either case, takes the second factor, so a coordinate of 2.0
    // becomes 1.058354498.
    const double k = unit == "ang" ? 1.0 : 0.529177249;
    // Numbers of the charge fields by the tolerant parser ("1.5e-02" and "1.5D-02" too); 0 when none.
    auto number = [](std::string_view w) {
        double v = 0;
        return TryStrToFloatFree(w, v) ? v : 0.0;
    };
    double charge = number(CuttenStringOf(lines[5], " \t\r\n"));
    size_t pos = 5;
    // Structures without atoms take no lines: a large count of them would only fill memory.
    if (natoms == 0) nstruct = std::min(nstruct, 1);
    for (int s = 0; s < nstruct && natoms >= 0; ++s) {
        // An atom line is known by having more than two points. The search therefore passes over
        // the charge line, where pos starts, and over the atom count that stands between
        // structures.
        size_t beg = pos;
        while (beg < lines.size() && std::count(lines[beg].begin(), lines[beg].end(), '.') <= 2) ++beg;
        if (beg >= lines.size()) beg = pos;
        TMFJStructure st;
        bool allprops = true;
        for (int a = 0; a < natoms; ++a) {
            size_t li = beg + static_cast<size_t>(a);
            // A structure that breaks off or holds an unreadable line is dropped whole, and those
            // read before it are returned.
            if (li >= lines.size()) return res;
            auto w = SeekStrings(lines[li]);
            double x, y, z;
            int mass;
            if (w.size() < 4 || !TryStrToFloatStd(w[0], x) || !TryStrToFloatStd(w[1], y) ||
                !TryStrToFloatStd(w[2], z) || !TryStrToIntStd(w[3], mass))
                return res;
            // After the mass: the charge column, then the element's symbol (files of older
            // builds carry no symbol: their element is the one of the mass). A dummy atom has
            // neither symbol nor mass.
            int element = w.size() >= 5 ? mfjfile::ElementOfWord(w.back()) : -1;
            // Leaves the symbol out of the count, so that a fifth field can only be a charge. "0.0
            // 0.0 0.0 12 C" has four fields and no charge; "0.0 0.0 0.0 12 0.1 C" has five and the
            // charge 0.1. Without the symbol the latter still has five, and its element comes from
            // the mass.
            const size_t fields = element >= 0 ? w.size() - 1 : w.size();
            if (element < 0) element = mass > 0 ? GetAtomChargeFromMass(mass) : atDummy;
            st.atoms.push_back(element);
            st.coords.push_back(TVect{x * k, y * k, z * k});
            if (fields >= 5) st.charges.push_back(number(w[4]));
            else allprops = false;
        }
        // A partial list would no longer line up with the atoms, so one atom without a charge
        // discards them all.
        if (!allprops) st.charges.clear();
        st.name = (nstruct < 2 ? lines[0] : "Structure " + std::to_string(s + 1)) + " (charge " + FloatToStr(charge) + ")";
        res.push_back(std::move(st));
        pos = beg + static_cast<size_t>(natoms);
    }
    return res;
}

void AddMFJStructuresFromList(TResultData& data, const TParserList& list, int begline, int lastline) {
    std::vector<std::string> lines;
    // The range is cut to the lines that exist, so a negative begline or a lastline past the end
    // does no harm.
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

bool SaveAllToMFJFormat(const TResultData& data, const std::string& filename, bool saveprops, int propnum,
                        std::string* refusal) {
    if (data.fjobscount == 0) return false;
    // Jobs whose main structure holds no atoms (an IRC point the output gives without its
    // structure) are left out: they are no structure of other atoms.
    std::vector<TMFJStructure> structs;
    bool props = false;
    for (int j = 0; j < data.fjobscount; ++j) {
        TJobData& job = *data.Job(j);
        job.FinishLoad();
        TStepGeometry* g = job.GetMainGeometry();
        if (!g || job.fatoms.fcount == 0 || HoldsNoStructure(job, *g)) continue;
        std::unique_ptr<TMolData> mol(g->GetMolData_WithoutBonds());
        if (mol->AtomsCount() == 0) continue;
        // The property list is the first structure's.
        if (structs.empty()) props = saveprops && propnum >= 0 && propnum < g->PropsCount();
        TMFJStructure st;
        for (int i = 0; i < mol->AtomsCount(); ++i) {
            st.atoms.push_back(mol->Atom(i).AtomType);
            st.coords.push_back(mol->Atom(i).Pos);
        }
        // The property was chosen by its number in the first structure, so a later one may lack it
        // or hold fewer values. The resize below then fills up with zeros: three values for five
        // atoms get two, and a missing property gives zeros throughout.
        if (props && propnum < g->PropsCount()) st.charges = g->FProps[static_cast<size_t>(propnum)].values;
        st.charges.resize(props ? st.atoms.size() : 0, 0.0);
        structs.push_back(std::move(st));
    }
    if (structs.empty()) {
        if (refusal) *refusal = NoMainStructuresText(data);
        return false;
    }
    std::vector<std::string> lines;
    try {
        // Structures of different atoms make MFJLines throw, and its message becomes the refusal.
        // Saving stands outside the try block, so an exception from there goes on to the caller.
        lines = MFJLines(structs, props);
    } catch (const EQuorvantaError& e) {
        if (refusal) *refusal = e.what();
        return false;
    }
    SafeSaveLines(filename, lines);
    return true;
}

// Known by its extension alone, and read by a container reader because one file can give several
// jobs.
TFileKind MfjFileKind() {
    return {.kind = jftMFJ, .extensions = {".mfj"}, .containerReader = AddMFJStructuresFromList};
}

namespace mfjfile {

// Takes the folder from the template and the name from the frame: "out/all.mfj" and "runs/a.log"
// give "out/a.mfj". A frame name without a file part gives an empty string, which sends
// ManyMFJFilesNames to its numbered names.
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

} // namespace mfjfile

std::vector<std::string> ManyMFJFilesNames(const TBasGeomsTrajectory& traj, const std::string& filetemplate,
                                           bool ownnames) {
    // Holds one name per frame in trajectory order; SaveToManyMFJFiles relies on that when it
    // indexes both by i.
    std::vector<std::string> names;
    std::set<std::string> used;
    for (int i = 0; i < traj.Count(); ++i) {
        std::string name = ownnames ? mfjfile::OwnMFJName(filetemplate, traj.Name(i)) : std::string();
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
        SafeSaveLines(names[static_cast<size_t>(i)], MFJSingleLines(mfjfile::StructureOf(traj.MolData(i))));
}

// Tells which files SaveAllToMultipleMFJFiles would write for the same arguments, so the two must
// branch alike: the single given file with saveprops, otherwise one name per frame.
std::vector<std::string> MultipleMFJFilesNames(const TResultData& data, const std::string& filename,
                                               bool useorignames, bool saveprops) {
    if (data.fjobscount == 0) return {};
    if (saveprops) return {filename};
    return ManyMFJFilesNames(*data.GetDataAsBasMolTrajectory(), filename, useorignames);
}

bool SaveAllToMultipleMFJFiles(const TResultData& data, const std::string& filename, bool useorignames,
                               bool saveprops, int propnum, std::string* refusal) {
    if (data.fjobscount == 0) return false;
    // Files of single structures carry no charges, so a request to save them goes to the shared
    // file and useorignames has no effect.
    if (saveprops) return SaveAllToMFJFormat(data, filename, saveprops, propnum, refusal);
    std::unique_ptr<TBasGeomsTrajectory> traj = data.GetDataAsBasMolTrajectory();
    if (traj->Count() == 0) {
        if (refusal) *refusal = NoMainStructuresText(data);
        return false;
    }
    SaveToManyMFJFiles(*traj, filename, useorignames);
    return true;
}
