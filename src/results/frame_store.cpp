/*
 * Keeps a record of where each frame lies and hands it to the decoder when a step or its name is
 * wanted. Energies sit in a parallel list that stays empty until a first one is set, so
 * trajectories without energies pay nothing for it. Decoding and naming run under one recursive
 * lock, which a thread already holding Lock() can take again.
 */
#include "results/frame_store.h"

#include "results/step_geometry.h"

#include <cmath>
#include <limits>

TFrameStore::TFrameStore(std::unique_ptr<TFrameDecoder> decoder) : FDecoder(std::move(decoder)) {}

void TFrameStore::Add(const TFrameRecord& frame) {
    FFrames.push_back(frame);
    // Once the energy list exists it must grow with the frames, or later indexes would no longer
    // match.
    if (!FEnergies.empty()) FEnergies.push_back(std::numeric_limits<double>::quiet_NaN());
}

void TFrameStore::SetLastEnergy(double energy) {
    if (FFrames.empty()) return;
    // The first energy set fills all earlier frames with NaN.
    FEnergies.resize(FFrames.size(), std::numeric_limits<double>::quiet_NaN());
    FEnergies.back() = energy;
}

bool TFrameStore::Energy(int index, double& energy) const {
    // A negative index turns into a huge size_t and so fails the range test as well.
    if (static_cast<size_t>(index) >= FEnergies.size() || std::isnan(FEnergies[static_cast<size_t>(index)])) return false;
    energy = FEnergies[static_cast<size_t>(index)];
    return true;
}

void TFrameStore::Decode(int index, TStepGeometry& step) const {
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    FDecoder->Decode(Frame(index), index, step);
}

std::string TFrameDecoder::Name(const TFrameRecord& frame, int index) {
    TStepGeometry step(nullptr);
    Decode(frame, index, step);
    return step.Name;
}

std::string TFrameStore::Name(int index) const {
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    return FDecoder->Name(Frame(index), index);
}
