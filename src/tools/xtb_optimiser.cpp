/*
 * Lowers the energy of a structure step by step, each step being a move along the negative
 * gradient or a random trial. The object itself holds the current point and FSavedStep the one
 * before the move, so a step that raises the energy is undone. Two flags tell whether energy and
 * gradients belong to the present coordinates; a step that finds a flag it needs unset computes
 * the point and moves nothing. Once gradients are small, random trials become more frequent and
 * turn from atom shifts into rotations about bonds.
 */
#include "tools/xtb_optimiser.h"

#include "molecule/current_molecule.h"
#include "platform/random.h"
#include "tools/xtb_driver.h"

#include <cmath>
#include <numbers>

// A rejected random trial multiplies the angle range by this and an accepted one divides by it, so
// equal numbers of both cancel out. Shrinking from 0.25 to the floor of one degree takes about
// 8,870 more rejections than acceptances.
double TMolMechProcessor::CStandStepRAngDecrCoef = 0.9997;
double TMolMechProcessor::StartStepRAng = TMolMechProcessor::cstandStepRAng;

// Energy and the two flags are not copied here, so saving and restoring must set them separately.
void TMolMechProcessorSource::AssignGeomAndGradOnly(const TMolMechProcessorSource& other) {
    TMolDataSource::Assign(other);
    FCurGrads = other.FCurGrads;
}

TMolMechProcessor::TMolMechProcessor(int charge, int multiplicity, int convergence)
    : FSavedStep(std::make_unique<TMolMechProcessorSource>()), FCharge(charge), FMultiplicity(multiplicity) {
    PrepareOpt(convergence);
}

void TMolMechProcessor::PrepareOpt(int convergence) {
    FGradK = 1.0;
    FStepR = CStandStepR;
    FStepRAng = StartStepRAng;
    FStepsMade = 0;
    cOptEndGradThreshold = convergence == 0 ? 0.001 : convergence == 2 ? 1e-7 : 1e-5;
}

// The failure flag is sticky: a later success does not clear it. A step returns true both on
// convergence and on failure, and this flag lets the caller tell them apart.
bool TMolMechProcessor::Compute(double& energy, TVectsArray* grads) {
    const bool ok = ComputeRaw(energy, grads);
    if (!ok) FCalcFailed = true;
    return ok;
}

bool TMolMechProcessor::ComputeRaw(double& energy, TVectsArray* grads) {
    if (Provider) return Provider(*this, energy, grads);
    TProgComputator& comp = ProgComputator();
    if (!grads) return comp.ComputeEnergy(*this, FCharge, FMultiplicity, energy);
    std::unique_ptr<TVectsArray> g = comp.ComputeEnergyAndGradients(*this, FCharge, FMultiplicity, energy);
    if (!g) return false;
    *grads = *g;
    return true;
}

bool TMolMechProcessor::DoCalcPoint() {
    double e = 0;
    FCurPointCalculated = Compute(e, nullptr);
    if (FCurPointCalculated) FCurEnergy = e;
    // FCurGrads may still hold the vectors of an earlier geometry, so the next gradient step must
    // compute them anew.
    FCurPointGradsCalculated = false;
    return FCurPointCalculated;
}

bool TMolMechProcessor::DoCalcPointWithGrads() {
    // Results go into locals first, so a failure leaves the stored energy, gradients and flags as
    // they were.
    double e = 0;
    TVectsArray g;
    if (!Compute(e, &g) || g.Count() != AtomsCount()) return false;
    FCurEnergy = e;
    FCurGrads = g;
    FCurPointCalculated = true;
    FCurPointGradsCalculated = true;
    return true;
}

void TMolMechProcessor::SaveCurStep() {
    FSavedStep->AssignGeomAndGradOnly(*this);
    FSavedStep->FCurEnergy = FCurEnergy;
    FSavedStep->FCurPointCalculated = FCurPointCalculated;
    FSavedStep->FCurPointGradsCalculated = FCurPointGradsCalculated;
}

void TMolMechProcessor::RestoreSavedStep() {
    AssignGeomAndGradOnly(*FSavedStep);
    FCurEnergy = FSavedStep->FCurEnergy;
    FCurPointCalculated = FSavedStep->FCurPointCalculated;
    FCurPointGradsCalculated = FSavedStep->FCurPointGradsCalculated;
}

double TMolMechProcessor::MaxGradComponent() const {
    double g = 0;
    for (int i = 0; i < FCurGrads.Count(); ++i)
        g = std::max({g, std::fabs(FCurGrads[i].x), std::fabs(FCurGrads[i].y), std::fabs(FCurGrads[i].z)});
    return g;
}

bool TMolMechProcessor::DoNextOptStepAnyStopped() {
    const double r = qv::GetRandom().Next();
    ++FStepsMade;
    // The threshold for a random trial rises from 0.1 to 0.4 after the switch.
    const bool random = FSwitchedToRand ? r < COptRStepProbab : r < 0.1;
    return random ? DoNextOptStepRandAddStopped() : DoNextOptStepGradStopped();
}

bool TMolMechProcessor::DoNextOptStepGradStopped() {
    SaveCurStep();
    if (!FCurPointCalculated || !FCurPointGradsCalculated) return !DoCalcPointWithGrads();
    for (int i = 0; i < AtomsCount(); ++i)
        Atom(i).Pos = SumVects(Atom(i).Pos, MultVect(FCurGrads[i], -FGradK));
    if (!DoCalcPointWithGrads()) return true;
    if (FCurEnergy > FSavedStep->FCurEnergy) {
        // The restore also brings back energy, gradients and flags, so the next gradient step
        // retries from the old point without recomputing it. Three rejections in a row take a
        // factor of 1 to 0.729.
        RestoreSavedStep();
        FGradK *= cStepKDescent;
        return false;
    }
    // Convergence is judged only after an accepted move. Even the loose limit of 0.001 lies below
    // 0.005, so the switch comes no later than convergence.
    const double g = MaxGradComponent();
    if (g < 0.005) FSwitchedToRand = true;
    return g < cOptEndGradThreshold;
}

bool TMolMechProcessor::DoNextOptStepRandAddStopped() {
    if (!FCurPointCalculated) return !DoCalcPoint();
    // Saving must follow the energy check, because the trial's energy is compared with the saved
    // one.
    SaveCurStep();
    if (FSwitchedToRand) PerformRandomRotation();
    else PerformRandomShift();
    FCurPointCalculated = false;
    FCurPointGradsCalculated = false;
    if (!DoCalcPoint()) return true;
    if (FCurEnergy > FSavedStep->FCurEnergy) {
        RestoreSavedStep();
        FStepRAng *= CStandStepRAngDecrCoef;
    } else {
        if (FLastRotAng > COptAngStepForIncreasingStepKD) FGradK = std::min(1.5 * FGradK, 1.0);
        FStepRAng /= CStandStepRAngDecrCoef;
        ++FRDecrSuccCount;
    }
    // The floor keeps trial rotations from dying out after many rejections.
    if (FStepRAng < std::numbers::pi / 180) FStepRAng = std::numbers::pi / 180;
    ++FRDecrStepsCount;
    return false;
}

void TMolMechProcessor::PerformRandomShift() {
    qv::Random& rnd = qv::GetRandom();
    for (int i = 0; i < AtomsCount(); ++i) {
        TVect& p = Atom(i).Pos;
        p.x += (rnd.Next() - 0.5) * FStepR;
        p.y += (rnd.Next() - 0.5) * FStepR;
        p.z += (rnd.Next() - 0.5) * FStepR;
    }
}

void TMolMechProcessor::PerformRandomRotation() {
    // Bonds are recounted on a copy, leaving this object's own bond list untouched.
    TMolData work;
    work.TMolDataSource::Assign(*this);
    work.CountBonds(true, true, false);
    const std::vector<int> kinds = work.GetBondsConnectionRemValInfo(false);
    std::vector<int> candidates;
    for (int b = 0; b < static_cast<int>(kinds.size()); ++b)
        if (kinds[static_cast<size_t>(b)] == 1) candidates.push_back(b);
    qv::Random& rnd = qv::GetRandom();
    if (candidates.empty()) {
        PerformRandomShift();
        return;
    }
    const TBondInfo bond = work.Bond(candidates[static_cast<size_t>(rnd.NextInt(static_cast<int>(candidates.size())))]);
    const TVect a = Atom(bond.atom1).Pos, b = Atom(bond.atom2).Pos;
    bool cycled = false;
    const TFullVari fv = GetFullVariFromVariInfo(work, RangeVari(bond.atom1, bond.atom2), true, cycled);
    // Without a usable axis or two branches no rotation can be made, so the trial becomes a shift.
    if (CoordsDist(a, b) < 0.001 || fv.branch1.empty() || fv.branch2.empty()) {
        PerformRandomShift();
        return;
    }
    // The smaller side turns, with the atom of the bond on that side.
    std::vector<int> moving = fv.branch2.size() < fv.branch1.size() ? fv.branch2 : fv.branch1;
    FLastRotAng = (rnd.Next() - 0.5) * FStepRAng;
    const TVect k = NormalizedVect(SubstrVects(b, a));
    const double c = std::cos(FLastRotAng), s = std::sin(FLastRotAng);
    for (int i : moving) {
        // These two atoms define the axis and would stay in place anyway.
        if (i == bond.atom1 || i == bond.atom2) continue;
        const TVect v = SubstrVects(Atom(i).Pos, a);
        // Rodrigues' rotation of v about k.
        const TVect rv = SumVects(SumVects(MultVect(v, c), MultVect(VectMult(k, v), s)),
                                  MultVect(k, ScalMult(k, v) * (1 - c)));
        Atom(i).Pos = SumVects(a, rv);
    }
}

std::unique_ptr<TMolMechProcessor> GetCurMolDataAsMMProcessor(TMolecule& mol, int charge, int multiplicity, int convergence) {
    auto p = std::make_unique<TMolMechProcessor>(charge, multiplicity, convergence);
    const std::unique_ptr<TMolData> data = mol.GetCurMolData();
    p->TMolDataSource::Assign(*data);
    return p;
}
