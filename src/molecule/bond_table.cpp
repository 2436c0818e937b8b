/*
 * Holds the table of bond kinds and length limits for each pair of elements, along with the
 * options for finding bonds. Entries come from a binary file, or from built-in text when that
 * cannot be read, and are written in the half where the first element is not above the second. A
 * finishing step then fills empty pairs from covalent radii, mirrors the half and computes each
 * pair's limits. Lookups compare squared distances with these limits. The free functions work on
 * one shared table, which several of them load at first use.
 */
#include "molecule/bond_table.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "foundation/streams.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "molecule/bond_table_source.h"
#include "molecule/builtin_data.h"
#include "platform/notifier.h"
#include "platform/paths.h"

TPossibleBondsDataList PossibleBondsData;
TPossibleBondsDataList ShortContactsData;

namespace moldecl_detail {
// Set once the shared table has been finished, from either source; EnsureBondsDataReady tests it
// to avoid loading again.
bool bondsDataReady = false;

// A pair's kind count: 2 bytes, little-endian.
void WriteKindCount(TStream& s, int n) {
    // A count of 3 becomes the bytes 3, 0. Masking and shifting by hand keeps the file the same
    // whatever the byte order of the machine.
    const std::uint8_t b[2] = {std::uint8_t(n & 0xFF), std::uint8_t((n >> 8) & 0xFF)};
    s.WriteBuffer(b, 2);
}

int ReadKindCount(TStream& s) {
    std::uint8_t b[2];
    s.ReadBuffer(b, 2, "a bond kind count");
    return b[0] | (b[1] << 8);
}
} // namespace moldecl_detail

// ---- TPossibleBondsDataList

void TPossibleBondsDataList::ResetAll() {
    CalculateBonds = CountHBonds = UseAngleCutoffForBondsCounting = UseAngleCutoffForHBondsCounting = false;
    AngleCutoffMin = AngleCutoffMinHBonds = 0;
    AdjustBondsByValences = AdjustSettongDoubleBonds = DoNotComputeHBondsForBigMols = false;
    UseShortContactsMethod = DoNotIdentifyIntramHBonds = DoNotIdentifyHBondsForProtonsAttachedToC = false;
    fSavedOptionCalculateBonds = false;
    // Empties the entries but keeps the table at its size, so pairs can be added again straight
    // away.
    for (auto& p : FBonds) p = TPossibleBondData{};
}

// Takes over the options only: the pair table and the value kept by SaveOptionCalculateBonds stay
// this object's own.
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

// One shared empty entry that stands for any pair of a table that has no storage.
const TPossibleBondData& TPossibleBondsDataList::NoPair() {
    static const TPossibleBondData none{};
    return none;
}

// A table without storage equals one whose entries are all empty. Only the kinds below typescount
// are compared, so leftovers in unused places do not matter.
bool TPossibleBondsDataList::PairsEqual(const TPossibleBondsDataList& o) const {
    for (size_t k = 0; k < size_t(kElementsCount) * kElementsCount; ++k) {
        const TPossibleBondData& a = FBonds.empty() ? NoPair() : FBonds[k];
        const TPossibleBondData& b = o.FBonds.empty() ? NoPair() : o.FBonds[k];
        if (a.typescount != b.typescount || a.maxvalue != b.maxvalue || a.maxvalue2 != b.maxvalue2) return false;
        for (int t = 0; t < a.typescount; ++t)
            if (a.types[t].typ != b.types[t].typ || a.types[t].standardvalue != b.types[t].standardvalue ||
                a.types[t].maxvalue2 != b.types[t].maxvalue2)
                return false;
    }
    return true;
}

// range2 is the squared distance, which spares a square root for each pair tested. The first kind
// whose limit lies above it wins, so the order of kinds matters: with limits 1.8 and 2.4 in that
// order, 2.0 gives the second kind and 1.7 the first. A distance exactly on the limit does not
// match.
TBondType TPossibleBondsDataList::PossibleBond(TAtomType type1, TAtomType type2, double range2) const {
    const TPossibleBondData& p = Bonds(type1, type2);
    for (int k = 0; k < p.typescount; ++k)
        if (range2 < p.types[k].maxvalue2) return p.types[k].typ;
    return btNoBond;
}

// Leaves res untouched when nothing is found, so the caller must look at the return value. A
// negative stored length means that no standard length is known and ends the search.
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
    // The fallback is the plain sum of the radii, without the reductions that
    // StandBondLenFromMoldenRad makes.
    return MoldenCovAtomRadii[type1] + MoldenCovAtomRadii[type2];
}

// Always gives a usable length: 1.5 when no bond is asked for, and 1.4 when the table has no
// length for that kind.
double TPossibleBondsDataList::FindBondLength(int typ1, int typ2, TBondType bondtype) const {
    if (bondtype == btNoBond) return 1.5;
    double r = 0;
    if (StandardBondLength(typ1, typ2, bondtype, r)) return r;
    return 1.4;
}

void TPossibleBondsDataList::AddPossibleBond(int type1, int type2, TBondType typ, double length) {
    // Ordering the elements puts the entry in the half that DiagExtendBondsData copies from; in
    // the other half it would be overwritten.
    TPossibleBondData& p = Bonds(std::min(type1, type2), std::max(type1, type2));
    if (p.typescount >= kMaxBondKinds) throw EQuorvantaError("Too many bond kinds for one pair of elements.");
    // The limit is the squared length plus 0.15. For a length of 1.5 that is 2.25 + 0.15 = 2.40,
    // so distances up to about 1.549 still count as this bond.
    p.types[p.typescount] = TPossibleBondTypeData{typ, length, length * length + 0.15};
    ++p.typescount;
}

// Takes the elements as given and the bare square as limit, so type1 must not exceed type2 if the
// entry is to survive the mirroring. The length has to contain any tolerance already.
void TPossibleBondsDataList::AddPossibleBondWithoutExpand(int type1, int type2, TBondType typ, double length) {
    TPossibleBondData& p = Bonds(type1, type2);
    if (p.typescount >= kMaxBondKinds) throw EQuorvantaError("Too many bond kinds for one pair of elements.");
    p.types[p.typescount] = TPossibleBondTypeData{typ, length, length * length};
    ++p.typescount;
}

// Fills only pairs without any kind, so entries that were read or added take precedence. Element 0
// is left out and gets no bonds from here.
void TPossibleBondsDataList::AddBondsFromCovRadii() {
    for (int i = 1; i < kElementsCount; ++i)
        for (int j = i; j < kElementsCount; ++j)
            if (Bonds(i, j).typescount == 0) AddPossibleBondWithoutExpand(i, j, btSingle, StandBondLenFromMoldenRad(i, j));
}

// The order matters: the radii must be loaded before they are used, and the gaps filled before
// mirroring, or the other half would miss those bonds. Sorting and limits come last and so cover
// both halves.
void TPossibleBondsDataList::Finish() {
    EnsureChemDataReady();
    AddBondsFromCovRadii();
    DiagExtendBondsData(*this);
    for (auto& p : FBonds) FinalizeBondsData(p);
}

// The list is taken against itself, so bonds between like elements count too. The result is 0 for
// an empty list or when no pair has a bond.
double TPossibleBondsDataList::LongestBondLength(const std::vector<int>& elements) const {
    double m = 0;
    for (int a : elements)
        for (int b : elements) m = std::max(m, Bonds(a, b).maxvalue);
    return m;
}

// Writes each pair once, from the half with i <= j, in the order that ReadFromBytes expects. Any
// change to a field here must be made there too.
std::string TPossibleBondsDataList::WriteToBytes() const {
    TMemoryStream w;
    w.hfWriteInteger(QuorvantaBuildNumber);
    for (int i = 0; i < kElementsCount; ++i)
        for (int j = i; j < kElementsCount; ++j) {
            const TPossibleBondData& p = Bonds(i, j);
            int n = std::clamp(p.typescount, 0, kMaxBondKinds);
            // A lone single bond that equals the one derived from the radii is stored as no kinds
            // at all; AddBondsFromCovRadii recreates it when the table is finished after reading.
            if (n == 1 && p.types[0].typ == btSingle && Equal(p.types[0].standardvalue, StandBondLenFromMoldenRad(i, j)) &&
                Equal(p.types[0].maxvalue2, p.types[0].standardvalue * p.types[0].standardvalue))
                n = 0;
            moldecl_detail::WriteKindCount(w, n);
            for (int k = 0; k < n; ++k) {
                // The type in a field of 8 bytes.
                const std::uint8_t typ[8] = {std::uint8_t(p.types[k].typ)};
                w.WriteBuffer(typ, 8);
                w.hfWriteDouble(p.types[k].standardvalue);
                w.hfWriteDouble(p.types[k].maxvalue2);
            }
        }
    w.hfWriteBoolean(CalculateBonds);
    w.hfWriteBoolean(CountHBonds);
    w.hfWriteBoolean(UseAngleCutoffForBondsCounting);
    w.hfWriteDouble(AngleCutoffMin);
    w.hfWriteBoolean(UseAngleCutoffForHBondsCounting);
    w.hfWriteDouble(AngleCutoffMinHBonds);
    w.hfWriteBoolean(AdjustBondsByValences);
    w.hfWriteBoolean(AdjustSettongDoubleBonds);
    w.hfWriteBoolean(DoNotComputeHBondsForBigMols);
    w.hfWriteBoolean(UseShortContactsMethod);
    w.hfWriteBoolean(DoNotIdentifyIntramHBonds);
    w.hfWriteBoolean(DoNotIdentifyHBondsForProtonsAttachedToC);
    const std::uint8_t reserved[3 + 24 + 24] = {};
    w.WriteBuffer(reserved, sizeof reserved);
    return std::string(w.Bytes().begin(), w.Bytes().end());
}

// Reads into a separate table and takes it over at the end, so an exception part-way leaves this
// one unchanged. The result still needs Finish, because the file holds neither the mirrored half
// nor the largest limits per pair.
void TPossibleBondsDataList::ReadFromBytes(const std::string& bytes) {
    TMemoryStream r(bytes, "the bond table file");
    TPossibleBondsDataList t;
    // The build number is read only to move past it; its value does not affect the reading.
    r.hfReadInteger();
    for (int i = 0; i < kElementsCount; ++i)
        for (int j = i; j < kElementsCount; ++j) {
            TPossibleBondData& p = t.Bonds(i, j);
            const int n = moldecl_detail::ReadKindCount(r);
            // Checked before the loop, since p.types has room for only kMaxBondKinds entries.
            if (n > kMaxBondKinds)
                throw EQuorvantaError("The bond table file holds " + std::to_string(n) + " bond kinds for the pair " +
                                      AtomTypeName(i) + "-" + AtomTypeName(j) + " (at most 5 are allowed).");
            p.typescount = n;
            for (int k = 0; k < n; ++k) {
                std::uint8_t typ[8];
                r.ReadBuffer(typ, 8, "a bond type");
                // The type later indexes BondTypesOrder in SortBondsData, so an unknown value must
                // not get into the table.
                if (typ[0] > btHBond) throw EQuorvantaError("The bond table file holds an unknown bond type.");
                p.types[k].typ = typ[0];
                p.types[k].standardvalue = r.hfReadDouble();
                p.types[k].maxvalue2 = r.hfReadDouble();
            }
            // A lone kind with a negative length counts as no entry, which lets the finishing step
            // put a radius-based bond in its place.
            if (n == 1 && p.types[0].standardvalue < 0) p.typescount = 0;
        }
    t.CalculateBonds = r.hfReadBoolean();
    t.CountHBonds = r.hfReadBoolean();
    t.UseAngleCutoffForBondsCounting = r.hfReadBoolean();
    t.AngleCutoffMin = r.hfReadDouble();
    t.UseAngleCutoffForHBondsCounting = r.hfReadBoolean();
    t.AngleCutoffMinHBonds = r.hfReadDouble();
    t.AdjustBondsByValences = r.hfReadBoolean();
    t.AdjustSettongDoubleBonds = r.hfReadBoolean();
    t.DoNotComputeHBondsForBigMols = r.hfReadBoolean();
    t.UseShortContactsMethod = r.hfReadBoolean();
    t.DoNotIdentifyIntramHBonds = r.hfReadBoolean();
    t.DoNotIdentifyHBondsForProtonsAttachedToC = r.hfReadBoolean();
    // The saved option is not part of the file. Without this copy the assignment would reset it,
    // and a later RestoreOptionCalculateBonds would bring back the wrong value.
    bool saved = fSavedOptionCalculateBonds;
    *this = std::move(t);
    fSavedOptionCalculateBonds = saved;
}

// Holds a single value: a second save before the restore would store the false set here and lose
// the original setting.
void TPossibleBondsDataList::SaveOptionCalculateBonds() {
    fSavedOptionCalculateBonds = CalculateBonds;
    CalculateBonds = false;
}

void TPossibleBondsDataList::RestoreOptionCalculateBonds() { CalculateBonds = fSavedOptionCalculateBonds; }

// ---- Free functions

double StandBondLenFromMoldenRad(int atom1, int atom2) {
    EnsureChemDataReady();
    double r = MoldenCovAtomRadii[atom1] + MoldenCovAtomRadii[atom2] - 0.3;
    if (AtomsGroupsData()[atom1] <= 2 && AtomsGroupsData()[atom2] <= 2) r -= 0.2;
    if (atom1 == atom2 && AtomsGroupsData()[atom1] <= 2) r -= 0.2;
    return r;
}

// Overwrites every pair whose first element is the higher one, so lookups work in either order of
// elements without sorting them.
void DiagExtendBondsData(TPossibleBondsDataList& data) {
    for (int i = 0; i < kElementsCount; ++i)
        for (int j = 0; j < i; ++j) data.Bonds(i, j) = data.Bonds(j, i);
}

// Selection sort by the rank in BondTypesOrder, which fixes the order in which PossibleBond tries
// the kinds.
void SortBondsData(TPossibleBondData& possdata) {
    for (int p = 0; p < possdata.typescount - 1; ++p) {
        int best = p;
        for (int k = p + 1; k < possdata.typescount; ++k)
            if (BondTypesOrder[possdata.types[k].typ] < BondTypesOrder[possdata.types[best].typ]) best = k;
        if (best != p) std::swap(possdata.types[p], possdata.types[best]);
    }
}

// Keeps the widest limit of the pair both squared and as a distance: limits of 1.80 and 2.25 give
// maxvalue2 2.25 and maxvalue 1.5. A pair without kinds keeps the values it had.
void FinalizeBondsData(TPossibleBondData& possdata) {
    SortBondsData(possdata);
    if (possdata.typescount > 0) {
        double m = 0;
        for (int k = 0; k < possdata.typescount; ++k) m = std::max(m, possdata.types[k].maxvalue2);
        possdata.maxvalue2 = m;
        possdata.maxvalue = std::sqrt(m);
    }
}

// Uses the table as it stands, without the readiness check that the length functions below make,
// so the table must be loaded beforehand.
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
// Entries added to the shared table are mirrored and get their pair limits only with the next
// FinishPossibleBondsData.
void AddPossibleBond(int type1, int type2, TBondType typ, double length) {
    PossibleBondsData.AddPossibleBond(type1, type2, typ, length);
}
void AddPossibleBondWithoutExpand(int type1, int type2, TBondType typ, double length) {
    PossibleBondsData.AddPossibleBondWithoutExpand(type1, type2, typ, length);
}
void AddBondsFromCovRadii() { PossibleBondsData.AddBondsFromCovRadii(); }
void FinishPossibleBondsData() {
    PossibleBondsData.Finish();
    // Set after Finish, so an exception there does not leave an unfinished table marked as ready.
    moldecl_detail::bondsDataReady = true;
}

// Throws when the file cannot be opened or parsed, in both cases before the shared table is
// changed.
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
    SafeSaveBytes(filename, PossibleBondsData.WriteToBytes());
}

void SaveBondsData() { SaveBondsData(qv::Paths::UserFile("bonds5.bin").string()); }

// Returns true when the file was used and false when the built-in table took its place. A failed
// read is shown as a warning and not passed on, so the caller has a finished table either way.
bool LoadAndPrepareBondsData() {
    EnsureChemDataReady();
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
    // Text that fails to parse may leave some entries behind, so these are cleared; finishing then
    // supplies single bonds from the radii alone.
    if (!ReadBondsSourceText(BuiltinBondsSourceText(), t, err)) t.ResetAll();
    PossibleBondsData = std::move(t);
    FinishPossibleBondsData();
    return false;
}

// Both outcomes of loading set the flag, so a missing file brings up its warning once and not at
// every lookup.
void EnsureBondsDataReady() {
    if (moldecl_detail::bondsDataReady) return;
    LoadAndPrepareBondsData();
}
