#pragma once
// The reader and checker of KCED listings (gas electron diffraction refinements):
// the formula, the G-function term types, the term tables and the atomic
// coordinates of the initial and final parameters, and a report of findings
// (in Russian, as the program's users read it).
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "molecule/ged_structure.h"
#include "results/parser_list.h"
#include "results/upper_objects.h"

struct TKCEDTermType {
    std::string Name; // 4 characters as read
    int BruttoNum = 0;
    int num1 = 0, num2 = 0; // 0-based formula positions
    int AllCount = 0;
    bool IsInCoords = false;
};

struct TKCEDParamTerm {
    std::string Name;
    int IAtom = -1, JAtom = -1; // 0-based, -1 for none
    int Mult = 0;
    double Alpha = 0;
    bool IsReal = false;
    bool IsInCoords = false;
    double RValue = 0, UValue = 0, BValue = 0, PPVValue = 0;
    double RSqr = 0;
    int Codes[4]{};
};

struct TKCEDParameters {
    std::vector<TKCEDParamTerm> Terms;
    double Scales[11]{};
    std::vector<TVect> Coords;
    int SourceBeg = -1, SourceLast = -1, CoordsSourceBeg = -1, CoordsSourceLast = -1;
};

struct TKCEDTerm {
    std::string Name;
    int IAtom = -1, JAtom = -1, Mult = 0;
    bool IsReal = false, IsInCoords = false, HasDistance = false;
    int TermTypeNum = -1;
};

class TKCEDAnalizer : public TJobAttachment {
public:
    int FTermsCount = 0, FIndParamsCount = 0, FScalesCount = 0, FBruttosCount = 0;
    std::vector<TBrutto> FBruttos;
    bool FMultyBruttos = false;
    int FTermTypesCount = 0;
    std::vector<TKCEDTermType> FTermTypes;
    int FCoordsCount = 0;
    std::vector<int> FAtomTypes;
    int FParamsCount = 0;
    TKCEDParameters FParams[2];
    int FMaxParams = 0;
    std::vector<std::string> FAnalizeLog;
    // The errors among the lines of the report, for the window to show once the file is read.
    std::vector<std::string> FErrors;
    std::vector<TKCEDTerm> FTerms;
    // Why reading stopped early (a listing beyond its own lines), for the user.
    std::string FReadProblem;

    // True once the G-function codes were read. Malformed numbers and unknown
    // element symbols raise.
    bool ReadFromList(const TParserList& list);
    // Clears the report and runs the checks; the errors found are also kept apart (FErrors).
    void Analize();
    int GetTermTypeNum(const std::string& name) const;

private:
    void ReadParamSet(const TParserList& list, int head, bool newlayout);
    void Remark(const std::string& text);
    void Error(const std::string& text);
    int TypeElement(int type, int which) const;
    void CheckFormula();
    void CheckTerms();
    void AnalyzeAtomTypes();
    void CheckMultiplicities();
    void CheckDistances();
    void CheckCoincidingTerms();
    void CheckTermValues();
    void CheckAmplitudeGroups();
    void CheckAlphas();
};
