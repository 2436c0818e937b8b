#pragma once
// Geometric parameters (distances, angles, dihedrals): records, text forms, measurement, and the
// position array on which parameters are set by moving branches and selections are shaped.
#include <string>
#include <vector>

#include "foundation/geometry.h"

class TMolData;

enum TVariType { vtRange, vtAngle, vtAngle2, vtOneAtom, vtUnknown };

// Atom numbers are 0-based; an angle has num2 at the vertex, a dihedral the axis num2-num3.
struct TVariInfo {
    TVariType typ = vtRange;
    int num1 = 0, num2 = 0, num3 = 0, num4 = 0;

    std::string GetName() const;
    double GetRadToGradCoefIfNeeded() const;
    // The atom of place i (0..3).
    int Num(int i) const { return i == 0 ? num1 : i == 1 ? num2 : i == 2 ? num3 : num4; }
    void SetNum(int i, int value);
    // The last atom of the parameter (num2, num3 or num4 by type).
    int LastNum() const;
};

// A parameter with the atoms that move together with num1 (branch1) and with the last atom
// (branch2); neither list holds those two atoms.
struct TFullVari : TVariInfo {
    std::vector<int> branch1;
    std::vector<int> branch2;
};

// A parameter with its target: a value (angstrom, or radians) or another parameter to equal.
struct TValuedVari {
    TFullVari vari;
    double value = 0;
    bool othervalue = false;
    TFullVari othervari;
};

using TCFullVari = TFullVari;

// ---- Construction and comparison
TVariInfo NilVari();
TVariInfo RangeVari(int num1, int num2);
TVariInfo AngleVari(int num1, int num2, int num3);
TVariInfo Angle2Vari(int num1, int num2, int num3, int num4);
TVariInfo VariInfo(const TFullVari& full);
TVariInfo GetVariInfo(const TValuedVari& valued);
TFullVari NewVari();
int VariTypeDigsCount(TVariType varitype);
double VariPrintoutRecountCoef(const TVariInfo& vari);
bool VariesEqual(const TVariInfo& vari1, const TVariInfo& vari2);
// True when every atom of the parameter is a valid number below atomscount.
bool VariAtomsInRange(const TVariInfo& vari, int atomscount);
bool VariAtomsInRange(const TFullVari& vari, int atomscount); // branches included
bool VariAtomsInRange(const TValuedVari& vari, int atomscount);

// ---- Names (1-based atom numbers)
std::string VariName(const TVariInfo& variinfo);
std::string VariName(const TFullVari& variinfo, bool showbranches);
std::string GetBriefVariName(const TVariInfo& vari);

// ---- Parsing. Each raises EQuorvantaError "Incorrect parameters string!" on a malformed text,
// on an atom number below 1, on fewer atoms than the type needs, and, when atomscount >= 0,
// on an atom number above atomscount.
TVariInfo VariInfoFromString(const std::string& str, int atomscount = -1);
TVariInfo VariInfoFromStringSkipAtNames(const std::string& str, int atomscount = -1);
bool TryGetVariFromString(const std::string& str, TVariInfo& res, int atomscount = -1);
TFullVari ReadFullVari(const std::string& str, int atomscount = -1);
TValuedVari VariFromString(const std::string& str, int atomscount = -1);
// Splits a text into statements: blanks and control characters dropped, lower case,
// "p1=p2=...=value" paired into "p1=value", "p2=value"; blank lines skipped.
std::vector<std::string> SplitParameterStatements(const std::string& text);
// Reads every statement; raises "Incorrect parameters string!" before anything changes.
std::vector<TValuedVari> ReadParameterStatements(const std::string& text, int atomscount);

// ---- Measurement on a molecule record (0 for other types or atoms out of range)
double GetVariValue(const TMolData& mol, const TVariInfo& vari);

// Positions on which parameters are set and selections are shaped.
class TVariVectsArray {
public:
    std::vector<TVect> fitems;
    double TotalMove2 = 0; // accumulated squared displacement of ChangeVect

    int Count() const { return int(fitems.size()); }
    void SetCount(int n) { fitems.resize(std::max(0, n)); }
    TVect& operator[](int i) { return fitems[i]; }
    const TVect& operator[](int i) const { return fitems[i]; }
    void Clear() {
        fitems.clear();
        TotalMove2 = 0;
    }
    void ChangeVect(int num, const TVect& newvect);

    double VariValue(const TVariInfo& vari) const;

    // ---- Setting parameters by moving branches
    void SetRange(int n1, int n2, const std::vector<int>& branch1, const std::vector<int>& branch2, double newrange,
                  bool symmetric);
    void SetAngle(int n1, int n2, int n3, const std::vector<int>& branch1, const std::vector<int>& branch2,
                  double newangle, bool symmetric);
    void SetAngle2(int n1, int n2, int n3, int n4, const std::vector<int>& branch1, const std::vector<int>& branch2,
                   double newangle, bool symmetric);
    void SetVari(const TValuedVari& vari, bool symmetric);
    double VariesFactor(const std::vector<TValuedVari>& varies, int num) const;
    // Cycles through the entries until the targets are met or 2000 ms (injected clock) have passed.
    void SetVaries(const std::vector<TValuedVari>& varies, int num, bool symmetric);

    // ---- Helpers on element lists
    TVect ElementsCenter(const std::vector<int>& elements) const;
    void MoveElements(const std::vector<int>& elements, const TVect& addmove);
    void MoveRotateElements(const std::vector<int>& elements, const TPosition& translation);
    void UnderMoveRotateElements(const std::vector<int>& elements, const TPosition& translation);
    TVect MidNormal(const std::vector<int>& elements) const;
    TVect MidLine(const std::vector<int>& elements) const;
    void SetElementsToPlane(const std::vector<int>& elements, const TVect& pos, const TVect& norm);
    void AddMinRandom();

    // ---- Shaping
    void SetElementsToLine(const std::vector<int>& elements);
    void SetElementsToMidPlane(const std::vector<int>& elements);
    void SetElementsRound(const std::vector<int>& elements);
    void MultElements(const std::vector<int>& elements, double kmult);
    void CenterElements(const std::vector<int>& elements, const std::vector<int>& centerelements);
    void SetElementsToCi(const std::vector<int>& elements);
    void SetElementsToC8h(const std::vector<int>& elements);
    void SetElementsSymToMidEdge(const std::vector<int>& branch1, const std::vector<int>& midbranch,
                                 const std::vector<int>& branch2);
    void SetBranchesEqualToEdge(const std::vector<int>& branch1, const std::vector<int>& branch2, const TVect& pos,
                                const TVect& norm);
    void SetElementsToCs(const std::vector<int>& elements, int numoflast);
    void SetElementsToCn(const std::vector<int>& elements, int n, int numoflast, bool bh, bool bv, bool srot,
                         int numoflastgroups);

private:
    bool InRange(int i) const { return i >= 0 && i < Count(); }
    void RotateAbout(const std::vector<int>& atoms, int extra, const TVect& centre, const TRotMatrix& m);
};

// Time limit of SetVaries, milliseconds.
constexpr int SetVariesTimeLimitMs = 2000;
