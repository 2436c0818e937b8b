// The steps of a job whose frames stay in their file: each is decoded and finished as the
// job's finishing left its steps when it is first asked for, and kept from then on.
#include <algorithm>
#include <exception>
#include <mutex>
#include <string>

#include "results/frame_store.h"
#include "results/job_data.h"
#include "results/result_data.h"

void TJobData::AttachFrames(std::unique_ptr<TFrameStore> frames) {
    fGeometries.clear();
    fGeometries.shrink_to_fit();
    fGeometries.resize(static_cast<size_t>(frames ? frames->Count() : 0));
    FFrames = std::move(frames);
}

bool TJobData::StepEnergy(int i, double& energy) const {
    if (!StepDecoded(i) && FFrames && i < FFrames->Count()) return FFrames->Energy(i, energy);
    const TStepGeometry* g = Step(i);
    if (!g->FHasEnergy) return false;
    energy = g->FEnergy;
    return true;
}

bool TJobData::StepDecoded(int i) const {
    if (!FFrames) return true;
    const std::lock_guard<std::recursive_mutex> hold(FFrames->Lock());
    return fGeometries[static_cast<size_t>(i)] != nullptr;
}

std::string TJobData::StepName(int i) const {
    if (StepDecoded(i) || i >= FFrames->Count()) return Step(i)->Name;
    try {
        return FFrames->Name(i);
    } catch (const std::exception&) {
        return CantReadProperlySuffix; // as the step decoded from a file changed since is named
    }
}

TPeekedStep TJobData::PeekStep(int i) const {
    if (StepDecoded(i) || i >= FFrames->Count()) return TPeekedStep(Step(i));
    const std::lock_guard<std::recursive_mutex> hold(FFrames->Lock());
    return TPeekedStep(MakeFrameStep(i));
}

TStepGeometry& TLookedSteps::Look(const TJobData& job, int i) {
    if (job.StepDecoded(i)) return *job.Step(i);
    auto it = std::find_if(FLooks.begin(), FLooks.end(), [&](const TLook& l) { return l.job == &job && l.index == i; });
    if (it != FLooks.end()) {
        std::rotate(it, it + 1, FLooks.end());
        return *FLooks.back().step;
    }
    if (FLooks.size() >= Held) FLooks.erase(FLooks.begin());
    FLooks.push_back({&job, i, job.PeekStep(i)});
    return *FLooks.back().step;
}

TStepGeometry* TJobData::FrameStep(int i) const {
    // Steps may be asked for on several threads: the slots are read and filled under the lock.
    const std::lock_guard<std::recursive_mutex> hold(FFrames->Lock());
    auto& slot = fGeometries[static_cast<size_t>(i)];
    if (slot || i >= FFrames->Count()) return slot.get();
    slot = MakeFrameStep(i);
    return slot.get();
}

std::unique_ptr<TStepGeometry> TJobData::MakeFrameStep(int i) const {
    auto g = std::make_unique<TStepGeometry>(const_cast<TJobData*>(this));
    DecodeFrame(*g, i);
    double energy = 0;
    if (FFrames->Energy(i, energy)) {
        g->FHasEnergy = true;
        g->FEnergy = energy;
    }
    FinishFrameStep(*g, i);
    return g;
}

void TJobData::DecodeFrame(TStepGeometry& g, int i) const {
    // A file changed since it was read gives a step of its atoms at the origin, so named.
    bool read = true;
    try {
        FFrames->Decode(i, g);
        read = fatoms.fcount == 0 || g.fcount == fatoms.fcount;
    } catch (const std::exception&) {
        read = false;
    }
    if (read) return;
    g.SetCount(0);
    for (int a = 0; a < fatoms.fcount; ++a) g.TVectsArray::Add(TVect{});
    g.FCoordsReadError = true;
    g.Name += CantReadProperlySuffix;
}

void TJobData::FinishFrameStep(TStepGeometry& g, int i) const {
    if (FFrames->SourceCoords) g.SetSourceCoords(0, g);
    AssignFrameBonds(g, i);
}

void TJobData::AssignFrameBonds(TStepGeometry& g, int i) const {
    switch (FFrames->BondsFrom) {
    case TFrameStore::bfMain: g.AssignBonds(*fMainGeometry); break;
    case TFrameStore::bfStart: g.AssignBonds(*fStartGeometry); break;
    case TFrameStore::bfFirstStep:
        if (i > 0) g.AssignBonds(*Step(0));
        break;
    case TFrameStore::bfOwn: g.CountBonds(); break;
    case TFrameStore::bfNone: break;
    }
}
