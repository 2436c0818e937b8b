/*
 * Keeps the records of scans, spectra and crystal cells consistent when they are copied, resized
 * or converted. In a spectrum the energies and each spectrum's bands are parallel arrays, so band
 * counts are changed through one method that resizes them together. A cell is held both as lattice
 * vectors and as abc parameters; after one form is edited, the matching update method must be
 * called to recompute the other.
 */
#include "results/result_records.h"

#include <algorithm>
#include <cmath>

bool TScanParamsData::AddParam(const std::string& name) {
    FParams.emplace_back().ParamName = name;
    return true;
}

// The transitions sit behind a unique_ptr, so a copy needs its own vector; a record without
// transitions copies as one without.
TTransDataRec::TTransDataRec(const TTransDataRec& o) : val(o.val), vect(o.vect) {
    if (o.Transitions) Transitions = std::make_unique<std::vector<TTdTransitionRec>>(*o.Transitions);
}

TTransDataRec& TTransDataRec::operator=(const TTransDataRec& o) {
    // Without this test a self-assignment would delete the transitions before copying them.
    if (this != &o) {
        val = o.val;
        vect = o.vect;
        Transitions.reset();
        if (o.Transitions) Transitions = std::make_unique<std::vector<TTdTransitionRec>>(*o.Transitions);
    }
    return *this;
}

// Returns indices into Transitions, not the records, with de-excitations left out and the largest
// absolute coefficient first. Coefficients 0.1, -0.7, 0.3 give 1, 2, 0; equal sizes keep their
// stored order.
std::vector<int> TTransDataRec::GetSortedListOfTransitions() const {
    if (!Transitions) return {};
    std::vector<int> idx;
    for (int i = 0; i < static_cast<int>(Transitions->size()); ++i)
        if (!(*Transitions)[i].IsDeExcitation) idx.push_back(i);
    std::stable_sort(idx.begin(), idx.end(), [this](int a, int b) {
        return std::fabs((*Transitions)[a].transcoef) > std::fabs((*Transitions)[b].transcoef);
    });
    return idx;
}

void TSpectrumData::SetBandsCount(int newbandscount) {
    if (newbandscount < 0) newbandscount = 0;
    Energies.resize(static_cast<size_t>(newbandscount));
    for (TSpectrumRec& s : FSpectrums) s.Bands.resize(static_cast<size_t>(newbandscount));
}

bool TSpectrumData::AddSpectrum(const std::string& spectrumname) {
    TSpectrumRec& s = FSpectrums.emplace_back();
    s.Name = spectrumname;
    // A new spectrum starts with as many bands as the others, which keeps band indices valid
    // across all spectra.
    s.Bands.resize(static_cast<size_t>(BandsCount()));
    s.HasFVals = true;
    return true;
}

bool TSpectrumData::HasTransitions() const {
    if (FSpectrums.empty() || BandsCount() <= 0) return false;
    int n = NumOfSpectrumWithTransitions;
    if (n < 0 || n >= SpectrumsCount()) return false;
    // Only the first band is examined, so transitions held by later bands alone do not count.
    const auto& bands = FSpectrums[n].Bands;
    return !bands.empty() && bands[0].GetTransitionsCount() > 0;
}

bool TSpectrumData::CheckIfHasBadDeescitations(double& maxabddeex) const {
    int n = NumOfSpectrumWithTransitions;
    if (n < 0 || n >= SpectrumsCount()) return false;
    // The very low start value makes a spectrum without de-excitations fail the threshold test
    // below.
    double m = -1e50;
    for (const auto& band : FSpectrums[n].Bands) {
        if (!band.Transitions) continue;
        for (const auto& t : *band.Transitions)
            if (t.IsDeExcitation) m = std::max(m, std::fabs(t.transcoef));
    }
    if (m <= 0.07) return false;
    maxabddeex = -m;
    return true;
}

void TSpectrumData::Clear() {
    FSpectrums.clear();
    Energies.clear();
    Energies.shrink_to_fit();
}

void TCrystalData::Assign(const TCrystalData& other) {
    fhasabc = other.fhasabc;
    fcellabc = other.fcellabc;
    flatticevectscount = other.flatticevectscount;
    flatticevects = other.flatticevects;
    fLatticeOrigin = other.fLatticeOrigin;
    fCrystalOrient = other.fCrystalOrient;
}

// Needs exactly three lattice vectors; with fewer, fhasabc ends false and fcellabc is left as it
// was.
void TCrystalData::UpdateABCParamsByLatticeVectors() {
    fhasabc = false;
    if (flatticevectscount != 3) return;
    fhasabc = ComputeABCFromLatticeVectors(flatticevects.vects[0], flatticevects.vects[1], flatticevects.vects[2], fcellabc);
    if (!fhasabc) fCellLatVectsNonStandardForabc = true;
}

// The reverse direction: call it after editing fcellabc, since the vectors are overwritten and
// their count becomes 3.
void TCrystalData::CellABCChanged() {
    flatticevectscount = 3;
    fcellabc.ComputeLatticeVectors(flatticevects.vects[0], flatticevects.vects[1], flatticevects.vects[2]);
}

TRotMatrix TCrystalData::GetFracToCartRotMatrix() const {
    return GetFracToCartRotMatrixFromLatVects(flatticevects);
}

TRotMatrix TCrystalData::GetCartToFracRotMatrix() const {
    return GetCartToFracRotMatrixFromLatVects(flatticevects);
}

void TAddCrystalData::Clear() {
    CIFUniqueatoms.reset();
    CIFUnAtomsProps.reset();
    CIFDuplicatedAtoms.reset();
    StructParamsAtoms.reset();
    symops.clear();
    StructParams.clear();
}

void TAddCrystalData::AssignSymops(const TAddCrystalData& other) {
    symops = other.symops;
}
