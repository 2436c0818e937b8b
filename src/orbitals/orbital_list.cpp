/*
 * Keeps up to 200 orbital sets of one structure together with the atom positions, elements and
 * basis they refer to. The sets hold raw pointers into the list, so a change of geometry or basis
 * has to be followed by binding them again. SetSourceData supplies the surroundings, readers fill
 * the sets, and AssignBasisData then ties AO rows to shells, marks occupied MOs and completes the
 * names. UpdateExisting finally decides whether the list as a whole can be used, and the counting
 * queries work from the flags of the sets.
 */
#include "orbitals/orbital_list.h"

#include <algorithm>

#include "results/job_data.h"
#include "results/step_geometry.h"

TOrbitalsMatrixList::~TOrbitalsMatrixList() { TOrbitalsMatrixList::Clear(); }

void TOrbitalsMatrixList::Clear() {
    // The sets go first because they point to the basis that may be deleted below.
    SetCount(0);
    FOrbExisting = false;
    FCenters.Clear();
    FAtoms.Clear();
    FName.clear();
    FTablesWithoutBasis = false;
    // Only a basis made by a converting Assign is owned and deleted; a shared one belongs to the
    // job and the pointer to it stays.
    if (FHasOwnBasisData) delete FBasisData;
    if (FHasOwnBasisData) FBasisData = nullptr;
    FHasOwnBasisData = false;
}

TJobData* TOrbitalsMatrixList::ParentJob() const { return FParentGeometry ? FParentGeometry->FParentJob : nullptr; }

void TOrbitalsMatrixList::MarkJobReadError() {
    if (TJobData* job = ParentJob()) job->FSignificantReadError = true;
}

// FCenters and the list are linked by address, so refilled centers are seen at once, but
// FBasisData and FParentGeometry are copied pointers that go stale until the set is bound again.
void TOrbitalsMatrixList::BindMatrix(TOrbitalsMatrix& m) {
    m.FCenters = &FCenters;
    m.FParentGeometry = FParentGeometry;
    m.FBasisData = FBasisData;
    m.FParentMatrixList = this;
}

void TOrbitalsMatrixList::BindAll() {
    for (int i = 0; i < FCount; ++i) BindMatrix(*GetMatrix(i));
}

void TOrbitalsMatrixList::SetCount(int newcount) {
    FMatrixes.clear();
    FCount = 0;
    // A request for 250 yields 200 sets and a marked job, whereas AddCount appends nothing when
    // the total would pass the limit.
    if (newcount > MaxMatrixes) {
        newcount = MaxMatrixes;
        MarkJobReadError();
    }
    AddCount(std::max(0, newcount));
}

bool TOrbitalsMatrixList::AddCount(int add) {
    if (add <= 0) return true;
    if (FCount + add > MaxMatrixes) {
        MarkJobReadError();
        return false;
    }
    for (int i = 0; i < add; ++i) {
        FMatrixes.push_back(std::make_unique<TOrbitalsMatrix>());
        BindMatrix(*FMatrixes.back());
    }
    FCount += add;
    return true;
}

TOrbitalsMatrix* TOrbitalsMatrixList::AddMatrix() { return AddCount(1) ? GetMatrix(FCount - 1) : nullptr; }

void TOrbitalsMatrixList::SetSourceData(TStepGeometry* parentgeometry, const TIntArray& atoms, TJobBasisBase* basisdata) {
    // A basis object of another class casts to null, and AssignBasisData then leaves the sets
    // without MatExisting.
    SetSourceData(parentgeometry, atoms, dynamic_cast<TBasisData*>(basisdata));
}

void TOrbitalsMatrixList::SetSourceData(TStepGeometry* parentgeometry, const TIntArray& atoms, TBasisData* basisdata) {
    FParentGeometry = parentgeometry;
    if (FHasOwnBasisData) delete FBasisData;
    FHasOwnBasisData = false;
    FBasisData = basisdata;
    FCenters.Clear();
    if (parentgeometry) {
        const TSourceCoordsRec& sc = parentgeometry->SourceCoords(0);
        // Source coordinates, when present, take precedence over the positions of the structure
        // itself.
        if (sc.Existing && !sc.Coords.empty())
            for (const TVect& v : sc.Coords) FCenters.Add(v);
        else
            FCenters.Assign(*parentgeometry);
    }
    // The caller may pass this list's own FAtoms, which must not be assigned to itself.
    if (&atoms != &FAtoms) FAtoms.Assign(atoms);
    BindAll();
}

// Replaces the content with a copy of other. Conversion happens only if it is asked for and other
// really has spherical shells; otherwise the basis stays shared.
void TOrbitalsMatrixList::Assign(const TOrbitalsMatrixList& other, bool convertinternaltocartesian) {
    if (&other == this) return;
    bool d, f, g, h;
    const bool convert = convertinternaltocartesian && other.HasInternalFuncs(d, f, g, h);
    FMatrixes.clear();
    FCount = 0;
    if (FHasOwnBasisData) delete FBasisData;
    FHasOwnBasisData = false;
    FParentGeometry = other.FParentGeometry;
    FCenters.Assign(other.FCenters);
    FAtoms.Assign(other.FAtoms);
    FOrbExisting = other.FOrbExisting;
    FName = other.FName;
    FSourceBeg = other.FSourceBeg;
    FSourceLast = other.FSourceLast;
    FIsMCSCF = other.FIsMCSCF;
    FFormatColCount = other.FFormatColCount;
    FIsGaussFCH = other.FIsGaussFCH;
    // Converted sets have one row per Cartesian function, so they need a basis whose shells are
    // Cartesian too. This list owns that copy.
    if (convert && other.FBasisData) {
        FBasisData = other.FBasisData->DublicateWithoutInternalFuncs().release();
        FHasOwnBasisData = true;
    } else {
        FBasisData = other.FBasisData;
    }
    AddCount(other.FCount);
    for (int i = 0; i < FCount; ++i) {
        TOrbitalsMatrix& m = *GetMatrix(i);
        BindMatrix(m);
        if (convert)
            m.AssignConvertingInternalToCartesianFuncs(*other.GetMatrix(i));
        else
            m.Assign(*other.GetMatrix(i));
        m.MatExisting = other.GetMatrix(i)->MatExisting;
    }
    // Copying a set also copied its links to the other list, its centers and its basis, so they
    // are pointed back here.
    BindAll();
}

// Does nothing until a reader has set FOrbExisting. Names come after the occupied flags because
// FinalizeNames writes those flags into the text, and it appends, so a second run would add the
// suffix again.
void TOrbitalsMatrixList::AssignBasisData() {
    if (!FOrbExisting) return;
    for (int i = 0; i < FCount; ++i) GetMatrix(i)->AssignBasisData();
    if (FBasisData && FBasisData->FAlphaOccupiedCount > 0)
        for (int i = 0; i < FCount; ++i) {
            TOrbitalsMatrix& m = *GetMatrix(i);
            m.SetOccupied(m.FIsBeta ? FBasisData->FBetaOccupiedCount : FBasisData->FAlphaOccupiedCount);
        }
    for (int i = 0; i < FCount; ++i) GetMatrix(i)->FinalizeNames();
    UpdateExisting();
}

void TOrbitalsMatrixList::AssignNBOBasisData() {
    if (!FOrbExisting) return;
    for (int i = 0; i < FCount; ++i) {
        TOrbitalsMatrix& m = *GetMatrix(i);
        // Set beforehand so that linking the shells keeps the present AO types. The atom numbers
        // need the shell indices from that linking, and the recorded order of functions replaces
        // the types last.
        m.FOrbTypesSet = true;
        m.AssignBasisData();
        m.AssignAtomNumsFromBasisData();
        m.AssignGaussiansOrderFromBasisData();
    }
    UpdateExisting();
}

// One set without data or without a basis makes the whole list unusable, as does an empty list.
// Read errors found in single sets are passed on to the job here.
void TOrbitalsMatrixList::UpdateExisting() {
    bool ok = FCount > 0;
    for (int i = 0; i < FCount; ++i) {
        const TOrbitalsMatrix& m = *GetMatrix(i);
        if (!m.MatExisting || !m.FBasisData) ok = false;
        if (m.FSignificantReadError) MarkJobReadError();
    }
    FOrbExisting = ok;
}

int TOrbitalsMatrixList::GetUsualMatrixesCount() const {
    // Counts only the leading run of normal sets, two at most: normal, other, normal gives 1,
    // while GetAllNormalMatrixesCount gives 2.
    int n = 0;
    while (n < 2 && n < FCount && GetMatrix(n)->FIsNormal) ++n;
    return n;
}

// A lone set counts as normal whatever its flag says.
int TOrbitalsMatrixList::GetNormalMatrixesCount() const { return FCount == 1 ? 1 : GetUsualMatrixesCount(); }

int TOrbitalsMatrixList::GetAllNormalMatrixesCount() const {
    int n = 0;
    for (int i = 0; i < FCount; ++i)
        if (GetMatrix(i)->FIsNormal) ++n;
    return n;
}

// Each index stays -1 when that spin has no normal set; if several sets share a spin, the last one
// wins.
bool TOrbitalsMatrixList::GetNormalAplhaBetaOrbSectionNums(int& alphasecnum, int& betasecnum) const {
    alphasecnum = betasecnum = -1;
    for (int i = 0; i < FCount; ++i) {
        const TOrbitalsMatrix& m = *GetMatrix(i);
        if (!m.FIsNormal) continue;
        (m.FIsBeta ? betasecnum : alphasecnum) = i;
    }
    return alphasecnum >= 0 || betasecnum >= 0;
}

bool TOrbitalsMatrixList::HasOnlyNormalOrbitals() const { return FCount > 0 && GetAllNormalMatrixesCount() == FCount; }

bool TOrbitalsMatrixList::HasNormalOrbitals() const {
    const int n = GetAllNormalMatrixesCount();
    return n >= 1 && n < 3;
}

bool TOrbitalsMatrixList::CanComputeSumSCFDensity() const {
    return HasNormalOrbitals() && FCount > 0 && !GetMatrix(0)->FIsInitial;
}

bool TOrbitalsMatrixList::HasAllOrbitals() const {
    const int usual = GetUsualMatrixesCount();
    if (usual == 0) return false;
    for (int i = 0; i < usual; ++i) {
        const TOrbitalsMatrix& m = *GetMatrix(i);
        // A full set has at least as many MOs as AOs and starts at orbital number 0, so a table of
        // 10 MOs over 50 AOs, or one that starts at a later MO, does not qualify.
        if (m.FXCount < 1 || m.FXCount < m.FYCount || m.MO(0).orbnum != 0) return false;
    }
    return true;
}

bool TOrbitalsMatrixList::HasSymmetries() const {
    for (int i = 0; i < FCount; ++i)
        for (const TMolOrbitalRec& r : GetMatrix(i)->FMolOrbitalsData)
            if (!r.sym.empty()) return true;
    return false;
}

// The flags are written only when the result is true, so a caller must not read them after false.
bool TOrbitalsMatrixList::HasInternalFuncs(bool& has5d, bool& has7f, bool& has9g, bool& has11h) const {
    for (int i = 0; i < FCount; ++i)
        if (GetMatrix(i)->HasInternalFuncs(has5d, has7f, has9g, has11h)) return true;
    return false;
}

int TOrbitalsMatrixList::MaxFuncType() const { return FBasisData ? FBasisData->MaxFuncType() : 0; }

int TOrbitalsMatrixList::GetAllOccupoedCount() const {
    int n = 0;
    for (int i = 0; i < FCount; ++i) n += GetMatrix(i)->GetOccupiedCount();
    return n;
}

// Reorders the rows of the sets in place; use a copy made by Assign where the present order is
// still needed.
void TOrbitalsMatrixList::ArrangeAOsInGAMESSOrder() {
    for (int i = 0; i < FCount; ++i) GetMatrix(i)->ArrangeAOsInGAMESSOrder();
}

void TOrbitalsMatrixList::ArrangeAOsInGaussOrder() {
    for (int i = 0; i < FCount; ++i) GetMatrix(i)->ArrangeAOsInGaussOrder();
}

bool TOrbitalsMatrixList::GetNormalMOSets(TMOSetEnergies& alpha, TMOSetEnergies& beta, bool& hasbeta) const {
    int a = -1, b = -1;
    if (!GetNormalAplhaBetaOrbSectionNums(a, b)) return false;
    auto fill = [this](int index, TMOSetEnergies& e) {
        e = TMOSetEnergies{};
        // A spin without a set keeps an empty record.
        if (index < 0) return;
        const TOrbitalsMatrix& m = *GetMatrix(index);
        e.OccupiedCount = m.GetOccupiedCount();
        if (m.FXCount > 0) e.FirstMONum = m.MO(0).orbnum;
        // The first MO decides whether there are energies at all. After that an MO without one
        // gets 0.0, which keeps Energies and Syms in step with the MO columns.
        if (m.FXCount == 0 || !m.MO(0).HasEnergy) return;
        for (const TMolOrbitalRec& r : m.FMolOrbitalsData) {
            e.Energies.push_back(r.HasEnergy ? r.Energy : 0.0);
            e.Syms.push_back(r.sym);
        }
    };
    fill(a, alpha);
    fill(b, beta);
    hasbeta = b >= 0;
    if (FCount > 0) alpha.ROHFBetaOccupiedCount = GetMatrix(0)->GetBetaOccupiedCountForROHF();
    return true;
}
