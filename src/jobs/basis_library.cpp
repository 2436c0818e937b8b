#include "jobs/basis_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "foundation/line_list.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "platform/paths.h"

namespace {

std::string LowerText(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool LineIsBlank(const std::string& line) {
    return std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
}

// The last line at or before `from` (and not before `beg`) that holds a visible character.
int WalkBackOverBlanks(const std::vector<std::string>& text, int from, int beg) {
    int i = from;
    while (i >= beg && LineIsBlank(text[static_cast<size_t>(i)])) --i;
    return i;
}

std::vector<std::string> LinesOf(const std::vector<std::string>& text, int beg, int last) {
    std::vector<std::string> res;
    beg = std::max(beg, 0);
    last = std::min(last, static_cast<int>(text.size()) - 1);
    for (int i = beg; i <= last; ++i) res.push_back(text[static_cast<size_t>(i)]);
    return res;
}

std::string UpperSymbol(int atomtype) {
    std::string s = AtomTypeName(TableElementOf(atomtype));
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool IsNumberWord(const std::string& w) { return StringCanBeDigit(w); }
bool IsIntWord(const std::string& w) { return StringCanBeIntDigit(w); }

// A number that may use a Fortran "D" exponent.
bool ReadBasisNumber(const std::string& w, double& res) {
    std::string s = w;
    for (char& c : s)
        if (c == 'D' || c == 'd') c = 'E';
    return TryStrToFloat(s, res);
}

} // namespace

// ---- Free functions

std::string NoneEcpString(int atomtype) { return " " + UpperSymbol(atomtype) + " NONE"; }
std::string UnknownEcpString(int atomtype) { return " " + UpperSymbol(atomtype) + " ?"; }

bool BasisLineSkipped(const std::string& line) {
    if (LineIsBlank(line)) return true;
    const std::string w = FirstString(std::string_view(line));
    return !w.empty() && w[0] == '!';
}

bool StringIsGamessFuncLine(const std::string& line) {
    const std::vector<std::string> w = SeekStrings(line);
    if (w.size() < 2 || w.size() > 4) return false;
    if (w.size() == 2) return w[0].size() <= 2 && IsIntWord(w[1]);
    return IsIntWord(w[0]) && IsNumberWord(w[1]) && IsNumberWord(w[2]);
}

bool StringIsGamessECPLine(const std::string& line) {
    const std::vector<std::string> w = SeekStrings(line);
    if (LowerText(line).find("potential") != std::string::npos && !w.empty() && IsIntWord(w[0])) return true;
    if (line.size() >= 3 && IsIntWord(line.substr(0, 3))) return true;
    return w.size() == 3 && IsNumberWord(w[0]) && IsIntWord(w[1]) && IsNumberWord(w[2]);
}

bool StringIsGaussFuncLine(const std::string& line) {
    if (std::count(line.begin(), line.end(), '.') == 3) return true;
    const std::vector<std::string> w = SeekStrings(line);
    if (w.size() < 2 || w.size() > 4) return false;
    if (w.size() == 3) return w[0].size() <= 2 && IsIntWord(w[1]) && IsNumberWord(w[2]);
    if (w.size() == 2 || w.size() == 4) return IsNumberWord(w[0]) && IsNumberWord(w[1]);
    return false;
}

bool StringIsGaussECPLine(const std::string& line, const std::string& prevline) {
    if (LowerText(line).find("potential") != std::string::npos) return true;
    const std::string t = CuttenString(line);
    if (!t.empty() && IsIntWord(t) && LowerText(prevline).find("potential") != std::string::npos) return true;
    const std::vector<std::string> w = SeekStrings(line);
    return w.size() == 3 && IsIntWord(w[0]) && IsNumberWord(w[1]) && IsNumberWord(w[2]);
}

bool StringIsEcpHead(const std::string& line, bool gausselement, int& atomtype, int& brieflen) {
    const std::string low = LowerText(line);
    const size_t p = low.find("-ecp");
    if (p == std::string::npos) return false;
    const std::string el = CuttenString(line.substr(0, p));
    if (gausselement) {
        atomtype = SafeGetAtomCharge(el);
    } else {
        atomtype = AtomTypeNumSafe(el);
        if (atomtype < 0 || atomtype > 105) return false;
    }
    brieflen = static_cast<int>(p) + 1 + 4;
    return true;
}

// ---- TAtomBasis

void TAtomBasis::ReadFromText(const std::vector<std::string>& lines) {
    FStrips.clear();
    size_t i = 0;
    while (i < lines.size()) {
        const std::vector<std::string> w = SeekStrings(lines[i]);
        ++i;
        // A shell head: a letter word (S, P, SP, L ...) and the primitive count.
        if (w.size() < 2 || w[0].empty() || !std::isalpha(static_cast<unsigned char>(w[0][0])) || w[0].size() > 2)
            continue;
        int count = 0;
        if (!TryStrToInt(w[1], count) || count < 0) continue;
        TShell sh;
        const std::string t = w[0];
        const char c = t.size() == 2 ? t[1] : t[0];
        switch (c) {
        case 'P': sh.PrimType = t == "SP" ? -1 : 1; break;
        case 'D': sh.PrimType = 2; break;
        case 'F': sh.PrimType = 3; break;
        case 'G': sh.PrimType = 4; break;
        case 'L': sh.PrimType = -1; break;
        default: sh.PrimType = 0; break;
        }
        for (int k = 0; k < count && i < lines.size(); ++k, ++i) {
            const std::vector<std::string> p = SeekStrings(lines[i]);
            // GAMESS numbers its primitives: "1 exponent coefficient".
            const size_t at = p.size() >= 3 && IsIntWord(p[0]) ? 1 : 0;
            double e = 0;
            if (at < p.size() && ReadBasisNumber(p[at], e)) sh.Exponents.push_back(e);
        }
        FStrips.push_back(std::move(sh));
    }
}

TBasisFuncKey TAtomBasis::GetHighestFunc() const {
    TBasisFuncKey key;
    if (FStrips.empty()) return key;
    int maxfunc = 0, minfunc = 999999;
    for (const TShell& s : FStrips) {
        const int t = s.PrimType;
        if (t > maxfunc || (maxfunc == 0 && t != 0)) maxfunc = t;
        if (t < minfunc || (t == 0 && minfunc != 0)) minfunc = t;
    }
    double e = 1e21;
    for (const TShell& s : FStrips)
        if (s.PrimType == maxfunc)
            for (double x : s.Exponents) e = std::min(e, x);
    key.minfunc = std::abs(minfunc);
    key.maxfunc = std::abs(maxfunc);
    key.maxfuncexp = e;
    return key;
}

// ---- TBasisSource

TBasisSource::TBasisSource(std::string name, std::vector<std::string> text)
    : FName(std::move(name)), ftext(std::move(text)) {}

void TBasisSource::ClearAnalysis() {
    for (TBasisAtomRecord& r : FAtoms) r = TBasisAtomRecord{};
}

void TBasisSource::TextChanged() {
    ClearAnalysis();
    AnalyzeText();
}

bool TBasisSource::HasFuncs(int atomtype) const {
    return ValidAtom(atomtype) && !FAtoms[static_cast<size_t>(atomtype)].funcstext.ustrips.empty();
}

bool TBasisSource::HasEcp(int atomtype) const {
    return ValidAtom(atomtype) && FAtoms[static_cast<size_t>(atomtype)].ecptext.hasecp;
}

std::vector<std::string> TBasisSource::GetFuncsStrings(int atomtype) const {
    std::vector<std::string> res;
    if (!ValidAtom(atomtype)) return res;
    for (const TBasisStrip& s : FAtoms[static_cast<size_t>(atomtype)].funcstext.ustrips) {
        std::vector<std::string> part = LinesOf(ftext, s.beg, s.last);
        res.insert(res.end(), part.begin(), part.end());
    }
    return res;
}

TBasisFuncKey TBasisSource::GetHighestFunc(int atomtype) const {
    TAtomBasis b;
    b.ReadFromText(GetFuncsStrings(atomtype));
    return b.GetHighestFunc();
}

// ---- GAMESS form

TBasisSourceGamess::TBasisSourceGamess(std::string name, std::vector<std::string> text)
    : TBasisSource(std::move(name), std::move(text)) {
    AnalyzeText();
}

void TBasisSourceGamess::AnalyzeText() {
    enum { searching, infuncs, inecp } state = searching;
    int cur = 0;
    const int n = static_cast<int>(ftext.size());
    const auto closeat = [&](int at) {
        if (state == infuncs) {
            auto& strips = FAtoms[static_cast<size_t>(cur)].funcstext.ustrips;
            strips.back().last = WalkBackOverBlanks(ftext, at, strips.back().beg);
            if (strips.back().last < strips.back().beg) strips.pop_back(); // an empty block
        } else if (state == inecp) {
            TBasisEcpText& e = FAtoms[static_cast<size_t>(cur)].ecptext;
            e.lastline = WalkBackOverBlanks(ftext, at, e.begline);
        }
        state = searching;
    };
    for (int i = 0; i < n; ++i) {
        const std::string& line = ftext[static_cast<size_t>(i)];
        if (BasisLineSkipped(line)) continue;
        if (state == infuncs && !StringIsGamessFuncLine(line)) closeat(i - 1);
        if (state == inecp && !StringIsGamessECPLine(line)) closeat(i - 1);
        if (state != searching) continue;
        const int at = GamessAtomTypeSafe(FirstString(std::string_view(line)));
        int ecpatom = 0, brief = 0;
        if (at > 0) {
            cur = at;
            TBasisFuncsText& f = FAtoms[static_cast<size_t>(at)].funcstext;
            if (f.ustrips.empty()) f.HeadLine = line;
            f.ustrips.push_back({i + 1, i});
            state = infuncs;
        } else if (StringIsEcpHead(line, false, ecpatom, brief)) {
            cur = ecpatom;
            TBasisEcpText& e = FAtoms[static_cast<size_t>(ecpatom)].ecptext;
            e.hasecp = true;
            e.HeadLine = line;
            e.brieflen = brief;
            e.begline = i + 1;
            e.lastline = i;
            state = inecp;
        }
    }
    closeat(n - 1);
}

std::vector<std::string> TBasisSourceGamess::GetECPStrings(int atomtype) const {
    if (!HasEcp(atomtype)) return {NoneEcpString(atomtype)};
    const TBasisEcpText& e = FAtoms[static_cast<size_t>(atomtype)].ecptext;
    std::vector<std::string> res{" " + e.HeadLine};
    std::vector<std::string> part = LinesOf(ftext, e.begline, e.lastline);
    res.insert(res.end(), part.begin(), part.end());
    return res;
}

std::string TBasisSourceGamess::GetECPBriefLine(int atomtype) const {
    if (!HasEcp(atomtype)) return NoneEcpString(atomtype);
    const TBasisEcpText& e = FAtoms[static_cast<size_t>(atomtype)].ecptext;
    return " " + e.HeadLine.substr(0, static_cast<size_t>(std::max(e.brieflen, 0)));
}

// ---- Gaussian form

TBasisSourceGauss::TBasisSourceGauss(std::string name, std::vector<std::string> text)
    : TBasisSource(std::move(name), std::move(text)) {
    AnalyzeText();
}

void TBasisSourceGauss::AnalyzeText() {
    FSignificantReadError = false;
    const int n = static_cast<int>(ftext.size());
    // The ECP section starts at the element line before the first "-ecp" head.
    int ecpstart = n + 1;
    for (int i = 0; i < n; ++i) {
        const std::string low = LowerText(ftext[static_cast<size_t>(i)]);
        if ((low.size() >= 5 && low.compare(1, 4, "-ecp") == 0) || (low.size() >= 6 && low.compare(2, 4, "-ecp") == 0)) {
            ecpstart = i - 1;
            break;
        }
    }
    enum { searching, infuncs, inecp, awaitinghead, skipping } state = searching;
    int cur = 0, elementline = 0;
    const auto closeat = [&](int at) {
        if (state == infuncs) {
            auto& strips = FAtoms[static_cast<size_t>(cur)].funcstext.ustrips;
            strips.back().last = WalkBackOverBlanks(ftext, at, strips.back().beg);
            if (strips.back().last < strips.back().beg) strips.pop_back();
        } else if (state == inecp) {
            TBasisEcpText& e = FAtoms[static_cast<size_t>(cur)].ecptext;
            e.lastline = WalkBackOverBlanks(ftext, at, e.begline);
        }
        state = searching;
    };
    for (int i = 0; i < n; ++i) {
        const std::string& line = ftext[static_cast<size_t>(i)];
        if (BasisLineSkipped(line)) continue;
        const std::string first = FirstString(std::string_view(line));
        if (!first.empty() && first[0] == '*') {
            if (state == skipping) state = searching;
            continue;
        }
        if (state == skipping) continue;
        if (state == infuncs && !StringIsGaussFuncLine(line)) closeat(i - 1);
        if (state == inecp && !StringIsGaussECPLine(line, i > 0 ? ftext[static_cast<size_t>(i - 1)] : std::string()))
            closeat(i - 1);
        if (state == infuncs || state == inecp) continue;
        if (state == awaitinghead) {
            int at = 0, brief = 0;
            if (!StringIsEcpHead(line, true, at, brief)) continue;
            if (at == -2) break;
            if (at <= 0 || at >= kBasisElementsCount) continue;
            cur = at;
            TBasisEcpText& e = FAtoms[static_cast<size_t>(at)].ecptext;
            e.hasecp = true;
            e.HeadBeg = elementline;
            e.brieflen = brief;
            e.begline = i + 1;
            e.lastline = std::min(i + 1, n - 1);
            state = inecp;
            ++i; // the potential's title line is taken untested
            continue;
        }
        const int at = SafeGetAtomCharge(first);
        if (at == -1) continue;
        if (at == -2) {
            state = skipping;
            continue;
        }
        if (at < 0 || at >= kBasisElementsCount) continue;
        if (LastString(std::string_view(line)) != "0") FSignificantReadError = true;
        if (i >= ecpstart) {
            elementline = i;
            state = awaitinghead;
        } else {
            cur = at;
            FAtoms[static_cast<size_t>(at)].funcstext.ustrips.push_back({i + 1, i});
            if (FAtoms[static_cast<size_t>(at)].funcstext.ustrips.size() == 1)
                FAtoms[static_cast<size_t>(at)].funcstext.HeadLine = line;
            state = infuncs;
        }
    }
    if (state == awaitinghead || state == skipping) state = searching;
    closeat(n - 1);
}

std::vector<std::string> TBasisSourceGauss::GetECPStrings(int atomtype) const {
    if (!HasEcp(atomtype)) return {NoneEcpString(atomtype)};
    const TBasisEcpText& e = FAtoms[static_cast<size_t>(atomtype)].ecptext;
    return LinesOf(ftext, e.begline, e.lastline);
}

std::vector<std::string> TBasisSourceGauss::GetECPBriefLines(int atomtype) const {
    if (!HasEcp(atomtype)) return {};
    const TBasisEcpText& e = FAtoms[static_cast<size_t>(atomtype)].ecptext;
    return LinesOf(ftext, e.HeadBeg + 1, e.begline - 1);
}

// ---- TBasisSourceList

TBasisSource* TBasisSourceList::Get(TBasisesType kind, int num) const {
    if (num < 0 || num >= Count(kind)) return nullptr;
    if (kind == btGamess) return FGamessBasises[static_cast<size_t>(num)].get();
    return FGaussBasises[static_cast<size_t>(num)].get();
}

void TBasisSourceList::Load() {
    const std::filesystem::path p = qv::Paths::FindDataFile(kBasisLibraryFileName);
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) {
        Clear();
        FLoadMessage.clear();
        return;
    }
    LoadFromFile(p.string());
}

void TBasisSourceList::LoadFromFile(const std::string& path) {
    TEAnsiStringList l;
    try {
        l.LoadFromFile(path);
    } catch (const EQuorvantaError& e) {
        Clear();
        FLoadMessage = e.what();
        return;
    }
    LoadFromLines(l.GetStringList());
}

void TBasisSourceList::LoadFromLines(const std::vector<std::string>& lines) {
    Clear();
    FLoadMessage.clear();
    size_t i = 0;
    const auto broken = [this](const std::string& why) {
        FLoadMessage = "The basis-set library is damaged (" + why + "); the sets before that point were read.";
    };
    const auto readcount = [&](int& count) {
        if (i >= lines.size()) return false;
        if (!TryStrToInt(CuttenString(lines[i]), count) || count < 0) return false;
        ++i;
        return true;
    };
    for (TBasisesType kind : {btGamess, btGauss}) {
        int count = 0;
        if (i >= lines.size()) return; // an empty file is an empty library
        if (!readcount(count)) return broken("line " + std::to_string(i + 1) + " is not a count");
        for (int k = 0; k < count; ++k) {
            if (i >= lines.size()) return broken("it ends early");
            const std::string name = lines[i++];
            if (kind == btGauss && CuttenString(name).empty()) return;
            int n = 0;
            if (!readcount(n)) return broken("line " + std::to_string(i + 1) + " is not a count");
            if (lines.size() - i < static_cast<size_t>(n)) return broken("it ends early");
            std::vector<std::string> text(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                          lines.begin() + static_cast<std::ptrdiff_t>(i + static_cast<size_t>(n)));
            i += static_cast<size_t>(n);
            AddBasis(kind, name, text);
        }
    }
}

std::vector<std::string> TBasisSourceList::GetFileLines() const {
    std::vector<std::string> res;
    for (TBasisesType kind : {btGamess, btGauss}) {
        res.push_back(std::to_string(Count(kind)));
        for (int k = 0; k < Count(kind); ++k) {
            const TBasisSource* b = Get(kind, k);
            res.push_back(b->FName);
            res.push_back(std::to_string(b->ftext.size()));
            res.insert(res.end(), b->ftext.begin(), b->ftext.end());
        }
    }
    return res;
}

void TBasisSourceList::Save() const { SaveToFile(qv::Paths::UserFile(kBasisLibraryFileName).string()); }

void TBasisSourceList::SaveToFile(const std::string& path) const { SafeSaveLines(path, GetFileLines()); }

void TBasisSourceList::AddGamessBasis(const std::string& name, const std::vector<std::string>& lines) {
    FGamessBasises.push_back(std::make_unique<TBasisSourceGamess>(name, lines));
}

void TBasisSourceList::AddGaussBasis(const std::string& name, const std::vector<std::string>& lines) {
    FGaussBasises.push_back(std::make_unique<TBasisSourceGauss>(name, lines));
}

void TBasisSourceList::AddBasis(TBasisesType kind, const std::string& name, const std::vector<std::string>& lines) {
    if (kind == btGamess)
        AddGamessBasis(name, lines);
    else
        AddGaussBasis(name, lines);
}

void TBasisSourceList::DeleteGamessBasis(int num) {
    if (num >= 0 && num < FGamessBasisesCount()) FGamessBasises.erase(FGamessBasises.begin() + num);
}

void TBasisSourceList::DeleteGaussBasis(int num) {
    if (num >= 0 && num < FGaussBasisesCount()) FGaussBasises.erase(FGaussBasises.begin() + num);
}

void TBasisSourceList::DeleteBasis(TBasisesType kind, int num) {
    if (kind == btGamess)
        DeleteGamessBasis(num);
    else
        DeleteGaussBasis(num);
}

void TBasisSourceList::SwapBasises(TBasisesType kind, int num) {
    if (num < 0 || num + 1 >= Count(kind)) return;
    if (kind == btGamess)
        std::swap(FGamessBasises[static_cast<size_t>(num)], FGamessBasises[static_cast<size_t>(num + 1)]);
    else
        std::swap(FGaussBasises[static_cast<size_t>(num)], FGaussBasises[static_cast<size_t>(num + 1)]);
}

void TBasisSourceList::Clear() {
    FGamessBasises.clear();
    FGaussBasises.clear();
}

void TBasisSourceList::SortBasises() {
    std::stable_sort(FGamessBasises.begin(), FGamessBasises.end(),
                     [](const auto& a, const auto& b) { return a->FName < b->FName; });
}
