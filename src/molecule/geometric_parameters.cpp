#include "molecule/geometric_parameters.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <cmath>

#include "foundation/positions.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "platform/clock.h"
#include "platform/random.h"

// ---- TVariInfo

void TVariInfo::SetNum(int i, int value) {
    switch (i) {
    case 0: num1 = value; break;
    case 1: num2 = value; break;
    case 2: num3 = value; break;
    default: num4 = value; break;
    }
}

int TVariInfo::LastNum() const {
    switch (typ) {
    case vtRange: return num2;
    case vtAngle: return num3;
    case vtAngle2: return num4;
    default: return num1;
    }
}

std::string TVariInfo::GetName() const { return VariName(*this); }

double TVariInfo::GetRadToGradCoefIfNeeded() const { return typ == vtRange ? 1.0 : CRadToDegCoef; }

TVariInfo NilVari() { return RangeVari(0, 0); }

TVariInfo RangeVari(int num1, int num2) {
    TVariInfo v;
    v.typ = vtRange;
    v.num1 = num1;
    v.num2 = num2;
    return v;
}

TVariInfo AngleVari(int num1, int num2, int num3) {
    TVariInfo v = RangeVari(num1, num2);
    v.typ = vtAngle;
    v.num3 = num3;
    return v;
}

TVariInfo Angle2Vari(int num1, int num2, int num3, int num4) {
    TVariInfo v = AngleVari(num1, num2, num3);
    v.typ = vtAngle2;
    v.num4 = num4;
    return v;
}

TVariInfo VariInfo(const TFullVari& full) { return static_cast<const TVariInfo&>(full); }
TVariInfo GetVariInfo(const TValuedVari& valued) { return VariInfo(valued.vari); }
TFullVari NewVari() { return TFullVari{}; }

int VariTypeDigsCount(TVariType varitype) {
    switch (varitype) {
    case vtRange: return 2;
    case vtAngle: return 3;
    case vtAngle2: return 4;
    default: return 0;
    }
}

double VariPrintoutRecountCoef(const TVariInfo& vari) { return vari.typ == vtRange ? 1.0 : 57.29577951308232; }

bool VariesEqual(const TVariInfo& vari1, const TVariInfo& vari2) {
    if (vari1.typ != vari2.typ) return false;
    const int n = VariTypeDigsCount(vari1.typ);
    if (n == 0) return vari1.num1 == vari2.num1;
    bool same = true, reversed = true;
    for (int i = 0; i < n; ++i) {
        if (vari1.Num(i) != vari2.Num(i)) same = false;
        if (vari1.Num(i) != vari2.Num(n - 1 - i)) reversed = false;
    }
    return same || reversed;
}

bool VariAtomsInRange(const TVariInfo& vari, int atomscount) {
    int n = VariTypeDigsCount(vari.typ);
    if (n == 0) n = 1;
    for (int i = 0; i < n; ++i)
        if (vari.Num(i) < 0 || vari.Num(i) >= atomscount) return false;
    return true;
}

static bool variInListRange(const std::vector<int>& list, int atomscount) {
    for (int a : list)
        if (a < 0 || a >= atomscount) return false;
    return true;
}

bool VariAtomsInRange(const TFullVari& vari, int atomscount) {
    return VariAtomsInRange(VariInfo(vari), atomscount) && variInListRange(vari.branch1, atomscount) &&
           variInListRange(vari.branch2, atomscount);
}

bool VariAtomsInRange(const TValuedVari& vari, int atomscount) {
    return VariAtomsInRange(vari.vari, atomscount) && (!vari.othervalue || VariAtomsInRange(vari.othervari, atomscount));
}

// ---- Names

static char variTypeLetter(TVariType t) {
    switch (t) {
    case vtRange: return 'r';
    case vtAngle: return 'a';
    case vtAngle2: return 'd';
    default: return '?';
    }
}

static std::string variJoinedNumbers(const TVariInfo& v) {
    std::string s;
    const int n = std::max(1, VariTypeDigsCount(v.typ));
    for (int i = 0; i < n; ++i) {
        if (i) s += '-';
        s += std::to_string(v.Num(i) + 1);
    }
    return s;
}

std::string VariName(const TVariInfo& variinfo) {
    std::string s(1, char(std::toupper(variTypeLetter(variinfo.typ))));
    return s + "(" + variJoinedNumbers(variinfo) + ")";
}

static std::string variListText(const std::vector<int>& list) {
    std::string s = "(";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(list[i] + 1);
    }
    return s + ")";
}

std::string VariName(const TFullVari& variinfo, bool showbranches) {
    std::string s(1, variTypeLetter(variinfo.typ));
    s += '(';
    if (showbranches && !variinfo.branch1.empty()) s += variListText(variinfo.branch1) + "-";
    s += variJoinedNumbers(variinfo);
    if (showbranches && !variinfo.branch2.empty()) s += "-" + variListText(variinfo.branch2);
    return s + ")";
}

std::string GetBriefVariName(const TVariInfo& vari) {
    const int n = VariTypeDigsCount(vari.typ);
    if (n == 0) return {};
    std::vector<int> nums;
    for (int i = 0; i < n; ++i) nums.push_back(vari.Num(i) + 1);
    if (nums.back() < nums.front()) std::reverse(nums.begin(), nums.end());
    std::string s(1, char(std::toupper(variTypeLetter(vari.typ))));
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (nums[i - 1] >= 10 || nums[i] >= 10)) s += '_';
        s += std::to_string(nums[i]);
    }
    return s;
}

// ---- Parsing

static const char* const kIncorrectParams = "Incorrect parameters string!";

[[noreturn]] static void variParseFail() { throw EQuorvantaError(kIncorrectParams); }

static std::string variLower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

static TVariType variTypeFromLetter(char c) {
    switch (c) {
    case 'r': return vtRange;
    case 'a': return vtAngle;
    case 'd': return vtAngle2;
    default: variParseFail();
    }
}

// A 1-based atom number from text, returned 0-based and checked against the molecule.
static int variAtomFromText(const std::string& piece, int atomscount) {
    const int n = StrToInt(CuttenString(piece));
    if (n < 1 || (atomscount >= 0 && n > atomscount)) variParseFail();
    return n - 1;
}

TVariInfo VariInfoFromString(const std::string& str, int atomscount) {
    if (str.size() < 3) variParseFail();
    const std::string s = variLower(CuttenString(str));
    if (s.size() < 3 || s[1] != '(' || s.back() != ')') variParseFail();
    TVariInfo res;
    res.typ = variTypeFromLetter(s[0]);
    const auto pieces = SplitAtAnyOf(s.substr(2, s.size() - 3), "-,");
    const int need = VariTypeDigsCount(res.typ);
    if (int(pieces.size()) < need) variParseFail();
    for (int i = 0; i < need; ++i) res.SetNum(i, variAtomFromText(pieces[i], atomscount));
    return res;
}

TVariInfo VariInfoFromStringSkipAtNames(const std::string& str, int atomscount) {
    std::string s;
    for (std::size_t i = 0; i < str.size(); ++i) {
        const bool letter = std::isalpha(static_cast<unsigned char>(str[i])) != 0;
        if (letter && !(i + 1 < str.size() && str[i + 1] == '(')) continue;
        s += str[i];
    }
    return VariInfoFromString(s, atomscount);
}

bool TryGetVariFromString(const std::string& str, TVariInfo& res, int atomscount) {
    try {
        res = VariInfoFromString(str, atomscount);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

static std::vector<int> variReadList(const std::string& text, int atomscount) {
    std::vector<int> res;
    if (CuttenString(text).empty()) return res;
    for (const auto& p : SplitAtAnyOf(text, ",")) res.push_back(variAtomFromText(p, atomscount));
    return res;
}

TFullVari ReadFullVari(const std::string& str, int atomscount) {
    const std::string s = variLower(CuttenString(str));
    if (s.size() < 3 || s[1] != '(' || s.back() != ')') variParseFail();
    TFullVari res;
    res.typ = variTypeFromLetter(s[0]);
    std::string inner = s.substr(2, s.size() - 3);
    if (!inner.empty() && inner[0] == '(') {
        const auto close = inner.find(')');
        if (close == std::string::npos) variParseFail();
        res.branch1 = variReadList(inner.substr(1, close - 1), atomscount);
        inner.erase(0, close + 1);
        if (!inner.empty() && inner[0] == '-') inner.erase(0, 1);
    }
    const auto open = inner.find('(');
    if (open != std::string::npos) {
        std::string list = inner.substr(open + 1);
        if (!list.empty() && list.back() == ')') list.pop_back();
        res.branch2 = variReadList(list, atomscount);
        inner.erase(open);
        if (!inner.empty() && inner.back() == '-') inner.pop_back();
    }
    const auto pieces = SplitAtAnyOf(inner, "-");
    const int need = VariTypeDigsCount(res.typ);
    if (int(pieces.size()) < need) variParseFail();
    for (int i = 0; i < need; ++i) res.SetNum(i, variAtomFromText(pieces[i], atomscount));
    return res;
}

TValuedVari VariFromString(const std::string& str, int atomscount) {
    std::string s;
    for (char c : str)
        if (static_cast<unsigned char>(c) > 32) s += c;
    s = variLower(s);
    if (s.size() < 6) variParseFail();
    const auto eq = s.rfind('=');
    if (eq == std::string::npos) variParseFail();
    const std::string valtext = s.substr(eq + 1);
    TValuedVari res;
    res.vari = ReadFullVari(s.substr(0, eq), atomscount);
    double v = 0;
    if (TryStrToFloat(valtext, v)) {
        res.othervalue = false;
        res.value = res.vari.typ == vtRange ? v : v / 57.295779513082320877;
    } else {
        res.othervari = ReadFullVari(valtext, atomscount);
        res.othervalue = true;
    }
    return res;
}

constexpr int kVariMaxEqualSigns = 200;

std::vector<std::string> SplitParameterStatements(const std::string& text) {
    std::vector<std::string> res;
    std::string line;
    auto flush = [&] {
        std::string s;
        for (char c : line)
            if (static_cast<unsigned char>(c) > 32) s += char(std::tolower(static_cast<unsigned char>(c)));
        line.clear();
        if (s.empty()) return;
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t eq; (eq = s.find('=', from)) != std::string::npos; from = eq + 1) parts.push_back(s.substr(from, eq - from));
        if (parts.empty()) {
            res.push_back(s); // fails when read
            return;
        }
        if (int(parts.size()) > kVariMaxEqualSigns) variParseFail();
        const std::string value = s.substr(from);
        for (const std::string& p : parts) res.push_back(p + "=" + value);
    };
    for (char c : text) {
        if (c == '\n' || c == '\r')
            flush();
        else
            line += c;
    }
    flush();
    return res;
}

std::vector<TValuedVari> ReadParameterStatements(const std::string& text, int atomscount) {
    std::vector<TValuedVari> res;
    for (const std::string& st : SplitParameterStatements(text)) res.push_back(VariFromString(st, atomscount));
    return res;
}

// ---- Measurement

static double variValueOnPositions(const TVariInfo& vari, const std::function<TVect(int)>& pos, int count) {
    if (!VariAtomsInRange(vari, count)) return 0;
    switch (vari.typ) {
    case vtRange: return CoordsRange(pos(vari.num1), pos(vari.num2));
    case vtAngle: return CoordsAngle(pos(vari.num1), pos(vari.num2), pos(vari.num3));
    case vtAngle2: return CoordsAngle2(pos(vari.num1), pos(vari.num2), pos(vari.num3), pos(vari.num4));
    default: return 0;
    }
}

double GetVariValue(const TMolData& mol, const TVariInfo& vari) {
    return variValueOnPositions(vari, [&](int i) { return mol.Atom(i).Pos; }, mol.AtomsCount());
}

double TVariVectsArray::VariValue(const TVariInfo& vari) const {
    return variValueOnPositions(vari, [&](int i) { return fitems[i]; }, Count());
}

void TVariVectsArray::ChangeVect(int num, const TVect& newvect) {
    if (!InRange(num)) return;
    TotalMove2 += CoordsRange2(fitems[num], newvect);
    fitems[num] = newvect;
}

// ---- Setting parameters

void TVariVectsArray::RotateAbout(const std::vector<int>& atoms, int extra, const TVect& centre, const TRotMatrix& m) {
    auto turn = [&](int a) {
        if (InRange(a)) fitems[a] = SumVects(centre, RotateVect(SubstrVects(fitems[a], centre), m));
    };
    turn(extra);
    for (int a : atoms) turn(a);
}

void TVariVectsArray::SetRange(int n1, int n2, const std::vector<int>& branch1, const std::vector<int>& branch2,
                               double newrange, bool symmetric) {
    if (!InRange(n1) || !InRange(n2)) return;
    const TVect d = SubstrVects(fitems[n2], fitems[n1]);
    const TVect s = SetVectRad(d, newrange - d.VectRad());
    auto shift = [&](const std::vector<int>& atoms, int extra, const TVect& by) {
        fitems[extra] = SumVects(fitems[extra], by);
        for (int a : atoms)
            if (InRange(a)) fitems[a] = SumVects(fitems[a], by);
    };
    if (!symmetric) {
        shift(branch2, n2, s);
    } else {
        shift(branch1, n1, MultVect(s, -0.5));
        shift(branch2, n2, MultVect(s, 0.5));
    }
}

void TVariVectsArray::SetAngle(int n1, int n2, int n3, const std::vector<int>& branch1, const std::vector<int>& branch2,
                               double newangle, bool symmetric) {
    if (!InRange(n1) || !InRange(n2) || !InRange(n3)) return;
    const TVect c = fitems[n2];
    const TVect a1 = SubstrVects(fitems[n1], c);
    const TVect a2 = SubstrVects(fitems[n3], c);
    const double alpha = VectsAngle(a1, a2);
    if (!symmetric) {
        RotateAbout(branch2, n3, c, MatrixToRotation(a1, a2, newangle - alpha));
    } else {
        const double h = (newangle - alpha) / 2;
        const TRotMatrix m = MatrixToRotation(a1, a2, -h);
        RotateAbout(branch1, n1, c, m);
        RotateAbout(branch2, n3, c, UnderMatrix(m));
    }
}

void TVariVectsArray::SetAngle2(int n1, int n2, int n3, int n4, const std::vector<int>& branch1,
                                const std::vector<int>& branch2, double newangle, bool symmetric) {
    if (!InRange(n1) || !InRange(n2) || !InRange(n3) || !InRange(n4)) return;
    const double t = -newangle;
    const TVect a1 = SubstrVects(fitems[n1], fitems[n2]);
    const TVect a2 = SubstrVects(fitems[n4], fitems[n3]);
    const TVect c = SubstrVects(fitems[n3], fitems[n2]);
    const TVect m1 = VectMult(a1, c), m2 = VectMult(a2, c);
    const double phi = VectsAngle(m1, m2);
    double turn = ScalMult(c, VectMult(m1, m2)) <= 0 ? t - phi : phi + t;
    if (!symmetric) {
        RotateAbout(branch2, n4, fitems[n3], AxisRotationMatrix(c, -turn));
    } else {
        turn /= 2;
        const TRotMatrix m = AxisRotationMatrix(c, turn);
        const TVect p2 = fitems[n2], p3 = fitems[n3];
        RotateAbout(branch1, n1, p2, m);
        RotateAbout(branch2, n4, p3, UnderMatrix(m));
    }
}

static void variSetOne(TVariVectsArray& arr, const TFullVari& v, double value, bool symmetric) {
    switch (v.typ) {
    case vtRange: arr.SetRange(v.num1, v.num2, v.branch1, v.branch2, value, symmetric); break;
    case vtAngle: arr.SetAngle(v.num1, v.num2, v.num3, v.branch1, v.branch2, value, symmetric); break;
    case vtAngle2: arr.SetAngle2(v.num1, v.num2, v.num3, v.num4, v.branch1, v.branch2, value, symmetric); break;
    default: break;
    }
}

void TVariVectsArray::SetVari(const TValuedVari& vari, bool symmetric) {
    if (vari.othervalue) {
        const double mean = (VariValue(vari.vari) + VariValue(vari.othervari)) / 2;
        variSetOne(*this, vari.vari, mean, symmetric);
        variSetOne(*this, vari.othervari, mean, symmetric);
    } else {
        variSetOne(*this, vari.vari, vari.value, symmetric);
    }
}

static double variTarget(const TVariVectsArray& arr, const TValuedVari& v) {
    return v.othervalue ? arr.VariValue(v.othervari) : v.value;
}

double TVariVectsArray::VariesFactor(const std::vector<TValuedVari>& varies, int num) const {
    num = std::min(num, int(varies.size()));
    if (num <= 0) return 0;
    double sum = 0;
    for (int i = 0; i < num; ++i) {
        const double d = VariValue(varies[i].vari) - variTarget(*this, varies[i]);
        sum += d * d;
    }
    return sum / num;
}

void TVariVectsArray::SetVaries(const std::vector<TValuedVari>& varies, int num, bool symmetric) {
    num = std::min(num, int(varies.size()));
    if (num <= 0) return;
    const std::int64_t start = qv::GetClock().Milliseconds();
    for (int i = 0;; i = (i + 1) % num) {
        if (VariesFactor(varies, num) <= 1e-8) break;
        const double d = VariValue(varies[i].vari) - variTarget(*this, varies[i]);
        if (d * d > 2e-9) SetVari(varies[i], symmetric);
        if (qv::GetClock().Milliseconds() - start > SetVariesTimeLimitMs) break;
    }
}

// ---- Helpers on element lists

TVect TVariVectsArray::ElementsCenter(const std::vector<int>& elements) const {
    TVect s;
    int n = 0;
    for (int e : elements)
        if (InRange(e)) {
            s = SumVects(s, fitems[e]);
            ++n;
        }
    return n ? MultVect(s, 1.0 / n) : TVect{};
}

void TVariVectsArray::MoveElements(const std::vector<int>& elements, const TVect& addmove) {
    for (int e : elements)
        if (InRange(e)) ChangeVect(e, SumVects(fitems[e], addmove));
}

void TVariVectsArray::MoveRotateElements(const std::vector<int>& elements, const TPosition& translation) {
    for (int e : elements)
        if (InRange(e)) ChangeVect(e, MoveRotateVect(fitems[e], translation));
}

void TVariVectsArray::UnderMoveRotateElements(const std::vector<int>& elements, const TPosition& translation) {
    for (int e : elements)
        if (InRange(e)) ChangeVect(e, UnderMoveRotateVect(fitems[e], translation));
}

// Adds v to sum, turned round when it points against the running sum.
static void variAddAligned(TVect& sum, const TVect& v) {
    sum = ScalMult(sum, v) < 0 ? SubstrVects(sum, v) : SumVects(sum, v);
}

TVect TVariVectsArray::MidNormal(const std::vector<int>& elements) const {
    const int n = int(elements.size());
    if (n <= 2) return {0, 0, 1};
    TVect sum;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k) {
                const TVect pi = fitems[elements[i]];
                variAddAligned(sum, VectMult(SubstrVects(fitems[elements[j]], pi), SubstrVects(fitems[elements[k]], pi)));
            }
    return NormalizedVect(sum);
}

TVect TVariVectsArray::MidLine(const std::vector<int>& elements) const {
    const int n = int(elements.size());
    if (n <= 1) return {0, 0, 1};
    TVect sum;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) variAddAligned(sum, SubstrVects(fitems[elements[j]], fitems[elements[i]]));
    return NormalizedVect(sum);
}

void TVariVectsArray::SetElementsToPlane(const std::vector<int>& elements, const TVect& pos, const TVect& norm) {
    for (int e : elements) {
        if (!InRange(e)) continue;
        const double h = ScalMult(SubstrVects(fitems[e], pos), norm);
        ChangeVect(e, SubstrVects(fitems[e], MultVect(norm, h)));
    }
}

void TVariVectsArray::AddMinRandom() {
    auto& rnd = qv::GetRandom();
    for (auto& v : fitems) {
        v.x += (rnd.Next() - 0.5) * 1e-10;
        v.y += (rnd.Next() - 0.5) * 1e-10;
        v.z += (rnd.Next() - 0.5) * 1e-10;
    }
}
