#pragma once
// The contracted Gaussian basis set of one job, shell by shell, with the
// readers of every program that prints one. Exponents in bohr^-2.
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "orbitals/ao_components.h"
#include "results/upper_objects.h"

class TJobData;
class TParserList;
class TFCHReader;

// Whose AO-order and label conventions a basis set or an MO set follows.
enum TOrbsOutputType : int { ootGamess = 0, ootGauss = 1, ootOrca = 2, ootElse = 3 };

struct TBasisPrim {
    double exponent = 0;
    double coef = 0;      // OrbitalNormCoef(PrimType, exponent) * origcoef
    double origcoef = 0;  // as the source gives it, for unnormalised primitives
};

// One contracted shell. An SP shell is two shells with the same exponents:
// the S half (IsSpBeg) and the P half.
struct TBasisShell {
    int Num = 0;           // shell number as the file counts it (GAMESS, ORCA)
    int AtomNum = 0;       // 0-based atom of the job
    int UnAtomNum = 0;     // 0-based symmetry-unique atom (GAMESS)
    int OrigShellNum = 0;  // as the source program counts shells (SP halves share it)
    int PrimType = 0;      // 0..5 = S..H
    bool finternal = false;
    int primscount = 0;
    std::vector<TBasisPrim> prims;
    bool IsSpBeg = false;

    void SetInternal(bool value) { finternal = value; }
    int AOCount() const { return OrbDegs[finternal ? 1 : 0][PrimType]; }
};

// The AO types of one shell in the order the source lists them (NBO files).
struct TGaussiansOrderRec {
    int GaussiansCount = 0;
    std::vector<TOrbitalType> Gaussians;
};

struct TInternalFuncsRec {
    bool has5d = false, has7f = false, has9g = false, has11h = false;
};

class TBasisData : public TJobBasisBase {
public:
    TJobData* FParentJob = nullptr;  // not owned
    std::vector<TBasisShell> FFuncs;
    std::vector<TGaussiansOrderRec> FGaussiansOrderData;  // one entry per shell when present
    bool FHasGaussiansOrderData = false;
    int FAlphaOccupiedCount = 0;
    int FBetaOccupiedCount = 0;
    bool FHasEcp = false;
    bool FHasIFuncs = false;
    bool Existing = false;
    bool HadReadProblems = false;
    TOrbsOutputType FOutputType = ootGamess;
    bool FAssignedGaussInternal = false;  // spherical flags known from the source itself
    TInternalFuncsRec FInternalFuncs;     // a Molden file's declarations
    int FSourceBeg = -1;
    int FSourceLast = -1;

    explicit TBasisData(TJobData* parentjob) : FParentJob(parentjob) {}
    ~TBasisData() override { Clear(); }

    int FuncsCount() const { return static_cast<int>(FFuncs.size()); }
    TBasisShell& Func(int i) { return FFuncs[static_cast<size_t>(i)]; }
    const TBasisShell& Func(int i) const { return FFuncs[static_cast<size_t>(i)]; }

    // TJobBasisBase.
    void Clear() override;
    bool BasisExists() const override { return Existing; }
    std::string GetInternalFuncError() const override;
    bool GetInternalFuncError(std::string& message) const;

    // Appends a shell of zeroed primitives; the caller fills the rest. The
    // second form also gives it an order entry of that many AO types.
    TBasisShell& AddFunc(int primscount);
    TBasisShell& AddFunc(int primscount, int gaussiansordercount);
    void Assign(const TBasisData& other);
    void CalculateOrigShells();
    void CalculateCoefs();
    void UnderCalculateCoefs();
    void NormalizeOrigCoefs();
    void DublicateUnique();
    std::unique_ptr<TBasisData> DublicateWithoutInternalFuncs() const;
    int GetAOsCount() const;
    int MaxFuncType() const;

    // Readers. They never raise: a text that does not convert leaves the
    // basis empty and marks the job as read with errors.
    void ReadFCH(TFCHReader& reader) override;
    void ReadFromGamessList(const TParserList& list, int begline) override;
    void ReadFromGaussList(const TParserList& list, int begline, int lastline, bool g03format) override;
    void ReadFromNBOList(const TParserList& list, int firstline);
    void ReadFromMoldenList(const TParserList& list, int headerline, int lastline);
    void ReadFromOrcaList(const TParserList& list, int firstline, int lastline);

    // Marks the job as read with significant errors.
    void MarkJobReadError();
    void AddJobSourceLine(const TParserList& list, int line);

    // Appends the P half of an SP shell: the S half's exponents, atom and
    // numbers, no coefficients yet.
    TBasisShell& AddSpPHalf(const TBasisShell& shalf);

private:
    // Runs a reader; a text that does not convert leaves the basis empty and marks the job.
    template <class F>
    void ReadGuarded(F&& read) {
        Clear();
        try {
            read();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            Clear();
            MarkJobReadError();
        }
    }
    void ReadFCHSections(TFCHReader& reader);
    void ReadGamessTable(const TParserList& list, int begline);
    void ReadGaussTable(const TParserList& list, int begline, int lastline, bool g03format);
    void ReadNBOTable(const TParserList& list, int firstline);
    void ReadMoldenTable(const TParserList& list, int headerline, int lastline);
    void ReadOrcaTable(const TParserList& list, int firstline, int lastline);
};

// Type, subnum and spherical flag of an NBO function label; false for a
// label the table does not list.
bool NBOGaussianNumToFuncType(int label, TOrbitalType& t);
