#include "molecule/moldecl_u.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/simplefuncs.h"
#include "molecule/BondsSource_u.h"
#include "molecule/BuiltinData.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

TPossibleBondsDataList PossibleBondsData;
TPossibleBondsDataList ShortContactsData;

namespace moldecl_detail {
bool bondsDataReady = false;

// Little-endian field writer and a bounds-checked reader of the file's bytes.
struct ByteWriter {
    std::string out;
    void Raw(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
    void Int32(std::int32_t v) { Raw(&v, 4); }
    void UInt16(std::uint16_t v) { Raw(&v, 2); }
    void Bool(bool v) { out.push_back(v ? 1 : 0); }
    void Double(double v) { Raw(&v, 8); }
    void Zeros(size_t n) { out.append(n, '\0'); }
};

struct ByteReader {
    const std::string& in;
    size_t pos = 0;
    explicit ByteReader(const std::string& s) : in(s) {}
    void Need(size_t n) const {
        if (in.size() - pos < n) throw EQuorvantaError("The bond table file is too short.");
    }
    void Raw(void* p, size_t n) {
        Need(n);
        std::memcpy(p, in.data() + pos, n);
        pos += n;
    }
    std::int32_t Int32() {
        std::int32_t v;
        Raw(&v, 4);
        return v;
    }
    std::uint16_t UInt16() {
        std::uint16_t v;
        Raw(&v, 2);
        return v;
    }
    bool Bool() {
        std::uint8_t v;
        Raw(&v, 1);
        return v != 0;
    }
    double Double() {
        double v;
        Raw(&v, 8);
        return v;
    }
};
static_assert(sizeof(double) == 8, "doubles of the file are 8 bytes");
} // namespace moldecl_detail

// ---- TPossibleBondsDataList

void TPossibleBondsDataList::ResetAll() {
    CalculateBonds = CountHBonds = UseAngleCutoffForBondsCounting = UseAngleCutoffForHBondsCounting = false;
    AngleCutoffMin = AngleCutoffMinHBonds = 0;
    AdjustBondsByValences = AdjustSettongDoubleBonds = DoNotComputeHBondsForBigMols = false;
    UseShortContactsMethod = DoNotIdentifyIntramHBonds = DoNotIdentifyHBondsForProtonsAttachedToC = false;
    fSavedOptionCalculateBonds = false;
    for (auto& p : FBonds) p = TPossibleBondData{};
}

void TPossibleBondsDataList::CopyOptionsFrom(const TPossibleBondsDataList& o) {
    CalculateBonds = o.CalculateBonds;
    CountHBonds = o.CountHBonds;
    UseAngleCutoffForBondsCounting = o.UseAngleCutoffForBondsCounting;
    UseAngleCutoffForHBondsCounting = o.UseAngleCutoffForHBondsCounting;
    AngleCutoffMin = o.AngleCutoffMin;
    AngleCutoffMinHBonds = o.AngleCutoffMinHBonds;
    AdjustBondsByValences = o.AdjustBondsByValences;
    AdjustSettongDoubleBonds = o.AdjustSettongDoubleBonds;
    DoNotComputeHBondsForBigMols = o.DoNotComputeHBondsForBigMols;
    UseShortContactsMethod = o.UseShortContactsMethod;
    DoNotIdentifyIntramHBonds = o.DoNotIdentifyIntramHBonds;
    DoNotIdentifyHBondsForProtonsAttachedToC = o.DoNotIdentifyHBondsForProtonsAttachedToC;
}

bool TPossibleBondsDataList::OptionsEqual(const TPossibleBondsDataList& o) const {
    return CalculateBonds == o.CalculateBonds && CountHBonds == o.CountHBonds &&
           UseAngleCutoffForBondsCounting == o.UseAngleCutoffForBondsCounting &&
           UseAngleCutoffForHBondsCounting == o.UseAngleCutoffForHBondsCounting &&
           AngleCutoffMin == o.AngleCutoffMin && AngleCutoffMinHBonds == o.AngleCutoffMinHBonds &&
           AdjustBondsByValences == o.AdjustBondsByValences && AdjustSettongDoubleBonds == o.AdjustSettongDoubleBonds &&
           DoNotComputeHBondsForBigMols == o.DoNotComputeHBondsForBigMols &&
           UseShortContactsMethod == o.UseShortContactsMethod &&
           DoNotIdentifyIntramHBonds == o.DoNotIdentifyIntramHBonds &&
           DoNotIdentifyHBondsForProtonsAttachedToC == o.DoNotIdentifyHBondsForProtonsAttachedToC;
}

bool TPossibleBondsDataList::PairsEqual(const TPossibleBondsDataList& o) const {
    for (size_t k = 0; k < FBonds.size(); ++k) {
        const TPossibleBondData &a = FBonds[k], &b = o.FBonds[k];
        if (a.typescount != b.typescount || a.maxvalue != b.maxvalue || a.maxvalue2 != b.maxvalue2) return false;
        for (int t = 0; t < a.typescount; ++t)
            if (a.types[t].typ != b.types[t].typ || a.types[t].standardvalue != b.types[t].standardvalue ||
                a.types[t].maxvalue2 != b.types[t].maxvalue2)
                return false;
    }
    return true;
}

TBondType TPossibleBondsDataList::PossibleBond(TAtomType type1, TAtomType type2, double range2) const {
    const TPossibleBondData& p = Bonds(type1, type2);
    for (int k = 0; k < p.typescount; ++k)
        if (range2 < p.types[k].maxvalue2) return p.types[k].typ;
    return btNoBond;
}

bool TPossibleBondsDataList::StandardBondLength(int type1, int type2, TBondType bondtype, double& res) const {
    const TPossibleBondData& p = Bonds(type1, type2);
    bool found = false;
    for (int k = 0; k < p.typescount; ++k) {
        if (p.types[k].typ != bondtype) continue;
        if (p.types[k].standardvalue < 0) break;
        res = p.types[k].standardvalue;
        found = true;
    }
    return found;
}

double TPossibleBondsDataList::StandardBondLength(int type1, int type2, TBondType bondtype) const {
    double r = 0;
    if (StandardBondLength(type1, type2, bondtype, r)) return r;
    return MoldenCovAtomRadii[type1] + MoldenCovAtomRadii[type2];
}

double TPossibleBondsDataList::FindBondLength(int typ1, int typ2, TBondType bondtype) const {
    if (bondtype == btNoBond) return 1.5;
    double r = 0;
    if (StandardBondLength(typ1, typ2, bondtype, r)) return r;
    return 1.4;
}

void TPossibleBondsDataList::AddPossibleBond(int type1, int type2, TBondType typ, double length) {
    TPossibleBondData& p = Bonds(std::min(type1, type2), std::max(type1, type2));
    if (p.typescount >= kMaxBondKinds) throw EQuorvantaError("Too many bond kinds for one pair of elements.");
    p.types[p.typescount] = TPossibleBondTypeData{typ, length, length * length + 0.15};
    ++p.typescount;
}

void TPossibleBondsDataList::AddPossibleBondWithoutExpand(int type1, int type2, TBondType typ, double length) {
    TPossibleBondData& p = Bonds(type1, type2);
    if (p.typescount >= kMaxBondKinds) throw EQuorvantaError("Too many bond kinds for one pair of elements.");
    p.types[p.typescount] = TPossibleBondTypeData{typ, length, length * length};
    ++p.typescount;
}

void TPossibleBondsDataList::AddBondsFromCovRadii() {
    for (int i = 1; i < kElementsCount; ++i)
        for (int j = i; j < kElementsCount; ++j)
            if (Bonds(i, j).typescount == 0) AddPossibleBondWithoutExpand(i, j, btSingle, StandBondLenFromMoldenRad(i, j));
}

void TPossibleBondsDataList::Finish() {
    EnsureChemDataReady();
    AddBondsFromCovRadii();
    DiagExtendBondsData(*this);
    for (auto& p : FBonds) FinalizeBondsData(p);
}

double TPossibleBondsDataList::LongestBondLength(const std::vector<int>& elements) const {
    double m = 0;
    for (int a : elements)
        for (int b : elements) m = std::max(m, Bonds(a, b).maxvalue);
    return m;
}

std::string TPossibleBondsDataList::WriteToBytes() const {
    moldecl_detail::ByteWriter w;
    w.Int32(QuorvantaBuildNumber);
    for (int i = 0; i < kElementsCount; ++i)
        for (int j = i; j < kElementsCount; ++j) {
            const TPossibleBondData& p = Bonds(i, j);
            int n = std::clamp(p.typescount, 0, kMaxBondKinds);
            if (n == 1 && p.types[0].typ == btSingle && Equal(p.types[0].standardvalue, StandBondLenFromMoldenRad(i, j)) &&
                Equal(p.types[0].maxvalue2, p.types[0].standardvalue * p.types[0].standardvalue))
                n = 0;
            w.UInt16(std::uint16_t(n));
            for (int k = 0; k < n; ++k) {
                w.out.push_back(char(p.types[k].typ));
                w.Zeros(7);
                w.Double(p.types[k].standardvalue);
                w.Double(p.types[k].maxvalue2);
            }
        }
    w.Bool(CalculateBonds);
    w.Bool(CountHBonds);
    w.Bool(UseAngleCutoffForBondsCounting);
    w.Double(AngleCutoffMin);
    w.Bool(UseAngleCutoffForHBondsCounting);
    w.Double(AngleCutoffMinHBonds);
    w.Bool(AdjustBondsByValences);
    w.Bool(AdjustSettongDoubleBonds);
    w.Bool(DoNotComputeHBondsForBigMols);
    w.Bool(UseShortContactsMethod);
    w.Bool(DoNotIdentifyIntramHBonds);
    w.Bool(DoNotIdentifyHBondsForProtonsAttachedToC);
    w.Zeros(3 + 24 + 24);
    return w.out;
}

void TPossibleBondsDataList::ReadFromBytes(const std::string& bytes) {
    moldecl_detail::ByteReader r(bytes);
    TPossibleBondsDataList t;
    r.Int32();
    for (int i = 0; i < kElementsCount; ++i)
        for (int j = i; j < kElementsCount; ++j) {
            TPossibleBondData& p = t.Bonds(i, j);
            int n = r.UInt16();
            if (n > kMaxBondKinds)
                throw EQuorvantaError("The bond table file holds " + std::to_string(n) + " bond kinds for the pair " +
                                      AtomTypeName(i) + "-" + AtomTypeName(j) + " (at most 5 are allowed).");
            p.typescount = n;
            for (int k = 0; k < n; ++k) {
                std::uint8_t typ;
                r.Raw(&typ, 1);
                r.pos += 0;
                r.Need(7);
                r.pos += 7;
                if (typ > btHBond) throw EQuorvantaError("The bond table file holds an unknown bond type.");
                p.types[k].typ = typ;
                p.types[k].standardvalue = r.Double();
                p.types[k].maxvalue2 = r.Double();
            }
            if (n == 1 && p.types[0].standardvalue < 0) p.typescount = 0;
        }
    t.CalculateBonds = r.Bool();
    t.CountHBonds = r.Bool();
    t.UseAngleCutoffForBondsCounting = r.Bool();
    t.AngleCutoffMin = r.Double();
    t.UseAngleCutoffForHBondsCounting = r.Bool();
    t.AngleCutoffMinHBonds = r.Double();
    t.AdjustBondsByValences = r.Bool();
    t.AdjustSettongDoubleBonds = r.Bool();
    t.DoNotComputeHBondsForBigMols = r.Bool();
    t.UseShortContactsMethod = r.Bool();
    t.DoNotIdentifyIntramHBonds = r.Bool();
    t.DoNotIdentifyHBondsForProtonsAttachedToC = r.Bool();
    bool saved = fSavedOptionCalculateBonds;
    *this = std::move(t);
    fSavedOptionCalculateBonds = saved;
}

void TPossibleBondsDataList::SaveOptionCalculateBonds() {
    fSavedOptionCalculateBonds = CalculateBonds;
    CalculateBonds = false;
}

void TPossibleBondsDataList::RestoreOptionCalculateBonds() { CalculateBonds = fSavedOptionCalculateBonds; }

// ---- Free functions

double StandBondLenFromMoldenRad(int atom1, int atom2) {
    EnsureChemDataReady();
    double r = MoldenCovAtomRadii[atom1] + MoldenCovAtomRadii[atom2] - 0.3;
    if (AtomsGroupsData[atom1] <= 2 && AtomsGroupsData[atom2] <= 2) r -= 0.2;
    if (atom1 == atom2 && AtomsGroupsData[atom1] <= 2) r -= 0.2;
    return r;
}

void DiagExtendBondsData(TPossibleBondsDataList& data) {
    for (int i = 0; i < kElementsCount; ++i)
        for (int j = 0; j < i; ++j) data.Bonds(i, j) = data.Bonds(j, i);
}

void SortBondsData(TPossibleBondData& possdata) {
    for (int p = 0; p < possdata.typescount - 1; ++p) {
        int best = p;
        for (int k = p + 1; k < possdata.typescount; ++k)
            if (BondTypesOrder[possdata.types[k].typ] < BondTypesOrder[possdata.types[best].typ]) best = k;
        if (best != p) std::swap(possdata.types[p], possdata.types[best]);
    }
}

void FinalizeBondsData(TPossibleBondData& possdata) {
    SortBondsData(possdata);
    if (possdata.typescount > 0) {
        double m = 0;
        for (int k = 0; k < possdata.typescount; ++k) m = std::max(m, possdata.types[k].maxvalue2);
        possdata.maxvalue2 = m;
        possdata.maxvalue = std::sqrt(m);
    }
}

TBondType PossibleBond(TAtomType type1, TAtomType type2, double range2) {
    return PossibleBondsData.PossibleBond(type1, type2, range2);
}
bool StandardBondLength(int type1, int type2, TBondType bondtype, double& res) {
    EnsureBondsDataReady();
    return PossibleBondsData.StandardBondLength(type1, type2, bondtype, res);
}
double StandardBondLength(int type1, int type2, TBondType bondtype) {
    EnsureBondsDataReady();
    return PossibleBondsData.StandardBondLength(type1, type2, bondtype);
}
double FindBondLength(int typ1, int typ2, TBondType bondtype) {
    EnsureBondsDataReady();
    return PossibleBondsData.FindBondLength(typ1, typ2, bondtype);
}
void AddPossibleBond(int type1, int type2, TBondType typ, double length) {
    PossibleBondsData.AddPossibleBond(type1, type2, typ, length);
}
void AddPossibleBondWithoutExpand(int type1, int type2, TBondType typ, double length) {
    PossibleBondsData.AddPossibleBondWithoutExpand(type1, type2, typ, length);
}
void AddBondsFromCovRadii() { PossibleBondsData.AddBondsFromCovRadii(); }
void FinishPossibleBondsData() {
    PossibleBondsData.Finish();
    moldecl_detail::bondsDataReady = true;
}

void LoadBondsData(const std::string& filename) {
    std::ifstream f(filename, std::ios::binary);
    if (!f) throw EQuorvantaError("Cannot open file \"" + filename + "\".");
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    PossibleBondsData.ReadFromBytes(bytes);
    FinishPossibleBondsData();
}

void LoadBondsData() {
    std::filesystem::path p = qv::Paths::FindDataFile("bonds5.bin");
    if (p.empty()) throw EQuorvantaError("The bond table bonds5.bin was not found.");
    LoadBondsData(p.string());
}

void SaveBondsData(const std::string& filename) {
    std::string bytes = PossibleBondsData.WriteToBytes();
    std::ofstream f(filename, std::ios::binary | std::ios::trunc);
    if (!f) throw EQuorvantaError("Cannot create file \"" + filename + "\".");
    f.write(bytes.data(), std::streamsize(bytes.size()));
    if (!f) throw EQuorvantaError("Cannot write file \"" + filename + "\".");
}

void SaveBondsData() { SaveBondsData(qv::Paths::UserFile("bonds5.bin").string()); }

bool LoadAndPrepareBondsData() {
    SetGroups();
    SetValences();
    SetPriors();
    SetVanRadii();
    try {
        LoadBondsData();
        return true;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(std::string("The bond table bonds5.bin could not be read (") + e.what() +
                                          "); the built-in bond table is used.",
                                      qv::MessageKind::Warning);
    }
    TPossibleBondsDataList t;
    std::string err;
    if (!ReadBondsSourceText(BuiltinBondsSourceText(), t, err)) t.ResetAll();
    PossibleBondsData = std::move(t);
    FinishPossibleBondsData();
    return false;
}

void EnsureBondsDataReady() {
    if (moldecl_detail::bondsDataReady) return;
    LoadAndPrepareBondsData();
}
