// The analysis Gaussian prints after a structure's energy: solvation
// spheres, NMR shieldings, orbital energies and symmetries, atomic charges
// and spin densities in their layouts, APT charges, hyperfine couplings,
// electrostatic-potential charges, and the NBO analysis.
#include <vector>

#include "foundation/text_basic.h"
#include "readers/gaussian_reader.h"
#include "results/gaussian_columns.h"
#include "results/gaussian_keywords.h"
#include "results/step_threads.h"
#include "results/file_kind_registry.h"

namespace gausspop {

using gausstext::At;
using gausstext::Ch;
using gausstext::Cols;

struct TPopReader {
    TStepGeometry& step;
    const TParserList& list;
    int n = 0;

    void MarkError() {
        if (TJobData* job = step.FParentJob) InStepOrder(step, [job] { job->FSignificantReadError = true; });
    }

    // One value per atom from the third word of each row; returns the line
    // after the table (tabbeg when nothing was read).
    int ReadAtProp(const std::string& propname, int tabbeg) { return ReadProps(propname, "", tabbeg); }
    int Read2AtProps(const std::string& p1, const std::string& p2, int tabbeg) { return ReadProps(p1, p2, tabbeg); }

    int ReadProps(const std::string& p1, const std::string& p2, int tabbeg) {
        const bool two = !p2.empty();
        if (!step.AddProp(p1)) return tabbeg;
        const int i1 = step.PropsCount() - 1;
        int i2 = -1;
        if (two && step.AddProp(p2)) i2 = step.PropsCount() - 1;
        const std::string_view first = list.GetLine(tabbeg);
        const size_t dot = first.find('.');
        if (dot == std::string_view::npos) return tabbeg;
        const int c = static_cast<int>(dot) + 1;
        const int end = list.FindCharAbsense('.', c, tabbeg, list.Count() - 1);
        if (end < 0) return tabbeg;
        const int rows = end - tabbeg;
        if (rows > n) {
            MarkError();
            return tabbeg;
        }
        const bool omitted = rows < n;
        auto& v1 = step.FProps[static_cast<size_t>(i1)].values;
        v1.assign(static_cast<size_t>(n), omitted ? NoAtomPropValue : 0.0);
        if (i2 >= 0) step.FProps[static_cast<size_t>(i2)].values.assign(static_cast<size_t>(n), omitted ? NoAtomPropValue : 0.0);
        for (int k = 0; k < rows; ++k) {
            const int l = tabbeg + k;
            std::vector<std::string_view> w = SeekStringViews(list.GetLine(l));
            int atom = k + 1;
            if (omitted) {
                if (w.empty() || !TryStrToInt(w[0], atom)) continue;
            }
            if (atom <= 0 || atom > n) continue;
            double a = 0, b = 0;
            if (two) {
                if (w.size() < 4 || !TryStrToFloatStd(w[2], a) || !TryStrToFloatStd(w[3], b)) a = b = 0;
            } else if (w.size() < 3 || !TryStrToFloatStd(w[2], a)) {
                a = 0;
            }
            step.FProps[static_cast<size_t>(i1)].values[static_cast<size_t>(atom - 1)] = a;
            if (i2 >= 0) step.FProps[static_cast<size_t>(i2)].values[static_cast<size_t>(atom - 1)] = b;
            step.AddSourceLine(l, list);
        }
        return end;
    }

    // Header of per-atom table kind n (0 charges, 1 summed hydrogens, 2 spin densities).
    int FindReadPopSection(int kind, int beg, int last, bool& g09format, bool& g09dsection) {
        TColumnMarker m[5];
        for (int v = 0; v < 5; ++v) m[v] = {AtomPropHeaders[v * 3 + kind].text, AtomPropHeaders[v * 3 + kind].column};
        TMarkerSet set(m);
        int foundnum = -1;
        const int h = list.FindCopiesFromTo(set, beg, last, foundnum);
        if (h < 0) return -1;
        g09format = foundnum >= 3;
        g09dsection = foundnum == 4;
        return h;
    }

    void ReadOrbEnergiesAndSymmetries(int secbeg, int seclast, int symsecbeg, int symseclast);
    void ReadSpheres(int beg, int last);
    bool ReadShieldings(int marker, int foundnum);
    void ReadSpinDipole(int beg, int last);
};

void TPopReader::ReadSpheres(int beg, int last) {
    const int sl = list.FindCopyFromTo("Spheres list", 2, beg, last);
    if (sl < 0) return;
    int r0 = -1;
    for (int l = sl + 1; l <= sl + 5; ++l)
        if (Ch(list.GetLine(l), 22) == '.') {
            r0 = l;
            break;
        }
    if (r0 < 0) return;
    int r1 = list.FindCharAbsense('.', 22, r0, last);
    r1 = r1 < 0 ? last : r1 - 1;
    TSpheresDataRec& s = *step.FSpheresData;
    TVectsArray c = list.SafeExtractCoordsColumn(r0, r1, 34, 14, 48, 14, 62, 14);
    TDoubleArray a = list.ExtractDoubleColumn(r0, r1, 17, 10);
    TDoubleArray b = list.ExtractDoubleColumn(r0, r1, 27, 8);
    const int n = r1 - r0 + 1;
    s.SphereCoords.assign(static_cast<size_t>(n), TVect{0, 0, 0});
    s.SphereRads.clear();
    for (int i = 0; i < n && i < c.fcount; ++i) s.SphereCoords[static_cast<size_t>(i)] = c[i];
    if (a.fcount == n && b.fcount == n)
        for (int i = 0; i < n; ++i) s.SphereRads.push_back(a[i] * b[i]);
    step.FHasSpheresData = true;
    step.AddSourceLineStrip(list, r0, r1);
}

bool TPopReader::ReadShieldings(int marker, int foundnum) {
    const std::string_view head = list.GetLine(marker + 1);
    const size_t dot = Cols(head, 1, 40).find('.');
    const bool wide = dot != std::string_view::npos && dot + 1 == 32;
    std::vector<double> vals;
    for (int r = 0; r < n; ++r) {
        const int l = marker + 1 + 5 * r;
        double v = 0;
        if (!step.SafeReadDoubleSource(list, l, wide ? 26 : 24, wide ? 36 : 32, false, v)) break;
        vals.push_back(v);
    }
    if (static_cast<int>(vals.size()) != n || n == 0) return false;
    const std::string name = foundnum == 2 ? "CSGT NMR isotropic shielding" : "GIAO NMR isotropic shielding";
    if (!step.AddProp(name)) return false;
    TAtomPropRec& p = step.FProps.back();
    p.isNMR = true;
    p.values = vals;
    return true;
}

void TPopReader::ReadOrbEnergiesAndSymmetries(int secbeg, int seclast, int symsecbeg, int symseclast) {
    int betabeg = list.FindCopyFromTo("Beta", 3, secbeg, seclast);
    std::vector<double> vals[2];
    int occ[2] = {-1, -1};
    for (int l = secbeg; l <= seclast; ++l) {
        const int spin = (betabeg >= 0 && l >= betabeg) ? 1 : 0;
        const std::string_view s = list.GetLine(l);
        if (occ[spin] < 0 && Cols(s, 8, 12) == "virt.") occ[spin] = static_cast<int>(vals[spin].size());
        for (int f = 0; f < 5; ++f) {
            const std::string_view field = Cols(s, 29 + 10 * f, 38 + 10 * f);
            if (!StringFilled(field)) continue;
            double v = 0;
            if (!TryStrToFloat(field, v)) v = 0;
            vals[spin].push_back(v);
        }
    }
    for (int k = 0; k < 2; ++k)
        if (occ[k] < 0) occ[k] = static_cast<int>(vals[k].size());
    step.SetMOEnergiesCount(static_cast<int>(vals[0].size()), static_cast<int>(vals[1].size()));
    TMOEnergies& e = *step.FMOEnergies;
    e.AlphaOccMOsCount = occ[0];
    e.AlphaMOs = vals[0];
    e.SourceBetaOccMOsCount = betabeg >= 0 ? occ[1] : 0;
    e.BetaMOs = vals[1];
    e.FirstAlphaMONum = 0;
    e.FirstBetaMONum = 0;
    e.IsROHF = false;
    const TJobData* job = step.FParentJob;
    if (betabeg < 0 && job && job->FAlphaBetaElectronsCount &&
        job->FAlphaBetaElectronsCount->Alpha != job->FAlphaBetaElectronsCount->Beta) {
        e.IsROHF = true;
        e.AlphaOccMOsCount = job->FAlphaBetaElectronsCount->Alpha;
        e.SourceBetaOccMOsCount = job->FAlphaBetaElectronsCount->Beta;
    }
    step.FHasMOEnergies = true;
    step.AddSourceLineStrip(list, secbeg, seclast);
    e.SourceBeg = secbeg;
    e.SourceLast = seclast;
    e.Name = std::string(betabeg >= 0 ? "Alpha, beta eigenvalues" : "Alpha eigenvalues") + " (lines " +
             std::to_string(secbeg + 1) + " - " + std::to_string(seclast + 1) + ")";
    if (symsecbeg == -1) return;
    int foundnum = -1;
    const int bsym = list.FindCopiesFromTo({{"Beta Orbitals:", 4}, {"Beta  Orbitals:", 2}}, symsecbeg, symseclast, foundnum);
    e.AlphaSyms.assign(vals[0].size(), std::string());
    e.BetaSyms.assign(vals[1].size(), std::string());
    size_t pos[2] = {0, 0};
    for (int l = symsecbeg; l <= symseclast; ++l) {
        const std::string_view s = list.GetLine(l);
        if (Ch(s, 18) != '(') continue;
        const int spin = (bsym >= 0 && l > bsym) ? 1 : 0;
        std::vector<std::string>& syms = spin ? e.BetaSyms : e.AlphaSyms;
        size_t at = 0;
        while (true) {
            const size_t o = s.find('(', at);
            if (o == std::string_view::npos) break;
            const size_t c = s.find(')', o);
            if (c == std::string_view::npos) break;
            if (pos[spin] >= syms.size()) {
                MarkError();
                break;
            }
            syms[pos[spin]++] = std::string(s.substr(o + 1, c - o - 1));
            at = c + 1;
        }
        step.AddSourceLine(l, list);
    }
    e.HasSyms = symseclast - symsecbeg > 2;
}

void TPopReader::ReadSpinDipole(int beg, int last) {
    const int h = list.FindCopyFromTo("Anisotropic Spin Dipole Couplings", 15, beg, last);
    if (h < 0) return;
    int r0 = -1;
    for (int l = h + 1; l <= h + 10; ++l)
        if (Ch(list.GetLine(l), 35) == '.') {
            r0 = l;
            break;
        }
    if (r0 < 0) return;
    int e = list.FindCopyFromTo("-------", 2, r0, list.Count() - 1);
    const int r1 = e < 0 ? last : e - 1;
    std::vector<int> atomlines;
    for (int l = r0; l <= r1; ++l)
        if (IsDigitChar(Ch(list.GetLine(l), 6))) atomlines.push_back(l);
    if (static_cast<int>(atomlines.size()) != n) return;
    static const char* const names[3] = {"Spin Dipole Couplings (Baa)", "Spin Dipole Couplings (Bbb)",
                                         "Spin Dipole Couplings (Bcc)"};
    for (int k = 0; k < 3; ++k) {
        if (!step.AddProp(names[k])) return;
        auto& vals = step.FProps.back().values;
        vals.assign(static_cast<size_t>(n), 0.0);
        for (int i = 0; i < n; ++i)
            vals[static_cast<size_t>(i)] = gausstext::ColsFloatOr0(list.GetLine(atomlines[static_cast<size_t>(i)] - 1 + k), 29, 38);
    }
}

} // namespace gausspop

void FindReadPopFromGaussList(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    using namespace gausspop;
    TJobData* job = step.FParentJob;
    if (!job || !job->SourceAtoms(0).existing) return;
    PrepareResultTables();
    TPopReader r{step, list, job->SourceAtoms(0).atoms.fcount};
    int curlast = begline;
    r.ReadSpheres(curlast, lastline);

    int foundnum = -1;
    int p = list.FindCopiesFromTo({{"Magnetic shielding tensor (ppm)", 7},
                                   {"Magnetic shielding tensor (ppm)", 11},
                                   {"Magnetic shielding (ppm)", 2},
                                   {"Population analysis using", 13},
                                   {"Populations using transition", 4}},
                                  curlast, lastline, foundnum);
    if (p >= 0 && foundnum <= 2) {
        r.ReadShieldings(p, foundnum);
        p = list.FindCopiesFromTo({{"Population analysis using", 13}, {"Populations using transition", 4}}, curlast,
                                  lastline, foundnum);
    }
    if (p >= 0) {
        int poplast = list.FindCopyFromTo("Leave Link", 2, p, lastline);
        if (poplast < 0) poplast = lastline;
        curlast = p;
        const int eb = list.FindCopyFromTo("Alpha  occ. eigenvalues", 2, p, poplast);
        if (eb >= 0) {
            int ee = list.FindCharAbsense('-', 26, eb, poplast);
            ee = ee < 0 ? poplast : ee - 1;
            int symbeg = -1, symlast = -1;
            const int sh = list.FindCopiesFromTo({{"Orbital Symmetries:", 2}, {"Orbital symmetries:", 2}}, p, eb, foundnum);
            if (sh >= 0) {
                int first = -1;
                for (int l = sh + 1; l < eb; ++l)
                    if (Ch(list.GetLine(l), 18) == '(') {
                        first = l;
                        break;
                    }
                if (first >= 0) {
                    int end = list.FindCharAbsenseSafe('(', 18, first, eb);
                    const std::string_view el = list.GetLine(end);
                    if (At(el, "Beta Orbitals:", 4) || At(el, "Beta  Orbitals:", 2))
                        end = list.FindCharAbsenseSafe('(', 18, end + 1, eb);
                    symbeg = sh;
                    symlast = end - 1;
                }
            }
            r.ReadOrbEnergiesAndSymmetries(eb, ee, symbeg, symlast);
            curlast = ee;
        }
        if (step.forbitals && job->FBasisData && job->FBasisData->BasisExists()) {
            step.forbitals->SetSourceData(&step, job->SourceAtoms(0).atoms, job->FBasisData.get());
            ReadOrbitalsOfKind(jftGauss, *step.forbitals, list, curlast, poplast);
            step.forbitals->AssignBasisData();
            if (!step.FHasMOEnergies) step.UpdateMOEnergiesByOrbitals();
        } else if (step.forbitals) {
            step.forbitals->FTablesWithoutBasis =
                list.FindCopiesFromTo({{"Molecular Orbital Coefficients", 6}, {"Alpha Molecular Orbital Coefficients", 6}},
                                      curlast, poplast, foundnum) >= 0;
        }
        bool g09format = false, g09dsection = false;
        int h = r.FindReadPopSection(0, curlast, poplast, g09format, g09dsection);
        if (h >= 0) {
            curlast = g09dsection ? r.Read2AtProps("Atomic charges", "Spin densities", h + 2)
                                  : r.ReadAtProp("Total atomic charges", h + 2);
            bool f2 = false, d2 = false;
            const int h1 = r.FindReadPopSection(1, curlast, curlast + 10, f2, d2);
            if (h1 >= 0)
                curlast = g09dsection
                              ? r.Read2AtProps("Charges with summed hydrogens", "Spin densities with summed hydrogens", h1 + 2)
                              : r.ReadAtProp("Charges with summed hydrogens", h1 + 2);
        }
        if (!g09dsection) {
            bool f2 = false, d2 = false;
            const int h2 = r.FindReadPopSection(2, curlast, poplast, f2, d2);
            if (h2 >= 0) curlast = r.ReadAtProp("Total atomic spin densities", h2 + 2);
        }
        int a = list.FindCopyFromTo("APT atomic charges:", 2, curlast, poplast);
        if (a >= 0) curlast = r.ReadAtProp("APT atomic charges", a + 2);
        a = list.FindCopyFromTo("APT Atomic charges with hydrogens summed into heavy atoms:", 2, curlast, poplast);
        if (a >= 0) curlast = r.ReadAtProp("APT charges with summed hydrogens", a + 2);
        a = list.FindCopiesFromTo({{"Isotropic Fermi contact couplings:", 2}, {"Isotropic Fermi Contact Couplings", 27}},
                                  curlast, poplast, foundnum);
        if (a >= 0) r.ReadAtProp("Isotr. Fermi contact couplings (a.u.)", a + 2);
        r.ReadSpinDipole(curlast, poplast);
        bool copied = false;
        TIntArray nums;
        static const TMarkerSet dip(std::initializer_list<TColumnMarker>{{"Dipole moment", 2},
                                                                         {"Electronic spatial extent (au):", 2}});
        TIntArray dl = list.FindAllCopiesFromTo(dip, curlast, poplast, nums);
        int lastcopied = -1;
        for (int k = 0; k < dl.fcount; ++k) {
            const int l = dl[k];
            if (l <= lastcopied) continue;
            const int e = nums[k] == 0 ? l + 1 : l;
            for (int j = l; j <= e; ++j) {
                step.Description.Add(list.GetLine(j));
                step.AddSourceLine(j, list);
            }
            lastcopied = e;
            copied = true;
        }
        if (copied) step.Description.Add("");

        const int ep = list.FindCopyFromTo("Electrostatic Properties Using", 13, curlast, lastline);
        if (ep >= 0) {
            const int cf = list.FindCopyFromTo("Charges from", 2, ep + 1, lastline);
            if (cf >= 0) {
                for (int l = cf + 1; l <= cf + 20; ++l) {
                    const std::string_view s = list.GetLine(l);
                    if (Ch(s, 12) == '.' || Ch(s, 15) == '.') {
                        curlast = r.ReadAtProp("Merz-Kollman atomic charges", l);
                        break;
                    }
                }
            }
            const int ce = list.FindCopyFromTo("Center     Electric", 5, curlast + 1, lastline);
            if (ce >= 0)
                for (int l = ce + 1; l <= ce + 20; ++l)
                    if (Ch(list.GetLine(l), 18) == '.') {
                        curlast = r.ReadAtProp("Merz-Kollman electric potential", l);
                        break;
                    }
        }
        int nb = curlast, nl = lastline;
        FindReadNBO(step, list, nb, nl);
    }
    TIntArray dd = list.FindAllCopiesFromTo("Dipole        =", 2, curlast, lastline);
    for (int k = 0; k < dd.fcount; ++k) {
        step.Description.Add(list.GetLine(dd[k]));
        step.AddSourceLine(dd[k], list);
    }
    if (dd.fcount > 0) step.Description.Add("");
}
