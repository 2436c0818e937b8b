// A job of a GAMESS (US) or Firefly output: type, orientations, description,
// start and final structures, steps of optimisations, scans and IRC paths,
// normal modes and VSCF spectra.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "molecule/chem_data.h"
#include "readers/gamess_reader.h"
#include "results/gamess_columns.h"
#include "results/step_threads.h"
#include "results/result_data.h"
#include "results/job_splitting.h"
#include "orbitals/orbital_table_readers.h"

namespace gamjob {

using gamtext::At;
using gamtext::Ch;
using gamtext::Cols;

const int mmcoordpointpos[5] = {16, 21, 14, 14, 16};

struct TGamessJobReader {
    TJobData& job;
    const TParserList& list;
    int begline;
    int lastline;
    bool trudge = false;
    int searchend = -1;  // where the geometry search ended (frequencies follow)

    TGamessJobReader(TJobData& j, const TParserList& l, int b, int e) : job(j), list(l), begline(b), lastline(e) {}

    int N() const { return job.SourceAtoms(0).atoms.fcount; }

    void Read();
    void WatchType();
    void WatchAtoms();
    void ReadDescription();
    void ReadBasis();
    void GetSymFromDescription();
    void GetABElCountFromDescription();
    void ReadGeometries();
    void ReadOptOrScan();
    void ReadTrudge();
    void ReadIrc();
    void MarkQMMM();
    void ReadFreqs();
    // `head`: the line of the anharmonic table's header, -1 when none.
    void ReadAnharm(int head);
    TStepGeometry* NewStep(int from, int layout, int to) {
        list.ReleaseLinesBefore(from);
        TStepGeometry* g = job.AddStep();
        FindReadFromGamessListAngs(*g, list, from, layout, to);
        return g;
    }
    // Element index of a rounded nuclear charge; a bad one marks the job.
    int ChargeToElement(std::string_view text) {
        double v = 0;
        if (!TryStrToFloat(CuttenStringView(text), v) || !(std::fabs(v) < 1e6)) {
            job.FSignificantReadError = true;
            return 0;
        }
        return job.ElementOrDummy(static_cast<int>(std::lround(v)));
    }
};

void TGamessJobReader::WatchType() {
    job.ftype = jtsingle;
    trudge = false;
    bool known = false;
    const int ctrl = list.FindCopyFromTo("$CONTRL OPTIONS", 6, begline, lastline);
    if (ctrl >= 0) {
        int num = -1;
        const int rl = list.FindCopiesFromTo({{"RUNTYP=", 26}, {"RUNTYP=", 22}}, ctrl, std::min(ctrl + 20, lastline),
                                             num);
        if (rl >= 0) {
            const int col = num == 0 ? 26 : 22;
            const std::string rt = gamtext::Lower(Cols(list.LineView(rl), col + 7, 8));
            struct TRunType {
                const char* text;
                tjobtype type;
                bool trudge;
            };
            static const TRunType types[8] = {{"energy", jtsingle, false},  {"hessian", jtfreq, false},
                                              {"raman", jtfreq, false},     {"optimize", jtopt, false},
                                              {"globop", jtopt, false},     {"irc", jtirc, false},
                                              {"trudge", jtopt, true},      {"surface", jtscan, false}};
            for (const TRunType& t : types)
                if (rt.compare(0, std::string(t.text).size(), t.text) == 0) {
                    job.ftype = t.type;
                    trudge = t.trudge;
                    known = true;
                    break;
                }
        }
    }
    if (known) return;
    const int c1 = list.FindCopyFromTo("COORDINATES OF ALL ATOMS ARE (ANGS)", 2, begline, lastline);
    if (c1 >= 0 && list.FindCopyFromTo("COORDINATES OF ALL ATOMS ARE (ANGS)", 2, c1 + 2, lastline) >= 0)
        job.ftype = jtopt;
    // Only this job's lines decide: a frequency table of another job says nothing about this one.
    else if (list.FindCopyFromTo("FREQUENCIES IN CM**-1, IR INTENSITIES IN", 6, begline, lastline) >= 0)
        job.ftype = jtfreq;
}

int GetEFPAtomTypeImpl(std::string label, int nuclcharge, bool zeroallowed) {
    if (nuclcharge >= 1 || (zeroallowed && nuclcharge >= 0)) return nuclcharge;
    // Labels come from fixed columns: blanks around them are not part of the name.
    label = std::string(CuttenStringView(label));
    size_t b = 0;
    while (b < label.size() && label[b] == 'Z') ++b;
    label.erase(0, b);
    while (!label.empty() && label.back() >= '1' && label.back() <= '8') label.pop_back();
    if (label.compare(0, 2, "BO") == 0) return 0;
    const std::string t(CuttenStringView(label));
    if (t.size() < 8) {
        int e = 0;
        if (!TryGetAtomCharge(t, e) || e == 5) return 0;
        return e;
    }
    const std::string part = t.substr(3, 5);
    for (int i = 0; i < static_cast<int>(GamessAtomsNames.size()); ++i)
        if (GamessAtomsNames[static_cast<size_t>(i)].substr(0, 5) == part) return i;
    return 0;
}

void TGamessJobReader::WatchAtoms() {
    int num = -1;
    const int mark = list.FindCopiesFromTo({{"CHARGE         X                   Y                   Z", 12},
                                            {"MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES", 19},
                                            {"MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES", 13}},
                                           begline, lastline, num);
    if (mark < 0) return;
    int k = 0;
    int searchfrom = mark;
    if (num == 0) {
        const int blank = list.FindFreeString(mark + 1, lastline);
        if (blank < 0) return;
        TSourceAtomsRec& o0 = job.SourceAtoms(0);
        o0.atoms.Clear();
        for (int l = mark + 1; l < blank; ++l) o0.atoms.Add(ChargeToElement(Cols(list.LineView(l), 12, 5)));
        o0.existing = true;
        o0.orientname = "All atoms";
        k = 1;
        searchfrom = blank - 1;
    }
    int layout = -1;
    int mm = list.FindCopiesFromTo({{"Cartesian Coordinates of Atoms in Bulk Model", 13},
                                    {"COORDINATES OF FRAGMENT MULTIPOLE CENTERS", 2},
                                    {"MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES", 19},
                                    {"MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES", 13},
                                    {"Cartesian Coordinates of Atoms in Bulk Model", 12}},
                                   begline, lastline, layout);
    const bool hassteps = job.JobTypeHasOpt();
    if (mm >= 0 && hassteps && (layout == 2 || layout == 3)) {
        const int f = list.FindCopyFromTo("COORDINATES OF FRAGMENT MULTIPOLE CENTERS", 2, mm, lastline);
        if (f >= 0) {
            mm = f;
            layout = 1;
        }
    }
    bool orient1read = false;
    if (hassteps) {
        const int su = list.FindCopyFromTo("COORDINATES OF SYMMETRY UNIQUE ATOMS (ANGS)", 2, searchfrom, lastline);
        if (su >= 0) {
            const int first = su + 3;
            const int end = list.FindCharAbsense('.', 51, first, lastline);
            if (end >= 0) {
                TSourceAtomsRec& o1 = job.SourceAtoms(1);
                o1.atoms.Clear();
                for (int l = first; l < end; ++l) o1.atoms.Add(ChargeToElement(Cols(list.LineView(l), 12, 5)));
                o1.existing = true;
                o1.orientname = "Symmetry unique atoms";
                orient1read = true;
                TIntArray& map = job.StandOrientAtomNums(1);
                map.Clear();
                const int n0 = N();
                const bool same = o1.atoms.fcount == n0;
                for (int i = 0; i < n0; ++i) map.Add(same ? i : -1);
            }
        }
        k = 2;
    }
    if (mm < 0) return;
    k = orient1read ? 2 : 1;
    const int pcol = mmcoordpointpos[layout];
    int first = -1;
    for (int l = mm + 1; l <= mm + 10 && l <= lastline; ++l)
        if (Ch(list, l, pcol) == '.') {
            first = l;
            break;
        }
    if (first < 0) return;
    int end;
    if (layout == 0 || layout == 4)
        end = list.FindCharAbsenseSafe('.', 16, first, lastline);
    else if (layout == 1) {
        end = list.FindFreeString(first, lastline);
        if (end < 0) end = lastline + 1;
    } else
        end = list.FindCharAbsenseSafe('.', 14, first, lastline);
    TSourceAtomsRec& ok = job.SourceAtoms(k);
    ok.atoms.Clear();
    ok.existing = true;
    bool anynonzero = false;
    if (layout == 3)
        for (int l = first; l < end; ++l) {
            const char c = Ch(list, l, 70);
            if (c >= '1' && c <= '9') anynonzero = true;
        }
    for (int l = first; l < end; ++l) {
        const std::string_view line = list.LineView(l);
        switch (layout) {
        case 0:
        case 4:
            ok.atoms.Add(GetAtomCharge(std::string(CuttenStringView(Cols(line, 8, 2)))));
            break;
        case 1: {
            double v = 0;
            if (!gamtext::Float(line, 17, 15, v)) break;
            ok.atoms.Add(job.ElementOrDummy(GetEFPAtomTypeImpl(std::string(Cols(line, 2, 15)), -1, false)));
            break;
        }
        default: {
            double v = 0;
            const int charge = layout == 2 ? (gamtext::Float(line, 64, 9, v) ? static_cast<int>(std::lround(v)) : -1)
                                           : (gamtext::Float(line, 66, 7, v) ? static_cast<int>(std::lround(v)) : -1);
            ok.atoms.Add(job.ElementOrDummy(GetEFPAtomTypeImpl(std::string(CuttenStringView(Cols(line, 2, 8))),
                                                               charge, layout == 3 && anynonzero)));
            break;
        }
        }
    }
    if (k + 1 > MaxOrient) return;
    TSourceAtomsRec& all = job.SourceAtoms(k + 1);
    all.atoms.Assign(job.SourceAtoms(0).atoms);
    for (int i = 0; i < ok.atoms.fcount; ++i) all.atoms.Add(ok.atoms.GetItem(i));
    all.existing = true;
    job.FOrientsCount = k + 2;
    job.SourceAtoms(0).orientname = "QM atoms";
    const bool efp = layout >= 1 && layout <= 3;
    ok.orientname = efp ? "EFP atoms" : "MM atoms";
    all.orientname = efp ? "QM and EFP atoms" : "QM and MM atoms";
    job.FHasQMMM = true;
    job.FQMMMCoordType = layout;
    TIntArray& m1 = job.StandOrientAtomNums(1);
    m1.Clear();
    for (int i = 0; i < job.SourceAtoms(1).atoms.fcount; ++i) m1.Add(-1);
    TIntArray& m2 = job.StandOrientAtomNums(2);
    m2.Clear();
    for (int i = 0; i < job.SourceAtoms(2).atoms.fcount; ++i) m2.Add(-1);
    for (int i = 0; i < N() && i < m2.fcount; ++i) m2.SetItem(i, i);
}

void TGamessJobReader::ReadDescription() {
    const int card = list.FindCopyFromTo("INPUT CARD>", 2, begline, lastline);
    if (card < 0) return;
    int blankcard = -1;
    bool copied = false;
    for (int l = card; l <= lastline - 2; ++l) {
        if (!At(list, l, "INPUT CARD>", 2)) break;
        const std::string_view line = list.LineView(l);
        // Cards are indented freely: any card with text after the prompt counts.
        const std::string_view text = line.size() > 12 ? line.substr(12) : std::string_view();
        if (!CuttenStringView(text).empty()) {
            job.fdescription.Add(std::string(line.substr(12)));
            job.AddSourceLine(list, l);
            copied = true;
        } else if (copied) {
            blankcard = l;
            break;
        }
    }
    static const std::string starts[5] = {"RUN TITLE", "TOTAL NUMBER OF SHELLS", "TOTAL NUMBER OF BASIS SET SHELLS",
                                          "$CONTRL OPTIONS", "THE MCP RUN REMOVES"};
    static const std::string ends[5] = {"THE ORDER OF THE PRINCIPAL AXIS IS", "THE NUCLEAR REPULSION ENERGY IS",
                                        "THE NUCLEAR REPULSION ENERGY IS", "", "THE ADJUSTED NUCLEAR REPULSION"};
    static const int startcols[5] = {6, 2, 2, 6, 2};
    static const int endcols[5] = {2, 2, 2, 0, 2};
    static const int counts[5] = {4, 10, 10, 0, 5};
    static const int froms[5] = {5, 2, 2, 5, 2};
    static const int tos[5] = {8, 15, 15, 15, 6};
    static const int backoffs[5] = {0, 0, 0, 1, 0};
    const TConspectBlocks blocks{starts, ends, startcols, endcols, counts, froms, tos, backoffs, 5};
    int b = blankcard >= 0 ? blankcard + 1 : begline + 1;
    int l = lastline;
    job.SearchConspectFromToE(list, blocks, 1, false, b, l);
    GetSymFromDescription();
    GetABElCountFromDescription();
}

void TGamessJobReader::GetSymFromDescription() {
    const TParserList& d = job.fdescription;
    const int pg = d.FindCopyFromTo("THE POINT GROUP", 2, 0, d.Count() - 2);
    if (pg < 0) return;
    std::string sym = gamtext::Lower(LastString(d.LineView(pg)));
    const std::string order = LastString(d.LineView(pg + 1));
    int ord = 0;
    if (!TryStrToIntStd(order, ord) || sym == "c1" || sym.empty()) return;
    const size_t np = sym.find('n');
    if (np != std::string::npos) {
        if (order == "0") return;
        sym.replace(np, 1, order);
    }
    sym[0] = static_cast<char>(sym[0] >= 'a' && sym[0] <= 'z' ? sym[0] - 32 : sym[0]);
    job.FHasPointGroup = true;
    job.FPointGroupName = sym;
}

void TGamessJobReader::GetABElCountFromDescription() {
    const TParserList& d = job.fdescription;
    const int last = d.Count() - 1;
    int a, b;
    if (d.FindCopyFromTo("THE MCP RUN REMOVES", 2, 0, last) >= 0) {
        a = b = d.FindCopyFromTo("NUMBER OF OCCUPIED ORBITALS (ALPHA) KEPT IS", 2, 0, last);
    } else {
        a = d.FindCopyFromTo("NUMBER OF OCCUPIED ORBITALS (ALPHA)", 2, 0, last);
        b = d.FindCopyFromTo("NUMBER OF OCCUPIED ORBITALS (BETA )", 2, 0, last);
    }
    if (a < 0 || b < 0) return;
    const std::string_view al = d.LineView(a);
    const size_t eq = al.find('=');
    if (eq == std::string_view::npos) return;
    const int col = static_cast<int>(eq) + 2;
    int na = 0, nb = 0;
    if (!gamtext::Int(al, col, 5, na) || !gamtext::Int(d.LineView(b), col, 5, nb)) return;
    job.FHasAlphaBetaElectronsCount = true;
    job.FAlphaElectronsCount = na;
    job.FBetaElectronsCount = nb;
}

void TGamessJobReader::ReadTrudge() {
    int start = list.FindCopyFromTo("NON-GRADIENT ENERGY MINIMIZATION", 56, begline, lastline);
    const int startline = start;
    if (start < 0) start = lastline;
    FindReadFromGamessListBohr(*job.fStartGeometry, list, begline, start);
    job.fStartGeometry->Name = "Starting geometry (bohr)";
    const int conv = list.FindCopyFromTo("NON-GRADIENT ENERGY MINIMIZATION  ...  CONVERGED", 2,
                                         (startline >= 0 ? startline : begline) + 1, lastline);
    if (conv >= 0) {
        FindReadFromGamessListAngs(*job.fMainGeometry, list, conv + 1, lastline);
        if (job.fMainGeometry->existing)
            job.fMainGeometry->Name = "Optimized geometry (angs)";
        else
            job.fStartGeometry->Name = "Trudge geometry (bohr)";
    }
    searchend = startline >= 0 ? startline : begline;
}

void TGamessJobReader::ReadOptOrScan() {
    std::vector<int> sections;
    if (job.ftype == jtscan) {
        const TIntArray s = list.FindAllCopiesFromTo("STATIONARY POINT LOCATION RUN", 11, begline, lastline);
        for (int i = 0; i < s.fcount; ++i) sections.push_back(s.GetItem(i));
    }
    if (sections.empty()) sections.push_back(begline);
    const int nsec = static_cast<int>(sections.size());
    int firstsearch = -1;
    for (int s = 0; s < nsec; ++s) {
        const int sb = sections[static_cast<size_t>(s)];
        const int sl = s + 1 < nsec ? sections[static_cast<size_t>(s + 1)] : lastline;
        int num = -1;
        int start = list.FindCopiesFromTo({{"NSERCH", 2}, {"BEGINNING GEOMETRY SEARCH POINT NSERCH", 2}}, sb, sl, num);
        std::string headmark = "NSERCH";
        if (start >= 0) {
            if (At(list, start, "BEGINNING GEOMETRY SEARCH POINT NSERCH", 2))
                headmark = "BEGINNING GEOMETRY SEARCH POINT NSERCH";
            if (firstsearch < 0) firstsearch = start;
        } else {
            start = sb;
        }
        int endnum = -1;
        int end = list.FindCopiesFromTo({{"EQUILIBRIUM GEOMETRY LOCATED", 13},
                                         {"NON-GRADIENT ENERGY MINIMIZATION  ...", 2},
                                         {"**** THE GEOMETRY SEARCH IS NOT CONVERGED! ****", 2},
                                         {"SADDLE POINT LOCATED", 13},
                                         {"MINIMUM ENERGY CROSSING POINT LOCATED", 13}},
                                        start, lastline, endnum);
        const bool hasend = end >= 0;
        if (!hasend) end = sl;
        if (nsec == 1 && hasend && list.FindFromTo(" COORDINATES OF ALL ATOMS ARE (ANGS)", end + 1, lastline) >= 0) {
            FindReadFromGamessListAngs(*job.fMainGeometry, list, end + 1, lastline);
            static const char* const names[5] = {"Optimized geometry (angs)", "Optimized geometry (angs)",
                                                 "Non-optimized geometry (angs)", "Saddle point geometry (angs)", ""};
            if (names[endnum][0]) job.fMainGeometry->Name = names[endnum];
        }
        const TIntArray heads = list.FindAllCopiesFromTo(headmark, 2, start, end);
        const int firststep = job.fGeometriesCount;
        const auto stepend = [&](int h) { return h + 1 < heads.fcount ? heads.GetItem(h + 1) : end; };
        ReadNewSteps(
            job, heads.fcount,
            [&](TStepGeometry& step, int h) { FindReadFromGamessListAngs(step, list, heads.GetItem(h), 0, stepend(h)); },
            [&](int h) { list.ReleaseLinesBefore(heads.GetItem(h)); });
        if (heads.fcount > 0) searchend = stepend(heads.fcount - 1);
        job.GrowScanSteps();
        TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(job.fScanCount - 1)];
        sec.firstgeometry = firststep;
        sec.lastgeometry = job.fGeometriesCount - 1;
        sec.name = job.ftype == jtscan ? "Scan step " + std::to_string(s + 1) : "Optimization steps";
    }
    if (job.fGeometriesCount == 0) job.fScanCount = 0;
    if (job.JobTypeHasScan()) {
        job.UpdateScanLastGeometriesHavingEnergies();
        job.FScanParams.AddParam("N");
        for (int s = 0; s < job.fScanCount; ++s) {
            auto v = std::make_unique<TDoubleArray>();
            v->Add(s + 1);
            job.fScanData[static_cast<size_t>(s)].paramsvalues = std::move(v);
        }
    }
    FindReadFromGamessListBohr(*job.fStartGeometry, list, begline, firstsearch >= 0 ? firstsearch : lastline);
    job.fStartGeometry->Name = "Starting geometry (bohr)";
    if (job.ftype == jtscan && job.fGeometriesCount == 0) job.FSignificantReadError = true;
}

void TGamessJobReader::ReadIrc() {
    bool newest = false;
    for (int l = 0; l <= std::min(20, lastline); ++l) {
        if (At(list, l, "GAMESS for Microsoft Windows", 24)) newest = true;
        if (At(list, l, "Firefly (PC GAMESS) version", 12)) {
            const char c = Ch(list, l, 40);
            if (c > '6' && c <= '9') newest = true;
        }
    }
    int num = -1;
    int path = list.FindCopiesFromTo({{"JUMPING OFF SADDLE POINT ALONG THE IMAGINARY NORMAL MODE", 2},
                                      {"JUMPING TO POINT QC", 6},
                                      {"STARTING CONSTRAINED OPTIMIZATION", 8}},
                                     begline, lastline, num);
    if (path < 0) path = lastline + 1;
    FindReadFromGamessListBohr(*job.fStartGeometry, list, begline, path - 1);
    job.fStartGeometry->Name = "Starting geometry (bohr)";
    job.FScanParams.AddParam("react. coord");
    const TIntArray points = newest ? list.FindAllCopiesFromTo("ON THE REACTION PATH", 21, path, lastline)
                                    : list.FindAllCopiesFromTo("STARTING CONSTRAINED OPTIMIZATION", 8, path, lastline);
    const int n1 = job.SourceAtoms(1).atoms.fcount;
    bool multi = false;
    for (int p = 0; p < points.fcount; ++p) {
        const int pb = points.GetItem(p);
        const int pl = p + 1 < points.fcount ? points.GetItem(p + 1) : lastline;
        int pend = list.FindCopyFromTo("END OF CONSTRAINED OPTIMIZATION", 8, pb, pl);
        if (pend < 0) pend = pl;
        static const TColumnMarker headmarks[2] = {{"CONSTRAINED OPTIMIZATION POINT", 2},
                                                   {"COORDINATES OF ALL ATOMS ARE (ANGS)", 2}};
        static const TMarkerSet headset{std::span<const TColumnMarker>(headmarks)};
        TIntArray headnums;
        const TIntArray heads = list.FindAllCopiesFromTo(headset, pb, pend, headnums);
        const int firststep = job.fGeometriesCount;
        TStepGeometry* lastread = nullptr;
        if (newest) {
            for (int h = 0; h < heads.fcount; ++h) {
                const int hl = heads.GetItem(h);
                // The nearest path line above the header, never one of an earlier point.
                int sb = list.FindCopyFromToUD("ON THE REACTION PATH", 21, hl, std::max(pb, hl - 20));
                if (sb < 0) sb = hl;
                const int su =
                    list.FindCopyFromToUD("COORDINATES OF SYMMETRY UNIQUE ATOMS", 2, sb, std::max(0, sb - n1 - 20));
                if (su >= 0) sb = su;
                const int se = h + 1 < heads.fcount ? heads.GetItem(h + 1) : pend;
                lastread = NewStep(sb, 3, se);
            }
        } else {
            for (int h = 0; h + 1 < heads.fcount; ++h) lastread = NewStep(heads.GetItem(h), 1, heads.GetItem(h + 1));
        }
        if (pend < pl) {
            TStepGeometry* tail = NewStep(pend + 1, 2, pl);
            if (!tail->HasOrient(0) && !tail->HasOrient(1)) {
                job.fGeometriesCount--;
                job.fGeometries[static_cast<size_t>(job.fGeometriesCount)].reset();
            } else {
                lastread = tail;
            }
        }
        if (job.fGeometriesCount - firststep > 1) multi = true;
        job.GrowScanSteps();
        const int si = job.fScanCount - 1;
        TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(si)];
        sec.firstgeometry = firststep;
        sec.lastgeometry = job.fGeometriesCount - 1;
        sec.sourcebeg = pb;
        sec.sourcelast = pl;
        bool hasval = false;
        double val = 0;
        if (job.fGeometriesCount > 0) {
            if (lastread && lastread->Tag == 1) {
                hasval = true;
                val = lastread->TempVal;
            } else if (firststep < job.fGeometriesCount && job.Step(firststep)->Tag == 1) {
                hasval = true;
                val = job.Step(firststep)->TempVal;
            }
        }
        sec.name = hasval ? Format("step dist.=%.3f", {val}) : "step dist.=?";
        TScanDataRec& d = job.fScanData[static_cast<size_t>(si)];
        if (lastread) {
            d.HasEnergy = lastread->FHasEnergy;
            d.Energy = lastread->FEnergy;
        }
        auto v = std::make_unique<TDoubleArray>();
        v->Add(hasval ? val : static_cast<double>(job.fScanCount));
        d.paramsvalues = std::move(v);
        searchend = pl;
    }
    if (newest && !multi) job.FHideScanSteps = true;
}

void TGamessJobReader::ReadGeometries() {
    switch (job.ftype) {
    case jtsingle:
    case jtfreq:
        FindReadFromGamessListBohr(*job.fMainGeometry, list, begline, lastline);
        job.fMainGeometry->Name = "Single point geometry (bohr)";
        break;
    case jtopt:
        if (trudge)
            ReadTrudge();
        else
            ReadOptOrScan();
        break;
    case jtscan:
        ReadOptOrScan();
        break;
    case jtirc:
        ReadIrc();
        break;
    default:
        break;
    }
}

void TGamessJobReader::MarkQMMM() {
    if (!job.FHasQMMM) return;
    if (job.ftype == jtfreq || job.ftype == jtoptfreq) job.FSeveralOrientsForFrequencies = true;
    job.FSeveralOrientsForProps = true;
    const int last = job.FOrientsCount - 1;
    if (last < 0 || last > MaxOrient) return;
    const int n0 = N();
    const int nl = job.SourceAtoms(last).atoms.fcount;
    auto mark = [&](TStepGeometry& g) {
        if (!g.AddProp("QM/MM atoms", last, true)) return;
        TAtomPropRec& p = g.FProps[static_cast<size_t>(g.FPropsCount - 1)];
        p.values.assign(static_cast<size_t>(nl), 1.0);
        for (int i = 0; i < n0 && i < nl; ++i) p.values[static_cast<size_t>(i)] = 2.0;
    };
    if (job.fMainGeometry->existing) mark(*job.fMainGeometry);
    if (job.fStartGeometry->existing) mark(*job.fStartGeometry);
    for (int i = 0; i < job.fGeometriesCount; ++i) mark(*job.Step(i));
}

void TGamessJobReader::ReadFreqs() {
    const int n = N();
    int natoms = n;
    if (job.FSeveralOrientsForFrequencies && job.FOrientsCount == 3) natoms = job.SourceAtoms(2).atoms.fcount;
    int prev = -1;
    int from = begline;
    bool sectionopen = false;
    while (true) {
        const int fl = list.FindCopyFromToInAnyPosition("FREQUENCY: ", from, lastline);
        if (fl < 0) break;
        if (prev >= 0 && fl - prev > 3 * n + 200 && job.FFreqSectionsCount < 2) {
            if (!job.FHasFreqSections) {
                job.FHasFreqSections = true;
                job.FFreqSections[0].firstmode = 0;
                job.FFreqSections[0].lastmode = job.FFrequenciesCount - 1;
                job.FFreqSections[1].firstmode = job.FFrequenciesCount;
                job.FFreqSectionsCount = 2;
                sectionopen = true;
            }
        }
        prev = fl;
        from = fl + 1;
        const std::string_view above = list.LineView(fl - 1);
        const int modes = static_cast<int>(SeekStringViews(above).size());
        const std::string_view fline = list.LineView(fl);
        int disp = -1;
        for (int l = fl + 2; l <= lastline; ++l)
            if (Ch(list, l, 20) == 'X') {
                disp = l;
                break;
            }
        for (int j = 0; j < modes; ++j) {
            const int c = 12 * j;
            TFreqGeometry* m = job.AddMode();
            m->Description.Add("FREQUENCY    " + std::string(Cols(fline, c + 21, 12)) + "    CM**-1");
            double f = 0;
            m->FHasFreq = gamtext::Float(fline, c + 21, 10, f);
            if (Ch(fline, c + 32) == 'I') f = -f;
            m->FFreq = m->FHasFreq ? f : 0;
            m->AddSourceLine(fl, c + 21, c + 32);
            m->AddSourceLine(fl - 1, c + 21, c + 32);
            for (int l = fl + 1; l <= fl + 5 && l <= lastline; ++l) {
                const std::string_view line = list.LineView(l);
                const std::string val(Cols(line, c + 22, 11));
                if (At(list, l, "REDUCED MASS", 5)) {
                    m->Description.Add("REDUCED MASS    " + val);
                    m->AddSourceLine(l, list);
                } else if (At(list, l, "IR INTENSITY", 5)) {
                    m->Description.Add("IR INTENSITY    " + val);
                    m->FIRInten = gamtext::FloatOr0(line, c + 22, 11);
                    m->FHasIRInten = true;
                    m->AddSourceLine(l, list);
                } else if (At(list, l, "RAMAN INTENSITY", 2) || At(list, l, "RAMAN ACTIVITY", 3)) {
                    m->Description.Add("RAMAN ACTIVITY " + val);
                    m->FRamAct = gamtext::FloatOr0(line, c + 22, 11);
                    m->FHasRamAct = true;
                    m->AddSourceLine(l, list);
                }
            }
            m->sourcebeg = fl - 1;
            m->sourcelast = fl - 1 + 3 * n + 12;
            if (disp >= 0) {
                for (int a = 0; a < natoms; ++a) {
                    TVect v{};
                    v.x = gamtext::FloatOr0(list.LineView(disp + 3 * a), c + 21, 12);
                    v.y = gamtext::FloatOr0(list.LineView(disp + 3 * a + 1), c + 21, 12);
                    v.z = gamtext::FloatOr0(list.LineView(disp + 3 * a + 2), c + 21, 12);
                    m->Add(v);
                    m->AddSourceSection(list, disp + 3 * a, disp + 3 * a + 2, c + 21, c + 32);
                }
                const int trans = list.FindCopyFromTo("TRANS. SAYVETZ", 2, disp + 3 * n, disp + 3 * n + 5);
                if (trans >= 0 && list.FindCopyFromTo("ROT. SAYVETZ", 4, trans, trans + 9) == trans + 5) {
                    m->Description.Add("");
                    for (int l = disp + 3 * n + 1; l <= disp + 3 * n + 10; ++l) {
                        const std::string_view line = list.LineView(l);
                        if (static_cast<int>(line.size()) < 12 * modes + 20) continue;
                        m->Description.Add(std::string(Cols(line, 1, 21)) + std::string(Cols(line, c + 21, 12)));
                    }
                }
            }
        }
    }
    if (sectionopen) job.FFreqSections[1].lastmode = job.FFrequenciesCount - 1;
    job.UpdateFreqsNames();
    if (job.FHasFreqSections) {
        for (int i = 0; i < job.FFrequenciesCount; ++i) {
            if (i <= job.FFreqSections[0].lastmode)
                job.Mode(i)->FParentGeometry = job.fStartGeometry.get();
            else if (i >= job.FFreqSections[1].firstmode && i <= job.FFreqSections[1].lastmode)
                job.Mode(i)->FParentGeometry = job.GetMainGeometry();
        }
    }
}

void TGamessJobReader::ReadAnharm(int head) {
    if (head < 0 || Ch(list, head + 1, 13) != '.') return;
    const int end = list.FindCharAbsenseSafe('.', 13, head + 1, lastline);
    const int rows = end - head - 1;
    static const char* const names[6] = {"HARMONIC", "DIAGONAL", "VSCF", "PT2-VSCF", "VCI-VSCF", "DPT2-VSCF"};
    static const int cols[6] = {6, 16, 27, 38, 49, 60};
    TDoubleArray freqs[6];
    for (int r = end - 1; r > head; --r)
        for (int s = 0; s < 6; ++s) freqs[s].Add(gamtext::StrictFloat(list.LineView(r), cols[s], 11));
    job.AddSourceLineStrip(list, head, end - 1);
    TDoubleArray inten;
    const int ih = list.FindCopyFromTo("MODE   FREQUENCY, CM-1  INTENSITY, KM/MOL", 2, begline, lastline);
    if (ih >= 0) {
        for (int r = ih + rows; r > ih; --r) inten.Add(gamtext::StrictFloat(list.LineView(r), 22, 12));
        job.AddSourceLineStrip(list, ih, ih + rows);
    }
    job.FAnharmSpectraData.SpecName = "VSCF output";
    job.FAnharmSpectraData.FSpectrumsCount = 0;
    for (int s = 0; s < 6; ++s) job.AddAnharmSpectrum(freqs[s], ih >= 0 ? inten : TDoubleArray(), names[s]);
    job.FHasAnharmSpectra = ih >= 0;
}

void TGamessJobReader::ReadBasis() {
    const int h = list.FindCopyFromTo("ATOMIC BASIS SET", 6, begline, lastline);
    if (h >= 0 && job.FBasisData) job.FBasisData->ReadFromGamessList(list, h);
}

void TGamessJobReader::Read() {
    job.Clear();
    WatchType();
    WatchAtoms();
    ReadDescription();
    ReadBasis();
    // Searched before the steps are read, while the whole job is still in memory.
    const int anharmhead = list.FindCopyFromTo("MODE  HARMONIC   DIAGONAL     VSCF", 2, begline, lastline);
    const TIntArray grids = ReadGamessGridHook
                                ? list.FindAllCopiesFromTo("NUMBER OF POINTS SELECTED FOR FITTING", 2, begline, lastline)
                                : TIntArray();
    ReadGeometries();
    if (job.ftype == jtopt) {
        const int from = searchend >= 0 ? searchend : begline;
        if (list.FindCopyFromTo("FREQUENCIES IN CM**-1, IR INTENSITIES IN", 6, from, lastline) >= 0)
            job.ftype = jtoptfreq;
    }
    MarkQMMM();
    if (job.ftype == jtfreq || job.ftype == jtoptfreq) ReadFreqs();
    ReadAnharm(anharmhead);
    if (ReadGamessGridHook)
        for (int line : grids) ReadGamessGridHook(job, list, line, 1);
    // Coordinates are applied before bonds are perceived from them.
    job.FHasOrients = true;
    job.ApplyOrient(job.GetFirstOrient());
    job.SupplyBonds();
    job.fname = trudge && job.ftype == jtopt ? "Trudge optimization" : JobTypeNames[job.ftype];
    if (job.JobTypeHasOpt()) job.UpdateOptGeometriesNames();
    job.FHasOrients = true;
    job.ApplyOrient(job.GetFirstOrient());
    if (job.JobHasFreq()) job.StandCheckZeroFreqsCount();
    job.WatchCorrect();
    job.AddReadErrorStringToName();
}

} // namespace gamjob

TReadGamessGridFunc ReadGamessGridHook = nullptr;

int GetEFPAtomType(std::string label, int nuclcharge, bool zeroallowed) {
    return gamjob::GetEFPAtomTypeImpl(std::move(label), nuclcharge, zeroallowed);
}

void ReadFromGamessList(TJobData& job, const TParserList& list, int begline, int lastline) {
    gamjob::TGamessJobReader r(job, list, begline, lastline);
    r.Read();
}

TFileKind GamessFileKind() {
    // One job per run ("EXECUTION OF GAMESS BEGUN"); the only job is dropped when empty.
    const TJobSplitter split = [](TResultData& data, const TParserList& list, int begline, int lastline,
                                  TJobListReader reader) {
        SplitAtMarkerLines(data, list, begline, lastline, reader, {{"EXECUTION OF GAMESS BEGUN", 2}});
    };
    return {.kind = jftGamess, .jobReader = ReadFromGamessList, .split = split, .orbitalsReader = ReadGamessOrbitalTables};
}
