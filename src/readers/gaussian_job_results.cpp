// Results of a Gaussian job as a whole: normal modes with anharmonic data,
// thermochemistry and mode entropies, relaxed/rigid scan and IRC values, the
// optimisation parameter table, and the numerical-gradient step filter.
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "readers/gaussian_job_state.h"
#include "results/gaussian_columns.h"

namespace gaussfreq {

using gausstext::At;
using gausstext::Ch;
using gausstext::Cols;

constexpr double NoScanValue = -111111;
constexpr double BohrAngs = 0.529177249;

std::string ScanValueText(double v, bool fixed3) {
    if (v <= -111110) return "?";
    return fixed3 ? Format("%.3f", {v}) : FloatToStr(v);
}

// Rows holding "." anywhere from the first such line within 20 lines of `from`.
bool FindDotRows(const TParserList& list, int from, int last, int& r0, int& r1) {
    r0 = list.FindChar('.', from, from + 20);
    if (r0 < 0) return false;
    const int e = list.FindCharAbsenseInAnyPosition('.', r0, last);
    r1 = e < 0 ? last : e - 1;
    return r1 >= r0;
}

// "Item ... Converged?" table in a step's own description.
bool StepHasConvTable(const TStepGeometry& g) {
    int foundnum = -1;
    return g.Description.FindCopiesFromTo({{"Item               Value     Threshold  Converged?", 10},
                                           {"Item               Value     Threshold  Pt", 10},
                                           {"ITEM               VALUE     THRESHOLD  CONVERGED?", 10}},
                                          0, g.Description.Count() - 1, foundnum) >= 0;
}

// Letter and atom numbers of "R(1,2)"-like definitions; false without brackets.
bool ParseVariDefinition(std::string_view text, TVariInfo& vari, size_t& letterpos, size_t& closepos) {
    const size_t o = text.find('(');
    const size_t c = text.find(')');
    if (o == std::string_view::npos || c == std::string_view::npos || c < o || o == 0) return false;
    letterpos = o - 1;
    closepos = c;
    switch (text[o - 1]) {
    case 'R': vari.typ = vtRange; break;
    case 'A': vari.typ = vtAngle; break;
    case 'D': vari.typ = vtAngle2; break;
    case 'L': vari.typ = vtUnknown; break;
    default: break;  // keeps the previous row's type
    }
    std::vector<std::string> nums = SeekStrings(text.substr(o + 1, c - o - 1), ',', 4);
    int v[4] = {0, 0, 0, 0};
    bool neg = false;
    for (size_t k = 0; k < nums.size() && k < 4; ++k) {
        v[k] = SafeStrToInt(nums[k], -1);
        if (v[k] < 0) neg = true;
    }
    vari.num1 = v[0] - 1;
    vari.num2 = v[1] - 1;
    vari.num3 = v[2] - 1;
    vari.num4 = v[3] - 1;
    if (vari.typ != vtUnknown && (static_cast<int>(nums.size()) != VariTypeDigsCount(vari.typ) || neg))
        vari.typ = vtUnknown;
    return true;
}

// Whether Z-matrix variable `num` is a length (0) or an angle (1), from the
// column where the printed Z-matrix uses it: "1.391558(     1)" under
// Length/X, under Alpha/Y or Beta/Z otherwise; -1 when it is not found.
int ZMatrixVariableKind(const TParserList& list, int begline, int lastline, std::string_view num) {
    int v = 0;
    if (!TryStrToInt(num, v)) return -1;
    std::string pat = std::to_string(v);
    if (pat.size() < 6) pat.insert(0, 6 - pat.size(), ' ');
    pat = "(" + pat + ")";
    const int tab = list.FindCopyFromToInAnyPosition("Z-MATRIX (ANGSTROMS AND DEGREES)", begline, lastline);
    if (tab < 0) return -1;
    const int l = list.FindCopyFromToInAnyPosition(pat, tab, std::min(tab + 2000, lastline));
    if (l < 0) return -1;
    const std::string_view s = list.GetLine(l);
    return s.find('(') == s.find(pat) ? 0 : 1;
}

} // namespace gaussfreq

void TGaussJobReader::ReadFrequencies() {
    using namespace gaussfreq;
    if (!job.SourceAtoms(0).existing) return;
    const TIntArray& atoms = job.SourceAtoms(0).atoms;
    const int n = atoms.fcount;
    int f = curlast;
    while (true) {
        f = list.FindCopyFromTo("Frequencies", 2, f, lastline);
        if (f < 0) return;
        if (gausstext::Contains(list.GetLine(f - 1), "Checking correspondance") ||
            gausstext::Contains(list.GetLine(f), "Frequencies at")) {
            ++f;
            continue;
        }
        break;
    }
    int pos = f - 1;
    int freqlinescount = 0;
    while (true) {
        const int hit = list.FindCopyFromTo("Frequencies", 2, pos + 1, std::min(pos + 20, lastline));
        if (hit < 0) break;
        const int first = hit - 2;
        const int cols = StringsCountInString(list.GetLine(first));
        pos = first + n + 4;
        for (int q = 0; q < cols; ++q) {
            TFreqGeometry* m = job.AddMode();
            m->ReadFreqsFromGaussList(list, first, pos, atoms, q, freqlinescount);
            if (job.FSignificantReadError) return;
        }
        pos = first + freqlinescount + 4;
    }
    job.UpdateFreqsNames();
    ReadAnharmFreqData(pos, lastline);
}

void TGaussJobReader::ReadAnharmFreqData(int beg, int last) {
    using namespace gaussfreq;
    const int a = list.FindCopyFromTo("Anharmonic Infrared Spectroscopy", 15, beg, last);
    if (a < 0) return;
    const int fb = list.FindCopyFromTo("Fundamental Bands", 2, a, a + 20);
    if (fb < 0) return;
    int r0, r1;
    if (!FindDotRows(list, fb, last, r0, r1)) return;
    TDoubleArray eh, ea, ih, ia;
    for (int l = r0; l <= r1; ++l) {
        std::unique_ptr<TDoubleArray> v = ExtractFloatDigitsFromStringByPoint(list.GetLine(l));
        auto g = [&](int k) { return v && k < v->fcount ? (*v)[k] : 0.0; };
        eh.Add(g(0));
        ea.Add(g(1));
        ih.Add(g(2));
        ia.Add(g(3));
        job.AddSourceLine(list, l);
    }
    auto readpairs = [&](const char* head, int from, TDoubleArray& e, TDoubleArray& i, int& endrow) {
        const int h = list.FindCopyFromTo(head, 2, from, from + 10);
        if (h < 0) return false;
        int q0, q1;
        if (!FindDotRows(list, h, last, q0, q1)) return false;
        for (int l = q0; l <= q1; ++l) {
            std::unique_ptr<TDoubleArray> v = ExtractFloatDigitsFromStringByPoint(list.GetLine(l));
            const int c = v ? v->fcount : 0;
            e.Add(c >= 2 ? (*v)[c - 2] : 0.0);
            i.Add(c >= 1 ? (*v)[c - 1] : 0.0);
        }
        endrow = q1;
        return true;
    };
    TDoubleArray oe, oi, ce, ci;
    int end1 = 0, end2 = 0;
    if (!readpairs("Overtones", r1, oe, oi, end1)) return;
    if (!readpairs("Combination Bands", end1, ce, ci, end2)) return;
    job.AnharmSpectra().SpecName = "Anharmonic spectrum";
    job.AddAnharmSpectrum(eh, ih, "Fund. bands (Eharm-Iharm)");
    job.AddAnharmSpectrum(ea, ia, "Fund. bands (Eanharm-Ianharm)");
    job.AddAnharmSpectrum(oe, oi, "Overtones (anharm)");
    job.AddAnharmSpectrum(ce, ci, "Combination Bands (anharm)");
    TDoubleArray alle, alli;
    for (const TDoubleArray* e : {&ea, &oe, &ce})
        for (int k = 0; k < e->fcount; ++k) alle.Add((*e)[k]);
    for (const TDoubleArray* i : {&ia, &oi, &ci})
        for (int k = 0; k < i->fcount; ++k) alli.Add((*i)[k]);
    job.AddAnharmSpectrum(alle, alli, "All together (anharm)");
}

void TGaussJobReader::ReadThermochemistry() {
    using namespace gaussfreq;
    const int t = list.FindCopyFromTo("- Thermochemistry -", 2, begline, lastline);
    if (t < 0) return;
    const int te = list.FindCopyFromTo("Temperature", 2, t + 1, t + 3);
    job.fdescription.Add("");
    job.AddConspectStrip(list, t, te >= 0 ? te : t + 1, 0);
    const int z = list.FindCopyFromTo("Zero-point correction", 2, te >= 0 ? te : t + 1, lastline);
    if (z < 0) return;
    const int ze = list.FindCopyFromTo("Sum of electronic and thermal Free Energies", 2, z + 1, z + 15);
    const int zlast = ze >= 0 ? ze : z + 8;
    job.fdescription.Add("");
    job.AddConspectStrip(list, z, zlast, 0);
    job.fdescription.Add("");
    const TParserList& d = job.fdescription;
    const int dl = d.Count() - 1;
    TThermochemRec& th = job.FThermochemData;
    int l = d.FindCopyFromTo("Temperature", 2, 0, dl);
    if (l >= 0) {
        const std::string_view s = d.GetLine(l);
        th.Temper = gausstext::ColsFloatOr0(s, 13, 22);
        const size_t p = s.find("Pressure");
        if (p != std::string_view::npos) {
            const int c = static_cast<int>(p) + 1 + 8;
            double pressure = 0;
            th.Pressure = gausstext::ColsFloat(s, c, c + 9, pressure) ? std::optional(pressure) : std::nullopt;
        }
    }
    struct {
        const char* m;
        std::optional<double>& v;
    } rows[] = {{"Zero-point correction", th.ZPE},
                {"Thermal correction to Energy", th.ThermCorrToEn},
                {"Thermal correction to Enthalpy", th.ThermCorrToEnth},
                {"Thermal correction to Gibbs Free Energy", th.ThermCorrToG}};
    for (auto& r : rows) {
        l = d.FindCopyFromTo(r.m, 2, 0, dl);
        if (l < 0) continue;
        r.v = gausstext::ColsFloatOr0(d.GetLine(l), 42, 58);
    }
    l = d.FindCopyFromTo("Sum of electronic and thermal Free Energies", 2, 0, dl);
    if (l >= 0) {
        th.TotalG = gausstext::ColsFloatOr0(d.GetLine(l), 48, 65);
    }
    const int kh = list.FindCopyFromTo("KCal/Mol        Cal/Mol-Kelvin    Cal/Mol-Kelvin", 23, zlast, lastline);
    if (kh < 0) return;
    const int tot = list.FindCopyFromTo("Total", 2, kh, kh + 5);
    if (tot < 0) return;
    th.TotalSCal = gausstext::ColsFloatOr0(list.GetLine(tot), 54, 69);
    job.AddSourceLine(tot, 54, 69);
    const int v0 = list.FindCopyFromTo("Vibration ", 2, tot, tot + 10);
    if (v0 < 0) return;
    const int vend = list.FindCharAbsenseSafe('V', 2, v0, lastline);
    for (int r = v0; r < vend; ++r) {
        const std::string_view s = list.GetLine(r);
        if (!At(s, "Vibration ", 2)) continue;
        int num = 0;
        if (!gausstext::ColsInt(s, 11, 16, num) || num < 1 || num > job.FrequenciesCount()) continue;
        TFreqGeometry* m = job.Mode(num - 1);
        double v = 0;
        if (gausstext::ColsFloat(s, 54, 69, v)) {
            m->FSValue = v;
            m->AddSourceLine(r, 54, 69);
        } else {
            m->FSValue.reset();
        }
    }
}

bool TGaussJobReader::ReadScanData() {
    using namespace gaussfreq;
    TScanParamsData& params = job.FScanParams;
    if (job.ftype == jtirc) {
        params.Clear();
        params.AddParam("react. coord");
        double sign = 1;
        bool firstmissing = false;
        std::vector<double> vals(static_cast<size_t>(job.fScanCount), NoScanValue);
        for (int i = 0; i < job.fScanCount; ++i) {
            TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(i)];
            TScanDataRec& sd = job.fScanData[static_cast<size_t>(i)];
            sd.paramsvalues = std::make_unique<TDoubleArray>();
            if (!sec.lastgeomhavingenergy) continue;
            TStepGeometry* g = job.Step(*sec.lastgeomhavingenergy);
            const int l = list.FindCopyFromTo("NET REACTION COORDINATE", 4, g->sourcebeg, sec.sourcelast);
            double v = NoScanValue;
            if (l < 0) {
                if (i == 0) firstmissing = true;
            } else {
                g->AddSourceLine(l, list);
                g->Description.Add(list.GetLine(l));
                if (gausstext::ColsFloat(list.GetLine(l), 46, 56, v))
                    v *= sign;
                else
                    v = NoScanValue;
            }
            vals[static_cast<size_t>(i)] = v;
            sd.paramsvalues->Add(v);
            int foundnum = -1;
            if (list.FindCopiesFromTo({{"Searching in the other side of the path", 2},
                                       {"Begining calculation of the REVERSE path", 2},
                                       {"Beginning calculation of the REVERSE path", 2}},
                                      sec.sourcelast - 2, std::min(sec.sourcelast + 8, lastline), foundnum) >= 0)
                sign = -sign;
        }
        if (firstmissing && job.fScanCount > 2 && job.fScanData[0].paramsvalues->fcount > 0) {
            const double v = 2 * vals[1] - vals[2];
            job.fScanData[0].paramsvalues->SetItem(0, v);
            vals[0] = v;
        }
        for (int i = 0; i < job.fScanCount; ++i) {
            const TScanDataRec& sd = job.fScanData[static_cast<size_t>(i)];
            const double v = sd.paramsvalues->fcount > 0 ? (*sd.paramsvalues)[0] : NoScanValue;
            job.fScanBorders[static_cast<size_t>(i)].name =
                "react. coord" + std::string(v <= -111110 ? "" : "=") + ScanValueText(v, true);
        }
        return true;
    }
    if (initparamsbeg < 0) return false;
    params.Clear();
    for (int r = initparamsbeg; r <= initparamslast; ++r) {
        const std::string_view s = list.GetLine(r);
        if (!(At(s, "Scan", 31) || At(s, "Scan", 49))) continue;
        std::vector<std::string_view> w = SeekStringViews(s);
        if (w.size() < 2) continue;
        if (!params.AddParam(std::string(w[1]))) continue;
        TScanParamRec& p = params.FParams.back();
        p.ParamNum = r - initparamsbeg;
        size_t lp = 0, cp = 0;
        TVariInfo vari{};
        if (w.size() >= 3 && ParseVariDefinition(w[2], vari, lp, cp)) p.Vari = vari;
    }
    for (int i = 0; i < job.fScanCount; ++i) {
        TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(i)];
        TScanDataRec& sd = job.fScanData[static_cast<size_t>(i)];
        sd.paramsvalues = std::make_unique<TDoubleArray>();
        int b = -1;
        TStepGeometry* g = nullptr;
        if (sec.lastgeomhavingenergy) {
            g = job.Step(*sec.lastgeomhavingenergy);
            static const std::string_view optpar[2] = {"!   Optimized Parameters   !", "! Non-Optimized Parameters !"};
            int which = -1;
            b = list.FindCuttenStrings(optpar, 2, g->sourcebeg, sec.sourcelast, which);
        }
        if (b < 0) {
            sd.paramsvalues->Add(NoScanValue);
        } else {
            const size_t vp = list.GetLine(b + 3).find("Value");
            const int c = vp == std::string_view::npos ? 30 : static_cast<int>(vp) + 1 - 4;
            for (int j = 0; j < params.ParamsCount(); ++j) {
                const int l = b + 5 + params.FParams[j].ParamNum;
                double v = NoScanValue;
                if (!gausstext::ColsFloat(list.GetLine(l), c, c + 9, v)) v = NoScanValue;
                sd.paramsvalues->Add(v);
                g->AddSourceLine(l, list);
            }
        }
        std::string name = std::to_string(i + 1);
        if (params.ParamsCount() > 0) {
            name += ": ";
            for (int j = 0; j < params.ParamsCount(); ++j) {
                const double v = j < sd.paramsvalues->fcount ? (*sd.paramsvalues)[j] : NoScanValue;
                if (j > 0) name += ", ";
                name += params.FParams[j].ParamName + "=" + ScanValueText(v, false);
            }
        }
        sec.name = name;
    }
    return true;
}

void TGaussJobReader::ConvertToRigidScan() {
    using namespace gaussfreq;
    job.ftype = jtnonrelscan;
    // Named by its kind: the job was named as an optimisation before its steps were read.
    job.fname = JobTypeNames[jtnonrelscan];
    job.FOneStepPerScanPoint = true;
    const int count = job.GeometriesCount();
    job.SetScanCount(count);
    const TScanParamsData& params = job.FScanParams;
    for (int r = 0; r < count; ++r) {
        TStepGeometry* g = job.Step(r);
        TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(r)];
        sec = TScanSectionRec();
        sec.firstgeometry = r;
        sec.lastgeometry = r;
        sec.lastgeomhavingenergy = g->FHasEnergy ? std::optional(r) : std::nullopt;
        sec.sourcebeg = g->sourcebeg;
        sec.sourcelast = g->sourcelast;
        TScanDataRec& sd = job.fScanData[static_cast<size_t>(r)];
        sd.Energy = g->EnergyIfAny();
        sd.paramsvalues = std::make_unique<TDoubleArray>();
        const bool oldlayout = Cols(g->Description.GetLine(0), 2, 17) == "Variable   Value";
        for (int s = 0; s < params.ParamsCount(); ++s) {
            const std::string_view line = g->Description.GetLine(s + 2);
            std::vector<std::string_view> w = SeekStringViews(line);
            double v = NoScanValue;
            if (oldlayout) {
                if (w.size() >= 2 && TryStrToFloat(w[1], v)) {
                    // The unit follows the scanned coordinate: a bond length or an angle (a
                    // negative dihedral too, so the size decides when the Z-matrix is not printed).
                    const int kind = ZMatrixVariableKind(list, begline, lastline, w[0]);
                    const bool isangle = kind >= 0 ? kind == 1 : std::fabs(v) > 15;
                    v = isangle ? v * M_PI / 180 : v / BohrAngs;
                } else {
                    v = NoScanValue;
                }
            } else if (!w.empty() && !TryStrToFloat(w.back(), v)) {
                v = NoScanValue;
            }
            sd.paramsvalues->Add(v);
        }
        g->Name = UniformNumberString(r + 1, count) + ": " + Format("E=%.7f", {g->FEnergy});
    }
}

void TGaussJobReader::ReadOptParams() {
    using namespace gaussfreq;
    const int h = list.FindCopyFromTo("Name  Definition              Value          Derivative Info", 4, begline, lastline);
    if (h < 0) return;
    const int r0 = list.FindCopyFromTo("!", 2, h + 1, h + 10);
    if (r0 < 0) return;
    const int e = list.FindCharAbsense('!', 2, r0, lastline);
    const int r1 = e < 0 ? lastline : e - 1;
    std::vector<TVariInfo> vars;
    TVariInfo prev{};
    for (int r = r0; r <= r1; ++r) {
        const std::string_view s = list.GetLine(r);
        TVariInfo v = prev;
        size_t lp = 0, cp = 0;
        if (!ParseVariDefinition(s, v, lp, cp)) return;
        if (v.typ != vtUnknown) job.AddSourceLine(r, static_cast<int>(lp) + 1, static_cast<int>(cp) + 2);
        vars.push_back(v);
        prev = v;
    }
    job.FOptParams = std::move(vars);
}

void TGaussJobReader::CheckDeleteJobHasNumOptGeoms() {
    using namespace gaussfreq;
    const int count = job.GeometriesCount();
    std::vector<bool> has(static_cast<size_t>(count));
    int withtable = 0;
    for (int i = 0; i < count; ++i) {
        has[static_cast<size_t>(i)] = StepHasConvTable(*job.Step(i));
        if (has[static_cast<size_t>(i)]) ++withtable;
    }
    if (withtable == 0 || withtable >= count - 2) return;
    if (list.FindCopyFromTo("NUMERICALLY ESTIMATING GRADIENTS", 2, begline, lastline) < 0) return;
    std::vector<int> keep;
    for (int i = 0; i < count; ++i) {
        const bool prevhas = i == 0 ? true : has[static_cast<size_t>(i - 1)];
        if (!has[static_cast<size_t>(i)] && prevhas) keep.push_back(i);
    }
    // New step indexes and the scan sections mapped onto them.
    std::vector<int> newindex(static_cast<size_t>(count), -1);
    for (size_t k = 0; k < keep.size(); ++k) newindex[static_cast<size_t>(keep[k])] = static_cast<int>(k);
    std::vector<std::unique_ptr<TStepGeometry>> kept;
    for (int i : keep) kept.push_back(std::move(job.fGeometries[static_cast<size_t>(i)]));
    job.fGeometries = std::move(kept);
    int next = 0;
    int sections = 0;
    for (int s = 0; s < job.fScanCount; ++s) {
        TScanSectionRec sec = job.fScanBorders[static_cast<size_t>(s)];
        int first = -1, last = -1;
        for (int i = sec.firstgeometry; i <= sec.lastgeometry && i < count; ++i)
            if (newindex[static_cast<size_t>(i)] >= 0) {
                if (first < 0) first = newindex[static_cast<size_t>(i)];
                last = newindex[static_cast<size_t>(i)];
            }
        if (first < 0) continue;
        sec.firstgeometry = next;
        sec.lastgeometry = last;
        next = last + 1;
        job.fScanBorders[static_cast<size_t>(sections++)] = sec;
    }
    job.SetScanCount(sections);
    for (int k = 0; k < job.GeometriesCount(); ++k) {
        TStepGeometry* g = job.Step(k);
        const int to = k + 1 < job.GeometriesCount() ? job.Step(k + 1)->sourcebeg : lastline;
        FindReadRMSMaxForceDescrFromGaussList(*g, list, g->sourcebeg, to);
        UpdateDataFromConspectGauss(*g);
    }
}
