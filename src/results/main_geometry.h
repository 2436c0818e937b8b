#pragma once
// A job's start or final structure: a step geometry that knows whether it was
// found in the file at all.
#include "results/step_geometry.h"

#include <optional>

class TMainGeometry : public TStepGeometry {
public:
    bool fhide = false;

    explicit TMainGeometry(TJobData* parent) : TStepGeometry(parent) {}
    ~TMainGeometry() override;

    void Clear() override;
    void WatchExisting();
    void ReadFromList(const TParserList& list, int begline, int lastline, const TIntArray& atoms) override;
    // Set by a grid that takes the main-geometry slot, as its layout changes: its centre, where
    // the view of a grid job without atoms looks. None for any other geometry.
    std::optional<TVect> FGridCentre;
    bool IsGrid() const { return FGridCentre.has_value(); }
};
