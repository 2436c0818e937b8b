#pragma once
// The orbital sets of a step, made by the installed factory (ResultServices().CreateStepOrbitals) when
// first asked for: most steps of a trajectory never have any.
#include <memory>

#include "results/result_services.h"
#include "results/upper_objects.h"

class TStepGeometry;

class TStepOrbitalsSlot {
public:
    explicit TStepOrbitalsSlot(TStepGeometry* owner) : FOwner(owner) {}
    TStepOrbitalsSlot(const TStepOrbitalsSlot&) = delete;
    TStepOrbitalsSlot& operator=(const TStepOrbitalsSlot&) = delete;

    // Whether the step can have orbital sets (a factory is installed).
    explicit operator bool() const { return FOrbitals != nullptr || ResultServices().CreateStepOrbitals != nullptr; }
    // Whether the sets were made (asked for) already.
    bool Made() const { return FOrbitals != nullptr; }

    // The sets, made on first use; nullptr without a factory.
    TStepOrbitalsBase* get() const {
        if (!FOrbitals && ResultServices().CreateStepOrbitals) FOrbitals = ResultServices().CreateStepOrbitals(FOwner);
        return FOrbitals.get();
    }
    TStepOrbitalsBase* operator->() const { return get(); }
    TStepOrbitalsBase& operator*() const { return *get(); }

private:
    TStepGeometry* FOwner; // not owned
    mutable std::unique_ptr<TStepOrbitalsBase> FOrbitals;
};
