// The checks of a KCED listing: formula, term types, atom types, multiplicities, distances,
// coinciding terms, term values, amplitude groups and alphas, reported in the analysis log.
#include "results/kced_analyser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"

namespace kced {

// Items joined by sep while the text is shorter than 250 characters; reached
// tells whether the text got that long.
std::string LimitedList(const std::vector<std::string>& items, const std::string& sep, bool& reached) {
    std::string s;
    for (const std::string& it : items) {
        if (s.size() >= 250) break;
        if (!s.empty()) s += sep;
        s += it;
    }
    reached = s.size() >= 250;
    return s;
}

// The text with its first letter in lower case (Latin or Cyrillic, UTF-8).
std::string LowerFirst(std::string s) {
    if (s.empty()) return s;
    auto c0 = static_cast<unsigned char>(s[0]);
    if (c0 < 0x80) {
        s[0] = LowerAsciiChar(s[0]);
    } else if (s.size() > 1 && c0 == 0xD0) {
        auto c1 = static_cast<unsigned char>(s[1]);
        if (c1 >= 0x90 && c1 <= 0x9F) {
            s[1] = static_cast<char>(c1 + 0x20);
        } else if (c1 >= 0xA0 && c1 <= 0xAF) {
            s[0] = static_cast<char>(0xD1);
            s[1] = static_cast<char>(c1 - 0x20);
        } else if (c1 == 0x81) {
            s[0] = static_cast<char>(0xD1);
            s[1] = static_cast<char>(0x91);
        }
    }
    return s;
}

std::string Num(int n) { return std::to_string(n); }

} // namespace kced

void TKCEDAnalizer::Remark(const std::string& text) { FAnalizeLog.push_back("Замечание: " + kced::LowerFirst(text)); }

void TKCEDAnalizer::Error(const std::string& text) {
    FAnalizeLog.push_back(text);
    FErrors.push_back(text);
}

// The element of a term type's first (which 0) or second formula entry; -1 when the entry is missing.
int TKCEDAnalizer::TypeElement(int type, int which) const {
    if (type < 0 || type >= FTermTypesCount || FBruttos.empty()) return -1;
    const TKCEDTermType& t = FTermTypes[static_cast<size_t>(type)];
    const int n = which == 0 ? t.num1 : t.num2;
    if (n < 0 || n >= FBruttos[0].Count) return -1;
    return FBruttos[0].Atoms[static_cast<size_t>(n)].Atom;
}

void TKCEDAnalizer::Analize() {
    using kced::Num;
    FAnalizeLog.clear();
    FErrors.clear();
    if (FParamsCount == 0) {
        FAnalizeLog.emplace_back();
    } else {
        const TKCEDParameters& a = FParams[0];
        std::string s = "Координаты атомов взяты из секции \"INITIAL PARAMETERS\" (строки " +
                        Num(a.CoordsSourceBeg + 1) + "-" + Num(a.CoordsSourceLast + 1) + ")";
        if (FParamsCount > 1)
            s += " и \"FINAL PARAMETERS\" (строки " + Num(FParams[1].CoordsSourceBeg + 1) + "-" +
                 Num(FParams[1].CoordsSourceLast + 1) + ")";
        FAnalizeLog.push_back(s);
    }
    CheckFormula();
    if (FParamsCount == 0) return;
    CheckTerms();
    AnalyzeAtomTypes();
    CheckMultiplicities();
    CheckDistances();
    CheckCoincidingTerms();
    CheckTermValues();
    CheckAmplitudeGroups();
    CheckAlphas();
}

void TKCEDAnalizer::CheckFormula() {
    FMultyBruttos = false;
    if (FBruttos.empty()) return;
    const TBrutto& b = FBruttos[0];
    std::map<int, int> entries;
    for (const TBruttoItem& it : b.Atoms)
        if (++entries[it.Atom] > 1) FMultyBruttos = true;
    if (FMultyBruttos) return;
    TGEDTermsInfo info;
    info.SetBrutto(b);
    for (const TGEDTermType& t : info.FTerms) {
        bool found = false;
        for (int k = 0; k < FTermTypesCount && !found; ++k) {
            const int e1 = TypeElement(k, 0), e2 = TypeElement(k, 1);
            found = (e1 == t.At1 && e2 == t.At2) || (e1 == t.At2 && e2 == t.At1);
        }
        if (!found)
            Remark("Судя по брутто-формуле, в молекуле должен присутствовать терм " + t.Name +
                   ", который не представлен в списке G-функций.");
    }
}

void TKCEDAnalizer::CheckTerms() {
    using kced::Num;
    FAnalizeLog.emplace_back("Проверка термов...");
    const TKCEDParameters& latest = FParams[FMaxParams];
    const int n = FCoordsCount;
    for (TKCEDTermType& tt : FTermTypes) tt.IsInCoords = false;
    FTerms.assign(static_cast<size_t>(FTermsCount), TKCEDTerm{});
    for (int k = 0; k < FTermsCount; ++k) {
        const TKCEDParamTerm& src = latest.Terms[static_cast<size_t>(k)];
        TKCEDTerm& t = FTerms[static_cast<size_t>(k)];
        t.Name = src.Name;
        t.IAtom = src.IAtom;
        t.JAtom = src.JAtom;
        t.Mult = src.Mult;
        for (int s = 0; s < FParamsCount; ++s) t.IsReal = t.IsReal || FParams[s].Terms[static_cast<size_t>(k)].IsReal;
        t.TermTypeNum = GetTermTypeNum(t.Name);
        if (t.IsReal && t.TermTypeNum < 0) {
            Error("Для терма " + Num(k + 1) + " не определены G-функции. Проверьте название терма");
            t.IsReal = false;
        }
        const int i = t.IAtom, j = t.JAtom;
        if (i < -1 || i >= n || j < -1 || j >= n || (i == j && i > 0)) Error("Проверьте I, J терма " + Num(k + 1));
        t.IsInCoords = i >= 0 && i < n && j >= 0 && j < n;
        if (t.IsInCoords && t.TermTypeNum >= 0) FTermTypes[static_cast<size_t>(t.TermTypeNum)].IsInCoords = true;
        t.HasDistance = t.IsReal && t.IsInCoords;
    }
    TKCEDParameters& lat = FParams[FMaxParams];
    for (int k = 0; k < FTermsCount; ++k) {
        const TKCEDTerm& t = FTerms[static_cast<size_t>(k)];
        if (!t.HasDistance) continue;
        lat.Terms[static_cast<size_t>(k)].RSqr =
            CoordsDist2(lat.Coords[static_cast<size_t>(t.IAtom)], lat.Coords[static_cast<size_t>(t.JAtom)]);
    }
}

void TKCEDAnalizer::AnalyzeAtomTypes() {
    using kced::Num;
    FAnalizeLog.emplace_back("Анализ типов атомов...");
    struct TState {
        int st = 0, e1 = 0, e2 = 0;
        bool operator!=(const TState& o) const { return st != o.st || e1 != o.e1 || e2 != o.e2; }
    };
    const int n = FCoordsCount;
    std::vector<TState> a(static_cast<size_t>(n));
    auto canbe = [](const TState& s, int e) {
        return s.st == 0 || s.st == 3 || (s.st == 1 && (e == s.e1 || e == s.e2)) || (s.st == 2 && e == s.e1);
    };
    auto tell = [](TState& s, int e1, int e2) {
        switch (s.st) {
        case 0:
            s = e1 == e2 ? TState{2, e1, 0} : TState{1, e1, e2};
            break;
        case 1:
            if (e1 == e2) {
                s = (e1 == s.e1 || e1 == s.e2) ? TState{2, e1, 0} : TState{3, 0, 0};
            } else {
                const bool has1 = e1 == s.e1 || e1 == s.e2, has2 = e2 == s.e1 || e2 == s.e2;
                if (!has1 && !has2)
                    s = TState{3, 0, 0};
                else if (has1 != has2)
                    s = TState{2, has1 ? e1 : e2, 0};
            }
            break;
        case 2:
            if (!(e1 == e2 ? s.e1 == e1 : (s.e1 == e1 || s.e1 == e2))) s = TState{3, 0, 0};
            break;
        default:
            break;
        }
    };
    bool changed = true;
    while (changed) {
        changed = false;
        for (const TKCEDTerm& t : FTerms) {
            if (!t.HasDistance) continue;
            const int e1 = TypeElement(t.TermTypeNum, 0), e2 = TypeElement(t.TermTypeNum, 1);
            if (e1 < 0 || e2 < 0) continue;
            TState& x = a[static_cast<size_t>(t.IAtom)];
            TState& y = a[static_cast<size_t>(t.JAtom)];
            const TState ox = x, oy = y;
            if ((!canbe(x, e1) && !canbe(y, e1)) || (!canbe(x, e2) && !canbe(y, e2))) {
                x = TState{3, 0, 0};
                y = TState{3, 0, 0};
            }
            tell(x, e1, e2);
            tell(y, e1, e2);
            if (e1 != e2) {
                if (x.st == 2 && y.st == 1) y = TState{2, x.e1 == e1 ? e2 : e1, 0};
                else if (y.st == 2 && x.st == 1) x = TState{2, y.e1 == e1 ? e2 : e1, 0};
            }
            if (x != ox || y != oy) changed = true;
        }
    }
    auto typeelems = [this](int type) { return std::make_pair(TypeElement(type, 0), TypeElement(type, 1)); };
    for (int i = 0; i < n; ++i) {
        if (a[static_cast<size_t>(i)].st == 2) FAtomTypes[static_cast<size_t>(i)] = a[static_cast<size_t>(i)].e1;
        if (a[static_cast<size_t>(i)].st != 3) continue;
        std::vector<int> involved;
        for (int k = 0; k < FTermsCount; ++k) {
            const TKCEDTerm& t = FTerms[static_cast<size_t>(k)];
            if (t.HasDistance && (t.IAtom == i || t.JAtom == i)) involved.push_back(k);
        }
        int c1 = -1, c2 = -1;
        for (size_t p = 0; p < involved.size(); ++p)
            for (size_t q = p + 1; q < involved.size(); ++q) {
                const auto [a1, a2] = typeelems(FTerms[static_cast<size_t>(involved[p])].TermTypeNum);
                const auto [b1, b2] = typeelems(FTerms[static_cast<size_t>(involved[q])].TermTypeNum);
                if (a1 != b1 && a1 != b2 && a2 != b1 && a2 != b2) {
                    c1 = involved[p];
                    c2 = involved[q];
                    break;
                }
            }
        std::string desc;
        if (c1 >= 0) {
            desc = Num(c1 + 1) + " и " + Num(c2 + 1);
        } else {
            std::vector<std::string> nums;
            for (int k : involved) nums.push_back(Num(k + 1));
            bool reached = false;
            desc = kced::LimitedList(nums, ", ", reached);
            desc += reached ? " и др." : ".";
        }
        Error("Противоречие в типе атома " + Num(i + 1) + ". Проверьте I, J в термах " + desc);
    }
}

void TKCEDAnalizer::CheckMultiplicities() {
    using kced::Num;
    FAnalizeLog.emplace_back("Проверка кратностей термов...");
    if (FBruttos.empty()) return;
    const TBrutto& b = FBruttos[0];
    for (int ty = 0; ty < FTermTypesCount; ++ty) {
        TKCEDTermType& tt = FTermTypes[static_cast<size_t>(ty)];
        if (tt.num1 < 0 || tt.num1 >= b.Count || tt.num2 < 0 || tt.num2 >= b.Count) continue;
        const TBruttoItem& x = b.Atoms[static_cast<size_t>(tt.num1)];
        const TBruttoItem& y = b.Atoms[static_cast<size_t>(tt.num2)];
        const long long expected =
            x.Atom == y.Atom ? static_cast<long long>(x.Count) * (x.Count - 1) / 2 : static_cast<long long>(x.Count) * y.Count;
        tt.AllCount = static_cast<int>(expected);
        long long sum = 0;
        for (const TKCEDTerm& t : FTerms)
            if (t.IsReal && t.TermTypeNum == ty) sum += t.Mult;
        if (sum == expected) continue;
        const std::string text = "Сумма термов " + tt.Name + " в таблице параметров составляет " + std::to_string(sum) +
                                 ", в то время как по брутто-формуле должна быть равна " + std::to_string(expected) +
                                 "." +
                                 (sum > expected ? " Проверьте кратности термов." :
                                                   " Проверьте, все ли термы включены в таблицу.");
        if (x.Atom > 1 && y.Atom > 1)
            Error(text);
        else
            Remark(text);
    }
}

void TKCEDAnalizer::CheckDistances() {
    using kced::Num;
    FAnalizeLog.emplace_back("Проверка межядерных расстояний...");
    const TKCEDParameters& lat = FParams[FMaxParams];
    const int n = FCoordsCount;
    std::map<std::pair<int, int>, int> pairtype;
    for (int ty = 0; ty < FTermTypesCount; ++ty) {
        if (!FTermTypes[static_cast<size_t>(ty)].IsInCoords) continue;
        const int e1 = TypeElement(ty, 0), e2 = TypeElement(ty, 1);
        if (e1 < 0 || e2 < 0) continue;
        pairtype.emplace(std::make_pair(std::min(e1, e2), std::max(e1, e2)), ty);
    }
    const auto nt = static_cast<size_t>(FTermsCount);
    std::vector<int> remaining(nt);
    std::vector<bool> flag(nt, false), undetermined(nt, false);
    for (size_t k = 0; k < nt; ++k) remaining[k] = FTerms[k].Mult;
    std::vector<std::vector<std::pair<std::string, bool>>> missing(static_cast<size_t>(FTermTypesCount));
    auto typeof = [&](int i, int j) {
        const int zi = FAtomTypes[static_cast<size_t>(i)], zj = FAtomTypes[static_cast<size_t>(j)];
        const auto it = pairtype.find(std::make_pair(std::min(zi, zj), std::max(zi, zj)));
        return it == pairtype.end() ? -1 : it->second;
    };
    // The terms of a type whose squared distance matches r2; flags are renewed for those compared.
    auto match = [&](int ty, double r2, int& matched) {
        int count = 0;
        for (size_t k = 0; k < nt; ++k) {
            if (!FTerms[k].HasDistance || FTerms[k].TermTypeNum != ty) continue;
            const double rs = lat.Terms[k].RSqr;
            flag[k] = std::fabs(r2 - rs) < 2.2e-4 * (r2 + rs);
            if (flag[k]) {
                ++count;
                matched = static_cast<int>(k);
            }
        }
        return count;
    };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const int zi = FAtomTypes[static_cast<size_t>(i)], zj = FAtomTypes[static_cast<size_t>(j)];
            if (zi <= 0 || zj <= 0) continue;
            const int ty = typeof(i, j);
            if (ty < 0) continue;
            const double r2 = CoordsDist2(lat.Coords[static_cast<size_t>(i)], lat.Coords[static_cast<size_t>(j)]);
            const bool significant = 0.8 * zi * zj > r2 || (zi > 1 && zj > 1);
            int matched = -1;
            const int count = match(ty, r2, matched);
            if (count == 0)
                missing[static_cast<size_t>(ty)].emplace_back(Num(i + 1) + "-" + Num(j + 1), significant);
            else if (count == 1)
                --remaining[static_cast<size_t>(matched)];
            else
                for (size_t k = 0; k < nt; ++k)
                    if (flag[k]) undetermined[k] = true;
        }
    for (int ty = 0; ty < FTermTypesCount; ++ty) {
        auto& m = missing[static_cast<size_t>(ty)];
        if (m.empty()) continue;
        std::stable_sort(m.begin(), m.end(), [](const auto& x, const auto& y) { return x.second && !y.second; });
        std::vector<std::string> items;
        bool anysignificant = false;
        for (const auto& [text, sig] : m) {
            items.push_back(text);
            anysignificant = anysignificant || sig;
        }
        bool reached = false;
        const std::string list = kced::LimitedList(items, ", ", reached);
        const std::string text = "Некоторые межьядерные расстояния " + FTermTypes[static_cast<size_t>(ty)].Name +
                                 " отсутствуют в списке термов: " + list + (reached ? " и др." : ".") +
                                 " Проверьте, включены ли эти термы в таблицу.";
        if (anysignificant)
            Error(text);
        else
            Remark(text);
    }
    for (size_t k = 0; k < nt; ++k)
        if (FTerms[k].HasDistance && remaining[k] < 0)
            Error("В списке параметров, вероятно, занижена кратность терма " + Num(static_cast<int>(k) + 1) + " (" +
                  FTerms[k].Name + "). Проверьте этот терм (рекомендуемая кратность " +
                  Num(FTerms[k].Mult - remaining[k]) + ").");
    std::vector<bool> complete(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            if (complete[static_cast<size_t>(i)] && complete[static_cast<size_t>(j)]) continue;
            const int zi = FAtomTypes[static_cast<size_t>(i)], zj = FAtomTypes[static_cast<size_t>(j)];
            if (zi <= 0 || zj <= 0) continue;
            const int ty = typeof(i, j);
            if (ty < 0) continue;
            const double r2 = CoordsDist2(lat.Coords[static_cast<size_t>(i)], lat.Coords[static_cast<size_t>(j)]);
            int matched = -1;
            if (match(ty, r2, matched) == 1 && !undetermined[static_cast<size_t>(matched)] &&
                remaining[static_cast<size_t>(matched)] == 0) {
                complete[static_cast<size_t>(i)] = true;
                complete[static_cast<size_t>(j)] = true;
            }
        }
    for (size_t k = 0; k < nt; ++k) {
        const TKCEDTerm& t = FTerms[k];
        if (!t.HasDistance || undetermined[k] || remaining[k] < 1) continue;
        if (!complete[static_cast<size_t>(t.IAtom)] || !complete[static_cast<size_t>(t.JAtom)]) continue;
        Error("В списке параметров, вероятно, завышена кратность терма " + Num(static_cast<int>(k) + 1) + " (" + t.Name +
              "). Проверьте этот терм (рекомендуемая кратность " + Num(t.Mult - remaining[k]) + ").");
    }
}

void TKCEDAnalizer::CheckCoincidingTerms() {
    using kced::Num;
    const TKCEDParameters& lat = FParams[FMaxParams];
    std::vector<std::vector<std::string>> pairs(static_cast<size_t>(FTermTypesCount));
    for (int j = 0; j < FTermsCount; ++j)
        for (int k = j + 1; k < FTermsCount; ++k) {
            const TKCEDTerm& a = FTerms[static_cast<size_t>(j)];
            const TKCEDTerm& b = FTerms[static_cast<size_t>(k)];
            if (!a.IsReal || !b.IsReal || a.TermTypeNum < 0 || a.TermTypeNum != b.TermTypeNum) continue;
            const double ra = lat.Terms[static_cast<size_t>(j)].RSqr, rb = lat.Terms[static_cast<size_t>(k)].RSqr;
            if (std::fabs(ra - rb) < 2.2e-4 * (ra + rb))
                pairs[static_cast<size_t>(a.TermTypeNum)].push_back(Num(j + 1) + " и " + Num(k + 1));
        }
    for (int ty = 0; ty < FTermTypesCount; ++ty) {
        const auto& p = pairs[static_cast<size_t>(ty)];
        if (p.empty()) continue;
        bool reached = false;
        const std::string list = kced::LimitedList(p, ", ", reached);
        Remark("Некоторые пары термов " + FTermTypes[static_cast<size_t>(ty)].Name + " совпадают: " + list +
               (reached ? " и др." : "."));
    }
}

void TKCEDAnalizer::CheckTermValues() {
    using kced::Num;
    std::vector<int> odd;
    const TKCEDParameters& init = FParams[0];
    for (int k = 0; k < FTermsCount; ++k) {
        const TKCEDTerm& t = FTerms[static_cast<size_t>(k)];
        if (!t.IsReal) continue;
        const int e1 = TypeElement(t.TermTypeNum, 0), e2 = TypeElement(t.TermTypeNum, 1);
        if (e1 < 0 || e2 < 0) continue;
        if (init.Terms[static_cast<size_t>(k)].RValue < 0.4 * (VanRadii[static_cast<size_t>(e1)] + VanRadii[static_cast<size_t>(e2)]))
            odd.push_back(k);
    }
    auto joined = [](const std::vector<int>& v) {
        std::string s;
        for (int k : v) s += (s.empty() ? "" : ", ") + Num(k + 1);
        return s;
    };
    if (odd.size() == 1)
        Error("Очень странное значение терма " + Num(odd[0] + 1) + " (" + FTerms[static_cast<size_t>(odd[0])].Name +
              "). Проверьте подпрограмму геометрии.");
    else if (odd.size() > 1)
        Error("Очень странное значение термов " + joined(odd) + ". Проверьте подпрограмму геометрии.");
    if (FParamsCount < 2) return;
    const TKCEDParameters& fin = FParams[1];
    std::vector<int> amps;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < FTermsCount; ++k) {
            if (!FTerms[static_cast<size_t>(k)].IsReal) continue;
            const double r = fin.Terms[static_cast<size_t>(k)].RValue, u = fin.Terms[static_cast<size_t>(k)].UValue;
            if (pass == 0 ? u > 0.05 * r + 0.25 : u < 0.00556 * r + 0.024 + 0.0005 * r * r) amps.push_back(k);
        }
    if (amps.size() == 1)
        Remark("Очень странное значение амплитуды терма " + Num(amps[0] + 1) +
               " (в FINAL PARAMETERS). Попробуйте иначе провести оптимизацию.");
    else if (amps.size() > 1)
        Remark("Очень странное значение амплитуд термов " + joined(amps) +
               " (в FINAL PARAMETERS). Попробуйте иначе провести оптимизацию.");
}

void TKCEDAnalizer::CheckAmplitudeGroups() {
    using kced::Num;
    if (FParamsCount < 2) return;
    const TKCEDParameters& p0 = FParams[0];
    const TKCEDParameters& p1 = FParams[1];
    std::vector<std::string> pairs;
    for (int i = 0; i < FTermsCount; ++i)
        for (int j = i + 1; j < FTermsCount; ++j) {
            const TKCEDTerm& a = FTerms[static_cast<size_t>(i)];
            const TKCEDTerm& b = FTerms[static_cast<size_t>(j)];
            if (!a.IsReal || !b.IsReal || a.TermTypeNum != b.TermTypeNum) continue;
            const auto& a0 = p0.Terms[static_cast<size_t>(i)];
            const auto& b0 = p0.Terms[static_cast<size_t>(j)];
            const auto& a1 = p1.Terms[static_cast<size_t>(i)];
            const auto& b1 = p1.Terms[static_cast<size_t>(j)];
            if (!(std::fabs(a0.RValue - b0.RValue) < 0.1 && std::fabs(a1.RValue - b1.RValue) < 0.1 &&
                  std::fabs(a0.UValue - b0.UValue) < 0.02))
                continue;
            const double ua = std::fabs(a1.UValue), ub = std::fabs(b1.UValue);
            if (!(ua < 0.5 * ub || ub < 0.5 * ua)) continue;
            if ((a0.PPVValue <= 0) != (b0.PPVValue <= 0)) continue;
            pairs.push_back(Num(i + 1) + " и " + Num(j + 1));
        }
    if (pairs.empty()) return;
    bool reached = false;
    const std::string list = kced::LimitedList(pairs, ", ", reached);
    Remark("У некоторых термов в ходе оптимизации сильно расходятся амплитуды, хотя они должны варьироваться в "
           "одной групе: " +
           list + (reached ? " и др." : "") + ". Проверьте группировку амплитуд.");
}

void TKCEDAnalizer::CheckAlphas() {
    using kced::Num;
    if (!FMultyBruttos) {
        const TKCEDParameters& lat = FParams[FMaxParams];
        std::vector<std::string> nums;
        for (int k = 0; k < FTermsCount; ++k) {
            const double al = lat.Terms[static_cast<size_t>(k)].Alpha;
            const TKCEDTerm& t = FTerms[static_cast<size_t>(k)];
            if ((al > 1e-7 && al < 0.9999999) || (!t.IsReal && t.TermTypeNum >= 0)) nums.push_back(Num(k + 1));
        }
        if (!nums.empty()) {
            bool reached = false;
            const std::string list = kced::LimitedList(nums, ", ", reached);
            Remark("Проверьте ALPHA у термов: " + list + (reached ? "и др." : ""));
        }
    }
    for (int k = 0; k < std::min(FIndParamsCount, FTermsCount); ++k) {
        const TKCEDTerm& t = FTerms[static_cast<size_t>(k)];
        if (t.IsReal && !t.IsInCoords) {
            Remark("Некоторые термы в списке независимых параметров имеют I,J равными 0. Если эти термы входят в "
                   "атомы z-матрицы, лучше присвоить им I,J как для зависимых расстояний, чтобы программа могла "
                   "более корректно проверять все термы.");
            break;
        }
    }
}
