// Other Gaussian files: formatted checkpoints, frequency-check texts and
// input files; and the ONIOM layers of an output job.
#include <filesystem>
#include <vector>

#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "results/fchk_sections.h"
#include "readers/gaussian_reader.h"
#include "results/hessian.h"
#include "results/load_messages.h"
#include "results/gaussian_columns.h"

namespace gausschk {

using gausstext::At;
using gausstext::Ch;

constexpr double BohrAngs = 0.529177249;

struct tbonddata {
    int atom1 = 0;
    int atom2 = 0;
    double bondorder = 0;
};

std::string ExtractAtomStrFromString(std::string_view str) {
    size_t b = 0;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    while (b < str.size() && !letter(str[b])) ++b;
    size_t e = b;
    while (e < str.size() && letter(str[e])) ++e;
    return std::string(str.substr(b, e - b));
}

bool HasPointOrComma(std::string_view s) { return s.find('.') != std::string_view::npos || s.find(',') != std::string_view::npos; }

bool StringIsCoordLine(std::string_view str, bool& oniom) {
    oniom = false;
    const std::vector<std::string> w = SeekStrings(gausstext::Lower(str));
    if (w.size() <= 3) return false;
    const size_t n = w.size();
    bool res = false;
    bool lastnums = true;
    for (size_t k = n - 3; k < n; ++k)
        if (!StringCanBeDigitWithAnySeparator(w[k]) || !HasPointOrComma(w[k])) lastnums = false;
    if (lastnums && (StringIsAtom(w[0]) || w[0] == "tv")) res = true;
    if (n >= 6) {
        bool ok = true;
        for (size_t k = 1; k <= 4; ++k)
            if (!StringCanBeDigitWithAnySeparator(w[k])) ok = false;
        for (size_t k = 2; k <= 4; ++k)
            if (!HasPointOrComma(w[k])) ok = false;
        if (ok && (w[5] == "l" || w[5] == "m" || w[5] == "h")) {
            const std::string a = ExtractAtomStrFromString(w[0]);
            if ((!a.empty() && StringIsAtom(a)) || w[0] == "tv") {
                res = true;
                oniom = true;
            }
        }
    }
    return res;
}

bool StringIsConnectLine(std::string_view str) {
    const std::vector<std::string_view> w = SeekStringViews(str);
    if (w.empty() || w.size() % 2 == 0) return false;
    if (!StringIsSimpleIntDigit(w[0])) return false;
    for (size_t k = 1; k + 1 < w.size(); k += 2)
        if (!StringIsSimpleIntDigit(w[k]) || !StringCanBeDigitWithAnySeparator(w[k + 1])) return false;
    return true;
}

} // namespace gausschk

void ReadGaussFCH(TJobData& job, const TParserList& list) {
    TFCHReader r(list);
    job.Clear();
    TMainGeometry& mg = *job.fMainGeometry;
    // Type and description.
    if (r.FRoute.empty()) {
        job.ftype = jtsingle;
        job.fMethodString.clear();
        job.fRouteSection.reset();
    } else {
        const std::string w1 = r.FRoute.size() > 0 ? r.FRoute[0] : "";
        const std::string w2 = r.FRoute.size() > 1 ? r.FRoute[1] : "";
        const std::string w3 = r.FRoute.size() > 2 ? r.FRoute[2] : "";
        job.ftype = w1 == "SP" ? jtsingle : jtfreq;
        job.fMethodString = w2 + "/" + w3;
        job.fRouteSection = w1 + "      " + w2 + "      " + w3;
    }
    for (const auto& d : r.FDescription) job.fdescription.Add(d);
    job.fdescription.Add(job.RouteText());
    // Atoms and coordinates.
    const int na = r.FindSection("Number of atoms");
    if (na < 0 || r.FSections[static_cast<size_t>(na)].IValues.empty())
        job.FNothingReadReason = "The formatted checkpoint file has no \"Number of atoms\" section, so no structure "
                                 "can be read from it.";
    if (na >= 0 && !r.FSections[static_cast<size_t>(na)].IValues.empty()) {
        const int n = r.FSections[static_cast<size_t>(na)].IValues[0];
        const int an = r.FindSection("Atomic numbers");
        if (an < 0)
            job.FNothingReadReason = "The formatted checkpoint file has no \"Atomic numbers\" section, so no "
                                     "structure can be read from it.";
        if (an >= 0) {
            const auto& iv = r.FSections[static_cast<size_t>(an)].IValues;
            for (int i = 0; i < n && i < static_cast<int>(iv.size()); ++i)
                job.fatoms.Add(job.ElementOrDummy(iv[static_cast<size_t>(i)]));
            const int cc = r.FindSection("Current cartesian coordinates");
            if (cc < 0)
                job.FNothingReadReason = "The formatted checkpoint file has no \"Current cartesian coordinates\" "
                                         "section, so no structure can be read from it.";
            if (cc >= 0) {
                const auto& rv = r.FSections[static_cast<size_t>(cc)].RValues;
                for (int i = 0; i < n && 3 * i + 2 < static_cast<int>(rv.size()); ++i)
                    mg.Add({rv[static_cast<size_t>(3 * i)] * gausschk::BohrAngs, rv[static_cast<size_t>(3 * i + 1)] * gausschk::BohrAngs,
                            rv[static_cast<size_t>(3 * i + 2)] * gausschk::BohrAngs});
                mg.WatchExisting();
            }
        }
    }
    const int ae = r.FindSection("Number of alpha electrons");
    const int be = r.FindSection("Number of beta electrons");
    if (ae >= 0 && be >= 0 && !r.FSections[static_cast<size_t>(ae)].IValues.empty() &&
        !r.FSections[static_cast<size_t>(be)].IValues.empty())
        job.FAlphaBetaElectronsCount =
            TElectronsCountRec{r.FSections[static_cast<size_t>(ae)].IValues[0], r.FSections[static_cast<size_t>(be)].IValues[0]};
    else
        job.FAlphaBetaElectronsCount.reset();
    const int ch = r.FindSection("Charge");
    const int mu = r.FindSection("Multiplicity");
    if (ch >= 0 && mu >= 0 && !r.FSections[static_cast<size_t>(ch)].IValues.empty() &&
        !r.FSections[static_cast<size_t>(mu)].IValues.empty()) {
        job.FChargeMult = TChargeMultRec{r.FSections[static_cast<size_t>(ch)].IValues[0],
                                         r.FSections[static_cast<size_t>(mu)].IValues[0]};
        job.fdescription.Add("Charge        " + r.FSections[static_cast<size_t>(ch)].DigitString);
        job.fdescription.Add("Multiplicity  " + r.FSections[static_cast<size_t>(mu)].DigitString);
    }
    const int te = r.FindSection("Total Energy");
    if (te >= 0 && !r.FSections[static_cast<size_t>(te)].RValues.empty()) {
        job.fEnergy = r.FSections[static_cast<size_t>(te)].RValues[0];
        job.fdescription.Add("Total Energy   " + r.FSections[static_cast<size_t>(te)].DigitString);
    }
    mg.FHasEnergy = job.fEnergy.has_value();
    mg.FEnergy = job.fEnergy.value_or(0);
    const int dm = r.FindSection("Dipole Moment");
    if (dm >= 0) {
        const std::string_view d = list.GetLine(r.FSections[static_cast<size_t>(dm)].sourcebeg + 1);
        job.fdescription.Add("Dipole Moment  " + std::string(d));
        double c[3] = {0, 0, 0};
        int k = 0;
        for (; k < 3; ++k)
            if (!TryStrToFloat(gausstext::Cols(d, 1 + 16 * k, 16 + 16 * k), c[k])) break;
        mg.FDipole = {c[0], c[1], c[2]};
        mg.FHasDipole = k == 3;
    }
    if (job.FBasisData) job.FBasisData->ReadFCH(r);
    if (mg.forbitals) ReadFchOrbitalsOfKind(jftFCH, *mg.forbitals, r);
    {
        auto hessian = std::make_unique<THessian>();
        hessian->CreateByData(job.fatoms);
        if (hessian->FCoordsCount > 0 && hessian->ReadFromFCHFile(r)) job.FHessian = std::move(hessian);
    }
    mg.UpdateMOEnergiesByOrbitals();
    // Correct unless an atomic number was outside the element table.
    job.fCorrect = !job.FSignificantReadError;
    job.fname = std::string(JobTypeNames[job.ftype]) + " (checkpoint)";
    if (!r.FCorrect) job.FNonSignificantReadError = true;
    job.fSourceLines.Clear();
    for (const TTextLine& t : r.FSourceLines) AddTextLine(job.fSourceLines, t.linenum, t.beg, t.last);
    mg.sourcelines.Assign(job.fSourceLines);
    job.FSourceSpan = TSourceSpanRec{0, list.Count() - 1};
    mg.sourcebeg = 0;
    mg.sourcelast = list.Count() - 1;
    mg.Description.Clear();
    for (int i = 0; i < job.fdescription.Count(); ++i) mg.Description.Add(job.fdescription.GetLine(i));
    job.UnderAssignCoords();
    if (mg.forbitals) {
        mg.forbitals->SetSourceData(&mg, job.SourceAtoms(0).atoms, job.FBasisData.get());
        mg.forbitals->AssignFCHBasisData();
    }
    job.SupplyBonds();
    if (job.FSignificantReadError) job.fCorrect = false;
    job.AddReadErrorStringToName();
}

void ReadGaussFreqChk(TJobData& job, const TParserList& list) {
    const int last = list.Count() - 1;
    const int h = list.FindCopyFromTo("Center     Atomic", 2, 0, last);
    if (h < 0) return;
    const int r0 = list.FindChar('.', h, last);
    if (r0 < 0) return;
    const int e = list.FindCharAbsenseInAnyPosition('.', r0, last);
    const int r1 = e < 0 ? last : e - 1;
    TMainGeometry& mg = *job.fMainGeometry;
    for (int l = r0; l <= r1; ++l) {
        const std::vector<std::string_view> w = SeekStringViews(list.GetLine(l));
        if (w.size() < 5) throw EQuorvantaError("'' is not a valid integer value");
        job.fatoms.Add(job.ElementOrDummy(StrToInt(w[1])));
        mg.Add({StrToFloat(w[2]), StrToFloat(w[3]), StrToFloat(w[4])});
        mg.AddSourceLine(l, list);
    }
    int f = r1;
    while (true) {
        f = list.FindCopyFromTo("Frequencies", 2, f, last);
        if (f > 0 && gausstext::Contains(list.GetLine(f - 1), "Checking correspondance")) {
            ++f;
            continue;
        }
        break;
    }
    if (f >= 0) {
        const int n = job.fatoms.fcount;
        int pos = f - 1;
        int rows = 0;
        while (true) {
            const int hit = list.FindCopyFromTo("Frequencies", 2, pos + 1, std::min(pos + 20, last));
            if (hit < 0) break;
            const int first = hit - 2;
            const int cols = StringsCountInString(list.GetLine(first));
            for (int q = 0; q < cols; ++q) {
                TFreqGeometry* m = job.AddMode();
                m->ReadFreqsFromGaussList(list, first, first + n + 4, job.fatoms, q, rows);
                if (job.FSignificantReadError) break;
            }
            pos = first + rows + 4;
        }
        job.UpdateFreqsNames();
    }
    mg.DublicateBriefBonds();
    mg.WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.fname = "Gaussian formchk file";
    mg.Name = "Geometry from file";
    job.AddReadErrorStringToName();
}

void ReadFromGaussGJFList(TJobData& job, const TParserList& list, int begline, int lastline) {
    using namespace gausschk;
    TMainGeometry& mg = *job.fMainGeometry;
    bool au = false, isoniom = false;
    int cb = -1, ce = -1;
    for (int l = begline; l <= lastline + 1; ++l) {
        const std::string_view s = l <= lastline ? list.GetLine(l) : std::string_view();
        if (gausstext::Contains(s, " units ") && gausstext::Contains(s, " au")) au = true;
        bool on = false;
        const bool is = StringIsCoordLine(s, on);
        if (is) {
            if (cb < 0) cb = l;
            if (on) isoniom = true;
        } else if (cb >= 0) {
            ce = l - 1;
            break;
        }
    }
    if (cb < 0) {
        mg.existing = true;
        job.fCorrect = false;
        job.FRole = TJobRole::Structure;
        job.fname = "Gaussian job file (no Cartesian coordinates printed)";
        mg.Name = job.fname;
        job.FNothingReadReason = InputNoCoordinatesReason(list, begline, lastline);
        return;
    }
    TIntArray atoms;
    TVectsArray coords;
    std::vector<TVect> tvs;
    double x = 0, y = 0, z = 0;
    for (int l = cb; l <= ce; ++l) {
        if (!StringFilled(list.GetLine(l))) continue;
        std::string s = gausstext::Lower(list.GetLine(l));
        PrepareDecimalSeparatorsInString(s);
        const std::vector<std::string> w = SeekStrings(s);
        auto conv = [&](size_t ix, size_t iy, size_t iz) {
            try {
                z = FreeStrToFloat(w.at(iz));
                y = FreeStrToFloat(w.at(iy));
                x = FreeStrToFloat(w.at(ix));
                return true;
            } catch (...) {
                return false;
            }
        };
        if (!w.empty() && w[0] == "tv") {
            if (w.size() >= 4) conv(1, 2, 3);
            tvs.push_back({x, y, z});
            continue;
        }
        int el = 0;
        bool ok;
        if (isoniom) {
            if (w.size() < 6) continue;
            ok = conv(2, 3, 4);
            ok = ok && TryGetAtomCharge(ExtractAtomStrFromString(w[0]), el);
        } else {
            if (w.size() < 4) continue;
            const size_t n = w.size();
            ok = conv(n - 3, n - 2, n - 1);
            ok = ok && TryGetAtomCharge(w[0], el);
        }
        if (!ok) {
            el = 0;
            x = y = z = 0;
        }
        atoms.Add(el);
        coords.Add({x, y, z});
    }
    std::vector<tbonddata> bonds;
    bonds.reserve(static_cast<size_t>(3 * atoms.fcount));
    int kb = -1, ke = -1;
    for (int l = begline; l <= lastline; ++l) {
        const bool is = StringIsConnectLine(list.GetLine(l));
        if (is && kb < 0) kb = l;
        if (!is && kb >= 0) {
            ke = l - 1;
            break;
        }
    }
    if (kb >= 0 && ke < 0) ke = lastline;
    if (kb >= 0)
        for (int l = kb; l <= ke; ++l) {
            const std::vector<std::string_view> w = SeekStringViews(list.GetLine(l));
            const int a1 = StrToInt(w[0]) - 1;
            for (size_t k = 1; 2 * k < w.size() + 1 && 2 * k - 1 < w.size(); ++k) {
                if (2 * k >= w.size()) break;
                tbonddata b;
                b.atom1 = a1;
                b.atom2 = StrToInt(w[2 * k - 1]) - 1;
                b.bondorder = SafeStrToFloat(w[2 * k], 0);
                if (b.atom1 < atoms.fcount && b.atom2 < atoms.fcount && b.atom1 >= 0 && b.atom2 >= 0) bonds.push_back(b);
            }
            mg.AddSourceLine(l, list);
        }
    job.fatoms.Assign(atoms);
    mg.TVectsArray::Clear();
    for (int i = 0; i < coords.fcount; ++i) mg.Add(coords[i]);
    if (!tvs.empty() && tvs.size() <= 3) {
        mg.FHasCrystalData = true;
        mg.FCrystalData->flatticevectscount = static_cast<int>(tvs.size());
        for (size_t k = 0; k < tvs.size(); ++k) mg.FCrystalData->flatticevects.vects[k] = tvs[k];
    }
    mg.AddSourceLineStrip(list, cb, ce);
    if (au) mg.MultVects(BohrAngs);
    mg.WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    if (kb >= 0) {
        mg.SetBondsCount(static_cast<int>(bonds.size()));
        mg.AddBondProp("Bond orders");
        for (size_t i = 0; i < bonds.size(); ++i) {
            mg.FBonds[i] = {bonds[i].atom1, bonds[i].atom2, 0, false};
            mg.FBondProps[static_cast<size_t>(mg.BondPropsCount() - 1)].values[i] = bonds[i].bondorder;
        }
        mg.DublicateBriefBonds();
    } else {
        job.SupplyBonds();
    }
    job.FRole = TJobRole::Structure;
    job.fname = "Gaussian job file";
    mg.Name = job.fatoms.fcount == 0 ? "Gaussian job file (no Cartesian coordinates printed)" : "Gaussian job file";
}

void ReadOniomNumbersFromGaussList(TJobData& job, const TParserList& list, int begline, int lastline) {
    const int orient = job.GetFirstOrient();
    const int n = job.SourceAtoms(orient).atoms.fcount;
    TIntArray vals;
    bool isoniom = false;
    const int lc = list.FindCopyFromTo("level calculation", 41, begline, lastline);
    if (lc >= 0) {
        const int a = list.FindCharAbsense('l', 41, lc, lastline);
        const int e = a >= 0 ? list.FindFreeString(a, lastline) : -1;
        if (a >= 0 && e - a == n) {
            for (int l = a; l < e; ++l) {
                const std::string_view w = GetSubStringViewByNumInString(list.GetLine(l), 5);
                const char c = w.empty() ? ' ' : LowerAsciiChar(w[0]);
                vals.Add(c == 'l' ? 1 : c == 'm' ? 2 : 3);
                job.AddSourceLine(list, l);
            }
            isoniom = true;
        }
    }
    if (!isoniom) {
        const int h = list.FindCutten(job.SourceAtoms(orient).orientstring, begline, lastline);
        if (h < 0) return;
        int r = h + 5;
        if (r > list.Count() - 1) return;
        if (GetSubStringViewByNumInString(list.GetLine(r), 0) != "1") {
            r = list.FindCopyFromTo("1", 5, h, h + 20);
            if (r < 0) return;
        }
        TIntArray raw;
        for (int i = 0; i < n; ++i) raw.Add(SafeStrToInt(GetSubStringViewByNumInString(list.GetLine(r + i), 2), 0));
        std::unique_ptr<TIntArray> u = raw.GetUniqueValsNumbers();
        for (int i = 0; i < u->fcount; ++i) vals.Add((*u)[i] + 1);
    }
    job.fStartGeometry->AddPropFromIntArray("Oniom atom numbers", vals, isoniom);
    job.fMainGeometry->AddPropFromIntArray("Oniom atom numbers", vals, isoniom);
    for (int i = 0; i < job.GeometriesCount(); ++i) job.Step(i)->AddPropFromIntArray("Oniom atom numbers", vals, isoniom);
}

std::vector<std::string> FormchkArguments(const std::string& chkfile) { return {chkfile}; }

std::string FormchkOutputFile(const std::string& chkfile) {
    std::filesystem::path p(chkfile);
    p.replace_extension(".fch");
    return p.string();
}
