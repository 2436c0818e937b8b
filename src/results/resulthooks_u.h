#pragma once
// Objects and services of libraries above the results core: a step or job
// holds orbital sets, basis sets and Hessians through these small bases, and
// those libraries install the factories and handlers at start-up.
#include <memory>
#include <string>

class TStepGeometry;
class TJobData;
class TMolData;
struct TTranslation;

// A step's molecular-orbital sets.
class TStepOrbitalsBase {
public:
    virtual ~TStepOrbitalsBase() = default;
    virtual void Clear() = 0;
    virtual bool OrbExisting() const = 0;
    virtual std::string GetName() const { return {}; }
};

// A job's basis set.
class TJobBasisBase {
public:
    virtual ~TJobBasisBase() = default;
    virtual void Clear() = 0;
    virtual bool BasisExists() const = 0;
    // An unsupported-function error of the basis set, empty when none.
    virtual std::string GetInternalFuncError() const { return {}; }
};

// Any other object a tool or reader attaches to a job (Hessian, used object).
class TJobAttachment {
public:
    virtual ~TJobAttachment() = default;
};

using TCreateStepOrbitalsFunc = std::unique_ptr<TStepOrbitalsBase> (*)(TStepGeometry* parent);
using TCreateJobBasisFunc = std::unique_ptr<TJobBasisBase> (*)(TJobData* parent);

// Installed by the orbitals library; without them steps and jobs hold none.
extern TCreateStepOrbitalsFunc CreateStepOrbitalsHook;
extern TCreateJobBasisFunc CreateJobBasisHook;

// The warning window of the main window: shows special warning `num` when the
// user has not switched it off. Without it the warning goes to the description only.
using TSpecialWarningFunc = void (*)(int num, const std::string& text);
extern TSpecialWarningFunc SpecialWarningHook;

// The structure comparer of the analysis tools: the translation that
// superposes `mol` on `reference`; false when it cannot. Without it the
// common-orientation operations leave the geometries as they are.
using TSuperposeFunc = bool (*)(const TMolData& reference, const TMolData& mol, TTranslation& translation);
extern TSuperposeFunc SuperposeStructuresHook;
