#pragma once
// All MO sets one output printed for one computed structure (at most 200),
// bound to the job's basis set, the structure's atom positions and the atoms'
// elements, with the readers of every program that prints orbitals.
#include <memory>
#include <string>
#include <vector>

#include "foundation/arrays.h"
#include "orbitals/basis_set.h"
#include "orbitals/orbital_matrix.h"
#include "results/upper_objects.h"

class TParserList;
class TFCHReader;
class TStepGeometry;
class TSurfGeometry;

class TOrbitalsMatrixList : public TStepOrbitalsBase {
public:
    static constexpr int MaxMatrixes = 200;

    int FFormatColCount = 0;  // MO columns per block of a GAMESS table
    std::vector<std::unique_ptr<TOrbitalsMatrix>> FMatrixes;
    int FCount = 0;
    TStepGeometry* FParentGeometry = nullptr;
    TBasisData* FBasisData = nullptr;  // normally the job's, shared
    bool FHasOwnBasisData = false;
    TVectsArray FCenters;  // angstrom
    TIntArray FAtoms;      // element numbers
    bool FOrbExisting = false;
    std::string FName;
    int FSourceBeg = -1;
    int FSourceLast = -1;
    int FirstOrbBeg = -1;
    bool FIsMCSCF = false;
    bool FIsGaussFCH = false;

    explicit TOrbitalsMatrixList(TStepGeometry* parentgeometry) : FParentGeometry(parentgeometry) {}
    ~TOrbitalsMatrixList() override;
    TOrbitalsMatrixList(const TOrbitalsMatrixList&) = delete;
    TOrbitalsMatrixList& operator=(const TOrbitalsMatrixList&) = delete;

    // TStepOrbitalsBase.
    void Clear() override;
    bool OrbExisting() const override { return FOrbExisting; }
    std::string GetName() const override { return FName; }
    void SetSourceData(TStepGeometry* parentgeometry, const TIntArray& atoms, TJobBasisBase* basisdata) override;
    void AssignBasisData() override;
    void AssignFCHBasisData() override;
    bool GetNormalMOSets(TMOSetEnergies& alpha, TMOSetEnergies& beta, bool& hasbeta) const override;
    bool HasSymmetries() const override;
    int GetSourceBeg() const override { return FSourceBeg; }
    int GetSourceLast() const override { return FSourceLast; }

    // The tables of Gaussian and GAMESS outputs, the natural orbitals of each GAMESS QDPT state
    // and the sets of a formatted checkpoint (the file kinds' orbital readers).
    void FindReadGauss(const TParserList& list, int begline, int lastline);
    void FindReadGamess(const TParserList& list, int begline, int lastline);
    void FindReadAddGamessQDPT(const TParserList& list, int begline, int lastline);
    void ReadFCH(TFCHReader& reader);

    // Replaces the sets by newcount empty ones bound to the list; more than
    // 200 are refused (the extra sets are not made and the job is marked).
    void SetCount(int newcount);
    // Appends empty sets; false (nothing appended, the job marked) beyond 200.
    bool AddCount(int add);
    TOrbitalsMatrix* GetMatrix(int index) const { return FMatrixes[size_t(index)].get(); }
    void SetSourceData(TStepGeometry* parentgeometry, const TIntArray& atoms, TBasisData* basisdata);
    void Assign(const TOrbitalsMatrixList& other, bool convertinternaltocartesian);

    void AssignNBOBasisData();
    void UpdateExisting();

    int GetUsualMatrixesCount() const;
    int GetNormalMatrixesCount() const;
    int GetAllNormalMatrixesCount() const;
    bool GetNormalAplhaBetaOrbSectionNums(int& alphasecnum, int& betasecnum) const;
    bool HasOnlyNormalOrbitals() const;
    bool HasNormalOrbitals() const;
    bool CanComputeSumSCFDensity() const;
    bool HasAllOrbitals() const;
    bool HasInternalFuncs(bool& has5d, bool& has7f, bool& has9g, bool& has11h) const;
    int MaxFuncType() const;
    int GetAllOccupoedCount() const;
    void ArrangeAOsInGAMESSOrder();
    void ArrangeAOsInGaussOrder();

    // The total SCF density (twice the squares of one usual set's occupied
    // MOs, else the squares of every leading canonical set's) or alpha minus
    // beta, added to the grid's values. False when stopped.
    bool GetSumDensity(TSurfGeometry& geom, const TPercentOutProc& outproc) const;
    bool GetAlBetDiffDensity(TSurfGeometry& geom, const TPercentOutProc& outproc) const;

    // Molden [MO] section from its header line; then AssignMoldenBasisData.
    void ReadMolden(const TParserList& list, int begline, int lastline);
    void AssignMoldenBasisData();
    // ORCA "MOLECULAR ORBITALS" tables; the ORCA job reader binds the list
    // (AssignBasisData) and then corrects the signs once.
    void FindReadOrca(const TParserList& list, int begline, int lastline);
    void AlterCoefsForOrcaFGHFuncs();

    // GAMESS table extent from its first AO row: MO count, AO count, last AO row.
    bool GetGamessSectionXYCount(const TParserList& list, int begline, int lastline, int& xcount, int& ycount,
                                 int& tablast) const;

    TJobData* ParentJob() const;
    void MarkJobReadError();

private:
    void BindMatrix(TOrbitalsMatrix& m);
    void BindAll();
    // Appends one set; nullptr when the list is full.
    TOrbitalsMatrix* AddMatrix();
    // Reads into m the GAMESS table whose first AO row lies within 10 lines
    // of `header`; false when it is not found.
    bool ReadGamessTableNear(const TParserList& list, TOrbitalsMatrix& m, int header, int lastline,
                             int& lasttable) const;
};
