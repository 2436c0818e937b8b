#pragma once
// A job's start or final structure: a step geometry that knows whether it was
// found in the file at all.
#include "results/step_geometry.h"

class TMainGeometry : public TStepGeometry {
public:
    bool fhide = false;

    explicit TMainGeometry(TJobData* parent) : TStepGeometry(parent) {}
    ~TMainGeometry() override;

    void Clear() override;
    void WatchExisting();
    void ReadFromList(const TParserList& list, int begline, int lastline, const TIntArray& atoms) override;
    // A grid object that takes the main-geometry slot answers true.
    virtual bool IsGrid() const { return false; }
    // The centre of a grid, where the view of a grid job without atoms looks.
    virtual bool GridCenter(TVect& /*center*/) const { return false; }
};
