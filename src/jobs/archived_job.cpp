#include "jobs/archived_job.h"

#include "foundation/streams.h"
#include "foundation/date_time.h"
#include "foundation/number_format.h"
#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "molecule/gross_formula.h"
#include "molecule/chem_data.h"

#include <algorithm>
#include <cmath>

namespace jobinfo_detail {

// Atoms that have coordinates (a record may hold fewer positions than atoms).
size_t PlacedAtoms(const TJobInfoFields& j) { return std::min(j.Atoms.size(), j.Coords.size()); }

std::string JoinedFragments(const std::vector<std::string>& fragments) {
    std::string r;
    for (size_t k = 0; k < fragments.size(); ++k) r += (k ? "+" : "") + fragments[k];
    return r;
}

} // namespace jobinfo_detail

void TJobInfo::Clear() { *this = TJobInfo(); }

void TJobInfo::AssignFields(const TJobInfoFields& job) { static_cast<TJobInfoFields&>(*this) = job; }

void TJobInfo::Assign(const TJobInfo& job) {
    AssignFields(job);
    ChargeSpinText = job.ChargeSpinText;
}

void TJobInfo::AddToStream(TStream& s) const {
    s.hfWriteInteger(JobNum);
    s.hfWriteString(Name);
    s.hfWriteString(StructureName);
    s.hfWriteDouble(DateTime);
    s.hfWriteString(SourceFile);
    s.hfWriteBoolean(Zipped);
    s.hfWriteString(ZipFile);
    s.hfWriteInteger(SourceBeg);
    s.hfWriteInteger(SourceLast);
    const std::uint8_t filetype = static_cast<std::uint8_t>(FileType), jobtype = static_cast<std::uint8_t>(JobType);
    s.WriteBuffer(&filetype, 1);
    s.WriteBuffer(&jobtype, 1);
    s.hfWriteBoolean(HasEnergy);
    s.hfWriteDouble(Energy);
    s.hfWriteBoolean(HasChargeSpin);
    s.hfWriteInteger(Charge);
    s.hfWriteInteger(Spin);
    s.hfWriteInteger(static_cast<std::int32_t>(Atoms.size()));
    for (int a : Atoms) s.hfWriteInteger(a);
    s.hfWriteInteger(static_cast<std::int32_t>(Coords.size()));
    for (const TVect& v : Coords) {
        s.hfWriteDouble(v.x);
        s.hfWriteDouble(v.y);
        s.hfWriteDouble(v.z);
    }
    s.hfWriteAnsiStrings(Description); // the description takes no bytes
    s.hfWriteString(RouteSection);
    s.hfWriteString(MethodString);
    s.hfWriteBoolean(Optimized);
}

void TJobInfo::ReadFromStream(TStream& s) {
    Clear();
    JobNum = s.hfReadInteger();
    Name = s.hfReadString();
    StructureName = s.hfReadString();
    DateTime = s.hfReadDouble();
    SourceFile = s.hfReadString();
    Zipped = s.hfReadBoolean();
    ZipFile = s.hfReadString();
    SourceBeg = s.hfReadInteger();
    SourceLast = s.hfReadInteger();
    std::uint8_t filetype = 0, jobtype = 0;
    s.ReadBuffer(&filetype, 1, "a file kind");
    s.ReadBuffer(&jobtype, 1, "a job type");
    FileType = JobFileTypeFromOrdinal(filetype);
    if (int(FileType) != filetype || jobtype > jtelse)
        throw EQuorvantaError("Unknown file kind or job type in " + s.Name() + ".");
    JobType = static_cast<tjobtype>(jobtype);
    HasEnergy = s.hfReadBoolean();
    Energy = s.hfReadDouble();
    HasChargeSpin = s.hfReadBoolean();
    Charge = s.hfReadInteger();
    Spin = s.hfReadInteger();
    const std::int32_t natoms = s.hfReadInteger();
    s.CheckCountFits(natoms, 4, "atoms");
    Atoms.resize(static_cast<size_t>(natoms));
    for (int& a : Atoms) {
        a = s.hfReadInteger();
        if (a < 0 || a >= kElementsCount) throw EQuorvantaError("Element number out of range in " + s.Name() + ".");
    }
    const std::int32_t ncoords = s.hfReadInteger();
    s.CheckCountFits(ncoords, 24, "coordinates");
    Coords.resize(static_cast<size_t>(ncoords));
    for (TVect& v : Coords) {
        v.x = s.hfReadDouble();
        v.y = s.hfReadDouble();
        v.z = s.hfReadDouble();
    }
    s.hfReadAnsiStrings(Description);
    RouteSection = s.hfReadString();
    MethodString = s.hfReadString();
    Optimized = s.hfReadBoolean();
}

void TJobInfo::UpdateAll() {
    UpdateBrutto();
    UpdateOrigAtoms();
    if (StructureName.empty()) StructureName = ComplexBruttoText;
    ChargeSpinText = HasChargeSpin ? std::to_string(Charge) + "," + std::to_string(Spin) : "?,?";
    UpdateMethBas();
    UpdateFilterData();
}

void TJobInfo::UpdateBrutto() {
    std::vector<int> counts(kElementsCount, 0);
    for (int a : Atoms)
        if (a >= 0 && a < kElementsCount) ++counts[static_cast<size_t>(a)];
    BruttoText = GetBruttoName(counts, false);
    const size_t n = jobinfo_detail::PlacedAtoms(*this);
    TMolData mol(std::vector<int>(Atoms.begin(), Atoms.begin() + static_cast<std::ptrdiff_t>(n)),
                 std::vector<TVect>(Coords.begin(), Coords.begin() + static_cast<std::ptrdiff_t>(n)));
    mol.CountBonds(false, false, false);
    std::vector<std::string> fragments = mol.GetAllBondedFragments();
    // A fragment of dummy atoms only has no formula: it adds no empty part.
    std::erase(fragments, std::string());
    ComplexBruttoText = fragments.size() < 4 && !fragments.empty() ? jobinfo_detail::JoinedFragments(fragments)
                                                                     : BruttoText;
}

std::vector<int> CanonicalAtomOrder(const std::vector<int>& atoms, const std::vector<TVect>& coords) {
    const size_t n = std::min(atoms.size(), coords.size());
    std::vector<int> idx;
    for (size_t i = 0; i < n; ++i)
        if (atoms[i] > 0) idx.push_back(static_cast<int>(i));
    if (idx.size() < 2) return idx;
    const TVect first = coords[static_cast<size_t>(idx[0])];
    std::vector<double> d(n, 0.0);
    for (int i : idx) d[static_cast<size_t>(i)] = SubstrVects(coords[static_cast<size_t>(i)], first).VectRad();
    // The distance bands do not order transitively, so a general sort may not be used:
    // a stable insertion in record order gives the same order on every run.
    auto before = [&](int i, int j) {
        if (atoms[static_cast<size_t>(i)] != atoms[static_cast<size_t>(j)])
            return atoms[static_cast<size_t>(i)] < atoms[static_cast<size_t>(j)];
        // Only the sign of the rounded band matters (nearbyint rounds halves to even).
        const double band = std::nearbyint((d[static_cast<size_t>(i)] - d[static_cast<size_t>(j)]) / 0.15);
        if (band != 0 && !std::isnan(band)) return band < 0;
        return i < j;
    };
    std::vector<int> res;
    res.reserve(idx.size());
    for (int i : idx) {
        size_t p = res.size();
        res.push_back(i);
        while (p > 0 && before(i, res[p - 1])) {
            res[p] = res[p - 1];
            --p;
        }
        res[p] = i;
    }
    return res;
}

void TJobInfo::UpdateOrigAtoms() {
    const std::vector<int> order = CanonicalAtomOrder(Atoms, Coords);
    OrigAtoms.clear();
    OrigCoords.clear();
    for (int i : order) {
        OrigAtoms.push_back(Atoms[static_cast<size_t>(i)]);
        OrigCoords.push_back(Coords[static_cast<size_t>(i)]);
    }
}

void TJobInfo::UpdateMethBas() {
    const size_t slash = MethodString.find('/');
    MethString = MethodString.substr(0, slash);
    BasString = slash == std::string::npos ? std::string() : MethodString.substr(slash + 1);
}

std::string JobEnergyText(double energy) {
    if (!std::isfinite(energy) || std::fabs(energy) > 1e17) return "?";
    std::string s = Format("%.5d", {Round(energy * 10)});
    s.insert(s.size() - 1, ".");
    return energy >= 0 ? "+" + s : s;
}

std::string JobDateText(double datetime) {
    const TDateTimeParts p = DecodeDateTime(datetime);
    return Format("%d/%.2d/%.2d", {p.year, p.month, p.day});
}

std::string JobTypeText(tjobtype jobtype, bool optimized) {
    const int t = jobtype >= jtsingle && jobtype <= jtelse ? jobtype : jtelse;
    std::string s = JobTypeNames[t];
    if (jobtype == jtopt && !optimized) s += " (incomplete)";
    return s;
}

void TJobInfo::UpdateFilterData() {
    FilterData[fcBrutto] = BruttoText;
    FilterData[fcType] = JobTypeText(JobType, Optimized);
    FilterData[fcEnergy] = HasEnergy ? JobEnergyText(Energy) : "?";
    FilterData[fcChargeSpin] = HasChargeSpin ? std::to_string(Charge) + "," + std::to_string(Spin) : "?";
    FilterData[fcDate] = JobDateText(DateTime);
}

bool TJobInfo::StructSimilar(const std::vector<int>& origatoms, const std::vector<TVect>& origcoords) const {
    if (origatoms.size() != OrigAtoms.size() || origcoords.size() != OrigCoords.size() ||
        origatoms.size() != origcoords.size())
        return false;
    if (origatoms != OrigAtoms) return false;
    const size_t n = origatoms.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const double r1 = SubstrVects(origcoords[i], origcoords[j]).VectRad();
            const double r2 = SubstrVects(OrigCoords[i], OrigCoords[j]).VectRad();
            if (r1 >= 7 && r2 >= 7) continue;
            if (std::fabs(r1 - r2) > 0.15 * (r1 + r2) / 2) return false;
        }
    return true;
}

void TJobInfo::PutToMolecule(TMolecule& mol) const {
    mol.ClearMolecule();
    const size_t n = jobinfo_detail::PlacedAtoms(*this);
    for (size_t i = 0; i < n; ++i) {
        mol.AddAtom(Coords[i], Atoms[i]);
        mol.atoms[static_cast<size_t>(mol.AtomsCount - 1)]->caption.ftext = AtomTypeName(Atoms[i]);
    }
    mol.CountBonds(true);
}
